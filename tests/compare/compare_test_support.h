/*
 * Builds compare projects over small in-memory schemas, runs the engine on them and finds results
 * by name. A test calls MakeProject first, fills Source and Target through the Add helpers, sets
 * options or owner mappings, then calls Compare and reads the outcome through Group, ResultAt and
 * SubGroup. Map, the option getters and Compare all work on the fixture's Project, so they need
 * MakeProject to have run.
 */
#pragma once

#include "compare/compare_engine.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/constraint.h"
#include "core/options/options.h"
#include "core/project/base_project.h"
#include "core/settings/map_list.h"
#include "startup/startup.h"
#include "tests/support/qstring_printer.h"

#include <QString>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// The static local makes registration run once per process, although SetUpTestSuite calls this for
// each suite built on the fixture. NewSchema creates schemas by class name and relies on it.
inline void RegisterCompareClasses() {
    static const bool Done = [] {
        RegisterAllLibraries();
        return true;
    }();
    (void)Done;
}

// A compare project over two in-memory models; the project owns both.
class CompareFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterCompareClasses(); }

    // Source and target models of the given registered schema classes, and options of the given kind.
    void MakeProject(const char* SourceClass, const char* TargetClass, TOptionsType Kind = otSSComp,
                     const char* SourceCon = "TSQLConnection", const char* TargetCon = "TSQLConnection") {
        Project = std::make_unique<TSchemaCompareProject>();
        Project->WriteSourceType(QString::fromLatin1(SourceCon));
        Project->WriteTargetType(QString::fromLatin1(TargetCon));
        Project->ReadOptions()->WriteOptionsType(Kind);
        Source = NewSchema(SourceClass);
        Target = NewSchema(TargetClass);
        Project->SetSourceSchema(Source);
        Project->SetTargetSchema(Target);
    }

    static TBaseSchema* NewSchema(const char* ClassName) {
        std::unique_ptr<TPersistent> Made = CreateObjectByName(QString::fromLatin1(ClassName));
        auto* Schema = dynamic_cast<TBaseSchema*>(Made.get());
        EXPECT_NE(Schema, nullptr) << ClassName;
        // Gives up ownership so that the schema outlives Made; MakeProject then passes the raw
        // pointer to the project.
        Made.release();
        return Schema;
    }

    // Switches the project's map list on and maps the source owner From to the target owner To.
    void Map(const char* From, const char* To) {
        TMapList* M = Project->ReadMapList();
        M->WriteActive(true);
        TMapItem* Item = M->Add();
        Item->WriteSourceName(From);
        Item->WriteTargetName(To);
    }

    TOptions* Options() const { return Project->ReadOptions(); }
    TBaseCompareOptions* CompareOptions() const { return Options()->ReadCompareOptions(); }
    TBaseTableOptions* TableOptions() const { return Options()->ReadTableOptions(); }

    // Runs a compare with a fresh engine; the engine stays for inspection.
    bool Compare(bool StopConvert = true) {
        // A new engine per call keeps the state of an earlier run out; the assignment destroys the
        // former engine.
        Engine = std::make_unique<TCompareEngine>(Project.get());
        Engine->SetStopConvert(StopConvert);
        return Engine->CompareSchemas();
    }

    // The match is case-sensitive and the first group wins; null means that no group has this
    // object type.
    TCompareResultGroup* Group(const char* Name) const {
        for (TPersistent* Item : *Project->CompareResults()->ResultGroups()) {
            auto* G = As<TCompareResultGroup>(Item);
            if (G && G->ObjectType == QLatin1StringView(Name)) return G;
        }
        return nullptr;
    }

    // Declared before Engine and so destroyed after it, because the engine is built on a raw
    // pointer to the project.
    std::unique_ptr<TSchemaCompareProject> Project;
    std::unique_ptr<TCompareEngine> Engine;
    TBaseSchema* Source = nullptr;
    TBaseSchema* Target = nullptr;
};

// A new object of the list's item class, added to the list.
template <class T = TBaseObject>
T* AddItem(TBaseList* List, const QString& Name = QString(), const QString& Owner = QString()) {
    // The object is made from the list's own item class, not from T, which only states what the
    // caller expects. On a mismatch Obj still owns the object and frees it, and the caller gets
    // null.
    std::unique_ptr<TPersistent> Obj = TBaseList::GetNewObject(List->StoreClass());
    T* Item = dynamic_cast<T*>(Obj.get());
    EXPECT_NE(Item, nullptr) << List->ListName.toStdString();
    if (!Item) return nullptr;
    if constexpr (std::is_base_of_v<TBaseObject, T>) {
        Item->WriteName(Name);
        Item->WriteOwner(Owner);
    }
    List->Add(Obj.release());
    return Item;
}

inline TBaseTable* AddTable(TBaseSchema* Schema, const QString& Name, const QString& Owner = QStringLiteral("dbo")) {
    return AddItem<TBaseTable>(Schema->Tables(), Name, Owner);
}

inline TColumn* AddColumn(TBaseTable* Table, const QString& Name, const QString& Type = QStringLiteral("int")) {
    auto* Col = AddItem<TColumn>(Table->Columns());
    Col->ColName = Name;
    // Counted after the column went in, so positions start at 1: the third column added gets 3.
    Col->ColPos = Table->Columns()->Count();
    Col->WriteDataType(Type);
    Col->InTable = Table;
    return Col;
}

inline void AddKeyColumn(TConstraintObject* Key, const QString& Name, TSortDirection Dir = sdAsc) {
    auto* Col = AddItem<TConstraintCol>(Key->Columns());
    Col->ColName = Name;
    Col->SortDir = Dir;
}

inline TCompareResult* ResultAt(const TCompareResultGroup* Group, int Index) {
    return Group->Result(Index);
}

// The sub-group of a result whose list name is Name (the first one, or the by-name one of the columns).
inline TCompareResultGroup* SubGroup(const TCompareResult* R, const char* Name, bool ByName = false) {
    for (TPersistent* Item : *R->Properties()) {
        auto* G = As<TCompareResultGroup>(Item);
        // ColNamesList tells two groups of the same name apart; with the default ByName the
        // by-name one is passed over.
        if (G && G->ObjectType == QLatin1StringView(Name) && G->ColNamesList == ByName) return G;
    }
    return nullptr;
}

inline QString NameOf(const TBasicObject* O) {
    if (!O) return QString();
    if (const auto* B = As<TBaseObject>(O)) return B->DisplayName();
    return O->DisplayName();
}
