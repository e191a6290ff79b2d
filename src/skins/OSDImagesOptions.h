#pragma once

#include <QString>

namespace quintar {

// A point in pixels of a skin's background image, origin at its top-left corner. −1 in a
// coordinate means that the skin gives no such position.
struct TPoint {
    qint32 X = 0;
    qint32 Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Booleans stored in 32 bits: 0 false, −1 (any non-zero) true.
using LongBool = qint32;
inline constexpr LongBool LongTrue = -1;

// A skin's parameters as read from its skin.xml. A new record has every number 0, every
// flag false, every text empty and every point (0, 0).
struct TOSDImagesOptions {
    QString SkinAuthor;
    QString SkinWebSite;
    qint32 Height = 0; // carried, never read
    qint32 Width = 0;  // carried, never read
    QString MeterOrientation;
    TPoint MeterPos;
    TPoint MeterLeftPos;
    TPoint MeterRightPos;
    QString DigitalMeterOrientation;
    TPoint DigitalUMeterPos;
    TPoint DigitalTMeterPos;
    TPoint DigitalHMeterPos;
    TPoint DigitalUMeterPos1;
    TPoint DigitalTMeterPos1;
    TPoint DigitalUMeterPos2;
    LongBool HideZeroUnits = 0;
    LongBool HideZeroTens = 0;
    LongBool HideZeroHundreds = 0;
    qint32 AnimationCount = 0;
    TPoint AnimationPos;
    qint32 AnimationSpeed = 0;
    LongBool ShowText = 0;
    qint32 TextPosX = 0;
    qint32 TextPosY = 0;
    qint32 TextColor = 0; // ARGB, alpha in the top byte
    qint32 TextSize = 0;
    QString TextAlign;
    QString TextFontName;
    LongBool TextFontBold = 0;
    LongBool TextFontItalic = 0;
    LongBool HideMeterOnMute = 0;
    LongBool HideTextOnMute = 0;
    qint32 Count = 0; // level steps: a meter strip holds Count + 1 frames
    qint32 FadeSteps = 0;
    qint32 ShowSteps = 0;
    QString Style; // "MONO" in any case: one meter

    friend bool operator==(const TOSDImagesOptions&, const TOSDImagesOptions&) = default;
};

} // namespace quintar
