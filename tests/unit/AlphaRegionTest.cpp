/*
 * Checks AlphaRegion and CoverageChanged by their results alone. Picture builds small images from
 * rows of characters, and Covered gives the expected coverage one pixel at a time. The tests
 * compare the rectangles AlphaRegion returns against fixed lists and against that coverage, then
 * run CoverageChanged over a table of before and after images, each judged within an area.
 */
#include "AlphaRegion.h"

#include <QRegion>
#include <cstring>
#include <gtest/gtest.h>

using namespace quintar;

namespace {

// An image from rows of characters: '.' fully transparent, '+' translucent, '#' opaque.
QImage Picture(std::initializer_list<const char*> rows) {
    // The width comes from the first row, so every row is expected to be as long as the first.
    const int width = int(std::strlen(*rows.begin()));
    QImage image(width, int(rows.size()), QImage::Format_ARGB32_Premultiplied);
    int y = 0;
    for (const char* row : rows) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           row[x] == '#'   ? 0xFF102030u
                           : row[x] == '+' ? 0x01010101u
                                           : 0x00000000u);
        ++y;
    }
    return image;
}

// Reference coverage: a 1 × 1 rectangle for every pixel whose alpha is not zero, joined into one
// region.
QRegion Covered(const QImage& image) {
    QRegion region;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                region += QRect(x, y, 1, 1);
    return region;
}

} // namespace

TEST(AlphaRegion, RunsPerRowMergedDownIdenticalRows) {
    const struct {
        const char* name;
        QImage image;
        std::vector<QRect> rects;
    } cases[] = {
        {"null", QImage(), {}},
        {"all transparent", Picture({"...", "..."}), {}},
        {"all opaque", Picture({"###", "###"}), {QRect(0, 0, 3, 2)}},
        {"faint pixels count", Picture({"+..", "..+"}), {QRect(0, 0, 1, 1), QRect(2, 1, 1, 1)}},
        {"hole",
         Picture({"#####", "#..##", "#..##", "#####"}),
         {QRect(0, 0, 5, 1), QRect(0, 1, 1, 2), QRect(3, 1, 2, 2), QRect(0, 3, 5, 1)}},
        {"same runs again after a different row",
         Picture({"#.#", "...", "#.#"}),
         {QRect(0, 0, 1, 1), QRect(2, 0, 1, 1), QRect(0, 2, 1, 1), QRect(2, 2, 1, 1)}},
        {"no alpha channel", QImage(4, 3, QImage::Format_RGB32), {QRect(0, 0, 4, 3)}},
    };
    // In "hole", rows 1 and 2 have the same runs, at x 0 and x 3–4, so each run becomes one
    // rectangle two rows tall. In the last picture the empty middle row breaks the runs, so rows 0
    // and 2 stay apart.
    for (const auto& c : cases)
        EXPECT_EQ(AlphaRegion(c.image), c.rects) << c.name;
}

TEST(AlphaRegion, CoversExactlyTheVisiblePixelsInBandedOrder) {
    QImage image(37, 23, QImage::Format_ARGB32_Premultiplied);
    quint32 seed = 12345;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // A fixed seed keeps the image the same on every run.
            seed = seed * 1103515245u + 12345u;
            // Rows repeat in pairs so that merging happens; some pixels translucent.
            const quint32 alpha = ((seed >> 16) % 3 == 0) ? 0u : (seed >> 8) % 256u;
            image.setPixel(x, y, y % 2 ? image.pixel(x, y - 1) : qPremultiply(alpha << 24));
        }
    const std::vector<QRect> rects = AlphaRegion(image);
    QRegion region;
    for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_FALSE(region.intersects(rects[i])) << "overlap at " << i;
        region += rects[i];
        if (i > 0) { // y-x banded: bands top to bottom, rectangles in a band left to right
            const QRect& a = rects[i - 1];
            const QRect& b = rects[i];
            EXPECT_TRUE(a.y() < b.y()
                            ? a.bottom() < b.y()
                            : a.y() == b.y() && a.height() == b.height() && a.right() < b.x())
                << i;
        }
    }
    // An empty XOR means the rectangles cover exactly the visible pixels, with none missing and
    // none extra.
    EXPECT_TRUE(region.xored(Covered(image)).isEmpty());
    // For 37 × 23 = 851 pixels this allows at most 212 rectangles, so runs must be joined and rows
    // merged rather than given one rectangle per pixel.
    EXPECT_LT(rects.size(), size_t(image.width() * image.height() / 4));
}

TEST(CoverageChanged, LooksOnlyAtWhetherPixelsAreFullyTransparentInTheArea) {
    const QImage before = Picture({"#.#", "#.#"});
    const struct {
        const char* name;
        QImage after;
        QRect area;
        bool changed;
    } cases[] = {
        {"same", before, before.rect(), false},
        {"colour and alpha but never to zero", Picture({"+.#", "#.+"}), before.rect(), false},
        {"hole filled", Picture({"###", "#.#"}), before.rect(), true},
        {"hole filled outside the area", Picture({"###", "#.#"}), QRect(0, 1, 3, 1), false},
        {"pixel cleared", Picture({"#.#", "..#"}), QRect(0, 1, 1, 1), true},
        {"other size", Picture({"#.#"}), QRect(), true},
        {"area past the frame", before, QRect(-5, -5, 50, 50), false},
    };
    // A change of size counts even when the area is empty.
    for (const auto& c : cases)
        EXPECT_EQ(CoverageChanged(before, c.after, c.area), c.changed) << c.name;
}
