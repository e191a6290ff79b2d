#include "ScreenWatch.h"

#include <QGuiApplication>
#include <QScreen>

namespace quintar {
namespace {

// Long enough for the signals of one change, which may come in more than one batch of
// window-system events; short enough not to be seen.
constexpr int SettleMs = 50;

} // namespace

ScreenWatch::ScreenWatch(std::function<void()> changed) : changed_(std::move(changed)) {
    settle_.setSingleShot(true);
    settle_.setInterval(SettleMs);
    connect(&settle_, &QTimer::timeout, this, [this] { changed_(); });
    const auto app = qGuiApp;
    if (!app)
        return;
    connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        Watch(screen);
        settle_.start();
    });
    connect(app, &QGuiApplication::screenRemoved, this, [this] { settle_.start(); });
    connect(app, &QGuiApplication::primaryScreenChanged, this, [this] { settle_.start(); });
    for (QScreen* screen : QGuiApplication::screens())
        Watch(screen);
}

void ScreenWatch::Watch(QScreen* screen) {
    // The connection ends with the screen.
    connect(screen, &QScreen::geometryChanged, this, [this] { settle_.start(); });
}

void ScreenWatch::Retry() {
    settle_.start();
}

} // namespace quintar
