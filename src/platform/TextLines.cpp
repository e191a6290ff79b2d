#include "TextLines.h"

#include <QStringDecoder>

namespace quintar {
namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr char kUtf16LeBom[] = "\xFF\xFE";

QString DecodeUtf8(QByteArrayView bytes) {
    // Each line is decoded on its own: a mark at the start of a line is text, not a mark.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

bool IsAscii(QByteArrayView bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Units are taken as they stand, lone surrogates included, so that nothing is altered on
// the way in: such a line always encodes back to its bytes.
QString DecodeUtf16Le(QByteArrayView bytes) {
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto lo = static_cast<unsigned char>(bytes[2 * i]);
        const auto hi = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = QChar(static_cast<char16_t>(lo | (hi << 8)));
    }
    return text;
}

// A line break at position i of units read through `unit`: its kind and length.
template <typename Unit> LineEnd EndAt(qsizetype i, qsizetype count, Unit unit, qsizetype& length) {
    if (i >= count) {
        length = 0;
        return LineEnd::None;
    }
    if (unit(i) == '\n') {
        length = 1;
        return LineEnd::Lf;
    }
    if (i + 1 < count && unit(i + 1) == '\n') {
        length = 2;
        return LineEnd::CrLf;
    }
    length = 1;
    return LineEnd::Cr;
}

void SplitUtf8(const QByteArray& bytes, qsizetype start, TextLines& out) {
    const qsizetype n = bytes.size();
    const auto unit = [&](qsizetype i) { return bytes[i]; };
    for (qsizetype pos = start; pos < n;) {
        qsizetype end = pos;
        while (end < n && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        qsizetype length = 0;
        TextLine line;
        line.end = EndAt(end, n, unit, length);
        const QByteArrayView content(bytes.constData() + pos, end - pos);
        if (IsAscii(content)) {
            line.text = QString::fromLatin1(content); // the usual line: nothing to lose
        } else {
            line.text = DecodeUtf8(content);
            if (line.text.toUtf8() != content)
                line.raw = content.toByteArray();
        }
        out.lines.append(std::move(line));
        pos = end + length;
    }
}

void SplitUtf16Le(const QByteArray& bytes, qsizetype start, TextLines& out) {
    const qsizetype units = (bytes.size() - start) / 2;
    const auto unit = [&](qsizetype i) {
        return static_cast<unsigned char>(bytes[start + 2 * i]) |
               (static_cast<unsigned char>(bytes[start + 2 * i + 1]) << 8);
    };
    for (qsizetype pos = 0; pos < units;) {
        qsizetype end = pos;
        while (end < units && unit(end) != '\r' && unit(end) != '\n')
            ++end;
        qsizetype length = 0;
        TextLine line;
        line.end = EndAt(end, units, unit, length);
        line.text =
            DecodeUtf16Le(QByteArrayView(bytes.constData() + start + 2 * pos, 2 * (end - pos)));
        out.lines.append(std::move(line));
        pos = end + length;
    }
    if ((bytes.size() - start) % 2 != 0)
        out.trailing = bytes.right(1);
}

// About the number of lines (exact for UTF-8), for one allocation of the list: growing it by
// doubling, or shrinking it afterwards, would hold up to twice what it needs.
qsizetype CountLines(const QByteArray& bytes) {
    qsizetype lines = 1;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
            ++lines;
    }
    return lines;
}

} // namespace

TextLines SplitTextLines(const QByteArray& bytes) {
    TextLines out;
    out.lines.reserve(CountLines(bytes));
    if (bytes.startsWith(kUtf16LeBom)) {
        out.encoding = TextEncoding::Utf16LE;
        SplitUtf16Le(bytes, 2, out);
    } else if (bytes.startsWith(kUtf8Bom)) {
        out.encoding = TextEncoding::Utf8Bom;
        SplitUtf8(bytes, 3, out);
    } else {
        SplitUtf8(bytes, 0, out);
    }
    return out;
}

QByteArray ByteOrderMark(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return QByteArray(kUtf8Bom, 3);
    case TextEncoding::Utf16LE:
        return QByteArray(kUtf16LeBom, 2);
    case TextEncoding::Utf8:
        break;
    }
    return {};
}

QByteArray EncodeText(const QString& text, TextEncoding encoding) {
    if (encoding != TextEncoding::Utf16LE)
        return text.toUtf8();
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        bytes[2 * i] = static_cast<char>(u & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(u >> 8);
    }
    return bytes;
}

TextLine MakeTextLine(const QString& text, LineEnd end) {
    return {text, QByteArray(), end};
}

QByteArray JoinTextLines(const TextLines& text) {
    // The line ends in the file's encoding, by LineEnd.
    const QByteArray ends[] = {QByteArray(), EncodeText(QStringLiteral("\r\n"), text.encoding),
                               EncodeText(QStringLiteral("\n"), text.encoding),
                               EncodeText(QStringLiteral("\r"), text.encoding)};
    QByteArray bytes = ByteOrderMark(text.encoding);
    for (const TextLine& line : text.lines) {
        bytes += line.raw.isNull() ? EncodeText(line.text, text.encoding) : line.raw;
        bytes += ends[int(line.end)];
    }
    bytes += text.trailing;
    return bytes;
}

} // namespace quintar
