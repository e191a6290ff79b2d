/*
 * Keeps the last image-display frame and updates it in place. Compose compares two keys with the
 * stored ones: one of everything still (image cache keys, options, types, text) and one of the
 * levels and animation index. A new still key paints the whole frame, a new moving key repaints
 * only the old and new places of the moving layers, and equal keys draw nothing. The constant
 * alpha then goes into a second image, only over the changed places when that image already has
 * the frame's size.
 */
#include "ImageOSDComposer.h"

#include "ImageKeys.h"

#include "AudioMeterPainter.h"

#include <QPainter>

namespace quintar {

ImageOSDComposer::StillKey ImageOSDComposer::KeyOf(const ImageOSDScene& s, const ImageOSDBase& base,
                                                   const OSDTextProperties& text) {
    StillKey key{{},           base.Source,        s.Options ? *s.Options : TOSDImagesOptions(),
                 s.OsdType,    s.MeterOrientation, s.DigitalMeterOrientation,
                 s.VolumeMute, s.ShowText,         text};
    // Each list adds one entry for its size, or −1, plus one per frame; the 5 are the base and the
    // four single images.
    const auto frames = [](const FrameList* l) { return l ? l->size() + 1 : 1; };
    key.Images.reserve(5 + frames(s.Meter.Meters) + frames(s.Meter.MetersMute) +
                       frames(s.Animation));
    key.Images.append(base.Image->cacheKey());
    for (const Bitmap* b : {s.Meter.Meter, s.Meter.MeterMute, s.DigitalMeter, s.Glass})
        AddImageKeys(key.Images, b);
    for (const FrameList* l : {s.Meter.Meters, s.Meter.MetersMute, s.Animation})
        AddImageKeys(key.Images, l);
    return key;
}

void ImageOSDComposer::Reset() {
    FKey.reset();
    FMoving.reset();
    FFrame = QImage();
    FShown = QImage();
    // With FAlpha at 255, Frame() gives FFrame, which is now null.
    FAlpha = 255;
    FMovingRects.clear();
}

QList<QRect> ImageOSDComposer::RedrawMoving(const ImageOSDScene& scene, const ImageOSDBase& base,
                                            const std::function<void(QPainter&)>& drawText,
                                            const QList<QRect>& moving) {
    // Old places are redrawn to clear what a layer left there, new ones to draw it: a meter
    // shrinking from 70 to 40 columns needs all 70 old columns cleared.
    QList<QRect> dirty = FMovingRects;
    for (const QRect& r : moving)
        if (!dirty.contains(r))
            dirty.append(r);
    if (dirty.isEmpty())
        return dirty;
    // Base first, so that drawing a place twice gives the same pixels. Each place is drawn
    // on its own, clipped to its few rows: Qt would spread a draw of many rows (a clip
    // region's bounds) over threads, which costs far more than the draw.
    QPainter graphics(&FFrame);
    for (const QRect& r : dirty) {
        graphics.setClipRect(r);
        graphics.setCompositionMode(QPainter::CompositionMode_Source);
        // Frame coordinates map into the base image offset by Source: for a USB-out base whose
        // half is 50, place (10, 0) reads from (60, 0).
        graphics.drawImage(r.topLeft(), *base.Image, r.translated(base.Source.topLeft()));
        graphics.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // Every layer is drawn again within the clip, glass and text included, so the place ends
        // with the pixels a whole repaint would give.
        PaintImageOSDLayers(graphics, scene, drawText);
    }
    return dirty;
}

std::optional<QList<QRect>>
ImageOSDComposer::Compose(const ImageOSDScene& scene, quint8 alpha,
                          const std::function<void(QPainter&)>& drawText,
                          const OSDTextProperties& text) {
    const std::optional<ImageOSDBase> base = BaseImage(scene);
    if (!base) {
        Reset();
        return std::nullopt;
    }
    StillKey key = KeyOf(scene, *base, text);
    const MovingKey movingKey{scene.VolumePercent, scene.BrightPercent, scene.BatteryLifePercent,
                              scene.AnimationIndex};
    QList<QRect> changed;
    if (key != FKey) { // FKey is set exactly while FFrame holds a frame
        std::optional<QImage> frame = PaintImageOSDFrame(scene, drawText);
        if (!frame) {
            Reset();
            return std::nullopt;
        }
        FFrame = std::move(*frame);
        FKey = std::move(key);
        FMovingRects = MovingLayerRects(scene, base->Source.size());
        changed = {FFrame.rect()};
    } else if (movingKey != FMoving) {
        const QList<QRect> moving = MovingLayerRects(scene, base->Source.size());
        changed = RedrawMoving(scene, *base, drawText, moving);
        FMovingRects = moving;
    }
    FMoving = movingKey;

    if (alpha != FAlpha)
        changed = {FFrame.rect()};
    FAlpha = alpha;
    if (alpha == 255) {
        FShown = QImage();
    } else if (FShown.size() != FFrame.size()) {
        FShown = WithConstantAlpha(FFrame, alpha);
        changed = {FFrame.rect()};
    } else {
        // Only places changed in FFrame differ; the rest of FShown already holds FFrame at this
        // alpha.
        for (const QRect& r : changed)
            ScaleConstantAlpha(FFrame, FShown, r, alpha);
    }
    return changed;
}

} // namespace quintar
