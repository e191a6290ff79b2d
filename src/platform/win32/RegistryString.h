#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace quintar::win32 {

// Where a failure is written: one message, the caller adds date and time.
using LogLine = std::function<void(const std::wstring&)>;

// A string value of the registry as the settings read it. The key is opened for reading and
// writing without being created, so a user who may not write under HKEY_LOCAL_MACHINE gets
// the default, as does a missing key; a missing or empty value gives the default too. A value
// that cannot be read as text (another type, or longer than 64 Ki characters) is logged as
// "Error ReadRegString: <message>" and gives the empty text.
std::wstring ReadRegString(HKEY root, std::wstring keyPath, const std::wstring& valueName,
                           const std::wstring& def, const LogLine& log);

} // namespace quintar::win32
