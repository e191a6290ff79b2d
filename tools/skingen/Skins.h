#pragma once

// The shipped skins, one drawing function each; scale 2 draws the @2x images.

#include "SkinFiles.h"

namespace skingen {

Skin MakeGreenGlow(int scale = 1); // stereo bars, HORIZONTAL
Skin MakeStudioLed(int scale = 1); // stereo LED rows, BITSTRIPBOTTOM, one image for both channels
Skin MakeVintageVu(
    int scale = 1);               // stereo needle dials, BITSTRIPRIGHT, one image for both channels
Skin MakeBlueRing(int scale = 1); // mono ring of segments, BITSTRIPBOTTOM

} // namespace skingen
