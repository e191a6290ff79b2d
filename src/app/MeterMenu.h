#pragma once

#include <QMenu>
#include <QPixmap>
#include <QPointer>

class QAction;
class QWidget;

namespace quintar {

// The logo size that suits the style's small-icon width: 16 for w <= 23, 24 for 24..31,
// 32 for 32..65535, 16 for anything else.
int SmallIconSize(int smallIconWidth);

// The pictures of the menu's first item: `plain` for its normal state, `checked` for its
// check-marked state.
struct MenuBitmaps {
    QPixmap plain;
    QPixmap checked;
};

// Both bitmaps at the style's small-icon size for `menu`: the logo (logo24 for icons of 24
// pixels and more, else logo16) at the top left, on the menu's background (plain) or on a
// piece of a highlighted menu item as the style paints it (checked).
MenuBitmaps BuildMenuBitmaps(const QWidget& menu, const QPixmap& logo16, const QPixmap& logo24);

// The meter's menu: "Quintar Peak Meter" (bold, the default item), stay on top (checked
// while its action is), a separator, close. The items copy their texts and check state from
// the three actions each time the menu opens, so they show the current translation.
class PeakMeterMenu : public QMenu {
public:
    PeakMeterMenu(QAction* showSettings, QAction* stayOnTop, QAction* close,
                  QWidget* parent = nullptr);

    // What Track returns: the chosen item's position counted from 1, or 0 for no choice.
    enum MenuCommand { MenuNone = 0, MenuShowSettings = 1, MenuStayOnTop = 2, MenuClose = 4 };

    // Opened as an ordinary menu (popup, exec), the chosen item triggers its action.
    // Track shows the menu at globalPos with `bitmaps` on the first item, waits until it
    // closes and returns the chosen item's command identifier, or MenuNone. It triggers no
    // action and leaves the actions' check state alone; the bitmaps are let go when it returns.
    int Track(QPoint globalPos, const MenuBitmaps& bitmaps);

private:
    void SyncItems();

    QAction* MIShowSettings;
    QAction* MIStayOnTop;
    QAction* N2;
    QAction* N1;
    QPointer<QAction> showSettings_, stayOnTop_, close_;
    bool tracking_ = false;
};

} // namespace quintar
