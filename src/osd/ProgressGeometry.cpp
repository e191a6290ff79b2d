/*
 * Turns the progress display's size properties into the frame, bar and filled-piece rectangles,
 * each length first bounded by BoundedProgressLength and rounded with Nearest.
 */
#include "ProgressGeometry.h"

#include "Rounding.h"

#include <algorithm>
#include <cmath>

namespace quintar {

double BoundedProgressLength(double v) {
    if (std::isnan(v) || v < 0.0)
        return 0.0;
    return std::min(v, double(MaxProgressSide));
}

QSize ProgressFrameSize(double width, double height) {
    return {Nearest(BoundedProgressLength(width)), Nearest(BoundedProgressLength(height))};
}

QRect ProgressBarRect(double width, double height, quint8 borderWidth) {
    const double bw = borderWidth;
    const qint32 barW = Nearest(BoundedProgressLength(width) - 2.0 * bw);
    // Example: W 200, H 20, border 2 give a bar 196 wide and 15 high at (2, 2).
    const qint32 barH = Nearest(BoundedProgressLength(height) - 2.0 * bw) - 1;
    return {borderWidth, borderWidth, barW, barH};
}

qint32 ProgressFilledWidth(qint32 barWidth, quint8 level) {
    // At level 100 a bar 196 wide fills Nearest(195.0) = 195.
    return Nearest((double(barWidth) - 1.0) / 100.0 * level);
}

QList<QRect> ProgressBarPieces(const QRect& bar, qint32 filledWidth, quint8 stepWidth,
                               quint8 spaceWidth) {
    QList<QRect> pieces;
    if (filledWidth <= 0 || bar.height() <= 0)
        return pieces;
    if (spaceWidth == 0) {
        pieces.append({bar.left(), bar.top(), filledWidth, bar.height()});
        return pieces;
    }
    const qint32 pitch = stepWidth + spaceWidth;
    // Example: step 4, space 2, filled 15: pitch 6, steps at left + 0 and left + 6, rest 3 at left
    // + 12.
    const qint32 steps = filledWidth / pitch, rest = filledWidth % pitch;
    // A step width of 0 leaves only the rest piece.
    if (stepWidth > 0) {
        pieces.reserve(steps + 1);
        for (qint32 i = 0; i < steps; ++i)
            pieces.append({bar.left() + i * pitch, bar.top(), stepWidth, bar.height()});
    }
    if (rest > 0)
        pieces.append({bar.left() + steps * pitch, bar.top(), rest, bar.height()});
    return pieces;
}

} // namespace quintar
