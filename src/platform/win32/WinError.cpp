/*
 * Turns a Windows error code into the system's message text, or into the code in hexadecimal when
 * the system gives none.
 */
#include "WinError.h"

#include <cwchar>

namespace quintar::win32 {

std::wstring SystemMessage(DWORD code) {
    wchar_t buffer[512];
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, buffer, DWORD(std::size(buffer)), nullptr);
    // Trims trailing line breaks, spaces and periods; a message made only of these falls back to
    // the hexadecimal form.
    while (length > 0 && (buffer[length - 1] == L'\n' || buffer[length - 1] == L'\r' ||
                          buffer[length - 1] == L' ' || buffer[length - 1] == L'.'))
        --length;
    if (length > 0)
        return std::wstring(buffer, length);
    wchar_t hex[32];
    std::swprintf(hex, std::size(hex), L"error 0x%08lX", static_cast<unsigned long>(code));
    return hex;
}

} // namespace quintar::win32
