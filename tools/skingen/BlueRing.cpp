// "Blue Ring": a mono meter, a ring of segments on a round dark puck that light up clockwise
// from the lower left. Only the left meter is drawn (METERSTYLE MONO); the strip meter_all.png
// holds Count + 1 frames stacked top to bottom, frame n with n segments lit.

#include "Art.h"
#include "Skins.h"

#include <QPainterPathStroker>
#include <QRadialGradient>

#include <cmath>

namespace skingen {

namespace {

constexpr int Count = 20;
constexpr qreal StartAngle = -135; // degrees from upright, clockwise; the ring is open below
constexpr qreal SweepAngle = 270;
constexpr qreal GapAngle = 4.0; // dark gap between neighbouring segments
constexpr qreal OuterRadius = 76;
constexpr qreal InnerRadius = 58;
constexpr int GlowReach = 12; // how far the halo of a lit segment shows
constexpr int ArcDrop = 54;   // how far the arc's ends reach below the centre: 76 × cos 45°
// A frame holds the ring and its halo and no more: the ring is open below, so the frame ends
// just under the ends of the arc.
constexpr QSize FrameSize{2 * (int(OuterRadius) + GlowReach),
                          int(OuterRadius) + ArcDrop + 2 * GlowReach};
constexpr QPointF FrameCentre{OuterRadius + GlowReach, OuterRadius + GlowReach};

constexpr QSize BackSize{220, 224};
constexpr QPointF Centre{110, 108};
constexpr qreal PuckRadius = 100;
constexpr qreal CapRadius = 43;
const QColor GrooveColor(0x05, 0x08, 0x0f);

// Blue rising to cyan, then violet, and a warm pink in the last steps.
QColor SegmentColor(int index) {
    const qreal t = (index + 0.5) / Count;
    if (t < 0.75)
        return Mix(QColor(0x2f, 0x6b, 0xff), QColor(0x36, 0xd4, 0xff), t / 0.75);
    if (t < 0.88)
        return QColor(0xa0, 0x8c, 0xff);
    return QColor(0xff, 0x4f, 0x8e);
}

QPainterPath Circle(QPointF centre, qreal radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// One segment: a piece of the annulus, its corners rounded by a stroke of its own colour.
QPainterPath SegmentPath(QPointF centre, int index) {
    const qreal pitch = SweepAngle / Count;
    const qreal from = StartAngle + index * pitch + GapAngle / 2;
    const qreal span = pitch - GapAngle;
    // Qt measures anticlockwise from three o'clock.
    const qreal qtFrom = 90 - from;
    const QRectF outer(centre.x() - OuterRadius, centre.y() - OuterRadius, 2 * OuterRadius,
                       2 * OuterRadius);
    const QRectF inner(centre.x() - InnerRadius, centre.y() - InnerRadius, 2 * InnerRadius,
                       2 * InnerRadius);
    QPainterPath path;
    path.arcMoveTo(outer, qtFrom);
    path.arcTo(outer, qtFrom, -span);
    path.arcTo(inner, qtFrom - span, span);
    path.closeSubpath();
    return path;
}

// The channel the segments sit in: the ring's arc with rounded ends.
QPainterPath GroovePath() {
    const qreal radius = (OuterRadius + InnerRadius) / 2;
    const QRectF box(Centre.x() - radius, Centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath arc;
    arc.arcMoveTo(box, 90 - StartAngle + 1);
    arc.arcTo(box, 90 - StartAngle + 1, -SweepAngle - 2);
    QPainterPathStroker stroker;
    stroker.setWidth(OuterRadius - InnerRadius + 10);
    stroker.setCapStyle(Qt::RoundCap);
    return stroker.createStroke(arc).simplified();
}

void DrawSegment(QPainter& p, QPointF centre, int index, const QColor& color) {
    const QPainterPath path = SegmentPath(centre, index);
    // Flat colour: the halo gives lit pieces their depth, and flat pieces keep the strip small.
    p.setBrush(color);
    p.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

void DrawSpeaker(QPainter& p, QPointF centre, const QColor& color) {
    QPainterPath body;
    body.moveTo(centre + QPointF(-13, -5));
    body.lineTo(centre + QPointF(-7, -5));
    body.lineTo(centre + QPointF(1, -12));
    body.lineTo(centre + QPointF(1, 12));
    body.lineTo(centre + QPointF(-7, 5));
    body.lineTo(centre + QPointF(-13, 5));
    body.closeSubpath();
    p.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(color);
    p.drawPath(body);
    p.setBrush(Qt::NoBrush);
    for (qreal r : {8.0, 14.0}) {
        const QRectF box(centre.x() + 1 - r, centre.y() - r, 2 * r, 2 * r);
        p.drawArc(box, -40 * 16, 80 * 16);
    }
}

QImage DrawBack(int scale) {
    QImage image = NewCanvas(BackSize, scale);
    QPainter p(&image);
    Prepare(p);

    const QPainterPath puck = Circle(Centre, PuckRadius);
    DrawShadow(p, puck, QPointF(0, 4), 6, QColor(0, 0, 0, 160));
    QLinearGradient body(Centre - QPointF(0, PuckRadius), Centre + QPointF(0, PuckRadius));
    body.setColorAt(0, QColor(0x2c, 0x3a, 0x55));
    body.setColorAt(1, QColor(0x0b, 0x10, 0x1b));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(puck);
    QLinearGradient rim(Centre - QPointF(0, PuckRadius), Centre + QPointF(0, PuckRadius));
    rim.setColorAt(0, QColor(255, 255, 255, 90));
    rim.setColorAt(0.5, QColor(255, 255, 255, 8));
    rim.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(rim), 2.0));
    p.drawPath(Circle(Centre, PuckRadius - 2));
    p.setPen(QPen(QColor(0, 0, 0, 200), 1.5));
    p.drawPath(Circle(Centre, PuckRadius - 0.75));

    DrawWell(p, GroovePath(), GrooveColor, 1.2);
    for (int i = 0; i < Count; ++i)
        DrawSegment(p, Centre, i, Mix(SegmentColor(i), GrooveColor, 0.8));

    // The raised centre cap with the speaker mark of a single channel.
    const QPainterPath cap = Circle(Centre, CapRadius);
    DrawShadow(p, cap, QPointF(0, 3), 4, QColor(0, 0, 0, 170));
    QLinearGradient capFill(Centre - QPointF(0, CapRadius), Centre + QPointF(0, CapRadius));
    capFill.setColorAt(0, QColor(0x3a, 0x4a, 0x68));
    capFill.setColorAt(1, QColor(0x12, 0x19, 0x27));
    p.setPen(QPen(QColor(0, 0, 0, 160), 1.5));
    p.setBrush(capFill);
    p.drawPath(cap);
    QRadialGradient dish(Centre + QPointF(0, 6), CapRadius - 6);
    dish.setColorAt(0, QColor(0x1a, 0x23, 0x35));
    dish.setColorAt(1, QColor(0x24, 0x30, 0x47));
    p.setPen(QPen(QColor(255, 255, 255, 30), 1.5));
    p.setBrush(dish);
    p.drawPath(Circle(Centre, CapRadius - 7));
    DrawSpeaker(p, Centre + QPointF(1, 0), QColor(0x8f, 0xb4, 0xe8, 150));
    return image;
}

QImage DrawStrip(int scale) {
    QImage strip = NewCanvas(QSize(FrameSize.width(), FrameSize.height() * (Count + 1)), scale);
    QPainter out(&strip);
    for (int n = 0; n <= Count; ++n) {
        QImage lit = NewCanvas(FrameSize, scale);
        {
            QPainter p(&lit);
            Prepare(p);
            for (int i = 0; i < n; ++i)
                DrawSegment(p, FrameCentre, i, SegmentColor(i));
        }
        QImage frame = NewCanvas(FrameSize, scale);
        {
            QPainter p(&frame);
            DrawWithGlow(p, lit, 3, 1.0);
        }
        out.drawImage(0, n * FrameSize.height(), frame);
    }
    return strip;
}

QImage DrawGlass(int scale) {
    QImage image = NewCanvas(BackSize, scale);
    QPainter p(&image);
    Prepare(p);
    DrawDomeSheen(p, Centre, PuckRadius - 3, 1.0);
    return image;
}

} // namespace

Skin MakeBlueRing(int scale) {
    Skin skin;
    skin.name = QStringLiteral("Blue Ring");
    skin.orientation = QStringLiteral("BITSTRIPBOTTOM");
    skin.count = Count;
    skin.mono = true;
    skin.leftPos = (Centre - FrameCentre).toPoint();
    skin.back = DrawBack(scale);
    skin.meterAll = DrawStrip(scale);
    skin.glass = DrawGlass(scale);
    skin.sampleLeft = 70;
    skin.sampleRight = 70;
    skin.docImage = QStringLiteral("blue-ring.png");
    return skin;
}

} // namespace skingen
