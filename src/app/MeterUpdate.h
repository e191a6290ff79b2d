#pragma once

#include "OSDImagesOptions.h"
#include "Settings.h"

#include <QDateTime>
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
    NoReading,  // the source refused
    Shown,      // the meter shows the reading
    NoDocument, // the skin document is missing: nothing can be shown until it is there
    CutShort,   // its parameters did not load, or an error
};

// One tick of the 40 ms meter update: read the peaks; load the current skin's images and
// parameters once per skin change; hand the meter its levels, opacity and placement; show
// it. A refused reading or a missing skin document ends the tick early; an error is logged
// as "Error ShowAudioMeterInfo: <message>" and ends it. While the source has lost its
// device, readings count as silence, so that the meter does not go on showing the last
// levels as if sound still played. A skin document beyond the size limit counts as missing,
// with one line in the log.
class MeterUpdateCycle {
public:
    MeterUpdateCycle(PeakLevelSource* source, TOSDImagesPro& meter,
                     const PeakMeterSettings& settings, TSkinInfo* const& currentSkin,
                     LongBool& meterImagesLoaded);

    MeterTick ShowAudioMeterInfo();

private:
    // The skin document's path, found whatever the case of its name; re-resolved only when
    // the folder changes or the file is gone, so that a tick costs one existence test. While
    // it is missing, the folder is listed again only when it has changed.
    bool SkinDocument(const QString& folder, QString& path);

    PeakLevelSource* source_;
    TOSDImagesPro& meter_;
    const PeakMeterSettings& settings_;
    TSkinInfo* const& currentSkin_;
    LongBool& loaded_;
    QString documentFolder_;
    QString documentPath_;     // empty while missing
    QDateTime missingSince_;   // the folder's time when the document was last looked for
    QString reportedTooLarge_; // the document whose size was logged
};

} // namespace quintar
