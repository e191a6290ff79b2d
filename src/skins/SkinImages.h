#pragma once

#include "Orientation.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <optional>

namespace quintar {

// One image slot of a skin: empty when the file is missing or cannot be opened; a null
// (zero-size) image when the file exists but does not decode, which draws nothing.
using Bitmap = std::optional<QImage>;
// Frames cut from a strip image, frame 0 first.
using FrameList = QList<QImage>;

// Strips with more frames than this are refused (left empty): every frame would be at most
// a pixel thin, and cutting billions of them would never end.
inline constexpr qint64 MaxStripFrames = 65536;

// The longest sides a skin image may have; a preview is shown in a column 94 pixels wide.
// A strip of many frames is long and thin, so its sides are bounded loosely and its pixels
// by MaxImagePixels (64 MiB decoded).
inline constexpr QSize MaxSkinImageSize(32768, 32768);
inline constexpr qint64 MaxImagePixels = qint64(4096) * 4096;
inline constexpr QSize MaxPreviewSize(1024, 1024);

// How decoding an image file ended.
struct DecodedImage {
    enum Status {
        Ok,
        Missing,     // no file, or not a regular file
        TooLarge,    // more than MaxImageFileBytes, or larger than the size allowed
        Unreadable,  // a regular file that could not be read
        Undecodable, // read, but not an image (of the format asked for)
    } status = Missing;
    QImage image;    // 32-bit premultiplied ARGB with the file's resolution, when Ok
    QString message; // why not, naming the file
};
// Decodes an image file, found in any letter case; `format` ("png") refuses any other.
DecodedImage DecodeImage(const QString& path, QSize maxSize, const char* format = nullptr);

// A skin image for its slot: nothing when the file is missing, not a regular file, cannot
// be read or is too large (which also puts "Error LoadImage: <why>" in the error log); a
// null image when it is there but does not decode.
Bitmap DecodeImageFile(const QString& path, QSize maxSize = MaxSkinImageSize);

// Replaces the slot with the file's image; a missing file empties it.
void LoadImage(const QString& path, Bitmap& slot);

// Cuts a strip of count + 1 equal frames, stacked (ooBitStripBottom) or side by side
// (ooBitStripRight); frame sizes are truncated, leftover pixels belong to no frame. Any
// other orientation, a missing file or count + 1 <= 0 leaves the list empty.
void LoadImageStrip(const QString& path, TOSDOrientation orientation, FrameList& list,
                    qint32 count);

} // namespace quintar
