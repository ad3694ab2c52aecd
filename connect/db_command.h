#pragma once

#include <QString>
#include <QStringList>

class TDbConnection;

// A statement that returns no rows, kept as text until it runs; the command component of scripts and commands.
// Raises EDbError as the connection does.
class TDbCommand {
public:
    explicit TDbCommand(TDbConnection& Connection) : FConnection(&Connection) {}

    QStringList& SQL() { return FSQL; }
    void SetText(const QString& Text);
    QString Text() const { return FSQL.join(QLatin1Char('\n')); }
    // The rows the statement touched, or -1 when the server does not say.
    qint64 Execute();

    TDbConnection& Connection() const { return *FConnection; }

private:
    TDbConnection* FConnection;
    QStringList FSQL;
};
