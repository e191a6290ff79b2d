#pragma once

#include "ImageOSDPainter.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <functional>
#include <optional>

namespace quintar {

// Image-display frames, each the same as PaintImageOSDFrame's with the constant alpha
// applied, made from the previous one where that is cheaper: when only the levels or the
// animation frame changed, only the places of the moving layers are drawn again; when
// nothing changed, the frame is the previous one's pixels.
class ImageOSDComposer {
public:
    // `textKey` stands for everything the text layer draws from: a different key draws the
    // whole frame again. Nothing when the scene's base image is missing.
    std::optional<QImage> Compose(const ImageOSDScene& scene, quint8 alpha,
                                  const std::function<void(QPainter&)>& drawText,
                                  const QString& textKey);
    // Forgets the previous frame, so that the next one is drawn whole.
    void Reset();

private:
    // Everything but the levels and the animation frame.
    struct StillKey {
        QList<qint64> Images;
        QRect Source;
        TOSDImagesOptions Options;
        TOSDType OsdType;
        TOSDOrientation MeterOrientation;
        TOSDOrientation DigitalMeterOrientation;
        bool VolumeMute;
        bool ShowText;
        QString Text;
        friend bool operator==(const StillKey&, const StillKey&) = default;
    };
    static StillKey KeyOf(const ImageOSDScene& scene, const ImageOSDBase& base,
                          const QString& textKey);

    std::optional<StillKey> FKey;
    QImage FFrame;             // the previous frame before the constant alpha
    QList<QRect> FMovingRects; // where its moving layers lie
};

} // namespace quintar
