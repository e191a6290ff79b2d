#pragma once

#include <QStringView>

namespace quintar {

// How a meter image shows a level.
enum TOSDOrientation {
    ooBitMoveUp,
    ooBitMoveRight,
    ooBitStripBottom,
    ooBitStripRight,
    ooHorizontal,
    ooVertical
};

// Whether a skin's word is `upperWord` (written in capitals), letters a–z of `text` folded
// to upper case: skins written on any system compare the same way.
bool IsSkinWord(QStringView text, QStringView upperWord);

// A skin's orientation word (letters a–z folded to upper case); ooHorizontal for any word
// it does not know, the empty text included.
TOSDOrientation ParseOrientation(QStringView text);

} // namespace quintar
