/*
 * Fills an icon list from image files, from Qt resources or from ready icons. Both loaders decode
 * to an image, refuse one larger than MaxIconSize, and end in the QIcon overload, which appends
 * the icon and returns its index.
 */
#include "IconsList.h"

#include "Error.h"
#include "RegularFile.h"
#include "SkinImages.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPixmap>

namespace quintar {

qint32 TIconsList::AddIcon(const QString& FileName) {
    DecodedImage decoded = DecodeImage(FileName, MaxIconSize);
    switch (decoded.status) {
    case DecodedImage::Missing:
        return -1;
    case DecodedImage::Ok:
        break;
    case DecodedImage::Undecodable:
        throw Error(
            QStringLiteral("\"%1\" is not a valid icon: %2").arg(FileName, decoded.message));
    case DecodedImage::TooLarge:
    case DecodedImage::Unreadable:
        throw Error(decoded.message);
    }
    return AddIcon(QIcon(QPixmap::fromImage(std::move(decoded.image))));
}

qint32 TIconsList::AddIcon(const QIcon& hIco) {
    if (hIco.isNull())
        return -1;
    // The new item takes the last slot, so its index is Count() - 1 after the append.
    FItems.append(hIco);
    return Count() - 1;
}

qint32 TIconsList::AddIconFromResource(const QString& Name, quint8 IconSize) {
    // A bare name gets the resource prefix: "ui/logo16.png" becomes ":/ui/logo16.png".
    const QString path = Name.startsWith(u':') ? Name : QStringLiteral(":/") + Name;
    QFile file(path);
    // Resources are part of the program, but the size check costs nothing.
    if (!file.exists() || file.size() > MaxImageFileBytes || !file.open(QIODevice::ReadOnly))
        return -1;
    QBuffer buffer;
    buffer.setData(file.readAll());
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size comes from the header, before any pixel is decoded; an invalid size (the header
    // gives none) lets decoding go on unchecked.
    const QSize claimed = reader.size();
    if (claimed.isValid() &&
        (claimed.width() > MaxIconSize.width() || claimed.height() > MaxIconSize.height()))
        return -1;
    QImage image = reader.read();
    if (image.isNull())
        return -1;
    // For example, a 32 x 32 image with IconSize 16 is scaled to 16 x 16, aspect ratio ignored; an
    // image already 16 x 16 is kept as it is.
    if (IconSize != 0 && image.size() != QSize(IconSize, IconSize))
        image = image.scaled(IconSize, IconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return AddIcon(QIcon(QPixmap::fromImage(std::move(image))));
}

} // namespace quintar
