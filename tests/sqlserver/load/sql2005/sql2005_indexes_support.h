#pragma once

#include "schema/sqlserver/sqlserver_index.h"
#include "tests/sqlserver/load/sql2005/sql2005_tables_support.h"

#include <initializer_list>

// A 2005+ loader for the index families: filegroups counted as the table family counts them, owners put in place by
// hand.
struct TIndexesScene : TTablesScene {
    explicit TIndexesScene(TSQLServerVersion V) : TTablesScene(V) { Load->FTotalFileGroups = V == svAZ ? 0 : 3; }

    TCustomSQLSvrTableOptions* SQLTableOptions() {
        return static_cast<TCustomSQLSvrTableOptions*>(Options.ReadTableOptions());
    }
    // A table whose columns have the positions 1, 2, ... in order.
    TSQL2014Table* AddTableWithColumns(int ID, const QString& Name, std::initializer_list<const char*> Columns) {
        TSQL2014Table* Table = AddTable(ID, Name);
        int Pos = 0;
        for (const char* ColName : Columns) {
            auto* Col = new TSQL2008Column;
            Col->ColName = QLatin1String(ColName);
            Col->ColPos = ++Pos;
            Table->Columns()->Add(Col);
        }
        return Table;
    }
    // A view as the view family leaves it.
    TSQLView* AddView(int ID, const QString& Name) {
        auto* View = new TSQLView;
        View->ID = ID;
        View->WriteName(Name);
        View->WriteOwner(QStringLiteral("dbo"));
        Schema()->Views()->AddByID(ID, View);
        return View;
    }
};

inline QStringList Names(const TBaseList& Indexes) {
    QStringList Result;
    for (TPersistent* Item : Indexes)
        Result << static_cast<TIndex*>(Item)->IndexName();
    return Result;
}

inline QStringList ColNames(const TBaseList& Columns) {
    QStringList Result;
    for (TPersistent* Item : Columns)
        Result << static_cast<TConstraintCol*>(Item)->ColName;
    return Result;
}
