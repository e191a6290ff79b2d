/*
 * Draws the pieces of generated skins on premultiplied ARGB canvases, where the device pixel ratio
 * holds the scale. DrawShadow, DrawWithGlow and DrawWell share one path: they paint into a
 * transparent layer the size of the painter's device, blur it with Blurred at the unit radius
 * times ScaleOf, and lay it at (0, 0). Because of this, the scale read from the painter sets both
 * the layer's pixel size and the blur width in pixels. Blurred splits an image into four float
 * planes, runs box passes along rows and columns, and packs the planes back with a gain and an
 * alpha floor. The other helpers paint gradients and paths straight onto the painter.
 * DrawGlassSheen and DrawChannelMark save and restore its state, while the rest leave their pen
 * and brush set.
 */
#include "Art.h"

#include <QLinearGradient>
#include <QPainterPathStroker>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace skingen {

// Size is in drawing units and gets multiplied into pixels: 40x20 at scale 2 gives an 80x40 image
// with ratio 2, on which a painter still works in 40x20 units. The fill is needed because a new
// QImage's pixels are uninitialised.
QImage NewCanvas(QSize size, int scale) {
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

// Rounds the device's pixel ratio, so a canvas made without a scale gives 1.
int ScaleOf(const QPainter& painter) {
    return qRound(painter.device()->devicePixelRatio());
}

namespace {

// A canvas the size of the painter's, in its drawing units and scale.
QImage LayerFor(const QPainter& painter) {
    // Device width and height are in pixels, so dividing by the scale gives back units for
    // NewCanvas: 80x40 pixels at scale 2 becomes 40x20, which NewCanvas turns back into 80x40.
    const int scale = ScaleOf(painter);
    return NewCanvas(QSize(painter.device()->width(), painter.device()->height()) / scale, scale);
}

} // namespace

void Prepare(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QPainterPath RoundedRect(const QRectF& rect, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

namespace {

// One box pass along a line of values, with a stride between neighbours; zero beyond the ends.
void BoxLine(float* data, int length, int stride, int radius, std::vector<float>& scratch) {
    // The line is copied first because results are written back in place while the running sum
    // still needs the original values.
    scratch.resize(length);
    for (int i = 0; i < length; ++i)
        scratch[i] = data[i * stride];
    // Edge windows are still divided by the full width 2r+1, which is what makes values beyond the
    // ends count as zero: [3,0,0] with radius 1 becomes [1,1,0].
    const float scale = 1.0f / float(2 * radius + 1);
    float sum = 0;
    // Seeds the sum with the window of index 0, indices 0..radius, cut at the line's length. Each
    // step below then drops index i-radius and adds index i+radius+1, moving the window to i+1.
    for (int i = 0; i <= radius && i < length; ++i)
        sum += scratch[i];
    for (int i = 0; i < length; ++i) {
        data[i * stride] = sum * scale;
        if (i - radius >= 0)
            sum -= scratch[i - radius];
        if (i + radius + 1 < length)
            sum += scratch[i + radius + 1];
    }
}

} // namespace

// With no blur and unit gain this is just a format conversion. A radius of 0 with another gain
// skips the passes but still applies the gain.
QImage Blurred(const QImage& source, int radius, qreal gain, float floor) {
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (radius <= 0 && gain == 1)
        return image;
    const int w = image.width();
    const int h = image.height();
    // Floating point all the way, rounded once at the end: a smooth halo without the
    // rounding ripples that integer passes leave (they also cost PNG bytes).
    std::vector<float> planes[4];
    // Plane c holds byte c of each 32-bit ARGB pixel, so planes 0 to 2 are blue, green and red and
    // plane 3 is alpha. The colours are premultiplied, so blurring each plane on its own keeps
    // them in step with alpha.
    for (int c = 0; c < 4; ++c) {
        planes[c].resize(size_t(w) * h);
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x)
                planes[c][size_t(y) * w + x] = float((row[x] >> (8 * c)) & 0xFF);
        }
    }
    std::vector<float> scratch;
    for (auto& plane : planes) {
        // Each of the three passes runs rows with stride 1 and then columns with stride w.
        for (int pass = 0; pass < 3 && radius > 0; ++pass) {
            for (int y = 0; y < h; ++y)
                BoxLine(plane.data() + size_t(y) * w, w, 1, radius, scratch);
            for (int x = 0; x < w; ++x)
                BoxLine(plane.data() + x, h, w, radius, scratch);
        }
    }
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            // Gain scales alpha with a clamp: with gain 2, a blurred alpha of 100 becomes 200 and
            // 150 becomes 255.
            float a = std::min(255.0f, planes[3][i] * float(gain));
            if (a < floor) // a fringe nobody sees would only cost bytes
                a = 0;
            uint32_t px = uint32_t(std::lround(a)) << 24;
            for (int c = 0; c < 3; ++c) {
                // Capping each colour at alpha keeps the pixel valid as premultiplied data. Where
                // the floor zeroed alpha, the colours become 0 too.
                const float v = std::min(a, planes[c][i] * float(gain));
                px |= uint32_t(std::lround(v)) << (8 * c);
            }
            row[x] = px;
        }
    }
    return image;
}

void DrawShadow(QPainter& painter, const QPainterPath& shape, QPointF offset, int blur,
                const QColor& color) {
    QImage layer = LayerFor(painter);
    {
        QPainter p(&layer);
        Prepare(p);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        // The shape is moved before the blur, so the softness spreads around the shifted shape.
        p.drawPath(shape.translated(offset));
    }
    // The unit blur is turned into device pixels: a blur of 6 at scale 2 gives radius 12.
    painter.drawImage(0, 0, Blurred(layer, blur * ScaleOf(painter)));
}

// Halo alpha below this (out of 255) is left out: on the dark faces these skins glow over
// it cannot be seen.
constexpr float GlowFloor = 8;

void DrawWithGlow(QPainter& painter, const QImage& layer, int blur, qreal strength) {
    // Twice the blurred light, scaled by the strength: a halo that reads at a glance.
    painter.drawImage(0, 0, Blurred(layer, blur * ScaleOf(painter), 2 * strength, GlowFloor));
    // The sharp layer goes on top, so the halo only shows around it and through its transparent
    // parts.
    painter.drawImage(0, 0, layer);
}

void DrawPanel(QPainter& painter, const QRectF& rect, qreal radius, const PanelStyle& style) {
    const QPainterPath body = RoundedRect(rect, radius);
    // The shadow is drawn first so the body covers it.
    DrawShadow(painter, body, style.shadowOffset, style.shadowBlur, style.shadow);

    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, style.top);
    fill.setColorAt(1, style.bottom);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(body);

    // Bevel: a light ring just inside the outline, strongest at the top.
    QLinearGradient bevel(rect.topLeft(), rect.bottomLeft());
    bevel.setColorAt(0, style.rimLight);
    QColor faded = style.rimLight;
    // The bevel fades to 15% of the rim's alpha at 45% of the height and to nothing at the bottom:
    // a rim alpha of 0.8 gives 0.12 midway.
    faded.setAlphaF(style.rimLight.alphaF() * 0.15);
    bevel.setColorAt(0.45, faded);
    bevel.setColorAt(1, Qt::transparent);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(bevel), 2.0));
    // The 2-wide ring follows a path inset by 2, with the radius cut by 2 so its corners stay
    // concentric with the body.
    painter.drawPath(RoundedRect(rect.adjusted(2, 2, -2, -2), radius - 2));

    painter.setPen(QPen(style.rimDark, 1.5));
    // The inset of 0.75, half the pen width, puts the whole 1.5-wide outline inside rect, with its
    // outer edge on the body's edge.
    painter.drawPath(RoundedRect(rect.adjusted(0.75, 0.75, -0.75, -0.75), radius - 0.75));
}

void DrawWell(QPainter& painter, const QPainterPath& well, const QColor& fill, qreal depth) {
    // The lip: a faint light edge below the well, where the panel catches the light, and a
    // dark one above it.
    QPainterPathStroker lip;
    lip.setWidth(2.5);
    // The stroke straddles the outline. The well fill drawn afterwards covers its inner half, so
    // only the shifted outer parts show, light below the well and dark above it.
    const QPainterPath edge = lip.createStroke(well);
    painter.setPen(Qt::NoPen);
    // Lip alphas grow with depth: depth 1 gives 28 for the light edge and 90 for the dark one.
    painter.setBrush(QColor(255, 255, 255, int(28 * depth)));
    painter.drawPath(edge.translated(0, 0.8));
    painter.setBrush(QColor(0, 0, 0, int(90 * depth)));
    painter.drawPath(edge.translated(0, -0.6));

    painter.setBrush(fill);
    painter.drawPath(well);

    // Inner shadow: everything around the well, moved down, blurred and kept inside it.
    QImage shade = LayerFor(painter);
    QPainterPath everything;
    everything.addRect(QRectF(QPointF(0, 0), shade.deviceIndependentSize()));
    {
        QPainter p(&shade);
        Prepare(p);
        p.setPen(Qt::NoPen);
        // The shade alpha is capped at 200: depth 0.5 gives 100, and any depth of 1 or more gives
        // 200.
        p.setBrush(QColor(0, 0, 0, int(200 * std::min<qreal>(depth, 1.0))));
        // Everything except the well moved down by 2*depth leaves a dark band inside the well
        // along its top edge. The blur then softens that band into the inner shadow.
        p.drawPath(everything.subtracted(well.translated(0, 2.0 * depth)));
    }
    // The unit radius rounds 2*depth: depth 1 gives 2 and depth 0.7 gives int(1.9) = 1, then it is
    // multiplied by the scale.
    shade = Blurred(shade, int(2 * depth + 0.5) * ScaleOf(painter));
    {
        QPainter p(&shade);
        Prepare(p);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        // Clear mode wipes everything outside the unshifted well, so the shade can only darken the
        // well's inside.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.drawPath(everything.subtracted(well));
    }
    painter.drawImage(0, 0, shade);
}

void DrawWell(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill,
              qreal depth) {
    DrawWell(painter, RoundedRect(rect, radius), fill, depth);
}

void DrawLed(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color,
             qreal highlight) {
    const QPainterPath body = RoundedRect(rect, radius);

    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    // Qt's lighter(118) and darker(135) scale the colour's value by percentages, giving a
    // top-to-bottom shading around the base colour at the midpoint.
    fill.setColorAt(0, color.lighter(118));
    fill.setColorAt(0.5, color);
    fill.setColorAt(1, color.darker(135));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(body);

    // Hot centre: a soft radial lift so a lit lens reads as a light source, not a flat tile.
    QRadialGradient core(rect.center(), std::max(rect.width(), rect.height()) * 0.6);
    QColor hot = color.lighter(150);
    // A highlight of 1 gives the centre 0.55 alpha, and 0 removes it.
    hot.setAlphaF(0.55 * highlight);
    core.setColorAt(0, hot);
    core.setColorAt(1, Qt::transparent);
    painter.setBrush(core);
    painter.drawPath(body);

    // Specular highlight across the upper part of the lens.
    const QRectF shine(rect.left() + rect.width() * 0.14, rect.top() + rect.height() * 0.1,
                       rect.width() * 0.72, rect.height() * 0.36);
    // The shine spans the middle 72% of the width and runs from 10% to 46% of the height: a 20x10
    // lens gets a 14.4x3.6 rect starting 2.8 and 1 units in.
    QLinearGradient specular(shine.topLeft(), shine.bottomLeft());
    specular.setColorAt(0, QColor(255, 255, 255, int(150 * highlight)));
    specular.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setBrush(specular);
    // The corner radius is capped at half the shine's height so the thin rect still rounds
    // cleanly.
    painter.drawPath(RoundedRect(shine, std::min(radius, shine.height() / 2)));

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0, 110), 1.0));
    painter.drawPath(RoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5));
}

void DrawGlassSheen(QPainter& painter, const QPainterPath& shape, const QRectF& bounds,
                    qreal strength) {
    // The clip, pen and brush are restored at the end, so the caller's painter state is left as it
    // was.
    painter.save();
    painter.setClipPath(shape);

    // The reflected band covers the upper part and ends in a gentle curve.
    QPainterPath band;
    const qreal bottom = bounds.top() + bounds.height() * 0.46;
    // The band reaches 2 units past the bounds so its outer edges fall outside the clip. Its right
    // end sits 12% of the height above bottom, and the curve meets the left side 2% below it.
    band.moveTo(bounds.left() - 2, bounds.top() - 2);
    band.lineTo(bounds.right() + 2, bounds.top() - 2);
    band.lineTo(bounds.right() + 2, bottom - bounds.height() * 0.12);
    band.cubicTo(bounds.left() + bounds.width() * 0.7, bottom + bounds.height() * 0.02,
                 bounds.left() + bounds.width() * 0.3, bottom + bounds.height() * 0.04,
                 bounds.left() - 2, bottom + bounds.height() * 0.02);
    band.closeSubpath();
    QLinearGradient sheen(bounds.topLeft(), QPointF(bounds.left(), bottom));
    sheen.setColorAt(0, QColor(255, 255, 255, int(70 * strength)));
    sheen.setColorAt(1, QColor(255, 255, 255, int(14 * strength)));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sheen);
    painter.drawPath(band);

    // A faint diagonal glint, the kind of reflection a window throws on curved glass.
    QPainterPath glint;
    // The glint is a slanted strip from 62–70% of the width at the top to 55–60% at the bottom.
    const qreal gx = bounds.left() + bounds.width() * 0.62;
    glint.moveTo(gx, bounds.top());
    glint.lineTo(gx + bounds.width() * 0.08, bounds.top());
    glint.lineTo(gx - bounds.width() * 0.02, bounds.bottom());
    glint.lineTo(gx - bounds.width() * 0.07, bounds.bottom());
    glint.closeSubpath();
    QLinearGradient glintFill(bounds.topLeft(), bounds.bottomLeft());
    glintFill.setColorAt(0, QColor(255, 255, 255, int(20 * strength)));
    glintFill.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setBrush(glintFill);
    painter.drawPath(glint);
    painter.restore();
}

void DrawDomeSheen(QPainter& painter, QPointF centre, qreal radius, qreal strength) {
    // The oval is 1.56r wide and r tall and spans from 0.95r above the centre to 0.05r below it: r
    // = 10 gives 15.6x10.
    const QRectF oval(centre.x() - radius * 0.78, centre.y() - radius * 0.95, radius * 1.56,
                      radius * 1.0);
    QLinearGradient fill(oval.topLeft(), oval.bottomLeft());
    fill.setColorAt(0, QColor(255, 255, 255, int(64 * strength)));
    fill.setColorAt(0.7, QColor(255, 255, 255, int(10 * strength)));
    fill.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(oval);
}

void DrawChannelMark(QPainter& painter, char channel, QPointF centre, qreal height,
                     const QColor& color) {
    const qreal h = height;
    // The glyph is 0.62 times as wide as it is tall.
    const qreal w = h * 0.62;
    const qreal left = centre.x() - w / 2;
    const qreal top = centre.y() - h / 2;
    QPainterPath path;
    // Any channel other than 'L' is drawn as the R shape.
    if (channel == 'L') {
        path.moveTo(left + w * 0.1, top);
        path.lineTo(left + w * 0.1, top + h);
        path.lineTo(left + w, top + h);
    } else {
        const qreal bowl = h * 0.52;
        path.moveTo(left + w * 0.05, top + h);
        path.lineTo(left + w * 0.05, top);
        path.lineTo(left + w * 0.55, top);
        // Starting at 90° and sweeping -180° runs clockwise from the bowl's top to its bottom, so
        // the bowl bulges right from 0.55w, with a diameter of 0.52h.
        path.arcTo(QRectF(left + w * 0.55 - bowl / 2, top, bowl, bowl), 90, -180);
        path.lineTo(left + w * 0.05, top + bowl);
        // The leg starts inside the bowl's base so that it joins the stroke.
        path.moveTo(left + w * 0.45, top + bowl);
        path.lineTo(left + w * 0.98, top + h);
    }
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // The pen is 0.16h wide but never under 2 units: h = 20 gives 3.2.
    painter.setPen(
        QPen(color, std::max<qreal>(2.0, h * 0.16), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.restore();
}

QColor Mix(const QColor& a, const QColor& b, qreal t) {
    // Every channel, alpha included, is blended in floating point: t = 0.25 from black to white
    // gives 0.25 grey.
    auto lerp = [t](qreal x, qreal y) { return x + (y - x) * t; };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()),
                            lerp(a.blueF(), b.blueF()), lerp(a.alphaF(), b.alphaF()));
}

} // namespace skingen
