#pragma once

#include "QColorMatrix.h"

#include <QImage>

namespace quintar {

// Colour matrices on images, as the imaging library applies image attributes: each pixel's
// straight colour (R, G, B, A, 1) in the 0–1 scale times columns 0–3 of the matrix, each
// result clamped to 0–1 and rounded to the nearest 8-bit value; column 4 is not used.
// Premultiplied pixels are divided by their alpha before and multiplied by the new alpha
// after, with no rounding between; a channel above its alpha is read as the alpha, so a
// fully transparent pixel counts as transparent black.

// Whether m can change no 8-bit pixel: columns 0–3 within 1e-5 of the identity, which moves
// a channel by less than a fortieth of a step.
bool LeavesPixelsUnchanged(const paColorMatrix& m);

// Applies m to every pixel of image. ARGB32 and premultiplied ARGB32 images keep their
// format; any other is converted to premultiplied ARGB32 first. When LeavesPixelsUnchanged(m)
// the image is not touched at all, not even detached from its copies.
void ApplyColorMatrix(QImage& image, const paColorMatrix& m);

} // namespace quintar
