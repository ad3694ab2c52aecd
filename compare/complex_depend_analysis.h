#pragma once

#include "core/meta/published.h"
#include "core/model/base_list.h"
#include "core/model/generic_types.h"
#include "core/sql/base_dependency_extract.h"
#include "schema/mapper/map_parser.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class TBaseObject;
class TBaseSchema;
class TMapList;
class TOptions;
class TSchema;

// Finds which object of a loaded schema depends on which, from the definitions and the structure, and hands the
// schema its "Complex DependList" and "Schema DependList". Used by one thread at a time; takes no lock.
class TComplexDependAnalysis : public TPersistent {
    Q_GADGET
    ZELVO_CLASS(TComplexDependAnalysis)
    Q_PROPERTY(QString ErrMsg READ ErrMsg)

public:
    TComplexDependAnalysis();
    ~TComplexDependAnalysis() override;

    // Runs the analysis once; true on success (ErrMsg may still name a step that failed and was passed over).
    bool Load(TSchema* ASchema, TOptions* LoadOptions, TMapList* MapList);
    // A new extractor for one definition, chosen by CvtTo and the load options.
    virtual std::unique_ptr<TBaseDependencyExtract> GenerateDA() const;
    // Merges the schema's own dependency list (the loader's) into DependList.
    void MergeSchemaDeplist();

    const QString& ErrMsg() const { return FErrMsg; }

    TCvtType CvtFrom = ctSqlSvr;
    TCvtType CvtTo = ctSqlSvr;
    // The analysis's own trace: the newest 500 codes.
    QList<qint32> THLog;

    // A sorted look-up of objects by name (ignoring case).
    class TLookupList {
    public:
        void Add(const QString& Name, TBaseObject* Obj);
        void Sort();
        void Clear();
        TBaseObject* Find(const QString& Name) const;
        int Count() const { return int(FItems.size()); }

    private:
        struct TEntry {
            QString Key;
            TBaseObject* Obj;
        };
        std::vector<TEntry> FItems;
        bool FSorted = false;
    };
    // Names found in definitions, each with the object whose definition holds it.
    struct TNameRef {
        QString Name;
        TBaseObject* Obj;
        QString Key; // the folded name, while the list is sorted
    };
    using TNameList = std::vector<TNameRef>;

private:
    void Trace(qint32 Code);
    void Fail(const QString& Label);
    QString EntryName(const TBaseObject* Obj) const;
    QString EntryRefName(const TBaseObject* Obj) const;
    int ResolveID(int ID, const QString& Name) const;
    int ObjectID(const TBaseObject* Obj) const;

    void LoadIntoList(TLookupList& List, const TBaseList* Objects, bool Sort);
    void SchemaDeps(const TBaseList* Objects);
    void SaveDep(TBaseObject* A, TBaseObject* B, TDepType Type, TBaseList* Into = nullptr);
    void SaveDep(TBaseObject* A, int BID, const QString& BName, TDepType Type);
    bool ProcessDefinitions(const TBaseList* Objects);
    bool AddExtractorResults(TBaseObject* Obj, const TBaseDependencyExtract& E);
    bool ProcessTables(const TBaseList* Tables);
    bool ProcessDependencies(TNameList* Names, const TLookupList& Lookup, const TBaseList* Tables,
                             const TBaseList* UDTs, const TBaseList* Objects);
    bool ProcessTriggerDependencies(TNameList* Names, const TLookupList& Lookup);
    void ResolveNames(TNameList& Names, const TLookupList& Lookup, const TBaseList* UDTs, bool OracleForm);
    void RoleSchemaDeps(const TBaseList* DBSchemas, const TBaseList* Roles);
    void SortNameLists();
    void RemoveDuplicates();
    // The sort after each dependency step, done once before the list is next read or appended to out of order.
    void SortPending();
    void ClearWorkLists();

    TSchema* FSchema = nullptr;
    QString FErrMsg;
    TLookupList FTableList;
    TLookupList FFunctionList;
    TLookupList FDataList;
    TNameList FTableDependencies;
    TNameList FFunctionDependencies;
    TNameList FDataDependencies;
    TNameList FTriggerDependencies;
    TLookupList FSchemaList;
    TOptions* FLoadOptions = nullptr;
    std::unique_ptr<TBaseList> DependList;
    std::unique_ptr<TBaseList> SchemaDList;
    bool FSortPending = false;
};
