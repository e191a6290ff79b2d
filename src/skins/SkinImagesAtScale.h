#pragma once

#include "SkinImages.h"

#include <QString>
#include <optional>

namespace quintar {

// The files an audio meter frame is drawn from, found below a skin folder: each channel's
// own level image, or meter_all.png where the skin ships none.
struct AudioMeterFiles {
    QString Background;
    QString MeterLeft;
    QString MeterRight;
    QString Glass;
};
// `folder` ends with a separator.
AudioMeterFiles AudioMeterFilesIn(const QString& folder);

// The images an audio meter frame is composed from, all at one scale: each image is Scale
// times the size of the skin's own (1x) image.
struct AudioMeterImages {
    Bitmap Background;
    Bitmap MeterLeft;
    Bitmap MeterRight;
    Bitmap Glass;
    qint32 Scale = 1;
};

// The skin's own images, as the meter always has them.
AudioMeterImages LoadAudioMeterImageSet(const AudioMeterFiles& files);

// "back.png" -> "back@2x.png": the name of an image drawn for twice the pixel density.
QString DoubleImageName(const QString& path);

// The @2x images beside `normal`'s files (found in any letter case). Every image that
// `normal` draws needs one of exactly twice its size; an image `normal` lacks or cannot draw
// stays so. Nothing when any is missing, unreadable or of another size: a partial set would
// draw layers that do not line up. A wrong size puts one line in the error log.
std::optional<AudioMeterImages> LoadDoubleImageSet(const AudioMeterFiles& files,
                                                   const AudioMeterImages& normal);

} // namespace quintar
