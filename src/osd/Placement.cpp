/*
 * Works out where the display window's top-left corner goes, keeps a window inside an area, and
 * turns a place back into centre percentages. PlaceWindow takes its area from PlacementArea and
 * runs each axis through Axis, which subtracts half the frame so that the frame's centre lands on
 * the target. KeepInside and CentrePercent do their axis sums in 64 bits, and Saturated brings
 * results back into int range.
 */
#include "Placement.h"

#include "Rounding.h"

#include <algorithm>
#include <limits>

namespace quintar {
namespace {

// A sum past the int range becomes the nearest int limit instead of wrapping around.
int Saturated(qint64 v) {
    return static_cast<int>(
        std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// One axis: start + offset − half(frame), summed without overflow.
int Axis(int start, qint64 offset, int frame) {
    return Saturated(qint64(start) + offset - Half(frame));
}

} // namespace

QPoint PlaceWindow(TOSDLocation location, TPointEx exact, int monitor, const QList<QRect>& monitors,
                   const QRect& primary, QSize frame) {
    const QRect area = PlacementArea(monitor, monitors, primary);
    switch (location) {
    case olCenter:
        return {Axis(area.left(), Half(area.width()), frame.width()),
                Axis(area.top(), Half(area.height()), frame.height())};
    case olExact:
        // Example: an area 1920 wide at left 0, exact.X 25 and a frame 300 wide give
        // Nearest(480.0) = 480, then 0 + 480 − 150 = 330.
        return {Axis(area.left(), Nearest(area.width() / 100.0 * exact.X), frame.width()),
                Axis(area.top(), Nearest(area.height() / 100.0 * exact.Y), frame.height())};
    case olNone:
        break;
    }
    return primary.topLeft();
}

QPoint KeepInside(QPoint topLeft, QSize frame, const QRect& area) {
    // In 64 bits: an area at the far end of the int range has its end beyond it.
    const auto axis = [](int at, int extent, int start, int size) {
        // The largest start that keeps the frame's far edge inside; a negative extent counts as 0.
        // Example: area left 0 and width 1920 with frame 300 give 1620, so 1700 becomes 1620. The
        // max with start comes after the min, so a frame wider than the area starts at start.
        const qint64 last = qint64(start) + size - std::max(extent, 0);
        return Saturated(std::max<qint64>(std::min<qint64>(at, last), start));
    };
    if (area.isEmpty())
        return topLeft;
    return {axis(topLeft.x(), frame.width(), area.left(), area.width()),
            axis(topLeft.y(), frame.height(), area.top(), area.height())};
}

QRect PlacementArea(int monitor, const QList<QRect>& monitors, const QRect& primary) {
    return monitor >= 0 && monitor < monitors.size() ? monitors[monitor] : primary;
}

TPointEx CentrePercent(QPoint topLeft, QSize frame, const QRect& area) {
    const auto axis = [](int at, int start, int extent, int size) {
        // An empty area would divide by zero.
        if (size <= 0)
            return 0.0;
        return double(qint64(at) - start + Half(extent)) / size * 100.0;
    };
    return {axis(topLeft.x(), area.left(), frame.width(), area.width()),
            axis(topLeft.y(), area.top(), frame.height(), area.height())};
}

} // namespace quintar
