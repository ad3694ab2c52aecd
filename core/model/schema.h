#pragma once

#include "core/base/model_types.h"
#include "core/model/alert_list.h"
#include "core/model/base_list.h"
#include "core/model/basic_object.h"

#include <memory>
#include <vector>

class TDataMapList;

// A class reference to TSchema or a descendant; schemas are created from such references.
using TSchemaClass = TClassRef;

// Root of a loaded database model: its identity, the alerts of its load and its dependency lists. Each server
// kind and version describes itself through the virtual operations; the object lists come with TBaseSchema.
class TSchema : public TBasicObject {
    Q_GADGET
    ZELVO_CLASS(TSchema)
    Q_PROPERTY(QString ServerName MEMBER ServerName)
    Q_PROPERTY(QString DatabaseName MEMBER DatabaseName)
    Q_PROPERTY(QString DatabaseFilename MEMBER DatabaseFilename)
    Q_PROPERTY(QString DatabaseCollation READ DatabaseCollation WRITE WriteDatabaseCollation)
    Q_PROPERTY(QString SchemasList MEMBER SchemasList)
    Q_PROPERTY(QString ServerVersion MEMBER ServerVersion)
    ZELVO_MEMBERS(TSchema, TBasicObject, ServerName, DatabaseName, DatabaseFilename, SchemasList, ServerVersion)

public:
    TSchema();
    ~TSchema() override;

    QString ServerName;
    QString DatabaseName;
    QString DatabaseFilename;
    // Owner names as comma-separated text.
    QString SchemasList;
    QString ServerVersion;

    // The level and type text the model had before it was converted.
    int OriginalSchemaLevel = -1;
    QString OriginalSchemaType;
    TSchemaClass OriginalSchemaClass = nullptr;
    int MaxPacketSize = 0;
    // Days since 1899-12-30: when the model was made or, for a snapshot, when it was taken.
    double Created = 0;
    // The schema's own data map list (TBaseSchema makes and owns it); distinct from the one a TransStr call
    // remembers in TBasicObject::FuncMapList.
    TDataMapList* FuncMapList = nullptr;

    const QString& DatabaseCollation() const { return FDatabaseCollation; }
    void WriteDatabaseCollation(const QString& Value) { FDatabaseCollation = Value; }

    TAlertList* SchemaAlerts() const { return FSchemaAlerts.get(); }
    // Replaces the alerts by copies of Value's; a null Value changes nothing.
    void WriteSchemaAlerts(const TAlertList* Value);
    TBaseList* DependencyList() const { return FDependencyList.get(); }
    TBaseList* ComplexDependencyList() const { return FComplexDependencyList.get(); }
    // The schema takes ownership of the list it is given.
    void WriteComplexDependencyList(std::unique_ptr<TBaseList> Value) { FComplexDependencyList = std::move(Value); }
    TBaseList* SchemaDependList() const { return FSchemaDependList.get(); }
    void WriteSchemaDependList(std::unique_ptr<TBaseList> Value) { FSchemaDependList = std::move(Value); }

    TLoadType SchemaType() const { return ReadSchemaType(); }
    virtual TLoadType ReadSchemaType() const { return ltSQLServer; }
    // Display text of an object kind; AsDisplay is for the server kinds' overrides.
    virtual QString CvtObjectType(TObjectType Value, bool AsPlural, bool AsDisplay) const;
    virtual int SchemaLevel() const { return 0; }
    // True when ID lies in the schema's own system range.
    virtual bool ObjectIDPartofSchema(int ID) const;
    virtual std::vector<TBaseList*> GetObjectLists() const { return {}; }
    // Published property names, each followed by a comma: owners, bracketed expressions, object names, storage.
    virtual QString OwnerNameList() const;
    virtual QString BrackCalcList() const;
    virtual QString ObjectNameList() const;
    virtual QString FileGroupName() const;
    virtual void SortTables() {}
    // Repairs what a snapshot file does not hold, after the schema was read from one.
    virtual void SnapshotLoad_Cleanup() {}

private:
    QString FDatabaseCollation;
    std::unique_ptr<TAlertList> FSchemaAlerts;
    std::unique_ptr<TBaseList> FDependencyList;
    std::unique_ptr<TBaseList> FComplexDependencyList;
    std::unique_ptr<TBaseList> FSchemaDependList;
};
