// One progress-display frame at the default size (700 × 200, border 3), against copying the
// same bytes: a solid bar, a stepped bar with a border, and outlined text on top.

#include "FrameCopy.h"
#include "ProgressPainter.h"

#include <benchmark/benchmark.h>

using namespace quintar;

namespace {

OSDTextProperties Defaults() {
    OSDTextProperties p;
    p.Style = osProgress;
    p.ShowBack = true;
    p.BackColor = 0xFF1E5AA8;
    p.BackColorTo = 0xFF4FC3F7;
    return p;
}

void BM_ProgressSolid(benchmark::State& state) {
    const OSDTextProperties p = Defaults();
    for (auto _ : state)
        benchmark::DoNotOptimize(ProgressFrame(p, 75));
}

void BM_ProgressStepsBorder(benchmark::State& state) {
    OSDTextProperties p = Defaults();
    p.StepWidth = 10;
    p.SpaceWidth = 5;
    p.ShowBorder = true;
    p.BorderColor = 0xFFFFFFFF;
    for (auto _ : state)
        benchmark::DoNotOptimize(ProgressFrame(p, 75));
}

void BM_ProgressOutlinedText(benchmark::State& state) {
    OSDTextProperties p = Defaults();
    p.ShowFormatedText = true;
    p.Text = QStringLiteral("Volume 75 %");
    p.TextPosition = {-1, -1};
    p.FontSize = 48;
    p.TextColor = 0xFFFFFFFF;
    p.ContourColor = 0xFF000000;
    for (auto _ : state)
        benchmark::DoNotOptimize(ProgressFrame(p, 75));
}

void BM_MemcpyProgressFrame(benchmark::State& state) {
    CopyFrameBytes(state, 700, 200);
}

} // namespace

BENCHMARK(BM_ProgressSolid);
BENCHMARK(BM_ProgressStepsBorder);
BENCHMARK(BM_ProgressOutlinedText);
BENCHMARK(BM_MemcpyProgressFrame);
