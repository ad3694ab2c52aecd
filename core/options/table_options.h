#pragma once

#include "core/options/base_options.h"

// The table options: name (published and stored), type, built-in default. Classes below change defaults in their
// SetDefaultValues.
#define ZELVO_TABLE_OPTIONS(X)                                                                                         \
    X(bool, PreserveColumnOrder, false)                                                                                \
    X(TSortColumnsBy, SortColumnsBy, scColumnPos)                                                                      \
    X(bool, IgnoreCollation, false)                                                                                    \
    X(bool, IgnoreAllIndexesAndConstraints, false)                                                                     \
    X(bool, IgnoreIndexesAndConstraints, false)                                                                        \
    X(bool, IgnoreIndexAndConstraintNames, false)                                                                      \
    X(bool, IgnoreCheckConstraints, false)                                                                             \
    X(bool, IgnoreForeignKeys, false)                                                                                  \
    X(bool, IgnoreForeignKeyNames, false)                                                                              \
    X(bool, IgnoreBindings, false)                                                                                     \
    X(bool, IgnoreDefaults, false)                                                                                     \
    X(bool, IgnoreDefaultNames, false)                                                                                 \
    X(bool, IgnoreSystemDefaultNames, false)                                                                           \
    X(bool, IgnoreFillFactors, false)                                                                                  \
    X(bool, IgnoreWithNOCHECK, false)                                                                                  \
    X(bool, IgnoreIdentitySettings, false)                                                                             \
    X(bool, IgnoreDataCompression, false)                                                                              \
    X(bool, IgnoreChangeTracking, false)                                                                               \
    X(bool, IgnoreLockEscalation, false)                                                                               \
    X(bool, IgnoreNotForReplication, false)                                                                            \
    X(bool, IgnoreReplicationSettings, false)                                                                          \
    X(bool, IgnoreStatistics, false)                                                                                   \
    X(bool, IgnoreFileGroups, false)                                                                                   \
    X(bool, IgnoreSTATISTICS__NORECOMPUTE, false)                                                                      \
    X(bool, IncludeWithValues, false)                                                                                  \
    X(bool, Ignore_ColumnEncryption, false)                                                                            \
    X(bool, Allow_Encrypt_Drop, false)                                                                                 \
    X(bool, Ignore_Str_Types, false)                                                                                   \
    X(bool, IgnoreAutoInc, false)                                                                                      \
    X(bool, IgnoreEngine, false)

// The runs of table options that several classes publish in the same order.
#define ZELVO_PUBLISH_SORT_COLUMNS_BY                                                                                  \
    Q_PROPERTY(OptionTypes::TSortColumnsBy SortColumnsBy READ SortColumnsBy WRITE SetSortColumnsBy)
#define ZELVO_PUBLISH_KEY_OPTIONS                                                                                      \
    ZELVO_PUBLISH_BOOLS(IgnoreAllIndexesAndConstraints, IgnoreIndexesAndConstraints, IgnoreIndexAndConstraintNames,    \
                        IgnoreCheckConstraints, IgnoreForeignKeys, IgnoreForeignKeyNames)
#define ZELVO_PUBLISH_SQLSERVER_STORAGE_OPTIONS                                                                        \
    ZELVO_PUBLISH_BOOLS(IgnoreDataCompression, IgnoreChangeTracking, IgnoreLockEscalation, IgnoreNotForReplication,    \
                        IgnoreReplicationSettings, IgnoreStatistics, IgnoreFileGroups, IgnoreSTATISTICS__NORECOMPUTE)

// Which table features a compare leaves out. The base holds every option; each class publishes its choice.
class TBaseTableOptions : public TBaseOptions {
    Q_GADGET
    ZELVO_CLASS(TBaseTableOptions)

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;

    ZELVO_TABLE_OPTIONS(ZELVO_DECLARE_OPTION)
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
    ZELVO_PUBLISH_BOOLS(PreserveColumnOrder)
    ZELVO_PUBLISH_SORT_COLUMNS_BY
    ZELVO_PUBLISH_BOOLS(IgnoreCollation)
    ZELVO_PUBLISH_KEY_OPTIONS
    ZELVO_PUBLISH_BOOLS(IgnoreBindings, IgnoreDefaults, IgnoreDefaultNames, IgnoreSystemDefaultNames, IgnoreFillFactors,
                        IgnoreWithNOCHECK, IgnoreIdentitySettings)
    ZELVO_PUBLISH_SQLSERVER_STORAGE_OPTIONS
    ZELVO_PUBLISH_BOOLS(IncludeWithValues, Ignore_ColumnEncryption, Allow_Encrypt_Drop, Ignore_Str_Types)
};

class TSQLSvrTableViewOptions : public TCustomSQLSvrTableOptions {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrTableViewOptions)
    ZELVO_PUBLISH_SORT_COLUMNS_BY
    ZELVO_PUBLISH_BOOLS(IgnoreCollation, IgnoreDefaults, IgnoreAllIndexesAndConstraints, IgnoreIndexesAndConstraints,
                        IgnoreCheckConstraints, IgnoreForeignKeys, IgnoreBindings, IgnoreDefaultNames,
                        IgnoreFillFactors)
    ZELVO_PUBLISH_SQLSERVER_STORAGE_OPTIONS
};

class TSSMySQLTableOptions : public TCustomSQLSvrTableOptions {
    Q_GADGET
    ZELVO_CLASS(TSSMySQLTableOptions)
    ZELVO_PUBLISH_BOOLS(PreserveColumnOrder)
    ZELVO_PUBLISH_SORT_COLUMNS_BY
    ZELVO_PUBLISH_BOOLS(IgnoreCollation, IgnoreDefaults)
    ZELVO_PUBLISH_KEY_OPTIONS
    ZELVO_PUBLISH_BOOLS(IgnoreAutoInc, IgnoreEngine, IgnoreDefaultNames, IgnoreIdentitySettings, IncludeWithValues)

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
};

// The table options a compare of SQL Server with Oracle or of MySQL with Oracle publishes.
#define ZELVO_PUBLISH_TO_ORACLE_TABLE_OPTIONS                                                                          \
    ZELVO_PUBLISH_BOOLS(PreserveColumnOrder)                                                                           \
    ZELVO_PUBLISH_SORT_COLUMNS_BY                                                                                      \
    ZELVO_PUBLISH_BOOLS(IgnoreCollation, IgnoreDefaults, IgnoreDefaultNames)                                           \
    ZELVO_PUBLISH_KEY_OPTIONS                                                                                          \
    ZELVO_PUBLISH_BOOLS(IgnoreDataCompression)

class TSSOraTableOptions : public TCustomSQLSvrTableOptions {
    Q_GADGET
    ZELVO_CLASS(TSSOraTableOptions)
    ZELVO_PUBLISH_TO_ORACLE_TABLE_OPTIONS

public:
    void SetDefaultValues() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
};

class TOraSSTableOptions : public TCustomSQLSvrTableOptions {
    Q_GADGET
    ZELVO_CLASS(TOraSSTableOptions)
    ZELVO_PUBLISH_BOOLS(PreserveColumnOrder)
    ZELVO_PUBLISH_SORT_COLUMNS_BY
    ZELVO_PUBLISH_BOOLS(IgnoreDefaults, IgnoreDefaultNames)
    ZELVO_PUBLISH_KEY_OPTIONS
    ZELVO_PUBLISH_BOOLS(IgnoreDataCompression)

public:
    void SetDefaultValues() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
};

class TMySQLOraTableOptions : public TCustomSQLSvrTableOptions {
    Q_GADGET
    ZELVO_CLASS(TMySQLOraTableOptions)
    ZELVO_PUBLISH_TO_ORACLE_TABLE_OPTIONS

public:
    void SetDefaultValues() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
};

// The table options of a MySQL compare and of an Oracle to MySQL compare.
#define ZELVO_PUBLISH_MYSQL_TABLE_OPTIONS                                                                              \
    ZELVO_PUBLISH_BOOLS(PreserveColumnOrder)                                                                           \
    ZELVO_PUBLISH_SORT_COLUMNS_BY                                                                                      \
    ZELVO_PUBLISH_BOOLS(IgnoreCollation, IgnoreDefaults)                                                               \
    ZELVO_PUBLISH_KEY_OPTIONS                                                                                          \
    ZELVO_PUBLISH_BOOLS(IgnoreAutoInc, IgnoreEngine)

class TMySQLTableOptions : public TBaseTableOptions {
    Q_GADGET
    ZELVO_CLASS(TMySQLTableOptions)
    ZELVO_PUBLISH_MYSQL_TABLE_OPTIONS

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
};

class TOraMySQLTableOptions : public TBaseTableOptions {
    Q_GADGET
    ZELVO_CLASS(TOraMySQLTableOptions)
    ZELVO_PUBLISH_MYSQL_TABLE_OPTIONS

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
};

class TOraTableOptions : public TBaseTableOptions {
    Q_GADGET
    ZELVO_CLASS(TOraTableOptions)
    ZELVO_PUBLISH_BOOLS(PreserveColumnOrder)
    ZELVO_PUBLISH_SORT_COLUMNS_BY
    ZELVO_PUBLISH_BOOLS(IgnoreCollation, IgnoreDataCompression, IgnoreDefaults, IgnoreDefaultNames)
    ZELVO_PUBLISH_KEY_OPTIONS

public:
    void SetDefaultValues() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
};

class TOraTableViewOptions : public TOraTableOptions {
    Q_GADGET
    ZELVO_CLASS(TOraTableViewOptions)
};
