/*
 * Reads a program file's FileVersion string. The function loads the whole version block and reads
 * the first language and code page entry from its translation table. It then builds the
 * StringFileInfo key for that entry and copies the text, bounded by the block's end.
 * ProgramFileVersion finds the running program's path, growing its buffer when the path was cut
 * short, and passes that path to FileVersionText.
 */
#include "FileVersion.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <vector>

namespace quintar::win32 {

std::wstring FileVersionText(const std::wstring& path) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    // Size 0 means the file has no version resource or could not be read.
    if (size == 0)
        return {};
    std::vector<BYTE> block(size, 0);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data()))
        return {};

    struct Translation {
        WORD language;
        WORD codePage;
    };
    void* table = nullptr;
    UINT tableBytes = 0;
    // A table shorter than one 4-byte entry counts as having no translation.
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &table, &tableBytes) ||
        tableBytes < sizeof(Translation))
        return {};
    const auto* first = static_cast<const Translation*>(table);
    wchar_t key[64];
    // Both fields are four uppercase hex digits: language 0x0409 with code page 1200 (0x04B0)
    // gives \StringFileInfo\040904B0\FileVersion.
    std::swprintf(key, std::size(key), L"\\StringFileInfo\\%04X%04X\\FileVersion",
                  unsigned(first->language), unsigned(first->codePage));

    void* text = nullptr;
    UINT characters = 0;
    if (!VerQueryValueW(block.data(), key, &text, &characters) || !text || characters == 0)
        return {};
    // The count may include the terminating null; the text ends at the first one, within
    // the block.
    const auto* begin = static_cast<const wchar_t*>(text);
    const auto* end = reinterpret_cast<const wchar_t*>(block.data() + block.size());
    // room is the number of characters left in the block from the text's start, so the scan for
    // the terminating null never leaves the block.
    const size_t room = size_t(end - begin);
    return std::wstring(begin, wcsnlen(begin, std::min<size_t>(characters, room)));
}

std::wstring ProgramFileVersion() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return {};
        // A cut-off path comes back with a length equal to the buffer size, so only a shorter
        // length is complete.
        if (length < path.size())
            return FileVersionText(std::wstring(path.data(), length));
        // The buffer doubles from 260: 520, 1040 and so on up to 33280. A path still cut off at
        // that size gives an empty result.
        if (path.size() >= 32768)
            return {};
        path.resize(path.size() * 2); // a long path, cut off
    }
}

} // namespace quintar::win32
