#pragma once

#include "platform/base/errors.h"

#include <QString>

enum class TDbErrorKind { Connect, Timeout, Cancelled, Lost, Other };

// The one error type of the data-access layer: what went wrong (kind), and what the server or driver said.
// The message is the server's message, never a connection string or a password.
class EDbError : public EZelvoError {
public:
    EDbError(TDbErrorKind kind, QString serverMessage, QString sqlState = QString(), int nativeCode = 0);

    TDbErrorKind Kind() const noexcept { return FKind; }
    const QString& ServerMessage() const noexcept { return FServerMessage; }
    const QString& SqlState() const noexcept { return FSqlState; }
    int NativeCode() const noexcept { return FNativeCode; }
    bool IsTimeout() const noexcept { return FKind == TDbErrorKind::Timeout; }

private:
    TDbErrorKind FKind;
    QString FServerMessage;
    QString FSqlState;
    int FNativeCode;
};

QString DbErrorKindName(TDbErrorKind kind);
bool DbErrorKindFromName(const QString& name, TDbErrorKind& kind);

// Replaces every occurrence of the secret (of four characters or more) in a text meant for users or logs.
QString DbHideSecret(QString text, const QString& secret);
