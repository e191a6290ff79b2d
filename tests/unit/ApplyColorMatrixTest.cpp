#include "ApplyColorMatrix.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace quintar {
namespace {

// Every straight (colour, alpha) pair, or every valid premultiplied one, once per channel
// position, in a 256 × 256 image.
QImage AllPixels(QImage::Format format) {
    QImage image(256, 256, format);
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c) {
            const int v = format == QImage::Format_ARGB32_Premultiplied ? c * a / 255 : c;
            image.setPixel(c, a, qRgba(v, (v + 85) % (a + 1), 255 - v > a ? a : 255 - v, a));
        }
    return image;
}

QByteArray Bytes(const QImage& image) {
    return QByteArray(reinterpret_cast<const char*>(image.constBits()),
                      static_cast<qsizetype>(image.sizeInBytes()));
}

paColorMatrix Matrix(void (*build)(TQColorMatrix&)) {
    TQColorMatrix m;
    build(m);
    return m.m;
}

// The identity, and the engine's default adjustment, leave the image's data untouched: the
// same bytes, still shared with its copy.
TEST(ApplyColorMatrixTest, IdentityLeavesImageUntouched) {
    for (QImage::Format format : {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied})
        for (const paColorMatrix& m :
             {IdentityColorMatrix(), HueSaturationBrightnessMatrix(0, 1, 0),
              HueSaturationBrightnessMatrix(360, 1, 0)}) {
            QImage image = AllPixels(format);
            const QImage copy = image;
            ApplyColorMatrix(image, m);
            EXPECT_EQ(image.constBits(), copy.constBits());
            EXPECT_EQ(image.format(), format);
        }
}

// Beyond the untouched path, a change smaller than half a step still gives back every byte:
// no rounding is lost on the way through straight colour.
TEST(ApplyColorMatrixTest, TinyChangeKeepsEveryByte) {
    paColorMatrix m = IdentityColorMatrix();
    m[4][0] = -1e-4f;
    m[1][1] = 1.0001f;
    ASSERT_FALSE(LeavesPixelsUnchanged(m));
    for (QImage::Format format : {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
        QImage image = AllPixels(format);
        const QByteArray before = Bytes(image);
        ApplyColorMatrix(image, m);
        EXPECT_EQ(Bytes(image), before) << format;
    }
}

TEST(ApplyColorMatrixTest, Pixels) {
    constexpr auto straight = QImage::Format_ARGB32;
    constexpr auto premultiplied = QImage::Format_ARGB32_Premultiplied;
    paColorMatrix nanRed = IdentityColorMatrix();
    nanRed[4][0] = std::numeric_limits<float>::quiet_NaN();
    paColorMatrix halfAlpha = IdentityColorMatrix();
    halfAlpha[3][3] = 0.5f;
    paColorMatrix opaque = IdentityColorMatrix();
    opaque[4][3] = 1.0f;
    struct Case {
        const char* name;
        QImage::Format format;
        paColorMatrix matrix;
        QRgb in, expected;
    };
    const std::vector<Case> cases = {
        // 100 + 63.75, 200 + 63.75 clamped, 50 + 63.75; alpha kept.
        {"brightness", straight, HueSaturationBrightnessMatrix(0, 1, 0.25),
         qRgba(100, 200, 50, 128), qRgba(164, 255, 114, 128)},
        // Straight 99.6, 199.2, 0 brightened to 163.4, 255, 63.75, then times 128 / 255.
        {"brightness on premultiplied", premultiplied, HueSaturationBrightnessMatrix(0, 1, 0.25),
         qRgba(50, 100, 0, 128), qRgba(82, 128, 32, 128)},
        // Straight 199.2, 99.6, 0 halved, then times 128 / 255 again.
        {"contrast on premultiplied", premultiplied, Matrix([](auto& m) { m.SetContrast(0.5); }),
         qRgba(100, 50, 0, 128), qRgba(50, 25, 0, 128)},
        // Grey by the luminance weights: 0.3086 · 255, 0.6094 · 255, 0.082 · 255.
        {"grey from red", straight, HueSaturationBrightnessMatrix(0, 0, 0), qRgba(255, 0, 0, 255),
         qRgba(79, 79, 79, 255)},
        {"grey from green", straight, HueSaturationBrightnessMatrix(0, 0, 0), qRgba(0, 255, 0, 200),
         qRgba(155, 155, 155, 200)},
        {"grey from blue", premultiplied, HueSaturationBrightnessMatrix(0, 0, 0),
         qRgba(0, 0, 255, 255), qRgba(21, 21, 21, 255)},
        // 0.3086 · 10 + 0.6094 · 20 + 0.082 · 30 = 17.73.
        {"grey from a mixture", straight, HueSaturationBrightnessMatrix(0, 0, 0),
         qRgba(10, 20, 30, 255), qRgba(18, 18, 18, 255)},
        {"red turned green", straight, HueSaturationBrightnessMatrix(120, 1, 0),
         qRgba(255, 0, 0, 255), qRgba(0, 179, 0, 255)},
        // The colour follows the new alpha: 200 at half of 255 is 100 at 128.
        {"alpha halved", premultiplied, halfAlpha, qRgba(200, 100, 50, 255),
         qRgba(100, 50, 25, 128)},
        {"transparent stays empty", premultiplied, HueSaturationBrightnessMatrix(0, 1, 0.5),
         qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 0)},
        // A channel above its alpha is read as the alpha: 255 straight, 100 again after.
        {"premultiplied channel above alpha", premultiplied,
         HueSaturationBrightnessMatrix(0, 1, 0.25), qRgba(200, 0, 0, 100), qRgba(100, 25, 25, 100)},
        {"transparent counts as black", premultiplied, opaque, qRgba(0, 0, 0, 0),
         qRgba(0, 0, 0, 255)},
        {"NaN gives 0", straight, nanRed, qRgba(90, 80, 70, 255), qRgba(0, 80, 70, 255)},
    };
    for (const Case& c : cases) {
        QImage image(70, 2, c.format); // a whole block of pixels and part of one
        image.fill(c.in);
        ApplyColorMatrix(image, c.matrix);
        EXPECT_EQ(image.format(), c.format) << c.name;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                EXPECT_EQ(image.pixel(x, y), c.expected)
                    << c.name << ": " << std::hex << image.pixel(x, y) << " at " << x << "," << y;
    }
}

TEST(ApplyColorMatrixTest, OtherFormatsBecomePremultiplied) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    ApplyColorMatrix(image, HueSaturationBrightnessMatrix(0, 1, 0.25));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(image.pixel(3, 3), qRgba(74, 84, 94, 255));

    QImage null;
    ApplyColorMatrix(null, HueSaturationBrightnessMatrix(0, 1, 0.5));
    EXPECT_TRUE(null.isNull());
}

} // namespace
} // namespace quintar
