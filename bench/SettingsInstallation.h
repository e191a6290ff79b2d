#pragma once

// A private installation of the program for the settings window benchmarks: a program folder
// in a temporary folder holding the shipped skins, copies of one of them up to the wanted
// count, and the settings file (beside the program, so no user file is read or written). The
// sound server is one that does not exist, and the error log goes to the temporary folder.
// Everything is put back when it goes.

#include "Locations.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <utility>

class SettingsInstallation {
public:
    explicit SettingsInstallation(int skins) {
        const QDir shipped(QStringLiteral(QPM_SHIPPED_SKINS));
        const QString folder = programFolder();
        QDir().mkpath(folder + QStringLiteral("Meter Skins"));
        const QStringList names = shipped.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& name : names)
            CopyFolder(shipped.filePath(name), folder + QStringLiteral("Meter Skins/") + name);
        for (int i = int(names.size()); i < skins; ++i)
            CopyFolder(
                shipped.filePath(QStringLiteral("Studio LED")),
                folder +
                    QStringLiteral("Meter Skins/Studio LED copy %1").arg(i, 3, 10, QChar(u'0')));
        QFile config(folder + QStringLiteral("Config.INI"));
        if (config.open(QIODevice::WriteOnly)) {
            const QString text = QStringLiteral("[PeakMeter]\r\nSkinName=Green Glow\r\n");
            config.write("\xFF\xFE", 2);
            config.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        }

        for (const char* name : {"PULSE_SERVER", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
            saved_.append({name, qgetenv(name)});
        qputenv("PULSE_SERVER", root_.filePath(QStringLiteral("no-sound-server")).toUtf8());
        qputenv("XDG_CONFIG_HOME", root_.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", root_.filePath(QStringLiteral("etc")).toUtf8());
        savedCwd_ = QDir::currentPath();
        QDir::setCurrent(root_.path());
        quintar::SetProgramFolder(folder);
    }

    ~SettingsInstallation() {
        quintar::SetProgramFolder(QString());
        QDir::setCurrent(savedCwd_);
        for (const auto& [name, value] : saved_)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

    SettingsInstallation(const SettingsInstallation&) = delete;
    SettingsInstallation& operator=(const SettingsInstallation&) = delete;

    QString programFolder() const { return root_.filePath(QStringLiteral("program")) + u'/'; }

private:
    static void CopyFolder(const QString& from, const QString& to) {
        QDir().mkpath(to);
        const QDir source(from);
        for (const QString& name : source.entryList(QDir::Files))
            QFile::copy(source.filePath(name), to + u'/' + name);
    }

    QTemporaryDir root_;
    QString savedCwd_;
    QList<std::pair<const char*, QByteArray>> saved_;
};
