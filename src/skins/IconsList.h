#pragma once

#include <QIcon>
#include <QList>
#include <QSize>
#include <QString>

namespace quintar {

// Icons larger than this are refused: a tray or menu icon is at most 256 pixels square.
inline constexpr QSize MaxIconSize(1024, 1024);

// An owning list of icons. Each item is a QIcon, Qt's icon handle: it owns its pixmaps and
// frees them when the last reference goes, a null QIcon is the null handle, and it is what
// the tray, menus and windows take. Removing an item, or destroying the list, releases it.
class TIconsList {
public:
    // Loads an icon file (any image format Qt reads, such as .ico or .png; the first image
    // of a file that holds several). −1 when no regular file exists at the path; a file
    // that exists but is not an icon, cannot be read or is too large raises Error and
    // leaves the list unchanged.
    qint32 AddIcon(const QString& FileName);
    // Takes an icon; a null icon gives −1.
    qint32 AddIcon(const QIcon& hIco);
    // Loads an icon from the program's Qt resources (Name is a resource path, ":/ui/logo16.png"
    // or "ui/logo16.png"), scaled to IconSize × IconSize pixels; IconSize 0 keeps the
    // image's own size. −1 when there is no such resource or it is not an image.
    qint32 AddIconFromResource(const QString& Name, quint8 IconSize);

    qint32 Count() const { return static_cast<qint32>(FItems.size()); }
    const QIcon& Items(qint32 Index) const { return FItems.at(Index); }
    void Delete(qint32 Index) { FItems.removeAt(Index); }
    void Clear() { FItems.clear(); }

private:
    QList<QIcon> FItems;
};

} // namespace quintar
