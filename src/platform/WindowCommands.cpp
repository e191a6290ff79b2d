/*
 * Carries window commands between the suite's programs over the session bus. The receiving program
 * makes a WindowCommandService, calls Register to export the object and take its bus name, and
 * calls SetHandler later. The bus calls Command for each incoming call: it either runs the handler
 * at once or stores the call and delays the reply. RunHeld, queued on the event loop, empties that
 * store and replies to each call only after the handler has returned. The sending program finds
 * names with WindowBusNames and calls SendWindowCommand, which blocks until that reply arrives or
 * the timeout ends.
 */
#include "WindowCommands.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace quintar {

QString WindowBusName(const QString& windowClass) {
    return WindowBusPrefix + windowClass;
}

WindowCommandService::WindowCommandService(QObject* parent) : QObject(parent) {}

bool WindowCommandService::Register(const QString& busName) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    if (!bus.registerService(busName))
        return false;
    // If exporting fails, the name is released again, so a failed Register holds no name.
    if (!bus.registerObject(WindowObjectPath, this, QDBusConnection::ExportScriptableSlots)) {
        bus.unregisterService(busName);
        return false;
    }
    return true;
}

void WindowCommandService::SetHandler(Handler handler) {
    handler_ = std::move(handler);
    // From the event loop, which may not run yet: a command that ends the program ends the
    // loop, and only a running loop can be ended.
    if (handler_ && !held_.isEmpty())
        QMetaObject::invokeMethod(this, &WindowCommandService::RunHeld, Qt::QueuedConnection);
}

void WindowCommandService::RunHeld() {
    // handler_ is checked again on every round because a handler run here may clear it through
    // SetHandler; the remaining commands then stay held.
    while (handler_ && !held_.isEmpty()) {
        const Held command = held_.takeFirst();
        handler_(command.id);
        // The reply is built from the stored call, since message() refers only to the call being
        // delivered at that moment.
        QDBusConnection::sessionBus().send(command.call.createReply());
    }
}

void WindowCommandService::Command(uint id) {
    // A command runs at once only when nothing is held, so it never overtakes one that came
    // earlier.
    if (handler_ && held_.isEmpty()) {
        handler_(id); // answered when this returns
        return;
    }
    setDelayedReply(true);
    held_.append({id, message()});
}

QStringList WindowBusNames(const QString& windowClass) {
    QStringList names;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return names;
    const QString exact = WindowBusName(windowClass);
    const QStringList all = bus.interface()->registeredServiceNames().value();
    for (const QString& name : all) {
        // The dot keeps look-alike classes out: for class Meter this matches org.quintar.Meter and
        // org.quintar.Meter.2, but not org.quintar.MeterX.
        if (name == exact || name.startsWith(exact + u'.'))
            names.append(name);
    }
    return names;
}

bool SendWindowCommand(const QString& busName, quint32 id, int timeoutMs, QString* error) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (error)
            *error = QStringLiteral("The session bus cannot be reached");
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(busName, WindowObjectPath, WindowInterface,
                                                       QStringLiteral("Command"));
    call << id;
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    if (error)
        *error = reply.errorMessage();
    return false;
}

} // namespace quintar
