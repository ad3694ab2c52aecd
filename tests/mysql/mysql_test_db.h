#pragma once

#include "tests/support/mariadb_env.h"

#include <QString>

#include <functional>
#include <memory>

class TDbConnection;
class TMySQLConnection;
class TSchema;

// A database of its own on the test server for one test or suite, under a name no parallel run shares; dropped
// when the object goes.
class TMySQLTestDb {
public:
    explicit TMySQLTestDb(const TMariaDbTestServer& Server);
    ~TMySQLTestDb();
    TMySQLTestDb(const TMySQLTestDb&) = delete;
    TMySQLTestDb& operator=(const TMySQLTestDb&) = delete;

    const QString& Name() const { return FName; }
    // Settings of a side on this database.
    void Fill(TMySQLConnection& Connection) const;
    // The database's schema through the loader; null, with the loader's alerts in Alerts, when it fails.
    std::unique_ptr<TSchema> LoadSchema(QString& Alerts) const;
    // Runs tests/data/mysql/<File> through the script runner; the errors it reported, empty when none.
    QString RunFixture(const QString& File);
    // One statement on the database through a connection of its own.
    void Exec(const QString& Sql);

private:
    TMariaDbTestServer FServer;
    QString FName;
    std::unique_ptr<TDbConnection> FAdmin;
};

// <Folder>/<Name>.wkf: a MySQL schema compare project whose sides Fill sets; passwords are not kept in the file.
// False, with the project's error in Error, when it cannot be saved.
bool SaveMySQLCompareProject(const QString& Folder, const QString& Name,
                             const std::function<void(TMySQLConnection&, TMySQLConnection&)>& Fill, QString& Error);
