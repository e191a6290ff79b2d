#pragma once

#include <string>

namespace quintar::win32 {

// The "FileVersion" text of a program file's version resource, from the string table of the
// first language and code page its translation table lists, exactly as the resource spells
// it; empty when the file has no resource, no translation table or no such text.
std::wstring FileVersionText(const std::wstring& path);

// The same for the running program.
std::wstring ProgramFileVersion();

} // namespace quintar::win32
