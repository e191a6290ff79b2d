#include "ApplyColorMatrix.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quintar {
namespace {

constexpr float kUnchangedTolerance = 1e-5f;

// Pixels go through in blocks of channel arrays, a form the compiler vectorises.
constexpr int kBlock = 64;
using Channels = std::array<std::array<float, kBlock>, 4>; // red, green, blue, alpha; 0–255

// Columns 0–3 of the matrix for colours in the 0–255 scale: the translation row times 255.
struct PixelTransform {
    explicit PixelTransform(const paColorMatrix& m) {
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 4; ++i)
                rows[j][i] = j == 4 ? 255.0f * m[j][i] : m[j][i];
    }

    // Straight channels in, each output clamped to 0–255.
    void operator()(const Channels& in, Channels& out) const {
        for (int i = 0; i < 4; ++i) {
            const float r = rows[0][i], g = rows[1][i], b = rows[2][i], a = rows[3][i];
            const float shift = rows[4][i];
            for (int k = 0; k < kBlock; ++k) {
                const float v = in[0][k] * r + in[1][k] * g + in[2][k] * b + in[3][k] * a + shift;
                // In this order NaN gives 0.
                out[i][k] = std::min(std::max(0.0f, v), 255.0f);
            }
        }
    }

    float rows[5][4];
};

// v in 0–255, nearest.
inline int ToByte(float v) {
    return static_cast<int>(v + 0.5f);
}

// Each step runs over a whole block, so that the compiler vectorises it; a line's last
// block is padded with transparent pixels.
template <bool Premultiplied> void Apply(QImage& image, const PixelTransform& transform) {
    std::array<quint32, kBlock> pixels;
    Channels in, out;
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x0 = 0; x0 < width; x0 += kBlock) {
            const int count = std::min(kBlock, width - x0);
            std::fill(std::copy_n(line + x0, count, pixels.begin()), pixels.end(), 0u);
            for (int k = 0; k < kBlock; ++k) {
                const quint32 p = pixels[k];
                const auto alpha = static_cast<float>(p >> 24);
                // Premultiplied to straight colour. A channel above alpha is not valid
                // premultiplied data and is read as alpha; so fully transparent is black.
                const float limit = Premultiplied ? alpha : 255.0f;
                const float scale = Premultiplied ? 255.0f / std::max(alpha, 1.0f) : 1.0f;
                in[0][k] = std::min(static_cast<float>((p >> 16) & 0xff), limit) * scale;
                in[1][k] = std::min(static_cast<float>((p >> 8) & 0xff), limit) * scale;
                in[2][k] = std::min(static_cast<float>(p & 0xff), limit) * scale;
                in[3][k] = alpha;
            }
            transform(in, out);
            for (int k = 0; k < kBlock; ++k) {
                const int alpha = ToByte(out[3][k]);
                // By the stored alpha, so that no channel exceeds it.
                const float scale = Premultiplied ? static_cast<float>(alpha) / 255.0f : 1.0f;
                pixels[k] = static_cast<quint32>(alpha) << 24 |
                            static_cast<quint32>(ToByte(out[0][k] * scale)) << 16 |
                            static_cast<quint32>(ToByte(out[1][k] * scale)) << 8 |
                            static_cast<quint32>(ToByte(out[2][k] * scale));
            }
            std::copy_n(pixels.begin(), count, line + x0);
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
        Apply<false>(image, transform);
        return;
    }
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    Apply<true>(image, transform);
}

} // namespace quintar
