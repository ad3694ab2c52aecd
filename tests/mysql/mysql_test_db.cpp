/*
 * Creates a uniquely named database over an admin connection that lives as long as the object, and
 * drops it over the same connection at the end. Single statements also go through that connection,
 * while running a fixture and loading a schema each build a fresh physical connection from the
 * settings Fill writes. The free function at the end needs no database: it only writes a compare
 * project to disk.
 */
#include "tests/mysql/mysql_test_db.h"

#include "core/model/alert_list.h"
#include "core/model/row_transport.h"
#include "core/model/schema.h"
#include "core/project/base_project.h"
#include "core/settings/base_connection.h"
#include "mysql/mysql_load.h"
#include "mysql/mysql_physical_connect.h"
#include "platform/dac/db_connection.h"
#include "platform/dac/db_connection_factory.h"
#include "tests/platform/dac_test_support.h"

#include <QCoreApplication>
#include <QUuid>

TMySQLTestDb::TMySQLTestDb(const TMariaDbTestServer& Server) : FServer(Server) {
    // The process id plus the first 12 hex digits of a UUID, as in zt_4711_0f3a9c21b7de. Id128 has
    // no braces or dashes, so the name holds only characters that are harmless inside backticks.
    FName = QStringLiteral("zt_%1_%2")
                .arg(QCoreApplication::applicationPid())
                .arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    TDbConnectParams Params = MariaDbParams(Server);
    // The new database does not exist yet, so the admin session starts with none selected.
    Params.Database.clear();
    FAdmin = CreateDbConnection(Params);
    FAdmin->Execute(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(FName));
}

TMySQLTestDb::~TMySQLTestDb() {
    // An exception leaving a destructor would end the whole test process, so a failed drop is
    // swallowed. IF EXISTS covers a test that already dropped the database itself.
    try {
        FAdmin->Execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(FName));
    } catch (...) {
    }
}

void TMySQLTestDb::Fill(TMySQLConnection& Connection) const {
    Connection.WriteServerName(FServer.Host);
    Connection.Port = int(FServer.Port);
    Connection.WriteUserName(FServer.User);
    Connection.WritePassword(FServer.Password);
    Connection.WriteDatabase(FName);
}

QString TMySQLTestDb::RunFixture(const QString& File) {
    TMySQLConnection Connection;
    Fill(Connection);
    TMySQLPhysicalConnect Physical;
    Physical.SetConnection(&Connection);
    QString Errors;
    // Only rows of two columns with "1" in the second count as errors, and their first column is
    // the message: ("Unknown column", "1") adds one line, ("Done", "0") adds nothing.
    Physical.OnDataLoad = [&](void*, PRowData Row, int, TDataStatus&) {
        if (Row->ColData.size() == 2 && Row->ColData[1].Text == u"1") Errors += Row->ColData[0].Text + u'\n';
    };
    Physical.ProcessScriptFile(qEnvironmentVariable("ZELVO_TEST_DATA") + QStringLiteral("/mysql/") + File);
    // The connection's own message is a fallback for a failure that reported no error row.
    if (!Physical.ErrorMsg().isEmpty() && Errors.isEmpty()) Errors = Physical.ErrorMsg();
    return Errors;
}

void TMySQLTestDb::Exec(const QString& Sql) {
    // Selected anew on each call, so the statement does not depend on what an earlier one left as
    // the current database.
    FAdmin->Execute(QStringLiteral("USE `%1`").arg(FName));
    FAdmin->Execute(Sql);
}

std::unique_ptr<TSchema> TMySQLTestDb::LoadSchema(QString& Alerts) const {
    TMySQLConnection Settings;
    Fill(Settings);
    TMySQLPhysicalConnect Physical;
    Physical.SetConnection(&Settings);
    TMySQLLoad Load(&Physical);
    if (!Load.LoadSchema()) {
        // Messages are appended one per line; text already in Alerts stays.
        for (int I = 0; I < Load.SchemaAlerts()->Count(); ++I)
            Alerts += Load.SchemaAlerts()->AlertItem(I)->Msg + u'\n';
        return nullptr;
    }
    std::unique_ptr<TSchema> Schema = Load.TakeSchema();
    // the load's alerts go with the schema, as the program's load hands them on
    if (Schema && Load.SchemaAlerts() && Load.SchemaAlerts()->Count() > 0) {
        TAlertList Merged;
        Merged.AddList(Load.SchemaAlerts());
        if (Schema->SchemaAlerts()) Merged.AddList(Schema->SchemaAlerts());
        Schema->WriteSchemaAlerts(&Merged);
    }
    return Schema;
}

bool SaveMySQLCompareProject(const QString& Folder, const QString& Name,
                             const std::function<void(TMySQLConnection&, TMySQLConnection&)>& Fill, QString& Error) {
    TSchemaCompareProject P;
    P.WriteFilePath(Folder);
    P.WriteProjectName(Name);
    // Both types must be set before the connections are read below: the static_casts check nothing
    // and rely on these names giving TMySQLConnection objects.
    P.WriteSourceType("TMySQLConnection");
    P.WriteTargetType("TMySQLConnection");
    P.CreateOptions();
    Fill(*static_cast<TMySQLConnection*>(P.ReadSourceConnection()),
         *static_cast<TMySQLConnection*>(P.ReadTargetConnection()));
    if (P.SaveProject()) return true;
    Error = P.ProcessError;
    return false;
}
