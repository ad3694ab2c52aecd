/*
 * Supplies the objects, the fake dialect and the readers that the script manager tests share.
 * TAssemblyRig connects a queue, two dependency lists and an alert list to a TFakeManager, and a
 * test fills the queue through the manager with objects named by the pool. GoMakeScripts then
 * calls back into the fake, which writes one marker line per described step, and Lines or All
 * returns the result.
 */
#pragma once

#include "compare/script_manager.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/catalog.h"
#include "core/model/column.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "core/model/permission.h"

#include <QStringList>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <vector>

// Model objects made for one test, freed with it.
class TModelPool {
public:
    // The branch is chosen at compile time and the first matching base wins; a type that matches
    // none is created without a name. The returned pointer lasts as long as the pool, since growth
    // of the vector moves the owners and not the objects.
    template <class T> T* Named(const QString& Name) {
        auto Obj = std::make_unique<T>();
        T* Result = Obj.get();
        if constexpr (std::is_base_of_v<TBaseObject, T>)
            Result->WriteName(Name);
        else if constexpr (std::is_base_of_v<TForeignKey, T>)
            Result->KeyName = Name;
        else if constexpr (std::is_base_of_v<TIndex, T>)
            Result->WriteIndexName(Name);
        else if constexpr (std::is_base_of_v<TColumn, T>)
            Result->ColName = Name;
        else if constexpr (std::is_base_of_v<TExtendedProperty, T>)
            Result->PropName = Name;
        Objects.push_back(std::move(Obj));
        return Result;
    }

private:
    std::vector<std::unique_ptr<TPersistent>> Objects;
};

inline TDependency* AddDependency(TBaseList& List, const QString& Referencing, const QString& Referenced,
                                  TDepType Kind = dtStd) {
    auto* D = new TDependency;
    D->ReferencingName = Referencing;
    D->ReferencedName = Referenced;
    D->DependType = Kind;
    // Taken before the add, so the first entry gets 1 and the second 2.
    D->ReferencingID = List.Count() + 1;
    List.Add(D);
    return D;
}

// The object comes first, then the table, and with neither the label is empty.
inline QString Label(const TBasicObject* Obj, const TBaseObject* Table) {
    if (Obj) return Obj->DisplayName();
    return Table ? Table->DisplayName() : QString();
}

// A dialect whose texts are markers: each step writes one line naming what it drops or creates, and the
// transaction texts are fixed, so order and framing read straight off the sections.
class TFakeManager : public TScriptManager {
public:
    using TScriptManager::Describe;
    using TScriptManager::TScriptManager;

    bool WithTransTexts = true;
    // Raise on this call of the step describe (counting from 1); 0 never.
    int FailAtCall = 0;
    // Counts on across runs of the same manager and is not reset by GoMakeScripts.
    int Calls = 0;
    bool FailTableItems = false;
    // Given to IsMemType by every step describe, as a memory-optimised object would.
    int MemType = 0;

    void Describe(TDependItem* D, bool IsDrop) override {
        // The count is raised before the test, so it is at least 1 here and a FailAtCall of 0
        // cannot match. The throw comes before any output, so a failing step leaves no marker of
        // its own.
        if (++Calls == FailAtCall) throw std::runtime_error("dialect failure");
        if (MemType) WriteIsMemType(MemType);
        // A drop is labelled from the target side, a create from the source side.
        Script() << (IsDrop ? QStringLiteral("DROP ") + Label(D->TgtDepend, D->TgtTable)
                            : QStringLiteral("CREATE ") + Label(D->CreateSourceItem(), D->CreateSourceTable()));
    }
    // Needs a real object, as it is dereferenced without a test.
    QString Describe(TBasicObject* SchemaObject) override {
        return QStringLiteral("CREATE ") + SchemaObject->DisplayName();
    }
    void DescribeTableItems(TBaseList*, TBaseTable* SourceTable, TBaseTable*) override {
        if (FailTableItems) throw std::runtime_error("table items failure");
        Script() << QStringLiteral("ITEMS ") + (SourceTable ? SourceTable->DisplayName() : QString());
    }
    QString Describe_Start_Trans(bool ChangeState) override { return Text("-- start", ChangeState); }
    QString Describe_Top_Running_Trans(bool ChangeState) override { return Text("-- top", ChangeState); }
    QString Describe_Bot_Running_Trans(bool ChangeState) override { return Text("-- bottom", ChangeState); }
    QString Describe_Pause_Running_Trans(bool ChangeState) override { return Text("-- pause", ChangeState); }

    // The section getters are not const, hence the cast; the sections are just read and joined, in
    // the order in which the script runs.
    QStringList All() const {
        auto* Self = const_cast<TFakeManager*>(this);
        return Self->PreTransScript() + Self->PreScript() + Self->Script() + Self->PostScript() +
               Self->PostTransScript();
    }

private:
    QString Text(const char* Marker, bool) const { return WithTransTexts ? QString::fromLatin1(Marker) : QString(); }
};

// A queue and a fake manager over it, with both dependency lists.
struct TAssemblyRig {
    // Members are destroyed in reverse order, so the manager goes first, then the lists, and the
    // pool last. Model objects thus outlive whatever points to them.
    TModelPool Pool;
    TBaseList Queue{QStringLiteral("Queue"), TDependItem::StaticClass()};
    TBaseList SourceDeps{QStringLiteral("Source"), TDependency::StaticClass()};
    TBaseList TargetDeps{QStringLiteral("Target"), TDependency::StaticClass()};
    TAlertList Alerts;
    TFakeManager Manager;

    // The manager works on these very lists, so the rig has to stay where it was built.
    TAssemblyRig() {
        Manager.WriteDependentList(&Queue);
        Manager.UseAlertList(&Alerts);
        Manager.WriteSourceDependents(&SourceDeps);
        Manager.UseTargetDependents(&TargetDeps);
    }
    TDependItem* Step(int Index) const { return Queue.Item<TDependItem>(Index); }
    // Drops the transaction markers by their leading dashes, so tests of order need not care about
    // framing. Error lines stay in.
    QStringList Lines() const {
        QStringList R;
        for (const QString& L : Manager.All())
            if (!L.startsWith(QStringLiteral("--"))) R << L;
        return R;
    }
    int AlertCount(const QString& Header) const {
        int N = 0;
        for (int I = 0; I < Alerts.Count(); ++I)
            N += Alerts.AlertItem(I)->Header == Header;
        return N;
    }
};

// Makes a failed comparison print readable text.
inline void PrintTo(const QString& S, std::ostream* Os) {
    *Os << S.toStdString();
}
inline void PrintTo(const QStringList& L, std::ostream* Os) {
    *Os << L.join(u'|').toStdString();
}
