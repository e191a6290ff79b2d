/*
 * Chooses the scale a meter frame is composed at and resamples a frame to a given scale, keeping
 * its logical size.
 */
#include "FrameScale.h"

namespace quintar {

int ComposeScale(qreal devicePixelRatio, bool haveDoubleImages) {
    return haveDoubleImages && devicePixelRatio > 1.0 ? 2 : 1;
}

QImage FrameAtScale(const QImage& frame, int scale) {
    if (frame.isNull() || frame.devicePixelRatio() == scale)
        return frame;
    // A 100×40 frame at ratio 1 becomes 200×80 at ratio 2 for scale 2.
    const QSize logical = frame.deviceIndependentSize().toSize();
    QImage scaled = frame.scaled(logical * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(scale);
    return scaled;
}

} // namespace quintar
