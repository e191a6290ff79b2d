#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace quintar {

// Appends "<date> <time> <message>" to ErrorLogPath(). Never throws; a line that cannot be
// written is dropped.
void AddToErrorLog(const QString& message);

// Where the log goes: Errors.log in the working directory, as a program started from a
// terminal expects. A program started from the menu or with the session works in the home
// folder, which is no place for a log; there, and where the working directory cannot be
// written, it goes to the per-user state folder (created when needed).
QString ErrorLogPath();
// The choice itself: `workingFolder` and `home` as canonical paths (empty when unknown).
QString ChooseErrorLogPath(const QString& workingFolder, bool workingFolderWritable,
                           const QString& home, const QString& stateFolder);

// The same for a given file and moment. A file of more than MaxErrorLogLines lines, or of
// more than MaxErrorLogBytes, is emptied before the line is appended; every line is cut to
// MaxErrorLogLineChars characters. The file is replaced whole, never truncated first. A
// log that is not a regular file (a pipe, a folder) is left alone and the line dropped.
inline constexpr int MaxErrorLogLines = 500;
inline constexpr int MaxErrorLogLineChars = 1024;
void AppendErrorLogLine(const QString& path, const QString& message, const QDateTime& now,
                        const QLocale& locale);

// The user's short date, a blank and the long time (no time zone); the date alone at
// midnight exactly.
QString FormatLogTimestamp(const QDateTime& moment, const QLocale& locale);

} // namespace quintar
