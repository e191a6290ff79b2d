// The window-system services of X11Window.h, X11FramePainter.h and X11Compositor.h in the
// Windows build. What the toolkit does by itself there is left to it: no taskbar entry for
// tool windows, moves, and clicks through fully transparent pixels of a translucent
// frameless window (a layered window). The desktop always composes, and frames are painted
// through the toolkit.
#include "X11Compositor.h"
#include "X11FramePainter.h"
#include "X11Window.h"

#include <QWindow>
#include <windows.h>

namespace quintar {
namespace {

HWND Native(QWindow* window) {
    return window && window->handle() ? reinterpret_cast<HWND>(window->winId()) : nullptr;
}

// Window handles hold 32 significant bits on 64-bit Windows too.
quint32 Id(HWND window) {
    return quint32(reinterpret_cast<quintptr>(window));
}

} // namespace

xcb_connection_t* X11Connection() {
    return nullptr;
}
bool X11DisplayReachable() {
    return false;
}
void SetSkipTaskbar(QWindow*) {}
void SetWindowClass(QWindow*, const QByteArray&, const QByteArray&) {}

void SetKeepAbove(QWindow* window, bool on) {
    if (const HWND native = Native(window))
        SetWindowPos(native, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void SetInputTransparent(QWindow*, bool) {}
void SetShape(QWindow*, ShapeKind, std::span<const QRect>) {}
void ClearShape(QWindow*, ShapeKind) {}
void RequestPosition(QWindow*, int, int) {}

bool LeftButtonHeld() {
    // The primary button, which a left-handed user may have swapped.
    const int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    return (GetAsyncKeyState(button) & 0x8000) != 0;
}

quint32 ActiveWindow() {
    return Id(GetForegroundWindow());
}

quint32 TransientFor(quint32 window) {
    return window ? Id(GetWindow(reinterpret_cast<HWND>(quintptr(window)), GW_OWNER)) : 0;
}

void ActivateWindow(QWindow* window) {
    if (!window)
        return;
    window->requestActivate();
    if (const HWND native = Native(window))
        SetForegroundWindow(native);
}

X11FramePainter::~X11FramePainter() = default;

bool X11FramePainter::Put(QWindow*, const QImage&, const QRect&) {
    return false; // the window paints through the toolkit
}

CompositorWatch::CompositorWatch(std::function<void()> changed) : changed_(std::move(changed)) {}

CompositorWatch::~CompositorWatch() = default;

bool CompositorWatch::nativeEventFilter(const QByteArray&, void*, qintptr*) {
    return false;
}

} // namespace quintar
