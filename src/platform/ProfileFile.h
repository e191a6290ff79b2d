#pragma once

#include "ProfileDocument.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace quintar {

// File names from Windows are compared without regard to case: the path of an existing
// entry in the same folder whose name matches case-insensitively, else the path unchanged.
QString ResolveFileCase(const QString& path);
bool FileExistsAnyCase(const QString& path);

// Profile files are read only when they are regular files of at most MaxProfileFileBytes;
// anything else counts as unreadable.

// The whole file for reading: a missing or unreadable file reads as an empty document.
// `problem`, when given, receives why a file that is there could not be read.
ProfileDocument LoadProfileDocument(const QString& path, QString* problem = nullptr);
// The whole file for changing it: a missing file gives an empty document in the given
// encoding; a file that exists but cannot be read gives nothing, so that it is never
// overwritten with what little could be seen of it.
std::optional<ProfileDocument> OpenProfileDocument(const QString& path,
                                                   TextEncoding encodingIfNew = TextEncoding::Utf8);
// Replaces the file atomically (written aside, then renamed), or in place where the folder
// takes no new file; false when that fails.
bool SaveProfileDocument(const QString& path, const ProfileDocument& document);

// Stand-ins of the Windows profile functions: each call reads the file afresh, each write
// goes to disk at once. A missing file is created by the first write (UTF-8, no mark).
QString ReadProfileString(const QString& path, QStringView section, QStringView key,
                          const QString& defaultValue);
QStringList ReadProfileKeys(const QString& path, QStringView section);
bool WriteProfileString(const QString& path, QStringView section, QStringView key,
                        QStringView value);

} // namespace quintar
