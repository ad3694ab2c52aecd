/*
 * Gives step tests a ready script manager together with everything it works on: two schemas,
 * options, a queue of steps, two dependency lists and alerts. A test fills the models, lets the
 * manager queue or describe steps, then reads the queue through Steps() or the finished text
 * through All(). The static helpers add commonly needed objects to a model.
 */
#pragma once

#include "compare/script_environment.h"
#include "core/model/alert_list.h"
#include "core/model/general_definition.h"
#include "core/model/permission.h"
#include "sqlserver/sync/sql_script_manager.h"
#include "sqlserver/sync/sql_writer_registry.h"
#include "tests/support/qstring_printer.h"
#include "tests/support/sqlserver_model_builder.h"

#include <QMetaEnum>
#include <gtest/gtest.h>

#include <memory>

// A SQL Server manager over a source and target of one level (2008 unless told), in scripter mode, with its own
// queue and alerts.
struct TStepRig {
    std::unique_ptr<TSQLSvrBaseSchema> Source;
    std::unique_ptr<TSQLSvrBaseSchema> Target;
    // The manager receives raw pointers to these members. They are declared before it, so they are
    // destroyed after it.
    std::unique_ptr<TOptions> Options = SqlModel::CompareOptions();
    TBaseList Queue{QStringLiteral("Queue"), TDependItem::StaticClass()};
    TBaseList SourceDeps{QStringLiteral("Source"), TDependency::StaticClass()};
    TBaseList TargetDeps{QStringLiteral("Target"), TDependency::StaticClass()};
    TAlertList Alerts;
    std::unique_ptr<TSQLScriptManager> Manager;

    explicit TStepRig(TSQLServerVersion Level = sv10)
        : Source(SqlModel::NewSchema(Level, QStringLiteral("SRC"), QStringLiteral("Dev"))),
          Target(SqlModel::NewSchema(Level, QStringLiteral("PROD1"), QStringLiteral("Sales"))) {
        RegisterSQLServerScriptClasses();
        Manager = std::make_unique<TSQLScriptManager>(Source.get(), Target.get());
        Manager->WriteOptions(Options.get());
        Manager->UseAlertList(&Alerts);
        Manager->WriteDependentList(&Queue);
        Manager->WriteSourceDependents(&SourceDeps);
        Manager->UseTargetDependents(&TargetDeps);
        Manager->GenScriptMode = gsmScripter;
        Manager->ScriptHintMode = hmAsPrint;
        // The script level follows the target, the side the script is meant to run on.
        Manager->GenScriptAs = Target->SchemaLevel();
    }
    // The queued steps as "drop:kind name" and "create:kind name".
    QStringList Steps() const {
        // One queue item may hold a drop, a create, both or neither, so it gives zero to two
        // entries, the drop first. Drops are named after the target object and creates after the
        // source object.
        QStringList R;
        const QMetaEnum E = QMetaEnum::fromType<TDescription>();
        for (TPersistent* P : Queue) {
            // The cast is unchecked and relies on the queue holding nothing but TDependItem
            // objects, the item class it was constructed with.
            const auto* D = static_cast<const TDependItem*>(P);
            // When the item has no target object the name is empty, and the entry ends in a space,
            // as in "drop:tdDropTable ".
            if (D->DropAction != tdNone)
                R << QStringLiteral("drop:%1 %2")
                         .arg(QString::fromLatin1(E.valueToKey(D->DropAction)),
                              D->TgtDepend ? D->TgtDepend->DisplayName() : QString());
            if (D->CreateAction != tdNone)
                R << QStringLiteral("create:%1 %2")
                         .arg(QString::fromLatin1(E.valueToKey(D->CreateAction)),
                              D->CreateSourceItem() ? D->CreateSourceItem()->DisplayName() : QString());
        }
        return R;
    }
    QString All() const {
        // The five sections are concatenated in the order they run, before joining, so an empty
        // section leaves no blank line between its neighbours.
        TSQLScriptManager& M = *Manager;
        return (M.PreTransScript() + M.PreScript() + M.Script() + M.PostScript() + M.PostTransScript())
            .join(QStringLiteral("\r\n"));
    }
    // The key FK_Orders_Customers of T: customer_id referencing dbo.Customers (id).
    static TForeignKey* AddCustomerKey(TBaseTable* T) {
        auto* K = SqlModel::NewItem<TForeignKey>(T->ForeignKeys());
        K->KeyName = QStringLiteral("FK_Orders_Customers");
        K->FKTable = T;
        // The referenced table is given by owner and name, and RefTable is left alone, so a caller
        // needs no Customers table in the model.
        K->RefTableOwner = QStringLiteral("dbo");
        K->RefTableName = QStringLiteral("Customers");
        SqlModel::NewItem<TConstraintCol>(K->Columns())->ColName = QStringLiteral("customer_id");
        SqlModel::NewItem<TConstraintCol>(K->References())->ColName = QStringLiteral("id");
        return K;
    }
    template <class T> static T* Add(TBaseList* List, const QString& Owner, const QString& Name) {
        T* Obj = SqlModel::NewItem<T>(List);
        // When NewItem yields no object of type T, one is built directly and added to the list, so
        // the caller gets a listed object either way.
        if (!Obj) {
            Obj = new T;
            List->Add(Obj);
        }
        Obj->WriteOwner(Owner);
        Obj->WriteName(Name);
        return Obj;
    }
};
