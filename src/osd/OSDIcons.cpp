// The OSD object's tray icons: its tray images and skin parameters composed into one icon
// per level.

#include "OSDImagesPro.h"
#include "TrayIconComposer.h"

#include <QPixmap>

namespace quintar {

QImage TOSDImagesPro::TrayIconImage(quint8 Index, LongBool IsMuted) const {
    const TrayIconImages images =
        IsMuted
            ? TrayIconImages{&FTrayBackMute, &FTrayMeterMute, &FTrayDigitsMute, &FTrayDigitsMute100}
            : TrayIconImages{&FTrayBack, &FTrayMeter, &FTrayDigits, &FTrayDigits100};
    return ComposeTrayIcon(images, *FOsdOptions, Index);
}

QIcon TOSDImagesPro::GetIconFromPngSkin(quint8 Index, LongBool IsMuted) const {
    return QIcon(QPixmap::fromImage(TrayIconImage(Index, IsMuted)));
}

void TOSDImagesPro::LoadIconsFromPngSkin(const QString& /*Path*/, TIconsList& ILOn,
                                         TIconsList& ILOff) const {
    for (int i = 0; i <= 100; ++i)
        ILOn.AddIcon(GetIconFromPngSkin(quint8(i), 0));
    for (int i = 0; i <= 100; ++i)
        ILOff.AddIcon(GetIconFromPngSkin(quint8(i), LongTrue));
}

} // namespace quintar
