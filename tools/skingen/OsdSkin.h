#pragma once

// An image-display skin as drawn in memory, and how it becomes files: the PNGs and skin.xml
// of the skin folder. Its pictures in the documentation are rendered by qpmctl render-osd.

#include <QImage>
#include <QPoint>
#include <QString>

namespace skingen {

struct OsdSkin {
    QString name;  // folder name
    int count = 0; // METERMAX: lit segments of the HORIZONTAL meter at level 100
    QPoint meterPos;
    QPoint hundredsPos, tensPos, unitsPos; // DIGITALMETERPOSITION...
    QPoint tensPos1, unitsPos1, unitsPos2; // ...TENS1, ...UNITS1, ...UNITS2
    int fadeSteps = 0, showSteps = 0;
    QImage back, backMute; // volume and balance
    QImage meter, meterMute;
    QImage digits; // ten cells stacked top to bottom, 0 at the top
    QImage eject, usb, bright, battery, glass;
};

OsdSkin MakeGraphite();

// Writes the skin folder under outDir. Returns false with a message on failure.
bool WriteOsdSkin(const OsdSkin& skin, const QString& outDir, QString* error);

} // namespace skingen
