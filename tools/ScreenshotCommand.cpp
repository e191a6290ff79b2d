// qpmctl screenshot FILE [--area X,Y,W,H]: the whole screen, or one rectangle of it, as a PNG
// (for the run script, the documentation's pictures and checks by hand on a virtual display).

#include "Commands.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>
#include <optional>

namespace {

// "X,Y,W,H" in screen pixels, with a positive width and height.
std::optional<QRect> ParseArea(const QString& text) {
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

} // namespace

int RunScreenshotCommand(const QStringList& args) {
    QTextStream err(stderr);
    std::optional<QRect> area;
    if (args.size() == 3 && args[1] == u"--area")
        area = ParseArea(args[2]);
    if (args.size() != 1 && !area) {
        err << "usage: qpmctl screenshot FILE [--area X,Y,W,H]\n";
        return 2;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || QGuiApplication::platformName() == u"offscreen") {
        err << "There is no display to take a screenshot of\n";
        return 1;
    }
    const QPixmap shot =
        area ? screen->grabWindow(0, area->x(), area->y(), area->width(), area->height())
             : screen->grabWindow(0);
    if (!shot.save(args[0], "PNG")) {
        err << "Unable to write to " << args[0] << '\n';
        return 1;
    }
    return 0;
}
