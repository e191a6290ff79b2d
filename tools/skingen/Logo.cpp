// The program logo: two level bars, the left and the right channel, on a rounded dark tile.
// Each size has a layout of its own so that every segment starts and ends on a whole pixel.
// Up to 32 pixels the bars are flat blocks of colour, which stay sharp; from 48 pixels up
// they are the skins' lit LEDs in a recess, with glow and glass.

#include "UiArt.h"

#include "Art.h"

#include <QLinearGradient>
#include <QTextStream>

#include <algorithm>
#include <iterator>

namespace skingen {

namespace {

struct LogoLayout {
    int size = 0;
    QRectF tile; // the rounded square
    qreal radius = 0;
    int barX[2] = {}; // left edge of the left and the right bar
    int barWidth = 0;
    int top = 0;     // top of the highest segment
    int segment = 0; // height of one segment
    int gap = 0;     // rows between two segments
    int count = 0;   // segments per bar
    int lit[2] = {}; // lit segments from the bottom, left and right
    int well = 0;    // margin of the recess around the bars; 0 for the flat style
};

// The left bar stops short of the red, the right one reaches it: a stereo signal at its peak.
const LogoLayout Layouts[] = {
    {16, QRectF(0, 0, 16, 16), 3, {3, 9}, 4, 3, 2, 1, 4, {3, 4}, 0},
    {24, QRectF(0, 0, 24, 24), 4.5, {5, 13}, 6, 4, 2, 1, 6, {5, 6}, 0},
    {32, QRectF(0, 0, 32, 32), 6, {7, 18}, 7, 5, 3, 1, 6, {5, 6}, 0},
    {48, QRectF(2, 1, 44, 44), 9, {12, 26}, 10, 8, 3, 1, 8, {6, 8}, 2},
    {64, QRectF(3, 2, 58, 58), 12, {16, 35}, 13, 9, 4, 1, 9, {7, 9}, 3},
    {128, QRectF(6, 4, 116, 116), 24, {31, 69}, 28, 18, 7, 2, 10, {8, 10}, 6},
    {256, QRectF(12, 8, 232, 232), 48, {56, 138}, 62, 36, 11, 4, 12, {10, 12}, 12},
};

const QColor TileTop(0x3c, 0x45, 0x41);
const QColor TileBottom(0x17, 0x1b, 0x19);
const QColor WellColor(0x07, 0x0b, 0x09);

// Segment colours counted from the top: red, then amber on taller bars, yellow, then green
// that darkens a little towards the bottom.
QColor SegmentColor(int fromTop, int count) {
    const bool amber = count >= 6;
    if (fromTop == 0)
        return QColor(0xff, 0x4b, 0x36);
    if (amber && fromTop == 1)
        return QColor(0xff, 0xa8, 0x24);
    const int firstGreen = amber ? 3 : 2;
    if (fromTop < firstGreen)
        return QColor(0xf0, 0xe0, 0x2e);
    const qreal t =
        count > firstGreen + 1 ? qreal(fromTop - firstGreen) / (count - 1 - firstGreen) : 0;
    return Mix(QColor(0x5c, 0xf0, 0x62), QColor(0x1c, 0xc0, 0x4c), t);
}

QRect SegmentRect(const LogoLayout& l, int channel, int fromTop) {
    return QRect(l.barX[channel], l.top + fromTop * (l.segment + l.gap), l.barWidth, l.segment);
}

QRect BarsRect(const LogoLayout& l) {
    return QRect(l.barX[0], l.top, l.barX[1] + l.barWidth - l.barX[0],
                 l.count * l.segment + (l.count - 1) * l.gap);
}

bool IsLit(const LogoLayout& l, int channel, int fromTop) {
    return l.count - fromTop <= l.lit[channel];
}

// Small sizes: a tile with a one-pixel bevel and rim, segments as whole-pixel blocks.
QImage DrawFlat(const LogoLayout& l) {
    QImage image = NewCanvas(QSize(l.size, l.size));
    QPainter p(&image);
    Prepare(p);
    const QPainterPath tile = RoundedRect(l.tile, l.radius);
    QLinearGradient body(l.tile.topLeft(), l.tile.bottomLeft());
    body.setColorAt(0, TileTop);
    body.setColorAt(1, TileBottom);
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(tile);

    // The bevel: the tile less itself moved down a pixel, a light row that follows the
    // rounded corners.
    p.setBrush(QColor(255, 255, 255, 46));
    p.drawPath(tile.subtracted(tile.translated(0, 1)));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 120), 1.0));
    p.drawPath(RoundedRect(l.tile.adjusted(0.5, 0.5, -0.5, -0.5), l.radius - 0.5));

    // Whole pixels, no antialiasing: the bars must not blur.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    for (int channel = 0; channel < 2; ++channel) {
        for (int k = 0; k < l.count; ++k) {
            const QColor color = SegmentColor(k, l.count);
            const QRect rect = SegmentRect(l, channel, k);
            if (!IsLit(l, channel, k)) {
                p.fillRect(rect, Mix(color, WellColor, 0.72));
                continue;
            }
            p.fillRect(rect, color);
            // A lit lens is brighter along its top edge where it is tall enough to show it.
            if (l.segment >= 3)
                p.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), color.lighter(125));
        }
    }
    return image;
}

// Large sizes: the skins' panel, recess, LEDs with their halo and a glass sheen.
QImage DrawLenses(const LogoLayout& l) {
    const qreal scale = l.size / 64.0;
    QImage image = NewCanvas(QSize(l.size, l.size));
    QPainter p(&image);
    Prepare(p);
    PanelStyle style;
    style.top = TileTop;
    style.bottom = TileBottom;
    style.rimLight = QColor(255, 255, 255, 80);
    style.rimDark = QColor(0, 0, 0, 190);
    style.shadow = QColor(0, 0, 0, 120);
    style.shadowBlur = std::max(1, int(2 * scale + 0.5));
    style.shadowOffset = QPointF(0, std::max(1.0, 1.5 * scale));
    DrawPanel(p, l.tile, l.radius, style);

    const QRectF well = QRectF(BarsRect(l)).adjusted(-l.well, -l.well, l.well, l.well);
    DrawWell(p, well, l.well + l.segment * 0.3, WellColor, std::max(0.6, 0.5 * scale));
    const qreal lensRadius = std::max(1.0, l.segment * 0.25);
    for (int channel = 0; channel < 2; ++channel)
        for (int k = 0; k < l.count; ++k)
            if (!IsLit(l, channel, k))
                DrawLed(p, SegmentRect(l, channel, k), lensRadius,
                        Mix(SegmentColor(k, l.count), WellColor, 0.72), 0.3);

    QImage leds = NewCanvas(image.size());
    {
        QPainter lp(&leds);
        Prepare(lp);
        for (int channel = 0; channel < 2; ++channel)
            for (int k = 0; k < l.count; ++k)
                if (IsLit(l, channel, k))
                    DrawLed(lp, SegmentRect(l, channel, k), lensRadius,
                            SegmentColor(k, l.count).darker(112), 0.25);
    }
    DrawWithGlow(p, leds, std::max(1, int(2 * scale + 0.5)), 0.6);

    const QRectF inner = l.tile.adjusted(2 * scale, 2 * scale, -2 * scale, -2 * scale);
    DrawGlassSheen(p, RoundedRect(inner, l.radius - 2 * scale), inner, 0.5);
    return image;
}

} // namespace

QList<int> LogoSizes() {
    QList<int> sizes;
    for (const LogoLayout& l : Layouts)
        sizes.append(l.size);
    return sizes;
}

QImage DrawLogo(int size) {
    for (const LogoLayout& l : Layouts)
        if (l.size == size)
            return l.well > 0 ? DrawLenses(l) : DrawFlat(l);
    return QImage();
}

// The largest layout as vector shapes: the tile, the recess, the segments with a halo around
// the lit ones, and a sheen over the upper half.
QString LogoSvg() {
    const LogoLayout& l = Layouts[std::size(Layouts) - 1];
    const auto hex = [](const QColor& c) { return c.name(QColor::HexRgb); };
    const QRectF well = QRectF(BarsRect(l)).adjusted(-l.well, -l.well, l.well, l.well);
    const qreal lensRadius = l.segment * 0.25;

    QString svg;
    QTextStream out(&svg);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << l.size << "\" height=\""
        << l.size << "\" viewBox=\"0 0 " << l.size << ' ' << l.size << "\">\n"
        << "  <defs>\n"
        << "    <linearGradient id=\"tile\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n"
        << "      <stop offset=\"0\" stop-color=\"" << hex(TileTop) << "\"/>\n"
        << "      <stop offset=\"1\" stop-color=\"" << hex(TileBottom) << "\"/>\n"
        << "    </linearGradient>\n"
        << "    <linearGradient id=\"sheen\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n"
        << "      <stop offset=\"0\" stop-color=\"#ffffff\" stop-opacity=\"0.22\"/>\n"
        << "      <stop offset=\"0.5\" stop-color=\"#ffffff\" stop-opacity=\"0.04\"/>\n"
        << "      <stop offset=\"0.5\" stop-color=\"#ffffff\" stop-opacity=\"0\"/>\n"
        << "    </linearGradient>\n"
        << "    <filter id=\"shadow\" x=\"-10%\" y=\"-10%\" width=\"120%\" height=\"125%\">\n"
        << "      <feGaussianBlur stdDeviation=\"4\"/>\n"
        << "    </filter>\n"
        << "    <filter id=\"glow\" x=\"-20%\" y=\"-20%\" width=\"140%\" height=\"140%\">\n"
        << "      <feGaussianBlur in=\"SourceGraphic\" stdDeviation=\"4\" result=\"halo\"/>\n"
        << "      <feMerge><feMergeNode in=\"halo\"/><feMergeNode "
           "in=\"SourceGraphic\"/></feMerge>\n"
        << "    </filter>\n"
        << "  </defs>\n";
    const auto rect = [&out](const QRectF& r, qreal radius) -> QTextStream& {
        return out << "<rect x=\"" << r.x() << "\" y=\"" << r.y() << "\" width=\"" << r.width()
                   << "\" height=\"" << r.height() << "\" rx=\"" << radius << "\"";
    };
    out << "  ";
    rect(l.tile.translated(0, 3), l.radius) << " fill=\"#000000\" fill-opacity=\"0.45\" "
                                               "filter=\"url(#shadow)\"/>\n  ";
    rect(l.tile, l.radius) << " fill=\"url(#tile)\"/>\n  ";
    rect(l.tile.adjusted(1.5, 1.5, -1.5, -1.5), l.radius - 1.5)
        << " fill=\"none\" stroke=\"#ffffff\" stroke-opacity=\"0.3\" stroke-width=\"2\"/>\n  ";
    rect(l.tile.adjusted(0.5, 0.5, -0.5, -0.5), l.radius - 0.5)
        << " fill=\"none\" stroke=\"#000000\" stroke-opacity=\"0.75\"/>\n  ";
    rect(well, l.well + l.segment * 0.3)
        << " fill=\"" << hex(WellColor)
        << "\" stroke=\"#ffffff\" stroke-opacity=\"0.12\" stroke-width=\"1.5\"/>\n";
    for (const bool lit : {false, true}) {
        out << (lit ? "  <g filter=\"url(#glow)\">\n" : "  <g>\n");
        for (int channel = 0; channel < 2; ++channel) {
            for (int k = 0; k < l.count; ++k) {
                if (IsLit(l, channel, k) != lit)
                    continue;
                const QColor color = SegmentColor(k, l.count);
                out << "    ";
                rect(QRectF(SegmentRect(l, channel, k)), lensRadius)
                    << " fill=\"" << hex(lit ? color : Mix(color, WellColor, 0.72)) << "\"/>\n";
            }
        }
        out << "  </g>\n";
    }
    const QRectF inner = l.tile.adjusted(8, 8, -8, -8);
    out << "  ";
    rect(inner, l.radius - 8) << " fill=\"url(#sheen)\"/>\n"
                              << "</svg>\n";
    return svg;
}

} // namespace skingen
