#include "ProfileFile.h"
#include "TestEnv.h"

#include <QDir>

using namespace quintar;

class ProfileFileTest : public quintar::test::TestEnv {};

TEST_F(ProfileFileTest, FileNamesMatchWithoutRegardToCase) {
    WriteBytes(Path("cwd/Config.ini"), "[PeakMeter]\r\nSkinName=Mine\r\n");
    EXPECT_EQ(ReadProfileString(Path("cwd/CONFIG.INI"), u"peakmeter", u"skinname", "-"), "Mine");
    ASSERT_TRUE(WriteProfileString(Path("cwd/config.INI"), u"PeakMeter", u"StayOnTop", u"1"));
    EXPECT_EQ(QDir(Path("cwd")).entryList(QDir::Files), QStringList{"Config.ini"});
    EXPECT_EQ(ReadBytes(Path("cwd/Config.ini")), "[PeakMeter]\r\nSkinName=Mine\r\nStayOnTop=1\r\n");
}

TEST_F(ProfileFileTest, MissingFilesReadAsDefaultsAndAreCreatedByTheFirstWrite) {
    const QString file = Path("cwd/new.ini");
    EXPECT_EQ(ReadProfileString(file, u"S", u"K", "def"), "def");
    EXPECT_TRUE(ReadProfileKeys(file, u"S").isEmpty());
    ASSERT_TRUE(WriteProfileString(file, u"S", u"K", u"v"));
    EXPECT_EQ(ReadBytes(file), "[S]\r\nK=v\r\n");
}

TEST_F(ProfileFileTest, RefusedWritesLeaveTheFileAlone) {
    // Tests may run as root, whom permissions do not stop: refuse through the path itself.
    EXPECT_FALSE(WriteProfileString(Path("cwd/no/such/folder.ini"), u"S", u"K", u"v"));
    ASSERT_TRUE(QDir(Path("cwd")).mkdir("folder.ini"));
    EXPECT_FALSE(WriteProfileString(Path("cwd/folder.ini"), u"S", u"K", u"v"));
    EXPECT_EQ(ReadProfileString(Path("cwd/folder.ini"), u"S", u"K", "def"), "def");
}

TEST_F(ProfileFileTest, SavesReplaceTheFileWholeAndLeaveNothingBeside) {
    const QString file = Path("cwd/Config.ini");
    WriteBytes(file, Utf16("[PeakMeter]\r\nPositionX=1\r\n"));
    const QFile::Permissions before = QFile::permissions(file);
    ASSERT_TRUE(WriteProfileString(file, u"PeakMeter", u"PositionX", u"2"));
    EXPECT_EQ(ReadBytes(file), Utf16("[PeakMeter]\r\nPositionX=2\r\n"));
    EXPECT_EQ(QFile::permissions(file), before);
    EXPECT_EQ(QDir(Path("cwd")).entryList(QDir::Files | QDir::Hidden), QStringList{"Config.ini"});
}

TEST_F(ProfileFileTest, LargeFilesAndLongLinesAreHandled) {
    QByteArray big =
        "[S]\n" + QByteArray(10 * 1024 * 1024, 'x') + "\nK=" + QByteArray(3000, 'y') + "\n";
    WriteBytes(Path("cwd/big.ini"), big);
    EXPECT_EQ(ReadProfileString(Path("cwd/big.ini"), u"S", u"K", "").size(), 2047);
    ASSERT_TRUE(WriteProfileString(Path("cwd/big.ini"), u"S", u"L", u"1"));
    EXPECT_EQ(ReadBytes(Path("cwd/big.ini")), big + "L=1\r\n");
}
