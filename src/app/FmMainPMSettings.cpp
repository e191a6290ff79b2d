// The settings window at work: loading the controls when it is shown, telling applied from
// unapplied choices, Apply, Close and the skin list's double-click.

#include "FmMainPM.h"

#include "Autostart.h"
#include "ErrorLog.h"
#include "TrimWorkingSet.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace quintar {
namespace {

bool HasCyrillic(const QString& text) {
    for (QChar c : text) {
        if (c.script() == QChar::Script_Cyrillic)
            return true;
    }
    return false;
}

} // namespace

void TFmMainPM::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return; // the window manager showing it again after a minimise: nothing to reload
    FormShow();
    // Centred on the primary screen each time it opens.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TFmMainPM::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), ColorFromBGR(settings_.COLOR_BACKGROUND));
}

void TFmMainPM::FormShow() {
    CBMeterInScreenCenter.setChecked(settings_.InScreenCenter);
    CBMeterInScreenCenterClick();
    SEMeterPosX.setValue(settings_.PositionX);
    SEMeterPosY.setValue(settings_.PositionY);
    SEMeterTransparent.setValue(settings_.MeterTransparent);
    actnStayOnTop.setChecked(settings_.StayOnTop);
    CBStartWithSession.setChecked(AutostartEnabled());
    CBScreenList.Rebuild();
    // An index past the list (a display that is gone) selects nothing.
    CBScreenList.setCurrentIndex(
        settings_.MonitorIndex < CBScreenList.count() ? std::max(settings_.MonitorIndex, -1) : -1);
    if (CurrentSkin->Name.isEmpty()) {
        if (catalogue_.Count() > 0) {
            SelectSkin(0);
            CurrentSkin = catalogue_.Info(0);
            ChooseMeterSkin();
        }
    } else {
        int row = -1;
        for (int i = 0; i < catalogue_.Count() && row < 0; ++i) {
            if (catalogue_.Text(i).compare(CurrentSkin->Name, Qt::CaseInsensitive) == 0)
                row = i;
        }
        SelectSkin(row);
    }
    actnApplyUpdate();
}

void TFmMainPM::RefreshScreenList() {
    const int chosen = CBScreenList.currentIndex();
    CBScreenList.Rebuild();
    // A display that came back is selected again when it is the applied one.
    const int entry = chosen >= 0 && chosen < CBScreenList.count() ? chosen
                      : settings_.MonitorIndex < CBScreenList.count()
                          ? std::max(settings_.MonitorIndex, -1)
                          : -1;
    CBScreenList.setCurrentIndex(entry);
    actnApplyUpdate();
}

void TFmMainPM::SelectSkin(int row) {
    QItemSelectionModel* selection = LBMeterSkins.selectionModel();
    if (row < 0) {
        selection->clear();
        return;
    }
    const QModelIndex index = catalogue_.index(row);
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    LBMeterSkins.scrollTo(index);
}

TSkinInfo* TFmMainPM::SelectedSkin() const {
    const QModelIndexList rows = LBMeterSkins.selectionModel()->selectedRows();
    if (rows.isEmpty())
        return nullptr;
    return catalogue_.Info(rows.front().row());
}

void TFmMainPM::CBMeterInScreenCenterClick() {
    const bool exact = !CBMeterInScreenCenter.isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{&SEMeterPosY, &SEMeterPosX, &LOSDLeft,
                                                            &LOSDTop, &LPercent1, &LPercent2})
        control->setEnabled(exact);
}

SettingsEdits TFmMainPM::Edits() const {
    SettingsEdits edits;
    if (const TSkinInfo* selected = SelectedSkin())
        edits.skin = catalogue_.Text(catalogue_.IndexOf(selected));
    edits.inScreenCenter = CBMeterInScreenCenter.isChecked();
    edits.transparent = SEMeterTransparent.value();
    edits.monitorIndex = CBScreenList.currentIndex();
    edits.positionX = SEMeterPosX.value();
    edits.positionY = SEMeterPosY.value();
    edits.stayOnTop = actnStayOnTop.isChecked();
    return edits;
}

bool TFmMainPM::HasChanges() const {
    return quintar::HasChanges(Edits(), settings_, CurrentSkin->Name);
}

void TFmMainPM::actnApplyUpdate() {
    actnApply.setEnabled(HasChanges());
}

void TFmMainPM::actnApplyExecute() {
    if (ApplyInProgress)
        return;
    ApplyInProgress = true;
    TimerAudioMeter.stop();
    // The meter runs again whatever happens below, and sooner than a tick later.
    struct Finish {
        TFmMainPM* form;
        ~Finish() {
            form->ApplyInProgress = false;
            form->WakeMeter();
        }
    } finish{this};

    MeterImagesLoaded = 0;
    if (TSkinInfo* selected = SelectedSkin())
        CurrentSkin = selected;
    ChooseMeterSkin();
    settings_.InScreenCenter = CBMeterInScreenCenter.isChecked();
    settings_.PositionX = SEMeterPosX.value();
    settings_.PositionY = SEMeterPosY.value();
    settings_.MeterTransparent = static_cast<quint8>(SEMeterTransparent.value() & 0xFF);
    if (AudioMeter)
        AudioMeter->FUpdateWindowPosition = LongTrue;
    settings_.MonitorIndex = CBScreenList.currentIndex();
    LBMeterSkins.viewport()->update(); // the current skin's entry turns bold
    CBScreenList.update();
    actnApplyUpdate();
}

QString TFmMainPM::CloseQuestion() const {
    constexpr int QuestionPosition = 19;
    if (settings_.MessageStrings.size() > QuestionPosition)
        return settings_.MessageStrings.at(QuestionPosition);
    // The language file has no question: one in the language the window shows.
    if (HasCyrillic(windowTitle()))
        return QStringLiteral("Настройки изменены, но не применены. Применить изменения?");
    return QStringLiteral("The settings have changed but are not applied yet. Apply the changes?");
}

void TFmMainPM::actnCancelExecute() {
    if (HasChanges()) {
        QMessageBox box(QMessageBox::Question, ApplicationTitle, CloseQuestion(),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        const int answer = box.exec();
        if (ended_)
            return; // the program ended while the question was open
        if (answer == QMessageBox::Yes) {
            actnApplyExecute();
            close();
        } else if (answer == QMessageBox::No) {
            close();
        }
    } else {
        close();
    }
    TrimWorkingSet();
}

void TFmMainPM::LBMeterSkinsDblClick() {
    if (TSkinInfo* selected = SelectedSkin())
        CurrentSkin = selected;
    MeterImagesLoaded = 0;
    ChooseMeterSkin();
    LBMeterSkins.viewport()->update();
    WakeMeter();
    actnApplyUpdate();
    try {
        WriteIniString(ConfigFilePath(), QStringLiteral("PeakMeter"), QStringLiteral("SkinName"),
                       CurrentSkin->Name);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

void TFmMainPM::CBStartWithSessionClick(bool on) {
    try {
        SetAutostart(on, QCoreApplication::applicationFilePath());
    } catch (const std::exception& e) {
        CBStartWithSession.setChecked(AutostartEnabled()); // the tick tells what is
        ShowError(QString::fromUtf8(e.what()));
    }
}

bool TFmMainPM::eventFilter(QObject* watched, QEvent* event) {
    // The event's type first: while the list is being destroyed its viewport still sends
    // events here, and the list can no longer be asked for its viewport.
    if (event->type() == QEvent::MouseButtonDblClick && watched == LBMeterSkins.viewport() &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The first click of the two has selected the entry under the pointer.
        LBMeterSkinsDblClick();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quintar
