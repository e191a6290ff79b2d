/*
 * Tests TOSDImagesPro on its own: the defaults of a new object, how its size follows the style,
 * and loading audio-meter and image-display skins written as PNGs into temporary folders. They
 * also cover copying skin options into display settings and showing the audio meter on an
 * offscreen OSDWindow. Each shown frame is compared with ComposeAudioMeterFrame of the object's
 * Scene, with the object's constant alpha applied. The OSDImagesProSkinTest fixture gives each
 * skin test its own folder under the test's cwd.
 */
#include "OSDImagesPro.h"
#include "OSDWindow.h"
#include "SkinImageFiles.h"
#include "TestEnv.h"

#include <QDir>
#include <limits>

using namespace quintar;
using namespace quintar::test;

TEST(OSDImagesPro, ANewObjectHasItsDefaults) {
    TOSDImagesPro osd;
    EXPECT_EQ(osd.Transparent(), 0);
    EXPECT_EQ(osd.TransparentMax(), 255);
    EXPECT_EQ(osd.TimerInterval(), 25);
    EXPECT_EQ(osd.Monitor(), -1);
    EXPECT_EQ(osd.MeterOrientation(), ooHorizontal);
    EXPECT_EQ(osd.DigitalMeterOrientation(), ooBitMoveUp);
    EXPECT_EQ(osd.MeterStyle(), omsMono);
    EXPECT_EQ(osd.ContourSize(), 3);
    EXPECT_EQ(osd.BorderWidth(), 3);
    EXPECT_EQ(osd.ProgressWidth(), 700.0);
    EXPECT_EQ(osd.ProgressHeight(), 200.0);
    EXPECT_EQ(osd.Contrast(), 1.0);
    EXPECT_EQ(osd.Saturation(), 1.0);
    EXPECT_EQ(osd.Hue(), 0.0);
    EXPECT_EQ(osd.Brightness(), 0.0);
    EXPECT_EQ(osd.OsdStyle(), osImage);
    EXPECT_EQ(osd.OsdType(), otVolume);
    EXPECT_EQ(osd.Location(), olCenter);
    EXPECT_EQ(osd.Cursor(), Qt::ArrowCursor);
    EXPECT_EQ(osd.FadeSteps(), 0);
    EXPECT_EQ(osd.ShowSteps(), 0);
    EXPECT_EQ(osd.WaitClose(), 0);
    EXPECT_FALSE(osd.Closing());
    EXPECT_EQ(osd.Handle(), nullptr);
    EXPECT_FALSE(osd.OnMove() || osd.OnMouseDown() || osd.OnContextPopup());
    EXPECT_EQ(osd.OsdOptions(), TOSDImagesOptions());
    EXPECT_TRUE(osd.Meters().isEmpty() && osd.MetersMute().isEmpty() && osd.Animation().isEmpty());
    EXPECT_FALSE(osd.Background().has_value());
    // Each new object gets its own Guid.
    EXPECT_NE(TOSDImagesPro().Guid(), osd.Guid());
}

TEST(OSDImagesPro, SizeFollowsTheStyle) {
    TOSDImagesPro osd;
    for (TOSDStyle style : {osImage, osAudioMeter}) {
        osd.SetOsdStyle(style);
        // Neither style has images loaded yet, so both sizes are 0.
        EXPECT_EQ(osd.Width(), 0);
        EXPECT_EQ(osd.Height(), 0);
    }
    osd.SetOsdStyle(osProgress);
    osd.SetProgressWidth(700.5);
    osd.SetProgressHeight(201.5);
    EXPECT_EQ(osd.Width(), 700); // ties go to the even neighbour
    EXPECT_EQ(osd.Height(), 202);
    osd.SetProgressWidth(std::numeric_limits<double>::quiet_NaN());
    osd.SetProgressHeight(1e9);
    // NaN gives 0 and 1e9 is held at 4096.
    EXPECT_EQ(osd.Width(), 0); // as the frame is bounded
    EXPECT_EQ(osd.Height(), 4096);

    TPointEx where{12.5, 80.0};
    // A copy is stored: changing where afterwards leaves the stored place as it was.
    osd.SetExactLocation(where);
    where.X = 99.0;
    EXPECT_EQ(osd.ExactLocation(), (TPointEx{12.5, 80.0}));
}

class OSDImagesProSkinTest : public TestEnv {
protected:
    QString Skin(const QString& name) {
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(QDir(Path("cwd")).mkpath(name));
        return Path("cwd/" + name + "/");
    }
    // The colour of a bitmap's top-left pixel, or 0 when it holds none.
    static QRgb Colour(const Bitmap& b) { return b ? b->pixel(0, 0) : 0; }
};

TEST_F(OSDImagesProSkinTest, AudioMeterImagesFallBackToMeterAll) {
    const QString all = Skin("all");
    WriteSolidPng(all + "back.png", 40, 10, 0xFF000001);
    // Only the mixed-case Meter_All.png is present, yet it serves as both the left and the right
    // meter.
    WriteSolidPng(all + "Meter_All.png", 30, 4, 0xFF000002);
    WriteSolidPng(all + "glass.png", 40, 10, 0x80000003);
    const QString own = Skin("own");
    WriteSolidPng(own + "back.png", 50, 12, 0xFF000011);
    WriteSolidPng(own + "meter_left.png", 30, 4, 0xFF000012);
    WriteSolidPng(own + "meter_right.png", 30, 4, 0xFF000013);
    WriteSolidPng(own + "meter_all.png", 30, 4, 0xFF000014);

    TOSDImagesPro osd;
    osd.SetOsdStyle(osAudioMeter);
    osd.LoadAudioMeterImages(all);
    EXPECT_EQ(Colour(osd.MeterLeft()), 0xFF000002u);
    EXPECT_EQ(Colour(osd.MeterRight()), 0xFF000002u);
    EXPECT_TRUE(osd.Glass().has_value());
    // The width comes from back.png.
    EXPECT_EQ(osd.Width(), 40);

    // Meter_left and meter_right are preferred over meter_all, and every image is replaced.
    osd.LoadAudioMeterImages(own); // the glass of the previous skin does not stay
    EXPECT_EQ(Colour(osd.Background()), 0xFF000011u);
    EXPECT_EQ(Colour(osd.MeterLeft()), 0xFF000012u);
    EXPECT_EQ(Colour(osd.MeterRight()), 0xFF000013u);
    EXPECT_FALSE(osd.Glass().has_value());
    EXPECT_EQ(osd.Height(), 12);
}

TEST_F(OSDImagesProSkinTest, ImageDisplaySetCutsItsStripsFromTheSkinParameters) {
    const QString skin = Skin("strip");
    // Strips laid out across their width. With Count 20, "BitStripRight" cuts them into 21 frames.
    WriteIndexedPng(skin + "meter.png", 105, 10, true);
    WriteIndexedPng(skin + "meter_mute.png", 105, 10, true);
    WriteIndexedPng(skin + "animation.png", 105, 10); // always cut top to bottom
    WriteSolidPng(skin + "back.png", 8, 8, 0xFF102030);

    TOSDImagesPro osd;
    osd.OsdOptions().MeterOrientation = "BitStripRight";
    osd.OsdOptions().Count = 20;
    osd.OsdOptions().AnimationCount = 4;
    // Loading twice must replace the frames, not add to them.
    for (int twice = 0; twice < 2; ++twice) {
        osd.LoadOSDImages(skin);
        EXPECT_EQ(osd.Meters().size(), 21);
        EXPECT_EQ(osd.MetersMute().size(), 21);
        ASSERT_EQ(osd.Animation().size(), 5);
        // AnimationCount 4 gives 5 frames; 10 rows / 5 = 2 rows each.
        EXPECT_EQ(osd.Animation()[1].size(), QSize(105, 2));
    }
    osd.OsdOptions().MeterOrientation = "HORIZONTAL";
    osd.LoadOSDImages(skin);
    // A plain orientation keeps whole meter images and cuts no frames.
    EXPECT_TRUE(osd.Meters().isEmpty());
    EXPECT_TRUE(osd.Meter().has_value());
    EXPECT_TRUE(osd.MeterMute().has_value());
}

TEST(OSDImagesPro, ApplySkinOptionsCopiesTextAndFadeParameters) {
    TOSDImagesPro osd;
    TOSDImagesOptions& o = osd.OsdOptions();
    // Orientation names match regardless of case; "bitstrip" alone gives ooBitStripBottom.
    o.MeterOrientation = "bitstrip";
    o.DigitalMeterOrientation = "BITSTRIPBOTTOM";
    o.TextFontName = "DejaVu Sans";
    o.TextSize = 14;
    o.TextFontBold = LongTrue;
    // −1 comes out as 0xFFFFFFFF, its 32-bit pattern.
    o.TextColor = -1;
    o.TextPosX = 3;
    o.TextPosY = 4;
    o.ShowText = LongTrue;
    o.FadeSteps = -1;
    o.ShowSteps = 12;
    osd.ApplySkinOptions();
    EXPECT_EQ(osd.MeterOrientation(), ooBitStripBottom);
    EXPECT_EQ(osd.DigitalMeterOrientation(), ooBitStripBottom);
    EXPECT_EQ(osd.FontName(), "DejaVu Sans");
    EXPECT_EQ(osd.FontSize(), 14);
    EXPECT_TRUE(osd.FontBold());
    EXPECT_FALSE(osd.FontItalic());
    EXPECT_EQ(osd.TextColor(), 0xFFFFFFFFu);
    EXPECT_EQ(osd.TextPosition(), (TPoint{3, 4}));
    // A new object has 3, so applying the options changes it.
    EXPECT_EQ(osd.ContourSize(), 0);
    EXPECT_EQ(osd.ShowText(), LongTrue);
    EXPECT_EQ(osd.FadeSteps(), -1);
    EXPECT_EQ(osd.ShowSteps(), 12);
}

TEST_F(OSDImagesProSkinTest, ExtremeSkinPositionsAndPlacesShowAndPlaceTheMeter) {
    // The meter on a real (offscreen) window, with skin positions, counts and window places
    // at the ends of the 32-bit range: each frame the window shows is the plain composition,
    // and the window's rectangle stays within the range.
    constexpr int Max = std::numeric_limits<int>::max();
    constexpr int Min = std::numeric_limits<int>::min();
    const QString skin = Skin("extreme");
    WriteSolidPng(skin + "back.png", 40, 10, 0xFF102030);
    WriteSolidPng(skin + "meter_all.png", 20, 4, 0xC000FF00);
    TOSDImagesPro osd;
    osd.SetOsdStyle(osAudioMeter);
    osd.LoadAudioMeterImages(skin);
    osd.Start();
    osd.SetLocation(olExact);
    osd.SetTransparent(200);
    struct Case {
        const char* orientation;
        qint32 count;
        TPoint left, right;
        TPointEx place;
    };
    // Positions at the 32-bit ends and places at ±1e300, in each orientation, with counts from Min
    // to Max.
    const Case cases[] = {
        {"Horizontal", 10, {Max, Max}, {Max - 5, 2}, {1e300, 1e300}},
        {"BitStripBottom", 3, {Min, Min}, {Max, Min}, {-1e300, -1e300}},
        {"BitMoveRight", Max, {Min, 2}, {Max, Max}, {1e300, -1e300}},
        {"BitMoveUp", Min, {3, Min}, {-19, 9}, {-1e300, 1e300}},
        {"Vertical", 2, {Min, Max - 3}, {Max, Min + 2}, {50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        osd.OsdOptions().MeterOrientation = c.orientation;
        osd.OsdOptions().Count = c.count;
        osd.OsdOptions().MeterLeftPos = c.left;
        osd.OsdOptions().MeterRightPos = c.right;
        osd.SetExactLocation(c.place);
        // Set on each case so the window is placed again at the new exact location.
        osd.FUpdateWindowPosition = LongTrue;
        for (const quint8 level : {quint8(0), quint8(100), quint8(255)}) {
            osd.SetAudioMeteLeftPercent(level);
            // For level 255, 255 % 101 = 53, so the right meter gets 47. Levels 0 and 100 swap.
            osd.SetAudioMeteRightPercent(quint8(100 - level % 101));
            osd.ShowAudioMeter();
            QImage expected = *ComposeAudioMeterFrame(osd.Scene());
            // Matches SetTransparent(200).
            ApplyConstantAlpha(expected, 200);
            ASSERT_TRUE(osd.Handle());
            EXPECT_EQ(static_cast<const OSDWindow*>(osd.Handle())->Frame(), expected);
        }
        const QPoint at = osd.Handle()->pos();
        // The window is 40×10; the sums are done in 64 bits so the check itself cannot overflow.
        EXPECT_LE(qint64(at.x()) + 40 - 1, Max);
        EXPECT_LE(qint64(at.y()) + 10 - 1, Max);
    }
}

TEST_F(OSDImagesProSkinTest, AStandardScreenNeverReadsTheDoubleImages) {
    // @2x images of the wrong size would put a line in the log when read: at device pixel
    // ratio 1 the meter shows the 1x frame and leaves them unread.
    const QString skin = Skin("double");
    WriteSolidPng(skin + "back.png", 40, 10, 0xFF102030);
    WriteSolidPng(skin + "meter_all.png", 20, 4, 0xFF00FF00);
    // 81×20 is not twice back.png's 40×10, so this set is refused whenever it is read.
    WriteSolidPng(skin + "back@2x.png", 81, 20, 0xFF102030);
    WriteSolidPng(skin + "meter_all@2x.png", 40, 8, 0xFF00FF00);
    TOSDImagesPro osd;
    osd.SetOsdStyle(osAudioMeter);
    osd.LoadAudioMeterImages(skin);
    osd.Start();
    osd.SetTransparent(255);
    osd.SetAudioMeteLeftPercent(50);
    osd.ShowAudioMeter();
    ASSERT_EQ(osd.Handle()->devicePixelRatioF(), 1.0);
    const QImage& frame = static_cast<const OSDWindow*>(osd.Handle())->Frame();
    EXPECT_EQ(frame.size(), QSize(40, 10));
    EXPECT_EQ(frame.devicePixelRatio(), 1.0);
    // No log at ratio 1: the @2x files were never read.
    EXPECT_FALSE(QFile::exists(Path("cwd/Errors.log")));

    // Asked for scale 2 (as qpmctl render --scale 2 asks), the set is read and refused.
    EXPECT_EQ(osd.Scene(2).Scale, 1);
    EXPECT_FALSE(osd.DoubleImages());
    EXPECT_TRUE(QFile::exists(Path("cwd/Errors.log")));
}
