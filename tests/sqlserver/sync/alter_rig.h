/*
 * Builds two small in-memory SQL Server schemas, puts them into a compare project and gives that
 * project to a script engine whose queue and alerts a test can read. SetUp makes the project; a
 * test then fills both schemas with the builder functions, calls an engine step itself or through
 * Analyse or PrepareEntry, and checks Steps and Alerts. No comparison runs here: Result and Group
 * make the compare results by hand. The queue and alerts belong to the engine and add up over the
 * calls of one test until MakeProject replaces the engine.
 */
#pragma once

#include "sqlserver/sync/sync_engine.h"

#include "compare/script_manager.h"
#include "core/model/alert_list.h"
#include "core/model/compare_results.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/options/table_options.h"
#include "core/project/base_project.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "startup/startup.h"
#include "tests/support/qstring_printer.h"

#include <QMetaEnum>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

// An engine over two 2008 models with its queue read back as "drop:kind name" and "create:kind name".

// The SQL Server engine with its queue and alerts wired as a generation run wires them.
class TAlterEngine : public TSQLSvr_MakeScriptEngine {
public:
    // The scripter is handed the engine's own dependent list and alert list, so both sides work on
    // the same objects. CreateAlerts comes before Alerts() is read, so the list passed on is the
    // one just made.
    void SetProject(TBaseProject* Value, bool Switched) override {
        TSQLSvr_MakeScriptEngine::SetProject(Value, Switched);
        Scripter()->WriteDependentList(FDependentList.get());
        CreateAlerts();
        Scripter()->UseAlertList(Alerts());
    }
    // The list stays with the engine; a test may clear it between two calls to see the second
    // call's steps alone.
    TBaseList* Steps() const { return FDependentList.get(); }
};

// The ID matters to tests with foreign keys, which find their table by RefTableID; tables that no
// key refers to can leave it 0.
template <class T> inline T* AddTo(TBaseList* List, const QString& Name, int ID = 0) {
    auto* O = new T;
    O->WriteName(Name);
    O->WriteOwner(QStringLiteral("dbo"));
    O->ID = ID;
    List->Add(O);
    return O;
}

// Columns start nullable, so a test that needs NOT NULL has to change the returned column.
inline TSQL2008Column* AddColumn(TBaseTable* T, const QString& Name, const QString& Type, int Size = 0) {
    auto* C = new TSQL2008Column;
    C->ColName = Name;
    C->InTable = T;
    C->WriteDataType(Type);
    C->SetRawSize(Size);
    C->Nullable = true;
    T->Columns()->Add(C);
    return C;
}

// The index starts without columns; a test whose result depends on the indexed column adds a
// TConstraintCol itself.
template <class T = TSQL2008Index> inline T* AddIndex(TBaseTable* Table, const QString& Name, TIndexType Type) {
    auto* I = new T;
    I->WriteIndexName(Name);
    I->IndexType = Type;
    I->InTableView = Table;
    Table->Indexes()->Add(I);
    return I;
}

// A target table "child" whose key fk_child_t references the table RefID through its index KeyIndex.
template <class T = TSQL2008Table>
inline TForeignKey* AddReferencingKey(TBaseList* Tables, int RefID, const QString& KeyIndex) {
    // The child takes ID 8, so RefID needs another value unless the key is meant to point at its
    // own table. With Tables(1, 7), for example, RefID 7 names the target table.
    auto* Child = AddTo<T>(Tables, QStringLiteral("child"), 8);
    auto* Fk = new TForeignKey;
    Fk->KeyName = QStringLiteral("fk_child_t");
    Fk->RefTableID = RefID;
    Fk->FKIndex = KeyIndex;
    Fk->FKTable = Child;
    Child->ForeignKeys()->Add(Fk);
    return Fk;
}

inline void Partition(TSQLTable* T, TDataCompression C) {
    // The list is made on the first call only. A table never passed here keeps a null FPartitions,
    // and later calls append in partition order.
    if (!T->FPartitions) T->FPartitions = std::make_unique<TBaseList>(QStringLiteral("Partitions"));
    auto* P = new TSQLTablePartition;
    P->Compression = C;
    T->FPartitions->Add(P);
}

class SqlAlterRig : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllLibraries(); }
    void SetUp() override { MakeProject(new TSQL2008Schema, new TSQL2008Schema); }

    // SetUp gives each test two 2008 schemas; a test for another server kind calls this again and
    // starts over with empty schemas, queue and alerts.
    void MakeProject(TSQLSvrBaseSchema* S, TSQLSvrBaseSchema* T) {
        // The old engine holds a raw pointer to the old project, so it has to go before that
        // project is replaced.
        Engine.reset();
        Project = std::make_unique<TSchemaCompareProject>();
        Project->ReadOptions()->WriteOptionsType(otSSComp);
        Source = S;
        Target = T;
        Project->SetSourceSchema(Source);
        Project->SetTargetSchema(Target);
        Engine = std::make_unique<TAlterEngine>();
        Engine->SetProject(Project.get(), false);
    }
    // The two sides may take different IDs, which shows whether a reference is followed by the
    // source's or the target's ID.
    template <class T = TSQL2008Table> std::pair<T*, T*> Tables(int SrcID = 1, int TgtID = 1) {
        // A re-created table copies its columns, so each side has one.
        auto* S = AddTo<T>(Source->Tables(), QStringLiteral("t"), SrcID);
        auto* Tg = AddTo<T>(Target->Tables(), QStringLiteral("t"), TgtID);
        AddColumn(S, QStringLiteral("id"), QStringLiteral("int"), 4);
        AddColumn(Tg, QStringLiteral("id"), QStringLiteral("int"), 4);
        return {S, Tg};
    }
    TCompareResult* Result(TObjectStatus Status, TBasicObject* S, TBasicObject* T) {
        // Results owns each result through its own pointer, so the raw pointer returned stays
        // valid when the vector grows.
        Results.push_back(std::make_unique<TCompareResult>());
        TCompareResult* R = Results.back().get();
        R->Status = Status;
        R->Source = S;
        R->Target = T;
        return R;
    }
    TCompareResultGroup* Group(TCompareResult* Owner, const char* Name) {
        auto* G = new TCompareResultGroup;
        G->ObjectType = QString::fromLatin1(Name);
        // Results made by Result() already have an owner, so the group must not delete them a
        // second time.
        G->Results()->OwnsObjects = false;
        Owner->Properties()->Add(G);
        return G;
    }
    // Runs the analysis of a modified table and answers whether it chose the re-creation.
    bool Analyse(TCompareResult* R) {
        // Starts as false, so an analysis that never touches the flag reads as a table altered in
        // place.
        bool ReCreate = false;
        Engine->ScriptModifiedTable(R, ReCreate, false);
        return ReCreate;
    }
    // The queued steps as "drop:kind name" and "create:kind name".
    QStringList Steps() const {
        QStringList L;
        const QMetaEnum E = QMetaEnum::fromType<TDescription>();
        for (TPersistent* P : *Engine->Steps()) {
            const auto* D = static_cast<const TDependItem*>(P);
            auto Name = [](const TBasicObject* O) { return O ? O->DisplayName() : QString(); };
            // One queued item can carry both actions and then gives two entries, the drop first:
            // "drop:tdDropRefFK fk_child_t", then "create:tdCreateRefFK fk_child_t".
            if (D->DropAction != tdNone)
                L << QStringLiteral("drop:%1 %2")
                         .arg(QString::fromLatin1(E.valueToKey(D->DropAction)), Name(D->TgtDepend));
            if (D->CreateAction != tdNone)
                L << QStringLiteral("create:%1 %2")
                         .arg(QString::fromLatin1(E.valueToKey(D->CreateAction)),
                              Name(D->CreateSourceItem() ? D->CreateSourceItem() : D->TgtDepend));
        }
        return L;
    }
    QStringList Alerts() const {
        QStringList H;
        // An engine without an alert list gives an empty answer. Each text is "Header: Msg", so a
        // test can filter by a piece of either.
        for (int I = 0; Engine->Alerts() && I < Engine->Alerts()->Count(); ++I)
            H << Engine->Alerts()->AlertItem(I)->Header + u": "_qs + Engine->Alerts()->AlertItem(I)->Msg;
        return H;
    }
    // One make entry, prepared as a generation run prepares its start list.
    void PrepareEntry(TObjectType Kind, TObjectStatus Status, TBasicObject* S, TBasicObject* T) {
        TResult Rec;
        Rec.TypeImgID = Kind;
        Rec.Status = Status;
        Rec.Selected = true;
        Rec.CResult = Result(Status, S, T);
        // The engine keeps only a pointer to the start list, so the list is a member and not a
        // local of this method.
        Starts = {Rec};
        Engine->StartResultList = &Starts;
        Engine->PreparePrimary();
    }
    TSQLSvrTableOptions* TableOptions() const {
        // Null when the project's options are not of the SQL Server kind, which MakeProject
        // selects with otSSComp.
        return dynamic_cast<TSQLSvrTableOptions*>(Project->ReadOptions()->ReadTableOptions());
    }

    std::unique_ptr<TSchemaCompareProject> Project;
    TSQLSvrBaseSchema* Source = nullptr;
    TSQLSvrBaseSchema* Target = nullptr;
    std::vector<std::unique_ptr<TCompareResult>> Results;
    std::vector<TResult> Starts;
    // Declared last and so destroyed first, while the start list, the results and the project it
    // points to still exist.
    std::unique_ptr<TAlterEngine> Engine;
};
