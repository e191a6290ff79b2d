#include "ProfileFile.h"
#include "RegularFile.h"
#include "TestEnv.h"

#include <QDir>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quintar;

class ProfileFileTest : public quintar::test::TestEnv {};

namespace {

// Makes a folder refuse new files while its files stay writable, for the life of the object:
// read-only permissions for an ordinary user, the immutable flag for root, whom permissions
// do not stop. Locked() is false where neither can be had (then the test skips).
class LockedFolder {
public:
    explicit LockedFolder(const QString& path) : path_(QFile::encodeName(path)) {
        if (::geteuid() != 0) {
            locked_ = ::chmod(path_.constData(), 0555) == 0;
            return;
        }
        const int fd = ::open(path_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            locked_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close(fd);
    }
    ~LockedFolder() {
        if (!locked_)
            return;
        if (::geteuid() != 0) {
            ::chmod(path_.constData(), 0755);
            return;
        }
        const int fd = ::open(path_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }
    bool Locked() const { return locked_; }

private:
    QByteArray path_;
    bool locked_ = false;
};

} // namespace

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

TEST_F(ProfileFileTest, ALockedFolderIsWrittenInPlace) {
    // Saves normally go through a new file beside the old one; a folder that takes no new
    // file still lets its existing files be written.
    const QString file = Path("cwd/locked/Config.INI");
    ASSERT_TRUE(QDir(Path("cwd")).mkdir("locked"));
    WriteBytes(file, Utf16("[PeakMeter]\r\nPositionX=1\r\nPositionY=2\r\n"));
    LockedFolder lock(Path("cwd/locked"));
    if (!lock.Locked())
        GTEST_SKIP() << "cannot lock a folder here";
    ASSERT_TRUE(WriteProfileString(file, u"PeakMeter", u"PositionX", u"42.5"));
    EXPECT_EQ(ReadBytes(file), Utf16("[PeakMeter]\r\nPositionX=42.5\r\nPositionY=2\r\n"));
    ASSERT_TRUE(WriteProfileString(file, u"PeakMeter", u"PositionX", u"3")); // shorter
    EXPECT_EQ(ReadBytes(file), Utf16("[PeakMeter]\r\nPositionX=3\r\nPositionY=2\r\n"));
    EXPECT_EQ(QDir(Path("cwd/locked")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Config.INI"});
    // A file that does not exist yet cannot be made there.
    EXPECT_FALSE(WriteProfileString(Path("cwd/locked/new.ini"), u"S", u"K", u"v"));
}

TEST_F(ProfileFileTest, LongLinesAreCutAndOversizedFilesAreLeftAlone) {
    const QByteArray file = "[S]\r\n" + QByteArray(MaxProfileFileBytes / 2, 'x') +
                            "\r\nK=" + QByteArray(3000, 'y') + "\r\n";
    WriteBytes(Path("cwd/long.ini"), file);
    EXPECT_EQ(ReadProfileString(Path("cwd/long.ini"), u"S", u"K", "").size(), 2047);
    ASSERT_TRUE(WriteProfileString(Path("cwd/long.ini"), u"S", u"L", u"1"));
    EXPECT_EQ(ReadBytes(Path("cwd/long.ini")), file + "L=1\r\n");

    // Beyond the limit a file is unreadable: defaults, and never overwritten.
    const QByteArray big = "[S]\r\nK=v\r\n" + QByteArray(MaxProfileFileBytes, ';');
    WriteBytes(Path("cwd/big.ini"), big);
    QString problem;
    EXPECT_TRUE(LoadProfileDocument(Path("cwd/big.ini"), &problem).Sections().isEmpty());
    EXPECT_EQ(problem, QStringLiteral("Cannot read \"%1\": larger than %2 bytes")
                           .arg(Path("cwd/big.ini"))
                           .arg(MaxProfileFileBytes));
    EXPECT_FALSE(WriteProfileString(Path("cwd/big.ini"), u"S", u"L", u"1"));
    EXPECT_EQ(ReadBytes(Path("cwd/big.ini")), big);
}

TEST_F(ProfileFileTest, PipesAndDevicesAreUnreadableAndNeverWaitedFor) {
    // A reader that opened the pipe would wait for a writer for good.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("cwd/fifo.ini")).constData(), 0600), 0);
    for (const QString& file : {Path("cwd/fifo.ini"), QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(file.toStdString());
        QString problem;
        EXPECT_TRUE(LoadProfileDocument(file, &problem).Sections().isEmpty());
        EXPECT_TRUE(problem.endsWith(": not a regular file")) << problem.toStdString();
        EXPECT_FALSE(OpenProfileDocument(file).has_value());
    }
    EXPECT_FALSE(WriteProfileString(Path("cwd/fifo.ini"), u"S", u"K", u"v"));
    EXPECT_FALSE(QFileInfo(Path("cwd/fifo.ini")).isFile());
}
