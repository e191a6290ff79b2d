/*
 * Works out the folders and files the program uses: its own folder, which SetProgramFolder can
 * override, the per-user settings, data and state folders, and the machine-wide settings file. On
 * Windows the user folders come from the win32 layer's roaming application data folder, and no
 * machine file is given. Elsewhere they follow the XDG variables, with fallbacks under the home
 * folder.
 */
#include "Locations.h"

#ifdef Q_OS_WIN
#include "RegistrySettingsFolder.h" // the Windows layer's known folders
#endif

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quintar {
namespace {

QString& ProgramFolderOverride() {
    // Empty means no override; only SetProgramFolder changes it.
    static QString folder;
    return folder;
}

#ifndef Q_OS_WIN
// An XDG variable counts only when it holds an absolute path.
QString XdgFolder(const char* variable, const QString& fallbackUnderHome) {
    const QString value = QString::fromLocal8Bit(qgetenv(variable));
    // An empty or relative value is ignored: XDG_CONFIG_HOME=cfg gives ~/.config.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::homePath() + u'/' + fallbackUnderHome;
}
#endif

} // namespace

QString WithTrailingSeparator(const QString& folder) {
    // Empty stays empty, so a failed lookup is not turned into "/".
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

QString ProgramFolder() {
    const QString& override = ProgramFolderOverride();
    if (!override.isEmpty())
        return WithTrailingSeparator(override);
    return WithTrailingSeparator(QCoreApplication::applicationDirPath());
}

bool ProgramFolderTakesWrites(const QString& folder) {
    const QString dir = WithTrailingSeparator(folder);
    // Both must hold: a folder carrying the marker is refused even when it is writable.
    return !QFileInfo::exists(dir + QLatin1String(kInstalledMarker)) && QFileInfo(dir).isWritable();
}

void SetProgramFolder(const QString& folder) {
    // The folder is made absolute against the current directory at the time of this call; an empty
    // folder clears the override.
    ProgramFolderOverride() = folder.isEmpty() ? QString() : QFileInfo(folder).absoluteFilePath();
}

#ifdef Q_OS_WIN
QString GetSpecialFolderPath(SpecialFolder folder) {
    switch (folder) {
    case SpecialFolder::AppData:
        return QDir::fromNativeSeparators(QString::fromStdWString(win32::RoamingAppDataFolder()));
    }
    return {};
}

QString MachineSettingsFile() {
    return {}; // the registry holds the machine's settings (SettingsFolder)
}

QString UserDataFolder() {
    const QString appData = GetSpecialFolderPath(SpecialFolder::AppData);
    // An unknown roaming folder gives empty rather than a path starting at "/Quintar".
    return appData.isEmpty() ? QString() : appData + QStringLiteral("/Quintar/PeakMeter/");
}

QString UserStateFolder() {
    // Windows keeps state in the data folder.
    return UserDataFolder();
}

#else
QString GetSpecialFolderPath(SpecialFolder folder) {
    switch (folder) {
    case SpecialFolder::AppData: {
        const QString path = XdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
        // Creates the folder when missing; a failed creation gives empty.
        return QDir().mkpath(path) ? path : QString();
    }
    }
    return {};
}

QString MachineSettingsFile() {
    QString dirs = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_DIRS"));
    if (dirs.isEmpty())
        dirs = QStringLiteral("/etc/xdg");
    // The first absolute entry holding a regular file wins; in "/etc/xdg:rel:/usr/etc", "rel" is
    // skipped.
    for (const QString& dir : dirs.split(u':', Qt::SkipEmptyParts)) {
        if (!QDir::isAbsolutePath(dir))
            continue;
        const QString file = QDir::cleanPath(dir) + QStringLiteral("/Quintar/Quintar.conf");
        if (QFileInfo(file).isFile())
            return file;
    }
    return {};
}

QString UserDataFolder() {
    return XdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share")) +
           QStringLiteral("/quintar-peakmeter/");
}

QString UserStateFolder() {
    return XdgFolder("XDG_STATE_HOME", QStringLiteral(".local/state")) +
           QStringLiteral("/quintar-peakmeter/");
}

#endif

} // namespace quintar
