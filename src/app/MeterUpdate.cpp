/*
 * Runs one tick of the peak meter: a reading from the source, the skin document from the current
 * skin's folder, the skin's images and parameters, then the meter's levels, opacity, monitor and
 * placement before it is shown. MeterUpdateCycle holds references to the owner's meter, settings,
 * skin pointer and images-loaded flag, so each tick sees the owner's latest values. SkinDocument
 * caches the document's path between ticks and logs an oversized document once per path.
 */
#include "MeterUpdate.h"

#include "ErrorLog.h"
#include "OSDImagesPro.h"
#include "PeakLevelSource.h"
#include "ProfileFile.h"
#include "RegularFile.h"
#include "Rounding.h"
#include "SkinInfo.h"
#include "SkinParams.h"

#include <QFileInfo>
#include <algorithm>

namespace quintar {

quint8 LevelPercent(float peak) {
    // Example: a peak of 0.456 gives 45.6, which rounds to 46; a peak of 1.3 is first held to 1.0
    // and gives 100.
    const double clamped = std::clamp(static_cast<double>(peak), 0.0, 1.0); // NaN stays NaN
    return static_cast<quint8>(std::clamp(Nearest(clamped * 100.0), 0, 100));
}

qint32 OpacityFromTransparency(quint8 meterTransparent) {
    // The quint8 is promoted to int, so the product cannot overflow; the division truncates.
    // Example: 50 % gives 12750 / 100 = 127, so the opacity is 128; 0 % gives 255 and 100 % gives
    // 0.
    return 255 - meterTransparent * 255 / 100;
}

// The skin is taken as a reference to the owner's pointer, so a skin switched by the owner is seen
// on the next tick. All referenced objects must outlive the cycle.
MeterUpdateCycle::MeterUpdateCycle(PeakLevelSource* source, TOSDImagesPro& meter,
                                   const PeakMeterSettings& settings, TSkinInfo* const& currentSkin,
                                   LongBool& meterImagesLoaded)
    : source_(source), meter_(meter), settings_(settings), currentSkin_(currentSkin),
      loaded_(meterImagesLoaded) {}

bool MeterUpdateCycle::SkinDocument(const QString& folder, QString& path) {
    // A new folder drops the cached path and the recorded folder time, so the lookup runs again.
    if (folder != documentFolder_) {
        documentFolder_ = folder;
        documentPath_.clear();
        missingSince_ = QDateTime();
    }
    if (documentPath_.isEmpty()) {
        // Listing a large folder on every tick would cost far more than a present document
        // does: while the folder stays as it was, the document is still missing.
        const QDateTime folderTime =
            QFileInfo(folder.isEmpty() ? QStringLiteral(".") : folder).lastModified();
        if (folderTime.isValid() && folderTime == missingSince_)
            return false;
        // A change in the same instant as the listing may leave the folder's time as it was:
        // a time that recent is not taken as proof of anything.
        constexpr qint64 TimestampSlackMs = 2000;
        // Example: a folder modified 500 ms ago is not settled, so missingSince_ stays invalid and
        // the folder is listed again on each tick until its time is more than 2 s old.
        const bool settled = folderTime.isValid() &&
                             folderTime.msecsTo(QDateTime::currentDateTime()) > TimestampSlackMs;
        missingSince_ = settled ? folderTime : QDateTime();
        documentPath_ = FindSkinDocument(folder + QStringLiteral("Skin.xml"));
        if (documentPath_.isEmpty())
            return false;
    }
    // The document found before, as long as it stays a regular file: one test a tick.
    const FileFacts facts = StatFile(documentPath_);
    if (facts.kind != FileKind::Regular) {
        // The document was removed or replaced by something else: the lookup starts over from the
        // folder.
        documentPath_.clear();
        return SkinDocument(folder, path);
    }
    if (facts.size > MaxSkinDocumentBytes) {
        if (reportedTooLarge_ != documentPath_) {
            AddToErrorLog(QStringLiteral("Error ShowAudioMeterInfo: ") +
                          SkinDocumentSizeProblem(documentPath_));
            reportedTooLarge_ = documentPath_;
        }
        return false;
    }
    // Cleared so that the same document, grown too large again later, is logged again.
    reportedTooLarge_.clear();
    path = documentPath_;
    return true;
}

MeterTick MeterUpdateCycle::ShowAudioMeterInfo() {
    try {
        std::optional<StereoPeak> peaks = source_ ? source_->Read() : std::nullopt;
        // A lost device reads as silence rather than ending the tick.
        if (!peaks && source_ && source_->Lost())
            peaks = StereoPeak{0.0f, 0.0f};
        if (!peaks)
            return MeterTick::NoReading;
        const QString folder = currentSkin_ ? currentSkin_->FullPath : QString();
        QString document;
        if (!SkinDocument(folder, document))
            return MeterTick::NoDocument;
        // Taken before LoadParamsFromXML, which receives loaded_, so that the background check
        // below runs only on the tick that loaded the images.
        const bool loading = !loaded_;
        if (loading)
            meter_.LoadAudioMeterImages(folder);
        if (!LoadParamsFromXML(document, meter_.OsdOptions(), loaded_))
            return MeterTick::CutShort;
        if (loading && (!meter_.Background() || meter_.Background()->isNull()))
            AddToErrorLog(QStringLiteral("Error ShowAudioMeterInfo: The meter skin in \"%1\" has "
                                         "no background image (back.png), so nothing can be shown")
                              .arg(folder));
        meter_.SetOsdStyle(osAudioMeter);
        // A centred meter is not movable; otherwise it is.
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
