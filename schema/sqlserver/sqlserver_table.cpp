#include "schema/sqlserver/sqlserver_table.h"

#include "core/model/server_kind.h"

#include "core/model/constraint.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_rules.h"
#include "schema/sqlserver/sqlserver_schema.h"

namespace {

// The index class that holds a primary key converted into this table.
std::unique_ptr<TIndex> NewPKIndex(const TSQLTable* Table) {
    if (dynamic_cast<const TSQL2014Table*>(Table)) return std::make_unique<TSQL2014Index>();
    if (dynamic_cast<const TSQL2012Table*>(Table)) return std::make_unique<TSQL2012Index>();
    if (dynamic_cast<const TSQLAzure12Table*>(Table)) return std::make_unique<TSQLAZ12Index>();
    if (dynamic_cast<const TSQL2008Table*>(Table)) return std::make_unique<TSQL2008Index>();
    if (dynamic_cast<const TSQLAzureTable*>(Table)) return std::make_unique<TSQLAZIndex>();
    if (dynamic_cast<const TSQL2005Table*>(Table)) return std::make_unique<TSQL2005Index>();
    return std::make_unique<TSQLIndex>();
}

} // namespace

// ---- TSQLTable

TSQLTable::TSQLTable()
    : FPartitions(std::make_unique<TBaseList>(QStringLiteral("Partitions"), TSQLTablePartition::StaticClass())) {
    Columns()->ChangeStoreClass(TSQLColumn::StaticClass());
    Indexes()->ChangeStoreClass(TSQLIndex::StaticClass());
    IndexListField()->ChangeStoreClass(TSQLIndex::StaticClass());
    FullTextIndexes()->ChangeStoreClass(TSQLFullTextIndex::StaticClass());
    Triggers()->ChangeStoreClass(TSQLTrigger::StaticClass());
    Permissions()->ChangeStoreClass(TSQLPermission::StaticClass());
}

QString TSQLTable::TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                            TDataMapList* FuncMapList) {
    QString Result = TBaseTable::TransStr(Value, PropName, ObjClass, FuncMapList);
    if (!IsMySQLModel(ObjClass) && IsOracleModel(ObjClass) && PropName == QLatin1String("Name"))
        Result = RemoveQuotes(Result);
    return Result;
}

void TSQLTable::SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) {
    TBaseTable::SetTableView(TableViewObject, OriginalObject);
    auto* Source = dynamic_cast<const TBaseTable*>(OriginalObject);
    if (!Source || IsMySQLModel(OriginalObject) || !IsOracleModel(OriginalObject)) return;
    // SQL Server keeps a primary key as a clustered unique index.
    for (int I = 0; I < Source->Constraints()->Count(); ++I) {
        auto* Cons = dynamic_cast<TConstraint*>(Source->Constraints()->Items(I));
        if (!Cons || !Cons->IsPK()) continue;
        std::unique_ptr<TIndex> Index = NewPKIndex(this);
        Index->WriteIndexName(RemoveQuotes(Cons->ConstraintName));
        Index->InTableView = this;
        Index->IndexType = itPrimary;
        Index->Statistic = false;
        Index->IsUnique = true;
        Index->IsClustered = true;
        for (int J = 0; J < Cons->Columns()->Count(); ++J) {
            auto* SrcCol = dynamic_cast<TConstraintCol*>(Cons->Columns()->Items(J));
            if (!SrcCol) continue;
            auto Col = std::make_unique<TConstraintCol>();
            Col->ColName = RemoveQuotes(SrcCol->ColName);
            Col->ColPos = SrcCol->ColPos;
            Col->WriteActive(SrcCol->ReadActive());
            Col->SortDir = SrcCol->SortDir;
            Index->Columns()->AddItem(Col.release());
        }
        Indexes()->AddItem(Index.release());
    }
}

QString TSQLTable::FindUniqIdentInCols() const {
    for (int I = 0; I < Columns()->Count(); ++I) {
        auto* Col = dynamic_cast<TColumn*>(Columns()->Items(I));
        if (Col && Col->DataType().toLower() == QLatin1String("uniqueidentifier")) return SQLBracketName(Col->ColName);
    }
    return QString();
}

bool TSQLTable::HasFullTextIndex() const {
    return FullTextIndexes()->Count() > 0;
}

bool TSQLTable::HasSparseCols() const {
    for (int I = 0; I < Columns()->Count(); ++I) {
        auto* Col = dynamic_cast<TSQL2008Column*>(Columns()->Items(I));
        if (Col && Col->IsSparse) return true;
    }
    return false;
}

QString TSQLTable::FindPKName() const {
    QString Result;
    for (int I = 0; I < Indexes()->Count(); ++I) {
        auto* Index = dynamic_cast<TIndex*>(Indexes()->Items(I));
        if (Index && Index->IsPK()) Result = Index->DisplayName();
    }
    return Result;
}

// ---- TSQL2000Table

TSQL2000Table::TSQL2000Table() {
    Columns()->ChangeStoreClass(TSQL2000Column::StaticClass());
    Constraints()->ChangeStoreClass(TSQL2000Constraint::StaticClass());
    CheckConstraints()->ChangeStoreClass(TSQL2000Constraint::StaticClass());
}

QString TSQL2000Table::NoCompareList() const {
    return TBaseObject::NoCompareList() + QStringLiteral(" Principal,");
}

QString TSQL2000Table::TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                                TDataMapList* FuncMapList) {
    QString Result = TBasicObject::TransStr(Value, PropName, ObjClass, FuncMapList);
    if (PropName == QLatin1String("FileGroup") &&
        (dynamic_cast<const TSQL2005Table*>(ObjClass) || dynamic_cast<const TSQLAzureTable*>(ObjClass)))
        Result.clear();
    return Result;
}

// ---- TSQL2005Table

TSQL2005Table::TSQL2005Table() {
    Columns()->ChangeStoreClass(TSQL2005Column::StaticClass());
    ColListField()->ChangeStoreClass(TSQL2005Column::StaticClass());
    Indexes()->ChangeStoreClass(TSQL2005Index::StaticClass());
    IndexListField()->ChangeStoreClass(TSQL2005Index::StaticClass());
    Constraints()->ChangeStoreClass(TSQL2005Constraint::StaticClass());
    CheckConstraints()->ChangeStoreClass(TSQL2005Constraint::StaticClass());
    Permissions()->ChangeStoreClass(TSQL2005Permission::StaticClass());
}

bool TSQL2005Table::CanHaveTextImage() const {
    for (int I = 0; I < Columns()->Count(); ++I) {
        auto* Col = dynamic_cast<TColumn*>(Columns()->Items(I));
        if (!Col) continue;
        const QString Type = Col->DataType();
        if (!Type.isEmpty() &&
            InCommaList(QStringLiteral(",ntext,text,nvarchar (max),varchar (max),varbinary (max),,xml,"), Type))
            return true;
        if (InCommaList(QStringLiteral(",binary,image,varbinary,ntext,nvarchar,text,varchar,xml,"), Col->BaseType) &&
            (!InCommaList(QStringLiteral(",varbinary,nvarchar,varchar,"), Col->BaseType) || Col->RawSize() == -1))
            return true;
    }
    return false;
}

// ---- TSQLAzureTable

TSQLAzureTable::TSQLAzureTable() {
    Columns()->ChangeStoreClass(TSQLAzureColumn::StaticClass());
    ColListField()->ChangeStoreClass(TSQLAzureColumn::StaticClass());
    Indexes()->ChangeStoreClass(TSQLAZIndex::StaticClass());
    IndexListField()->ChangeStoreClass(TSQLAZIndex::StaticClass());
    Constraints()->ChangeStoreClass(TSQL2005Constraint::StaticClass());
    CheckConstraints()->ChangeStoreClass(TSQL2005Constraint::StaticClass());
    Permissions()->ChangeStoreClass(TSQL2005Permission::StaticClass());
}

// ---- TSQL2008Table

TSQL2008Table::TSQL2008Table() {
    Columns()->ChangeStoreClass(TSQL2008Column::StaticClass());
    ColListField()->ChangeStoreClass(TSQL2008Column::StaticClass());
    Indexes()->ChangeStoreClass(TSQL2008Index::StaticClass());
    IndexListField()->ChangeStoreClass(TSQL2008Index::StaticClass());
    FullTextIndexes()->ChangeStoreClass(TSQL2008FullTextIndex::StaticClass());
}

QString TSQL2008Table::TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                                TDataMapList* FuncMapList) {
    QString Result = TSQL2005Table::TransStr(Value, PropName, ObjClass, FuncMapList);
    if (PropName == QLatin1String("HistoryTableName"))
        if (auto* Source = dynamic_cast<const TSQL2008Table*>(ObjClass)) FHistoryTable_ID = Source->FHistoryTable_ID;
    return Result;
}

void TSQL2008Table::SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) {
    TSQL2005Table::SetTableView(TableViewObject, OriginalObject);
    if ((dynamic_cast<TSQL2008Schema*>(TableViewObject) || dynamic_cast<TSQLAzure12Schema*>(TableViewObject)) &&
        FPartitions->Count() == 0) {
        auto Part = std::make_unique<TSQLTablePartition>();
        Part->Partition = 1;
        FPartitions->AddItem(Part.release());
    }
}

bool TSQL2008Table::HasFileStream() const {
    for (int I = 0; I < Columns()->Count(); ++I) {
        auto* Col = dynamic_cast<TSQL2008Column*>(Columns()->Items(I));
        if (Col && Col->IsFilestream) return true;
    }
    return false;
}

QString TSQL2008Table::GetPeriodCol(bool IsEnd) const {
    const int Pos = IsEnd ? FPerColEnd : FPerColStart;
    if (Pos <= 0) return QString();
    for (int I = 0; I < Columns()->Count(); ++I) {
        auto* Col = dynamic_cast<TColumn*>(Columns()->Items(I));
        if (Col && Col->ColPos == Pos) return Col->DisplayName();
    }
    return QString();
}

// ---- later levels

TSQLFileTable::TSQLFileTable() {
    ObjectType = otFileTable;
}

TSQL2012Table::TSQL2012Table() {
    // IndexList keeps the 2008 class.
    Indexes()->ChangeStoreClass(TSQL2012Index::StaticClass());
    FullTextIndexes()->ChangeStoreClass(TSQL2012FullTextIndex::StaticClass());
}

TSQL2014Table::TSQL2014Table() {
    Indexes()->ChangeStoreClass(TSQL2014Index::StaticClass());
    IndexListField()->ChangeStoreClass(TSQL2014Index::StaticClass());
}

QString TSQL2014Table::NoCompareList() const {
    if (IsMemoryOpt) return TBaseObject::NoCompareList();
    return TBaseObject::NoCompareList() + QStringLiteral(" DuraDesc,");
}

TSQL2016Table::TSQL2016Table() {
    Columns()->ChangeStoreClass(TSQL2016Column::StaticClass());
    ColListField()->ChangeStoreClass(TSQL2016Column::StaticClass());
}

QString TSQL2016Table::NoCompareList() const {
    return TSQL2014Table::NoCompareList() + QStringLiteral(" HistoryTable_ID,");
}

void TSQL2008Table::SetAzure12Stores() {
    Columns()->ChangeStoreClass(TSQLAzure12Column::StaticClass());
    ColListField()->ChangeStoreClass(TSQLAzure12Column::StaticClass());
    Indexes()->ChangeStoreClass(TSQLAZ12Index::StaticClass());
    IndexListField()->ChangeStoreClass(TSQLAZ12Index::StaticClass());
    FullTextIndexes()->ChangeStoreClass(TSQL2008FullTextIndex::StaticClass());
    Triggers()->ChangeStoreClass(TSQLAZTrigger::StaticClass());
    IsMemoryOpt = false;
}

TSQLAzure12Table::TSQLAzure12Table() {
    SetAzure12Stores();
}

TSQLAzure12MTable::TSQLAzure12MTable() {
    SetAzure12Stores();
}

TUDTTable::TUDTTable() {
    Columns()->ChangeStoreClass(TSQL2008Column::StaticClass());
    Indexes()->ChangeStoreClass(TSQL2008Index::StaticClass());
    Permissions()->ChangeStoreClass(TSQL2005Permission::StaticClass());
}

QString TUDTTable::NoCompareList() const {
    return TBaseObject::NoCompareList() +
           QStringLiteral(" Name, Columns, Indexes, Constraints, ForeignKeys, Properties, ");
}
