#pragma once

// A source and a target schema of one level with one table dbo.T, an option set, an alert list and a step queue,
// and writers of the table classes bound to them.

#include "compare/script_manager.h"
#include "core/model/alert_list.h"
#include "core/options/script_options.h"
#include "core/options/table_options.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "sqlserver/script/sql_table_script.h"
#include "tests/support/golden.h"
#include "tests/support/qstring_printer.h"
#include "tests/support/sqlserver_model_builder.h"

#include <gtest/gtest.h>

namespace SqlTableFixture {

using namespace SqlModel;

// The schema version whose level is Level (2006 Azure, 2013 Azure v12).
inline TSQLServerVersion VersionOf(int Level) {
    switch (Level) {
    case 2000:
        return sv8;
    case 2005:
        return sv9;
    case 2006:
        return svAZ;
    case 2008:
        return sv10;
    case 2012:
        return sv11;
    case 2013:
        return svAZ12;
    case 2014:
        return sv14;
    case 2016:
        return sv16;
    case 2017:
        return sv17;
    default:
        return sv19;
    }
}

struct TTableRig {
    int Level;
    std::unique_ptr<TSQLSvrBaseSchema> Source;
    std::unique_ptr<TSQLSvrBaseSchema> Target;
    std::unique_ptr<TOptions> Options = CompareOptions();
    TAlertList Alerts;
    TBaseList Steps{QStringLiteral("Steps"), TDependItem::StaticClass()};
    TSQLTable* Table;

    explicit TTableRig(int ALevel, const QString& Name = QStringLiteral("T"))
        : Level(ALevel), Source(NewSchema(VersionOf(ALevel))), Target(NewSchema(VersionOf(ALevel))),
          Table(AddTable(*Source, QStringLiteral("dbo"), Name)) {
        Options->ReadScriptOptions()->SetAddNotExistCheck(true);
    }

    TBaseTableOptions* TableOptions() const { return Options->ReadTableOptions(); }

    // A column of the table's own column class; Size is the raw size.
    TColumn* AddColumn(const QString& Name, const QString& Type, int Size = 0, bool Nullable = true,
                       TBaseTable* On = nullptr) {
        return SqlModel::AddColumn<TColumn>(On ? On : Table, Name, Type, Size, Nullable);
    }

    // A writer of class W for the table at the rig's level.
    template <class W> std::unique_ptr<W> Writer(TGenScriptMode Mode = gsmScripter, TBasicObject* Object = nullptr) {
        auto Result = std::make_unique<W>(Source.get(), nullptr, nullptr, Object ? Object : Table, Target.get());
        Result->WriteOptions(Options.get());
        Result->UseAlertList(&Alerts);
        Result->WriteDependentList(&Steps);
        Result->GenScriptMode = Mode;
        Result->GenScriptAs = Level;
        return Result;
    }

    // The writer class the table writer registry gives this level.
    std::unique_ptr<TSQLSvrTableScript> LevelWriter(TGenScriptMode Mode = gsmScripter) {
        if (Level == 2000) return Writer<TSQLSvrTableScript>(Mode);
        return Writer<TSQLSvr2012TableScript>(Mode);
    }

    QString AlertText() const {
        QString Text;
        for (int i = 0; i < Alerts.Count(); ++i) {
            const TAlertListItem* A = Alerts.AlertItem(i);
            Text += QStringLiteral("%1|%2|%3\n").arg(int(A->AlertType)).arg(A->Header, A->Msg);
        }
        return Text;
    }
};

// A system-versioned table with its period and history table dbo.T_History.
inline void MakeVersioned(TSQL2008Table* T) {
    T->TemporalType = 2;
    T->HistoryTableOwner = QStringLiteral("dbo");
    T->HistoryTableName = QStringLiteral("T_History");
    T->PeriodName = QStringLiteral("SYSTEM_TIME");
    T->PerColumnStart = QStringLiteral("ValidFrom");
    T->PerColumnEnd = QStringLiteral("ValidTo");
}

// ID and the two period columns of a system-versioned table.
inline void AddPeriodColumns(TTableRig& Rig) {
    Rig.AddColumn(QStringLiteral("ID"), QStringLiteral("int"), 4, false);
    for (const int Kind : {1, 2}) {
        auto* C = dynamic_cast<TSQL2008Column*>(
            Rig.AddColumn(Kind == 1 ? QStringLiteral("ValidFrom") : QStringLiteral("ValidTo"),
                          QStringLiteral("datetime2"), 8, false));
        ASSERT_NE(C, nullptr);
        C->Scale = 7;
        C->GenAlwaysType = Kind;
    }
}

// All five sections of a writer, each under a marker line when not empty.
inline QString Sections(const TBaseScript& W) {
    QString Text;
    auto Add = [&Text](const char* Name, const QStringList& Lines) {
        if (Lines.isEmpty()) return;
        Text += QStringLiteral("-- [%1]\r\n").arg(QLatin1String(Name)) + JoinLines(Lines);
    };
    Add("tran pre", W.PreTransScript());
    Add("pre", W.PreScript());
    Add("main", W.Script());
    Add("post", W.PostScript());
    Add("tran post", W.PostTransScript());
    return Text;
}

// Case texts joined under their names, for one golden file of many small cases.
struct TCaseLog {
    QString Text;
    void Add(const QString& Name, const QString& Value) {
        Text += QStringLiteral("==== %1\r\n").arg(Name) + Value;
        if (!Value.endsWith(QLatin1String("\r\n"))) Text += QStringLiteral("\r\n");
    }
};

} // namespace SqlTableFixture
