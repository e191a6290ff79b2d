// The meter while the desktop's screens change under it: RandR monitors added and taken away
// and the root window resized on the tests' Xvfb, as a laptop's displays come and go. The
// tests share that display: each one leaves it at 1920 × 1080 with its one monitor.

#include "EndToEndFixture.h"

#include <QDateTime>
#include <QFileInfo>

using namespace quintar::test;

namespace {

int Xrandr(const QStringList& args) {
    return QProcess::execute(QStringLiteral("xrandr"), args);
}

// Index of the screen with that name in this process's list, which the program's list
// follows; −1 while there is none.
int ScreenIndex(const QString& name) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        if (screens[i]->name() == name)
            return i;
    }
    return -1;
}

// Waits until this process sees the root window at that size.
bool DesktopIs(QSize size) {
    return QTest::qWaitFor(
        [&] { return QGuiApplication::primaryScreen()->virtualGeometry().size() == size; }, 5000);
}

} // namespace

class ScreenChangeTest : public EndToEndTest {
protected:
    // The settings file as it is now, to tell whether anything wrote it.
    struct FileState {
        QByteArray bytes;
        QDateTime modified;
        friend bool operator==(const FileState&, const FileState&) = default;
    };
    FileState Config() const {
        return {ReadBytes(ConfigFile()), QFileInfo(ConfigFile()).lastModified()};
    }

    // Ends the program with the close command; the settings it saved.
    QString CloseAndReadSettings() {
        EXPECT_EQ(Qpmctl({"send", "1131"}), 0);
        EXPECT_TRUE(program1_.waitForFinished(10000));
        return ConfigText();
    }
};

TEST_F(ScreenChangeTest, TheMeterWaitsOnThePrimaryScreenWhileItsDisplayIsGone) {
    struct Side {
        ~Side() {
            Xrandr({"--delmonitor", "SIDE"});
            Xrandr({"--output", "screen", "--noprimary"});
        }
    } side;
    // The lower right quarter of the desktop, after the output's whole-screen monitor, which
    // is primary. (With no primary one, a program that starts now would take the first
    // monitor listed, the newest.)
    ASSERT_EQ(Xrandr({"--output", "screen", "--primary"}), 0);
    const QStringList addSide{"--setmonitor", "SIDE", "960/254x540/143+960+540", "none"};
    ASSERT_EQ(Xrandr(addSide), 0);
    ASSERT_TRUE(QTest::qWaitFor([] { return ScreenIndex("SIDE") >= 0; }, 5000));
    const int index = ScreenIndex("SIDE");
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080));
    WriteConfig(QStringLiteral("[PeakMeter]\r\nSkinName=Green Glow\r\nPositionX=50\r\n"
                               "PositionY=50\r\nMonitorIndex=%1\r\n")
                    .arg(index));
    const QImage silence = Expected(0, 0);
    const QPoint onSide(960 + 480, 540 + 270), onPrimary(960, 540);
    ASSERT_NO_FATAL_FAILURE(Start(program1_));
    ASSERT_TRUE(MeterShows(silence, onSide));
    const FileState before = Config();

    ASSERT_EQ(Xrandr({"--delmonitor", "SIDE"}), 0);
    EXPECT_TRUE(MeterShows(silence, onPrimary));
    ASSERT_EQ(Xrandr(addSide), 0);
    EXPECT_TRUE(MeterShows(silence, onSide));

    EXPECT_TRUE(Config() == before) << "the settings file was written";
    const QString saved = CloseAndReadSettings();
    for (const QString& line : {QStringLiteral("PositionX=50"), QStringLiteral("PositionY=50"),
                                QStringLiteral("MonitorIndex=%1").arg(index)})
        EXPECT_TRUE(saved.contains("\r\n" + line + "\r\n")) << saved.toStdString();
}

TEST_F(ScreenChangeTest, AShrunkScreenPullsTheMeterInsideAndItsPlaceComesBack) {
    struct FullSize {
        ~FullSize() {
            Xrandr({"--output", "screen", "--mode", "1920x1080", "--fb", "1920x1080", "--fbmm",
                    "508x286"});
            Xrandr({"--delmode", "screen", "1280x720"});
            Xrandr({"--rmmode", "1280x720"});
        }
    } fullSize;
    // Centred at 95 %, 95 % the meter would reach past the screen's edges: it is shown against
    // them, at (1520, 966), and at 880, 606 on 1280 × 720.
    WriteConfig(QStringLiteral("[PeakMeter]\r\nSkinName=Green Glow\r\nPositionX=95\r\n"
                               "PositionY=95\r\n"));
    PlayTone(0.5f, 0.25f);
    const QImage meter = Expected(50, 25);
    const QPoint inFull(1520 + 200, 966 + 57), inSmall(880 + 200, 606 + 57);
    ASSERT_NO_FATAL_FAILURE(Start(program1_));
    ASSERT_TRUE(MeterShows(meter, inFull));
    const FileState before = Config();

    ASSERT_EQ(Xrandr({"--newmode", "1280x720", "74.25", "1280", "1390", "1430", "1650", "720",
                      "725", "730", "750"}),
              0);
    ASSERT_EQ(Xrandr({"--addmode", "screen", "1280x720"}), 0);
    ASSERT_EQ(Xrandr({"--output", "screen", "--mode", "1280x720", "--fb", "1280x720", "--fbmm",
                      "339x190"}),
              0);
    ASSERT_TRUE(DesktopIs({1280, 720}));
    EXPECT_TRUE(MeterShows(meter, inSmall));

    ASSERT_EQ(Xrandr({"--output", "screen", "--mode", "1920x1080", "--fb", "1920x1080", "--fbmm",
                      "508x286"}),
              0);
    ASSERT_TRUE(DesktopIs({1920, 1080}));
    EXPECT_TRUE(MeterShows(meter, inFull));

    EXPECT_TRUE(Config() == before) << "the settings file was written";
    const QString saved = CloseAndReadSettings();
    EXPECT_TRUE(saved.contains("\r\nPositionX=95\r\nPositionY=95\r\n")) << saved.toStdString();
}
