#include "Placement.h"

#include "Rounding.h"

namespace quintar {

QPoint PlaceWindow(TOSDLocation location, TPointEx exact, int monitor, const QList<QRect>& monitors,
                   QSize primary, QSize frame) {
    const QRect area = monitor >= 0 && monitor < monitors.size() ? monitors[monitor]
                                                                 : QRect(QPoint(0, 0), primary);
    switch (location) {
    case olCenter:
        return {area.left() + Half(area.width()) - Half(frame.width()),
                area.top() + Half(area.height()) - Half(frame.height())};
    case olExact:
        return {area.left() + Nearest(area.width() / 100.0 * exact.X) - Half(frame.width()),
                area.top() + Nearest(area.height() / 100.0 * exact.Y) - Half(frame.height())};
    case olNone:
        break;
    }
    return {0, 0};
}

} // namespace quintar
