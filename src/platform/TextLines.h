#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace quintar {

// The encodings a settings or log file may carry. Files without a byte-order mark are taken
// as UTF-8, the system's 8-bit encoding here.
enum class TextEncoding { Utf8, Utf8Bom, Utf16LE };

// One line of a text file as it stands on disk, kept byte for byte so that a rewrite can
// reproduce every line it does not change, however malformed.
struct TextLine {
    QByteArray content;    // encoded bytes without the line end
    QByteArray terminator; // encoded line end as found ("" for a last line without one)
    QString text;          // decoded content; undecodable units become U+FFFD
};

struct TextLines {
    TextEncoding encoding = TextEncoding::Utf8;
    QList<TextLine> lines;
    QByteArray trailing; // the odd last byte of a UTF-16 file, kept after every line
};

// Splits a file's bytes into lines. CR LF, LF and a lone CR each end a line. The byte-order
// mark selects the encoding and is not part of any line.
TextLines SplitTextLines(const QByteArray& bytes);

QByteArray ByteOrderMark(TextEncoding encoding);
QByteArray EncodeText(const QString& text, TextEncoding encoding);

// A new line in the given encoding, ended by CR LF.
TextLine MakeTextLine(const QString& text, TextEncoding encoding);

// Bytes of a whole file: mark, then each line's content and terminator, then the trailing
// byte.
QByteArray JoinTextLines(const TextLines& lines);

} // namespace quintar
