// The meter window on a real X display (Xvfb with openbox, from scripts/test-services.sh).
// Without a compositor the screen holds each pixel's premultiplied colour over black, so a
// screenshot shows exactly what the window was given.

#include "OSDWindow.h"
#include "OSDImagesPro.h"
#include "SkinImageFiles.h"
#include "TestEnv.h"
#include "X11Window.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <memory>

using namespace quintar;
using namespace quintar::test;

namespace {

QImage GrabScreen() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// Runs xdotool with the given commands while this program keeps handling its events, as
// it would while a user works the mouse.
void XDoTool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 10000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QTest::qWait(100);
}

QString ActiveWindowId() {
    QProcess p;
    p.start(QStringLiteral("xdotool"), {"getactivewindow"});
    p.waitForFinished(10000);
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

// An ordinary window of another program, covering the middle of the screen.
class OtherProgramWindow {
public:
    OtherProgramWindow() {
        process_.start(QStringLiteral(COLOUR_WINDOW_PATH), {"800", "450", "400", "300"});
        (void)QTest::qWaitFor([&] { return process_.canReadLine(); }, 10000);
        id_ = QString::fromLatin1(process_.readLine()).trimmed();
        (void)QTest::qWaitFor([&] { return ActiveWindowId() == id_; }, 5000);
    }
    ~OtherProgramWindow() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000))
            process_.kill();
    }
    void Raise() {
        process_.write("raise\n");
        QTest::qWait(300);
    }
    const QString& Id() const { return id_; }
    // The presses it reported so far, "press X Y" in its own coordinates.
    QStringList Presses() {
        while (process_.canReadLine())
            presses_ << QString::fromLatin1(process_.readLine()).trimmed();
        return presses_;
    }

private:
    QProcess process_;
    QString id_;
    QStringList presses_;
};

QString XProp(QWidget* window) {
    QProcess p;
    p.start(QStringLiteral("xprop"), {"-id", QString::number(window->winId())});
    p.waitForFinished(10000);
    return QString::fromLatin1(p.readAllStandardOutput());
}

} // namespace

class OSDWindowTest : public TestEnv {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != u"xcb")
            GTEST_SKIP() << "needs an X display (scripts/test-services.sh)";
        TestEnv::SetUp();
        skin_ = Path("cwd/skin/");
        ASSERT_TRUE(QDir().mkpath(skin_));
        WriteSolidPng(skin_ + "back.png", 60, 20, 0xFF203040);
        WriteSolidPng(skin_ + "meter_all.png", 50, 8, 0xFF20C040);
        osd_.OsdOptions().MeterOrientation = "HORIZONTAL";
        osd_.OsdOptions().Count = 10;
        osd_.OsdOptions().MeterLeftPos = {5, 2};
        osd_.OsdOptions().MeterRightPos = {5, 10};
        osd_.LoadAudioMeterImages(skin_);
        osd_.SetOsdStyle(osAudioMeter);
        osd_.SetLocation(olExact);
        osd_.SetExactLocation({50.0, 50.0});
        osd_.SetTransparent(255);
        osd_.SetAudioMeteLeftPercent(50);
        osd_.SetAudioMeteRightPercent(100);
        osd_.Start();
    }

    // What the window must show at (930, 530): the composed frame over black.
    QImage ExpectedScreen(quint8 alpha) const {
        QImage frame = *ComposeAudioMeterFrame(osd_.Scene());
        ApplyConstantAlpha(frame, alpha);
        QImage screen(frame.size(), QImage::Format_RGB32);
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                screen.setPixel(x, y, frame.pixel(x, y) | 0xFF000000u); // premultiplied
        return screen;
    }

    bool ScreenShows(const QImage& expected, QPoint at) {
        return QTest::qWaitFor(
            [&] {
                return GrabScreen()
                           .copy(QRect(at, expected.size()))
                           .convertToFormat(QImage::Format_RGB32) == expected;
            },
            3000);
    }

    QString skin_;
    TOSDImagesPro osd_;
};

TEST_F(OSDWindowTest, TheMeterAppearsWhereAndAsItShould) {
    osd_.ShowAudioMeter();
    EXPECT_EQ(osd_.MeterStyle(), omsStereo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return osd_.Handle()->isVisible(); }, 2000));
    EXPECT_TRUE(ScreenShows(ExpectedScreen(255), {930, 530}));

    // New levels and opacity show when the owner shows the meter again, as it does on each
    // of its updates; levels alone change only their bars' pixels.
    for (const auto& [left, right] : {std::pair{20, 100}, {100, 0}, {0, 60}, {70, 70}}) {
        osd_.SetAudioMeteLeftPercent(static_cast<quint8>(left));
        osd_.SetAudioMeteRightPercent(static_cast<quint8>(right));
        osd_.ShowAudioMeter();
        EXPECT_TRUE(ScreenShows(ExpectedScreen(255), {930, 530})) << left << " / " << right;
    }
    osd_.SetAudioMeteLeftPercent(20);
    osd_.SetTransparent(128);
    osd_.ShowAudioMeter();
    EXPECT_TRUE(ScreenShows(ExpectedScreen(128), {930, 530}));
    osd_.SetTransparent(256); // only the low byte counts: alpha 0
    osd_.ShowAudioMeter();
    EXPECT_TRUE(ScreenShows(ExpectedScreen(0), {930, 530}));

    const QString props = XProp(osd_.Handle());
    EXPECT_TRUE(props.contains("_NET_WM_STATE_SKIP_TASKBAR")) << props.toStdString();
    EXPECT_TRUE(props.contains("\"Quintar OSD Window\"")) << props.toStdString();
    // The same for every meter and every run, for window manager rules.
    EXPECT_TRUE(props.contains("WM_CLASS(STRING) = \"quintar-peakmeter\", \"Quintar-peakmeter\""))
        << props.toStdString();
}

TEST_F(OSDWindowTest, StaysOnTopTakesNoFocusAndLetsGoOfTheTopAtOnce) {
    OtherProgramWindow other;
    ASSERT_EQ(ActiveWindowId(), other.Id());

    osd_.ShowAudioMeter();
    other.Raise();
    EXPECT_TRUE(ScreenShows(ExpectedScreen(255), {930, 530})); // still above the other
    EXPECT_EQ(ActiveWindowId(), other.Id());                   // which keeps the focus
    EXPECT_FALSE(osd_.Handle()->hasFocus());

    osd_.SetStayOnTop(LongTrue);
    osd_.SetStayOnTop(0); // an ordinary window now: the other one may cover it
    QTest::qWait(200);
    other.Raise();
    const QRect meter(930, 530, 60, 20);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return GrabScreen().copy(meter).pixel(30, 10) == qRgb(255, 0, 0); }, 3000));
    EXPECT_TRUE(osd_.Handle()->isVisible());
    // Changes while covered show once the meter is uncovered.
    osd_.SetAudioMeteLeftPercent(80);
    osd_.ShowAudioMeter();
    osd_.SetAudioMeteRightPercent(30);
    osd_.ShowAudioMeter();

    osd_.SetStayOnTop(LongTrue); // and on top again, without being shown anew
    EXPECT_TRUE(ScreenShows(ExpectedScreen(255), {930, 530}));
}

TEST_F(OSDWindowTest, ADragMovesTheWindowAndReportsIt) {
    QList<QPoint> moves;
    osd_.SetOnMove([&](int x, int y) { moves.append({x, y}); });
    int downs = 0;
    osd_.SetOnMouseDown(
        [&](TOSDImagesPro*, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
            ++downs;
            EXPECT_EQ(b, Qt::LeftButton);
            EXPECT_EQ(QPoint(x, y), QPoint(10, 10));
        });
    osd_.SetMovable(LongTrue);
    osd_.ShowAudioMeter();
    ASSERT_TRUE(ScreenShows(ExpectedScreen(255), {930, 530}));
    EXPECT_TRUE(moves.isEmpty()) << "the program's own placement was reported";

    XDoTool({"mousemove", "940", "540",       "sleep", "0.2", "mousedown", "1",
             "sleep",     "0.3", "mousemove", "960",   "560", "sleep",     "0.2",
             "mousemove", "990", "600",       "sleep", "0.3", "mouseup",   "1"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return osd_.Handle()->pos() == QPoint(980, 590); }, 3000))
        << osd_.Handle()->pos().x() << "," << osd_.Handle()->pos().y();
    EXPECT_EQ(downs, 1);
    ASSERT_FALSE(moves.isEmpty());
    EXPECT_EQ(moves.last(), QPoint(980, 590));
    EXPECT_TRUE(ScreenShows(ExpectedScreen(255), {980, 590}));

    // Once the drag is over, the program placing the window again is no move of the user's.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !osd_.Dragging(); }, 3000));
    const qsizetype reported = moves.size();
    osd_.FUpdateWindowPosition = LongTrue;
    osd_.ShowAudioMeter();
    EXPECT_TRUE(ScreenShows(ExpectedScreen(255), {930, 530}));
    EXPECT_EQ(moves.size(), reported);
}

TEST_F(OSDWindowTest, ClicksReachTheCallbacksUnlessClickThrough) {
    QStringList calls;
    osd_.SetOnMouseUp([&](TOSDImagesPro*, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
        calls << QStringLiteral("up %1 %2,%3").arg(b).arg(x).arg(y);
    });
    osd_.SetOnContextPopup([&](TOSDImagesPro*, QPoint at, bool& handled) {
        calls << QStringLiteral("menu %1,%2").arg(at.x()).arg(at.y());
        handled = true;
    });
    osd_.SetOnMouseDblClick([&](TOSDImagesPro*, Qt::MouseButton b, Qt::KeyboardModifiers, int,
                                int) { calls << QStringLiteral("middle as %1").arg(b); });
    osd_.ShowAudioMeter();
    ASSERT_TRUE(ScreenShows(ExpectedScreen(255), {930, 530}));

    osd_.SetOnMouseDown([&](TOSDImagesPro*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        calls << QStringLiteral("down");
    });
    osd_.SetMovable(LongTrue);
    osd_.SetNoActivate(LongTrue); // clicks pass through to what lies below
    QTest::qWait(200);
    XDoTool({"mousemove", "945", "535", "sleep", "0.2", "click", "1", "sleep", "0.2"});
    QTest::qWait(300);
    EXPECT_TRUE(calls.isEmpty()) << calls.join(';').toStdString();

    osd_.SetMovable(0);
    osd_.SetNoActivate(0);
    QTest::qWait(200);
    XDoTool({"mousemove", "945", "535", "sleep", "0.2", "click", "3", "sleep", "0.1", "click", "2",
             "sleep", "0.2"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls.size() == 3; }, 3000))
        << calls.join(';').toStdString();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("up %1 15,5").arg(Qt::RightButton), "menu 945,535",
                                  QStringLiteral("middle as %1").arg(Qt::LeftButton)}));
}

// The meter window itself over another program's window: an opaque blue frame with a fully
// transparent hole.
class OSDWindowShapeTest : public ::testing::Test {
protected:
    static constexpr QPoint At{930, 530};        // within the other window (800, 450)
    static constexpr QRect Hole{20, 10, 20, 20}; // in the frame
    static constexpr QRgb Blue = 0xFF0000FFu;

    void SetUp() override {
        if (QGuiApplication::platformName() != u"xcb")
            GTEST_SKIP() << "needs an X display (scripts/test-services.sh)";
        other_ = std::make_unique<OtherProgramWindow>();
        window_ = std::make_unique<OSDWindow>();
        OSDWindow::Handlers handlers;
        handlers.leftPressed = [this](QMouseEvent& e) { presses_ << e.position().toPoint(); };
        window_->SetHandlers(std::move(handlers));
        window_->Place(At, Frame(true).size());
        window_->SetFrame(Frame(true));
        window_->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window_->isVisible(); }, 2000));
    }

    static QImage Frame(bool hole) {
        QImage frame(60, 40, QImage::Format_ARGB32_Premultiplied);
        frame.fill(Blue);
        if (hole)
            for (int y = Hole.top(); y <= Hole.bottom(); ++y)
                for (int x = Hole.left(); x <= Hole.right(); ++x)
                    frame.setPixel(x, y, 0);
        return frame;
    }

    static bool ScreenAt(QPoint frameAt, QRgb colour) {
        return QTest::qWaitFor(
            [&] {
                const QPoint p = At + frameAt;
                return GrabScreen().copy(QRect(p, QSize(1, 1))).pixel(0, 0) == colour;
            },
            3000);
    }

    bool BoundingShaped() const {
        xcb_connection_t* c = X11Connection();
        const auto id = static_cast<xcb_window_t>(window_->winId());
        std::unique_ptr<xcb_shape_query_extents_reply_t, decltype(&free)> reply(
            xcb_shape_query_extents_reply(c, xcb_shape_query_extents(c, id), nullptr), &free);
        return reply && reply->bounding_shaped;
    }

    // Clicks at a point of the frame; true when the meter got it, false when the other
    // window did (and exactly one of them must).
    bool MeterGetsClickAt(QPoint frameAt) {
        const QPoint p = At + frameAt;
        const qsizetype meterBefore = presses_.size();
        const qsizetype otherBefore = other_->Presses().size();
        XDoTool({"mousemove", QString::number(p.x()), QString::number(p.y()), "sleep", "0.1",
                 "click", "1"});
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return presses_.size() + other_->Presses().size() > meterBefore + otherBefore; },
            3000))
            << "nobody got the click at " << p.x() << "," << p.y();
        QTest::qWait(100);
        const QStringList other = other_->Presses();
        EXPECT_EQ(presses_.size() - meterBefore + other.size() - otherBefore, 1);
        if (other.size() > otherBefore) {
            const QPoint inOther = p - QPoint(800, 450);
            EXPECT_EQ(other.last(),
                      QStringLiteral("press %1 %2").arg(inOther.x()).arg(inOther.y()));
            return false;
        }
        EXPECT_EQ(presses_.last(), frameAt);
        return true;
    }

    std::unique_ptr<OtherProgramWindow> other_; // below the meter
    std::unique_ptr<OSDWindow> window_;
    QList<QPoint> presses_;
};

TEST_F(OSDWindowShapeTest, TransparentPixelsLetClicksAndTheDesktopThrough) {
    ASSERT_FALSE(CompositorWatch({}).Active()) << "runs without a compositor";
    EXPECT_TRUE(BoundingShaped());
    // Without a compositor the hole shows the window below, not black.
    EXPECT_TRUE(ScreenAt({5, 5}, Blue));
    EXPECT_TRUE(ScreenAt(Hole.center(), qRgb(255, 0, 0)));
    EXPECT_TRUE(ScreenAt(Hole.topLeft(), qRgb(255, 0, 0)));

    const struct {
        QPoint at;
        bool meter;
    } clicks[] = {
        {{5, 5}, true},
        {Hole.center(), false},
        {Hole.topLeft(), false},
        {Hole.bottomRight(), false},
        {Hole.topLeft() - QPoint(1, 0), true},
        {Hole.bottomRight() + QPoint(0, 1), true},
    };
    for (const auto& c : clicks)
        EXPECT_EQ(MeterGetsClickAt(c.at), c.meter) << c.at.x() << "," << c.at.y();

    // Click-through wins over the shape, and gives it back when it ends.
    window_->SetClickThrough(true);
    QTest::qWait(200);
    EXPECT_FALSE(MeterGetsClickAt({5, 5}));
    window_->SetClickThrough(false);
    QTest::qWait(200);
    EXPECT_TRUE(MeterGetsClickAt({5, 5}));
    EXPECT_FALSE(MeterGetsClickAt(Hole.center()));

    // The hole filled by a later frame: it shows and takes clicks.
    window_->UpdateFrame(Frame(false), Hole);
    EXPECT_TRUE(ScreenAt(Hole.center(), Blue));
    EXPECT_TRUE(MeterGetsClickAt(Hole.center()));
}

TEST_F(OSDWindowShapeTest, AWindowOnACompositedDesktopKeepsItsWholeShape) {
    ASSERT_TRUE(BoundingShaped());
    QProcess compositor;
    compositor.start(QStringLiteral("xcompmgr"));
    ASSERT_TRUE(compositor.waitForStarted(5000)) << "xcompmgr: scripts/setup.sh installs it";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !BoundingShaped(); }, 5000));
    // The compositor blends the hole's pixels with the window below; it still lets clicks
    // through.
    EXPECT_TRUE(ScreenAt(Hole.center(), qRgb(255, 0, 0)));
    EXPECT_FALSE(MeterGetsClickAt(Hole.center()));
    EXPECT_TRUE(MeterGetsClickAt({5, 5}));

    compositor.terminate();
    ASSERT_TRUE(compositor.waitForFinished(5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return BoundingShaped(); }, 5000));
    EXPECT_TRUE(ScreenAt(Hole.center(), qRgb(255, 0, 0)));
}
