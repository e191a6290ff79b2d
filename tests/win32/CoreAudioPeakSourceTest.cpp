/*
 * Tests CoreAudioPeakSource against fake Core Audio objects: FakeSystem links a meter into a
 * device and the device into an enumerator, gives the source a factory that counts the enumerators
 * it makes and a clock the test moves by hand, and lets each test make one step fail. The tests
 * check how channel peaks become a StereoPeak, that a failed open is retried no sooner than
 * RetryIntervalMs after the last attempt, that a gone device sets Lost until a new default is
 * read, and that every reference the source took is released. One test uses the real enumerator
 * and is skipped on a machine with a playback meter.
 */
#include "CoreAudioPeakSource.h"
#include "StartupGate.h"

#include <audioclient.h>

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace quintar;
using namespace quintar::win32;

namespace {

// A COM object of the test's own, living on the test's stack: it counts its references
// instead of deleting itself, so a test can see that the source released all it took.
template <typename Interface> class Fake : public Interface {
public:
    Fake() = default;
    Fake(const Fake&) = delete;
    Fake& operator=(const Fake&) = delete;
    virtual ~Fake() = default;

    ULONG References() const { return references_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        // Only IUnknown and the one wrapped interface succeed, so a request for anything else
        // fails as a real object would.
        if (iid != __uuidof(IUnknown) && iid != __uuidof(Interface)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<Interface*>(this);
        // The AddRef is part of the count, so a source must release what QueryInterface gave it.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }

private:
    // Starts at 0, so a fake that the source did not hold reads 0 and any reference left behind
    // shows as a nonzero count.
    ULONG references_ = 0;
};

class FakeMeter final : public Fake<IAudioMeterInformation> {
public:
    std::vector<float> peaks;
    HRESULT countResult = S_OK;
    HRESULT valuesResult = S_OK;

    HRESULT STDMETHODCALLTYPE GetPeakValue(float*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMeteringChannelCount(UINT* count) override {
        *count = static_cast<UINT>(peaks.size());
        return countResult;
    }
    HRESULT STDMETHODCALLTYPE GetChannelsPeakValues(UINT32 count, float* values) override {
        // Asking for any number of values other than the reported count is refused.
        if (count != peaks.size())
            return E_INVALIDARG;
        for (UINT32 i = 0; i < count; ++i)
            values[i] = peaks[i];
        // The values are filled in before the result is returned, so in the S_FALSE case
        // valid-looking peaks are present and must still be refused.
        return valuesResult;
    }
    HRESULT STDMETHODCALLTYPE QueryHardwareSupport(DWORD*) override { return E_NOTIMPL; }
};

class FakeDevice final : public Fake<IMMDevice> {
public:
    explicit FakeDevice(FakeMeter* meter) : meter_(meter) {}
    HRESULT activateResult = S_OK;
    DWORD state = DEVICE_STATE_ACTIVE;

    HRESULT STDMETHODCALLTYPE Activate(REFIID iid, DWORD, PROPVARIANT*, void** object) override {
        *object = nullptr;
        // A failing activateResult stands for a device without a meter; otherwise the meter's
        // QueryInterface decides which iids succeed.
        if (FAILED(activateResult))
            return activateResult;
        return meter_->QueryInterface(iid, object);
    }
    HRESULT STDMETHODCALLTYPE OpenPropertyStore(DWORD, IPropertyStore**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetId(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetState(DWORD* result) override {
        *result = state;
        return S_OK;
    }

private:
    FakeMeter* meter_;
};

class FakeEnumerator final : public Fake<IMMDeviceEnumerator> {
public:
    FakeDevice* defaultDevice = nullptr; // none: no playback device

    HRESULT STDMETHODCALLTYPE EnumAudioEndpoints(EDataFlow, DWORD, IMMDeviceCollection**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetDefaultAudioEndpoint(EDataFlow flow, ERole role,
                                                      IMMDevice** device) override {
        *device = nullptr;
        // Only the render flow with the console role finds a device; any other request fails like
        // a system with no playback device.
        if (flow != eRender || role != eConsole || !defaultDevice)
            return E_NOTFOUND;
        *device = defaultDevice;
        // The caller gets its own reference, which the source must release.
        defaultDevice->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDevice(LPCWSTR, IMMDevice**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE
    RegisterEndpointNotificationCallback(IMMNotificationClient*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE
    UnregisterEndpointNotificationCallback(IMMNotificationClient*) override {
        return E_NOTIMPL;
    }
};

// One playback device and the enumerator that gives it, with a clock the test moves and a
// count of the enumerators made.
struct FakeSystem {
    FakeMeter meter;
    FakeDevice device{&meter};
    FakeEnumerator enumerator;
    HRESULT factoryResult = S_OK;
    int enumeratorsMade = 0;
    // The clock starts at 1000 ms and moves only when a test adds to it.
    ULONGLONG now = 1000;

    FakeSystem() { enumerator.defaultDevice = &device; }

    CoreAudioPeakSource Source() {
        return CoreAudioPeakSource(
            [this](IMMDeviceEnumerator** made) {
                // Counted before the result is checked, so failed attempts count too and tests can
                // see each open or retry.
                ++enumeratorsMade;
                *made = nullptr;
                if (FAILED(factoryResult))
                    return factoryResult;
                *made = &enumerator;
                enumerator.AddRef();
                return S_OK;
            },
            [this] { return now; });
    }
    ULONG References() const {
        // After the source is destroyed this sum must be 0, proving every AddRef was matched.
        return meter.References() + device.References() + enumerator.References();
    }
};

std::string Describe(const std::optional<StereoPeak>& peak) {
    return peak ? std::to_string(peak->Left) + " " + std::to_string(peak->Right) : "none";
}

void ExpectPeak(const std::optional<StereoPeak>& actual, const std::optional<StereoPeak>& expected,
                const char* what) {
    // A failed ASSERT here returns only from ExpectPeak, so the calling loop goes on to the next
    // check and case.
    ASSERT_EQ(actual.has_value(), expected.has_value()) << what << ": " << Describe(actual);
    if (expected) {
        EXPECT_FLOAT_EQ(actual->Left, expected->Left) << what;
        EXPECT_FLOAT_EQ(actual->Right, expected->Right) << what;
    }
}

class CoreAudioPeakSourceTest : public ::testing::Test {
protected:
    // Every test in this fixture needs a joined COM apartment.
    void SetUp() override { ASSERT_TRUE(apartment_.Joined()); }

private:
    ComApartment apartment_;
};

TEST_F(CoreAudioPeakSourceTest, RealEnumeratorRefusesQuietlyAndRetriesOncePerInterval) {
    int made = 0;
    ULONGLONG now = 5000;
    // The source must fail without printing, checked below from both streams.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::optional<StereoPeak> first;
    {
        CoreAudioPeakSource source(
            [&made](IMMDeviceEnumerator** enumerator) {
                ++made;
                return CoreAudioPeakSource::CreateDeviceEnumerator(enumerator);
            },
            [&now] { return now; });
        source.Open();
        source.Open(); // later calls do nothing
        EXPECT_EQ(made, 1);
        first = source.Read();
        // Retry timing is checked only when the real system has no meter: from 5000, a read at
        // 5000 + RetryIntervalMs - 1 makes nothing, the read at exactly 5000 + RetryIntervalMs
        // makes the second enumerator, and an immediate further read does not.
        if (!first) {
            EXPECT_FALSE(source.Lost());
            now += CoreAudioPeakSource::RetryIntervalMs - 1;
            EXPECT_FALSE(source.Read());
            EXPECT_EQ(made, 1);
            now += 1;
            EXPECT_FALSE(source.Read());
            EXPECT_EQ(made, 2);
            EXPECT_FALSE(source.Read());
            EXPECT_EQ(made, 2);
        }
    }
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out + err, "");
    // Skipped only after the streams are collected and checked, so capture is always ended.
    if (first)
        GTEST_SKIP() << "this system has a playback meter: " << Describe(first);
}

TEST_F(CoreAudioPeakSourceTest, ReadsTheFirstTwoChannels) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        std::vector<float> peaks;
        HRESULT countResult;
        HRESULT valuesResult;
        std::optional<StereoPeak> expected;
    } cases[] = {
        {"stereo", {0.25f, 0.75f}, S_OK, S_OK, StereoPeak{0.25f, 0.75f}},
        {"six channels", {0.1f, 0.2f, 0.9f, 0.9f, 0.9f, 0.9f}, S_OK, S_OK, StereoPeak{0.1f, 0.2f}},
        {"one channel", {0.5f}, S_OK, S_OK, StereoPeak{0.5f, 0.5f}},
        {"silence", {0.0f, 0.0f}, S_OK, S_OK, StereoPeak{0.0f, 0.0f}},
        {"outside 0..1", {-0.5f, 1.5f}, S_OK, S_OK, StereoPeak{0.0f, 1.0f}},
        {"not a number", {nan, 1.0f}, S_OK, S_OK, StereoPeak{0.0f, 1.0f}},
        {"no channels", {}, S_OK, S_OK, std::nullopt},
        {"more channels than any device",
         std::vector<float>(CoreAudioPeakSource::MaxChannels + 1, 0.5f), S_OK, S_OK, std::nullopt},
        {"as many as allowed", std::vector<float>(CoreAudioPeakSource::MaxChannels, 0.5f), S_OK,
         S_OK, StereoPeak{0.5f, 0.5f}},
        {"count fails", {0.5f, 0.5f}, E_FAIL, S_OK, std::nullopt},
        {"values fail", {0.5f, 0.5f}, S_OK, E_FAIL, std::nullopt},
        {"values not quite S_OK", {0.5f, 0.5f}, S_OK, S_FALSE, std::nullopt},
    };
    for (const auto& c : cases) {
        // A fresh system per case keeps each case's reference counts and enumerator count
        // separate.
        FakeSystem system;
        system.meter.peaks = c.peaks;
        system.meter.countResult = c.countResult;
        system.meter.valuesResult = c.valuesResult;
        {
            CoreAudioPeakSource source = system.Source();
            source.Open();
            ExpectPeak(source.Read(), c.expected, c.name);
            // A refused reading on a device that is still there loses nothing and opens nothing.
            EXPECT_FALSE(source.Lost()) << c.name;
            // A good reading after the refused one shows the source is still usable without
            // reopening.
            system.meter.countResult = S_OK;
            system.meter.valuesResult = S_OK;
            system.meter.peaks = {0.5f, 0.25f};
            ExpectPeak(source.Read(), StereoPeak{0.5f, 0.25f}, c.name);
            EXPECT_EQ(system.enumeratorsMade, 1) << c.name;
        }
        // The source has gone out of scope here, so every reference must have been released.
        EXPECT_EQ(system.References(), 0u) << c.name;
    }
}

TEST_F(CoreAudioPeakSourceTest, AFailedOpenIsRetriedOncePerInterval) {
    const struct {
        const char* name;
        void (*fail)(FakeSystem&);
    } cases[] = {
        {"no enumerator", [](FakeSystem& s) { s.factoryResult = REGDB_E_CLASSNOTREG; }},
        {"no default device", [](FakeSystem& s) { s.enumerator.defaultDevice = nullptr; }},
        {"no meter", [](FakeSystem& s) { s.device.activateResult = E_NOINTERFACE; }},
    };
    for (const auto& c : cases) {
        FakeSystem system;
        system.meter.peaks = {0.5f, 0.25f};
        c.fail(system);
        {
            CoreAudioPeakSource source = system.Source();
            // Read does not open the source by itself.
            EXPECT_FALSE(source.Read()) << c.name; // not opened yet
            EXPECT_EQ(system.enumeratorsMade, 0) << c.name;
            source.Open();
            EXPECT_EQ(system.enumeratorsMade, 1) << c.name;
            EXPECT_EQ(system.References(), 0u) << c.name; // nothing kept of a failed open

            // The failed open was at 1000, so reads at 1000 + RetryIntervalMs - 1 make nothing and
            // the read at 1000 + RetryIntervalMs makes the second enumerator.
            system.now += CoreAudioPeakSource::RetryIntervalMs - 1;
            EXPECT_FALSE(source.Read()) << c.name;
            EXPECT_FALSE(source.Read()) << c.name;
            EXPECT_EQ(system.enumeratorsMade, 1) << c.name;
            system.now += 1;
            EXPECT_FALSE(source.Read()) << c.name;
            EXPECT_EQ(system.enumeratorsMade, 2) << c.name;
            EXPECT_FALSE(source.Lost()) << c.name; // it never had a device

            // The device comes: the next retry reads from it.
            system.factoryResult = S_OK;
            system.enumerator.defaultDevice = &system.device;
            system.device.activateResult = S_OK;
            // The interval counts from the last attempt: after the retry at 1000 +
            // RetryIntervalMs, the next comes only at 1000 + 2 × RetryIntervalMs, making the third
            // enumerator.
            system.now += CoreAudioPeakSource::RetryIntervalMs - 1;
            EXPECT_FALSE(source.Read()) << c.name;
            system.now += 1;
            ExpectPeak(source.Read(), StereoPeak{0.5f, 0.25f}, c.name);
            EXPECT_EQ(system.enumeratorsMade, 3) << c.name;
        }
        EXPECT_EQ(system.References(), 0u) << c.name;
    }
}

TEST_F(CoreAudioPeakSourceTest, AGoneDeviceIsLostUntilTheNewDefaultIsReached) {
    const struct {
        const char* name;
        void (*go)(FakeSystem&);
    } cases[] = {
        {"invalidated", [](FakeSystem& s) { s.meter.valuesResult = AUDCLNT_E_DEVICE_INVALIDATED; }},
        {"unplugged",
         [](FakeSystem& s) {
             s.meter.valuesResult = E_FAIL;
             s.device.state = DEVICE_STATE_UNPLUGGED;
         }},
        {"count of an invalidated device",
         [](FakeSystem& s) { s.meter.countResult = AUDCLNT_E_DEVICE_INVALIDATED; }},
    };
    for (const auto& c : cases) {
        FakeSystem system;
        system.meter.peaks = {0.5f, 0.25f};
        FakeMeter otherMeter;
        otherMeter.peaks = {0.125f, 1.0f};
        FakeDevice other(&otherMeter);
        {
            CoreAudioPeakSource source = system.Source();
            source.Open();
            ASSERT_TRUE(source.Read()) << c.name;

            c.go(system);
            EXPECT_FALSE(source.Read()) << c.name;
            // Lost is reported only once a device the source had is gone, not after a failed open.
            EXPECT_TRUE(source.Lost()) << c.name;
            // The gone device and its meter are let go at once.
            EXPECT_EQ(system.meter.References(), 0u) << c.name;
            EXPECT_EQ(system.device.References(), 0u) << c.name;

            // No default device at the first retry: still lost, and the next waits again.
            system.enumerator.defaultDevice = nullptr;
            // The lost device was found at 1000, so a read a full interval later retries at once,
            // making the second enumerator.
            system.now += CoreAudioPeakSource::RetryIntervalMs;
            EXPECT_FALSE(source.Read()) << c.name;
            EXPECT_TRUE(source.Lost()) << c.name;
            EXPECT_EQ(system.enumeratorsMade, 2) << c.name;
            system.enumerator.defaultDevice = &other;
            // That retry failed, so the interval starts again from it.
            system.now += CoreAudioPeakSource::RetryIntervalMs - 1;
            EXPECT_FALSE(source.Read()) << c.name;
            EXPECT_EQ(system.enumeratorsMade, 2) << c.name;

            system.now += 1;
            ExpectPeak(source.Read(), StereoPeak{0.125f, 1.0f}, c.name);
            EXPECT_FALSE(source.Lost()) << c.name;
            EXPECT_EQ(system.enumeratorsMade, 3) << c.name;
        }
        // The replacement device and its meter must be released too once the source is gone.
        EXPECT_EQ(system.References() + other.References() + otherMeter.References(), 0u) << c.name;
    }
}

} // namespace
