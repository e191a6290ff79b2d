#pragma once

// Drawing helpers shared by the skins: canvases, soft shadows and glows, panels, wells,
// LEDs, glass sheen and the small channel marks. Everything is antialiased vector drawing
// on premultiplied ARGB images, so the same call gives the same pixels every run.
//
// The helpers that blur (shadows, glows, wells) work on a layer the size of the painter's
// device and lay it at (0, 0): call them on an untransformed painter.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace skingen {

// A fully transparent canvas in the format the meter composes frames in, `size` in drawing
// units: at scale 2 it has twice the pixels and a painter on it draws everything twice as
// large (an @2x image drawn, not upscaled).
QImage NewCanvas(QSize size, int scale = 1);

// The scale of the canvas a painter draws on.
int ScaleOf(const QPainter& painter);

// A painter on a canvas with antialiasing and smooth image drawing switched on.
void Prepare(QPainter& painter);

QPainterPath RoundedRect(const QRectF& rect, qreal radius);

// Three box-blur passes (close to a Gaussian with sigma ≈ radius), every channel multiplied
// by gain (clamped) and alpha below floor dropped; pixels beyond the edge count as transparent, so
// leave room around what is blurred.
QImage Blurred(const QImage& source, int radius, qreal gain = 1, float floor = 0);

// A soft shadow of a shape: the shape filled with the colour, moved by offset and blurred.
void DrawShadow(QPainter& painter, const QPainterPath& shape, QPointF offset, int blur,
                const QColor& color);

// A coloured halo: the layer blurred, scaled in alpha by strength and drawn under it.
void DrawWithGlow(QPainter& painter, const QImage& layer, int blur, qreal strength);

struct PanelStyle {
    QColor top;      // body colour at the top edge
    QColor bottom;   // body colour at the bottom edge
    QColor rimLight; // bevel along the upper edge
    QColor rimDark;  // outline around the body
    QColor shadow;   // drop shadow under the panel
    int shadowBlur = 6;
    QPointF shadowOffset{0, 3};
};

// A rounded panel with its drop shadow, a vertical gradient body, a dark outline and a
// light bevel that fades out towards the bottom.
void DrawPanel(QPainter& painter, const QRectF& rect, qreal radius, const PanelStyle& style);

// A recessed well: filled, darkened along its upper inside edge, with a faint light lip
// below it, as if pressed into the panel.
void DrawWell(QPainter& painter, const QPainterPath& shape, const QColor& fill, qreal depth);
void DrawWell(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill, qreal depth);

// An LED lens: a rounded body in the colour, a darker lower half, a specular highlight in
// the upper part. Unlit LEDs use the same shape in a dim colour and a weaker highlight.
void DrawLed(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color,
             qreal highlight);

// A glass sheen over a flat window: a light band over its upper part with a curved lower
// edge, and a faint diagonal glint.
void DrawGlassSheen(QPainter& painter, const QPainterPath& shape, const QRectF& bounds,
                    qreal strength);

// The sheen of a round glass dome: an oval reflection over its upper half.
void DrawDomeSheen(QPainter& painter, QPointF centre, qreal radius, qreal strength);

// "L" or "R" drawn as strokes (no font needed, identical everywhere), centred on a point.
void DrawChannelMark(QPainter& painter, char channel, QPointF centre, qreal height,
                     const QColor& color);

// Linear blend of two colours, t from 0 to 1.
QColor Mix(const QColor& a, const QColor& b, qreal t);

} // namespace skingen
