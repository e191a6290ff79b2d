#pragma once

#include <QImage>
#include <QRect>
#include <vector>

namespace quintar {

// The pixels of `frame` that are not fully transparent (alpha > 0), as rectangles in
// y-x banded order: one rectangle for each run of such pixels in a row, stretched over the
// rows below that have the same runs. A frame without an alpha channel is all one rectangle.
std::vector<QRect> AlphaRegion(const QImage& frame);

// Whether some pixel in `area` is fully transparent in one frame and not in the other;
// true for frames of different sizes.
bool CoverageChanged(const QImage& before, const QImage& after, const QRect& area);

} // namespace quintar
