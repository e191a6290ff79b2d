#include "SettingsEdits.h"

namespace quintar {

QString FormatTwoDecimals(double value) {
    // Rounded in the C locale: only equality matters here, and digits must not depend on it.
    return QString::number(value, 'f', 2);
}

bool HasChanges(const SettingsEdits& e, const PeakMeterSettings& s,
                const QString& currentSkinName) {
    if (e.skin && *e.skin != currentSkinName)
        return true;
    if (e.inScreenCenter != s.InScreenCenter)
        return true;
    if (FormatTwoDecimals(s.MeterTransparent) != FormatTwoDecimals(e.transparent))
        return true;
    if (e.monitorIndex != s.MonitorIndex)
        return true;
    if (FormatTwoDecimals(s.PositionX) != FormatTwoDecimals(e.positionX))
        return true;
    if (FormatTwoDecimals(s.PositionY) != FormatTwoDecimals(e.positionY))
        return true;
    return e.stayOnTop != s.StayOnTop;
}

} // namespace quintar
