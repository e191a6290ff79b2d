/*
 * Turns a frame's pixels that are not fully transparent into rectangles, and tells whether the
 * coverage of two frames differs. AlphaRegion splits each row into runs of such columns. It merges
 * following rows that have the same runs into one band and emits the band's rectangles when the
 * runs change. CoverageChanged compares alpha pixel by pixel in 32-bit alpha formats and otherwise
 * compares whole regions.
 */
#include "AlphaRegion.h"

#include <utility>

namespace quintar {
namespace {

using Runs = std::vector<std::pair<int, int>>; // [first, last] columns

bool Opaque(QRgb pixel) {
    return qAlpha(pixel) != 0;
}

// Runs are inclusive column pairs: a row covered at columns 2–4 and 7 gives (2,4) and (7,7).
void RowRuns(const QRgb* row, int width, Runs& runs) {
    runs.clear();
    int x = 0;
    while (x < width) {
        while (x < width && !Opaque(row[x]))
            ++x;
        if (x == width)
            break;
        const int first = x;
        while (x < width && Opaque(row[x]))
            ++x;
        runs.emplace_back(first, x - 1);
    }
}

bool HasAlpha32(const QImage& image) {
    return image.format() == QImage::Format_ARGB32 ||
           image.format() == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

std::vector<QRect> AlphaRegion(const QImage& frame) {
    if (frame.isNull())
        return {};
    if (!frame.hasAlphaChannel())
        return {frame.rect()};
    // Other alpha formats are converted, so each scan line can be read as QRgb.
    const QImage image =
        HasAlpha32(frame) ? frame : frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::vector<QRect> rects;
    Runs band, row;
    int bandTop = 0;
    const auto closeBand = [&](int bottom) {
        for (const auto& [first, last] : band)
            rects.emplace_back(QPoint(first, bandTop), QPoint(last, bottom));
    };
    for (int y = 0; y < image.height(); ++y) {
        RowRuns(reinterpret_cast<const QRgb*>(image.constScanLine(y)), image.width(), row);
        // Row 0 always opens a band; a later row with the same runs only extends it.
        if (y > 0 && row == band)
            continue;
        // At row 0 the band is still empty, so nothing is emitted.
        closeBand(y - 1);
        // The swap reuses the old band's storage as the next row's buffer.
        std::swap(band, row);
        bandTop = y;
    }
    closeBand(image.height() - 1);
    return rects;
}

bool CoverageChanged(const QImage& before, const QImage& after, const QRect& area) {
    if (before.size() != after.size())
        return true;
    // Frames that are not in a 32-bit alpha format are compared as whole regions, and `area` is
    // ignored.
    if (!HasAlpha32(before) || !HasAlpha32(after))
        return before.hasAlphaChannel() != after.hasAlphaChannel() ||
               AlphaRegion(before) != AlphaRegion(after);
    // Only pixels inside both `area` and the frame are checked.
    const QRect inside = area & after.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (Opaque(a[x]) != Opaque(b[x]))
                return true;
    }
    return false;
}

} // namespace quintar
