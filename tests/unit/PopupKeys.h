#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace quintar::test {

// Presses keys in the popup menu that opens while this object lives, as a user at the
// keyboard would, from the event loop that the menu runs. `whileOpen` sees the open popup
// first. A popup still open after a while is closed, so that a test fails instead of hanging.
class PopupKeys {
public:
    explicit PopupKeys(QList<Qt::Key> keys, std::function<void(QWidget*)> whileOpen = {}) {
        QObject::connect(&poll_, &QTimer::timeout, [this, keys, whileOpen] {
            QWidget* popup = QApplication::activePopupWidget();
            if (!popup)
                return; // not open yet
            poll_.stop();
            if (whileOpen)
                whileOpen(popup);
            for (const Qt::Key key : keys)
                QTest::keyClick(popup, key);
        });
        poll_.start(10);
        watchdog_.setSingleShot(true);
        QObject::connect(&watchdog_, &QTimer::timeout, [] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                ADD_FAILURE() << "the popup menu stayed open";
                popup->close();
            }
        });
        watchdog_.start(10000);
    }

private:
    QTimer poll_;
    QTimer watchdog_;
};

} // namespace quintar::test
