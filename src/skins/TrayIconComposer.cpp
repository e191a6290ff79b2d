#include "TrayIconComposer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace quintar {
namespace {

// The integer nearest to v, ties to even; nothing for a value that is not finite. Values
// beyond the 64-bit range saturate: they lie far outside any image either way.
std::optional<qint64> NearestExtended(long double v) {
    if (!std::isfinite(v))
        return std::nullopt;
    const long double r = std::nearbyintl(v);
    if (r <= -9.2e18L)
        return -qint64(9.2e18);
    if (r >= 9.2e18L)
        return qint64(9.2e18);
    return static_cast<qint64>(r);
}

// Draws the rectangle (x, y, w, h) of the image with its top-left corner at (tx, ty), 1:1,
// reading only the image's own pixels and writing only the icon's. All in 64 bits: a frame
// index times a frame height, or a skin's position, may lie anywhere.
void DrawPart(QPainter& painter, const QImage& image, qint64 x, qint64 y, qint64 w, qint64 h,
              qint64 tx, qint64 ty) {
    if (w <= 0 || h <= 0)
        return;
    // On each axis the target is the source moved by a fixed offset.
    const qint64 dx = tx - x, dy = ty - y;
    const qint64 left = std::max({x, qint64(0), -dx});
    const qint64 top = std::max({y, qint64(0), -dy});
    // No sum overflows: x and y are at most 2^40 in size (Offset), w and h an image's size.
    const qint64 right = std::min({x + w, qint64(image.width()), TrayIconSize - dx});
    const qint64 bottom = std::min({y + h, qint64(image.height()), TrayIconSize - dy});
    if (right <= left || bottom <= top)
        return;
    painter.drawImage(QPoint(int(left + dx), int(top + dy)), image,
                      QRect(int(left), int(top), int(right - left), int(bottom - top)));
}

bool Present(const Bitmap* b) {
    return b && *b && !(*b)->isNull();
}

// A frame index times a frame height, kept where DrawPart's sums cannot overflow.
qint64 Offset(qint64 index, qint64 size) {
    constexpr qint64 Far = qint64(1) << 40; // far beyond any image
    const long double v = static_cast<long double>(index) * static_cast<long double>(size);
    return v >= Far ? Far : v <= -Far ? -Far : static_cast<qint64>(v);
}

} // namespace

qint64 TrayMeterFrame(qint32 Count, quint8 Index) {
    const long double k = static_cast<long double>(Count) / 100.0L * Index;
    return NearestExtended(k).value_or(0); // always finite: Count is a 32-bit integer
}

std::optional<qint64> TrayMeterFrameHeight(int H, qint32 Count) {
    const long double frames = static_cast<long double>(Count) + 1.0L;
    if (frames <= 0) // Count −1 divides by zero; fewer frames than none cut nothing
        return std::nullopt;
    return NearestExtended(static_cast<long double>(H) / frames);
}

qint64 TrayDigitCellHeight(int H) {
    return NearestExtended(static_cast<long double>(H) / 10.0L).value_or(0);
}

QList<TrayDigit> TrayDigits(const TOSDImagesOptions& o, quint8 Index) {
    const int h = Index / 100, t = Index / 10 % 10, u = Index % 10;
    QList<TrayDigit> digits;
    if (!(o.HideZeroHundreds && h == 0))
        digits.append({h, o.DigitalHMeterPos});
    // 100 shows its zeros whatever the flags say.
    if (!(o.HideZeroTens && t == 0 && Index != 100)) {
        const bool plain = Index >= 100 || Index < 10 || o.DigitalTMeterPos1.X == -1;
        digits.append({t, plain ? o.DigitalTMeterPos : o.DigitalTMeterPos1});
    }
    if (!(o.HideZeroUnits && u == 0 && Index != 100)) {
        TPoint pos = o.DigitalUMeterPos;
        if (Index < 100 && Index >= 10 && o.DigitalUMeterPos1.X != -1)
            pos = o.DigitalUMeterPos1;
        else if (Index < 100 && o.DigitalUMeterPos2.X != -1)
            pos = o.DigitalUMeterPos2;
        digits.append({u, pos});
    }
    return digits;
}

QImage ComposeTrayIcon(const TrayIconImages& images, const TOSDImagesOptions& options,
                       quint8 Index) {
    QImage icon(TrayIconSize, TrayIconSize, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);

    if (Present(images.Back)) {
        const QImage& back = **images.Back;
        DrawPart(painter, back, 0, 0, back.width(), back.height(), 0, 0);
    }

    if (Present(images.Meter)) {
        const QImage& meter = **images.Meter;
        if (const auto fh = TrayMeterFrameHeight(meter.height(), options.Count)) {
            const qint64 k = TrayMeterFrame(options.Count, Index);
            DrawPart(painter, meter, 0, Offset(k, *fh), meter.width(), *fh, options.MeterPos.X,
                     options.MeterPos.Y);
        }
    }

    if (Present(images.Digits)) {
        const QImage& digits = **images.Digits;
        if (Present(images.Digits100) && Index / 100 == 1) {
            const QImage& hundred = **images.Digits100;
            DrawPart(painter, hundred, 0, 0, hundred.width(), hundred.height(), 0, 0);
        } else {
            const qint64 ch = TrayDigitCellHeight(digits.height());
            for (const TrayDigit& d : TrayDigits(options, Index))
                DrawPart(painter, digits, 0, d.Digit * ch, digits.width(), ch, d.Pos.X, d.Pos.Y);
        }
    }
    return icon;
}

} // namespace quintar
