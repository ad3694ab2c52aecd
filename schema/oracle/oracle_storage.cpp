#include "schema/oracle/oracle_storage.h"

TOracleLob::TOracleLob()
    : FPartitions(std::make_unique<TBaseList>(QStringLiteral("Partitions"), TOraclePartition::StaticClass())) {
    MappedTablespace.clear();
}

TOracleLob::~TOracleLob() = default;

QString TOracleLob::NoCompareList() const {
    return TBasicObject::NoCompareList() + QStringLiteral(" Retention, SegmentCreated, Tablespace, ");
}

TOraclePartition::TOraclePartition()
    : FSubPartitions(std::make_unique<TBaseList>(QStringLiteral("Subpartitions"), TOraclePartition::StaticClass())) {}

TOraclePartition::~TOraclePartition() = default;

QString TOraclePartition::GetDictName(const TBasicObject* AObject) const {
    return AObject ? AObject->DisplayName() : QString();
}

QString TOraclePartition::Get_SortValue() const {
    if (PartitionItemType == piLob) return Column + u' ' + LobName + u' ' + QString::number(Position);
    return Partition + u' ' + QString::number(Position);
}

QString TOraclePartition::NoCompareList() const {
    return TBaseObject::NoCompareList() +
           QStringLiteral(" Position, FlashCache, CellFlashCache, Deduplication, CompressFor, PCTUsed, ");
}

int TOraclePartition::SortColumn(const TPersistent* Item1, const TPersistent* Item2) {
    const auto* A = As<TOraclePartition>(Item1);
    const auto* B = As<TOraclePartition>(Item2);
    if (!A || !B) return 0;
    return A->Position < B->Position ? -1 : (A->Position > B->Position ? 1 : 0);
}
