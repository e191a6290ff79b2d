// The meter as a person works it: its right-click menu, dragging it, and the settings window
// that the menu and other programs open. The mouse and keyboard are xdotool's synthetic ones,
// so every event goes through the X server and the window manager as a person's would.

#include "EndToEndFixture.h"

#include <QSet>
#include <functional>
#include <utility>

using namespace quintar::test;

namespace {

const QString SettingsTitle = QStringLiteral("Quintar Peak Meter - Настройки");
const QPoint DefaultCentre(1632, 918); // 85 % of 1920 × 1080

// The menu's items as the keyboard reaches them from a menu with nothing highlighted: the
// number of Down presses (the separator is passed over).
enum class MenuItem { ShowSettings = 1, StayOnTop = 2, Close = 3 };

// Runs xdotool to its end; its standard output.
QByteArray Xdotool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    EXPECT_TRUE(p.waitForFinished(10000)) << args.join(' ').toStdString();
    return p.readAllStandardOutput();
}

// Ids of the visible windows that an xdotool search finds.
QSet<QString> VisibleWindows(const QStringList& criteria) {
    const QString out =
        QString::fromLatin1(Xdotool(QStringList{"search", "--onlyvisible"} + criteria));
    const QStringList ids = out.split(u'\n', Qt::SkipEmptyParts);
    return {ids.begin(), ids.end()};
}

// The program's open popup menus: its windows without a title.
QSet<QString> MenuWindows() {
    return VisibleWindows({"--classname", "^quintar-peakmeter$"})
        .intersect(VisibleWindows({"--name", "^$"}));
}

// The meter window's id; empty while it does not show.
QString MeterWindow() {
    const QSet<QString> ids = VisibleWindows({"--name", "^Quintar OSD Window$"});
    return ids.size() == 1 ? *ids.begin() : QString();
}

// A window's place and size on the screen.
QRect WindowGeometry(const QString& id) {
    QRect rect;
    for (const QString& line : QString::fromLatin1(Xdotool({"getwindowgeometry", "--shell", id}))
                                   .split(u'\n', Qt::SkipEmptyParts)) {
        const QString value = line.section(u'=', 1);
        if (line.startsWith(u"X="))
            rect.moveLeft(value.toInt());
        else if (line.startsWith(u"Y="))
            rect.moveTop(value.toInt());
        else if (line.startsWith(u"WIDTH="))
            rect.setWidth(value.toInt());
        else if (line.startsWith(u"HEIGHT="))
            rect.setHeight(value.toInt());
    }
    return rect;
}

bool KeptAbove(const QString& window) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {"-id", window, "_NET_WM_STATE"});
    xprop.waitForFinished(10000);
    return xprop.readAllStandardOutput().contains("_NET_WM_STATE_ABOVE");
}

QString ActiveWindowName() {
    return QString::fromUtf8(Xdotool({"getactivewindow", "getwindowname"})).trimmed();
}

} // namespace

class MeterInteractionTest : public EndToEndTest {
protected:
    // Starts the program and waits until the meter shows silence with its centre there.
    void StartShowingMeter(QPoint centre = DefaultCentre) {
        ASSERT_NO_FATAL_FAILURE(Start(program1_));
        ASSERT_TRUE(MeterShows(Expected(0, 0), centre));
    }

    // Right-clicks the meter there and waits for its menu; the pointer then moves off the
    // menu, so that no item is highlighted.
    void OpenMenu(QPoint at = DefaultCentre) {
        Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "3"});
        ASSERT_TRUE(QTest::qWaitFor([] { return MenuWindows().size() == 1; }, 5000))
            << "no menu opened";
        Xdotool({"mousemove", QString::number(at.x() - 20), QString::number(at.y() - 20)});
    }

    // The open menu as the screen shows it, once it has been drawn completely.
    QImage MenuPicture() {
        const QSet<QString> menus = MenuWindows();
        if (menus.size() != 1)
            return {};
        const QRect area = WindowGeometry(*menus.begin());
        QImage last;
        QImage picture;
        const bool steady = QTest::qWaitFor(
            [&] {
                last = std::exchange(picture, GrabScreen().copy(area));
                return picture == last;
            },
            5000);
        return steady ? picture : QImage();
    }

    void CloseMenuWith(const QStringList& keys) {
        Xdotool(QStringList{"key"} + keys);
        ASSERT_TRUE(QTest::qWaitFor([] { return MenuWindows().isEmpty(); }, 5000))
            << "the menu stayed open";
    }

    // Right-clicks the meter and chooses that item with the keyboard.
    void PickMenuItem(MenuItem item, QPoint at = DefaultCentre) {
        ASSERT_NO_FATAL_FAILURE(OpenMenu(at));
        QStringList keys;
        for (int i = 0; i < int(item); ++i)
            keys << "Down";
        ASSERT_NO_FATAL_FAILURE(CloseMenuWith(keys << "Return"));
    }

    // Presses the left button at `from`, moves to `to` in steps and, once `arrived` holds
    // (when given), lets go.
    void Drag(QPoint from, QPoint to, const std::function<bool()>& arrived = {}) {
        Xdotool(
            {"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"});
        constexpr int Steps = 10;
        for (int i = 1; i <= Steps; ++i) {
            const QPoint at = from + (to - from) * i / Steps;
            Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
            QTest::qWait(20);
        }
        if (arrived) {
            EXPECT_TRUE(QTest::qWaitFor(arrived, 5000)) << "the meter did not follow the mouse";
        }
        Xdotool({"mouseup", "1"});
    }

    // Ends the program with the close command and returns the settings it saved.
    QString CloseAndReadSettings() {
        EXPECT_EQ(Qpmctl({"send", "1131"}), 0);
        EXPECT_TRUE(program1_.waitForFinished(10000));
        return ConfigText();
    }
};

TEST_F(MeterInteractionTest, TheMenusFirstItemOpensTheSettingsWindow) {
    ASSERT_NO_FATAL_FAILURE(StartShowingMeter());
    ASSERT_EQ(WindowsNamed(SettingsTitle), 0);
    ASSERT_NO_FATAL_FAILURE(PickMenuItem(MenuItem::ShowSettings));
    EXPECT_TRUE(QTest::qWaitFor([] { return WindowsNamed(SettingsTitle) == 1; }, 5000));
}

TEST_F(MeterInteractionTest, StayOnTopFlipsTheMetersStateTheCheckMarkAndTheSetting) {
    WriteConfig("[PeakMeter]\r\nStayOnTop=1\r\n");
    ASSERT_NO_FATAL_FAILURE(StartShowingMeter());
    const QString meter = MeterWindow();
    ASSERT_FALSE(meter.isEmpty());
    ASSERT_TRUE(KeptAbove(meter));

    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    const QImage checked = MenuPicture();
    ASSERT_NO_FATAL_FAILURE(CloseMenuWith({"Escape"}));

    // Off: the meter leaves the top at once, and the menu shows the item without its mark.
    ASSERT_NO_FATAL_FAILURE(PickMenuItem(MenuItem::StayOnTop));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !KeptAbove(meter); }, 5000));
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    const QImage unchecked = MenuPicture();
    ASSERT_NO_FATAL_FAILURE(CloseMenuWith({"Escape"}));
    EXPECT_FALSE(checked.isNull());
    EXPECT_TRUE(unchecked != checked) << "the check mark did not change";

    // On again: the same menu as at first.
    ASSERT_NO_FATAL_FAILURE(PickMenuItem(MenuItem::StayOnTop));
    EXPECT_TRUE(QTest::qWaitFor([&] { return KeptAbove(meter); }, 5000));
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    EXPECT_TRUE(MenuPicture() == checked) << "the check mark did not come back";
    ASSERT_NO_FATAL_FAILURE(CloseMenuWith({"Escape"}));

    ASSERT_NO_FATAL_FAILURE(PickMenuItem(MenuItem::StayOnTop));
    EXPECT_TRUE(CloseAndReadSettings().contains("\r\nStayOnTop=0\r\n"));
}

TEST_F(MeterInteractionTest, TheMenusCloseItemSavesTellsTheCompanionAndEnds) {
    Companion companion(Path("cwd/companion.log"));
    ASSERT_NO_FATAL_FAILURE(StartShowingMeter());
    ASSERT_NO_FATAL_FAILURE(PickMenuItem(MenuItem::Close));
    ASSERT_TRUE(program1_.waitForFinished(10000));
    EXPECT_EQ(program1_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program1_.exitCode(), 0);
    EXPECT_TRUE(ConfigText().contains("[PeakMeter]\r\nSkinName=Green Glow\r\n"))
        << ConfigText().toStdString();
    EXPECT_EQ(ReadBytes(Path("cwd/companion.log")), "1131\n");
}

TEST_F(MeterInteractionTest, EscapeClosesTheMenuAndNothingHappens) {
    ASSERT_NO_FATAL_FAILURE(StartShowingMeter());
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    ASSERT_NO_FATAL_FAILURE(CloseMenuWith({"Escape"}));
    QTest::qWait(300); // whatever the menu's end would start has had its chance
    EXPECT_EQ(program1_.state(), QProcess::Running);
    EXPECT_EQ(WindowsNamed(SettingsTitle), 0);
    EXPECT_EQ(WindowsNamed(QStringLiteral("Quintar Peak Meter")), 0); // no message box
    EXPECT_TRUE(MeterShows(Expected(0, 0)));
}

TEST_F(MeterInteractionTest, ADroppedMeterStoresItsCentreAndStartsThereAgain) {
    ASSERT_NO_FATAL_FAILURE(StartShowingMeter());
    const QString meter = MeterWindow();
    const QSize size = WindowGeometry(meter).size();
    // A centre whose percentages need one decimal and no rounding: 37.5 % and 30 %.
    const QPoint dropped(720, 324);
    Drag(DefaultCentre, dropped, [&] {
        return WindowGeometry(meter).topLeft() ==
               dropped - QPoint(size.width() / 2, size.height() / 2);
    });
    const QString saved = CloseAndReadSettings();
    EXPECT_TRUE(saved.contains("\r\nPositionX=37.5\r\nPositionY=30\r\n")) << saved.toStdString();

    ASSERT_NO_FATAL_FAILURE(Start(program1_));
    EXPECT_TRUE(MeterShows(Expected(0, 0), dropped));
}

TEST_F(MeterInteractionTest, ACentredMeterCannotBeDragged) {
    WriteConfig("[PeakMeter]\r\nInScreenCenter=1\r\nPositionX=85\r\nPositionY=85\r\n");
    const QPoint centre(960, 540);
    ASSERT_NO_FATAL_FAILURE(StartShowingMeter(centre));
    Drag(centre, centre - QPoint(400, 300));
    QTest::qWait(300); // a move would have begun by now
    EXPECT_TRUE(MeterShows(Expected(0, 0), centre));
    const QString saved = CloseAndReadSettings();
    EXPECT_TRUE(saved.contains("\r\nPositionX=85\r\nPositionY=85\r\n")) << saved.toStdString();
}

TEST_F(MeterInteractionTest, TheShowSettingsCommandBringsTheWindowToTheFront) {
    ASSERT_NO_FATAL_FAILURE(StartShowingMeter());
    EXPECT_EQ(Qpmctl({"send", "1125"}), 0);
    EXPECT_TRUE(QTest::qWaitFor([] { return ActiveWindowName() == SettingsTitle; }, 5000))
        << ActiveWindowName().toStdString();
}

TEST_F(MeterInteractionTest, TheReloadCommandMovesTheMeterAndTranslatesTheOpenWindow) {
    ASSERT_NO_FATAL_FAILURE(StartShowingMeter());
    EXPECT_EQ(Qpmctl({"send", "1125"}), 0);
    ASSERT_TRUE(QTest::qWaitFor([] { return WindowsNamed(SettingsTitle) == 1; }, 5000));

    WriteConfig("[PeakMeter]\r\nPositionX=25\r\nPositionY=85\r\n"
                "[Languages]\r\nLangFileName=English.lng\r\n");
    EXPECT_EQ(Qpmctl({"send", "1132"}), 0);
    EXPECT_TRUE(MeterShows(Expected(0, 0), QPoint(480, 918)));
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return WindowsNamed(QStringLiteral("Quintar Peak Meter - Settings")) == 1; }, 5000));
    EXPECT_EQ(WindowsNamed(SettingsTitle), 0);
}

TEST_F(MeterInteractionTest, TheStoredStayOnTopReachesTheMeterAtTheFirstSlowTick) {
    WriteConfig("[PeakMeter]\r\nStayOnTop=0\r\n");
    ASSERT_NO_FATAL_FAILURE(StartShowingMeter());
    const QString meter = MeterWindow();
    ASSERT_FALSE(meter.isEmpty());
    // Created above the others; the choice is applied again every 10 seconds.
    EXPECT_TRUE(KeptAbove(meter));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !KeptAbove(meter); }, 15000));
}

TEST_F(MeterInteractionTest, ADoubleClickedSkinShowsAtOnceWhileTheDeviceSleeps) {
    ASSERT_EQ(SuspendSink(true), 0); // the meter rests until something changes what it shows
    struct Wake {
        ~Wake() { SuspendSink(false); }
    } wake;
    ASSERT_NO_FATAL_FAILURE(StartShowingMeter());
    const QPoint topLeft = WindowGeometry(MeterWindow()).topLeft();
    EXPECT_EQ(Qpmctl({"send", "1125"}), 0);
    QSet<QString> windows;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            windows = VisibleWindows({"--name", "^Quintar Peak Meter - "});
            return windows.size() == 1;
        },
        5000));
    // "Studio LED" is the third entry of the list: rows of 54 pixels below the list's frame
    // at (6, 8).
    const QPoint entry(200, 8 + 1 + 2 * 54 + 27);
    Xdotool({"mousemove", "--window", *windows.begin(), QString::number(entry.x()),
             QString::number(entry.y()), "click", "--repeat", "2", "--delay", "80", "1"});
    // The new skin keeps the meter's top-left corner until the meter is placed again.
    const QImage studio = Expected(0, 0, QStringLiteral("Studio LED"));
    EXPECT_TRUE(MeterShows(studio, topLeft + QPoint(studio.width() / 2, studio.height() / 2)));
    EXPECT_TRUE(ConfigText().contains("\r\nSkinName=Studio LED\r\n")) << ConfigText().toStdString();
}
