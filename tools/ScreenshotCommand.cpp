// qpmctl screenshot FILE: the whole screen as a PNG (for the run script and for checks by
// hand on a virtual display).

#include "Commands.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>

int RunScreenshotCommand(const QStringList& args) {
    QTextStream err(stderr);
    if (args.size() != 1) {
        err << "usage: qpmctl screenshot FILE\n";
        return 2;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || QGuiApplication::platformName() == u"offscreen") {
        err << "There is no display to take a screenshot of\n";
        return 1;
    }
    if (!screen->grabWindow(0).save(args[0], "PNG")) {
        err << "Unable to write to " << args[0] << '\n';
        return 1;
    }
    return 0;
}
