#include "ErrorLog.h"

#include "FileReplace.h"
#include "ProfileFile.h"
#include "RegularFile.h"
#include "TextLines.h"

#include "Locations.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#ifdef Q_OS_WIN
#include "FileAccess.h"
#else
#include <unistd.h>
#endif

namespace quintar {

QString FormatLogTimestamp(const QDateTime& moment, const QLocale& locale) {
    const QString date = locale.toString(moment.date(), QLocale::ShortFormat);
    const QTime time = moment.time();
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0)
        return date;
    // Qt's long time format carries the time zone; the log line has none.
    static const QRegularExpression zone(QStringLiteral("\\s*(?<![A-Za-z'])t+(?![A-Za-z'])"));
    const QString format = locale.timeFormat(QLocale::LongFormat).remove(zone).trimmed();
    return date + u' ' + locale.toString(time, format);
}

namespace {

QString CutLogLine(QString line) {
    if (line.size() <= MaxErrorLogLineChars)
        return line;
    qsizetype size = MaxErrorLogLineChars;
    if (line[size - 1].isHighSurrogate())
        --size; // never half a character
    line.truncate(size);
    return line;
}

} // namespace

void AppendErrorLogLine(const QString& path, const QString& message, const QDateTime& now,
                        const QLocale& locale) {
    try {
        const QString file = ResolveFileCase(path);
        TextLines log;
        const FileRead read = ReadRegularFile(file, MaxErrorLogBytes);
        switch (read.status) {
        case FileReadStatus::Ok:
            log = SplitTextLines(read.bytes);
            if (log.lines.size() > MaxErrorLogLines)
                log.lines.clear();
            break;
        case FileReadStatus::Missing:
            break;
        case FileReadStatus::TooLarge:
            break; // started afresh, as a log of too many lines is
        case FileReadStatus::NotRegular:
        case FileReadStatus::Failed:
            return; // the line is dropped
        }
        // Existing lines keep their bytes unless too long; every line ends with CR LF.
        for (TextLine& l : log.lines) {
            if (l.text.size() > MaxErrorLogLineChars)
                l = MakeTextLine(CutLogLine(l.text));
            l.end = LineEnd::CrLf;
        }
        log.lines.append(
            MakeTextLine(CutLogLine(FormatLogTimestamp(now, locale) + u' ' + message)));
        log.trailing.clear();
        // Replaced whole, so that a reader never finds the log empty or half written.
        ReplaceFileContents(file, JoinTextLines(log));
    } catch (...) {
        // A log that cannot be written must never take the caller down with it.
    }
}

QString ChooseErrorLogPath(const QString& workingFolder, bool workingFolderWritable,
                           const QString& home, const QString& stateFolder) {
    const QString name = QStringLiteral("Errors.log");
    const bool inHome = !home.isEmpty() && workingFolder == home;
    if (!workingFolder.isEmpty() && workingFolderWritable && !inHome)
        return name;
    return stateFolder + name;
}

QString ErrorLogPath() {
    const QString working = QFileInfo(QStringLiteral(".")).canonicalFilePath();
    const QString home = QFileInfo(QDir::homePath()).canonicalFilePath();
#ifdef Q_OS_WIN
    const bool writable = !working.isEmpty() && win32::FolderTakesFiles(L".");
#else
    const bool writable = !working.isEmpty() && ::access(".", W_OK) == 0;
#endif
    const QString path = ChooseErrorLogPath(working, writable, home, UserStateFolder());
    if (path != u"Errors.log")
        QDir().mkpath(QFileInfo(path).path());
    return path;
}

void AddToErrorLog(const QString& message) {
    AppendErrorLogLine(ErrorLogPath(), message, QDateTime::currentDateTime(), QLocale::system());
}

} // namespace quintar
