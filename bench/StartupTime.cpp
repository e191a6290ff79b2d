// Start-up time of the program on the real stack: from the moment it is started to the
// first frame of its meter on the X screen, over several starts (bench/startup.sh starts
// the services, installs the program and runs this tool). Each start waits until the last
// one's meter has left the screen; the screen where the meter appears is grabbed every
// half millisecond, so the figures are late by at most that and one grab.
//
// usage: bench_startup --frame FRAME.png [--runs N] [--at X,Y] -- PROGRAM [ARGS]
// FRAME.png is the frame the meter draws at start (qpmctl render); it is looked for where the
// default placement puts it (its centre at 85 % of the screen) unless --at gives its top-left
// corner.

#include "ScreenProbe.h"

#include <optional>

namespace {

using namespace probe;

constexpr double kPollMs = 0.5;
constexpr double kGiveUpMs = 10000.0;

// Waits until the area shows (or, with `shown` false, no longer shows) the picture; the time
// it took, or nothing when it did not happen in time.
std::optional<double> WaitFor(Screen& screen, const QRect& area,
                              const std::vector<std::uint32_t>& picture, bool shown,
                              double startMs) {
    for (double now = NowMs(); now - startMs < kGiveUpMs; now = NowMs()) {
        if (Same(screen.Grab(area), picture) == shown)
            return now - startMs;
        SleepUntilMs(now + kPollMs);
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    QString frameFile;
    int runs = 20;
    std::optional<QPoint> at;
    CommandLine args(argc, argv);
    for (std::string a; args.Next(a);) {
        if (a == "--frame")
            frameFile = QString::fromLocal8Bit(args.Value());
        else if (a == "--runs")
            runs = std::clamp(std::atoi(args.Value()), 1, 1000);
        else if (a == "--at")
            at = args.Point();
        else
            Fail("unknown argument " + a);
    }
    const std::vector<char*> program = args.Program();
    if (frameFile.isEmpty() || program.empty())
        Fail("usage: bench_startup --frame FRAME.png [--runs N] [--at X,Y] -- PROGRAM [ARGS]");
    const QImage frame(frameFile);
    if (frame.isNull())
        Fail("cannot read " + frameFile.toStdString());

    Screen screen;
    const QPoint topLeft = at.value_or(
        QPoint(int(std::nearbyint(screen.Size().width() * 0.85)) - frame.width() / 2,
               int(std::nearbyint(screen.Size().height() * 0.85)) - frame.height() / 2));
    const QRect area(topLeft, frame.size());
    const auto picture = OverBlack(frame, frame.rect());

    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        if (!WaitFor(screen, area, picture, false, NowMs()))
            Fail("something else shows the meter's frame already");
        const double start = NowMs();
        const pid_t pid = StartProgram(program);
        const std::optional<double> shown = WaitFor(screen, area, picture, true, start);
        StopProgram(pid);
        if (!shown)
            Fail("the meter did not show within 10 s (see program.log)");
        times.push_back(*shown);
    }
    std::sort(times.begin(), times.end());
    std::printf("start to first frame over %d starts: median %.1f ms, p95 %.1f ms, max %.1f ms "
                "(min %.1f)\n",
                runs, Percentile(times, 50), Percentile(times, 95), times.back(), times.front());
    return 0;
}
