#include "PulsePeakSource.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>

#include <algorithm>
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
            return;
        }
        retry_.setInterval(kConnectingPumpMs);
        if (!connecting_.isValid() || connecting_.hasExpired(kRetryIntervalMs))
            Connect();
    });
}

void PulsePeakSource::Open() {
    if (mainloop_)
        return;
    mainloop_.reset(pa_mainloop_new());
    if (!mainloop_)
        return;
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
    Pump();
    if (!Streaming())
        return std::nullopt;
    if (pa_stream_is_suspended(stream_.get()) > 0) {
        peaks_.Clear(); // anything from before the pause is stale by the time it ends
        return StereoPeak{0.0f, 0.0f};
    }
    return peaks_.Take();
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
    // The device's first one or two channels, taken by their index as they are.
    const auto channels = static_cast<std::uint8_t>(std::min<int>(info.sample_spec.channels, 2));
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32, kPeakRateHz, channels};
    pa_channel_map map{};
    map.channels = channels;
    std::copy_n(info.channel_map.map, channels, map.map);

    stream_.reset(pa_stream_new(context_.get(), kStreamName, &spec, &map));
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
