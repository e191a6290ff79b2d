#pragma once

#include "PeakAccumulator.h"
#include "PeakLevelSource.h"
#include "PulseHandles.h"

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <cstddef>
#include <functional>
#include <memory>
#include <poll.h>
#include <vector>

struct pa_source_info;

namespace quintar {

// The peak meter on a server that speaks PulseAudio's protocol: a record stream on the
// default sink's monitor that the server itself reduces to one peak per channel at a low
// rate. libpulse's own main loop is run by the readings, without blocking, on the caller's
// thread: what arrived since the last reading is taken in then, so the program wakes up for
// its meter updates only, not once more for each peak.
//
// Until the stream runs (no server yet, server gone, device gone), readings refuse and the
// whole connection is made afresh every second.
//
// While the source is quiet and its caller waits to be woken, the main loop's files and
// timeout are watched on the caller's event loop instead, so that a sleeping device costs
// nothing until it wakes.
class PulsePeakSource final : public PeakLevelSource {
public:
    PulsePeakSource();

    void Open() override;
    std::optional<StereoPeak> Read() override;
    bool Lost() const override;
    bool Quiet() const override;
    void WakeWhenActive(std::function<void()> wake) override;

private:
    static void ContextStateCallback(pa_context* context, void* self);
    static void SourceInfoCallback(pa_context* context, const pa_source_info* info, int eol,
                                   void* self);
    static void ReadCallback(pa_stream* stream, std::size_t bytes, void* self);
    static int PollCallback(pollfd* files, unsigned long count, int timeoutMs, void* self);

    void Pump(); // handles whatever libpulse has pending, without waiting
    void Connect();
    bool Streaming() const;
    void OnContextStateChanged();
    void OnDefaultMonitor(const pa_source_info& info);
    void OnReadable();
    void AfterPump(); // wakes the caller, or watches on, while it waits
    void Watch();     // the main loop's files and timeout, on the caller's event loop
    void StopWatching();

    QTimer retry_;
    QElapsedTimer connecting_; // since the last attempt began
    pulse::MainloopPtr mainloop_;
    pulse::ContextPtr context_;
    pulse::StreamPtr stream_;
    PeakAccumulator peaks_;
    bool streamed_ = false; // a stream has run since the source was opened

    std::function<void()> wake_; // set while the caller waits
    // Whether the source was streaming when the caller began to wait: a first stream that
    // comes while the device sleeps has a reading (silence) the caller has not shown yet.
    bool restedStreaming_ = false;
    bool learningPoll_ = false; // the main loop's next poll only tells what it waits for
    std::vector<pollfd> polled_;
    int polledTimeoutMs_ = -1;
    QTimer watchTimer_; // the main loop's timeout, then the pump after a file stirred
    std::vector<std::unique_ptr<QSocketNotifier>> watchers_;
};

} // namespace quintar
