// Starting with the session on Windows: a value of the user's Run key naming the program.
#include "Autostart.h"

#include "Error.h"
#include "IniFile.h"

#include <QDir>
#include <QSettings>

namespace quintar {
namespace {

const QString kRunKey =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString kValue = QStringLiteral("Quintar Peak Meter");

} // namespace

QString AutostartEntryPath() {
    return kRunKey + u'\\' + kValue;
}

bool AutostartEnabled() {
    return QSettings(kRunKey, QSettings::NativeFormat).contains(kValue);
}

QString AutostartEntry(const QString& program) {
    return u'"' + QDir::toNativeSeparators(program) + u'"';
}

void SetAutostart(bool on, const QString& program) {
    QSettings run(kRunKey, QSettings::NativeFormat);
    if (on)
        run.setValue(kValue, AutostartEntry(program));
    else
        run.remove(kValue);
    run.sync();
    if (run.status() != QSettings::NoError)
        throw Error(UnableToWriteMessage(AutostartEntryPath()));
}

} // namespace quintar
