#pragma once

#include "AudioMeterPainter.h"

#include <QImage>
#include <QList>
#include <map>
#include <optional>
#include <tuple>

namespace quintar {

// Composes audio-meter frames fast by keeping what does not change from frame to frame:
// the background with the glass over it, and each level part already blended between the
// two, all with the constant alpha applied. A frame is the last one with the area where the
// lit parts changed laid again from those layers: pixel for pixel what
// ComposeAudioMeterFrame followed by ApplyConstantAlpha gives. A new skin, scale or opacity
// starts the store afresh.
class AudioMeterComposer {
public:
    // Makes Frame() show the scene. Gives the area where it now differs from the frame before
    // (at most; the whole frame after a start afresh), empty when nothing changed; nothing
    // without a background.
    std::optional<QRect> Compose(const AudioMeterScene& scene, quint8 alpha);

    // The last frame composed; changed by the next Compose.
    const QImage& Frame() const { return frame_; }

    // Bytes held for lit parts beyond which the store is emptied.
    static constexpr qint64 PatchBudgetBytes = 48ll << 20;

private:
    // A level part blended between background and glass, for one image at one placement.
    struct Patch {
        QRect region; // in frame pixels
        QImage pixels;
    };
    using PatchKey = std::tuple<qint64, int, int, int, int, int, int>;
    // Where a part is lit in the frame, and with which patch.
    struct Lit {
        PatchKey patch;
        QRect area;
        friend bool operator==(const Lit&, const Lit&) = default;
    };

    PatchKey KeyFor(const AudioMeterScene& scene, const DrawnPart& part) const;
    const Patch& PatchFor(const AudioMeterScene& scene, const DrawnPart& part);
    void Reset(const AudioMeterScene& scene, quint8 alpha);

    qint64 backgroundKey_ = 0;
    qint64 glassKey_ = 0;
    int alpha_ = -1;
    TOSDOrientation orientation_ = ooHorizontal;
    qint32 scale_ = 1;
    QImage still_;
    std::map<PatchKey, Patch> patches_;
    qint64 patchBytes_ = 0;
    QImage frame_;
    std::optional<QList<Lit>> lit_; // what frame_ shows, when it was laid from the patches
};

} // namespace quintar
