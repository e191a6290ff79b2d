/*
 * Writes window pixels with raw PutImage requests on Qt's own XCB connection. Put checks the
 * window and the frame, then Prepare vets each new native window once. It requires the server's
 * image byte order to match the host's, a 32-bit pixmap format to exist, and the window to be 32
 * deep. It also creates a graphics context once and reuses it for later windows. Put clips the
 * area to the frame, copies its rows into rows_, and sends them in chunks that each fit the
 * server's maximum request length. The destructor frees gc_ only while the connection still works.
 */
#include "X11FramePainter.h"

#include "X11Window.h"

#include <QImage>
#include <QWindow>
#include <QtEndian>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace quintar {
namespace {

// Bytes of a PutImage request before its data.
constexpr std::size_t kPutImageHeader = 24;

} // namespace

X11FramePainter::~X11FramePainter() {
    if (gc_ == 0)
        return;
    if (xcb_connection_t* c = X11Connection(); c && !xcb_connection_has_error(c)) {
        xcb_free_gc(c, gc_);
        xcb_flush(c);
    }
}

bool X11FramePainter::Prepare(QWindow* window) {
    const std::uintptr_t id = window->winId();
    // The verdict is cached per native id, failures included. A window recreated by Qt gets a new
    // id and is vetted again.
    if (id == window_)
        return usable_;
    window_ = id;
    // Cleared before the checks, so any early return leaves this id refused until a different one
    // comes.
    usable_ = false;
    xcb_connection_t* c = X11Connection();
    if (!c || xcb_connection_has_error(c))
        return false;
    // The server must take our pixels as they lie in memory: 32 bits a pixel in our byte order.
    const xcb_setup_t* setup = xcb_get_setup(c);
    const auto hostOrder = QSysInfo::ByteOrder == QSysInfo::LittleEndian
                               ? XCB_IMAGE_ORDER_LSB_FIRST
                               : XCB_IMAGE_ORDER_MSB_FIRST;
    if (setup->image_byte_order != hostOrder)
        return false;
    bool pixels32 = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        pixels32 |= f.data->depth == 32 && f.data->bits_per_pixel == 32;
    const auto cookie = xcb_get_geometry(c, static_cast<xcb_drawable_t>(id));
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
        xcb_get_geometry_reply(c, cookie, nullptr), &free);
    if (!pixels32 || !geometry || geometry->depth != 32)
        return false;
    if (gc_ == 0) {
        const xcb_gcontext_t gc = xcb_generate_id(c);
        // A context made on this window serves every 32-bit drawable of its screen.
        if (xcb_request_check(
                c, xcb_create_gc_checked(c, gc, static_cast<xcb_drawable_t>(id), 0, nullptr)))
            return false;
        gc_ = gc;
    }
    usable_ = true;
    return true;
}

bool X11FramePainter::Put(QWindow* window, const QImage& frame, const QRect& area) {
    if (!window || !window->handle() || !window->isExposed() || window->devicePixelRatio() != 1.0 ||
        frame.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    if (!Prepare(window))
        return false;
    xcb_connection_t* c = X11Connection();
    const QRect part = area & frame.rect();
    if (part.isEmpty())
        return true;

    // Rows in as few requests as the server's request size allows.
    const std::size_t rowBytes = std::size_t(part.width()) * 4;
    // The server gives the maximum length in 4-byte units.
    const std::size_t maxBytes = std::size_t(xcb_get_maximum_request_length(c)) * 4;
    // At least one row plus the request header must fit in one request; otherwise Put refuses.
    if (maxBytes <= kPutImageHeader + rowBytes)
        return false;
    // Example: a limit of 262144 units is 1048576 bytes; an area 300 pixels wide has 1200-byte
    // rows; (1048576 − 24) / 1200 gives 873 rows per request.
    const int rowsPerRequest = int((maxBytes - kPutImageHeader) / rowBytes);
    for (int top = part.top(); top <= part.bottom(); top += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, part.bottom() + 1 - top);
        // rows_ is reused across calls, so it grows to the largest chunk and keeps that memory.
        rows_.resize(rowBytes * std::size_t(rows));
        for (int y = 0; y < rows; ++y)
            std::memcpy(rows_.data() + rowBytes * std::size_t(y),
                        frame.constScanLine(top + y) + part.left() * 4, rowBytes);
        // The frame has the window's size, so the area's place in the frame is also its place in
        // the window.
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_drawable_t>(window_), gc_,
                      static_cast<uint16_t>(part.width()), static_cast<uint16_t>(rows),
                      static_cast<int16_t>(part.left()), static_cast<int16_t>(top), 0, 32,
                      static_cast<uint32_t>(rows_.size()), rows_.data());
    }
    xcb_flush(c);
    return true;
}

} // namespace quintar
