/*
 * Gives tests of the make-script engine a small project over two fresh schemas, an engine with
 * fixed dialect answers, and readers for what that engine produced. SyncFixture::SetUp builds the
 * project, hangs both schemas on it and binds the engine; a test then adds objects with AddObject
 * and AddCol, wraps pairs of them with Result and calls the engine. The outcome is read back as
 * text, from the alert list by AlertTexts and from the dependency list by StepTexts. Switches such
 * as GenerateDefaults and LargeTypes must be set after SetUp, because it makes a new engine.
 */
#pragma once

#include "compare/script_manager.h"
#include "compare/sync_engine_base.h"
#include "core/base/errors.h"
#include "core/model/alert_list.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/options/table_options.h"
#include "core/project/base_project.h"
#include "startup/startup.h"
#include "tests/support/qstring_printer.h"

#include <QMetaEnum>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A scripter that answers dependent items from a table the test fills.
class TListingScriptManager : public TScriptManager {
public:
    using TScriptManager::TScriptManager;
    QHash<const TBasicObject*, QStringList> Dependents;
    // An object without an entry in Dependents gets an empty list and still reports success, since
    // QHash::value returns a default for a missing key. The caller's list is replaced, not
    // extended.
    bool GetDependentItems(TBasicObject* SchemaObject, QStringList& ADependList, bool) override {
        ADependList = Dependents.value(SchemaObject);
        return true;
    }
};

// An engine whose dialect hooks give simple fixed answers: columns of one data type are compatible, a NOT NULL
// column without data gets the literal 0 when GenerateDefaults is set, "text" is a large type.
class TTestEngine : public TMakeScriptEngine {
public:
    bool GenerateDefaults = false;
    // LargeTypeList hands this out unchanged, so a test has to fill it, for instance with
    // ",text,", before the engine is told of a large type.
    QString LargeTypes;

    void SetProject(TBaseProject* Value, bool Switched) override {
        TMakeScriptEngine::SetProject(Value, Switched);
        // Binding again keeps the first scripter and the alert list already joined to it; a null
        // project stops here.
        if (!Value || Scripter()) return;
        WriteScripter(std::make_unique<TListingScriptManager>(SourceSchema, TargetSchema));
        Scripter()->WriteDependentList(FDependentList.get());
        CreateAlerts();
        Scripter()->UseAlertList(Alerts());
    }
    bool ColumnTypesCompatible(TColumn* S, TColumn* T) override {
        return S->DataType().compare(T->DataType(), Qt::CaseInsensitive) == 0;
    }
    bool GenerateColumnDefault(TColumn* Col) override {
        if (!GenerateDefaults) return false;
        Col->TargetName = QStringLiteral("0");
        return true;
    }
    // The expression is stored on the source column but names the target one: a target column id
    // gives [id].
    void ColumnCopyExpression(TColumn* S, TColumn* T) override { S->TargetName = u'[' + T->ColName + u']'; }
    QString LargeTypeList() override { return LargeTypes; }
    // Set: finding dependents fails as a broken catalog would.
    bool DependentsThrow = false;
    void ListTargetDependents(const TBaseObject* Obj, QStringList* List, bool WithNames) override {
        if (DependentsThrow) throw EZelvoError(QStringLiteral("catalog broken"));
        TMakeScriptEngine::ListTargetDependents(Obj, List, WithNames);
    }

    TListingScriptManager* Lister() const { return static_cast<TListingScriptManager*>(Scripter()); }
    TBaseList* Steps() const { return FDependentList.get(); }
};

template <class T> T* AddObject(TBaseList* List, const QString& Name, const QString& Owner, TObjectType Kind) {
    auto* O = new T;
    O->WriteName(Name);
    O->WriteOwner(Owner);
    O->ObjectType = Kind;
    // The count is read before the add, so a list's first object gets 1000 and its second 1001.
    // Objects in two lists can share an ID.
    O->ID = 1000 + List->Count();
    List->Add(O);
    return O;
}

inline TColumn* AddCol(TBaseTable* Table, const QString& Name, const QString& Type = QStringLiteral("int"),
                       int Size = 4) {
    auto* C = new TColumn;
    C->ColName = Name;
    C->InTable = Table;
    C->WriteDataType(Type);
    C->SetRawSize(Size);
    // Positions start at 1, because the count is taken before the column joins the table.
    C->ColPos = Table->Columns()->Count() + 1;
    Table->Columns()->Add(C);
    return C;
}

// A project over two plain models and a test engine bound to it.
class SyncFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllLibraries(); }

    void SetUp() override {
        Project = std::make_unique<TSchemaCompareProject>();
        Project->ReadOptions()->WriteOptionsType(otSSComp);
        Source = new TBaseSchema;
        Target = new TBaseSchema;
        Project->SetSourceSchema(Source);
        Project->SetTargetSchema(Target);
        Engine = std::make_unique<TTestEngine>();
        // Both schemas must be on the project by now: binding creates the scripter from the
        // engine's schema pair, and a later bind would not rebuild it.
        Engine->SetProject(Project.get(), false);
    }

    // The fixture owns the result. The returned pointer stays valid while Results grows, since the
    // vector moves its unique_ptrs and not the objects. S or T is null for an object found on one
    // side.
    TCompareResult* Result(TObjectStatus Status, TBasicObject* S, TBasicObject* T, bool Selected = false) {
        Results.push_back(std::make_unique<TCompareResult>());
        TCompareResult* R = Results.back().get();
        R->Status = Status;
        R->Source = S;
        R->Target = T;
        R->WriteSelected(Selected);
        return R;
    }

    // Alert texts of the engine, in order.
    QStringList AlertTexts() const {
        QStringList Texts;
        const TAlertList* A = Engine->Alerts();
        for (int I = 0; A && I < A->Count(); ++I)
            Texts << A->AlertItem(I)->Msg;
        return Texts;
    }
    int AlertsContaining(const QString& Fragment) const {
        int N = 0;
        for (const QString& T : AlertTexts())
            N += T.contains(Fragment);
        return N;
    }
    const TAlertListItem* AlertStarting(const QString& Start) const {
        const TAlertList* A = Engine->Alerts();
        for (int I = 0; A && I < A->Count(); ++I)
            if (A->AlertItem(I)->Msg.startsWith(Start)) return A->AlertItem(I);
        return nullptr;
    }
    // The queued steps as "drop/create:object" texts.
    QStringList StepTexts() const {
        QStringList Texts;
        for (TPersistent* P : *Engine->Steps()) {
            const auto* D = static_cast<const TDependItem*>(P);
            // The source object names the step, then the target object, then a parent table. A
            // step for a whole table therefore reads tdNone/tdRecreateTable:dbo.T.
            const TBasicObject* O = D->SrcDepend ? D->SrcDepend : D->TgtDepend;
            const TBasicObject* Parent = D->SrcTable ? D->SrcTable : D->TgtTable;
            QString Name = O ? O->DisplayName() : Parent ? Parent->DisplayName() : QString();
            Texts << QStringLiteral("%1/%2:%3")
                         .arg(DescriptionName(D->DropAction), DescriptionName(D->CreateAction), Name);
        }
        return Texts;
    }
    static QString DescriptionName(TDescription D) {
        return QString::fromLatin1(QMetaEnum::fromType<TDescription>().valueToKey(D));
    }

    TOptions* Options() const { return Project->ReadOptions(); }
    TBaseTableOptions* TableOptions() const { return Options()->ReadTableOptions(); }
    TScriptOptions* ScriptOptions() const { return Options()->ReadScriptOptions(); }

    std::unique_ptr<TSchemaCompareProject> Project;
    TBaseSchema* Source = nullptr;
    TBaseSchema* Target = nullptr;
    std::vector<std::unique_ptr<TCompareResult>> Results;
    // Declared last so that it is destroyed first, while the project and the results it worked on
    // still exist.
    std::unique_ptr<TTestEngine> Engine;
};
