#pragma once

#include <QString>
#include <stdexcept>

namespace quintar {

// The error that user-triggered operations and start-up steps raise; its message is what the
// error box shows and what the error log records.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}

    const QString& Message() const noexcept { return message_; }

private:
    QString message_;
};

} // namespace quintar
