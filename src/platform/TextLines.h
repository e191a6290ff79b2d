#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace quintar {

// The encodings a settings or log file may carry. Files without a byte-order mark are taken
// as UTF-8, the system's 8-bit encoding here.
enum class TextEncoding { Utf8, Utf8Bom, Utf16LE };

// How a line ends on disk.
enum class LineEnd : quint8 { None, CrLf, Lf, Cr };

// One line of a text file as it stands on disk, kept so that a rewrite reproduces every line
// it does not change byte for byte, however malformed. Most lines are their decoded text
// alone; only a line whose bytes do not survive decoding (broken UTF-8) keeps them as well.
struct TextLine {
    QString text;   // decoded content; undecodable units become U+FFFD
    QByteArray raw; // the content's bytes, only when `text` cannot give them back
    LineEnd end = LineEnd::None;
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

// A new line with that text and end.
TextLine MakeTextLine(const QString& text, LineEnd end = LineEnd::CrLf);

// Bytes of a whole file: mark, then each line's content and end, then the trailing byte.
QByteArray JoinTextLines(const TextLines& lines);

} // namespace quintar
