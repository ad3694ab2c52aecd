#pragma once

#include <memory>

#include "core/model/base_table.h"
#include "schema/sqlserver/sqlserver_base.h"

// A SQL Server table per server level; its child lists create items of the same level.
class TSQLTable : public TBaseTable {
    Q_GADGET
    ZELVO_CLASS(TSQLTable)
    Q_PROPERTY(TBaseList* Constraints READ ReadConstraintList)
    Q_PROPERTY(TBaseList* CheckConstraints READ ReadCheckConstraintList)
    Q_PROPERTY(TBaseList* ForeignKeys READ ReadForeignKeyList)
    Q_PROPERTY(TBaseList* Permissions READ ReadPermissionList)
    Q_PROPERTY(TBaseList* Triggers READ ReadTriggerList)

public:
    TSQLTable();

    bool FChangesTrackColumn = false;
    QString FFilestream;
    bool FChangesTrack = false;
    QString FPartitionCol;
    std::unique_ptr<TBaseList> FPartitions;
    TLockEscalation FLockEscalation = leTable;

    TBaseList* ReadConstraintList() const { return Constraints(); }
    TBaseList* ReadCheckConstraintList() const { return CheckConstraints(); }
    TBaseList* ReadForeignKeyList() const { return ForeignKeys(); }
    TBaseList* ReadPermissionList() const { return Permissions(); }
    TBaseList* ReadTriggerList() const { return Triggers(); }
    TBaseList* ReadPropertyList() const { return Properties(); }
    TBaseList* ReadFullTextIndexList() const { return FullTextIndexes(); }
    TBaseList* ReadPartitions() const { return FPartitions.get(); }

    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* FuncMapList) override;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrTableScript"); }
    void SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) override;
    virtual QString FindUniqIdentInCols() const;

    bool HasFullTextIndex() const;
    bool HasSparseCols() const;
    QString FindPKName() const;
    void CheckObjConversion(TPersistent*, TPersistent*) {}
};

class TSQL2000Table : public TSQLTable {
    Q_GADGET
    ZELVO_CLASS(TSQL2000Table)
    Q_PROPERTY(TBaseList* Properties READ ReadPropertyList)
    Q_PROPERTY(QString FileGroup READ GetFileGroup WRITE SetFileGroup)
    Q_PROPERTY(QString TextFileGroup READ GetTextFileGroup WRITE SetTextFileGroup)

public:
    TSQL2000Table();
    QString NoCompareList() const override;
    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* FuncMapList) override;
};

class TSQL2005Table : public TSQLTable {
    Q_GADGET
    ZELVO_CLASS(TSQL2005Table)
    Q_PROPERTY(QString PartitionCol MEMBER FPartitionCol)
    Q_PROPERTY(TBaseList* FullTextIndexes READ ReadFullTextIndexList)
    Q_PROPERTY(TBaseList* Properties READ ReadPropertyList)
    Q_PROPERTY(QString FileGroup READ GetFileGroup WRITE SetFileGroup)
    Q_PROPERTY(QString TextFileGroup READ GetTextFileGroup WRITE SetTextFileGroup)

public:
    TSQL2005Table();
    QString ScriptClass() const override { return QStringLiteral("TSQLSvr2005TableScript"); }
    bool CanHaveTextImage() const;
};

class TSQLAzureTable : public TSQLTable {
    Q_GADGET
    ZELVO_CLASS(TSQLAzureTable)

public:
    TSQLAzureTable();
    QString ScriptClass() const override { return QStringLiteral("TSQLSvr2005TableScript"); }
};

class TSQL2008Table : public TSQL2005Table {
    Q_GADGET
    ZELVO_CLASS(TSQL2008Table)
    Q_PROPERTY(QString Filestream MEMBER FFilestream)
    Q_PROPERTY(SQLServerTypes::TLockEscalation LockEscalation MEMBER FLockEscalation)
    Q_PROPERTY(TBaseList* Partitions READ ReadPartitions)
    Q_PROPERTY(bool ChangesTrack MEMBER FChangesTrack)
    Q_PROPERTY(bool ChangesTrackColumn MEMBER FChangesTrackColumn)

public:
    TSQL2008Table();

    QString FDuraDesc;
    int FDurability = 0;
    bool FIsMemoryOpt = false;
    int FMigrationDir = 0;
    bool FMigrationState = false;
    QString FRDTableName;
    int FPeriodType = 0;
    QString FHistoryTableName;
    QString FPerColumnStart;
    int FTemporalType = 0;
    bool FIsExternal = false;
    QString FHistoryTableOwner;
    QString FPeriodName;
    bool FIs_RDA_Enabled = false;
    QString FPerColumnEnd;
    QString FFilterPredicate;
    int FPerColStart = -1;
    int FHistoryTable_ID = 0;
    int FPerColEnd = -1;

    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* FuncMapList) override;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvr2008TableScript"); }
    void SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) override;
    bool HasFileStream() const;
    QString GetPeriodCol(bool IsEnd) const;

protected:
    void SetAzure12Stores();
};

class TSQLFileTable : public TSQL2008Table {
    Q_GADGET
    ZELVO_CLASS(TSQLFileTable)
    Q_PROPERTY(bool IsEnabled MEMBER FIsEnabled)
    Q_PROPERTY(QString Directory MEMBER FDirectory)
    Q_PROPERTY(QString FTCollation MEMBER FFTCollation)
    Q_PROPERTY(QString PrimaryKey MEMBER FPrimaryKey)
    Q_PROPERTY(QString StreamIDConstraintName MEMBER FStreamIDConstraintName)
    Q_PROPERTY(QString FullPathConstraintName MEMBER FFullPathConstraintName)

public:
    TSQLFileTable();

    QString FStreamIDConstraintName;
    QString FDirectory;
    QString FPrimaryKey;
    QString FFullPathConstraintName;
    bool FIsEnabled = true;
    QString FFTCollation;

    QString ScriptClass() const override { return QStringLiteral("TSQLSvrFileTableScript"); }
};

class TSQL2012Table : public TSQL2008Table {
    Q_GADGET
    ZELVO_CLASS(TSQL2012Table)

public:
    TSQL2012Table();
    QString ScriptClass() const override { return QStringLiteral("TSQLSvr2012TableScript"); }
};

class TSQL2014Table : public TSQL2012Table {
    Q_GADGET
    ZELVO_CLASS(TSQL2014Table)
    Q_PROPERTY(bool IsMemoryOpt MEMBER FIsMemoryOpt)
    Q_PROPERTY(int Durability MEMBER FDurability)
    Q_PROPERTY(QString DuraDesc MEMBER FDuraDesc)

public:
    TSQL2014Table();
    QString NoCompareList() const override;
};

class TSQL2016Table : public TSQL2014Table {
    Q_GADGET
    ZELVO_CLASS(TSQL2016Table)
    Q_PROPERTY(int TemporalType MEMBER FTemporalType)
    Q_PROPERTY(QString HistoryTableName MEMBER FHistoryTableName)
    Q_PROPERTY(QString HistoryTableOwner MEMBER FHistoryTableOwner)
    Q_PROPERTY(bool Is_RDA_Enabled MEMBER FIs_RDA_Enabled)
    Q_PROPERTY(bool IsExternal MEMBER FIsExternal)
    Q_PROPERTY(QString RDTableName MEMBER FRDTableName)
    Q_PROPERTY(QString FilterPredicate MEMBER FFilterPredicate)
    Q_PROPERTY(int MigrationDir MEMBER FMigrationDir)
    Q_PROPERTY(bool MigrationState MEMBER FMigrationState)
    Q_PROPERTY(QString PeriodName MEMBER FPeriodName)
    Q_PROPERTY(int PeriodType MEMBER FPeriodType)
    Q_PROPERTY(QString PerColumnStart MEMBER FPerColumnStart)
    Q_PROPERTY(QString PerColumnEnd MEMBER FPerColumnEnd)

public:
    TSQL2016Table();
    QString NoCompareList() const override;
};

class TSQLAzure12Table : public TSQL2008Table {
    Q_GADGET
    ZELVO_CLASS(TSQLAzure12Table)
    Q_PROPERTY(int TemporalType MEMBER FTemporalType)
    Q_PROPERTY(QString HistoryTableName MEMBER FHistoryTableName)
    Q_PROPERTY(QString HistoryTableOwner MEMBER FHistoryTableOwner)
    Q_PROPERTY(QString FilterPredicate MEMBER FFilterPredicate)
    Q_PROPERTY(int MigrationDir MEMBER FMigrationDir)
    Q_PROPERTY(bool MigrationState MEMBER FMigrationState)
    Q_PROPERTY(QString PeriodName MEMBER FPeriodName)
    Q_PROPERTY(int PeriodType MEMBER FPeriodType)
    Q_PROPERTY(QString PerColumnStart MEMBER FPerColumnStart)
    Q_PROPERTY(QString PerColumnEnd MEMBER FPerColumnEnd)

public:
    TSQLAzure12Table();
};

class TSQLAzure12MTable : public TSQL2008Table {
    Q_GADGET
    ZELVO_CLASS(TSQLAzure12MTable)
    Q_PROPERTY(bool IsMemoryOpt MEMBER FIsMemoryOpt)
    Q_PROPERTY(int Durability MEMBER FDurability)
    Q_PROPERTY(QString DuraDesc MEMBER FDuraDesc)
    Q_PROPERTY(int TemporalType MEMBER FTemporalType)
    Q_PROPERTY(QString HistoryTableName MEMBER FHistoryTableName)
    Q_PROPERTY(QString HistoryTableOwner MEMBER FHistoryTableOwner)
    Q_PROPERTY(QString FilterPredicate MEMBER FFilterPredicate)
    Q_PROPERTY(int MigrationDir MEMBER FMigrationDir)
    Q_PROPERTY(bool MigrationState MEMBER FMigrationState)
    Q_PROPERTY(QString PeriodName MEMBER FPeriodName)
    Q_PROPERTY(int PeriodType MEMBER FPeriodType)
    Q_PROPERTY(QString PerColumnStart MEMBER FPerColumnStart)
    Q_PROPERTY(QString PerColumnEnd MEMBER FPerColumnEnd)

public:
    TSQLAzure12MTable();
    QString ScriptClass() const override { return QStringLiteral("TSQLSvr2012TableScript"); }
};

// The table part of a user-defined table type; compared only through its type.
class TUDTTable : public TSQL2005Table {
    Q_GADGET
    ZELVO_CLASS(TUDTTable)
    Q_PROPERTY(bool IsMemoryOpt MEMBER FIsMemoryOpt)

public:
    TUDTTable();
    bool FIsMemoryOpt = false;
    QString NoCompareList() const override;
};
