/*
 * Sets the default table options for each kind of option set, registers their help texts and
 * decides by property name whether a table property takes part in a compare. Each method calls its
 * parent class first: defaults are then refined, help texts appended, and a refusal by the parent
 * is final, so a subclass can narrow a compare but never widen it. The answers depend on the
 * ignore flags, the Azure flags and the original type of the source, so these must be set before a
 * compare starts. The view flag must already be set when the defaults are applied.
 */
#include "core/options/table_options.h"

namespace {
// A free function because its three callers share no MySQL base class. It adds no heading, so the
// two items follow whatever the parent's LoadDefaults registered last. The same three classes call
// MySQLTableFeatureAllowed, which applies these two options.
void AddMySQLTableHelp(TBaseOptions* Options) {
    Options->AddHelpData(hlItem, QStringLiteral("IgnoreAutoInc"),
                         QStringLiteral("Ignore compare and script of the Auto_Increment value on a table."));
    Options->AddHelpData(hlItem, QStringLiteral("IgnoreEngine"),
                         QStringLiteral("Ignore compare and script of the Engine value on a table."));
}
} // namespace

// Subclasses call this before assigning their own defaults; called afterwards, it would overwrite
// them.
void TBaseTableOptions::SetDefaultValues() {
    TBaseOptions::SetDefaultValues();
    // Passes the reset macro to the list macro, which applies it to each option in the list. An
    // option added to that list is reset here without a further line.
    ZELVO_TABLE_OPTIONS(ZELVO_RESET_OPTION)
}

// At this level only help texts are added; no option value is assigned. Each item is keyed by the
// option name, so the key must keep the exact spelling, underscores included, as in
// Ignore_Str_Types.
void TBaseTableOptions::LoadDefaults() {
    TBaseOptions::LoadDefaults();
    // An hlInfo entry is a heading: it carries a title and an empty text, and its items are
    // registered after it.
    AddHelpData(hlInfo, QStringLiteral("General Table Options"), QString());
    AddHelpData(hlItem, QStringLiteral("PreserveColumnOrder"),
                QStringLiteral("When active SQL Zelvo will force a recreate of the target table to ensure the column "
                               "orders remain the same as the source table. When off any additional columns are "
                               "simply added to the end of the column list."));
    AddHelpData(hlItem, QStringLiteral("SortColumnsBy"),
                QStringLiteral("The columns are normally displayed in Positional Order which is generally the order "
                               "they are created. Column name order sorts the columns alphabetically which is useful "
                               "when comparing tables that have the same columns however in a different positional "
                               "order."));
    AddHelpData(hlItem, QStringLiteral("IgnoreCollation"),
                QStringLiteral("Ignore the Collation property when comparing and scripting."));
    AddHelpData(hlItem, QStringLiteral("IgnoreDefaults"),
                QStringLiteral("Ignore all default features including the default value on a column, default bindings "
                               "and default names when comparing and scripting."));
    AddHelpData(hlItem, QStringLiteral("IgnoreAllIndexesAndConstraints"),
                QStringLiteral("Ignore all index and constraint information including Primary keys when comparing "
                               "and scripting."));
    AddHelpData(hlItem, QStringLiteral("IgnoreIndexesAndConstraints"),
                QStringLiteral("Ignore index and constraint information when comparing and scripting. Primary keys "
                               "will be included."));
    AddHelpData(hlItem, QStringLiteral("IgnoreCheckConstraints"),
                QStringLiteral("Ignore all check constraint information when comparing and scripting."));
    AddHelpData(hlItem, QStringLiteral("IgnoreForeignKeys"),
                QStringLiteral("Ignore all foreign key information when comparing and scripting."));
    AddHelpData(hlItem, QStringLiteral("IgnoreIndexAndConstraintNames"),
                QStringLiteral("Ignore Index, Constraint, Check Constraint names during compare."));
    AddHelpData(hlItem, QStringLiteral("IgnoreForeignKeyNames"),
                QStringLiteral("Ignore the Foreign key name during compare."));
    AddHelpData(hlItem, QStringLiteral("Allow_Encrypt_Drop"),
                QStringLiteral("WARNING: A change to a column encryption key requires a drop of all associated "
                               "encrypted columns and loss of data. Set to No to prevent column drops."));
    // The help is registered at this level, but the compare rule for this option is in
    // TCustomSQLSvrTableOptions::AllowCompare.
    AddHelpData(hlItem, QStringLiteral("Ignore_ColumnEncryption"),
                QStringLiteral("Ignore changes to column encryption properties during compare"));
    AddHelpData(hlItem, QStringLiteral("Ignore_Str_Types"),
                QStringLiteral("Ignore varchar and nvarchar type name during compare. These types will be displayed "
                               "and scripted using original values. Also difference in size or UDT base type "
                               "continue to generate a compare difference."));
}

// True means that the property is compared. The rules here look at SourcePropName alone; the other
// two arguments are just handed to TBaseOptions. Names tested with == must match exactly,
// including case, so renaming a compared property without changing its string here silently ends
// the rule.
bool TBaseTableOptions::AllowCompare(const QString& SourcePropName, const QString& TargetPropName,
                                     const QString& ListName) {
    if (!TBaseOptions::AllowCompare(SourcePropName, TargetPropName, ListName)) return false;
    const QString& Name = SourcePropName;
    if (FIgnoreDefaults && NameIn(Name, {"Defaults", "DefaultValue", "HasDefault"})) return false;
    // The wider option refuses both Indexes and Constraints, the narrower one just Constraints.
    // With only FIgnoreIndexesAndConstraints on, "Indexes" passes both tests and is compared,
    // while "Constraints" is refused.
    if (FIgnoreAllIndexesAndConstraints && Name == QLatin1StringView("Indexes")) return false;
    if ((FIgnoreAllIndexesAndConstraints || FIgnoreIndexesAndConstraints) && Name == QLatin1StringView("Constraints"))
        return false;
    // Drops the names alone: an index whose name differs can still be compared by its other
    // properties.
    if (FIgnoreIndexAndConstraintNames && NameIn(Name, {"ConstraintName", "IndexName"})) return false;
    if (FIgnoreForeignKeyNames && Name == QLatin1StringView("KeyName")) return false;
    if (FIgnoreCollation && Name == QLatin1StringView("Collation")) return false;
    // Check constraints and foreign keys have their own switches. Refusing "Constraints" above
    // does not refuse these two names.
    if (FIgnoreCheckConstraints && Name == QLatin1StringView("CheckConstraints")) return false;
    if (FIgnoreForeignKeys && Name == QLatin1StringView("ForeignKeys")) return false;
    return true;
}

// The parent's reset has to run first, since it would undo the assignments below. FIsViewOptions
// is read here once, so changing it later does not change FIgnoreDefaultNames until the defaults
// are set again. With it true, FIgnoreDefaultNames becomes false and AllowCompare lets
// "DefaultName" through.
void TCustomSQLSvrTableOptions::SetDefaultValues() {
    TBaseTableOptions::SetDefaultValues();
    FIgnoreFileGroups = true;
    FIgnoreSystemDefaultNames = true;
    // A view shows default names; a compare ignores them.
    FIgnoreDefaultNames = !FIsViewOptions;
}

// Called from the SetDefaultValues of three cross-server classes, after the parent's, so that
// these values win. They are only defaults and can be changed afterwards through the options. A
// new SQL Server feature flag that those classes should ignore belongs here.
void TCustomSQLSvrTableOptions::IgnoreSQLServerOnlyFeatures() {
    FIgnoreLockEscalation = true;
    FIgnoreWithNOCHECK = true;
    FIgnoreBindings = true;
    FIgnoreFillFactors = true;
    FIgnoreStatistics = true;
    FIgnoreSTATISTICS__NORECOMPUTE = true;
    FIgnoreNotForReplication = true;
    FIgnoreReplicationSettings = true;
    FIgnoreChangeTracking = true;
    FIgnoreDataCompression = true;
    // Reaches further than the Collation property: in the classes that call this method,
    // CrossServerCollationAllowed then also refuses BaseCollation, BaseCharSet and CharSetName.
    FIgnoreCollation = true;
    FIgnoreIdentitySettings = true;
    // The one flag here that includes something instead of ignoring it.
    FIncludeWithValues = true;
}

// The parent's call comes first so that the general heading and its items precede the SQL Server
// heading.
void TCustomSQLSvrTableOptions::LoadDefaults() {
    TBaseTableOptions::LoadDefaults();
    AddHelpData(hlInfo, QStringLiteral("SQL Server Table Options"), QString());
    AddHelpData(hlItem, QStringLiteral("IgnoreBindings"),
                QStringLiteral("Ignore all bound Rules and Defaults when comparing and scripting. These bindings are "
                               "generated with sp_bind..."));
    AddHelpData(hlItem, QStringLiteral("IgnoreFillFactors"),
                QStringLiteral("Ignore Fill Factor and Padding information on indexes when comparing and scripting."));
    AddHelpData(hlItem, QStringLiteral("IgnoreWithNOCHECK"),
                QStringLiteral("Ignore WITH NOCHECK property on a constraint when comparing and scripting."));
    AddHelpData(hlItem, QStringLiteral("IgnoreIdentitySettings"),
                QStringLiteral("Ignore the Identity property on columns when comparing and scripting."));
    // The advice in this text is not enforced. AllowCompare tests the two options separately: with
    // data compression compared and file groups ignored, "Compression" passes while "Partitions"
    // is refused.
    AddHelpData(hlItem, QStringLiteral("IgnoreDataCompression"),
                QStringLiteral("Ignore all Data Compression properties when comparing and scripting. Ignore File "
                               "Groups should be set to false if ignore Data Compression is false."));
    AddHelpData(hlItem, QStringLiteral("IgnoreChangeTracking"),
                QStringLiteral("Ignore all Change Tracking properties when comparing and scripting."));
    AddHelpData(hlItem, QStringLiteral("IgnoreLockEscalation"),
                QStringLiteral("Ignore all Lock Escalation properties when comparing and scripting."));
    AddHelpData(hlItem, QStringLiteral("IgnoreNotForReplication"),
                QStringLiteral("Ignore Not For Replication properties when comparing and scripting."));
    AddHelpData(hlItem, QStringLiteral("IgnoreReplicationSettings"),
                QStringLiteral("Ignore all Replication properties such as SQL Sever added columns, triggers and "
                               "constraints when comparing and scripting."));
    AddHelpData(hlItem, QStringLiteral("IgnoreStatistics"),
                QStringLiteral("Ignore Statistics when comparing and scripting."));
    AddHelpData(hlItem, QStringLiteral("IgnoreFileGroups"),
                QStringLiteral("Ignore all File Group properties when comparing and scripting. File group properties "
                               "include partition schemes and functions. Data compression information also requires "
                               "partition data."));
    AddHelpData(hlItem, QStringLiteral("IgnoreDefaultNames"),
                QStringLiteral("Ignore the default name during compare."));
    AddHelpData(hlItem, QStringLiteral("IgnoreSystemDefaultNames"),
                QStringLiteral("Ignore system default names when comparing and scripting."));
    AddHelpData(hlItem, QStringLiteral("IgnoreSTATISTICS__NORECOMPUTE"),
                QStringLiteral("Ignore the STATISTICS_NORECOMPUTE property when comparing and scripting."));
    AddHelpData(hlItem, QStringLiteral("IncludeWithValues"),
                QStringLiteral("When adding a column to an existing table With Values forces the default value into "
                               "the existing records"));
}

// Where a rule also names an Azure flag, that flag refuses the property even if the user's ignore
// option is off. The rules are independent, so their order does not affect the result.
bool TCustomSQLSvrTableOptions::AllowCompare(const QString& SourcePropName, const QString& TargetPropName,
                                             const QString& ListName) {
    if (!TBaseTableOptions::AllowCompare(SourcePropName, TargetPropName, ListName)) return false;
    const QString& Name = SourcePropName;
    // True for either Azure flag. Some rules below test FAzureActive alone and are therefore
    // looser when just FAzure12Active is set.
    const bool Azure = FAzureActive || FAzure12Active;
    // Bindings cover default values only if the source was originally SQL Server. For any other
    // source type, "DefaultValue" stays compared here even with FIgnoreBindings on, unless
    // FIgnoreDefaults has already refused it in the parent.
    if (FIgnoreBindings && FSourceOriginalType == QLatin1StringView("SQLSVR") &&
        NameIn(Name, {"Defaults", "DefaultValue"}))
        return false;
    if ((FIgnoreBindings || Azure) && NameIn(Name, {"Rules", "RuleValue", "RuleName", "RuleOwner"})) return false;
    if (FIgnoreDefaultNames && NameIn(Name, {"DefaultName", "DefaultOwner"})) return false;
    if ((FIgnoreFillFactors || Azure) && NameIn(Name, {"FillFactor", "PadIndex"})) return false;
    if ((FIgnoreWithNOCHECK || Azure) && Name == QLatin1StringView("NotTrusted")) return false;
    // Any one of the four conditions is enough, as this property concerns both constraint checking
    // and replication.
    if ((FIgnoreWithNOCHECK || FIgnoreReplicationSettings || FIgnoreNotForReplication || Azure) &&
        Name == QLatin1StringView("NotReplicatedFK"))
        return false;
    if (FIgnoreIdentitySettings && Name == QLatin1StringView("IdentitySettings")) return false;
    if (FIgnoreDataCompression && Name == QLatin1StringView("Compression")) return false;
    if (FIgnoreChangeTracking &&
        NameIn(Name, {"TrackChanges", "TrackColumnChanges", "ChangesTrack", "ChangesTrackColumn"}))
        return false;
    if (FIgnoreLockEscalation && Name == QLatin1StringView("LockEscalation")) return false;
    // FAzure12Active does not count here. The cross-server classes that need it add it through
    // NotForReplicationAllowed.
    if ((FIgnoreReplicationSettings || FIgnoreNotForReplication || FAzureActive) &&
        NameIn(Name, {"NotForReplication", "NotReplicated"}))
        return false;
    if (FIgnoreStatistics && Name == QLatin1StringView("Statistic")) return false;
    // These names are refused under FAzureActive but not under FAzure12Active alone, whereas the
    // next rule covers both. With just FAzure12Active set and FIgnoreFileGroups off, "FileGroup"
    // is compared and "Filestream" is not.
    if ((FIgnoreFileGroups || FAzureActive) &&
        NameIn(Name, {"FileGroup", "FileGroups", "PartitionCol", "Partitions", "PartitionSchemes", "PartitionFunctions",
                      "DefaultFileGroup", "TextFileGroup"}))
        return false;
    if ((FIgnoreFileGroups || Azure) && NameIn(Name, {"Filestream", "ConstraintGroup", "IndexGroup"})) return false;
    if (FIgnoreSTATISTICS__NORECOMPUTE && Name == QLatin1StringView("NoRecompute")) return false;
    if (FIgnore_ColumnEncryption &&
        NameIn(Name, {"EncName", "EncType", "ColEncKey", "ColKeyDB", "EncValue", "MasterName"}))
        return false;
    return true;
}

namespace {
// Rules shared by the table options of compares between two server kinds.
bool CrossServerCollationAllowed(const TBaseTableOptions& Options, const QString& Name) {
    // Adds to the parent's rule, which covers "Collation" itself. TMySQLTableOptions calls this
    // too, so a change here also affects that class. Being outside the classes, these helpers read
    // the options through public getters.
    return !(Options.IgnoreCollation() && NameIn(Name, {"BaseCollation", "BaseCharSet", "CharSetName"}));
}

bool MySQLTableFeatureAllowed(const TBaseTableOptions& Options, const QString& Name) {
    if (Options.IgnoreEngine() && Name == QLatin1StringView("Engine")) return false;
    if (Options.IgnoreAutoInc() && Name == QLatin1StringView("AutoInc")) return false;
    return true;
}

// Supplies the Azure 12 case that TCustomSQLSvrTableOptions leaves out, so its callers refuse both
// names under either Azure flag.
bool NotForReplicationAllowed(const TBaseTableOptions& Options, const QString& Name) {
    return !(Options.Azure12Active() && NameIn(Name, {"NotForReplication", "NotReplicated"}));
}
} // namespace

// Three layers, each overriding the one before: SQL Server defaults, the shared ignore flags, then
// the flags for this class.
void TSSMySQLTableOptions::SetDefaultValues() {
    TCustomSQLSvrTableOptions::SetDefaultValues();
    IgnoreSQLServerOnlyFeatures();
    FIgnoreIndexAndConstraintNames = true;
    FIgnoreAutoInc = true;
    FIgnoreEngine = true;
}

void TSSMySQLTableOptions::LoadDefaults() {
    TCustomSQLSvrTableOptions::LoadDefaults();
    AddMySQLTableHelp(this);
}

// The helpers and the name test must all agree. "IndexStyle" is refused whatever the options say,
// while "Engine" depends on FIgnoreEngine, which is on by default.
bool TSSMySQLTableOptions::AllowCompare(const QString& SourcePropName, const QString& TargetPropName,
                                        const QString& ListName) {
    if (!TCustomSQLSvrTableOptions::AllowCompare(SourcePropName, TargetPropName, ListName)) return false;
    const QString& Name = SourcePropName;
    return CrossServerCollationAllowed(*this, Name) && MySQLTableFeatureAllowed(*this, Name) &&
           Name != QLatin1StringView("IndexStyle") && NotForReplicationAllowed(*this, Name);
}

// Unlike TOraSSTableOptions, this leaves FIgnoreIndexAndConstraintNames at the value from the
// reset.
void TSSOraTableOptions::SetDefaultValues() {
    TCustomSQLSvrTableOptions::SetDefaultValues();
    IgnoreSQLServerOnlyFeatures();
}

// Besides "IndexStyle", "Lob" is refused here with no option to bring it back.
bool TSSOraTableOptions::AllowCompare(const QString& SourcePropName, const QString& TargetPropName,
                                      const QString& ListName) {
    if (!TCustomSQLSvrTableOptions::AllowCompare(SourcePropName, TargetPropName, ListName)) return false;
    const QString& Name = SourcePropName;
    return CrossServerCollationAllowed(*this, Name) && Name != QLatin1StringView("IndexStyle") &&
           NotForReplicationAllowed(*this, Name) && Name != QLatin1StringView("Lob");
}

void TOraSSTableOptions::SetDefaultValues() {
    TCustomSQLSvrTableOptions::SetDefaultValues();
    IgnoreSQLServerOnlyFeatures();
    FIgnoreIndexAndConstraintNames = true;
}

// Does not refuse "Lob", so the rule differs from TSSOraTableOptions; keep that in mind before
// merging the two.
bool TOraSSTableOptions::AllowCompare(const QString& SourcePropName, const QString& TargetPropName,
                                      const QString& ListName) {
    if (!TCustomSQLSvrTableOptions::AllowCompare(SourcePropName, TargetPropName, ListName)) return false;
    const QString& Name = SourcePropName;
    return CrossServerCollationAllowed(*this, Name) && Name != QLatin1StringView("IndexStyle") &&
           NotForReplicationAllowed(*this, Name);
}

// Does not call IgnoreSQLServerOnlyFeatures, so flags such as FIgnoreLockEscalation keep their
// reset values, while the file group and default name settings of the parent still apply.
void TMySQLOraTableOptions::SetDefaultValues() {
    TCustomSQLSvrTableOptions::SetDefaultValues();
    FIgnoreCollation = true;
}

// The listed names are refused unconditionally: "IdentitySettings" is left out even when
// FIgnoreIdentitySettings is off.
bool TMySQLOraTableOptions::AllowCompare(const QString& SourcePropName, const QString& TargetPropName,
                                         const QString& ListName) {
    if (!TCustomSQLSvrTableOptions::AllowCompare(SourcePropName, TargetPropName, ListName)) return false;
    const QString& Name = SourcePropName;
    return CrossServerCollationAllowed(*this, Name) &&
           !NameIn(Name, {"IndexStyle", "Lob", "Identity", "IdentitySettings", "SizeType", "Tablespace"});
}

// Turns on just the engine flag; FIgnoreAutoInc keeps its reset value, whereas
// TOraMySQLTableOptions turns on both.
void TMySQLTableOptions::SetDefaultValues() {
    TBaseTableOptions::SetDefaultValues();
    FIgnoreEngine = true;
}

void TMySQLTableOptions::LoadDefaults() {
    TBaseTableOptions::LoadDefaults();
    AddMySQLTableHelp(this);
}

// Builds directly on the general rules, so the SQL Server and Azure rules play no part here.
bool TMySQLTableOptions::AllowCompare(const QString& SourcePropName, const QString& TargetPropName,
                                      const QString& ListName) {
    if (!TBaseTableOptions::AllowCompare(SourcePropName, TargetPropName, ListName)) return false;
    return CrossServerCollationAllowed(*this, SourcePropName) && MySQLTableFeatureAllowed(*this, SourcePropName);
}

void TOraMySQLTableOptions::SetDefaultValues() {
    TBaseTableOptions::SetDefaultValues();
    FIgnoreAutoInc = true;
    FIgnoreEngine = true;
}

// The MySQL items come after the general ones and under the same heading, since no SQL Server
// heading is registered for this class.
void TOraMySQLTableOptions::LoadDefaults() {
    TBaseTableOptions::LoadDefaults();
    AddMySQLTableHelp(this);
}

bool TOraMySQLTableOptions::AllowCompare(const QString& SourcePropName, const QString& TargetPropName,
                                         const QString& ListName) {
    if (!TBaseTableOptions::AllowCompare(SourcePropName, TargetPropName, ListName)) return false;
    return CrossServerCollationAllowed(*this, SourcePropName) && MySQLTableFeatureAllowed(*this, SourcePropName);
}

// The assignment has to follow the parent's call, which resets the options.
void TOraTableOptions::SetDefaultValues() {
    TBaseTableOptions::SetDefaultValues();
    FIgnoreFileGroups = true;
}

// Uses two of the same flags as the SQL Server class but repeats their rules, since it calls the
// general class directly. The compression rule also covers "CompressionKey" here, so a change to
// either rule has to be considered in both places.
bool TOraTableOptions::AllowCompare(const QString& SourcePropName, const QString& TargetPropName,
                                    const QString& ListName) {
    if (!TBaseTableOptions::AllowCompare(SourcePropName, TargetPropName, ListName)) return false;
    const QString& Name = SourcePropName;
    if (FIgnoreDataCompression && NameIn(Name, {"Compression", "CompressionKey"})) return false;
    if (FIgnoreDefaultNames && NameIn(Name, {"DefaultName", "DefaultOwner"})) return false;
    return true;
}
