// Composing audio-meter frames against copying the same bytes, and the cost of a tick whose
// frame is already on screen.

#include "AudioMeterComposer.h"
#include "AudioMeterPainter.h"
#include "DefaultSkin.h"
#include "FrameCopy.h"
#include "OSDImagesPro.h"

#include <QPainter>
#include <benchmark/benchmark.h>

using namespace quintar;

namespace {

struct Skin {
    Bitmap back, left, right, glass;
    AudioMeterScene scene;
};

// The shipped default skin, loaded as the program loads it.
Skin GreenGlow() {
    static TOSDImagesPro osd;
    static bool loaded = false;
    if (!loaded) {
        LoadDefaultSkin(osd);
        osd.ShowAudioMeter();
        loaded = true;
    }
    Skin skin;
    skin.scene = osd.Scene();
    return skin;
}

// A wide skin: 1920 × 200 background and glass, two 1800 × 80 bars of 100 segments.
Skin Wide() {
    static Skin skin;
    if (!skin.back) {
        QImage back(1920, 200, QImage::Format_ARGB32_Premultiplied);
        back.fill(QColor(20, 24, 30, 230));
        QImage bar(1800, 80, QImage::Format_ARGB32_Premultiplied);
        QPainter(&bar).fillRect(bar.rect(), QLinearGradient(0, 0, 1800, 0));
        bar.fill(QColor(40, 200, 80, 255));
        QImage glass(1920, 200, QImage::Format_ARGB32_Premultiplied);
        glass.fill(QColor(255, 255, 255, 24));
        skin.back = back;
        skin.left = bar;
        skin.right = bar;
        skin.glass = glass;
    }
    skin.scene.Background = &skin.back;
    skin.scene.MeterLeft = &skin.left;
    skin.scene.MeterRight = &skin.right;
    skin.scene.Glass = &skin.glass;
    skin.scene.Orientation = ooHorizontal;
    skin.scene.Style = omsStereo;
    skin.scene.Count = 100;
    skin.scene.LeftPos = {60, 10};
    skin.scene.RightPos = {60, 110};
    return skin;
}

// Frames as the window gets them, levels changing on every frame.
void Compose(benchmark::State& state, const AudioMeterScene& base) {
    AudioMeterScene scene = base;
    AudioMeterComposer composer;
    int level = 0;
    for (auto _ : state) {
        scene.Left = static_cast<quint8>(level);
        scene.Right = static_cast<quint8>(100 - level);
        level = (level + 7) % 101;
        const std::optional<QRect> changed = composer.Compose(scene, 230);
        benchmark::DoNotOptimize(changed);
        benchmark::DoNotOptimize(composer.Frame().constBits());
    }
    const QSize size = (*base.Background)->size();
    state.SetBytesProcessed(state.iterations() * size.width() * size.height() * 4);
}

void Copy(benchmark::State& state, QSize size) {
    CopyFrameBytes(state, size.width(), size.height());
}

void BM_ComposeGreenGlow(benchmark::State& state) {
    Compose(state, GreenGlow().scene);
}
void BM_MemcpyGreenGlow(benchmark::State& state) {
    Copy(state, (*GreenGlow().scene.Background)->size());
}
void BM_ComposeWide(benchmark::State& state) {
    Compose(state, Wide().scene);
}
void BM_MemcpyWide(benchmark::State& state) {
    Copy(state, QSize(1920, 200));
}

// The visible meter shown again with the levels and opacity it already shows, as the update
// cycle does on every tick of silence.
void BM_UnchangedTick(benchmark::State& state) {
    TOSDImagesPro osd;
    LoadDefaultSkin(osd);
    osd.SetAudioMeteLeftPercent(60);
    osd.SetAudioMeteRightPercent(40);
    osd.Start();
    osd.ShowAudioMeter(); // the first frame is composed and shown
    for (auto _ : state)
        osd.ShowAudioMeter();
}

BENCHMARK(BM_ComposeGreenGlow);
BENCHMARK(BM_MemcpyGreenGlow);
BENCHMARK(BM_ComposeWide);
BENCHMARK(BM_MemcpyWide);
BENCHMARK(BM_UnchangedTick);

} // namespace
