/*
 * Runs qpmctl's settings and screenshot subcommands as child processes. settings loads the
 * configuration from the directory given by --program-dir and prints it as one JSON object, which
 * the tests read key by key. A configuration it cannot read gives status 1 and nothing on stdout.
 * screenshot without a usable display must exit normally with status 1 and one line on stderr.
 */
#include "TestEnv.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

class QpmctlTest : public quintar::test::TestEnv {
protected:
    using Result = ProcessResult;
    Result Run(const QStringList& args) { return RunProgram(QStringLiteral(QPMCTL_PATH), args); }
};

TEST_F(QpmctlTest, SettingsPrintsWhatTheProgramLoads) {
    // UTF-16 with CRLF line ends. Keys not written here, such as PositionY and COLOR_SELECTED,
    // come back with the loader's defaults.
    WriteBytes(ProgramDir() + "Config.ini",
               Utf16("[PeakMeter]\r\nSkinName=LED\r\nStayOnTop=1\r\nPositionX=12.5\r\n"
                     "MeterTransparent=300\r\n[InterfaceColors]\r\nCOLOR_BORDER=$FF\r\n"));
    const Result r = Run({"settings", "--program-dir", Path("program")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(json.value("SettingsFolder").toString(), ProgramDir());
    EXPECT_EQ(json.value("SkinName").toString(), "LED");
    EXPECT_EQ(json.value("StayOnTop"), QJsonValue(true));
    EXPECT_EQ(json.value("InScreenCenter"), QJsonValue(false));
    EXPECT_EQ(json.value("PositionX").toDouble(), 12.5);
    EXPECT_EQ(json.value("PositionY").toDouble(), 85.0);
    // MeterTransparent was written as 300 and is reported as 44.
    EXPECT_EQ(json.value("MeterTransparent").toInt(), 44);
    EXPECT_EQ(json.value("MonitorIndex").toInt(), -1);
    EXPECT_EQ(json.value("LangFileName").toString(), "");
    EXPECT_EQ(json.value("COLOR_BORDER").toInteger(), 0xFF);
    EXPECT_EQ(json.value("COLOR_SELECTED").toInteger(), 0xF2F2F2);
    EXPECT_EQ(json.value("COLOR_BACKGROUND").toInteger(), 0xFFFFFF);
    // Exactly twelve keys, so any added or dropped setting fails here.
    EXPECT_EQ(json.size(), 12);
}

TEST_F(QpmctlTest, SettingsReportsABadSaveOptions) {
    ASSERT_TRUE(QDir(Path("etc")).mkpath("Quintar"));
    // A Quintar.conf whose SaveOptions is not a number.
    WriteBytes(Path("etc/Quintar/Quintar.conf"), "[Quintar]\nSaveOptions=one\n");
    const Result r = Run({"settings", "--program-dir", Path("program")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.trimmed(), "'one' is not a valid integer value");
    EXPECT_TRUE(r.out.isEmpty());
}

TEST_F(QpmctlTest, AScreenshotWithoutADisplayIsAOneLineError) {
    for (const char* display : {"", ":9999"}) {
        SCOPED_TRACE(display);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removing these leaves only DISPLAY to choose a display: unset in the first pass, and set
        // to :9999 in the second.
        env.remove("QT_QPA_PLATFORM");
        env.remove("WAYLAND_DISPLAY");
        if (*display)
            env.insert("DISPLAY", display);
        else
            env.remove("DISPLAY");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QPMCTL_PATH), {"screenshot", Path("cwd/shot.png")});
        // Allows 30 s for the program to end; a hang fails here.
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit); // not aborted by the toolkit
        EXPECT_EQ(p.exitCode(), 1);
        const QByteArray err = p.readAllStandardError();
        // Exactly one newline, so the error is a single line.
        EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
        EXPECT_TRUE(err.startsWith("qpmctl: screenshot needs a display")) << err.toStdString();
    }
}
