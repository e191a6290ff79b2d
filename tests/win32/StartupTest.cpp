#include "InstanceMutex.h"
#include "Process.h"
#include "StartupGate.h"

#include <gtest/gtest.h>
#include <memory>

using namespace quintar::win32;
using namespace quintar::win32::test;

TEST(VersionGate, MajorVersionSixOrLater) {
    const struct {
        DWORD version;
        bool supported;
    } cases[] = {
        {0x0A280005, false}, // XP: 5.1 (minor in the second byte, build above)
        {0x1DB10106, true},  // 7: 6.1
        {0x23F00206, true},  // what 8 and later report to programs without a manifest: 6.2
        {0x0000000A, true},  // 10
        {0x00000000, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionSupported(c.version), c.supported) << std::hex << c.version;
    EXPECT_TRUE(RunningOnSupportedWindows());
}

TEST(ComApartment, JoinsAndNestsOnOneThread) {
    const ComApartment outer;
    EXPECT_TRUE(outer.Joined());
    const ComApartment inner; // S_FALSE: joined already, balanced all the same
    EXPECT_TRUE(inner.Joined());
}

TEST(InstanceMutex, ASecondProcessEndsWithZeroWhileTheFirstRuns) {
    {
        const InstanceMutex first(L"QuintarPM");
        ASSERT_TRUE(first.Acquired());
        const Process second(Probe(L"mutex"));
        ASSERT_TRUE(second.Started());
        EXPECT_EQ(second.Wait(30000), 0u);
        const InstanceMutex again(L"QuintarPM"); // the same process asking again is a second copy
        EXPECT_FALSE(again.Acquired());
    }
    // Once the first copy has gone, the name is free again.
    EXPECT_EQ(RunToEnd(Probe(L"mutex")), 3u);
}
