#pragma once

#include "X11Compositor.h"
#include "X11FramePainter.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

namespace quintar {

// The smallest rectangle holding every pixel that differs between two frames; the whole of
// both when they differ in size or format.
QRect ChangedArea(const QImage& before, const QImage& after);

// The display's top-level window: borderless, per-pixel transparent, always on top, a tool
// window without taskbar entry that never takes the focus. It shows the last frame it was
// given at that frame's size and reports mouse input to its owner through the callbacks.
// On X11 the pointer passes through the frame's fully transparent pixels, and where no
// compositor blends the window with what lies below, those pixels are cut out of it.
class OSDWindow : public QWidget {
public:
    // Mouse input, in window coordinates (global for the context menu).
    struct Handlers {
        std::function<void(QMouseEvent&)> leftPressed;     // may start a move with StartMove()
        std::function<void(QMouseEvent&)> rightReleased;   // then the context menu request
        std::function<bool(QPoint globalPos)> contextMenu; // true: handled
        std::function<void(QMouseEvent&)> middlePressed;
        std::function<void(QPoint topLeft)> moved; // only while the user moves it
    };

    // The window's WM_CLASS on X11, the same for every meter and every run, for window
    // manager rules.
    static constexpr const char* ClassInstance = "quintar-peakmeter";
    static constexpr const char* ClassName = "Quintar-peakmeter";

    OSDWindow();

    void SetHandlers(Handlers handlers) { handlers_ = std::move(handlers); }

    // Shows `frame` (premultiplied ARGB, constant alpha already applied); the window takes
    // its logical size (its pixels over its device pixel ratio) and keeps its top-left
    // corner. A frame of another ratio than the screen's is scaled smoothly to it.
    void SetFrame(QImage frame);
    // Shows `frame` where it differs from the frame shown, which lies within `changed` (in
    // the frame's pixels); the window keeps a copy of its own.
    void UpdateFrame(const QImage& frame, const QRect& changed) {
        UpdateFrame(frame, QList<QRect>{changed});
    }
    // The same where the differences lie within any of the rectangles of `changed`.
    void UpdateFrame(const QImage& frame, const QList<QRect>& changed);
    const QImage& Frame() const { return frame_; }

    // Puts the window's top-left corner there, with the size of the frames to come (when not
    // empty), so that the first frame does not resize a window the window manager is still
    // placing. The window manager is told that the program chose the place. A corner so near
    // the end of the int range that the window would reach past it moves back just enough.
    void Place(QPoint topLeft, QSize frame);

    // The device pixel ratio of the window's screen, kept up to date as the window moves
    // between screens: asking the toolkit on every frame would cost the meter's ticks.
    qreal DevicePixelRatio() const { return ratio_; }

    // Click-through and always-on-top act at once, without recreating the window.
    void SetClickThrough(bool on);
    void SetStayOnTop(bool on);

    // Starts the window system's own move; where there is none, the window follows the
    // pointer itself until the button is released.
    void StartMove(QPoint pressGlobal);
    // Whether a move that StartMove began goes on: until shortly after the left button is let
    // go, so that the window system's last word on the place counts too. Only then does the
    // window report its moves.
    bool Dragging() const { return userMove_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void moveEvent(QMoveEvent*) override;

private:
    void SetWindowFlag(Qt::WindowType flag, bool on);
    void Present(const QRect& area); // in frame_'s pixels
    void ApplyShape();

    QPoint wanted_; // where Place last put the window
    Handlers handlers_;
    QImage frame_;
    qreal ratio_ = 1.0;
    X11FramePainter direct_;
    std::vector<QRect> shape_; // frame_'s pixels with alpha > 0
    CompositorWatch compositor_{[this] { ApplyShape(); }};
    bool clickThrough_ = false;
    QRect stale_; // put straight to the screen, not yet in the toolkit's copy of the window
    bool watchingExposure_ = false;
    void CheckMoveEnded();

    bool dragging_ = false; // following the pointer ourselves
    bool userMove_ = false;
    bool released_ = false; // the button was found up once since the move began
    QTimer moveEnd_;
    QPoint dragOffset_;
};

} // namespace quintar
