// Stands in for other programs in the tests of the Windows platform layer:
//   win32_probe mutex            a second copy of the program: 0 when another copy holds the
//                                single-instance name, 3 when it got the name itself
//   win32_probe send CLASS ID    sends window command ID to the window of CLASS: 0 when it
//                                was handled, 1 when not
//   win32_probe window CLASS     a companion: a window of CLASS that ends the probe with 31
//                                on command 1131 with lParam 0 (32 with another lParam),
//                                with 1 after 20 s without it
//   win32_probe hung CLASS       a companion that makes its window and never answers
#include "CommandWindow.h"
#include "InstanceMutex.h"

#include <cwchar>
#include <string>

using namespace quintar::win32;

namespace {

WNDPROC g_commandProcedure = nullptr;

// Sees each message before the command window does, for what its handler is not given.
LRESULT CALLBACK WatchLParam(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == 1131 && lParam != 0) {
        PostQuitMessage(32);
        return 0;
    }
    return CallWindowProcW(g_commandProcedure, window, message, wParam, lParam);
}

int Companion(const wchar_t* className) {
    const CommandWindow window(className, [](unsigned id) {
        if (id == 1131)
            PostQuitMessage(31);
    });
    if (!window.Handle())
        return 2;
    g_commandProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window.Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchLParam)));
    SetTimer(nullptr, 0, 20000, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(1); });
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return int(message.wParam);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring mode = argc >= 2 ? argv[1] : L"";
    if (mode == L"mutex") {
        const InstanceMutex mutex(L"QuintarPM");
        return mutex.Acquired() ? 3 : 0;
    }
    if (mode == L"send" && argc == 4)
        return SendWindowCommand(argv[2], unsigned(std::wcstoul(argv[3], nullptr, 10)), 10000) ? 0
                                                                                               : 1;
    if (mode == L"window" && argc == 3)
        return Companion(argv[2]);
    if (mode == L"hung" && argc == 3) {
        const CommandWindow window(argv[2], nullptr);
        Sleep(20000);
        return 1;
    }
    return 2;
}
