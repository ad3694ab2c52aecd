#pragma once

#include "connect/base_physical_connect.h"
#include "core/base/model_types.h"
#include "core/settings/settings_types.h"

#include <QString>

#include <functional>
#include <memory>

class TDbConnection;
class TDbField;
class TSQLConnection;
struct TDbConnectParams;

// The physical connection to one SQL Server instance (7.0 to 2019, or Azure SQL Database): settings, opening
// with the slow-connection rule, connect error texts, the server's facts and the display texts of result rows.
//
// Created, used and freed by one worker thread; the server facts run on the catalog query Q and are cached, so
// an object serves one server and one database.
class TSQLPhysicalConnect : public TBasePhysicalConnect {
public:
    // The ODBC driver of connections and server browsing unless the worker names another.
    static const QString KDefaultOdbcDriver;

    explicit TSQLPhysicalConnect(TDbConnectionFactory Factory = {});
    ~TSQLPhysicalConnect() override;

    bool ReadIsSupported() const override;
    QString GetSQLConnectText() override;
    std::unique_ptr<TDbQuery> CreateQuery() override;
    std::unique_ptr<TDbCommand> CreateSQL() override;
    QString ReadSchemaList() const override;
    void SetConnection(TBaseConnection* Connect) override;
    bool OpenConnection(TBaseConnection* Connect) override;
    bool CloseConnection() override;
    void SetRow(TDbQuery* RS, int Status) override;
    QString ServerVerAsTxt(int SvrVer) override;

    // Gives queries created from now on, and AQ, one row per fetch once the settings are marked slow.
    void ReConfigSlow(TDbQuery* AQ);
    // Windows authentication: asked for, or no user name given.
    static bool IsWinAuth(const TBaseConnection* Connect);
    // Sets ErrorMsg to the user's text for a failed connect. NoServer marks a failure the data-access layer
    // reports as "nothing answers there", which its drivers word in their own way.
    void TranslateConnectError(const QString& Msg, bool NoServer = false);
    // An OLE DB connection string for the settings. It holds the password: never log or show it.
    QString GenerateConnectionString(TSQLConnection* Connect);

    TSQLServerVersion ReadServerVersion();
    bool ReadIsAzure();
    QString GetDatabaseList();
    TSQLServerVersion ReadDBCompatLevel();
    QString ReadDatabaseCollation();
    // Data folder, CR, log folder, CR, collation; "AZURE" on Azure; empty before SQL Server 2005.
    QString DefaultPaths();
    QString ReadDefaultFilePath();
    QString ReadDefaultLogPath();
    // The SQL Server instances the ODBC driver finds on the network, comma-separated; empty when it finds none
    // or cannot browse.
    QString ReadServerList();

    // Texts of the current row of RS, column by column; false when a stop request discarded the row.
    bool FillRow(TRowData* MyData, TDbQuery* RS);
    bool AssignLargeBytes(TRowData* MyData, TDbQuery* RS, int ColN);
    bool AssignBlob(TRowData* MyData, TDbQuery* RS, int ColN);

    TDbConnection* DB() const { return FDB.get(); }
    TDbQuery* Q() const { return FQ.get(); }
    TSQLConnection* LocalConnectInfo() const;
    // The rows fetched at a time: the catalog query's recorded value, or what a query created now gets.
    int FetchRows(const TDbQuery* AQ) const;
    // The command time-out in seconds of the queries and commands on this connection.
    int CommandTimeout() const;
    // The client driver the settings chose, as data: "prAuto", "prSQL", ...; "ncAuto", "nc2008", ...
    const QString& Provider() const { return FProvider; }
    const QString& NativeClientVersion() const { return FNativeClientVersion; }

    bool ChangeTrackDB() const { return FChangeTrackDB; }
    const QString& FSDirectoryName() const { return FFSDirectoryName; }
    void WriteFSDirectoryName(const QString& Value) { FFSDirectoryName = Value; }
    int NonTransAccess() const { return FNonTransAccess; }
    bool UseServerSideCursor() const { return FUseServerSideCursor; }
    void WriteUseServerSideCursor(bool Value) { FUseServerSideCursor = Value; }
    int DatabaseState() const { return FDatabaseState; }
    const QString& ActualEdition() const { return FActualEdition; }

    // The ODBC driver named in connection strings and in the server browse.
    QString OdbcDriver = KDefaultOdbcDriver;

protected:
    QString ExecuteFailureText(const std::exception& E) const override;
    QString UseDatabaseStatement() const override;
    std::optional<QStringList> PresentTriggers(const QStringList& Names) override;

private:
    // Applies the settings to the data-access connection, which it closes first.
    void SetNewConnection(TBaseConnection* Connect);
    QString CellText(TDbQuery* RS, int ColN);
    QString VariantText(const TDbField& F);
    // "0x" and the hexadecimal digits of the value, cut at MaxBlobSize digits with "..".
    QString HexLiteral(const TDbField& F, bool Pieces) const;
    // A large object's text: its hexadecimal literal, or "(blob)" when values are left out.
    QString BlobText(const TDbField& F) const;
    // Runs the folder statement of one registry value; the first column of its row, or empty.
    QString ReadDefaultFolder(const QString& Value, int FileId);

    TDbConnectionFactory FFactory;
    std::unique_ptr<TDbConnection> FDB;
    std::unique_ptr<TDbQuery> FQ;
    bool FIsAzure = false;
    TSQLServerVersion FServerVersion = svNA;
    QString FActualEdition;
    int FActualCompLevel = 0;
    QString FDatabaseList;
    QString FDatabaseCollation;
    QString FFSDirectoryName;
    int FNonTransAccess = 0;
    QString FDefaultFilePath;
    QString FDefaultLogPath;
    bool FUseServerSideCursor = false;
    bool FChangeTrackDB = false;
    int FDatabaseState = -1;
    QString FProvider = QStringLiteral("prAuto");
    QString FNativeClientVersion = QStringLiteral("ncAuto");
    int FQFetchRows = 25;
};
