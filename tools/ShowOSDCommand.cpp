// qpmctl show-osd SKIN_DIR --type KIND --level N [--mute] [--text T] [--timeout MS]: shows an
// image-display skin's display on screen through the OSD object's own window and timer
// (fade in, hold, fade out), and ends once it has faded, so that a skin author sees it live.

#include "Commands.h"
#include "OSDRequest.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTextStream>
#include <QTimer>

using namespace quintar;

namespace {

const char kUsage[] =
    "usage: qpmctl show-osd SKIN_DIR --type volume|balance|eject|usbin|usbout|bright|battery\n"
    "                       --level N [--mute] [--text T] [--timeout MS]\n"
    "  N: level 0-100 (volume and balance, brightness, battery; the others ignore it)\n"
    "  MS: how long the display holds between its fades, 0-60000 (default 2000)\n";

// Beyond the hold, the fades' own time: a display still up after this never fades.
constexpr int kFadeAllowanceMs = 30000;

} // namespace

int RunShowOSDCommand(const QStringList& args) {
    QTextStream err(stderr);
    OSDRequest request;
    if (!ParseOSDRequest(args, false, request))
        return err << kUsage, 2;
    TOSDImagesPro osd;
    PrepareOSD(osd, request);
    if (!osd.ImageOSDFrame()) {
        err << "The skin in " << request.skin << " has no " << request.baseImage << " for the "
            << request.kindName << " display\n";
        return 1;
    }
    osd.Start();
    osd.ShowImageOSD(request.timeoutMs);

    // Ends when the timer has hidden the window again.
    QEventLoop loop;
    bool shown = false, faded = false;
    const QDeadlineTimer deadline(request.timeoutMs + kFadeAllowanceMs);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        shown = shown || osd.IsVisible();
        faded = shown && !osd.IsVisible();
        if (faded || deadline.hasExpired())
            loop.quit();
    });
    watch.start(20);
    loop.exec();
    if (!faded) {
        err << "The display did not fade within " << request.timeoutMs + kFadeAllowanceMs
            << " ms\n";
        return 1;
    }
    return 0;
}
