// qpmctl send ID: sends window command ID to the running Quintar Peak Meter and waits until
// it has been handled.

#include "Commands.h"

#include "WindowCommands.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTextStream>

using namespace quintar;

namespace {

// Passed to SendWindowCommand as its timeout in milliseconds.
constexpr int SendTimeoutMs = 10000;

} // namespace

int RunSendCommand(const QStringList& args) {
    QTextStream err(stderr);
    bool ok = false;
    // ok stays false unless there is exactly one argument that reads as an unsigned number. Both
    // "abc" and two arguments therefore reach the usage message and exit code 2.
    const uint id = args.size() == 1 ? args[0].toUInt(&ok) : 0;
    if (!ok) {
        err << "usage: qpmctl send ID   (1125 settings, 1126 stay on top, 1128/1131 end, "
               "1132 reload)\n";
        return 2;
    }
    // The registration check and the send below both use this name built from "TFmMainPM", so they
    // always address the same service.
    const QString name = WindowBusName(QStringLiteral("TFmMainPM"));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        err << "The session bus cannot be reached, so Quintar Peak Meter cannot be told\n";
        return 1;
    }
    // Checking registration first gives "not running" its own message, apart from a failed send;
    // both exit with 1.
    if (!bus.interface()->isServiceRegistered(name).value()) {
        err << "Quintar Peak Meter is not running\n";
        return 1;
    }
    QString error;
    // SendWindowCommand fills error on failure, and it is printed after the fixed text.
    if (!SendWindowCommand(name, id, SendTimeoutMs, &error)) {
        err << "Quintar Peak Meter did not take the command: " << error << '\n';
        return 1;
    }
    return 0;
}
