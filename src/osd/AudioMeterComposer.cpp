#include "AudioMeterComposer.h"

#include <cstring>

namespace quintar {
namespace {

qint64 KeyOf(const Bitmap* b) {
    return b && *b ? (*b)->cacheKey() : 0;
}

QRect TargetRect(const MeterPart& part) {
    return QRect(part.target, part.source.size());
}

// Copies a rectangle of `from` (whose top-left lies at `origin` in frame pixels) into the
// same frame pixels of `to`.
void CopyRect(const QImage& from, QPoint origin, QImage& to, const QRect& rect) {
    const int bytes = rect.width() * 4;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const uchar* src = from.constScanLine(y - origin.y()) + (rect.left() - origin.x()) * 4;
        std::memcpy(to.scanLine(y) + rect.left() * 4, src, size_t(bytes));
    }
}

} // namespace

void AudioMeterComposer::Reset(const AudioMeterScene& scene, quint8 alpha) {
    backgroundKey_ = KeyOf(scene.Background);
    glassKey_ = KeyOf(scene.Glass);
    alpha_ = alpha;
    orientation_ = scene.Orientation;
    still_ = ComposeLayers(**scene.Background, {}, scene.Glass);
    ApplyConstantAlpha(still_, alpha);
    patches_.clear();
    patchBytes_ = 0;
}

const AudioMeterComposer::Patch& AudioMeterComposer::PatchFor(const AudioMeterScene& scene,
                                                              const DrawnPart& drawn) {
    // A bar (or a moving image) is anchored where its whole image lies: every level's part is
    // a piece of one patch. A strip's frames each lie elsewhere and get a patch of their own.
    const bool wholeImage = scene.Orientation == ooHorizontal || scene.Orientation == ooVertical ||
                            scene.Orientation == ooBitMoveUp || scene.Orientation == ooBitMoveRight;
    const QRect source = wholeImage ? drawn.image->rect() : drawn.part.source;
    const QPoint anchor = drawn.part.target - drawn.part.source.topLeft();
    const PatchKey key{drawn.image->cacheKey(), anchor.x(),     anchor.y(), source.x(), source.y(),
                       source.width(),          source.height()};
    if (const auto found = patches_.find(key); found != patches_.end())
        return found->second;

    const QRect region = source.translated(anchor) & still_.rect();
    QImage full = ComposeLayers(**scene.Background,
                                {{drawn.image, {source, anchor + source.topLeft()}}}, scene.Glass);
    ApplyConstantAlpha(full, static_cast<quint8>(alpha_));
    Patch patch{region, full.copy(region)};
    patchBytes_ += patch.pixels.sizeInBytes();
    if (patchBytes_ > PatchBudgetBytes) {
        patches_.clear();
        patchBytes_ = patch.pixels.sizeInBytes();
    }
    return patches_.emplace(key, std::move(patch)).first->second;
}

std::optional<QImage> AudioMeterComposer::Compose(const AudioMeterScene& scene, quint8 alpha) {
    if (!scene.Background || !*scene.Background)
        return std::nullopt;
    if (KeyOf(scene.Background) != backgroundKey_ || KeyOf(scene.Glass) != glassKey_ ||
        alpha != alpha_ || scene.Orientation != orientation_)
        Reset(scene, alpha);
    if (still_.isNull())
        return still_;

    const QList<DrawnPart> parts = AudioMeterParts(scene);
    // Parts that overlap blend into each other: only the full composition knows the result.
    if (parts.size() == 2 && TargetRect(parts[0].part).intersects(TargetRect(parts[1].part))) {
        QImage frame = ComposeLayers(**scene.Background, parts, scene.Glass);
        ApplyConstantAlpha(frame, alpha);
        return frame;
    }
    QImage frame = still_.copy();
    for (const DrawnPart& part : parts) {
        const Patch& patch = PatchFor(scene, part);
        const QRect lit = TargetRect(part.part) & patch.region;
        if (!lit.isEmpty())
            CopyRect(patch.pixels, patch.region.topLeft(), frame, lit);
    }
    return frame;
}

} // namespace quintar
