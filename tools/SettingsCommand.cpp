// qpmctl settings [--program-dir DIR]: the settings as the program loads them at start-up.

#include "Commands.h"

#include "Error.h"
#include "Locations.h"
#include "Settings.h"
#include "SettingsFolder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

using namespace quintar;

int RunSettingsCommand(const QStringList& args) {
    QTextStream err(stderr);
    // --program-dir must be the only option, with exactly one value. It is set before anything
    // below is read.
    if (args.size() == 2 && args[0] == u"--program-dir") {
        SetProgramFolder(args[1]);
    } else if (!args.isEmpty()) {
        err << "usage: qpmctl settings [--program-dir DIR]\n";
        return 2;
    }
    try {
        PeakMeterSettings settings;
        TSkinInfo currentSkin;
        // The folder is taken before LoadSettings runs and is printed with the loaded values under
        // SettingsFolder.
        const QString folder = GetSettingsFolder();
        // LoadSettings fills both the settings and the current skin. An Error thrown anywhere in
        // this block ends with its message on stderr and exit code 1.
        LoadSettings(settings, currentSkin);
        // The object is flat, with one key per value. The three colours are widened to qint64 so
        // QJsonValue stores them as integers.
        const QJsonObject json{
            {QStringLiteral("SettingsFolder"), folder},
            {QStringLiteral("SkinName"), currentSkin.Name},
            {QStringLiteral("InScreenCenter"), settings.InScreenCenter},
            {QStringLiteral("StayOnTop"), settings.StayOnTop},
            {QStringLiteral("PositionX"), settings.PositionX},
            {QStringLiteral("PositionY"), settings.PositionY},
            {QStringLiteral("MeterTransparent"), settings.MeterTransparent},
            {QStringLiteral("MonitorIndex"), settings.MonitorIndex},
            {QStringLiteral("LangFileName"), settings.LangFileName},
            {QStringLiteral("COLOR_BORDER"), static_cast<qint64>(settings.COLOR_BORDER)},
            {QStringLiteral("COLOR_SELECTED"), static_cast<qint64>(settings.COLOR_SELECTED)},
            {QStringLiteral("COLOR_BACKGROUND"), static_cast<qint64>(settings.COLOR_BACKGROUND)},
        };
        // Compact output puts the whole object on one line of stdout, followed by a newline, so a
        // script can read it in one go.
        QTextStream(stdout) << QJsonDocument(json).toJson(QJsonDocument::Compact) << '\n';
        return 0;
    } catch (const Error& e) {
        err << e.Message() << '\n';
        return 1;
    }
}
