#pragma once

#include <QList>
#include <QRect>
#include <QSize>

namespace quintar {

// The progress display's largest side in pixels: a frame of that size squared is the largest
// image the engine makes anywhere.
inline constexpr qint32 MaxProgressSide = 4096;

// A progress size property as a usable length: NaN and anything below 0 give 0, anything
// above MaxProgressSide gives MaxProgressSide. Every other size is worked out from this.
double BoundedProgressLength(double v);

// The frame: each bounded side rounded to the nearest integer, ties to even.
QSize ProgressFrameSize(double width, double height);

// The area the bar fills: left and top at the border width, width nearest(W − 2 × bw) and
// height nearest(H − 2 × bw) − 1, so the bottom margin is one pixel larger than the top one.
// Empty (zero or negative size) when the border leaves no room.
QRect ProgressBarRect(double width, double height, quint8 borderWidth);

// The filled width for a level: nearest((barWidth − 1) / 100 × level).
qint32 ProgressFilledWidth(qint32 barWidth, quint8 level);

// The rectangles the bar's gradient fills: one solid piece without a gap (spaceWidth 0), else
// the whole steps of pitch stepWidth + spaceWidth and a last piece of what is left, which can
// be wider than a step and then covers part of the gap after it. None when nothing is filled.
QList<QRect> ProgressBarPieces(const QRect& bar, qint32 filledWidth, quint8 stepWidth,
                               quint8 spaceWidth);

} // namespace quintar
