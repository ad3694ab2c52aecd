#include <gtest/gtest.h>

#include <QStringList>

#include "core/meta/published.h"
#include "schema/sqlserver/sqlserver_registration.h"
#include "tests/support/qstring_printer.h"

namespace {

// Published property order of every SQL Server class: the element order of snapshot files and the order the
// compare pairs properties in.
const char* const BaseObj = "ID,Name,Owner,ObjectType,SystemObject,Principal,Modified";
const char* const Complex = "ID,Name,Owner,ObjectType,SystemObject,Principal,Modified,Definition,HasExtDef,Quoted,"
                            "AnsiNulls,Encrypted,IsSystem";
const char* const Def = "ID,Name,Owner,ObjectType,SystemObject,Principal,Modified,Definition,HasExtDef,Quoted,"
                        "AnsiNulls,Encrypted,IsSystem,Properties,Permissions";
const char* const Sub = "ID,Name,Owner,ObjectType,SystemObject,Principal,Modified,Properties,Permissions";
const char* const Col = "ColName,ColPos,ID,UDTType,DataType,BaseType,Size,BaseSize,Precision,Scale,RawSize,Collation,"
                        "Identity,IdentitySettings,Nullable,DefaultID,DefaultName,DefaultOwner,DefaultValue,RuleID,"
                        "RuleName,RuleOwner,NotForReplication,Computed,ComputedValue,GUIDCol";
const char* const SQLCol = "UDTOwner,DefaultNameIsSys,AnsiPadded,CollectionID,CollectionName,CollectionOwner,"
                           "IsXMLDocument";
const char* const Col2016 = "GenAlwaysType,IsHidden,EncType,EncName,ColEncKey,ColKeyDB,IsMasked,MaskFunction";
const char* const Table = "ID,Name,Owner,ObjectType,SystemObject,Principal,Modified,Columns,Indexes,Constraints,"
                          "CheckConstraints,ForeignKeys,Permissions,Triggers";
const char* const Table2005 = "PartitionCol,FullTextIndexes,Properties,FileGroup,TextFileGroup";
const char* const Table2008 = "Filestream,LockEscalation,Partitions,ChangesTrack,ChangesTrackColumn";
const char* const Temporal = "TemporalType,HistoryTableName,HistoryTableOwner";
const char* const Migration = "FilterPredicate,MigrationDir,MigrationState,PeriodName,PeriodType,PerColumnStart,"
                              "PerColumnEnd";
const char* const Index = "Columns,IndexName,IndexType,IsUnique,ID,IsClustered,FillFactor,PadIndex,NoRecompute,"
                          "IgnoreDupKey,Statistic,Disabled,IndexGroup,IndexID";
const char* const Index2005 = "AllowRowLocks,AllowPageLocks,Included,XMLPrimaryIndex,XMLSecondaryType,PartitionCol";
const char* const Index2008 = "FilterDefinition,SpatialIndexType,Partitions,BoxXMin,BoxYMin,BoxXMax,BoxYMax,Lvl1Grid,"
                              "Lvl2Grid,Lvl3Grid,Lvl4Grid,CellsPerObject";
const char* const Index2014 = "Bucket_count,IsPrimaryKey,XML_Index_Type,XML_Path_ID,XML_Second_ID,XML_Second_Name,"
                              "XML_URI,XML_NS_Prefix,XMLPaths";
const char* const Cons = "Columns,ConstraintName,ConstraintType,IsClustered,CheckClause,Disabled,FillFactor,NotTrusted,"
                         "NotReplicated,ConstraintGroup,ForceTrusted,NoRecompute,AllowRowLocks,AllowPageLocks,PadIndex,"
                         "PartitionCol,IgnoreDupKey,ID";
const char* const View = "Indexes,Columns,Triggers,SchemaBound,ViewMetadata,WithCheck,Properties,Permissions";
const char* const Trigger = "ParentID,TriggerType,TriggerOwner,Enabled,OwnerOwner,OwnerName,OwnerFound,Properties,"
                            "Permissions";
const char* const UDT = "ID,Name,Owner,ObjectType,SystemObject,Principal,Modified,Definition,HasExtDef,BaseType,Size,"
                        "Precision,Scale,RawSize,Nullable,UDTType,Properties,Permissions";
const char* const UDTDefaults = "DefaultID,DefaultName,DefaultOwner,RuleID,RuleName,RuleOwner";
const char* const Schema = "ServerName,DatabaseName,DatabaseFilename,DatabaseCollation,SchemasList,ServerVersion,"
                           "Tables,Views,Procedures,Functions";
const char* const Schema2000 = "UDTs,Users,Roles,Catalogs,Defaults,Rules,Properties,Diagrams,HasSysDiagrams";
const char* const Schema2005 =
    "Synonyms,DDLTriggers,Schemas,Assemblies,XMLSchemaCollections,PartitionSchemes,"
    "PartitionFunctions,MessageTypes,Contracts,Queues,Services,Routes,RemoteServiceBindings,"
    "BrokerPriorities,AsymmetricKeys,Certificates,SymmetricKeys,EventNotifications,FileSpaces";
const char* const Schema2012 = "FileTables,FileTablesState,FileTablesDIR,SearchPropertyList,Sequences";
const char* const Schema2016 = "ColMasterKeys,ColEncKeys,SecurityPolicy";

struct PropCase {
    const char* Class;
    std::vector<const char*> Parts;
};

QString Expected(const PropCase& C) {
    QStringList Names;
    for (const char* Part : C.Parts)
        Names << QString::fromLatin1(Part).split(QLatin1Char(','));
    return Names.join(QLatin1Char(','));
}

void PrintTo(const PropCase& C, std::ostream* Os) {
    *Os << C.Class;
}

class PropertyOrderTest : public testing::TestWithParam<PropCase> {
protected:
    static void SetUpTestSuite() { RegisterSQLServerClasses(); }
};

TEST_P(PropertyOrderTest, PublishesThePropertiesInOrder) {
    const PropCase& C = GetParam();
    TClassRef Class = FindClass(QString::fromLatin1(C.Class));
    ASSERT_NE(Class, nullptr) << C.Class;
    QStringList Names;
    for (const TPropInfo& Prop : Class->Props())
        Names << Prop.Name();
    EXPECT_EQ(Names.join(QLatin1Char(',')), Expected(C));
    // A created object answers its own class.
    std::unique_ptr<TPersistent> Obj = Class->Create();
    ASSERT_NE(Obj, nullptr);
    EXPECT_EQ(Obj->ClassName(), QString::fromLatin1(C.Class));
}

INSTANTIATE_TEST_SUITE_P(
    SQLServerClasses, PropertyOrderTest,
    testing::Values(
        PropCase{"TSQLPermission",
                 {"User,ProtectType,Column,ID,Action,ActionName,DatabasePermission,IncludeOwner,OwnerClass"}},
        PropCase{"TSQL2005Permission",
                 {"User,ProtectType,Column,ID,Action,ActionName,DatabasePermission,IncludeOwner,OwnerClass"}},
        PropCase{"TSQLDefinition", {Def}}, PropCase{"TSQLBaseObject", {Sub}},
        PropCase{"TSQLTablePartition", {Sub, "Partition,Compression"}}, PropCase{"TSQLBaseColumn", {Col}},
        PropCase{"TSQL2000Column", {Col}}, PropCase{"TSQLColumn", {Col, SQLCol}},
        PropCase{"TSQLParamColumn", {Col, SQLCol, "ReturnParam,IsReadOnly"}},
        PropCase{"TSQL2005Column", {Col, SQLCol, "Persisted"}}, PropCase{"TSQLAzureColumn", {Col, SQLCol, "Persisted"}},
        PropCase{"TSQL2008Column", {Col, SQLCol, "Persisted,IsSparse,IsFilestream,IsColumnSet"}},
        PropCase{"TSQL2016Column", {Col, SQLCol, "Persisted,IsSparse,IsFilestream,IsColumnSet", Col2016}},
        PropCase{"TSQLAzure12Column", {Col, SQLCol, "Persisted,IsSparse,IsFilestream,IsColumnSet", Col2016}},
        PropCase{"TSQLTable", {Table}}, PropCase{"TSQLAzureTable", {Table}},
        PropCase{"TSQL2000Table", {Table, "Properties,FileGroup,TextFileGroup"}},
        PropCase{"TSQL2005Table", {Table, Table2005}}, PropCase{"TUDTTable", {Table, Table2005, "IsMemoryOpt"}},
        PropCase{"TSQL2008Table", {Table, Table2005, Table2008}},
        PropCase{"TSQL2012Table", {Table, Table2005, Table2008}},
        PropCase{"TSQLFileTable",
                 {Table, Table2005, Table2008,
                  "IsEnabled,Directory,FTCollation,PrimaryKey,StreamIDConstraintName,FullPathConstraintName"}},
        PropCase{"TSQL2014Table", {Table, Table2005, Table2008, "IsMemoryOpt,Durability,DuraDesc"}},
        PropCase{"TSQL2016Table",
                 {Table, Table2005, Table2008, "IsMemoryOpt,Durability,DuraDesc", Temporal,
                  "Is_RDA_Enabled,IsExternal,RDTableName", Migration}},
        PropCase{"TSQLAzure12Table", {Table, Table2005, Table2008, Temporal, Migration}},
        PropCase{"TSQLAzure12MTable",
                 {Table, Table2005, Table2008, "IsMemoryOpt,Durability,DuraDesc", Temporal, Migration}},
        PropCase{"TSQLXMLPath",
                 {BaseObj, "PathID,PathType,PathName,Path,XQ_TypeDesc,XQ_MaxLen,DataType,MaxLen,Precision,"
                           "Scale,Collation,IsNode,IsSingleton"}},
        PropCase{"TSQLIndex", {Index}}, PropCase{"TSQL2005Index", {Index, Index2005}},
        PropCase{"TSQL2008Index", {Index, Index2005, Index2008}},
        PropCase{"TSQLAZIndex", {Index, Index2005, Index2008}},
        PropCase{"TSQL2012Index", {Index, Index2005, Index2008}},
        PropCase{"TSQLAZ12Index", {Index, Index2005, Index2008}},
        PropCase{"TSQL2014Index", {Index, Index2005, Index2008, Index2014}},
        PropCase{"TSQL2019Index", {Index, Index2005, Index2008, Index2014, "Optimize_for_sequential_key"}},
        PropCase{"TSQLBaseConstraint", {Cons}}, PropCase{"TSQL2000Constraint", {Cons}},
        PropCase{"TSQL2005Constraint", {Cons}},
        PropCase{"TSQLFullTextColumn", {"ColName,Catalog,TypeCol,Language,Semantics"}},
        PropCase{"TSQLFullTextIndex", {"Catalog,FullTextColumns,UniqueIndex,Active,TrackChanges"}},
        PropCase{"TSQL2008FullTextIndex",
                 {"Catalog,FullTextColumns,UniqueIndex,Active,TrackChanges,Stoplist,FileGroup,StopListOff"}},
        PropCase{"TSQL2012FullTextIndex",
                 {"Catalog,FullTextColumns,UniqueIndex,Active,TrackChanges,Stoplist,FileGroup,"
                  "StopListOff,SearchPropertyList"}},
        PropCase{"TSQLView", {Complex, View}}, PropCase{"TSQL2005View", {Complex, View, "FullTextIndex"}},
        PropCase{"TSQLAzureView", {Complex, View, "FullTextIndex"}},
        PropCase{"TSQL2008View", {Complex, View, "FullTextIndex"}},
        PropCase{"TSQL2012View", {Complex, View, "FullTextIndex"}},
        PropCase{"TSQLAzure12View", {Complex, View, "FullTextIndex"}}, PropCase{"TSQLTrigger", {Complex, Trigger}},
        PropCase{"TSQL2005Trigger",
                 {Complex, Trigger,
                  "ExecuteAs,Assembly,AssemblyClass,AssemblyMethod,IsInsteadOf,"
                  "IsInsert,IsUpdate,IsDelete"}},
        PropCase{"TSQL2014Trigger",
                 {Complex, Trigger,
                  "ExecuteAs,Assembly,AssemblyClass,AssemblyMethod,IsInsteadOf,"
                  "IsInsert,IsUpdate,IsDelete"}},
        PropCase{"TSQLAZTrigger", {Complex, Trigger, "IsInsteadOf,IsInsert,IsUpdate,IsDelete"}},
        PropCase{"TSQLStoredProcedure", {Complex, "ProcedureType,Properties,Permissions"}},
        PropCase{"TSQL2005StoredProcedure",
                 {Complex, "ProcedureType,Properties,Permissions,NumberedProcedures,Params,"
                           "Assembly,AssemblyClass,AssemblyMethod,ExecuteAs"}},
        PropCase{"TSQLAzureStoredProcedure", {Complex, "ProcedureType,Properties,Permissions,Params,ExecuteAs"}},
        PropCase{"TSQL2014StoredProcedure",
                 {Complex, "ProcedureType,Properties,Permissions,NumberedProcedures,Params,"
                           "Assembly,AssemblyClass,AssemblyMethod,ExecuteAs,NativeCompile"}},
        PropCase{"TSQLUserFunction", {Complex, "SchemaBound,FunctionType,NullOnNullInput,Properties,Permissions"}},
        PropCase{"TSQL2005UserFunction",
                 {Complex, "SchemaBound,FunctionType,NullOnNullInput,Properties,Permissions,"
                           "Columns,Params,ExecuteAs,Assembly,AssemblyClass,AssemblyMethod"}},
        PropCase{"TSQL2008UserFunction",
                 {Complex, "SchemaBound,FunctionType,NullOnNullInput,Properties,Permissions,"
                           "Columns,Params,ExecuteAs,Assembly,AssemblyClass,AssemblyMethod"}},
        PropCase{"TSQLUDT", {UDT}}, PropCase{"TSQL2000UDT", {UDT, UDTDefaults}},
        PropCase{"TSQL2005UDT", {UDT, UDTDefaults, "Assembly,AssemblyClass"}},
        PropCase{"TSQL2008UDT", {UDT, UDTDefaults, "Assembly,AssemblyClass,Table"}},
        PropCase{"TSQLAzureUDT", {UDT, UDTDefaults, "Assembly,AssemblyClass,Table"}},
        PropCase{"TSQLAzure12UDT", {UDT, UDTDefaults, "Assembly,AssemblyClass,Table"}}, PropCase{"TSQLDefault", {Def}},
        PropCase{"TSQLRule", {Def}}, PropCase{"TSQLSynonym", {Complex, "Reference,ReferenceID,Properties,Permissions"}},
        PropCase{"TSequence",
                 {BaseObj, "StartValue,Increment,Minimum,Maximum,isCycling,isCached,CacheSize,SysType,"
                           "UserType,Size,CurrentValue,IsExhausted,Properties,Permissions"}},
        PropCase{"TXMLSchemaCollection", {BaseObj, "Definition,HasExtDef,Content,XMLDef,Properties,Permissions"}},
        PropCase{"TAssembly", {Def, "Access,Visible,Files"}}, PropCase{"TAssemblyFile", {Sub, "ParentID,Content"}},
        PropCase{"TSQLLogin", {Sub}},
        PropCase{"TSQL2005Login",
                 {Sub, "LoginType,Language,Certificate,AsymmetricKey,Disabled,Credential,"
                       "CredentialIdentity,CredentialID,PolicyChecked,ExpirationChecked,Password"}},
        PropCase{"TSQLUser", {BaseObj, "Definition,HasExtDef,Login,Properties,Permissions"}},
        PropCase{"TSQL2005User",
                 {BaseObj, "Definition,HasExtDef,Login,UserType,Certificate,AsymmetricKey,DefaultSchema"}},
        PropCase{"TSQLRole",
                 {BaseObj, "Definition,HasExtDef,AppRole,Users,DefaultSchema,Password,Properties,Permissions"}},
        PropCase{"TSQL2005Role",
                 {BaseObj, "Definition,HasExtDef,AppRole,Users,DefaultSchema,Password,Properties,Permissions"}},
        PropCase{"TSQLCatalog", {BaseObj, "Path,Default,AccentSensitive,FileGroup,Permissions"}},
        PropCase{"TSymmetricKey", {Def, "AlgorithmType,KeyLength,KeyGUID,Created"}},
        PropCase{"TAsymmetricKey", {Def, "EncryptionType,ThumbprintStream,Thumbprint,AlgorithmType,KeyLength"}},
        PropCase{"TCertificate",
                 {Def, "EncryptionType,Active,Issuer,SerialNumber,Subject,StartDate,ExpiryDate,"
                       "ThumbprintStream,Thumbprint"}},
        PropCase{"TColumnMasterKey", {Def, "ProviderName,KeyPath"}}, PropCase{"TColumnEncKey", {Def, "Values"}},
        PropCase{"TColumnEncKeyValues", {Def, "EncName,EncValue,MasterName"}},
        PropCase{"TSQLSecurityPolicy", {Def, "PolicyType,IsEnabled,IsNFR,UsesDBCollation,IsSchemBinding,Predicates"}},
        PropCase{"TSQLSecurityPredicates", {Def, "PredicateValue,PredicateType,PredicteOper,BoundName,BoundOwner"}},
        PropCase{"TMessageType", {Def, "Validation,CollectionName,CollectionOwner"}},
        PropCase{"TContract", {Def, "Messages"}}, PropCase{"TContractMessage", {Sub, "SentBy"}},
        PropCase{"TQueue",
                 {Def, "MaxReaders,ActivationProcedure,ExecuteAs,ActivationEnabled,ReceiveEnabled,"
                       "EnqueueEnabled,RetentionEnabled,FileGroup"}},
        PropCase{"TSQL2008Queue",
                 {Def, "MaxReaders,ActivationProcedure,ExecuteAs,ActivationEnabled,ReceiveEnabled,"
                       "EnqueueEnabled,RetentionEnabled,FileGroup,PoisonMsgHandling"}},
        PropCase{"TService", {Def, "QueueName,QueueOwner,Contracts"}},
        PropCase{"TRoute", {Def, "ServiceName,BrokerInstance,Lifetime,Address,MirrorAddress"}},
        PropCase{"TRemoteServiceBinding", {Def, "ServiceName,RemoteUser,Anonymous"}},
        PropCase{"TSQLBrokerPriority", {Def, "ServiceContract,LocalService,RemoteService,Priority"}},
        PropCase{"TEventNotification",
                 {Def, "DatabaseScope,QueueName,QueueOwner,ServiceName,BrokerInstance,"
                       "CurrentDatabase,FanIn,EventType"}},
        PropCase{"TPartitionFunction", {Def, "RightBoundary,Params,RangeList"}},
        PropCase{"TPartitionScheme", {Def, "FunctionName,FileGroups"}},
        PropCase{"TSQLFileSpace", {Sub, "TypeCode,IsDefault,IsSystem"}},
        PropCase{"TSQLStoplist", {Def, "UseSystemList,AddedStopwords,DeletedStopwords"}},
        PropCase{"TSQLStopword", {Sub, "Word,Language,LanguageID,Dropped,OwnerName"}},
        PropCase{"TSearchPropertyList", {Sub, "SearchProperties"}},
        PropCase{"TSearchPropertyItem", {Sub, "PropertySetGUID,PropertyIntID,Description"}},
        PropCase{"TSQLPlanGuide", {Def, "Disabled,Query,ScopeType,ScopeObject,ScopeBatch,Parameters,Hints"}},
        PropCase{"TDBSchema", {Def, "SchemaName"}},
        PropCase{"TDiagram", {Sub, "Version,SchemaGUID,DSRefBytes,DSRefData,SchemaBytes,SchemaData"}},
        PropCase{"TSQLDatabaseProperties", {BaseObj, "Properties"}}, PropCase{"TSQLSvrBaseSchema", {Schema}},
        PropCase{"TSQLSvrSchema", {Schema}}, PropCase{"TSQL2000Schema", {Schema, Schema2000}},
        PropCase{"TSQL2005Schema", {Schema, Schema2000, Schema2005}},
        PropCase{"TSQL2008Schema", {Schema, Schema2000, Schema2005, "Stoplists,PlanGuides"}},
        PropCase{"TSQL2012Schema", {Schema, Schema2000, Schema2005, "Stoplists,PlanGuides", Schema2012}},
        PropCase{"TSQL2014Schema", {Schema, Schema2000, Schema2005, "Stoplists,PlanGuides", Schema2012}},
        PropCase{"TSQL2016Schema", {Schema, Schema2000, Schema2005, "Stoplists,PlanGuides", Schema2012, Schema2016}},
        PropCase{"TSQL2017Schema", {Schema, Schema2000, Schema2005, "Stoplists,PlanGuides", Schema2012, Schema2016}},
        PropCase{"TSQL2019Schema", {Schema, Schema2000, Schema2005, "Stoplists,PlanGuides", Schema2012, Schema2016}},
        PropCase{"TSQLAzureSchema", {Schema, "UDTs,Users,Roles,Synonyms,DDLTriggers,Schemas"}},
        PropCase{"TSQLAzure12Schema",
                 {Schema,
                  "UDTs,Users,Roles,Synonyms,DDLTriggers,Schemas,Catalogs,"
                  "XMLSchemaCollections,PartitionSchemes,PartitionFunctions,Sequences",
                  Schema2016, "AllowMemoryBased"}},
        PropCase{"TSQLRepPublish", {"Pubs,Articles,Subscriptions"}},
        PropCase{"TSQLRepPubs", {"PubName,Status,RepFreq,SyncMeth,Description,Allow_Push,Allow_Pull,Has_Subs"}},
        PropCase{"TSQLRepArticle",
                 {"ID,ArtName,ABaseObject,Source_Table,Source_Table_Schema,Dest_Table,AType,Status,"
                  "Filter,Filter_Clause,Description,Ins_Cmd,Upd_Cmd,Del_Cmd,Creation_Script,"
                  "Vertical_Partition,Pre_Creation_Cmd,Schema_Option,PubID,PubName,Dest_Owner,"
                  "AutoID_Range,PubID_Range,IDent_Range,Threshold,Ident_Range_Option,"
                  "Fire_Triggers_On_Snapshot"}}),
    [](const testing::TestParamInfo<PropCase>& Info) { return std::string(Info.param.Class); });

TEST(SQLServerRegistry, RegistersEveryClassOnceAndNotSubscriptions) {
    RegisterSQLServerClasses();
    const size_t Before = RegisteredClasses().size();
    RegisterSQLServerClasses();
    EXPECT_EQ(RegisteredClasses().size(), Before);
    EXPECT_EQ(FindClass(u"TSQLRepSubs"), nullptr);
}

TEST(SQLServerRegistry, NotStoredListsOfAzure12) {
    RegisterSQLServerClasses();
    TClassRef Class = FindClass(u"TSQLAzure12Schema");
    ASSERT_NE(Class, nullptr);
    EXPECT_FALSE(Class->FindProp(u"PartitionSchemes")->Stored());
    EXPECT_FALSE(Class->FindProp(u"PartitionFunctions")->Stored());
    EXPECT_TRUE(Class->FindProp(u"Sequences")->Stored());
}

} // namespace
