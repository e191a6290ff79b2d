// The settings window's controls: their places, fonts and texts, and the table through which
// the language file reaches them.

#include "FmMainPM.h"

#include <QApplication>
#include <QIcon>
#include <QKeySequence>
#include <cmath>

namespace quintar {
namespace {

// Places are given at 96 dots per inch.
constexpr int ClientWidth = 498;
// With ClientWidth, the client size before scaling; PlaceControls also hangs the 40-pixel bottom
// band from it, at 418 − 40 = 378.
constexpr int ClientHeight = 418;

// One icon that holds every size of the logo from 16 to 256 pixels, so the toolkit can pick the
// nearest size for each place it shows the icon.
QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/ui/logo%1.png").arg(size), QSize(size, size));
    return icon;
}

// The file name is built from `name` with the size appended: "apply" gives apply16.png and
// apply32.png.
QIcon ButtonIcon(const QString& name) {
    QIcon icon;
    for (const int size : {16, 32})
        icon.addFile(QStringLiteral(":/ui/%1%2.png").arg(name).arg(size), QSize(size, size));
    return icon;
}

// A button that shows an action's text and enabled state and runs it when clicked.
void BindButton(QPushButton& button, QAction& action) {
    // Each connection below uses one of the pair as sender and the other as context, so it is
    // dropped as soon as either one is destroyed, before the captured references could be used.
    const auto follow = [&button, &action] {
        button.setText(action.text());
        button.setEnabled(action.isEnabled());
    };
    // The state is copied once here, because changed only fires on later changes to the action.
    follow();
    QObject::connect(&action, &QAction::changed, &button, follow);
    // A click runs the action through trigger(), the same path its keyboard shortcut takes, and so
    // it reaches the slots connected in CreateActions.
    QObject::connect(&button, &QPushButton::clicked, &action, [&action] { action.trigger(); });
}

// Point sizes are at 72 per inch, so at 96 dots per inch 8 points is 8 × 96 / 72 ≈ 10.7 pixels;
// setPointSizeF keeps fractional sizes such as 6.75.
QFont WindowFont(qreal points) {
    // fontconfig stands in another face where Tahoma is missing; the name stays Tahoma.
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(points);
    return font;
}

} // namespace

// Builds the window in a fixed order: names and parents, then the setup of each control, then
// CreateActions before BindButton so that the buttons copy the actions' texts, then the signal
// connections, and PlaceControls last because it sizes the labels from the texts set here.
void TFmMainPM::CreateControls() {
    setObjectName(QStringLiteral("FmMainPM"));
    setWindowTitle(QStringLiteral("Quintar Peak Meter - Настройки"));
    // Only the title, system menu and close button are requested, with no minimise or maximise
    // hint; PlaceControls also fixes the size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // Children without a font of their own inherit this one.
    setFont(WindowFont(8));
    const QIcon icon = ProgramIcon();
    setWindowIcon(icon);
    // It is also the application's default icon, so windows without an icon of their own, such as
    // the question in actnCancelExecute, show it too.
    QApplication::setWindowIcon(icon);
    // Kept for the meter's menu: AudioMeterContextMenu hands both pixmaps to BuildMenuBitmaps.
    PngILMenu16 = QPixmap(QStringLiteral(":/ui/logo16.png"));
    PngILMenu24 = QPixmap(QStringLiteral(":/ui/logo24.png"));

    const auto name = [](QObject& o, const char* n) { o.setObjectName(QLatin1String(n)); };
    name(PMeterSkins, "PMeterSkins");
    name(LBMeterSkins, "LBMeterSkins");
    name(Image27, "Image27");
    name(XiPanel4, "XiPanel4");
    name(LShowOnScreenNumber, "LShowOnScreenNumber");
    name(CBScreenList, "CBScreenList");
    name(LOSDTransparent, "LOSDTransparent");
    name(SEMeterTransparent, "SEMeterTransparent");
    name(LPercent3, "LPercent3");
    name(CBMeterInScreenCenter, "CBMeterInScreenCenter");
    name(LOSDLeft, "LOSDLeft");
    name(SEMeterPosX, "SEMeterPosX");
    name(LPercent1, "LPercent1");
    name(LOSDTop, "LOSDTop");
    name(SEMeterPosY, "SEMeterPosY");
    name(LPercent2, "LPercent2");
    name(IBottom, "IBottom");
    name(ILogo, "ILogo");
    name(LBottomVersion, "LBottomVersion");
    name(SBApply, "SBApply");
    name(SBClose, "SBClose");
    name(CBStartWithSession, "CBStartWithSession");

    // LBMeterSkins is left out of this list because SetContent below gives it the panel as its
    // parent.
    for (QWidget* child : std::initializer_list<QWidget*>{&PMeterSkins,
                                                          &Image27,
                                                          &XiPanel4,
                                                          &LShowOnScreenNumber,
                                                          &CBScreenList,
                                                          &LOSDTransparent,
                                                          &SEMeterTransparent,
                                                          &LPercent3,
                                                          &CBMeterInScreenCenter,
                                                          &LOSDLeft,
                                                          &SEMeterPosX,
                                                          &LPercent1,
                                                          &LOSDTop,
                                                          &SEMeterPosY,
                                                          &LPercent2,
                                                          &IBottom,
                                                          &ILogo,
                                                          &LBottomVersion,
                                                          &SBApply,
                                                          &SBClose,
                                                          &CBStartWithSession})
        child->setParent(this);

    PMeterSkins.SetContent(&LBMeterSkins);
    LBMeterSkins.setFrameShape(QFrame::NoFrame);
    // The view creates a new selection model when it is given a model, so the currentChanged
    // connection further down has to come after this line.
    LBMeterSkins.setModel(&catalogue_);
    // The delegate draws the rows; ScaleForDpi sets their height through it.
    LBMeterSkins.setItemDelegate(&skinDelegate_);
    LBMeterSkins.setUniformItemSizes(true); // only the visible rows are measured and painted
    LBMeterSkins.setSelectionMode(QAbstractItemView::SingleSelection);
    LBMeterSkins.setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each scroll step moves by whole rows.
    LBMeterSkins.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // A right-click emits customContextMenuRequested, which is connected below to the meter's
    // menu.
    LBMeterSkins.setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse events reach the viewport, not the list itself, so the filter goes there; eventFilter
    // turns a left double-click into LBMeterSkinsDblClick.
    LBMeterSkins.viewport()->installEventFilter(this);

    Image27.setPixmap(QPixmap(QStringLiteral(":/ui/band.png")));
    Image27.setScaledContents(true);
    XiPanel4.setText(QStringLiteral("Позиция на экране"));
    XiPanel4.setAlignment(Qt::AlignCenter);
    XiPanel4.setFont(WindowFont(12)); // 16 pixels at 96 dots per inch
    LShowOnScreenNumber.setText(QStringLiteral("Выводить на монитор"));
    LOSDTransparent.setText(QStringLiteral("Прозрачность:"));
    // At most 90, which also keeps the value within the one byte that actnApplyExecute stores.
    SEMeterTransparent.setRange(0, 90);
    SEMeterTransparent.setAlignment(Qt::AlignRight);
    LPercent3.setText(QStringLiteral("%"));
    CBMeterInScreenCenter.setText(QStringLiteral("В центре экрана"));
    LOSDLeft.setText(QStringLiteral("По горизонтали"));
    LOSDTop.setText(QStringLiteral("По вертикали"));
    for (QDoubleSpinBox* field : {&SEMeterPosX, &SEMeterPosY}) {
        field->setDecimals(1); // keeps its value to one decimal too
        // Positions are the meter's centre as a percentage of its placement area, as
        // AudioMeterMove computes them, so 50 and 50 puts it in the middle.
        field->setRange(0, 100);
        field->setSingleStep(1);
        field->setAlignment(Qt::AlignRight);
    }
    LPercent1.setText(QStringLiteral("%"));
    LPercent2.setText(QStringLiteral("%"));
    IBottom.setPixmap(QPixmap(QStringLiteral(":/ui/bottom.png")));
    IBottom.setScaledContents(true);
    ILogo.setPixmap(QPixmap(QStringLiteral(":/ui/logo24.png")));
    ILogo.setAlignment(Qt::AlignCenter);
    LBottomVersion.setFont(WindowFont(6.75)); // 9 pixels at 96 dots per inch
    QPalette grey = LBottomVersion.palette();
    grey.setColor(QPalette::WindowText, QColor(0xAA, 0xAA, 0xAA));
    LBottomVersion.setPalette(grey);
    SBApply.setIcon(ButtonIcon(QStringLiteral("apply")));
    SBClose.setIcon(ButtonIcon(QStringLiteral("close")));
    CBStartWithSession.setText(QStringLiteral("Запускать вместе с сеансом"));
    // Neither button is auto-default: Return and Enter belong to actnApply's shortcuts.
    SBApply.setAutoDefault(false);
    SBClose.setAutoDefault(false);

    // Must come before BindButton, which copies each action's text and enabled state at once.
    CreateActions();
    BindButton(SBApply, actnApply);
    BindButton(SBClose, actnCancel);

    // The tick first enables or disables the position fields and then Apply is checked again;
    // toggled also fires when FormShow sets the tick, unlike the clicked signal used for
    // CBStartWithSession.
    QObject::connect(&CBMeterInScreenCenter, &QCheckBox::toggled, this, [this] {
        CBMeterInScreenCenterClick();
        actnApplyUpdate();
    });
    // Each edit only checks Apply again: nothing reaches the settings before actnApplyExecute.
    QObject::connect(&SEMeterTransparent, &QSpinBox::valueChanged, this,
                     [this] { actnApplyUpdate(); });
    QObject::connect(&SEMeterPosX, &QDoubleSpinBox::valueChanged, this,
                     [this] { actnApplyUpdate(); });
    QObject::connect(&SEMeterPosY, &QDoubleSpinBox::valueChanged, this,
                     [this] { actnApplyUpdate(); });
    QObject::connect(&CBScreenList, &QComboBox::currentIndexChanged, this,
                     [this] { actnApplyUpdate(); });
    // Moving the current row in the skin list counts as an edit in the same way.
    QObject::connect(LBMeterSkins.selectionModel(), &QItemSelectionModel::currentChanged, this,
                     [this] { actnApplyUpdate(); });
    // Only a click acts: the window sets the tick itself when it opens.
    QObject::connect(&CBStartWithSession, &QCheckBox::clicked, this,
                     [this](bool on) { CBStartWithSessionClick(on); });
    // The position arrives in viewport coordinates and is mapped to the screen for popup.
    QObject::connect(&LBMeterSkins, &QWidget::customContextMenuRequested, this,
                     [this](QPoint at) { PMPeakMeter.popup(LBMeterSkins.mapToGlobal(at)); });

    // Placed after all the texts are set, since placeLabel sizes each label to its text.
    PlaceControls();
}

void TFmMainPM::CreateActions() {
    const auto name = [](QObject& o, const char* n) { o.setObjectName(QLatin1String(n)); };
    name(actnApply, "actnApply");
    name(actnCancel, "actnCancel");
    name(actnStayOnTop, "actnStayOnTop");
    name(actnShowSettings, "actnShowSettings");
    name(actnClose, "actnClose");

    actnApply.setText(QStringLiteral("Применить"));
    // Both Return and the keypad's Enter apply.
    actnApply.setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    actnCancel.setText(QStringLiteral("Закрыть"));
    // Escape goes through actnCancelExecute, which may first ask whether to apply.
    actnCancel.setShortcut(QKeySequence(Qt::Key_Escape));
    actnStayOnTop.setText(QStringLiteral("По верх всех окон"));
    // Checkable: by the time actnStayOnTopExecute reads isChecked, the trigger has already toggled
    // the state.
    actnStayOnTop.setCheckable(true);
    actnShowSettings.setText(QStringLiteral("Quintar Peak Meter"));
    actnClose.setText(QStringLiteral("Закрыть"));
    // The shortcuts act while the window has the focus.
    addAction(&actnApply);
    addAction(&actnCancel);

    // Each action's triggered signal runs the matching Execute method; the window is the context,
    // so the connections end with it.
    QObject::connect(&actnApply, &QAction::triggered, this, [this] { actnApplyExecute(); });
    QObject::connect(&actnCancel, &QAction::triggered, this, [this] { actnCancelExecute(); });
    QObject::connect(&actnStayOnTop, &QAction::triggered, this, [this] { actnStayOnTopExecute(); });
    QObject::connect(&actnShowSettings, &QAction::triggered, this,
                     [this] { actnShowSettingsExecute(); });
    QObject::connect(&actnClose, &QAction::triggered, this, [this] { actnCloseExecute(); });
}

void TFmMainPM::PlaceControls() {
    // Scaled from 96 dots per inch to the screen's; the toolkit's own device pixel ratio
    // comes on top of that where the desktop scales whole screens.
    const double scale = logicalDpiY() / 96.0;
    // Each value is rounded on its own, halves away from zero: at 120 dots per inch the scale is
    // 1.25, SBApply's left edge 304 becomes 380, its width 90 becomes lround(112.5) = 113, and the
    // client height 418 becomes 523.
    const auto s = [scale](int v) { return int(std::lround(v * scale)); };
    const auto place = [&s](QWidget& w, int left, int top, int width, int height) {
        w.setGeometry(s(left), s(top), s(width), s(height));
    };
    // Labels take the size of their text (placed again after the language file and the
    // version have set theirs).
    const auto placeLabel = [&s](QLabel& l, int left, int top) {
        l.move(s(left), s(top));
        l.adjustSize();
    };
    // Fixed, so the user cannot resize a window whose controls have absolute places.
    setFixedSize(s(ClientWidth), s(ClientHeight));
    place(PMeterSkins, 6, 8, 484, 218);
    // Reaches one pixel past both sides of the 498-pixel client width.
    place(Image27, -1, 232, 500, 34);
    // The title overlaps the band, from 229 to 254 against the band's 232 to 266, and so it has to
    // stand in front of it.
    place(XiPanel4, 12, 229, 483, 25);
    placeLabel(LShowOnScreenNumber, 6, 259);
    place(CBScreenList, 230, 255, 260, 21);
    placeLabel(LOSDTransparent, 6, 285);
    place(SEMeterTransparent, 230, 281, 54, 21);
    placeLabel(LPercent3, 288, 285);
    place(CBMeterInScreenCenter, 6, 306, 483, 17);
    placeLabel(LOSDLeft, 6, 330);
    place(SEMeterPosX, 230, 326, 54, 21);
    placeLabel(LPercent1, 288, 330);
    placeLabel(LOSDTop, 6, 356);
    place(SEMeterPosY, 230, 352, 54, 21);
    placeLabel(LPercent2, 288, 356);
    // The full width from 378 down to the bottom edge, so the buttons at 380 to 412, the logo and
    // the version all stand on it.
    place(IBottom, 0, ClientHeight - 40, ClientWidth, 40);
    place(ILogo, 8, 391, 25, 25);
    placeLabel(LBottomVersion, 37, 401);
    place(SBApply, 304, 380, 90, 32);
    place(SBClose, 400, 380, 90, 32);
    // In the bottom band, above the version and beside the logo.
    place(CBStartWithSession, 37, 382, 262, 17);
    // Stacking: the band lies behind its title, the bottom band behind what stands on it.
    Image27.lower();
    // Lowered last, so it ends up lowest; the two bands do not overlap, so their order between
    // themselves does not show.
    IBottom.lower();
}

void TFmMainPM::ScaleForDpi() {
    // Qualified with the namespace, because the unqualified name would find this member function
    // itself.
    const ListItemHeights heights = quintar::ScaleForDpi(font());
    skinDelegate_.SetItemHeight(heights.skins);
    CBScreenList.SetItemHeight(heights.screens);
}

LngOwner TFmMainPM::LanguageTable() {
    // The window comes first, then each component and the action in the order listed, each bound
    // once.
    LngOwner owner = BindWindow(this);
    // In the order the components were declared, which is the order the file's keys take.
    for (QObject* component : std::initializer_list<QObject*>{
             &PMeterSkins,
             &LBMeterSkins,
             &Image27,
             &LOSDLeft,
             &LOSDTop,
             &LShowOnScreenNumber,
             &LPercent1,
             &LPercent2,
             &LOSDTransparent,
             &LPercent3,
             &SEMeterPosX,
             &SEMeterPosY,
             &SEMeterTransparent,
             &CBScreenList,
             &XiPanel4,
             &CBMeterInScreenCenter,
             &IBottom,
             &ILogo,
             &LBottomVersion,
             &SBApply,
             &SBClose,
             &CBStartWithSession,
             &actnApply,
             &actnCancel,
             &actnStayOnTop,
             &actnShowSettings,
             &actnClose,
         })
        owner.components.append(BindComponent(component));
    // The passes stop at the first menu item: nothing after it has a text to translate.
    owner.components.append(
        BindMenuItem(PMPeakMeter.actions().value(0), QStringLiteral("MIShowSettings")));
    return owner;
}

} // namespace quintar
