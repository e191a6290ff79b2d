#include "ProgressPainter.h"
#include "OSDText.h"
#include "ProgressGeometry.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace quintar;

namespace {

constexpr quint32 Red = 0xFFFF0000, White = 0xFFFFFFFF, Black = 0xFF000000;

// Opaque solid bar, nothing else: the defaults otherwise.
OSDTextProperties Bar() {
    OSDTextProperties p;
    p.Style = osProgress;
    p.ShowBack = true;
    p.BackColor = p.BackColorTo = Red;
    return p;
}

// Plain white text on a transparent frame.
OSDTextProperties TextOnly(TPoint at) {
    OSDTextProperties p;
    p.Style = osProgress;
    p.ShowFormatedText = true;
    p.Text = QStringLiteral("Test 42");
    p.FontSize = 24;
    p.TextColor = White;
    p.ContourSize = 0;
    p.TextPosition = at;
    return p;
}

// The runs of drawn (not fully transparent) pixels in row y, as [first, last] pairs.
QList<std::pair<int, int>> Runs(const QImage& image, int y) {
    QList<std::pair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        if (qAlpha(image.pixel(x, y)) == 0)
            continue;
        if (!runs.isEmpty() && runs.last().second == x - 1)
            runs.last().second = x;
        else
            runs.append({x, x});
    }
    return runs;
}

// The smallest rectangle around every drawn pixel.
QRect Ink(const QImage& image) {
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

} // namespace

TEST(ProgressGeometry, SizesAreBoundedBeforeUse) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double w, h;
        QSize frame;
    } cases[] = {
        {700.0, 200.0, {700, 200}},
        {700.5, 201.5, {700, 202}}, // ties to even
        {nan, 200.0, {0, 200}},
        {-5.0, -inf, {0, 0}},
        {1e300, inf, {MaxProgressSide, MaxProgressSide}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgressFrameSize(c.w, c.h), c.frame) << c.w << " x " << c.h;
        OSDTextProperties p = Bar();
        p.ProgressWidth = c.w;
        p.ProgressHeight = c.h;
        if (c.frame.height() <= 256) { // the 4096 × 4096 frame is covered by its size alone
            EXPECT_EQ(ProgressFrame(p, 100).size(), c.frame.isEmpty() ? QSize(0, 0) : c.frame);
        }
    }
    EXPECT_EQ(ProgressBarRect(700.0, 200.0, 3), QRect(3, 3, 694, 193));
    EXPECT_TRUE(ProgressBarRect(100.0, 50.0, 255).isEmpty()); // the border leaves no room
    EXPECT_TRUE(ProgressBarPieces(ProgressBarRect(100.0, 50.0, 255), -300, 10, 5).isEmpty());
}

TEST(ProgressPainter, TheBarFillsItsShareOfTheBarRectangle) {
    // Defaults: bar (3, 3, 694, 193); the fill is nearest(693 / 100 × level).
    const struct {
        quint8 level;
        int filled;
    } cases[] = {{100, 693}, {50, 346}, {1, 7}, {0, 0}};
    for (const auto& c : cases) {
        const QImage frame = ProgressFrame(Bar(), c.level);
        ASSERT_EQ(frame.size(), QSize(700, 200));
        const QList<std::pair<int, int>> expected =
            c.filled ? QList<std::pair<int, int>>{{3, 3 + c.filled - 1}}
                     : QList<std::pair<int, int>>{};
        for (int y : {3, 100, 195})
            EXPECT_EQ(Runs(frame, y), expected) << int(c.level) << " row " << y;
        for (int y : {0, 2, 196, 199})
            EXPECT_TRUE(Runs(frame, y).isEmpty()) << int(c.level) << " row " << y;
        if (c.filled) {
            EXPECT_EQ(frame.pixel(3, 3), QColor(Qt::red).rgba());
        }
    }
}

TEST(ProgressPainter, StepsAndTheOverWideLastPiece) {
    OSDTextProperties p = Bar();
    p.StepWidth = 10;
    p.SpaceWidth = 5;
    // Level 50 at the defaults: 346 pixels, 23 steps of pitch 15 from x = 3, then 1 pixel.
    QList<std::pair<int, int>> expected;
    for (int i = 0; i < 23; ++i)
        expected.append({3 + 15 * i, 3 + 15 * i + 9});
    expected.append({348, 348});
    EXPECT_EQ(Runs(ProgressFrame(p, 50), 100), expected);

    // 27 pixels (a 34 pixel display at level 100): one step, then a 12 pixel piece that
    // covers 2 pixels of the gap after it.
    p.ProgressWidth = 34.0;
    EXPECT_EQ(ProgressBarRect(p.ProgressWidth, p.ProgressHeight, 3).width(), 28);
    EXPECT_EQ(Runs(ProgressFrame(p, 100), 100), (QList<std::pair<int, int>>{{3, 12}, {18, 29}}));

    // Without a gap the bar is solid, whatever the step.
    p.SpaceWidth = 0;
    EXPECT_EQ(Runs(ProgressFrame(p, 100), 100), (QList<std::pair<int, int>>{{3, 29}}));
}

TEST(ProgressPainter, TheGradientRunsFromLeftToRight) {
    OSDTextProperties p = Bar();
    p.BackColor = 0xFF0000FF;
    p.BackColorTo = Red;
    const QImage frame = ProgressFrame(p, 100);
    EXPECT_GT(qBlue(frame.pixel(4, 50)), 240);
    EXPECT_LT(qRed(frame.pixel(4, 50)), 15);
    EXPECT_GT(qRed(frame.pixel(694, 50)), 240);
    EXPECT_LT(qBlue(frame.pixel(694, 50)), 15);
}

TEST(ProgressPainter, BorderWithoutBarOnATransparentFrame) {
    OSDTextProperties p = Bar();
    p.ShowBack = false;
    p.ShowBorder = true;
    p.BorderColor = White;
    const QImage frame = ProgressFrame(p, 100);
    // Three pixels inside the rectangle (0, 0, 699, 199): the last column and row stay clear.
    EXPECT_EQ(Runs(frame, 100), (QList<std::pair<int, int>>{{0, 2}, {696, 698}}));
    EXPECT_EQ(Runs(frame, 0), (QList<std::pair<int, int>>{{0, 698}}));
    EXPECT_EQ(Runs(frame, 196), (QList<std::pair<int, int>>{{0, 698}}));
    EXPECT_TRUE(Runs(frame, 199).isEmpty());
    EXPECT_TRUE(Runs(frame, 3).size() == 2); // inside the border: no bar
    EXPECT_EQ(frame.pixel(1, 1), QColor(Qt::white).rgba());

    p.BorderWidth = 0; // still a line, one pixel wide
    EXPECT_EQ(Runs(ProgressFrame(p, 100), 100), (QList<std::pair<int, int>>{{0, 0}, {698, 698}}));

    // A border wider than the room inside it fills the rectangle; nothing breaks.
    p.BorderWidth = 255;
    p.ProgressWidth = 100.0;
    p.ProgressHeight = 50.0;
    EXPECT_EQ(Ink(ProgressFrame(p, 100)), QRect(0, 0, 99, 49));
}

TEST(ProgressPainter, TextIsCentredInTheDisplayOrPlacedAtItsCorner) {
    // Centred: -1 in either coordinate centres the text in the whole 700 × 200 display.
    for (const TPoint at : {TPoint{-1, 40}, TPoint{40, -1}}) {
        const QRect ink = Ink(ProgressFrame(TextOnly(at), 0));
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_NEAR(ink.center().x(), 350, 6);
        EXPECT_NEAR(ink.center().y(), 100, 6);
    }
    // Placed: the text's top-left corner at the point (anti-aliasing may reach a pixel before).
    const QRect placed = Ink(ProgressFrame(TextOnly({10, 40}), 0));
    ASSERT_FALSE(placed.isEmpty());
    EXPECT_GE(placed.left(), 9);
    EXPECT_LE(placed.left(), 14);
    EXPECT_GE(placed.top(), 40);
    EXPECT_LE(placed.top(), 52);
    EXPECT_LT(placed.bottom(), 40 + 36);

    // No text without ShowFormatedText, with an empty text or with no font size.
    OSDTextProperties hidden = TextOnly({10, 40});
    hidden.ShowFormatedText = false;
    OSDTextProperties empty = TextOnly({10, 40});
    empty.Text.clear();
    OSDTextProperties sizeless = TextOnly({10, 40});
    sizeless.FontSize = 0;
    for (const OSDTextProperties& p : {hidden, empty, sizeless})
        EXPECT_TRUE(Ink(ProgressFrame(p, 0)).isEmpty());
}

TEST(ProgressPainter, ContourOutlinesTheText) {
    // Opaque black pixels show only where an outline is drawn around the white text.
    const auto darkPixels = [](qint32 contour) {
        OSDTextProperties p = TextOnly({-1, -1});
        p.FontSize = 48;
        p.ContourSize = contour;
        p.ContourColor = Black;
        const QImage frame = ProgressFrame(p, 0);
        int dark = 0, drawn = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const QRgb c = frame.pixel(x, y);
                drawn += qAlpha(c) != 0;
                dark += qAlpha(c) == 255 && qRed(c) < 32;
            }
        EXPECT_GT(drawn, 200) << contour;
        return dark;
    };
    EXPECT_GT(darkPixels(3), 200);
    EXPECT_EQ(darkPixels(0), 0);
    EXPECT_EQ(darkPixels(-4), 0); // below 0 is plain text too
}

TEST(ProgressPainter, AnEmptyFontNameMeansTahoma) {
    OSDTextProperties p = TextOnly({-1, -1});
    OSDTextProperties tahoma = p;
    tahoma.FontName = QStringLiteral("Tahoma");
    const QImage frame = ProgressFrame(p, 0);
    EXPECT_FALSE(Ink(frame).isEmpty());
    EXPECT_EQ(frame, ProgressFrame(tahoma, 0)); // whichever font the system gives for it
    tahoma.FontName = QStringLiteral("No Such Font 7f3a");
    tahoma.FontBold = tahoma.FontItalic = true;
    EXPECT_FALSE(Ink(ProgressFrame(tahoma, 0)).isEmpty());
}

TEST(ProgressPainter, ExtremeTextPropertiesDrawWithinBounds) {
    constexpr qint32 max = std::numeric_limits<qint32>::max();
    constexpr qint32 min = std::numeric_limits<qint32>::min();
    OSDTextProperties far = TextOnly({max, min});
    EXPECT_TRUE(Ink(ProgressFrame(far, 0)).isEmpty());
    OSDTextProperties huge = TextOnly({0, 0});
    huge.ProgressWidth = 64.0;
    huge.ProgressHeight = 32.0;
    huge.FontSize = max;
    huge.ContourSize = max;
    huge.ContourColor = Black;
    EXPECT_EQ(ProgressFrame(huge, 0).size(), QSize(64, 32));
}

TEST(OSDText, TheImageDisplayGetsTheTextAloneCentredOnItsPoint) {
    QImage frame(200, 100, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    OSDTextProperties p = TextOnly({120, 40});
    p.Style = osImage;
    p.ShowFormatedText = false; // read by the progress display only
    p.ShowBack = p.ShowBorder = true;
    p.BackColor = p.BackColorTo = p.BorderColor = Red;
    {
        QPainter graphics(&frame);
        DrawOSDText(graphics, p, 100);
    }
    const QRect ink = Ink(frame);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.center().x(), 120, 6);
    EXPECT_NEAR(ink.center().y(), 40, 6);
    EXPECT_EQ(qAlpha(frame.pixel(1, 1)), 0); // neither bar nor border

    // What lay below stays when the text is empty; the audio meter style draws nothing.
    frame.fill(Qt::blue);
    for (const auto& [style, text] :
         {std::pair{osImage, QString()}, std::pair{osAudioMeter, QStringLiteral("Test")}}) {
        p.Style = style;
        p.Text = text;
        QPainter graphics(&frame);
        DrawOSDText(graphics, p, 100);
    }
    EXPECT_EQ(Ink(frame), frame.rect());
    EXPECT_EQ(frame.pixel(120, 40), QColor(Qt::blue).rgba());
}

TEST(ProgressPainter, TheLevelFollowsTheDisplayKind) {
    const struct {
        TOSDType type;
        quint8 level;
    } cases[] = {{otVolume, 10}, {otBalance, 10}, {otBrigth, 20}, {otBattery, 30},
                 {otCDEject, 0}, {otUSBIn, 0},    {otUSBOut, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ProgressLevel(c.type, 10, 20, 30), c.level) << c.type;
}
