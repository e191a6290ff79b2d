/*
 * Tests `ReadRegString` and `GetSettingsFolder` against values stored under HKLM with reg.exe. The
 * fixture gives each test an empty program folder and removes the key both before and after it.
 * `Log` collects the lines that the code under test reports, so a test can check what was logged
 * and what was not. The tests cover each stored type and text, and the rule that a Config.ini in
 * the program folder comes before the registry.
 */
#include "RegistrySettingsFolder.h"
#include "Process.h"

#include <gtest/gtest.h>
#include <vector>

using namespace quintar::win32;
using namespace quintar::win32::test;

namespace {

// This is reg.exe's spelling of the key; the tests pass the same path to the code as
// HKEY_LOCAL_MACHINE plus a relative path.
const wchar_t kKey[] = L"HKLM\\SOFTWARE\\Quintar\\Quintar";

// The stored SaveOptions, set and removed with the system's reg command, as an
// administrator would.
void Store(const wchar_t* type, const wchar_t* data) {
    // `/f` overwrites without asking. RunToEnd returns STILL_ACTIVE if reg.exe has not ended
    // within 30 seconds, which also fails this assertion.
    ASSERT_EQ(RunToEnd(std::wstring(L"reg.exe add ") + kKey + L" /v SaveOptions /t " + type +
                       L" /d \"" + data + L"\" /f"),
              0u);
}
void Forget() {
    // The result is ignored because the key is often not there to delete.
    RunToEnd(std::wstring(L"reg.exe delete ") + kKey + L" /f");
}

// A program folder of its own, removed with what the test put in it.
class ProgramFolderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ =
            std::wstring(temp) + L"qpm-program-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
        // The key is cleared here too, so that a value left by an interrupted run cannot change
        // the outcome.
        Forget();
    }
    void TearDown() override {
        Forget();
        // Only CONFIG.INI is deleted, so RemoveDirectoryW fails if a test leaves anything else in
        // the folder.
        DeleteFileW((folder_ + L"CONFIG.INI").c_str());
        RemoveDirectoryW(folder_.c_str());
    }
    std::wstring folder_;
    std::vector<std::wstring> log_;
    LogLine Log() {
        // The callable captures `this`, so it must not be used after the fixture is gone; each
        // call appends one line to `log_`.
        return [this](const std::wstring& line) { log_.push_back(line); };
    }
};

} // namespace

TEST_F(ProgramFolderFixture, StoredValuesAsTextOrNot) {
    const std::wstring key = L"SOFTWARE\\Quintar\\Quintar\\";
    EXPECT_EQ(ReadRegString(HKEY_LOCAL_MACHINE, key, L"SaveOptions", L"1", Log()), L"1"); // no key

    // Text types come back as stored, including a leading space, and empty text gives the default
    // "1". Non-text types give empty text and exactly one log line.
    const struct {
        const wchar_t* type;
        const wchar_t* data;
        std::wstring read;
        bool logged;
    } cases[] = {
        {L"REG_SZ", L"0", L"0", false},        {L"REG_SZ", L"", L"1", false}, // empty: the default
        {L"REG_EXPAND_SZ", L"2", L"2", false}, {L"REG_SZ", L" $1F", L" $1F", false},
        {L"REG_DWORD", L"1", L"", true}, // not text: logged, empty
        {L"REG_BINARY", L"3000", L"", true},
    };
    for (const auto& c : cases) {
        Store(c.type, c.data);
        log_.clear();
        EXPECT_EQ(ReadRegString(HKEY_LOCAL_MACHINE, key, L"SaveOptions", L"1", Log()), c.read)
            << c.type << " " << c.data;
        // ASSERT stops the test here, so `log_[0]` is only read when a line exists.
        ASSERT_EQ(log_.size(), c.logged ? 1u : 0u) << c.type;
        if (c.logged) {
            EXPECT_EQ(log_[0], L"Error ReadRegString: Invalid data type for 'SaveOptions'");
        }
    }
    Store(L"REG_SZ", L"0");
    // When the key exists but the value does not, the default is returned without logging.
    EXPECT_EQ(ReadRegString(HKEY_LOCAL_MACHINE, key, L"Other", L"x", Log()), L"x"); // no value
}

TEST_F(ProgramFolderFixture, TheStoredValueChoosesTheFolder) {
    // The per-user folder is `<AppData>\Quintar\`; removing it first (this works only when it is
    // empty) lets the next call show that it is created.
    const std::wstring appData = RoamingAppDataFolder();
    ASSERT_FALSE(appData.empty());
    EXPECT_NE(GetFileAttributesW(appData.c_str()), INVALID_FILE_ATTRIBUTES);
    const std::wstring perUser = appData + L"\\Quintar\\";
    RemoveDirectoryW(perUser.c_str());

    EXPECT_EQ(GetSettingsFolder(folder_, Log()), perUser);                   // nothing stored: "1"
    EXPECT_NE(GetFileAttributesW(perUser.c_str()), INVALID_FILE_ATTRIBUTES); // made

    const struct {
        const wchar_t* data;
        std::optional<std::wstring> folder;
    } cases[] = {
        {L"0", folder_},        {L"1", perUser},        {L"256", folder_}, // low 8 bits
        {L"0x101", perUser},    {L"2", std::wstring()}, {L"-1", std::wstring()},
        {L"abc", std::nullopt},
    };
    for (const auto& c : cases) {
        Store(L"REG_SZ", c.data);
        std::wstring bad;
        EXPECT_EQ(GetSettingsFolder(folder_, Log(), &bad), c.folder) << c.data;
        EXPECT_EQ(bad, c.folder ? L"" : c.data);
    }

    // Not text: logged, and the empty text read is no integer either.
    Store(L"REG_DWORD", L"0");
    log_.clear();
    // `bad` starts as "?" to show that it is overwritten, here with the empty text read from the
    // DWORD.
    std::wstring bad = L"?";
    EXPECT_EQ(GetSettingsFolder(folder_, Log(), &bad), std::nullopt);
    EXPECT_EQ(bad, L"");
    EXPECT_EQ(log_.size(), 1u);

    // A Config.ini beside the program wins over any stored value, whatever its letter case.
    const HANDLE file = CreateFileW((folder_ + L"CONFIG.INI").c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    log_.clear();
    EXPECT_EQ(GetSettingsFolder(folder_, Log()), folder_);
    // The REG_DWORD value is still stored and would add a log line if it were read, so an empty
    // log shows that the file decided the folder.
    EXPECT_TRUE(log_.empty()); // the registry was not read
}
