/*
 * Checks that the version text is read from the test program's own resource, and that a file
 * without one, or a missing file, gives empty text.
 */
#include "FileVersion.h"
#include "Process.h"

#include <gtest/gtest.h>

using namespace quintar::win32;
using namespace quintar::win32::test;

TEST(FileVersion, TheTextOfTheProgramsOwnResource) {
    EXPECT_EQ(ProgramFileVersion(), QPM_EXPECTED_VERSION); // built with this test program
    EXPECT_EQ(FileVersionText(ProgramFolder() + L"win32_probe.exe"), L""); // it has none
    EXPECT_EQ(FileVersionText(ProgramFolder() + L"no such program.exe"), L"");
}
