/*
 * Finds the folder that holds Config.ini, and reads string values from the machine-wide settings
 * store, which here is the profile file MachineSettingsFile names. GetSettingsFolder asks
 * ReadRegString only when the program folder has no Config.ini. It then parses the SaveOptions
 * text as an integer and keeps its low byte to choose the folder.
 */
#include "SettingsFolder.h"

#include "Error.h"
#include "ErrorLog.h"
#include "IniFile.h"
#include "Locations.h"
#include "ProfileFile.h"

#include <QDir>

namespace quintar {
namespace {

const QString kSettingsKey = QStringLiteral("SOFTWARE\\Quintar\\Quintar\\");
const QString kSaveOptions = QStringLiteral("SaveOptions");

} // namespace

QString ReadRegString(RegistryRoot root, const QString& keyPath, const QString& valueName,
                      const QString& def) {
    try {
        if (root != RegistryRoot::LocalMachine)
            return def;
        const QString store = MachineSettingsFile();
        const QStringList parts = keyPath.split(u'\\', Qt::SkipEmptyParts);
        if (store.isEmpty() || parts.isEmpty())
            return def;
        const ProfileDocument document = LoadProfileDocument(store);
        // Only the last part of the key path names a section; earlier parts are ignored, and
        // letter case does not count.
        if (!document.Sections().contains(parts.last(), Qt::CaseInsensitive))
            return def;
        const QString value = document.Value(parts.last(), valueName).value_or(QString());
        return value.isEmpty() ? def : value;
    } catch (const std::exception& e) {
        AddToErrorLog(QStringLiteral("Error ReadRegString: ") + QString::fromUtf8(e.what()));
        // A failure gives empty text rather than `def`.
        return {};
    }
}

QString GetSettingsFolder() {
    int mode = 0;
    if (!FileExistsAnyCase(ProgramFolder() + QStringLiteral("Config.ini"))) {
        const QString text = ReadRegString(RegistryRoot::LocalMachine, kSettingsKey, kSaveOptions,
                                           QStringLiteral("1"));
        const std::optional<qint32> value = ParseIniInteger(text);
        if (!value)
            throw Error(QStringLiteral("'%1' is not a valid integer value").arg(text));
        // Only the low byte counts: 256 chooses the program folder as 0 does, and 257 the per-user
        // folder as 1 does.
        mode = *value & 0xFF;
    }
    switch (mode) {
    case 0:
        return ProgramFolder();
    case 1: {
        const QString folder =
            GetSpecialFolderPath(SpecialFolder::AppData) + QStringLiteral("/Quintar/");
        QDir().mkdir(folder);
        return folder;
    }
    default:
        return {};
    }
}

} // namespace quintar
