#include "PulsePeakSource.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>

#include <cstdint>

namespace quintar {

namespace {

// Peak frames per second: the meter's own update rate, so that each update finds about one
// fresh peak (an update that finds none keeps the last picture); each frame holds the highest
// sample of its 40 ms. Higher rates only make this program, the server and the device, whose
// latency follows ours, wake up more often.
constexpr std::uint32_t kPeakRateHz = 25;

// How long a connection may take to start streaming before it is made afresh; also the
// longest a returning server waits for us.
constexpr int kRetryIntervalMs = 1000;

// How often a connection that is being made is moved on while no readings come.
constexpr int kConnectingPumpMs = 100;

constexpr char kApplicationName[] = "Quintar Peak Meter";
constexpr char kStreamName[] = "Peak meter";

constexpr std::uint32_t kServerDefault = static_cast<std::uint32_t>(-1);

} // namespace

PulsePeakSource::PulsePeakSource() {
    retry_.setInterval(kRetryIntervalMs);
    // While there is no stream, the connection's steps are taken in here; a connection that
    // has not come to stream within the retry interval is made afresh.
    retry_.callOnTimeout([this] {
        Pump();
        if (Streaming()) {
            retry_.setInterval(kRetryIntervalMs);
        } else {
            retry_.setInterval(kConnectingPumpMs);
            if (!connecting_.isValid() || connecting_.hasExpired(kRetryIntervalMs))
                Connect();
        }
        // This pump may have brought the stream a waiting caller waits for: the watch on the
        // connection's files sees nothing of what was read here.
        AfterPump();
    });
    watchTimer_.setSingleShot(true);
    watchTimer_.callOnTimeout([this] {
        Pump();
        AfterPump();
    });
}

void PulsePeakSource::Open() {
    if (mainloop_)
        return;
    mainloop_.reset(pa_mainloop_new());
    if (!mainloop_)
        return;
    pa_mainloop_set_poll_func(mainloop_.get(), &PollCallback, this);
    Connect();
    Pump();
    retry_.start();
}

void PulsePeakSource::Pump() {
    // Bounded, so that a server that never stops talking cannot hold the caller.
    constexpr int kMaxDispatches = 256;
    for (int i = 0; mainloop_ && i < kMaxDispatches; ++i) {
        if (pa_mainloop_iterate(mainloop_.get(), 0, nullptr) <= 0)
            break;
    }
}

std::optional<StereoPeak> PulsePeakSource::Read() {
    if (wake_) {
        StopWatching();
        wake_ = nullptr;
    }
    Pump();
    if (!Streaming())
        return std::nullopt;
    streamed_ = true;
    if (pa_stream_is_suspended(stream_.get()) > 0) {
        peaks_.Clear(); // anything from before the pause is stale by the time it ends
        return StereoPeak{0.0f, 0.0f};
    }
    return peaks_.Take();
}

bool PulsePeakSource::Lost() const {
    return streamed_ && !Streaming();
}

bool PulsePeakSource::Quiet() const {
    return !Streaming() || pa_stream_is_suspended(stream_.get()) > 0;
}

void PulsePeakSource::WakeWhenActive(std::function<void()> wake) {
    wake_ = std::move(wake);
    restedStreaming_ = Streaming();
    AfterPump();
}

void PulsePeakSource::AfterPump() {
    if (!wake_)
        return;
    // The first stream, reached on a sleeping device, has silence to show that the caller
    // has not shown yet (after a loss, silence is what it shows already).
    const bool firstStream = !streamed_ && !restedStreaming_ && Streaming();
    if (Quiet() && !firstStream) {
        Watch();
        return;
    }
    StopWatching();
    const std::function<void()> wake = std::move(wake_);
    wake_ = nullptr;
    wake();
}

int PulsePeakSource::PollCallback(pollfd* files, unsigned long count, int timeoutMs, void* self) {
    auto* source = static_cast<PulsePeakSource*>(self);
    if (!source->learningPoll_)
        return ::poll(files, count, timeoutMs);
    source->polled_.assign(files, files + count);
    source->polledTimeoutMs_ = timeoutMs;
    for (unsigned long i = 0; i < count; ++i)
        files[i].revents = 0;
    return 0;
}

void PulsePeakSource::Watch() {
    StopWatching();
    if (!mainloop_)
        return;
    // One turn of the main loop whose poll only notes what it would wait for.
    learningPoll_ = true;
    polled_.clear();
    polledTimeoutMs_ = -1;
    if (pa_mainloop_prepare(mainloop_.get(), -1) >= 0 && pa_mainloop_poll(mainloop_.get()) >= 0)
        pa_mainloop_dispatch(mainloop_.get());
    learningPoll_ = false;
    if (!Quiet()) { // that turn may have moved things on
        AfterPump();
        return;
    }
    // Any stir on a file: stop watching, and pump from the event loop (not from inside the
    // notifier, which the pump may replace).
    const auto stirred = [this] {
        for (const auto& watcher : watchers_)
            watcher->setEnabled(false);
        watchTimer_.start(0);
    };
    for (const pollfd& file : polled_) {
        for (const auto& [events, type] : {std::pair{POLLIN, QSocketNotifier::Read},
                                           std::pair{POLLOUT, QSocketNotifier::Write}}) {
            if (!(file.events & events))
                continue;
            watchers_.push_back(std::make_unique<QSocketNotifier>(file.fd, type));
            QObject::connect(watchers_.back().get(), &QSocketNotifier::activated, stirred);
        }
    }
    if (polledTimeoutMs_ >= 0)
        watchTimer_.start(polledTimeoutMs_);
}

void PulsePeakSource::StopWatching() {
    watchTimer_.stop();
    watchers_.clear();
}

void PulsePeakSource::ContextStateCallback(pa_context*, void* self) {
    static_cast<PulsePeakSource*>(self)->OnContextStateChanged();
}

void PulsePeakSource::SourceInfoCallback(pa_context*, const pa_source_info* info, int, void* self) {
    if (info)
        static_cast<PulsePeakSource*>(self)->OnDefaultMonitor(*info);
}

void PulsePeakSource::ReadCallback(pa_stream*, std::size_t, void* self) {
    static_cast<PulsePeakSource*>(self)->OnReadable();
}

void PulsePeakSource::Connect() {
    connecting_.start();
    stream_.reset();
    context_.reset();
    peaks_.Clear();
    context_.reset(pa_context_new(pa_mainloop_get_api(mainloop_.get()), kApplicationName));
    if (!context_)
        return;
    pa_context_set_state_callback(context_.get(), &ContextStateCallback, this);
    // A failed attempt is simply made again on the timer. We only listen: starting a sound
    // server is not ours to do, least of all once a second.
    if (pa_context_connect(context_.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        context_.reset();
}

bool PulsePeakSource::Streaming() const {
    return stream_ && pa_stream_get_state(stream_.get()) == PA_STREAM_READY;
}

void PulsePeakSource::OnContextStateChanged() {
    if (pa_context_get_state(context_.get()) != PA_CONTEXT_READY)
        return;
    // The device's channel count decides the stream's, so ask for the device first.
    if (pa_operation* op = pa_context_get_source_info_by_name(context_.get(), "@DEFAULT_MONITOR@",
                                                              &SourceInfoCallback, this))
        pa_operation_unref(op);
}

void PulsePeakSource::OnDefaultMonitor(const pa_source_info& info) {
    // All of the device's channels in its own order, of which the accumulator takes the first
    // two by their index: a stream of fewer channels would be a mix of them where the server
    // remaps whatever the flags say (PipeWire does).
    const std::uint8_t channels = info.sample_spec.channels;
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32, kPeakRateHz, channels};

    stream_.reset(pa_stream_new(context_.get(), kStreamName, &spec, &info.channel_map));
    if (!stream_)
        return;
    peaks_ = PeakAccumulator(channels);
    pa_stream_set_read_callback(stream_.get(), &ReadCallback, this);

    // A fragment of one frame hands each peak over as soon as it is made.
    const pa_buffer_attr buffer{.maxlength = kServerDefault,
                                .tlength = kServerDefault,
                                .prebuf = kServerDefault,
                                .minreq = kServerDefault,
                                .fragsize = static_cast<std::uint32_t>(pa_frame_size(&spec))};
    // Peaks instead of samples, at our fragment's latency. The device stays free to
    // suspend when nothing plays, and the stream stays on it: were it moved when the device
    // goes, it could land on a microphone.
    const auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_PEAK_DETECT | PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_INHIBIT_AUTO_SUSPEND |
        PA_STREAM_DONT_MOVE | PA_STREAM_NO_REMAP_CHANNELS);
    if (pa_stream_connect_record(stream_.get(), info.name, &buffer, flags) < 0)
        stream_.reset();
}

void PulsePeakSource::OnReadable() {
    const void* data = nullptr;
    std::size_t bytes = 0;
    // An empty buffer gives no length and must not be dropped; a hole gives a length but no
    // data, and is dropped unread.
    while (pa_stream_peek(stream_.get(), &data, &bytes) == 0 && bytes > 0) {
        if (data)
            peaks_.Add({static_cast<const std::byte*>(data), bytes});
        pa_stream_drop(stream_.get());
    }
}

} // namespace quintar
