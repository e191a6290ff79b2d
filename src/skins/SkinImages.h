#pragma once

#include "Orientation.h"

#include <QImage>
#include <QList>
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

// Decodes a PNG (or any image file) into 32-bit premultiplied ARGB, keeping the file's
// resolution. Images larger than the toolkit's allocation limit do not decode.
Bitmap DecodeImageFile(const QString& path);

// Replaces the slot with the file's image; a missing file empties it.
void LoadImage(const QString& path, Bitmap& slot);

// Cuts a strip of count + 1 equal frames, stacked (ooBitStripBottom) or side by side
// (ooBitStripRight); frame sizes are truncated, leftover pixels belong to no frame. Any
// other orientation, a missing file or count + 1 <= 0 leaves the list empty.
void LoadImageStrip(const QString& path, TOSDOrientation orientation, FrameList& list,
                    qint32 count);

} // namespace quintar
