// The settings window with the shipped skins and with 500 installed: the start-up that
// creates it (hidden), its first opening until its first paint, a later opening, and
// scrolling its skin list by a page. On the offscreen platform, in a private installation.

#include "FmMainPM.h"
#include "SettingsInstallation.h"
#include "SettingsWindowShow.h"

#include <QApplication>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <memory>

using namespace quintar;

namespace {

void CountSkins(benchmark::State& state, QWidget& window) {
    if (QListView* list = SkinList(window))
        state.counters["skins"] = list->model()->rowCount();
}

// Lets the window go, and what it left for later with it.
void Dispose(std::unique_ptr<TFmMainPM>& window) {
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Start-up: constructing the window object, which scans the skins and starts the meter.
void BM_StartUp(benchmark::State& state) {
    SettingsInstallation installation(int(state.range(0)));
    for (auto _ : state) {
        auto window = std::make_unique<TFmMainPM>();
        state.PauseTiming();
        if (!window->StartupCompleted())
            state.SkipWithError("the start-up failed");
        CountSkins(state, *window);
        Dispose(window);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUp)
    ->Arg(4)
    ->Arg(500)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The first opening after start-up: show() until the skin list has been painted.
void BM_OpenSettingsWindow(benchmark::State& state) {
    SettingsInstallation installation(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<TFmMainPM>();
        CountSkins(state, *window);
        state.ResumeTiming();
        if (!ShowUntilPainted(*window))
            state.SkipWithError("the window was not painted");
        state.PauseTiming();
        Dispose(window);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSettingsWindow)
    ->Arg(4)
    ->Arg(500)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Opening it again after it was closed.
void BM_ReopenSettingsWindow(benchmark::State& state) {
    SettingsInstallation installation(int(state.range(0)));
    TFmMainPM window;
    CountSkins(state, window);
    ShowUntilPainted(window);
    window.close();
    for (auto _ : state) {
        if (!ShowUntilPainted(window))
            state.SkipWithError("the window was not painted");
        state.PauseTiming();
        window.close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReopenSettingsWindow)
    ->Arg(4)
    ->Arg(500)
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One page down the skin list (back to the top at its end), painted at once.
void BM_ScrollSkinListPage(benchmark::State& state) {
    SettingsInstallation installation(int(state.range(0)));
    TFmMainPM window;
    CountSkins(state, window);
    ShowUntilPainted(window);
    QListView* list = SkinList(window);
    QScrollBar* bar = list->verticalScrollBar();
    if (bar->maximum() == 0)
        state.SkipWithError("the list has nothing to scroll");
    for (auto _ : state) {
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        list->viewport()->repaint();
    }
    state.counters["page"] = bar->pageStep();
}
BENCHMARK(BM_ScrollSkinListPage)->Arg(500)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
