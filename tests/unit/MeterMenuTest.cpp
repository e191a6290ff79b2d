// The meter's menu on Qt's offscreen platform, driven from the keyboard as a user would.

#include "MeterMenu.h"
#include "PopupKeys.h"

#include <QAction>
#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>

using namespace quintar;
using namespace quintar::test;

// SmallIconSize maps the style's small-icon width to a logo size: below 24 gives 16, 24 to 31
// gives 24, 32 to 65535 gives 32, and anything larger or negative falls back to 16.
TEST(SmallIconSize, PicksTheLogoSizeForTheIconWidth) {
    const std::pair<int, int> cases[] = {{16, 16},    {0, 16},     {-1, 16},      {23, 16},
                                         {24, 24},    {31, 24},    {32, 32},      {48, 32},
                                         {65535, 32}, {65536, 16}, {INT_MAX, 16}, {INT_MIN, 16}};
    for (const auto& [width, size] : cases)
        EXPECT_EQ(SmallIconSize(width), size) << width;
}

namespace {

// A square of one colour, so any single pixel tells which logo or background it came from.
QPixmap Solid(int side, QColor colour) {
    QPixmap pixmap(side, side);
    pixmap.fill(colour);
    return pixmap;
}

// Fusion with a small-icon size of our choosing.
class IconSizeStyle : public QProxyStyle {
public:
    // QProxyStyle takes ownership of the Fusion base style created here.
    explicit IconSizeStyle(int iconSize)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), iconSize_(iconSize) {}
    // Only the small-icon metric is replaced; everything else comes from Fusion, so the colours
    // match the fixture's style.
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        return metric == PM_SmallIconSize ? iconSize_
                                          : QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int iconSize_;
};

// The three actions the menu serves, with the texts the program starts with, counting how
// often each is triggered.
struct MenuActions {
    // The stay-on-top action is checkable, so each trigger toggles it; each action's triggered
    // signal bumps its own count in triggered.
    MenuActions() {
        showSettings.setText(QStringLiteral("Quintar Peak Meter"));
        stayOnTop.setText(QStringLiteral("По верх всех окон"));
        stayOnTop.setCheckable(true);
        close.setText(QStringLiteral("Закрыть"));
        for (QAction* action : {&showSettings, &stayOnTop, &close})
            QObject::connect(action, &QAction::triggered, [this, action] { ++triggered[action]; });
    }
    // Sums the counts of all three actions, so 0 means the menu triggered none.
    int Triggered() const {
        int all = 0;
        for (const auto& [action, times] : triggered)
            all += times;
        return all;
    }

    QAction showSettings, stayOnTop, close;
    std::map<const QAction*, int> triggered;
};

} // namespace

class MeterMenuTest : public ::testing::Test {
protected:
    // actions_ is declared before menu_, so the actions exist when the menu receives them; fusion_
    // comes first of all and so outlives the menu that draws with it.
    MeterMenuTest() : menu_(&actions_.showSettings, &actions_.stayOnTop, &actions_.close) {
        // A fixed Fusion style keeps the sampled colours apart from the platform's default style.
        menu_.setStyle(fusion_.get());
    }

    // The colours of the open menu, as the screen would show them: an idle item's background
    // and a highlighted item's, sampled at the right end of the item, clear of its text.
    std::pair<QColor, QColor> OpenMenuColours() {
        menu_.popup({100, 100});
        QAction* item = menu_.actions().at(1);
        const QRect rect = menu_.actionGeometry(item);
        const QPoint probe(rect.right() - 4, rect.center().y());
        // Grabs the same item first with no active action and then highlighted, so the two colours
        // differ only by the highlight.
        menu_.setActiveAction(nullptr);
        const QColor idle = menu_.grab().toImage().pixelColor(probe);
        menu_.setActiveAction(item);
        const QColor hot = menu_.grab().toImage().pixelColor(probe);
        // Closed again so that later steps start with the menu hidden.
        menu_.close();
        return {idle, hot};
    }

    std::unique_ptr<QStyle> fusion_{QStyleFactory::create(QStringLiteral("Fusion"))};
    MenuActions actions_;
    PeakMeterMenu menu_;
    const QPixmap logo16_ = Solid(10, Qt::red); // smaller than the icons: the background shows
    // The red logo is 10 px and the blue one 20 px, so colour and extent show which logo a bitmap
    // carries.
    const QPixmap logo24_ = Solid(20, Qt::blue);
};

// Each bitmap must be iconSize square with the logo at its top-left corner: sizes 16 and 22 take
// the red 10-px logo and 24 and 32 the blue 20-px one, in line with SmallIconSize; outside the
// logo the plain bitmap shows the idle menu colour and the checked bitmap the highlight.
TEST_F(MeterMenuTest, BitmapsShowTheLogoOnTheMenuAndOnAHighlightedItem) {
    const auto [menuColour, highlight] = OpenMenuColours();
    ASSERT_NE(menuColour, highlight);

    // The icon size decides both the bitmaps' size and which logo they carry.
    const std::tuple<int, QColor, int> cases[] = {
        {16, Qt::red, 10}, {22, Qt::red, 10}, {24, Qt::blue, 20}, {32, Qt::blue, 20}};
    for (const auto& [iconSize, logoColour, logoSide] : cases) {
        SCOPED_TRACE(iconSize);
        IconSizeStyle style(iconSize);
        // The local style is destroyed at the end of each iteration, so the menu is set back to
        // fusion_ right after the build.
        menu_.setStyle(&style);
        const MenuBitmaps bitmaps = BuildMenuBitmaps(menu_, logo16_, logo24_);
        menu_.setStyle(fusion_.get());
        ASSERT_EQ(bitmaps.plain.size(), QSize(iconSize, iconSize));
        ASSERT_EQ(bitmaps.checked.size(), QSize(iconSize, iconSize));
        const QImage plain = bitmaps.plain.toImage();
        const QImage checked = bitmaps.checked.toImage();
        for (const QImage& image : {plain, checked}) {
            EXPECT_EQ(image.pixelColor(0, 0), logoColour);
            EXPECT_EQ(image.pixelColor(logoSide - 1, logoSide - 1), logoColour);
        }
        // For icon size 32 this is (29,29), clear of the 20-px logo that covers (0,0) to (19,19).
        const QPoint clear(iconSize - 3, iconSize - 3); // beside the logo
        EXPECT_EQ(plain.pixelColor(clear), menuColour);
        EXPECT_EQ(plain.pixelColor(logoSide, 0), menuColour);
        EXPECT_EQ(checked.pixelColor(clear), highlight);
        EXPECT_EQ(checked.pixelColor(0, logoSide), highlight);
    }
}

TEST_F(MeterMenuTest, ATinyMenuBarStillFillsTheCheckedBitmap) {
    // A menu bar lower than the highlight piece: what there is, stretched over the bitmap.
    const auto [menuColour, highlight] = OpenMenuColours();
    QFont tiny = menu_.font();
    tiny.setPixelSize(2);
    menu_.setFont(tiny);
    const QImage checked = BuildMenuBitmaps(menu_, logo16_, logo24_).checked.toImage();
    // These pixels lie beyond the 10-px logo, so they must come from the stretched highlight: not
    // the idle colour, and fully opaque.
    EXPECT_NE(checked.pixelColor(15, 15), menuColour);
    EXPECT_EQ(checked.pixelColor(12, 12).alpha(), 255);
}

// The item list is rebuilt from the three actions at each opening; the snapshot gives the object
// name, then the text or - for the separator, then + when checked.
TEST_F(MeterMenuTest, ItemsFollowTheActionsEachTimeTheMenuOpens) {
    const auto items = [&] {
        QStringList shown;
        for (const QAction* item : menu_.actions())
            shown << item->objectName() + ':' + (item->isSeparator() ? "-" : item->text()) +
                         (item->isChecked() ? "+" : "");
        return shown;
    };
    QStringList whileOpen;
    const auto open = [&] {
        // The callback takes the snapshot while the menu is open; Escape then closes it without a
        // choice.
        PopupKeys keys({Qt::Key_Escape}, [&](QWidget*) { whileOpen = items(); });
        menu_.exec({50, 50});
    };

    open();
    EXPECT_EQ(whileOpen, QStringList({"MIShowSettings:Quintar Peak Meter",
                                      "MIStayOnTop:По верх всех окон", "N2:-", "N1:Закрыть"}));
    // The first item is the default action and is drawn bold, the second is not.
    EXPECT_EQ(menu_.defaultAction(), menu_.actions().at(0));
    EXPECT_TRUE(menu_.actions().at(0)->font().bold());
    EXPECT_FALSE(menu_.actions().at(1)->font().bold());

    // A new language and the stay-on-top choice made elsewhere show at the next opening.
    actions_.stayOnTop.setText(QStringLiteral("Stay on top"));
    actions_.close.setText(QStringLiteral("Close"));
    actions_.stayOnTop.setChecked(true);
    open();
    EXPECT_EQ(whileOpen, QStringList({"MIShowSettings:Quintar Peak Meter",
                                      "MIStayOnTop:Stay on top+", "N2:-", "N1:Close"}));
    actions_.stayOnTop.setChecked(false);
    open();
    EXPECT_EQ(whileOpen.at(1), "MIStayOnTop:Stay on top");
    // Neither Escape nor setChecked triggers an action, so the count stays 0.
    EXPECT_EQ(actions_.Triggered(), 0);
}

// Track shows the menu with the given bitmaps and returns the chosen command without triggering
// any action or toggling stay-on-top; Up from the first item wraps round to Close.
TEST_F(MeterMenuTest, TrackReturnsTheChoiceAndRunsNothing) {
    const MenuBitmaps bitmaps{Solid(16, Qt::green), Solid(16, Qt::magenta)};
    const std::pair<QList<Qt::Key>, int> cases[] = {
        {{Qt::Key_Down, Qt::Key_Return}, PeakMeterMenu::MenuShowSettings},
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, PeakMeterMenu::MenuStayOnTop},
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, PeakMeterMenu::MenuClose},
        {{Qt::Key_Up, Qt::Key_Return}, PeakMeterMenu::MenuClose}, // round past the separator
        {{Qt::Key_Down, Qt::Key_Escape}, PeakMeterMenu::MenuNone},
    };
    for (const bool onTop : {true, false}) {
        actions_.stayOnTop.setChecked(onTop);
        for (const auto& [keys, command] : cases) {
            SCOPED_TRACE(testing::Message() << "command " << command << " on top " << onTop);
            QImage plainShown, checkedShown;
            bool checkShown = false;
            // Inspected while the menu is open: item 0 carries the plain bitmap as its Off icon
            // and the checked one as its On icon, and item 1 mirrors the action's check state.
            PopupKeys press(keys, [&](QWidget*) {
                const QIcon icon = menu_.actions().at(0)->icon();
                plainShown = icon.pixmap(16, QIcon::Normal, QIcon::Off).toImage();
                checkedShown = icon.pixmap(16, QIcon::Normal, QIcon::On).toImage();
                checkShown = menu_.actions().at(1)->isChecked();
            });
            EXPECT_EQ(menu_.Track({200, 200}, bitmaps), command);
            EXPECT_EQ(plainShown.pixelColor(8, 8), QColor(Qt::green));
            EXPECT_EQ(checkedShown.pixelColor(8, 8), QColor(Qt::magenta));
            EXPECT_EQ(checkShown, onTop);
            EXPECT_TRUE(menu_.actions().at(0)->icon().isNull()); // the bitmaps are let go
            // Even choosing MenuStayOnTop through Track leaves the action's check state as it was.
            EXPECT_EQ(actions_.stayOnTop.isChecked(), onTop);
            EXPECT_EQ(menu_.actions().at(1)->isChecked(), onTop);
            EXPECT_EQ(actions_.Triggered(), 0);
        }
    }
}

// Opened with exec, a chosen item triggers its action exactly once, and Escape triggers nothing.
TEST_F(MeterMenuTest, OpenedAsAContextMenuTheItemRunsItsAction) {
    const std::pair<QList<Qt::Key>, QAction*> cases[] = {
        {{Qt::Key_Down, Qt::Key_Return}, &actions_.showSettings},
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, &actions_.stayOnTop},
        {{Qt::Key_Up, Qt::Key_Return}, &actions_.close},
        {{Qt::Key_Escape}, nullptr},
    };
    for (const auto& [keys, action] : cases) {
        SCOPED_TRACE(action ? action->text().toStdString() : "none");
        actions_.triggered.clear();
        PopupKeys press(keys);
        menu_.exec({200, 200});
        EXPECT_EQ(actions_.Triggered(), action ? 1 : 0);
        EXPECT_EQ(actions_.triggered.count(action), action ? 1u : 0u);
    }
    // The stay-on-top action was triggered once: it is checked now, and so is its item.
    EXPECT_TRUE(actions_.stayOnTop.isChecked());
    // Triggering the item a second time toggles the action back off.
    PopupKeys press({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    menu_.exec({200, 200});
    EXPECT_FALSE(actions_.stayOnTop.isChecked());
}
