#pragma once

#include "core/options/base_options.h"

// The compare options: name (published and stored), type, built-in default. Classes below change defaults in their
// SetDefaultValues.
#define ZELVO_COMPARE_OPTIONS(X)                                                                                       \
    X(bool, IgnoreTabs, true)                                                                                          \
    X(bool, IgnoreSpaces, true)                                                                                        \
    X(bool, IgnoreCRLF, true)                                                                                          \
    X(bool, IgnoreComments, true)                                                                                      \
    X(bool, IgnoreScriptCase, true)                                                                                    \
    X(bool, IgnoreObjectNameCase, true)                                                                                \
    X(bool, IgnorePermissions, false)                                                                                  \
    X(bool, IgnoreFullTextIndexes, false)                                                                              \
    X(bool, ConvertInvalidLinefeedsToCRLF, false)                                                                      \
    X(bool, LogResults, false)                                                                                         \
    X(bool, CompareHigherFeatures, false)                                                                              \
    X(bool, IgnoreRoles, false)                                                                                        \
    X(bool, IgnoreDML_TriggerOrder, false)                                                                             \
    X(bool, IgnoreExtendedProperties, false)                                                                           \
    X(bool, No_Owner_Change, false)                                                                                    \
    X(bool, IgnoreSET_Statements, false)                                                                               \
    X(bool, IgnoreCertificates, false)                                                                                 \
    X(bool, IgnoreWithElement, false)                                                                                  \
    X(bool, IgnoreSquareBrackets, false)                                                                               \
    X(bool, IgnoreUserProperties, false)                                                                               \
    X(bool, IgnoreUsers, false)                                                                                        \
    X(bool, IgnoreDBO, true)                                                                                           \
    X(bool, IgnoreINSTEAD_Triggers, false)                                                                             \
    X(bool, IgnoreWithElementOrder, false)                                                                             \
    X(bool, IgnoreDatabaseNameInSynonyms, false)                                                                       \
    X(bool, IgnoreOwners, false)                                                                                       \
    X(bool, IgnoreAuthorization, false)                                                                                \
    X(bool, IgnoreDiagramProperties, true)                                                                             \
    X(bool, IgnorePageLock_andRowLock, false)                                                                          \
    X(bool, IgnoreTriggers, false)                                                                                     \
    X(TOIScript, OwnerInScripts, oiHeader)                                                                             \
    X(bool, IgnoreDefaultFileGroup, false)                                                                             \
    X(bool, AllowPermissionsIfUserPresent, false)                                                                      \
    X(bool, IgnoreUserOnlyPermissions, false)                                                                          \
    X(bool, StrictDefinitionCompare, false)                                                                            \
    X(bool, FormatDefinitions, false)                                                                                  \
    X(bool, Ignore_ColEncryptionKey, true)                                                                             \
    X(bool, Ignore_MasterEncryptKey, true)                                                                             \
    X(bool, EnsureOwner, false)                                                                                        \
    X(bool, IgnoreAssembly_Data, false)
// How definitions are normalised before a compare, and which objects and properties a compare leaves out.
class TBaseCompareOptions : public TBaseOptions {
    Q_GADGET
    ZELVO_CLASS(TBaseCompareOptions)

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
    // False leaves a whole list out of a compare.
    virtual bool AllowListCompare(const QString& SourcePropName, const QString& TargetPropName,
                                  const QString& ListName);

    ZELVO_COMPARE_OPTIONS(ZELVO_DECLARE_OPTION)

    ZELVO_PUBLISH_BOOLS(IgnoreComments, IgnoreCRLF, ConvertInvalidLinefeedsToCRLF, IgnoreTabs, IgnoreSpaces,
                        IgnoreScriptCase, IgnoreObjectNameCase, IgnorePermissions, CompareHigherFeatures, LogResults)
};

class TSQLSvrCompareOptions : public TBaseCompareOptions {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrCompareOptions)
    ZELVO_PUBLISH_BOOLS(IgnoreFullTextIndexes, IgnoreUsers, IgnoreUserProperties, IgnoreUserOnlyPermissions,
                        AllowPermissionsIfUserPresent, IgnoreAssembly_Data, IgnoreRoles, IgnoreCertificates,
                        IgnoreDatabaseNameInSynonyms, IgnoreSET_Statements, IgnoreExtendedProperties, IgnoreOwners)
    ZELVO_PUBLISH_BOOLS(No_Owner_Change, EnsureOwner, IgnoreWithElement, IgnoreWithElementOrder, IgnoreINSTEAD_Triggers,
                        IgnoreDML_TriggerOrder, IgnorePageLock_andRowLock, IgnoreAuthorization, IgnoreSquareBrackets,
                        IgnoreDiagramProperties, IgnoreDBO, IgnoreDefaultFileGroup)
    ZELVO_PUBLISH_BOOLS(StrictDefinitionCompare, Ignore_ColEncryptionKey, Ignore_MasterEncryptKey)

public:
    void LoadDefaults() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
    bool AllowListCompare(const QString& SourcePropName, const QString& TargetPropName,
                          const QString& ListName) override;
};

class TMySQLCompareOptions : public TBaseCompareOptions {
    Q_GADGET
    ZELVO_CLASS(TMySQLCompareOptions)
    ZELVO_PUBLISH_BOOLS(IgnoreFullTextIndexes, FormatDefinitions)

public:
    void SetDefaultValues() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
};

class TSSMySQLCompareOptions : public TBaseCompareOptions {
    Q_GADGET
    ZELVO_CLASS(TSSMySQLCompareOptions)
    ZELVO_PUBLISH_BOOLS(IgnoreFullTextIndexes, FormatDefinitions)

public:
    void SetDefaultValues() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
};

class TMySQLSSCompareOptions : public TBaseCompareOptions {
    Q_GADGET
    ZELVO_CLASS(TMySQLSSCompareOptions)
    ZELVO_PUBLISH_BOOLS(IgnoreFullTextIndexes)

public:
    void SetDefaultValues() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
};

class TOraMySQLCompareOptions : public TBaseCompareOptions {
    Q_GADGET
    ZELVO_CLASS(TOraMySQLCompareOptions)
    ZELVO_PUBLISH_BOOLS(IgnoreFullTextIndexes, FormatDefinitions)

public:
    void LoadDefaults() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
};

// The options of every compare with Oracle on either side, as ZELVO_COMPARE_OPTIONS.
#define ZELVO_ORACLE_COMPARE_OPTIONS(X)                                                                                \
    X(bool, IgnoreStorage, true)                                                                                       \
    X(bool, IgnoreSequenceValue, false)                                                                                \
    X(bool, IgnoreCommentProperties, false)                                                                            \
    X(bool, IgnoreDependentObjects_inOtherSchema, false)                                                               \
    X(bool, IgnorePhysicalAttributes, true)                                                                            \
    X(bool, IgnoreLogging, false)                                                                                      \
    X(bool, IgnoreTablespaces, false)                                                                                  \
    X(bool, IgnoreDoubleQuotes, true)                                                                                  \
    X(bool, IgnoreSystemNames, true)                                                                                   \
    X(bool, IgnoreAttributes, false)

// The published options of an Oracle compare and of a MySQL to Oracle compare.
#define ZELVO_PUBLISH_ORACLE_COMPARE_OPTIONS                                                                           \
    ZELVO_PUBLISH_BOOLS(IgnoreDoubleQuotes, IgnoreAttributes, IgnoreLogging, IgnoreTablespaces,                        \
                        IgnorePhysicalAttributes, IgnoreStorage, IgnoreSequenceValue, IgnoreCommentProperties,         \
                        IgnoreDependentObjects_inOtherSchema, AllowPermissionsIfUserPresent)

// The published options of the compares of SQL Server with Oracle, either way round.
#define ZELVO_PUBLISH_SQLSERVER_ORACLE_COMPARE_OPTIONS                                                                 \
    ZELVO_PUBLISH_BOOLS(IgnoreExtendedProperties, IgnoreTriggers, IgnoreSequenceValue, IgnoreDoubleQuotes,             \
                        IgnoreSquareBrackets)

class TOraBaseCompareOptions : public TBaseCompareOptions {
    Q_GADGET
    ZELVO_CLASS(TOraBaseCompareOptions)

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
    bool AllowListCompare(const QString& SourcePropName, const QString& TargetPropName,
                          const QString& ListName) override;

    ZELVO_ORACLE_COMPARE_OPTIONS(ZELVO_DECLARE_OPTION)
};

class TOraCompareOptions : public TOraBaseCompareOptions {
    Q_GADGET
    ZELVO_CLASS(TOraCompareOptions)
    ZELVO_PUBLISH_ORACLE_COMPARE_OPTIONS

public:
    void SetDefaultValues() override;
    void LoadDefaults() override;
};

class TSSOraCompareOptions : public TOraBaseCompareOptions {
    Q_GADGET
    ZELVO_CLASS(TSSOraCompareOptions)
    ZELVO_PUBLISH_SQLSERVER_ORACLE_COMPARE_OPTIONS

public:
    void SetDefaultValues() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
};

class TOraSSCompareOptions : public TOraBaseCompareOptions {
    Q_GADGET
    ZELVO_CLASS(TOraSSCompareOptions)
    ZELVO_PUBLISH_SQLSERVER_ORACLE_COMPARE_OPTIONS

public:
    void SetDefaultValues() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
};

class TMySQLOraCompareOptions : public TOraBaseCompareOptions {
    Q_GADGET
    ZELVO_CLASS(TMySQLOraCompareOptions)
    ZELVO_PUBLISH_ORACLE_COMPARE_OPTIONS

public:
    void SetDefaultValues() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;
};
