// Tray icons composed from in-memory tray images: the rounding of frame and cell heights, the
// digit rules, the hundred picture, and skins whose numbers or strips do not fit.

#include "TrayIconComposer.h"

#include <QImage>
#include <gtest/gtest.h>

#include <climits>

using namespace quintar;

namespace {

// An opaque image whose rows carry their index in the red channel and the layer's mark in
// blue, so that a drawn pixel tells which layer and which row it came from.
Bitmap Rows(int width, int height, int mark) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(y & 0xFF, (y >> 8) & 0xFF, mark, 255));
    return image;
}

Bitmap Solid(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

constexpr int BackMark = 1, MeterMark = 2, DigitMark = 3;
constexpr TPoint None{-1, -1};

// Row of the layer's image that the icon shows at (x, y), or −1 when another layer (or
// nothing) shows there.
int RowAt(const QImage& icon, int x, int y, int mark) {
    const QRgb p = icon.pixel(x, y);
    return qAlpha(p) == 255 && qBlue(p) == mark ? qRed(p) + 256 * qGreen(p) : -1;
}

} // namespace

TEST(TrayIconComposer, FrameAndCellHeightsRoundToNearestEven) {
    struct Case {
        qint32 count;
        int h;
        quint8 index;
        qint64 frame, height;
    };
    const Case cases[] = {
        {20, 105, 50, 10, 5},
        {20, 105, 52, 10, 5},  // 10.4
        {20, 105, 53, 11, 5},  // 10.6
        {20, 115, 100, 20, 5}, // 115 / 21 = 5.48
        {20, 116, 100, 20, 6}, // 5.52: frame 20 lies past the end
        {1, 5, 50, 0, 2},      // 0.5 and 2.5 go to the even neighbour
        {3, 14, 50, 2, 4},     // 1.5 and 3.5 likewise
        // Extended precision: 14 / 100 × 75 is exactly 10.5 there, which goes to 10 (a
        // double lands above it, at 11); 30 / 100 × 95 lands above 28.5 (a double gets 28).
        {14, 150, 75, 10, 10},
        {30, 31, 95, 29, 1},
        {0, 7, 100, 0, 7}, // one frame, the whole strip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "Count " << c.count << " H " << c.h << " level " << int(c.index));
        EXPECT_EQ(TrayMeterFrame(c.count, c.index), c.frame);
        EXPECT_EQ(TrayMeterFrameHeight(c.h, c.count), c.height);

        // The icon shows the top row of that frame at MeterPos, if the strip holds it.
        const Bitmap meter = Rows(3, c.h, MeterMark);
        TOSDImagesOptions o;
        o.Count = c.count;
        o.MeterPos = {2, 1};
        const QImage icon = ComposeTrayIcon({nullptr, &meter, nullptr, nullptr}, o, c.index);
        const qint64 top = c.frame * c.height;
        EXPECT_EQ(RowAt(icon, 2, 1, MeterMark), top < c.h ? top : -1);
        EXPECT_EQ(RowAt(icon, 1, 1, MeterMark), -1); // W wide, from MeterPos
    }

    const std::pair<int, qint64> cells[] = {{115, 12}, {105, 10}, {125, 12},
                                            {135, 14}, {100, 10}, {4, 0}};
    for (const auto& [h, ch] : cells)
        EXPECT_EQ(TrayDigitCellHeight(h), ch) << h;
}

TEST(TrayIconComposer, DigitsAndTheirPlaces) {
    const TPoint H{0, 1}, T{5, 1}, U{10, 1}, T1{3, 2}, U1{8, 2}, U2{6, 3};
    struct Case {
        const char* what;
        quint8 index;
        bool hideZeros; // all three flags
        TPoint t1, u1, u2;
        QList<TrayDigit> digits;
    };
    const Case cases[] = {
        {"5, zeros shown", 5, false, T1, U1, U2, {{0, H}, {0, T}, {5, U2}}},
        {"5, zeros hidden, units2 given", 5, true, T1, U1, U2, {{5, U2}}},
        {"5, zeros hidden, no units2", 5, true, T1, U1, None, {{5, U}}},
        {"42, both two-digit places", 42, true, T1, U1, U2, {{4, T1}, {2, U1}}},
        {"42, only units2", 42, true, None, None, U2, {{4, T}, {2, U2}}},
        {"42, tens1 only", 42, true, T1, None, None, {{4, T1}, {2, U}}},
        {"10, zero units hidden", 10, true, T1, U1, U2, {{1, T1}}},
        {"100, zeros hidden", 100, true, T1, U1, U2, {{1, H}, {0, T}, {0, U}}},
        {"100, zeros shown", 100, false, T1, U1, U2, {{1, H}, {0, T}, {0, U}}},
        {"0, zeros hidden", 0, true, T1, U1, U2, {}},
        {"255, beyond the range", 255, true, T1, U1, U2, {{2, H}, {5, T}, {5, U}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TOSDImagesOptions o;
        o.DigitalHMeterPos = H;
        o.DigitalTMeterPos = T;
        o.DigitalUMeterPos = U;
        o.DigitalTMeterPos1 = c.t1;
        o.DigitalUMeterPos1 = c.u1;
        o.DigitalUMeterPos2 = c.u2;
        o.HideZeroHundreds = o.HideZeroTens = o.HideZeroUnits = c.hideZeros ? LongTrue : 0;
        EXPECT_EQ(TrayDigits(o, c.index), c.digits);
    }
}

TEST(TrayIconComposer, LayersInOrderAndTheHundredPicture) {
    const Bitmap back = Solid(16, 16, qRgba(0, 0, BackMark, 255));
    const Bitmap meter = Rows(4, 21 * 2, MeterMark); // Count 20: frames of 2 rows
    const Bitmap digits = Rows(3, 50, DigitMark);    // cells of 5 rows
    // The picture of 100 covers the left half only; the rest is transparent.
    Bitmap hundred = Solid(16, 16, qRgba(0, 0, 0, 0));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            hundred->setPixel(x, y, qRgba(200, 0, 9, 255));
    TOSDImagesOptions o;
    o.Count = 20;
    o.MeterPos = {10, 10};
    o.DigitalHMeterPos = {0, 0};
    o.DigitalTMeterPos = {4, 0};
    o.DigitalUMeterPos = {8, 0};
    o.DigitalTMeterPos1 = o.DigitalUMeterPos1 = o.DigitalUMeterPos2 = None;

    // 42 with every layer: digits 0, 4, 2 over the background, the meter's frame 8 (8.4).
    QImage icon = ComposeTrayIcon({&back, &meter, &digits, &hundred}, o, 42);
    EXPECT_EQ(RowAt(icon, 0, 0, DigitMark), 0);
    EXPECT_EQ(RowAt(icon, 4, 0, DigitMark), 4 * 5);
    EXPECT_EQ(RowAt(icon, 8, 0, DigitMark), 2 * 5);
    EXPECT_EQ(RowAt(icon, 8, 5, DigitMark), -1); // one cell high
    EXPECT_EQ(RowAt(icon, 11, 5, BackMark), 0);
    EXPECT_EQ(RowAt(icon, 10, 10, MeterMark), 8 * 2);
    EXPECT_EQ(RowAt(icon, 10, 11, MeterMark), 8 * 2 + 1);
    EXPECT_EQ(RowAt(icon, 10, 12, BackMark), 0);

    // 100 with the picture: the meter's last frame, then the picture where it is opaque;
    // no digits.
    icon = ComposeTrayIcon({&back, &meter, &digits, &hundred}, o, 100);
    EXPECT_EQ(icon.pixel(0, 0), qRgba(200, 0, 9, 255));
    EXPECT_EQ(RowAt(icon, 8, 0, BackMark), 0); // no units digit beside the picture
    EXPECT_EQ(RowAt(icon, 10, 10, MeterMark), 20 * 2);

    // 100 without it: the digits 1, 0, 0.
    icon = ComposeTrayIcon({&back, &meter, &digits, nullptr}, o, 100);
    EXPECT_EQ(RowAt(icon, 0, 0, DigitMark), 5);
    EXPECT_EQ(RowAt(icon, 4, 0, DigitMark), 0);
    EXPECT_EQ(RowAt(icon, 8, 0, DigitMark), 0);

    // The picture belongs to the digit layer: without a digit strip it is not drawn either.
    icon = ComposeTrayIcon({&back, &meter, nullptr, &hundred}, o, 100);
    EXPECT_EQ(RowAt(icon, 0, 0, BackMark), 0);

    // Nothing at all: a fully transparent 16 × 16 icon.
    icon = ComposeTrayIcon({}, o, 50);
    ASSERT_EQ(icon.size(), QSize(16, 16));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(qAlpha(icon.pixel(x, y)), 0);
}

// Counts and strips that do not fit leave out what cannot be cut, and never read outside an
// image: the strip here is the only opaque layer, so any pixel drawn must come from it.
TEST(TrayIconComposer, CountsAndStripsThatDoNotFit) {
    struct Case {
        const char* what;
        qint32 count;
        Bitmap meter;
        quint8 index;
        TPoint pos;
        int drawnRows; // rows of the frame that show, from MeterPos down
        int firstRow;  // the strip row they start with
    };
    const Case cases[] = {
        {"Count -1: no frames, no meter", -1, Rows(4, 40, MeterMark), 50, {0, 0}, 0, 0},
        {"Count below -1", -7, Rows(4, 40, MeterMark), 50, {0, 0}, 0, 0},
        {"largest Count: frames of no height",
         INT_MAX,
         Rows(4, 4096, MeterMark),
         100,
         {0, 0},
         0,
         0},
        // 116 / 21 rounds to 6: frame 20 would start at row 120, past the strip's end.
        {"short strip, last frame", 20, Rows(4, 116, MeterMark), 100, {0, 0}, 0, 0},
        {"short strip, frame half inside", 20, Rows(4, 116, MeterMark), 95, {0, 0}, 2, 114},
        {"zero-size strip", 20, QImage(), 50, {0, 0}, 0, 0},
        {"strip above the icon", 20, Rows(4, 105, MeterMark), 50, {0, INT_MIN}, 0, 0},
        {"strip beyond the icon", 20, Rows(4, 105, MeterMark), 50, {INT_MAX, INT_MAX}, 0, 0},
        {"strip partly above", 20, Rows(4, 105, MeterMark), 50, {0, -3}, 2, 53},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TOSDImagesOptions o;
        o.Count = c.count;
        o.MeterPos = c.pos;
        const QImage icon = ComposeTrayIcon({nullptr, &c.meter, nullptr, nullptr}, o, c.index);
        int drawn = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (qAlpha(icon.pixel(x, y)) != 0) {
                    ASSERT_LT(x, 4);
                    ASSERT_EQ(RowAt(icon, x, y, MeterMark), c.firstRow + y - std::max(c.pos.Y, 0));
                    ++drawn;
                }
        EXPECT_EQ(drawn, 4 * c.drawnRows);
    }
}
