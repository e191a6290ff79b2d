// "Vintage VU": two backlit needle dials in a black bakelite case. The dial faces are part
// of the background; the strip meter_all.png holds only the needle (and its shadow), Count + 1
// positions side by side, so it stays small. The glass adds the pivot housing that hides
// where the needle leaves its frame.

#include "Art.h"
#include "Skins.h"

#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace skingen {

namespace {

constexpr int Count = 30;
constexpr QSize FrameSize{176, 112};
constexpr QPointF Pivot{88, 130}; // in frame pixels; below the frame, hidden by the housing
constexpr qreal Sweep = 45;       // degrees either side of upright
constexpr qreal ScaleRadius = 92;
constexpr qreal NeedleStart = 24; // radius where the needle body begins
constexpr qreal NeedleLength = 106;
constexpr qreal RedZone = 0.8; // part of the scale from which the arc turns red

constexpr QSize BackSize{428, 172};
const QRectF Panel(10, 8, 408, 148);
constexpr qreal PanelRadius = 16;
constexpr QSizeF WindowSize{184, 120};
const QPointF LeftWindow(24, 22);
const QPointF RightWindow(220, 22);
constexpr QPoint FrameInset{4, 4}; // frame's top-left inside its window
constexpr qreal WindowRadius = 9;
constexpr qreal HousingRadius = 22;

const QColor Ink(0x2a, 0x21, 0x18);
const QColor Red(0xc4, 0x26, 0x1c);

// Position t (0 to 1) on the scale as an angle in radians from upright, clockwise.
qreal Angle(qreal t) {
    return (t * 2 - 1) * Sweep * std::numbers::pi / 180;
}

QPointF Polar(QPointF centre, qreal radius, qreal angle) {
    return centre + QPointF(radius * std::sin(angle), -radius * std::cos(angle));
}

void DrawArc(QPainter& p, QPointF centre, qreal radius, qreal from, qreal to, const QPen& pen) {
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // Qt counts degrees anticlockwise from three o'clock; upright is 90.
    const qreal start = 90 - Angle(from) * 180 / std::numbers::pi;
    const qreal span = -(Angle(to) - Angle(from)) * 180 / std::numbers::pi;
    QPainterPath arc;
    arc.arcMoveTo(box, start);
    arc.arcTo(box, start, span);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen);
    p.drawPath(arc);
}

void DrawFace(QPainter& p, const QRectF& window, char channel) {
    const QPointF pivot = window.topLeft() + QPointF(FrameInset) + Pivot;
    const QPainterPath face = RoundedRect(window, WindowRadius);

    // Warm backlight, brightest behind the middle of the scale.
    QRadialGradient light(pivot - QPointF(0, 70), 150);
    light.setColorAt(0, QColor(0xfd, 0xf3, 0xd2));
    light.setColorAt(0.6, QColor(0xf1, 0xdb, 0x9c));
    light.setColorAt(1, QColor(0xd2, 0xaa, 0x5a));
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawPath(face);

    p.save();
    p.setClipPath(face);
    DrawArc(p, pivot, ScaleRadius, 0, RedZone, QPen(Ink, 2.0, Qt::SolidLine, Qt::FlatCap));
    DrawArc(p, pivot, ScaleRadius + 2, RedZone, 1, QPen(Red, 6.0, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i <= 20; ++i) {
        const qreal t = i / 20.0;
        const bool major = i % 2 == 0;
        const qreal a = Angle(t);
        const QColor c = t > RedZone + 1e-9 ? Red : Ink;
        p.setPen(QPen(c, major ? 2.2 : 1.6, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(Polar(pivot, ScaleRadius - 1, a),
                   Polar(pivot, ScaleRadius + (major ? 11 : 7), a));
    }
    // Minus and plus at the ends of the scale.
    const QPointF minus = Polar(pivot, 74, Angle(0.1));
    const QPointF plus = Polar(pivot, 74, Angle(0.9));
    p.setPen(QPen(Ink, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(minus - QPointF(4, 0), minus + QPointF(4, 0));
    p.setPen(QPen(Red, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(plus - QPointF(4, 0), plus + QPointF(4, 0));
    p.drawLine(plus - QPointF(0, 4), plus + QPointF(0, 4));
    p.restore();

    DrawChannelMark(p, channel, window.bottomLeft() + QPointF(17, -17), 12,
                    QColor(Ink.red(), Ink.green(), Ink.blue(), 200));
}

QImage DrawBack(int scale) {
    QImage image = NewCanvas(BackSize, scale);
    QPainter p(&image);
    Prepare(p);
    PanelStyle style;
    style.top = QColor(0x3a, 0x34, 0x30);
    style.bottom = QColor(0x12, 0x10, 0x0f);
    style.rimLight = QColor(255, 240, 220, 80);
    style.rimDark = QColor(0, 0, 0, 220);
    style.shadow = QColor(0, 0, 0, 160);
    style.shadowBlur = 6;
    style.shadowOffset = QPointF(0, 4);
    DrawPanel(p, Panel, PanelRadius, style);

    for (const auto& [origin, channel] :
         {std::pair{LeftWindow, 'L'}, std::pair{RightWindow, 'R'}}) {
        const QRectF window(origin, WindowSize);
        DrawWell(p, window, WindowRadius, Qt::black, 1.0);
        DrawFace(p, window, channel);
    }
    return image;
}

QImage DrawNeedle(qreal t, int scale) {
    const qreal a = Angle(t);
    QPainterPath needle;
    const QPointF dir(std::sin(a), -std::cos(a));
    const QPointF side(-dir.y(), dir.x());
    const QPointF base = Pivot + dir * NeedleStart;
    const QPointF tip = Pivot + dir * NeedleLength;
    needle.moveTo(base + side * 1.5);
    needle.lineTo(tip + side * 0.8);
    needle.lineTo(tip - side * 0.8);
    needle.lineTo(base - side * 1.5);
    needle.closeSubpath();

    QImage frame = NewCanvas(FrameSize, scale);
    QPainter p(&frame);
    Prepare(p);
    DrawShadow(p, needle, QPointF(2.5, 3), 2, QColor(60, 30, 0, 120));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x16, 0x14, 0x12));
    p.drawPath(needle);
    return frame;
}

QImage DrawStrip(int scale) {
    QImage strip = NewCanvas(QSize(FrameSize.width() * (Count + 1), FrameSize.height()), scale);
    QPainter p(&strip);
    for (int n = 0; n <= Count; ++n)
        p.drawImage(n * FrameSize.width(), 0, DrawNeedle(double(n) / Count, scale));
    return strip;
}

QImage DrawGlass(int scale) {
    QImage image = NewCanvas(BackSize, scale);
    QPainter p(&image);
    Prepare(p);
    for (const QPointF& origin : {LeftWindow, RightWindow}) {
        const QRectF window(origin, WindowSize);
        const QPainterPath shape = RoundedRect(window, WindowRadius);
        p.save();
        p.setClipPath(shape);
        // The pivot housing: a dark dome over the needle's base at the bottom of the face.
        const QPointF centre(window.center().x(), window.bottom());
        QPainterPath dome;
        dome.addEllipse(centre, HousingRadius * 1.5, HousingRadius);
        DrawShadow(p, dome, QPointF(0, -2), 3, QColor(0, 0, 0, 120));
        QLinearGradient fill(centre - QPointF(0, HousingRadius), centre);
        fill.setColorAt(0, QColor(0x4a, 0x44, 0x40));
        fill.setColorAt(1, QColor(0x0e, 0x0c, 0x0b));
        p.setPen(QPen(QColor(0, 0, 0, 200), 1.2));
        p.setBrush(fill);
        p.drawPath(dome);
        // Light catching the dome's upper edge.
        QPainterPath rim;
        rim.addEllipse(centre + QPointF(0, 1.5), HousingRadius * 1.5 - 2, HousingRadius - 2);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 235, 210, 60), 1.5));
        p.drawPath(rim);
        p.restore();
        DrawGlassSheen(p, shape, window, 1.2);
    }
    return image;
}

} // namespace

Skin MakeVintageVu(int scale) {
    Skin skin;
    skin.name = QStringLiteral("Vintage VU");
    skin.orientation = QStringLiteral("BITSTRIPRIGHT");
    skin.count = Count;
    skin.leftPos = LeftWindow.toPoint() + FrameInset;
    skin.rightPos = RightWindow.toPoint() + FrameInset;
    skin.back = DrawBack(scale);
    skin.meterAll = DrawStrip(scale);
    skin.glass = DrawGlass(scale);
    skin.sampleLeft = 72;
    skin.sampleRight = 55;
    skin.docImage = QStringLiteral("vintage-vu.png");
    return skin;
}

} // namespace skingen
