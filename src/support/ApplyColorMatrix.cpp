#include "ApplyColorMatrix.h"

#include <array>
#include <cmath>

namespace quintar {
namespace {

constexpr float kUnchangedTolerance = 1e-5f;

// Columns 0–3 of the matrix for colours in the 0–255 scale: the translation row times 255.
struct PixelTransform {
    explicit PixelTransform(const paColorMatrix& m) {
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 4; ++i)
                rows[j][i] = j == 4 ? 255.0f * m[j][i] : m[j][i];
    }

    // Straight channels in, each output clamped to 0–255 (NaN to 0).
    std::array<float, 4> operator()(float r, float g, float b, float a) const {
        std::array<float, 4> out;
        for (int i = 0; i < 4; ++i) {
            const float v =
                r * rows[0][i] + g * rows[1][i] + b * rows[2][i] + a * rows[3][i] + rows[4][i];
            out[i] = v > 0.0f ? (v < 255.0f ? v : 255.0f) : 0.0f;
        }
        return out;
    }

    float rows[5][4];
};

// v in 0–255, nearest.
inline int ToByte(float v) {
    return static_cast<int>(v + 0.5f);
}

void ApplyStraight(QImage& image, const PixelTransform& transform) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const auto o = transform(static_cast<float>(qRed(p)), static_cast<float>(qGreen(p)),
                                     static_cast<float>(qBlue(p)), static_cast<float>(qAlpha(p)));
            line[x] = qRgba(ToByte(o[0]), ToByte(o[1]), ToByte(o[2]), ToByte(o[3]));
        }
    }
}

void ApplyPremultiplied(QImage& image, const PixelTransform& transform) {
    std::array<float, 256> unpremultiply;
    unpremultiply[0] = 0.0f;
    for (int a = 1; a < 256; ++a)
        unpremultiply[a] = 255.0f / static_cast<float>(a);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int alpha = qAlpha(p);
            const float scale = unpremultiply[alpha];
            const auto o = transform(
                static_cast<float>(qRed(p)) * scale, static_cast<float>(qGreen(p)) * scale,
                static_cast<float>(qBlue(p)) * scale, static_cast<float>(alpha));
            // By the stored alpha, so that no channel exceeds it.
            const int newAlpha = ToByte(o[3]);
            const float premultiply = static_cast<float>(newAlpha) / 255.0f;
            line[x] = qRgba(ToByte(o[0] * premultiply), ToByte(o[1] * premultiply),
                            ToByte(o[2] * premultiply), newAlpha);
        }
    }
}

} // namespace

bool LeavesPixelsUnchanged(const paColorMatrix& m) {
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 4; ++i) {
            const float identity = i == j ? 1.0f : 0.0f;
            // Written so that NaN counts as a change.
            if (!(std::fabs(m[j][i] - identity) <= kUnchangedTolerance))
                return false;
        }
    return true;
}

void ApplyColorMatrix(QImage& image, const paColorMatrix& m) {
    if (image.isNull() || LeavesPixelsUnchanged(m))
        return;
    const PixelTransform transform(m);
    if (image.format() == QImage::Format_ARGB32) {
        ApplyStraight(image, transform);
        return;
    }
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    ApplyPremultiplied(image, transform);
}

} // namespace quintar
