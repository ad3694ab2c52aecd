// The 7.0/2000 indexes, primary keys, unique constraints and statistics of tables and views.

#include "sqlserver/load/sql_load.h"

#include "core/base/errors.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_table.h"

namespace {

// Columns of the index query.
enum : int {
    KId,
    KIndexName,
    KIndexType,
    KIsUnique,
    KIsClustered,
    KFillFactor,
    KPadIndex,
    KNoRecompute,
    KIgnoreDupKey,
    KFullTextKey,
    KStatistic,
    KFileGroup,
    KColName,
    KKeyNo,
    KSortDir,
    KObjectType
};

// The key column at the current row; -1 is how 7.0 says it keeps no direction.
TSortDirection SortDirOf(const TDbField& F) {
    if (F.IsNull()) return sdAsc;
    const int Value = F.AsInteger();
    return Value == -1 ? sdNA : (Value != 0 ? sdDesc : sdAsc);
}

TSQLFullTextIndex* FirstFullTextIndex(TBaseObject* Owner) {
    auto* Table = dynamic_cast<TSQLTable*>(Owner);
    if (!Table || Table->FullTextIndexes()->Count() == 0) return nullptr;
    return Table->FullTextIndexes()->Item<TSQLFullTextIndex>(0);
}

} // namespace

std::unique_ptr<TConstraintObject> TSQLLoad::ReadIndex(TBaseObject* AOwner) {
    Trace(1920);
    const QString Owner = AOwner->ReadName();
    auto Index = std::make_unique<TSQLIndex>();
    Index->ID = ColInt(KId);
    Index->WriteIndexName(TextOr(KIndexName, QString(), esBad,
                                 QStringLiteral("Index Name for an Index is Null for Table %1").arg(Owner)));
    Index->IndexType = Q()->Field(KIndexType).IsNull() || ColInt(KIndexType) == 0 ? itPrimary : itIndex;
    Index->InTableView = AOwner;
    Index->Statistic = ColInt(KStatistic) == 1;
    if (!Index->Statistic) {
        Index->IsUnique = ColInt(KIsUnique) == 1;
        Index->IsClustered = ColInt(KIsClustered) == 1;
        Index->FillFactor = ColInt(KFillFactor);
        Index->PadIndex = ColInt(KPadIndex) == 1;
        Index->NoRecompute = ColInt(KNoRecompute) == 1;
        Index->IgnoreDupKey = ColInt(KIgnoreDupKey) == 1;
        if (TSQLFullTextIndex* FullText = FirstFullTextIndex(AOwner); FullText && ColInt(KFullTextKey) == 1)
            FullText->UniqueIndex = Index->IndexName();
        Index->SetIndexGroup(
            TextOr(KFileGroup, QString(), esBad,
                   QStringLiteral("Index Group is Null for Index %1 for TableView %2").arg(Index->IndexName(), Owner)));
    }
    TDbQuery* Query = Q();
    for (; !Query->Eof() && ColText(KIndexName) == Index->IndexName() && ColInt(KId) == Index->ID; Query->Next()) {
        auto Col = std::make_unique<TConstraintCol>();
        Col->ColName = TextOr(KColName, QString(), esBad,
                              QStringLiteral("Index Constraint Column is Null for Table %1").arg(Owner));
        Col->ColPos = ColInt(KKeyNo);
        Col->SortDir = SortDirOf(Query->Field(KSortDir));
        Index->Columns()->Add(Col.release());
    }
    return Index;
}

std::unique_ptr<TConstraintObject> TSQLLoad::ReadUniqueConstraint(TBaseTable* ATable) {
    Trace(1921);
    const QString Table = ATable->ReadName();
    auto Unique = std::make_unique<TSQL2000Constraint>();
    Unique->InTable = ATable;
    Unique->ID = IntOr(KId, -1, esBad, QStringLiteral("Constraint ID is Null for Table %1").arg(Table));
    Unique->ConstraintName =
        TextOr(KIndexName, QString(), esBad, QStringLiteral("Constraint Name is Null for Table %1").arg(Table));
    Unique->ConstraintType = ctUnique;
    Unique->CheckClause.clear();
    Unique->NotTrusted = Unique->NotReplicated = Unique->Disabled = false;
    Unique->IsClustered = ColInt(KIsClustered) == 1;
    Unique->FillFactor = ColInt(KFillFactor);
    if (TSQLFullTextIndex* FullText = FirstFullTextIndex(ATable); FullText && ColInt(KFullTextKey) == 1)
        FullText->UniqueIndex = Unique->ConstraintName;
    Unique->SetConstraintGroup(TextOr(
        KFileGroup, QString(), esBad,
        QStringLiteral("Constraint Group is Null for Constraint %1 for Table %2").arg(Unique->ConstraintName, Table)));
    TDbQuery* Query = Q();
    for (; !Query->Eof() && ColText(KIndexName) == Unique->ConstraintName && ColInt(KId) == Unique->ID; Query->Next()) {
        auto Col = std::make_unique<TConstraintCol>();
        Col->ColName = TextOr(KColName, QString(), esBad,
                              QStringLiteral("Constraint Column Name is Null in Constraint %1 for Table %2")
                                  .arg(Unique->ConstraintName, Table));
        Col->ColPos = ColInt(KKeyNo);
        Col->SortDir = SortDirOf(Query->Field(KSortDir));
        Unique->Columns()->Add(Col.release());
    }
    return Unique;
}

bool TSQLLoad::FetchIndexes() {
    return RunFamilyFrame(1922, QString(), QStringLiteral("Std Indexes"), [this] {
        auto* S = dynamic_cast<TBaseSchema*>(Schema());
        const bool System = LoadSystemDatabases();
        const QString Types = System ? QStringLiteral("'U', 'V','S'") : QStringLiteral("'U', 'V'");
        QStringList Lines{
            QStringLiteral("Select sysobjects.id, sysindexes.name as IndexName,"),
            QStringLiteral("Case When (sysindexes.status & 2048) <> 0 Then 0 When (sysindexes.status & 4096) = 0 Then "
                           "1 Else 2 End as IndexType,"),
            QStringLiteral("INDEXPROPERTY(sysindexes.id, sysindexes.name, 'IsUnique') as IsUnique,"),
            QStringLiteral("INDEXPROPERTY(sysindexes.id, sysindexes.name, 'IsClustered') as IsClustered,"),
            QStringLiteral("INDEXPROPERTY(sysindexes.id, sysindexes.name, 'IndexFillFactor') as IndexFillFactor,"),
            QStringLiteral("INDEXPROPERTY(sysindexes.id, sysindexes.name, 'IsPadIndex') as PadIndex,"),
            QStringLiteral("Case When (sysindexes.status & 0x1000000) = 0 Then 0 Else 1 End as NoRecompute,"),
            QStringLiteral("Case When (sysindexes.status & 0x1) = 0 Then 0 Else 1 End as IgnoreDupKey,"),
            QStringLiteral("INDEXPROPERTY(sysindexes.id, sysindexes.name, 'IsFulltextKey') as FullTextKey,"),
            QStringLiteral("INDEXPROPERTY(sysindexes.id, sysindexes.name, 'IsStatistics') as Statistic,"),
            QStringLiteral("sysfilegroups.groupname as FileGroup, syscolumns.name as colname, sysindexkeys.keyno,")};
        if (ServerVersion() == sv7)
            Lines << QStringLiteral("-1 as SortDir,");
        else
            Lines << QStringLiteral("INDEXKEY_PROPERTY(sysobjects.id, sysindexes.indid, sysindexkeys.keyno, "
                                    "'IsDescending') as SortDir,");
        Lines << QStringLiteral("Case When sysobjects.xtype in ('U', 'S') Then 0 Else 1 End as objecttype")
              << QStringLiteral("From dbo.sysindexes WITH (NOLOCK)")
              << QStringLiteral("Inner Join dbo.sysobjects WITH (NOLOCK)")
              << QStringLiteral("On sysindexes.id = sysobjects.id")
              << QStringLiteral("Inner Join dbo.sysindexkeys WITH (NOLOCK)")
              << QStringLiteral("On sysindexes.id = sysindexkeys.id and sysindexes.indid = sysindexkeys.indid")
              << QStringLiteral("Inner Join dbo.syscolumns WITH (NOLOCK)")
              << QStringLiteral("On sysobjects.id = syscolumns.id and sysindexkeys.colid = syscolumns.colid")
              << QStringLiteral("Inner Join dbo.sysfilegroups WITH (NOLOCK)")
              << QStringLiteral("On sysindexes.groupid = sysfilegroups.groupid");
        if (System) {
            Lines << QStringLiteral("Where sysobjects.xtype In (") + Types + u')';
        } else {
            Lines << QStringLiteral("Where sysobjects.xtype In (") + Types +
                         QStringLiteral(") and sysobjects.status >= 0")
                  << QStringLiteral("And OBJECTPROPERTY(sysobjects.id, 'IsMSShipped') = 0")
                  << QStringLiteral("And OBJECTPROPERTY(sysobjects.id, 'IsSystemTable') = 0");
        }
        Lines << QStringLiteral("And Case When sysobjects.xtype in ('U', 'S') Then OBJECTPROPERTY(sysobjects.id, "
                                "'TableIsFake') Else 0 End = 0")
              << QStringLiteral("And INDEXPROPERTY(sysindexes.id, sysindexes.name, 'IsAutoStatistics') = 0")
              << QStringLiteral("And INDEXPROPERTY(sysindexes.id, sysindexes.name, 'IsHypothetical') = 0")
              << QStringLiteral("Order By objecttype, sysobjects.id, sysindexes.indid, sysindexkeys.keyno");
        TDbQuery* Query = OpenQ(Lines);
        TBaseList* Tables = S->Tables();
        for (int I = 0; I < Tables->Count(); ++I) {
            if (I % 10 == 0 && CancelProcess(QStringLiteral("Loading Indexes"), I, Tables->Count())) return false;
            if (Query->Eof()) break;
            auto* Table = Tables->Item<TBaseTable>(I);
            if (!Table) throw EZelvoError(QStringLiteral("The table list holds an object that is not a table"));
            while (!Query->Eof() && ColInt(KId) < Table->ID && ColInt(KObjectType) == 0)
                Query->Next();
            while (!Query->Eof() && ColInt(KId) == Table->ID && ColInt(KObjectType) == 0) {
                if (ColInt(KIndexType) >= 2)
                    Table->Constraints()->Add(ReadUniqueConstraint(Table).release());
                else
                    Table->Indexes()->Add(ReadIndex(Table).release());
            }
        }
        while (!Query->Eof() && ColInt(KObjectType) < 1)
            Query->Next();
        TBaseList* Views = S->Views();
        for (int I = 0; !Query->Eof() && I < Views->Count(); ++I) {
            if (I % 10 == 0 && CancelProcess(QStringLiteral("Loading View Indexes"), I, Views->Count())) return false;
            auto* View = Views->Item<TBaseView>(I);
            if (!View) throw EZelvoError(QStringLiteral("The view list holds an object that is not a view"));
            while (!Query->Eof() && ColInt(KId) < View->ID)
                Query->Next();
            while (!Query->Eof() && ColInt(KId) == View->ID)
                View->Indexes()->Add(ReadIndex(View).release());
        }
        return true;
    });
}
