#include "SkinImageFiles.h"
#include "TestEnv.h"

#include <QDir>

using namespace quintar::test;

class QpmctlRenderOSDTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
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

TEST_F(QpmctlRenderOSDTest, MissingImagesAndBadArgumentsAreErrors) {
    QByteArray err;
    EXPECT_EQ(Run({"--type", "eject", "--level", "0", "-o", Path("cwd/e.png")}, &err), 1);
    EXPECT_TRUE(err.contains("no eject.png")) << err.toStdString();
    EXPECT_FALSE(QFile::exists(Path("cwd/e.png")));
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
