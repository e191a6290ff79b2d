#pragma once

#include "OSDImagesOptions.h"
#include "SkinImages.h"

#include <QImage>
#include <QList>
#include <optional>

namespace quintar {

// Side of a tray icon, in pixels.
inline constexpr int TrayIconSize = 16;

// The images one tray icon is made of, for one state (normal or muted); any may be absent.
struct TrayIconImages {
    const Bitmap* Back = nullptr;
    const Bitmap* Meter = nullptr;     // Count + 1 frames stacked top to bottom
    const Bitmap* Digits = nullptr;    // ten cells stacked top to bottom, 0 at the top
    const Bitmap* Digits100 = nullptr; // the whole number 100
};

// The meter frame for a level: nearest((Count / 100) × Index), in extended precision.
qint64 TrayMeterFrame(qint32 Count, quint8 Index);

// Height of one meter frame: nearest(H / (Count + 1)) in extended precision. Nothing when
// Count + 1 is zero or negative (no frame can be cut, so the meter layer is left out).
std::optional<qint64> TrayMeterFrameHeight(int H, qint32 Count);

// Height of one digit cell: nearest(H / 10).
qint64 TrayDigitCellHeight(int H);

// One digit of the number and where its cell goes.
struct TrayDigit {
    int Digit;
    TPoint Pos;
    friend bool operator==(const TrayDigit&, const TrayDigit&) = default;
};

// The digits of Index (written with three places, leading zeros) that the skin shows, in the
// order hundreds, tens, units, each at the position its rules choose.
QList<TrayDigit> TrayDigits(const TOSDImagesOptions& options, quint8 Index);

// The 16 × 16 icon for a level: the background at (0, 0), the meter frame of the level at
// MeterPos, then the digits, or, for a hundreds digit 1 when the skin has a hundred picture,
// that picture at (0, 0) instead. Each layer is drawn 1:1 over the ones below; only pixels
// that lie both in their image and in the icon are read and written, so a frame or cell
// beyond the end of its strip draws only what of it the strip holds, or nothing.
QImage ComposeTrayIcon(const TrayIconImages& images, const TOSDImagesOptions& options,
                       quint8 Index);

} // namespace quintar
