// The program from end to end, on the services of scripts/test-services.sh: a display, a
// session bus and a PulseAudio server whose default sink is a null sink. A known tone is
// played into the sink; the meter must show exactly the frame qpmctl renders for its levels.

#include "TestEnv.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QtEndian>
#include <cmath>
#include <csignal>
#include <sys/stat.h>

using namespace quintar::test;

namespace {

constexpr int SampleRate = 48000;

// Puts the test sink to sleep as the sound server does with an idle device, or wakes it.
int SuspendSink(bool on) {
    return QProcess::execute(QStringLiteral("pactl"), {"suspend-sink", "qpm_test", on ? "1" : "0"});
}

// The whole desktop, however its monitors lie: each screen's picture at its place.
QImage GrabScreen() {
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    QImage image(desktop.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    for (QScreen* screen : QGuiApplication::screens())
        painter.drawPixmap(screen->geometry().topLeft() - desktop.topLeft(), screen->grabWindow(0));
    return image;
}

// A straight-alpha picture as an X screen without compositor shows it: premultiplied
// colours over black.
QImage OverBlack(const QImage& straight) {
    QImage premultiplied = straight.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage screen(straight.size(), QImage::Format_RGB32);
    for (int y = 0; y < straight.height(); ++y)
        for (int x = 0; x < straight.width(); ++x)
            screen.setPixel(x, y, premultiplied.pixel(x, y) | 0xFF000000u);
    return screen;
}

// Largest difference of any colour channel between two pictures of one size.
int MaxDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

} // namespace

class EndToEndTest : public TestEnv {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != u"xcb" ||
            qEnvironmentVariableIsEmpty("PULSE_SERVER") ||
            qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            GTEST_SKIP() << "needs the services of scripts/test-services.sh";
        TestEnv::SetUp();
        // The program folder holds a copy of the program (its folder is where it lies) and
        // the shipped skins; everything it writes stays in this test's folders.
        program_ = ProgramDir() + "quintar-peakmeter";
        ASSERT_TRUE(QFile::copy(QStringLiteral(QPM_PROGRAM_PATH), program_));
        QFile::setPermissions(program_, QFile::permissions(program_) | QFile::ExeOwner);
        ASSERT_TRUE(QFile::link(QStringLiteral(QPM_SHIPPED_SKINS), ProgramDir() + "Meter Skins"));
    }

    void TearDown() override {
        for (QProcess* p : {&tone_, &program1_, &program2_}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        if (!IsSkipped())
            TestEnv::TearDown();
    }

    void Start(QProcess& p) {
        p.setWorkingDirectory(Path("cwd"));
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(program_, {}); // inherits this test's XDG folders and services
        ASSERT_TRUE(p.waitForStarted(10000));
    }

    // Runs qpmctl to its end; its exit code.
    int Qpmctl(const QStringList& args) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral(QPMCTL_PATH), args);
        EXPECT_TRUE(p.waitForFinished(30000));
        return p.exitCode();
    }

    // The settings file the program reads and writes here (the per-user folder).
    QString ConfigFile() const { return Path("config/Quintar/Config.INI"); }
    void WriteConfig(const QString& text) {
        ASSERT_TRUE(QDir().mkpath(Path("config/Quintar")));
        WriteBytes(ConfigFile(), Utf16(text));
    }
    QString ConfigText() const {
        const QByteArray bytes = ReadBytes(ConfigFile());
        return bytes.startsWith("\xFF\xFE")
                   ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                        (bytes.size() - 2) / 2)
                   : QString();
    }

    // Plays a steady tone with these peaks into the default sink, replacing the last one.
    void PlayTone(float left, float right) {
        if (tone_.state() != QProcess::NotRunning) {
            tone_.kill();
            tone_.waitForFinished(5000);
        }
        const int frames = SampleRate * 30;
        QByteArray raw(frames * 8, Qt::Uninitialized);
        auto* out = reinterpret_cast<float*>(raw.data());
        for (int i = 0; i < frames; ++i) {
            // 1 kHz at 48 kHz: 48 samples a period, so the crests (90°, 270°) are sampled and
            // the peaks are exactly the amplitudes.
            const float s = static_cast<float>(std::sin(2.0 * M_PI * 1000.0 * i / SampleRate));
            out[2 * i] = left * s;
            out[2 * i + 1] = right * s;
        }
        const QString file = Path("cwd/tone.raw");
        WriteBytes(file, raw);
        tone_.start(QStringLiteral("pacat"), {"--raw", "--format=float32le", "--channels=2",
                                              "--rate=48000", "--device=qpm_test", file});
        ASSERT_TRUE(tone_.waitForStarted(5000));
    }

    // What the meter must show for these levels: the skin rendered by qpmctl.
    QImage Expected(int left, int right, const QString& skin = QStringLiteral("Green Glow")) {
        const QString out = Path("cwd/expected.png");
        QProcess render;
        render.start(QStringLiteral(QPMCTL_PATH),
                     {"render", ProgramDir() + "Meter Skins/" + skin, "-o", out, "--left",
                      QString::number(left), "--right", QString::number(right)});
        EXPECT_TRUE(render.waitForFinished(30000));
        return OverBlack(QImage(out));
    }

    // The meter with its centre there (by default at 85 % of 1920 × 1080) shows the picture.
    bool MeterShows(const QImage& expected, QPoint centre = QPoint(1632, 918),
                    int timeoutMs = 8000) {
        const QPoint topLeft(centre.x() - expected.width() / 2, centre.y() - expected.height() / 2);
        int difference = 0;
        const bool shown = QTest::qWaitFor(
            [&] {
                const QImage screen = GrabScreen().copy(QRect(topLeft, expected.size()));
                difference = MaxDifference(screen.convertToFormat(QImage::Format_RGB32), expected);
                return difference <= 2;
            },
            timeoutMs);
        if (!shown)
            std::fprintf(stderr, "the meter area differs by up to %d per channel\n", difference);
        return shown;
    }

    QString program_;
    QProcess tone_, program1_, program2_;
};

namespace {

// Number of top-level windows with exactly that title.
int WindowsNamed(const QString& title) {
    QProcess search;
    search.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name",
                                             "^" + QRegularExpression::escape(title) + "$"});
    search.waitForFinished(10000);
    return int(search.readAllStandardOutput().count('\n'));
}

// A companion window on the bus that records the commands it gets.
class Companion {
public:
    explicit Companion(const QString& log) {
        process_.start(QStringLiteral(FAKE_COMPANION_PATH), {"org.quintar.TFmMain", log});
        EXPECT_TRUE(process_.waitForReadyRead(10000));
    }
    ~Companion() {
        process_.kill();
        process_.waitForFinished(5000);
    }

private:
    QProcess process_;
};

} // namespace

TEST_F(EndToEndTest, ShowsTheLivePeaksEndsOnCommandAndTellsTheCompanion) {
    // A companion window on the bus that records the commands it gets.
    QProcess companion;
    companion.start(QStringLiteral(FAKE_COMPANION_PATH),
                    {"org.quintar.TFmMain", Path("cwd/companion.log")});
    ASSERT_TRUE(companion.waitForReadyRead(10000));

    PlayTone(0.5f, 0.25f);
    Start(program1_);
    EXPECT_TRUE(MeterShows(Expected(50, 25)));

    // A second copy ends at once and shows nothing.
    Start(program2_);
    ASSERT_TRUE(program2_.waitForFinished(10000));
    EXPECT_EQ(program2_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program2_.exitCode(), 0);

    QProcess send;
    send.start(QStringLiteral(QPMCTL_PATH), {"send", "1131"});
    ASSERT_TRUE(send.waitForFinished(20000));
    EXPECT_EQ(send.exitCode(), 0) << send.readAllStandardError().toStdString();
    ASSERT_TRUE(program1_.waitForFinished(10000));
    EXPECT_EQ(program1_.exitCode(), 0);
    EXPECT_EQ(ReadBytes(Path("cwd/companion.log")), "1131\n");

    const QByteArray config = ReadBytes(Path("config/Quintar/Config.INI"));
    EXPECT_TRUE(config.startsWith("\xFF\xFE")) << config.size();
    const QString text = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(config.constData() + 2), (config.size() - 2) / 2);
    EXPECT_TRUE(text.contains("[PeakMeter]\r\nSkinName=Green Glow\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("PositionX=85\r\n")) << text.toStdString();

    // Nothing runs now: the companion tool says so.
    send.start(QStringLiteral(QPMCTL_PATH), {"send", "1131"});
    ASSERT_TRUE(send.waitForFinished(20000));
    EXPECT_EQ(send.exitCode(), 1);
    companion.kill();
    companion.waitForFinished(5000);
}

TEST_F(EndToEndTest, ASleepingDeviceShowsSilenceAndTheMeterWakesWithIt) {
    PlayTone(0.5f, 0.25f);
    Start(program1_);
    ASSERT_TRUE(MeterShows(Expected(50, 25)));

    struct Resume { // the other tests share the sink
        ~Resume() { SuspendSink(false); }
    } resume;
    tone_.kill();
    tone_.waitForFinished(5000);
    ASSERT_EQ(SuspendSink(true), 0);
    EXPECT_TRUE(MeterShows(Expected(0, 0)));
    QTest::qWait(500); // the meter waits for the device now
    ASSERT_EQ(SuspendSink(false), 0);
    PlayTone(0.75f, 1.0f);
    EXPECT_TRUE(MeterShows(Expected(75, 100)));
}

TEST_F(EndToEndTest, TheMeterMovesAgainAfterTheSoundServerCameBack) {
    PlayTone(0.5f, 0.25f);
    Start(program1_);
    ASSERT_TRUE(MeterShows(Expected(50, 25)));

    // The server goes while the tone plays: the meter shows silence, not the last levels.
    QProcess::execute(QStringLiteral("pactl"), {"exit"});
    EXPECT_TRUE(MeterShows(Expected(0, 0)));
    ASSERT_EQ(QProcess::execute(QStringLiteral("bash"),
                                {QStringLiteral(QPM_SOURCE_DIR "/scripts/test-pulse.sh"),
                                 qEnvironmentVariable("QPM_TEST_RUNTIME")}),
              0);
    PlayTone(0.75f, 1.0f);
    EXPECT_TRUE(MeterShows(Expected(75, 100)));

    program1_.terminate(); // SIGTERM ends it as the close command does
    ASSERT_TRUE(program1_.waitForFinished(10000));
    EXPECT_EQ(program1_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program1_.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(Path("config/Quintar/Config.INI")));
}

TEST_F(EndToEndTest, ThePrimaryScreenIsWhereverTheDesktopPutsIt) {
    // Two monitors side by side, the right one primary: "no display chosen" means that one.
    struct Monitors {
        Monitors() {
            QProcess::execute("xrandr", {"--setmonitor", "LEFT", "576/152x1080/286+0+0", "none"});
            QProcess::execute("xrandr",
                              {"--setmonitor", "*RIGHT", "1344/356x1080/286+576+0", "none"});
        }
        ~Monitors() {
            QProcess::execute("xrandr", {"--delmonitor", "LEFT"});
            QProcess::execute("xrandr", {"--delmonitor", "RIGHT"});
        }
    } monitors;
    PlayTone(0.5f, 0.25f);
    Start(program1_);
    // Centre at 85 % of the right monitor: 576 + 1142, 918.
    EXPECT_TRUE(MeterShows(Expected(50, 25), QPoint(1718, 918)));
}

TEST_F(EndToEndTest, ACommandSentDuringStartUpIsCarriedOutBeforeItIsAnswered) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    // Many skins make the start-up long enough for a command to arrive in the middle of it.
    const QString skins = ProgramDir() + "Meter Skins";
    ASSERT_TRUE(QFile::remove(skins));
    ASSERT_TRUE(QDir().mkpath(skins));
    for (const QString& name :
         QDir(QStringLiteral(QPM_SHIPPED_SKINS)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        ASSERT_TRUE(QFile::link(QStringLiteral(QPM_SHIPPED_SKINS "/") + name, skins + '/' + name));
    for (int i = 0; i < 400; ++i)
        ASSERT_TRUE(QFile::link(QStringLiteral(QPM_SHIPPED_SKINS "/Studio LED"),
                                skins + QStringLiteral("/Zz copy %1").arg(i)));
    for (int attempt = 0; attempt < 5; ++attempt) {
        SCOPED_TRACE(attempt);
        QFile::remove(ConfigFile());
        Start(program1_);
        // As soon as the program owns its name, well before its window can act.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return bus.interface()->isServiceRegistered("org.quintar.TFmMainPM").value(); },
            10000));
        EXPECT_EQ(Qpmctl({"send", "1131"}), 0);
        ASSERT_TRUE(program1_.waitForFinished(10000));
        EXPECT_EQ(program1_.exitCode(), 0);
        EXPECT_TRUE(QFile::exists(ConfigFile()));
    }
}

TEST_F(EndToEndTest, SignalsEndTheProgramEvenWhenItCannotSave) {
    Companion companion(Path("cwd/companion.log"));
    // A settings "file" that is a folder, then one that is a pipe: no save can succeed.
    ASSERT_TRUE(QDir().mkpath(ConfigFile()));
    PlayTone(0.5f, 0.25f);

    // The user's close command tells why and keeps the program running: one box, however
    // often it is asked.
    Start(program1_);
    ASSERT_TRUE(MeterShows(Expected(50, 25)));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Qpmctl({"send", "1131"}), 0);
    QTest::qWait(500);
    EXPECT_EQ(program1_.state(), QProcess::Running);
    EXPECT_EQ(WindowsNamed(QStringLiteral("Quintar Peak Meter")), 1);

    const std::pair<int, const char*> endings[] = {
        {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto& [signal, name] : endings) {
        SCOPED_TRACE(name);
        if (signal == SIGINT) {
            ASSERT_TRUE(QDir().rmdir(ConfigFile()));
            ASSERT_EQ(::mkfifo(QFile::encodeName(ConfigFile()).constData(), 0600), 0);
        }
        QFile::remove(Path("cwd/Errors.log"));
        QFile::remove(Path("cwd/companion.log"));
        if (program1_.state() == QProcess::NotRunning) {
            Start(program1_);
            ASSERT_TRUE(MeterShows(Expected(50, 25)));
        }
        ::kill(pid_t(program1_.processId()), signal);
        ASSERT_TRUE(program1_.waitForFinished(10000));
        EXPECT_EQ(program1_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program1_.exitCode(), 0);
        EXPECT_TRUE(
            ReadBytes(Path("cwd/Errors.log"))
                .contains(" Error SaveSettings: Unable to write to " + ConfigFile().toUtf8()));
        EXPECT_EQ(ReadBytes(Path("cwd/companion.log")), "1131\n");
    }
}

TEST_F(EndToEndTest, AReloadTakesTheNewSkinAndPlaceEvenWhileTheMeterRests) {
    Start(program1_);
    ASSERT_TRUE(MeterShows(Expected(0, 0)));
    struct Resume {
        ~Resume() { SuspendSink(false); }
    } resume;
    ASSERT_EQ(SuspendSink(true), 0); // the meter waits for the device now
    QTest::qWait(300);
    WriteConfig("[PeakMeter]\r\nSkinName=Blue Ring\r\nPositionX=50\r\nPositionY=25\r\n");
    EXPECT_EQ(Qpmctl({"send", "1132"}), 0);
    EXPECT_TRUE(MeterShows(Expected(0, 0, "Blue Ring"), QPoint(960, 270)));
}

TEST_F(EndToEndTest, AStoredSkinNameMatchesInAnyCaseAndAnUnknownOneShowsTheFirstSkin) {
    PlayTone(0.5f, 0.25f);
    // A language file name that is a device changes nothing for the meter.
    WriteConfig("[PeakMeter]\r\nSkinName=green glow\r\n[Languages]\r\nLangFileName=/dev/zero\r\n");
    Start(program1_);
    EXPECT_TRUE(MeterShows(Expected(50, 25)));
    EXPECT_EQ(Qpmctl({"send", "1131"}), 0);
    ASSERT_TRUE(program1_.waitForFinished(10000));

    QFile::remove(Path("cwd/Errors.log"));
    WriteConfig("[PeakMeter]\r\nSkinName=No Such Skin\r\n");
    Start(program1_);
    EXPECT_TRUE(MeterShows(Expected(50, 25, "Blue Ring")));
    const QByteArray log = ReadBytes(Path("cwd/Errors.log"));
    EXPECT_EQ(log.count('\n'), 1);
    EXPECT_TRUE(log.contains(" Error ScanMeterSkins: No meter skin named \"No Such Skin\" is "
                             "installed; the meter shows \"Blue Ring\""))
        << log.toStdString();
    EXPECT_EQ(Qpmctl({"send", "1131"}), 0);
    ASSERT_TRUE(program1_.waitForFinished(10000));
    EXPECT_TRUE(ConfigText().contains("SkinName=No Such Skin\r\n")) << ConfigText().toStdString();
}

TEST_F(EndToEndTest, TheSettingsAreSavedWhenTheDisplayDies) {
    Companion companion(Path("cwd/companion.log"));
    // A display of its own, to take away.
    int display = 150;
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)))
        ++display;
    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(display), "-screen", "0",
                                        "800x600x24", "-nolisten", "tcp"});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)); }, 10000));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QStringLiteral(":%1").arg(display));
    program1_.setProcessEnvironment(env);
    Start(program1_);
    QTest::qWait(2000); // the meter is up
    ASSERT_EQ(program1_.state(), QProcess::Running);
    EXPECT_FALSE(QFile::exists(ConfigFile()));
    xvfb.kill();
    xvfb.waitForFinished(5000);
    ASSERT_TRUE(program1_.waitForFinished(10000));
    EXPECT_TRUE(ConfigText().contains("[PeakMeter]\r\nSkinName=Green Glow\r\n"))
        << ConfigText().toStdString();
    EXPECT_EQ(ReadBytes(Path("cwd/companion.log")), "1131\n");
}
