#pragma once

// skin.xml documents as the skin readers see them: the whole file parsed into pugixml's DOM.
// pugixml neither expands entities nor reads a DTD (doctype parsing stays off), and neither
// its parser nor its destructor recurses, so a hostile document cannot blow up memory or the
// stack. The readers walk the tree without recursion for the same reason.
//
// Internal to the skins library: only the skin readers include it.

#include <QByteArray>
#include <QString>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace quintar {

class SkinXmlDocument {
public:
    // Reads and parses the file: a regular file of at most MaxSkinDocumentBytes. Raises
    // Error naming the file and saying why it cannot be read (TooLargeMessage for a file
    // beyond the limit), or what is wrong where in a document that is not well-formed.
    explicit SkinXmlDocument(const QString& path);
    SkinXmlDocument(const SkinXmlDocument&) = delete;
    SkinXmlDocument& operator=(const SkinXmlDocument&) = delete;

    pugi::xml_node Root() const { return document_.document_element(); }

private:
    QByteArray bytes_; // parsed in place: the tree points into it, so it outlives document_
    pugi::xml_document document_;
};

// The element after element in document order within root's subtree, null after the last.
// Needs neither recursion nor a stack: the tree links parents. depthChange is 1 when the
// step goes to a child, 0 to a sibling, −n after climbing n levels.
pugi::xml_node NextElement(pugi::xml_node element, pugi::xml_node root, int& depthChange);

// An element's text content: its text and CDATA children joined in document order; child
// elements, comments and processing instructions add nothing. The view points into the tree
// or into scratch.
std::string_view ElementText(pugi::xml_node element, std::string& scratch);
QString ElementQText(pugi::xml_node element);

// Why a skin document beyond the size limit is not read.
QString TooLargeMessage(const QString& path);

// The path of a regular file (or a link to one) at path, its name matched in any letter case;
// empty when there is none. Folders, devices and pipes do not count, as Windows' file-exists
// test does not count folders: reading a pipe could block the caller for good.
QString ResolveSkinFile(const QString& path);

} // namespace quintar
