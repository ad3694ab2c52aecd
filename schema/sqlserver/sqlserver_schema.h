/*
 * Declares the containers that hold a SQL Server database in memory, as a class hierarchy that
 * follows the server levels. One branch runs from 2005 through 2019, each level built on the one
 * before; Azure forms a second branch beside it, and 2000 stands apart on the common base. The
 * schema objects own their lists through unique_ptr, and the Read methods hand out plain pointers
 * for the Qt properties. Lists shared by several levels are declared high in the tree, while the
 * properties that publish them appear only at the levels that support them.
 */
#pragma once

#include <QStringList>
#include <memory>

#include "core/model/base_schema.h"
#include "schema/sqlserver/sqlserver_replication.h"
#include "schema/sqlserver/sqlserver_types.h"

// A forward declaration is enough because this header only names a pointer to the class.
class TAssembly;

// A loaded SQL Server database: one container class per server level. The classes differ in the store classes
// of their lists, the lists they publish, their level numbers and a few fix-ups.
class TSQLSvrBaseSchema : public TBaseSchema {
    // Q_GADGET gives the class Qt property support without making it a QObject. No properties are
    // declared here, so derived classes must publish even the shared lists themselves.
    Q_GADGET
    ZELVO_CLASS(TSQLSvrBaseSchema)

public:
    TSQLSvrBaseSchema();
    ~TSQLSvrBaseSchema() override;

    // The schema owns these four lists, which come on top of those inherited from TBaseSchema. The
    // constructor creates them, so they are never null afterwards; ClearLists empties them and
    // keeps the list objects.
    std::unique_ptr<TBaseList> FProperties;
    std::unique_ptr<TBaseList> FDefaults;
    std::unique_ptr<TBaseList> FRules;
    std::unique_ptr<TBaseList> FDiagrams;
    bool FIgnoreExtendedProperties = false;
    // SetLevel writes this and FCompatSchemaVersion together, so they start out equal; as separate
    // public fields they can differ later.
    TSQLServerVersion FSchemaVersion = sv8;
    QString FDefaultLogPath;
    QString FDefaultFilePath;
    // PRIMARY is the name of the file group that every SQL Server database has.
    QString FDefaultFileGroup = QStringLiteral("PRIMARY");
    TSQLServerVersion FCompatSchemaVersion = sv8;
    bool HasSysDiagrams = false;
    // Among the schema classes only TSQLAzure12Schema acts on this flag, by choosing its table
    // class.
    bool FAllowMemoryBased = true;
    bool FIsSubscriber = false;
    bool FIsPublisher = false;
    // Created with the schema whether or not FIsPublisher is set, so its presence says nothing
    // about replication.
    std::unique_ptr<TSQLRepPublish> FPublisherInfo;

    // The Read methods from here on return pointers that stay owned by the schema and must not be
    // deleted. They exist so that the Q_PROPERTY lines of derived classes have a reader to name.
    TBaseList* ReadPropertyList() const { return FProperties.get(); }
    TBaseList* ReadDefaults() const { return FDefaults.get(); }
    TBaseList* ReadRules() const { return FRules.get(); }
    TBaseList* ReadDiagrams() const { return FDiagrams.get(); }
    TBaseList* ReadUDTs() const { return UDTs(); }
    TBaseList* ReadUsers() const { return Users(); }
    TBaseList* ReadRoles() const { return Roles(); }
    TBaseList* ReadCatalogs() const { return Catalogs(); }
    TBaseList* ReadSynonyms() const { return Synonyms(); }
    TBaseList* ReadDDLTriggers() const { return DDLTriggers(); }
    TBaseList* ReadSequences() const { return Sequences(); }
    bool ReadAllowMemoryBased() const { return FAllowMemoryBased; }
    // Virtual because a derived class may have to switch its table class along with the flag. Set
    // the value through this method rather than through the field.
    virtual void WriteAllowMemoryBased(bool Value) { FAllowMemoryBased = Value; }

    TLoadType ReadSchemaType() const override { return ltSQLServer; }
    // A plain number for ordering the levels, kept apart from FSchemaVersion. SetLevel does not
    // change it, so a new level needs both an override here and a SetLevel call in its
    // constructor. 2000 is the value that TSQL2000Schema inherits.
    int SchemaLevel() const override { return 2000; }
    bool ObjectIDPartofSchema(int ID) const override;
    void SortTables() override;
    void SortViews() override;
    bool ClearLists() override;
    int ListImageIndex(const QString& ListName) const override;
    TBaseList* TriggersForObject(TBaseObject* Find) const override;
    // Needs the user types and the table columns to be loaded already, as it joins the two by ID.
    bool AssignUDTToObjects(bool KeepUDT) override;
    void SetFK(TPersistent* SourceObject) override;
    TBaseList* GetSearchList(TObjectType ValueType) const override;
    TBaseObject* FindAnyObject(const TBaseObject* Value, bool IgnoreCase, const QString& MapOwnerName) const override;

    // Not virtual, and limited to tables; the result is still owned by the table list.
    TBaseObject* GetObjectByID(int AID, TObjectType ObjType) const;

    // The Cvt functions turn enum values into text and need no schema object. A value outside the
    // known range gives an empty string, so callers can pass what they have read without checking
    // it first.
    static QString CvtTrackChanges(TTrackChanges Value);
    static QString CvtLockEscalation(TLockEscalation Value);
    static QString CvtDataCompression(TDataCompression Value);
    static QString CvtSpatialIndexType(TSpatialIndexType Value);
    static QString CvtGridLevel(TGridLevel Value);
    static QString CvtAccessLevel(TAccessLevel Value);
    static QString CvtAlgorithmType(TAlgorithmType Value);
    static QString CvtEncryptionType(TEncryptionType Value);
    static QString CvtValidationType(TValidationType Value);
    static QString CvtSentBy(TSentBy Value);
    static QString CvtScopeType(TScopeType Value);

protected:
    // The comparer of the table indexes after a load.
    virtual TBaseList::TCompare IndexComparer() const;
    // Meant for constructors: the base constructors run first, so the call of the most derived
    // class is the one that stays. A 2008 schema passes through sv9 and ends at sv10.
    void SetLevel(TSQLServerVersion Level) { FSchemaVersion = FCompatSchemaVersion = Level; }
};

class TSQL2000Schema : public TSQLSvrBaseSchema {
    // Users, Roles, Catalogs and the other lists below are inherited; publishing them here is what
    // makes them visible as properties at this level. Synonyms and DDL triggers exist in the base
    // too but are not published for 2000.
    Q_GADGET
    ZELVO_CLASS(TSQL2000Schema)
    Q_PROPERTY(TBaseList* UDTs READ ReadUDTs)
    Q_PROPERTY(TBaseList* Users READ ReadUsers)
    Q_PROPERTY(TBaseList* Roles READ ReadRoles)
    Q_PROPERTY(TBaseList* Catalogs READ ReadCatalogs)
    Q_PROPERTY(TBaseList* Defaults READ ReadDefaults)
    Q_PROPERTY(TBaseList* Rules READ ReadRules)
    Q_PROPERTY(TBaseList* Properties READ ReadPropertyList)
    Q_PROPERTY(TBaseList* Diagrams READ ReadDiagrams)
    Q_PROPERTY(bool HasSysDiagrams MEMBER HasSysDiagrams)
    ZELVO_MEMBERS(TSQL2000Schema, TSQLSvrBaseSchema, HasSysDiagrams)

public:
    TSQL2000Schema();
};

// Base of 2005 and later and of Azure: the lists of the newer object kinds.
class TSQLSvrSchema : public TSQLSvrBaseSchema {
    // Publishes no properties of its own. Its lists exist in every derived schema, even where a
    // level does not support them, and the derived class decides which ones to expose.
    Q_GADGET
    ZELVO_CLASS(TSQLSvrSchema)

public:
    TSQLSvrSchema();
    ~TSQLSvrSchema() override;

    // All lists from here to FColMasterKeys are created by the constructor and owned by the
    // schema, so the readers below do not return null once it has run. Lists that a level does not
    // publish are still there and can be read, but nothing in these constructors fills them.
    std::unique_ptr<TBaseList> FStoplists;
    std::unique_ptr<TBaseList> FPlanGuides;
    std::unique_ptr<TBaseList> FBrokerPriorities;
    std::unique_ptr<TBaseList> FAssemblies;
    std::unique_ptr<TBaseList> FXMLSchemaCollections;
    std::unique_ptr<TBaseList> FMessageTypes;
    std::unique_ptr<TBaseList> FContracts;
    std::unique_ptr<TBaseList> FQueues;
    std::unique_ptr<TBaseList> FServices;
    std::unique_ptr<TBaseList> FRoutes;
    std::unique_ptr<TBaseList> FRemoteServiceBindings;
    std::unique_ptr<TBaseList> FSchemas;
    std::unique_ptr<TBaseList> FPartitionFunctions;
    std::unique_ptr<TBaseList> FPartitionSchemes;
    std::unique_ptr<TBaseList> FCertificates;
    std::unique_ptr<TBaseList> FAsymmetricKeys;
    std::unique_ptr<TBaseList> FSymmetricKeys;
    std::unique_ptr<TBaseList> FEventNotifications;
    std::unique_ptr<TBaseList> FFileSpaces;
    // This list and the two key lists after it are declared here rather than at 2016, because both
    // TSQL2016Schema and TSQLAzure12Schema publish them and this is their nearest common base.
    std::unique_ptr<TBaseList> FSecurityPolicy;
    std::unique_ptr<TBaseList> FColEncKeys;
    std::unique_ptr<TBaseList> FColMasterKeys;

    TBaseList* ReadStoplists() const { return FStoplists.get(); }
    TBaseList* ReadPlanGuides() const { return FPlanGuides.get(); }
    TBaseList* ReadBrokerPriorities() const { return FBrokerPriorities.get(); }
    TBaseList* ReadAssemblies() const { return FAssemblies.get(); }
    TBaseList* ReadXMLSchemaCollections() const { return FXMLSchemaCollections.get(); }
    TBaseList* ReadMessageTypes() const { return FMessageTypes.get(); }
    TBaseList* ReadContracts() const { return FContracts.get(); }
    TBaseList* ReadQueues() const { return FQueues.get(); }
    TBaseList* ReadServices() const { return FServices.get(); }
    TBaseList* ReadRoutes() const { return FRoutes.get(); }
    TBaseList* ReadRemoteServiceBindings() const { return FRemoteServiceBindings.get(); }
    TBaseList* ReadSchemas() const { return FSchemas.get(); }
    TBaseList* ReadPartitionFunctions() const { return FPartitionFunctions.get(); }
    TBaseList* ReadPartitionSchemes() const { return FPartitionSchemes.get(); }
    TBaseList* ReadCertificates() const { return FCertificates.get(); }
    TBaseList* ReadAsymmetricKeys() const { return FAsymmetricKeys.get(); }
    TBaseList* ReadSymmetricKeys() const { return FSymmetricKeys.get(); }
    TBaseList* ReadEventNotifications() const { return FEventNotifications.get(); }
    TBaseList* ReadFileSpaces() const { return FFileSpaces.get(); }
    TBaseList* ReadSecurityPolicy() const { return FSecurityPolicy.get(); }
    TBaseList* ReadColEncKeys() const { return FColEncKeys.get(); }
    TBaseList* ReadColMasterKeys() const { return FColMasterKeys.get(); }

    // Also the value for TSQL2005Schema, which does not override it.
    int SchemaLevel() const override { return 2005; }
    QString CvtObjectType(TObjectType Value, bool AsPlural, bool AsDisplay) const override;
    bool ObjectIDPartofSchema(int ID) const override;
    QString OwnerNameList() const override;
    // Acts after a snapshot has been read, since it works on the loaded views and definitions.
    void SnapshotLoad_Cleanup() override;
    void SortViews() override;
    int ListImageIndex(const QString& ListName) const override;
    TBaseList* TriggersForObject(TBaseObject* Find) const override;
    QStringList GetSchemaList() const override;
    // Can add schema objects when the source is an Oracle schema, besides the catalog work of its
    // parent.
    void SetFK(TPersistent* SourceObject) override;
    TBaseList* GetSearchList(TObjectType ValueType) const override;
    TBaseObject* FindAnyObject(const TBaseObject* Value, bool IgnoreCase, const QString& MapOwnerName) const override;

    // Returns null when no assembly has the ID; the list keeps ownership of the result.
    TAssembly* GetAssemblyFromFileID(int Value) const;
    void SortStopLists();
};

class TSQL2005Schema : public TSQLSvrSchema {
    // These properties are inherited by all later numbered levels, which therefore list only what
    // they add. The Azure classes are not derived from this one and publish their own selection.
    Q_GADGET
    ZELVO_CLASS(TSQL2005Schema)
    Q_PROPERTY(TBaseList* UDTs READ ReadUDTs)
    Q_PROPERTY(TBaseList* Users READ ReadUsers)
    Q_PROPERTY(TBaseList* Roles READ ReadRoles)
    Q_PROPERTY(TBaseList* Catalogs READ ReadCatalogs)
    Q_PROPERTY(TBaseList* Defaults READ ReadDefaults)
    Q_PROPERTY(TBaseList* Rules READ ReadRules)
    Q_PROPERTY(TBaseList* Properties READ ReadPropertyList)
    Q_PROPERTY(TBaseList* Diagrams READ ReadDiagrams)
    Q_PROPERTY(bool HasSysDiagrams MEMBER HasSysDiagrams)
    Q_PROPERTY(TBaseList* Synonyms READ ReadSynonyms)
    Q_PROPERTY(TBaseList* DDLTriggers READ ReadDDLTriggers)
    Q_PROPERTY(TBaseList* Schemas READ ReadSchemas)
    Q_PROPERTY(TBaseList* Assemblies READ ReadAssemblies)
    Q_PROPERTY(TBaseList* XMLSchemaCollections READ ReadXMLSchemaCollections)
    Q_PROPERTY(TBaseList* PartitionSchemes READ ReadPartitionSchemes)
    Q_PROPERTY(TBaseList* PartitionFunctions READ ReadPartitionFunctions)
    Q_PROPERTY(TBaseList* MessageTypes READ ReadMessageTypes)
    Q_PROPERTY(TBaseList* Contracts READ ReadContracts)
    Q_PROPERTY(TBaseList* Queues READ ReadQueues)
    Q_PROPERTY(TBaseList* Services READ ReadServices)
    Q_PROPERTY(TBaseList* Routes READ ReadRoutes)
    Q_PROPERTY(TBaseList* RemoteServiceBindings READ ReadRemoteServiceBindings)
    Q_PROPERTY(TBaseList* BrokerPriorities READ ReadBrokerPriorities)
    Q_PROPERTY(TBaseList* AsymmetricKeys READ ReadAsymmetricKeys)
    Q_PROPERTY(TBaseList* Certificates READ ReadCertificates)
    Q_PROPERTY(TBaseList* SymmetricKeys READ ReadSymmetricKeys)
    Q_PROPERTY(TBaseList* EventNotifications READ ReadEventNotifications)
    Q_PROPERTY(TBaseList* FileSpaces READ ReadFileSpaces)
    ZELVO_MEMBERS(TSQL2005Schema, TSQLSvrSchema, HasSysDiagrams)

protected:
    // Changes the index order within tables only; everything else in the inherited sort stays the
    // same.
    TBaseList::TCompare IndexComparer() const override;
};

class TSQL2008Schema : public TSQL2005Schema {
    // The stoplist and plan guide lists already exist in TSQLSvrSchema; this level is the first to
    // publish them.
    Q_GADGET
    ZELVO_CLASS(TSQL2008Schema)
    Q_PROPERTY(TBaseList* Stoplists READ ReadStoplists)
    Q_PROPERTY(TBaseList* PlanGuides READ ReadPlanGuides)

public:
    TSQL2008Schema();
    // Change tracking is on for the database.
    bool FChangeTrackDB = false;

    // Code that asks for SchemaLevel() >= 2008 includes this class and its descendants, but not
    // TSQLAzureSchema, which answers 2006.
    int SchemaLevel() const override { return 2008; }
    bool ObjectIDPartofSchema(int ID) const override;
    // Extends the inherited binding to the columns of table types.
    bool AssignUDTToObjects(bool KeepUDT) override;
};

class TSQL2012Schema : public TSQL2008Schema {
    // File tables and search property lists are new members here, while Sequences comes from
    // TBaseSchema and is only published.
    Q_GADGET
    ZELVO_CLASS(TSQL2012Schema)
    Q_PROPERTY(TBaseList* FileTables READ ReadFileTables)
    Q_PROPERTY(int FileTablesState MEMBER FileTablesState)
    Q_PROPERTY(QString FileTablesDIR MEMBER FileTablesDIR)
    Q_PROPERTY(TBaseList* SearchPropertyList READ ReadSearchPropertyList)
    Q_PROPERTY(TBaseList* Sequences READ ReadSequences)
    ZELVO_MEMBERS(TSQL2012Schema, TSQL2008Schema, FileTablesState, FileTablesDIR)

public:
    TSQL2012Schema();
    ~TSQL2012Schema() override;

    // These two lists are owned by this class and exist from 2012 on; unlike the lists of
    // TSQLSvrSchema, the Azure branch does not have them.
    std::unique_ptr<TBaseList> FSearchPropertyList;
    std::unique_ptr<TBaseList> FFileTables;
    int FileTablesState = 0;
    QString FileTablesDIR;

    TBaseList* ReadFileTables() const { return FFileTables.get(); }
    TBaseList* ReadSearchPropertyList() const { return FSearchPropertyList.get(); }
    int SchemaLevel() const override { return 2012; }
    bool ObjectIDPartofSchema(int ID) const override;
    int ListImageIndex(const QString& ListName) const override;
};

class TSQL2014Schema : public TSQL2012Schema {
    Q_GADGET
    ZELVO_CLASS(TSQL2014Schema)

public:
    TSQL2014Schema();
    int SchemaLevel() const override { return 2014; }
    // Sorts procedures with the comparer of this class, and 2016 to 2019 inherit that order.
    void SortProcedures() override;
    // Static so that its address can be passed to Sort as a plain function. The result is
    // negative, zero or positive, as usual for a comparer.
    static int SortNameOwner(const TPersistent* Item1, const TPersistent* Item2);
};

class TSQL2016Schema : public TSQL2014Schema {
    // Publishes the three lists that TSQLSvrSchema has held all along.
    Q_GADGET
    ZELVO_CLASS(TSQL2016Schema)
    Q_PROPERTY(TBaseList* ColMasterKeys READ ReadColMasterKeys)
    Q_PROPERTY(TBaseList* ColEncKeys READ ReadColEncKeys)
    Q_PROPERTY(TBaseList* SecurityPolicy READ ReadSecurityPolicy)

public:
    // Adds no store classes, so tables still use the 2014 class.
    TSQL2016Schema() { SetLevel(sv16); }
    int SchemaLevel() const override { return 2016; }
    bool ObjectIDPartofSchema(int ID) const override;
    int ListImageIndex(const QString& ListName) const override;
};

class TSQL2017Schema : public TSQL2016Schema {
    Q_GADGET
    ZELVO_CLASS(TSQL2017Schema)

public:
    // Only the level differs from 2016; lists, store classes, ID ranges and images are inherited.
    TSQL2017Schema() { SetLevel(sv17); }
    int SchemaLevel() const override { return 2017; }
};

class TSQL2019Schema : public TSQL2017Schema {
    Q_GADGET
    ZELVO_CLASS(TSQL2019Schema)

public:
    // As with 2017, only the level changes, so a 2019 schema still creates tables of the 2014
    // class.
    TSQL2019Schema() { SetLevel(sv19); }
    int SchemaLevel() const override { return 2019; }
};

class TSQLAzureSchema : public TSQLSvrSchema {
    // The parent publishes nothing, so the lists this level offers are named again here. The
    // selection is short: catalogs, diagrams, partitions and service broker lists are left out.
    Q_GADGET
    ZELVO_CLASS(TSQLAzureSchema)
    Q_PROPERTY(TBaseList* UDTs READ ReadUDTs)
    Q_PROPERTY(TBaseList* Users READ ReadUsers)
    Q_PROPERTY(TBaseList* Roles READ ReadRoles)
    Q_PROPERTY(TBaseList* Synonyms READ ReadSynonyms)
    Q_PROPERTY(TBaseList* DDLTriggers READ ReadDDLTriggers)
    Q_PROPERTY(TBaseList* Schemas READ ReadSchemas)

public:
    TSQLAzureSchema();
    // Places Azure between 2005 and 2008 in level comparisons: a test for at least 2005 accepts
    // it, and one for at least 2008 does not.
    int SchemaLevel() const override { return 2006; }
    bool ObjectIDPartofSchema(int ID) const override;
};

class TSQLAzure12Schema : public TSQLAzureSchema {
    // Adds to the properties of TSQLAzureSchema. The partition lists carry STORED false, the Qt
    // attribute saying that a property need not be saved with the object; they can still be read
    // like the others.
    Q_GADGET
    ZELVO_CLASS(TSQLAzure12Schema)
    Q_PROPERTY(TBaseList* Catalogs READ ReadCatalogs)
    Q_PROPERTY(TBaseList* XMLSchemaCollections READ ReadXMLSchemaCollections)
    Q_PROPERTY(TBaseList* PartitionSchemes READ ReadPartitionSchemes STORED false)
    Q_PROPERTY(TBaseList* PartitionFunctions READ ReadPartitionFunctions STORED false)
    Q_PROPERTY(TBaseList* Sequences READ ReadSequences)
    Q_PROPERTY(TBaseList* ColMasterKeys READ ReadColMasterKeys)
    Q_PROPERTY(TBaseList* ColEncKeys READ ReadColEncKeys)
    Q_PROPERTY(TBaseList* SecurityPolicy READ ReadSecurityPolicy)
    Q_PROPERTY(bool AllowMemoryBased READ ReadAllowMemoryBased WRITE WriteAllowMemoryBased)

public:
    TSQLAzure12Schema();
    // Falls between 2012 and 2014, so a test for at least 2012 includes this class and one for at
    // least 2014 does not.
    int SchemaLevel() const override { return 2013; }
    QString NoCompareList() const override;
    // Besides storing the flag, this switches the store class of the table list, which is why the
    // base method is virtual.
    void WriteAllowMemoryBased(bool Value) override;
};
