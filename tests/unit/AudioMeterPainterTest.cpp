/*
 * Checks the audio meter drawing path. AudioMeterPart chooses which rectangle of a level image to
 * show and where to draw it. ComposeAudioMeterFrame stacks the background, the two meters and the
 * glass into one premultiplied frame, and ApplyConstantAlpha and ScaleConstantAlpha fade that
 * frame. AudioMeterComposer keeps its frame between calls. It is checked against the full
 * composition followed by ApplyConstantAlpha, and the changed rectangle it returns must cover
 * every pixel that differs from the previous frame. Intersected, CopyPixels and ChangedArea are
 * checked at the int limits, and FrameAtScale and ComposeScale cover @2x images.
 */
#include "AudioMeterPainter.h"
#include "AudioMeterComposer.h"
#include "FrameScale.h"
#include "OSDWindow.h"

#include <gtest/gtest.h>
#include <limits>
#include <tuple>
#include <utility>

using namespace quintar;

// Each case gives an image size, a step count and a level from 0 to 100. It expects the source
// rectangle and drawing point, or nullopt when nothing shows. A strip image holds count + 1 frames
// of equal height: 420 rows for 20 steps gives 21 frames of 20 rows. The level picks a frame by
// level × count / 100 rounded to the nearest step, so 50 × 20 / 100 = 10 gives rows 200–219. Level
// 2 gives 0.4, which goes to frame 0, and level 3 gives 0.6, which goes to frame 1.
TEST(AudioMeterPart, CutsEachOrientationWithNearestSteps) {
    struct Case {
        const char* what;
        TOSDOrientation orientation;
        QSize image;
        qint32 count;
        int level;
        std::optional<MeterPart> expected;
    };
    const TPoint p{5, 7};
    // Halves go to the even step, so 2.5 gives 2 and 3.5 gives 4. A bar cuts steps × segment
    // pixels, where the segment is width / count truncated. Level 47 gives 9.4, so 9 steps of 10
    // px = 90, and 210 / 20 = 10.5 gives 10 px segments, so 200 at level 100. Vertical keeps the
    // lit bottom rows: 4 steps of 10 start at row 60 and are drawn at 7 + 60 = 67. The move types
    // shift the whole image by count × level / 100: up 50 at level 100 gives 7 − 50 = −43.
    const Case cases[] = {
        {"strip level 50 shows frame 10",
         ooBitStripBottom,
         {32, 420},
         20,
         50,
         MeterPart{{0, 200, 32, 20}, {5, 7}}},
        {"strip 0.4 goes to frame 0",
         ooBitStripBottom,
         {32, 420},
         20,
         2,
         MeterPart{{0, 0, 32, 20}, {5, 7}}},
        {"strip 0.6 goes to frame 1",
         ooBitStripBottom,
         {32, 420},
         20,
         3,
         MeterPart{{0, 20, 32, 20}, {5, 7}}},
        {"strip level 100 shows the last rows",
         ooBitStripBottom,
         {32, 420},
         20,
         100,
         MeterPart{{0, 400, 32, 20}, {5, 7}}},
        {"2.5 goes to step 2",
         ooBitStripBottom,
         {10, 110},
         10,
         25,
         MeterPart{{0, 20, 10, 10}, {5, 7}}},
        {"3.5 goes to step 4",
         ooBitStripBottom,
         {10, 110},
         10,
         35,
         MeterPart{{0, 40, 10, 10}, {5, 7}}},
        {"strip right", ooBitStripRight, {420, 32}, 20, 50, MeterPart{{200, 0, 20, 32}, {5, 7}}},
        {"horizontal level 47", ooHorizontal, {200, 16}, 20, 47, MeterPart{{0, 0, 90, 16}, {5, 7}}},
        {"horizontal level 100",
         ooHorizontal,
         {200, 16},
         20,
         100,
         MeterPart{{0, 0, 200, 16}, {5, 7}}},
        {"horizontal 10.5 px segments",
         ooHorizontal,
         {210, 16},
         20,
         100,
         MeterPart{{0, 0, 200, 16}, {5, 7}}},
        {"horizontal level 0", ooHorizontal, {200, 16}, 20, 0, std::nullopt},
        {"horizontal count 0", ooHorizontal, {200, 16}, 0, 50, std::nullopt},
        {"vertical grows upwards",
         ooVertical,
         {20, 100},
         10,
         35,
         MeterPart{{0, 60, 20, 40}, {5, 67}}},
        {"vertical count 0", ooVertical, {20, 100}, 0, 35, std::nullopt},
        {"move up", ooBitMoveUp, {20, 30}, 50, 100, MeterPart{{0, 0, 20, 30}, {5, -43}}},
        {"move right", ooBitMoveRight, {20, 30}, 50, 50, MeterPart{{0, 0, 20, 30}, {30, 7}}},
        {"strip above 100 shows nothing", ooBitStripBottom, {32, 420}, 20, 150, std::nullopt},
        {"strip count -1", ooBitStripBottom, {32, 420}, -1, 50, std::nullopt},
        {"strip count -5", ooBitStripBottom, {32, 420}, -5, 50, std::nullopt},
        {"strip huge count", ooBitStripBottom, {32, 420}, 2147483647, 100, std::nullopt},
        {"horizontal huge count", ooHorizontal, {200, 16}, 2147483647, 100, std::nullopt},
        {"empty image", ooHorizontal, {0, 0}, 20, 100, std::nullopt},
    };
    // The case name goes into the failure message so a failing row can be identified.
    for (const Case& c : cases)
        EXPECT_EQ(AudioMeterPart(c.orientation, c.image, c.count, c.level, p), c.expected)
            << c.what;
}

namespace {

// Fills with a straight ARGB colour and then converts, so a translucent colour is stored
// premultiplied; 0x80FFFFFF becomes 0x80808080.
Bitmap Solid(int w, int h, QRgb argb) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(argb);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A 10-step bar whose columns are opaque blue.
AudioMeterScene Scene(const Bitmap& back, const Bitmap& left, const Bitmap& right,
                      const Bitmap& glass) {
    // The scene holds pointers, so the bitmaps passed in must outlive it. The right meter sits two
    // rows below the left one, which matches the 2-row bars used below.
    AudioMeterScene s;
    s.Background = &back;
    s.MeterLeft = &left;
    s.MeterRight = &right;
    s.Glass = &glass;
    s.Orientation = ooHorizontal;
    s.Count = 10;
    s.LeftPos = {0, 0};
    s.RightPos = {0, 2};
    return s;
}

} // namespace

// The 10-pixel bars have 10 steps, so level 50 lights x 0–4 of the left meter in rows 0–1, and
// level 100 lights all ten columns of the right meter in rows 2–3. The background sets the 20×4
// frame size, and the larger glass is cut to it.
TEST(ComposeAudioMeterFrame, LayersBackgroundMetersAndGlass) {
    const Bitmap back = Solid(20, 4, 0xFF000000);
    const Bitmap left = Solid(10, 2, 0xFF0000FF);
    const Bitmap right = Solid(10, 2, 0xFF00FF00);
    const Bitmap glass = Solid(40, 40, 0x80FFFFFF); // larger than the frame: clipped
    AudioMeterScene s = Scene(back, left, right, glass);
    s.Left = 50;
    s.Right = 100;
    const std::optional<QImage> frame = ComposeAudioMeterFrame(s);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->size(), QSize(20, 4));
    // Glass at half alpha over each layer: 0x80 white over opaque c gives c/2 + 0x80.
    EXPECT_EQ(frame->pixel(4, 0), 0xFF8080FFu);  // left bar, lit
    // x 5 lies past the five lit steps, so only background and glass show: 0 / 2 + 0x80 in each
    // colour channel.
    EXPECT_EQ(frame->pixel(5, 0), 0xFF808080u);  // beyond level 50: background
    EXPECT_EQ(frame->pixel(9, 3), 0xFF80FF80u);  // right bar at 100
    EXPECT_EQ(frame->pixel(15, 3), 0xFF808080u); // beyond the bar image

    // Mono drops the right meter: (0, 3) would be green at level 100, but it shows background.
    s.Style = omsMono; // only the left meter, although the right one exists
    EXPECT_EQ(ComposeAudioMeterFrame(s)->pixel(0, 3), 0xFF808080u);

    const Bitmap none;
    s.Style = omsStereo;
    // With one level image empty, the left meter is not drawn either, even though its level is 50.
    s.MeterRight = &none; // one level image missing: no level layer at all
    EXPECT_EQ(ComposeAudioMeterFrame(s)->pixel(0, 0), 0xFF808080u);
    // Without a background there is no frame at all, not an empty one.
    s.Background = &none;
    EXPECT_FALSE(ComposeAudioMeterFrame(s).has_value());
}

TEST(ComposeAudioMeterFrame, TranslucentPixelsBlendLikeStraightAlpha) {
    // Half-transparent layers over a half-transparent background; the result must match
    // straight-alpha source-over within one level per channel.
    const Bitmap back = Solid(4, 2, 0x80FF0000);
    const Bitmap meter = Solid(4, 2, 0x400000FF);
    const Bitmap none;
    AudioMeterScene s = Scene(back, meter, meter, none);
    // Count 4 on the 4-pixel bar at level 100 lights the whole meter, so pixel (0, 0) is the meter
    // over the background with no glass.
    s.Count = 4;
    s.Left = 100;
    s.Style = omsMono;
    // The frame is premultiplied, so it is converted back to straight ARGB before its channels are
    // compared with straight-alpha values.
    const QColor got = QColor::fromRgba(
        ComposeAudioMeterFrame(s)->convertToFormat(QImage::Format_ARGB32).pixel(0, 0));
    // Straight alpha: a = 0.25 + 0.5 * 0.75 = 0.625; r = (0.5 * 0.75 * 255) / 0.625 = 153;
    // b = 0.25 * 255 / 0.625 = 102.
    EXPECT_NEAR(got.alpha(), 159, 1);
    EXPECT_NEAR(got.red(), 153, 1);
    EXPECT_NEAR(got.blue(), 102, 1);
}

TEST(ApplyConstantAlpha, ScalesEveryChannel) {
    QImage frame = *Solid(2, 1, 0xFFFF8040);
    // Each byte is scaled by 128 / 255: 0xFF becomes 0x80, 0x80 becomes 0x40 and 0x40 becomes
    // 0x20, so 0xFFFF8040 becomes 0x80804020.
    ApplyConstantAlpha(frame, 128);
    // Reads the raw 32-bit word instead of pixel(), so the premultiplied bytes are compared
    // without Qt converting them back.
    const quint32 p = reinterpret_cast<const quint32*>(frame.constBits())[0];
    EXPECT_EQ(p, 0x80804020u);
    ApplyConstantAlpha(frame, 0);
    EXPECT_EQ(reinterpret_cast<const quint32*>(frame.constBits())[0], 0u);

    // Every byte value in every channel, for every alpha: exactly x * a / 255 rounded.
    QImage all(256, 1, QImage::Format_ARGB32_Premultiplied);
    // The row is refilled on each pass because ApplyConstantAlpha changes it in place. The pattern
    // sets each channel apart from the alpha byte, so all 256 byte values meet each alpha in the
    // loop.
    for (int alpha = 0; alpha < 255; ++alpha) {
        for (quint32 c = 0; c < 256; ++c)
            reinterpret_cast<quint32*>(all.bits())[c] =
                c << 24 | (255 - c) << 16 | (c ^ 0x5A) << 8 | c;
        // WithConstantAlpha must give the same pixels as the in-place call.
        const QImage copy = WithConstantAlpha(all, quint8(alpha));
        ApplyConstantAlpha(all, quint8(alpha));
        ASSERT_EQ(copy, all) << "alpha " << alpha;
        // (x·a·2 + 255) / 510 is x·a / 255 rounded, with halves going up. For x 1 and a 128 it
        // gives 511 / 510 = 1, since 128 / 255 ≈ 0.502.
        const auto scaled = [alpha](quint32 x) { return (x * alpha * 2 + 255) / 510; };
        for (quint32 c = 0; c < 256; ++c) {
            const quint32 want =
                scaled(c) << 24 | scaled(255 - c) << 16 | scaled(c ^ 0x5A) << 8 | scaled(c);
            ASSERT_EQ(reinterpret_cast<const quint32*>(all.constBits())[c], want)
                << "byte " << c << " alpha " << alpha;
        }
    }
}

TEST(ApplyConstantAlpha, ScalesOnlyTheAreaWhateverItsWidth) {
    // Widths around the 8- and 4-pixel steps, at an odd left edge.
    QImage frame(40, 2, QImage::Format_ARGB32_Premultiplied);
    // Gives each of the 80 pixels a distinct opaque colour, so a pixel scaled from the wrong place
    // would show.
    for (int i = 0; i < 80; ++i)
        reinterpret_cast<quint32*>(frame.bits())[i] = 0xFF000000u | quint32(i * 0x030507);
    for (const int width : {1, 3, 4, 7, 8, 9, 15, 16, 17, 36}) {
        QImage to(frame.size(), frame.format());
        to.fill(0x11223344u);
        const QRect area(3, 1, width, 1);
        // Only the pixels inside area are written into `to`, scaled from `from`. The expected
        // image is a full WithConstantAlpha copy with everything outside area reset to the
        // 0x11223344 fill.
        ScaleConstantAlpha(frame, to, area, 77);
        QImage want = WithConstantAlpha(frame, 77);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 40; ++x)
                if (!area.contains(x, y))
                    want.setPixel(x, y, 0x11223344u);
        EXPECT_EQ(to, want) << "width " << width;
    }
}

// The incremental composer must give exactly the frame that ComposeAudioMeterFrame followed by
// ApplyConstantAlpha gives. The seven layouts cover six orientations, a right meter partly left of
// the frame, and two overlapping meters.
TEST(AudioMeterComposer, GivesExactlyTheFullComposition) {
    // Translucent, textured layers so that any blending difference shows.
    const auto textured = [](int w, int h, int seed) {
        QImage image(w, h, QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y,
                               qRgba((x * 7 + seed) & 255, (y * 13 + seed) & 255,
                                     (x * y + seed) & 255, (x + y * 3 + seed) % 200 + 40));
        return Bitmap(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    };
    const Bitmap back = textured(48, 30, 1);
    const Bitmap glass = textured(40, 36, 2);
    const Bitmap bar = textured(40, 6, 3);
    const Bitmap strip = textured(12, 66, 4); // 11 frames of 6 rows
    const Bitmap wide = textured(66, 6, 5);
    struct Layout {
        TOSDOrientation orientation;
        const Bitmap* image;
        TPoint right;
    };
    const Layout layouts[] = {
        {ooHorizontal, &bar, {2, 20}},       {ooVertical, &strip, {30, 0}},
        {ooBitStripBottom, &strip, {30, 2}}, {ooBitStripRight, &wide, {-10, 22}},
        {ooBitMoveUp, &bar, {4, 24}},        {ooBitMoveRight, &bar, {4, 24}},
        {ooHorizontal, &bar, {10, 3}}, // overlapping meters
    };
    // A fixed seed makes the random levels and alphas the same on every run, so a failing frame
    // number can be reproduced.
    std::srand(7);
    for (const Layout& layout : layouts) {
        AudioMeterScene s = Scene(back, *layout.image, *layout.image, glass);
        s.Orientation = layout.orientation;
        s.Count = 10;
        s.LeftPos = {2, 2};
        s.RightPos = layout.right;
        AudioMeterComposer composer;
        // before starts null, and ChangedArea of a null image is the whole frame, so the first
        // Compose for each layout must report the whole frame as changed.
        QImage before;
        // The first 30 frames are opaque and the rest take random alphas. Every fifth frame is
        // mono, so the right meter appears and vanishes between frames.
        for (int i = 0; i < 60; ++i) {
            s.Left = static_cast<quint8>(std::rand() % 101);
            s.Right = static_cast<quint8>(std::rand() % 101);
            s.Style = i % 5 == 0 ? omsMono : omsStereo;
            const quint8 alpha = i < 30 ? 255 : static_cast<quint8>(std::rand() % 256);
            QImage expected = *ComposeAudioMeterFrame(s);
            ApplyConstantAlpha(expected, alpha);
            const std::optional<QRect> changed = composer.Compose(s, alpha);
            ASSERT_TRUE(changed);
            ASSERT_EQ(composer.Frame(), expected)
                << "orientation " << layout.orientation << " frame " << i;
            // Whatever differs from the frame before lies in the area given as changed.
            const QRect differs = ChangedArea(before, expected);
            ASSERT_TRUE(changed->contains(differs) || differs.isEmpty())
                << "orientation " << layout.orientation << " frame " << i;
            // The expected frame stands in for the composer's frame, which the assert above has
            // shown to be equal.
            before = expected;
        }
    }
}

TEST(AudioMeterComposer, AtScale2CutsAsAt1xFromTheDoubleImages) {
    // @2x images that are the 1x ones with every pixel doubled: the frame at scale 2 must be
    // the 1x frame with every pixel doubled. A 25-pixel bar of 10 steps has 2-pixel segments
    // (2.5 goes to 2); cut in its own pixels the 50-pixel @2x bar would get 5.
    const auto textured = [](int w, int h, int seed) {
        QImage image(w, h, QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y,
                               qRgba((x * 7 + seed) & 255, (y * 13 + seed) & 255, seed,
                                     (x + y * 3 + seed) % 200 + 40));
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    const auto doubled = [](const QImage& image) {
        return image.scaled(image.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    };
    const QImage back = textured(48, 30, 1), glass = textured(48, 30, 2);
    const QImage bar = textured(25, 6, 3), strip = textured(12, 66, 4);
    for (const auto& [orientation, level] :
         {std::pair{ooHorizontal, &bar}, std::pair{ooBitStripBottom, &strip}}) {
        SCOPED_TRACE(orientation);
        // The copies live for the whole iteration, so the scenes can point at them.
        const Bitmap back1 = back, level1 = *level, glass1 = glass;
        const Bitmap back2 = doubled(back), level2 = doubled(*level), glass2 = doubled(glass);
        AudioMeterScene one = Scene(back1, level1, level1, glass1);
        AudioMeterScene two = Scene(back2, level2, level2, glass2);
        // Both scenes get the same position values, so matching the doubled 1x frame shows that
        // positions are in 1x units.
        for (AudioMeterScene* s : {&one, &two}) {
            s->Orientation = orientation;
            s->LeftPos = {2, 2};
            s->RightPos = {30, -20}; // partly above the frame
        }
        two.Scale = 2;
        AudioMeterComposer composer;
        // Level 25 cuts 2 steps and level 35 cuts 4. Going back to 50 after 100 shrinks the meter
        // again, and the right meter moves the opposite way at 100 − level.
        for (const int level : {0, 25, 35, 100, 50}) {
            one.Left = two.Left = quint8(level);
            one.Right = two.Right = quint8(100 - level);
            const QImage frame = *ComposeAudioMeterFrame(two);
            EXPECT_EQ(frame.devicePixelRatio(), 2.0);
            ASSERT_EQ(frame, doubled(*ComposeAudioMeterFrame(one))) << "level " << level;
            // The composer keeps its frame across the levels, so this also checks the incremental
            // @2x path at alpha 200.
            ASSERT_TRUE(composer.Compose(two, 200));
            QImage expected = frame;
            ApplyConstantAlpha(expected, 200);
            ASSERT_EQ(composer.Frame(), expected) << "level " << level;
            EXPECT_EQ(composer.Frame().devicePixelRatio(), 2.0);
        }
    }
}

TEST(FrameAtScale, ScalesSmoothlyWhatHasTooFewPixels) {
    QImage frame(4, 2, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::black);
    frame.setPixel(0, 0, 0xFFFFFFFF);
    // A 4×2 frame at scale 2 becomes 8×4 with device pixel ratio 2.
    const QImage twice = FrameAtScale(frame, 2);
    EXPECT_EQ(twice.size(), QSize(8, 4));
    EXPECT_EQ(twice.devicePixelRatio(), 2.0);
    // Smooth, not blocky: the white pixel fades into its neighbours.
    const int grey = qRed(twice.pixel(2, 0));
    EXPECT_GT(grey, 0);
    EXPECT_LT(grey, 255);

    // A frame whose ratio already equals the scale comes back unchanged. The size and cacheKey are
    // the same, so it shares the original's pixels.
    frame.setDevicePixelRatio(2); // already at scale 2: kept as it is
    EXPECT_EQ(FrameAtScale(frame, 2).size(), QSize(4, 2));
    EXPECT_EQ(FrameAtScale(frame, 2).cacheKey(), frame.cacheKey());
}

TEST(ComposeScale, TakesTheDoubleImagesOnAnyDenserScreen) {
    // The result is 2 only when the ratio is above 1 and @2x images exist. So 1.25 gives 2, 2.0
    // without doubles gives 1, and 0.5 gives 1.
    const std::tuple<qreal, bool, int> cases[] = {
        {1.0, true, 1}, {1.0, false, 1}, {1.25, true, 2}, {1.5, true, 2},
        {2.0, true, 2}, {3.0, true, 2},  {2.0, false, 1}, {0.5, true, 1},
    };
    for (const auto& [ratio, have, scale] : cases)
        EXPECT_EQ(ComposeScale(ratio, have), scale) << ratio << " " << have;
}

TEST(AudioMeterComposer, DrawsOnlyWhatLiesInsideTheFrameForAnyPosition) {
    // Opaque solid layers and no glass: every frame pixel is the background, the left or the
    // right colour, and where each level image lands follows from its position alone.
    constexpr int Max = std::numeric_limits<int>::max();
    constexpr int Min = std::numeric_limits<int>::min();
    constexpr QRgb Back = 0xFF202020, LeftColour = 0xFFFF0000, RightColour = 0xFF00FF00;
    const Bitmap back = Solid(16, 8, Back);
    const Bitmap bar = Solid(6, 3, LeftColour); // 3 steps of 2 pixels
    const Bitmap barRight = Solid(6, 3, RightColour);
    const Bitmap strip = Solid(6, 12, LeftColour); // 4 frames of 3 rows, or 4 steps
    const Bitmap stripRight = Solid(6, 12, RightColour);
    const Bitmap none;
    // Each case lists where each meter's lit part lands in the 16×8 frame, found by clipping the
    // image rectangle at its position. For example, the 6×3 bar at (−3, −1) covers x −3..2 and y
    // −1..1, and clips to (0, 0, 3, 2).
    struct Case {
        const char* what;
        TOSDOrientation orientation;
        qint32 count;
        TPoint left, right;
        QRect leftLit, rightLit; // in the frame; empty: nothing of that meter shows
    };
    // Positions at the int limits check that placement does not wrap into the frame. For the move
    // cases, count Min at level 100 shifts by 2^31, so y Min lands on 0 and the bar fills (2, 0,
    // 6, 3). Moving right, Min + Max = −1, so x −1..4 leaves (0, 1, 5, 3).
    const Case cases[] = {
        {"bars far right and down", ooHorizontal, 3, {Max, Max}, {Max - 2, 0}, {}, {}},
        {"bars far left and up", ooHorizontal, 3, {Min, Min}, {Min, 2}, {}, {}},
        {"bars just beyond the frame", ooHorizontal, 3, {16, 0}, {-6, -3}, {}, {}},
        {"bars over the edges", ooHorizontal, 3, {-3, -1}, {13, 6}, {0, 0, 3, 2}, {13, 6, 3, 2}},
        {"strips far away", ooBitStripBottom, 3, {Min, Min}, {Max, Max}, {}, {}},
        {"strips at the far corners", ooBitStripBottom, 3, {Max, Min}, {Min, Max}, {}, {}},
        {"strip across the frame", ooBitStripBottom, 3, {5, Min}, {10, 7}, {}, {10, 7, 6, 1}},
        {"strips to the right", ooBitStripRight, 1, {Min, Max}, {Max - 1, Min + 1}, {}, {}},
        {"vertical bars far away", ooVertical, 4, {Min, Max}, {Max, Min}, {}, {}},
        {"vertical bar low down", ooVertical, 4, {0, Max - 11}, {2, -11}, {}, {2, 0, 6, 1}},
        // Count at the limits moves the image by the whole 32-bit range, from one end of
        // it into the frame.
        {"moved up from the bottom", ooBitMoveUp, Min, {2, Min}, {Max, Min}, {2, 0, 6, 3}, {}},
        {"moved right from the left", ooBitMoveRight, Max, {Min, 1}, {Max, 1}, {0, 1, 5, 3}, {}},
        {"moved right beyond", ooBitMoveRight, Max, {Max, 1}, {1, 1}, {}, {}},
        {"overlapping far away", ooHorizontal, 3, {Max, Max}, {Max, Max}, {}, {}},
        {"overlapping at the top-left", ooHorizontal, 3, {-2, -2}, {-2, -2}, {}, {0, 0, 4, 1}},
        {"huge negative count", ooHorizontal, Min, {0, 0}, {0, 4}, {}, {}},
        {"huge count, level 100", ooBitStripBottom, Max, {0, 0}, {0, 4}, {}, {}},
    };
    // A default QRect has right and bottom at −1, so an empty lit rect paints nothing. The right
    // meter is painted last, as where the meters overlap only its colour is expected.
    const auto expectedFrame = [&](const Case& c) {
        QImage image(16, 8, QImage::Format_ARGB32_Premultiplied);
        image.fill(Back);
        for (const auto& [lit, colour] :
             {std::pair{c.leftLit, LeftColour}, {c.rightLit, RightColour}})
            for (int y = lit.top(); y <= lit.bottom(); ++y)
                for (int x = lit.left(); x <= lit.right(); ++x)
                    image.setPixel(x, y, colour);
        return image;
    };
    // One composer through all cases, so that each case also redraws over the one before.
    AudioMeterComposer composer;
    QImage before;
    for (const quint8 alpha : {quint8(255), quint8(77)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", alpha " << int(alpha));
            // Strip-like orientations take the 6×12 image: 4 frames of 3 rows for count 3, or 4
            // steps of 3 rows for vertical. The others take the 6×3 bar of 3 steps.
            const bool strips = c.orientation == ooBitStripBottom ||
                                c.orientation == ooBitStripRight || c.orientation == ooVertical;
            AudioMeterScene s =
                Scene(back, strips ? strip : bar, strips ? stripRight : barRight, none);
            s.Orientation = c.orientation;
            s.Count = c.count;
            s.LeftPos = c.left;
            s.RightPos = c.right;
            // Level 100 lights the whole bar, the last strip frame or the full vertical height, so
            // the lit area depends only on the position.
            s.Left = s.Right = 100;
            QImage expected = expectedFrame(c);
            const std::optional<QImage> plain = ComposeAudioMeterFrame(s);
            ASSERT_TRUE(plain);
            EXPECT_EQ(*plain, expected);
            ApplyConstantAlpha(expected, alpha);
            const std::optional<QRect> changed = composer.Compose(s, alpha);
            ASSERT_TRUE(changed);
            EXPECT_EQ(composer.Frame(), expected);
            // The changed area must stay inside the frame even when a meter's position is at the
            // int limits.
            EXPECT_TRUE(QRect(0, 0, 16, 8).contains(*changed) || changed->isEmpty());
            const QRect differs = ChangedArea(before, expected);
            EXPECT_TRUE(changed->contains(differs) || differs.isEmpty());
            // Using the composer's own frame ties each case's changed area to the case before,
            // including the switch from alpha 255 to 77.
            before = composer.Frame();
        }
    }
}

// Intersected must return the overlap, or an empty QRect, even for rectangles reaching the int
// limits, where width() does not fit in an int. Each case is checked both ways round.
TEST(Intersected, WorksForAnyCorners) {
    constexpr int Max = std::numeric_limits<int>::max();
    constexpr int Min = std::numeric_limits<int>::min();
    const QRect everything(QPoint(Min, Min), QPoint(Max, Max));
    struct Case {
        QRect a, b, expected;
    };
    const Case cases[] = {
        {everything, QRect(2, 3, 5, 4), QRect(2, 3, 5, 4)},
        {everything, everything, everything},
        {QRect(QPoint(Max, 0), QPoint(Max, 0)), QRect(QPoint(Max - 1, 0), QPoint(Max, 3)),
         QRect(QPoint(Max, 0), QPoint(Max, 0))},
        {QRect(QPoint(Min, Min), QPoint(Min, Min)), everything,
         QRect(QPoint(Min, Min), QPoint(Min, Min))},
        {QRect(QPoint(5, 0), QPoint(1, 4)), QRect(0, 0, 10, 10), QRect()}, // right before left
        {QRect(0, 0, 4, 4), QRect(4, 0, 4, 4), QRect()},                   // edges touch
        {QRect(QPoint(Max, Max), QPoint(Max, Max)), QRect(0, 0, 4, 4), QRect()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Intersected(c.a, c.b), c.expected);
        EXPECT_EQ(Intersected(c.b, c.a), c.expected);
    }
}

TEST(CopyPixels, CopiesOnlyWhatLiesWithinBothImages) {
    constexpr int Max = std::numeric_limits<int>::max();
    constexpr int Min = std::numeric_limits<int>::min();
    QImage from(4, 3, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            from.setPixel(x, y, 0xFF000000u | quint32(y * 16 + x + 1));
    const QRect everything(QPoint(Min, Min), QPoint(Max, Max));
    struct Case {
        const char* what;
        QRect rect;
        QPoint origin;
        QRect copied; // in `to`
    };
    // The source is placed with its top-left at origin in `to`, and only the part inside rect and
    // `to` is copied. For example, at (−2, 3) the source spans x −2..1 and y 3..5, and the 6×5
    // target keeps (0, 3, 2, 2).
    const Case cases[] = {
        {"inside both", QRect(1, 1, 2, 2), {0, 0}, QRect(1, 1, 2, 2)},
        {"rect larger than both", QRect(-5, -5, 100, 100), {2, 1}, QRect(2, 1, 4, 3)},
        {"source over the top-left edge", everything, {-2, 3}, QRect(0, 3, 2, 2)},
        {"source at the far end", everything, {Max, Max}, QRect()},
        {"source at the near end", everything, {Min, Min}, QRect()},
        {"rect at the far end", QRect(QPoint(Max - 1, 0), QPoint(Max, 2)), {Max - 3, 0}, QRect()},
        {"right before left", QRect(QPoint(3, 0), QPoint(1, 4)), {0, 0}, QRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage to(6, 5, QImage::Format_ARGB32_Premultiplied);
        to.fill(0);
        CopyPixels(from, c.origin, to, c.rect);
        for (int y = 0; y < to.height(); ++y)
            for (int x = 0; x < to.width(); ++x) {
                // Inside the copied rect, a target pixel must equal the source pixel shifted back
                // by origin. Elsewhere the zero fill must remain.
                const QRgb want =
                    c.copied.contains(x, y) ? from.pixel(x - c.origin.x(), y - c.origin.y()) : 0;
                ASSERT_EQ(to.pixel(x, y), want) << x << "," << y;
            }
    }
}

TEST(ChangedArea, BoundsTheDifferingPixels) {
    QImage a(20, 10, QImage::Format_ARGB32_Premultiplied);
    a.fill(0xFF102030);
    QImage b = a.copy();
    EXPECT_TRUE(ChangedArea(a, b).isEmpty());
    b.setPixel(3, 4, 0xFF000000);
    b.setPixel(11, 7, 0x00000000);
    // Changes at (3, 4) and (11, 7) are bounded by the rectangle from (3, 4) to (11, 7).
    EXPECT_EQ(ChangedArea(a, b), QRect(QPoint(3, 4), QPoint(11, 7)));
    // When there is no earlier image, or the sizes differ, the whole 20×10 rectangle is reported
    // instead of a bound.
    EXPECT_EQ(ChangedArea(QImage(), a), a.rect());
    EXPECT_EQ(ChangedArea(a, a.copy(0, 0, 10, 10)), a.rect());
}
