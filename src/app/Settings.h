#pragma once

#include "SkinInfo.h"

#include <QLocale>
#include <QString>
#include <QStringList>

namespace quintar {

inline const QString DefaultSkinName = QStringLiteral("Green Glow");
inline constexpr double DefaultPosition = 85.0; // percent

// The in-memory settings, named after their keys in Config.ini. The initial values are
// those the program has before the first LoadSettings; the colours keep theirs when the
// file lacks a colour key.
struct PeakMeterSettings {
    bool InScreenCenter = false;
    bool StayOnTop = false;
    double PositionX = DefaultPosition; // meter centre, percent of the display's width
    double PositionY = DefaultPosition;
    quint8 MeterTransparent = 0; // percent
    qint32 MonitorIndex = -1;    // -1: none chosen
    QString LangFileName;
    quint32 COLOR_BORDER = 0xDADADA; // 0x00BBGGRR
    quint32 COLOR_SELECTED = 0xF2F2F2;
    quint32 COLOR_BACKGROUND = 0xFFFFFF;
    QStringList MessageStrings; // message texts of the language file, by position
};

// Creates a missing file with its UTF-16 byte-order mark and warning line; an existing
// file is left as it is.
void WriteIniHeader(const QString& fileName);
// WriteIniHeader, then one value. Throws Error("Unable to write to <file>") when refused.
void WriteIniString(const QString& fileName, const QString& section, const QString& key,
                    const QString& value);

// Config.ini in the settings folder, under the name the program gives the file it creates
// (an existing file is found in any letter case). Throws Error as GetSettingsFolder does.
QString ConfigFilePath();

// Reads every setting from Config.ini in the settings folder (the file is never created),
// reading the file once; the skin name goes to `currentSkin`. Positions are held to 0–100.
// A file that is there but cannot be read gives the defaults and a line in the error log.
// Throws Error when the settings folder cannot be determined.
void LoadSettings(PeakMeterSettings& settings, TSkinInfo& currentSkin,
                  const QLocale& locale = QLocale::system());
// Writes section PeakMeter from the in-memory settings; no other key is touched.
void SaveSettings(const PeakMeterSettings& settings, const TSkinInfo& currentSkin,
                  const QLocale& locale = QLocale::system());

// The values of section Adv_Translate of the named file, in file order. The name is used as
// given: a relative name is taken from the working directory. A file that is there but
// cannot be read gives an empty list and a line in the error log.
void LoadMessageStrings(const QString& fileName, QStringList& messageStrings);

} // namespace quintar
