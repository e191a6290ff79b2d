#pragma once

#include <QDBusContext>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace quintar {

// Window commands between the programs of the suite travel over the session bus: a method
// Command(uint32 id) on this object path and interface, at a bus name per window class.
inline const QString WindowObjectPath = QStringLiteral("/org/quintar/Window");
inline const QString WindowInterface = QStringLiteral("org.quintar.Window");
inline const QString WindowBusPrefix = QStringLiteral("org.quintar.");

// The bus name of the window of that class: org.quintar.<class>.
QString WindowBusName(const QString& windowClass);

// Receives window commands for one window on the session bus. Owning its bus name is also
// what keeps a second copy of the program from starting, so the name is taken before the
// window can act: until a handler is set, commands are held, and their callers wait for the
// answer. A command is answered only once the handler has run it.
class WindowCommandService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.quintar.Window")

public:
    using Handler = std::function<void(quint32 id)>;

    explicit WindowCommandService(QObject* parent = nullptr);

    // Exports the object and takes the bus name. False when the bus cannot be reached or
    // another process owns the name.
    bool Register(const QString& busName);

    // Runs the held commands in the order they came, from the event loop, answering each;
    // then every later one as it comes. An empty handler holds commands again (they are
    // never answered if the program ends first, so no caller takes them for done).
    void SetHandler(Handler handler);

public slots:
    Q_SCRIPTABLE void Command(uint id);

private:
    void RunHeld();

    struct Held {
        quint32 id;
        QDBusMessage call;
    };
    Handler handler_;
    QList<Held> held_;
};

// Bus names of the windows of one class: the name itself, and instances of it
// (<name>.<anything>). Empty when the bus cannot be reached.
QStringList WindowBusNames(const QString& windowClass);

// Sends Command(id) and waits for it to be handled, at most timeoutMs. False when nobody
// owns the name, the bus cannot be reached or the receiver did not answer in time.
bool SendWindowCommand(const QString& busName, quint32 id, int timeoutMs, QString* error = nullptr);

} // namespace quintar
