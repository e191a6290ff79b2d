/*
 * Tests four things about window placement. PlaceWindow turns a location mode, a percent point and
 * a monitor index into a frame's top-left corner. CentrePercent reads a frame's centre back as
 * percentages of a display. KeepInside pulls a frame back onto its display. Cases come from
 * tables, with expected corners worked out by hand, and cover monitor choice, rounding, saturation
 * at the int limits and empty displays.
 */
#include "Placement.h"

#include <gtest/gtest.h>
#include <limits>

using namespace quintar;

TEST(Placement, FollowsLocationAndMonitor) {
    const QRect primary(0, 0, 1920, 1080);
    const QList<QRect> monitors{QRect(0, 0, 1920, 1080), QRect(1920, -200, 1280, 1024)};
    struct Case {
        TOSDLocation location;
        TPointEx exact;
        int monitor;
        QSize frame;
        QPoint expected;
    };
    // Centre cases subtract half the frame, truncated, from the target point: a 101 x 51 frame on
    // 1920 x 1080 gives 960 - 50 = 910 and 540 - 25 = 515. On monitor 1, 85 % gives 1088 and
    // 870.4, which rounds to 870.
    const Case cases[] = {
        {olCenter, {}, -1, {101, 51}, {910, 515}},
        {olExact, {50.0, 50.0}, -1, {200, 100}, {860, 490}},
        {olExact, {12.5, 0.0}, -1, {0, 0}, {240, 0}},
        {olNone, {50, 50}, 1, {200, 100}, {0, 0}},
        {olCenter, {}, 1, {100, 50}, {1920 + 640 - 50, -200 + 512 - 25}},
        {olExact, {85.0, 85.0}, 1, {300, 80}, {1920 + 1088 - 150, -200 + 870 - 40}},
        {olCenter, {}, 2, {100, 50}, {910, 515}},  // out of range: primary
        {olCenter, {}, -7, {100, 50}, {910, 515}}, // any negative: primary
        {olExact, {0.5, 0.5}, -1, {3, 3}, {9, 4}}, // 9.6 -> 10, 5.4 -> 5, half(3) = 1
    };
    for (const Case& c : cases) {
        // The table rows have no names, so the trace tags any failure with its location and
        // monitor.
        SCOPED_TRACE(testing::Message() << c.location << " " << c.monitor);
        EXPECT_EQ(PlaceWindow(c.location, c.exact, c.monitor, monitors, primary, c.frame),
                  c.expected);
    }
    // Ties go to the even neighbour: 1000 / 100 * 12.25 = 122.5 -> 122.
    EXPECT_EQ(PlaceWindow(olExact, {12.25, 0}, -1, {}, QRect(0, 0, 1000, 1000), QSize(0, 0)),
              QPoint(122, 0));
}

TEST(Placement, ThePrimaryScreenIsWhereverTheDesktopPutsIt) {
    // Two monitors side by side, the right one primary: "no monitor" means that one, whole.
    const QRect left(0, 0, 1920, 1080), right(1920, 0, 1920, 1080);
    const QList<QRect> monitors{left, right};
    // With the right screen primary, the centre is 1920 + 960 - 50 = 2830 across and 540 - 25 =
    // 515 down.
    EXPECT_EQ(PlaceWindow(olCenter, {}, -1, monitors, right, {100, 50}), QPoint(2830, 515));
    EXPECT_EQ(PlaceWindow(olExact, {85, 85}, -1, monitors, right, {300, 80}),
              QPoint(1920 + 1632 - 150, 918 - 40));
    EXPECT_EQ(PlaceWindow(olNone, {}, -1, monitors, right, {300, 80}), QPoint(1920, 0));
    // An explicit monitor index wins over the primary rectangle, so this centres on the left
    // screen.
    EXPECT_EQ(PlaceWindow(olCenter, {}, 0, monitors, right, {100, 50}), QPoint(910, 515));
}

TEST(Placement, ExtremeValuesSaturateInsteadOfOverflowing) {
    constexpr int Max = std::numeric_limits<int>::max();
    constexpr int Min = std::numeric_limits<int>::min();
    const QRect primary(0, 0, 1920, 1080);
    // A percentage of 1e300 clamps to the int limits, and a NaN coordinate becomes 0 while the
    // other axis still places normally (50 % of 1080 = 540).
    EXPECT_EQ(PlaceWindow(olExact, {1e300, -1e300}, -1, {}, primary, {0, 0}), QPoint(Max, Min));
    EXPECT_EQ(PlaceWindow(olExact, {std::nan(""), 50}, -1, {}, primary, {0, 0}), QPoint(0, 540));
    // A monitor at the far corner of the range (its own rectangle must fit the range).
    const QList<QRect> far{QRect(QPoint(Max - 10, Min + 10), QPoint(Max, Min + 109))};
    // A negative frame width makes centre minus half frame run past Max, and a Max height pushes y
    // below Min; both ends saturate.
    EXPECT_EQ(PlaceWindow(olCenter, {}, 0, far, primary, {-Max, Max}), QPoint(Max, Min));
}

TEST(Placement, ADraggedWindowsCentreInPercentOfItsDisplay) {
    const QRect primary(0, 0, 1920, 1080), right(1920, 0, 1280, 1024);
    struct Case {
        QPoint topLeft;
        QSize frame;
        QRect area;
        TPointEx expected;
    };
    const Case cases[] = {
        {{860, 490}, {200, 100}, primary, {50.0, 50.0}},               // centre at (960, 540)
        {{-150, 0}, {201, 101}, primary, {-50.0 / 19.2, 50.0 / 10.8}}, // half(201) = 100
        {{1920 + 640 - 50, 512 - 25}, {100, 50}, right, {50.0, 50.0}},
        {{0, 0}, {10, 10}, QRect(), {0.0, 0.0}}, // no display: no division by zero
    };
    for (const Case& c : cases) {
        const TPointEx p = CentrePercent(c.topLeft, c.frame, c.area);
        EXPECT_DOUBLE_EQ(p.X, c.expected.X);
        EXPECT_DOUBLE_EQ(p.Y, c.expected.Y);
    }
    // Placing at a percentage and reading the place back gives that percentage again.
    const QPoint placed =
        PlaceWindow(olExact, {42.5, 85.0}, 1, {primary, right}, primary, {300, 80});
    // PlaceWindow rounds to whole pixels (85 % of 1024 = 870.4 becomes 870, which reads back as
    // about 84.96), hence the 0.05 tolerance.
    const TPointEx back = CentrePercent(placed, {300, 80}, right);
    EXPECT_NEAR(back.X, 42.5, 0.05);
    EXPECT_NEAR(back.Y, 85.0, 0.05);
}

TEST(Placement, KeepInsidePullsAWindowOnToItsDisplay) {
    constexpr int Max = std::numeric_limits<int>::max();
    const QRect full(0, 0, 1920, 1080), small(0, 0, 1280, 720);
    const QRect side(-1280, -200, 1280, 1024); // left of the primary one, higher up
    struct Case {
        const char* name;
        QPoint topLeft;
        QSize frame;
        QRect area;
        QPoint expected;
    };
    // A frame past the far edge is moved back to end there: 1624 + 400 > 1920 gives 1520, and on
    // the small screen 1280 - 400 = 880 and 720 - 114 = 606. The side display ends at x = 0 and y
    // = 824, so the frame lands at -300 and 744. A frame larger than the display goes to its
    // start.
    const Case cases[] = {
        {"inside: kept", {1432, 861}, {400, 114}, full, {1432, 861}},
        {"touching the far edges: kept", {1520, 966}, {400, 114}, full, {1520, 966}},
        {"95 % of the width and height", {1624, 969}, {400, 114}, full, {1520, 966}},
        {"the same place on a shrunk screen", {1624, 969}, {400, 114}, small, {880, 606}},
        {"one axis only", {888, 555}, {400, 114}, small, {880, 555}},
        {"off the start", {-40, -1}, {400, 114}, full, {0, 0}},
        {"far off in both directions", {-Max, Max}, {400, 114}, full, {0, 966}},
        {"a display left of and above the origin", {-20, 900}, {300, 80}, side, {-300, 744}},
        {"wider than the display", {100, 10}, {2000, 114}, full, {0, 10}},
        {"larger than the display", {500, 500}, {1300, 800}, small, {0, 0}},
        {"an empty frame may touch the end", {1920, 1080}, {0, 0}, full, {1920, 1080}},
        {"no display: unchanged", {5000, -5000}, {400, 114}, QRect(), {5000, -5000}},
        {"a display at the end of the range",
         {0, 0},
         {400, 114},
         QRect(QPoint(Max - 999, 0), QPoint(Max, 99)),
         {Max - 999, 0}},
        {"beyond the end of the range",
         {Max, Max},
         {400, 114},
         QRect(QPoint(Max - 999, Max - 99), QPoint(Max, Max)),
         {Max - 399, Max - 99}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The trace labels each failure with the case's name.
        EXPECT_EQ(KeepInside(c.topLeft, c.frame, c.area), c.expected);
    }
}
