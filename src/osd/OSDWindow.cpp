#include "OSDWindow.h"

#include "AlphaRegion.h"
#include "AudioMeterPainter.h"
#include "X11Window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <limits>

namespace quintar {
namespace {

// How often a move the user began is checked for its end.
constexpr int MoveEndCheckMs = 100;

} // namespace

QRect ChangedArea(const QImage& before, const QImage& after) {
    if (before.size() != after.size() || before.format() != after.format() || before.depth() != 32)
        return after.rect().united(before.rect());
    int top = -1, bottom = -1, left = after.width(), right = -1;
    const int bytes = after.width() * 4;
    for (int y = 0; y < after.height(); ++y) {
        const auto* a = reinterpret_cast<const quint32*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const quint32*>(after.constScanLine(y));
        if (std::memcmp(a, b, size_t(bytes)) == 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        int x0 = 0;
        while (a[x0] == b[x0])
            ++x0;
        int x1 = after.width() - 1;
        while (a[x1] == b[x1])
            --x1;
        left = std::min(left, x0);
        right = std::max(right, x1);
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

namespace {

// The frame's size in window coordinates.
QSize LogicalSize(const QImage& frame) {
    return frame.deviceIndependentSize().toSize();
}

// The pixels with alpha > 0 of a frame shown `scale` times its own size: found in the frame
// scaled so, which keeps the rectangles in the bands a shape needs at any scale.
std::vector<QRect> AlphaRegionScaled(const QImage& frame, qreal scale) {
    const QSize size = (QSizeF(frame.size()) * scale).toSize();
    return AlphaRegion(frame.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

// Frame pixels in window coordinates, rounded outwards.
QRect LogicalArea(const QRect& area, qreal ratio) {
    if (ratio == 1.0)
        return area;
    return QRectF(QPointF(area.topLeft()) / ratio, QSizeF(area.size()) / ratio).toAlignedRect();
}

} // namespace

OSDWindow::OSDWindow()
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // The right button reports its release and then asks for the menu, in that order.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setWindowTitle(QStringLiteral("Quintar OSD Window"));
    resize(1, 1); // a window cannot be 0 × 0; the first frame gives it its size
    moveEnd_.setInterval(MoveEndCheckMs);
    QObject::connect(&moveEnd_, &QTimer::timeout, this, [this] { CheckMoveEnded(); });
    ratio_ = devicePixelRatioF();
}

bool OSDWindow::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#endif
        if (const qreal ratio = devicePixelRatioF(); ratio != ratio_) {
            ratio_ = ratio;
            ApplyShape(); // the shape is in the screen's pixels
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void OSDWindow::SetFrame(QImage frame) {
    const QRect changed = ChangedArea(frame_, frame);
    const bool resized = !frame.isNull() && LogicalSize(frame) != size();
    const bool reshape = CoverageChanged(frame_, frame, changed) ||
                         frame_.devicePixelRatio() != frame.devicePixelRatio();
    frame_ = std::move(frame);
    if (resized)
        resize(LogicalSize(frame_)); // and the toolkit repaints the whole window
    // The shape goes first: pixels drawn outside the old one would be cut off.
    if (reshape) {
        shape_ = AlphaRegion(frame_);
        ApplyShape();
    }
    if (resized)
        update(LogicalArea(changed, frame_.devicePixelRatio()));
    else
        Present(changed);
}

void OSDWindow::UpdateFrame(const QImage& frame, const QList<QRect>& changed) {
    if (frame_.size() != frame.size() || frame_.format() != frame.format() || frame.depth() != 32 ||
        frame_.devicePixelRatio() != frame.devicePixelRatio()) {
        SetFrame(frame.copy());
        return;
    }
    // Only the pixels that changed are compared: the transparent ones rarely change (a new
    // skin, a new size), the frames 25 times a second.
    bool reshape = false;
    for (const QRect& r : changed) {
        const QRect area = Intersected(r, frame.rect());
        reshape = reshape || CoverageChanged(frame_, frame, area);
        CopyPixels(frame, QPoint(), frame_, area);
    }
    if (reshape) {
        shape_ = AlphaRegion(frame_);
        ApplyShape();
    }
    for (const QRect& r : changed)
        Present(Intersected(r, frame.rect()));
}

void OSDWindow::Present(const QRect& area) {
    // Only what changed goes to the window system (a meter frame mostly differs from the
    // last one in its bars), and straight to it where it can: far less work, for each of a
    // meter's many small changes, than the toolkit's repaint.
    if (area.isEmpty())
        return;
    if (frame_.devicePixelRatio() == 1.0 && isVisible() &&
        direct_.Put(windowHandle(), frame_, area)) {
        stale_ |= area;
        return;
    }
    update(LogicalArea(area, frame_.devicePixelRatio()));
}

bool OSDWindow::eventFilter(QObject* watched, QEvent* event) {
    // The toolkit shows an exposed window from its own copy of it, which lacks what went
    // straight to the screen: that part is painted into the copy first. (X servers keep the
    // contents of 32-bit windows themselves, so this is rare; an exposure of a window that
    // is shown already comes as a paint event.)
    const bool exposed = event->type() == QEvent::Expose || event->type() == QEvent::Paint;
    if (exposed && watched == windowHandle() && !stale_.isEmpty()) {
        update(stale_);
        stale_ = QRect();
    }
    return QWidget::eventFilter(watched, event);
}

void OSDWindow::Place(QPoint topLeft, QSize frame) {
    if (!frame.isEmpty() && frame != size())
        resize(frame);
    // The window's rectangle must stay within the int range: a place at its far end moves
    // back by the window's size, which leaves the window as far off every screen as before.
    const auto bound = [](int at, int extent) {
        return int(std::min<qint64>(at, qint64(std::numeric_limits<int>::max()) - extent + 1));
    };
    wanted_ = QPoint(bound(topLeft.x(), width()), bound(topLeft.y(), height()));
    move(wanted_);
    if (QWindow* handle = windowHandle())
        handle->setPosition(wanted_);
}

void OSDWindow::SetWindowFlag(Qt::WindowType flag, bool on) {
    if (QWindow* handle = windowHandle())
        handle->setFlag(flag, on); // acts on the live window: no hide, no flicker
    else
        setWindowFlag(flag, on);
}

void OSDWindow::SetClickThrough(bool on) {
    clickThrough_ = on;
    SetWindowFlag(Qt::WindowTransparentForInput, on);
    if (isVisible())
        ApplyShape(); // after the toolkit, which gives the window its whole input area back
}

void OSDWindow::ApplyShape() {
    QWindow* handle = windowHandle();
    if (!handle || !handle->handle())
        return;
    // The shape is in the screen's pixels, the frame's alpha in its own: they differ where
    // the window scales the frame (a skin without @2x images on a 2x screen).
    const qreal scale = frame_.isNull() ? 1.0 : ratio_ / frame_.devicePixelRatio();
    const std::vector<QRect> scaled =
        scale == 1.0 ? std::vector<QRect>() : AlphaRegionScaled(frame_, scale);
    const std::vector<QRect>& shape = scale == 1.0 ? shape_ : scaled;
    if (clickThrough_)
        SetInputTransparent(handle, true);
    else
        SetShape(handle, ShapeKind::Input, shape);
    // A compositor blends translucent pixels with what lies below; without one they show
    // over black, so the transparent ones at least are cut out.
    if (compositor_.Active())
        ClearShape(handle, ShapeKind::Bounding);
    else
        SetShape(handle, ShapeKind::Bounding, shape);
}

void OSDWindow::SetStayOnTop(bool on) {
    SetWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (isVisible())
        SetKeepAbove(windowHandle(), on);
}

void OSDWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // A frame of fewer pixels than the screen's (a skin without @2x images) is scaled
    // smoothly; one of the screen's ratio is copied pixel for pixel.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (frame_.isNull() || LogicalSize(frame_) != size()) {
        painter.fillRect(rect(), Qt::transparent);
        if (frame_.isNull())
            return;
    }
    painter.drawImage(0, 0, frame_);
}

void OSDWindow::showEvent(QShowEvent*) {
    ratio_ = devicePixelRatioF();
    // Before the window is mapped: hints the window manager reads when it maps it.
    if (QWindow* handle = windowHandle()) {
        SetSkipTaskbar(handle);
        SetWindowClass(handle, ClassInstance, ClassName);
        ApplyShape();
        if (!watchingExposure_) {
            handle->installEventFilter(this);
            watchingExposure_ = true;
        }
    }
    // Some window managers place a new tool window themselves whatever position it asks
    // for; a move requested after the map is carried out by all of them.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            RequestPosition(windowHandle(), wanted_.x(), wanted_.y());
    });
}

void OSDWindow::StartMove(QPoint pressGlobal) {
    userMove_ = true;
    released_ = false;
    moveEnd_.start();
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    dragging_ = true;
    dragOffset_ = pressGlobal - pos();
}

void OSDWindow::CheckMoveEnded() {
    // The window manager has the pointer during its own move: the release never reaches
    // the window, so the button is asked for. The move ends one check after the release.
    if (dragging_ || LeftButtonHeld()) {
        released_ = false;
        return;
    }
    if (!released_) {
        released_ = true;
        return;
    }
    userMove_ = false;
    moveEnd_.stop();
}

void OSDWindow::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && handlers_.leftPressed)
        handlers_.leftPressed(*e);
    else if (e->button() == Qt::MiddleButton && handlers_.middlePressed)
        handlers_.middlePressed(*e);
}

void OSDWindow::mouseMoveEvent(QMouseEvent* e) {
    if (dragging_ && (e->buttons() & Qt::LeftButton))
        move(e->globalPosition().toPoint() - dragOffset_);
}

void OSDWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        dragging_ = false;
    if (e->button() != Qt::RightButton)
        return;
    if (handlers_.rightReleased)
        handlers_.rightReleased(*e);
    if (handlers_.contextMenu)
        handlers_.contextMenu(e->globalPosition().toPoint());
}

void OSDWindow::moveEvent(QMoveEvent* e) {
    if (userMove_ && handlers_.moved)
        handlers_.moved(e->pos());
}

} // namespace quintar
