/*
 * Exercises the Win32 command window and the companion notice through helper processes that Probe
 * starts with command lines such as "send TFmMainPM 1131" or "window TFmMain", whose exit codes
 * RunToEnd or Wait return. The first test checks that each command sent to a CommandWindow reaches
 * its callback, in order, on the thread that made the window, and that no window of the class is
 * left once it is destroyed. The others check that NotifyWindowsOfClass returns a count of the
 * exactly named windows only and gives up on a hung one within about its timeout.
 */
#include "CommandWindow.h"
#include "CompanionWindows.h"
#include "Process.h"

#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

using namespace quintar::win32;
using namespace quintar::win32::test;

namespace {

// Top-level windows of a class, as other programs see them.
int WindowsOfClass(const wchar_t* className) {
    struct Count {
        const wchar_t* name;
        int windows = 0;
    } count{className};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            // The Count is passed through LPARAM because the callback is a captureless lambda that
            // converts to a function pointer.
            auto* c = reinterpret_cast<Count*>(data);
            wchar_t name[100] = {};
            // Names are cut to 99 characters; the zeroed buffer gives an empty name if the call
            // fails.
            GetClassNameW(window, name, 100);
            // A case-sensitive whole-string comparison, so windows of TFmMai or TFmMainPM never
            // count as TFmMain.
            c->windows += std::wstring(name) == c->name;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count.windows;
}

// Waits until that many windows of the class exist, at most 20 s.
bool AwaitWindows(const wchar_t* className, int windows) {
    // 400 tries at 50 ms apart come to the 20 s limit.
    for (int i = 0; i < 400; ++i, Sleep(50))
        if (WindowsOfClass(className) >= windows)
            return true;
    return false;
}

} // namespace

TEST(CommandWindow, HandlesEachCommandOnItsOwnThreadThenTheDefault) {
    std::vector<unsigned> ids;
    std::vector<DWORD> threads;
    DWORD loopThread = 0;
    // Manual-reset event, set once the constructor has returned, whether or not the window was
    // made, so the wait cannot hang on a failed construction.
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread loop([&] {
        loopThread = GetCurrentThreadId();
        const CommandWindow window(L"TFmMainPM", [&](unsigned id) {
            ids.push_back(id);
            threads.push_back(GetCurrentThreadId());
        });
        SetEvent(ready);
        // Without a window the thread ends; the class count below is then 0 and the test fails.
        if (!window.Handle())
            return;
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0)
            DispatchMessageW(&message);
    });
    // loopThread is written before the event is set, so it is visible here once the wait succeeds.
    ASSERT_EQ(WaitForSingleObject(ready, 20000), WAIT_OBJECT_0);
    CloseHandle(ready);
    ASSERT_EQ(WindowsOfClass(L"TFmMainPM"), 1);

    const unsigned commands[] = {1125, 1126, 1128, 1131, 1132};
    for (unsigned id : commands)
        EXPECT_EQ(RunToEnd(Probe(L"send TFmMainPM " + std::to_wstring(id))), 0u) << id;
    // WM_QUIT makes GetMessageW return 0, ending the loop and destroying the window on its own
    // thread.
    PostThreadMessageW(loopThread, WM_QUIT, 0, 0);
    loop.join();

    // The vectors are written only on the loop thread and read here after join, so no lock is
    // needed.
    EXPECT_EQ(ids, std::vector<unsigned>(std::begin(commands), std::end(commands)));
    EXPECT_EQ(threads, std::vector<DWORD>(std::size(commands), loopThread));
    // Gone with the object: nobody to answer.
    EXPECT_EQ(WindowsOfClass(L"TFmMainPM"), 0);
    // The same send that gave 0 before now gives 1, since no window of the class is left.
    EXPECT_EQ(RunToEnd(Probe(L"send TFmMainPM 1131")), 1u);
}

TEST(CompanionNotice, ReachesEveryWindowOfTheClassAndNoOther) {
    std::vector<std::unique_ptr<Process>> companions, others;
    for (int i = 0; i < 2; ++i)
        companions.push_back(std::make_unique<Process>(Probe(L"window TFmMain")));
    others.push_back(std::make_unique<Process>(Probe(L"window TFmMainPM")));
    // Only whole names: a class name in other letters is the same class on Windows, whose
    // class names are atoms that keep the letters of their first registration.
    others.push_back(std::make_unique<Process>(Probe(L"window TFmMai")));
    ASSERT_TRUE(AwaitWindows(L"TFmMain", 2));
    ASSERT_TRUE(AwaitWindows(L"TFmMainPM", 1));
    ASSERT_TRUE(AwaitWindows(L"TFmMai", 1));

    EXPECT_EQ(NotifyWindowsOfClass("TFmMain", 1131, 5000), 2);
    for (const auto& companion : companions)
        EXPECT_EQ(companion->Wait(10000), 31u);
    for (const auto& other : others)
        EXPECT_EQ(other->Wait(300), DWORD(STILL_ACTIVE));

    // Each companion has exited, so nothing is left to notify.
    EXPECT_EQ(NotifyWindowsOfClass("TFmMain", 1131, 1000), 0); // none left
}

TEST(CompanionNotice, AHungCompanionHoldsTheCallerAtMostTheTimeout) {
    const Process hung(Probe(L"hung TFmMain"));
    ASSERT_TRUE(AwaitWindows(L"TFmMain", 1));
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(NotifyWindowsOfClass("TFmMain", 1131, 1000), 0);
    // A 1000 ms timeout must bring the call back well within 3000 ms, even though the hung window
    // never answers.
    EXPECT_LT(GetTickCount64() - start, 3000u);
}
