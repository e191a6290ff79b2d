#include "AudioMeterPainter.h"

#include "Rounding.h"

#include <QPainter>
#include <cmath>
#include <cstring>

namespace quintar {
namespace {

// A size step from a division that may be by zero or negative: only whole positive pixels
// make a usable step.
std::optional<qint64> Step(double numerator, double denominator) {
    const double v = numerator / denominator;
    if (!std::isfinite(v))
        return std::nullopt;
    const qint64 step = Nearest(v);
    return step > 0 ? std::optional<qint64>(step) : std::nullopt;
}

// Clips a source rectangle (64-bit, possibly far outside) to the image, moving the target
// along with its top-left corner.
std::optional<MeterPart> Clip(qint64 x, qint64 y, qint64 w, qint64 h, QSize image, qint64 targetX,
                              qint64 targetY) {
    const qint64 left = std::max<qint64>(x, 0), top = std::max<qint64>(y, 0);
    const qint64 right = std::min<qint64>(x + w, image.width());
    const qint64 bottom = std::min<qint64>(y + h, image.height());
    if (right <= left || bottom <= top)
        return std::nullopt;
    const qint64 tx = targetX + (left - x), ty = targetY + (top - y);
    if (tx < INT32_MIN || tx > INT32_MAX || ty < INT32_MIN || ty > INT32_MAX)
        return std::nullopt;
    return MeterPart{QRect(int(left), int(top), int(right - left), int(bottom - top)),
                     QPoint(int(tx), int(ty))};
}

} // namespace

std::optional<MeterPart> AudioMeterPart(TOSDOrientation orientation, QSize image, qint32 count,
                                        int level, TPoint pos) {
    const qint64 n = Nearest(count / 100.0 * level);
    const qint64 iw = image.width(), ih = image.height();
    switch (orientation) {
    case ooBitStripBottom: {
        const auto h = Step(double(ih), double(count) + 1.0);
        return h ? Clip(0, n * *h, iw, *h, image, pos.X, pos.Y) : std::nullopt;
    }
    case ooBitStripRight: {
        const auto w = Step(double(iw), double(count) + 1.0);
        return w ? Clip(n * *w, 0, *w, ih, image, pos.X, pos.Y) : std::nullopt;
    }
    case ooHorizontal: {
        const auto s = Step(double(iw), double(count));
        return s ? Clip(0, 0, n * *s, ih, image, pos.X, pos.Y) : std::nullopt;
    }
    case ooVertical: {
        const auto s = Step(double(ih), double(count));
        if (!s)
            return std::nullopt;
        const qint64 shown = n * *s;
        return Clip(0, ih - shown, iw, shown, image, pos.X, qint64(pos.Y) + ih - shown);
    }
    case ooBitMoveUp:
        return Clip(0, 0, iw, ih, image, pos.X, qint64(pos.Y) - n);
    case ooBitMoveRight:
        return Clip(0, 0, iw, ih, image, qint64(pos.X) + n, pos.Y);
    }
    return std::nullopt;
}

QList<DrawnPart> AudioMeterParts(const AudioMeterScene& s) {
    QList<DrawnPart> parts;
    // Without both level images there is no level layer at all, in mono as in stereo.
    if (!s.MeterLeft || !*s.MeterLeft || !s.MeterRight || !*s.MeterRight)
        return parts;
    const auto add = [&](const QImage& image, int level, TPoint pos) {
        if (const auto part = AudioMeterPart(s.Orientation, image.size(), s.Count, level, pos))
            parts.append({&image, *part});
    };
    add(**s.MeterLeft, s.Left, s.LeftPos);
    if (s.Style != omsMono)
        add(**s.MeterRight, s.Right, s.RightPos);
    return parts;
}

QImage ComposeLayers(const QImage& background, const QList<DrawnPart>& parts, const Bitmap* glass) {
    QImage frame(background.size(), QImage::Format_ARGB32_Premultiplied);
    frame.setDotsPerMeterX(background.dotsPerMeterX());
    frame.setDotsPerMeterY(background.dotsPerMeterY());
    if (frame.isNull())
        return frame;
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.drawImage(0, 0, background);
    for (const DrawnPart& p : parts)
        painter.drawImage(p.part.target, *p.image, p.part.source);
    if (glass && *glass)
        painter.drawImage(0, 0, **glass);
    return frame;
}

std::optional<QImage> ComposeAudioMeterFrame(const AudioMeterScene& s) {
    if (!s.Background || !*s.Background)
        return std::nullopt;
    return ComposeLayers(**s.Background, AudioMeterParts(s), s.Glass);
}

void ApplyConstantAlpha(QImage& frame, quint8 alpha) {
    if (alpha == 255 || frame.isNull())
        return;
    Q_ASSERT(frame.format() == QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < frame.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            const quint32 p = line[x];
            // Each byte times alpha / 255, rounded (the exact form of x * a / 255).
            auto scale = [alpha](quint32 c) {
                const quint32 t = c * alpha + 128;
                return (t + (t >> 8)) >> 8;
            };
            line[x] = scale(p >> 24) << 24 | scale((p >> 16) & 0xFF) << 16 |
                      scale((p >> 8) & 0xFF) << 8 | scale(p & 0xFF);
        }
    }
}

void CopyPixels(const QImage& from, QPoint origin, QImage& to, const QRect& rect) {
    if (rect.isEmpty())
        return;
    const auto bytes = static_cast<std::size_t>(rect.width()) * 4;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const uchar* src = from.constScanLine(y - origin.y()) + (rect.left() - origin.x()) * 4;
        std::memcpy(to.scanLine(y) + rect.left() * 4, src, bytes);
    }
}

} // namespace quintar
