#pragma once

#include "OSDTypes.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace quintar {

// Top-left corner of a display of the given frame size. monitor indexes `monitors` (full
// bounds, in the system's order); a negative or out-of-range index means the primary screen,
// given with its full geometry: where Windows has it, at the origin, any desktop here may
// put it elsewhere. olCenter centres on the monitor, olExact centres at `exact` percent of
// it, olNone puts the window at the primary screen's top-left corner (the origin there).
// Whatever the inputs, the arithmetic saturates at the 32-bit range instead of overflowing.
QPoint PlaceWindow(TOSDLocation location, TPointEx exact, int monitor, const QList<QRect>& monitors,
                   const QRect& primary, QSize frame);

// Where a window of `frame` size at topLeft is shown so that none of it lies outside `area`:
// moved back in along each axis by as little as needed; a frame larger than the area along
// an axis starts at the area's start there. A place inside the area is kept as it is.
QPoint KeepInside(QPoint topLeft, QSize frame, const QRect& area);

// The display a window is placed against: monitors[monitor], or the primary screen when the
// index is negative or out of range.
QRect PlacementArea(int monitor, const QList<QRect>& monitors, const QRect& primary);

// The inverse of olExact: where the centre of a window at topLeft lies, in percent of `area`
// (half the frame taken as the placement takes it). Not bounded: a window off the area gives
// values below 0 or above 100. An empty area gives 0.
TPointEx CentrePercent(QPoint topLeft, QSize frame, const QRect& area);

} // namespace quintar
