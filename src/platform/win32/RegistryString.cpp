#include "RegistryString.h"

#include "WinError.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace quintar::win32 {
namespace {

constexpr DWORD kMaxCharacters = 64 * 1024;

// Why a value cannot be read, as the log gives it.
struct ReadFailure {
    std::wstring message;
};

// An open key, closed when it goes.
class Key {
public:
    Key(HKEY root, const std::wstring& path, REGSAM access) {
        if (RegOpenKeyExW(root, path.c_str(), 0, access, &key_) != ERROR_SUCCESS)
            key_ = nullptr;
    }
    ~Key() {
        if (key_)
            RegCloseKey(key_);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// The value's text; empty when it does not exist. Throws ReadFailure.
std::wstring ReadText(HKEY key, const std::wstring& name) {
    const ReadFailure wrongType{L"Invalid data type for '" + name + L"'"};
    DWORD type = 0, bytes = 0;
    LSTATUS status = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &bytes);
    if (status == ERROR_FILE_NOT_FOUND)
        return {};
    if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA)
        throw ReadFailure{SystemMessage(DWORD(status))};
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw wrongType;
    if (bytes / sizeof(wchar_t) > kMaxCharacters)
        throw ReadFailure{L"Value '" + name + L"' is too long"};
    // One more character than asked for: a stored string need not end with a null.
    std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1, L'\0');
    status = RegQueryValueExW(key, name.c_str(), nullptr, &type,
                              reinterpret_cast<BYTE*>(text.data()), &bytes);
    if (status != ERROR_SUCCESS) // ERROR_MORE_DATA too: it grew between the two reads
        throw ReadFailure{SystemMessage(DWORD(status))};
    if (type != REG_SZ && type != REG_EXPAND_SZ) // changed between the two reads
        throw wrongType;
    std::wstring result(text.data(), std::min<size_t>(bytes / sizeof(wchar_t), text.size()));
    result.resize(wcsnlen(result.c_str(), result.size())); // up to the first null
    return result;
}

} // namespace

std::wstring ReadRegString(HKEY root, std::wstring keyPath, const std::wstring& valueName,
                           const std::wstring& def, const LogLine& log) {
    while (!keyPath.empty() && keyPath.back() == L'\\')
        keyPath.pop_back();
    try {
        const Key key(root, keyPath, KEY_READ | KEY_WRITE);
        std::wstring value = key.get() ? ReadText(key.get(), valueName) : std::wstring();
        return value.empty() ? def : value;
    } catch (const ReadFailure& failure) {
        if (log)
            log(L"Error ReadRegString: " + failure.message);
        return {};
    }
}

} // namespace quintar::win32
