// Colour matrices: building the meter images' adjustment, and applying it to an image of an
// image display's size, against copying the same bytes.

#include "ApplyColorMatrix.h"
#include "FrameCopy.h"
#include "QColorMatrix.h"

#include <QImage>
#include <benchmark/benchmark.h>

using namespace quintar;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 114;

// Colours and alpha that vary over the whole image, as meter artwork does.
QImage Meter(QImage::Format format) {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            image.setPixel(
                x, y,
                qRgba(x * 255 / kWidth, y * 255 / kHeight, (x + y) % 256, (x * 7 + y * 3) % 256));
    return image.convertToFormat(format);
}

void Apply(benchmark::State& state, QImage::Format format, const paColorMatrix& m) {
    QImage image = Meter(format);
    for (auto _ : state) {
        ApplyColorMatrix(image, m);
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * image.sizeInBytes());
}

void BM_ApplyPremultiplied(benchmark::State& state) {
    Apply(state, QImage::Format_ARGB32_Premultiplied, HueSaturationBrightnessMatrix(120, 0.8, 0.1));
}
void BM_ApplyStraight(benchmark::State& state) {
    Apply(state, QImage::Format_ARGB32, HueSaturationBrightnessMatrix(120, 0.8, 0.1));
}
// The default skin values: the image is left as it is.
void BM_ApplyDefaults(benchmark::State& state) {
    Apply(state, QImage::Format_ARGB32_Premultiplied, HueSaturationBrightnessMatrix(0, 1, 0));
}

void BM_MemcpyImage(benchmark::State& state) {
    CopyFrameBytes(state, kWidth, kHeight);
}

// Once per drawing of a level-meter image.
void BM_BuildMatrix(benchmark::State& state) {
    double hue = 0;
    for (auto _ : state) {
        hue = hue < 359 ? hue + 1 : 0;
        benchmark::DoNotOptimize(HueSaturationBrightnessMatrix(hue, 0.8, 0.1));
    }
}

BENCHMARK(BM_ApplyPremultiplied);
BENCHMARK(BM_ApplyStraight);
BENCHMARK(BM_ApplyDefaults);
BENCHMARK(BM_MemcpyImage);
BENCHMARK(BM_BuildMatrix);

} // namespace

BENCHMARK_MAIN();
