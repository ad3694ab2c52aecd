/*
 * Checks the Oracle schema classes from registration and published properties through conversion,
 * copying, sorting and saving. Most tests build small objects in memory, often with SQL Server or
 * MySQL ones as the source, and run them through ConvertObjectProperties or a direct TransStr call
 * before comparing names, sizes and links. One fixture registers the class families once before
 * its first test, and the tests share that registry. Two tests also change process-wide settings,
 * the placeholder password and the default locale, and put the old value back. The last tests
 * cover a snapshot file round trip and names that Oracle quoting refuses.
 */
#include <gtest/gtest.h>

#include "core/model/alert_list.h"
#include "core/model/generic_registration.h"
#include "core/model/model_registration.h"
#include "core/persist/object_copy.h"
#include "schema/mapper/data_map_list.h"
#include "schema/mapper/mapper_registration.h"
#include "schema/mysql/mysql_code.h"
#include "schema/mysql/mysql_registration.h"
#include "schema/mysql/mysql_table.h"
#include "schema/oracle/oracle_code.h"
#include "schema/oracle/oracle_column.h"
#include "schema/oracle/oracle_keys.h"
#include "schema/oracle/oracle_registration.h"
#include "schema/oracle/oracle_schema.h"
#include "schema/oracle/oracle_security.h"
#include "schema/oracle/oracle_storage.h"
#include "schema/oracle/oracle_table.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_registration.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_security.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "tests/schema/kinds/model_test_support.h"
#include "tests/support/qstring_printer.h"

#include <QLocale>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Shared by all TEST_F cases here. It keeps no per-test members: what it sets up is the registered
// classes, which stay in place for the whole run.
class OracleModel : public testing::Test {
protected:
    // Runs once, before the first test of the suite. The SQL Server and MySQL classes are
    // registered beside the Oracle ones because the conversion tests use them as sources.
    // OraclePropertyOrder calls RegisterOracleClasses as well, so in a full run that function is
    // called twice in one process and must tolerate it.
    static void SetUpTestSuite() {
        RegisterModelBaseClasses();
        RegisterGenericKinds();
        RegisterMapperClasses();
        RegisterSQLServerClasses();
        RegisterMySQLClasses();
        RegisterOracleClasses();
    }
};

// Decodes Latin-1, so each byte of the literal becomes one character. That suits the ASCII texts
// in the tables below; a UTF-8 literal such as ÄMP would come out with two characters for the Ä,
// and is written with QStringLiteral instead.
QString Q(const char* Text) {
    return QString::fromLatin1(Text);
}

// ---- registration and published order

TEST_F(OracleModel, RegistersEveryClassByName) {
    // A class added to the Oracle registration is covered only once its name is added here.
    // CreateObjectByName must yield an instance that reports exactly the name it was asked for,
    // which also catches a name registered for the wrong class.
    const char* Names[] = {"TOraclePermission",
                           "TOracleDBLink",
                           "TOracleCatalog",
                           "TOracleCluster",
                           "TOracleClusterColumn",
                           "TOracleTable",
                           "TOracleLob",
                           "TOracle8Lob",
                           "TOracle11Lob",
                           "TOracleVArray",
                           "TOracleColumn",
                           "TOraclePartition",
                           "TOracleSubpartitionTemplate",
                           "TOracleLogGroup",
                           "TOracleLogColumn",
                           "TOracleIndex",
                           "TOracle11Index",
                           "TOracleConstraint",
                           "TOracleConstraintCol",
                           "TOracleForeignKey",
                           "TOracleView",
                           "TOracleTrigger",
                           "TOracleStoredProcedure",
                           "TOracleUserFunction",
                           "TOracleUDT",
                           "TOracleUser",
                           "TOracleRole",
                           "TOracleQueue",
                           "TOracleExtendedProperty",
                           "TOracleAssignedRole",
                           "TOracleDatafile",
                           "TOracleMaterializedView",
                           "TOracleMaterializedViewLog",
                           "TOraclePackage",
                           "TOraclePackageBody",
                           "TOracleQuota",
                           "TOracleSequence",
                           "TOracleSynonym",
                           "TOraXMLSchemaCollection",
                           "TOraDBSchema",
                           "TOracleSchema",
                           "TOracle8Schema",
                           "TOracle9Schema",
                           "TOracle10Schema",
                           "TOracle11Schema",
                           "TOracle12Schema"};
    // Pins the length of the list, so that an entry lost in an edit is noticed even though the
    // loop below would still pass.
    EXPECT_EQ(std::size(Names), 46u);
    for (const char* Name : Names) {
        std::unique_ptr<TPersistent> Obj = CreateObjectByName(Q(Name));
        // An ASSERT, because the next line dereferences Obj; it ends the test at the first name
        // that creates nothing.
        ASSERT_NE(Obj, nullptr) << Name;
        EXPECT_EQ(Obj->ClassName(), Q(Name));
    }
}

// One class and its expected properties as a comma-separated text in published order. Both
// pointers refer to string literals, so copies of a case stay valid for as long as gtest keeps the
// parameters.
struct TPropCase {
    const char* Class;
    const char* Props;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of TPropCase.
// Without it a failing case would be printed as raw bytes rather than by its class name.
void PrintTo(const TPropCase& C, std::ostream* Os) {
    *Os << C.Class;
}

// The shared beginnings of the property lists are macros because adjacent string literals are
// joined at compile time, which const char* variables would not allow. Each longer one extends the
// one before: ORA_CPX is ORA_DEF plus four names, and ORA_DEF is ORA_OBJ plus two. Text appended
// to any of them must begin with a comma.
#define ORA_OBJ "ID,Name,Owner,ObjectType,SystemObject,Principal,Modified"
#define ORA_DEF ORA_OBJ ",Definition,HasExtDef"
#define ORA_CPX ORA_DEF ",Quoted,AnsiNulls,Encrypted,IsSystem"
// Used alone for TOracle8Lob and with five more names for TOracle11Lob, so a change here alters
// what is expected of both classes.
#define ORA_LOB8                                                                                                       \
    "Segment,Tablespace,Index,Chunk,PCTVersion,Retention,Freepools,Cache,Logging,InRow,Format,Partitioned,Partitions"
// Shared by TOracleIndex and TOracle11Index, where the latter adds only Visible at the end.
#define ORA_INDEX                                                                                                      \
    "Columns,IndexName,IndexType,IsUnique,ID,IndexOwner,IndexGroup,SysName,OwnerOwner,OwnerName,OwnerType,"            \
    "Unusable,Compressed,CompressionKey,DomainOwner,DomainName,DomainParams,LastColumn,IniTrans,MaxTrans,"             \
    "InitialExtent,NextExtent,MinExtent,MaxExtent,PCTIncrease,PCTFree,PCTThreshold,Freelists,FreelistGroups,"          \
    "Logging,BufferPool,Degree,Instances,Partitioned,PartitionType,PartitionCount,PartitionSubType,"                   \
    "PartitionSubCount,PartitionInterval,PartitionLocal,Partitions,PartitionCols,SubpartitionCols,BitmapColumns,"      \
    "MappedTablespace"
// Expected unchanged for both TOracleSchema and TOracle12Schema: the version class adds no
// published property of its own.
#define ORA_SCHEMA                                                                                                     \
    "ServerName,DatabaseName,DatabaseFilename,DatabaseCollation,SchemasList,ServerVersion,Tables,Views,"               \
    "Procedures,Functions,Synonyms,UDTs,Sequences,DDLTriggers,Packages,PackageBodies,MaterializedViews,"               \
    "MaterializedViewLogs,Clusters,Users,Tablespaces,Roles"

// Separate from OracleModel because TEST_P needs a fixture derived from TestWithParam.
class OraclePropertyOrder : public testing::TestWithParam<TPropCase> {
protected:
    // When a filter runs this suite alone, nothing else has been registered, so this single call
    // has to be enough for FindClass to find each listed class with its properties, inherited ones
    // included.
    static void SetUpTestSuite() { RegisterOracleClasses(); }
};

// Joins the names and compares them as one text, so a missing, added, renamed or moved property
// fails in the same check. A class without properties gives an empty list, which joins to an empty
// text and matches the "" given for TOracleLob.
TEST_P(OraclePropertyOrder, PublishesInOrder) {
    const TPropCase& C = GetParam();
    TClassRef Class = FindClass(Q(C.Class));
    ASSERT_NE(Class, nullptr) << C.Class;
    QStringList Names;
    for (const TPropInfo& Prop : Class->Props())
        Names << Prop.Name();
    EXPECT_EQ(Names.join(u','), Q(C.Props)) << C.Class;
}

// The lambda at the end turns the class name into the test name, as in
// OracleClasses/OraclePropertyOrder.PublishesInOrder/TOracleLob. gtest requires these names to be
// unique and made of letters, digits and underscores, so a class can be listed only once.
INSTANTIATE_TEST_SUITE_P(
    OracleClasses, OraclePropertyOrder,
    testing::Values(
        TPropCase{"TOracleLob", ""}, TPropCase{"TOracle8Lob", ORA_LOB8},
        TPropCase{"TOracle11Lob", ORA_LOB8 ",Encrypt,Compression,Deduplication,SecureFile,SegmentCreated"},
        TPropCase{"TOraclePartition",
                  ORA_OBJ ",PartitionItemType,Column,LobName,Partition,Subpartition,LobPartition,LobSubpartition,"
                          "LobIndexPartition,LobIndexSubPartition,Position,Tablespace,Composite,Chunk,PCTVersion,"
                          "Cache,InRow,InitialExtent,NextExtent,MinExtent,MaxExtent,MaxSize,Retention,MinRetention,"
                          "PCTIncrease,Freelists,FreelistGroups,Logging,BufferPool,FlashCache,CellFlashCache,"
                          "Encrypt,Compression,CompressFor,Deduplication,SecureFile,SegmentCreated,HighValue,"
                          "HighValueLength,PCTFree,PCTUsed,IniTrans,MaxTrans,Parameters,Interval,SubPartitions,"
                          "MappedTablespace"},
        TPropCase{"TOracleSubpartitionTemplate", ORA_OBJ ",Subpartition,Position,Tablespace,HighBound"},
        TPropCase{"TOracleIndex", ORA_INDEX}, TPropCase{"TOracle11Index", ORA_INDEX ",Visible"},
        TPropCase{"TOracleConstraint", "Columns,ConstraintName,ConstraintType,IsClustered,CheckClause,Disabled,"
                                       "Deferrable,Deferred,Validated,Rely,SystemGeneratedName,Invalid,IndexOwner,"
                                       "IndexName,Indexed"},
        TPropCase{"TOracleConstraintCol", "ColName,ColPos,ID,SortDir,Expression,TableOwner,TableName,InTableOwner,"
                                          "InTableName,InColName,OutTableOwner,OutTableName,OutColName"},
        TPropCase{"TOracleForeignKey", "Columns,ID,KeyName,RefTableID,FKIndex,UpdateAction,DeleteAction,NotTrusted,"
                                       "NotReplicatedFK,Disabled,ForceTrusted,References,Deferrable,Deferred,"
                                       "Validated,RefConstraintOwner,RefConstraintName,RefTableName,RefTableOwner,"
                                       "SysName,Rely"},
        TPropCase{"TOracleColumn", "ColName,ColPos,ID,UDTType,DataType,BaseType,Size,BaseSize,Precision,Scale,"
                                   "RawSize,Collation,Identity,IdentitySettings,Nullable,UDTOwner,DefaultValue,"
                                   "SizeType,DataTypeMod,VirtualColumn,HiddenColumn,NestTable,NestReturnType,"
                                   "Substitutable,SubsValue,ConsTypeOwner,ConsTypeName,ConsTypeOnly,RowID,Scoped,"
                                   "ScopedOwner,ScopedName,Lob,VArray"},
        TPropCase{"TOracleVArray", "TypeOwner,TypeName,LobName,DefaultStorage,ReturnValue,Substitutable"},
        TPropCase{"TOracleUser", ORA_DEF ",Password,TempSchema,Profile,Status,ExternalName,AssignedRoles,"
                                         "Permissions"},
        TPropCase{"TOracleRole", ORA_DEF ",AppRole,Users,DefaultSchema,Password,AssignedRoles,Permissions"},
        TPropCase{"TOracleAssignedRole", "Role,AdminOption,Default"}, TPropCase{"TOracleQuota", "Tablespace,MaxSize"},
        TPropCase{"TOracleCatalog", ORA_OBJ ",Path,Default,CatalogType,BigFile,Files,BlockSize,Logging,"
                                            "ForceLogging,Online,LocalExtentManagement,UniformAllocationType,"
                                            "AutoSegmentManagement,Retention,TablespaceGroup"},
        TPropCase{"TOracleDatafile", "Filename,Bytes,AutoExtensible"},
        TPropCase{"TOraclePermission", "User,ProtectType,Column,ID,Grantor,Owner,Name,Hierarchy,ActionName"},
        TPropCase{"TOracleView", ORA_CPX ",Indexes,Columns,Triggers,OIDText,TypeOwner,TypeName,Superview,IsReadOnly,"
                                         "WithCheckName,Editioning,Constraints,Permissions,Properties"},
        TPropCase{"TOracleMaterializedView",
                  ORA_CPX ",Updatable,MasterRollback,MasterLink,RewriteEnabled,RefreshMode,RefreshMethod,"
                          "BuildMode,PrebuiltWithout,NoUseIndex,State,TrustedConstraints,IndexType,NextRefresh,"
                          "StartRefresh,Permissions"},
        TPropCase{"TOracleMaterializedViewLog", ORA_DEF ",RowId,PrimaryKey,ObjectId,Sequence,IncludeNewValues,"
                                                        "PurgeAsynchronous,PurgeStart,PurgeInterval,CommitSCN,"
                                                        "FilterColumns,LogTable"},
        TPropCase{"TOracleStoredProcedure", ORA_CPX ",ProcedureType,Title,Permissions"},
        TPropCase{"TOracleUserFunction", ORA_CPX ",SchemaBound,FunctionType,Title,Permissions"},
        TPropCase{"TOracleTrigger", ORA_CPX ",ParentID,TriggerType,TriggerOwner,Enabled,OwnerOwner,OwnerName,"
                                            "OwnerFound,TrigDef,TrigBody,Permissions"},
        TPropCase{"TOraclePackage", ORA_DEF ",Title,Permissions"},
        TPropCase{"TOraclePackageBody", ORA_DEF ",Title,Permissions"},
        TPropCase{"TOracleUDT", ORA_DEF ",BaseType,Size,Precision,Scale,RawSize,Nullable,UDTType,SuperOwner,"
                                        "SuperName,ElementOwner,ElementName,TypeBody,Title,BodyTitle,Permissions"},
        TPropCase{"TOracleSequence", ORA_OBJ ",IncValue,MinValue,MaxValue,Cycle,Cache,Order,LastNumber,Permissions"},
        TPropCase{"TOracleDBLink", ORA_DEF ",User,Host"}, TPropCase{"TOracleQueue", ORA_OBJ ",QueueTable"},
        TPropCase{"TOracleTable",
                  ORA_OBJ ",Columns,Indexes,Constraints,CheckConstraints,ForeignKeys,Permissions,Triggers,FileGroup,"
                          "Properties,Cluster,ClusterOwner,TypeOwner,TypeName,IOTType,IOTName,PCTFree,PCTUsed,"
                          "IniTrans,MaxTrans,InitialExtent,NextExtent,MinExtent,MaxExtent,PCTIncrease,Freelists,"
                          "FreelistGroups,Logging,Degree,Instances,Cache,TableLock,Temporary,Secondary,Duration,"
                          "RowMovement,Dependencies,Compression,CompressFor,IsReadOnly,BufferPool,IsPartitioned,"
                          "PartitionType,PartitionCount,PartitionSubType,PartitionSubCount,PartitionConstraint,"
                          "PartitionInterval,Partitions,SubpartitionTemplates,PartitionCols,SubpartitionCols,Nested,"
                          "NestedTable,NestedColumn,NestedReturnType,ExternalName,ExternalDirectory,ExternalAccess,"
                          "ExternalRejectLimit,ExternalLocations,LogGroups,Hidden,MappedTablespace"},
        TPropCase{"TOracleLogGroup", ORA_OBJ ",LogGroup,LogGroupType,Always,Generated,LogColumns"},
        TPropCase{"TOracleLogColumn", "ColName,Position,Logging"},
        TPropCase{"TOracleCluster", ORA_OBJ ",Columns,Indexes,FileGroup,PCTFree,PCTUsed,KeySize,IniTrans,MaxTrans,"
                                            "InitialExtent,NextExtent,MinExtent,MaxExtent,PCTIncrease,Freelists,"
                                            "FreelistGroups,Degree,Cache,Dependencies,SingleTable,BufferPool,"
                                            "FlashCache,CellFlashCache,HashCluster,HashKeys,HashExpression,"
                                            "ClusterColumns"},
        TPropCase{"TOracleClusterColumn", "Column,TableOwner,TableName,TableColumn"},
        TPropCase{"TOracleSchema", ORA_SCHEMA}, TPropCase{"TOracle12Schema", ORA_SCHEMA}),
    [](const testing::TestParamInfo<TPropCase>& Info) { return std::string(Info.param.Class); });

// ---- name quoting

TEST_F(OracleModel, QuoteOracleNameQuotesOnlyWhatNeedsIt) {
    // Oracle folds unquoted names to upper case, so a name with lower-case letters needs quotes to
    // survive. The rows also show that $, # and _ are accepted inside a name while a leading digit
    // or underscore forces quotes, that a reserved word gets them, and that an empty name, a
    // dotted name and a name already in quotes come back unchanged. The last of these lets a name
    // pass through the function twice without gaining a second pair.
    struct TCase {
        const char* Name;
        const char* Expected;
    } Cases[] = {
        {"", ""},
        {"EMPLOYEES", "EMPLOYEES"},
        {"EMP$1", "EMP$1"},
        {"EMP#1", "EMP#1"},
        {"EMP_1", "EMP_1"},
        {"A.B", "A.B"},
        {"\"Emp\"", "\"Emp\""},
        {"Employees", "\"Employees\""},
        {"DATE", "\"DATE\""},
        {"LEVEL", "\"LEVEL\""},
        {"SELECT", "\"SELECT\""},
        {"2020_SALES", "\"2020_SALES\""},
        {"_EMP", "\"_EMP\""},
        {"EMP-1", "\"EMP-1\""},
        {"NAME WITH SPACE", "\"NAME WITH SPACE\""},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(QuoteOracleName(Q(C.Name)), Q(C.Expected)) << C.Name;
    // Kept out of the table because Q() reads Latin-1. An upper-case letter outside A to Z still
    // forces the quotes.
    EXPECT_EQ(QuoteOracleName(QStringLiteral("ÄMP")), QStringLiteral("\"ÄMP\""));
}

// A quote is accepted only as part of an enclosing pair. In "A"B" the outer pair is fine but one
// quote is left inside; a lone quote is no pair, and X" has a closing quote without an opening
// one. All of them throw instead of being escaped or stripped, so callers must be ready for
// EOracleNameError.
TEST_F(OracleModel, NameWithAnInnerDoubleQuoteIsRefused) {
    for (const char* Name : {"EM\"P", "\"A\"B\"", "\"", "X\""})
        EXPECT_THROW(QuoteOracleName(Q(Name)), EOracleNameError) << Name;
}

TEST_F(OracleModel, ReservedWordListHoldsTheNamedWords) {
    // The exact size is pinned, so adding or removing a reserved word means changing this number
    // too.
    EXPECT_EQ(OracleReservedWordListSize(), 1874);
    for (const char* Word :
         {"ABORT", "ABS", "ACCESS", "ACCESSED", "ACCOUNT", "ACOS", "ADD_MONTHS", "ACTIVE_COMPONENT", "AFD_DISKSTRING",
          "ADAPTIVE_PLAN", "XS_SYS_CONTEXT", "X_DYN_PRUNE", "YEAR", "YEARS", "YES", "ZONE", "SELECT", "DATE", "LEVEL"})
        EXPECT_TRUE(IsOracleReservedWord(Q(Word))) << Word;
    EXPECT_FALSE(IsOracleReservedWord(QStringLiteral("EMPLOYEES")));
    // The lookup is case-sensitive and holds upper-case words. Nothing is lost for quoting, as a
    // name with lower-case letters gets its quotes for its case anyway.
    EXPECT_FALSE(IsOracleReservedWord(QStringLiteral("select")));
}

// Eight threads make 200 rounds each, with one name that takes the reserved-word path and one that
// passes through plain. The reserved-word lookup must therefore stand concurrent use. Mismatches
// are counted in an atomic, so the threads share one counter without a data race, and the count is
// checked once at the end.
TEST_F(OracleModel, QuotingFromManyThreadsAgrees) {
    std::atomic<int> Wrong{0};
    std::vector<std::thread> Threads;
    for (int T = 0; T < 8; ++T)
        Threads.emplace_back([&] {
            for (int I = 0; I < 200; ++I)
                if (QuoteOracleName(QStringLiteral("ZONE")) != u"\"ZONE\"" ||
                    QuoteOracleName(QStringLiteral("EMP")) != u"EMP")
                    ++Wrong;
        });
    // Joining comes first for two reasons: the lambdas hold Wrong by reference, and destroying a
    // std::thread that is still joinable ends the process.
    for (auto& T : Threads)
        T.join();
    EXPECT_EQ(Wrong.load(), 0);
}

// ---- indexes, constraints and keys

TEST_F(OracleModel, LongSqlServerIndexNameIsShortenedThenQuotedByTheRule) {
    // TransStr gets the value, the property name and the source object, and the source's class
    // decides the conversion. The name has 31 characters, one over the limit of 30 used here. The
    // result is its first 27 characters, an underscore, then characters 29 and 30, which makes 30
    // again.
    TSQL2008Index Source;
    Source.IndexType = itIndex;
    TOracleIndex Upper;
    EXPECT_EQ(Upper.TransStr(QStringLiteral("IX_ABCDEFGHIJKLMNOPQRSTUVWXYZ01"), QStringLiteral("IndexName"), &Source,
                             nullptr),
              QStringLiteral("IX_ABCDEFGHIJKLMNOPQRSTUVWX_Z0"));
    // NameFixed records on the target that its name had to be altered.
    EXPECT_TRUE(Upper.NameFixed);
    TOracleIndex Mixed;
    const QString Name = Mixed.TransStr(QStringLiteral("IX_Abcdefghijklmnopqrstuvwxyz01"), QStringLiteral("IndexName"),
                                        &Source, nullptr);
    // Shortening comes before quoting: the text inside the quotes has 30 characters and the whole
    // value 32. In the other order the cut would count the quotes and could take off the closing
    // one.
    EXPECT_EQ(Name, QStringLiteral("\"IX_Abcdefghijklmnopqrstuvwx_z0\""));
}

// SQL Server keeps a primary key among the table's indexes, while the Oracle model keeps it as a
// constraint that owns an index. Two source indexes therefore become one entry in Indexes and one
// in Constraints.
TEST_F(OracleModel, SqlServerPrimaryKeyIndexBecomesAConstraintOwningItsIndex) {
    TSQL2008Table Source;
    Source.WriteName(QStringLiteral("ORDERS"));
    Source.WriteOwner(QStringLiteral("HR"));
    auto* Pk = NewItem<TIndex>(Source.Indexes());
    Pk->WriteIndexName(QStringLiteral("PK_Orders"));
    Pk->IndexType = itPrimary;
    Pk->IsUnique = true;
    AddColumn(Pk, "Id");
    auto* Plain = NewItem<TIndex>(Source.Indexes());
    Plain->WriteIndexName(QStringLiteral("IX_DATE"));
    Plain->IndexType = itIndex;
    AddColumn(Plain, "OrderDate");

    TOracleTable Target;
    ASSERT_TRUE(ConvertObjectProperties(&Source, &Target, true, nullptr));

    ASSERT_EQ(Target.Indexes()->Count(), 1);
    auto* Kept = Target.Indexes()->Item<TOracleIndex>(0);
    // Stays unquoted although DATE is a reserved word, since the reserved-word check looks at the
    // whole name and not at parts of it.
    EXPECT_EQ(Kept->IndexName(), QStringLiteral("IX_DATE"));
    // The source index was given neither owner nor table. Both are filled in from the table during
    // the conversion, and the same holds for the index's columns below.
    EXPECT_EQ(Kept->IndexOwner, QStringLiteral("HR"));
    EXPECT_EQ(Kept->OwnerName, QStringLiteral("ORDERS"));
    auto* KeptCol = Kept->Columns()->Item<TOracleConstraintCol>(0);
    EXPECT_EQ(KeptCol->TableName, QStringLiteral("ORDERS"));
    EXPECT_EQ(KeptCol->TableOwner, QStringLiteral("HR"));

    ASSERT_EQ(Target.Constraints()->Count(), 1);
    auto* Key = Target.GetPKCons();
    ASSERT_NE(Key, nullptr);
    // Quoted for its lower-case letters, whereas IX_DATE above is stored bare.
    EXPECT_EQ(Key->ConstraintName, QStringLiteral("\"PK_Orders\""));
    EXPECT_TRUE(Key->Validated);
    // The dictionary key is the name as stored, quotes included, then a dot and the owner. A
    // lookup by the bare name would not match this key.
    EXPECT_EQ(Target.Constraints()->GetDict(QStringLiteral("\"PK_Orders\".HR")), Key);
    ASSERT_NE(Key->Indexed(), nullptr);
    // The owned index is a plain one. That it serves a primary key is told by the constraint
    // alone, which is why the type changes from itPrimary to itIndex.
    EXPECT_EQ(Key->Indexed()->IndexType, itIndex);
    EXPECT_EQ(Key->Indexed()->BufferPool, QStringLiteral("DEFAULT"));
    EXPECT_EQ(Key->Indexed()->MaxTrans, 255);
    EXPECT_TRUE(Key->Indexed()->Visible);
    // The key columns exist twice after the conversion, once under the constraint and once under
    // its index, and both carry the quoted name.
    auto* IndexCol = Key->Indexed()->Columns()->Item<TOracleConstraintCol>(0);
    ASSERT_NE(IndexCol, nullptr);
    EXPECT_EQ(IndexCol->ColName, QStringLiteral("\"Id\""));
    EXPECT_EQ(IndexCol->TableName, QStringLiteral("ORDERS"));
    EXPECT_EQ(Key->Columns()->Item<TOracleConstraintCol>(0)->ColName, QStringLiteral("\"Id\""));
    // The index list holds indexes only.
    EXPECT_EQ(Target.IndexList()->Count(), 1);
}

// MySQL calls every primary key PRIMARY, which cannot serve in Oracle, where constraint names are
// unique within a schema. The name is built from the table instead: orders gives PK_orders, which
// is then quoted for its lower-case letters.
TEST_F(OracleModel, MySqlPrimaryKeyIsNamedAfterTheTable) {
    TMySQLTable Source;
    Source.WriteName(QStringLiteral("orders"));
    Source.WriteOwner(QStringLiteral("HR"));
    auto* Pk = NewItem<TMySQLIndex>(Source.Indexes());
    Pk->WriteIndexName(QStringLiteral("PRIMARY"));
    Pk->IndexType = itPrimary;
    AddColumn(Pk, "ID");
    TOracleTable Target;
    ASSERT_TRUE(ConvertObjectProperties(&Source, &Target, true, nullptr));
    // The only source index was the primary key, and it moved to Constraints, so none is left
    // here.
    EXPECT_EQ(Target.Indexes()->Count(), 0);
    // On this path the dictionary key holds the name without quotes, although ConstraintName just
    // below has them. The SQL Server conversion has the quotes in both places, so a lookup must
    // match the path the constraint came by.
    auto* Key = Target.Constraints()->GetDict(QStringLiteral("PK_orders.HR"));
    ASSERT_NE(Key, nullptr);
    EXPECT_EQ(static_cast<TOracleConstraint*>(Key)->ConstraintName, QStringLiteral("\"PK_orders\""));
}

TEST_F(OracleModel, CheckClausesAndKeysFromSqlServer) {
    // Bracketed names in a check clause become double-quoted ones, while operators, numbers and
    // parentheses stay as written. The source constraint is empty, since only its class is needed
    // to choose the conversion.
    TSQL2005Constraint Check;
    TOracleConstraint Out;
    EXPECT_EQ(
        Out.TransStr(QStringLiteral("([Qty]>(0) AND [Price]>=(0))"), QStringLiteral("CheckClause"), &Check, nullptr),
        QStringLiteral("(\"Qty\">(0) AND \"Price\">=(0))"));

    TForeignKey Key;
    Key.KeyName = QStringLiteral("FK_Orders");
    Key.UpdateAction = raCascade;
    Key.DeleteAction = raCascade;
    TOracleForeignKey OraKey;
    ASSERT_TRUE(ConvertObjectProperties(&Key, &OraKey, true, nullptr));
    // Oracle foreign keys have no ON UPDATE action, so the update cascade is dropped to raNone
    // while the delete cascade is kept.
    EXPECT_EQ(OraKey.UpdateAction, raNone);
    EXPECT_EQ(OraKey.DeleteAction, raCascade);
    EXPECT_EQ(OraKey.KeyName, QStringLiteral("\"FK_Orders\""));
    // GetCompareName gives the name without its quotes, so it equals the source key's name
    // although KeyName itself differs.
    EXPECT_EQ(OraKey.GetCompareName(), QStringLiteral("FK_Orders"));
}

// The second argument of DisplayColumns chooses quoted or bare names. Ascending order adds nothing
// to a column and descending order adds DESC; the third argument makes no difference for these two
// columns.
TEST_F(OracleModel, DisplayColumnsOfIndexesAndConstraints) {
    TOracleIndex Index;
    AddColumn(&Index, "A");
    AddColumn(&Index, "B", sdDesc);
    EXPECT_EQ(Index.DisplayColumns(nullptr, true, false), QStringLiteral("\"A\", \"B\" DESC"));
    EXPECT_EQ(Index.DisplayColumns(nullptr, true, true), QStringLiteral("\"A\", \"B\" DESC"));
    EXPECT_EQ(Index.DisplayColumns(nullptr, false, false), QStringLiteral("A, B DESC"));
    // An expression takes the place of the column name and is printed as it stands, with no quotes
    // added around it. The second column is unaffected.
    Index.Columns()->Item<TOracleConstraintCol>(0)->Expression = QStringLiteral("UPPER(\"A\")");
    EXPECT_EQ(Index.DisplayColumns(nullptr, true, false), QStringLiteral("UPPER(\"A\"), \"B\" DESC"));

    TOracleConstraint Key;
    AddColumn(&Key, "A");
    // A constraint prints the bare name even with the argument that makes an index quote it.
    EXPECT_EQ(Key.DisplayColumns(nullptr, true, false), QStringLiteral("A"));
    Key.IndexOwner = QStringLiteral("HR");
    Key.ConstraintName = QStringLiteral("PK_A");
    EXPECT_EQ(Key.GetDictName(&Key), QStringLiteral("PK_A.HR"));
    // GetDictName builds its key from the item passed in, not from the object it is called on.
    // Asked about an item that is no index, the index gives an empty text.
    EXPECT_EQ(Index.GetDictName(&Key), QString());
}

// ---- storage

TEST_F(OracleModel, StorageObjectsStartWithTheServerDefaults) {
    // A new partition already carries storage values. PCTIncrease and Freelists are texts rather
    // than numbers, so they compare with strings here.
    TOraclePartition Part;
    EXPECT_EQ(Part.PCTFree, 10);
    EXPECT_EQ(Part.PCTUsed, 30);
    EXPECT_EQ(Part.PCTIncrease, QStringLiteral("0"));
    EXPECT_EQ(Part.Freelists, QStringLiteral("1"));
    EXPECT_EQ(Part.Cache, lcmNo);
    EXPECT_EQ(Part.SubPartitions()->Count(), 0);
    Part.Column = QStringLiteral("DOC");
    Part.LobName = QStringLiteral("SYS_LOB1");
    Part.Position = 3;
    // With the item type left at its initial value, the sort key is the column, the LOB name and
    // the position, joined by spaces.
    EXPECT_EQ(Part.Get_SortValue(), QStringLiteral("DOC SYS_LOB1 3"));
    Part.PartitionItemType = piTable;
    Part.Partition = QStringLiteral("P2020");
    Part.Position = 1;
    // For a table partition the key is made of the partition name and the position. Column and
    // LobName are still set from above but no longer count, so PartitionItemType has to be right
    // before the key is used for sorting.
    EXPECT_EQ(Part.Get_SortValue(), QStringLiteral("P2020 1"));
    // Entries are looked up with their leading space and trailing comma. Searching for the bare
    // name could also hit a longer name that contains it.
    EXPECT_TRUE(Part.NoCompareList().contains(QStringLiteral(" Position,")));
    EXPECT_TRUE(Part.NoCompareList().contains(QStringLiteral(" PCTUsed,")));

    TOracle11Lob Lob;
    EXPECT_EQ(Lob.Cache, lcmNo);
    EXPECT_EQ(Lob.Chunk, 0);
    for (const char* Skipped : {" Retention,", " SegmentCreated,", " Tablespace,"})
        EXPECT_TRUE(Lob.NoCompareList().contains(Q(Skipped)));
    // The two LOB classes publish different properties, and FindProp answers nullptr for one that
    // the class does not have.
    EXPECT_EQ(TOracle8Lob::StaticClass()->FindProp(u"SecureFile"), nullptr);
    EXPECT_NE(TOracle11Lob::StaticClass()->FindProp(u"SecureFile"), nullptr);

    // The positions include 10 to show a numeric sort; compared as text, 10 would come before 2.
    TBaseList Parts;
    for (int Pos : {2, 10, 1}) {
        auto* P = new TOraclePartition();
        P->Position = Pos;
        Parts.Add(P);
    }
    Parts.Sort(&TOraclePartition::SortColumn);
    EXPECT_EQ(Parts.Item<TOraclePartition>(0)->Position, 1);
    EXPECT_EQ(Parts.Item<TOraclePartition>(1)->Position, 2);
    EXPECT_EQ(Parts.Item<TOraclePartition>(2)->Position, 10);
}

// ---- columns

TEST_F(OracleModel, SizeTextsFollowOracleTypes) {
    // The type decides which numbers make up the size text. NUMBER uses precision and scale,
    // TIMESTAMP the scale, VARCHAR2 the raw size, and DATE and ROWID none. In these rows -99 acts
    // as "not given": a NUMBER with scale 0 and no precision gives "*, 0", one with precision 8
    // and no scale gives "8", and with neither the text is empty. FLOAT leaves out 126, which is
    // Oracle's default precision, but shows 63.
    struct TCase {
        const char* Type;
        int Precision;
        int Scale;
        int Value;
        const char* Size;
    } Cases[] = {
        {"NUMBER", 10, 2, 22, "10, 2"},
        {"NUMBER", -99, 0, 22, "*, 0"},
        {"NUMBER", -99, -99, 22, ""},
        {"NUMBER", 8, -99, 22, "8"},
        {"FLOAT", 126, -99, 22, ""},
        {"FLOAT", 63, -99, 22, "63"},
        {"VARCHAR2", -99, -99, 50, "50"},
        {"DATE", -99, -99, 7, ""},
        {"TIMESTAMP", -99, 6, 11, "6"},
        {"ROWID", -99, -99, 10, ""},
        // names match whatever their case; a longer or shorter name is another type
        {"nvarchar2", -99, -99, 40, "40"},
        {"Timestamp With Local Time Zone", -99, 3, 11, "3"},
        {"VARCHAR22", -99, -99, 50, ""},
        {"CHA", -99, -99, 50, ""},
    };
    for (const TCase& C : Cases) {
        // A new column for each row, so no precision or scale is carried over from the row before.
        TOracleColumn Col;
        Col.WriteDataType(Q(C.Type));
        Col.Precision = C.Precision;
        Col.Scale = C.Scale;
        Col.SetRawSize(C.Value);
        EXPECT_EQ(Col.Size(), Q(C.Size)) << C.Type << " " << C.Precision << "," << C.Scale;
        EXPECT_EQ(Col.BaseSize(), Col.Size());
    }
    // For RAW a length already held in FRaw wins over the one passed to SetRawSize: 16 stays
    // although 32 is set after it.
    TOracleColumn Raw;
    Raw.WriteDataType(QStringLiteral("RAW"));
    Raw.FRaw = 16;
    Raw.SetRawSize(32);
    EXPECT_EQ(Raw.RawSize(), 16);
    EXPECT_EQ(Raw.Size(), QStringLiteral("16"));
}

TEST_F(OracleModel, MySqlColumnsConvertIntoOracle) {
    TMySQLColumn Enum;
    Enum.WriteDataType(QStringLiteral("enum('a','bbb')"));
    Enum.BaseType = QStringLiteral("enum");
    TOracleColumn Out;
    ASSERT_TRUE(ConvertObjectProperties(&Enum, &Out, true, nullptr));
    // The longest label, bbb, has three characters, so the resulting length is not simply that of
    // the longest label.
    EXPECT_EQ(Out.RawSize(), 10);

    // The rule is picked by the target column's own BaseType; the same enum column is passed as
    // the source for each row and matters only by its class. MySQL's zero date is replaced by a
    // real one. CURRENT_TIMESTAMP is kept for datetime but dropped for timestamp and varchar. A
    // number ends up in two pairs of parentheses, a text in one, and nvarchar puts an N before its
    // literal.
    struct TCase {
        const char* Base;
        const char* Value;
        const char* Expected;
    } Cases[] = {
        {"datetime", "'0000-00-00 00:00:00'", "('1899-12-30')"},
        {"timestamp", "CURRENT_TIMESTAMP", ""},
        {"varchar", "CURRENT_TIMESTAMP", ""},
        {"datetime", "CURRENT_TIMESTAMP", "(CURRENT_TIMESTAMP)"},
        {"int", "5", "((5))"},
        {"varchar", "'abc'", "('abc')"},
        {"nvarchar", "'x'", "(N'x')"},
    };
    for (const TCase& C : Cases) {
        TOracleColumn Col;
        Col.BaseType = Q(C.Base);
        EXPECT_EQ(Col.TransStr(Q(C.Value), QStringLiteral("DefaultValue"), &Enum, nullptr), Q(C.Expected))
            << C.Base << " " << C.Value;
    }
}

TEST_F(OracleModel, SqlServerColumnsConvertIntoOracle) {
    // The column name has 31 characters and mixed case, so it is both shortened and quoted. The
    // default is a SQL Server function call and has to be replaced by an Oracle expression, not
    // just copied.
    TSQL2008Column Source;
    Source.ColName = QStringLiteral("Abcdefghijklmnopqrstuvwxyz01234");
    Source.WriteDataType(QStringLiteral("datetime"));
    Source.BaseType = QStringLiteral("datetime");
    Source.DefaultValue = QStringLiteral("(getutcdate())");
    TOracleColumn Out;
    ASSERT_TRUE(ConvertObjectProperties(&Source, &Out, true, nullptr));
    EXPECT_EQ(Out.ColName.size(), 32); // 30 characters in double quotes
    EXPECT_TRUE(Out.ColName.startsWith(u'"'));
    EXPECT_EQ(Out.DataType(), QStringLiteral("TIMESTAMP"));
    // The outer parentheses of the source default are gone, and the UTC meaning is kept by
    // extracting UTC from the server's timestamp.
    EXPECT_EQ(Out.DefaultValue, QStringLiteral("SYS_EXTRACT_UTC(SYSTIMESTAMP)"));

    TSQL2008Column Computed;
    Computed.ColName = QStringLiteral("TOTAL");
    Computed.WriteDataType(QStringLiteral("int"));
    Computed.Computed = true;
    Computed.ComputedValue = QStringLiteral("([A]+[B])");
    TOracleColumn Hidden;
    ASSERT_TRUE(ConvertObjectProperties(&Computed, &Hidden, true, nullptr));
    // A computed SQL Server column arrives as a hidden one.
    EXPECT_TRUE(Hidden.HiddenColumn);
    // The expression is carried over word for word, brackets included, unlike a check clause,
    // whose brackets are turned into double quotes.
    EXPECT_EQ(Hidden.ComputedValue, QStringLiteral("([A]+[B])"));
    // The hidden computed column is left out when data is scripted. The NUMBER column below is the
    // counterpart that is included.
    EXPECT_FALSE(Hidden.ColIsDataScriptable());

    TOracleColumn Number;
    Number.WriteDataType(QStringLiteral("NUMBER"));
    EXPECT_TRUE(Number.ColIsDataScriptable());
    // A BFILE column holds only a locator for a file outside the database, so its data is not
    // scripted. The lower-case spelling shows that the type name is recognised whatever its case.
    TOracleColumn File;
    File.WriteDataType(QStringLiteral("bfile"));
    EXPECT_FALSE(File.ColIsDataScriptable());
}

TEST_F(OracleModel, ColumnsSortByPosition) {
    TBaseList List;
    for (int Pos : {3, 1, 2}) {
        auto* C = new TOracleColumn();
        C->ColPos = Pos;
        List.Add(C);
    }
    List.Sort(&TOracleColumn::SortColumn);
    for (int I = 0; I < 3; ++I)
        EXPECT_EQ(List.Item<TOracleColumn>(I)->ColPos, I + 1);
}

// ---- security

TEST_F(OracleModel, GrantsSortAndAttachToTheirObjects) {
    // User and action are the same in all these grants, so they differ only in the object they are
    // given on.
    auto Grant = [](const char* Owner, const char* Name) {
        auto* G = new TOraclePermission();
        G->Owner = Q(Owner);
        G->Name = Q(Name);
        G->User = QStringLiteral("SCOTT");
        G->ActionName = QStringLiteral("SELECT");
        return G;
    };
    TOraclePermission A, B;
    A.User = B.User = QStringLiteral("SCOTT");
    A.Hierarchy = true;
    // The keys differ only in their last part, -1 for the grant with the flag and 0 for the other.
    EXPECT_NE(TOraclePermission::SortPermission(&A, &B), 0);
    B.Hierarchy = true;
    EXPECT_EQ(TOraclePermission::SortPermission(&A, &B), 0);

    TBaseList Pending;
    Pending.Add(Grant("HR", "JOBS"));
    Pending.Add(Grant("HR", "EMP"));
    Pending.Add(Grant("HR", "EMP"));
    Pending.Add(Grant("SYS", "SCOTT"));
    // Equal keys end up side by side, so the two grants on HR.EMP stand together at the front of
    // the list before they are handed out.
    Pending.Sort(&TOraclePermission::TempSortPermission);
    EXPECT_EQ(Pending.Item<TOraclePermission>(0)->Name, QStringLiteral("EMP"));

    TBaseList Tables(QStringLiteral("Tables"), TOracleTable::StaticClass());
    auto* Emp = NewItem<TOracleTable>(&Tables);
    Emp->WriteOwner(QStringLiteral("HR"));
    Emp->WriteName(QStringLiteral("EMP"));
    // AssignPermissions moves grants instead of copying them: two go to HR.EMP and the pending
    // list shrinks from four to two. What stays behind is what no object in the list matched.
    EXPECT_TRUE(TOraclePermission::AssignPermissions(&Tables, &Pending, nullptr));
    EXPECT_EQ(Emp->Permissions()->Count(), 2);
    EXPECT_EQ(Pending.Count(), 2);

    // The match is on the object's owner and name, not on the grant's User. All four grants name
    // SCOTT as the user, yet this list takes only the one on SYS.SCOTT.
    TBaseList Users(QStringLiteral("Users"), TOracleUser::StaticClass());
    auto* Scott = NewItem<TOracleUser>(&Users);
    Scott->WriteOwner(QStringLiteral("SYS"));
    Scott->WriteName(QStringLiteral("SCOTT"));
    EXPECT_TRUE(TOraclePermission::AssignPermissions(&Users, &Pending, nullptr));
    ASSERT_EQ(Scott->Permissions()->Count(), 1);
    // A grant attached to a user has its Name emptied, unlike the search key it was matched by.
    EXPECT_EQ(Scott->Permissions()->Item<TOraclePermission>(0)->Name, QString());
    // The grant on HR.JOBS remains, as no such table was in the lists.
    EXPECT_EQ(Pending.Count(), 1);
    EXPECT_FALSE(TOraclePermission::AssignPermissions(nullptr, &Pending, nullptr));
}

TEST_F(OracleModel, CommentsFromSqlServerAreRenamedOrDropped) {
    // MS_Description is the usual SQL Server property for a description. An Oracle comment has no
    // name of its own, so PropName is emptied, while the column and its table are quoted for their
    // lower-case letters.
    TExtendedProperty Source;
    Source.OwnerType = QStringLiteral("column");
    Source.OwnerName = QStringLiteral("Qty");
    Source.Parent = QStringLiteral("Orders");
    Source.PropName = QStringLiteral("MS_Description");
    Source.PropValue = QStringLiteral("How many");
    TOracleExtendedProperty Out;
    ASSERT_TRUE(ConvertObjectProperties(&Source, &Out, true, nullptr));
    EXPECT_EQ(Out.PropName, QString());
    EXPECT_EQ(Out.OwnerName, QStringLiteral("\"Qty\""));
    EXPECT_EQ(Out.Parent, QStringLiteral("\"Orders\""));

    // Oracle has no comments on indexes, so such a property is not carried over. AbortCopy marks
    // the target as one to be dropped.
    TExtendedProperty OnIndex;
    OnIndex.OwnerType = QStringLiteral("INDEX");
    TOracleExtendedProperty Dropped;
    // Set by hand because SetTableView is called directly here, without a conversion that would
    // have filled it in.
    Dropped.OwnerType = OnIndex.OwnerType;
    Dropped.SetTableView(nullptr, &OnIndex);
    EXPECT_TRUE(Dropped.AbortCopy);
}

TEST_F(OracleModel, UserPasswordPlaceholderIsASetting) {
    // The placeholder is one value for the whole process, so it is saved first and put back below;
    // otherwise later tests would see the changed one. The checks in between are EXPECTs, which go
    // on after a failure, so the restoring line is still reached.
    const QString Default = OraclePlaceholderPassword();
    EXPECT_EQ(Default.size(), 8);
    SetOraclePlaceholderPassword(QStringLiteral("Other#12"));
    EXPECT_EQ(OraclePlaceholderPassword(), QStringLiteral("Other#12"));
    SetOraclePlaceholderPassword(Default);
    TOracleCatalog Space;
    EXPECT_EQ(Space.CatalogType, ctPermanent);
    EXPECT_EQ(Space.BlockSize, 0);
    EXPECT_EQ(Space.Files()->Count(), 0);
    EXPECT_EQ(Space.Get_ObjectScriptPosition(), 2);
}

// ---- code objects

TEST_F(OracleModel, CodeObjectsPrefixTheirDefinitions) {
    // Definition holds the text from the object's name onwards. GetFilledDefinition puts CREATE
    // and the kind of object before it, so a definition that already began with CREATE VIEW would
    // not fit this form.
    TOracleView View;
    View.Definition = QStringLiteral("V AS SELECT 1 FROM DUAL");
    EXPECT_EQ(View.GetFilledDefinition(), QStringLiteral("CREATE VIEW V AS SELECT 1 FROM DUAL"));
    TOracleTrigger Trigger;
    Trigger.Definition = QStringLiteral("T");
    EXPECT_EQ(Trigger.GetFilledDefinition(), QStringLiteral("CREATE TRIGGER T"));

    // A view name from SQL Server follows the same limit: 35 characters are cut to 30, and as the
    // result is all upper case it gets no quotes.
    TSQL2008View Source;
    TOracleView Named;
    const QString Name =
        Named.TransStr(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ123456789"), QStringLiteral("Name"), &Source, nullptr);
    EXPECT_EQ(Name.size(), 30);
    EXPECT_FALSE(Name.contains(u'"'));
    NewItem<TExtendedProperty>(Named.Properties());
    // With a SQL Server view as its source, the Oracle view drops the extended properties it
    // holds.
    Named.SetTableView(nullptr, &Source);
    EXPECT_EQ(Named.Properties()->Count(), 0);

    TOraclePackage Package;
    TOraclePackageBody Body;
    Package.WriteOwner(QStringLiteral("HR"));
    Package.WriteName(QStringLiteral("PKG"));
    Body.WriteOwner(QStringLiteral("HR"));
    Body.WriteName(QStringLiteral("PKG"));
    // A package and its body share owner and name, so OraID has to take in more than those two to
    // tell them apart.
    EXPECT_NE(Package.OraID(), Body.OraID());
    EXPECT_EQ(Body.ObjectType, otPackageBody);
}

// A collection type works out its size text from the element type, by rules close to a column's
// but not equal to them. Here -1 stands for no value, and a NUMBER with scale 0 and no precision
// gives "38, 0", 38 being Oracle's highest precision, where TOracleColumn gives "*, 0".
TEST_F(OracleModel, CollectionTypeSizeTexts) {
    struct TCase {
        const char* Element;
        int Precision;
        int Scale;
        int Value;
        const char* Size;
    } Cases[] = {
        {"NUMBER", 10, 2, 0, "10, 2"}, {"NUMBER", 10, 0, 0, "10, 0"},    {"NUMBER", -1, 0, 0, "38, 0"},
        {"NUMBER", -1, -1, 0, ""},     {"VARCHAR2", -1, -1, 100, "100"}, {"DATE", 0, 0, 7, ""},
    };
    for (const TCase& C : Cases) {
        TOracleUDT Type;
        Type.ElementName = Q(C.Element);
        Type.FPrecision = C.Precision;
        Type.FScale = C.Scale;
        Type.SetRawSize(C.Value);
        EXPECT_EQ(Type.Size(), Q(C.Size)) << C.Element << " " << C.Precision << "," << C.Scale;
    }
}

// ---- tables

// A converted source keeps its Oracle roles and refuses another server's.
TEST_F(OracleModel, RolesConvertOnlyFromOracle) {
    TSQL2008Schema Sql;
    auto* SqlRole = NewItem<TSQL2005Role>(Sql.Roles());
    SqlRole->WriteName(QStringLiteral("db_reader"));
    TOracle11Schema FromSql;
    ASSERT_TRUE(ConvertObjectProperties(&Sql, &FromSql, true, nullptr));
    EXPECT_EQ(FromSql.Roles()->Count(), 0);

    TOracle12Schema Ora;
    auto* Role = NewItem<TOracleRole>(Ora.Roles());
    Role->WriteName(QStringLiteral("CLERK"));
    NewItem<TOracleAssignedRole>(Role->AssignedRoles())->Role = QStringLiteral("CONNECT");
    // Source and target are different version classes, 12 into 11, so roles pass between Oracle
    // versions and not just between objects of one class.
    TOracle11Schema FromOra;
    ASSERT_TRUE(ConvertObjectProperties(&Ora, &FromOra, true, nullptr));
    ASSERT_EQ(FromOra.Roles()->Count(), 1);
    // The dynamic_cast checks the real class of the converted item; a generic role in its place
    // would give nullptr.
    auto* Back = dynamic_cast<TOracleRole*>(FromOra.Roles()->Items(0));
    ASSERT_NE(Back, nullptr);
    EXPECT_EQ(Back->ReadName(), QStringLiteral("CLERK"));
    // The roles granted to a role are copied along with it, not only its own properties.
    ASSERT_EQ(Back->AssignedRoles()->Count(), 1);
    EXPECT_EQ(static_cast<TOracleAssignedRole*>(Back->AssignedRoles()->Items(0))->Role, QStringLiteral("CONNECT"));
}

TEST_F(OracleModel, TablesFromOtherServers) {
    // The name has 40 characters. Shortened, it is the first 24, an underscore and characters 35
    // to 39, which makes 30. The tail kept here is longer than in the index example above, which
    // was only one character over the limit.
    TSQL2008Table Source;
    Source.WriteName(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD"));
    TOracleTable Target;
    ASSERT_TRUE(ConvertObjectProperties(&Source, &Target, true, nullptr));
    EXPECT_EQ(Target.ReadName(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWX_89ABC"));
    // A converted table gets its own storage values, 0 and 40, which differ from the 10 and 30
    // that a new TOraclePartition starts with.
    EXPECT_EQ(Target.PCTFree, 0);
    EXPECT_EQ(Target.PCTUsed, 40);
    EXPECT_EQ(Target.BufferPool, QStringLiteral("DEFAULT"));

    TMySQLTable My;
    My.WriteOwner(QStringLiteral("shop"));
    My.WriteName(QStringLiteral("documents_with_a_rather_long_name_over_30"));
    TOracleTable FromMy;
    ASSERT_TRUE(ConvertObjectProperties(&My, &FromMy, true, nullptr));
    // On the way from MySQL the table name stays as it is, with neither shortening nor quotes,
    // though it has 41 characters and lower-case letters.
    EXPECT_EQ(FromMy.ReadName(), My.ReadName());
    auto* Blob = NewItem<TOracleColumn>(FromMy.Columns());
    Blob->WriteDataType(QStringLiteral("BLOB"));
    auto* Text = NewItem<TOracleColumn>(FromMy.Columns());
    Text->WriteDataType(QStringLiteral("CLOB"));
    // The two columns were added after the conversion, so SetTableView is called again to let the
    // table complete them. It gives the BLOB column a LOB with storage values; the CLOB column
    // gets none.
    FromMy.SetTableView(nullptr, &My);
    ASSERT_NE(Blob->Lob(), nullptr);
    EXPECT_EQ(Blob->Lob()->Chunk, 8192);
    EXPECT_EQ(Blob->Lob()->PCTVersion, 10);
    EXPECT_TRUE(Blob->Lob()->InRow);
    // A schema name is no tablespace: the LOB stays in the default one.
    EXPECT_EQ(Blob->Lob()->Tablespace, QString());
    EXPECT_EQ(Text->Lob(), nullptr);
}

TEST_F(OracleModel, TableLookups) {
    TOracleTable Table;
    // GetColByID matches on ColPos but skips hidden columns, so two columns may share position 2
    // and the visible one is found. With only the hidden one present the result is nullptr.
    auto* Hidden = NewItem<TOracleColumn>(Table.Columns());
    Hidden->ColPos = 2;
    Hidden->HiddenColumn = true;
    EXPECT_EQ(Table.GetColByID(2), nullptr);
    auto* Visible = NewItem<TOracleColumn>(Table.Columns());
    Visible->ColPos = 2;
    EXPECT_EQ(Table.GetColByID(2), Visible);

    auto* Unique = new TOracleConstraint();
    Unique->ConstraintType = ctUnique;
    Table.Constraints()->Add(Unique);
    // GetPKCons goes by the constraint type: a unique constraint is not taken for the primary key,
    // and a table without one gives nullptr.
    EXPECT_EQ(Table.GetPKCons(), nullptr);
    auto* Primary = new TOracleConstraint();
    Primary->ConstraintType = ctPrimary;
    Table.Constraints()->Add(Primary);
    EXPECT_EQ(Table.GetPKCons(), Primary);
    // Neither index has a name, and both still count: IndexList does not merge entries whose names
    // are equal or empty.
    NewItem<TOracleIndex>(Table.Indexes());
    NewItem<TOracleIndex>(Table.Indexes());
    EXPECT_EQ(Table.IndexList()->Count(), 2);
    EXPECT_TRUE(Table.NoCompareList().contains(QStringLiteral(" NextExtent,")));
    EXPECT_TRUE(Table.NoCompareList().contains(QStringLiteral(" Instances,")));

    TOracleLogColumn Log;
    Log.Position = 7;
    EXPECT_EQ(Log.Get_SortValue(), QStringLiteral("7"));
}

// ---- containers

TEST_F(OracleModel, ContainersDescribeThemselves) {
    // Releases without a class of their own share one: 11.2 uses the 11 class, and 18 and 19 use
    // the 12 class, with SchemaLevel 1200 for each of the three.
    struct TCase {
        TOracleVersion Version;
        const char* Class;
        int Level;
    } Cases[] = {
        {svo8i, "TOracle8Schema", 800},    {svo9i, "TOracle9Schema", 900},      {svo10i, "TOracle10Schema", 1000},
        {svo11i, "TOracle11Schema", 1100}, {svo11_2i, "TOracle11Schema", 1100}, {svo12, "TOracle12Schema", 1200},
        {svo18, "TOracle12Schema", 1200},  {svo19, "TOracle12Schema", 1200},
    };
    for (const TCase& C : Cases) {
        TClassRef Class = OracleSchemaClass(C.Version);
        ASSERT_NE(Class, nullptr);
        EXPECT_EQ(Class->ClassName(), Q(C.Class));
        auto Schema = Class->Create();
        // The raw pointer is only a view of the object that Schema holds, so it is valid within
        // this pass of the loop.
        auto* Ora = dynamic_cast<TOracleSchema*>(Schema.get());
        ASSERT_NE(Ora, nullptr);
        EXPECT_EQ(Ora->SchemaLevel(), C.Level);
        EXPECT_EQ(Ora->ReadSchemaType(), ltOracle);
        EXPECT_EQ(Ora->Tables()->StoreClass(), TOracleTable::StaticClass());
        EXPECT_EQ(Ora->Packages()->StoreClass(), TOraclePackage::StaticClass());
        // Tablespaces are kept in the Catalogs list, which merely bears their name. The accessor
        // called Tablespaces gives nullptr, so code that wants them must go through Catalogs.
        EXPECT_EQ(Ora->Catalogs()->ListName, QStringLiteral("Tablespaces"));
        EXPECT_FALSE(Ora->DBLinks()->IsVisible);
        EXPECT_EQ(Ora->Tablespaces(), nullptr);
    }
    // A version that stands for none has no class, so a caller must check for nullptr before it
    // calls Create.
    EXPECT_EQ(OracleSchemaClass(svoNA), nullptr);
    EXPECT_EQ(TOracleSchema().SchemaLevel(), 800);
}

// Columns already in position order skip the sort; every other order must come out as the sort leaves it.
TEST_F(OracleModel, SortTablesOrdersColumnsAsThePositionSort) {
    // An empty Expected means that the row is only compared with the plain sort. That is so where
    // two columns share a position, as the order of equal items is whatever the sort leaves.
    struct TCase {
        std::vector<int> Positions; // negative: a hidden column at that position
        QString Expected;
    };
    const TCase Cases[] = {
        {{1, 2, 3}, QStringLiteral("C1,C2,C3")},
        {{3, 1, 2}, QStringLiteral("C2,C3,C1")},
        {{1, 1, 2}, QString()},
        {{1, -2, 3, -3}, QString()},
        {{2, -1, 1}, QString()},
    };
    for (const TCase& Case : Cases) {
        TOracleSchema Schema;
        // The control table: it gets the same columns but is sorted directly, so the two results
        // can be compared name by name.
        TOracleTable Plain;
        auto* Table = NewItem<TOracleTable>(Schema.Tables());
        ASSERT_NE(Table, nullptr);
        for (TOracleTable* T : {Table, &Plain})
            for (int I = 0; I < int(Case.Positions.size()); ++I) {
                auto* Column = NewItem<TOracleColumn>(T->Columns());
                // The sign in the table only marks a hidden column; the position itself is the
                // absolute value.
                Column->ColPos = std::abs(Case.Positions[size_t(I)]);
                Column->HiddenColumn = Case.Positions[size_t(I)] < 0;
                // Names follow the order of adding, so the result shows the moves: positions 3, 1,
                // 2 belong to C1, C2, C3 and sort to C2, C3, C1.
                Column->ColName = QStringLiteral("C%1").arg(I + 1);
            }
        Schema.SortTables();
        Plain.Columns()->Sort(&TOracleColumn::SortColumn);
        const auto Names = [](const TOracleTable& T) {
            QStringList R;
            for (TPersistent* Item : *T.Columns())
                R << As<TColumn>(Item)->ColName;
            return R.join(u',');
        };
        EXPECT_EQ(Names(*Table), Names(Plain));
        if (!Case.Expected.isEmpty()) {
            EXPECT_EQ(Names(*Table), Case.Expected);
        }
    }
}

TEST_F(OracleModel, ContainerTextsAndKinds) {
    TOracleSchema Schema;
    // The second argument asks for the plural and the third for the display text. With the third
    // one false, otUDT gives the lower-case word type, although the plural was asked for.
    EXPECT_EQ(Schema.CvtObjectType(otTable, true, true), QStringLiteral("Tables"));
    EXPECT_EQ(Schema.CvtObjectType(otPackageBody, true, true), QStringLiteral("Package Bodies"));
    EXPECT_EQ(Schema.CvtObjectType(otDBLink, true, true), QStringLiteral("DB Links"));
    EXPECT_EQ(Schema.CvtObjectType(otUDT, false, true), QStringLiteral("Type (User Defined)"));
    EXPECT_EQ(Schema.CvtObjectType(otUDT, true, true), QStringLiteral("Types (User Defined)"));
    EXPECT_EQ(Schema.CvtObjectType(otUDT, true, false), QStringLiteral("type"));

    for (int ID : {0, 1, 2, 4, 7, 8, 9, 14, 23, 30, 31, 35, 36, 37, 41})
        EXPECT_TRUE(Schema.ObjectIDPartofSchema(ID)) << ID;
    // The refused numbers include 3 and 13, which lie between accepted ones, so membership cannot
    // be tested by a simple range.
    for (int ID : {-1, 3, 13, 48, 100})
        EXPECT_FALSE(Schema.ObjectIDPartofSchema(ID)) << ID;

    EXPECT_EQ(Schema.ListImageIndex(QStringLiteral("Tables")), 0);
    EXPECT_EQ(Schema.ListImageIndex(QStringLiteral("DB Links")), 45);
    // A list name without an image gives a negative index, which callers must tell apart from 0,
    // the image of Tables.
    EXPECT_LT(Schema.ListImageIndex(QStringLiteral("Queues")), 0);

    // An explicit SchemasList wins: it is split at the commas and put in lower case.
    Schema.SchemasList = QStringLiteral("HR,Scott");
    EXPECT_EQ(Schema.GetSchemaList(), QStringList({QStringLiteral("hr"), QStringLiteral("scott")}));
    // With the text empty, GetSchemaList falls back on the names of the users, again in lower case
    // and in the order of the list.
    Schema.SchemasList.clear();
    NewItem<TOracleUser>(Schema.Users())->WriteName(QStringLiteral("SYS"));
    NewItem<TOracleUser>(Schema.Users())->WriteName(QStringLiteral("HR"));
    EXPECT_EQ(Schema.GetSchemaList(), QStringList({QStringLiteral("sys"), QStringLiteral("hr")}));

    // A version with a two-digit major number yields major and minor, so 11.2.0.4.0 gives 11.2.
    // The other rows, 9.2.0.8.0 among them, as well as a lone digit and an empty text, give 8.0.
    struct TVersion {
        const char* Text;
        double Main;
    } Versions[] = {{"11.2.0.4.0", 11.2}, {"10.2.0.1.0", 10.2}, {"12.1.0.2.0", 12.1},
                    {"9.2.0.8.0", 8.0},   {"1", 8.0},           {"", 8.0}};
    for (const TVersion& V : Versions) {
        Schema.ServerVersion = Q(V.Text);
        EXPECT_DOUBLE_EQ(Schema.MainServerVersion(), V.Main) << V.Text;
    }
}

TEST_F(OracleModel, VersionIsReadWithAPointWhateverTheLocale) {
    // A default-constructed QLocale is the current default, so it has to be taken before
    // setDefault changes it for the whole process.
    const QLocale Saved;
    // German writes a decimal comma. A conversion that followed the default locale would not read
    // 11.2 as eleven point two.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TOracleSchema Schema;
    Schema.ServerVersion = QStringLiteral("11.2.0.4.0");
    EXPECT_DOUBLE_EQ(Schema.MainServerVersion(), 11.2);
    QLocale::setDefault(Saved);
}

TEST_F(OracleModel, SetFKLinksKeysAndTypes) {
    TOracleSchema Schema;
    auto* Dept = NewItem<TOracleTable>(Schema.Tables());
    Dept->WriteOwner(QStringLiteral("HR"));
    Dept->WriteName(QStringLiteral("DEPT"));
    auto* Emp = NewItem<TOracleTable>(Schema.Tables());
    Emp->WriteOwner(QStringLiteral("HR"));
    Emp->WriteName(QStringLiteral("EMP"));
    auto* Inside = NewItem<TOracleForeignKey>(Emp->ForeignKeys());
    Inside->RefTableOwner = QStringLiteral("HR");
    Inside->RefTableName = QStringLiteral("DEPT");
    // The same table name under another owner: a link must match owner and name together, so this
    // key stays without a table.
    auto* Outside = NewItem<TOracleForeignKey>(Emp->ForeignKeys());
    Outside->RefTableOwner = QStringLiteral("OTHER");
    Outside->RefTableName = QStringLiteral("DEPT");

    auto* Type = NewItem<TOracleUDT>(Schema.UDTs());
    Type->WriteOwner(QStringLiteral("HR"));
    Type->WriteName(QStringLiteral("ADDRESS_T"));
    auto* Typed = NewItem<TOracleColumn>(Emp->Columns());
    Typed->UDTOwner = QStringLiteral("HR");
    Typed->WriteDataType(QStringLiteral("ADDRESS_T"));
    // Differs from the type's name only in case. The link to a user-defined type is
    // case-sensitive, unlike the built-in type names in the size tests.
    auto* WrongCase = NewItem<TOracleColumn>(Emp->Columns());
    WrongCase->UDTOwner = QStringLiteral("HR");
    WrongCase->WriteDataType(QStringLiteral("address_t"));

    // Called after tables, keys, types and columns are in place, since it resolves the names they
    // hold into pointers. A name that finds nothing leaves its pointer null.
    Schema.SetFK(nullptr);
    EXPECT_EQ(Inside->RefTable, Dept);
    EXPECT_EQ(Outside->RefTable, nullptr);
    EXPECT_EQ(Typed->UDT, Type);
    EXPECT_EQ(WrongCase->UDT, nullptr);
    EXPECT_EQ(Schema.TriggersForObject(Emp), Emp->Triggers());
    // A type has no triggers, so callers must expect nullptr here and not an empty list.
    EXPECT_EQ(Schema.TriggersForObject(Type), nullptr);
}

// The schema's Triggers and NestedTables lists only point at items that belong to tables. Both
// ways of releasing them are tried: destroying the schema at once, and clearing its lists first.
TEST_F(OracleModel, LookupListsDoNotFreeWhatTablesOwn) {
    for (bool Clear : {false, true}) {
        auto Schema = std::make_unique<TOracleSchema>();
        auto* Table = NewItem<TOracleTable>(Schema->Tables());
        auto* Trigger = NewItem<TOracleTrigger>(Table->Triggers());
        auto* Nested = NewItem<TOracleColumn>(Table->Columns());
        Nested->ColName = QStringLiteral("ITEMS");
        Nested->NestTable = QStringLiteral("ITEMS_NT");
        // From here the trigger is in two lists. Only the table's own list may free it; the column
        // added below is in the same position.
        Schema->Triggers()->AddDict(QStringLiteral("HR.TRG"), Trigger);
        Schema->NestedTables()->AddDict(Nested->ColName, Nested);
        if (Clear) {
            EXPECT_TRUE(Schema->ClearLists());
            EXPECT_EQ(Schema->Tables()->Count(), 0);
            // Nothing is left that points at the freed trigger and column.
            EXPECT_EQ(Schema->Triggers()->Count(), 0);
            EXPECT_EQ(Schema->NestedTables()->Count(), 0);
        }
        Schema.reset(); // a double free would end the test run here
    }
}

} // namespace

namespace {

// A copied column or constraint needs a LOB or index object of its own. Sharing the pointer would
// leave two owners for one object.
TEST_F(OracleModel, OwnedStorageObjectsCopyWithTheirOwners) {
    TOracleColumn Source;
    Source.ColName = QStringLiteral("DOC");
    auto* Lob = new TOracle11Lob();
    Lob->Chunk = 8192;
    Lob->SecureFile = true;
    Source.WriteLob(Lob);
    TOracleColumn Copy;
    ASSERT_TRUE(CopyObjectProperties(&Source, &Copy));
    ASSERT_NE(Copy.Lob(), nullptr);
    EXPECT_NE(Copy.Lob(), Source.Lob());
    // The copy keeps the class of the owned object, not just the values it has in common with a
    // base class; otherwise what only TOracle11Lob publishes, such as SecureFile, would be lost.
    EXPECT_EQ(Copy.Lob()->ClassName(), QStringLiteral("TOracle11Lob"));
    EXPECT_EQ(Copy.Lob()->Chunk, 8192);
    EXPECT_TRUE(Copy.Lob()->SecureFile);

    TOracleConstraint Key;
    auto* Index = new TOracleIndex();
    Index->WriteIndexName(QStringLiteral("PK_X"));
    Key.WriteIndexed(Index);
    TOracleConstraint KeyCopy;
    ASSERT_TRUE(CopyObjectProperties(&Key, &KeyCopy));
    ASSERT_NE(KeyCopy.Indexed(), nullptr);
    EXPECT_EQ(KeyCopy.Indexed()->IndexName(), QStringLiteral("PK_X"));
}

} // namespace

#include "core/persist/pfxml.h"

#include <QTemporaryDir>

namespace {

// Fills one container with a bit of everything that is hard to store: a string list, owned objects
// of a derived class, nested lists and a password. It is saved, loaded into an empty container and
// compared.
TEST_F(OracleModel, ContainerRoundTripsThroughASnapshotFile) {
    TOracle12Schema Source;
    Source.ServerVersion = QStringLiteral("19.3.0.0.0");
    auto* Table = NewItem<TOracleTable>(Source.Tables());
    Table->WriteOwner(QStringLiteral("HR"));
    Table->WriteName(QStringLiteral("DOCS"));
    Table->PCTFree = 5;
    Table->ExternalLocations = QStringList({QStringLiteral("a.dat"), QStringLiteral("b.dat")});
    auto* Col = NewItem<TOracleColumn>(Table->Columns());
    Col->ColName = QStringLiteral("BODY");
    Col->WriteDataType(QStringLiteral("BLOB"));
    // A derived LOB class on purpose, so that loading has to restore the class and not only the
    // values.
    auto* Lob = new TOracle11Lob();
    Lob->Chunk = 8192;
    Lob->SecureFile = true;
    Col->WriteLob(Lob);
    auto* Key = NewItem<TOracleConstraint>(Table->Constraints());
    Key->ConstraintName = QStringLiteral("PK_DOCS");
    Key->ConstraintType = ctPrimary;
    auto* KeyIndex = new TOracle11Index();
    KeyIndex->WriteIndexName(QStringLiteral("PK_DOCS"));
    Key->WriteIndexed(KeyIndex);
    auto* Part = NewItem<TOraclePartition>(Table->Partitions());
    Part->Partition = QStringLiteral("P1");
    Part->HighValue = QStringLiteral("MAXVALUE");
    auto* User = NewItem<TOracleUser>(Source.Users());
    User->WriteName(QStringLiteral("HR"));
    User->Password = QStringLiteral("secret");
    NewItem<TOraclePackage>(Source.Packages())->WriteName(QStringLiteral("PKG"));

    // The directory and the snapshot in it are removed when Dir goes out of scope, also when an
    // ASSERT ends the test early.
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("ora.xml"));
    TPFXML Xml;
    ASSERT_TRUE(Xml.SaveObjectToFile(QStringLiteral("Snapshot"), Path, &Source));
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    // The password must not be readable in the file. As it is expected back after loading, the
    // form it is stored in has to be reversible.
    EXPECT_FALSE(File.readAll().contains("secret"));

    TOracle12Schema Loaded;
    ASSERT_TRUE(Xml.LoadObjectFromFile(QStringLiteral("Snapshot"), Path, &Loaded));
    EXPECT_EQ(Loaded.ServerVersion, QStringLiteral("19.3.0.0.0"));
    ASSERT_EQ(Loaded.Tables()->Count(), 1);
    auto* T = Loaded.Tables()->Item<TOracleTable>(0);
    ASSERT_NE(T, nullptr);
    EXPECT_EQ(T->PCTFree, 5);
    EXPECT_EQ(T->ExternalLocations, Table->ExternalLocations);
    auto* C = T->Columns()->Item<TOracleColumn>(0);
    // Guards both pointers at once, as the next lines reach through the column to its LOB.
    ASSERT_TRUE(C && C->Lob());
    EXPECT_EQ(C->Lob()->ClassName(), QStringLiteral("TOracle11Lob"));
    EXPECT_TRUE(C->Lob()->SecureFile);
    auto* K = T->Constraints()->Item<TOracleConstraint>(0);
    ASSERT_TRUE(K && K->Indexed());
    EXPECT_EQ(K->Indexed()->IndexName(), QStringLiteral("PK_DOCS"));
    ASSERT_EQ(T->Partitions()->Count(), 1);
    EXPECT_EQ(T->Partitions()->Item<TOraclePartition>(0)->HighValue, QStringLiteral("MAXVALUE"));
    ASSERT_EQ(Loaded.Users()->Count(), 1);
    EXPECT_EQ(Loaded.Users()->Item<TOracleUser>(0)->Password, QStringLiteral("secret"));
    EXPECT_EQ(Loaded.Packages()->Count(), 1);
}

} // namespace

namespace {

TEST_F(OracleModel, MySqlRoutinesIntoOracle) {
    TMySQLStoredProcedure Proc;
    TOracleStoredProcedure ProcOut;
    // The owner from MySQL is dropped for a procedure, whereas the function below keeps it.
    EXPECT_EQ(ProcOut.TransStr(QStringLiteral("shop"), QStringLiteral("Owner"), &Proc, nullptr), QString());
    const QString Text = QStringLiteral("CREATE PROCEDURE p() BEGIN SELECT 1; END");
    const QString Converted = ProcOut.TransStr(Text, QStringLiteral("Definition"), &Proc, nullptr);
    // After a definition is translated, the procedure keeps the result, and MappedDef returns it.
    EXPECT_EQ(ProcOut.MappedDef(), Converted);

    TMySQLUserFunction Func;
    TOracleUserFunction FuncOut;
    const QString FuncText = QStringLiteral("CREATE FUNCTION f() RETURNS INT RETURN 1");
    // A function's text comes back unchanged, so the two kinds of routine are not treated alike.
    EXPECT_EQ(FuncOut.TransStr(FuncText, QStringLiteral("Definition"), &Func, nullptr), FuncText);
    EXPECT_EQ(FuncOut.TransStr(QStringLiteral("shop"), QStringLiteral("Owner"), &Func, nullptr),
              QStringLiteral("shop"));
}

} // namespace

namespace {

TEST_F(OracleModel, SqlServerNameWithADoubleQuoteIsNotConverted) {
    TSQL2005Constraint Source;
    TOracleConstraint Out;
    // The refusal by the quoting rule is passed on by TransStr instead of yielding a changed name,
    // since dropping the inner quotes would give the constraint a different name without notice.
    EXPECT_THROW(Out.TransStr(QStringLiteral("CK_\"odd\""), QStringLiteral("ConstraintName"), &Source, nullptr),
                 EOracleNameError);
}

} // namespace

namespace {

// A table that cannot be converted is left out whole and said in an alert; the tables after it still convert.
TEST_F(OracleModel, UnconvertibleTableIsLeftOutWithAnAlertAndTheRestConverts) {
    TSQL2005Schema Source;
    // The bad table stands between two good ones, so the test shows that the conversion goes on
    // after it and does not merely stop there.
    for (const char* Name : {"ORDERS", "ODD", "ITEMS"}) {
        auto* Table = NewItem<TBaseTable>(Source.Tables());
        ASSERT_NE(Table, nullptr);
        Table->WriteName(Q(Name));
        Table->WriteOwner(QStringLiteral("dbo"));
        auto* Check = NewItem<TConstraint>(Table->Constraints());
        // Name is a plain char pointer; wrapping the literal in std::string makes this a
        // comparison of text and not of addresses. Only ODD gets a name with quotes inside, while
        // the others become ORDERS_CK and ITEMS_CK.
        Check->ConstraintName = QString::fromLatin1(Name) + (Name == std::string("ODD") ? "_\"Q\"" : "_CK");
        Check->ConstraintType = ctCheck;
    }

    TOracle12Schema Target;
    ConvertObjectProperties(&Source, &Target, true, nullptr);
    // ODD is missing as a whole, not just its check, and the remaining tables keep their order.
    ASSERT_EQ(Target.Tables()->Count(), 2);
    EXPECT_EQ(Target.Tables()->Item<TOracleTable>(0)->ReadName(), QStringLiteral("ORDERS"));
    EXPECT_EQ(Target.Tables()->Item<TOracleTable>(1)->ReadName(), QStringLiteral("ITEMS"));
    ASSERT_EQ(Target.SchemaAlerts()->Count(), 1);
    const TAlertListItem* Alert = Target.SchemaAlerts()->AlertItem(0);
    EXPECT_EQ(Alert->AlertType, esBad);
    // The message names the table with its owner, so the user can find it in the source.
    EXPECT_TRUE(Alert->Msg.contains(QStringLiteral("dbo.ODD was left out"))) << Alert->Msg.toStdString();
}

// Below a schema the error reaches the caller, so no half-converted table is handed on.
TEST_F(OracleModel, UnconvertibleTableOnItsOwnRaises) {
    TSQL2005Table Source;
    Source.WriteName(QStringLiteral("ODD"));
    auto* Check = NewItem<TConstraint>(Source.Constraints());
    // The name alone causes the refusal: this constraint is given neither a type nor a clause.
    Check->ConstraintName = QStringLiteral("CK_\"Q\"");
    TOracleTable Target;
    // No schema stands above this table to catch the error and record an alert, so the caller has
    // to handle EOracleNameError and must not use Target afterwards.
    EXPECT_THROW(ConvertObjectProperties(&Source, &Target, true, nullptr), EOracleNameError);
}

} // namespace
