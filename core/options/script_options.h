/*
 * Declares the options of a synchronisation script, from shared values at the top down to classes
 * for single kinds of option set. The two upper classes hold the fields and their accessors, while
 * the classes below mainly choose which of them become Qt properties. TOptions keeps its script
 * options as a pointer to TScriptOptions, so its users can read any option declared here without a
 * cast, even one the actual class does not publish. Code that walks the properties finds just the
 * published ones.
 */
#pragma once

#include "core/options/base_options.h"

// Options shared by the schema and the data synchronisation scripts.
class TBaseScriptOptions : public TBaseOptions {
    // Q_GADGET gives the class a static meta-object without making it a QObject, so properties can
    // be read and written by name. A gadget has no signals, so whoever displays a value has to
    // read it again after a change.
    Q_GADGET
    ZELVO_CLASS(TBaseScriptOptions)
    Q_PROPERTY(bool AddComments READ AddComments WRITE SetAddComments)
    Q_PROPERTY(int IndentSpaces READ IndentSpaces WRITE SetIndentSpaces)
    Q_PROPERTY(int LogScriptErrors READ LogScriptErrors WRITE SetLogScriptErrors)
    Q_PROPERTY(int StopOnErrors READ StopOnErrors WRITE SetStopOnErrors)
    Q_PROPERTY(QString PreScript READ PreScript WRITE SetPreScript)
    Q_PROPERTY(QString PostScript READ PostScript WRITE SetPostScript)

public:
    // Virtual from the base class on, so resetting an option set through a base pointer reaches
    // the override of the actual class.
    void SetDefaultValues() override;
    void LoadDefaults() override;
    QString GetOptionsList(const QString& PropName) const override;

    // The accessors named in the Q_PROPERTY lines come from lines like these. Some options, such
    // as SingleTransaction, are stored here but published further down. A new option needs its
    // line here or in TScriptOptions, and a Q_PROPERTY in each class that is to expose it.
    ZELVO_OPTION(bool, AddComments, FAddComments)
    ZELVO_OPTION(bool, AddHeaderComments, FAddHeaderComments)
    ZELVO_OPTION(bool, DropAndRecreateObjects, FDropAndRecreateObjects)
    ZELVO_OPTION(bool, DropAndRecreateTables, FDropAndRecreateTables)
    ZELVO_TEXT_OPTION(Comments, FComments)
    ZELVO_OPTION(int, IndentSpaces, FIndentSpaces)
    ZELVO_OPTION(bool, AllowAutoMap, FAllowAutoMap)
    ZELVO_OPTION(bool, SingleTransaction, FSingleTransaction)
    ZELVO_OPTION(int, LogScriptErrors, FLogScriptErrors)
    ZELVO_OPTION(bool, AutoMapTablespaces, FAutoMapTablespaces)
    ZELVO_TEXT_OPTION(PostScript, FPostScript)
    ZELVO_TEXT_OPTION(PreScript, FPreScript)
    ZELVO_OPTION(int, TransactionIsolation, FTransactionIsolation)
};

// The schema synchronisation script.
class TScriptOptions : public TBaseScriptOptions {
    // The five properties below publish fields that TBaseScriptOptions stores. Another class
    // derived directly from TBaseScriptOptions has the same accessors but not these properties.
    Q_GADGET
    ZELVO_CLASS(TScriptOptions)
    Q_PROPERTY(bool AddHeaderComments READ AddHeaderComments WRITE SetAddHeaderComments)
    Q_PROPERTY(bool AllowAutoMap READ AllowAutoMap WRITE SetAllowAutoMap)
    Q_PROPERTY(QString Comments READ Comments WRITE SetComments)
    Q_PROPERTY(bool DropAndRecreateTables READ DropAndRecreateTables WRITE SetDropAndRecreateTables)
    Q_PROPERTY(bool DropAndRecreateObjects READ DropAndRecreateObjects WRITE SetDropAndRecreateObjects)

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;

    // TScriptOptions itself publishes none of these. Classes below publish some, such as
    // UseTransactions; others, such as ShowHints, are reached through their accessors. Mind the
    // three names that already begin with Set: SetEchoOn() is the getter of FEchoOn, and
    // SetSetEchoOn(true) is what changes it.
    ZELVO_OPTION(bool, IncludeTriggerinTable, FIncludeTriggerinTable)
    ZELVO_OPTION(int, GenScriptAs, FGenScriptAs)
    ZELVO_OPTION(bool, GenerateInlineConstraints, FGenerateInlineConstraints)
    ZELVO_OPTION(bool, ShowHints, FShowHints)
    ZELVO_OPTION(bool, DisableDDLTriggers, FDisableDDLTriggers)
    ZELVO_OPTION(bool, UseDefaultEngine, FUseDefaultEngine)
    ZELVO_OPTION(bool, ForceLowercase, FForceLowercase)
    ZELVO_OPTION(bool, AddUseInSchema, FAddUseInSchema)
    ZELVO_OPTION(bool, UseTransactions, FUseTransactions)
    ZELVO_OPTION(bool, ShowBrackets, FShowBrackets)
    ZELVO_OPTION(bool, AddSemi, FAddSemi)
    ZELVO_OPTION(bool, AddExistsDrops, FAddExistsDrops)
    ZELVO_OPTION(bool, ShowExtended, FShowExtended)
    ZELVO_OPTION(bool, ShowProperties, FShowProperties)
    ZELVO_OPTION(bool, AddNotExistCheck, FAddNotExistCheck)
    ZELVO_OPTION(bool, AddSlash, FAddSlash)
    ZELVO_OPTION(bool, SetEchoOn, FEchoOn)
    ZELVO_OPTION(bool, SetBlankLines, FBlankLines)
    ZELVO_OPTION(bool, SetDefine, FDefine)
    ZELVO_OPTION(bool, AddGO, FAddGO)
    ZELVO_OPTION(bool, ScriptColumnsIndividually, FScriptColumnsIndividually)
    ZELVO_OPTION(bool, ForceTrustedAssemblies, FForceTrustedAssemblies)
};

// Adds no storage: each property reads and writes a field inherited from the two upper classes, so
// a value set by property name is the one seen through a TScriptOptions pointer.
class TSQLSvrScriptOptions : public TScriptOptions {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrScriptOptions)
    Q_PROPERTY(bool AddGo READ AddGO WRITE SetAddGO)
    Q_PROPERTY(bool AddUseInSchema READ AddUseInSchema WRITE SetAddUseInSchema)
    Q_PROPERTY(bool DisableDDLTriggers READ DisableDDLTriggers WRITE SetDisableDDLTriggers)
    Q_PROPERTY(int TransactionIsolation READ TransactionIsolation WRITE SetTransactionIsolation)
    Q_PROPERTY(bool UseTransactions READ UseTransactions WRITE SetUseTransactions)
    Q_PROPERTY(bool SingleTransaction READ SingleTransaction WRITE SetSingleTransaction)
    Q_PROPERTY(bool AddNotExistCheck READ AddNotExistCheck WRITE SetAddNotExistCheck)
    Q_PROPERTY(bool ScriptColumnsIndividually READ ScriptColumnsIndividually WRITE SetScriptColumnsIndividually)
    Q_PROPERTY(bool ForceTrustedAssemblies READ ForceTrustedAssemblies WRITE SetForceTrustedAssemblies)

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;
};

// Overrides the default values but not LoadDefaults, which therefore stays that of TScriptOptions,
// unlike in TSQLSvrScriptOptions.
class TOraSSScriptOptions : public TScriptOptions {
    Q_GADGET
    ZELVO_CLASS(TOraSSScriptOptions)
    Q_PROPERTY(bool AddUseInSchema READ AddUseInSchema WRITE SetAddUseInSchema)
    Q_PROPERTY(bool DisableDDLTriggers READ DisableDDLTriggers WRITE SetDisableDDLTriggers)
    Q_PROPERTY(int TransactionIsolation READ TransactionIsolation WRITE SetTransactionIsolation)
    Q_PROPERTY(bool UseTransactions READ UseTransactions WRITE SetUseTransactions)
    Q_PROPERTY(bool SingleTransaction READ SingleTransaction WRITE SetSingleTransaction)
    Q_PROPERTY(bool AddNotExistCheck READ AddNotExistCheck WRITE SetAddNotExistCheck)

public:
    void SetDefaultValues() override;
};

class TMySQLScriptOptions : public TScriptOptions {
    Q_GADGET
    ZELVO_CLASS(TMySQLScriptOptions)
    Q_PROPERTY(bool AddUseInSchema READ AddUseInSchema WRITE SetAddUseInSchema)
    Q_PROPERTY(bool ForceLowercase READ ForceLowercase WRITE SetForceLowercase)
    Q_PROPERTY(bool UseDefaultEngine READ UseDefaultEngine WRITE SetUseDefaultEngine)

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;
};

// Publishes the same three options as TMySQLScriptOptions but is its sibling, not its subclass. It
// has no overrides, so changing the defaults there has no effect here.
class TSSMySQLScriptOptions : public TScriptOptions {
    Q_GADGET
    ZELVO_CLASS(TSSMySQLScriptOptions)
    Q_PROPERTY(bool AddUseInSchema READ AddUseInSchema WRITE SetAddUseInSchema)
    Q_PROPERTY(bool ForceLowercase READ ForceLowercase WRITE SetForceLowercase)
    Q_PROPERTY(bool UseDefaultEngine READ UseDefaultEngine WRITE SetUseDefaultEngine)
};

class TOraScriptOptions : public TScriptOptions {
    Q_GADGET
    ZELVO_CLASS(TOraScriptOptions)
    Q_PROPERTY(bool AutoMapTablespaces READ AutoMapTablespaces WRITE SetAutoMapTablespaces)
    Q_PROPERTY(bool AddSlash READ AddSlash WRITE SetAddSlash)
    Q_PROPERTY(bool SetDefine READ SetDefine WRITE SetSetDefine)
    Q_PROPERTY(bool SetEchoOn READ SetEchoOn WRITE SetSetEchoOn)
    Q_PROPERTY(bool SetBlankLines READ SetBlankLines WRITE SetSetBlankLines)
};

// Repeats the property list of TOraScriptOptions without deriving from it; an option meant for
// both has to be published in both.
class TMyOraScriptOptions : public TScriptOptions {
    Q_GADGET
    ZELVO_CLASS(TMyOraScriptOptions)
    Q_PROPERTY(bool AutoMapTablespaces READ AutoMapTablespaces WRITE SetAutoMapTablespaces)
    Q_PROPERTY(bool AddSlash READ AddSlash WRITE SetAddSlash)
    Q_PROPERTY(bool SetDefine READ SetDefine WRITE SetSetDefine)
    Q_PROPERTY(bool SetEchoOn READ SetEchoOn WRITE SetSetEchoOn)
    Q_PROPERTY(bool SetBlankLines READ SetBlankLines WRITE SetSetBlankLines)
};

// Leaves out AutoMapTablespaces. The inherited field is still there and AutoMapTablespaces() still
// reads it, but a walk over the properties does not show it.
class TSSOraScriptOptions : public TScriptOptions {
    Q_GADGET
    ZELVO_CLASS(TSSOraScriptOptions)
    Q_PROPERTY(bool AddSlash READ AddSlash WRITE SetAddSlash)
    Q_PROPERTY(bool SetDefine READ SetDefine WRITE SetSetDefine)
    Q_PROPERTY(bool SetEchoOn READ SetEchoOn WRITE SetSetEchoOn)
    Q_PROPERTY(bool SetBlankLines READ SetBlankLines WRITE SetSetBlankLines)

public:
    void SetDefaultValues() override;
};
