/*
 * Tests the image OSD painting functions and the display object built on them. VolumeMeterDraw is
 * checked for the image, source rectangle and target rectangle each meter orientation picks from a
 * level and a step count, and for the cases where it picks nothing. DigitDraws is checked for
 * which digit goes to which place under the hide-zero rules. PaintImageOSDFrame is checked through
 * a fixture scene for layer order, muting and the other OSD kinds. TOSDImagesPro is checked for
 * colour adjustment and for returning a frame of the right size quickly on skins with extreme
 * options or undecodable files.
 */
#include "ImageOSDPainter.h"
#include "OSDImagesPro.h"
#include "SkinImageFiles.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace quintar;
using namespace quintar::test;

namespace {

QImage Solid(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// Rows (or columns) carry their index in the red channel, so that a drawn part shows where
// it came from.
QImage Indexed(int w, int h, bool byColumn = false) {
    // The index goes straight into red, so it stays distinct only up to 255; the largest image
    // here has 210 rows.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(byColumn ? x : y, 7, 9, 255));
    return image;
}

// Frames of a strip stacked top to bottom (or side by side), as the loader cuts them.
FrameList Cut(const QImage& strip, int frames, bool right = false) {
    FrameList list;
    // Integer division drops any remainder; for example 35 rows cut into 3 gives frames of 11 rows
    // and leaves the last 2 rows unused.
    const int w = right ? strip.width() / frames : strip.width();
    const int h = right ? strip.height() : strip.height() / frames;
    for (int i = 0; i < frames; ++i)
        list.append(strip.copy(right ? i * w : 0, right ? 0 : i * h, w, h));
    return list;
}

} // namespace

TEST(VolumeMeterDraw, CutsEachOrientationWithNearestSteps) {
    struct Case {
        const char* what;
        TOSDOrientation orientation;
        QImage meter;
        int frames; // cut into this many frames; 0: no strip
        bool right;
        qint32 count;
        quint8 level;
        int frame; // the strip frame drawn, or −1 for the single image
        QRect source;
        QRect target;
    };
    const TPoint p{10, 100};
    // Traces: 47 × 20 / 100 = 9.4 goes to frame 9; 35 rows over 3 frames target the nearest height
    // 12; vertical 35 × 10 / 100 = 3.5 goes to 4 steps of 10 rows, the bottom 40, drawn at 100 +
    // 60; horizontal takes 4 steps of 10 columns; move up shifts y by 50 to 50; move right shifts
    // x by 5 to 15.
    const Case cases[] = {
        {"strip 9.4 goes to frame 9, 40 x 10",
         ooBitStripBottom,
         Indexed(40, 210),
         21,
         false,
         20,
         47,
         9,
         {0, 0, 40, 10},
         {10, 100, 40, 10}},
        {"strip right: step from the frame count",
         ooBitStripRight,
         Indexed(105, 10, true),
         21,
         true,
         20,
         47,
         9,
         {0, 0, 5, 10},
         {10, 100, 5, 10}},
        {"strip scaled to nearest height",
         ooBitStripBottom,
         Indexed(10, 35),
         3,
         false,
         2,
         100,
         2,
         {0, 0, 10, 11},
         {10, 100, 10, 12}},
        {"vertical 3.5 goes to 4: bottom 40 rows",
         ooVertical,
         Indexed(20, 100),
         0,
         false,
         10,
         35,
         -1,
         {0, 60, 20, 40},
         {10, 160, 20, 40}},
        {"horizontal: leftmost n x s columns",
         ooHorizontal,
         Indexed(100, 10, true),
         0,
         false,
         10,
         35,
         -1,
         {0, 0, 40, 10},
         {10, 100, 40, 10}},
        {"move up 50 at level 100",
         ooBitMoveUp,
         Indexed(8, 8),
         0,
         false,
         50,
         100,
         -1,
         {0, 0, 8, 8},
         {10, 50, 8, 8}},
        {"move right",
         ooBitMoveRight,
         Indexed(8, 8),
         0,
         false,
         10,
         50,
         -1,
         {0, 0, 8, 8},
         {15, 100, 8, 8}},
    };
    for (const Case& c : cases) {
        TOSDImagesOptions o;
        o.MeterPos = p;
        o.Count = c.count;
        const Bitmap meter = c.meter;
        const FrameList frames = c.frames ? Cut(c.meter, c.frames, c.right) : FrameList();
        ImageOSDScene scene;
        scene.Options = &o;
        scene.Meter = {&meter, nullptr, &frames, nullptr};
        scene.MeterOrientation = c.orientation;
        const auto draw = VolumeMeterDraw(scene, c.level, {500, 500});
        ASSERT_TRUE(draw) << c.what;
        // The image is compared by address, so the draw must point into the scene's own image or
        // frame list.
        EXPECT_EQ(draw->Image, c.frame < 0 ? &*meter : &frames[c.frame]) << c.what;
        EXPECT_EQ(draw->Source, c.source) << c.what;
        EXPECT_EQ(draw->Target, c.target) << c.what;
    }
}

TEST(VolumeMeterDraw, NothingWithoutAStepOrImage) {
    struct Case {
        const char* what;
        TOSDOrientation orientation;
        qint32 count;
        quint8 level;
        int frames;
    };
    // Zero steps light nothing, a non-positive count has no step size, a 5-frame strip has no
    // frame for step 20, and moves that push the image past the frame or past any coordinate give
    // nothing rather than an overflowed position.
    const Case cases[] = {
        {"level 0 lights no segment", ooHorizontal, 10, 0, 0},
        {"count 0", ooVertical, 0, 100, 0},
        {"negative count", ooHorizontal, -10, 50, 0},
        {"strip shorter than the step", ooBitStripBottom, 20, 100, 5},
        {"strip with no frames", ooBitStripRight, 20, 50, 0},
        {"count -1 cuts no strip, whatever frames", ooBitStripBottom, -1, 0, 5},
        {"count -1 cuts no strip right", ooBitStripRight, -1, 50, 5},
        {"moved past the frame", ooBitMoveRight, 2'000'000'000, 100, 0},
        {"moved up past any coordinate", ooBitMoveUp, std::numeric_limits<qint32>::max(), 100, 0},
    };
    const Bitmap meter = Indexed(40, 40);
    for (const Case& c : cases) {
        TOSDImagesOptions o;
        o.Count = c.count;
        const FrameList frames = c.frames ? Cut(*meter, c.frames) : FrameList();
        ImageOSDScene scene;
        scene.Options = &o;
        scene.Meter = {&meter, nullptr, &frames, nullptr};
        scene.MeterOrientation = c.orientation;
        EXPECT_FALSE(VolumeMeterDraw(scene, c.level, {100, 100})) << c.what;
    }
    // A scene with no meter image at all also gives nothing.
    ImageOSDScene noMeter;
    TOSDImagesOptions o;
    o.Count = 10;
    noMeter.Options = &o;
    EXPECT_FALSE(VolumeMeterDraw(noMeter, 50, {100, 100}));
}

TEST(VolumeMeterDraw, MutedVariants) {
    const Bitmap meter = Solid(10, 44, 0xFF0000FF);
    const Bitmap meterMute = Solid(10, 44, 0xFFFF0000);
    // 44 rows cut into 11 frames of 4 give indices 0 to 10 for Count 10, so level 50 picks frame
    // 5.
    const FrameList frames = Cut(*meter, 11);
    const FrameList framesMute = Cut(*meterMute, 11);
    // Only 3 frames, too few to reach frame 5.
    const FrameList shortMute = Cut(*meterMute, 3);
    struct Case {
        const char* what;
        TOSDType type;
        TOSDOrientation orientation;
        const FrameList* muteFrames;
        const QImage* expected;
    };
    // Balance ignores the muted single image but still takes muted strip frames, and a muted strip
    // too short for the step falls back to the normal frames.
    const Case cases[] = {
        {"volume: the muted image", otVolume, ooHorizontal, &framesMute, &*meterMute},
        {"balance: the normal image", otBalance, ooHorizontal, &framesMute, &*meter},
        {"volume strip: muted frames", otVolume, ooBitStripBottom, &framesMute, &framesMute[5]},
        {"balance strip: muted frames too", otBalance, ooBitStripBottom, &framesMute,
         &framesMute[5]},
        {"muted strip too short: normal frames", otVolume, ooBitStripBottom, &shortMute,
         &frames[5]},
    };
    for (const Case& c : cases) {
        TOSDImagesOptions o;
        o.Count = 10;
        ImageOSDScene scene;
        scene.Options = &o;
        scene.OsdType = c.type;
        scene.VolumeMute = true;
        scene.Meter = {&meter, &meterMute, &frames, c.muteFrames};
        scene.MeterOrientation = c.orientation;
        const auto draw = VolumeMeterDraw(scene, 50, {100, 100});
        ASSERT_TRUE(draw) << c.what;
        EXPECT_EQ(draw->Image, c.expected) << c.what;
    }
}

TEST(DigitDraws, HideZeroRulesAndAlternativePositions) {
    const TPoint h{1, 0}, t{2, 0}, u{3, 0}, t1{20, 0}, u1{30, 0}, u2{300, 0}, none{-1, -1};
    struct Case {
        const char* what;
        bool hide;
        bool alternatives;
        quint8 level;
        QList<DigitDraw> expected;
    };
    // With hiding on, leading zeros go, and with units hidden a trailing zero of a two-digit level
    // goes too, while 100 keeps both zeros at the normal places. The one-digit place is used for
    // any level below 10 when set, even when zeros are shown.
    const Case cases[] = {
        {"all hidden: 0 draws nothing", true, true, 0, {}},
        {"all hidden: 7 at the one-digit place", true, true, 7, {{7, u2}}},
        {"all hidden: 7 without it", true, false, 7, {{7, u}}},
        {"all hidden: 45 at the two-digit places", true, true, 45, {{4, t1}, {5, u1}}},
        {"all hidden: 45 without them", true, false, 45, {{4, t}, {5, u}}},
        {"all hidden: 40 drops the units", true, true, 40, {{4, t1}}},
        {"all hidden: 100 draws 1 0 0", true, true, 100, {{1, h}, {0, t}, {0, u}}},
        {"none hidden: 7 is 0 0 7", false, true, 7, {{0, h}, {0, t}, {7, u2}}},
        {"none hidden: 7 without alternatives", false, false, 7, {{0, h}, {0, t}, {7, u}}},
        {"none hidden: 0 is 0 0 0", false, false, 0, {{0, h}, {0, t}, {0, u}}},
    };
    for (const Case& c : cases) {
        TOSDImagesOptions o;
        o.DigitalHMeterPos = h;
        o.DigitalTMeterPos = t;
        o.DigitalUMeterPos = u;
        o.DigitalTMeterPos1 = c.alternatives ? t1 : none;
        o.DigitalUMeterPos1 = c.alternatives ? u1 : none;
        o.DigitalUMeterPos2 = c.alternatives ? u2 : none;
        o.HideZeroHundreds = o.HideZeroTens = o.HideZeroUnits = c.hide ? LongTrue : 0;
        EXPECT_EQ(DigitDraws(o, c.level), c.expected) << c.what;
    }
    // Two-digit levels without their own units place fall back to the one-digit place.
    TOSDImagesOptions o;
    o.DigitalUMeterPos = u;
    o.DigitalUMeterPos1 = none;
    o.DigitalTMeterPos1 = none;
    o.DigitalUMeterPos2 = u2;
    EXPECT_EQ(DigitDraws(o, 45).back(), (DigitDraw{5, u2}));
}

// A volume frame with every layer: background, animation, meter, digits and glass.
class ImageOSDFrameTest : public ::testing::Test {
protected:
    // The frame is 50 × 20: meter at (0, 10), animation at (30, 0), digits at columns 40, 43 and
    // 46, and glass at (0, 0).
    void SetUp() override {
        options.MeterPos = {0, 10};
        // Count 10 over the 20-column meter makes each step 2 columns wide.
        options.Count = 10;
        options.AnimationPos = {30, 0};
        options.DigitalHMeterPos = {40, 0};
        options.DigitalTMeterPos = {43, 0};
        options.DigitalUMeterPos = {46, 0};
        // Unset alternative places, so all three digits use the normal positions.
        options.DigitalTMeterPos1 = options.DigitalUMeterPos1 =
            options.DigitalUMeterPos2 = {-1, -1};
        // Digit d is a 3 x 4 block whose blue channel is 10 × d.
        QImage digits(3, 40, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 3; ++x)
                digits.setPixel(x, y, qRgba(0, 200, (y / 4) * 10, 255));
        digitImage = digits;
        // 12 rows cut into 3 frames of 4, so frame 1 holds rows 4 to 7 and red 4 to 7.
        animation = Cut(Indexed(4, 12), 3);
        scene.Options = &options;
        scene.Background = &back;
        scene.BackgroundMute = &backMute;
        scene.Meter = {&meter, nullptr, nullptr, nullptr};
        scene.Animation = &animation;
        scene.DigitalMeter = &digitImage;
        scene.Glass = &glass;
        scene.MeterOrientation = ooHorizontal;
        scene.DigitalMeterOrientation = ooBitStripBottom;
        // 47 gives 4.7, rounded to 5 steps, so columns 0 to 9 are lit; the digits are 0, 4 and 7,
        // with blue 0, 40 and 70.
        scene.VolumePercent = 47;
        scene.AnimationIndex = 1;
    }

    QImage Frame(const ImageOSDScene& s) {
        // The callback only counts how often text would be drawn; a failed paint becomes a null
        // image.
        const auto frame = PaintImageOSDFrame(s, [this](QPainter&) { ++textCalls; });
        return frame ? *frame : QImage();
    }

    TOSDImagesOptions options;
    Bitmap back = Solid(50, 20, 0xFF000000);
    Bitmap backMute = Solid(50, 20, 0xFF101010);
    Bitmap meter = Solid(20, 4, 0xFFFF0000);
    Bitmap digitImage;
    Bitmap glass = Solid(1, 1, 0x80000080); // half-transparent blue at (0, 0)
    FrameList animation;
    ImageOSDScene scene;
    int textCalls = 0;
};

TEST_F(ImageOSDFrameTest, DrawsTheLayersInOrder) {
    const QImage f = Frame(scene);
    ASSERT_EQ(f.size(), QSize(50, 20));
    EXPECT_EQ(f.pixel(9, 10), 0xFFFF0000u);  // 5 steps of 2 columns
    EXPECT_EQ(f.pixel(10, 10), 0xFF000000u); // unlit
    EXPECT_EQ(qRed(f.pixel(30, 1)), 5);      // row 1 of animation frame 1 (rows 4 to 7)
    EXPECT_EQ(f.pixel(40, 0), qRgba(0, 200, 0, 255));
    EXPECT_EQ(f.pixel(43, 3), qRgba(0, 200, 40, 255));
    EXPECT_EQ(f.pixel(46, 0), qRgba(0, 200, 70, 255));
    // Over black, the premultiplied glass adds its own blue 128.
    EXPECT_EQ(f.pixel(0, 0), qRgba(0, 0, 128, 255)); // glass over the background
    EXPECT_EQ(textCalls, 0);                         // the skin shows no text

    options.ShowText = LongTrue;
    Frame(scene);
    EXPECT_EQ(textCalls, 1);
}

TEST_F(ImageOSDFrameTest, MutedVolume) {
    options.ShowText = LongTrue;
    scene.VolumeMute = true;
    struct Case {
        bool hideMeter, hideText;
        bool meterShown;
        int texts;
    };
    // Muting keeps meter and text unless the skin hides them; the muted background 0x101010 shows
    // where the meter is hidden.
    for (const Case c : {Case{false, false, true, 1}, Case{true, true, false, 0}}) {
        options.HideMeterOnMute = c.hideMeter ? LongTrue : 0;
        options.HideTextOnMute = c.hideText ? LongTrue : 0;
        textCalls = 0;
        const QImage f = Frame(scene);
        EXPECT_EQ(f.pixel(1, 10), c.meterShown ? 0xFFFF0000u : 0xFF101010u) << c.hideMeter;
        EXPECT_EQ(f.pixel(46, 0), qRgba(0, 200, 70, 255)) << "digits show while muted";
        EXPECT_EQ(textCalls, c.texts);
    }
    // Bitmap can be emptied; pixel (1, 1) lies above the meter, so it shows the background in use.
    backMute.reset(); // no muted background: the normal one
    EXPECT_EQ(Frame(scene).pixel(1, 1), 0xFF000000u);
}

TEST_F(ImageOSDFrameTest, DigitsOnlyAsAStripFromTopToBottom) {
    scene.DigitalMeterOrientation = ooHorizontal;
    // With any other digit orientation no digits are drawn, so the background shows at the units
    // place.
    EXPECT_EQ(Frame(scene).pixel(46, 0), 0xFF000000u);
}

TEST_F(ImageOSDFrameTest, OtherKindsDrawTheirOwnLayers) {
    const Bitmap eject = Solid(7, 5, 0xFF00FF00);
    const Bitmap bright = Solid(30, 20, 0xFF202020);
    const Bitmap battery = Solid(30, 20, 0xFF303030);
    // USB in and out each take half of the width, 201 / 2 = 100 columns: in takes columns 0 to 99,
    // out takes 100 to 199.
    QImage usbImage(201, 80, QImage::Format_ARGB32_Premultiplied); // odd: last column unused
    for (int x = 0; x < 201; ++x)
        for (int y = 0; y < 80; ++y)
            usbImage.setPixel(x, y, qRgba(x, 0, 0, 255));
    const Bitmap usb = usbImage;
    scene.Eject = &eject;
    scene.Bright = &bright;
    scene.Battery = &battery;
    scene.USB = &usb;
    scene.BrightPercent = 50;
    scene.BatteryLifePercent = 20;
    scene.ShowText = true;

    scene.OsdType = otCDEject;
    QImage f = Frame(scene);
    // The eject image alone makes up the frame and sets its size.
    EXPECT_EQ(f.size(), QSize(7, 5));
    EXPECT_EQ(f.pixel(0, 0), 0xFF00FF00u); // no glass, no text
    EXPECT_EQ(textCalls, 0);

    scene.OsdType = otUSBIn;
    f = Frame(scene);
    ASSERT_EQ(f.size(), QSize(100, 80));
    EXPECT_EQ(qRed(f.pixel(0, 0)), 0);
    EXPECT_EQ(qRed(f.pixel(99, 79)), 99);
    EXPECT_EQ(textCalls, 1); // the property, not the skin's flag

    scene.OsdType = otUSBOut;
    f = Frame(scene);
    ASSERT_EQ(f.size(), QSize(100, 80));
    EXPECT_EQ(qRed(f.pixel(0, 0)), 100);
    EXPECT_EQ(qRed(f.pixel(99, 0)), 199);

    scene.OsdType = otBrigth;
    f = Frame(scene);
    // The meter is drawn over the brightness image at BrightPercent: 50 gives 5 steps, columns 0
    // to 9.
    EXPECT_EQ(f.pixel(9, 10), 0xFFFF0000u); // level 50: 5 steps
    EXPECT_EQ(f.pixel(10, 10), 0xFF202020u);
    // Glass over 0x202020: 32 × (1 − 128/255) ≈ 16 remains in each channel, and blue gains 128,
    // giving 144.
    EXPECT_EQ(f.pixel(0, 0), qRgba(16, 16, 144, 255)); // glass
    EXPECT_EQ(f.pixel(29, 0), 0xFF202020u);            // no digits, no animation

    scene.OsdType = otBattery;
    f = Frame(scene);
    EXPECT_EQ(f.pixel(3, 10), 0xFFFF0000u); // level 20: 2 steps
    EXPECT_EQ(f.pixel(4, 10), 0xFF303030u);
    // USB out, brightness and battery add one text call between them.
    EXPECT_EQ(textCalls, 2);

    for (TOSDType t : {otCDEject, otBrigth, otBattery}) {
        scene.OsdType = t;
        scene.Eject = scene.Bright = scene.Battery = nullptr;
        // Each of these kinds paints nothing without its own image.
        EXPECT_FALSE(PaintImageOSDFrame(scene, {})) << t;
    }
    // Half of 1 column is 0, so USB out has nothing to show.
    const Bitmap narrow = Solid(1, 5, 0xFF00FF00); // no half to show
    scene.USB = &narrow;
    scene.OsdType = otUSBOut;
    EXPECT_FALSE(PaintImageOSDFrame(scene, {}));
}

TEST_F(ImageOSDFrameTest, AnimationIndexBeyondTheFramesDrawsNone) {
    // Index 3 is one past the 3 frames; -1 and the largest index also leave the background.
    for (qint32 index : {3, -1, std::numeric_limits<qint32>::max()}) {
        scene.AnimationIndex = index;
        EXPECT_EQ(Frame(scene).pixel(30, 1), 0xFF000000u) << index;
    }
}

// Skins written to files, loaded and painted by the display object itself.
class ImageOSDSkinTest : public ::testing::Test {
protected:
    // Each test writes its skin files into its own temporary directory, which Skin() names with a
    // trailing slash.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Skin() const { return dir.path() + '/'; }
    QTemporaryDir dir;
};

TEST_F(ImageOSDSkinTest, ColourAdjustmentOfTheMeterImages) {
    const QRgb colour = qRgba(200, 37, 91, 255);
    WriteSolidPng(Skin() + "back.png", 20, 4, 0xFF000000);
    WriteSolidPng(Skin() + "meter.png", 20, 4, colour);
    TOSDImagesPro osd;
    osd.OsdOptions().Count = 10;
    osd.OsdOptions().MeterOrientation = "horizontal";
    osd.LoadOSDImages(Skin());
    osd.ApplySkinOptions();
    // Level 100 with Count 10 lights all 10 steps, so (5, 1) is inside the lit meter.
    osd.SetVolumePercent(100);

    auto frame = osd.ImageOSDFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->pixel(5, 1), colour) << "the defaults leave pixels exact";
    // Without adjustments the scene points at the object's own meter image.
    EXPECT_EQ(osd.ImageScene().Meter.Meter, &osd.Meter()) << "and copy nothing";

    const QRgb red = 0xFFFF0000;
    WriteSolidPng(Skin() + "meter.png", 20, 4, red);
    osd.LoadOSDImages(Skin());
    // Reloaded in red, then turned by 120 degrees of hue.
    osd.SetHue(120);
    frame = osd.ImageOSDFrame();
    ASSERT_TRUE(frame);
    const QColor turned = QColor::fromRgba(frame->pixel(5, 1));
    EXPECT_NEAR(turned.hue(), 120, 6) << "red turned towards green";
    EXPECT_GT(turned.green(), 150);
    EXPECT_LT(turned.red(), 100);

    // Kept while nothing changes; adjusted again when the image changes.
    const qint64 first = (*osd.ImageScene().Meter.Meter)->cacheKey();
    EXPECT_EQ((*osd.ImageScene().Meter.Meter)->cacheKey(), first);
    osd.LoadOSDImages(Skin());
    EXPECT_NE((*osd.ImageScene().Meter.Meter)->cacheKey(), first);
}

TEST_F(ImageOSDSkinTest, HostileSkinsGiveAClearResultQuickly) {
    WriteSolidPng(Skin() + "back.png", 16, 16, 0xFF000000);
    WriteSolidPng(Skin() + "meter.png", 16, 3, 0xFFFF0000);
    WriteSolidPng(Skin() + "meter_mute.png", 16, 3, 0xFFFF0000);
    WriteSolidPng(Skin() + "animation.png", 16, 2, 0xFFFF0000);
    WriteSolidPng(Skin() + "digital_meter.png", 3, 4, 0xFFFF0000); // rows of nearest(0.4) = 0
    WriteSolidPng(Skin() + "glass.png", 1, 1, 0x00000000);
    QFile garbage(Skin() + "usb.png");
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a picture");
    garbage.close();

    constexpr qint32 big = std::numeric_limits<qint32>::max(),
                     small = std::numeric_limits<qint32>::min();
    // Positions at both ends of the 32-bit range, mixed, and one partly off the 16 × 16
    // background.
    const TPoint far[] = {{big, big}, {small, small}, {big, small}, {-5, 14}};
    const char* orientations[] = {"BitStripBottom", "BitStripRight", "Horizontal",
                                  "Vertical",       "BitMoveUp",     "BitMoveRight"};
    QElapsedTimer clock;
    clock.start();
    for (const char* orientation : orientations) {
        // Each orientation is tried with extreme, negative, zero and very large counts at every
        // position, 120 objects with 3 levels each.
        for (qint32 count : {big, small, -1, 0, 1'000'000}) {
            for (const TPoint& p : far) {
                TOSDImagesPro osd;
                TOSDImagesOptions& o = osd.OsdOptions();
                o.MeterOrientation = orientation;
                o.DigitalMeterOrientation = "BitStripBottom";
                o.Count = count;
                o.AnimationCount = count;
                o.MeterPos = o.AnimationPos = o.DigitalHMeterPos = o.DigitalTMeterPos =
                    o.DigitalUMeterPos = p;
                osd.LoadOSDImages(Skin());
                osd.ApplySkinOptions();
                for (quint8 level : {quint8(0), quint8(50), quint8(100)}) {
                    osd.SetVolumePercent(level);
                    osd.SetVolumeMute(level == 50 ? LongTrue : 0);
                    const auto frame = osd.ImageOSDFrame();
                    ASSERT_TRUE(frame) << orientation;
                    // The frame always takes the background's size, whatever the options.
                    EXPECT_EQ(frame->size(), QSize(16, 16));
                }
            }
        }
    }
    // 360 frames in under 20 seconds: large counts and positions must not turn into long loops.
    EXPECT_LT(clock.elapsed(), 20'000);

    // A base image that does not decode, or is missing, paints nothing.
    TOSDImagesPro osd;
    osd.LoadOSDImages(Skin());
    for (TOSDType t : {otUSBIn, otUSBOut, otCDEject, otBrigth, otBattery}) {
        osd.SetOsdType(t);
        EXPECT_FALSE(osd.ImageOSDFrame()) << t;
    }
}
