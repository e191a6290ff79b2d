#pragma once

#include <QRect>
#include <cstdint>
#include <vector>

class QImage;
class QWindow;

namespace quintar {

// Puts pixels of a frame straight into a window on X11, past the toolkit's painting and
// backing store: far less work for each of a meter's many small updates. Only for a window
// whose pixels are the frame's one to one: 32 bits deep (per-pixel alpha), the host's byte
// order, no device pixel scaling. Elsewhere (another window system, another visual) Put
// refuses and the caller paints the usual way.
class X11FramePainter {
public:
    X11FramePainter() = default;
    ~X11FramePainter();
    X11FramePainter(const X11FramePainter&) = delete;
    X11FramePainter& operator=(const X11FramePainter&) = delete;

    // Draws `area` of `frame` (premultiplied ARGB32, the window's size) at the same place in
    // the mapped `window`. False when it cannot; nothing has been drawn then.
    bool Put(QWindow* window, const QImage& frame, const QRect& area);

private:
    bool Prepare(QWindow* window);

    std::uintptr_t window_ = 0; // the native window prepared for
    std::uint32_t gc_ = 0;      // graphics context for 32-bit drawables, 0 until made
    bool usable_ = false;
    std::vector<std::uint8_t> rows_; // the area's rows, contiguous, as the request wants them
};

} // namespace quintar
