/*
 * Holds a statement's text and runs it, newline-joined, on the connection.
 */
#include "connect/db_command.h"

#include "platform/dac/db_connection.h"

void TDbCommand::SetText(const QString& Text) {
    FSQL.clear();
    FSQL << Text;
}

qint64 TDbCommand::Execute() {
    return FConnection->Execute(Text());
}
