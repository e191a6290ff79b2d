#include "ImageOSDComposer.h"

#include "AudioMeterPainter.h"

#include <QPainter>

namespace quintar {
namespace {

void AddKey(QList<qint64>& keys, const Bitmap* b) {
    keys.append(b && *b ? (*b)->cacheKey() : 0);
}

void AddKey(QList<qint64>& keys, const FrameList* list) {
    keys.append(list ? list->size() : -1);
    if (list) {
        keys.reserve(keys.size() + list->size());
        for (const QImage& frame : *list)
            keys.append(frame.cacheKey());
    }
}

} // namespace

ImageOSDComposer::StillKey ImageOSDComposer::KeyOf(const ImageOSDScene& s, const ImageOSDBase& base,
                                                   const QString& textKey) {
    StillKey key{{},           base.Source,        s.Options ? *s.Options : TOSDImagesOptions(),
                 s.OsdType,    s.MeterOrientation, s.DigitalMeterOrientation,
                 s.VolumeMute, s.ShowText,         textKey};
    key.Images.append(base.Image->cacheKey());
    for (const Bitmap* b : {s.Meter.Meter, s.Meter.MeterMute, s.DigitalMeter, s.Glass})
        AddKey(key.Images, b);
    for (const FrameList* l : {s.Meter.Meters, s.Meter.MetersMute, s.Animation})
        AddKey(key.Images, l);
    return key;
}

void ImageOSDComposer::Reset() {
    FKey.reset();
    FFrame = QImage();
    FMovingRects.clear();
}

std::optional<QImage> ImageOSDComposer::Compose(const ImageOSDScene& scene, quint8 alpha,
                                                const std::function<void(QPainter&)>& drawText,
                                                const QString& textKey) {
    const std::optional<ImageOSDBase> base = BaseImage(scene);
    if (!base) {
        Reset();
        return std::nullopt;
    }
    StillKey key = KeyOf(scene, *base, textKey);
    const QList<QRect> moving = MovingLayerRects(scene, base->Source.size());
    if (key != FKey || FFrame.isNull()) {
        std::optional<QImage> frame = PaintImageOSDFrame(scene, drawText);
        if (!frame) {
            Reset();
            return std::nullopt;
        }
        FFrame = std::move(*frame);
        FKey = std::move(key);
    } else {
        // Only the moving layers changed: each place where one was or is now is drawn again,
        // base first, so that drawing a place twice gives the same pixels. Each draw is
        // clipped to a few rows: Qt would spread a draw of many rows over threads, which
        // costs more than the draw.
        QList<QRect> dirty = FMovingRects;
        for (const QRect& r : moving)
            if (!dirty.contains(r))
                dirty.append(r);
        if (!dirty.isEmpty()) {
            QPainter graphics(&FFrame);
            for (const QRect& r : dirty) {
                graphics.setClipRect(r);
                graphics.setCompositionMode(QPainter::CompositionMode_Source);
                graphics.drawImage(r.topLeft(), *base->Image, r.translated(base->Source.topLeft()));
                graphics.setCompositionMode(QPainter::CompositionMode_SourceOver);
                PaintImageOSDLayers(graphics, scene, drawText);
            }
        }
    }
    FMovingRects = moving;
    return WithConstantAlpha(FFrame, alpha);
}

} // namespace quintar
