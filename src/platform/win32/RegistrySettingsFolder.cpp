/*
 * Chooses where settings are kept. A Config.ini file beside the program keeps the program folder
 * (mode 0). Otherwise the SaveOptions value under HKLM decides, with "1" as the default; only its
 * low byte counts. 0 gives the program folder, 1 the roaming application data folder with Quintar
 * appended, and any other value an empty string. Text that does not parse gives nullopt and hands
 * the text back through badValue.
 */
#include "RegistrySettingsFolder.h"

#include "IniInteger.h"

#include <knownfolders.h>
#include <shlobj.h>

namespace quintar::win32 {

std::wstring RoamingAppDataFolder() {
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &path)))
        folder = path;
    CoTaskMemFree(path); // also when the call failed
    return folder;
}

std::optional<std::wstring> GetSettingsFolder(const std::wstring& programFolder, const LogLine& log,
                                              std::wstring* badValue) {
    int mode = 0;
    const DWORD beside = GetFileAttributesW((programFolder + L"Config.ini").c_str());
    // A folder named Config.ini does not count as the file.
    if (beside == INVALID_FILE_ATTRIBUTES || (beside & FILE_ATTRIBUTE_DIRECTORY)) {
        const std::wstring text = ReadRegString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Quintar\\Quintar\\",
                                                L"SaveOptions", L"1", log);
        const std::optional<std::int32_t> value = ParseIntegerText(std::wstring_view(text));
        if (!value) {
            if (badValue)
                *badValue = text;
            return std::nullopt;
        }
        // Only the low byte is used: 257 becomes 1.
        mode = *value & 0xFF;
    }
    switch (mode) {
    case 0:
        return programFolder;
    case 1: {
        const std::wstring folder = RoamingAppDataFolder() + L"\\Quintar\\";
        // The result of CreateDirectoryW is ignored; only the last folder level is made.
        CreateDirectoryW(folder.c_str(), nullptr); // one level; it may exist already
        return folder;
    }
    default:
        // An empty string is a real answer for unknown modes such as 2, unlike nullopt, which
        // means the registry text did not parse.
        return std::wstring();
    }
}

} // namespace quintar::win32
