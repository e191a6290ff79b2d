#pragma once

#include <windows.h>

#include <string>

namespace quintar::win32 {

// The system's text for an error code, without its line break; the code in hexadecimal
// when the system has no text for it.
std::wstring SystemMessage(DWORD code);

} // namespace quintar::win32
