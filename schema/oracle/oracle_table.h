#pragma once

#include "core/model/base_table.h"
#include "schema/oracle/oracle_types.h"

#include <QStringList>
#include <memory>

class TOracleColumn;
class TOracleConstraint;

// One column of a supplemental log group.
class TOracleLogColumn : public TBasicObject {
    Q_GADGET
    ZELVO_CLASS(TOracleLogColumn)
    Q_PROPERTY(QString ColName MEMBER ColName)
    Q_PROPERTY(int Position MEMBER Position)
    Q_PROPERTY(bool Logging MEMBER Logging)
    ZELVO_MEMBERS(TOracleLogColumn, TBasicObject, ColName, Position, Logging)

public:
    TOracleLogColumn() = default;

    QString ColName;
    int Position = 0;
    // False means NO LOG.
    bool Logging = false;

    QString DisplayName() const override { return ColName; }
    QString Get_SortValue() const override { return QString::number(Position); }
};

// One supplemental log group of a table.
class TOracleLogGroup : public TBaseObject {
    Q_GADGET
    ZELVO_CLASS(TOracleLogGroup)
    Q_PROPERTY(QString LogGroup MEMBER LogGroup)
    Q_PROPERTY(OracleTypes::TLogGroupType LogGroupType MEMBER LogGroupType)
    Q_PROPERTY(bool Always MEMBER Always)
    Q_PROPERTY(bool Generated MEMBER Generated)
    Q_PROPERTY(TBaseList* LogColumns READ LogColumns)
    ZELVO_MEMBERS(TOracleLogGroup, TBaseObject, LogGroup, LogGroupType, Always, Generated)

public:
    TOracleLogGroup();
    ~TOracleLogGroup() override;

    QString LogGroup;
    TLogGroupType LogGroupType = lgPrimaryKey;
    bool Always = false;
    // The server generated the name.
    bool Generated = false;

    TBaseList* LogColumns() const { return FLogColumns.get(); }

    QString GetDictName(const TBasicObject* AObject) const override;
    QString Get_SortValue() const override { return LogGroup; }

private:
    std::unique_ptr<TBaseList> FLogColumns;
};

class TOracleTable : public TBaseTable {
    Q_GADGET
    ZELVO_CLASS(TOracleTable)
    Q_PROPERTY(TBaseList* Constraints READ Constraints)
    Q_PROPERTY(TBaseList* CheckConstraints READ CheckConstraints)
    Q_PROPERTY(TBaseList* ForeignKeys READ ForeignKeys)
    Q_PROPERTY(TBaseList* Permissions READ Permissions)
    Q_PROPERTY(TBaseList* Triggers READ Triggers)
    Q_PROPERTY(QString FileGroup READ GetFileGroup WRITE SetFileGroup)
    Q_PROPERTY(TBaseList* Properties READ Properties)
    Q_PROPERTY(QString Cluster MEMBER Cluster)
    Q_PROPERTY(QString ClusterOwner MEMBER ClusterOwner)
    Q_PROPERTY(QString TypeOwner MEMBER TypeOwner)
    Q_PROPERTY(QString TypeName MEMBER TypeName)
    Q_PROPERTY(OracleTypes::TIOTType IOTType MEMBER IOTType)
    Q_PROPERTY(QString IOTName MEMBER IOTName)
    Q_PROPERTY(int PCTFree MEMBER PCTFree)
    Q_PROPERTY(int PCTUsed MEMBER PCTUsed)
    Q_PROPERTY(int IniTrans MEMBER IniTrans)
    Q_PROPERTY(int MaxTrans MEMBER MaxTrans)
    Q_PROPERTY(QString InitialExtent MEMBER InitialExtent)
    Q_PROPERTY(QString NextExtent MEMBER NextExtent)
    Q_PROPERTY(QString MinExtent MEMBER MinExtent)
    Q_PROPERTY(QString MaxExtent MEMBER MaxExtent)
    Q_PROPERTY(QString PCTIncrease MEMBER PCTIncrease)
    Q_PROPERTY(int Freelists MEMBER Freelists)
    Q_PROPERTY(int FreelistGroups MEMBER FreelistGroups)
    Q_PROPERTY(bool Logging MEMBER Logging)
    Q_PROPERTY(QString Degree MEMBER Degree)
    Q_PROPERTY(QString Instances MEMBER Instances)
    Q_PROPERTY(bool Cache MEMBER Cache)
    Q_PROPERTY(bool TableLock MEMBER TableLock)
    Q_PROPERTY(bool Temporary MEMBER Temporary)
    Q_PROPERTY(bool Secondary MEMBER Secondary)
    Q_PROPERTY(OracleTypes::TTableDuration Duration MEMBER Duration)
    Q_PROPERTY(bool RowMovement MEMBER RowMovement)
    Q_PROPERTY(bool Dependencies MEMBER Dependencies)
    Q_PROPERTY(bool Compression MEMBER Compression)
    Q_PROPERTY(OracleTypes::TCompressFor CompressFor MEMBER CompressFor)
    Q_PROPERTY(bool IsReadOnly MEMBER IsReadOnly)
    Q_PROPERTY(QString BufferPool MEMBER BufferPool)
    Q_PROPERTY(bool IsPartitioned MEMBER IsPartitioned)
    Q_PROPERTY(OracleTypes::TPartitionType PartitionType MEMBER PartitionType)
    Q_PROPERTY(int PartitionCount MEMBER PartitionCount)
    Q_PROPERTY(OracleTypes::TPartitionType PartitionSubType MEMBER PartitionSubType)
    Q_PROPERTY(int PartitionSubCount MEMBER PartitionSubCount)
    Q_PROPERTY(QString PartitionConstraint MEMBER PartitionConstraint)
    Q_PROPERTY(QString PartitionInterval MEMBER PartitionInterval)
    Q_PROPERTY(TBaseList* Partitions READ Partitions)
    Q_PROPERTY(TBaseList* SubpartitionTemplates READ SubpartitionTemplates)
    Q_PROPERTY(TBaseList* PartitionCols READ PartitionCols)
    Q_PROPERTY(TBaseList* SubpartitionCols READ SubpartitionCols)
    Q_PROPERTY(bool Nested MEMBER Nested)
    Q_PROPERTY(QString NestedTable MEMBER NestedTable)
    Q_PROPERTY(QString NestedColumn MEMBER NestedColumn)
    Q_PROPERTY(OracleTypes::TNestType NestedReturnType MEMBER NestedReturnType)
    Q_PROPERTY(QString ExternalName MEMBER ExternalName)
    Q_PROPERTY(QString ExternalDirectory MEMBER ExternalDirectory)
    Q_PROPERTY(QString ExternalAccess MEMBER ExternalAccess)
    Q_PROPERTY(QString ExternalRejectLimit MEMBER ExternalRejectLimit)
    Q_PROPERTY(QStringList ExternalLocations MEMBER ExternalLocations)
    Q_PROPERTY(TBaseList* LogGroups READ LogGroups)
    Q_PROPERTY(bool Hidden MEMBER Hidden)
    Q_PROPERTY(QString MappedTablespace MEMBER MappedTablespace)
    ZELVO_MEMBERS(TOracleTable, TBaseTable, Cluster, ClusterOwner, TypeOwner, TypeName, IOTType, IOTName, PCTFree,
                  PCTUsed, IniTrans, MaxTrans, InitialExtent, NextExtent, MinExtent, MaxExtent, PCTIncrease, Freelists,
                  FreelistGroups, Logging, Degree, Instances, Cache, TableLock, Temporary, Secondary, Duration,
                  RowMovement, Dependencies, Compression, CompressFor, IsReadOnly, BufferPool, IsPartitioned,
                  PartitionType, PartitionCount, PartitionSubType, PartitionSubCount, PartitionConstraint,
                  PartitionInterval, Nested, NestedTable, NestedColumn, NestedReturnType, ExternalName,
                  ExternalDirectory, ExternalAccess, ExternalRejectLimit, Hidden, MappedTablespace)

public:
    TOracleTable();
    ~TOracleTable() override;

    QString Cluster;
    QString ClusterOwner;
    // The object type of an object table.
    QString TypeOwner;
    QString TypeName;
    TIOTType IOTType = itOff;
    // The index-organized table an overflow or mapping table belongs to.
    QString IOTName;
    int PCTFree = 0;
    int PCTUsed = 40;
    int IniTrans = 1;
    int MaxTrans = 255;
    QString InitialExtent;
    QString NextExtent;
    QString MinExtent;
    QString MaxExtent;
    QString PCTIncrease = QStringLiteral("0");
    int Freelists = 1;
    int FreelistGroups = 1;
    bool Logging = false;
    QString Degree;
    QString Instances;
    bool Cache = false;
    bool TableLock = false;
    bool Temporary = false;
    // Created by a domain index.
    bool Secondary = false;
    TTableDuration Duration = tdOff;
    bool RowMovement = false;
    bool Dependencies = false;
    bool Compression = false;
    TCompressFor CompressFor = cfOff;
    bool IsReadOnly = false;
    QString BufferPool = QStringLiteral("DEFAULT");
    QString FlashCache;
    QString CellFlashCache;
    TPartitionType PartitionType = ptNone;
    int PartitionCount = 0;
    TPartitionType PartitionSubType = ptNone;
    int PartitionSubCount = 0;
    // The foreign key of reference partitioning.
    QString PartitionConstraint;
    QString PartitionInterval;
    // The storage table of a nested-table column: the table and column it serves.
    bool Nested = false;
    QString NestedTable;
    QString NestedColumn;
    TNestType NestedReturnType = ntNone;
    // External table access.
    QString ExternalName;
    QString ExternalDirectory;
    QString ExternalAccess;
    QString ExternalRejectLimit;
    QStringList ExternalLocations;
    bool IsPartitioned = false;

    TBaseList* Partitions() const { return FPartitions.get(); }
    TBaseList* SubpartitionTemplates() const { return FSubpartitionTemplates.get(); }
    TBaseList* PartitionCols() const { return FPartitionCols.get(); }
    TBaseList* SubpartitionCols() const { return FSubpartitionCols.get(); }
    TBaseList* LogGroups() const { return FLogGroups.get(); }

    QString NoCompareList() const override;
    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* AFuncMapList) override;
    QString GetDictName(const TBasicObject* AObject) const override;
    QString ScriptClass() const override { return QStringLiteral("TOracleTableScript"); }
    // The indexes alone: Oracle keeps its key constraints apart.
    TBaseList* ReadIndexList() override;
    void SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) override;

    // The first visible column at that position.
    TOracleColumn* GetColByID(int ID) const;
    TOracleConstraint* GetPKCons() const;

private:
    std::unique_ptr<TBaseList> FPartitions;
    std::unique_ptr<TBaseList> FSubpartitionTemplates;
    std::unique_ptr<TBaseList> FPartitionCols;
    std::unique_ptr<TBaseList> FSubpartitionCols;
    std::unique_ptr<TBaseList> FLogGroups;
};

// One key column of a cluster and the table column that maps to it.
class TOracleClusterColumn : public TBasicObject {
    Q_GADGET
    ZELVO_CLASS(TOracleClusterColumn)
    Q_PROPERTY(QString Column MEMBER Column)
    Q_PROPERTY(QString TableOwner MEMBER TableOwner)
    Q_PROPERTY(QString TableName MEMBER TableName)
    Q_PROPERTY(QString TableColumn MEMBER TableColumn)
    ZELVO_MEMBERS(TOracleClusterColumn, TBasicObject, Column, TableOwner, TableName, TableColumn)

public:
    TOracleClusterColumn() = default;

    QString Column;
    QString TableOwner;
    QString TableName;
    QString TableColumn;

    QString DisplayName() const override { return Column; }
    QString Get_SortValue() const override;
};

class TOracleCluster : public TBaseColumnObject {
    Q_GADGET
    ZELVO_CLASS(TOracleCluster)
    Q_PROPERTY(QString FileGroup READ GetFileGroup WRITE SetFileGroup)
    Q_PROPERTY(int PCTFree MEMBER PCTFree)
    Q_PROPERTY(int PCTUsed MEMBER PCTUsed)
    Q_PROPERTY(int KeySize MEMBER KeySize)
    Q_PROPERTY(int IniTrans MEMBER IniTrans)
    Q_PROPERTY(int MaxTrans MEMBER MaxTrans)
    Q_PROPERTY(QString InitialExtent MEMBER InitialExtent)
    Q_PROPERTY(QString NextExtent MEMBER NextExtent)
    Q_PROPERTY(QString MinExtent MEMBER MinExtent)
    Q_PROPERTY(QString MaxExtent MEMBER MaxExtent)
    Q_PROPERTY(QString PCTIncrease MEMBER PCTIncrease)
    Q_PROPERTY(int Freelists MEMBER Freelists)
    Q_PROPERTY(int FreelistGroups MEMBER FreelistGroups)
    Q_PROPERTY(QString Degree MEMBER Degree)
    Q_PROPERTY(bool Cache MEMBER Cache)
    Q_PROPERTY(bool Dependencies MEMBER Dependencies)
    Q_PROPERTY(bool SingleTable MEMBER SingleTable)
    Q_PROPERTY(QString BufferPool MEMBER BufferPool)
    Q_PROPERTY(QString FlashCache MEMBER FlashCache)
    Q_PROPERTY(QString CellFlashCache MEMBER CellFlashCache)
    Q_PROPERTY(bool HashCluster MEMBER HashCluster)
    Q_PROPERTY(int HashKeys MEMBER HashKeys)
    Q_PROPERTY(QString HashExpression MEMBER HashExpression)
    Q_PROPERTY(TBaseList* ClusterColumns READ ClusterColumns)
    ZELVO_MEMBERS(TOracleCluster, TBaseColumnObject, PCTFree, PCTUsed, KeySize, IniTrans, MaxTrans, InitialExtent,
                  NextExtent, MinExtent, MaxExtent, PCTIncrease, Freelists, FreelistGroups, Degree, Cache, Dependencies,
                  SingleTable, BufferPool, FlashCache, CellFlashCache, HashCluster, HashKeys, HashExpression)

public:
    TOracleCluster();
    ~TOracleCluster() override;

    int PCTFree = 10;
    int PCTUsed = 40;
    // SIZE.
    int KeySize = 0;
    int IniTrans = 2;
    int MaxTrans = 255;
    QString InitialExtent;
    QString NextExtent;
    QString MinExtent;
    QString MaxExtent;
    QString PCTIncrease = QStringLiteral("0");
    int Freelists = 1;
    int FreelistGroups = 1;
    QString Degree;
    QString Instances;
    bool Cache = false;
    bool Dependencies = false;
    // A single-table hash cluster.
    bool SingleTable = false;
    QString BufferPool;
    QString FlashCache;
    QString CellFlashCache;
    // A hash cluster rather than an index cluster.
    bool HashCluster = false;
    int HashKeys = 0;
    QString HashExpression;

    TBaseList* ClusterColumns() const { return FClusterColumns.get(); }

    QString GetDictName(const TBasicObject* AObject) const override;

private:
    std::unique_ptr<TBaseList> FClusterColumns;
};
