#pragma once

#include "core/options/base_options.h"

// Which table features a compare leaves out. The base holds every option; each class publishes its choice.
class TBaseTableOptions : public TBaseOptions {
    Q_GADGET
    ZELVO_CLASS(TBaseTableOptions)

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;

    bool PreserveColumnOrder() const { return FPreserveColOrder; }
    void WritePreserveColumnOrder(bool Value) { FPreserveColOrder = Value; }
    bool IgnoreIndexAndConstraintNames() const { return FIgnoreIndexAndConstraintNames; }
    void WriteIgnoreIndexAndConstraintNames(bool Value) { FIgnoreIndexAndConstraintNames = Value; }
    bool IgnoreForeignKeyNames() const { return FIgnoreForeignKeyNames; }
    void WriteIgnoreForeignKeyNames(bool Value) { FIgnoreForeignKeyNames = Value; }

protected:
    bool FPreserveColOrder = false;
    bool FIgnoreIndexAndConstraintNames = false;
    bool FIgnoreForeignKeyNames = false;

    ZELVO_OPTION(TSortColumnsBy, SortColumnsBy, FSortColsBy)
    ZELVO_OPTION(bool, IgnoreCollation, FIgnoreCollation)
    ZELVO_OPTION(bool, IgnoreAllIndexesAndConstraints, FIgnoreAllIndexesAndConstraints)
    ZELVO_OPTION(bool, IgnoreIndexesAndConstraints, FIgnoreIndexesAndConstraints)
    ZELVO_OPTION(bool, IgnoreCheckConstraints, FIgnoreCheckConstraints)
    ZELVO_OPTION(bool, IgnoreForeignKeys, FIgnoreForeignKeys)
    ZELVO_OPTION(bool, IgnoreBindings, FIgnoreBindings)
    ZELVO_OPTION(bool, IgnoreDefaults, FIgnoreDefaults)
    ZELVO_OPTION(bool, IgnoreDefaultNames, FIgnoreDefaultNames)
    ZELVO_OPTION(bool, IgnoreSystemDefaultNames, FIgnoreSystemDefaultNames)
    ZELVO_OPTION(bool, IgnoreFillFactors, FIgnoreFillFactors)
    ZELVO_OPTION(bool, IgnoreWithNOCHECK, FIgnoreWithNoCheck)
    ZELVO_OPTION(bool, IgnoreIdentitySettings, FIgnoreIdentitySettings)
    ZELVO_OPTION(bool, IgnoreDataCompression, FIgnoreDataCompression)
    ZELVO_OPTION(bool, IgnoreChangeTracking, FIgnoreChangeTracking)
    ZELVO_OPTION(bool, IgnoreLockEscalation, FIgnoreLockEscalation)
    ZELVO_OPTION(bool, IgnoreNotForReplication, FIgnoreNotForReplication)
    ZELVO_OPTION(bool, IgnoreReplicationSettings, FIgnoreReplicationSettings)
    ZELVO_OPTION(bool, IgnoreStatistics, FIgnoreStatistics)
    ZELVO_OPTION(bool, IgnoreFileGroups, FIgnoreFileGroups)
    ZELVO_OPTION(bool, IgnoreSTATISTICS__NORECOMPUTE, FIgnoreSTATISTICS__NORECOMPUTE)
    ZELVO_OPTION(bool, IncludeWithValues, FIncludeWithValues)
    ZELVO_OPTION(bool, Ignore_ColumnEncryption, FIgnore_ColumnEncryption)
    ZELVO_OPTION(bool, Allow_Encrypt_Drop, FAllow_Encrypt_Drop)
    ZELVO_OPTION(bool, Ignore_Str_Types, FIgnore_Str_Types)
    ZELVO_OPTION(bool, IgnoreAutoInc, FIgnoreAutoInc)
    ZELVO_OPTION(bool, IgnoreEngine, FIgnoreEngine)
};

class TCustomSQLSvrTableOptions : public TBaseTableOptions {
    Q_GADGET
    ZELVO_CLASS(TCustomSQLSvrTableOptions)

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;

protected:
    // SQL Server features that a compare with another server kind cannot use.
    void IgnoreSQLServerOnlyFeatures();
};

class TSQLSvrTableOptions : public TCustomSQLSvrTableOptions {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrTableOptions)
    Q_PROPERTY(bool PreserveColumnOrder READ PreserveColumnOrder WRITE WritePreserveColumnOrder)
    Q_PROPERTY(OptionTypes::TSortColumnsBy SortColumnsBy READ SortColumnsBy WRITE SetSortColumnsBy)
    Q_PROPERTY(bool IgnoreCollation READ IgnoreCollation WRITE SetIgnoreCollation)
    Q_PROPERTY(
        bool IgnoreAllIndexesAndConstraints READ IgnoreAllIndexesAndConstraints WRITE SetIgnoreAllIndexesAndConstraints)
    Q_PROPERTY(bool IgnoreIndexesAndConstraints READ IgnoreIndexesAndConstraints WRITE SetIgnoreIndexesAndConstraints)
    Q_PROPERTY(
        bool IgnoreIndexAndConstraintNames READ IgnoreIndexAndConstraintNames WRITE WriteIgnoreIndexAndConstraintNames)
    Q_PROPERTY(bool IgnoreCheckConstraints READ IgnoreCheckConstraints WRITE SetIgnoreCheckConstraints)
    Q_PROPERTY(bool IgnoreForeignKeys READ IgnoreForeignKeys WRITE SetIgnoreForeignKeys)
    Q_PROPERTY(bool IgnoreForeignKeyNames READ IgnoreForeignKeyNames WRITE WriteIgnoreForeignKeyNames)
    Q_PROPERTY(bool IgnoreBindings READ IgnoreBindings WRITE SetIgnoreBindings)
    Q_PROPERTY(bool IgnoreDefaults READ IgnoreDefaults WRITE SetIgnoreDefaults)
    Q_PROPERTY(bool IgnoreDefaultNames READ IgnoreDefaultNames WRITE SetIgnoreDefaultNames)
    Q_PROPERTY(bool IgnoreSystemDefaultNames READ IgnoreSystemDefaultNames WRITE SetIgnoreSystemDefaultNames)
    Q_PROPERTY(bool IgnoreFillFactors READ IgnoreFillFactors WRITE SetIgnoreFillFactors)
    Q_PROPERTY(bool IgnoreWithNOCHECK READ IgnoreWithNOCHECK WRITE SetIgnoreWithNOCHECK)
    Q_PROPERTY(bool IgnoreIdentitySettings READ IgnoreIdentitySettings WRITE SetIgnoreIdentitySettings)
    Q_PROPERTY(bool IgnoreDataCompression READ IgnoreDataCompression WRITE SetIgnoreDataCompression)
    Q_PROPERTY(bool IgnoreChangeTracking READ IgnoreChangeTracking WRITE SetIgnoreChangeTracking)
    Q_PROPERTY(bool IgnoreLockEscalation READ IgnoreLockEscalation WRITE SetIgnoreLockEscalation)
    Q_PROPERTY(bool IgnoreNotForReplication READ IgnoreNotForReplication WRITE SetIgnoreNotForReplication)
    Q_PROPERTY(bool IgnoreReplicationSettings READ IgnoreReplicationSettings WRITE SetIgnoreReplicationSettings)
    Q_PROPERTY(bool IgnoreStatistics READ IgnoreStatistics WRITE SetIgnoreStatistics)
    Q_PROPERTY(bool IgnoreFileGroups READ IgnoreFileGroups WRITE SetIgnoreFileGroups)
    Q_PROPERTY(
        bool IgnoreSTATISTICS__NORECOMPUTE READ IgnoreSTATISTICS__NORECOMPUTE WRITE SetIgnoreSTATISTICS__NORECOMPUTE)
    Q_PROPERTY(bool IncludeWithValues READ IncludeWithValues WRITE SetIncludeWithValues)
    Q_PROPERTY(bool Ignore_ColumnEncryption READ Ignore_ColumnEncryption WRITE SetIgnore_ColumnEncryption)
    Q_PROPERTY(bool Allow_Encrypt_Drop READ Allow_Encrypt_Drop WRITE SetAllow_Encrypt_Drop)
    Q_PROPERTY(bool Ignore_Str_Types READ Ignore_Str_Types WRITE SetIgnore_Str_Types)
};

class TSQLSvrTableViewOptions : public TCustomSQLSvrTableOptions {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrTableViewOptions)
    Q_PROPERTY(OptionTypes::TSortColumnsBy SortColumnsBy READ SortColumnsBy WRITE SetSortColumnsBy)
    Q_PROPERTY(bool IgnoreCollation READ IgnoreCollation WRITE SetIgnoreCollation)
    Q_PROPERTY(bool IgnoreDefaults READ IgnoreDefaults WRITE SetIgnoreDefaults)
    Q_PROPERTY(
        bool IgnoreAllIndexesAndConstraints READ IgnoreAllIndexesAndConstraints WRITE SetIgnoreAllIndexesAndConstraints)
    Q_PROPERTY(bool IgnoreIndexesAndConstraints READ IgnoreIndexesAndConstraints WRITE SetIgnoreIndexesAndConstraints)
    Q_PROPERTY(bool IgnoreCheckConstraints READ IgnoreCheckConstraints WRITE SetIgnoreCheckConstraints)
    Q_PROPERTY(bool IgnoreForeignKeys READ IgnoreForeignKeys WRITE SetIgnoreForeignKeys)
    Q_PROPERTY(bool IgnoreBindings READ IgnoreBindings WRITE SetIgnoreBindings)
    Q_PROPERTY(bool IgnoreDefaultNames READ IgnoreDefaultNames WRITE SetIgnoreDefaultNames)
    Q_PROPERTY(bool IgnoreFillFactors READ IgnoreFillFactors WRITE SetIgnoreFillFactors)
    Q_PROPERTY(bool IgnoreDataCompression READ IgnoreDataCompression WRITE SetIgnoreDataCompression)
    Q_PROPERTY(bool IgnoreChangeTracking READ IgnoreChangeTracking WRITE SetIgnoreChangeTracking)
    Q_PROPERTY(bool IgnoreLockEscalation READ IgnoreLockEscalation WRITE SetIgnoreLockEscalation)
    Q_PROPERTY(bool IgnoreNotForReplication READ IgnoreNotForReplication WRITE SetIgnoreNotForReplication)
    Q_PROPERTY(bool IgnoreReplicationSettings READ IgnoreReplicationSettings WRITE SetIgnoreReplicationSettings)
    Q_PROPERTY(bool IgnoreStatistics READ IgnoreStatistics WRITE SetIgnoreStatistics)
    Q_PROPERTY(bool IgnoreFileGroups READ IgnoreFileGroups WRITE SetIgnoreFileGroups)
    Q_PROPERTY(
        bool IgnoreSTATISTICS__NORECOMPUTE READ IgnoreSTATISTICS__NORECOMPUTE WRITE SetIgnoreSTATISTICS__NORECOMPUTE)
};

class TSSMySQLTableOptions : public TCustomSQLSvrTableOptions {
    Q_GADGET
    ZELVO_CLASS(TSSMySQLTableOptions)
    Q_PROPERTY(bool PreserveColumnOrder READ PreserveColumnOrder WRITE WritePreserveColumnOrder)
    Q_PROPERTY(OptionTypes::TSortColumnsBy SortColumnsBy READ SortColumnsBy WRITE SetSortColumnsBy)
    Q_PROPERTY(bool IgnoreCollation READ IgnoreCollation WRITE SetIgnoreCollation)
    Q_PROPERTY(bool IgnoreDefaults READ IgnoreDefaults WRITE SetIgnoreDefaults)
    Q_PROPERTY(
        bool IgnoreAllIndexesAndConstraints READ IgnoreAllIndexesAndConstraints WRITE SetIgnoreAllIndexesAndConstraints)
    Q_PROPERTY(bool IgnoreIndexesAndConstraints READ IgnoreIndexesAndConstraints WRITE SetIgnoreIndexesAndConstraints)
    Q_PROPERTY(
        bool IgnoreIndexAndConstraintNames READ IgnoreIndexAndConstraintNames WRITE WriteIgnoreIndexAndConstraintNames)
    Q_PROPERTY(bool IgnoreCheckConstraints READ IgnoreCheckConstraints WRITE SetIgnoreCheckConstraints)
    Q_PROPERTY(bool IgnoreForeignKeys READ IgnoreForeignKeys WRITE SetIgnoreForeignKeys)
    Q_PROPERTY(bool IgnoreForeignKeyNames READ IgnoreForeignKeyNames WRITE WriteIgnoreForeignKeyNames)
    Q_PROPERTY(bool IgnoreAutoInc READ IgnoreAutoInc WRITE SetIgnoreAutoInc)
    Q_PROPERTY(bool IgnoreEngine READ IgnoreEngine WRITE SetIgnoreEngine)
    Q_PROPERTY(bool IgnoreDefaultNames READ IgnoreDefaultNames WRITE SetIgnoreDefaultNames)
    Q_PROPERTY(bool IgnoreIdentitySettings READ IgnoreIdentitySettings WRITE SetIgnoreIdentitySettings)
    Q_PROPERTY(bool IncludeWithValues READ IncludeWithValues WRITE SetIncludeWithValues)

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
};

class TSSOraTableOptions : public TCustomSQLSvrTableOptions {
    Q_GADGET
    ZELVO_CLASS(TSSOraTableOptions)
    Q_PROPERTY(bool PreserveColumnOrder READ PreserveColumnOrder WRITE WritePreserveColumnOrder)
    Q_PROPERTY(OptionTypes::TSortColumnsBy SortColumnsBy READ SortColumnsBy WRITE SetSortColumnsBy)
    Q_PROPERTY(bool IgnoreCollation READ IgnoreCollation WRITE SetIgnoreCollation)
    Q_PROPERTY(bool IgnoreDefaults READ IgnoreDefaults WRITE SetIgnoreDefaults)
    Q_PROPERTY(bool IgnoreDefaultNames READ IgnoreDefaultNames WRITE SetIgnoreDefaultNames)
    Q_PROPERTY(
        bool IgnoreAllIndexesAndConstraints READ IgnoreAllIndexesAndConstraints WRITE SetIgnoreAllIndexesAndConstraints)
    Q_PROPERTY(bool IgnoreIndexesAndConstraints READ IgnoreIndexesAndConstraints WRITE SetIgnoreIndexesAndConstraints)
    Q_PROPERTY(
        bool IgnoreIndexAndConstraintNames READ IgnoreIndexAndConstraintNames WRITE WriteIgnoreIndexAndConstraintNames)
    Q_PROPERTY(bool IgnoreCheckConstraints READ IgnoreCheckConstraints WRITE SetIgnoreCheckConstraints)
    Q_PROPERTY(bool IgnoreForeignKeys READ IgnoreForeignKeys WRITE SetIgnoreForeignKeys)
    Q_PROPERTY(bool IgnoreForeignKeyNames READ IgnoreForeignKeyNames WRITE WriteIgnoreForeignKeyNames)
    Q_PROPERTY(bool IgnoreDataCompression READ IgnoreDataCompression WRITE SetIgnoreDataCompression)

public:
    void SetDefaultValues() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
};

class TOraSSTableOptions : public TCustomSQLSvrTableOptions {
    Q_GADGET
    ZELVO_CLASS(TOraSSTableOptions)
    Q_PROPERTY(bool PreserveColumnOrder READ PreserveColumnOrder WRITE WritePreserveColumnOrder)
    Q_PROPERTY(OptionTypes::TSortColumnsBy SortColumnsBy READ SortColumnsBy WRITE SetSortColumnsBy)
    Q_PROPERTY(bool IgnoreDefaults READ IgnoreDefaults WRITE SetIgnoreDefaults)
    Q_PROPERTY(bool IgnoreDefaultNames READ IgnoreDefaultNames WRITE SetIgnoreDefaultNames)
    Q_PROPERTY(
        bool IgnoreAllIndexesAndConstraints READ IgnoreAllIndexesAndConstraints WRITE SetIgnoreAllIndexesAndConstraints)
    Q_PROPERTY(bool IgnoreIndexesAndConstraints READ IgnoreIndexesAndConstraints WRITE SetIgnoreIndexesAndConstraints)
    Q_PROPERTY(
        bool IgnoreIndexAndConstraintNames READ IgnoreIndexAndConstraintNames WRITE WriteIgnoreIndexAndConstraintNames)
    Q_PROPERTY(bool IgnoreCheckConstraints READ IgnoreCheckConstraints WRITE SetIgnoreCheckConstraints)
    Q_PROPERTY(bool IgnoreForeignKeys READ IgnoreForeignKeys WRITE SetIgnoreForeignKeys)
    Q_PROPERTY(bool IgnoreForeignKeyNames READ IgnoreForeignKeyNames WRITE WriteIgnoreForeignKeyNames)
    Q_PROPERTY(bool IgnoreDataCompression READ IgnoreDataCompression WRITE SetIgnoreDataCompression)

public:
    void SetDefaultValues() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
};

class TMySQLOraTableOptions : public TCustomSQLSvrTableOptions {
    Q_GADGET
    ZELVO_CLASS(TMySQLOraTableOptions)
    Q_PROPERTY(bool PreserveColumnOrder READ PreserveColumnOrder WRITE WritePreserveColumnOrder)
    Q_PROPERTY(OptionTypes::TSortColumnsBy SortColumnsBy READ SortColumnsBy WRITE SetSortColumnsBy)
    Q_PROPERTY(bool IgnoreCollation READ IgnoreCollation WRITE SetIgnoreCollation)
    Q_PROPERTY(bool IgnoreDefaults READ IgnoreDefaults WRITE SetIgnoreDefaults)
    Q_PROPERTY(bool IgnoreDefaultNames READ IgnoreDefaultNames WRITE SetIgnoreDefaultNames)
    Q_PROPERTY(
        bool IgnoreAllIndexesAndConstraints READ IgnoreAllIndexesAndConstraints WRITE SetIgnoreAllIndexesAndConstraints)
    Q_PROPERTY(bool IgnoreIndexesAndConstraints READ IgnoreIndexesAndConstraints WRITE SetIgnoreIndexesAndConstraints)
    Q_PROPERTY(
        bool IgnoreIndexAndConstraintNames READ IgnoreIndexAndConstraintNames WRITE WriteIgnoreIndexAndConstraintNames)
    Q_PROPERTY(bool IgnoreCheckConstraints READ IgnoreCheckConstraints WRITE SetIgnoreCheckConstraints)
    Q_PROPERTY(bool IgnoreForeignKeys READ IgnoreForeignKeys WRITE SetIgnoreForeignKeys)
    Q_PROPERTY(bool IgnoreForeignKeyNames READ IgnoreForeignKeyNames WRITE WriteIgnoreForeignKeyNames)
    Q_PROPERTY(bool IgnoreDataCompression READ IgnoreDataCompression WRITE SetIgnoreDataCompression)

public:
    void SetDefaultValues() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
};

class TMySQLTableOptions : public TBaseTableOptions {
    Q_GADGET
    ZELVO_CLASS(TMySQLTableOptions)
    Q_PROPERTY(bool PreserveColumnOrder READ PreserveColumnOrder WRITE WritePreserveColumnOrder)
    Q_PROPERTY(OptionTypes::TSortColumnsBy SortColumnsBy READ SortColumnsBy WRITE SetSortColumnsBy)
    Q_PROPERTY(bool IgnoreCollation READ IgnoreCollation WRITE SetIgnoreCollation)
    Q_PROPERTY(bool IgnoreDefaults READ IgnoreDefaults WRITE SetIgnoreDefaults)
    Q_PROPERTY(
        bool IgnoreAllIndexesAndConstraints READ IgnoreAllIndexesAndConstraints WRITE SetIgnoreAllIndexesAndConstraints)
    Q_PROPERTY(bool IgnoreIndexesAndConstraints READ IgnoreIndexesAndConstraints WRITE SetIgnoreIndexesAndConstraints)
    Q_PROPERTY(
        bool IgnoreIndexAndConstraintNames READ IgnoreIndexAndConstraintNames WRITE WriteIgnoreIndexAndConstraintNames)
    Q_PROPERTY(bool IgnoreCheckConstraints READ IgnoreCheckConstraints WRITE SetIgnoreCheckConstraints)
    Q_PROPERTY(bool IgnoreForeignKeys READ IgnoreForeignKeys WRITE SetIgnoreForeignKeys)
    Q_PROPERTY(bool IgnoreForeignKeyNames READ IgnoreForeignKeyNames WRITE WriteIgnoreForeignKeyNames)
    Q_PROPERTY(bool IgnoreAutoInc READ IgnoreAutoInc WRITE SetIgnoreAutoInc)
    Q_PROPERTY(bool IgnoreEngine READ IgnoreEngine WRITE SetIgnoreEngine)

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
};

class TOraMySQLTableOptions : public TBaseTableOptions {
    Q_GADGET
    ZELVO_CLASS(TOraMySQLTableOptions)
    Q_PROPERTY(bool PreserveColumnOrder READ PreserveColumnOrder WRITE WritePreserveColumnOrder)
    Q_PROPERTY(OptionTypes::TSortColumnsBy SortColumnsBy READ SortColumnsBy WRITE SetSortColumnsBy)
    Q_PROPERTY(bool IgnoreCollation READ IgnoreCollation WRITE SetIgnoreCollation)
    Q_PROPERTY(bool IgnoreDefaults READ IgnoreDefaults WRITE SetIgnoreDefaults)
    Q_PROPERTY(
        bool IgnoreAllIndexesAndConstraints READ IgnoreAllIndexesAndConstraints WRITE SetIgnoreAllIndexesAndConstraints)
    Q_PROPERTY(bool IgnoreIndexesAndConstraints READ IgnoreIndexesAndConstraints WRITE SetIgnoreIndexesAndConstraints)
    Q_PROPERTY(
        bool IgnoreIndexAndConstraintNames READ IgnoreIndexAndConstraintNames WRITE WriteIgnoreIndexAndConstraintNames)
    Q_PROPERTY(bool IgnoreCheckConstraints READ IgnoreCheckConstraints WRITE SetIgnoreCheckConstraints)
    Q_PROPERTY(bool IgnoreForeignKeys READ IgnoreForeignKeys WRITE SetIgnoreForeignKeys)
    Q_PROPERTY(bool IgnoreForeignKeyNames READ IgnoreForeignKeyNames WRITE WriteIgnoreForeignKeyNames)
    Q_PROPERTY(bool IgnoreAutoInc READ IgnoreAutoInc WRITE SetIgnoreAutoInc)
    Q_PROPERTY(bool IgnoreEngine READ IgnoreEngine WRITE SetIgnoreEngine)

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
};

class TOraTableOptions : public TBaseTableOptions {
    Q_GADGET
    ZELVO_CLASS(TOraTableOptions)
    Q_PROPERTY(bool PreserveColumnOrder READ PreserveColumnOrder WRITE WritePreserveColumnOrder)
    Q_PROPERTY(OptionTypes::TSortColumnsBy SortColumnsBy READ SortColumnsBy WRITE SetSortColumnsBy)
    Q_PROPERTY(bool IgnoreCollation READ IgnoreCollation WRITE SetIgnoreCollation)
    Q_PROPERTY(bool IgnoreDataCompression READ IgnoreDataCompression WRITE SetIgnoreDataCompression)
    Q_PROPERTY(bool IgnoreDefaults READ IgnoreDefaults WRITE SetIgnoreDefaults)
    Q_PROPERTY(bool IgnoreDefaultNames READ IgnoreDefaultNames WRITE SetIgnoreDefaultNames)
    Q_PROPERTY(
        bool IgnoreAllIndexesAndConstraints READ IgnoreAllIndexesAndConstraints WRITE SetIgnoreAllIndexesAndConstraints)
    Q_PROPERTY(bool IgnoreIndexesAndConstraints READ IgnoreIndexesAndConstraints WRITE SetIgnoreIndexesAndConstraints)
    Q_PROPERTY(
        bool IgnoreIndexAndConstraintNames READ IgnoreIndexAndConstraintNames WRITE WriteIgnoreIndexAndConstraintNames)
    Q_PROPERTY(bool IgnoreCheckConstraints READ IgnoreCheckConstraints WRITE SetIgnoreCheckConstraints)
    Q_PROPERTY(bool IgnoreForeignKeys READ IgnoreForeignKeys WRITE SetIgnoreForeignKeys)
    Q_PROPERTY(bool IgnoreForeignKeyNames READ IgnoreForeignKeyNames WRITE WriteIgnoreForeignKeyNames)

public:
    void SetDefaultValues() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
};

class TOraTableViewOptions : public TOraTableOptions {
    Q_GADGET
    ZELVO_CLASS(TOraTableViewOptions)
};
