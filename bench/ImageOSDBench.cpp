// One image-display frame against copying the same bytes: a volume display with every
// layer (animation, a strip meter, three digits, a full-size glass) and the constant alpha,
// drawn whole and through the composer that the display object paints with.

#include "AudioMeterPainter.h"
#include "FrameCopy.h"
#include "ImageOSDComposer.h"
#include "ImageOSDPainter.h"

#include <QPainter>
#include <benchmark/benchmark.h>
#include <map>

using namespace quintar;

namespace {

struct Skin {
    TOSDImagesOptions options;
    Bitmap back, meter, digits, glass;
    FrameList meters, animation;
    ImageOSDScene scene;
};

QImage Filled(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// A back of `size`, a 101-frame meter strip across most of it, 12 × 20 digits, an 8-frame
// 32 × 32 animation and a glass as large as the back.
Skin& Volume(QSize size) {
    static std::map<std::pair<int, int>, Skin> skins;
    Skin& skin = skins[{size.width(), size.height()}];
    if (skin.back)
        return skin;
    const int meterW = size.width() - 80, meterH = 20;
    skin.back = Filled(size.width(), size.height(), QColor(20, 24, 30, 230));
    skin.meter = Filled(meterW, meterH * 101, QColor(40, 200, 80));
    for (int i = 0; i < 101; ++i)
        skin.meters.append(skin.meter->copy(0, i * meterH, meterW, meterH));
    skin.digits = Filled(12, 200, QColor(255, 255, 255));
    for (int i = 0; i < 8; ++i)
        skin.animation.append(Filled(32, 32, QColor(200, 40, 40, 200)));
    skin.glass = Filled(size.width(), size.height(), QColor(255, 255, 255, 24));
    TOSDImagesOptions& o = skin.options;
    o.Count = 100;
    o.MeterPos = {40, size.height() - 40};
    o.AnimationPos = {8, 8};
    o.DigitalHMeterPos = {size.width() - 60, 8};
    o.DigitalTMeterPos = {size.width() - 46, 8};
    o.DigitalUMeterPos = {size.width() - 32, 8};
    o.DigitalTMeterPos1 = o.DigitalUMeterPos1 = o.DigitalUMeterPos2 = {-1, -1};
    ImageOSDScene& s = skin.scene;
    s.Options = &o;
    s.Background = &skin.back;
    s.Meter = {&skin.meter, nullptr, &skin.meters, nullptr};
    s.Animation = &skin.animation;
    s.DigitalMeter = &skin.digits;
    s.Glass = &skin.glass;
    s.MeterOrientation = ooBitStripBottom;
    s.DigitalMeterOrientation = ooBitStripBottom;
    return skin;
}

// Frames as the window gets them: a new frame for each, the level and animation moving.
void Frame(benchmark::State& state, QSize size) {
    ImageOSDScene scene = Volume(size).scene;
    int level = 0;
    for (auto _ : state) {
        scene.VolumePercent = static_cast<quint8>(level);
        scene.AnimationIndex = level % 8;
        level = (level + 7) % 101;
        std::optional<QImage> frame = PaintImageOSDFrame(scene, {});
        ApplyConstantAlpha(*frame, 230);
        benchmark::DoNotOptimize(frame->constBits());
    }
    state.SetBytesProcessed(state.iterations() * size.width() * size.height() * 4);
}

// The same frames through the composer, as the display object paints them: the level and
// animation moving at a fading opacity, or at full opacity while the display holds.
void Composed(benchmark::State& state, QSize size, bool fading) {
    ImageOSDScene scene = Volume(size).scene;
    ImageOSDComposer composer;
    QImage window(size, QImage::Format_ARGB32_Premultiplied);
    int level = 0;
    for (auto _ : state) {
        scene.VolumePercent = static_cast<quint8>(level);
        scene.AnimationIndex = level % 8;
        level = (level + 7) % 101;
        const quint8 alpha = fading ? static_cast<quint8>(100 + level) : 255;
        const std::optional<QList<QRect>> changed = composer.Compose(scene, alpha, {}, {});
        // The window copies what changed into its own frame.
        for (const QRect& r : *changed)
            CopyPixels(composer.Frame(), QPoint(), window, r);
        benchmark::DoNotOptimize(window.constBits());
    }
    state.SetBytesProcessed(state.iterations() * size.width() * size.height() * 4);
}

void Copy(benchmark::State& state, QSize size) {
    CopyFrameBytes(state, size.width(), size.height());
}

const QSize kTypical(300, 150);
const QSize kWide(1920, 200);

void BM_ImageFrameTypical(benchmark::State& state) {
    Frame(state, kTypical);
}
void BM_ComposedFadingTypical(benchmark::State& state) {
    Composed(state, kTypical, true);
}
void BM_ComposedHoldTypical(benchmark::State& state) {
    Composed(state, kTypical, false);
}
void BM_MemcpyTypical(benchmark::State& state) {
    Copy(state, kTypical);
}
void BM_ImageFrameWide(benchmark::State& state) {
    Frame(state, kWide);
}
void BM_ComposedFadingWide(benchmark::State& state) {
    Composed(state, kWide, true);
}
void BM_ComposedHoldWide(benchmark::State& state) {
    Composed(state, kWide, false);
}
void BM_MemcpyWide(benchmark::State& state) {
    Copy(state, kWide);
}

BENCHMARK(BM_ImageFrameTypical);
BENCHMARK(BM_ComposedFadingTypical);
BENCHMARK(BM_ComposedHoldTypical);
BENCHMARK(BM_MemcpyTypical);
BENCHMARK(BM_ImageFrameWide);
BENCHMARK(BM_ComposedFadingWide);
BENCHMARK(BM_ComposedHoldWide);
BENCHMARK(BM_MemcpyWide);

} // namespace
