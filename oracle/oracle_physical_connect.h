#pragma once

#include "connect/base_physical_connect.h"
#include "core/base/model_types.h"

#include <QString>
#include <QStringList>

#include <memory>

class TDbConnection;
class TDbQuery;
class TOracleConnection;

// The version code of a server's version text ("11.2.0.4.0" gives svo11_2i); svoNA for a level no class serves.
TOracleVersion OracleVersionOfText(const QString& VersionText);
// The items of a comma list, each an Oracle string literal with its inner apostrophes doubled, joined by ",".
QString OracleQuotedList(const QString& CommaList);

// The stored unit a statement creates or compiles, as the dictionary's error view names it: its owner (empty: the
// session's schema), name and types (a package's or a type's COMPILE compiles both its parts).
struct TOracleStatementUnit {
    QString Owner, Name;
    QStringList Types;
};
// False for a statement that makes no stored unit.
bool OracleStatementUnit(const QString& Statement, TOracleStatementUnit& Unit);

// The physical connection of one Oracle side: one data-access connection with the Oracle provider, the shared
// catalog query Q every loader family reads through, and the server facts (version, schema names, privileges).
//
// Lives on one worker thread; only the base's stop flags cross threads. The privilege flags survive new settings.
class TOraclePhysicalConnect : public TBasePhysicalConnect {
public:
    // The factory makes the data-access connection; by default the provider's, which opens the user's Oracle
    // client when it connects. Tests hand in a scripted connection, recordings one that wraps the real one.
    explicit TOraclePhysicalConnect(TDbConnectionFactory Factory = {});
    ~TOraclePhysicalConnect() override;

    bool ReadIsSupported() const override;
    std::unique_ptr<TDbQuery> CreateQuery() override;
    std::unique_ptr<TDbCommand> CreateSQL() override;
    QString ReadSchemaList() const override;
    void SetConnection(TBaseConnection* Connect) override;
    bool OpenConnection(TBaseConnection* Connect) override;
    bool CloseConnection() override;
    bool CheckUserPermissions() override;
    void SetRow(TDbQuery* RS, int Status) override;
    QString IsNullCmd() const override { return QStringLiteral("NVL"); }
    QString IsNullTxt() const override { return QStringLiteral("'$'"); }
    QString ServerVerAsTxt(int SvrVer) override;
    // Remembers the statement, so that a stored unit that compiles with errors is reported with them.
    bool ExecuteQuery(const QString& Query, int ScriptRowPos) override;
    QStringList TakeExecuteWarnings() override;

    // OpenConnection with the current settings; true only when it opens on a supported server.
    bool ReOpen();
    // Whether the server answers; true without a data-access connection, since there is nothing to test then.
    bool IPTest(TBaseConnection* Connect);
    // The version code, read once per connection settings; a failing read gives svoNA and sets ErrorMsg.
    TOracleVersion ServerVersion();
    // Comma list of the schema names, upper case; leaves the connection closed.
    QString GetSchemaList();
    TOracleConnection* LocalConnectInfo() const;

    TDbConnection* DB() const { return FDB.get(); }
    TDbQuery* Q() const { return FQ.get(); }

    bool PermissionsChecked = false;
    bool SelectAnyTable = false;
    bool SelectAnyDictionary = false;
    bool CreateAnyTrigger = false;
    bool ExecuteAnyProcedure = false;
    bool ExecuteAnyType = false;
    bool SelectAnySequence = false;
    bool DBARole = false;
    bool SelectCatalogRole = false;
    // Held directly, not through a role.
    bool CreateSession = false;

protected:
    QString ExecuteFailureText(const std::exception& E) const override;

private:
    // The shared query opened on the lines.
    TDbQuery& OpenCatalog(const QStringList& Lines);
    void ApplySettings(const TOracleConnection& Info);

    std::unique_ptr<TDbConnection> FDB;
    std::unique_ptr<TDbQuery> FQ;
    QString FVersionText;
    bool FVersionKnown = false;
    QString FRunning; // the statement ExecuteQuery runs
};
