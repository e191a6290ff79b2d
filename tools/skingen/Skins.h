#pragma once

// The shipped skins, one drawing function each.

#include "SkinFiles.h"

namespace skingen {

Skin MakeGreenGlow(); // stereo bars, HORIZONTAL
Skin MakeStudioLed(); // stereo LED rows, BITSTRIPBOTTOM, one image for both channels
Skin MakeVintageVu(); // stereo needle dials, BITSTRIPRIGHT, one image for both channels
Skin MakeBlueRing();  // mono ring of segments, BITSTRIPBOTTOM

} // namespace skingen
