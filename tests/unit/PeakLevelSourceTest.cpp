// The peak level source: how peak frames become readings, then the real thing against a
// sound server, PulseAudio or PipeWire as the test services run theirs (QPM_SOUND_SERVER).
// Each server test starts a server of its own (with the script the test services use, in a
// private folder), so that it may stop it, load modules and play into its sink without
// disturbing other tests.

#include "PeakLevelSource.h"
#include "PeakAccumulator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

using namespace quintar;

namespace {

std::vector<std::byte> Frames(std::initializer_list<float> samples) {
    std::vector<std::byte> bytes(samples.size() * sizeof(float));
    std::memcpy(bytes.data(), std::data(samples), bytes.size());
    return bytes;
}

::testing::AssertionResult Reads(const std::optional<StereoPeak>& reading, float left,
                                 float right) {
    if (!reading)
        return ::testing::AssertionFailure() << "no reading";
    if (std::fabs(reading->Left - left) > 1e-4f || std::fabs(reading->Right - right) > 1e-4f)
        return ::testing::AssertionFailure() << "read " << reading->Left << " / " << reading->Right
                                             << ", not " << left << " / " << right;
    return ::testing::AssertionSuccess();
}

TEST(PeakAccumulatorTest, KeepsTheHighestPeakPerChannelUntilTaken) {
    PeakAccumulator peaks(2);
    EXPECT_FALSE(peaks.Take()) << "nothing came in";
    peaks.Add(Frames({0.1f, 0.2f, 0.4f, 0.1f, 0.3f, 0.05f}));
    EXPECT_TRUE(Reads(peaks.Take(), 0.4f, 0.2f));
    EXPECT_FALSE(peaks.Take()) << "nothing new since the last reading";
    peaks.Add(Frames({0.0f, 0.0f}));
    EXPECT_TRUE(Reads(peaks.Take(), 0.0f, 0.0f)) << "silence is a reading";
}

TEST(PeakAccumulatorTest, TakesChannelsZeroAndOneAndOneChannelForBoth) {
    PeakAccumulator mono(1);
    mono.Add(Frames({0.3f, 0.6f}));
    EXPECT_TRUE(Reads(mono.Take(), 0.6f, 0.6f));

    PeakAccumulator six(6);
    six.Add(Frames({0.5f, 0.25f, 0.9f, 0.9f, 0.9f, 0.9f}));
    EXPECT_TRUE(Reads(six.Take(), 0.5f, 0.25f));

    PeakAccumulator none(0);
    none.Add(Frames({0.5f, 0.5f}));
    EXPECT_FALSE(none.Take()) << "a device without channels gives no reading";
}

TEST(PeakAccumulatorTest, KeepsLevelsBetweenZeroAndOne) {
    PeakAccumulator peaks(2);
    peaks.Add(Frames({1.5f, std::numeric_limits<float>::quiet_NaN()}));
    EXPECT_TRUE(Reads(peaks.Take(), 1.0f, 0.0f));
    peaks.Add(Frames({-0.5f, std::numeric_limits<float>::infinity()}));
    EXPECT_TRUE(Reads(peaks.Take(), 0.0f, 1.0f));
}

constexpr int MeterTickMs = 40;
// A null sink renders ahead in blocks; while nothing plays into it a block lasts up to 2 s,
// and a stream that joins it gets its first frame when the current block ends.
constexpr int FirstFrameMs = 3000;
// A sleeping device that wakes for a new stream wakes a waiting meter within this (about
// 60 ms here; the source's own rounds come once a second).
constexpr int WakeMs = 400;
constexpr int ToneRate = 48000;
constexpr int ToneSeconds = 5;

bool OnPipeWire() {
    return qEnvironmentVariable("QPM_SOUND_SERVER") == u"pipewire";
}

// A sound server in a folder of its own, as the test services start theirs: a float, 48 kHz
// stereo null sink "qpm_test" as the default sink.
class SoundServer {
public:
    explicit SoundServer(const QString& runtime) : runtime_(runtime) {}
    ~SoundServer() { Stop(); }

    QString Address() const { return QStringLiteral("unix:") + Socket(); }

    // With idle devices put to sleep after that many seconds, when not 0.
    bool Start(int suspendOnIdleSeconds = 0) {
        // A second PulseAudio server on the test services' session bus would find its bus
        // name taken and refuse to start; this one does without (PipeWire starts its own).
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
        // PipeWire's session manager takes its idle timer at start; PulseAudio a module.
        env.insert(QStringLiteral("QPM_SUSPEND_ON_IDLE"), QString::number(suspendOnIdleSeconds));
        if (!Script("start", env))
            return false;
        if (suspendOnIdleSeconds != 0 && !OnPipeWire())
            Pactl({"load-module", "module-suspend-on-idle",
                   "timeout=" + QString::number(suspendOnIdleSeconds)});
        return true;
    }

    // Returns once the server is gone.
    void Stop() { Script("stop", QProcessEnvironment::systemEnvironment()); }

    QString Pactl(const QStringList& args) const {
        QProcess pactl;
        pactl.start(QStringLiteral("pactl"), QStringList{"--server=" + Address()} + args);
        pactl.waitForFinished(10000);
        return QString::fromUtf8(pactl.readAllStandardOutput());
    }

    // Removes the sink's module, and so the sink.
    void UnloadSink(const QString& sink) const {
        for (const QString& line : Pactl({"list", "short", "modules"}).split('\n')) {
            const QStringList fields = line.split('\t');
            if (fields.size() >= 3 && fields[2].split(' ').contains("sink_name=" + sink))
                Pactl({"unload-module", fields[0]});
        }
    }

    // Whether a client records from the server, as the meter does.
    bool HasRecordStream() const {
        return !Pactl({"list", "short", "source-outputs"}).trimmed().isEmpty();
    }

    // RUNNING, IDLE or SUSPENDED.
    QString SinkState(const QString& sink) const {
        for (const QString& line : Pactl({"list", "short", "sinks"}).split('\n')) {
            const QStringList fields = line.split('\t');
            if (fields.size() >= 5 && fields[1] == sink)
                return fields[4];
        }
        return {};
    }

private:
    QString Socket() const { return runtime_ + QStringLiteral("/pulse.sock"); }

    bool Script(const QString& action, const QProcessEnvironment& env) const {
        QProcess script;
        script.setProcessEnvironment(env);
        script.start(QStringLiteral("bash"),
                     {QStringLiteral(QPM_TEST_SOUND_SCRIPT), action, runtime_});
        return script.waitForFinished(15000) && script.exitCode() == 0;
    }

    QString runtime_;
};

// The channel positions of a device and of a tone with that many channels, the same for both:
// where they differ, or a device has none (PipeWire's null sink without a map), the server
// moves or mixes the channels.
QString ChannelMap(int channels) {
    switch (channels) {
    case 1:
        return QStringLiteral("mono");
    case 2:
        return QStringLiteral("front-left,front-right");
    default:
        return QStringLiteral("front-left,front-right,front-center,lfe,rear-left,rear-right")
            .section(',', 0, channels - 1);
    }
}

// pacat playing a 1 kHz sine of the given amplitude on each channel. At 48 kHz a period has
// 48 samples, so the crests are sampled and the peaks are exactly the amplitudes.
class Tone {
public:
    ~Tone() { Stop(); }

    void Play(const QString& server, const QString& sink, const std::vector<float>& amplitudes) {
        Stop();
        const auto channels = static_cast<int>(amplitudes.size());
        QByteArray raw(ToneRate * ToneSeconds * channels * sizeof(float), Qt::Uninitialized);
        auto* out = reinterpret_cast<float*>(raw.data());
        for (int i = 0; i < ToneRate * ToneSeconds; ++i) {
            const double s = std::sin(2.0 * M_PI * 1000.0 * i / ToneRate);
            for (float amplitude : amplitudes)
                *out++ = static_cast<float>(amplitude * s);
        }
        pacat_.start(QStringLiteral("pacat"),
                     {"--server=" + server, "--raw", "--format=float32le",
                      "--channels=" + QString::number(channels),
                      "--channel-map=" + ChannelMap(channels), "--rate=48000", "--device=" + sink});
        ASSERT_TRUE(pacat_.waitForStarted(5000));
        pacat_.write(raw); // fed to pacat while the test waits
    }

    void Stop() {
        if (pacat_.state() == QProcess::NotRunning)
            return;
        pacat_.kill();
        pacat_.waitForFinished(5000);
    }

private:
    QProcess pacat_;
};

// Reads as the meter does, once a tick, until a reading is left / right.
bool ReadsWithin(PeakLevelSource& source, float left, float right, int timeoutMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < timeoutMs) {
        if (Reads(source.Read(), left, right))
            return true;
        QTest::qWait(MeterTickMs);
    }
    return false;
}

// Every reading of `ticks` meter ticks is left / right, and most ticks get one (a tick that
// finds no new frame refuses).
::testing::AssertionResult ReadsSteadily(PeakLevelSource& source, float left, float right,
                                         int ticks = 15) {
    int readings = 0;
    for (int i = 0; i < ticks; ++i) {
        QTest::qWait(MeterTickMs);
        const std::optional<StereoPeak> reading = source.Read();
        if (!reading)
            continue;
        ++readings;
        if (auto same = Reads(reading, left, right); !same)
            return same << " at tick " << i;
    }
    if (readings * 3 < ticks * 2)
        return ::testing::AssertionFailure()
               << "only " << readings << " readings in " << ticks << " ticks";
    return ::testing::AssertionSuccess();
}

// Refusals only, tick after tick, for `ms`.
::testing::AssertionResult RefusesFor(PeakLevelSource& source, int ms) {
    for (int waited = 0; waited < ms; waited += MeterTickMs) {
        if (const std::optional<StereoPeak> reading = source.Read())
            return ::testing::AssertionFailure() << "read " << reading->Left << " / "
                                                 << reading->Right << " after " << waited << " ms";
        QTest::qWait(MeterTickMs);
    }
    return ::testing::AssertionSuccess();
}

class PeakLevelSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            GTEST_SKIP() << "no sound server; run under scripts/test-services.sh";
        ASSERT_TRUE(folder_.isValid());
        server_.emplace(folder_.path());
        ASSERT_TRUE(server_->Start());
        savedServer_ = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", server_->Address().toUtf8());
    }

    void TearDown() override {
        tone_.Stop();
        source_.reset();
        server_.reset();
        if (!savedServer_.isNull())
            qputenv("PULSE_SERVER", savedServer_);
    }

    PeakLevelSource& OpenSource() {
        source_ = CreatePeakLevelSource();
        source_->Open();
        return *source_;
    }

    // A float, 48 kHz null sink with this many channels, made the default sink.
    void AddDefaultSink(const QString& name, int channels) {
        server_->Pactl({"load-module", "module-null-sink", "sink_name=" + name,
                        "channels=" + QString::number(channels),
                        "channel_map=" + ChannelMap(channels), "format=float32le", "rate=48000"});
        // PipeWire may not know the sink yet, and its session manager makes it the default a
        // moment later.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                server_->Pactl({"set-default-sink", name});
                return server_->Pactl({"get-default-sink"}).trimmed() == name;
            },
            5000));
    }

    QTemporaryDir folder_{qEnvironmentVariable("QPM_TEST_RUNTIME", QDir::tempPath()) +
                          QStringLiteral("/peak-XXXXXX")};
    std::optional<SoundServer> server_;
    QByteArray savedServer_;
    Tone tone_;
    std::unique_ptr<PeakLevelSource> source_;
};

TEST_F(PeakLevelSourceTest, ReadsEachChannelsPeakOfWhatPlaysAndSilenceAfter) {
    std::unique_ptr<PeakLevelSource> source = CreatePeakLevelSource();
    EXPECT_FALSE(source->Read()) << "not open";
    source->Open();
    EXPECT_FALSE(source->Read()) << "nothing has come in yet";
    ASSERT_TRUE(ReadsWithin(*source, 0.0f, 0.0f, FirstFrameMs)) << "the idle sink plays silence";

    tone_.Play(server_->Address(), "qpm_test", {0.5f, 0.25f});
    ASSERT_TRUE(ReadsWithin(*source, 0.5f, 0.25f, 2000));
    EXPECT_FALSE(source->Read()) << "no new frame since the last reading";
    EXPECT_TRUE(ReadsSteadily(*source, 0.5f, 0.25f));

    tone_.Stop();
    EXPECT_TRUE(ReadsWithin(*source, 0.0f, 0.0f, 2000));
}

TEST_F(PeakLevelSourceTest, ReadsAMonoDeviceOnBothSides) {
    AddDefaultSink("qpm_mono", 1);
    PeakLevelSource& source = OpenSource();
    tone_.Play(server_->Address(), "qpm_mono", {0.5f});
    ASSERT_TRUE(ReadsWithin(source, 0.5f, 0.5f, FirstFrameMs));
    EXPECT_TRUE(ReadsSteadily(source, 0.5f, 0.5f));
}

TEST_F(PeakLevelSourceTest, ReadsChannelsZeroAndOneOfASixChannelDevice) {
    AddDefaultSink("qpm_six", 6);
    PeakLevelSource& source = OpenSource();
    tone_.Play(server_->Address(), "qpm_six", {0.5f, 0.25f, 0.9f, 0.9f, 0.9f, 0.9f});
    ASSERT_TRUE(ReadsWithin(source, 0.5f, 0.25f, FirstFrameMs));
    EXPECT_TRUE(ReadsSteadily(source, 0.5f, 0.25f));
}

TEST_F(PeakLevelSourceTest, StaysOnTheDeviceThatWasDefaultWhenItConnected) {
    PeakLevelSource& source = OpenSource();
    ASSERT_TRUE(ReadsWithin(source, 0.0f, 0.0f, FirstFrameMs));

    AddDefaultSink("qpm_other", 2);
    tone_.Play(server_->Address(), "qpm_other", {0.5f, 0.25f});
    EXPECT_TRUE(ReadsSteadily(source, 0.0f, 0.0f)) << "the new default sink is not ours";

    tone_.Play(server_->Address(), "qpm_test", {0.5f, 0.25f});
    EXPECT_TRUE(ReadsWithin(source, 0.5f, 0.25f, 2000));
}

TEST_F(PeakLevelSourceTest, TakesTheNewDefaultDeviceWhenItsDeviceGoes) {
    AddDefaultSink("qpm_gone", 2); // a sink a module made, so that it can be taken away
    PeakLevelSource& source = OpenSource();
    tone_.Play(server_->Address(), "qpm_gone", {0.5f, 0.25f});
    ASSERT_TRUE(ReadsWithin(source, 0.5f, 0.25f, FirstFrameMs));

    AddDefaultSink("qpm_next", 2);
    tone_.Stop();
    server_->UnloadSink("qpm_gone");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !source.Read(); }, 500));
    tone_.Play(server_->Address(), "qpm_next", {0.25f, 0.5f});
    EXPECT_TRUE(ReadsWithin(source, 0.25f, 0.5f, 1000 + FirstFrameMs));
}

TEST_F(PeakLevelSourceTest, LetsAnIdleDeviceSuspendAndReadsItAsSilence) {
    if (OnPipeWire())
        GTEST_SKIP() << "pipewire-pulse (0.3) links a stream that does not inhibit suspension "
                        "as any other, so the meter's stream keeps an idle device awake";
    server_->Stop();
    ASSERT_TRUE(server_->Start(1));
    const auto suspended = [&] { return server_->SinkState("qpm_test") == "SUSPENDED"; };

    // The server wakes a device while any stream is set up on it, then lets it sleep after
    // its idle time, the meter's stream listening or not.
    PeakLevelSource& source = OpenSource();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server_->HasRecordStream(); }, 2000));
    ASSERT_TRUE(QTest::qWaitFor(suspended, 3000)) << "the meter keeps the device awake";
    // Once the news reaches the meter: silence at every reading, even with no new frame
    // between readings, where a running device would refuse.
    ASSERT_TRUE(ReadsWithin(source, 0.0f, 0.0f, 500));
    for (int reading = 0; reading < 3; ++reading)
        EXPECT_TRUE(Reads(source.Read(), 0.0f, 0.0f)) << "reading " << reading;

    // Quiet while it sleeps: the meter may stop reading, and is woken, without reading,
    // when the device wakes for something to play.
    EXPECT_TRUE(source.Quiet());
    int wakes = 0;
    source.WakeWhenActive([&] { ++wakes; });
    QTest::qWait(300);
    EXPECT_EQ(wakes, 0);
    // Promptly, not on the source's once-a-second round.
    tone_.Play(server_->Address(), "qpm_test", {0.5f, 0.25f});
    EXPECT_TRUE(QTest::qWaitFor([&] { return wakes > 0; }, WakeMs));
    QTest::qWait(100);
    EXPECT_EQ(wakes, 1);
    EXPECT_FALSE(source.Quiet());
    ASSERT_TRUE(ReadsWithin(source, 0.5f, 0.25f, 2000));

    tone_.Stop();
    EXPECT_TRUE(QTest::qWaitFor(suspended, 3000)) << "the meter keeps the device awake";
    EXPECT_TRUE(ReadsWithin(source, 0.0f, 0.0f, 500));
    EXPECT_TRUE(Reads(source.Read(), 0.0f, 0.0f));
    EXPECT_TRUE(source.Quiet());
    source.WakeWhenActive([&] { ++wakes; });
    tone_.Play(server_->Address(), "qpm_test", {0.5f, 0.25f});
    EXPECT_TRUE(QTest::qWaitFor([&] { return wakes == 2; }, WakeMs));
}

TEST_F(PeakLevelSourceTest, ACallerWaitingForTheStreamIsWokenWhenItComesOnASleepingDevice) {
    if (OnPipeWire())
        GTEST_SKIP() << "PipeWire wakes a device suspended with suspend-sink for the next stream "
                        "linked to it, so no stream comes on a sleeping device";
    server_->Pactl({"suspend-sink", "qpm_test", "1"});
    PeakLevelSource& source = OpenSource();
    // Before the stream is there the source refuses and is quiet; the stream then comes on
    // a device that sleeps, which reads as silence: the caller has that to show. (A quick
    // server may have the stream there at the first read already; that read is the silence.)
    bool woken = false;
    if (!source.Read()) {
        ASSERT_TRUE(source.Quiet());
        source.WakeWhenActive([&] { woken = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return woken; }, 2000)) << "the caller waits for good";
        EXPECT_TRUE(Reads(source.Read(), 0.0f, 0.0f));
    }
    // Having shown that silence, the caller rests until the device wakes.
    EXPECT_TRUE(source.Quiet());
    woken = false;
    source.WakeWhenActive([&] { woken = true; });
    QTest::qWait(300);
    EXPECT_FALSE(woken);
}

TEST_F(PeakLevelSourceTest, RefusesWhileTheServerIsAwayAndComesBackWithIt) {
    server_->Stop();
    PeakLevelSource& source = OpenSource();
    EXPECT_TRUE(RefusesFor(source, 1200)) << "no server at start-up";

    // Back within 2 s is the source's part; the first frame then comes when the sink has one.
    // A caller that stopped reading while there was no server is woken when there is.
    EXPECT_TRUE(source.Quiet());
    bool woken = false;
    source.WakeWhenActive([&] { woken = true; });
    ASSERT_TRUE(server_->Start());
    EXPECT_TRUE(QTest::qWaitFor([&] { return woken; }, 2000)) << "the server came after us";
    EXPECT_TRUE(server_->HasRecordStream());
    EXPECT_TRUE(ReadsWithin(source, 0.0f, 0.0f, FirstFrameMs));

    server_->Stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !source.Read(); }, 500));
    EXPECT_TRUE(RefusesFor(source, 1200)) << "the server went away";

    ASSERT_TRUE(server_->Start());
    EXPECT_TRUE(QTest::qWaitFor([&] { return server_->HasRecordStream(); }, 2000))
        << "the server came back";
    EXPECT_TRUE(ReadsWithin(source, 0.0f, 0.0f, FirstFrameMs));
}

} // namespace
