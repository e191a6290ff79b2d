#pragma once

#include "OSDImagesOptions.h"
#include "OSDTypes.h"
#include "SkinImages.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <optional>

namespace quintar {

// The part of a level image to draw for one channel, one to one: `source` in the image's
// pixels, drawn with its top-left corner at `target` in the frame.
struct MeterPart {
    QRect source;
    QPoint target;
    friend bool operator==(const MeterPart&, const MeterPart&) = default;
};

// Which part of a level image of `image` size shows `level` (0–100) for a skin of `count`
// steps, drawn at `pos`; nothing when the orientation and count give nothing to draw.
//  - strips: frame n = nearest(count / 100 × level) of count + 1 frames of nearest size;
//  - ooHorizontal: the leftmost n segments of nearest(width / count) pixels;
//  - ooVertical: the bottom n segments of nearest(height / count) rows, growing upwards;
//  - ooBitMoveUp / ooBitMoveRight: the whole image moved n pixels up / right.
// The source is clipped to the image, the target moving with it.
std::optional<MeterPart> AudioMeterPart(TOSDOrientation orientation, QSize image, qint32 count,
                                        int level, TPoint pos);

// The piece of `part` that can be drawn: its source cut to an image of `image` size and its
// target to a frame of `frame` size, the two moving together; nothing when no pixel is left.
// Worked out in 64 bits, so that a part anywhere in the 32-bit range is safe, a part reaching
// past its end included (QRect's own arithmetic overflows there). Every rectangle of the
// result lies within the image and the frame.
std::optional<MeterPart> VisiblePart(const MeterPart& part, QSize image, QSize frame);

// The intersection of two rectangles without overflow for any corners; a rectangle whose
// right or bottom edge lies before its left or top one is empty (QRect's operator& would
// turn it round, and overflows at the ends of the range).
QRect Intersected(const QRect& a, const QRect& b);

// Everything one audio-meter frame is made of. At a Scale above 1 every image is exactly
// Scale times its skin (1x) size, while positions stay in the skin's pixels: parts are cut
// as at 1x and then scaled, so each level shows the same cut at every scale.
struct AudioMeterScene {
    const Bitmap* Background = nullptr;
    const Bitmap* MeterLeft = nullptr;
    const Bitmap* MeterRight = nullptr;
    const Bitmap* Glass = nullptr;
    TOSDOrientation Orientation = ooHorizontal;
    TOSDMeterStyle Style = omsStereo;
    qint32 Count = 0;
    TPoint LeftPos;
    TPoint RightPos;
    quint8 Left = 0;
    quint8 Right = 0;
    qint32 Scale = 1;
};

// A level part with the image it comes from.
struct DrawnPart {
    const QImage* image;
    MeterPart part;
};
// The level parts of a scene, left first, each cut to what lies inside the frame (the
// background's size), in the pixels of the scene's images: none unless the background and
// both level images exist; the right one only in stereo.
QList<DrawnPart> AudioMeterParts(const AudioMeterScene& scene);

// Background, the parts in order (each cut to what lies inside the frame and its image),
// then the glass at (0, 0), each blended over what lies below, into a new frame of the
// background's size and resolution.
QImage ComposeLayers(const QImage& background, const QList<DrawnPart>& parts, const Bitmap* glass);

// The frame: the background's size and resolution (device pixel ratio: the scene's scale),
// background, the left and (in stereo) right level parts, then the glass at (0, 0), each blended
// over what lies below. Nothing without a background; no level layer unless both level images
// exist.
std::optional<QImage> ComposeAudioMeterFrame(const AudioMeterScene& scene);

// Multiplies every channel of a premultiplied frame by alpha / 255, rounded to nearest: the
// window's constant alpha on top of each pixel's own.
void ApplyConstantAlpha(QImage& frame, quint8 alpha);
// The same into a new frame, leaving `frame` as it is: one pass instead of a copy and a pass.
QImage WithConstantAlpha(const QImage& frame, quint8 alpha);
// The same for the pixels of `area` alone, from `frame` into the same place of `to`, an image
// of the frame's size and format.
void ScaleConstantAlpha(const QImage& frame, QImage& to, const QRect& area, quint8 alpha);

// Copies the pixels of `rect` (frame pixels) from `from`, whose top-left lies at `origin` in
// the frame, into the same place of `to`; both 32 bits a pixel. Only what lies within both
// images is copied, wherever `rect` and `origin` lie.
void CopyPixels(const QImage& from, QPoint origin, QImage& to, const QRect& rect);

} // namespace quintar
