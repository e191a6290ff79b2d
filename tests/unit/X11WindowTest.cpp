// The foreground-window services on a real X display with a window manager (Xvfb with
// openbox, from scripts/test-services.sh), and the meter's menu opened there and worked with
// the mouse.

#include "X11Window.h"
#include "MeterMenu.h"
#include "PopupKeys.h"

#include <QAction>
#include <QDialog>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

using namespace quintar;
using namespace quintar::test;

namespace {

class X11WindowTest : public ::testing::Test {
protected:
    // Each test here is skipped unless Qt runs on xcb, because the services only act on an X
    // display.
    void SetUp() override {
        if (QGuiApplication::platformName() != u"xcb")
            GTEST_SKIP() << "needs an X display (scripts/test-services.sh)";
    }

    // A window of this program, shown and mapped.
    static void Show(QWidget& window, const QRect& geometry) {
        window.setGeometry(geometry);
        window.show();
        // In this void helper a failed ASSERT returns only from Show, so the calling test goes on
        // with an unexposed window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    static bool BecomesActive(quint32 id) {
        // Polls for up to 5000 ms instead of checking once, because the active window changes only
        // when the window manager has acted.
        return QTest::qWaitFor([id] { return ActiveWindow() == id; }, 5000);
    }
};

// An ordinary window of another program that has the focus.
class OtherProgramWindow {
public:
    OtherProgramWindow() {
        // The rect 700, 400, 300 by 200 has its centre at 850, 500, where the test later clicks;
        // the helper's first output line is read as its window id.
        process_.start(QStringLiteral(COLOUR_WINDOW_PATH), {"700", "400", "300", "200"});
        (void)QTest::qWaitFor([&] { return process_.canReadLine(); }, 10000);
        // If no line came within 10 s, readLine gives an empty string and toUInt gives 0, which
        // the test rejects.
        id_ = process_.readLine().trimmed().toUInt();
    }
    ~OtherProgramWindow() {
        // Closes the helper's input first and kills it only if it has not ended within 5000 ms.
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000))
            process_.kill();
    }
    quint32 Id() const { return id_; }

private:
    QProcess process_;
    quint32 id_ = 0;
};

} // namespace

TEST_F(X11WindowTest, ActivateWindowTakesTheFocusFromOtherWindows) {
    QWidget first, second;
    Show(first, {100, 100, 200, 150});
    Show(second, {400, 100, 200, 150});
    // Activating first a second time checks that a window can win back focus it has lost, not only
    // take focus once.
    for (QWidget* window : {&first, &second, &first}) {
        ActivateWindow(window->windowHandle());
        EXPECT_TRUE(BecomesActive(static_cast<quint32>(window->winId())));
    }

    // From another program, which the user has just clicked.
    OtherProgramWindow other;
    ASSERT_NE(other.Id(), 0u);
    ASSERT_TRUE(BecomesActive(other.Id()));
    // A real click in the other program's window, at the centre of its rect, so the focus it holds
    // comes from user input.
    QProcess::execute(QStringLiteral("xdotool"), {"mousemove", "850", "500", "click", "1"});
    QTest::qWait(200);
    ActivateWindow(second.windowHandle());
    EXPECT_TRUE(BecomesActive(static_cast<quint32>(second.winId())));
    // Qt's own idea of the active window must agree with the X active window, not only the raw id.
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.isActiveWindow(); }, 5000));
}

TEST_F(X11WindowTest, TransientForNamesADialogsOwner) {
    QWidget owner;
    Show(owner, {100, 100, 300, 200});
    QDialog dialog(&owner);
    Show(dialog, {150, 150, 200, 100});
    EXPECT_EQ(TransientFor(static_cast<quint32>(dialog.winId())),
              static_cast<quint32>(owner.winId()));
    EXPECT_EQ(TransientFor(static_cast<quint32>(owner.winId())), 0u);
    // An id of 0 gives 0 rather than an error.
    EXPECT_EQ(TransientFor(0), 0u);

    quint32 gone = 0;
    {
        QWidget window;
        Show(window, {100, 100, 50, 50});
        // The id outlives the widget, which is destroyed when this block ends.
        gone = static_cast<quint32>(window.winId());
    }
    QTest::qWait(100);
    EXPECT_EQ(TransientFor(gone), 0u); // a window that no longer exists
}

TEST_F(X11WindowTest, TheMenuShowsTheLogoAndTakesAClick) {
    QAction showSettings(QStringLiteral("Quintar Peak Meter"));
    QAction stayOnTop(QStringLiteral("По верх всех окон"));
    stayOnTop.setCheckable(true);
    QAction close(QStringLiteral("Закрыть"));
    int triggered = 0;
    for (QAction* action : {&showSettings, &stayOnTop, &close})
        QObject::connect(action, &QAction::triggered, [&] { ++triggered; });
    PeakMeterMenu menu(&showSettings, &stayOnTop, &close);

    // A plain green 10 by 10 logo is passed as both pixmaps, so any green pixel in the first
    // item's row shows the logo was drawn.
    QPixmap logo(10, 10);
    logo.fill(Qt::green);
    const MenuBitmaps bitmaps = BuildMenuBitmaps(menu, logo, logo);
    bool logoShown = false;
    QProcess click;
    PopupKeys watch({}, [&](QWidget* popup) {
        // Everything here must happen before Track returns, which is why the click is started from
        // this callback.
        QTest::qWait(300); // painted and on screen
        const QRect first = menu.actionGeometry(menu.actions().at(0));
        // Grabbing window 0 at the item's global position captures what is really on screen there.
        const QImage row =
            QGuiApplication::primaryScreen()
                ->grabWindow(0, popup->mapToGlobal(first.topLeft()).x(),
                             popup->mapToGlobal(first.topLeft()).y(), first.width(), first.height())
                .toImage();
        // Only the middle pixel row is scanned, stopping at the first green pixel.
        for (int x = 0; x < row.width() && !logoShown; ++x)
            logoShown = row.pixelColor(x, row.height() / 2) == QColor(Qt::green);
        const QPoint item = popup->mapToGlobal(menu.actionGeometry(menu.actions().at(1)).center());
        // QProcess::start does not wait, so the callback returns and the menu is free to receive
        // the click that xdotool sends 0.2 s after moving the pointer.
        click.start(QStringLiteral("xdotool"),
                    {"mousemove", QString::number(item.x()), QString::number(item.y()), "sleep",
                     "0.2", "click", "1"});
    });
    // Track reports the chosen item without triggering its action, so stayOnTop stays unchecked
    // and triggered stays 0.
    EXPECT_EQ(menu.Track({300, 300}, bitmaps), PeakMeterMenu::MenuStayOnTop);
    EXPECT_TRUE(logoShown);
    EXPECT_FALSE(stayOnTop.isChecked());
    EXPECT_EQ(triggered, 0);
    // Waits for xdotool so that QProcess is not destroyed while it still runs.
    click.waitForFinished(5000);
}
