#include "CompanionWindows.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace quintar::win32 {
namespace {

struct Search {
    const char* className;
    std::vector<HWND> found;
};

BOOL CALLBACK Visit(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    char name[100] = {};
    if (GetClassNameA(window, name, int(sizeof name)) > 0 &&
        std::strcmp(name, search->className) == 0)
        search->found.push_back(window);
    return TRUE; // every window of the class gets the notice
}

} // namespace

int NotifyWindowsOfClass(const char* className, unsigned id, unsigned timeoutMs) {
    // The windows are collected first and notified after, so that none is sent to while
    // the enumeration holds the window list.
    Search search{className, {}};
    EnumWindows(&Visit, reinterpret_cast<LPARAM>(&search));
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    int handled = 0;
    for (HWND window : search.found) {
        const ULONGLONG now = GetTickCount64();
        const UINT left = now < deadline ? UINT(deadline - now) : 1;
        DWORD_PTR result = 0;
        if (SendMessageTimeoutW(window, WM_COMMAND, id, 0, SMTO_ABORTIFHUNG, left, &result))
            ++handled;
    }
    return handled;
}

} // namespace quintar::win32
