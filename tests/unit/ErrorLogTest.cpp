/*
 * Checks the error log. Each line is the locale's short date and time, a space, the message and CR
 * LF, appended to Errors.log. The tests cover creating the file, emptying it past the line limit,
 * keeping a UTF-16 log's encoding, the byte and per-line limits, leaving pipes and folders alone,
 * and choosing between the working folder and the state folder. ErrorLogTest fixes a UK locale and
 * a timestamp so the lines can be predicted. Log() is where AddToErrorLog writes in the test's
 * working folder.
 */
#include "ErrorLog.h"
#include "AppVersion.h"
#include "RegularFile.h"
#include "TestEnv.h"

#include <QDir>
#include <sys/stat.h>

using namespace quintar;

class ErrorLogTest : public quintar::test::TestEnv {
protected:
    QString Log() const { return Path("cwd/Errors.log"); }
    const QLocale locale{QLocale::English, QLocale::UnitedKingdom};
    const QDateTime noon{QDate(2026, 3, 4), QTime(12, 5, 6)};
};

TEST_F(ErrorLogTest, LinesCarryTheRegionalDateAndTime) {
    EXPECT_EQ(FormatLogTimestamp(noon, locale), "04/03/2026 12:05:06");
    // A time of exactly midnight to the second leaves the time out; the 500 ms are ignored.
    EXPECT_EQ(FormatLogTimestamp(QDateTime(QDate(2026, 3, 4), QTime(0, 0, 0, 500)), locale),
              "04/03/2026");
    EXPECT_EQ(FormatLogTimestamp(noon, QLocale(QLocale::English, QLocale::UnitedStates)),
              "3/4/26 12:05:06 PM");
}

TEST_F(ErrorLogTest, AMissingLogIsCreatedWithOneLine) {
    AddToErrorLog("Error Test: boom");
    const QByteArray bytes = ReadBytes(Log());
    EXPECT_TRUE(bytes.endsWith(" Error Test: boom\r\n")) << bytes.toStdString();
    EXPECT_EQ(bytes.count("\r\n"), 1);
    // An empty message still keeps the space after the timestamp.
    AppendErrorLogLine(Log(), "", noon, locale); // an empty message leaves the blank
    EXPECT_TRUE(ReadBytes(Log()).endsWith("\r\n04/03/2026 12:05:06 \r\n"));
}

TEST_F(ErrorLogTest, TheLogIsEmptiedPast500Lines) {
    QByteArray lines;
    for (int i = 0; i < 500; ++i)
        lines += "old " + QByteArray::number(i) + (i % 2 ? "\n" : "\r\n");
    WriteBytes(Log(), lines);
    AppendErrorLogLine(Log(), "501st", noon, locale);
    const QByteArray full = ReadBytes(Log());
    EXPECT_EQ(full.count("\r\n"), 501);
    EXPECT_EQ(full.count('\n'), 501); // every line now ends with CR LF
    // With 501 lines present, the next append empties the log and writes only the new line.
    AppendErrorLogLine(Log(), "fresh", noon, locale);
    EXPECT_EQ(ReadBytes(Log()), "04/03/2026 12:05:06 fresh\r\n");
}

TEST_F(ErrorLogTest, ALogWithAMarkKeepsItsEncoding) {
    WriteBytes(Log(), Utf16("first\r\n"));
    AppendErrorLogLine(Log(), "Ошибка", noon, locale);
    EXPECT_EQ(ReadBytes(Log()), Utf16("first\r\n04/03/2026 12:05:06 Ошибка\r\n"));
}

TEST_F(ErrorLogTest, TheLogIsBoundedByBytesAndReplacedWhole) {
    // A huge one-line log is started afresh rather than read and rewritten on every error.
    WriteBytes(Log(), QByteArray(MaxErrorLogBytes + 1, 'x'));
    AppendErrorLogLine(Log(), "after", noon, locale);
    EXPECT_EQ(ReadBytes(Log()), "04/03/2026 12:05:06 after\r\n");

    // Over-long lines, old and new, are cut; the rest keeps its bytes.
    WriteBytes(Log(), "short\r\n" + QByteArray(5000, 'y') + "\r\n");
    AppendErrorLogLine(Log(), QString(5000, u'z'), noon, locale);
    const QList<QByteArray> lines = ReadBytes(Log()).split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "short\r");
    // The old line keeps MaxErrorLogLineChars bytes before its CR. The new line, timestamp
    // included, is cut to the same length.
    EXPECT_EQ(lines[1], QByteArray(MaxErrorLogLineChars, 'y') + '\r');
    EXPECT_EQ(lines[2].size(), MaxErrorLogLineChars + 1);
    EXPECT_TRUE(lines[2].startsWith("04/03/2026 12:05:06 zzz"));

    // A full log of cut lines is still small enough to be read back.
    QFile::remove(Log());
    // Long non-ASCII lines, each cut to the limit, show that MaxErrorLogLines + 1 lines stay
    // within MaxErrorLogBytes and that no other file is left beside the log.
    for (int i = 0; i <= MaxErrorLogLines; ++i)
        AppendErrorLogLine(Log(), QString(2000, QChar(0x0416)), noon, locale);
    EXPECT_EQ(ReadBytes(Log()).count('\n'), MaxErrorLogLines + 1);
    EXPECT_LE(ReadBytes(Log()).size(), MaxErrorLogBytes);
    EXPECT_EQ(QDir(Path("cwd")).entryList(QDir::Files | QDir::Hidden), QStringList{"Errors.log"});
}

TEST_F(ErrorLogTest, ALogThatIsAPipeIsNeverOpened) {
    // A FIFO at the log path must be skipped instead of opened for writing, and it stays in place.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Log()).constData(), 0600), 0);
    AddToErrorLog("lost"); // would wait for a reader of the pipe for good
    EXPECT_FALSE(QFileInfo(Log()).isFile());
}

TEST_F(ErrorLogTest, AnUnwritableLogDropsTheLineSilently) {
    ASSERT_TRUE(QDir(Path("cwd")).mkdir("Errors.log"));
    EXPECT_NO_THROW(AddToErrorLog("lost"));
    EXPECT_TRUE(QFileInfo(Log()).isDir());
}

TEST_F(ErrorLogTest, StartedInTheHomeFolderTheLogGoesToTheStateFolder) {
    struct Case {
        const char* working;
        bool writable;
        const char* expected;
    };
    const Case cases[] = {
        {"/home/ann/music", true, "Errors.log"},     // run from a terminal there
        {"/home/ann", true, "/st/qpm/Errors.log"},   // from the menu or the session
        {"/usr/share", false, "/st/qpm/Errors.log"}, // nowhere to write
        {"", true, "/st/qpm/Errors.log"},            // a working folder that is gone
    };
    // The state folder is chosen when the working folder is the home folder itself, cannot be
    // written, or is empty. Otherwise the bare name Errors.log is relative to the working folder.
    for (const Case& c : cases)
        EXPECT_EQ(ChooseErrorLogPath(c.working, c.writable, "/home/ann", "/st/qpm/"), c.expected)
            << c.working;

    // With HOME pointing at the working folder, the real path choice sends the line to the
    // quintar-peakmeter folder under the test's state path.
    qputenv("HOME", Path("cwd").toUtf8());
    AddToErrorLog("Error Test: from the menu");
    EXPECT_FALSE(QFile::exists(Log()));
    EXPECT_TRUE(ReadBytes(Path("state/quintar-peakmeter/Errors.log"))
                    .endsWith(" Error Test: from the menu\r\n"));
}

// The version string must equal the QPM_TEST_VERSION macro defined by the build.
TEST(AppVersion, ComesFromTheBuild) {
    EXPECT_EQ(GetAppVersion(), QStringLiteral(QPM_TEST_VERSION));
}
