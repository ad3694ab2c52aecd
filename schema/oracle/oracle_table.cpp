#include "schema/oracle/oracle_table.h"

#include "core/model/server_kind.h"

#include "core/base/text_rules.h"
#include "core/model/generic_text.h"
#include "schema/oracle/oracle_code.h"
#include "schema/oracle/oracle_column.h"
#include "schema/oracle/oracle_keys.h"
#include "schema/oracle/oracle_security.h"
#include "schema/oracle/oracle_storage.h"

using GenericText::ClassNameHas;

namespace {

QString DisplayKey(const TBasicObject* AObject) {
    return AObject ? AObject->DisplayName() : QString();
}

void SetItems(TBaseList* List, TClassRef Class, bool Dictionary) {
    List->ChangeStoreClass(Class);
    if (Dictionary) List->WriteUseHashList(true);
}

} // namespace

// ---- log groups

TOracleLogGroup::TOracleLogGroup()
    : FLogColumns(std::make_unique<TBaseList>(QStringLiteral("LogGroupColumns"), TOracleLogColumn::StaticClass())) {}

TOracleLogGroup::~TOracleLogGroup() = default;

QString TOracleLogGroup::GetDictName(const TBasicObject* AObject) const {
    return DisplayKey(AObject);
}

// ---- table

TOracleTable::TOracleTable()
    : FPartitions(std::make_unique<TBaseList>(QStringLiteral("Partitions"), TOraclePartition::StaticClass())),
      FSubpartitionTemplates(std::make_unique<TBaseList>(QStringLiteral("SubpartitionTempates"),
                                                         TOracleSubpartitionTemplate::StaticClass())),
      FPartitionCols(std::make_unique<TBaseList>(QStringLiteral("PartitionCols"), TOracleColumn::StaticClass())),
      FSubpartitionCols(std::make_unique<TBaseList>(QStringLiteral("SubprtitionCols"), TOracleColumn::StaticClass())),
      FLogGroups(std::make_unique<TBaseList>(QStringLiteral("LogGroups"), TOracleLogGroup::StaticClass())) {
    UseOraName = true;
    MappedTablespace.clear();
    SetItems(Columns(), TOracleColumn::StaticClass(), true);
    SetItems(ColListField(), TOracleColumn::StaticClass(), true);
    SetItems(Indexes(), TOracleIndex::StaticClass(), true);
    SetItems(IndexListField(), TOracleIndex::StaticClass(), true);
    SetItems(Constraints(), TOracleConstraint::StaticClass(), true);
    SetItems(CheckConstraints(), TOracleConstraint::StaticClass(), true);
    SetItems(ForeignKeys(), TOracleForeignKey::StaticClass(), true);
    SetItems(Triggers(), TOracleTrigger::StaticClass(), true);
    SetItems(Permissions(), TOraclePermission::StaticClass(), false);
    SetItems(Properties(), TOracleExtendedProperty::StaticClass(), true);
}

TOracleTable::~TOracleTable() = default;

QString TOracleTable::NoCompareList() const {
    return TBaseObject::NoCompareList() + QStringLiteral(" NextExtent, Instances,");
}

QString TOracleTable::TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                               TDataMapList* AFuncMapList) {
    QString R = TBaseTable::TransStr(Value, PropName, ObjClass, AFuncMapList);
    // Oracle names have at most 30 characters; the table name is not quoted.
    if (IsSQLServerModel(ObjClass) && !IsMySQLModel(ObjClass) && PropName == u"Name") R = FixUpIdentifier(R, 30);
    return R;
}

QString TOracleTable::GetDictName(const TBasicObject* AObject) const {
    return dynamic_cast<const TOracleTable*>(AObject) ? AObject->DisplayName() : QString();
}

TBaseList* TOracleTable::ReadIndexList() {
    TBaseList* List = IndexListField();
    List->Clear();
    for (TPersistent* Index : *Indexes())
        List->Add(Index);
    return List;
}

void TOracleTable::SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) {
    TBaseTable::SetTableView(TableViewObject, OriginalObject);
    if (!IsMySQLModel(OriginalObject)) return;
    // MySQL blobs become LOBs stored in row. The tablespace stays empty, so the LOB goes to the table's own
    // (the user's default) tablespace: a schema name is no tablespace name.
    for (TPersistent* Item : *Columns()) {
        auto* Col = As<TOracleColumn>(Item);
        if (!Col || Col->Lob() || !SameText(Col->DataType(), u"blob")) continue;
        auto* Lob = new TOracle8Lob();
        Lob->Segment.clear();
        Lob->InRow = true;
        Lob->Chunk = 8192;
        Lob->PCTVersion = 10;
        Col->WriteLob(Lob);
    }
}

TOracleColumn* TOracleTable::GetColByID(int ID) const {
    for (TPersistent* Item : *Columns())
        if (auto* Col = As<TOracleColumn>(Item); Col && !Col->HiddenColumn && Col->ColPos == ID) return Col;
    return nullptr;
}

TOracleConstraint* TOracleTable::GetPKCons() const {
    for (TPersistent* Item : *Constraints())
        if (auto* C = As<TOracleConstraint>(Item); C && C->ConstraintType == ctPrimary) return C;
    return nullptr;
}

// ---- clusters

QString TOracleClusterColumn::Get_SortValue() const {
    return Column + u' ' + TableOwner + u' ' + TableName + u' ' + TableColumn;
}

TOracleCluster::TOracleCluster()
    : FClusterColumns(
          std::make_unique<TBaseList>(QStringLiteral("Cluster Columns"), TOracleClusterColumn::StaticClass())) {}

TOracleCluster::~TOracleCluster() = default;

QString TOracleCluster::GetDictName(const TBasicObject* AObject) const {
    return DisplayKey(AObject);
}
