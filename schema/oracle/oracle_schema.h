#pragma once

#include "core/base/model_types.h"
#include "core/model/base_schema.h"

#include <memory>

// A loaded Oracle database, holding the objects of every schema the load covers. The version classes below
// differ only in the level they report.
class TOracleSchema : public TBaseSchema {
    Q_GADGET
    ZELVO_CLASS(TOracleSchema)
    Q_PROPERTY(TBaseList* Synonyms READ Synonyms)
    Q_PROPERTY(TBaseList* UDTs READ UDTs)
    Q_PROPERTY(TBaseList* Sequences READ Sequences)
    Q_PROPERTY(TBaseList* DDLTriggers READ DDLTriggers)
    Q_PROPERTY(TBaseList* Packages READ Packages)
    Q_PROPERTY(TBaseList* PackageBodies READ PackageBodies)
    Q_PROPERTY(TBaseList* MaterializedViews READ MaterializedViews)
    Q_PROPERTY(TBaseList* MaterializedViewLogs READ MaterializedViewLogs)
    Q_PROPERTY(TBaseList* Clusters READ Clusters)
    Q_PROPERTY(TBaseList* Users READ Users)
    Q_PROPERTY(TBaseList* Tablespaces READ Tablespaces)
    // Last, so that the files written before it was published read as they did, without roles.
    Q_PROPERTY(TBaseList* Roles READ Roles)

public:
    TOracleSchema();
    ~TOracleSchema() override;

    // The connected user's system privileges and roles, as the loader's privilege check found them.
    bool SelectAnyTable = false;
    bool SelectAnyDictionary = false;
    bool CreateAnyTrigger = false;
    bool ExecuteAnyProcedure = false;
    bool ExecuteAnyType = false;
    bool SelectAnySequence = false;
    bool DBARole = false;
    bool SelectCatalogRole = false;
    bool MapPerms = false;

    TBaseList* Schemas() const { return FSchemas.get(); }
    TBaseList* Packages() const { return FPackages.get(); }
    TBaseList* PackageBodies() const { return FPackageBodies.get(); }
    TBaseList* MaterializedViews() const { return FMaterializedViews.get(); }
    TBaseList* MaterializedViewLogs() const { return FMaterializedViewLogs.get(); }
    TBaseList* DBLinks() const { return FDBLinks.get(); }
    TBaseList* Clusters() const { return FClusters.get(); }
    // Lookups over triggers and nested-table columns that tables and views own.
    TBaseList* Triggers() const { return FTriggers.get(); }
    TBaseList* NestedTables() const { return FNestedTables.get(); }
    TBaseList* Queues() const { return FQueues.get(); }
    // Never made: the tablespaces are in Catalogs.
    TBaseList* Tablespaces() const { return FTablespaces.get(); }

    QString NoCompareList() const override;
    TLoadType ReadSchemaType() const override { return ltOracle; }
    QString CvtObjectType(TObjectType Value, bool AsPlural, bool AsDisplay) const override;
    int SchemaLevel() const override { return 800; }
    bool ObjectIDPartofSchema(int ID) const override;
    QString OwnerNameList() const override;
    QString BrackCalcList() const override;
    QString ObjectNameList() const override;
    void SortTables() override;
    bool ClearLists() override;
    int ListImageIndex(const QString& ListName) const override;
    TBaseList* TriggersForObject(TBaseObject* Find) const override;
    QStringList GetSchemaList() const override;
    bool AssignUDTToObjects(bool KeepUDT) override;
    void SetFK(TPersistent* SourceObject) override;

    // The server's main version read from ServerVersion ("11.2.0.4.0" gives 11.2); 8.0 when it cannot be read.
    double MainServerVersion() const;

private:
    std::unique_ptr<TBaseList> FSchemas;
    std::unique_ptr<TBaseList> FPackages;
    std::unique_ptr<TBaseList> FPackageBodies;
    std::unique_ptr<TBaseList> FMaterializedViews;
    std::unique_ptr<TBaseList> FMaterializedViewLogs;
    std::unique_ptr<TBaseList> FDBLinks;
    std::unique_ptr<TBaseList> FClusters;
    std::unique_ptr<TBaseList> FTriggers;
    std::unique_ptr<TBaseList> FNestedTables;
    std::unique_ptr<TBaseList> FQueues;
    std::unique_ptr<TBaseList> FTablespaces;
};

class TOracle8Schema : public TOracleSchema {
    Q_GADGET
    ZELVO_CLASS(TOracle8Schema)
public:
    int SchemaLevel() const override { return 800; }
};

class TOracle9Schema : public TOracle8Schema {
    Q_GADGET
    ZELVO_CLASS(TOracle9Schema)
public:
    int SchemaLevel() const override { return 900; }
};

class TOracle10Schema : public TOracle9Schema {
    Q_GADGET
    ZELVO_CLASS(TOracle10Schema)
public:
    int SchemaLevel() const override { return 1000; }
};

class TOracle11Schema : public TOracle10Schema {
    Q_GADGET
    ZELVO_CLASS(TOracle11Schema)
public:
    int SchemaLevel() const override { return 1100; }
};

class TOracle12Schema : public TOracle11Schema {
    Q_GADGET
    ZELVO_CLASS(TOracle12Schema)
public:
    int SchemaLevel() const override { return 1200; }
};

// The container class for a server version; null for a version no class serves.
TClassRef OracleSchemaClass(TOracleVersion Version);
