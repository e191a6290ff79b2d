#pragma once

// The fixture of the end-to-end tests: the real program, copied into a test's own program
// folder, on the services of scripts/test-services.sh (a display with a window manager, a
// session bus and a sound server speaking the PulseAudio protocol, PulseAudio or PipeWire,
// whose default sink is a null sink), and what the tests look at it with.

#include "TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <cmath>

namespace quintar::test {

inline constexpr int SampleRate = 48000;

// Puts the test sink to sleep as the sound server does with an idle device, or wakes it.
inline int SuspendSink(bool on) {
    return QProcess::execute(QStringLiteral("pactl"), {"suspend-sink", "qpm_test", on ? "1" : "0"});
}

// What pactl prints for these arguments.
inline QString Pactl(const QStringList& args) {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), args);
    pactl.waitForFinished(10000);
    return QString::fromUtf8(pactl.readAllStandardOutput()).trimmed();
}

// Stops ("stop") or starts ("start") the test services' sound server, whichever it is; the
// exit code of scripts/test-sound.sh.
inline int SoundServer(const QString& action) {
    return QProcess::execute(QStringLiteral("bash"),
                             {QStringLiteral(QPM_SOURCE_DIR "/scripts/test-sound.sh"), action,
                              qEnvironmentVariable("QPM_TEST_RUNTIME")});
}

// The whole desktop, however its monitors lie: each screen's picture at its place.
inline QImage GrabScreen() {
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
inline QImage OverBlack(const QImage& straight) {
    QImage premultiplied = straight.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage screen(straight.size(), QImage::Format_RGB32);
    for (int y = 0; y < straight.height(); ++y)
        for (int x = 0; x < straight.width(); ++x)
            screen.setPixel(x, y, premultiplied.pixel(x, y) | 0xFF000000u);
    return screen;
}

// Largest difference of any colour channel between two pictures of one size.
inline int MaxDifference(const QImage& a, const QImage& b) {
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

class EndToEndTest : public TestEnv {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != u"xcb" ||
            qEnvironmentVariableIsEmpty("PULSE_SERVER") ||
            qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            GTEST_SKIP() << "needs the services of scripts/test-services.sh";
        TestEnv::SetUp();
        // QPM_E2E_INSTALLED names an installed program to run where it lies, with the skins
        // and language files installed beside it (scripts/test-deb.sh).
        const QString installed = qEnvironmentVariable("QPM_E2E_INSTALLED");
        if (!installed.isEmpty()) {
            program_ = installed;
            skins_ = QFileInfo(installed).canonicalPath() + QStringLiteral("/Meter Skins/");
            return;
        }
        // The program folder holds a copy of the program (its folder is where it lies) and
        // the shipped skins; everything it writes stays in this test's folders.
        program_ = ProgramDir() + "quintar-peakmeter";
        skins_ = ProgramDir() + "Meter Skins/";
        ASSERT_TRUE(QFile::copy(QStringLiteral(QPM_PROGRAM_PATH), program_));
        QFile::setPermissions(program_, QFile::permissions(program_) | QFile::ExeOwner);
        ASSERT_TRUE(QFile::link(QStringLiteral(QPM_SHIPPED_SKINS), ProgramDir() + "Meter Skins"));
        // The shipped language files lie beside the program, as in the build's folder.
        const QDir data(QStringLiteral(QPM_SOURCE_DIR "/data"));
        for (const QString& name : data.entryList({QStringLiteral("*.lng")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(data.filePath(name), ProgramDir() + name));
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

    // Plays a steady tone with these peaks into that sink, replacing the last one.
    void PlayTone(float left, float right, const QString& sink = QStringLiteral("qpm_test")) {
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
                                              "--rate=48000", "--device=" + sink, file});
        ASSERT_TRUE(tone_.waitForStarted(5000));
    }

    // What the meter must show for these levels: the skin rendered by qpmctl.
    QImage Expected(int left, int right, const QString& skin = QStringLiteral("Green Glow")) {
        const QString out = Path("cwd/expected.png");
        QProcess render;
        render.start(QStringLiteral(QPMCTL_PATH),
                     {"render", skins_ + skin, "-o", out, "--left", QString::number(left),
                      "--right", QString::number(right)});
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
    QString skins_; // the folder of the skins the program shows, with a slash
    QProcess tone_, program1_, program2_;
};

// Number of top-level windows with exactly that title.
inline int WindowsNamed(const QString& title) {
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

} // namespace quintar::test
