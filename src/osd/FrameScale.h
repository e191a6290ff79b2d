#pragma once

#include <QImage>
#include <QtGlobal>

namespace quintar {

// The scale a meter frame is composed at for a screen of this device pixel ratio: 2 from a
// skin's @2x images on any screen denser than 1 (at 1.5 the window scales that frame down
// smoothly, which keeps more detail than scaling the 1x frame up), else 1, which the window
// scales smoothly to the screen's pixels.
int ComposeScale(qreal devicePixelRatio, bool haveDoubleImages);

// `frame` drawn for a scale of `scale`: device pixel ratio `scale` and `scale` times its
// logical size, scaled smoothly when it has fewer pixels (composed from 1x images).
QImage FrameAtScale(const QImage& frame, int scale);

} // namespace quintar
