/*
 * Runs qpmctl's render and render-progress subcommands as child processes and checks the PNG each
 * writes. render draws a skin directory's background with its meters at the given left and right
 * levels. It applies an opacity given as --alpha or --transparency and a scale of 1 or 2, using
 * @2x images when present. render-progress draws a bar from sizes, colours and a level given on
 * the command line. Exit status 0 means written, 1 that the frame cannot be made, and 2 bad
 * arguments.
 */
#include "SkinImageFiles.h"
#include "TestEnv.h"

#include <QDir>
#include <QProcess>

using namespace quintar::test;

class QpmctlRenderTest : public TestEnv {
protected:
    // Prepends render to args; stderr is copied out only when err is given.
    int Run(const QStringList& args, QByteArray* err = nullptr) {
        const ProcessResult r =
            RunProgram(QStringLiteral(QPMCTL_PATH), QStringList{"render"} + args);
        if (err)
            *err = r.err;
        return r.status;
    }
};

TEST_F(QpmctlRenderTest, WritesWhatTheWindowShows) {
    const QString skin = Path("cwd/Bar/");
    ASSERT_TRUE(QDir().mkpath(skin));
    WriteSolidPng(skin + "Back.png", 20, 4, 0xFF000000);
    WriteSolidPng(skin + "meter_all.png", 10, 2, 0xFF0000FF);
    // Left meter on row 0 and right meter on row 2, each 10 pixels wide at maximum 10, over a 20×4
    // black background named Back.png.
    WriteBytes(skin + "skin.xml", "<skin><meterorientation>horizontal</meterorientation>"
                                  "<METERMAX>10</METERMAX><METERRIGHTPOSITION><X>0</X><Y>2</Y>"
                                  "</METERRIGHTPOSITION><METERLEFTPOSITION><X>0</X><Y>0</Y>"
                                  "</METERLEFTPOSITION></skin>");
    // Left at 50 lights x 0–4 of row 0; right at 100 lights all ten pixels of rows 2 and 3.
    ASSERT_EQ(
        Run({skin, "-o", Path("cwd/out.png"), "--left", "50", "--right", "100", "--alpha", "128"}),
        0);
    const QImage out(Path("cwd/out.png"));
    ASSERT_EQ(out.size(), QSize(20, 4));
    EXPECT_FALSE(out.format() == QImage::Format_ARGB32_Premultiplied);
    // Straight alpha: colours stay, each alpha is scaled by 128 / 255.
    EXPECT_EQ(out.pixel(4, 0), qRgba(0, 0, 255, 128));
    EXPECT_EQ(out.pixel(5, 0), qRgba(0, 0, 0, 128));
    EXPECT_EQ(out.pixel(9, 3), qRgba(0, 0, 255, 128));

    ASSERT_EQ(Run({skin, "-o", Path("cwd/zero.png")}), 0); // levels 0, opacity 255
    EXPECT_EQ(QImage(Path("cwd/zero.png")).pixel(0, 0), qRgba(0, 0, 0, 255));

    // Transparency in percent, as the settings hold it: 10 % is opacity 230, 50 % is 128.
    const std::pair<const char*, int> transparencies[] = {{"10", 230}, {"50", 128}, {"0", 255}};
    for (const auto& [percent, alpha] : transparencies) {
        ASSERT_EQ(Run({skin, "-o", Path("cwd/t.png"), "--transparency", percent}), 0);
        EXPECT_EQ(qAlpha(QImage(Path("cwd/t.png")).pixel(0, 0)), alpha) << percent;
    }
    // A transparency over 100 % is rejected, and so is giving both --transparency and --alpha.
    EXPECT_EQ(Run({skin, "-o", Path("cwd/t.png"), "--transparency", "101"}), 2);
    EXPECT_EQ(Run({skin, "-o", Path("cwd/t.png"), "--transparency", "5", "--alpha", "9"}), 2);
}

TEST_F(QpmctlRenderTest, ASkinWithoutBackgroundIsAnError) {
    // The directory exists but holds no background image.
    ASSERT_TRUE(QDir().mkpath(Path("cwd/Empty")));
    QByteArray err;
    EXPECT_EQ(Run({Path("cwd/Empty"), "-o", Path("cwd/out.png")}, &err), 1);
    EXPECT_TRUE(err.contains("no background")) << err.toStdString();
    EXPECT_FALSE(QFile::exists(Path("cwd/out.png")));
    // A bad level gives status 2 even here, so arguments are rejected before the missing
    // background is found.
    EXPECT_EQ(Run({Path("cwd/Empty"), "--left", "101", "-o", "x.png"}), 2);
}

TEST_F(QpmctlRenderTest, Scale2DrawsTwiceTheSize) {
    // Levels at 50 %: the left bar lit over 5 of its 10 pixels, then the background.
    const QString skin = Path("cwd/Bar/");
    ASSERT_TRUE(QDir().mkpath(skin));
    WriteSolidPng(skin + "back.png", 20, 4, 0xFF000000);
    WriteSolidPng(skin + "meter_all.png", 10, 2, 0xFF0000FF);
    // Upper-case tags and values, a mono meter, and a left position only.
    WriteBytes(skin + "skin.xml", "<skin><METERORIENTATION>HORIZONTAL</METERORIENTATION>"
                                  "<METERMAX>10</METERMAX><METERSTYLE>MONO</METERSTYLE>"
                                  "<METERLEFTPOSITION><X>0</X><Y>0</Y></METERLEFTPOSITION></skin>");
    const QString out = Path("cwd/out.png");

    // Without @2x images: the 1x frame scaled smoothly.
    ASSERT_EQ(Run({skin, "-o", out, "--left", "50", "--scale", "2"}), 0);
    QImage image(out);
    ASSERT_EQ(image.size(), QSize(40, 8));
    // (2, 0) lies inside the lit part, and (30, 0) lies past the meter on background.
    EXPECT_EQ(image.pixel(2, 0), qRgba(0, 0, 255, 255));
    EXPECT_EQ(image.pixel(30, 0), qRgba(0, 0, 0, 255));

    // With them: drawn from them, the cut doubled.
    WriteSolidPng(skin + "back@2x.png", 40, 8, 0xFF00FF00);
    WriteSolidPng(skin + "meter_all@2x.png", 20, 4, 0xFFFF0000);
    ASSERT_EQ(Run({skin, "-o", out, "--left", "50", "--scale", "2"}), 0);
    image = QImage(out);
    ASSERT_EQ(image.size(), QSize(40, 8));
    // The meter is now lit in red up to x 9, that is 5 pixels doubled, with green background from
    // x 10.
    EXPECT_EQ(image.pixel(9, 3), qRgba(255, 0, 0, 255));
    EXPECT_EQ(image.pixel(10, 3), qRgba(0, 255, 0, 255));

    ASSERT_EQ(Run({skin, "-o", out, "--left", "50", "--scale", "1"}), 0);
    EXPECT_EQ(QImage(out).size(), QSize(20, 4));
    // Only 1 and 2 are accepted; zero, three, fractions and text are argument errors.
    for (const char* bad : {"0", "3", "1.5", "x"})
        EXPECT_EQ(Run({skin, "-o", out, "--scale", bad}), 2) << bad;
}

TEST_F(QpmctlRenderTest, RenderProgressDrawsTheProgressFrame) {
    // Same as Run, but for the render-progress subcommand.
    const auto run = [this](const QStringList& args, QByteArray* err = nullptr) {
        const ProcessResult r =
            RunProgram(QStringLiteral(QPMCTL_PATH), QStringList{"render-progress"} + args);
        if (err)
            *err = r.err;
        return r.status;
    };
    const QString out = Path("cwd/progress.png");
    // Colours are ARGB hex, with or without 0x; the border colour 80FFFFFF is white at alpha 128.
    ASSERT_EQ(run({"-o",
                   out,
                   "--level",
                   "50",
                   "--back",
                   "--border",
                   "--width",
                   "100",
                   "--height",
                   "20",
                   "--step",
                   "10",
                   "--space",
                   "5",
                   "--back-color",
                   "FF00FF00",
                   "--back-color-to",
                   "0xFF00FF00",
                   "--border-color",
                   "80FFFFFF"}),
              0);
    const QImage image(out);
    ASSERT_EQ(image.size(), QSize(100, 20));
    EXPECT_EQ(image.pixel(3, 10), qRgba(0, 255, 0, 255));     // first step
    EXPECT_EQ(qAlpha(image.pixel(14, 10)), 0);                // the gap after it
    EXPECT_EQ(image.pixel(1, 10), qRgba(255, 255, 255, 128)); // straight alpha border
    // At level 50, the right end of the 100-wide bar is left empty.
    EXPECT_EQ(qAlpha(image.pixel(99, 10)), 0);

    // Text centred by default; without --text nothing but the bar.
    ASSERT_EQ(run({"-o", out, "--level", "0", "--text", "Hi", "--font-size", "12", "--width", "60",
                   "--height", "30"}),
              0);
    const QImage text(out);
    // Counts pixels with any alpha; at level 0 the text must account for more than ten of them.
    int drawn = 0;
    for (int y = 0; y < text.height(); ++y)
        for (int x = 0; x < text.width(); ++x)
            drawn += qAlpha(text.pixel(x, y)) != 0;
    EXPECT_GT(drawn, 10);

    QByteArray err;
    // Width 0 gives status 1 with a message, not an argument error.
    EXPECT_EQ(run({"-o", out, "--level", "0", "--width", "0"}, &err), 1);
    EXPECT_TRUE(err.contains("no size")) << err.toStdString();
    // Missing -o, missing --level, a level over 100, step 256, a non-numeric width, position 3, a
    // colour name, a negative contour and an unknown flag each give status 2.
    const QStringList bad[] = {{"-o", out},
                               {"--level", "5"},
                               {"-o", out, "--level", "101"},
                               {"-o", out, "--level", "5", "--step", "256"},
                               {"-o", out, "--level", "5", "--width", "nan"},
                               {"-o", out, "--level", "5", "--position", "3"},
                               {"-o", out, "--level", "5", "--text-color", "red"},
                               {"-o", out, "--level", "5", "--contour", "-1"},
                               {"-o", out, "--level", "5", "--bogus"}};
    for (const QStringList& args : bad)
        EXPECT_EQ(run(args), 2) << args.join(' ').toStdString();
    // --help alone, without -o or --level, succeeds.
    EXPECT_EQ(run({"--help"}), 0);
}
