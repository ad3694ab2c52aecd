/*
 * Declares the options for writing the data synchronisation script, on top of the general script
 * options. The base class holds the storage that the platforms share, and a platform class
 * publishes the properties that apply to it. TOptions creates one of the platform classes for a
 * data compare kind and can copy some of the values to its script options.
 */
#pragma once

#include "core/options/script_options.h"

// How the data synchronisation script is written.
class TBaseDataScriptOptions : public TBaseScriptOptions {
    // Some properties published here, such as AddHeaderComments and Comments, have no ZELVO_OPTION
    // in this class: their accessors are inherited from the script options.
    Q_GADGET
    ZELVO_CLASS(TBaseDataScriptOptions)
    Q_PROPERTY(bool AddHeaderComments READ AddHeaderComments WRITE SetAddHeaderComments)
    Q_PROPERTY(QString Comments READ Comments WRITE SetComments)
    Q_PROPERTY(bool DisableForeignKeys READ DisableForeignKeys WRITE SetDisableForeignKeys)
    Q_PROPERTY(
        bool DisableIndexes_andConstraints READ DisableIndexes_andConstraints WRITE SetDisableIndexes_andConstraints)
    Q_PROPERTY(bool DisableTriggers READ DisableTriggers WRITE SetDisableTriggers)
    Q_PROPERTY(bool Keep_CR_or_LF READ Keep_CR_or_LF WRITE SetKeep_CR_or_LF)
    Q_PROPERTY(bool Default_AutoDelete READ Default_AutoDelete WRITE SetDefault_AutoDelete)

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;

    // AddTransactions_toScript has its accessors here but no property in this class. It becomes
    // visible to property-based code only in the platform classes that publish it, SQL Server and
    // MySQL.
    ZELVO_OPTION(bool, DisableForeignKeys, FDisableForeignKeys)
    ZELVO_OPTION(bool, DisableIndexes_andConstraints, FDisableIndexes_andConstraints)
    ZELVO_OPTION(bool, DisableTriggers, FDisableTriggers)
    ZELVO_OPTION(bool, Keep_CR_or_LF, FKeepCRorLF)
    ZELVO_OPTION(bool, AddTransactions_toScript, FAddTransactions_toScript)
    ZELVO_OPTION(bool, Default_AutoDelete, FDefault_AutoDelete)
};

// Publishes the transaction options: the switch comes from the base data script class, and
// TransactionIsolation from further up.
class TSQLSvrDataScriptOptions : public TBaseDataScriptOptions {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrDataScriptOptions)
    Q_PROPERTY(bool AddUseDatabase_toScript READ AddUseDatabase_toScript WRITE SetAddUseDatabase_toScript)
    Q_PROPERTY(bool AddTransactions_toScript READ AddTransactions_toScript WRITE SetAddTransactions_toScript)
    Q_PROPERTY(int TransactionIsolation READ TransactionIsolation WRITE SetTransactionIsolation)
    Q_PROPERTY(bool DisableDataDDLTriggers READ DisableDataDDLTriggers WRITE SetDisableDataDDLTriggers)

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;

    // Just the two options that this class adds; the accessors for the other two properties are
    // inherited.
    ZELVO_OPTION(bool, AddUseDatabase_toScript, FAddUseDatabase_toScript)
    ZELVO_OPTION(bool, DisableDataDDLTriggers, FDisableDataDDLTriggers)
};

// Publishes the transaction switch without an isolation level.
class TMySQLDataScriptOptions : public TBaseDataScriptOptions {
    Q_GADGET
    ZELVO_CLASS(TMySQLDataScriptOptions)
    Q_PROPERTY(bool AddTransactions_toScript READ AddTransactions_toScript WRITE SetAddTransactions_toScript)

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;

    // Available to code through its accessors but not published as a property, unlike the option
    // of the same name for SQL Server.
    ZELVO_OPTION(bool, DisableDataDDLTriggers, FDisableDataDDLTriggers)
};

// Adds no option and does not publish AddTransactions_toScript, so property-based code does not
// see that switch for Oracle. The class of its own still gives TOptions a distinct type to create.
class TOraDataScriptOptions : public TBaseDataScriptOptions {
    Q_GADGET
    ZELVO_CLASS(TOraDataScriptOptions)
};
