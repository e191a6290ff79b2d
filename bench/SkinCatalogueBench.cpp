// The start-up skin scan over a folder of 200 skins with small previews.

#include "RepresentativeSkin.h"
#include "SkinCatalogue.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace quintar;

namespace {

constexpr int kSkins = 200;

void BM_ScanMeterSkins(benchmark::State& state) {
    QTemporaryDir dir;
    // The user's own skins folder is part of every scan; keep it empty and inside dir.
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    // Nothing creates that data folder, so the scan can only list the program's own kSkins skins,
    // and the check below can expect exactly that count.
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    // The trailing slash matters because each skin folder is built by appending to this path.
    const QString program = dir.path() + u'/';
    QImage preview(120, 40, QImage::Format_ARGB32);
    // The channel values stay within 0 to 255: x runs up to 119, giving at most 238, and y runs up
    // to 39, giving at least 99.
    for (int y = 0; y < preview.height(); ++y) {
        for (int x = 0; x < preview.width(); ++x)
            preview.setPixel(x, y, qRgba(x * 2, 255 - y * 4, 60, 255));
    }
    for (int i = 0; i < kSkins; ++i) {
        const QString folder = program + QStringLiteral("Meter Skins/Skin %1/").arg(i);
        QDir().mkpath(folder);
        QFile xml(folder + QStringLiteral("skin.xml"));
        if (!xml.open(QIODevice::WriteOnly) || xml.write(kRepresentativeSkin) < 0 ||
            !preview.save(folder + QStringLiteral("preview.png"), "PNG")) {
            state.SkipWithError("cannot write the skins");
            return;
        }
    }
    TSkinCatalogue catalogue;
    TSkinInfo startup;
    // Skin 100 is one of the written skins; a scan that leaves current pointing at startup counts
    // as failed.
    startup.Name = QStringLiteral("Skin 100");
    for (auto _ : state) {
        // This is reset on each pass, so every scan starts from the same unlisted start skin.
        TSkinInfo* current = &startup;
        ScanMeterSkins(catalogue, current, program);
        if (catalogue.Count() != kSkins || current == &startup) {
            state.SkipWithError("the scan did not list every skin");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kSkins); // items/s is skins per second
    // Restores the variable, and unsets it when it had not been set before the benchmark.
    savedDataHome.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", savedDataHome);
}
BENCHMARK(BM_ScanMeterSkins)->Unit(benchmark::kMillisecond);

} // namespace
