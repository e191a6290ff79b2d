#pragma once

#include "PeakLevelSource.h"

#include <cstddef>
#include <optional>
#include <span>

namespace quintar {

// Gathers the sound server's peak frames (one 32-bit float per channel, native byte order)
// into the highest left and right level until the next Take. Channels 0 and 1 are left and
// right; a single channel counts for both; further channels are ignored. Levels are kept
// within 0..1 (a NaN counts as 0), so whatever a client played, a reading stays a level.
class PeakAccumulator {
public:
    explicit PeakAccumulator(int channels = 2) : channels_(channels) {}

    // Whole frames only; a trailing partial frame is ignored.
    void Add(std::span<const std::byte> frames);
    // The highest levels since the last Take, or nothing when no frame came in between.
    std::optional<StereoPeak> Take();
    void Clear() { highest_.reset(); }

private:
    int channels_;
    std::optional<StereoPeak> highest_;
};

} // namespace quintar
