#pragma once

#include "OSDText.h"
#include "OSDTypes.h"

#include <QImage>

namespace quintar {

// The level the progress display shows for the display kind: the volume for volume and
// balance, the brightness, the battery life, and 0 for the kinds without a level.
quint8 ProgressLevel(TOSDType type, quint8 volume, quint8 bright, quint8 battery);

// A progress frame: ProgressFrameSize of the properties, premultiplied ARGB, transparent,
// with DrawOSDText drawn into it as the progress display (whatever p.Style says). A null
// image when a side is 0 (a size of 0, below 0 or NaN): there is nothing to show.
QImage ProgressFrame(const OSDTextProperties& p, quint8 level);

} // namespace quintar
