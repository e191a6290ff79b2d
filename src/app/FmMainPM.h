#pragma once

#include "FramedPanel.h"
#include "ListDrawing.h"
#include "ListItemHeights.h"
#include "LngINISupp.h"
#include "MeterMenu.h"
#include "MeterUpdate.h"
#include "OSDImagesPro.h"
#include "PeakLevelSource.h"
#include "ScreenList.h"
#include "ScreenWatch.h"
#include "Settings.h"
#include "SettingsEdits.h"
#include "SkinCatalogue.h"
#include "SkinInfo.h"
#include "SkinListDelegate.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHash>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>
#include <memory>

class QMessageBox;

namespace quintar {

// The application's title, as message boxes show it. (Qt's application display name would
// also be appended to every window title, the meter's included.)
inline const QString ApplicationTitle = QStringLiteral("Quintar Peak Meter");

// Window command identifiers the program answers. The meter's menu sends 1124 + the chosen
// item's position (1124 when nothing was chosen).
enum WindowCommand : quint32 {
    CmdMenuNothing = 1124,
    CmdShowSettings = 1125,
    CmdStayOnTop = 1126,
    CmdCloseFromMenu = 1128,
    CmdClose = 1131,
    CmdReload = 1132,
};

// The program's main window object and the owner of its state: the settings, the skin
// catalogue and current skin, the meter, the peak source and the 40 ms update timer. As a
// window it is the settings window, hidden most of the time: the installed skins with their
// previews, the display, position and transparency of the meter.
class TFmMainPM : public QWidget {
public:
    // Runs the start-up sequence (FormCreate). A step that fails shows its error and ends
    // the sequence there; the program keeps running without the later steps.
    TFmMainPM();
    ~TFmMainPM() override; // FormDestroy

    // Window commands from the meter's menu and from other programs.
    void HandleWindowCommand(quint32 command);
    // Ends the program: settings saved, companion notified. A save that fails is shown, and
    // the program keeps running.
    void actnCloseExecute();

    // Ends the program whatever the save gives, for a signal, the end of the session or a
    // quit from elsewhere: a save that fails goes to the error log. Only the first call acts.
    void EndSession();
    // The same at an exit the program did not choose (the display connection broke): saves
    // and notifies, as the process is going anyway.
    void EndAtExit();
    // Saves without ending (the session manager asks before a logout that may be cancelled).
    void SaveForSession();

    bool StartupCompleted() const { return startupCompleted_; }

    // Whether the controls hold choices not yet applied.
    bool HasChanges() const;

    // The meter's callbacks: a move of the meter window (its new top-left corner), a
    // right-click on it (the menu; `Handled` stays false), the middle button (nothing).
    void AudioMeterMove(int X, int Y);
    void AudioMeterContextMenu(TOSDImagesPro* Sender, QPoint MousePos, bool& Handled);
    void AudioMeterMouseDblClick(TOSDImagesPro* Sender, Qt::MouseButton Button,
                                 Qt::KeyboardModifiers Shift, int X, int Y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override; // FormClose
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override; // FormPaint

private:
    // Start-up, the meter and commands.
    void FormCreate();
    // One tick of TimerAudioMeter. While the peak source has nothing new to give, the timer
    // rests until the source wakes it; WakeMeter brings it back after anything else that
    // changes what the meter shows.
    void UpdateMeter();
    void WakeMeter();
    void SetMeterInterval(int ms);
    // Command 1132: settings, language and messages read again; a new skin or place shows
    // at once.
    void Reload();
    // The skin the meter shows: the current skin when it is installed; otherwise the first
    // one listed, with a line in the error log, until the user chooses one.
    void ChooseMeterSkin();
    bool SaveOrLog();
    void ShowError(const QString& message);
    void OpenLanguage();
    void TimerStayOnTopTimer();
    // Screens came, went or changed: the meter is placed again (on the primary screen while
    // its display is gone), and the open settings window lists the screens there are now.
    // Nothing is saved.
    void ScreensChanged();

    // The window's controls, their places and texts.
    void CreateControls();
    void CreateActions();
    void PlaceControls();
    void ScaleForDpi();
    LngOwner LanguageTable();

    // The actions' handlers; a checkable action's tick is already inverted when its
    // handler runs.
    void actnApplyExecute();
    void actnCancelExecute();
    void actnShowSettingsExecute();
    void actnStayOnTopExecute();

    // The settings window's handlers.
    void FormShow();
    void CBMeterInScreenCenterClick();
    void actnApplyUpdate();
    void LBMeterSkinsDblClick();
    void CBStartWithSessionClick(bool on);
    // Lists the screens again, keeping the chosen entry while its display is there.
    void RefreshScreenList();
    SettingsEdits Edits() const;
    TSkinInfo* SelectedSkin() const;
    void SelectSkin(int row);
    QString CloseQuestion() const;

    PeakMeterSettings settings_;
    std::unique_ptr<TSkinInfo> startSkin_; // the current skin while no listed one has its name
    TSkinInfo* CurrentSkin = nullptr;
    TSkinInfo* meterSkin_ = nullptr; // what the meter shows
    TSkinCatalogue catalogue_;
    std::unique_ptr<TOSDImagesPro> AudioMeter;
    std::unique_ptr<PeakLevelSource> peakSource_;
    LongBool MeterImagesLoaded = 0;
    std::unique_ptr<MeterUpdateCycle> cycle_;
    QTimer TimerAudioMeter;
    QTimer TimerStayOnTop;
    TLngINISupp FormLangRes1;
    bool ApplyInProgress = false;

    SkinListDelegate skinDelegate_; // before the list that paints with it
    // Controls, in the order the language file lists them.
    FramedPanel PMeterSkins;
    QListView LBMeterSkins;
    QLabel Image27;
    QLabel XiPanel4;
    QLabel LShowOnScreenNumber;
    ScreenList CBScreenList;
    QLabel LOSDTransparent;
    QSpinBox SEMeterTransparent;
    QLabel LPercent3;
    QCheckBox CBMeterInScreenCenter;
    QLabel LOSDLeft;
    QDoubleSpinBox SEMeterPosX;
    QLabel LPercent1;
    QLabel LOSDTop;
    QDoubleSpinBox SEMeterPosY;
    QLabel LPercent2;
    QLabel IBottom;
    QLabel ILogo;
    QLabel LBottomVersion;
    QPushButton SBApply;
    QPushButton SBClose;
    QCheckBox CBStartWithSession; // acts at once, outside Apply

    QAction actnApply;
    QAction actnCancel;
    QAction actnStayOnTop;
    QAction actnShowSettings;
    QAction actnClose;
    PeakMeterMenu PMPeakMeter;
    QPixmap PngILMenu16;
    QPixmap PngILMenu24;

    QHash<QString, QPointer<QMessageBox>> errorBoxes_; // one open box per message
    bool ReallyClosing = false;
    bool ended_ = false;
    bool startupCompleted_ = false;
    ScreenWatch screens_;
};

} // namespace quintar
