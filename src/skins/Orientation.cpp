/*
 * Compares skin words against upper-case spellings, folding only letters a–z, and maps a meter's
 * orientation word to its enum value through a fixed table, the first match winning.
 */
#include "Orientation.h"

#include <QString>
#include <array>
#include <utility>

namespace quintar {

bool IsSkinWord(QStringView text, QStringView upperWord) {
    if (text.size() != upperWord.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Only a–z is folded; any other unit must equal the capital word's unit exactly.
        const char16_t upper = c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
        if (upper != upperWord[i].unicode())
            return false;
    }
    return true;
}

TOSDOrientation ParseOrientation(QStringView text) {
    // BITSTRIP is a second spelling of BITSTRIPBOTTOM.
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
        if (IsSkinWord(text, word))
            return orientation;
    }
    return ooHorizontal;
}

} // namespace quintar
