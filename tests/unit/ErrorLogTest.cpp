#include "ErrorLog.h"
#include "AppVersion.h"
#include "TestEnv.h"

#include <QDir>

using namespace quintar;

class ErrorLogTest : public quintar::test::TestEnv {
protected:
    QString Log() const { return Path("cwd/Errors.log"); }
    const QLocale locale{QLocale::English, QLocale::UnitedKingdom};
    const QDateTime noon{QDate(2026, 3, 4), QTime(12, 5, 6)};
};

TEST_F(ErrorLogTest, LinesCarryTheRegionalDateAndTime) {
    EXPECT_EQ(FormatLogTimestamp(noon, locale), "04/03/2026 12:05:06");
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
    AppendErrorLogLine(Log(), "fresh", noon, locale);
    EXPECT_EQ(ReadBytes(Log()), "04/03/2026 12:05:06 fresh\r\n");
}

TEST_F(ErrorLogTest, ALogWithAMarkKeepsItsEncoding) {
    WriteBytes(Log(), Utf16("first\r\n"));
    AppendErrorLogLine(Log(), "Ошибка", noon, locale);
    EXPECT_EQ(ReadBytes(Log()), Utf16("first\r\n04/03/2026 12:05:06 Ошибка\r\n"));
}

TEST_F(ErrorLogTest, AnUnwritableLogDropsTheLineSilently) {
    ASSERT_TRUE(QDir(Path("cwd")).mkdir("Errors.log"));
    EXPECT_NO_THROW(AddToErrorLog("lost"));
    EXPECT_TRUE(QFileInfo(Log()).isDir());
}

TEST(AppVersion, ComesFromTheBuild) {
    EXPECT_EQ(GetAppVersion(), QStringLiteral(QPM_TEST_VERSION));
}
