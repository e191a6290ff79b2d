#pragma once

#include "OSDImagesPro.h"
#include "SkinParams.h"

#include <QString>

// The shipped default skin loaded into a meter as the update cycle loads it: images first,
// then the parameters; the meter set up to show it with some opacity.
inline void LoadDefaultSkin(quintar::TOSDImagesPro& meter) {
    const QString folder = QStringLiteral(QPM_SHIPPED_SKINS "/Green Glow/");
    meter.LoadAudioMeterImages(folder);
    quintar::LongBool loaded = 0;
    quintar::LoadParamsFromXML(folder + QStringLiteral("skin.xml"), meter.OsdOptions(), loaded);
    meter.SetOsdStyle(quintar::osAudioMeter);
    meter.SetTransparent(230);
}
