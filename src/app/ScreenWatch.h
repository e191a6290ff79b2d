#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QScreen;

namespace quintar {

// Tells its owner when the set of screens, the primary screen or a screen's geometry has
// changed. A burst of changes (a display unplugged, a resolution switched: several signals
// in a row) is reported once, shortly after the last of them.
class ScreenWatch : public QObject {
public:
    explicit ScreenWatch(std::function<void()> changed);

    // Reports again after the same short delay, for an owner that cannot act on a change yet.
    void Retry();

private:
    void Watch(QScreen* screen);

    std::function<void()> changed_;
    QTimer settle_;
};

} // namespace quintar
