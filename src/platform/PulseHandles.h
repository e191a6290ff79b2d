#pragma once

#include <memory>

struct pa_mainloop;
struct pa_context;
struct pa_stream;

namespace quintar::pulse {

// Owners of libpulse's handles. Releasing a context or a stream first clears its callback,
// so that nothing calls back into an owner that is letting go of it, then disconnects it.
// A main loop must outlive the contexts made on it.

struct MainloopDeleter {
    void operator()(pa_mainloop* mainloop) const noexcept;
};
struct ContextDeleter {
    void operator()(pa_context* context) const noexcept;
};
struct StreamDeleter {
    void operator()(pa_stream* stream) const noexcept;
};

using MainloopPtr = std::unique_ptr<pa_mainloop, MainloopDeleter>;
using ContextPtr = std::unique_ptr<pa_context, ContextDeleter>;
using StreamPtr = std::unique_ptr<pa_stream, StreamDeleter>;

} // namespace quintar::pulse
