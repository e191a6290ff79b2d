// qpmctl: the command-line companion of Quintar Peak Meter.

#include "Commands.h"
#include "X11Window.h"

#include <QApplication>
#include <QTextStream>
#include <cstring>
#include <functional>
#include <map>

namespace {

// Printed to stderr with exit code 2 when no verb is given or the verb is unknown.
const char kUsage[] =
    "usage: qpmctl <verb> [arguments]\n"
    "verbs:\n"
    "  settings [--program-dir DIR]   print the settings as the program loads them\n"
    "  params FILE...                 load skin documents in turn, print the parameters\n"
    "  skins [--program-dir DIR]      list the installed meter skins\n"
    "  render SKIN_DIR -o OUT.png [--left N] [--right N] [--alpha A | --transparency P]\n"
    "                 [--scale S]\n"
    "                                 draw a skin's meter frame into a PNG\n"
    "  render-osd SKIN_DIR -o OUT.png --type volume|balance|eject|usbin|usbout|bright|battery\n"
    "             --level N [--mute] [--text T]\n"
    "                                 draw an image-display skin's frame into a PNG\n"
    "  show-osd SKIN_DIR --type KIND --level N [--mute] [--text T] [--timeout MS]\n"
    "                                 show that display on screen, live, until it fades\n"
    "  render-progress -o OUT.png --level N [--text T] [--step W --space S] [--border]\n"
    "                  [--back] [--width W --height H] [--position X,Y] [--contour N] ...\n"
    "                                 draw the progress display's frame into a PNG\n"
    "                                 (render-progress --help lists every option)\n"
    "  icons SKIN_DIR -o DIR          write a tray-icon skin's icons as PNGs: normal-000.png\n"
    "                                 ... normal-100.png, muted-000.png ... muted-100.png\n"
    "  send ID                        send a window command to the running program\n"
    "  screenshot FILE [--area X,Y,W,H]\n"
    "                                 save the screen, or that part of it, as a PNG\n";

// The toolkit's note that it picked a runtime folder of its own is not for this tool's
// users; everything else goes through.
void Messages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Only messages that start with this exact prefix are dropped; everything else is formatted
    // with qFormatLogMessage and written to stderr.
    if (text.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR"))
        return;
    QTextStream(stderr) << qFormatLogMessage(type, context, text) << '\n';
}

} // namespace

int main(int argc, char** argv) {
    // Installed before QApplication is built, so messages from the toolkit's start-up pass through
    // the filter too.
    qInstallMessageHandler(Messages);
    // Images are drawn without a display; the screenshot and the live display need one.
    const bool needsDisplay = argc > 1 && (std::strcmp(argv[1], "screenshot") == 0 ||
                                           std::strcmp(argv[1], "show-osd") == 0);
    // A QT_QPA_PLATFORM already set by the caller is left alone. When it is unset, "render" runs
    // offscreen, while "screenshot" first checks that the X display can be reached.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        if (!needsDisplay) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        } else if (!quintar::X11DisplayReachable()) { // else the toolkit would abort
            // The message says which case failed: DISPLAY unset, or set but unreachable.
            QTextStream(stderr) << "qpmctl: " << argv[1] << " needs a display, and "
                                << (qEnvironmentVariableIsEmpty("DISPLAY")
                                        ? QStringLiteral("DISPLAY is not set")
                                        : "the display " + qEnvironmentVariable("DISPLAY") +
                                              " cannot be reached")
                                << '\n';
            return 1;
        }
    }
    QApplication app(argc, argv); // show-osd shows a window of its own
    // mid(1) drops the program path, so args.first() is the verb.
    QStringList args = app.arguments().mid(1);
    // Lookup is by exact, case-sensitive name; each handler takes only the arguments after the
    // verb.
    const std::map<QString, std::function<int(const QStringList&)>> verbs = {
        {QStringLiteral("settings"), RunSettingsCommand},
        {QStringLiteral("params"), RunParamsCommand},
        {QStringLiteral("skins"), RunSkinsCommand},
        {QStringLiteral("render"), RunRenderCommand},
        {QStringLiteral("render-osd"), RunRenderOSDCommand},
        {QStringLiteral("show-osd"), RunShowOSDCommand},
        {QStringLiteral("render-progress"), RunRenderProgressCommand},
        {QStringLiteral("icons"), RunIconsCommand},
        {QStringLiteral("send"), RunSendCommand},
        {QStringLiteral("screenshot"), RunScreenshotCommand},
    };
    // No arguments at all takes the same usage path as an unknown verb.
    const auto verb = args.isEmpty() ? verbs.end() : verbs.find(args.first());
    if (verb == verbs.end()) {
        QTextStream(stderr) << kUsage;
        return 2;
    }
    // Removing the verb leaves the handler only its own arguments: "send 1125" passes {"1125"}.
    args.removeFirst();
    // The handler's result is the exit code: the handlers here return 0 on success, 1 on failure
    // and 2 on bad usage.
    return verb->second(args);
}
