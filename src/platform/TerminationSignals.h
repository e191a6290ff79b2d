#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace quintar {

// Turns SIGTERM, SIGINT and SIGHUP into a call on the main thread, so that the program ends
// the way its close command ends it. One instance per process.
class TerminationSignals : public QObject {
public:
    explicit TerminationSignals(std::function<void(int signal)> handler, QObject* parent = nullptr);
    ~TerminationSignals() override;

private:
    std::function<void(int)> handler_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace quintar
