// Reading the settings and the message texts: one pass over the file, whatever its size,
// bounded by the size limit of what is read at all.

#include "RegularFile.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace quintar;

namespace {

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// A language file whose message section holds that many keys.
void BM_LoadMessageStrings(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Big.lng"));
    QByteArray text = "[FmMainPM]\r\nFmMainPM_Caption=x\r\n[Adv_Translate]\r\n";
    for (int i = 0; i < state.range(0); ++i)
        text += 'K' + QByteArray::number(i) + "=m\r\n";
    Write(path, text);
    QStringList messages;
    for (auto _ : state) {
        LoadMessageStrings(path, messages);
        benchmark::DoNotOptimize(messages);
    }
    if (messages.size() != state.range(0))
        state.SkipWithError("not every key was read");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadMessageStrings)->Arg(10000)->Arg(20000)->Arg(50000)->Complexity();

// A settings file just under the size limit, of that many sections before ours; the load
// reads it once.
void BM_LoadSettings(benchmark::State& state) {
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    qputenv("XDG_CONFIG_DIRS", dir.filePath(QStringLiteral("etc")).toUtf8());
    QDir().mkpath(dir.filePath(QStringLiteral("Quintar")));
    QByteArray text;
    for (int i = 0; text.size() < MaxProfileFileBytes - 200 && i < state.range(0); ++i)
        text += "[S" + QByteArray::number(i) + "]\r\n";
    text += "[PeakMeter]\r\nSkinName=Blue Ring\r\nPositionX=12.5\r\n";
    Write(dir.filePath(QStringLiteral("Quintar/Config.INI")), text);
    PeakMeterSettings settings;
    TSkinInfo skin;
    for (auto _ : state)
        LoadSettings(settings, skin);
    if (skin.Name != u"Blue Ring")
        state.SkipWithError("the settings were not read");
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_LoadSettings)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv); // the program folder comes from the application
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
