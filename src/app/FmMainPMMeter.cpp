// What the user does with the meter itself: dragging it, its menu, and the actions behind
// the menu; and the slow timer that applies the stay-on-top choice again.

#include "FmMainPM.h"

#include "Placement.h"
#include "X11Window.h"

namespace quintar {

void TFmMainPM::AudioMeterMove(int X, int Y) {
    if (!AudioMeter)
        return;
    // Against the display the meter is placed on, so that a dropped meter comes back to the
    // same place; the fields bound the values to 0–100 and keep one decimal.
    const TPointEx centre =
        CentrePercent(QPoint(X, Y), QSize(AudioMeter->Width(), AudioMeter->Height()),
                      AudioMeter->PlacementArea());
    SEMeterPosY.setValue(centre.Y);
    SEMeterPosX.setValue(centre.X);
    settings_.PositionX = SEMeterPosX.value();
    settings_.PositionY = SEMeterPosY.value();
    actnApplyUpdate();
    WakeMeter();
}

void TFmMainPM::ScreensChanged() {
    if (isVisible())
        RefreshScreenList();
    if (!AudioMeter)
        return;
    // The place the user drops the meter on is stored; placing it meanwhile would pull it
    // from under the pointer.
    if (AudioMeter->Dragging()) {
        screens_.Retry();
        return;
    }
    // The next tick places it, with the settings as they are then.
    AudioMeter->FUpdateWindowPosition = LongTrue;
    WakeMeter();
}

void TFmMainPM::AudioMeterContextMenu(TOSDImagesPro* Sender, QPoint MousePos, bool& Handled) {
    // The menu belongs to the meter window; without one on screen there is nothing to open it
    // on. (Taking the foreground first is not needed here: the menu grabs the pointer and the
    // keyboard itself.)
    const QWidget* meter = Sender ? Sender->Handle() : nullptr;
    if (!meter || !meter->isVisible())
        return;
    const MenuBitmaps bitmaps = BuildMenuBitmaps(PMPeakMeter, PngILMenu16, PngILMenu24);
    const int chosen = PMPeakMeter.Track(MousePos, bitmaps);
    // Nothing chosen arrives as 1124, which nothing answers.
    HandleWindowCommand(CmdMenuNothing + quint32(std::max(chosen, 0)));
    Handled = false;
}

void TFmMainPM::AudioMeterMouseDblClick(TOSDImagesPro*, Qt::MouseButton, Qt::KeyboardModifiers, int,
                                        int) {}

void TFmMainPM::actnShowSettingsExecute() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    ActivateWindow(windowHandle());
}

void TFmMainPM::actnStayOnTopExecute() {
    const bool on = actnStayOnTop.isChecked();
    if (AudioMeter)
        AudioMeter->SetStayOnTop(on);
    settings_.StayOnTop = on;
    actnApplyUpdate();
}

void TFmMainPM::TimerStayOnTopTimer() {
    if (!AudioMeter || !AudioMeter->Handle())
        return;
    // While the user works with the meter, its menu or this window, their stacking is left
    // alone.
    const quint32 foreground = ActiveWindow();
    if (foreground != 0) {
        const auto meter = quint32(AudioMeter->Handle()->winId());
        if (foreground == meter || TransientFor(foreground) == meter ||
            foreground == quint32(internalWinId()))
            return;
    }
    AudioMeter->SetStayOnTop(settings_.StayOnTop);
}

} // namespace quintar
