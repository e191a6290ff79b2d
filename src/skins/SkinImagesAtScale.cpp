/*
 * Finds, decodes and checks the four layers of an audio meter frame, at 1x and, when a complete
 * matching set exists, at twice that size. AudioMeterFilesIn fixes the paths and
 * LoadAudioMeterImageSet decodes them at Scale 1. LoadDoubleImageSet uses that 1x result to decide
 * the size each @2x file must have, so it can only run after the 1x set is loaded.
 */
#include "SkinImagesAtScale.h"

#include "ErrorLog.h"
#include "ProfileFile.h"

namespace quintar {

AudioMeterFiles AudioMeterFilesIn(const QString& folder) {
    // A channel falls back to the shared meter_all.png when FileExistsAnyCase does not find its
    // own file, so both channels can end up with the same path.
    const auto meter = [&](const QString& own) {
        return FileExistsAnyCase(folder + own) ? folder + own
                                               : folder + QStringLiteral("meter_all.png");
    };
    return {folder + QStringLiteral("back.png"), meter(QStringLiteral("meter_left.png")),
            meter(QStringLiteral("meter_right.png")), folder + QStringLiteral("glass.png")};
}

AudioMeterImages LoadAudioMeterImageSet(const AudioMeterFiles& files) {
    return {DecodeImageFile(files.Background), DecodeImageFile(files.MeterLeft),
            DecodeImageFile(files.MeterRight), DecodeImageFile(files.Glass), 1};
}

QString DoubleImageName(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype at = dot > slash ? dot : path.size();
    return path.left(at) + QStringLiteral("@2x") + path.mid(at);
}

std::optional<AudioMeterImages> LoadDoubleImageSet(const AudioMeterFiles& files,
                                                   const AudioMeterImages& normal) {
    const auto load = [](const QString& path, const Bitmap& own) -> std::optional<Bitmap> {
        if (!own || own->isNull())
            return own; // nothing to draw at 1x, nothing at 2x
        const QSize wanted = own->size() * 2;
        // The header's size is checked before decoding: a larger file costs nothing.
        const DecodedImage decoded = DecodeImage(DoubleImageName(path), wanted);
        if (decoded.status == DecodedImage::Ok && decoded.image.size() == wanted)
            return decoded.image;
        // A missing @2x file drops the set silently. An unreadable one, or one of the wrong size,
        // also writes a log line naming the file through ResolveFileCase.
        if (decoded.status != DecodedImage::Missing)
            AddToErrorLog(QStringLiteral("Error LoadImage: \"%1\" is not a %2 x %3 image; the "
                                         "skin's @2x images are not used")
                              .arg(ResolveFileCase(DoubleImageName(path)))
                              .arg(wanted.width())
                              .arg(wanted.height()));
        return std::nullopt;
    };
    // Each layer is checked in turn and the first failure ends the call, so at most one log line
    // is written per call.
    auto background = load(files.Background, normal.Background);
    if (!background)
        return std::nullopt;
    auto left = load(files.MeterLeft, normal.MeterLeft);
    if (!left)
        return std::nullopt;
    // One image for both channels loads once.
    auto right =
        files.MeterRight == files.MeterLeft ? left : load(files.MeterRight, normal.MeterRight);
    if (!right)
        return std::nullopt;
    auto glass = load(files.Glass, normal.Glass);
    if (!glass)
        return std::nullopt;
    // Layers that were absent at 1x pass through here as they were.
    return AudioMeterImages{std::move(*background), std::move(*left), std::move(*right),
                            std::move(*glass), 2};
}

} // namespace quintar
