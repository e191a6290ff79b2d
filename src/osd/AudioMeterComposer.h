#pragma once

#include "AudioMeterPainter.h"

#include <QImage>
#include <map>
#include <optional>
#include <tuple>

namespace quintar {

// Composes audio-meter frames fast by keeping what does not change from frame to frame:
// the background with the glass over it, and each level part already blended between the
// two, all with the constant alpha applied. A frame is then one copy of the still layer and
// a copy of each lit part, pixel for pixel what ComposeAudioMeterFrame followed by
// ApplyConstantAlpha gives. A new skin or opacity starts the store afresh.
class AudioMeterComposer {
public:
    std::optional<QImage> Compose(const AudioMeterScene& scene, quint8 alpha);

    // Bytes held for lit parts beyond which the store is emptied.
    static constexpr qint64 PatchBudgetBytes = 48ll << 20;

private:
    // A level part blended between background and glass, for one image at one placement.
    struct Patch {
        QRect region; // in frame pixels
        QImage pixels;
    };
    using PatchKey = std::tuple<qint64, int, int, int, int, int, int>;

    const Patch& PatchFor(const AudioMeterScene& scene, const DrawnPart& part);
    void Reset(const AudioMeterScene& scene, quint8 alpha);

    qint64 backgroundKey_ = 0;
    qint64 glassKey_ = 0;
    int alpha_ = -1;
    TOSDOrientation orientation_ = ooHorizontal;
    QImage still_;
    std::map<PatchKey, Patch> patches_;
    qint64 patchBytes_ = 0;
};

} // namespace quintar
