/*
 * Reads peak levels from the default playback device. Open marks the source as wanted and makes
 * one attempt. TryOpen builds the chain enumerator → default render endpoint for the console role
 * → meter. Read retries that chain on a timer whenever the meter is missing, then reads
 * per-channel peaks and clamps them to 0..1. When a meter call fails, DeviceGone decides whether
 * the device has gone; if so, Drop sets Lost() and restarts the retry timer. Lost() clears only
 * when a later open succeeds.
 */
#include "CoreAudioPeakSource.h"

#include <audioclient.h>
#include <objbase.h>

#include <utility>

namespace quintar::win32 {

namespace {

// NaN, which no comparison lets through, reads as silence.
float ClampedPeak(float value) {
    if (!(value > 0.0f))
        return 0.0f;
    // Values above full scale are capped: 1.3 becomes 1.0.
    return value < 1.0f ? value : 1.0f;
}

} // namespace

CoreAudioPeakSource::CoreAudioPeakSource()
    : CoreAudioPeakSource(&CreateDeviceEnumerator, [] { return GetTickCount64(); }) {}

CoreAudioPeakSource::CoreAudioPeakSource(EnumeratorFactory factory, Clock clock)
    : factory_(std::move(factory)), clock_(std::move(clock)) {}

// The meter before the device, the device before the enumerator that gave it.
CoreAudioPeakSource::~CoreAudioPeakSource() {
    Close();
}

HRESULT CoreAudioPeakSource::CreateDeviceEnumerator(IMMDeviceEnumerator** enumerator) {
    return CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr,
                            CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                            __uuidof(IMMDeviceEnumerator), reinterpret_cast<void**>(enumerator));
}

void CoreAudioPeakSource::Open() {
    if (opened_)
        return;
    // opened_ is set even when the first attempt fails, so Read keeps retrying instead of refusing
    // forever.
    opened_ = true;
    TryOpen();
}

void CoreAudioPeakSource::TryOpen() {
    Close();
    // The retry interval is counted from the start of this attempt. For example, a failed attempt
    // at 5000 ms means a reading at 6500 ms gets nothing without trying, and one at 7000 ms tries
    // again.
    lastAttempt_ = clock_();
    // A step that fails leaves its reference empty; what the earlier steps got is let go.
    const bool opened =
        SUCCEEDED(factory_(enumerator_.ReleaseAndGetAddressOf())) && enumerator_.Get() &&
        enumerator_->GetDefaultAudioEndpoint(eRender, eConsole, device_.GetAddressOf()) == S_OK &&
        device_.Get() &&
        SUCCEEDED(device_->Activate(__uuidof(IAudioMeterInformation), CLSCTX_INPROC_SERVER, nullptr,
                                    reinterpret_cast<void**>(meter_.GetAddressOf()))) &&
        meter_.Get();
    if (!opened) {
        Close();
        return;
    }
    // lost_ is cleared only when the whole chain has opened.
    lost_ = false;
}

void CoreAudioPeakSource::Close() {
    meter_.Reset();
    device_.Reset();
    enumerator_.Reset();
}

std::optional<StereoPeak> CoreAudioPeakSource::Read() {
    if (!opened_)
        return std::nullopt;
    if (!meter_ && clock_() - lastAttempt_ >= RetryIntervalMs)
        TryOpen();
    if (!meter_)
        return std::nullopt;

    UINT count = 0;
    HRESULT result = meter_->GetMeteringChannelCount(&count);
    // A count of 0 or above 64 returns nothing without dropping the device. The limit also keeps
    // GetChannelsPeakValues within the 64 floats of peaks_.
    if (result == S_OK && (count == 0 || count > MaxChannels))
        return std::nullopt;
    if (result == S_OK)
        result = meter_->GetChannelsPeakValues(count, peaks_.data());
    if (result != S_OK) {
        if (DeviceGone(result))
            Drop();
        return std::nullopt;
    }
    // A mono endpoint (count 1) gives channel 0 for both sides.
    return StereoPeak{ClampedPeak(peaks_[0]), ClampedPeak(peaks_[count > 1 ? 1 : 0])};
}

bool CoreAudioPeakSource::DeviceGone(HRESULT failure) const {
    if (failure == AUDCLNT_E_DEVICE_INVALIDATED)
        return true;
    // Unplugged or disabled, or the audio service is no longer there to answer.
    DWORD state = 0;
    // device_ is always set here, because a meter exists only when the device was obtained.
    return device_->GetState(&state) != S_OK || state != DEVICE_STATE_ACTIVE;
}

void CoreAudioPeakSource::Drop() {
    Close();
    lost_ = true;
    // The retry timer restarts, so the next open waits a full RetryIntervalMs after the loss.
    lastAttempt_ = clock_();
}

std::unique_ptr<PeakLevelSource> CreateCoreAudioPeakSource() {
    return std::make_unique<CoreAudioPeakSource>();
}

} // namespace quintar::win32
