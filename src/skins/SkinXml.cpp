#include "SkinXml.h"

#include "Error.h"
#include "ProfileFile.h"
#include "RegularFile.h"

#include <QFileInfo>

namespace quintar {

namespace {

// Whitespace-only text is kept when it is an element's only content, so that a value of
// blanks reads as written rather than as empty.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

QString Quoted(const QString& path) {
    return u'"' + path + u'"';
}

// "line L, column C" of a byte offset into UTF-8 text; the column counts characters.
QString LineAndColumn(const QByteArray& text, qsizetype offset) {
    offset = qBound(qsizetype(0), offset, text.size());
    qsizetype line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    qsizetype column = 1;
    for (qsizetype i = lineStart; i < offset; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ++column;
    }
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

} // namespace

SkinXmlDocument::SkinXmlDocument(const QString& path) {
    // The tree takes up to about 17 times the file's size: a limit far above any real skin
    // keeps a stray huge file from taking the machine's memory on every retry.
    FileRead read = ReadRegularFile(path, MaxSkinDocumentBytes);
    switch (read.status) {
    case FileReadStatus::Ok:
        break;
    case FileReadStatus::TooLarge:
        throw Error(TooLargeMessage(path));
    case FileReadStatus::Missing:
        read.error = QStringLiteral("no such file");
        [[fallthrough]];
    default:
        throw Error(CannotReadMessage(path, read));
    }
    bytes_ = std::move(read.bytes);

    // pugixml takes the encoding from a byte-order mark or the XML declaration (UTF-8, UTF-16,
    // UTF-32, Latin-1); anything else is read as UTF-8. The tree keeps pointers into bytes_.
    const pugi::xml_parse_result result = document_.load_buffer_inplace(
        bytes_.data(), static_cast<size_t>(bytes_.size()), kParseOptions, pugi::encoding_auto);
    if (!result) {
        QString where;
        // For UTF-8 the offset is one into the file itself; other encodings were converted
        // first, so only the offset into the converted text is known.
        if (result.encoding == pugi::encoding_utf8)
            where = QStringLiteral(" at %1 (byte offset %2)")
                        .arg(LineAndColumn(bytes_, result.offset))
                        .arg(result.offset);
        else
            where = QStringLiteral(" at offset %1 of the decoded text").arg(result.offset);
        throw Error(QStringLiteral("%1 is not well-formed XML: %2%3")
                        .arg(Quoted(path), QString::fromUtf8(result.description()), where));
    }

    // pugixml accepts several top-level elements; XML allows one root.
    int roots = 0;
    for (pugi::xml_node node = document_.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element && ++roots == 2) {
            // pugixml gives the offset of the name, which follows the "<" directly.
            const ptrdiff_t offset = node.offset_debug() - 1;
            QString where;
            if (result.encoding == pugi::encoding_utf8 && offset >= 0)
                where = QStringLiteral(" at %1").arg(LineAndColumn(bytes_, offset));
            throw Error(QStringLiteral("%1 is not well-formed XML: a second root element%2")
                            .arg(Quoted(path), where));
        }
    }
}

namespace {

pugi::xml_node ElementFrom(pugi::xml_node node) {
    while (node && node.type() != pugi::node_element)
        node = node.next_sibling();
    return node;
}

} // namespace

pugi::xml_node NextElement(pugi::xml_node element, pugi::xml_node root, int& depthChange) {
    if (pugi::xml_node child = ElementFrom(element.first_child())) {
        depthChange = 1;
        return child;
    }
    depthChange = 0;
    for (; element != root; element = element.parent(), --depthChange) {
        if (pugi::xml_node next = ElementFrom(element.next_sibling()))
            return next;
    }
    return {};
}

std::string_view ElementText(pugi::xml_node element, std::string& scratch) {
    std::string_view first; // the usual case: one text child, returned without a copy
    int parts = 0;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        const pugi::xml_node_type type = child.type();
        if (type != pugi::node_pcdata && type != pugi::node_cdata)
            continue;
        const std::string_view value = child.value();
        if (parts == 0) {
            first = value;
        } else {
            if (parts == 1)
                scratch.assign(first);
            scratch.append(value);
        }
        ++parts;
    }
    return parts > 1 ? std::string_view(scratch) : first;
}

QString ElementQText(pugi::xml_node element) {
    std::string scratch;
    const std::string_view text = ElementText(element, scratch);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString TooLargeMessage(const QString& path) {
    return QStringLiteral("%1 is larger than %2 bytes, the most a skin document may hold")
        .arg(Quoted(path))
        .arg(MaxSkinDocumentBytes);
}

QString ResolveSkinFile(const QString& path) {
    if (QFileInfo(path).isFile())
        return path;
    const QString resolved = ResolveFileCase(path);
    return resolved != path && QFileInfo(resolved).isFile() ? resolved : QString();
}

} // namespace quintar
