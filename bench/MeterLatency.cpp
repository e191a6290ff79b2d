// Latency of the meter on the real stack: from the first sample of a tone after silence, as
// the sound server plays it, to the first frame on the X screen that shows a level, for the
// program as it runs (bench/latency.sh starts the services and this tool).
//
// One playback stream into the default sink runs the whole time, silence with tone bursts
// whose onsets fall at random phases of the peak stream's 40 ms windows. For each onset the
// stream's timing tells when its first sample plays; the screen over the low end of the bars
// is grabbed every millisecond until it no longer shows the resting meter. The program is
// started afresh every few onsets: within one run its ticks keep one phase to its peak
// stream's windows, so only many runs sample that phase as a user meets it. The tool also
// listens to a peak stream configured as the program's, which shows when a peak reaches a
// client, and so what the program itself adds.
//
// With --sleep the player stops before each burst until the device sleeps (the sound server
// must suspend idle devices), so that each burst wakes the device and the meter's resting
// timer.
//
// usage: bench_meter_latency --rest REST.png --tone TONE.png [--level A] [--onsets N]
//            [--per-run K] [--latency-ms T] [--sleep] [--csv FILE] [--at X,Y] -- PROGRAM [ARGS]
// REST.png and TONE.png are the frames the meter draws at level 0 and at the tone's level
// (qpmctl render); the meter is looked for where the default placement puts it (its centre
// at 85 % of the screen) unless --at gives its top-left corner. --latency-ms is the player's
// buffer (20 ms: the sink then renders in blocks of about 5 ms).

#include "ScreenProbe.h"

#include <pulse/pulseaudio.h>

#include <numeric>
#include <optional>
#include <random>

namespace {

using namespace probe;

constexpr int kRate = 48000;
constexpr double kToneHz = 1000.0;
constexpr double kToneMinMs = 200.0, kToneMaxMs = 300.0;
constexpr double kGapMinMs = 400.0, kGapMaxMs = 600.0;
constexpr double kPollMs = 1.0;
constexpr double kGiveUpMs = 600.0;    // a level not shown by then counts as a miss
constexpr double kPeakPeriodMs = 40.0; // the peak stream's window and the program's tick
constexpr std::uint32_t kPeakRateHz = 25;

double Mean(const std::vector<double>& v) {
    return v.empty() ? NAN : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}

double Wrap(double v, double period) {
    const double r = std::fmod(v, period);
    return r < 0 ? r + period : r;
}

// ---- The sound server -----------------------------------------------------------------

struct Burst {
    std::uint64_t on = 0, off = 0; // frames of the playback stream
};

// The player of silence and tone bursts into the default sink, and a listener to the
// default monitor's peaks at the program's rate and fragment. Its callbacks run on the
// threaded main loop; everything else takes the loop's lock.
class Sound {
public:
    Sound(std::vector<Burst> bursts, float amplitude, double latencyMs)
        : bursts_(std::move(bursts)), amplitude_(amplitude) {
        loop_ = pa_threaded_mainloop_new();
        context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "meter latency bench");
        pa_context_set_state_callback(context_, &Signal, this);
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            Fail("no sound server");
        pa_threaded_mainloop_lock(loop_);
        pa_threaded_mainloop_start(loop_);
        WaitFor([&] { return pa_context_get_state(context_) == PA_CONTEXT_READY; }, "context");

        const pa_sample_spec play{PA_SAMPLE_FLOAT32NE, kRate, 2};
        player_ = pa_stream_new(context_, "tone bursts", &play, nullptr);
        pa_stream_set_state_callback(player_, &Signal, this);
        pa_stream_set_write_callback(player_, &WriteCallback, this);
        pa_stream_set_underflow_callback(player_, &UnderflowCallback, this);
        const auto playAttr =
            pa_buffer_attr{.maxlength = std::uint32_t(-1),
                           .tlength = static_cast<std::uint32_t>(
                               pa_usec_to_bytes(static_cast<pa_usec_t>(latencyMs * 1000.0), &play)),
                           .prebuf = std::uint32_t(-1),
                           .minreq = std::uint32_t(-1),
                           .fragsize = std::uint32_t(-1)};
        const auto playFlags = static_cast<pa_stream_flags_t>(
            PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
        if (pa_stream_connect_playback(player_, nullptr, &playAttr, playFlags, nullptr, nullptr) <
            0)
            Fail("cannot play");

        const pa_sample_spec peaks{PA_SAMPLE_FLOAT32NE, kPeakRateHz, 2};
        listener_ = pa_stream_new(context_, "peaks", &peaks, nullptr);
        pa_stream_set_state_callback(listener_, &Signal, this);
        pa_stream_set_read_callback(listener_, &ReadCallback, this);
        const auto peakAttr = pa_buffer_attr{.maxlength = std::uint32_t(-1),
                                             .tlength = std::uint32_t(-1),
                                             .prebuf = std::uint32_t(-1),
                                             .minreq = std::uint32_t(-1),
                                             .fragsize = std::uint32_t(pa_frame_size(&peaks))};
        const auto peakFlags = static_cast<pa_stream_flags_t>(
            PA_STREAM_PEAK_DETECT | PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE |
            PA_STREAM_DONT_INHIBIT_AUTO_SUSPEND);
        if (pa_stream_connect_record(listener_, "@DEFAULT_MONITOR@", &peakAttr, peakFlags) < 0)
            Fail("cannot listen");
        WaitFor(
            [&] {
                return pa_stream_get_state(player_) == PA_STREAM_READY &&
                       pa_stream_get_state(listener_) == PA_STREAM_READY;
            },
            "streams");
        pa_threaded_mainloop_unlock(loop_);
    }

    ~Sound() {
        pa_threaded_mainloop_lock(loop_);
        pa_stream_disconnect(player_);
        pa_stream_disconnect(listener_);
        pa_stream_unref(player_);
        pa_stream_unref(listener_);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        pa_threaded_mainloop_unlock(loop_);
        pa_threaded_mainloop_stop(loop_);
        pa_threaded_mainloop_free(loop_);
    }
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    struct Clock {
        double zeroMs; // the monotonic time at which the stream's frame 0 played
        double sinkMs; // how long the sink holds a sample before it plays it
        unsigned underflows;
    };

    // The stream's position against the monotonic clock, from fresh timing.
    std::optional<Clock> Now() {
        pa_threaded_mainloop_lock(loop_);
        Await(pa_stream_update_timing_info(player_, &Done, this));
        pa_usec_t played = 0;
        const pa_timing_info* info = pa_stream_get_timing_info(player_);
        std::optional<Clock> clock;
        if (info && info->playing && pa_stream_get_time(player_, &played) == 0)
            clock =
                Clock{NowMs() - double(played) / 1e3, double(info->sink_usec) / 1e3, underflows_};
        pa_threaded_mainloop_unlock(loop_);
        return clock;
    }

    // Stops playing, so that the device can go to sleep.
    void Pause() {
        pa_threaded_mainloop_lock(loop_);
        Await(pa_stream_cork(player_, 1, &Done, this));
        pa_threaded_mainloop_unlock(loop_);
    }

    bool Asleep() {
        pa_threaded_mainloop_lock(loop_);
        const bool asleep = pa_stream_is_suspended(listener_) == 1;
        pa_threaded_mainloop_unlock(loop_);
        return asleep;
    }

    // Plays a burst of this many frames at once after a pause, and returns the stream frame
    // it starts at. A flush puts the write index back to the read index, where the burst
    // goes.
    std::uint64_t PlayBurst(std::uint64_t frames) {
        pa_threaded_mainloop_lock(loop_);
        toneLeft_ = frames;
        tonePlayed_ = 0;
        Await(pa_stream_flush(player_, &Done, this));
        Await(pa_stream_update_timing_info(player_, &Done, this));
        const pa_timing_info* info = pa_stream_get_timing_info(player_);
        if (!info || info->read_index_corrupt)
            Fail("no read index after the flush");
        const auto on = std::uint64_t(info->read_index) / (2 * sizeof(float));
        Await(pa_stream_cork(player_, 0, &Done, this));
        pa_threaded_mainloop_unlock(loop_);
        return on;
    }

    unsigned Underflows() {
        pa_threaded_mainloop_lock(loop_);
        const unsigned n = underflows_;
        pa_threaded_mainloop_unlock(loop_);
        return n;
    }

    // Monotonic times at which the listener's peaks rose to the tone, and fell to silence.
    std::pair<std::vector<double>, std::vector<double>> PeakEdges() {
        pa_threaded_mainloop_lock(loop_);
        auto edges = std::pair{rises_, falls_};
        pa_threaded_mainloop_unlock(loop_);
        return edges;
    }

private:
    template <typename Ready> void WaitFor(Ready ready, const char* what) {
        while (!ready()) {
            if (pa_context_get_state(context_) == PA_CONTEXT_FAILED ||
                (player_ && pa_stream_get_state(player_) == PA_STREAM_FAILED) ||
                (listener_ && pa_stream_get_state(listener_) == PA_STREAM_FAILED))
                Fail(std::string("the sound server refused the ") + what);
            pa_threaded_mainloop_wait(loop_);
        }
    }

    // Waits, with the lock held, for an operation to end.
    void Await(pa_operation* op) {
        if (!op)
            Fail("the sound server refused an operation");
        while (pa_operation_get_state(op) == PA_OPERATION_RUNNING)
            pa_threaded_mainloop_wait(loop_);
        pa_operation_unref(op);
    }
    static void Done(pa_stream*, int, void* self) {
        pa_threaded_mainloop_signal(static_cast<Sound*>(self)->loop_, 0);
    }

    static void Signal(pa_context*, void* self) {
        pa_threaded_mainloop_signal(static_cast<Sound*>(self)->loop_, 0);
    }
    static void Signal(pa_stream*, void* self) {
        pa_threaded_mainloop_signal(static_cast<Sound*>(self)->loop_, 0);
    }
    static void UnderflowCallback(pa_stream*, void* self) {
        ++static_cast<Sound*>(self)->underflows_;
    }

    static void WriteCallback(pa_stream* s, std::size_t bytes, void* p) {
        auto* self = static_cast<Sound*>(p);
        void* data = nullptr;
        if (pa_stream_begin_write(s, &data, &bytes) < 0 || !data)
            return;
        const std::size_t frames = bytes / (2 * sizeof(float));
        auto* out = static_cast<float*>(data);
        for (std::size_t i = 0; i < frames; ++i, ++self->written_) {
            const std::uint64_t n = self->written_;
            while (self->next_ < self->bursts_.size() && self->bursts_[self->next_].off <= n)
                ++self->next_;
            // A cosine: the very first sample is a crest.
            const auto tone = [&](std::uint64_t at) {
                const double t = double(at) / kRate;
                return self->amplitude_ * static_cast<float>(std::cos(2.0 * M_PI * kToneHz * t));
            };
            float v = 0.0f;
            if (self->toneLeft_ > 0) {
                v = tone(self->tonePlayed_++);
                --self->toneLeft_;
            } else if (self->next_ < self->bursts_.size() && self->bursts_[self->next_].on <= n) {
                v = tone(n - self->bursts_[self->next_].on);
            }
            out[2 * i] = out[2 * i + 1] = v;
        }
        pa_stream_write(s, data, frames * 2 * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE);
    }

    static void ReadCallback(pa_stream* s, std::size_t, void* p) {
        auto* self = static_cast<Sound*>(p);
        const double now = NowMs();
        const void* data = nullptr;
        std::size_t bytes = 0;
        while (pa_stream_peek(s, &data, &bytes) == 0 && bytes > 0) {
            if (data) {
                const auto* f = static_cast<const float*>(data);
                for (std::size_t i = 0; i + 1 < bytes / sizeof(float); i += 2) {
                    const bool loud = std::max(f[i], f[i + 1]) >= self->amplitude_ / 2;
                    if (loud && !self->loud_)
                        self->rises_.push_back(now);
                    if (!loud && self->loud_)
                        self->falls_.push_back(now);
                    self->loud_ = loud;
                }
            }
            pa_stream_drop(s);
        }
    }

    std::vector<Burst> bursts_;
    float amplitude_;
    std::size_t next_ = 0;
    std::uint64_t written_ = 0;
    std::uint64_t toneLeft_ = 0, tonePlayed_ = 0; // a burst after a pause
    unsigned underflows_ = 0;
    bool loud_ = false;
    std::vector<double> rises_, falls_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* player_ = nullptr;
    pa_stream* listener_ = nullptr;
};

// ---- Fitting --------------------------------------------------------------------------

// The latency of onsets at phases p (ms, modulo the period) of a grid of windows is a
// sawtooth: the rest of the window the onset falls into, (theta - p) mod period, plus a
// constant, the time from the window's end on. The fit finds the grid's phase theta where
// what the sawtooth leaves (least absolute deviations, so that one late tick does not pull
// it) is flattest; the onsets' phases pin theta down only to the gap between two of them,
// so it takes the middle of that gap and gives its half-width as the constant's uncertainty.
struct Fit {
    double constant = NAN, uncertainty = NAN, spread = NAN;
    std::vector<double> fill; // each onset's wait for its window to end
};

Fit FitWindows(const std::vector<double>& phase, const std::vector<double>& latency) {
    constexpr double kStep = 0.05;
    constexpr int kSteps = int(kPeakPeriodMs / kStep);
    const auto evaluate = [&](double theta) {
        Fit f;
        std::vector<double> rest;
        for (std::size_t i = 0; i < phase.size(); ++i) {
            f.fill.push_back(Wrap(theta - phase[i], kPeakPeriodMs));
            rest.push_back(latency[i] - f.fill.back());
        }
        std::vector<double> sorted = rest;
        std::sort(sorted.begin(), sorted.end());
        f.constant = Percentile(sorted, 50);
        f.spread = 0;
        for (double r : rest)
            f.spread += std::abs(r - f.constant) / double(rest.size());
        return f;
    };
    std::vector<double> cost(kSteps);
    for (int k = 0; k < kSteps; ++k)
        cost[std::size_t(k)] = evaluate(k * kStep).spread;
    const double best = *std::min_element(cost.begin(), cost.end());
    // The longest run of (nearly) best phases, around the circle.
    int bestStart = 0, bestLength = 0;
    for (int start = 0; start < kSteps; ++start) {
        if (cost[std::size_t(start)] > best + 0.01 ||
            cost[std::size_t((start + kSteps - 1) % kSteps)] <= best + 0.01)
            continue;
        int length = 0;
        while (length < kSteps && cost[std::size_t((start + length) % kSteps)] <= best + 0.01)
            ++length;
        if (length > bestLength) {
            bestStart = start;
            bestLength = length;
        }
    }
    if (bestLength == 0) // every phase fits as well: nothing to tell them apart
        bestLength = kSteps;
    Fit f = evaluate(Wrap((bestStart + (bestLength - 1) / 2.0) * kStep, kPeakPeriodMs));
    f.uncertainty = bestLength * kStep / 2;
    return f;
}

struct Sample {
    int run;
    double onMs, offMs, rise, fall, sinkMs;
    double peakRise = NAN, peakFall = NAN; // the listener's peaks, from the same onset
};

void PrintStats(const char* what, std::vector<double> v) {
    std::sort(v.begin(), v.end());
    std::printf("%s: median %.1f ms, p95 %.1f ms, max %.1f ms (min %.1f, mean %.1f)\n", what,
                Percentile(v, 50), Percentile(v, 95), v.back(), v.front(), Mean(v));
}

} // namespace

int main(int argc, char** argv) {
    QString restFile, toneFile, csvFile;
    float amplitude = 0.8f;
    int onsets = 200, perRun = 10;
    double latencyMs = 20.0;
    bool wake = false;
    std::optional<QPoint> at;
    CommandLine args(argc, argv);
    for (std::string a; args.Next(a);) {
        if (a == "--rest")
            restFile = args.Value();
        else if (a == "--tone")
            toneFile = args.Value();
        else if (a == "--level")
            amplitude = std::strtof(args.Value(), nullptr);
        else if (a == "--onsets")
            onsets = std::atoi(args.Value());
        else if (a == "--per-run")
            perRun = std::atoi(args.Value());
        else if (a == "--latency-ms")
            latencyMs = std::strtod(args.Value(), nullptr);
        else if (a == "--csv")
            csvFile = args.Value();
        else if (a == "--sleep")
            wake = true;
        else if (a == "--at")
            at = args.Point();
        else
            Fail("unknown argument " + a);
    }
    const std::vector<char*> program = args.Program();
    if (restFile.isEmpty() || toneFile.isEmpty() || program.empty() || onsets < 1 || perRun < 1)
        Fail("usage: bench_meter_latency --rest REST.png --tone TONE.png [--level A] "
             "[--onsets N] [--per-run K] [--latency-ms T] [--sleep] [--csv FILE] [--at X,Y] -- "
             "PROGRAM");

    // The frames, and the part of them to watch: where the bars' low ends differ between
    // rest and tone (the bars grow from the left).
    const QImage rest(restFile), tone(toneFile);
    if (rest.isNull() || tone.isNull() || rest.size() != tone.size())
        Fail("cannot read the two frames");
    const auto restAll = OverBlack(rest, rest.rect()), toneAll = OverBlack(tone, tone.rect());
    QRect bars;
    for (int y = 0; y < rest.height(); ++y)
        for (int x = 0; x < rest.width(); ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(rest.width()) + std::size_t(x);
            if (!Same({restAll[i]}, {toneAll[i]}))
                bars |= QRect(x, y, 1, 1);
        }
    if (bars.isEmpty())
        Fail("the two frames do not differ");
    const QRect watched(bars.topLeft(), QSize(std::min(bars.width(), 32), bars.height()));
    const auto restWatched = OverBlack(rest, watched);

    Screen screen;
    const QPoint topLeft =
        at.value_or(QPoint(int(std::nearbyint(screen.Size().width() * 0.85)) - rest.width() / 2,
                           int(std::nearbyint(screen.Size().height() * 0.85)) - rest.height() / 2));
    const QRect meterArea(topLeft, rest.size());
    const QRect watchedArea = watched.translated(topLeft);

    // Bursts at random phases: their gaps and lengths are random to the sample.
    std::mt19937_64 random(std::random_device{}());
    const auto frames = [](double ms) { return std::uint64_t(ms * kRate / 1000); };
    std::uniform_int_distribution<std::uint64_t> gap(frames(kGapMinMs), frames(kGapMaxMs)),
        length(frames(kToneMinMs), frames(kToneMaxMs));
    std::vector<Burst> bursts;
    std::uint64_t frame = kRate; // a second of silence first
    for (int i = 0; !wake && i < onsets * 4 + 40; ++i) {
        Burst b;
        b.on = frame + gap(random);
        b.off = b.on + length(random);
        frame = b.off;
        bursts.push_back(b);
    }
    const auto frameMs = [](std::uint64_t f) { return double(f) * 1000.0 / kRate; };

    Sound sound(bursts, amplitude, latencyMs);
    std::vector<Sample> samples;
    std::vector<double> grabMs, wakeMs;
    int run = 0, inRun = 0, notAtRest = 0, underran = 0, missed = 0;
    pid_t pid = 0;
    const auto startProgramAtRest = [&] {
        if (pid != 0)
            return;
        pid = StartProgram(program);
        ++run;
        inRun = 0;
        const double until = NowMs() + 20000;
        while (!Same(screen.Grab(meterArea), restAll)) {
            if (NowMs() > until)
                Fail("the meter did not show at rest at " + std::to_string(topLeft.x()) + "," +
                     std::to_string(topLeft.y()) + " (see program.log)");
            SleepUntilMs(NowMs() + 20);
        }
    };
    const auto clockNow = [&] {
        std::optional<Sound::Clock> clock;
        for (int i = 0; !clock && i < 100; ++i)
            if (!(clock = sound.Now()))
                SleepUntilMs(NowMs() + 20);
        if (!clock)
            Fail("the playback stream has no timing");
        return *clock;
    };
    // Grabs every millisecond until the meter is (or is not) at rest; the time of the grab
    // that saw it, or NaN when the limit passed first.
    const auto pollUntil = [&](bool wantRest, double from, double limit) -> double {
        for (double next = from;; next += kPollMs) {
            SleepUntilMs(next);
            const double sent = NowMs();
            const bool atRest = Same(screen.Grab(watchedArea), restWatched);
            grabMs.push_back(NowMs() - sent);
            if (atRest == wantRest)
                return sent;
            if (sent > limit)
                return NAN;
        }
    };
    const auto record = [&](double on, double off, double shown, double cleared,
                            const Sound::Clock& clock) {
        if (sound.Underflows() != clock.underflows) {
            ++underran; // the stream's clock slipped: its timing is not to be trusted
            return;
        }
        if (std::isnan(shown))
            ++missed;
        samples.push_back(Sample{run, on, off, std::isnan(shown) ? INFINITY : shown - on,
                                 std::isnan(cleared) ? INFINITY : cleared - off, clock.sinkMs});
        if (++inRun >= perRun) {
            StopProgram(pid);
            pid = 0;
        }
    };

    if (wake) {
        // Each burst wakes the device, and the meter, from sleep.
        std::uniform_real_distribution<double> asleepFor(100, 600);
        while (int(samples.size()) < onsets) {
            startProgramAtRest();
            sound.Pause();
            const double until = NowMs() + 10000;
            while (!sound.Asleep()) {
                if (NowMs() > until)
                    Fail("the device does not go to sleep (module-suspend-on-idle?)");
                SleepUntilMs(NowMs() + 10);
            }
            SleepUntilMs(NowMs() + asleepFor(random)); // the meter's timer comes to rest
            if (!Same(screen.Grab(watchedArea), restWatched)) {
                ++notAtRest;
                continue;
            }
            const std::uint64_t tone = length(random);
            const double start = NowMs();
            const std::uint64_t onFrame = sound.PlayBurst(tone);
            const double shown = pollUntil(false, start, start + 2 * kGiveUpMs);
            const Sound::Clock clock = clockNow();
            const double on = clock.zeroMs + frameMs(onFrame), off = on + frameMs(tone);
            wakeMs.push_back(on - start);
            const double cleared = pollUntil(true, std::max(off - 20, NowMs()), off + kGiveUpMs);
            record(on, off, shown, cleared, clock);
        }
    } else {
        std::optional<Sound::Clock> clock;
        for (const Burst& b : bursts) {
            if (int(samples.size()) >= onsets)
                break;
            startProgramAtRest();
            if (!clock)
                clock = clockNow();
            if (clock->zeroMs + frameMs(b.on) < NowMs() + 150)
                continue; // too close: the next one
            SleepUntilMs(clock->zeroMs + frameMs(b.on) - 80);
            clock = clockNow(); // fresh, just before the onset
            const double on = clock->zeroMs + frameMs(b.on), off = clock->zeroMs + frameMs(b.off);
            if (!Same(screen.Grab(watchedArea), restWatched)) {
                ++notAtRest; // it cannot show the onset
                continue;
            }
            // From a little before the onset, in case the meter is early.
            const double shown = pollUntil(false, on - 20, on + kGiveUpMs);
            const double cleared = pollUntil(true, std::max(off - 20, NowMs()), off + kGiveUpMs);
            const std::size_t before = samples.size();
            record(on, off, shown, cleared, *clock);
            if (samples.size() == before)
                clock.reset();
        }
    }
    if (pid != 0)
        StopProgram(pid);
    if (samples.empty())
        Fail("no onset measured");

    // The listener's peaks for the same bursts.
    const auto [peakRises, peakFalls] = sound.PeakEdges();
    for (Sample& s : samples) {
        for (double t : peakRises)
            if (t > s.onMs - 50 && t < s.offMs) {
                s.peakRise = t - s.onMs;
                break;
            }
        for (double t : peakFalls)
            if (t > s.offMs - 50 && t < s.offMs + kGapMinMs) {
                s.peakFall = t - s.offMs;
                break;
            }
    }

    if (!csvFile.isEmpty()) {
        if (FILE* f = std::fopen(csvFile.toLocal8Bit().constData(), "w")) {
            std::fprintf(f, "run,onset_ms,end_ms,shown_ms,cleared_ms,peak_rise_ms,peak_fall_ms,"
                            "sink_latency_ms\n");
            for (const Sample& s : samples)
                std::fprintf(f, "%d,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f\n", s.run, s.onMs, s.offMs,
                             s.rise, s.fall, s.peakRise, s.peakFall, s.sinkMs);
            std::fclose(f);
        }
    }

    std::vector<double> rise, fall, sink, peakRise;
    for (const Sample& s : samples) {
        rise.push_back(s.rise);
        fall.push_back(s.fall);
        sink.push_back(s.sinkMs);
        if (!std::isnan(s.peakRise))
            peakRise.push_back(s.peakRise);
    }
    std::printf("%zu onsets in %d runs of the program (%d not shown within %.0f ms; left out: %d "
                "with the meter not at rest before, %d with the player run dry)\n",
                samples.size(), run, missed, kGiveUpMs, notAtRest, underran);
    PrintStats("tone onset -> meter shows it", rise);
    PrintStats("tone end -> meter at rest", fall);
    if (!peakRise.empty())
        PrintStats("tone onset -> a 25 Hz peak stream delivers it", peakRise);
    if (wake) {
        // The meter's ticks start afresh with every wake: no grid to fit.
        PrintStats("the player's start -> its first sample plays (the device waking)", wakeMs);
        return 0;
    }

    // Where an onset's time goes. The peaks of the window holding the onset show on the
    // first tick after they arrive; the meter rests on the first tick after the first
    // window of silence only, one window after the one holding the tone's end. Both follow
    // the sawtooth of the same grid, so the ends (less a window) help fit it. The listener
    // runs through all runs on one grid; the program's grid and its ticks keep their phase
    // within a run.
    const auto fitOf = [&](int onlyRun, bool listener) {
        std::vector<double> phase, latency;
        for (const Sample& s : samples) {
            if (onlyRun != 0 && s.run != onlyRun)
                continue;
            const double up = listener ? s.peakRise : s.rise;
            const double down = listener ? s.peakFall : s.fall;
            if (std::isfinite(up)) {
                phase.push_back(Wrap(s.onMs, kPeakPeriodMs));
                latency.push_back(up);
            }
            if (std::isfinite(down)) {
                phase.push_back(Wrap(s.offMs, kPeakPeriodMs));
                latency.push_back(down - kPeakPeriodMs);
            }
        }
        return phase.size() < 8 ? Fit{} : FitWindows(phase, latency);
    };
    const Fit peakFit = fitOf(0, true);
    std::printf("\nwhere the time goes (fits of the 40 ms window sawtooth):\n");
    std::printf("  waiting for the peak window to end: mean %.1f ms (0-40)\n", Mean(peakFit.fill));
    const double block = *std::max_element(sink.begin(), sink.end());
    std::printf("  window end -> peak at a client: %.1f ms (+-%.1f, spread %.1f ms); the sink "
                "renders up to %.1f ms (its largest latency seen) before it plays, and how much "
                "before depends on where a window ends in its blocks\n",
                peakFit.constant, peakFit.uncertainty, peakFit.spread, block);
    std::printf("  per run, window end -> on screen, and the tick wait and drawing it implies "
                "(to within +-%.1f ms, as the program's windows end elsewhere in those "
                "blocks):\n",
                block);
    std::vector<double> ticks;
    for (int r = 1; r <= run; ++r) {
        const Fit f = fitOf(r, false);
        if (std::isnan(f.constant))
            continue;
        ticks.push_back(f.constant - peakFit.constant);
        std::printf("    run %2d: %5.1f ms (+-%.1f, spread %.1f ms) -> %5.1f ms\n", r, f.constant,
                    f.uncertainty, f.spread, ticks.back());
    }
    if (!ticks.empty())
        std::printf("  tick wait and drawing over runs: mean %.1f ms, min %.1f, max %.1f\n",
                    Mean(ticks), *std::min_element(ticks.begin(), ticks.end()),
                    *std::max_element(ticks.begin(), ticks.end()));
    std::sort(grabMs.begin(), grabMs.end());
    std::printf("  measuring: a grab of %dx%d pixels every %.0f ms, median %.3f ms, p95 %.3f "
                "ms each\n",
                watched.width(), watched.height(), kPollMs, Percentile(grabMs, 50),
                Percentile(grabMs, 95));
    return 0;
}
