#include "FmMainPM.h"

#include "AppVersion.h"
#include "CompanionNotice.h"
#include "Error.h"
#include "Locations.h"
#include "TrimWorkingSet.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>

namespace quintar {
namespace {

constexpr int MeterUpdateIntervalMs = 40;

} // namespace

TFmMainPM::TFmMainPM()
    : startSkin_(std::make_unique<TSkinInfo>()), CurrentSkin(startSkin_.get()), FormLangRes1(this),
      LBottomVersion(this) {
    setObjectName(QStringLiteral("FmMainPM"));
    setWindowTitle(QStringLiteral("Quintar Peak Meter - Настройки"));
    LBottomVersion.setObjectName(QStringLiteral("LBottomVersion"));
    actnStayOnTop.setObjectName(QStringLiteral("actnStayOnTop"));
    actnStayOnTop.setCheckable(true);
    actnStayOnTop.setText(QStringLiteral("По верх всех окон"));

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
    QObject::connect(&TimerAudioMeter, &QTimer::timeout, this, [this] { UpdateMeter(); });
    FormCreate();
}

TFmMainPM::~TFmMainPM() {
    TimerAudioMeter.stop();
    try {
        SaveSettings(settings_, *CurrentSkin);
    } catch (const std::exception&) {
        // The program is ending; the close already reported a failed save.
    }
    cycle_.reset();
    AudioMeter.reset();
    peakSource_.reset();
}

LngOwner TFmMainPM::LanguageTable() {
    LngOwner owner = BindWindow(this);
    owner.components.append(BindComponent(&LBottomVersion));
    owner.components.append(BindComponent(&actnStayOnTop));
    return owner;
}

void TFmMainPM::ShowError(const QString& message) {
    // The toolkit's standard error box; it does not hold up the program.
    auto* box = new QMessageBox(QMessageBox::Critical, ApplicationTitle, message, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

void TFmMainPM::OpenLanguage() {
    FormLangRes1.SetFileName(settings_.LangFileName);
    FormLangRes1.Open();
}

void TFmMainPM::FormCreate() {
    try {
        AudioMeter = std::make_unique<TOSDImagesPro>();
        AudioMeter->Start();
        LoadSettings(settings_, *CurrentSkin);
        ScanMeterSkins(catalogue_, CurrentSkin, ProgramFolder());
        actnStayOnTop.setChecked(settings_.StayOnTop);
        peakSource_ = CreatePeakLevelSource();
        peakSource_->Open();
        cycle_ = std::make_unique<MeterUpdateCycle>(peakSource_.get(), *AudioMeter, settings_,
                                                    CurrentSkin, MeterImagesLoaded);
        OpenLanguage();
        LoadMessageStrings(settings_.LangFileName, settings_.MessageStrings);
        LBottomVersion.setText(QStringLiteral("version ") + GetAppVersion());
        TimerAudioMeter.start();
        startupCompleted_ = true;
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

void TFmMainPM::UpdateMeter() {
    if (!cycle_)
        return;
    const MeterTick tick = cycle_->ShowAudioMeterInfo();
    // No sound server, or a sleeping device whose silence the meter now shows: every tick
    // would be the same until the source has news, so the timer waits for it.
    if (tick != MeterTick::CutShort && peakSource_ && peakSource_->Quiet()) {
        TimerAudioMeter.stop();
        peakSource_->WakeWhenActive([this] { TimerAudioMeter.start(); });
    }
}

void TFmMainPM::WakeMeter() {
    if (cycle_ && !TimerAudioMeter.isActive())
        TimerAudioMeter.start();
}

void TFmMainPM::HandleWindowCommand(quint32 command) {
    try {
        switch (command & 0xFFFF) {
        case CmdCloseFromMenu:
        case CmdClose:
            actnCloseExecute();
            break;
        case CmdReload:
            LoadSettings(settings_, *CurrentSkin);
            OpenLanguage();
            LoadMessageStrings(settings_.LangFileName, settings_.MessageStrings);
            WakeMeter();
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

void TFmMainPM::closeEvent(QCloseEvent* event) {
    if (ReallyClosing) {
        try {
            SaveSettings(settings_, *CurrentSkin);
        } catch (const std::exception& e) {
            event->ignore(); // the program keeps running; the user has been told why
            ShowError(QString::fromUtf8(e.what()));
            TrimWorkingSet();
            return;
        }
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
