/*
 * Exercises the settings store. GetSettingsFolder decides where the file lives, from a
 * machine-wide SaveOptions value and from a file beside the program. LoadSettings reads
 * PeakMeterSettings and TSkinInfo under a given number locale. SaveSettings and WriteIniString
 * write the UTF-16 file with its warning header and keep content they do not own.
 * LoadMessageStrings reads a language file's messages. TestEnv supplies a scratch tree: etc holds
 * the machine-wide value, config/Quintar the per-user folder and cwd the working folder. Failures
 * show either as Error exceptions or, for unreadable files, as defaults plus a line in
 * cwd/Errors.log.
 */
#include "Settings.h"
#include "Error.h"
#include "RegularFile.h"
#include "SettingsFolder.h"
#include "TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

using namespace quintar;
using quintar::test::TestEnv;

namespace {

// Every new settings file starts with this header, in the same UTF-16 form as the rest; pieces
// appended after it drop the two leading bytes that Utf16 puts first, so the header's pair stays
// the only one.
const QByteArray kHeader = TestEnv::Utf16(QStringLiteral(
    ";Warning Editing Settings Values in this File cause Quintar to stop work \r\n"));

} // namespace

class SettingsTest : public TestEnv {
protected:
    void SetSaveOptions(const QByteArray& value) {
        // The machine-wide value lives in etc/Quintar/Quintar.conf under a [Quintar] group.
        ASSERT_TRUE(QDir(Path("etc")).mkpath("Quintar"));
        WriteBytes(Path("etc/Quintar/Quintar.conf"), "[Quintar]\nSaveOptions=" + value + "\n");
    }
    // The trailing slash matches what GetSettingsFolder returns, so the strings compare equal.
    QString UserFolder() const { return Path("config/Quintar/"); }

    // Number locales handed to LoadSettings and SaveSettings: point reads and writes 12.25, comma
    // writes 42,5.
    const QLocale point{QLocale::English, QLocale::UnitedStates};
    const QLocale comma{QLocale::German, QLocale::Germany};
};

TEST_F(SettingsTest, NoFileAnywhereGivesTheDefaults) {
    PeakMeterSettings s;
    TSkinInfo skin;
    LoadSettings(s, skin, point);
    EXPECT_EQ(skin.Name, "Green Glow");
    EXPECT_FALSE(s.InScreenCenter);
    EXPECT_FALSE(s.StayOnTop);
    EXPECT_EQ(s.PositionX, 85.0);
    EXPECT_EQ(s.PositionY, 85.0);
    EXPECT_EQ(s.MeterTransparent, 0);
    EXPECT_EQ(s.MonitorIndex, -1);
    EXPECT_EQ(s.LangFileName, "");
    EXPECT_EQ(s.COLOR_BORDER, 0xDADADAu);
    EXPECT_EQ(s.COLOR_SELECTED, 0xF2F2F2u);
    EXPECT_EQ(s.COLOR_BACKGROUND, 0xFFFFFFu);
    // The per-user folder is the default one; reading creates it but never the file.
    EXPECT_TRUE(QFileInfo(UserFolder()).isDir());
    // The folder exists but stays empty: loading never writes the file.
    EXPECT_TRUE(QDir(UserFolder()).isEmpty());
}

TEST_F(SettingsTest, TheFolderFollowsTheDecisionOrder) {
    struct Case {
        const char* saveOptions; // nullptr: no machine-wide value
        bool fileInProgramFolder;
        QString expected;
    };
    // The order these cases fix: no value, 1, or an empty value give the per-user folder; 0 gives
    // the program folder, and so does 256 whether written in decimal or as $100; 2 gives the
    // program folder only when a config file already lies there, and otherwise a null string.
    const Case cases[] = {
        {nullptr, false, UserFolder()}, {"1", false, UserFolder()},    {"0", false, ProgramDir()},
        {"256", false, ProgramDir()},   {"$100", false, ProgramDir()}, {"2", false, QString()},
        {"2", true, ProgramDir()},      {"", false, UserFolder()}, // empty means the default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saveOptions ? c.saveOptions : "(none)");
        // Both files are cleared each round, so one case's setup never leaks into the next.
        QFile::remove(Path("etc/Quintar/Quintar.conf"));
        QFile::remove(ProgramDir() + "config.INI");
        if (c.saveOptions)
            SetSaveOptions(c.saveOptions);
        if (c.fileInProgramFolder)
            WriteBytes(ProgramDir() + "config.INI", kHeader); // any spelling counts
        EXPECT_EQ(GetSettingsFolder(), c.expected);
    }
}

TEST_F(SettingsTest, ANonIntegerSaveOptionsIsAConversionError) {
    SetSaveOptions("abc");
    try {
        GetSettingsFolder();
        FAIL() << "no error raised";
    } catch (const Error& e) {
        // The message quotes the raw value, and LoadSettings called with its default locale raises
        // the same kind of Error.
        EXPECT_EQ(e.Message(), "'abc' is not a valid integer value");
    }
    PeakMeterSettings s;
    TSkinInfo skin;
    EXPECT_THROW(LoadSettings(s, skin), Error);
}

TEST_F(SettingsTest, StoredValuesAreReadWithTheirForms) {
    struct Case {
        const char* stored;
        void (*check)(const PeakMeterSettings&);
    };
    // MeterTransparent keeps only its low byte: 300 - 256 = 44, and -1 becomes 255. InScreenCenter
    // is true for any nonzero integer and false for text. MonitorIndex accepts 0x and $ hex
    // prefixes. Under the point locale 42,5 is no number, so PositionX keeps its default 85.
    const Case cases[] = {
        {"MeterTransparent=300",
         [](const PeakMeterSettings& s) { EXPECT_EQ(s.MeterTransparent, 44); }},
        {"MeterTransparent=-1",
         [](const PeakMeterSettings& s) { EXPECT_EQ(s.MeterTransparent, 255); }},
        {"InScreenCenter=2", [](const PeakMeterSettings& s) { EXPECT_TRUE(s.InScreenCenter); }},
        {"InScreenCenter=yes", [](const PeakMeterSettings& s) { EXPECT_FALSE(s.InScreenCenter); }},
        {"MonitorIndex=0x1", [](const PeakMeterSettings& s) { EXPECT_EQ(s.MonitorIndex, 1); }},
        {"MonitorIndex=$1", [](const PeakMeterSettings& s) { EXPECT_EQ(s.MonitorIndex, 1); }},
        {"PositionX=42,5", [](const PeakMeterSettings& s) { EXPECT_EQ(s.PositionX, 85.0); }},
        {"PositionY=12.25", [](const PeakMeterSettings& s) { EXPECT_EQ(s.PositionY, 12.25); }},
        // Positions beyond what the settings window offers go to the nearer bound.
        {"PositionX=150", [](const PeakMeterSettings& s) { EXPECT_EQ(s.PositionX, 100.0); }},
        {"PositionX=-1E300", [](const PeakMeterSettings& s) { EXPECT_EQ(s.PositionX, 0.0); }},
        {"PositionY=1E300", [](const PeakMeterSettings& s) { EXPECT_EQ(s.PositionY, 100.0); }},
    };
    // SaveOptions 0 sends reading to the program folder, where the cases write their file.
    SetSaveOptions("0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteBytes(ProgramDir() + "Config.ini",
                   kHeader + Utf16(QStringLiteral("[peakmeter]\r\n%1\r\n").arg(c.stored)).mid(2));
        PeakMeterSettings s;
        TSkinInfo skin;
        // Fresh structs for every case, so each check sees its one line against the defaults.
        LoadSettings(s, skin, point);
        c.check(s);
    }
}

TEST_F(SettingsTest, ColoursKeepTheirLastValueWhenTheKeyDisappears) {
    // A plain 8-bit file is read as well; $123456 is hex, 255 is decimal.
    WriteBytes(ProgramDir() + "Config.ini",
               "[InterfaceColors]\nCOLOR_BORDER=$123456\nCOLOR_SELECTED=255\nSCHEME_NAME=x\n"
               "[Languages]\nLangFileName=English.lng\n");
    PeakMeterSettings s;
    TSkinInfo skin;
    LoadSettings(s, skin, point);
    EXPECT_EQ(s.COLOR_BORDER, 0x123456u);
    EXPECT_EQ(s.COLOR_SELECTED, 255u);
    EXPECT_EQ(s.COLOR_BACKGROUND, 0xFFFFFFu);
    EXPECT_EQ(s.LangFileName, "English.lng");
    WriteBytes(ProgramDir() + "Config.ini", "[InterfaceColors]\nCOLOR_SELECTED=bad\n");
    // Loading into the same struct again: the absent COLOR_BORDER and the unreadable
    // COLOR_SELECTED leave their earlier values, so colours are not reset before reading.
    LoadSettings(s, skin, point);
    EXPECT_EQ(s.COLOR_BORDER, 0x123456u);
    EXPECT_EQ(s.COLOR_SELECTED, 255u);
}

TEST_F(SettingsTest, SavingCreatesTheFileWithItsHeader) {
    SetSaveOptions("0");
    PeakMeterSettings s;
    s.InScreenCenter = true;
    s.PositionX = 42.5;
    s.PositionY = 100.0 / 3.0;
    s.MeterTransparent = 90;
    s.MonitorIndex = 1;
    TSkinInfo skin;
    skin.Name = QStringLiteral("Синий");
    // Comma locale: 42.5 is written 42,5 and a third of 100 as 33,3333333333333, fifteen
    // significant digits; a non-Latin skin name survives because the file is UTF-16.
    SaveSettings(s, skin, comma);
    // No file existed, so a new Config.INI is made: the header, then [PeakMeter] with its keys in
    // a fixed order and CRLF line ends.
    EXPECT_EQ(ReadBytes(ProgramDir() + "Config.INI"),
              kHeader + Utf16(QStringLiteral("[PeakMeter]\r\nSkinName=Синий\r\nInScreenCenter=1\r\n"
                                             "StayOnTop=0\r\nPositionX=42,5\r\n"
                                             "PositionY=33,3333333333333\r\nMeterTransparent=90\r\n"
                                             "MonitorIndex=1\r\n"))
                            .mid(2));

    PeakMeterSettings back;
    TSkinInfo backSkin;
    LoadSettings(back, backSkin, comma);
    EXPECT_EQ(backSkin.Name, skin.Name);
    EXPECT_EQ(back.PositionX, 42.5);
    EXPECT_EQ(back.PositionY, 33.3333333333333); // 15 significant digits are kept
    EXPECT_TRUE(back.InScreenCenter);
}

TEST_F(SettingsTest, SavingKeepsEverythingTheCompanionStored) {
    const QByteArray companion =
        kHeader + Utf16(QStringLiteral("[Main]\r\nVolume=5\r\n; note\r\n[PeakMeter]\r\n"
                                       "SkinName=Old\r\nExtra=keep me\r\n\r\n[Languages]\r\n"
                                       "LangFileName=Deutsch.lng\r\n"))
                      .mid(2);
    ASSERT_TRUE(QDir().mkpath(UserFolder()));
    WriteBytes(UserFolder() + "Config.ini", companion);
    PeakMeterSettings s;
    TSkinInfo skin;
    skin.Name = QStringLiteral("Old");
    // Only [PeakMeter] changes: SkinName keeps its place, Extra stays, and the absent keys are
    // added after the section's last key, before its blank line.
    SaveSettings(s, skin, point);
    const QByteArray expected =
        kHeader + Utf16(QStringLiteral("[Main]\r\nVolume=5\r\n; note\r\n[PeakMeter]\r\n"
                                       "SkinName=Old\r\nExtra=keep me\r\nInScreenCenter=0\r\n"
                                       "StayOnTop=0\r\nPositionX=85\r\nPositionY=85\r\n"
                                       "MeterTransparent=0\r\nMonitorIndex=-1\r\n\r\n"
                                       "[Languages]\r\nLangFileName=Deutsch.lng\r\n"))
                      .mid(2);
    EXPECT_EQ(ReadBytes(UserFolder() + "Config.ini"), expected);
    // The existing Config.ini is updated in place; no Config.INI appears beside it.
    EXPECT_EQ(QDir(UserFolder()).entryList(QDir::Files), QStringList{"Config.ini"});
}

TEST_F(SettingsTest, RefusedSavesRaiseUnableToWrite) {
    ASSERT_TRUE(QDir(Path("config")).mkdir("Quintar"));
    // A folder in the file's place makes the write fail whatever the permissions are.
    ASSERT_TRUE(QDir(UserFolder()).mkdir("Config.INI")); // a folder where the file should be
    try {
        SaveSettings(PeakMeterSettings(), TSkinInfo());
        FAIL() << "no error raised";
    } catch (const Error& e) {
        // The message names the path SaveSettings tried, spelled Config.INI.
        EXPECT_EQ(e.Message(), "Unable to write to " + UserFolder() + "Config.INI");
    }
    EXPECT_THROW(WriteIniString(UserFolder() + "Config.INI", "PeakMeter", "SkinName", "x"), Error);
}

TEST_F(SettingsTest, WriteIniStringCreatesTheHeaderOnce) {
    const QString file = Path("cwd/Config.ini");
    WriteIniString(file, "PeakMeter", "SkinName", "A");
    // The second write replaces the value instead of adding a line, and the header is written only
    // when the file is created.
    WriteIniString(file, "PeakMeter", "SkinName", "B");
    EXPECT_EQ(ReadBytes(file), kHeader + Utf16("[PeakMeter]\r\nSkinName=B\r\n").mid(2));
    // An existing file keeps whatever it starts with.
    WriteBytes(Path("cwd/plain.ini"), "[X]\n");
    WriteIniHeader(Path("cwd/plain.ini"));
    EXPECT_EQ(ReadBytes(Path("cwd/plain.ini")), "[X]\n");
}

TEST_F(SettingsTest, MessageStringsComeFromAdvTranslateInFileOrder) {
    WriteBytes(Path("cwd/English.lng"),
               Utf16("[FmMainPM]\r\nA=1\r\n[Adv_Translate]\r\nZ=last first\r\nA=second\r\n"
                     "NoValue\r\nQ=\"quoted\"\r\n"));
    // Filled beforehand so the checks show that loading clears the list first.
    QStringList messages{"stale"};
    LoadMessageStrings("English.lng", messages); // relative to the working directory
    EXPECT_EQ(messages, (QStringList{"last first", "second", "", "quoted"}));
    // A file that does not exist and, below, a file without the section both leave an empty list,
    // and the last check shows neither writes a log.
    LoadMessageStrings(Path("cwd/English.lng").replace("English", "none"), messages);
    EXPECT_TRUE(messages.isEmpty());
    WriteBytes(Path("cwd/other.lng"), "[FmMainPM]\nA=1\n");
    messages = QStringList{"stale"};
    LoadMessageStrings(Path("cwd/other.lng"), messages);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(QFile::exists(Path("cwd/Errors.log")));
}

TEST_F(SettingsTest, UnreadableFilesGiveDefaultsAndALogLine) {
    // A device or a pipe is never read (/dev/zero would never end); nor is a file too large.
    WriteBytes(Path("cwd/huge.lng"),
               "[Adv_Translate]\r\nA=1\r\n" + QByteArray(MaxProfileFileBytes, ';'));
    for (const QString& file : {QStringLiteral("/dev/zero"), Path("cwd/huge.lng")}) {
        SCOPED_TRACE(file.toStdString());
        QFile::remove(Path("cwd/Errors.log"));
        QStringList messages{"stale"};
        LoadMessageStrings(file, messages);
        EXPECT_TRUE(messages.isEmpty());
        const QByteArray log = ReadBytes(Path("cwd/Errors.log"));
        // Each refused file appends a line naming the function and the quoted path.
        EXPECT_TRUE(log.contains(" Error LoadMessageStrings: Cannot read \"" + file.toUtf8()))
            << log.toStdString();
    }
    QFile::remove(Path("cwd/Errors.log"));
    ASSERT_TRUE(QDir().mkpath(UserFolder()));
    // A named pipe where the settings file should be: reading it could block, so it has to be
    // refused by its type.
    ASSERT_EQ(::mkfifo(QFile::encodeName(UserFolder() + "Config.INI").constData(), 0600), 0);
    PeakMeterSettings s;
    // Moved off the default so the check shows that the refused file resets it to 85.
    s.PositionX = 1;
    TSkinInfo skin;
    LoadSettings(s, skin, point);
    EXPECT_EQ(s.PositionX, 85.0);
    EXPECT_TRUE(ReadBytes(Path("cwd/Errors.log")).contains(": not a regular file"));
    // Saving into the pipe raises an Error instead of writing or blocking.
    EXPECT_THROW(SaveSettings(s, skin, point), Error);
}
