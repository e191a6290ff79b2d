/*
 * Checks the screen picker's entries and drawing. ScreenEntryText turns a zero-based index into an
 * entry's text. Rebuild fills the box either from a given list of names and sizes or from the
 * platform's screens. The box then paints its closed face and its popup rows. The fixture shares
 * one PeakMeterSettings with the list, so tests change MonitorIndex and COLOR_SELECTED there and
 * the drawing follows. Images are compared pixel for pixel with an empty box's rendering or a
 * reference text image, so the font, item height and geometry set in SetUp must stay fixed.
 */
#include "ScreenList.h"

#include "TestEnv.h"
#include "TextReference.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

using namespace quintar;
using test::AreaOf;
using test::TextReference;

// Names and sizes handed to Rebuild in place of the real screens; the third entry's name is empty,
// and the popup test expects no grey note on that row.
const QList<QPair<QString, QSize>> kThreeScreens = {
    {"HDMI-1", {1920, 1080}}, {"DP-2", {2560, 1440}}, {"", {}}};

class ScreenListTest : public ::testing::Test {
protected:
    void SetUp() override {
        font_.setFamily(QStringLiteral("DejaVu Sans"));
        font_.setPixelSize(11);
        bold_ = font_;
        bold_.setBold(true);
        // The popup test expects this stored value to paint the pixel 0xC0D0E0, so the low byte of
        // the setting ends up as red.
        settings_.COLOR_SELECTED = 0x00E0D0C0;
        list_.setFont(font_);
        list_.SetItemHeight(15);
        // 21 pixels fit the closed face; popup rows take the 15 given to SetItemHeight.
        list_.setGeometry(0, 0, 260, 21);
        list_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list_));
    }

    PeakMeterSettings settings_;
    // The list reads the shared settings while it paints, as the tests show by changing them after
    // Rebuild; members are built in declaration order, so settings_ must be declared first.
    ScreenList list_{settings_};
    // bold_ is the reference font for the entry that MonitorIndex names, font_ for all others.
    QFont font_, bold_;
};

TEST(ScreenEntryTextTest, BackslashesDotBackslashDisplayAndNumberFromOne) {
    EXPECT_EQ(ScreenEntryText(0), QStringLiteral(u"\\\\.\\DISPLAY1"));
    // Four characters before DISPLAY, seven for DISPLAY and one digit make 12.
    EXPECT_EQ(ScreenEntryText(0).size(), 12);
    // Index 9 gives DISPLAY10: the number is the index plus one, with no padding.
    EXPECT_EQ(ScreenEntryText(9), QStringLiteral(u"\\\\.\\DISPLAY10"));
}

TEST_F(ScreenListTest, OneEntryPerScreenInOrderNothingSelected) {
    list_.Rebuild(kThreeScreens);
    ASSERT_EQ(list_.count(), 3);
    EXPECT_EQ(list_.itemText(0), "\\\\.\\DISPLAY1");
    EXPECT_EQ(list_.itemText(1), "\\\\.\\DISPLAY2");
    EXPECT_EQ(list_.itemText(2), "\\\\.\\DISPLAY3");
    EXPECT_EQ(list_.currentIndex(), -1);

    list_.setCurrentIndex(1);
    EXPECT_EQ(list_.currentText(), "\\\\.\\DISPLAY2"); // the note is no part of the text

    // Rebuilt from the platform: as many entries as it has screens.
    list_.Rebuild();
    // Without an argument Rebuild reads the screens at call time, so the count is whatever the
    // test platform offers, and the selection is cleared again.
    EXPECT_EQ(list_.count(), QGuiApplication::screens().size());
    EXPECT_EQ(list_.currentIndex(), -1);
}

TEST_F(ScreenListTest, IndexPastTheEndShowsNothing) {
    // A box rebuilt with no entries gives the reference picture of an empty face.
    list_.Rebuild({});
    const QImage empty = list_.grab().toImage();

    list_.Rebuild(kThreeScreens);
    list_.setCurrentIndex(0);
    EXPECT_NE(list_.grab().toImage(), empty);

    settings_.MonitorIndex = 5;
    // Five lies past the three entries, so the box keeps -1 and draws exactly like the empty box;
    // a stale MonitorIndex therefore shows nothing.
    list_.setCurrentIndex(settings_.MonitorIndex);
    EXPECT_EQ(list_.currentIndex(), -1);
    EXPECT_EQ(list_.grab().toImage(), empty);
    list_.setCurrentIndex(-1);
    EXPECT_EQ(list_.grab().toImage(), empty);
}

TEST_F(ScreenListTest, PopupEntriesBoldForTheMonitorIndexAndSelectedOnItsColour) {
    const QRgb selected = 0xC0D0E0;
    list_.Rebuild(kThreeScreens);
    // Set after Rebuild: the bold row comes from MonitorIndex as read during painting, while the
    // current index marks row 2 with the selected colour.
    settings_.MonitorIndex = 1;
    list_.setCurrentIndex(2);
    list_.showPopup();
    QAbstractItemView* view = list_.view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    const QImage image = view->viewport()->grab().toImage();

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QRect r = view->visualRect(list_.model()->index(i, 0));
        // Every row must be as tall as the SetItemHeight value.
        EXPECT_EQ(r.height(), 15);
        const QFont& font = i == 1 ? bold_ : font_;
        const QString text = ScreenEntryText(i);
        // Inside the focus frame that the current entry may have.
        const QRect textArea(r.x() + 1, r.y() + 1, QFontMetrics(font).horizontalAdvance(text),
                             r.height() - 2);
        const QColor background = i == 2 ? QColor(selected) : QColor(Qt::white);
        // The reference draws the text in black at offset (1, -1) on the row's background: bold
        // for row 1, the selected colour for row 2, white otherwise.
        EXPECT_EQ(image.copy(textArea), TextReference(textArea.size(), image.format(), font,
                                                      Qt::black, background, {1, -1}, text));
        // The grey note follows the text: grey ink, no black.
        const QRect noteArea(textArea.right() + 1, r.y() + 1, r.width() - textArea.width() - 4,
                             r.height() - 2);
        const bool hasNote = !kThreeScreens[i].first.isEmpty();
        EXPECT_EQ(AreaOf(image, 0x808080, noteArea).isEmpty(), !hasNote);
        EXPECT_TRUE(AreaOf(image, 0x000000, noteArea).isEmpty());
        // Near the right edge, past any note, only background shows: the selected colour on the
        // current row, white elsewhere; the mask drops alpha.
        EXPECT_EQ(image.pixel(r.right() - 2, r.center().y()) & 0xFFFFFF,
                  i == 2 ? selected : 0xFFFFFFu);
    }
    list_.hidePopup();
}

TEST_F(ScreenListTest, ClosedBoxShowsTheEntryGreyWhenDisabled) {
    list_.Rebuild(kThreeScreens);
    list_.setCurrentIndex(0);
    settings_.MonitorIndex = 0;
    const QImage enabled = list_.grab().toImage();
    // Black ink in the left 100 pixels marks the text drawn while enabled.
    EXPECT_FALSE(AreaOf(enabled, 0x000000, QRect(0, 0, 100, 21)).isEmpty());

    list_.setEnabled(false);
    const QImage disabled = list_.grab().toImage();
    // Disabled text must use exactly the palette's disabled WindowText colour, and no black may
    // remain.
    const QRgb grey = list_.palette().color(QPalette::Disabled, QPalette::WindowText).rgb();
    EXPECT_TRUE(AreaOf(disabled, 0x000000, QRect(0, 0, 100, 21)).isEmpty());
    EXPECT_FALSE(AreaOf(disabled, grey, QRect(0, 0, 100, 21)).isEmpty());
}

} // namespace
