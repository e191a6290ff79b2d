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

// Units are taken as they stand, lone surrogates included, so that nothing is altered on
// the way in; only the text view is affected by malformed input.
QString DecodeUtf16Le(QByteArrayView bytes) {
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto lo = static_cast<unsigned char>(bytes[2 * i]);
        const auto hi = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = QChar(static_cast<char16_t>(lo | (hi << 8)));
    }
    return text;
}

void SplitUtf8(const QByteArray& bytes, qsizetype start, TextLines& out) {
    qsizetype pos = start;
    const qsizetype n = bytes.size();
    while (pos < n) {
        qsizetype end = pos;
        while (end < n && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        qsizetype next = end;
        if (next < n)
            next += (bytes[next] == '\r' && next + 1 < n && bytes[next + 1] == '\n') ? 2 : 1;
        const QByteArrayView content(bytes.constData() + pos, end - pos);
        out.lines.append({content.toByteArray(), bytes.mid(end, next - end), DecodeUtf8(content)});
        pos = next;
    }
}

void SplitUtf16Le(const QByteArray& bytes, qsizetype start, TextLines& out) {
    const qsizetype units = (bytes.size() - start) / 2;
    const auto unit = [&](qsizetype i) {
        return static_cast<unsigned char>(bytes[start + 2 * i]) |
               (static_cast<unsigned char>(bytes[start + 2 * i + 1]) << 8);
    };
    qsizetype pos = 0;
    while (pos < units) {
        qsizetype end = pos;
        while (end < units && unit(end) != '\r' && unit(end) != '\n')
            ++end;
        qsizetype next = end;
        if (next < units)
            next += (unit(next) == '\r' && next + 1 < units && unit(next + 1) == '\n') ? 2 : 1;
        const QByteArrayView content(bytes.constData() + start + 2 * pos, 2 * (end - pos));
        out.lines.append({content.toByteArray(), bytes.mid(start + 2 * end, 2 * (next - end)),
                          DecodeUtf16Le(content)});
        pos = next;
    }
    if ((bytes.size() - start) % 2 != 0)
        out.trailing = bytes.right(1);
}

} // namespace

TextLines SplitTextLines(const QByteArray& bytes) {
    TextLines out;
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

TextLine MakeTextLine(const QString& text, TextEncoding encoding) {
    return {EncodeText(text, encoding), EncodeText(QStringLiteral("\r\n"), encoding), text};
}

QByteArray JoinTextLines(const TextLines& text) {
    QByteArray bytes = ByteOrderMark(text.encoding);
    for (const TextLine& line : text.lines) {
        bytes += line.content;
        bytes += line.terminator;
    }
    bytes += text.trailing;
    return bytes;
}

} // namespace quintar
