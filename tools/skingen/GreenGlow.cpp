// "Green Glow", the default skin: two glowing segment bars on a dark glass panel. The level
// image is one lit bar that the meter shows from the left, so its width is exactly
// Count × the segment pitch and every cut falls on a segment boundary.

#include "Art.h"
#include "Skins.h"

#include <cmath>

namespace skingen {

namespace {

constexpr int Count = 32;
constexpr int Pitch = 10;       // one segment plus its gap; the meter's cut step
constexpr int SegmentWidth = 7; // lit part of a step; the rest is the gap on its right
constexpr int SegmentHeight = 14;
constexpr int GlowPad = 8; // room above and below a segment for its halo
constexpr int BarWidth = Count * Pitch;
constexpr int LevelHeight = SegmentHeight + 2 * GlowPad;

constexpr QSize BackSize{400, 114};
const QRectF Panel(10, 8, 380, 92);
constexpr qreal PanelRadius = 18;
constexpr int BarX = 52;
constexpr int LeftBarTop = 31; // top of the left bar's segments
constexpr int RightBarTop = 63;
constexpr qreal MarkX = 31;
constexpr qreal MarkHeight = 12;

// Green for most of the range, warming to yellow and amber in the last steps.
QColor SegmentColor(int index) {
    const qreal t = (index + 0.5) / Count;
    if (t < 0.75)
        return Mix(QColor(0x14, 0xc8, 0x4e), QColor(0x4c, 0xf0, 0x5c), t / 0.75);
    if (t < 0.9)
        return QColor(0xc9, 0xf0, 0x3a);
    if (t < 0.97)
        return QColor(0xff, 0xb3, 0x2e);
    return QColor(0xff, 0x5c, 0x3a);
}

QRectF SegmentRect(int index, qreal top) {
    return QRectF(index * Pitch, top, SegmentWidth, SegmentHeight);
}

QRectF WellRect(int barTop) {
    return QRectF(BarX - 5, barTop - 5, BarWidth - (Pitch - SegmentWidth) + 10, SegmentHeight + 10);
}

QImage DrawBack(int scale) {
    QImage image = NewCanvas(BackSize, scale);
    QPainter p(&image);
    Prepare(p);
    PanelStyle style;
    style.top = QColor(0x34, 0x3b, 0x38);
    style.bottom = QColor(0x15, 0x19, 0x17);
    style.rimLight = QColor(255, 255, 255, 70);
    style.rimDark = QColor(0, 0, 0, 200);
    style.shadow = QColor(0, 0, 0, 150);
    style.shadowBlur = 5;
    style.shadowOffset = QPointF(0, 3);
    DrawPanel(p, Panel, PanelRadius, style);

    for (int top : {LeftBarTop, RightBarTop}) {
        DrawWell(p, WellRect(top), 6, QColor(0x07, 0x0c, 0x09), 1.0);
        // Unlit segments: the scale stays readable when the meter is quiet.
        p.translate(BarX, 0);
        for (int i = 0; i < Count; ++i) {
            QColor dim = Mix(SegmentColor(i), QColor(0x07, 0x0c, 0x09), 0.78);
            p.setPen(Qt::NoPen);
            p.setBrush(dim);
            p.drawRoundedRect(SegmentRect(i, top), 2, 2);
        }
        p.translate(-BarX, 0);
    }
    const QColor mark(0xb5, 0xd8, 0xc0, 170);
    DrawChannelMark(p, 'L', QPointF(MarkX, LeftBarTop + SegmentHeight / 2.0), MarkHeight, mark);
    DrawChannelMark(p, 'R', QPointF(MarkX, RightBarTop + SegmentHeight / 2.0), MarkHeight, mark);
    return image;
}

// The lit bar; the left and right images differ only in a slightly cooler right channel,
// so the two bars stay apart at a glance.
QImage DrawLevel(qreal hueShift, int scale) {
    QImage segments = NewCanvas(QSize(BarWidth, LevelHeight), scale);
    {
        QPainter p(&segments);
        Prepare(p);
        for (int i = 0; i < Count; ++i) {
            QColor c = SegmentColor(i);
            if (hueShift != 0)
                c = QColor::fromHsvF(std::fmod(c.hsvHueF() + hueShift + 1.0, 1.0),
                                     c.hsvSaturationF(), c.valueF());
            DrawLed(p, SegmentRect(i, GlowPad), 2, c, 0.55);
        }
    }
    QImage image = NewCanvas(QSize(BarWidth, LevelHeight), scale);
    QPainter p(&image);
    DrawWithGlow(p, segments, 4, 1.0);
    return image;
}

QImage DrawGlass(int scale) {
    QImage image = NewCanvas(BackSize, scale);
    QPainter p(&image);
    Prepare(p);
    const QRectF inner = Panel.adjusted(3, 3, -3, -3);
    DrawGlassSheen(p, RoundedRect(inner, PanelRadius - 3), inner, 1.0);
    return image;
}

} // namespace

Skin MakeGreenGlow(int scale) {
    Skin skin;
    skin.name = QStringLiteral("Green Glow");
    skin.orientation = QStringLiteral("HORIZONTAL");
    skin.count = Count;
    skin.leftPos = QPoint(BarX, LeftBarTop - GlowPad);
    skin.rightPos = QPoint(BarX, RightBarTop - GlowPad);
    skin.back = DrawBack(scale);
    skin.meterLeft = DrawLevel(0, scale);
    skin.meterRight = DrawLevel(0.015, scale);
    skin.glass = DrawGlass(scale);
    skin.sampleLeft = 81;
    skin.sampleRight = 64;
    skin.docImage = QStringLiteral("green-glow.png");
    return skin;
}

} // namespace skingen
