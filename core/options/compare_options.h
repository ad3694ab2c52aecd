#pragma once

#include "core/options/base_options.h"

// How definitions are normalised before a compare, and which objects and properties a compare leaves out.
class TBaseCompareOptions : public TBaseOptions {
    Q_GADGET
    ZELVO_CLASS(TBaseCompareOptions)
    Q_PROPERTY(bool IgnoreComments READ IgnoreComments WRITE SetIgnoreComments)
    Q_PROPERTY(bool IgnoreCRLF READ IgnoreCRLF WRITE SetIgnoreCRLF)
    Q_PROPERTY(
        bool ConvertInvalidLinefeedsToCRLF READ ConvertInvalidLinefeedsToCRLF WRITE SetConvertInvalidLinefeedsToCRLF)
    Q_PROPERTY(bool IgnoreTabs READ IgnoreTabs WRITE SetIgnoreTabs)
    Q_PROPERTY(bool IgnoreSpaces READ IgnoreSpaces WRITE SetIgnoreSpaces)
    Q_PROPERTY(bool IgnoreScriptCase READ IgnoreScriptCase WRITE SetIgnoreScriptCase)
    Q_PROPERTY(bool IgnoreObjectNameCase READ IgnoreObjectNameCase WRITE SetIgnoreObjectNameCase)
    Q_PROPERTY(bool IgnorePermissions READ IgnorePermissions WRITE SetIgnorePermissions)
    Q_PROPERTY(bool CompareHigherFeatures READ CompareHigherFeatures WRITE SetCompareHigherFeatures)
    Q_PROPERTY(bool LogResults READ LogResults WRITE SetLogResults)

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
    // False leaves a whole list out of a compare.
    virtual bool AllowListCompare(const QString& SourcePropName, const QString& TargetPropName,
                                  const QString& ListName);

    ZELVO_OPTION(bool, IgnoreTabs, FIgnoreTabs)
    ZELVO_OPTION(bool, IgnoreSpaces, FIgnoreSpaces)
    ZELVO_OPTION(bool, IgnoreCRLF, FIgnoreCRLF)
    ZELVO_OPTION(bool, IgnoreComments, FIgnoreComments)
    ZELVO_OPTION(bool, IgnoreScriptCase, FIgnoreCase)
    ZELVO_OPTION(bool, IgnoreObjectNameCase, FIgnoreObjectNameCase)
    ZELVO_OPTION(bool, IgnorePermissions, FIgnorePermissions)
    ZELVO_OPTION(bool, IgnoreFullTextIndexes, FIgnoreFullTextIndexes)
    ZELVO_OPTION(bool, ConvertInvalidLinefeedsToCRLF, FConvertInvalidLinefeedsToCRLF)
    ZELVO_OPTION(bool, LogResults, FLogResults)
    ZELVO_OPTION(bool, CompareHigherFeatures, FCompareHigherFeatures)
    ZELVO_OPTION(bool, IgnoreRoles, FIgnoreRoles)
    ZELVO_OPTION(bool, IgnoreDML_TriggerOrder, FIgnoreDML_TriggerOrder)
    ZELVO_OPTION(bool, IgnoreExtendedProperties, FIgnoreExtendedProperties)
    ZELVO_OPTION(bool, No_Owner_Change, FNo_Owner_Change)
    ZELVO_OPTION(bool, IgnoreSET_Statements, FIgnoreSETStatements)
    ZELVO_OPTION(bool, IgnoreCertificates, FIgnoreCertificates)
    ZELVO_OPTION(bool, IgnoreWithElement, FIgnoreWithElement)
    ZELVO_OPTION(bool, IgnoreSquareBrackets, FIgnoreSquareBrackets)
    ZELVO_OPTION(bool, IgnoreUserProperties, FIgnoreUserProperties)
    ZELVO_OPTION(bool, IgnoreUsers, FIgnoreUsers)
    ZELVO_OPTION(bool, IgnoreDBO, FIgnoreDBO)
    ZELVO_OPTION(bool, IgnoreINSTEAD_Triggers, FIgnoreINSTEAD_Triggers)
    ZELVO_OPTION(bool, IgnoreWithElementOrder, FIgnoreWithElementOrder)
    ZELVO_OPTION(bool, IgnoreDatabaseNameInSynonyms, FIgnoreDatabaseNameinSyn)
    ZELVO_OPTION(bool, IgnoreOwners, FIgnoreOwners)
    ZELVO_OPTION(bool, IgnoreAuthorization, FIgnoreAuthorization)
    ZELVO_OPTION(bool, IgnoreDiagramProperties, FIgnoreDiagramProperties)
    ZELVO_OPTION(bool, IgnorePageLock_andRowLock, FIgnorePageLock_andRowLock)
    ZELVO_OPTION(bool, IgnoreTriggers, FIgnoreTriggers)
    ZELVO_OPTION(TOIScript, OwnerInScripts, FOwnerInScripts)
    ZELVO_OPTION(bool, IgnoreDefaultFileGroup, FIgnoreDefaultFileGroup)
    ZELVO_OPTION(bool, AllowPermissionsIfUserPresent, FAllowPermissionsIfUserPresent)
    ZELVO_OPTION(bool, IgnoreUserOnlyPermissions, FIgnoreUserOnlyPermissions)
    ZELVO_OPTION(bool, StrictDefinitionCompare, FStrictDefinitionCompare)
    ZELVO_OPTION(bool, FormatDefinitions, FFormatDefinitions)
    ZELVO_OPTION(bool, Ignore_ColEncryptionKey, FIgnore_ColEncryptionKey)
    ZELVO_OPTION(bool, Ignore_MasterEncryptKey, FIgnore_MasterEncryptKey)
    ZELVO_OPTION(bool, EnsureOwner, FEnsureOwner)
    ZELVO_OPTION(bool, IgnoreAssembly_Data, FIgnoreAssembly_Data)
};

class TSQLSvrCompareOptions : public TBaseCompareOptions {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrCompareOptions)
    Q_PROPERTY(bool IgnoreFullTextIndexes READ IgnoreFullTextIndexes WRITE SetIgnoreFullTextIndexes)
    Q_PROPERTY(bool IgnoreUsers READ IgnoreUsers WRITE SetIgnoreUsers)
    Q_PROPERTY(bool IgnoreUserProperties READ IgnoreUserProperties WRITE SetIgnoreUserProperties)
    Q_PROPERTY(bool IgnoreUserOnlyPermissions READ IgnoreUserOnlyPermissions WRITE SetIgnoreUserOnlyPermissions)
    Q_PROPERTY(
        bool AllowPermissionsIfUserPresent READ AllowPermissionsIfUserPresent WRITE SetAllowPermissionsIfUserPresent)
    Q_PROPERTY(bool IgnoreAssembly_Data READ IgnoreAssembly_Data WRITE SetIgnoreAssembly_Data)
    Q_PROPERTY(bool IgnoreRoles READ IgnoreRoles WRITE SetIgnoreRoles)
    Q_PROPERTY(bool IgnoreCertificates READ IgnoreCertificates WRITE SetIgnoreCertificates)
    Q_PROPERTY(
        bool IgnoreDatabaseNameInSynonyms READ IgnoreDatabaseNameInSynonyms WRITE SetIgnoreDatabaseNameInSynonyms)
    Q_PROPERTY(bool IgnoreSET_Statements READ IgnoreSET_Statements WRITE SetIgnoreSET_Statements)
    Q_PROPERTY(bool IgnoreExtendedProperties READ IgnoreExtendedProperties WRITE SetIgnoreExtendedProperties)
    Q_PROPERTY(bool IgnoreOwners READ IgnoreOwners WRITE SetIgnoreOwners)
    Q_PROPERTY(bool No_Owner_Change READ No_Owner_Change WRITE SetNo_Owner_Change)
    Q_PROPERTY(bool EnsureOwner READ EnsureOwner WRITE SetEnsureOwner)
    Q_PROPERTY(bool IgnoreWithElement READ IgnoreWithElement WRITE SetIgnoreWithElement)
    Q_PROPERTY(bool IgnoreWithElementOrder READ IgnoreWithElementOrder WRITE SetIgnoreWithElementOrder)
    Q_PROPERTY(bool IgnoreINSTEAD_Triggers READ IgnoreINSTEAD_Triggers WRITE SetIgnoreINSTEAD_Triggers)
    Q_PROPERTY(bool IgnoreDML_TriggerOrder READ IgnoreDML_TriggerOrder WRITE SetIgnoreDML_TriggerOrder)
    Q_PROPERTY(bool IgnorePageLock_andRowLock READ IgnorePageLock_andRowLock WRITE SetIgnorePageLock_andRowLock)
    Q_PROPERTY(bool IgnoreAuthorization READ IgnoreAuthorization WRITE SetIgnoreAuthorization)
    Q_PROPERTY(bool IgnoreSquareBrackets READ IgnoreSquareBrackets WRITE SetIgnoreSquareBrackets)
    Q_PROPERTY(bool IgnoreDiagramProperties READ IgnoreDiagramProperties WRITE SetIgnoreDiagramProperties)
    Q_PROPERTY(bool IgnoreDBO READ IgnoreDBO WRITE SetIgnoreDBO)
    Q_PROPERTY(bool IgnoreDefaultFileGroup READ IgnoreDefaultFileGroup WRITE SetIgnoreDefaultFileGroup)
    Q_PROPERTY(bool StrictDefinitionCompare READ StrictDefinitionCompare WRITE SetStrictDefinitionCompare)
    Q_PROPERTY(bool Ignore_ColEncryptionKey READ Ignore_ColEncryptionKey WRITE SetIgnore_ColEncryptionKey)
    Q_PROPERTY(bool Ignore_MasterEncryptKey READ Ignore_MasterEncryptKey WRITE SetIgnore_MasterEncryptKey)

public:
    void LoadDefaults() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
    bool AllowListCompare(const QString& SourcePropName, const QString& TargetPropName,
                          const QString& ListName) override;
};

class TMySQLCompareOptions : public TBaseCompareOptions {
    Q_GADGET
    ZELVO_CLASS(TMySQLCompareOptions)
    Q_PROPERTY(bool IgnoreFullTextIndexes READ IgnoreFullTextIndexes WRITE SetIgnoreFullTextIndexes)
    Q_PROPERTY(bool FormatDefinitions READ FormatDefinitions WRITE SetFormatDefinitions)

public:
    void SetDefaultValues() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
};

class TSSMySQLCompareOptions : public TBaseCompareOptions {
    Q_GADGET
    ZELVO_CLASS(TSSMySQLCompareOptions)
    Q_PROPERTY(bool IgnoreFullTextIndexes READ IgnoreFullTextIndexes WRITE SetIgnoreFullTextIndexes)
    Q_PROPERTY(bool FormatDefinitions READ FormatDefinitions WRITE SetFormatDefinitions)

public:
    void SetDefaultValues() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
};

class TMySQLSSCompareOptions : public TBaseCompareOptions {
    Q_GADGET
    ZELVO_CLASS(TMySQLSSCompareOptions)
    Q_PROPERTY(bool IgnoreFullTextIndexes READ IgnoreFullTextIndexes WRITE SetIgnoreFullTextIndexes)

public:
    void SetDefaultValues() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
};

class TOraMySQLCompareOptions : public TBaseCompareOptions {
    Q_GADGET
    ZELVO_CLASS(TOraMySQLCompareOptions)
    Q_PROPERTY(bool IgnoreFullTextIndexes READ IgnoreFullTextIndexes WRITE SetIgnoreFullTextIndexes)
    Q_PROPERTY(bool FormatDefinitions READ FormatDefinitions WRITE SetFormatDefinitions)

public:
    void LoadDefaults() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
};

class TOraBaseCompareOptions : public TBaseCompareOptions {
    Q_GADGET
    ZELVO_CLASS(TOraBaseCompareOptions)

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
    bool AllowListCompare(const QString& SourcePropName, const QString& TargetPropName,
                          const QString& ListName) override;

    ZELVO_OPTION(bool, IgnoreStorage, FIgnoreStorage)
    ZELVO_OPTION(bool, IgnoreSequenceValue, FIgnoreSequenceValue)
    ZELVO_OPTION(bool, IgnoreCommentProperties, FIgnoreCommentProperties)
    ZELVO_OPTION(bool, IgnoreDependentObjects_inOtherSchema, FIgnoreDependentObjects_inOtherSchema)
    ZELVO_OPTION(bool, IgnorePhysicalAttributes, FIgnorePhysicalAttributes)
    ZELVO_OPTION(bool, IgnoreLogging, FIgnoreLogging)
    ZELVO_OPTION(bool, IgnoreTablespaces, FIgnoreTablespaces)
    ZELVO_OPTION(bool, IgnoreDoubleQuotes, FIgnoreDoubleQuotes)
    ZELVO_OPTION(bool, IgnoreSystemNames, FIgnoreSystemNames)
    ZELVO_OPTION(bool, IgnoreAttributes, FIgnoreAttributes)
};

class TOraCompareOptions : public TOraBaseCompareOptions {
    Q_GADGET
    ZELVO_CLASS(TOraCompareOptions)
    Q_PROPERTY(bool IgnoreDoubleQuotes READ IgnoreDoubleQuotes WRITE SetIgnoreDoubleQuotes)
    Q_PROPERTY(bool IgnoreAttributes READ IgnoreAttributes WRITE SetIgnoreAttributes)
    Q_PROPERTY(bool IgnoreLogging READ IgnoreLogging WRITE SetIgnoreLogging)
    Q_PROPERTY(bool IgnoreTablespaces READ IgnoreTablespaces WRITE SetIgnoreTablespaces)
    Q_PROPERTY(bool IgnorePhysicalAttributes READ IgnorePhysicalAttributes WRITE SetIgnorePhysicalAttributes)
    Q_PROPERTY(bool IgnoreStorage READ IgnoreStorage WRITE SetIgnoreStorage)
    Q_PROPERTY(bool IgnoreSequenceValue READ IgnoreSequenceValue WRITE SetIgnoreSequenceValue)
    Q_PROPERTY(bool IgnoreCommentProperties READ IgnoreCommentProperties WRITE SetIgnoreCommentProperties)
    Q_PROPERTY(bool IgnoreDependentObjects_inOtherSchema READ IgnoreDependentObjects_inOtherSchema WRITE
                   SetIgnoreDependentObjects_inOtherSchema)
    Q_PROPERTY(
        bool AllowPermissionsIfUserPresent READ AllowPermissionsIfUserPresent WRITE SetAllowPermissionsIfUserPresent)

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;
};

class TSSOraCompareOptions : public TOraBaseCompareOptions {
    Q_GADGET
    ZELVO_CLASS(TSSOraCompareOptions)
    Q_PROPERTY(bool IgnoreExtendedProperties READ IgnoreExtendedProperties WRITE SetIgnoreExtendedProperties)
    Q_PROPERTY(bool IgnoreTriggers READ IgnoreTriggers WRITE SetIgnoreTriggers)
    Q_PROPERTY(bool IgnoreSequenceValue READ IgnoreSequenceValue WRITE SetIgnoreSequenceValue)
    Q_PROPERTY(bool IgnoreDoubleQuotes READ IgnoreDoubleQuotes WRITE SetIgnoreDoubleQuotes)
    Q_PROPERTY(bool IgnoreSquareBrackets READ IgnoreSquareBrackets WRITE SetIgnoreSquareBrackets)

public:
    void SetDefaultValues() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
};

class TOraSSCompareOptions : public TOraBaseCompareOptions {
    Q_GADGET
    ZELVO_CLASS(TOraSSCompareOptions)
    Q_PROPERTY(bool IgnoreExtendedProperties READ IgnoreExtendedProperties WRITE SetIgnoreExtendedProperties)
    Q_PROPERTY(bool IgnoreTriggers READ IgnoreTriggers WRITE SetIgnoreTriggers)
    Q_PROPERTY(bool IgnoreSequenceValue READ IgnoreSequenceValue WRITE SetIgnoreSequenceValue)
    Q_PROPERTY(bool IgnoreDoubleQuotes READ IgnoreDoubleQuotes WRITE SetIgnoreDoubleQuotes)
    Q_PROPERTY(bool IgnoreSquareBrackets READ IgnoreSquareBrackets WRITE SetIgnoreSquareBrackets)

public:
    void SetDefaultValues() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
};

class TMySQLOraCompareOptions : public TOraBaseCompareOptions {
    Q_GADGET
    ZELVO_CLASS(TMySQLOraCompareOptions)
    Q_PROPERTY(bool IgnoreDoubleQuotes READ IgnoreDoubleQuotes WRITE SetIgnoreDoubleQuotes)
    Q_PROPERTY(bool IgnoreAttributes READ IgnoreAttributes WRITE SetIgnoreAttributes)
    Q_PROPERTY(bool IgnoreLogging READ IgnoreLogging WRITE SetIgnoreLogging)
    Q_PROPERTY(bool IgnoreTablespaces READ IgnoreTablespaces WRITE SetIgnoreTablespaces)
    Q_PROPERTY(bool IgnorePhysicalAttributes READ IgnorePhysicalAttributes WRITE SetIgnorePhysicalAttributes)
    Q_PROPERTY(bool IgnoreStorage READ IgnoreStorage WRITE SetIgnoreStorage)
    Q_PROPERTY(bool IgnoreSequenceValue READ IgnoreSequenceValue WRITE SetIgnoreSequenceValue)
    Q_PROPERTY(bool IgnoreCommentProperties READ IgnoreCommentProperties WRITE SetIgnoreCommentProperties)
    Q_PROPERTY(bool IgnoreDependentObjects_inOtherSchema READ IgnoreDependentObjects_inOtherSchema WRITE
                   SetIgnoreDependentObjects_inOtherSchema)
    Q_PROPERTY(
        bool AllowPermissionsIfUserPresent READ AllowPermissionsIfUserPresent WRITE SetAllowPermissionsIfUserPresent)

public:
    void SetDefaultValues() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
};
