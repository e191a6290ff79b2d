// LoadParamsFromXML as the meter update cycle calls it: once per skin change with the flag
// cleared, and on every other 40 ms tick with the flag set.

#include "ProfileFile.h"
#include "RepresentativeSkin.h"
#include "SkinParams.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace quintar;

namespace {

QString WriteRepresentative(QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("skin.xml"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(kRepresentativeSkin);
    return path;
}

// The shipped "Green Glow" when it is there, else the representative document.
QString SkinDocument(QTemporaryDir& dir) {
    const QString shipped =
        ResolveFileCase(QStringLiteral(QPM_SHIPPED_SKINS "/Green Glow/skin.xml"));
    return QFileInfo(shipped).isFile() ? shipped : WriteRepresentative(dir);
}

// Argument 0: the shipped skin (or the fallback); 1: the representative document, which
// uses every key.
void BM_LoadParamsFromXML(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = state.range(0) == 0 ? SkinDocument(dir) : WriteRepresentative(dir);
    state.SetLabel(path.startsWith(QStringLiteral(QPM_SHIPPED_SKINS)) ? "Green Glow" : "every key");
    TOSDImagesOptions options;
    for (auto _ : state) {
        LongBool loaded = 0;
        benchmark::DoNotOptimize(LoadParamsFromXML(path, options, loaded));
        if (!loaded) {
            state.SkipWithError("the document did not load");
            break;
        }
    }
}
BENCHMARK(BM_LoadParamsFromXML)->Arg(0)->Arg(1);

void BM_LoadParamsFromXMLFlagSet(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = SkinDocument(dir);
    TOSDImagesOptions options;
    LongBool loaded = LongTrue;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadParamsFromXML(path, options, loaded));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LoadParamsFromXMLFlagSet);

} // namespace
