// The image display through the OSD object: its window, its frames and its timer.

#include "OSDImagesPro.h"
#include "OSDWindow.h"
#include "SkinImageFiles.h"
#include "TestEnv.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace quintar;
using namespace quintar::test;

namespace {

class ImageDisplayTest : public TestEnv {
protected:
    // A 40 × 10 dark back with a 20 × 4 green horizontal meter of 20 steps at (10, 3).
    void Load(TOSDImagesPro& osd) {
        ASSERT_TRUE(QDir(Path("cwd")).mkpath("skin"));
        const QString skin = Path("cwd/skin/");
        WriteSolidPng(skin + "back.png", 40, 10, 0xFF101010);
        WriteSolidPng(skin + "meter.png", 20, 4, 0xFF00FF00);
        osd.OsdOptions().MeterOrientation = "Horizontal";
        osd.OsdOptions().MeterPos = {10, 3};
        osd.OsdOptions().Count = 20; // a pixel a step
        osd.OsdOptions().FadeSteps = 255;
        osd.Start();
        osd.SetOsdStyle(osImage);
        osd.SetOsdType(otVolume);
        osd.SetProgressWidth(40.0); // for a progress display of the same size
        osd.SetProgressHeight(10.0);
        osd.LoadOSDImages(skin);
    }
    static const QImage& Shown(const TOSDImagesPro& osd) {
        return static_cast<const OSDWindow*>(osd.Handle())->Frame();
    }
    // How many pixels of the meter's row are lit.
    static int Lit(const TOSDImagesPro& osd) {
        int lit = 0;
        for (int x = 0; x < Shown(osd).width(); ++x)
            lit += Shown(osd).pixel(x, 4) == 0xFF00FF00u;
        return lit;
    }
};

} // namespace

TEST_F(ImageDisplayTest, TheWindowFollowsTheLevelAndGetsTheWholeFrameAfterOtherFrames) {
    TOSDImagesPro osd;
    Load(osd);
    osd.SetVolumePercent(50);
    osd.ShowImageOSDPreview();
    ASSERT_EQ(Shown(osd).size(), QSize(40, 10));
    EXPECT_EQ(Lit(osd), 10);
    EXPECT_EQ(Shown(osd).pixel(2, 2), 0xFF101010u);

    osd.SetVolumePercent(80); // only the meter's place changes
    osd.ShowImageOSDPreview();
    EXPECT_EQ(Lit(osd), 16);

    osd.SetText("Speakers");
    osd.ShowImageOSD(0); // fades out at once, in one step
    for (int tick = 0; tick < 5 && osd.IsVisible(); ++tick)
        osd.TimerTick();
    EXPECT_FALSE(osd.IsVisible());
    EXPECT_EQ(Shown(osd).pixel(2, 2), 0u); // cleared
    EXPECT_TRUE(osd.Text().isEmpty());

    osd.ShowImageOSDPreview();
    EXPECT_EQ(Lit(osd), 16);
    EXPECT_EQ(Shown(osd).pixel(2, 2), 0xFF101010u);

    // Another display of the same size in between: the same scene at the same opacity comes
    // back whole, not only where its meter moved.
    osd.SetOsdStyle(osProgress);
    osd.ShowTextOSDPreview();
    ASSERT_EQ(Shown(osd).size(), QSize(40, 10));
    EXPECT_EQ(Lit(osd), 0);
    osd.SetOsdStyle(osImage);
    osd.ShowImageOSDPreview();
    EXPECT_EQ(Lit(osd), 16);
    EXPECT_EQ(Shown(osd).pixel(2, 2), 0xFF101010u);
}
