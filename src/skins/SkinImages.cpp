/*
 * Decodes skin image files into bounded 32-bit images and cuts meter strips into frames.
 * DecodeImage resolves the file's letter case, reads it under a byte limit, checks the header's
 * dimensions before decoding and the decoded ones after, and reports a status with a message.
 * DecodeImageFile maps those statuses to the Bitmap slot convention, logging oversized images, and
 * LoadImage and LoadImageStrip build on it.
 */
#include "SkinImages.h"

#include "ErrorLog.h"
#include "ProfileFile.h"
#include "RegularFile.h"

#include <QBuffer>
#include <QImageReader>

namespace quintar {

namespace {

// Both sides within max and the area within MaxImagePixels, the area taken in 64 bits: 4096 x 4096
// passes, 4097 x 4096 fails even when maxSize allows those sides.
bool Fits(QSize size, QSize max) {
    return size.width() <= max.width() && size.height() <= max.height() &&
           qint64(size.width()) * size.height() <= MaxImagePixels;
}

} // namespace

DecodedImage DecodeImage(const QString& path, QSize maxSize, const char* format) {
    DecodedImage result;
    const QString file = ResolveFileCase(path);
    const FileRead read = ReadRegularFile(file, MaxImageFileBytes);
    switch (read.status) {
    case FileReadStatus::Ok:
        break;
    case FileReadStatus::Missing:
    case FileReadStatus::NotRegular:
        return result;
    case FileReadStatus::TooLarge:
        result.status = DecodedImage::TooLarge;
        result.message = CannotReadMessage(file, read);
        return result;
    case FileReadStatus::Failed:
        result.status = DecodedImage::Unreadable;
        result.message = CannotReadMessage(file, read);
        return result;
    }
    QBuffer buffer;
    buffer.setData(read.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // With a format given, the reader decodes only as that format, so other content ends as
    // Undecodable.
    reader.setAutoDetectImageFormat(format == nullptr);
    const auto tooLarge = [&](QSize size) {
        result.status = DecodedImage::TooLarge;
        // The message names whichever bound failed: sides within maxSize mean the pixel count was
        // exceeded.
        const QString limit =
            size.width() <= maxSize.width() && size.height() <= maxSize.height()
                ? QStringLiteral("more than the %1 pixels it may have").arg(MaxImagePixels)
                : QStringLiteral("larger than the %1 x %2 it may have")
                      .arg(maxSize.width())
                      .arg(maxSize.height());
        result.message = QStringLiteral("\"%1\" is %2 x %3 pixels, %4")
                             .arg(file)
                             .arg(size.width())
                             .arg(size.height())
                             .arg(limit);
        return result;
    };
    // The size comes from the header: an image that claims enormous dimensions is refused
    // before a pixel is decoded.
    const QSize claimed = reader.size();
    // An invalid claimed size skips this check; the decoded size is checked below.
    if (claimed.isValid() && !Fits(claimed, maxSize))
        return tooLarge(claimed);
    const QImage image = reader.read();
    if (image.isNull()) {
        result.status = DecodedImage::Undecodable;
        result.message = reader.errorString();
        return result;
    }
    if (!Fits(image.size(), maxSize))
        return tooLarge(image.size());
    result.status = DecodedImage::Ok;
    // Every Ok result has this one pixel format, whatever the file stored.
    result.image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return result;
}

Bitmap DecodeImageFile(const QString& path, QSize maxSize) {
    DecodedImage decoded = DecodeImage(path, maxSize);
    switch (decoded.status) {
    case DecodedImage::Ok:
        return std::move(decoded.image);
    case DecodedImage::Undecodable:
        // A null image: the slot exists but draws nothing. Missing and Unreadable fall through to
        // an empty slot without a log line.
        return QImage();
    case DecodedImage::TooLarge:
        AddToErrorLog(QStringLiteral("Error LoadImage: ") + decoded.message);
        return std::nullopt;
    case DecodedImage::Missing:
    case DecodedImage::Unreadable:
        break;
    }
    return std::nullopt;
}

void LoadImage(const QString& path, Bitmap& slot) {
    slot.reset();
    slot = DecodeImageFile(path);
}

void LoadImageStrip(const QString& path, TOSDOrientation orientation, FrameList& list,
                    qint32 count) {
    list.clear();
    if (orientation != ooBitStripBottom && orientation != ooBitStripRight)
        return;
    const Bitmap strip = DecodeImageFile(path);
    if (!strip)
        return;
    // count + 1 as 32-bit arithmetic gives it: the largest count wraps to a negative number.
    const qint32 n = static_cast<qint32>(static_cast<quint32>(count) + 1u);
    // For example, count 9 gives 10 frames; count 2147483647 wraps n to a negative value and is
    // refused, as is any n above MaxStripFrames.
    if (n <= 0 || n > MaxStripFrames)
        return;
    const int w = strip->width();
    const int h = strip->height();
    list.reserve(n);
    for (int i = 0; i < n; ++i) {
        // Frame i of a bottom strip starts at row i * (h / n): a 100-pixel strip of 3 frames gives
        // 33-pixel frames, leaving the last row unused; a strip thinner than n gives empty
        // rectangles, stored as null frames.
        const QRect source = orientation == ooBitStripBottom ? QRect(0, i * (h / n), w, h / n)
                                                             : QRect(i * (w / n), 0, w / n, h);
        // copy() keeps the strip's resolution and is transparent outside the strip.
        list.append(source.isEmpty() ? QImage() : strip->copy(source));
    }
}

} // namespace quintar
