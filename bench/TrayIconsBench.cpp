// All 202 icons of the shipped tray skin, as LoadIconsFromPngSkin makes them for the tray:
// composed, wrapped as icons and added to the two lists. Also the composing alone.

#include "OSDImagesPro.h"
#include "SkinParams.h"

#include <benchmark/benchmark.h>

using namespace quintar;

namespace {

const QString SlateDir = QStringLiteral(QPM_TRAY_SKINS "/Slate/");

// The skin is loaded on the first call only and kept for the process, so both benchmarks share one
// loaded skin and neither times the loading.
TOSDImagesPro& Slate() {
    static TOSDImagesPro osd;
    static bool loaded = false;
    if (!loaded) {
        osd.LoadTraySkinImages(SlateDir);
        LongBool flag = 0;
        LoadParamsFromXML(SlateDir + QStringLiteral("skin.xml"), osd.OsdOptions(), flag);
        loaded = true;
    }
    return osd;
}

void BM_LoadIconsFromPngSkin(benchmark::State& state) {
    const TOSDImagesPro& osd = Slate();
    for (auto _ : state) {
        // The lists are fresh on each pass, so the counts checked below hold only this call's
        // icons.
        TIconsList on, off;
        osd.LoadIconsFromPngSkin(SlateDir, on, off);
        if (on.Count() != 101 || off.Count() != 101)
            state.SkipWithError("icons missing");
        benchmark::DoNotOptimize(on);
    }
    // 202 is the two lists of 101 together, so items per second reads as icons per second.
    state.SetItemsProcessed(state.iterations() * 202);
}
BENCHMARK(BM_LoadIconsFromPngSkin)->Unit(benchmark::kMillisecond);

void BM_ComposeTrayIcons(benchmark::State& state) {
    const TOSDImagesPro& osd = Slate();
    for (auto _ : state) {
        // Two muted states times levels 0 to 100 inclusive gives the 202 images that the items
        // rate counts.
        for (int muted = 0; muted < 2; ++muted)
            for (int level = 0; level <= 100; ++level) {
                QImage icon = osd.TrayIconImage(quint8(level), muted ? LongTrue : 0);
                benchmark::DoNotOptimize(icon);
            }
    }
    state.SetItemsProcessed(state.iterations() * 202);
}
BENCHMARK(BM_ComposeTrayIcons)->Unit(benchmark::kMillisecond);

} // namespace
