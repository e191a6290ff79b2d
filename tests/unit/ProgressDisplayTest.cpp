// The progress display through the OSD object: its window, its frames and its timer.

#include "OSDImagesPro.h"
#include "OSDWindow.h"

#include <gtest/gtest.h>

using namespace quintar;

namespace {

// A started object showing an opaque red bar: the frame's alpha is the constant alpha.
void MakeProgress(TOSDImagesPro& osd) {
    osd.Start();
    osd.SetOsdStyle(osProgress);
    osd.SetProgressWidth(100.0);
    osd.SetProgressHeight(20.0);
    osd.SetShowBack(LongTrue);
    osd.SetBackColor(0xFFFF0000);
    osd.SetBackColorTo(0xFFFF0000);
}

const QImage& Shown(const TOSDImagesPro& osd) {
    return static_cast<const OSDWindow*>(osd.Handle())->Frame();
}

// The bar's filled width in the shown frame.
int Filled(const TOSDImagesPro& osd) {
    int x = 3;
    while (x < Shown(osd).width() && qAlpha(Shown(osd).pixel(x, 10)) != 0)
        ++x;
    return x - 3;
}

} // namespace

TEST(ProgressDisplay, ShowsFadesInHoldsFadesOutAndHides) {
    TOSDImagesPro osd;
    MakeProgress(osd);
    osd.SetVolumePercent(100);
    osd.SetShowSteps(100);
    osd.SetFadeSteps(150);
    osd.SetText("50 %");
    osd.ShowTextOSD(50); // two ticks of 25 ms
    EXPECT_TRUE(osd.IsVisible());
    EXPECT_EQ(osd.Transparent(), 0);
    EXPECT_TRUE(Shown(osd).isNull()); // nothing painted until the first fade-in step
    EXPECT_EQ(osd.Handle()->size(), QSize(100, 20));

    // Tick by tick: opacity after the tick, and the alpha of a bar pixel in the shown frame.
    const struct {
        qint32 transparent;
        int alpha;
        bool visible;
    } ticks[] = {
        {100, 100, true}, {200, 200, true}, {255, 255, true}, // fade-in, clamped at 255
        {255, 255, true}, {255, 255, true},                   // hold
        {105, 105, true}, {0, 0, true},                       // fade-out
        {0, 0, false},                                        // hidden
    };
    int tick = 0;
    for (const auto& t : ticks) {
        ++tick;
        osd.TimerTick();
        EXPECT_EQ(osd.Transparent(), t.transparent) << "tick " << tick;
        EXPECT_EQ(qAlpha(Shown(osd).pixel(50, 10)), t.alpha) << "tick " << tick;
        EXPECT_EQ(osd.IsVisible(), t.visible) << "tick " << tick;
        EXPECT_EQ(osd.Text().isEmpty(), !t.visible) << "tick " << tick;
    }

    // A new show starts again from the current opacity.
    osd.ShowTextOSD(0);
    EXPECT_TRUE(osd.IsVisible());
    osd.TimerTick();
    EXPECT_EQ(osd.Transparent(), 100);
}

TEST(ProgressDisplay, TheLevelFollowsTheKindAndTheAlphaIsTheLowByte) {
    TOSDImagesPro osd;
    MakeProgress(osd);
    osd.SetVolumePercent(10);
    osd.SetBrightPercent(50);
    osd.SetBatteryLifePercent(100);
    osd.SetTransparentMax(256 + 128); // the preview shows at TransparentMax
    const struct {
        TOSDType type;
        int filled;
    } cases[] = {{otBalance, 9}, {otBrigth, 46}, {otBattery, 93}, {otUSBOut, 0}};
    for (const auto& c : cases) {
        osd.SetOsdType(c.type);
        osd.ShowTextOSDPreview();
        EXPECT_EQ(Filled(osd), c.filled) << c.type;
        if (c.filled) {
            EXPECT_EQ(qAlpha(Shown(osd).pixel(3, 10)), 128) << c.type;
        }
    }
    // A display without size paints nothing: the window keeps its frame.
    const QImage before = Shown(osd);
    osd.SetProgressWidth(-1.0);
    EXPECT_EQ(osd.Width(), 0);
    osd.ShowTextOSDPreview();
    EXPECT_EQ(Shown(osd), before);
}
