/*
 * Deleters that let std::unique_ptr own libpulse's main loop, context and stream handles.
 */
#include "PulseHandles.h"

#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>

namespace quintar::pulse {

void MainloopDeleter::operator()(pa_mainloop* mainloop) const noexcept {
    pa_mainloop_free(mainloop);
}

void ContextDeleter::operator()(pa_context* context) const noexcept {
    // Disconnecting changes the context's state, so the callback is cleared first, or it would
    // reach an owner that is being destroyed.
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
}

void StreamDeleter::operator()(pa_stream* stream) const noexcept {
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

} // namespace quintar::pulse
