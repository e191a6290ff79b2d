// One tick of the 40 ms meter update with the default skin loaded: a reading, the skin
// document's existence test, the property stores and ShowAudioMeter.

#include "MeterUpdate.h"
#include "OSDImagesPro.h"
#include "PeakLevelSource.h"
#include "SkinInfo.h"

#include <benchmark/benchmark.h>

using namespace quintar;

namespace {

// Peaks as a sound server would hand them, changing on every reading.
class SteadySource : public PeakLevelSource {
public:
    void Open() override {}
    std::optional<StereoPeak> Read() override {
        step_ = (step_ + 1) % 100;
        return StereoPeak{step_ / 100.0f, 1.0f - step_ / 100.0f};
    }

private:
    int step_ = 0;
};

void BM_MeterTick(benchmark::State& state) {
    TSkinInfo skin;
    skin.Name = QStringLiteral("Green Glow");
    skin.FullPath = QStringLiteral(QPM_SHIPPED_SKINS "/Green Glow/");
    TSkinInfo* current = &skin;
    SteadySource source;
    TOSDImagesPro meter;
    meter.Start();
    PeakMeterSettings settings;
    LongBool loaded = 0;
    MeterUpdateCycle cycle(&source, meter, settings, current, loaded);
    cycle.ShowAudioMeterInfo(); // loads the skin
    if (!loaded)
        state.SkipWithError("the skin did not load");
    for (auto _ : state)
        cycle.ShowAudioMeterInfo();
}
BENCHMARK(BM_MeterTick);

} // namespace
