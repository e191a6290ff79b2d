// Stands in for the companion application's main window on the session bus: owns the bus
// name given (org.quintar.TFmMain or an instance of it) and appends every window command it
// receives to a file, one number a line. With --hang it never answers.
//   fake_companion BUS_NAME LOG_FILE [--hang]

#include "WindowCommands.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <cstdio>

using namespace quintar;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const bool hang = args.contains(QStringLiteral("--hang"));
    const QString log = args[2];
    WindowCommandService service;
    service.SetHandler([&](quint32 id) {
        QFile file(log);
        if (file.open(QIODevice::Append))
            file.write(QByteArray::number(id) + '\n');
        if (hang)
            QThread::sleep(60);
    });
    // The name is owned as given, whatever the prefix, so that instances can be named.
    if (!service.Register(args[1]))
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
