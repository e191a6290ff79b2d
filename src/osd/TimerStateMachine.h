#pragma once

#include <QtGlobal>

namespace quintar {

// FWaitClose values with a meaning of their own; a positive value is a hold time in ticks.
inline constexpr qint32 WaitStay = -1;       // no fades; the display stays as shown
inline constexpr qint32 WaitRepaint = -2;    // audio meter: repaint every tick
inline constexpr qint32 WaitFadeInStay = -3; // fade in, then stay

// What the display timer reads and writes on each tick.
struct TimerState {
    bool Destroy = false;
    bool Close = false; // fade-in done
    qint32 WaitClose = 0;
    qint32 Transparent = 0;
    qint32 TimerCount = 0;
    qint32 AnimationIndex = 0;
};

struct TimerInputs {
    bool Visible = false;
    qint32 ShowSteps = 0;
    qint32 FadeSteps = 0;
    qint32 TransparentMax = 255;
    qint32 AnimationFrames = 0;
    qint32 AnimationSpeed = 0;
};

// What the tick asks of the window, in this order: paint (Paints times), then hide the
// window, clear its frame and trim the working set.
struct TickResult {
    int Paints = 0;
    bool HideAndClear = false;
    friend bool operator==(const TickResult&, const TickResult&) = default;
};

// One 25 ms tick of the display: animation, fade-in, hold, fade-out and hide, or a plain
// repaint in audio-meter mode.
TickResult TimerTick(TimerState& state, const TimerInputs& in);

// Hold time in ticks for a show call's time-out: the time-out itself when 0 or negative,
// else time-out / interval rounded to the nearest integer, ties to even.
qint32 WaitCloseFor(qint32 timeOutMs, qint32 timerIntervalMs);

} // namespace quintar
