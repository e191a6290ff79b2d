/*
 * Advances the display one timer tick at a time. In WaitRepaint mode it only repaints. Otherwise
 * the animation advances, then fade-in raises Transparent until TransparentMax and sets Close.
 * After that a positive WaitClose counts down, and fade-out lowers Transparent until the window is
 * hidden. The caller carries out the returned paints and hide.
 */
#include "TimerStateMachine.h"

#include "Rounding.h"

namespace quintar {

TickResult TimerTick(TimerState& s, const TimerInputs& in) {
    TickResult result;
    if (s.Destroy)
        return result;
    if (s.WaitClose == WaitRepaint) {
        result.Paints = in.Visible ? 1 : 0;
        return result;
    }
    if (in.AnimationFrames > 0 && in.Visible) {
        ++s.TimerCount;
        // Speed s: every tick for 0, else once the count exceeds s.
        if (in.AnimationSpeed == 0 || in.AnimationSpeed / s.TimerCount == 0) {
            s.AnimationIndex =
                s.AnimationIndex + 1 >= in.AnimationFrames ? 0 : s.AnimationIndex + 1;
            ++result.Paints;
            s.TimerCount = 0;
        }
    }
    if (s.WaitClose == WaitStay)
        return result;
    if (!s.Close) {
        if (in.ShowSteps > 0) {
            // Steps come from skins: add without overflowing.
            const qint64 sum = qint64(s.Transparent) + in.ShowSteps;
            if (sum > in.TransparentMax) {
                s.Transparent = in.TransparentMax;
                s.Close = true;
            } else {
                s.Transparent = static_cast<qint32>(sum);
            }
            ++result.Paints;
        } else {
            s.Close = true;
        }
        return result;
    }
    if (s.WaitClose == WaitFadeInStay)
        return result;
    if (s.WaitClose > 0) {
        // One tick of hold passes; fade-out begins on the first tick after the count reaches 0.
        --s.WaitClose;
        return result;
    }
    if (!in.Visible)
        return result;
    // With nothing left to fade or no fade step, the window is hidden at once.
    if (s.Transparent <= 0 || in.FadeSteps <= 0) {
        result.HideAndClear = true;
        return result;
    }
    // Example: Transparent 10 and FadeSteps 4 give 6, 2, 0, and the next visible tick hides.
    s.Transparent = s.Transparent > in.FadeSteps ? s.Transparent - in.FadeSteps : 0;
    ++result.Paints;
    return result;
}

qint32 WaitCloseFor(qint32 timeOutMs, qint32 timerIntervalMs) {
    if (timeOutMs <= 0)
        return timeOutMs;
    // Example: 2000 ms at 25 ms gives 80 ticks; 1012 ms gives 40.48, rounded to 40.
    return Nearest(static_cast<double>(timeOutMs) / timerIntervalMs);
}

} // namespace quintar
