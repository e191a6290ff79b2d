/*
 * Folds interleaved float frames into a running left and right maximum, which Take hands out and
 * resets.
 */
#include "PeakAccumulator.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace quintar {

namespace {

float SampleAt(const std::byte* at) {
    // The server's buffers carry no alignment promise for us.
    float value;
    std::memcpy(&value, at, sizeof value);
    // Negative values become 0, values above 1 become 1, and a NaN becomes 0, because fmax(NaN, 0)
    // is 0.
    return std::fmin(std::fmax(value, 0.0f), 1.0f); // fmax drops a NaN
}

} // namespace

void PeakAccumulator::Add(std::span<const std::byte> frames) {
    if (channels_ < 1)
        return;
    const std::size_t frameBytes = static_cast<std::size_t>(channels_) * sizeof(float);
    // With two channels, 20 bytes hold two whole frames; the last 4 bytes are skipped.
    for (std::size_t at = 0; at + frameBytes <= frames.size(); at += frameBytes) {
        const float left = SampleAt(frames.data() + at);
        const float right = channels_ > 1 ? SampleAt(frames.data() + at + sizeof(float)) : left;
        if (!highest_)
            highest_ = StereoPeak{left, right};
        else
            highest_ =
                StereoPeak{std::fmax(highest_->Left, left), std::fmax(highest_->Right, right)};
    }
}

std::optional<StereoPeak> PeakAccumulator::Take() {
    // Returns the maximum and empties it, so a Take with no Add since gives nothing.
    return std::exchange(highest_, std::nullopt);
}

} // namespace quintar
