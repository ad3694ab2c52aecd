#pragma once

#include "core/base/errors.h"

#include <QString>

#include <memory>

class TODBCFieldCollection;

// The ODBC driver manager's failure to give a handle.
class EODBCError : public EZelvoError {
public:
    using EZelvoError::EZelvoError;
};

// The SQL Server ODBC driver's connection attributes for browsing: return the browse information, use the cache.
inline constexpr short KSQLCoptSsBrowseConnect = 1241;
inline constexpr short KSQLCoptSsBrowseCache = 1245;

// A small wrapper over the ODBC driver manager: one environment and one connection handle, for browse connects.
// Each user creates and frees its own on its own thread.
class TODBCConnection {
public:
    // Raises EODBCError when the driver manager gives no environment or connection handle.
    explicit TODBCConnection(TODBCFieldCollection* afc);
    ~TODBCConnection();
    TODBCConnection(const TODBCConnection&) = delete;
    TODBCConnection& operator=(const TODBCConnection&) = delete;

    // Sets an integer connection attribute; "error" when the driver manager or the driver refuses it.
    QString SetConnectAttr(short Value, short Value2, short mode);
    // One browse step with the input connection string: the driver's answer (the attributes it still needs, or
    // the completed string); "need ,more" when the answer does not fit 1024 characters; empty on failure.
    QString BrowseConnect(void* wnd, const QString& cstr);
    // The native code of the last diagnostic of the environment or the connection.
    int Error();

private:
    void* henv = nullptr;
    void* hdbc = nullptr;
    void* querystmt = nullptr;
    TODBCFieldCollection* afieldcollection = nullptr;
};

// What a browse step answers for a return code and an output text whose full length the driver reports.
QString BrowseAnswerText(short ReturnCode, const QByteArray& Output, int FullLength);
// The comma-separated server names of a browse answer such as
// SERVER:Server={A,B\SQL2017};UID:Login ID=?;PWD:Password=? (its first attribute, between the braces).
QString ServerListOfBrowseAnswer(const QString& Answer);
