/*
 * Runs qpmctl's render-osd and show-osd subcommands as child processes against a small skin that
 * SetUp writes, then reads back the PNG they produce. The fixture skin has a 20×4 black
 * background, a 10×2 blue meter and a red one for mute. Its skin.xml places a horizontal meter of
 * maximum 10 at (0, 1), so level 50 lights five pixels of row 1. Exit status 0 means a frame was
 * written, 1 a missing image and 2 bad arguments; the last test renders every kind from the
 * shipped skin.
 */
#include "SkinImageFiles.h"
#include "TestEnv.h"

#include <QDir>
#include <QElapsedTimer>

using namespace quintar::test;

class QpmctlRenderOSDTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        // Trailing slash: the file names below are appended to it directly.
        skin = Path("cwd/Osd/");
        ASSERT_TRUE(QDir().mkpath(skin));
        WriteSolidPng(skin + "back.png", 20, 4, 0xFF000000);
        WriteSolidPng(skin + "mute.png", 20, 4, 0xFF404040);
        WriteSolidPng(skin + "meter.png", 10, 2, 0xFF0000FF);
        WriteSolidPng(skin + "meter_mute.png", 10, 2, 0xFFFF0000);
        WriteIndexedPng(skin + "usb.png", 30, 5, true);
        WriteBytes(skin + "skin.xml", "<skin><meterorientation>horizontal</meterorientation>"
                                      "<METERMAX>10</METERMAX><METERPOSITION><X>0</X><Y>1</Y>"
                                      "</METERPOSITION></skin>");
    }
    // Prepends the subcommand and the skin directory to args; stderr is copied out only when err
    // is given.
    int Run(const QStringList& args, QByteArray* err = nullptr) {
        const ProcessResult r =
            RunProgram(QStringLiteral(QPMCTL_PATH), QStringList{"render-osd", skin} + args);
        if (err)
            *err = r.err;
        return r.status;
    }
    QString skin;
};

TEST_F(QpmctlRenderOSDTest, WritesEachKindsFrame) {
    const QString out = Path("cwd/out.png");
    struct Case {
        QStringList args;
        QSize size;
        QPoint at;
        QRgb colour;
    };
    // At level 50 the meter covers x 0–4 of row 1, so (4, 1) shows the meter and (5, 1) the
    // background. --mute switches volume to the red meter, but balance with --mute keeps the blue
    // one at that pixel.
    const Case cases[] = {
        {{"--type", "volume", "--level", "50"}, {20, 4}, {4, 1}, qRgba(0, 0, 255, 255)},
        {{"--type", "volume", "--level", "50"}, {20, 4}, {5, 1}, qRgba(0, 0, 0, 255)},
        {{"--type", "volume", "--level", "50", "--mute"}, {20, 4}, {4, 1}, qRgba(255, 0, 0, 255)},
        {{"--type", "balance", "--level", "50", "--mute", "--text", "L 50"},
         {20, 4},
         {4, 1},
         qRgba(0, 0, 255, 255)},
        {{"--type", "usbout", "--level", "0"}, {15, 5}, {0, 0}, qRgba(15, 7, 9, 255)},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Run(c.args + QStringList{"-o", out}), 0) << c.args.join(' ').toStdString();
        const QImage image(out);
        EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(image.pixel(c.at), c.colour) << c.args.join(' ').toStdString();
    }
}

TEST_F(QpmctlRenderOSDTest, ASkinWithTextDrawsTheTextAtItsPlace) {
    WriteSolidPng(skin + "back.png", 120, 40, 0xFF000000);
    WriteBytes(skin + "skin.xml",
               "<skin><TEXTPOSITION><X>60</X><Y>20</Y></TEXTPOSITION><TEXT><SIZE>24</SIZE>"
               "<COLOR>$FFFFFFFF</COLOR></TEXT></skin>");
    // Renders volume at level 0 with the optional text and returns the box around every pixel
    // whose green exceeds 128. On the black background, only the white text can reach that.
    const auto lit = [&](const QString& text) {
        const QString out = Path("cwd/text.png");
        QStringList args{"--type", "volume", "--level", "0", "-o", out};
        if (!text.isEmpty())
            args += {"--text", text};
        EXPECT_EQ(Run(args), 0);
        const QImage image(out);
        QRect bright;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGreen(image.pixel(x, y)) > 128)
                    bright |= QRect(x, y, 1, 1);
        return bright;
    };
    // Without --text nothing is lit, so the box is empty.
    EXPECT_TRUE(lit({}).isEmpty());
    // Centred on the text position.
    const QRect text = lit(QStringLiteral("88"));
    ASSERT_FALSE(text.isEmpty());
    EXPECT_NEAR(text.center().x(), 60, 3);
    EXPECT_NEAR(text.center().y(), 20, 4);
}

TEST_F(QpmctlRenderOSDTest, MissingImagesAndBadArgumentsAreErrors) {
    QByteArray err;
    // The fixture skin has no eject.png, so the result is status 1, a message naming the file, and
    // no output left behind.
    EXPECT_EQ(Run({"--type", "eject", "--level", "0", "-o", Path("cwd/e.png")}, &err), 1);
    EXPECT_TRUE(err.contains("no eject.png")) << err.toStdString();
    EXPECT_FALSE(QFile::exists(Path("cwd/e.png")));
    // An unknown type, a level over 100, a missing level, a missing type and a missing -o each
    // give status 2.
    const QStringList bad[] = {
        {"--type", "radio", "--level", "1", "-o", "x.png"},
        {"--type", "volume", "--level", "101", "-o", "x.png"},
        {"--type", "volume", "-o", "x.png"},
        {"--level", "5", "-o", "x.png"},
        {"--type", "volume", "--level", "5"},
    };
    for (const QStringList& args : bad)
        EXPECT_EQ(Run(args), 2) << args.join(' ').toStdString();
}

TEST_F(QpmctlRenderOSDTest, ShowOSDShowsTheDisplayUntilItHasFaded) {
    // show-osd takes the same skin but shows the frame instead of writing it; only the status is
    // kept.
    const auto show = [&](const QStringList& args) {
        return RunProgram(QStringLiteral(QPMCTL_PATH), QStringList{"show-osd", skin} + args).status;
    };
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(show({"--type", "volume", "--level", "40", "--timeout", "300"}), 0);
    // Held for its time, then faded and ended.
    EXPECT_GE(clock.elapsed(), 300);
    // The 20 s bound only catches a display that never ends.
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_EQ(show({"--type", "eject", "--level", "0"}), 1); // the skin has no eject.png
    // A negative timeout, and -o, which show-osd does not take, are both argument errors.
    EXPECT_EQ(show({"--type", "volume", "--level", "40", "--timeout", "-1"}), 2);
    EXPECT_EQ(show({"--type", "volume", "--level", "40", "-o", "x.png"}), 2);
}

TEST_F(QpmctlRenderOSDTest, TheShippedSkinDrawsEveryKind) {
    // The skin directory in the source tree; its images set each kind's frame size, 220×110 for
    // the bar kinds and 110×110 for the others.
    skin = QStringLiteral(QPM_SOURCE_DIR) + "/data/OSD Skins/Graphite";
    struct Case {
        const char* type;
        QSize size;
    };
    const Case cases[] = {{"volume", {220, 110}}, {"balance", {220, 110}}, {"eject", {110, 110}},
                          {"usbin", {110, 110}},  {"usbout", {110, 110}},  {"bright", {220, 110}},
                          {"battery", {220, 110}}};
    for (const Case& c : cases) {
        for (const char* mute : {"", "--mute"}) {
            QStringList args{"--type", c.type, "--level", "47", "-o", Path("cwd/s.png")};
            // *mute is false for the empty string, so --mute is added only on the second pass.
            if (*mute)
                args << mute;
            ASSERT_EQ(Run(args), 0) << c.type << mute;
            EXPECT_EQ(QImage(Path("cwd/s.png")).size(), c.size) << c.type;
        }
    }
    // The meter shows nine of its twenty segments at 47, grey while muted.
    ASSERT_EQ(Run({"--type", "volume", "--level", "47", "-o", Path("cwd/v.png")}), 0);
    ASSERT_EQ(Run({"--type", "volume", "--level", "47", "--mute", "-o", Path("cwd/m.png")}), 0);
    // (24, 85) lies 4 and 7 pixels into the first segment; when lit it must be clearly green, and
    // when muted near grey.
    const QColor lit = QImage(Path("cwd/v.png")).pixelColor(20 + 4, 78 + 7);
    const QColor muted = QImage(Path("cwd/m.png")).pixelColor(20 + 4, 78 + 7);
    EXPECT_GT(lit.green(), lit.red() + 40) << "green first segment";
    EXPECT_LT(std::abs(muted.red() - muted.green()), 20) << "grey while muted";
    // Nine segments of pitch 9 further on lies the tenth segment, which 47 % of twenty (9.4) does
    // not reach.
    const QColor unlit = QImage(Path("cwd/v.png")).pixelColor(20 + 9 * 9 + 4, 78 + 7);
    EXPECT_LT(unlit.green(), 60) << "the tenth segment is dark";
}
