#pragma once

#include "OSDImagesOptions.h"
#include "Settings.h"

#include <QString>

namespace quintar {

class PeakLevelSource;
class TOSDImagesPro;
struct TSkinInfo;

// A peak (0.0–1.0) as a level in percent, rounded to the nearest integer, ties to even.
// Peaks outside 0.0–1.0 (a float source can exceed full scale) are held to it.
quint8 LevelPercent(float peak);

// The meter's opacity (0–255) for a transparency in percent: 0 % is opaque.
qint32 OpacityFromTransparency(quint8 meterTransparent);

// How a tick of the meter update ended.
enum class MeterTick {
    NoReading, // the source refused
    Shown,     // the meter shows the reading
    CutShort,  // no skin document, its parameters did not load, or an error
};

// One tick of the 40 ms meter update: read the peaks; load the current skin's images and
// parameters once per skin change; hand the meter its levels, opacity and placement; show
// it. A refused reading or a missing skin document ends the tick early; an error is logged
// as "Error ShowAudioMeterInfo: <message>" and ends it.
class MeterUpdateCycle {
public:
    MeterUpdateCycle(PeakLevelSource* source, TOSDImagesPro& meter,
                     const PeakMeterSettings& settings, TSkinInfo* const& currentSkin,
                     LongBool& meterImagesLoaded);

    MeterTick ShowAudioMeterInfo();

private:
    // The skin document's path, found whatever the case of its name; re-resolved only when
    // the folder changes or the file is gone, so that a tick costs one existence test.
    bool SkinDocument(const QString& folder, QString& path);

    PeakLevelSource* source_;
    TOSDImagesPro& meter_;
    const PeakMeterSettings& settings_;
    TSkinInfo* const& currentSkin_;
    LongBool& loaded_;
    QString documentFolder_;
    QString documentPath_;
};

} // namespace quintar
