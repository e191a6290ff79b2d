#pragma once

#include "ImageOSDPainter.h"

#include <QList>
#include <optional>

namespace quintar {

// The image display's meter images in the skin's hue, saturation and brightness. Adjusting
// every frame of a strip takes long, so the adjusted images are kept until the images or the
// adjustment change, rather than made again for each painted frame.
class MeterColouring {
public:
    // The images to draw: the source images themselves when the adjustment leaves every
    // pixel as it is, else adjusted copies that live until the next call with other inputs.
    MeterImages Adjusted(const MeterImages& source, double hue, double saturation,
                         double brightness);

private:
    struct Key {
        QList<qint64> Images; // cache keys: a reloaded or changed image has a new one
        double Hue = 0.0;
        double Saturation = 1.0;
        double Brightness = 0.0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    std::optional<Key> FKey;
    Bitmap FMeter;
    Bitmap FMeterMute;
    FrameList FMeters;
    FrameList FMetersMute;
};

} // namespace quintar
