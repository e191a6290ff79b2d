#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace quintar {

// The drawing routines of the settings window's owner-drawn lists, in the terms of GDI.
//
// Rectangles: a Windows RECT (Left, Top, Right, Bottom) has its right and bottom edges
// exclusive; here it is the QRect(Left, Top, Right − Left, Bottom − Top), so that
// Right = rect.x() + rect.width() and Bottom = rect.y() + rect.height() (QRect::right() and
// bottom() are the last pixel inside, one less).

// An interface colour stored as 0x00BBGGRR; the top byte is ignored.
QColor ColorFromBGR(quint32 bgr);

// GDI's Rectangle() with pen and brush in `colour`: the one-pixel outline and the fill share
// the colour, so exactly `rect` is painted, nothing outside it.
void DrawSelectionRect(QPainter& canvas, const QRect& rect, QColor colour);

// A left-to-right gradient from `first` to `second`, column by column over the width w of
// `rect`: each channel is a running double that starts at `first` and grows by
// (second − first) / w per column; a column gets the running values rounded to the nearest
// integer, ties to even, and covers the rectangle from its top to its bottom. The last column
// therefore stops one step short of `second`.
void DrawGradientLine(QPainter& canvas, const QRect& rect, QColor first, QColor second);

// GDI's DrawFocusRect: a dotted one-pixel frame just inside `rect`, every other pixel dark.
void DrawFocusRect(QPainter& canvas, const QRect& rect);

} // namespace quintar
