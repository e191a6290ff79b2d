#include "ListItemHeights.h"

#include <QFontMetrics>

namespace quintar {

ListItemHeights ScaleForDpi(const QFont& windowFont) {
    // QFontMetrics::height() is ascent + descent, the same for every text, as GDI's tmHeight.
    const int h = QFontMetrics(windowFont).height() + 2;
    return {3 * h + 9, h};
}

} // namespace quintar
