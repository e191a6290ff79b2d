/*
 * Paints the image on-screen display: a base image chosen by display type, then the layers that
 * type shows over it. It also lists where the layers that change with levels and animation lie.
 * BaseImage picks the base and the part of it used. VolumeMeterDraw and DigitDraws turn a level
 * into one meter draw and up to three digit cells, and the Draw functions paint them, each cut to
 * the image and frame. PaintImageOSDFrame copies the base into a premultiplied frame and calls
 * PaintImageOSDLayers. MovingLayerRects builds its places from the same VolumeMeterDraw and
 * DigitDraws calls the painting makes.
 */
#include "ImageOSDPainter.h"

#include "AudioMeterPainter.h"
#include "Rounding.h"

#include <QPainter>
#include <algorithm>
#include <limits>

namespace quintar {
namespace {

bool Exists(const Bitmap* b) {
    // Needs the pointer, a set value behind it and a non-null image.
    return b && *b && !(*b)->isNull();
}

// A 64-bit coordinate kept in the 32-bit range; anything clamped lies far outside any frame.
qint32 Clamp32(qint64 v) {
    return static_cast<qint32>(std::clamp<qint64>(v, std::numeric_limits<qint32>::min(),
                                                  std::numeric_limits<qint32>::max()));
}

// Draws `source` of `image` one to one with its top-left corner at `target`, only what lies
// within the image and the frame.
void DrawOneToOne(QPainter& graphics, QSize frame, const QImage& image, const QRect& source,
                  QPoint target) {
    if (const auto part = VisiblePart({source, target}, image.size(), frame))
        graphics.drawImage(part->target, image, part->source);
}

// The draw of a whole frame of a list at (x, y) scaled to w × h; nothing when that rectangle
// misses the frame, so that the rectangle kept is small enough for 32-bit arithmetic.
std::optional<MeterDraw> ScaledDraw(const QImage& image, TPoint pos, qint64 w, qint64 h,
                                    QSize frame) {
    if (w <= 0 || h <= 0 || image.isNull())
        return std::nullopt;
    const qint64 x = pos.X, y = pos.Y;
    // The rectangle misses the frame when it starts at or past the right or bottom edge, or ends
    // at or before 0; otherwise x lies in (−w, width) and y in (−h, height).
    if (x >= frame.width() || y >= frame.height() || x + w <= 0 || y + h <= 0)
        return std::nullopt;
    // The whole list frame is the source, scaled to w × h.
    return MeterDraw{&image, image.rect(), QRect(int(x), int(y), int(w), int(h))};
}

// A one-to-one draw, cut to what the image and frame hold.
std::optional<MeterDraw> OneToOneDraw(const QImage& image, const QRect& source, qint64 x, qint64 y,
                                      QSize frame) {
    const auto part = VisiblePart({source, QPoint(Clamp32(x), Clamp32(y))}, image.size(), frame);
    if (!part)
        return std::nullopt;
    // The target keeps the source's size, so the draw stays one to one.
    return MeterDraw{&image, part->source, QRect(part->target, part->source.size())};
}

// Frame `n` of the muted list while muted and it holds it, else of the normal list.
const QImage* StripFrame(const ImageOSDScene& scene, qint64 n) {
    if (n < 0)
        return nullptr;
    const FrameList* mute = scene.Meter.MetersMute;
    const FrameList* normal = scene.Meter.Meters;
    // A muted list too short for n falls back to the normal list's frame n.
    if (scene.VolumeMute && mute && mute->size() > n)
        return &(*mute)[n];
    if (normal && normal->size() > n)
        return &(*normal)[n];
    return nullptr;
}

QSize FrameSize(const QPainter& graphics) {
    return {graphics.device()->width(), graphics.device()->height()};
}

} // namespace

std::optional<ImageOSDBase> BaseImage(const ImageOSDScene& scene) {
    const Bitmap* base = nullptr;
    switch (scene.OsdType) {
    case otVolume:
    case otBalance:
        // Muted volume and balance show BackgroundMute only when it exists, else the normal
        // background.
        base = scene.VolumeMute && Exists(scene.BackgroundMute) ? scene.BackgroundMute
                                                                : scene.Background;
        break;
    case otCDEject:
        base = scene.Eject;
        break;
    case otUSBIn:
    case otUSBOut:
        base = scene.USB;
        break;
    case otBrigth:
        base = scene.Bright;
        break;
    case otBattery:
        base = scene.Battery;
        break;
    }
    // A type the switch does not list leaves base null, so the scene has no frame.
    if (!Exists(base))
        return std::nullopt;
    const QImage& image = **base;
    QRect source = image.rect();
    if (scene.OsdType == otUSBIn || scene.OsdType == otUSBOut) {
        // Arrived on the left half, removed on the right; an odd last column shows in neither.
        const int half = Half(image.width());
        // An image too narrow to have a half has no part to show.
        if (half == 0)
            return std::nullopt;
        source = QRect(scene.OsdType == otUSBIn ? 0 : half, 0, half, image.height());
    }
    return ImageOSDBase{&image, source};
}

std::optional<MeterDraw> VolumeMeterDraw(const ImageOSDScene& scene, quint8 level, QSize frame) {
    // Only the volume display switches to the muted meter; balance, brightness and battery keep
    // the normal one.
    const Bitmap* m = scene.VolumeMute && scene.OsdType == otVolume && Exists(scene.Meter.MeterMute)
                          ? scene.Meter.MeterMute
                          : scene.Meter.Meter;
    if (!Exists(m) || !scene.Options)
        return std::nullopt;
    const QImage& image = **m;
    const qint64 iw = image.width(), ih = image.height();
    const TPoint p = scene.Options->MeterPos;
    const qint64 k = scene.Options->Count;
    // n is the level in Count steps: Count 20 at level 37 gives 7.4, so 7.
    const qint64 n = Nearest(double(k) / 100.0 * level);
    switch (scene.MeterOrientation) {
    case ooBitMoveUp:
        // The shift is summed in 64 bits, since Count times a level can pass the 32-bit range;
        // OneToOneDraw clamps it afterwards.
        return OneToOneDraw(image, image.rect(), p.X, qint64(p.Y) - n, frame);
    case ooBitMoveRight:
        return OneToOneDraw(image, image.rect(), qint64(p.X) + n, p.Y, frame);
    case ooBitStripBottom: {
        // A strip of no frames (Count below 0) is never cut, whatever lists are given.
        const QImage* f = k + 1 > 0 ? StripFrame(scene, n) : nullptr;
        if (!f)
            return std::nullopt;
        // Each list frame is drawn scaled to one of Count + 1 rows of the meter image: a 210-row
        // image with Count 20 gives a height of 10.
        return ScaledDraw(*f, p, iw, Nearest(double(ih) / double(k + 1)), frame);
    }
    case ooBitStripRight: {
        const qint64 frames = scene.Meter.Meters ? scene.Meter.Meters->size() : 0;
        // Here the frame is picked by the normal list's size, not by Count: 11 frames at level 37
        // give 3.7, so frame 4.
        const QImage* f =
            k + 1 > 0 ? StripFrame(scene, Nearest(double(frames - 1) / 100.0 * level)) : nullptr;
        if (!f)
            return std::nullopt;
        return ScaledDraw(*f, p, Nearest(double(iw) / double(k + 1)), ih, frame);
    }
    case ooHorizontal: {
        const qint64 s = Nearest(double(iw) / double(k));
        if (n <= 0 || s <= 0)
            return std::nullopt;
        // Whole segments of s columns, capped at the image: width 200 and Count 20 give s = 10,
        // and level 37 draws 70 columns.
        const qint64 columns = std::min(n * s, iw);
        return OneToOneDraw(image, QRect(0, 0, int(columns), int(ih)), p.X, p.Y, frame);
    }
    case ooVertical: {
        const qint64 s = Nearest(double(ih) / double(k));
        if (n <= 0 || s <= 0)
            return std::nullopt;
        const qint64 rows = std::min(n * s, ih);
        // The kept rows are the image's bottom ones, drawn at the height they hold in the image,
        // so the bar grows upwards from a fixed bottom: height 100, Count 10 and level 50 keep
        // rows 50–99 and draw them at p.Y + 50.
        return OneToOneDraw(image, QRect(0, int(ih - rows), int(iw), int(rows)), p.X,
                            qint64(p.Y) + ih - rows, frame);
    }
    }
    // An orientation the switch does not list draws no meter.
    return std::nullopt;
}

QList<DigitDraw> DigitDraws(const TOSDImagesOptions& o, quint8 level) {
    // h, t and u are the level's hundreds, tens and units digits; a level above 199 gives h = 2.
    const int h = level / 100, t = level / 10 % 10, u = level % 10;
    const bool full = level >= 100, two = level >= 10 && level <= 99;
    QList<DigitDraw> digits;
    digits.reserve(3);
    if (!(o.HideZeroHundreds && h == 0))
        digits.append({h, o.DigitalHMeterPos});
    // At exactly 100 the zero tens and units always show, whatever the hide options say.
    if (!(o.HideZeroTens && t == 0 && level != 100)) {
        // An X of −1 marks the alternative position as unset.
        const bool alt = two && o.DigitalTMeterPos1.X != -1;
        digits.append({t, alt ? o.DigitalTMeterPos1 : o.DigitalTMeterPos});
    }
    if (!(o.HideZeroUnits && u == 0 && level != 100)) {
        TPoint pos = o.DigitalUMeterPos;
        // Three-digit levels always use the main units position. Others take Pos1 when two-digit
        // and Pos1 is set, else Pos2 when it is set, else the main one: a one-digit 7 goes to Pos2
        // if Pos2 is set.
        if (!full) {
            if (two && o.DigitalUMeterPos1.X != -1)
                pos = o.DigitalUMeterPos1;
            else if (o.DigitalUMeterPos2.X != -1)
                pos = o.DigitalUMeterPos2;
        }
        digits.append({u, pos});
    }
    return digits;
}

void DrawAnimationFrame(QPainter& graphics, const ImageOSDScene& scene) {
    const FrameList* frames = scene.Animation;
    if (!frames || !scene.Options || scene.AnimationIndex < 0 ||
        scene.AnimationIndex >= frames->size())
        return;
    const QImage& frame = (*frames)[scene.AnimationIndex];
    const TPoint p = scene.Options->AnimationPos;
    DrawOneToOne(graphics, FrameSize(graphics), frame, frame.rect(), QPoint(p.X, p.Y));
}

void DrawVolumeMeter(QPainter& graphics, const ImageOSDScene& scene, quint8 level) {
    const auto draw = VolumeMeterDraw(scene, level, FrameSize(graphics));
    if (!draw)
        return;
    // Equal sizes are drawn at a point, one to one; otherwise Source is scaled into Target.
    if (draw->Target.size() == draw->Source.size())
        graphics.drawImage(draw->Target.topLeft(), *draw->Image, draw->Source);
    else
        graphics.drawImage(draw->Target, *draw->Image, draw->Source);
}

void DrawDigitalMeter(QPainter& graphics, const ImageOSDScene& scene, quint8 level) {
    if (!Exists(scene.DigitalMeter) || !scene.Options ||
        scene.DigitalMeterOrientation != ooBitStripBottom)
        return;
    const QImage& digits = **scene.DigitalMeter;
    // The digit image is a column of ten cells: a height of 150 gives cells of 15 rows, and digit
    // 7 uses rows 105–119.
    const int dh = Nearest(digits.height() / 10.0);
    if (dh <= 0)
        return;
    for (const DigitDraw& d : DigitDraws(*scene.Options, level))
        DrawOneToOne(graphics, FrameSize(graphics), digits,
                     QRect(0, d.Digit * dh, digits.width(), dh), QPoint(d.Pos.X, d.Pos.Y));
}

void DrawImageGlass(QPainter& graphics, const ImageOSDScene& scene) {
    if (Exists(scene.Glass))
        DrawOneToOne(graphics, FrameSize(graphics), **scene.Glass, (*scene.Glass)->rect(),
                     QPoint(0, 0));
}

void PaintImageOSDLayers(QPainter& graphics, const ImageOSDScene& scene,
                         const std::function<void(QPainter&)>& drawText) {
    // Scaled strip frames are filtered, as the imaging library draws them by default.
    graphics.setRenderHint(QPainter::SmoothPixmapTransform);
    const TOSDImagesOptions empty;
    const TOSDImagesOptions& o = scene.Options ? *scene.Options : empty;
    const auto text = [&] {
        if (drawText)
            drawText(graphics);
    };
    switch (scene.OsdType) {
    case otVolume:
    case otBalance:
        DrawAnimationFrame(graphics, scene);
        // The normal meter must exist even when a muted one would be drawn.
        if (Exists(scene.Meter.Meter) && !(scene.VolumeMute && o.HideMeterOnMute))
            DrawVolumeMeter(graphics, scene, scene.VolumePercent);
        // The volume display's text follows the options' ShowText; the USB displays below follow
        // the scene's ShowText.
        if (o.ShowText && !(scene.VolumeMute && o.HideTextOnMute))
            text();
        DrawDigitalMeter(graphics, scene, scene.VolumePercent); // also while muted
        DrawImageGlass(graphics, scene);
        break;
    case otCDEject:
        // The eject display is its base alone.
        break;
    case otUSBIn:
    case otUSBOut:
        if (scene.ShowText)
            text();
        break;
    case otBrigth:
    case otBattery:
        if (Exists(scene.Meter.Meter))
            DrawVolumeMeter(graphics, scene,
                            scene.OsdType == otBrigth ? scene.BrightPercent
                                                      : scene.BatteryLifePercent);
        DrawImageGlass(graphics, scene);
        break;
    }
}

// Places may cover more than is drawn, such as a meter hidden on mute, digits of another
// orientation, or a digit cell cut off at the image's end; redrawing such a place gives the same
// pixels.
QList<QRect> MovingLayerRects(const ImageOSDScene& scene, QSize frame) {
    QList<QRect> rects;
    const TOSDImagesOptions empty;
    const TOSDImagesOptions& o = scene.Options ? *scene.Options : empty;
    const QRect all(QPoint(0, 0), frame);
    const auto add = [&](const QRect& r) {
        // ScaledDraw does not cut strip draws to the frame, so each place is cut here, and an
        // empty one is dropped.
        const QRect visible = Intersected(r, all);
        if (!visible.isEmpty())
            rects.append(visible);
    };
    const FrameList* frames = scene.Animation;
    if (frames && scene.AnimationIndex >= 0 && scene.AnimationIndex < frames->size())
        if (const auto part =
                VisiblePart({(*frames)[scene.AnimationIndex].rect(),
                             QPoint(Clamp32(o.AnimationPos.X), Clamp32(o.AnimationPos.Y))},
                            (*frames)[scene.AnimationIndex].size(), frame))
            add(QRect(part->target, part->source.size()));
    // The level each type's meter shows; the other types use the volume level.
    const quint8 level = scene.OsdType == otBrigth    ? scene.BrightPercent
                         : scene.OsdType == otBattery ? scene.BatteryLifePercent
                                                      : scene.VolumePercent;
    if (const auto draw = VolumeMeterDraw(scene, level, frame))
        add(draw->Target);
    if (Exists(scene.DigitalMeter)) {
        const QSize digit((*scene.DigitalMeter)->width(),
                          Nearest((*scene.DigitalMeter)->height() / 10.0));
        // Each digit cell's place comes from DigitDraws with the volume level, as DrawDigitalMeter
        // draws it.
        for (const DigitDraw& d : DigitDraws(o, scene.VolumePercent))
            if (const auto part = VisiblePart(
                    {QRect(QPoint(0, 0), digit), QPoint(Clamp32(d.Pos.X), Clamp32(d.Pos.Y))}, digit,
                    frame))
                add(QRect(part->target, part->source.size()));
    }
    return rects;
}

std::optional<QImage> PaintImageOSDFrame(const ImageOSDScene& scene,
                                         const std::function<void(QPainter&)>& drawText) {
    const std::optional<ImageOSDBase> base = BaseImage(scene);
    if (!base)
        return std::nullopt;
    // The base drawn over a transparent frame is the base itself: copied, not blended.
    QImage frame = base->Image->copy(base->Source);
    // Premultiplied ARGB32 is the format the constant-alpha functions take.
    if (frame.format() != QImage::Format_ARGB32_Premultiplied)
        frame.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (frame.isNull())
        return std::nullopt; // no memory for it
    frame.setDotsPerMeterX(base->Image->dotsPerMeterX());
    frame.setDotsPerMeterY(base->Image->dotsPerMeterY());
    QPainter graphics(&frame);
    PaintImageOSDLayers(graphics, scene, drawText);
    // Painting ends before the frame is returned, so no painter is still active on it then.
    graphics.end();
    return frame;
}

} // namespace quintar
