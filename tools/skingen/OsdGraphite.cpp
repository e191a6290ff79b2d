// "Graphite": an image-display skin of dark rounded panels with a white pictogram at the
// left, a 20-segment meter in a recessed well below and a seven-segment number at the top
// right. Everything is vector drawing without a font, so the same code gives the same
// pixels everywhere.

#include "Art.h"
#include "OsdSkin.h"

#include <QPainterPath>
#include <QPolygonF>

namespace skingen {
namespace {

// kPanel is the wide panel for the level, brightness and battery pictures. kSmall is the square
// panel for eject and for each half of the USB picture.
constexpr QSize kPanel(220, 110);
constexpr QSize kSmall(110, 110);
constexpr int kSegments = 20, kSegmentWidth = 9;
// The meter is 20 × 9 = 180 pixels wide and 14 high. Placed at kMeterPos it ends at x 200, inside
// the panel's face, which runs from 5 to 215.
constexpr QSize kMeter(kSegments* kSegmentWidth, 14);
constexpr QPoint kMeterPos(20, 78);
constexpr QSize kDigit(14, 24);
const QColor kInk(236, 240, 244);

// Aggregate initialisation fills PanelStyle's members in their declaration order, so these five
// colours must follow that order.
const PanelStyle kStyle{QColor(70, 76, 84), QColor(34, 37, 42), QColor(255, 255, 255, 60),
                        QColor(12, 13, 15, 230), QColor(0, 0, 0, 110)};

// The panel leaves 8 rows free below it and only 3 above. For kPanel this gives (5, 3, 210, 99),
// ending at row 102 of 110. Glass uses the same rectangle, so the sheen lines up with the panel.
QRectF PanelRect(QSize size) {
    return QRectF(5, 3, size.width() - 10, size.height() - 11);
}

// A panel as large as `size`, with the meter's well when it shows a level.
QImage Panel(QSize size, bool well) {
    QImage image = NewCanvas(size);
    QPainter p(&image);
    Prepare(p);
    DrawPanel(p, PanelRect(size), 14, kStyle);
    if (well)
        DrawWell(p, QRectF(kMeterPos - QPoint(4, 4), kMeter + QSize(8, 8)), 5, QColor(14, 16, 18),
                 2);
    return image;
}

// The brush is cleared so only the outline is drawn. Callers that fill afterwards set their own
// brush.
void Stroke(QPainter& p, const QPainterPath& path, const QColor& colour, qreal width) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// A loudspeaker with two sound waves, or with a red cross when muted.
void DrawSpeaker(QPainter& p, bool muted) {
    QPainterPath body;
    body.addPolygon(QPolygonF({{22, 30}, {32, 30}, {44, 19}, {44, 61}, {32, 50}, {22, 50}}));
    body.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPath(body);
    QPainterPath marks;
    // A muted speaker gets the cross and returns early, so it never gets the waves.
    if (muted) {
        marks.moveTo(52, 31);
        marks.lineTo(68, 49);
        marks.moveTo(68, 31);
        marks.lineTo(52, 49);
        Stroke(p, marks, QColor(235, 70, 60), 4);
        return;
    }
    // Qt counts angles anticlockwise from three o'clock, so -45 to 45 is the right-hand quarter.
    // Both boxes are centred on row 40, the middle of the body's 30 to 50. Each arcMoveTo starts a
    // new subpath, so no line joins the two waves.
    marks.arcMoveTo(QRectF(38, 28, 18, 24), -45);
    marks.arcTo(QRectF(38, 28, 18, 24), -45, 90);
    marks.arcMoveTo(QRectF(36, 20, 30, 40), -45);
    marks.arcTo(QRectF(36, 20, 30, 40), -45, 90);
    Stroke(p, marks, kInk, 3.5);
}

void DrawSun(QPainter& p) {
    const QPointF c(44, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 214, 90));
    p.drawEllipse(c, 9, 9);
    QPainterPath rays;
    // Each ray is rotated by i × 45 degrees about the centre, and ray 0 points straight up. The
    // rays run from radius 14 to 19, leaving a gap around the disc of radius 9.
    for (int i = 0; i < 8; ++i) {
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(i * 45);
        rays.moveTo(t.map(QPointF(0, -14)));
        rays.lineTo(t.map(QPointF(0, -19)));
    }
    Stroke(p, rays, QColor(255, 214, 90), 3);
}

void DrawBattery(QPainter& p) {
    QPainterPath shell;
    shell.addRoundedRect(QRectF(26, 28, 34, 22), 3, 3);
    Stroke(p, shell, kInk, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // The terminal sits just right of the shell, whose edge is at 60. The green bar fills 17 of
    // the shell's inner width, a partial charge.
    p.drawRoundedRect(QRectF(61, 34, 4, 10), 1.5, 1.5);
    p.setBrush(QColor(110, 220, 120));
    p.drawRect(QRectF(30, 32, 17, 14));
}

void DrawEject(QPainter& p, QPointF c) {
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPolygon(QPolygonF({c + QPointF(0, -24), c + QPointF(26, 6), c + QPointF(-26, 6)}));
    p.drawRoundedRect(QRectF(c + QPointF(-26, 14), QSizeF(52, 8)), 2, 2);
}

// The USB trident, with a green plus (arrived) or a red minus (removed) badge.
void DrawUsb(QPainter& p, QPointF c, bool arrived) {
    QPainterPath trident;
    trident.moveTo(c + QPointF(0, 26));
    trident.lineTo(c + QPointF(0, -22));
    trident.moveTo(c + QPointF(0, 12));
    trident.lineTo(c + QPointF(-14, 0));
    trident.lineTo(c + QPointF(-14, -8));
    trident.moveTo(c + QPointF(0, 6));
    trident.lineTo(c + QPointF(14, -6));
    trident.lineTo(c + QPointF(14, -12));
    Stroke(p, trident, kInk, 3.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // The arrow sits on top of the shaft. The dot and the small square cap the left and right
    // branches, and the last dot caps the shaft's foot.
    p.drawPolygon(QPolygonF({c + QPointF(0, -30), c + QPointF(6, -21), c + QPointF(-6, -21)}));
    p.drawEllipse(c + QPointF(-14, -11), 4, 4);
    p.drawRect(QRectF(c + QPointF(10, -18), QSizeF(8, 7)));
    p.drawEllipse(c + QPointF(0, 27), 5, 5);
    const QPointF badge = c + QPointF(26, 20);
    p.setBrush(arrived ? QColor(70, 190, 90) : QColor(220, 70, 60));
    p.drawEllipse(badge, 10, 10);
    // The minus stroke is always drawn. The vertical stroke that turns it into a plus is added
    // only when arrived.
    QPainterPath sign;
    sign.moveTo(badge + QPointF(-5, 0));
    sign.lineTo(badge + QPointF(5, 0));
    if (arrived) {
        sign.moveTo(badge + QPointF(0, -5));
        sign.lineTo(badge + QPointF(0, 5));
    }
    Stroke(p, sign, Qt::white, 2.5);
}

// Twenty segments from green through amber to red, or all grey while muted.
QImage Meter(bool muted) {
    QImage image = NewCanvas(kMeter);
    QPainter p(&image);
    Prepare(p);
    for (int i = 0; i < kSegments; ++i) {
        // t runs from 0 at the first segment to 1 at the last, in 19 steps. Segment 11 has t ≈
        // 0.579 and is nearly yellow. Segment 12 has t ≈ 0.632 and is about 8% of the way from
        // yellow to red.
        const qreal t = i / qreal(kSegments - 1);
        const QColor colour = muted ? QColor(120, 126, 134)
                              : t < 0.6
                                  ? Mix(QColor(70, 200, 110), QColor(230, 210, 70), t / 0.6)
                                  : Mix(QColor(230, 210, 70), QColor(235, 80, 60), (t - 0.6) / 0.4);
        // Each LED is inset 1 pixel in its 9-pixel slot. That leaves 7 × 12 lenses with 2-pixel
        // gaps between them.
        DrawLed(p, QRectF(i * kSegmentWidth + 1, 1, kSegmentWidth - 2, kMeter.height() - 2), 2,
                colour, muted ? 0.15 : 0.35);
    }
    return image;
}

// Seven-segment digits 0 to 9, stacked top to bottom.
QImage Digits() {
    // The letters name segments in the usual seven-segment order: a is the top, b and c the right
    // side, d the bottom, e and f the left side. Any other letter falls to the default case, the
    // middle bar g.
    static const char* const lit[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                        "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    QImage image = NewCanvas(QSize(kDigit.width(), kDigit.height() * 10));
    QPainter p(&image);
    Prepare(p);
    const qreal w = kDigit.width(), h = kDigit.height(), m = 2.5;
    for (int d = 0; d < 10; ++d) {
        // Digit d takes rows d × 24 to d × 24 + 24, and its top and bottom bars sit 2 pixels in.
        // Every bar stops 1 pixel short of its neighbours, so their round caps stay apart.
        const qreal top = d * h + 2, mid = d * h + h / 2, bottom = d * h + h - 2;
        const auto segment = [&](char s) -> QLineF {
            switch (s) {
            case 'a':
                return {m + 1, top, w - m - 1, top};
            case 'b':
                return {w - m, top + 1, w - m, mid - 1};
            case 'c':
                return {w - m, mid + 1, w - m, bottom - 1};
            case 'd':
                return {m + 1, bottom, w - m - 1, bottom};
            case 'e':
                return {m, mid + 1, m, bottom - 1};
            case 'f':
                return {m, top + 1, m, mid - 1};
            default:
                return {m + 1, mid, w - m - 1, mid};
            }
        };
        p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap));
        for (const char* s = lit[d]; *s; ++s)
            p.drawLine(segment(*s));
    }
    return image;
}

// The same rectangle and the same radius 14 as Panel, so the sheen covers exactly the wide panel's
// face.
QImage Glass() {
    QImage image = NewCanvas(kPanel);
    QPainter p(&image);
    Prepare(p);
    QPainterPath shape;
    shape.addRoundedRect(PanelRect(kPanel), 14, 14);
    DrawGlassSheen(p, shape, PanelRect(kPanel), 0.8);
    return image;
}

} // namespace

OsdSkin MakeGraphite() {
    OsdSkin skin;
    skin.name = QStringLiteral("Graphite");
    skin.count = kSegments;
    skin.meterPos = kMeterPos;
    // Three digits right-aligned; two and one digit levels centred in the same place.
    skin.hundredsPos = {150, 22};
    skin.tensPos = {166, 22};
    skin.unitsPos = {182, 22};
    // Every layout shares one centre line: digits are 14 wide on a 16-pixel step, so three digits
    // span 150 to 196 and centre at 173, two span 158 to 188 and also centre at 173, and a single
    // digit at 166 ends at 180, again centred at 173.
    skin.tensPos1 = {158, 22};
    skin.unitsPos1 = {174, 22};
    skin.unitsPos2 = {166, 22};
    skin.fadeSteps = 10;
    skin.showSteps = 5;
    // p.end() finishes painting before the image is stored in back or backMute. Each pass starts
    // from a fresh panel.
    for (bool muted : {false, true}) {
        QImage back = Panel(kPanel, true);
        QPainter p(&back);
        Prepare(p);
        DrawSpeaker(p, muted);
        p.end();
        (muted ? skin.backMute : skin.back) = back;
    }
    skin.meter = Meter(false);
    skin.meterMute = Meter(true);
    skin.digits = Digits();
    // Each picture is painted inside its own scope, so its painter is destroyed before the image
    // is used again.
    skin.bright = Panel(kPanel, true);
    {
        QPainter p(&skin.bright);
        Prepare(p);
        DrawSun(p);
    }
    skin.battery = Panel(kPanel, true);
    {
        QPainter p(&skin.battery);
        Prepare(p);
        DrawBattery(p);
    }
    skin.eject = Panel(kSmall, false);
    {
        QPainter p(&skin.eject);
        Prepare(p);
        DrawEject(p, QPointF(55, 50));
    }
    // Two small panels side by side on a 220 × 110 canvas. The left half (half 0) shows the green
    // plus for a device arriving, the right half the red minus for one removed.
    skin.usb = NewCanvas(QSize(kSmall.width() * 2, kSmall.height()));
    {
        QPainter p(&skin.usb);
        Prepare(p);
        for (int half = 0; half < 2; ++half) {
            const QImage panel = Panel(kSmall, false);
            p.drawImage(half * kSmall.width(), 0, panel);
            DrawUsb(p, QPointF(half * kSmall.width() + 50, 50), half == 0);
        }
    }
    skin.glass = Glass();
    return skin;
}

} // namespace skingen
