#include "sqlserver/connect/odbc_link.h"

#include <sql.h>
#include <sqlext.h>

namespace {

constexpr int KBrowseBufferSize = 1024;
// The prefix of the browse answer's server attribute: "SERVER:Server={".
constexpr int KServerPrefixLength = 15;

} // namespace

TODBCConnection::TODBCConnection(TODBCFieldCollection* afc) : afieldcollection(afc) {
    SQLHENV Env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &Env)))
        throw EODBCError(QStringLiteral("Cannot allocate ODBC handle"));
    SQLSetEnvAttr(Env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLHDBC Dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, Env, &Dbc))) {
        SQLFreeHandle(SQL_HANDLE_ENV, Env);
        throw EODBCError(QStringLiteral("Cannot allocate ODBC connection"));
    }
    henv = Env;
    hdbc = Dbc;
}

TODBCConnection::~TODBCConnection() {
    if (querystmt) SQLFreeHandle(SQL_HANDLE_STMT, querystmt);
    // A browse that stopped half-way leaves the connection in its browse state; disconnecting ends it.
    SQLDisconnect(hdbc);
    SQLFreeHandle(SQL_HANDLE_DBC, hdbc);
    SQLFreeHandle(SQL_HANDLE_ENV, henv);
}

QString TODBCConnection::SetConnectAttr(short Value, short Value2, short) {
    const SQLRETURN Rc =
        SQLSetConnectAttr(hdbc, SQLINTEGER(Value), reinterpret_cast<SQLPOINTER>(intptr_t(Value2)), SQL_IS_INTEGER);
    return Rc == SQL_ERROR || Rc == SQL_INVALID_HANDLE ? QStringLiteral("error") : QString();
}

QString TODBCConnection::BrowseConnect(void*, const QString& cstr) {
    const QByteArray In = cstr.toUtf8();
    QByteArray Out(KBrowseBufferSize + 1, '\0');
    SQLSMALLINT Length = 0;
    const SQLRETURN Rc =
        SQLBrowseConnect(hdbc, reinterpret_cast<SQLCHAR*>(const_cast<char*>(In.constData())), SQLSMALLINT(In.size()),
                         reinterpret_cast<SQLCHAR*>(Out.data()), KBrowseBufferSize, &Length);
    if (Rc != SQL_SUCCESS && Rc != SQL_SUCCESS_WITH_INFO && Rc != SQL_NEED_DATA) Error();
    return BrowseAnswerText(Rc, Out, Length);
}

int TODBCConnection::Error() {
    const struct {
        SQLSMALLINT Type;
        void* Handle;
    } Handles[] = {{SQL_HANDLE_STMT, querystmt}, {SQL_HANDLE_DBC, hdbc}, {SQL_HANDLE_ENV, henv}};
    for (const auto& H : Handles) {
        if (!H.Handle) continue;
        SQLCHAR State[6] = {};
        SQLINTEGER Native = 0;
        SQLCHAR Text[SQL_MAX_MESSAGE_LENGTH] = {};
        SQLSMALLINT TextLength = 0;
        if (SQL_SUCCEEDED(SQLGetDiagRec(H.Type, H.Handle, 1, State, &Native, Text, sizeof Text, &TextLength)))
            return int(Native);
    }
    return 0;
}

QString BrowseAnswerText(short ReturnCode, const QByteArray& Output, int FullLength) {
    if (ReturnCode != SQL_SUCCESS && ReturnCode != SQL_SUCCESS_WITH_INFO && ReturnCode != SQL_NEED_DATA)
        return QString();
    if (FullLength > KBrowseBufferSize) return QStringLiteral("need ,more");
    const qsizetype End = Output.indexOf('\0');
    return QString::fromUtf8(Output.left(std::min<qsizetype>(End < 0 ? Output.size() : End, FullLength)));
}

QString ServerListOfBrowseAnswer(const QString& Answer) {
    if (Answer.isEmpty()) return QString();
    QString Servers = Answer.mid(KServerPrefixLength);
    if (const qsizetype End = Servers.indexOf(QLatin1String("};")); End >= 0) Servers.truncate(End);
    return Servers;
}
