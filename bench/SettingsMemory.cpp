// Heap in use after opening and closing the settings window many times, against the heap
// after its first close: the window keeps nothing of an opening, so the two must be within
// 1 MiB. Offscreen, in a private installation; exits with 1 when the heap grew more.
// usage: bench_settings_memory [OPENINGS (200)] [SKINS (the shipped ones)]

#include "FmMainPM.h"
#include "SettingsInstallation.h"
#include "SettingsWindowShow.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

using namespace quintar;

namespace {

constexpr long long AllowedGrowth = 1 << 20;

// Allocated bytes: in the heap's arenas and in blocks of their own (large images).
long long HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int openings = argc > 1 ? std::max(2, std::atoi(argv[1])) : 200;
    const int skins = argc > 2 ? std::atoi(argv[2]) : 0;

    SettingsInstallation installation(skins);
    TFmMainPM window;
    if (!window.StartupCompleted()) {
        std::fprintf(stderr, "the start-up failed\n");
        return 2;
    }
    const auto openAndClose = [&window] {
        if (!ShowUntilPainted(window))
            return false;
        window.close(); // hides it, as the user's close does
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        return true;
    };

    if (!openAndClose())
        return 2;
    const long long first = HeapInUse();
    for (int i = 1; i < openings; ++i) {
        if (!openAndClose())
            return 2;
    }
    const long long last = HeapInUse();
    std::printf("skins: %d\n", SkinList(window)->model()->rowCount());
    std::printf("heap in use after the first close: %lld kB\n", first / 1024);
    std::printf("heap in use after close %d: %lld kB (%+lld kB)\n", openings, last / 1024,
                (last - first) / 1024);
    return last - first > AllowedGrowth ? 1 : 0;
}
