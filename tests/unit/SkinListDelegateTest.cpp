#include "SkinListDelegate.h"

#include "ListDrawing.h"
#include "TestEnv.h"
#include "TextReference.h"

#include <QApplication>
#include <QListView>
#include <QTest>
#include <memory>

namespace {

using namespace quintar;
using test::AreaOf;
using test::TextReference;

constexpr int RowHeight = 54; // 3h + 9 with h = 15, as at 96 dots per inch
constexpr int ViewWidth = 484;

struct Row {
    const char* name;
    QSize preview;
    QRgb colour; // a colour nothing else in the row uses
    const char* author;
    const char* webSite;
};

const Row kRows[] = {
    {"Alpha", {31, 17}, 0xFF00FF, "Ann", "https://ann.example"},
    {"ALPHA", {40, 20}, 0x00C800, "Bo", "http://bo.example"},
    {"Gamma", {101, 40}, 0x0000FF, "", ""},
    {"Delta", {10, 61}, 0xFF8000, "Di", ""},
    {"Omega", {12, 12}, 0x00FFFF, "", ""},
};

// A real list view of a real catalogue, as the settings window sets it up.
class SkinListDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const Row& row : kRows) {
            auto info = std::make_unique<TSkinInfo>();
            info->Name = row.name;
            info->Author = row.author;
            info->WebSite = row.webSite;
            QImage preview(row.preview, QImage::Format_ARGB32);
            preview.fill(QColor(row.colour));
            catalogue_.Append(std::move(info), preview);
        }
        currentSkin_ = catalogue_.Info(0);
        settings_.COLOR_BORDER = 0x00336699;
        settings_.COLOR_SELECTED = 0x00E0D0C0;

        font_.setFamily(QStringLiteral("DejaVu Sans"));
        font_.setPixelSize(11);
        bold_ = font_;
        bold_.setBold(true);
        view_.setFont(font_);
        view_.setFrameShape(QFrame::NoFrame);
        view_.setUniformItemSizes(true);
        view_.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view_.setModel(&catalogue_);
        view_.setItemDelegate(&delegate_);
        delegate_.SetItemHeight(RowHeight);
        view_.resize(ViewWidth, RowHeight * int(std::size(kRows)));
        view_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
        // A shown top-level takes the focus here; the rows are checked without it first.
        view_.clearFocus();
    }

    QImage Grab() { return view_.viewport()->grab().toImage(); }
    QRect RowRect(int row) const { return view_.visualRect(catalogue_.index(row)); }

    // The rows' three text lines: their tops (name at 3, author at t + 2 and web site at
    // 2t + 1 with t = 18) and the pixel rows down to the next line.
    struct Line {
        int top, areaTop, areaHeight;
    };
    static constexpr Line Name{3, 0, 20}, Author{20, 20, 17}, WebSite{37, 37, 16};

    // A text line of a row against the same text drawn at x = 100 on `background`.
    void ExpectLine(const QImage& image, int row, Line line, const QFont& font, QColor pen,
                    const QString& text, QColor background = Qt::white) {
        const QRect r = RowRect(row);
        const QRect area(r.x() + 100, r.y() + line.areaTop, r.width() - 100, line.areaHeight);
        const QImage expected = TextReference(area.size(), image.format(), font, pen, background,
                                              {0, line.top - line.areaTop}, text);
        EXPECT_EQ(image.copy(area), expected)
            << "row " << row << " line at " << line.top << ": " << text.toStdString();
    }

    TSkinCatalogue catalogue_;
    PeakMeterSettings settings_;
    TSkinInfo* currentSkin_ = nullptr;
    SkinListDelegate delegate_{catalogue_, settings_, currentSkin_};
    QListView view_;
    QFont font_, bold_;
};

TEST_F(SkinListDelegateTest, RowsTakeTheSetHeightAndTheViewsWidth) {
    for (int row = 0; row < int(std::size(kRows)); ++row)
        EXPECT_EQ(RowRect(row), QRect(0, row * RowHeight, ViewWidth, RowHeight));
    delegate_.SetItemHeight(30);
    QTest::qWait(0);
    EXPECT_EQ(RowRect(1), QRect(0, 30, ViewWidth, 30));
}

TEST_F(SkinListDelegateTest, PreviewIsCentredInItsColumnTruncatingTowardZero) {
    // x = 2 + trunc(47 - w / 2), y = trunc(27 - h / 2), cut to the row.
    const QRect expected[] = {
        {33, 18, 31, 17}, // odd sizes: 31.5 and 18.5 truncate down
        {29, 17, 40, 20}, // even sizes
        {0, 7, 100, 40},  // wider than the column: x = 2 + trunc(-3.5) = -1, not -2
        {44, 0, 10, 54},  // taller than the row: kept inside it
        {43, 21, 12, 12},
    };
    const QImage image = Grab();
    for (int row = 0; row < int(std::size(kRows)); ++row) {
        const QRect r = RowRect(row);
        EXPECT_EQ(AreaOf(image, kRows[row].colour, image.rect()),
                  expected[row].translated(r.topLeft()))
            << "row " << row;
    }
}

TEST_F(SkinListDelegateTest, SeparatorIsTheRowsLastPixelRow) {
    QImage separator(ViewWidth, 1, QImage::Format_RGB32);
    {
        QPainter painter(&separator);
        DrawGradientLine(painter, separator.rect(), QColor(0x99, 0x66, 0x33), Qt::white);
    }
    const QImage image = Grab();
    for (int row : {0, 1, 4}) {
        const QRect r = RowRect(row);
        // Past the preview column, where nothing else is drawn on that pixel row.
        const QRect tail(100, 0, ViewWidth - 100, 1);
        EXPECT_EQ(image.copy(tail.translated(0, r.y() + RowHeight - 1)), separator.copy(tail))
            << "row " << row;
        EXPECT_EQ(image.pixel(r.x(), r.y() + RowHeight - 1) & 0xFFFFFF, 0x996633u);
        EXPECT_EQ(image.pixel(ViewWidth - 1, r.y() + RowHeight - 2) & 0xFFFFFF, 0xFFFFFFu);
    }
}

TEST_F(SkinListDelegateTest, NameIsBoldForTheCurrentSkinOnlyWithExactCase) {
    const QColor black(Qt::black);
    QImage image = Grab();
    ExpectLine(image, 0, Name, bold_, black, "Alpha");
    ExpectLine(image, 1, Name, font_, black, "ALPHA"); // same name in another case
    ExpectLine(image, 2, Name, font_, black, "Gamma");
    // Author and web site always regular.
    ExpectLine(image, 0, Author, font_, black, "Ann");
    ExpectLine(image, 0, WebSite, font_, black, "https://ann.example");
    ExpectLine(image, 1, WebSite, font_, black, "http://bo.example");

    // The current skin is read at each paint.
    currentSkin_ = catalogue_.Info(1);
    image = Grab();
    ExpectLine(image, 0, Name, font_, black, "Alpha");
    ExpectLine(image, 1, Name, bold_, black, "ALPHA");
    currentSkin_ = nullptr;
    image = Grab();
    ExpectLine(image, 1, Name, font_, black, "ALPHA");
}

TEST_F(SkinListDelegateTest, DisabledListWritesGrey) {
    view_.setEnabled(false);
    const QImage image = Grab();
    const QColor grey(0x80, 0x80, 0x80);
    ExpectLine(image, 0, Name, bold_, grey, "Alpha");
    ExpectLine(image, 0, Author, font_, grey, "Ann");
    ExpectLine(image, 1, WebSite, font_, grey, "http://bo.example");
}

TEST_F(SkinListDelegateTest, SelectedRowOnSelectionColourFocusedRowFramed) {
    const QRgb selected = 0xC0D0E0;
    view_.setCurrentIndex(catalogue_.index(1));
    QImage image = Grab();
    const QRect r1 = RowRect(1), r2 = RowRect(2);
    EXPECT_EQ(image.pixel(r1.x() + 470, r1.y() + 10) & 0xFFFFFF, selected);
    EXPECT_EQ(image.pixel(r2.x() + 470, r2.y() + 10) & 0xFFFFFF, 0xFFFFFFu);
    ExpectLine(image, 1, Name, font_, Qt::black, "ALPHA", QColor(selected));
    // Without the focus no frame: the row's top edge is one colour.
    EXPECT_EQ(AreaOf(image, selected, QRect(r1.x(), r1.y(), ViewWidth, 1)),
              QRect(r1.x(), r1.y(), ViewWidth, 1));

    QApplication::setActiveWindow(&view_);
    view_.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view_));
    ASSERT_TRUE(view_.hasFocus());
    image = Grab();
    // The dotted frame: every other pixel of the row's edges inverted.
    for (int x = 150; x < 154; ++x) {
        const QRgb a = image.pixel(x, r1.top()) & 0xFFFFFF,
                   b = image.pixel(x + 1, r1.top()) & 0xFFFFFF;
        EXPECT_TRUE((a == selected && b == (~selected & 0xFFFFFF)) ||
                    (b == selected && a == (~selected & 0xFFFFFF)))
            << std::hex << a << ' ' << b;
    }
    EXPECT_EQ(image.pixel(r2.x() + 470, r2.top()) & 0xFFFFFF, 0xFFFFFFu);
}

} // namespace
