#include "MeterMenu.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace quintar {
namespace {

// Bounds for what a style reports, so that a broken style cannot ask for huge bitmaps.
constexpr int MaxBitmapSide = 256;
// The piece of the highlighted work bitmap that the checked bitmap shows.
const QRect HighlightPiece(2, 3, 16, 16);

// A menu item option as the menu itself paints its items, in the active colours (the menu
// is open and active whenever an item is seen).
QStyleOptionMenuItem ItemOption(const QWidget& menu, const QRect& rect, bool highlighted) {
    QStyleOptionMenuItem option;
    option.initFrom(&menu);
    option.palette.setCurrentColorGroup(QPalette::Active);
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    if (highlighted)
        option.state |= QStyle::State_Selected;
    option.rect = rect;
    option.menuRect = rect;
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.checkType = QStyleOptionMenuItem::NotCheckable;
    option.font = menu.font();
    return option;
}

// The menu's background where its items lie: filled with the palette's background, the
// style's menu panel and an idle item drawn over it, as the open menu paints itself. Some
// styles paint the panel in a colour of their own (Fusion lightens the base colour), so
// the palette alone would not match what the user sees.
QColor MenuColour(const QWidget& menu) {
    QImage probe(9, 9, QImage::Format_ARGB32_Premultiplied);
    probe.fill(menu.palette().color(QPalette::Active, menu.backgroundRole()));
    QPainter painter(&probe);
    QStyleOptionMenuItem panel = ItemOption(menu, probe.rect(), false);
    panel.state = QStyle::State_None; // as the menu draws its panel
    menu.style()->drawPrimitive(QStyle::PE_PanelMenu, &panel, &painter, &menu);
    const QStyleOptionMenuItem item = ItemOption(menu, probe.rect(), false);
    menu.style()->drawControl(QStyle::CE_MenuItem, &item, &painter, &menu);
    painter.end();
    return probe.pixelColor(4, 4); // the middle, clear of any frame
}

// The height of a menu bar in the menu's style and font: the style lays menu bars out from
// the font and its own margins, so a menu bar that holds one item says it best.
int MenuBarHeight(const QWidget& menu) {
    QMenuBar bar;
    bar.setNativeMenuBar(false);
    bar.setStyle(menu.style());
    bar.setFont(menu.font());
    bar.addAction(QStringLiteral("M"));
    return bar.sizeHint().height();
}

} // namespace

int SmallIconSize(int smallIconWidth) {
    if (smallIconWidth <= 23)
        return 16;
    if (smallIconWidth <= 31)
        return 24;
    if (smallIconWidth <= 65535)
        return 32;
    return 16;
}

MenuBitmaps BuildMenuBitmaps(const QWidget& menu, const QPixmap& logo16, const QPixmap& logo24) {
    const int iconSide = std::clamp(
        menu.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &menu), 1, MaxBitmapSide);
    const int workSide = std::clamp(MenuBarHeight(menu), 0, MaxBitmapSide) + 2;
    const QPixmap& logo = SmallIconSize(iconSide) > 23 ? logo24 : logo16;
    const QColor menuColour = MenuColour(menu);

    // A highlighted menu item, as the style paints the item under the mouse, without text.
    QImage work(workSide, workSide, QImage::Format_ARGB32_Premultiplied);
    work.fill(menuColour);
    {
        QPainter painter(&work);
        const QStyleOptionMenuItem item = ItemOption(menu, work.rect(), true);
        menu.style()->drawControl(QStyle::CE_MenuItem, &item, &painter, &menu);
    }

    QImage plain(iconSide, iconSide, QImage::Format_ARGB32_Premultiplied);
    plain.fill(menuColour);
    QImage checked = plain;
    {
        QPainter painter(&plain);
        painter.drawPixmap(0, 0, logo);
    }
    {
        // Nearest-neighbour scaling (no smooth transform) keeps the style's colours exact.
        QPainter painter(&checked);
        const QRect piece = HighlightPiece & work.rect();
        if (!piece.isEmpty())
            painter.drawImage(checked.rect(), work, piece);
        painter.drawPixmap(0, 0, logo);
    }
    return {QPixmap::fromImage(plain), QPixmap::fromImage(checked)};
}

PeakMeterMenu::PeakMeterMenu(QAction* showSettings, QAction* stayOnTop, QAction* close,
                             QWidget* parent)
    : QMenu(parent), MIShowSettings(addAction(QString())), MIStayOnTop(addAction(QString())),
      N2(addSeparator()), N1(addAction(QString())), showSettings_(showSettings),
      stayOnTop_(stayOnTop), close_(close) {
    setObjectName(QStringLiteral("PMPeakMeter"));
    MIShowSettings->setObjectName(QStringLiteral("MIShowSettings"));
    MIStayOnTop->setObjectName(QStringLiteral("MIStayOnTop"));
    N2->setObjectName(QStringLiteral("N2"));
    N1->setObjectName(QStringLiteral("N1"));

    // The default item is bold; not every style marks the default item, so its font does.
    setDefaultAction(MIShowSettings);
    QFont bold = MIShowSettings->font();
    bold.setBold(true);
    MIShowSettings->setFont(bold);
    MIStayOnTop->setCheckable(true);

    const auto forward = [this](QAction* item, QPointer<QAction> action) {
        QObject::connect(item, &QAction::triggered, this, [this, action] {
            if (!tracking_ && action)
                action->trigger();
        });
    };
    forward(MIShowSettings, showSettings_);
    forward(MIStayOnTop, stayOnTop_);
    forward(N1, close_);
    QObject::connect(this, &QMenu::aboutToShow, this, [this] { SyncItems(); });
    SyncItems();
}

void PeakMeterMenu::SyncItems() {
    const auto copy = [](QAction* item, const QAction* action) {
        if (!action)
            return;
        item->setText(action->text());
        item->setEnabled(action->isEnabled());
    };
    copy(MIShowSettings, showSettings_);
    copy(MIStayOnTop, stayOnTop_);
    copy(N1, close_);
    MIStayOnTop->setChecked(stayOnTop_ && stayOnTop_->isChecked());
}

int PeakMeterMenu::Track(QPoint globalPos, const MenuBitmaps& bitmaps) {
    if (isVisible())
        return MenuNone; // already open elsewhere; one choice at a time

    QIcon logo;
    logo.addPixmap(bitmaps.plain, QIcon::Normal, QIcon::Off);
    logo.addPixmap(bitmaps.checked, QIcon::Normal, QIcon::On);
    // Highlighted, the item shows the logo on the highlight rather than on a square of the
    // menu's colour: the checked bitmap is exactly that.
    logo.addPixmap(bitmaps.checked, QIcon::Active, QIcon::Off);
    MIShowSettings->setIcon(logo);
    tracking_ = true;
    // Whatever happens, the bitmaps go with the menu closed: the next right-click brings new
    // ones, and the items forward their choices again.
    struct Restore {
        PeakMeterMenu* menu;
        ~Restore() {
            menu->tracking_ = false;
            menu->MIShowSettings->setIcon(QIcon());
            menu->SyncItems(); // a chosen stay-on-top item has flipped its own check
        }
    } restore{this};

    const QAction* chosen = exec(globalPos);
    const qsizetype position = chosen ? actions().indexOf(chosen) : -1;
    return position < 0 ? MenuNone : static_cast<int>(position) + 1;
}

} // namespace quintar
