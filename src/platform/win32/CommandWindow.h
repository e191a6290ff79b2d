#pragma once

#include <windows.h>

#include <functional>

namespace quintar::win32 {

// A hidden top-level window of a named class that other programs find (FindWindow,
// EnumWindows) and send window commands to: WM_COMMAND with the command's identifier in the
// low word of wParam. Each command goes to the handler on the thread that made the window,
// from that thread's message loop, and then, handled or not, to the default handling.
class CommandWindow {
public:
    using Handler = std::function<void(unsigned id)>;
    CommandWindow(const wchar_t* className, Handler handler);
    ~CommandWindow();
    CommandWindow(const CommandWindow&) = delete;
    CommandWindow& operator=(const CommandWindow&) = delete;

    // Null when the window could not be made (no window station, the class is taken in
    // this process).
    HWND Handle() const { return window_; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    const wchar_t* className_;
    Handler handler_;
    ATOM class_ = 0;
    HWND window_ = nullptr;
};

// Sends a window command to the first top-level window of the class and waits for it to be
// handled, at most timeoutMs. False when there is no such window or it did not answer in time.
bool SendWindowCommand(const wchar_t* className, unsigned id, unsigned timeoutMs);

} // namespace quintar::win32
