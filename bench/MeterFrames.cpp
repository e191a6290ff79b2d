// Drives the meter window through N frames with changing levels, as the program's timers
// do, for memory measurements (bench/memory.sh).  usage: bench_meter_frames N

#include "DefaultSkin.h"
#include "OSDImagesPro.h"

#include <QApplication>
#include <cstdio>

using namespace quintar;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const long frames = argc > 1 ? std::atol(argv[1]) : 100000;

    TOSDImagesPro osd;
    LoadDefaultSkin(osd);
    osd.Start();
    for (long i = 0; i < frames; ++i) {
        osd.SetAudioMeteLeftPercent(static_cast<quint8>(i * 7 % 101));
        osd.SetAudioMeteRightPercent(static_cast<quint8>(i * 13 % 101));
        osd.ShowAudioMeter();          // as the update cycle does
        QApplication::processEvents(); // the window paints the frame
    }
    std::printf("%ld frames\n", frames);
    return 0;
}
