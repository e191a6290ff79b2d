// The pictures of the Apply and Close buttons: a green check mark and a red cross, stroked
// with round ends. Every stroke runs at 45 degrees through pixel centres at 16 pixels, so
// its edges step evenly from pixel to pixel.

#include "UiArt.h"

#include "Art.h"

#include <QLinearGradient>
#include <QPainterPathStroker>

namespace skingen {

namespace {

// Drawn in a 16-unit square, scaled for larger pictures.
QPainterPath CheckPath() {
    QPainterPath path;
    path.moveTo(3.5, 8.5);
    path.lineTo(6.5, 11.5);
    path.lineTo(13.5, 4.5);
    return path;
}

QPainterPath CrossPath() {
    QPainterPath path;
    path.moveTo(4.5, 4.5);
    path.lineTo(11.5, 11.5);
    path.moveTo(11.5, 4.5);
    path.lineTo(4.5, 11.5);
    return path;
}

struct Stroke {
    QPainterPath path;
    qreal width;
    QColor light; // colour at the top
    QColor dark;  // colour at the bottom and of the edge
};

QImage DrawStroke(const Stroke& stroke, int size) {
    const qreal scale = size / 16.0;
    QImage image = NewCanvas(QSize(size, size));
    QPainter p(&image);
    Prepare(p);
    p.scale(scale, scale);
    QPainterPathStroker stroker;
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // A thin darker edge keeps the mark apart from any button face; below 32 pixels it would
    // only thicken the stroke.
    if (size >= 32) {
        stroker.setWidth(stroke.width + 1.0 / scale * 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(stroke.dark.darker(125));
        p.drawPath(stroker.createStroke(stroke.path));
    }
    stroker.setWidth(stroke.width);
    QLinearGradient fill(0, 3, 0, 13);
    fill.setColorAt(0, stroke.light);
    fill.setColorAt(1, stroke.dark);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(stroker.createStroke(stroke.path).simplified());
    return image;
}

} // namespace

QImage DrawButtonPicture(ButtonPicture picture, int size) {
    if (picture == ButtonPicture::Apply)
        return DrawStroke({CheckPath(), 2.2, QColor(0x4c, 0xc2, 0x58), QColor(0x1f, 0x8e, 0x36)},
                          size);
    return DrawStroke({CrossPath(), 2.0, QColor(0xe8, 0x5a, 0x4f), QColor(0xb8, 0x2e, 0x28)}, size);
}

} // namespace skingen
