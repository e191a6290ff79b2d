// Off X11 the foreground-window services answer nothing and change nothing.

#include "X11Window.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace quintar;

// Checks that off the xcb platform ActiveWindow and TransientFor answer 0, and that
// ActivateWindow, given either window or null, leaves the focused window as it was.
TEST(X11WindowOffscreen, ForegroundServicesDoNothing) {
    ASSERT_NE(QGuiApplication::platformName(), u"xcb");
    QWindow first, second;
    first.show();
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    // Lets focus settle before it becomes the baseline.
    QTest::qWait(50);
    const QWindow* focus = QGuiApplication::focusWindow();

    EXPECT_EQ(ActiveWindow(), 0u);
    EXPECT_EQ(TransientFor(static_cast<quint32>(first.winId())), 0u);
    ActivateWindow(focus == &first ? &second : &first);
    ActivateWindow(nullptr);
    QTest::qWait(50);
    EXPECT_EQ(QGuiApplication::focusWindow(), focus);
}
