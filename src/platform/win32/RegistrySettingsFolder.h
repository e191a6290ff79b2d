#pragma once

#include "RegistryString.h"

#include <optional>
#include <string>

namespace quintar::win32 {

// The user's roaming application-data folder (the known folder, created when missing),
// without a trailing backslash; empty when the shell cannot give it.
std::wstring RoamingAppDataFolder();

// The folder of Config.ini, with a trailing backslash, or empty. A Config.ini beside the
// program wins (`programFolder` ends with a backslash); otherwise SaveOptions under
// HKEY_LOCAL_MACHINE\SOFTWARE\Quintar\Quintar\ (default "1"), its low 8 bits, chooses: 0 the
// program folder, 1 "Quintar\" in the application-data folder (made when missing, one level),
// anything else the empty text. Nothing when SaveOptions is not an integer, also after a
// registry error; `badValue` then gets the text read.
std::optional<std::wstring> GetSettingsFolder(const std::wstring& programFolder, const LogLine& log,
                                              std::wstring* badValue = nullptr);

} // namespace quintar::win32
