#include "AudioMeterPainter.h"

#include "Rounding.h"

#include <QPainter>
#ifdef __SSE2__
#include <emmintrin.h>
#include <immintrin.h>
#endif
#include <algorithm>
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

// One axis of a rectangle as a half-open span, in 64 bits: [begin, end).
struct Span {
    qint64 begin, end;
};
Span Horizontal(const QRect& r) {
    return {r.left(), qint64(r.right()) + 1};
}
Span Vertical(const QRect& r) {
    return {r.top(), qint64(r.bottom()) + 1};
}

} // namespace

std::optional<MeterPart> VisiblePart(const MeterPart& part, QSize image, QSize frame) {
    // On each axis, source and target differ by a fixed offset; the source keeps what lies
    // in the image and whose target lies in the frame.
    const auto cut = [](Span source, qint64 target, int imageSize,
                        int frameSize) -> std::optional<Span> {
        const qint64 offset = target - source.begin;
        const qint64 begin = std::max({source.begin, qint64(0), -offset});
        const qint64 end = std::min({source.end, qint64(imageSize), frameSize - offset});
        return end > begin ? std::optional<Span>(Span{begin, end}) : std::nullopt;
    };
    const auto x = cut(Horizontal(part.source), part.target.x(), image.width(), frame.width());
    const auto y = cut(Vertical(part.source), part.target.y(), image.height(), frame.height());
    if (!x || !y)
        return std::nullopt;
    // Within the image and the frame: every figure fits an int from here on.
    const qint64 dx = qint64(part.target.x()) - part.source.left();
    const qint64 dy = qint64(part.target.y()) - part.source.top();
    return MeterPart{
        QRect(int(x->begin), int(y->begin), int(x->end - x->begin), int(y->end - y->begin)),
        QPoint(int(x->begin + dx), int(y->begin + dy))};
}

QRect Intersected(const QRect& a, const QRect& b) {
    const Span ax = Horizontal(a), ay = Vertical(a), bx = Horizontal(b), by = Vertical(b);
    const qint64 left = std::max(ax.begin, bx.begin), right = std::min(ax.end, bx.end);
    const qint64 top = std::max(ay.begin, by.begin), bottom = std::min(ay.end, by.end);
    if (right <= left || bottom <= top)
        return QRect();
    // Corners of the inputs: the last pixel is right - 1, which fits an int.
    return QRect(QPoint(int(left), int(top)), QPoint(int(right - 1), int(bottom - 1)));
}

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
    if (!s.Background || !*s.Background || !s.MeterLeft || !*s.MeterLeft || !s.MeterRight ||
        !*s.MeterRight)
        return parts;
    const int scale = std::max(s.Scale, 1);
    const QSize frame = (*s.Background)->size() / scale;
    const auto add = [&](const QImage& image, int level, TPoint pos) {
        // Cut in the skin's pixels; a visible part lies within image and frame, so scaling
        // it cannot overflow.
        const QSize size = image.size() / scale;
        const auto part = AudioMeterPart(s.Orientation, size, s.Count, level, pos);
        const auto visible = part ? VisiblePart(*part, size, frame) : std::nullopt;
        if (!visible)
            return;
        if (scale == 1)
            parts.append({&image, *visible});
        else
            parts.append({&image,
                          {QRect(visible->source.topLeft() * scale, visible->source.size() * scale),
                           visible->target * scale}});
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
    for (const DrawnPart& p : parts) {
        if (const auto visible = VisiblePart(p.part, p.image->size(), frame.size()))
            painter.drawImage(visible->target, *p.image, visible->source);
    }
    if (glass && *glass)
        painter.drawImage(0, 0, **glass);
    return frame;
}

std::optional<QImage> ComposeAudioMeterFrame(const AudioMeterScene& s) {
    if (!s.Background || !*s.Background)
        return std::nullopt;
    QImage frame = ComposeLayers(**s.Background, AudioMeterParts(s), s.Glass);
    frame.setDevicePixelRatio(std::max(s.Scale, 1));
    return frame;
}

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
#define QPM_SCALE_AVX2 1
// Eight pixels at a time where the processor has AVX2 (a fading frame is one such pass over
// every pixel). Unpacking and packing both work within 128-bit halves, so the order holds.
__attribute__((target("avx2"))) inline __m256i ScaleBytes(__m256i v, __m256i a) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(v, a), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

__attribute__((target("avx2"))) int ScaleLineAvx2(const quint32* from, quint32* to, int width,
                                                  quint8 alpha) {
    const __m256i a = _mm256_set1_epi16(alpha), zero = _mm256_setzero_si256();
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + x),
                            _mm256_packus_epi16(ScaleBytes(_mm256_unpacklo_epi8(p, zero), a),
                                                ScaleBytes(_mm256_unpackhi_epi8(p, zero), a)));
    }
    return x;
}
#endif

// One line of premultiplied pixels, each byte times alpha / 255, rounded (the exact form of
// x * a / 255): t = x * a + 128, then (t + t / 256) / 256, which stays below 2^16.
void ScaleLine(const quint32* from, quint32* to, int width, quint8 alpha) {
    int x = 0;
#ifdef QPM_SCALE_AVX2
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        x = ScaleLineAvx2(from, to, width, alpha);
#endif
#ifdef __SSE2__
    // Four pixels at a time, each byte in a 16-bit lane.
    const __m128i a = _mm_set1_epi16(alpha), half = _mm_set1_epi16(128);
    const __m128i zero = _mm_setzero_si128();
    const auto scale = [&](__m128i v) {
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(v, a), half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (x = x / 4 * 4; x + 4 <= width; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(to + x),
            _mm_packus_epi16(scale(_mm_unpacklo_epi8(p, zero)), scale(_mm_unpackhi_epi8(p, zero))));
    }
#endif
    // Two bytes at a time in 32 bits, neither lane reaching into the other.
    const auto scalePair = [alpha](quint32 pair) {
        const quint32 t = (pair & 0x00FF00FFu) * alpha + 0x00800080u;
        return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    };
    for (; x < width; ++x) {
        const quint32 p = from[x];
        to[x] = scalePair(p) | scalePair(p >> 8) << 8;
    }
}

} // namespace

void ApplyConstantAlpha(QImage& frame, quint8 alpha) {
    if (alpha == 255 || frame.isNull())
        return;
    Q_ASSERT(frame.format() == QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < frame.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(frame.scanLine(y));
        ScaleLine(line, line, frame.width(), alpha);
    }
}

QImage WithConstantAlpha(const QImage& frame, quint8 alpha) {
    if (alpha == 255 || frame.isNull())
        return frame.copy();
    QImage result(frame.size(), frame.format());
    if (result.isNull())
        return result;
    result.setDotsPerMeterX(frame.dotsPerMeterX());
    result.setDotsPerMeterY(frame.dotsPerMeterY());
    result.setDevicePixelRatio(frame.devicePixelRatio());
    ScaleConstantAlpha(frame, result, frame.rect(), alpha);
    return result;
}

void ScaleConstantAlpha(const QImage& frame, QImage& to, const QRect& area, quint8 alpha) {
    Q_ASSERT(frame.format() == QImage::Format_ARGB32_Premultiplied);
    Q_ASSERT(to.size() == frame.size() && to.format() == frame.format());
    const QRect rect = Intersected(area, frame.rect());
    if (rect.isEmpty() || to.size() != frame.size())
        return;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        ScaleLine(reinterpret_cast<const quint32*>(frame.constScanLine(y)) + rect.left(),
                  reinterpret_cast<quint32*>(to.scanLine(y)) + rect.left(), rect.width(), alpha);
}

void CopyPixels(const QImage& from, QPoint origin, QImage& to, const QRect& rect) {
    // The source image's place in the frame, in 64 bits: it may reach past the int range.
    const QRect area = Intersected(rect, to.rect());
    if (area.isEmpty())
        return;
    const qint64 left = std::max<qint64>(area.left(), origin.x());
    const qint64 top = std::max<qint64>(area.top(), origin.y());
    const qint64 right = std::min<qint64>(area.right(), qint64(origin.x()) + from.width() - 1);
    const qint64 bottom = std::min<qint64>(area.bottom(), qint64(origin.y()) + from.height() - 1);
    if (right < left || bottom < top)
        return;
    const auto bytes = static_cast<std::size_t>(right - left + 1) * 4;
    for (qint64 y = top; y <= bottom; ++y) {
        const uchar* src = from.constScanLine(int(y - origin.y())) + (left - origin.x()) * 4;
        std::memcpy(to.scanLine(int(y)) + left * 4, src, bytes);
    }
}

} // namespace quintar
