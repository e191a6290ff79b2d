#pragma once

#include "ImageOSDPainter.h"
#include "OSDText.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <functional>
#include <optional>

namespace quintar {

// Image-display frames, each the same as PaintImageOSDFrame's with the constant alpha
// applied, made from the previous one where that is cheaper: when only the levels or the
// animation frame changed, only the places of the moving layers are drawn again; when
// nothing changed, nothing is drawn.
class ImageOSDComposer {
public:
    // Makes Frame() show the scene at the constant alpha. `text` is what the text layer draws
    // from: a different one draws the whole frame again. Gives the places where Frame() now
    // differs from the frame before (at most; the whole frame after a redraw), none when
    // nothing changed; nothing, and a null Frame(), when the scene's base image is missing.
    std::optional<QList<QRect>> Compose(const ImageOSDScene& scene, quint8 alpha,
                                        const std::function<void(QPainter&)>& drawText,
                                        const OSDTextProperties& text);
    // The last frame composed; changed by the next Compose.
    const QImage& Frame() const { return FAlpha == 255 ? FFrame : FShown; }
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
        OSDTextProperties Text;
        friend bool operator==(const StillKey&, const StillKey&) = default;
    };
    static StillKey KeyOf(const ImageOSDScene& scene, const ImageOSDBase& base,
                          const OSDTextProperties& text);
    // What moves between frames of the same still key.
    struct MovingKey {
        quint8 VolumePercent, BrightPercent, BatteryLifePercent;
        qint32 AnimationIndex;
        friend bool operator==(const MovingKey&, const MovingKey&) = default;
    };
    // Draws again each place where a moving layer was or now is; gives those places.
    QList<QRect> RedrawMoving(const ImageOSDScene& scene, const ImageOSDBase& base,
                              const std::function<void(QPainter&)>& drawText,
                              const QList<QRect>& moving);

    std::optional<StillKey> FKey;
    std::optional<MovingKey> FMoving;
    QImage FFrame; // the previous frame before the constant alpha
    QImage FShown; // the same with it, when it is not 255
    qint32 FAlpha = 255;
    QList<QRect> FMovingRects; // where its moving layers lie
};

} // namespace quintar
