#pragma once

#include "AudioMeterInformation.h"
#include "PeakLevelSource.h"

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <mmdeviceapi.h>
#include <optional>
#include <wrl/client.h>

namespace quintar::win32 {

// The peak meter of the default playback endpoint through Core Audio: the device enumerator,
// the default render endpoint of the console role, and that endpoint's meter. Made and used
// on one thread that has joined a single-threaded apartment (ComApartment).
//
// Whenever it has no meter (the first open failed, or the device went), readings refuse and
// the whole open is tried again from a reading, at most once per RetryIntervalMs, so that it
// then takes whatever device is the default by that time. Nothing is logged.
class CoreAudioPeakSource final : public PeakLevelSource {
public:
    // Makes the device enumerator; the result is the COM result of doing so.
    using EnumeratorFactory = std::function<HRESULT(IMMDeviceEnumerator**)>;
    // Milliseconds from any fixed start, never going back.
    using Clock = std::function<ULONGLONG()>;

    static constexpr ULONGLONG RetryIntervalMs = 2000;
    // More channels than any endpoint has: a larger count is taken for a broken reading.
    static constexpr UINT MaxChannels = 64;

    // The system's enumerator (CreateDeviceEnumerator) and GetTickCount64.
    CoreAudioPeakSource();
    CoreAudioPeakSource(EnumeratorFactory factory, Clock clock);
    ~CoreAudioPeakSource() override;
    CoreAudioPeakSource(const CoreAudioPeakSource&) = delete;
    CoreAudioPeakSource& operator=(const CoreAudioPeakSource&) = delete;

    // CoCreateInstance of the multimedia device enumerator, in-process, handler or local server.
    static HRESULT CreateDeviceEnumerator(IMMDeviceEnumerator** enumerator);

    void Open() override;
    std::optional<StereoPeak> Read() override;
    bool Lost() const override { return lost_; }

private:
    void TryOpen();
    void Close();
    // After a failed call on the meter: whether the device it belongs to has gone.
    bool DeviceGone(HRESULT failure) const;
    void Drop(); // the device went: readings refuse until one is reached again

    EnumeratorFactory factory_;
    Clock clock_;
    bool opened_ = false;
    bool lost_ = false;
    ULONGLONG lastAttempt_ = 0;
    Microsoft::WRL::ComPtr<IMMDeviceEnumerator> enumerator_;
    Microsoft::WRL::ComPtr<IMMDevice> device_;
    Microsoft::WRL::ComPtr<IAudioMeterInformation> meter_;
    std::array<float, MaxChannels> peaks_{}; // filled by every reading
};

std::unique_ptr<PeakLevelSource> CreateCoreAudioPeakSource();

} // namespace quintar::win32
