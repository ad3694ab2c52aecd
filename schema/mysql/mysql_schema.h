#pragma once

#include "core/model/base_schema.h"
#include "schema/mysql/mysql_types.h"

#include <memory>

// A loaded MySQL or MariaDB database; one class for every server version.
class TMySQLSchema : public TBaseSchema {
    Q_GADGET
    ZELVO_CLASS(TMySQLSchema)
    Q_PROPERTY(TBaseList* Properties READ Properties)
    Q_PROPERTY(MySQLTypes::TMySQLVersion SchemaVersion MEMBER SchemaVersion)
    Q_PROPERTY(QString DefaultEngine MEMBER DefaultEngine)
    Q_PROPERTY(TBaseList* Catalogs READ Catalogs STORED false)
    Q_PROPERTY(QString DefaultCharSet MEMBER DefaultCharSet)
    Q_PROPERTY(int LowercaseNames MEMBER LowercaseNames)
    ZELVO_MEMBERS(TMySQLSchema, TBaseSchema, SchemaVersion, DefaultEngine, DefaultCharSet, LowercaseNames)

public:
    TMySQLSchema();
    ~TMySQLSchema() override;

    bool IgnoreExtendedProperties = false;
    TMySQLVersion SchemaVersion = svMyNA;
    QString DefaultCharSet;
    QString DefaultEngine;
    // The server's lower-case table name setting (1: names are forced to lower case).
    int LowercaseNames = 0;
    // Read with the triggers' create statements, for a data script that takes triggers off: the login as
    // user@host, whether it may create objects of other definers, and the privilege that allows it on this server.
    QString LoginUser;
    bool CanSetDefiner = false;
    QString DefinerPrivilege;
    // Where naming a definer that holds SYSTEM_USER needs it too (MySQL 8.0.16 on) and the login lacks it: the
    // definers (user@host) that hold it or whose grants the login cannot read.
    QStringList SystemUserDefiners;

    TBaseList* Properties() const { return FProperties.get(); }
    TBaseList* Engines() const { return FEngines.get(); }

    TLoadType ReadSchemaType() const override { return ltMySQL; }
    int SchemaLevel() const override { return 5; }
    bool ObjectIDPartofSchema(int ID) const override;
    void SortTables() override;
    bool ClearLists() override;
    QStringList GetSchemaList() const override;
    // After a copy: the triggers also take what the loader read that files do not hold.
    void SetFK(TPersistent* SourceObject) override;

private:
    std::unique_ptr<TBaseList> FProperties;
    std::unique_ptr<TBaseList> FEngines;
};
