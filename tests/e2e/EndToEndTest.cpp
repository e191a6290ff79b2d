// The program from end to end, on the services of scripts/test-services.sh: a display, a
// session bus and a PulseAudio server whose default sink is a null sink. A known tone is
// played into the sink; the meter must show exactly the frame qpmctl renders for its levels.

#include "TestEnv.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QtEndian>
#include <cmath>

using namespace quintar::test;

namespace {

constexpr int SampleRate = 48000;

// Puts the test sink to sleep as the sound server does with an idle device, or wakes it.
int SuspendSink(bool on) {
    return QProcess::execute(QStringLiteral("pactl"), {"suspend-sink", "qpm_test", on ? "1" : "0"});
}

QImage GrabScreen() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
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

    // What the meter must show for these levels: the default skin rendered by qpmctl.
    QImage Expected(int left, int right) {
        const QString out = Path("cwd/expected.png");
        QProcess render;
        render.start(QStringLiteral(QPMCTL_PATH),
                     {"render", ProgramDir() + "Meter Skins/Green Glow", "-o", out, "--left",
                      QString::number(left), "--right", QString::number(right)});
        EXPECT_TRUE(render.waitForFinished(30000));
        return OverBlack(QImage(out));
    }

    // The default placement: centre at 85 % of 1920 × 1080.
    bool MeterShows(const QImage& expected, int timeoutMs = 8000) {
        const QPoint topLeft(1632 - expected.width() / 2, 918 - expected.height() / 2);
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

    tone_.kill();
    tone_.waitForFinished(5000);
    QProcess::execute(QStringLiteral("pactl"), {"exit"});
    QTest::qWait(1000);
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
