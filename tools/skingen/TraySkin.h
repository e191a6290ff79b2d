#pragma once

// A tray-icon skin as drawn in memory, and how it becomes files: the eight PNGs and skin.xml
// of the skin folder, and the icons composed as the program composes them, for the
// documentation.

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

namespace skingen {

struct TraySkin {
    QString name;  // folder name
    int count = 0; // METERMAX: meter.png holds count + 1 frames stacked top to bottom
    QPoint meterPos;
    QPoint hundredsPos, tensPos, unitsPos; // DIGITALMETERPOSITION...
    QPoint tensPos1, unitsPos1, unitsPos2; // ...TENS1, ...UNITS1, ...UNITS2
    bool hideZeroHundreds = false, hideZeroTens = false, hideZeroUnits = false;
    QImage back, backMute;
    QImage meter, meterMute;
    QImage digits, digitsMute;       // ten cells stacked top to bottom, 0 at the top
    QImage digits100, digitsMute100; // the whole number 100
    QList<int> docLevels;            // icons shown in the documentation, normal, then muted
    QList<int> docMutedLevels;
    QString docImage; // file name of its picture under docs/images
};

TraySkin MakeSlate();

// The 16 × 16 icon of a level, composed by the program's rules for a skin that gives every
// digit position (as the shipped ones do).
QImage ComposeTrayIcon(const TraySkin& skin, int level, bool muted);

// The documentation's picture: the sample icons in a row, 4 × each, nearest neighbour, with
// 4 transparent pixels between them.
QImage TrayDocImage(const TraySkin& skin);

// Writes the skin folder under outDir. Returns false with a message on failure.
bool WriteTraySkin(const TraySkin& skin, const QString& outDir, QString* error);

} // namespace skingen
