// "Studio LED": two rows of LEDs behind a smoked window in a brushed-aluminium rack plate.
// One strip, meter_all.png, serves both channels: Count + 1 frames stacked top to bottom,
// frame n with the first n LEDs lit.

#include "Art.h"
#include "Skins.h"

#include <QRadialGradient>

namespace skingen {

namespace {

// With 20 LEDs the strip holds 21 frames, and frame 0 has none lit.
constexpr int Count = 20;
constexpr int LedWidth = 12;
constexpr int LedHeight = 18;
constexpr int LedPitch = 16;
constexpr qreal LedRadius = 3;
// (20 − 1) × 16 + 12 = 316 pixels from the left edge of the first LED to the right edge of the
// last. The frame is therefore 332 × 34.
constexpr int RowLength = (Count - 1) * LedPitch + LedWidth;
constexpr int FramePad = 8; // room around a row for the halo of its lit LEDs
constexpr QSize FrameSize{RowLength + 2 * FramePad, LedHeight + 2 * FramePad};

constexpr QSize BackSize{440, 132};
const QRectF Panel(10, 8, 420, 108);
constexpr qreal PanelRadius = 12;
constexpr int LedX = 72;
// The rows start 36 pixels apart, which leaves 18 pixels between rows of 18-pixel LEDs.
constexpr int LeftRowTop = 35;
constexpr int RightRowTop = 71;
constexpr qreal MarkX = 46;
constexpr qreal ScrewInset = 17;
constexpr qreal ScrewRadius = 5.5;
const QColor WindowColor(0x0b, 0x0c, 0x0e);

// Indices 0–12 are green (13 LEDs), 13–16 amber (4) and 17–19 red (3).
QColor LedColor(int index) {
    if (index < 13)
        return QColor(0x3b, 0xe3, 0x5f);
    if (index < 17)
        return QColor(0xff, 0xb0, 0x20);
    return QColor(0xff, 0x3b, 0x2f);
}

QRectF LedRect(int index, qreal x, qreal top) {
    return QRectF(x + index * LedPitch, top, LedWidth, LedHeight);
}

QRectF WindowRect() {
    // The window reaches 10 pixels beyond both rows: x 62, y 25, width 336, height 71 + 18 + 10 −
    // 25 = 74.
    return QRectF(LedX - 10, LeftRowTop - 10, RowLength + 20,
                  RightRowTop + LedHeight + 10 - (LeftRowTop - 10));
}

void DrawScrew(QPainter& p, QPointF centre) {
    const QRectF head(centre.x() - ScrewRadius, centre.y() - ScrewRadius, 2 * ScrewRadius,
                      2 * ScrewRadius);
    QPainterPath path;
    path.addEllipse(head);
    // The shadow is drawn before the head, so the metal covers all of it except the offset edge.
    DrawShadow(p, path, QPointF(0, 1), 1, QColor(0, 0, 0, 110));
    QRadialGradient metal(centre - QPointF(1.5, 2), ScrewRadius * 1.6);
    metal.setColorAt(0, QColor(0xf4, 0xf5, 0xf6));
    metal.setColorAt(1, QColor(0x8c, 0x92, 0x99));
    p.setPen(QPen(QColor(0x55, 0x5b, 0x62), 1.0));
    p.setBrush(metal);
    p.drawEllipse(head);
    // A cross-head recess, turned a little as screws are.
    p.save();
    p.translate(centre);
    p.rotate(20);
    p.setPen(QPen(QColor(0x4a, 0x4f, 0x55), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-3, 0), QPointF(3, 0));
    p.drawLine(QPointF(0, -3), QPointF(0, 3));
    p.restore();
}

QImage DrawBack(int scale) {
    QImage image = NewCanvas(BackSize, scale);
    QPainter p(&image);
    Prepare(p);
    PanelStyle style;
    style.top = QColor(0xe6, 0xe9, 0xec);
    style.bottom = QColor(0x9d, 0xa3, 0xaa);
    style.rimLight = QColor(255, 255, 255, 230);
    style.rimDark = QColor(0x30, 0x34, 0x3a, 230);
    style.shadow = QColor(0, 0, 0, 140);
    style.shadowBlur = 5;
    style.shadowOffset = QPointF(0, 3);
    DrawPanel(p, Panel, PanelRadius, style);

    // A soft horizontal sheen band, the look of brushed metal under a ceiling light.
    {
        QLinearGradient band(Panel.topLeft(), Panel.bottomLeft());
        band.setColorAt(0.0, QColor(255, 255, 255, 0));
        band.setColorAt(0.3, QColor(255, 255, 255, 70));
        band.setColorAt(0.42, QColor(255, 255, 255, 0));
        band.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(band);
        p.drawPath(RoundedRect(Panel.adjusted(2, 2, -2, -2), PanelRadius - 2));
    }

    // There are four screws, each 17 pixels in from a corner of the panel.
    for (qreal x : {Panel.left() + ScrewInset, Panel.right() - ScrewInset})
        for (qreal y : {Panel.top() + ScrewInset, Panel.bottom() - ScrewInset})
            DrawScrew(p, QPointF(x, y));

    DrawWell(p, WindowRect(), 7, WindowColor, 1.2);
    for (int top : {LeftRowTop, RightRowTop})
        for (int i = 0; i < Count; ++i)
            DrawLed(p, LedRect(i, LedX, top), LedRadius, Mix(LedColor(i), WindowColor, 0.76), 0.35);

    const QColor mark(0x3a, 0x40, 0x47, 220);
    DrawChannelMark(p, 'L', QPointF(MarkX, LeftRowTop + LedHeight / 2.0), 13, mark);
    DrawChannelMark(p, 'R', QPointF(MarkX, RightRowTop + LedHeight / 2.0), 13, mark);
    return image;
}

QImage DrawStrip(int scale) {
    // The 21 frames are stacked at 34 pixels each, 714 high at scale 1, matching DrawLevel's cut.
    QImage strip = NewCanvas(QSize(FrameSize.width(), FrameSize.height() * (Count + 1)), scale);
    QPainter out(&strip);
    for (int n = 0; n <= Count; ++n) {
        // The LEDs are painted on a canvas of their own so DrawWithGlow can take them as one
        // image. The inner scope ends the painter before that image is read.
        QImage leds = NewCanvas(FrameSize, scale);
        {
            QPainter p(&leds);
            Prepare(p);
            for (int i = 0; i < n; ++i)
                DrawLed(p, LedRect(i, FramePad, FramePad), LedRadius, LedColor(i), 0.8);
        }
        QImage frame = NewCanvas(FrameSize, scale);
        {
            QPainter p(&frame);
            DrawWithGlow(p, leds, 4, 0.9);
        }
        out.drawImage(0, n * FrameSize.height(), frame);
    }
    return strip;
}

QImage DrawGlass(int scale) {
    QImage image = NewCanvas(BackSize, scale);
    QPainter p(&image);
    Prepare(p);
    const QRectF window = WindowRect();
    DrawGlassSheen(p, RoundedRect(window, 7), window, 0.9);
    return image;
}

} // namespace

Skin MakeStudioLed(int scale) {
    Skin skin;
    skin.name = QStringLiteral("Studio LED");
    skin.orientation = QStringLiteral("BITSTRIPBOTTOM");
    skin.count = Count;
    // Subtracting the padding lines each lit LED up with its unlit twin: frame x 8 + 16i plus 64
    // equals 72 + 16i.
    skin.leftPos = QPoint(LedX - FramePad, LeftRowTop - FramePad);
    skin.rightPos = QPoint(LedX - FramePad, RightRowTop - FramePad);
    skin.back = DrawBack(scale);
    skin.meterAll = DrawStrip(scale);
    skin.glass = DrawGlass(scale);
    // 88 lights round(17.6) = 18 LEDs on the left, and 67 lights round(13.4) = 13 on the right.
    skin.sampleLeft = 88;
    skin.sampleRight = 67;
    skin.docImage = QStringLiteral("studio-led.png");
    return skin;
}

} // namespace skingen
