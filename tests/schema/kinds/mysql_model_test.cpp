/*
 * Checks the MySQL model classes in memory: that they register by name, publish their properties
 * in a fixed order, and take over SQL Server objects in the expected form. Most conversion tests
 * fill a source object, pass it with an empty target to ConvertObjectProperties and then read the
 * target. Others call TransStr or SetTableView directly, to test the translation of one property
 * or the work done once an object belongs to a table. All of it relies on the class registry,
 * which each fixture fills before its first test runs.
 */
#include <gtest/gtest.h>

#include "core/model/generic_registration.h"
#include "core/model/model_registration.h"
#include "core/persist/object_copy.h"
#include "schema/mapper/data_map_list.h"
#include "schema/mapper/mapper_registration.h"
#include "schema/mysql/mysql_code.h"
#include "schema/mysql/mysql_registration.h"
#include "schema/mysql/mysql_schema.h"
#include "schema/mysql/mysql_table.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_registration.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "tests/schema/kinds/model_test_support.h"
#include "tests/support/qstring_printer.h"

namespace {

// Shared fixture for every test here except the property order ones. The registry outlives a
// suite, and MySQLPropertyOrder registers the MySQL classes as well, so a run of both suites calls
// RegisterMySQLClasses twice in one process; registration has to tolerate that.
class MySQLModel : public testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterModelBaseClasses();
        RegisterGenericKinds();
        RegisterMapperClasses();
        RegisterSQLServerClasses();
        RegisterMySQLClasses();
    }
};

// Makes a round trip for each name: the registry creates an object from the text, and the object
// must report the same text as its class name. A class that is registered under another class's
// name therefore fails too. The null check is an ASSERT because the next line dereferences the
// object.
TEST_F(MySQLModel, RegistersTheSeventeenClassesByName) {
    const char* Names[] = {
        "TMySQLFullTextColumn", "TMySQLFullTextIndex",   "TMySQLTable",        "TMySQLColumn",     "TMySQLView",
        "TMySQLIndex",          "TMySQLStoredProcedure", "TMySQLUserFunction", "TMySQLUser",       "TMySQLPermission",
        "TMySQLSchema",         "TMySQLConstraintCol",   "TMySQLConstraint",   "TMySQLForeignKey", "TMySQLEngines",
        "TMySQLTablePartition", "TMySQLTrigger"};
    for (const char* Name : Names) {
        std::unique_ptr<TPersistent> Obj = CreateObjectByName(QString::fromLatin1(Name));
        ASSERT_NE(Obj, nullptr) << Name;
        EXPECT_EQ(Obj->ClassName(), QString::fromLatin1(Name));
    }
    // The user's script writer does not exist.
    TMySQLUser User;
    EXPECT_EQ(FindClass(User.ScriptClass()), nullptr);
}

// One row of the property order test. Props is the complete expected list, joined with commas and
// without spaces, in publishing order. Both members are bare pointers, so rows should be built
// from string literals, which live as long as the program.
struct TPropCase {
    const char* Class;
    const char* Props;
};

// GoogleTest finds this overload by argument lookup when it prints a parameter. Without it the
// struct would be shown as raw bytes, that is, as pointer values that say nothing about the
// failing class.
void PrintTo(const TPropCase& C, std::ostream* Os) {
    *Os << C.Class;
}

// Has to stay a macro that expands to a string literal, because the rows below rely on the
// compiler joining adjacent literals. It ends without a comma, so each continuation brings its own
// leading one, and TMySQLTablePartition can use it alone.
#define MY_OBJ "ID,Name,Owner,ObjectType,SystemObject,Principal,Modified"
// Thirteen names: the seven of MY_OBJ and six more. TMySQLUser publishes only the first two of
// those six, which is why its row spells them out after MY_OBJ instead of using this macro.
#define MY_DEF MY_OBJ ",Definition,HasExtDef,Quoted,AnsiNulls,Encrypted,IsSystem"

// A parameterized test needs a fixture derived from TestWithParam, so MySQLModel can't be reused.
// Only the MySQL classes are registered here; when this suite is run alone through a filter, that
// one call must be enough for FindClass and Props.
class MySQLPropertyOrder : public testing::TestWithParam<TPropCase> {
protected:
    static void SetUpTestSuite() { RegisterMySQLClasses(); }
};

// Comparing the joined text rather than single names makes a missing, an extra and a moved
// property all fail. Adding a property to a class means adding it to its row at the same position.
TEST_P(MySQLPropertyOrder, PublishesInOrder) {
    const TPropCase& C = GetParam();
    TClassRef Class = FindClass(QString::fromLatin1(C.Class));
    ASSERT_NE(Class, nullptr) << C.Class;
    QStringList Names;
    for (const TPropInfo& Prop : Class->Props())
        Names << Prop.Name();
    EXPECT_EQ(Names.join(u','), QString::fromLatin1(C.Props)) << C.Class;
}

// The last argument turns the class name into the test name. GoogleTest accepts only unique names
// of letters, digits and underscores there, so a class can have one row only. The rows cover the
// same seventeen classes as the registration test.
INSTANTIATE_TEST_SUITE_P(
    MySQLClasses, MySQLPropertyOrder,
    testing::Values(
        TPropCase{"TMySQLSchema", "ServerName,DatabaseName,DatabaseFilename,DatabaseCollation,SchemasList,"
                                  "ServerVersion,Tables,Views,Procedures,Functions,Properties,SchemaVersion,"
                                  "DefaultEngine,Catalogs,DefaultCharSet,LowercaseNames"},
        TPropCase{"TMySQLTable", MY_OBJ ",Columns,Indexes,Constraints,ForeignKeys,Permissions,Triggers,"
                                        "FullTextIndexes,Engine,AutoInc,BaseCollation,BaseCharSet,CheckConstraints"},
        TPropCase{"TMySQLColumn", "ColName,ColPos,ID,UDTType,DataType,BaseType,Size,BaseSize,Precision,Scale,"
                                  "RawSize,Collation,Identity,IdentitySettings,Nullable,Extra,CharSetName,Comment,"
                                  "HasDefault,DefaultValue,IsUnsigned,Computed,ComputedValue"},
        TPropCase{"TMySQLView", MY_DEF ",Columns,CheckOption,Permissions"},
        TPropCase{"TMySQLTrigger", MY_DEF ",ParentID,TriggerType,TriggerOwner,Enabled,OwnerOwner,OwnerName,"
                                          "OwnerFound,TriggerBefore,TriggerEvent,Permissions"},
        TPropCase{"TMySQLStoredProcedure", MY_DEF ",ProcedureType,Permissions"},
        TPropCase{"TMySQLUserFunction", MY_DEF ",SchemaBound,FunctionType,Permissions"},
        TPropCase{"TMySQLUser", MY_OBJ ",Definition,HasExtDef"},
        TPropCase{"TMySQLIndex", "Columns,IndexName,IndexType,IsUnique,ID,IndexStyle,Comment"},
        TPropCase{"TMySQLConstraint", "Columns,ConstraintName,ConstraintType,IsClustered,CheckClause,Disabled"},
        TPropCase{"TMySQLConstraintCol", "ColName,ColPos,ID,SortDir,Size"},
        TPropCase{"TMySQLForeignKey", "Columns,ID,KeyName,RefTableID,FKIndex,UpdateAction,DeleteAction,NotTrusted,"
                                      "NotReplicatedFK,Disabled,ForceTrusted,References"},
        TPropCase{"TMySQLFullTextIndex", "Catalog,FullTextColumns,IndexName,OwnerName,IndexStyle,Comment"},
        TPropCase{"TMySQLFullTextColumn", "ColName,Catalog,ColPos,Size"},
        TPropCase{"TMySQLPermission", "User,ProtectType,Column,ID"}, TPropCase{"TMySQLTablePartition", MY_OBJ},
        TPropCase{"TMySQLEngines", "EngineName,HasTransactions,IsDefault"}),
    [](const testing::TestParamInfo<TPropCase>& Info) { return std::string(Info.param.Class); });

TEST_F(MySQLModel, SchemaDescribesItself) {
    TMySQLSchema Schema;
    EXPECT_EQ(Schema.SchemaLevel(), 5);
    EXPECT_EQ(Schema.ReadSchemaType(), ltMySQL);
    // The range goes past both ends of the accepted set, so -1, the gaps 3, 5 and 6, and
    // everything from 9 to 49 must be refused.
    for (int ID = -1; ID < 50; ++ID) {
        const bool Expect = ID == 0 || ID == 1 || ID == 2 || ID == 4 || ID == 7 || ID == 8;
        EXPECT_EQ(Schema.ObjectIDPartofSchema(ID), Expect) << ID;
    }
    EXPECT_EQ(Schema.Tables()->StoreClass(), TMySQLTable::StaticClass());
    EXPECT_EQ(Schema.Users()->StoreClass(), TMySQLUser::StaticClass());
    EXPECT_TRUE(Schema.Tables()->UseHashList());
    EXPECT_FALSE(Schema.Properties()->IsVisible);
    // An empty SchemasList has to give a list with no entries. A plain QString split would give
    // one empty entry instead, which would look like a schema without a name.
    EXPECT_TRUE(Schema.GetSchemaList().isEmpty());
    Schema.SchemasList = QStringLiteral("shop,hr");
    EXPECT_EQ(Schema.GetSchemaList(), QStringList({QStringLiteral("shop"), QStringLiteral("hr")}));
    // Puts an item in the list first, so that the count of 0 after ClearLists proves something was
    // removed.
    NewItem<TExtendedProperty>(Schema.Properties());
    EXPECT_TRUE(Schema.ClearLists());
    EXPECT_EQ(Schema.Properties()->Count(), 0);
}

// A table is converted in two steps, the property copy and then SetTableView, and the results are
// checked only after both. The three source constraints end as two indexes: the primary key
// becomes itPrimary, the unique key becomes itIndex with IsUnique set, and the check constraint
// has no counterpart. The descending key column comes out ascending.
TEST_F(MySQLModel, SqlServerTableBecomesInnoDbWithKeyIndexesAndNoChecks) {
    TSQL2008Table Source;
    Source.WriteName(QStringLiteral("Orders"));
    Source.WriteOwner(QStringLiteral("dbo"));
    auto* Pk = NewItem<TConstraint>(Source.Constraints());
    Pk->ConstraintName = QStringLiteral("PK_Orders");
    Pk->ConstraintType = ctPrimary;
    AddColumn(Pk, "Id", sdDesc);
    auto* Uq = NewItem<TConstraint>(Source.Constraints());
    Uq->ConstraintName = QStringLiteral("UQ_Orders_No");
    Uq->ConstraintType = ctUnique;
    AddColumn(Uq, "No");
    auto* Ck = NewItem<TConstraint>(Source.Constraints());
    Ck->ConstraintName = QStringLiteral("CK_Orders_No");
    Ck->ConstraintType = ctCheck;
    Ck->CheckClause = QStringLiteral("([No]>(0))");

    TMySQLTable Target;
    ASSERT_TRUE(ConvertObjectProperties(&Source, &Target, true, nullptr));
    Target.SetTableView(nullptr, &Source);

    EXPECT_EQ(Target.Constraints()->Count(), 0);
    EXPECT_EQ(Target.Engine, QStringLiteral("InnoDB"));
    ASSERT_EQ(Target.Indexes()->Count(), 2);
    auto* PkIndex = Target.Indexes()->Item<TMySQLIndex>(0);
    auto* UqIndex = Target.Indexes()->Item<TMySQLIndex>(1);
    ASSERT_TRUE(PkIndex && UqIndex);
    // The index made from a key constraint keeps the constraint's name. This differs from a
    // primary index converted on its own, which is renamed to PRIMARY in the next test.
    EXPECT_EQ(PkIndex->IndexName(), QStringLiteral("PK_Orders"));
    EXPECT_EQ(PkIndex->IndexType, itPrimary);
    EXPECT_EQ(PkIndex->Columns()->Item<TConstraintCol>(0)->SortDir, sdAsc);
    EXPECT_EQ(UqIndex->IndexName(), QStringLiteral("UQ_Orders_No"));
    EXPECT_EQ(UqIndex->IndexType, itIndex);
    EXPECT_TRUE(UqIndex->IsUnique);
    EXPECT_EQ(UqIndex->IndexStyle, QStringLiteral("BTREE"));
    EXPECT_EQ(UqIndex->InTableView, &Target);
    EXPECT_TRUE(Target.HasPK());
}

// Covers three outcomes for an index converted without a table: a plain index keeps its kind but
// loses the descending order, a clustered columnstore index is refused through a false return
// value, and a primary index takes the fixed name PRIMARY.
TEST_F(MySQLModel, IndexesKeepTheirKindOrAreDropped) {
    TSQL2008Index Plain;
    Plain.WriteIndexName(QStringLiteral("IX_A"));
    Plain.IndexType = itIndex;
    AddColumn(&Plain, "A", sdDesc);
    TMySQLIndex Target;
    ASSERT_TRUE(ConvertObjectProperties(&Plain, &Target, true, nullptr));
    EXPECT_EQ(Target.IndexType, itIndex);
    ASSERT_EQ(Target.Columns()->Count(), 1);
    EXPECT_EQ(Target.Columns()->Item<TConstraintCol>(0)->SortDir, sdAsc);

    TSQL2008Index ColumnStore;
    ColumnStore.WriteIndexName(QStringLiteral("CCI"));
    ColumnStore.IndexType = itClusterColumnStore;
    TMySQLIndex Dropped;
    EXPECT_FALSE(ConvertObjectProperties(&ColumnStore, &Dropped, true, nullptr));

    TSQL2008Index Primary;
    Primary.WriteIndexName(QStringLiteral("PK_T"));
    Primary.IndexType = itPrimary;
    TMySQLIndex Renamed;
    ASSERT_TRUE(ConvertObjectProperties(&Primary, &Renamed, true, nullptr));
    EXPECT_EQ(Renamed.IndexName(), QStringLiteral("PRIMARY"));
}

// SetTableView on a foreign key looks at the indexes of the table in its first argument. CustId is
// already indexed by IX_Cust, so the count stays 1; ProdId is not, so a second, non-unique index
// appears with the name and column of the key.
TEST_F(MySQLModel, ForeignKeyGetsASupportingIndexOnlyWhenNeeded) {
    TMySQLTable Table;
    auto* Existing = NewItem<TMySQLIndex>(Table.Indexes());
    Existing->WriteIndexName(QStringLiteral("IX_Cust"));
    Existing->IndexType = itIndex;
    AddColumn(Existing, "CustId");

    TSQL2008Table Source;
    TMySQLForeignKey Covered;
    Covered.KeyName = QStringLiteral("FK_Cust");
    AddColumn(&Covered, "CustId");
    Covered.SetTableView(&Table, &Source);
    EXPECT_EQ(Table.Indexes()->Count(), 1);

    TMySQLForeignKey Uncovered;
    Uncovered.KeyName = QStringLiteral("FK_Prod");
    AddColumn(&Uncovered, "ProdId");
    Uncovered.SetTableView(&Table, &Source);
    ASSERT_EQ(Table.Indexes()->Count(), 2);
    auto* Added = Table.Indexes()->Item<TMySQLIndex>(1);
    EXPECT_EQ(Added->IndexName(), QStringLiteral("FK_Prod"));
    EXPECT_EQ(Added->IndexType, itIndex);
    EXPECT_FALSE(Added->IsUnique);
    EXPECT_EQ(Added->Columns()->Item<TConstraintCol>(0)->ColName, QStringLiteral("ProdId"));
}

TEST_F(MySQLModel, ColumnDefaultsFromSqlServer) {
    TSQL2008Column Source;
    struct TCase {
        const char* DataType;
        const char* Value;
        const char* Expected;
    } Cases[] = {
        {"datetime", "(getdate())", ""},
        {"int", "((0))", "0"},
        {"decimal", "((-12.50))", "-12.50"},
        {"float", "(1e3)", "1e3"},
        {"int", "(newid())", ""},
        {"datetime", "((0))", ""},
        {"varchar", "('abc')", "'abc'"},
        {"varchar", "((-1))", "-1"},
        {"varchar", "(N)", "'N'"},
        {"timestamp", "(1)", "CURRENT_TIMESTAMP"},
        // Only the enclosing pairs go: brackets inside a string or an expression stay.
        {"varchar", "('a(b)')", "'a(b)'"},
        {"varchar", "('it''s')", "'it''s'"},
    };
    // A new column for each case keeps HasDefault from carrying over. The type must be written
    // before TransStr, since it decides the result: "((0))" gives "0" for int but nothing for
    // datetime. For "((-12.50))" both enclosing pairs go and "-12.50" is left.
    for (const TCase& C : Cases) {
        TMySQLColumn Col;
        Col.WriteDataType(QString::fromLatin1(C.DataType));
        EXPECT_EQ(Col.TransStr(QString::fromLatin1(C.Value), QStringLiteral("DefaultValue"), &Source, nullptr),
                  QString::fromLatin1(C.Expected))
            << C.DataType << " " << C.Value;
        // TransStr also sets HasDefault while it translates. The expected flag comes from the
        // first character of the expected text, so it is true exactly when that text isn't empty.
        EXPECT_EQ(Col.HasDefault, *C.Expected != 0) << C.Value;
    }
}

TEST_F(MySQLModel, ColumnTypesCollationsAndSizesFromSqlServer) {
    TDataMapList Maps;
    Maps.MapfromResource(QStringLiteral("x"), fmtSSMY);

    TSQL2008Column Stamp;
    Stamp.ColName = QStringLiteral("Version");
    Stamp.WriteDataType(QStringLiteral("timestamp"));
    Stamp.BaseType = QStringLiteral("timestamp");
    Stamp.Nullable = true;
    TMySQLColumn StampOut;
    // The source column is nullable, yet the converted timestamp column must not be. OrgDataType
    // keeps the type name from the source, whatever the map makes of it.
    ASSERT_TRUE(ConvertObjectProperties(&Stamp, &StampOut, true, &Maps));
    EXPECT_FALSE(StampOut.Nullable);
    EXPECT_EQ(StampOut.OrgDataType, QStringLiteral("timestamp"));

    TSQL2008Column Name;
    Name.ColName = QStringLiteral("Name");
    Name.WriteDataType(QStringLiteral("varchar"));
    Name.BaseType = QStringLiteral("varchar");
    Name.SetRawSize(50);
    Name.Collation = QStringLiteral("Latin1_General_CI_AS");
    TMySQLColumn NameOut;
    ASSERT_TRUE(ConvertObjectProperties(&Name, &NameOut, true, &Maps));
    // The size conversion writes the length into the MySQL type text.
    EXPECT_EQ(NameOut.DataType(), QStringLiteral("varchar(50)"));
    EXPECT_EQ(NameOut.RawSize(), 50);
    // Only the trailing "_AS" is cut from the collation, and the character set is filled in
    // although the source column sets none.
    EXPECT_EQ(NameOut.Collation, QStringLiteral("Latin1_General_CI"));
    EXPECT_EQ(NameOut.CharSetName, QStringLiteral("latin1"));

    TMySQLColumn Sql;
    // A collation that starts with "SQL_" is translated to an empty text instead of being
    // shortened like the one above.
    EXPECT_EQ(Sql.TransStr(QStringLiteral("SQL_Latin1_General_CP1_CI_AS"), QStringLiteral("Collation"), &Name, nullptr),
              QString());
    EXPECT_EQ(Sql.TransStr(QStringLiteral("(1,1)"), QStringLiteral("IdentitySettings"), &Name, nullptr),
              QStringLiteral("(1,1)"));
    // The identity text comes back unchanged; the effect to check is that the same TransStr call
    // marks the column as auto_increment.
    EXPECT_EQ(Sql.Extra, QStringLiteral("auto_increment"));
}

// One column is reused all the way down, so each step inherits what the earlier ones left and the
// order of the blocks matters. Within a block SetRawSize comes after the type, precision and
// scale, so that the size text is checked against the values just written.
TEST_F(MySQLModel, SizeTextsFollowTheType) {
    TMySQLColumn Col;
    Col.WriteDataType(QStringLiteral("decimal"));
    Col.Precision = 10;
    Col.Scale = 2;
    Col.SetRawSize(9);
    EXPECT_EQ(Col.Size(), QStringLiteral("10, 2"));
    // A scale of -1 stands for no scale: the text shrinks from "10, 2" to "10". Zero would not be
    // the same thing, so the later decimal block has to write Scale again.
    Col.Scale = -1;
    Col.SetRawSize(9);
    EXPECT_EQ(Col.Size(), QStringLiteral("10"));
    // The loader's type text carries the size: the size text is the raw size all the same.
    Col.WriteDataType(QStringLiteral("varchar(20)"));
    Col.BaseType = QStringLiteral("varchar");
    Col.SetRawSize(20);
    EXPECT_EQ(Col.Size(), QStringLiteral("20"));
    Col.WriteDataType(QStringLiteral("decimal(10,2)"));
    Col.BaseType = QStringLiteral("decimal");
    Col.Scale = 2;
    Col.SetRawSize(9);
    EXPECT_EQ(Col.Size(), QStringLiteral("10, 2"));
    Col.WriteDataType(QStringLiteral("int(11)"));
    Col.BaseType = QStringLiteral("int");
    // With a raw size of 0 the length is taken from the type text, so "int(11)" reads back as 11.
    Col.SetRawSize(0);
    EXPECT_EQ(Col.RawSize(), 11);
    EXPECT_EQ(Col.Size(), QStringLiteral("11"));
    // Written back, as a snapshot read or a copy does, the size changes nothing.
    Col.SetRawSize(Col.RawSize());
    EXPECT_EQ(Col.Size(), QStringLiteral("11"));
    EXPECT_EQ(Col.BaseSize(), QStringLiteral("11"));
    Col.WriteDataType(QStringLiteral("date"));
    Col.BaseType = QStringLiteral("date");
    // A date has no size text, even when a raw size of 3 is written.
    Col.SetRawSize(3);
    EXPECT_EQ(Col.Size(), QString());
    EXPECT_EQ(Col.BaseSize(), QString());
}

TEST_F(MySQLModel, SortIndexPutsKeysFirstThenByName) {
    TBaseList List;
    auto Add = [&](const char* Name, TIndexType Type, bool Unique) {
        auto* I = new TMySQLIndex();
        I->WriteIndexName(QString::fromLatin1(Name));
        I->IndexType = Type;
        I->IsUnique = Unique;
        List.Add(I);
    };
    // The items go in almost reversed, so the expected order can't arise by leaving the list
    // alone. The primary key comes first, then the unique index, and the two plain ones follow by
    // name.
    Add("b_plain", itIndex, false);
    Add("A_plain", itIndex, false);
    Add("u_key", itIndex, true);
    Add("PRIMARY", itPrimary, true);
    List.Sort(&TMySQLIndex::SortIndex);
    QStringList Names;
    // The static_cast holds because the lambda above puts nothing but TMySQLIndex objects in this
    // list.
    for (TPersistent* Item : List)
        Names << static_cast<TMySQLIndex*>(Item)->IndexName();
    EXPECT_EQ(Names.join(u','), QStringLiteral("PRIMARY,u_key,A_plain,b_plain"));

    TBaseList Cols;
    // These positions tell a numeric comparison from a text one: as numbers they sort to 9, 20,
    // 100, while as text "100" would come first and "9" last.
    for (int Pos : {100, 9, 20}) {
        auto* C = new TMySQLFullTextColumn();
        C->ColPos = Pos;
        Cols.Add(C);
    }
    Cols.Sort(&TMySQLFullTextColumn::SortFTColumn);
    EXPECT_EQ(Cols.Item<TMySQLFullTextColumn>(0)->ColPos, 9);
    EXPECT_EQ(Cols.Item<TMySQLFullTextColumn>(2)->ColPos, 100);
}

// The return value carries the decision. A scalar function converts and a table-valued one is
// refused; a permission is accepted from another TMySQLPermission but not from the general
// TPermission.
TEST_F(MySQLModel, TableValuedFunctionsAndForeignPermissionsAreNotConverted) {
    TSQL2005UserFunction Scalar;
    Scalar.WriteName(QStringLiteral("f"));
    Scalar.FunctionType = ftScalar;
    TMySQLUserFunction ScalarOut;
    EXPECT_TRUE(ConvertObjectProperties(&Scalar, &ScalarOut, true, nullptr));

    TSQL2005UserFunction Table;
    Table.FunctionType = ftTable;
    TMySQLUserFunction TableOut;
    EXPECT_FALSE(ConvertObjectProperties(&Table, &TableOut, true, nullptr));

    TPermission Grant;
    TMySQLPermission GrantOut;
    EXPECT_FALSE(ConvertObjectProperties(&Grant, &GrantOut, true, nullptr));
    TMySQLPermission Mine;
    TMySQLPermission MineOut;
    EXPECT_TRUE(ConvertObjectProperties(&Mine, &MineOut, true, nullptr));
}

// The same rule as for whole tables, seen on a single constraint: here the refusal shows as a
// false result rather than as an empty list.
TEST_F(MySQLModel, CheckConstraintFromSqlServerIsRefused) {
    TSQL2005Constraint Check;
    Check.ConstraintType = ctCheck;
    TMySQLConstraint Out;
    EXPECT_FALSE(ConvertObjectProperties(&Check, &Out, true, nullptr));
}

} // namespace

#include "schema/sqlserver/sqlserver_schema.h"

namespace {

// Converts a whole schema with one call. The test never calls SetTableView itself, yet the table
// arrives with its engine set and its primary key turned into an index, so the schema conversion
// must carry out that table step for its tables.
TEST_F(MySQLModel, SqlServerSchemaConvertsIntoAMySqlContainer) {
    TSQL2005Schema Source;
    // Asking for the base class is enough, because NewItem creates the list's own item class and
    // only checks that it can be cast to TBaseTable.
    auto* Table = NewItem<TBaseTable>(Source.Tables());
    ASSERT_NE(Table, nullptr);
    Table->WriteName(QStringLiteral("Orders"));
    Table->WriteOwner(QStringLiteral("dbo"));
    auto* Pk = NewItem<TConstraint>(Table->Constraints());
    Pk->ConstraintName = QStringLiteral("PK_Orders");
    Pk->ConstraintType = ctPrimary;
    AddColumn(Pk, "Id");

    TMySQLSchema Target;
    ConvertObjectProperties(&Source, &Target, true, nullptr);
    ASSERT_EQ(Target.Tables()->Count(), 1);
    auto* Out = Target.Tables()->Item<TMySQLTable>(0);
    ASSERT_NE(Out, nullptr);
    EXPECT_EQ(Out->Engine, QStringLiteral("InnoDB"));
    EXPECT_EQ(Out->Constraints()->Count(), 0);
    ASSERT_EQ(Out->Indexes()->Count(), 1);
    EXPECT_EQ(Out->Indexes()->Item<TMySQLIndex>(0)->IndexName(), QStringLiteral("PK_Orders"));
}

} // namespace

namespace {

// The class of the source object decides what happens to Owner: "dbo" from a SQL Server trigger or
// view becomes empty, while "shop" from another MySQL view is kept. A translated trigger body ends
// with a GO line and is also stored in MappedDef, so TransStr changes the target as well as
// returning text.
TEST_F(MySQLModel, CodeObjectsFromSqlServerLoseTheirOwnerAndConvert) {
    TSQL2005Trigger Trigger;
    TMySQLTrigger TriggerOut;
    EXPECT_EQ(TriggerOut.TransStr(QStringLiteral("dbo"), QStringLiteral("Owner"), &Trigger, nullptr), QString());
    const QString Body = TriggerOut.TransStr(QStringLiteral("CREATE TRIGGER trg ON t AFTER INSERT AS SELECT 1"),
                                             QStringLiteral("Definition"), &Trigger, nullptr);
    EXPECT_TRUE(Body.endsWith(QStringLiteral("\r\nGO")));
    EXPECT_EQ(TriggerOut.MappedDef(), Body);

    TSQL2008View View;
    TMySQLView ViewOut;
    EXPECT_EQ(ViewOut.TransStr(QStringLiteral("dbo"), QStringLiteral("Owner"), &View, nullptr), QString());
    ViewOut.TransStr(QStringLiteral("CREATE VIEW v AS SELECT 1 AS a"), QStringLiteral("Definition"), &View, nullptr);
    // Views keep no mapped definition.
    EXPECT_EQ(ViewOut.MappedDef(), QString());

    TMySQLView Same;
    // ViewOut serves as the source this time, which makes it a copy between two MySQL views.
    EXPECT_EQ(Same.TransStr(QStringLiteral("shop"), QStringLiteral("Owner"), &ViewOut, nullptr),
              QStringLiteral("shop"));
}

} // namespace
