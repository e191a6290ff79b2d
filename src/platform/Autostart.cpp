#include "Autostart.h"

#include "Error.h"
#include "FileReplace.h"
#include "IniFile.h"
#include "Locations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quintar {
namespace {

// A desktop entry's Exec argument: in double quotes, with ", `, $ and \ escaped by a
// backslash, and the backslashes doubled once more for the value's own escapes.
QString QuotedArgument(const QString& argument) {
    QString quoted;
    for (QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    quoted.replace(QStringLiteral("%"), QStringLiteral("%%"));
    return u'"' + quoted + u'"';
}

} // namespace

QString AutostartEntryPath() {
    return WithTrailingSeparator(GetSpecialFolderPath(SpecialFolder::AppData)) +
           QStringLiteral("autostart/quintar-peakmeter.desktop");
}

bool AutostartEnabled() {
    const QFileInfo entry(AutostartEntryPath());
    return entry.isFile();
}

QString AutostartEntry(const QString& program) {
    // Line breaks in a path would break the entry's lines; such a path cannot be started.
    QString path = program;
    path.replace(u'\n', u' ').replace(u'\r', u' ');
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Quintar Peak Meter\n"
                          "Comment=Peak meter of the default playback device\n"
                          "Exec=%1\n"
                          "Icon=quintar-peakmeter\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(QuotedArgument(path));
}

void SetAutostart(bool on, const QString& program) {
    const QString path = AutostartEntryPath();
    if (!on) {
        if (QFileInfo::exists(path) && !QFile::remove(path))
            throw Error(UnableToWriteMessage(path));
        return;
    }
    if (!QDir().mkpath(QFileInfo(path).path()) ||
        !ReplaceFileContents(path, AutostartEntry(program).toUtf8()))
        throw Error(UnableToWriteMessage(path));
}

} // namespace quintar
