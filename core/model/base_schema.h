#pragma once

#include "core/model/base_list.h"
#include "core/model/base_object.h"
#include "core/model/generic_types.h"
#include "core/model/mapper_hooks.h"
#include "core/model/schema.h"

#include <QStringList>
#include <functional>
#include <memory>

// Called by BaseListLoop for each visible list; false stops the walk.
using TListProcessFunc = std::function<bool(TBaseList* AList, void* Item2, void* Item3)>;

// The schema container every server kind derives from: the object lists all servers share, lookups of an
// object's counterpart, the link-up after a load, the sorts of child lists and a walk over the lists.
class TBaseSchema : public TSchema {
    Q_GADGET
    ZELVO_CLASS(TBaseSchema)
    Q_PROPERTY(TBaseList* Tables READ ReadTables)
    Q_PROPERTY(TBaseList* Views READ ReadViews)
    Q_PROPERTY(TBaseList* Procedures READ Procedures)
    Q_PROPERTY(TBaseList* Functions READ Functions)

public:
    TBaseSchema();
    ~TBaseSchema() override;

    // The server kinds' table sorts order columns by name instead of position when set.
    bool SortColsByName = false;
    // The server kinds' schema lists include system schemas when set.
    bool AllowSysSchema = false;

    TBaseList* Tables() const { return ReadTables(); }
    TBaseList* Views() const { return ReadViews(); }
    virtual TBaseList* ReadTables() const { return FTables.get(); }
    virtual TBaseList* ReadViews() const { return FViews.get(); }
    TBaseList* Procedures() const { return FProcedures.get(); }
    TBaseList* Functions() const { return FFunctions.get(); }
    TBaseList* Catalogs() const { return FCatalogs.get(); }
    TBaseList* UDTs() const { return FUDTs.get(); }
    TBaseList* Users() const { return FUsers.get(); }
    TBaseList* Roles() const { return FRoles.get(); }
    TBaseList* Synonyms() const { return FSynonyms.get(); }
    TBaseList* DDLTriggers() const { return FDDLTriggers.get(); }
    TBaseList* Sequences() const { return FSequences.get(); }

    virtual void SortViews();
    virtual void SortProcedures();
    // Empties every list but Sequences; false when that failed part-way.
    virtual bool ClearLists();
    // The image number of a list name (exact), -1 for others.
    virtual int ListImageIndex(const QString& ListName) const;
    virtual TBaseList* TriggersForObject(TBaseObject* Find) const;
    virtual bool AssignTriggers(TBaseObject* Find, TBaseList* TrigList);
    // The schema names of the server; none here.
    virtual QStringList GetSchemaList() const { return {}; }
    // Links every column of a user-defined type to the type.
    virtual bool AssignUDTToObjects(bool KeepUDT);
    // Links every foreign key to its referenced table, then the columns to their types.
    Q_INVOKABLE virtual void SetFK(TPersistent* SourceObject);
    // The first object of SrchList with Value's name and owner (MapOwnerName instead when given).
    virtual TBaseObject* FindActualSchemaObject(const TBaseObject* Value, const TBaseList* SrchList, bool IgnoreCase,
                                                const QString& MapOwnerName) const;
    virtual TBaseList* GetSearchList(TObjectType ValueType) const;
    virtual TBaseObject* FindSchemaObject(const TBaseObject* Value, TObjectType ValueType, bool IgnoreCase,
                                          const QString& MapOwnerName) const;
    virtual TBaseObject* FindTable(const TBaseObject* Value, bool IgnoreCase, const QString& MapOwnerName) const;
    // Tables, views, procedures, functions, types, users and roles in turn, each by the object's own owner.
    virtual TBaseObject* FindAnyObject(const TBaseObject* Value, bool IgnoreCase, const QString& MapOwnerName) const;

    bool ObjectIDPartofSchema(int ID) const override;
    void SortTables() override;

    // Sorts the properties and permissions of every definition in AList.
    void SortPermsAndProps(TBaseList* AList);
    // Calls ProcessFunc for every visible list the schema publishes, in declaration order.
    bool BaseListLoop(const TListProcessFunc& ProcessFunc, void* Item2, void* Item3);

    static QString CvtActions(int Value);
    static QString CvtProtect(int Value);
    static QString CvtConstraintType(TConstraintType Value);
    static QString CvtFunctionType(TFunctionType Value);
    static QString CvtIndexType(TIndexType Value);
    static QString CvtProcedureType(TProcedureType Value);
    static QString CvtReferentialAction(TReferentialAction Value);
    static QString CvtSortDirection(TSortDirection Value);
    static QString CvtTriggerOwner(TTriggerOwner Value);
    static QString CvtTriggerType(TTriggerType Value);
    static QString CvtUDTType(TUDTType Value);
    static QString CvtUserType(TUserType Value);

private:
    std::unique_ptr<TBaseList> FCatalogs;
    std::unique_ptr<TBaseList> FTables;
    std::unique_ptr<TBaseList> FViews;
    std::unique_ptr<TBaseList> FProcedures;
    std::unique_ptr<TBaseList> FFunctions;
    std::unique_ptr<TBaseList> FUDTs;
    std::unique_ptr<TBaseList> FUsers;
    std::unique_ptr<TBaseList> FRoles;
    std::unique_ptr<TBaseList> FSynonyms;
    std::unique_ptr<TBaseList> FSequences;
    std::unique_ptr<TBaseList> FDDLTriggers;
    TDataMapListPtr FOwnFuncMapList;
};
