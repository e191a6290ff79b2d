#include "Orientation.h"

#include <QString>
#include <array>
#include <utility>

namespace quintar {

TOSDOrientation ParseOrientation(QStringView text) {
    // Only a–z are folded: skins written on any system compare the same way.
    QString upper = text.toString();
    for (QChar& c : upper) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    static const std::array<std::pair<QStringView, TOSDOrientation>, 7> words{{
        {u"VERTICAL", ooVertical},
        {u"HORIZONTAL", ooHorizontal},
        {u"BITSTRIP", ooBitStripBottom},
        {u"BITSTRIPBOTTOM", ooBitStripBottom},
        {u"BITSTRIPRIGHT", ooBitStripRight},
        {u"BITMOVERIGHT", ooBitMoveRight},
        {u"BITMOVEUP", ooBitMoveUp},
    }};
    for (const auto& [word, orientation] : words) {
        if (upper == word)
            return orientation;
    }
    return ooHorizontal;
}

} // namespace quintar
