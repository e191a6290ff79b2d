/*
 * Checks TimerTick, which advances a window's fade-in, hold, fade-out and hide by one timer tick,
 * editing the TimerState it is given and returning a TickResult of paints and a hide flag. Each
 * test builds a state, feeds the same TimerInputs tick after tick and checks Transparent, Close,
 * WaitClose and AnimationIndex between calls. The last test checks WaitCloseFor, which turns a
 * time-out into a WaitClose tick count.
 */
#include "TimerStateMachine.h"

#include <gtest/gtest.h>

using namespace quintar;

namespace {

// Inputs for a visible window that fades in by showSteps and out by fadeSteps per tick; every
// other input keeps its default.
TimerInputs Visible(qint32 showSteps, qint32 fadeSteps) {
    TimerInputs in;
    in.Visible = true;
    in.ShowSteps = showSteps;
    in.FadeSteps = fadeSteps;
    return in;
}

} // namespace

// Trace: 30 per tick reaches 240 after eight ticks, then two silent ticks use up WaitClose, then
// 255 falls by 25 to 5 after ten ticks.
TEST(TimerStateMachine, FadesInHoldsFadesOutAndHides) {
    TimerState s;
    s.WaitClose = 2; // hold two ticks
    const TimerInputs in = Visible(30, 25);
    for (int tick = 1; tick <= 8; ++tick) {
        EXPECT_EQ(TimerTick(s, in).Paints, 1);
        EXPECT_EQ(s.Transparent, 30 * tick);
        EXPECT_FALSE(s.Close);
    }
    EXPECT_EQ(TimerTick(s, in).Paints, 1); // 270 clamps to 255 and ends the fade-in
    EXPECT_EQ(s.Transparent, 255);
    EXPECT_TRUE(s.Close);
    EXPECT_EQ(TimerTick(s, in), TickResult{});
    EXPECT_EQ(TimerTick(s, in), TickResult{});
    EXPECT_EQ(s.WaitClose, 0);
    for (int tick = 1; tick <= 10; ++tick) {
        EXPECT_EQ(TimerTick(s, in).Paints, 1);
        EXPECT_EQ(s.Transparent, 255 - 25 * tick);
    }
    EXPECT_EQ(TimerTick(s, in).Paints, 1); // 5 - 25 stops at 0 on the 11th tick
    EXPECT_EQ(s.Transparent, 0);
    EXPECT_EQ(TimerTick(s, in), (TickResult{0, true})); // the 12th hides
}

// Steps of zero or less finish a fade in one tick with no paint.
TEST(TimerStateMachine, StepsOfZeroOrLessActAtOnce) {
    TimerState s;
    s.Transparent = 255;
    TimerInputs in = Visible(0, 0);
    EXPECT_EQ(TimerTick(s, in), TickResult{}); // fade-in ends without a paint
    EXPECT_TRUE(s.Close);
    EXPECT_EQ(TimerTick(s, in), (TickResult{0, true}));
    in.Visible = false; // a hidden window is left alone
    EXPECT_EQ(TimerTick(s, in), TickResult{});
}

// WaitRepaint only repaints, WaitStay only animates, and WaitFadeInStay stops after the fade-in
// without using up WaitClose.
TEST(TimerStateMachine, ModesRepaintStayAndFadeInStay) {
    TimerState s;
    s.WaitClose = WaitRepaint;
    s.Transparent = 77;
    TimerInputs in = Visible(30, 25);
    in.AnimationFrames = 3;
    for (int tick = 0; tick < 5; ++tick)
        EXPECT_EQ(TimerTick(s, in), (TickResult{1, false}));
    EXPECT_EQ(s.Transparent, 77); // no fades, no animation
    EXPECT_EQ(s.AnimationIndex, 0);
    in.Visible = false;
    EXPECT_EQ(TimerTick(s, in), TickResult{});

    TimerState stay;
    stay.WaitClose = WaitStay;
    in.Visible = true;
    for (int tick = 0; tick < 4; ++tick)
        EXPECT_EQ(TimerTick(stay, in).Paints, 1); // animation only
    EXPECT_EQ(stay.AnimationIndex, 1);            // 1, 2, 0, 1
    EXPECT_EQ(stay.Transparent, 0);

    TimerState fadeInStay;
    fadeInStay.WaitClose = WaitFadeInStay;
    in.AnimationFrames = 0;
    for (int tick = 0; tick < 20; ++tick)
        TimerTick(fadeInStay, in);
    EXPECT_EQ(fadeInStay.Transparent, 255);
    EXPECT_TRUE(fadeInStay.Close);
    EXPECT_EQ(fadeInStay.WaitClose, WaitFadeInStay);

    // A state marked Destroy returns nothing, even with a mode that would repaint.
    TimerState destroyed;
    destroyed.Destroy = true;
    destroyed.WaitClose = WaitRepaint;
    EXPECT_EQ(TimerTick(destroyed, in), TickResult{});
}

// With speed 2 the frame moves once per three ticks, so the counter waits speed ticks between
// moves.
TEST(TimerStateMachine, AnimationSpeedCountsTicks) {
    TimerInputs in = Visible(0, 0);
    in.AnimationFrames = 10;
    in.AnimationSpeed = 2;
    TimerState s;
    s.WaitClose = WaitStay;
    std::vector<int> advancedOn;
    for (int tick = 1; tick <= 9; ++tick) {
        if (TimerTick(s, in).Paints)
            advancedOn.push_back(tick);
    }
    EXPECT_EQ(advancedOn, (std::vector<int>{3, 6, 9})); // every third tick
}

// Positive time-outs divide by the interval, with halves rounded to even, while zero and negative
// values pass through unchanged.
TEST(TimerStateMachine, TimeOutsBecomeTicks) {
    const std::tuple<qint32, qint32, qint32> cases[] = {
        {1000, 25, 40}, {30, 25, 1},  {12, 25, 0},  {50, 20, 2}, // 2.5 goes to 2
        {0, 25, 0},     {-1, 25, -1}, {-3, 25, -3}, {70, 20, 4}, // 3.5 goes to 4
    };
    for (const auto& [timeOut, interval, ticks] : cases)
        EXPECT_EQ(WaitCloseFor(timeOut, interval), ticks) << timeOut << "/" << interval;
}
