#pragma once

#include "connect/base_physical_connect.h"
#include "schema/mysql/mysql_types.h"

#include <QString>

#include <memory>

class TDbConnection;
class TDbQuery;
class TMySQLConnection;

// The error of settings that are not a MySQL side's.
const QString& MySQLWrongClassMessage();
// The body of a MySQL string literal: apostrophes and backslashes doubled, so the text stays one literal
// whatever it holds.
QString MySQLLiteralBody(const QString& Text);
// A name between back-quotes, inner back-quotes doubled.
QString MySQLBackQuoted(const QString& Name);

// The physical connection of one MySQL or MariaDB side: one data-access connection, one streaming catalog query
// on it, and the answers about the server (level, databases, character sets, packet limit, SSL).
//
// Lives on one worker thread; only the base's stop flags and Cancel, which the destructor uses, cross threads.
class TMySQLPhysicalConnect : public TBasePhysicalConnect {
public:
    TMySQLPhysicalConnect();
    ~TMySQLPhysicalConnect() override;

    bool ReadIsSupported() const override;
    std::unique_ptr<TDbQuery> CreateQuery() override;
    std::unique_ptr<TDbCommand> CreateSQL() override;
    QString ReadSchemaList() const override;
    void SetConnection(TBaseConnection* Connect) override;
    bool OpenConnection(TBaseConnection* Connect) override;
    bool CloseConnection() override;
    QString IsNullCmd() const override { return QStringLiteral("IFNULL"); }
    void Set_MaxPacket() override;
    QString ServerVerAsTxt(int SvrVer) override;

    TMySQLVersion GetServerVersion();
    // The level of a version text: MariaDB (the text holds "MariaDB" in any case) is svMy57; MySQL follows its
    // leading digits; a text of no known family leaves Previous.
    static TMySQLVersion VersionLevel(const QString& VersionText, TMySQLVersion Previous, bool& IsMariaDB);
    // major * 10000 + minor * 100 + patch of a version text; 0 when it starts with no number. MariaDB's
    // replication prefix "5.5.5-" is passed over.
    static int VersionNumber(const QString& VersionText);
    // Comma-separated; information_schema only with LoadSystemDatabases. Errors leave an empty list and ErrorMsg.
    QString GetDatabaseList();
    // The character sets as "name - description" joined by ";" (the collations go to the description's
    // CollationList); "Failed to retrieve data" on an error.
    QString GetCollationList();
    bool IsSSLActive();
    bool IsSSLDisabled();
    TMySQLConnection* LocalConnectInfo() const;

    TDbConnection* DB() const { return FDB.get(); }
    TDbQuery* Q() const { return FQ.get(); }
    const QString& DatabaseList() const { return FDatabaseList; }
    TMySQLVersion ServerVersion() const { return FServerVersion; }
    bool IsMariaDB() const { return FIsMariaDB; }
    // The numeric server version of VersionNumber, for the catalog differences inside one level.
    int ServerVersionNumber() const { return FVersionNumber; }

    // The last SSL check found SSL switched off on the server.
    bool SSLDisabled = false;

protected:
    QString FilterLiteral(const QString& Entry) const override;
    bool RollbackLeftChanges() override;
    QString UseDatabaseStatement() const override;
    QString ServerIdentity() const override;
    std::optional<QStringList> PresentTriggers(const QStringList& Names) override;

private:
    // FQ opened on a statement without parameters.
    TDbQuery& OpenCatalog(const QString& Sql);
    // The second column of the first row of a two-column answer; false for no row or NULL.
    bool FirstRowValue(const QString& Sql, QString& Value);
    void EnsureOpen();

    std::unique_ptr<TDbConnection> FDB;
    std::unique_ptr<TDbQuery> FQ;
    QString FDatabaseList;
    TMySQLVersion FServerVersion = svMyNA;
    bool FIsMariaDB = false;
    int FVersionNumber = 0;
};
