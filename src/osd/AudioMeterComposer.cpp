#include "AudioMeterComposer.h"

#include <algorithm>

namespace quintar {
namespace {

qint64 KeyOf(const Bitmap* b) {
    return b && *b ? (*b)->cacheKey() : 0;
}

QRect TargetRect(const MeterPart& part) {
    return QRect(part.target, part.source.size());
}

} // namespace

void AudioMeterComposer::Reset(const AudioMeterScene& scene, quint8 alpha) {
    backgroundKey_ = KeyOf(scene.Background);
    glassKey_ = KeyOf(scene.Glass);
    alpha_ = alpha;
    orientation_ = scene.Orientation;
    scale_ = scene.Scale;
    still_ = ComposeLayers(**scene.Background, {}, scene.Glass);
    still_.setDevicePixelRatio(std::max(scene.Scale, 1)); // every frame copies it
    ApplyConstantAlpha(still_, alpha);
    patches_.clear();
    patchBytes_ = 0;
    lit_.reset();
}

AudioMeterComposer::PatchKey AudioMeterComposer::KeyFor(const AudioMeterScene& scene,
                                                        const DrawnPart& drawn) const {
    // A bar (or a moving image) is anchored where its whole image lies: every level's part is
    // a piece of one patch. A strip's frames each lie elsewhere and get a patch of their own.
    // Parts lie inside the frame (AudioMeterParts cuts them so) and their sources inside the
    // image, so an anchor lies less than an image's size off the frame and fits an int.
    const bool wholeImage = scene.Orientation == ooHorizontal || scene.Orientation == ooVertical ||
                            scene.Orientation == ooBitMoveUp || scene.Orientation == ooBitMoveRight;
    const QRect source = wholeImage ? drawn.image->rect() : drawn.part.source;
    const QPoint anchor = drawn.part.target - drawn.part.source.topLeft();
    return {drawn.image->cacheKey(), anchor.x(),     anchor.y(), source.x(), source.y(),
            source.width(),          source.height()};
}

const AudioMeterComposer::Patch& AudioMeterComposer::PatchFor(const AudioMeterScene& scene,
                                                              const DrawnPart& drawn) {
    const PatchKey key = KeyFor(scene, drawn);
    if (const auto found = patches_.find(key); found != patches_.end())
        return found->second;

    const auto [image, x, y, sx, sy, sw, sh] = key;
    // The source's top-left lands at the anchor for a whole image, and where the part does
    // for a strip's frame: in the int range either way. What reaches past the frame is cut.
    const QRect source(sx, sy, sw, sh);
    const auto visible =
        VisiblePart({source, QPoint(x, y) + source.topLeft()}, drawn.image->size(), still_.size());
    const MeterPart part = visible.value_or(drawn.part);
    const QRect region = TargetRect(part);
    QImage full = ComposeLayers(**scene.Background, {{drawn.image, part}}, scene.Glass);
    ApplyConstantAlpha(full, static_cast<quint8>(alpha_));
    Patch patch{region, full.copy(region)};
    patchBytes_ += patch.pixels.sizeInBytes();
    if (patchBytes_ > PatchBudgetBytes) {
        patches_.clear();
        patchBytes_ = patch.pixels.sizeInBytes();
    }
    return patches_.emplace(key, std::move(patch)).first->second;
}

std::optional<QRect> AudioMeterComposer::Compose(const AudioMeterScene& scene, quint8 alpha) {
    if (!scene.Background || !*scene.Background)
        return std::nullopt;
    if (KeyOf(scene.Background) != backgroundKey_ || KeyOf(scene.Glass) != glassKey_ ||
        alpha != alpha_ || scene.Orientation != orientation_ || scene.Scale != scale_)
        Reset(scene, alpha);
    if (still_.isNull()) {
        frame_ = still_;
        return QRect();
    }

    const QList<DrawnPart> parts = AudioMeterParts(scene);
    // Parts that overlap blend into each other: only the full composition knows the result.
    if (parts.size() == 2 && TargetRect(parts[0].part).intersects(TargetRect(parts[1].part))) {
        frame_ = ComposeLayers(**scene.Background, parts, scene.Glass);
        frame_.setDevicePixelRatio(still_.devicePixelRatio());
        ApplyConstantAlpha(frame_, alpha);
        lit_.reset();
        return frame_.rect();
    }

    QList<Lit> lit;
    for (const DrawnPart& part : parts)
        lit.append({KeyFor(scene, part), TargetRect(part.part) & PatchFor(scene, part).region});

    // Where any part is lit differently, the still layer comes back and the lit parts are
    // laid over it again; everywhere else the last frame already shows the scene.
    QRect changed;
    if (!lit_) {
        frame_ = still_.copy();
        changed = frame_.rect();
    } else {
        for (qsizetype i = 0; i < std::max(lit.size(), lit_->size()); ++i) {
            const Lit* before = i < lit_->size() ? &(*lit_)[i] : nullptr;
            const Lit* now = i < lit.size() ? &lit[i] : nullptr;
            if (before && now && *before == *now)
                continue;
            if (before)
                changed |= before->area;
            if (now)
                changed |= now->area;
        }
        CopyPixels(still_, QPoint(), frame_, changed);
    }
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const Patch& patch = PatchFor(scene, parts[i]);
        CopyPixels(patch.pixels, patch.region.topLeft(), frame_, lit[i].area & changed);
    }
    lit_ = std::move(lit);
    return changed;
}

} // namespace quintar
