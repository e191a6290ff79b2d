/*
 * Paints the pieces of the owner-drawn lists with QPainter: 0x00BBGGRR colours turned into QColor,
 * a plain selection fill, a column-by-column gradient drawn as runs of equal colour, and a dotted
 * focus frame made by inverting pixels.
 */
#include "ListDrawing.h"

#include "Rounding.h"

#include <QPainter>

namespace quintar {

QColor ColorFromBGR(quint32 bgr) {
    // For example 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF; the shifts and masks drop
    // the top byte.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

void DrawSelectionRect(QPainter& canvas, const QRect& rect, QColor colour) {
    canvas.fillRect(rect, colour);
}

void DrawGradientLine(QPainter& canvas, const QRect& rect, QColor first, QColor second) {
    const int w = rect.width();
    if (w <= 0 || rect.height() <= 0)
        return;
    double r = first.red(), g = first.green(), b = first.blue();
    // Per-column steps as doubles: from black to (10, 0, 0) over 100 columns, red grows by 0.1 per
    // column.
    const double dr = (second.red() - r) / w;
    const double dg = (second.green() - g) / w;
    const double db = (second.blue() - b) / w;
    // Neighbouring columns of one colour are filled together: a list row's separator has a
    // few dozen colours over hundreds of columns.
    QRgb runColour = 0;
    int runStart = 0;
    // A run is written only when the colour changes, and never at i = 0, so the unset starting
    // runColour is never painted.
    for (int i = 0; i < w; ++i) {
        const QRgb colour = qRgb(Nearest(r), Nearest(g), Nearest(b));
        if (i > 0 && colour != runColour) {
            canvas.fillRect(rect.x() + runStart, rect.y(), i - runStart, rect.height(),
                            QColor(runColour));
            runStart = i;
        }
        runColour = colour;
        r += dr;
        g += dg;
        b += db;
    }
    // The last run is always written; with w > 0 it covers at least one column.
    canvas.fillRect(rect.x() + runStart, rect.y(), w - runStart, rect.height(), QColor(runColour));
}

void DrawFocusRect(QPainter& canvas, const QRect& rect) {
    if (rect.isEmpty())
        return;
    // Inverting every other pixel keeps the frame visible on any background, as GDI's does.
    canvas.save();
    // Difference against white gives 255 − the pixel's value in each channel, so painting the same
    // pixel twice would restore it.
    canvas.setCompositionMode(QPainter::CompositionMode_Difference);
    // The pattern is anchored at the painter's origin, so the dots keep the same phase whatever
    // rectangle is framed.
    canvas.setBrushOrigin(0, 0);
    const QBrush dots(Qt::white, Qt::Dense4Pattern);
    const int x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    canvas.fillRect(x, y, w, 1, dots);
    // Only when the rectangle is taller than one pixel: with h = 1 the bottom row is the top row,
    // and a second pass would invert it back.
    if (h > 1)
        canvas.fillRect(x, y + h - 1, w, 1, dots);
    // The sides run from y + 1 to y + h − 2, leaving out the corner pixels that the top and bottom
    // rows have already inverted.
    if (h > 2) {
        canvas.fillRect(x, y + 1, 1, h - 2, dots);
        if (w > 1)
            canvas.fillRect(x + w - 1, y + 1, 1, h - 2, dots);
    }
    canvas.restore();
}

} // namespace quintar
