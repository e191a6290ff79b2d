#include "FmMainPM.h"

#include "AppVersion.h"
#include "CompanionNotice.h"
#include "Error.h"
#include "ErrorLog.h"
#include "Locations.h"
#include "TrimWorkingSet.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>

namespace quintar {
namespace {

constexpr int MeterUpdateIntervalMs = 40;
// How often a missing skin document is looked for: nothing can be shown until it is there.
constexpr int MissingDocumentIntervalMs = 1000;
// How often the meter's stay-on-top choice is applied again.
constexpr int StayOnTopIntervalMs = 10000;

} // namespace

TFmMainPM::TFmMainPM()
    : startSkin_(std::make_unique<TSkinInfo>()), CurrentSkin(startSkin_.get()),
      meterSkin_(CurrentSkin), FormLangRes1(this),
      skinDelegate_(catalogue_, settings_, CurrentSkin), CBScreenList(settings_), actnApply(this),
      actnCancel(this), actnStayOnTop(this), actnShowSettings(this), actnClose(this),
      PMPeakMeter(&actnShowSettings, &actnStayOnTop, &actnClose),
      screens_([this] { ScreensChanged(); }) {
    CreateControls();

    // How the window's language file is used; the file name comes from the settings.
    FormLangRes1.SetFileName(QStringLiteral("Russian.lng"));
    FormLangRes1.SetSaveToFile(false);
    FormLangRes1.SetAutoCreate(true);
    FormLangRes1.SetIgnoreControls({"LBMeterSkins", "LBottomVersion", "CBScreenList", "SBClose",
                                    "SBApply", "actnShowSettings"});
    FormLangRes1.SetIgnoreEmptyString(true);
    FormLangRes1.SetStringProperties({"Caption", "Hint"});
    FormLangRes1.SetStringsProperties({"Tabs", "Items", "TitleCaptions", "Columns"});
    FormLangRes1.SetOwnerTable(LanguageTable());

    TimerAudioMeter.setInterval(MeterUpdateIntervalMs);
    // The ticks keep their phase to the sound server's peak windows, which end every 40 ms
    // too: a coarse timer's slack would let them drift across each other, and the meter
    // would stutter.
    TimerAudioMeter.setTimerType(Qt::PreciseTimer);
    QObject::connect(&TimerAudioMeter, &QTimer::timeout, this, [this] { UpdateMeter(); });
    TimerStayOnTop.setInterval(StayOnTopIntervalMs);
    QObject::connect(&TimerStayOnTop, &QTimer::timeout, this, [this] { TimerStayOnTopTimer(); });
    FormCreate();
}

TFmMainPM::~TFmMainPM() {
    TimerAudioMeter.stop();
    TimerStayOnTop.stop();
    try {
        SaveSettings(settings_, *CurrentSkin);
    } catch (const std::exception&) {
        // The program is ending; the close already reported a failed save.
    }
    cycle_.reset();
    AudioMeter.reset();
    peakSource_.reset();
}

void TFmMainPM::ShowError(const QString& message) {
    // The toolkit's standard error box; it does not hold up the program. The same failure
    // again, while its box is still open, brings that box forward instead of another.
    if (QMessageBox* open = errorBoxes_.value(message)) {
        open->raise();
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Critical, ApplicationTitle, message, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    errorBoxes_.insert(message, box);
    QObject::connect(box, &QObject::destroyed, this,
                     [this, message] { errorBoxes_.remove(message); });
    box->show();
}

void TFmMainPM::OpenLanguage() {
    FormLangRes1.SetFileName(settings_.LangFileName);
    try {
        FormLangRes1.Open();
    } catch (...) {
        PlaceControls(); // what the read pass set before the failure still fits
        throw;
    }
    PlaceControls();
}

void TFmMainPM::FormCreate() {
    try {
        ScaleForDpi();
        AudioMeter = std::make_unique<TOSDImagesPro>();
        AudioMeter->SetOnMove([this](int x, int y) { AudioMeterMove(x, y); });
        AudioMeter->SetOnMouseDblClick(
            [this](TOSDImagesPro* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                   int x, int y) { AudioMeterMouseDblClick(sender, button, shift, x, y); });
        AudioMeter->SetPopupMenu(&PMPeakMeter);
        AudioMeter->SetOnContextPopup([this](TOSDImagesPro* sender, QPoint at, bool& handled) {
            AudioMeterContextMenu(sender, at, handled);
        });
        AudioMeter->Start();
        LoadSettings(settings_, *CurrentSkin);
        ScanMeterSkins(catalogue_, CurrentSkin, ProgramFolder());
        ChooseMeterSkin();
        actnStayOnTop.setChecked(settings_.StayOnTop);
        TimerStayOnTop.start();
        peakSource_ = CreatePeakLevelSource();
        peakSource_->Open();
        cycle_ = std::make_unique<MeterUpdateCycle>(peakSource_.get(), *AudioMeter, settings_,
                                                    meterSkin_, MeterImagesLoaded);
        OpenLanguage();
        LoadMessageStrings(settings_.LangFileName, settings_.MessageStrings);
        LBottomVersion.setText(QStringLiteral("version ") + GetAppVersion());
        LBottomVersion.adjustSize();
        TimerAudioMeter.start();
        // The first tick at once rather than an interval later: it sets the sound server's
        // handshake going on the event loop, and the meter shows as soon as there is a reading.
        QTimer::singleShot(0, this, [this] { UpdateMeter(); });
        startupCompleted_ = true;
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

void TFmMainPM::ChooseMeterSkin() {
    TSkinInfo* shown = CurrentSkin;
    if (catalogue_.IndexOf(CurrentSkin) < 0) {
        // A stored name that names no installed skin stays stored until the user picks one;
        // meanwhile the meter shows the first skin rather than nothing.
        if (catalogue_.Count() > 0) {
            shown = catalogue_.Info(0);
            AddToErrorLog(QStringLiteral("Error ScanMeterSkins: No meter skin named \"%1\" is "
                                         "installed; the meter shows \"%2\"")
                              .arg(CurrentSkin->Name, shown->Name));
        } else {
            AddToErrorLog(QStringLiteral("Error ScanMeterSkins: No meter skins are installed in "
                                         "\"%1\", so the meter cannot be shown")
                              .arg(ProgramFolder() + QStringLiteral("Meter Skins")));
        }
    }
    if (shown != meterSkin_) {
        meterSkin_ = shown;
        MeterImagesLoaded = 0;
    }
}

void TFmMainPM::UpdateMeter() {
    if (!cycle_)
        return;
    const MeterTick tick = cycle_->ShowAudioMeterInfo();
    if (tick == MeterTick::NoDocument) {
        SetMeterInterval(MissingDocumentIntervalMs);
        return;
    }
    SetMeterInterval(MeterUpdateIntervalMs);
    // No sound server, or a sleeping device whose silence the meter now shows: every tick
    // would be the same until the source has news, so the timer waits for it.
    if (tick != MeterTick::CutShort && peakSource_ && peakSource_->Quiet()) {
        TimerAudioMeter.stop();
        // Woken, the meter ticks at once rather than a whole interval later (from the event
        // loop: the source wakes it from inside its own work).
        peakSource_->WakeWhenActive([this] {
            TimerAudioMeter.start();
            QTimer::singleShot(0, this, [this] { UpdateMeter(); });
        });
    }
}

void TFmMainPM::SetMeterInterval(int ms) {
    if (TimerAudioMeter.interval() != ms)
        TimerAudioMeter.setInterval(ms);
}

void TFmMainPM::WakeMeter() {
    if (!cycle_)
        return;
    SetMeterInterval(MeterUpdateIntervalMs);
    if (!TimerAudioMeter.isActive())
        TimerAudioMeter.start();
}

void TFmMainPM::Reload() {
    const PeakMeterSettings before = settings_;
    TSkinInfo stored;
    LoadSettings(settings_, stored);
    // Another program may have chosen another skin: the meter takes it, keeping the
    // installed skins' records as they are.
    if (stored.Name != CurrentSkin->Name) {
        if (TSkinInfo* listed = catalogue_.Find(stored.Name)) {
            CurrentSkin = listed;
        } else {
            startSkin_->Name = stored.Name;
            startSkin_->FullPath.clear();
            CurrentSkin = startSkin_.get();
        }
        ChooseMeterSkin();
    }
    if (AudioMeter &&
        (settings_.InScreenCenter != before.InScreenCenter ||
         settings_.PositionX != before.PositionX || settings_.PositionY != before.PositionY ||
         settings_.MonitorIndex != before.MonitorIndex))
        AudioMeter->FUpdateWindowPosition = LongTrue;
    OpenLanguage();
    LoadMessageStrings(settings_.LangFileName, settings_.MessageStrings);
    WakeMeter();
    actnApplyUpdate(); // the controls stay as they are, the settings they compare with changed
}

void TFmMainPM::HandleWindowCommand(quint32 command) {
    try {
        switch (command & 0xFFFF) {
        case CmdShowSettings:
            actnShowSettings.trigger();
            break;
        case CmdStayOnTop:
            actnStayOnTop.trigger();
            break;
        case CmdCloseFromMenu:
        case CmdClose:
            actnClose.trigger();
            break;
        case CmdReload:
            Reload();
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

void TFmMainPM::actnCloseExecute() {
    ReallyClosing = true;
    close();
}

bool TFmMainPM::SaveOrLog() {
    try {
        SaveSettings(settings_, *CurrentSkin);
        return true;
    } catch (const std::exception& e) {
        AddToErrorLog(QStringLiteral("Error SaveSettings: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

void TFmMainPM::EndSession() {
    if (ended_)
        return;
    ended_ = true;
    ReallyClosing = true;
    TimerAudioMeter.stop();
    SaveOrLog();
    NotifyCompanion();
    TrimWorkingSet();
    QApplication::quit();
}

void TFmMainPM::EndAtExit() {
    if (ended_)
        return;
    ended_ = true;
    TimerAudioMeter.stop();
    SaveOrLog();
    NotifyCompanion();
}

void TFmMainPM::SaveForSession() {
    if (!ended_)
        SaveOrLog();
}

void TFmMainPM::closeEvent(QCloseEvent* event) {
    // The program is ending: the toolkit's quit asks every open window to close, and one
    // that refused would cancel the quit.
    if (ended_) {
        event->accept();
        return;
    }
    if (ReallyClosing) {
        try {
            SaveSettings(settings_, *CurrentSkin);
        } catch (const std::exception& e) {
            event->ignore(); // the program keeps running; the user has been told why
            ShowError(QString::fromUtf8(e.what()));
            TrimWorkingSet();
            return;
        }
        ended_ = true;
        NotifyCompanion();
        event->accept();
        TrimWorkingSet();
        QApplication::quit();
        return;
    }
    event->ignore();
    hide();
    TrimWorkingSet();
}

} // namespace quintar
