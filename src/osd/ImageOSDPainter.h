#pragma once

#include "OSDImagesOptions.h"
#include "OSDTypes.h"
#include "SkinImages.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <functional>
#include <optional>

class QPainter;

namespace quintar {

// The meter images of an image display, as they are drawn (after any colour adjustment).
struct MeterImages {
    const Bitmap* Meter = nullptr;
    const Bitmap* MeterMute = nullptr;
    const FrameList* Meters = nullptr;
    const FrameList* MetersMute = nullptr;
};

// Everything one image-display frame is made of: the skin's images and parameters and the
// object's properties. Pointers may be null, which counts as a missing image.
struct ImageOSDScene {
    const TOSDImagesOptions* Options = nullptr;
    const Bitmap* Background = nullptr;
    const Bitmap* BackgroundMute = nullptr;
    MeterImages Meter;
    const FrameList* Animation = nullptr;
    const Bitmap* DigitalMeter = nullptr;
    const Bitmap* Eject = nullptr;
    const Bitmap* USB = nullptr;
    const Bitmap* Bright = nullptr;
    const Bitmap* Battery = nullptr;
    const Bitmap* Glass = nullptr;
    TOSDType OsdType = otVolume;
    TOSDOrientation MeterOrientation = ooHorizontal;
    TOSDOrientation DigitalMeterOrientation = ooBitMoveUp;
    quint8 VolumePercent = 0;
    quint8 BrightPercent = 0;
    quint8 BatteryLifePercent = 0;
    bool VolumeMute = false;
    bool ShowText = false; // the property; the volume kinds read the skin's flag instead
    qint32 AnimationIndex = 0;
};

// The base image of a kind and the part of it the frame shows (the whole image, or one half
// of the USB picture); nothing when the image is missing or shows no pixel.
struct ImageOSDBase {
    const QImage* Image = nullptr;
    QRect Source;
};
std::optional<ImageOSDBase> BaseImage(const ImageOSDScene& scene);

// One meter draw: `Source` of `Image` into `Target` (frame pixels), scaled when the sizes
// differ. Targets are not clipped: painting clips them to the frame.
struct MeterDraw {
    const QImage* Image = nullptr;
    QRect Source;
    QRect Target;
};
// What DrawVolumeMeter draws for a level: nothing when the meter image is missing, the step
// falls outside the frame list, or no pixel of the image is left. Worked out in 64 bits, so
// that any Count and position give a bounded result; a target missing the `frame` is nothing.
std::optional<MeterDraw> VolumeMeterDraw(const ImageOSDScene& scene, quint8 level, QSize frame);

// One digit of the digital meter: its value and the top-left corner where it goes.
struct DigitDraw {
    int Digit = 0;
    TPoint Pos;
    friend bool operator==(const DigitDraw&, const DigitDraw&) = default;
};
// The digits a level shows, hundreds first, with the skin's hide-zero rules and alternative
// positions for two- and one-digit levels.
QList<DigitDraw> DigitDraws(const TOSDImagesOptions& options, quint8 level);

// The layers, each drawing into the frame's painter.
void DrawAnimationFrame(QPainter& graphics, const ImageOSDScene& scene);
void DrawVolumeMeter(QPainter& graphics, const ImageOSDScene& scene, quint8 level);
void DrawDigitalMeter(QPainter& graphics, const ImageOSDScene& scene, quint8 level);
void DrawImageGlass(QPainter& graphics, const ImageOSDScene& scene);

// The kind's layers after the base, in order; `drawText` stands for the text layer.
void PaintImageOSDLayers(QPainter& graphics, const ImageOSDScene& scene,
                         const std::function<void(QPainter&)>& drawText);

// Where the layers that follow the level and the animation (animation frame, meter, digits)
// may draw in a frame of `frame` size, each cut to the frame: outside them a change of level
// or animation frame changes no pixel.
QList<QRect> MovingLayerRects(const ImageOSDScene& scene, QSize frame);

// The frame of the scene's kind: a transparent 32-bit premultiplied image of the base's
// shown size and resolution, the base one to one at (0, 0), then the kind's layers in order;
// `drawText` stands for the text layer and is called where the kind draws its text. Nothing
// when the base image is missing.
std::optional<QImage> PaintImageOSDFrame(const ImageOSDScene& scene,
                                         const std::function<void(QPainter&)>& drawText);

} // namespace quintar
