#pragma once

#include <QByteArray>
#include <QRect>
#include <QtGlobal>
#include <span>

class QWindow;
struct xcb_connection_t;

namespace quintar {

// The application's X connection; null on other window systems.
xcb_connection_t* X11Connection();

// Whether the X display that $DISPLAY names can be reached now, before any toolkit
// connects to it.
bool X11DisplayReachable();

// Window hints that Qt does not set itself. They act on X11 (also under XWayland) and do
// nothing on other window systems. Call them on a created window before it is mapped.

// Keeps the window out of taskbars and pagers (_NET_WM_STATE_SKIP_TASKBAR/_PAGER).
void SetSkipTaskbar(QWindow* window);
// Sets the window's WM_CLASS (instance and class name).
void SetWindowClass(QWindow* window, const QByteArray& instance, const QByteArray& className);

// These two act on a mapped window at once (Qt only applies them when a window is mapped).
// Asks the window manager to keep the window above others, or not (_NET_WM_STATE_ABOVE).
void SetKeepAbove(QWindow* window, bool on);
// Lets mouse input pass through the window to whatever lies below, or not (input shape).
void SetInputTransparent(QWindow* window, bool on);
// The parts of a window's shape: where it shows, and where it takes the pointer.
enum class ShapeKind { Bounding, Input };
// Limits that part of the window to `rects` (y-x banded, as AlphaRegion gives them; none:
// nothing at all), or gives it back the whole window.
void SetShape(QWindow* window, ShapeKind kind, std::span<const QRect> rects);
void ClearShape(QWindow* window, ShapeKind kind);
// Asks for the window's top-left corner to be there, in root coordinates, even when the
// toolkit believes it is there already.
void RequestPosition(QWindow* window, int x, int y);

// Whether the pointer's left button is held down now, wherever the pointer is (also while the
// window manager has the pointer grabbed, moving a window). False on other window systems.
bool LeftButtonHeld();

// The foreground window and its owner, as the window manager keeps them. Both give 0 when
// there is none, the window does not exist, or the window system is not X11.

// The window the window manager reports as active (_NET_ACTIVE_WINDOW on the root window).
quint32 ActiveWindow();
// The window `window` is transient for (WM_TRANSIENT_FOR): a dialog's or popup's owner.
quint32 TransientFor(quint32 window);

// Asks the window manager to activate the window and give it the focus, as a pager does
// (_NET_ACTIVE_WINDOW from a pager, with the server's current time), so that focus-stealing
// prevention lets it through. Without a window manager that supports this, Qt activates the
// window itself. Nothing happens on other window systems.
void ActivateWindow(QWindow* window);

} // namespace quintar
