/*
 * A hidden message-only command target. The constructor registers the named class and creates one
 * invisible window, passing `this` as the creation parameter. Procedure saves that pointer on the
 * window at WM_NCCREATE, finds it again for each WM_COMMAND to call the handler, and clears it at
 * WM_NCDESTROY. SendWindowCommand is the sending side: another process finds the window by class
 * name and posts a command to it.
 */
#include "CommandWindow.h"

namespace quintar::win32 {

CommandWindow::CommandWindow(const wchar_t* className, Handler handler)
    : className_(className), handler_(std::move(handler)) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &CommandWindow::Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className_;
    class_ = RegisterClassExW(&windowClass);
    // When registration fails, for example because the class name is already registered in this
    // process, no window is made and Handle() stays null.
    if (!class_)
        return;
    // A tool window of no size, never shown: no taskbar entry, nothing on screen.
    window_ = CreateWindowExW(WS_EX_TOOLWINDOW, className_, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                              nullptr, windowClass.hInstance, this);
}

CommandWindow::~CommandWindow() {
    // The window is destroyed before its class is unregistered, because Windows refuses to
    // unregister a class while a window of it still exists.
    if (window_)
        DestroyWindow(window_);
    if (class_)
        UnregisterClassW(className_, GetModuleHandleW(nullptr));
}

LRESULT CALLBACK CommandWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // lpCreateParams is the `this` given to CreateWindowExW. Storing it here, at the first
        // message, lets later messages find the object.
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    } else if (message == WM_COMMAND) {
        auto* self = reinterpret_cast<CommandWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && self->handler_)
            self->handler_(LOWORD(wParam));
    } else if (message == WM_NCDESTROY) {
        // Clearing the pointer means any message that arrives after destruction finds null and
        // does not call into a freed object.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    }
    // Every message, including WM_NCCREATE (which must be answered TRUE for creation to continue),
    // still goes to the default procedure.
    return DefWindowProcW(window, message, wParam, lParam);
}

bool SendWindowCommand(const wchar_t* className, unsigned id, unsigned timeoutMs) {
    const HWND window = FindWindowW(className, nullptr);
    DWORD_PTR result = 0;
    // SMTO_ABORTIFHUNG returns at once when the target is hung. A zero result means no answer
    // came, and the handler's reply value is not used.
    return window && SendMessageTimeoutW(window, WM_COMMAND, id, 0, SMTO_ABORTIFHUNG, timeoutMs,
                                         &result) != 0;
}

} // namespace quintar::win32
