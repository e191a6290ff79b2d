#include "MeterUpdate.h"

#include "ErrorLog.h"
#include "OSDImagesPro.h"
#include "PeakLevelSource.h"
#include "ProfileFile.h"
#include "Rounding.h"
#include "SkinInfo.h"
#include "SkinParams.h"

#include <QFileInfo>
#include <algorithm>

namespace quintar {

quint8 LevelPercent(float peak) {
    const double clamped = std::clamp(static_cast<double>(peak), 0.0, 1.0); // NaN stays NaN
    return static_cast<quint8>(std::clamp(Nearest(clamped * 100.0), 0, 100));
}

qint32 OpacityFromTransparency(quint8 meterTransparent) {
    return 255 - meterTransparent * 255 / 100;
}

MeterUpdateCycle::MeterUpdateCycle(PeakLevelSource* source, TOSDImagesPro& meter,
                                   const PeakMeterSettings& settings, TSkinInfo* const& currentSkin,
                                   LongBool& meterImagesLoaded)
    : source_(source), meter_(meter), settings_(settings), currentSkin_(currentSkin),
      loaded_(meterImagesLoaded) {}

bool MeterUpdateCycle::SkinDocument(const QString& folder, QString& path) {
    if (folder == documentFolder_ && !documentPath_.isEmpty() && QFileInfo::exists(documentPath_)) {
        path = documentPath_;
        return true;
    }
    documentFolder_ = folder;
    documentPath_ = ResolveFileCase(folder + QStringLiteral("Skin.xml"));
    path = documentPath_;
    return QFileInfo::exists(documentPath_);
}

MeterTick MeterUpdateCycle::ShowAudioMeterInfo() {
    try {
        const std::optional<StereoPeak> peaks = source_ ? source_->Read() : std::nullopt;
        if (!peaks)
            return MeterTick::NoReading;
        const QString folder = currentSkin_ ? currentSkin_->FullPath : QString();
        QString document;
        if (!SkinDocument(folder, document))
            return MeterTick::CutShort;
        if (!loaded_)
            meter_.LoadAudioMeterImages(folder);
        if (!LoadParamsFromXML(document, meter_.OsdOptions(), loaded_))
            return MeterTick::CutShort;
        meter_.SetOsdStyle(osAudioMeter);
        meter_.SetMovable(settings_.InScreenCenter ? 0 : LongTrue);
        meter_.SetAudioMeteLeftPercent(LevelPercent(peaks->Left));
        meter_.SetAudioMeteRightPercent(LevelPercent(peaks->Right));
        meter_.SetMonitor(settings_.MonitorIndex);
        meter_.SetTransparent(OpacityFromTransparency(settings_.MeterTransparent));
        if (settings_.InScreenCenter) {
            meter_.SetLocation(olCenter);
        } else {
            meter_.SetLocation(olExact);
            meter_.SetExactLocation({settings_.PositionX, settings_.PositionY});
        }
        meter_.ShowAudioMeter();
        return MeterTick::Shown;
    } catch (const std::exception& e) {
        AddToErrorLog(QStringLiteral("Error ShowAudioMeterInfo: ") + QString::fromUtf8(e.what()));
        return MeterTick::CutShort;
    }
}

} // namespace quintar
