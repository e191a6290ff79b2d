// One tick of the 40 ms meter update with the default skin loaded: a reading, the skin
// document's existence test, the property stores and ShowAudioMeter.

#include "MeterUpdate.h"
#include "OSDImagesPro.h"
#include "PeakLevelSource.h"
#include "SkinInfo.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/time.h>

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

// A tick while the skin document is missing from a folder of 20 000 entries: no more than a
// tick with the document there, since the folder is listed again only when it changes.
void BM_MeterTickMissingDocument(benchmark::State& state) {
    QTemporaryDir folder;
    for (int i = 0; i < 20000; ++i)
        QFile(folder.filePath(QStringLiteral("entry%1").arg(i))).open(QIODevice::WriteOnly);
    // A folder that has not changed for a while, as a user's would be.
    const timeval anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ::utimes(QFile::encodeName(folder.path()).constData(), anHourAgo);
    TSkinInfo skin;
    skin.Name = QStringLiteral("Gone");
    skin.FullPath = folder.path() + u'/';
    TSkinInfo* current = &skin;
    SteadySource source;
    TOSDImagesPro meter;
    PeakMeterSettings settings;
    LongBool loaded = 0;
    MeterUpdateCycle cycle(&source, meter, settings, current, loaded);
    for (auto _ : state) {
        if (cycle.ShowAudioMeterInfo() != MeterTick::NoDocument)
            state.SkipWithError("the document was found");
    }
}
BENCHMARK(BM_MeterTickMissingDocument);

} // namespace
