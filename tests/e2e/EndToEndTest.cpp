// The program from end to end, on the services of scripts/test-services.sh. A known tone is
// played into the sink; the meter must show exactly the frame qpmctl renders for its levels.

#include "EndToEndFixture.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <csignal>
#include <sys/stat.h>

using namespace quintar::test;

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
    ASSERT_EQ(SoundServer("stop"), 0);
    EXPECT_TRUE(MeterShows(Expected(0, 0)));
    ASSERT_EQ(SoundServer("start"), 0);
    PlayTone(0.75f, 1.0f);
    EXPECT_TRUE(MeterShows(Expected(75, 100)));

    program1_.terminate(); // SIGTERM ends it as the close command does
    ASSERT_TRUE(program1_.waitForFinished(10000));
    EXPECT_EQ(program1_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program1_.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(Path("config/Quintar/Config.INI")));
}

TEST_F(EndToEndTest, TheMeterReadsTheDefaultDeviceAndTakesTheNewDefaultWhenItsDeviceGoes) {
    // A second sink, the default one when the meter starts.
    const QString module = Pactl({"load-module", "module-null-sink", "sink_name=qpm_other",
                                  "format=float32le", "rate=48000", "channels=2"});
    ASSERT_FALSE(module.isEmpty());
    struct Restore { // the other tests share the server
        QString module;
        ~Restore() {
            Pactl({"unload-module", module});
            Pactl({"set-default-sink", "qpm_test"});
        }
    } restore{module};
    // PipeWire may not know the sink yet, and its session manager makes it the default a
    // moment later.
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            Pactl({"set-default-sink", "qpm_other"});
            return Pactl({"get-default-sink"}) == "qpm_other";
        },
        5000));
    PlayTone(0.5f, 0.25f, "qpm_other");
    Start(program1_);
    ASSERT_TRUE(MeterShows(Expected(50, 25)));

    // The user picks the first sink again and the meter's device goes, as an unplugged one
    // does: the meter follows the tone on the new default.
    ASSERT_EQ(QProcess::execute(QStringLiteral("pactl"), {"set-default-sink", "qpm_test"}), 0);
    PlayTone(0.75f, 1.0f);
    ASSERT_EQ(QProcess::execute(QStringLiteral("pactl"), {"unload-module", module}), 0);
    EXPECT_TRUE(MeterShows(Expected(75, 100)));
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
