/*
 * Tests the Windows file helpers on real files in a temporary folder that belongs to this test
 * process: reading with a size limit, asking what kind of object a path names, overwriting a file
 * in place, and checking whether a folder is usable. The fixture makes the folder before each
 * test, and `Write` puts files in it with exact byte contents. The tests then compare each
 * helper's answer with the expected status. Teardown removes only the names the tests use, so the
 * folder itself can only go when nothing else is left in it.
 */
#include "FileAccess.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <thread>

using namespace quintar::win32;

namespace {

// A folder of its own, emptied and removed afterwards.
class FileAccessTest : public ::testing::Test {
protected:
    // The process id keeps test programs that run side by side from sharing a folder; the
    // assertion also fails when a folder with that name is left over from an earlier run.
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"qpm-files-" + std::to_wstring(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
        // The backslash is added only after the folder is created, so file names can then be
        // appended directly.
        folder_ += L"\\";
    }
    void TearDown() override {
        // Each name is tried both as a file and as a folder because "sub" is a folder and the
        // others are files; the call that does not fit simply fails.
        for (const wchar_t* name : {L"a.ini", L"big.bin", L"sub"}) {
            DeleteFileW((folder_ + name).c_str());
            RemoveDirectoryW((folder_ + name).c_str());
        }
        RemoveDirectoryW(folder_.c_str());
    }
    void Write(const wchar_t* name, const std::string& bytes) {
        // CREATE_ALWAYS truncates a file that already exists, so each call gives exactly these
        // bytes.
        const HANDLE file = CreateFileW((folder_ + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        // A failed assertion here leaves only this helper, not the calling test.
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD wrote = 0;
        WriteFile(file, bytes.data(), DWORD(bytes.size()), &wrote, nullptr);
        CloseHandle(file);
    }
    std::wstring folder_;
};

} // namespace

TEST_F(FileAccessTest, ReadsRegularFilesWithinTheLimitOnly) {
    // The explicit length of 6 keeps the embedded zero bytes, which a constructor from a C string
    // would stop at.
    Write(L"a.ini", std::string("\xFF\xFE[\0P\0", 6));
    ASSERT_TRUE(CreateDirectoryW((folder_ + L"sub").c_str(), nullptr));
    // 5000 bytes is above the 4096-byte limit used in the table below.
    Write(L"big.bin", std::string(5000, 'x'));

    const struct {
        std::wstring path;
        ReadStatus status;
    } cases[] = {
        {folder_ + L"a.ini", ReadStatus::Ok},
        {folder_ + L"A.INI", ReadStatus::Ok}, // names are case-blind
        {folder_ + L"none.ini", ReadStatus::Missing},
        {folder_ + L"no folder\\a.ini", ReadStatus::Missing},
        {folder_ + L"sub", ReadStatus::NotRegular},
        {folder_ + L"big.bin", ReadStatus::TooLarge},
        {L"\\\\.\\pipe\\qpm-never", ReadStatus::NotRegular},
        {L"NUL", ReadStatus::NotRegular},
        {L"", ReadStatus::Missing},
    };
    for (const auto& c : cases) {
        // The same 4096 limit applies to every case: the 6-byte file reads as Ok, and the
        // 5000-byte file reads as TooLarge.
        const ReadResult read = ReadRegularFile(c.path, 4096);
        // The path is narrowed one character at a time only so that a failure message can show it.
        EXPECT_EQ(read.status, c.status) << std::string(c.path.begin(), c.path.end());
    }
    EXPECT_EQ(ReadRegularFile(folder_ + L"a.ini", 4096).bytes, std::string("\xFF\xFE[\0P\0", 6));
    // A limit equal to the file size, 5000, still reads the whole file, so the limit is inclusive.
    EXPECT_EQ(ReadRegularFile(folder_ + L"big.bin", 5000).bytes.size(), 5000u);

    EXPECT_EQ(StatFile(folder_ + L"big.bin").kind, FileKind::Regular);
    EXPECT_EQ(StatFile(folder_ + L"big.bin").size, 5000);
    EXPECT_EQ(StatFile(folder_ + L"sub").kind, FileKind::Other);
    EXPECT_EQ(StatFile(folder_ + L"none").kind, FileKind::Missing);
}

TEST_F(FileAccessTest, ANamedPipeIsNeverWaitedOn) {
    // A pipe whose owner never answers: a reader that opened it would wait for good.
    const HANDLE pipe = CreateNamedPipeW(L"\\\\.\\pipe\\qpm-silent", PIPE_ACCESS_DUPLEX,
                                         PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    // The pipe has a server end but no client ever connects, so the status has to come from the
    // kind of object alone, without opening and reading it.
    EXPECT_EQ(ReadRegularFile(L"\\\\.\\pipe\\qpm-silent", 4096).status, ReadStatus::NotRegular);
    CloseHandle(pipe);
}

TEST_F(FileAccessTest, WritesInPlaceAndCutsToTheNewLength) {
    Write(L"a.ini", std::string(100, 'a'));
    // A 100-byte file overwritten with 5 bytes must end up exactly 5 bytes long.
    ASSERT_TRUE(WriteFileInPlace(folder_ + L"a.ini", "short"));
    EXPECT_EQ(ReadRegularFile(folder_ + L"a.ini", 4096).bytes, "short");
    EXPECT_FALSE(WriteFileInPlace(folder_ + L"none.ini", "x")); // not made
    EXPECT_EQ(StatFile(folder_ + L"none.ini").kind, FileKind::Missing);
    ASSERT_TRUE(CreateDirectoryW((folder_ + L"sub").c_str(), nullptr));
    EXPECT_FALSE(WriteFileInPlace(folder_ + L"sub", "x"));

    EXPECT_TRUE(FolderTakesFiles(folder_));
    EXPECT_FALSE(FolderTakesFiles(folder_ + L"no folder\\"));
}
