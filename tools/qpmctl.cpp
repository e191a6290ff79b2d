// qpmctl: the command-line companion of Quintar Peak Meter.

#include "Commands.h"

#include <QCoreApplication>
#include <QTextStream>
#include <functional>
#include <map>

namespace {

const char kUsage[] =
    "usage: qpmctl <verb> [arguments]\n"
    "verbs:\n"
    "  settings [--program-dir DIR]   print the settings as the program loads them\n";

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const std::map<QString, std::function<int(const QStringList&)>> verbs = {
        {QStringLiteral("settings"), RunSettingsCommand},
        {QStringLiteral("params"), RunParamsCommand},
        {QStringLiteral("skins"), RunSkinsCommand},
    };
    const auto verb = args.isEmpty() ? verbs.end() : verbs.find(args.first());
    if (verb == verbs.end()) {
        QTextStream(stderr) << kUsage;
        return 2;
    }
    args.removeFirst();
    return verb->second(args);
}
