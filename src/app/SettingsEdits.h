#pragma once

#include "Settings.h"

#include <QString>
#include <optional>

namespace quintar {

// What the settings window's controls hold, edited or not.
struct SettingsEdits {
    std::optional<QString> skin; // text of the selected skin entry; none when nothing is selected
    bool inScreenCenter = false;
    double transparent = 0;
    int monitorIndex = -1; // selected display entry, −1 when none
    double positionX = 0;
    double positionY = 0;
    bool stayOnTop = false;
};

// A number as the settings window compares it: two decimals, so values that agree to two
// decimals count as equal.
QString FormatTwoDecimals(double value);

// Whether the controls differ from the applied settings. The skin name compares exactly
// (letter case counts); with no skin entry selected the skin counts as unchanged.
bool HasChanges(const SettingsEdits& edits, const PeakMeterSettings& settings,
                const QString& currentSkinName);

} // namespace quintar
