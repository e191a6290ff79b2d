#pragma once

#include "LngINISupp.h"
#include "MeterUpdate.h"
#include "OSDImagesPro.h"
#include "PeakLevelSource.h"
#include "Settings.h"
#include "SkinCatalogue.h"
#include "SkinInfo.h"

#include <QAction>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

class QMessageBox;

namespace quintar {

// The application's title, as message boxes show it. (Qt's application display name would
// also be appended to every window title, the meter's included.)
inline const QString ApplicationTitle = QStringLiteral("Quintar Peak Meter");

// Window command identifiers the program answers.
enum WindowCommand : quint32 {
    CmdShowSettings = 1125,
    CmdStayOnTop = 1126,
    CmdCloseFromMenu = 1128,
    CmdClose = 1131,
    CmdReload = 1132,
};

// The program's main window object, hidden most of the time, and the owner of its state:
// the settings, the skin catalogue and current skin, the meter, the peak source and the
// 40 ms update timer.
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

protected:
    void closeEvent(QCloseEvent* event) override; // FormClose

private:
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
    LngOwner LanguageTable();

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
    TLngINISupp FormLangRes1;
    QAction actnStayOnTop;
    QLabel LBottomVersion;
    QHash<QString, QPointer<QMessageBox>> errorBoxes_; // one open box per message
    bool ReallyClosing = false;
    bool ended_ = false;
    bool startupCompleted_ = false;
};

} // namespace quintar
