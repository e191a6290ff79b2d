#include "SkinImages.h"

#include "ProfileFile.h"

#include <QFile>
#include <QImageReader>

namespace quintar {

Bitmap DecodeImageFile(const QString& path) {
    QFile file(ResolveFileCase(path));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The reader refuses images beyond its allocation limit, so a file that claims
    // enormous dimensions costs nothing.
    QImageReader reader(&file);
    QImage image = reader.read();
    if (image.isNull())
        return QImage();
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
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
    if (n <= 0 || n > MaxStripFrames)
        return;
    const int w = strip->width();
    const int h = strip->height();
    list.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QRect source = orientation == ooBitStripBottom ? QRect(0, i * (h / n), w, h / n)
                                                             : QRect(i * (w / n), 0, w / n, h);
        // copy() keeps the strip's resolution and is transparent outside the strip.
        list.append(source.isEmpty() ? QImage() : strip->copy(source));
    }
}

} // namespace quintar
