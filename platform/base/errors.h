#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Base of the errors that end an operation: the message is complete when thrown and is what the user sees.
class EZelvoError : public std::exception {
public:
    explicit EZelvoError(QString message);
    const QString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// Logs a failure that the caller deliberately steps over (an optional read, a courtesy step): what was skipped and
// why go to the program's warning channel. Safe from any thread; never throws.
void LogSkipped(const char* what, const std::exception& error) noexcept;
// The same for a catch-all that must stay (a thread's entry, a Qt event handler, a hook of other code): the error
// may be of any type; a standard one is logged with its text.
void LogSkipped(const char* what, const std::exception_ptr& error) noexcept;
