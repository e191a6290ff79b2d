/*
 * Gives the image display's meter images in the skin's hue, saturation and brightness. Adjusted
 * builds the colour matrix and returns the caller's images untouched when that matrix changes no
 * pixel. Otherwise it recolours copies of all four sources, doing so only when their cache keys or
 * the three values differ from the last call. The returned pointers then point into the members
 * and hold until a later call changes them.
 */
#include "MeterColouring.h"

#include "ImageKeys.h"

#include "ApplyColorMatrix.h"

namespace quintar {
namespace {

// An absent pointer or an empty slot gives an empty slot.
Bitmap AdjustedCopy(const Bitmap* b, const paColorMatrix& m) {
    if (!b || !*b)
        return std::nullopt;
    QImage image = **b;
    ApplyColorMatrix(image, m);
    return image;
}

FrameList AdjustedCopy(const FrameList* list, const paColorMatrix& m) {
    FrameList result;
    if (!list)
        return result;
    result.reserve(list->size());
    for (QImage frame : *list) {
        ApplyColorMatrix(frame, m);
        result.append(std::move(frame));
    }
    return result;
}

} // namespace

MeterImages MeterColouring::Adjusted(const MeterImages& source, double hue, double saturation,
                                     double brightness) {
    const paColorMatrix m = HueSaturationBrightnessMatrix(hue, saturation, brightness);
    if (LeavesPixelsUnchanged(m)) {
        FKey.reset(); // the copies are not needed
        FMeter = FMeterMute = std::nullopt;
        FMeters.clear();
        FMetersMute.clear();
        return source;
    }
    Key key{{}, hue, saturation, brightness};
    AddImageKeys(key.Images, source.Meter);
    AddImageKeys(key.Images, source.MeterMute);
    AddImageKeys(key.Images, source.Meters);
    AddImageKeys(key.Images, source.MetersMute);
    if (key != FKey) {
        FMeter = AdjustedCopy(source.Meter, m);
        FMeterMute = AdjustedCopy(source.MeterMute, m);
        FMeters = AdjustedCopy(source.Meters, m);
        FMetersMute = AdjustedCopy(source.MetersMute, m);
        FKey = std::move(key);
    }
    return {&FMeter, &FMeterMute, &FMeters, &FMetersMute};
}

} // namespace quintar
