// qpmctl skins [--program-dir DIR]: the meter skins the settings window lists, in its order.

#include "Commands.h"

#include "Error.h"
#include "Locations.h"
#include "SkinCatalogue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

using namespace quintar;

int RunSkinsCommand(const QStringList& args) {
    QTextStream err(stderr);
    // Same argument rule as the settings verb: nothing, or --program-dir with exactly one value.
    if (args.size() == 2 && args[0] == u"--program-dir") {
        SetProgramFolder(args[1]);
    } else if (!args.isEmpty()) {
        err << "usage: qpmctl skins [--program-dir DIR]\n";
        return 2;
    }
    try {
        TSkinCatalogue catalogue;
        TSkinInfo startup;
        TSkinInfo* current = &startup;
        // The scan runs on ProgramFolder(), which --program-dir may have just replaced.
        ScanMeterSkins(catalogue, current, ProgramFolder());
        QJsonArray skins;
        // The array's order follows the catalogue's indices, 0 to Count()-1.
        for (int i = 0; i < catalogue.Count(); ++i) {
            const TSkinInfo& info = *catalogue.Info(i);
            skins.append(QJsonObject{
                {QStringLiteral("Name"), info.Name},
                {QStringLiteral("FullPath"), info.FullPath},
                {QStringLiteral("Author"), info.Author},
                {QStringLiteral("WebSite"), info.WebSite},
            });
        }
        // The whole array goes to stdout as one compact line. An Error from the scan prints its
        // message and exits with 1 instead.
        QTextStream(stdout) << QJsonDocument(skins).toJson(QJsonDocument::Compact) << '\n';
        return 0;
    } catch (const Error& e) {
        err << e.Message() << '\n';
        return 1;
    }
}
