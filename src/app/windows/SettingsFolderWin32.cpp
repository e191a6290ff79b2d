// The settings folder on Windows, where the machine-wide settings store is the registry.
#include "SettingsFolder.h"

#include "Error.h"
#include "ErrorLog.h"
#include "Locations.h"
#include "RegistrySettingsFolder.h"

#include <QDir>

namespace quintar {
namespace {

// Passes log messages in wide strings from the registry helpers into the error log.
void LogLine(const std::wstring& message) {
    AddToErrorLog(QString::fromStdWString(message));
}

} // namespace

QString ReadRegString(RegistryRoot root, const QString& keyPath, const QString& valueName,
                      const QString& def) {
    // A root other than LocalMachine maps to the current user's hive.
    const HKEY key = root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    return QString::fromStdWString(win32::ReadRegString(
        key, keyPath.toStdWString(), valueName.toStdWString(), def.toStdWString(), &LogLine));
}

QString GetSettingsFolder() {
    std::wstring badValue;
    // An empty result means SaveOptions was not an integer; its text arrives in badValue for the
    // error message.
    const std::optional<std::wstring> folder = win32::GetSettingsFolder(
        QDir::toNativeSeparators(ProgramFolder()).toStdWString(), &LogLine, &badValue);
    if (!folder)
        throw Error(QStringLiteral("'%1' is not a valid integer value")
                        .arg(QString::fromStdWString(badValue)));
    // Turned back into forward slashes so that callers join paths the toolkit's way.
    return QDir::fromNativeSeparators(QString::fromStdWString(*folder));
}

} // namespace quintar
