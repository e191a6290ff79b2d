#pragma once

#include "OSDTypes.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace quintar {

// Top-left corner of a display of the given frame size. monitor indexes `monitors` (full
// bounds, in the system's order); a negative or out-of-range index means the primary screen,
// taken as (0, 0) and its size. olCenter centres on the monitor, olExact centres at
// `exact` percent of it, olNone puts the window at (0, 0).
QPoint PlaceWindow(TOSDLocation location, TPointEx exact, int monitor, const QList<QRect>& monitors,
                   QSize primary, QSize frame);

} // namespace quintar
