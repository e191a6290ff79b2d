#pragma once

// Showing the settings window until the user sees it: the window exposed and its skin list
// painted. Shared by the settings window's benchmarks.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QListView>
#include <QObject>
#include <QWidget>
#include <QWindow>

// The skin list of the settings window.
inline QListView* SkinList(QWidget& window) {
    return window.findChild<QListView*>(QStringLiteral("LBMeterSkins"));
}

// Shows the window and processes events until the skin list has been painted; false when
// that takes more than ten seconds. Events are processed without pauses, so that the time
// measured is the window's own.
inline bool ShowUntilPainted(QWidget& window) {
    class PaintWatch : public QObject {
    public:
        bool painted = false;

    protected:
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                painted = true; // the paint runs right after, within the same dispatch
            return false;
        }
    } watch;
    QListView* list = SkinList(window);
    if (!list)
        return false;
    list->viewport()->installEventFilter(&watch);
    window.show();
    QElapsedTimer elapsed;
    elapsed.start();
    while (!(watch.painted && window.windowHandle() && window.windowHandle()->isExposed())) {
        if (elapsed.hasExpired(10000))
            break;
        QCoreApplication::processEvents();
    }
    list->viewport()->removeEventFilter(&watch);
    return watch.painted;
}
