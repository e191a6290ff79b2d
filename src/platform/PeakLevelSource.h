#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace quintar {

// One reading of the playback device's peak meter, each level 0.0 to 1.0.
struct StereoPeak {
    float Left;
    float Right;
};

// The peak levels of the default playback device. Opened once at start-up; the device is
// the one that is the default when the source connects to it, and it stays on that device
// while the device exists. When the sound server or the device goes, readings refuse until
// the source has connected again by itself. Opening and reading happen on the GUI thread.
// Nothing here throws, reports or logs a failure.
class PeakLevelSource {
public:
    virtual ~PeakLevelSource() = default;

    // Starts listening; the connection is made in the background. Later calls do nothing.
    virtual void Open() = 0;

    // The highest peak per channel since the last reading: channels 0 and 1 as left and
    // right, a single channel on both sides. Nothing when there is no reading to give (no
    // sound server, no device, no new data since the last reading): the caller then skips
    // its update. A suspended device reads as silence.
    virtual std::optional<StereoPeak> Read() = 0;

    // True while readings refuse because the device the source was reading from went (with
    // the sound server or on its own) and no other has been reached yet: what played before
    // is no longer playing.
    virtual bool Lost() const { return false; }

    // True while readings stay as they are until the source says otherwise: refused while
    // it has no stream, silence while the device sleeps. The caller may then stop reading
    // and wait for WakeWhenActive's call.
    virtual bool Quiet() const { return false; }
    // Calls `wake` once, from the event loop, as soon as the source is no longer quiet (at
    // once when it is not), or when its first stream is reached on a sleeping device, whose
    // silence has not been read yet. Reading again cancels the call.
    virtual void WakeWhenActive(std::function<void()> wake) { wake(); }
};

// The platform's source (on Linux, the sound server's monitor of the default sink).
std::unique_ptr<PeakLevelSource> CreatePeakLevelSource();

} // namespace quintar
