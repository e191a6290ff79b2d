// The meter window on a screen scaled 2x (this executable runs with QT_SCALE_FACTOR=2): it
// keeps the skin's size in logical pixels and shows the @2x frame pixel for pixel, or the 1x
// frame scaled smoothly when the skin has no @2x images.

#include "OSDImagesPro.h"
#include "OSDWindow.h"
#include "SkinImageFiles.h"
#include "TestEnv.h"

#include <QGuiApplication>

using namespace quintar;
using namespace quintar::test;

class OSDWindowScaleTest : public TestEnv {
protected:
    QString Skin() {
        const QString skin = Path("cwd/skin/");
        EXPECT_TRUE(QDir().mkpath(skin));
        WriteSolidPng(skin + "back.png", 40, 10, 0xFF000000);
        WriteSolidPng(skin + "meter_all.png", 20, 4, 0xFFFFFFFF);
        return skin;
    }
    // Shows the meter for the skin, left at 50 % of a 10-step bar at (0, 0).
    void Show(TOSDImagesPro& osd, const QString& skin) {
        osd.SetOsdStyle(osAudioMeter);
        osd.LoadAudioMeterImages(skin);
        osd.OsdOptions().MeterOrientation = "HORIZONTAL";
        osd.OsdOptions().Count = 10;
        osd.OsdOptions().MeterLeftPos = {0, 0};
        osd.OsdOptions().MeterRightPos = {0, 5};
        osd.SetTransparent(255);
        osd.Start();
        osd.SetAudioMeteLeftPercent(50);
        osd.ShowAudioMeter();
    }
    static const OSDWindow& Window(const TOSDImagesPro& osd) {
        return *static_cast<const OSDWindow*>(osd.Handle());
    }
    // What the window paints, in device pixels.
    static QImage Painted(const TOSDImagesPro& osd) {
        return osd.Handle()->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
};

TEST_F(OSDWindowScaleTest, ShowsTheDoubleImagesPixelForPixel) {
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
    const QString skin = Skin();
    WriteIndexedPng(skin + "back@2x.png", 80, 20);
    WriteIndexedPng(skin + "meter_all@2x.png", 40, 8, true);
    TOSDImagesPro osd;
    Show(osd, skin);

    EXPECT_EQ(osd.Handle()->size(), QSize(40, 10)); // the skin's size, in logical pixels
    const QImage& frame = Window(osd).Frame();
    EXPECT_EQ(frame.devicePixelRatio(), 2.0);
    ASSERT_EQ(frame, *ComposeAudioMeterFrame(osd.Scene(2)));
    // Half the bar: 20 of its 40 device columns, then the background's own rows.
    EXPECT_EQ(frame.pixel(19, 3), qRgba(19, 7, 9, 255));
    EXPECT_EQ(frame.pixel(20, 3), qRgba(3, 7, 9, 255));
    const QImage painted = Painted(osd);
    EXPECT_EQ(painted.size(), QSize(80, 20));
    EXPECT_EQ(painted, frame.convertToFormat(painted.format()));

    // A new level changes only the bar, still at scale 2.
    osd.SetAudioMeteLeftPercent(100);
    osd.ShowAudioMeter();
    EXPECT_EQ(Window(osd).Frame(), *ComposeAudioMeterFrame(osd.Scene(2)));
    EXPECT_EQ(Painted(osd).pixel(39, 3), qRgba(39, 7, 9, 255));
}

TEST_F(OSDWindowScaleTest, WithoutDoubleImagesTheFrameIsScaledSmoothly) {
    const QString skin = Skin();
    WriteSolidPng(skin + "back@2x.png", 81, 20, 0xFF0000FF); // the wrong size: not used
    TOSDImagesPro osd;
    Show(osd, skin);

    EXPECT_EQ(osd.Handle()->size(), QSize(40, 10));
    EXPECT_EQ(Window(osd).Frame().devicePixelRatio(), 1.0);
    EXPECT_EQ(Window(osd).Frame().size(), QSize(40, 10));
    const QImage painted = Painted(osd);
    ASSERT_EQ(painted.size(), QSize(80, 20));
    // White bar columns 0-9 on black: white well inside, black well outside, and the edge
    // between them graded rather than cut.
    EXPECT_EQ(painted.pixel(4, 2), 0xFFFFFFFFu);
    EXPECT_EQ(painted.pixel(30, 2), 0xFF000000u);
    const int edge = qRed(painted.pixel(19, 2)) + qRed(painted.pixel(20, 2));
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 2 * 255);
    EXPECT_NE(qRed(painted.pixel(19, 2)), qRed(painted.pixel(20, 2)));
}
