/*
 * Tests list-drawing helpers by painting onto small RGB32 canvases filled with a backdrop colour
 * and checking which pixels changed. It covers decoding colours stored as blue-green-red,
 * selection fills, horizontal gradients that round a running value per column, a dotted focus
 * frame, and item heights taken from font metrics.
 */
#include "ListDrawing.h"
#include "ListItemHeights.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace quintar;

constexpr QRgb Backdrop = 0xFF123456;

QImage Canvas(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Backdrop);
    return image;
}

// Pixels of `image` that differ from the backdrop.
QRect PaintedArea(const QImage& image) {
    // Uniting 1 × 1 rectangles gives the bounding box of changed pixels, not the exact set, so the
    // tests also check sample pixels.
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != Backdrop)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

TEST(ListDrawingTest, ColourFromSettingsIsBlueGreenRed) {
    // The lowest byte is red and the third byte blue.
    EXPECT_EQ(ColorFromBGR(0x00332211), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(ColorFromBGR(0xFF332211), QColor(0x11, 0x22, 0x33)); // top byte ignored
}

TEST(ListDrawingTest, SelectionRectCoversExactlyTheRect) {
    const QRect rects[] = {{2, 3, 4, 5}, {0, 0, 1, 1}, {7, 1, 1, 6}, {0, 0, 10, 8}};
    for (const QRect& rect : rects) {
        QImage image = Canvas(10, 8);
        QPainter painter(&image);
        DrawSelectionRect(painter, rect, QColor(0xF2, 0xF2, 0xF2));
        painter.end();
        EXPECT_EQ(PaintedArea(image), rect);
        for (const QPoint p : {rect.topLeft(), rect.bottomRight(), rect.center()})
            EXPECT_EQ(image.pixel(p), 0xFFF2F2F2u);
    }
}

struct GradientCase {
    const char* what;
    QRgb first, second;
    std::vector<QRgb> columns;
};

TEST(ListDrawingTest, GradientColumnsFollowTheRunningValues) {
    // Each column adds (second − first) / width to a running value and rounds it, so the last
    // column stops one step short of the second colour; for example 218 to 255 over 5 columns
    // steps by 7.4 and ends at 247.6, rounded to 248.
    const GradientCase cases[] = {
        {"ties go to the even neighbour (red 0.5 -> 0, 1.5 -> 2; green 7.5 -> 8, 2.5 -> 2)",
         qRgb(0, 10, 255),
         qRgb(2, 0, 255),
         {qRgb(0, 10, 255), qRgb(0, 8, 255), qRgb(1, 5, 255), qRgb(2, 2, 255)}},
        {"a running sum, not first + i * step: column 3 holds 0.5000000000000001, "
         "3.499999999999999 and 70.50000000000001",
         qRgb(1, 7, 13),
         qRgb(0, 0, 128),
         {qRgb(1, 7, 13), qRgb(1, 6, 32), qRgb(1, 5, 51), qRgb(1, 3, 71), qRgb(0, 2, 90),
          qRgb(0, 1, 109)}},
        {"the separator stops one step short of white",
         qRgb(218, 218, 218),
         qRgb(255, 255, 255),
         {qRgb(218, 218, 218), qRgb(225, 225, 225), qRgb(233, 233, 233), qRgb(240, 240, 240),
          qRgb(248, 248, 248)}},
        {"one column is the first colour",
         qRgb(10, 20, 30),
         qRgb(200, 200, 200),
         {qRgb(10, 20, 30)}},
    };
    for (const GradientCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int w = int(c.columns.size());
        // The rectangle sits at (3, 2) on a canvas 6 columns wider and 4 rows taller, so any spill
        // past its edges shows.
        const QRect rect(3, 2, w, 3);
        QImage image = Canvas(w + 6, 7);
        QPainter painter(&image);
        DrawGradientLine(painter, rect, QColor(c.first), QColor(c.second));
        painter.end();
        EXPECT_EQ(PaintedArea(image), rect); // bottom and right edges excluded
        for (int i = 0; i < w; ++i) {
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                EXPECT_EQ(image.pixel(rect.x() + i, y), c.columns[size_t(i)]) << "column " << i;
        }
    }
}

TEST(ListDrawingTest, EmptyGradientDrawsNothing) {
    // Zero width or zero height paints no pixel.
    for (const QRect& rect : {QRect(1, 1, 0, 3), QRect(1, 1, 4, 0)}) {
        QImage image = Canvas(6, 6);
        QPainter painter(&image);
        DrawGradientLine(painter, rect, Qt::red, Qt::blue);
        painter.end();
        EXPECT_TRUE(PaintedArea(image).isEmpty());
    }
}

TEST(ListDrawingTest, FocusRectInvertsEveryOtherPixelOfTheFrame) {
    QImage image(12, 9, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRect rect(2, 1, 8, 6);
    QPainter painter(&image);
    DrawFocusRect(painter, rect);
    painter.end();
    // Pixels inside the frame and outside it stay white.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool onFrame = rect.contains(x, y) && !rect.adjusted(1, 1, -1, -1).contains(x, y);
            if (!onFrame) {
                EXPECT_EQ(image.pixel(x, y), 0xFFFFFFFFu) << x << ',' << y;
            }
        }
    }
    // Along each edge the dots alternate.
    for (int x = rect.left(); x < rect.right(); ++x) {
        EXPECT_NE(image.pixel(x, rect.top()), image.pixel(x + 1, rect.top())) << x;
        EXPECT_NE(image.pixel(x, rect.bottom()), image.pixel(x + 1, rect.bottom())) << x;
    }
    // The dots must alternate along each edge, including the left and right columns.
    for (int y = rect.top(); y < rect.bottom(); ++y) {
        EXPECT_NE(image.pixel(rect.left(), y), image.pixel(rect.left(), y + 1)) << y;
        EXPECT_NE(image.pixel(rect.right(), y), image.pixel(rect.right(), y + 1)) << y;
    }
    // The frame inverts white, so each of its pixels is either white or black.
    for (int x = rect.left(); x <= rect.right(); ++x) {
        const QRgb p = image.pixel(x, rect.top());
        EXPECT_TRUE(p == 0xFFFFFFFFu || p == 0xFF000000u) << x;
    }
}

TEST(ListDrawingTest, ItemHeightsFollowTheFontsTextHeight) {
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(11);
    QFont large = small;
    large.setPixelSize(22);
    const ListItemHeights s = ScaleForDpi(small), l = ScaleForDpi(large);
    // The screen list row is the font's text height plus 2, and the skin row three of those plus
    // 9.
    EXPECT_EQ(s.screens, QFontMetrics(small).height() + 2);
    EXPECT_EQ(s.skins, 3 * s.screens + 9);
    EXPECT_EQ(l.skins, 3 * l.screens + 9);
    // Doubling the pixel size from 11 to 22 must grow the row by more than 8 pixels.
    EXPECT_GT(l.screens, s.screens + 8);
}

} // namespace
