#include "ErrorLog.h"

#include "ProfileFile.h"
#include "TextLines.h"

#include <QFile>
#include <QRegularExpression>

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

void AppendErrorLogLine(const QString& path, const QString& message, const QDateTime& now,
                        const QLocale& locale) {
    try {
        const QString line = FormatLogTimestamp(now, locale) + u' ' + message;
        const QString file = ResolveFileCase(path);

        TextLines log;
        QFile in(file);
        if (in.exists()) {
            if (!in.open(QIODevice::ReadOnly))
                return;
            log = SplitTextLines(in.readAll());
            in.close();
            if (log.lines.size() > MaxErrorLogLines)
                log.lines.clear();
        }
        // Existing lines keep their bytes; every line ends with CR LF.
        const QByteArray crlf = EncodeText(QStringLiteral("\r\n"), log.encoding);
        for (TextLine& l : log.lines)
            l.terminator = crlf;
        log.lines.append(MakeTextLine(line, log.encoding));
        log.trailing.clear();

        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        out.write(JoinTextLines(log));
    } catch (...) {
        // A log that cannot be written must never take the caller down with it.
    }
}

void AddToErrorLog(const QString& message) {
    AppendErrorLogLine(QStringLiteral("Errors.log"), message, QDateTime::currentDateTime(),
                       QLocale::system());
}

} // namespace quintar
