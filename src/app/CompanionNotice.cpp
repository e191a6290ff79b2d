#include "CompanionNotice.h"

#include "WindowCommands.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QList>

namespace quintar {

void NotifyCompanion() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // All notices go out at once; the waits overlap, so the whole takes one timeout at most.
    QList<QDBusPendingCall> calls;
    for (const QString& name : WindowBusNames(QStringLiteral("TFmMain"))) {
        QDBusMessage call = QDBusMessage::createMethodCall(name, WindowObjectPath, WindowInterface,
                                                           QStringLiteral("Command"));
        call << quint32(CompanionCloseCommand);
        calls.append(bus.asyncCall(call, CompanionTimeoutMs));
    }
    for (QDBusPendingCall& call : calls)
        call.waitForFinished();
}

} // namespace quintar
