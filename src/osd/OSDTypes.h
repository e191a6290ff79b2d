#pragma once

#include "Orientation.h"

#include <QPoint>
#include <Qt>
#include <functional>

namespace quintar {

class TOSDImagesPro;

// Window placement: centred on the monitor, centred at an exact position, or left alone.
enum TOSDLocation { olCenter, olExact, olNone };
// Which display is painted.
enum TOSDStyle { osImage, osProgress, osAudioMeter };
// Which image display (otBrigth is spelled as the suite spells it).
enum TOSDType { otVolume, otBalance, otCDEject, otUSBIn, otUSBOut, otBrigth, otBattery };
// Audio meter with one or two meters.
enum TOSDMeterStyle { omsMono, omsStereo };

// A position in percent of a monitor's width and height; not clamped.
struct TPointEx {
    double X = 0.0;
    double Y = 0.0;
    friend bool operator==(const TPointEx&, const TPointEx&) = default;
};

// Callbacks; an empty function counts as not assigned.
using TMouseEvent = std::function<void(TOSDImagesPro* sender, Qt::MouseButton button,
                                       Qt::KeyboardModifiers shift, int x, int y)>;
using TContextPopupEvent =
    std::function<void(TOSDImagesPro* sender, QPoint mousePos, bool& handled)>;
using TFormMove = std::function<void(int x, int y)>;

} // namespace quintar
