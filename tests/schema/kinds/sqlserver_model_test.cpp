/*
 * Exercises the SQL Server schema model: how its objects behave at different server levels, and
 * what becomes of them when they are converted between levels or taken over from MySQL and Oracle.
 * Most tests fill a source object by hand, pass it to ConvertObjectProperties with a target of
 * another class, and read the target's fields; a false result means the object is not carried
 * over. The map argument is null where the outcome must come from the classes alone. Some results
 * need a second step after the conversion, such as SetTableView on a table or SetFK on a schema.
 * Both fixtures run RegisterAll before their first test, and a parameterised suite checks which
 * item classes each level's container stores.
 */
#include <gtest/gtest.h>

#include "core/model/constraint.h"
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
#include "schema/oracle/oracle_security.h"
#include "schema/oracle/oracle_table.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_registration.h"
#include "schema/sqlserver/sqlserver_rules.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_security.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "tests/support/qstring_printer.h"

namespace {

// Base and generic classes are registered ahead of the mapper and the three platforms. Each
// fixture calls this once, so a process that runs both suites goes through it twice, and every
// registration called here has to tolerate being repeated.
void RegisterAll() {
    RegisterModelBaseClasses();
    RegisterGenericKinds();
    RegisterMapperClasses();
    RegisterSQLServerClasses();
    RegisterMySQLClasses();
    RegisterOracleClasses();
}

class SQLServerModel : public testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite, not before each test. The
    // tests therefore share the registered classes but build their own model objects.
    static void SetUpTestSuite() { RegisterAll(); }
};

// Creates a default-constructed item, hands it to the list and returns the same pointer so that
// the test can go on filling in fields. Callers use the pointer only while the list is alive and
// do not delete it. Since the item is already in the list when its fields are set, anything that
// depends on those values, such as sorting, has to be triggered afterwards.
template <class T> T* AddTo(TBaseList* List) {
    auto* Item = new T();
    List->Add(Item);
    return Item;
}

// ---- columns

TEST_F(SQLServerModel, ColumnSizeTextFollowsTheLevel) {
    TSQLColumn Col;
    Col.BaseType = QStringLiteral("nvarchar");
    // A raw size of -1 stands for the (max) length. From 2005 on it is a real length and is
    // printed as it is.
    Col.SetRawSize(-1);
    EXPECT_EQ(Col.Size(), QStringLiteral("-1"));
    // SQL Server 2000 has no (max) length, so -1 turns into the largest fixed length that fits
    // 8000 bytes: 4000 for nvarchar at two bytes a character, 8000 for varchar.
    TSQL2000Column Old;
    Old.BaseType = QStringLiteral("nvarchar");
    Old.SetRawSize(-1);
    EXPECT_EQ(Old.Size(), QStringLiteral("4000"));
    Old.BaseType = QStringLiteral("varchar");
    Old.SetRawSize(-1);
    EXPECT_EQ(Old.Size(), QStringLiteral("8000"));

    // For time the text comes from Scale and not from the raw size, which is the storage size in
    // bytes: scale 7 with raw size 5 gives "7".
    Col.BaseType = QStringLiteral("time");
    Col.Scale = 7;
    Col.SetRawSize(5);
    EXPECT_EQ(Col.Size(), QStringLiteral("7"));
    // A column of a user-defined type prints no size of its own.
    Col.BaseType = QStringLiteral("varchar");
    // A non-zero UDTType silences Size but not BaseSize, so code that needs the length of the
    // underlying varchar has to ask BaseSize, which still gives 20.
    Col.UDTType = 3;
    Col.SetRawSize(20);
    EXPECT_EQ(Col.Size(), QString());
    EXPECT_EQ(Col.BaseSize(), QStringLiteral("20"));
}

// The list of properties to skip depends on the current BaseType, so the same column object gives
// a different list once its type changes. Precision and Scale are skipped for int, where they
// follow from the type, and compared for decimal, where they are part of the definition.
TEST_F(SQLServerModel, Column2005ComparesPrecisionOnlyForExactTypes) {
    TSQL2005Column Col;
    Col.BaseType = QStringLiteral("int");
    // Names in the list are framed by a leading space and a trailing comma. The expected text
    // includes both, so that a name cannot match as part of a longer one.
    EXPECT_TRUE(Col.NoCompareList().endsWith(QStringLiteral(" Precision, Scale,")));
    Col.BaseType = QStringLiteral("decimal");
    EXPECT_FALSE(Col.NoCompareList().contains(QStringLiteral(" DefaultNameIsSys, Precision")));
    EXPECT_TRUE(Col.NoCompareList().contains(QStringLiteral(" DefaultNameIsSys,")));
}

// Types that arrived with 2008 have no counterpart in 2005 and fall back to datetime. The numeric
// attributes must change along with the name: precision 34 and scale 7 become 23 and 3, and the 3
// bytes of a date become the 8 bytes of a datetime. Leaving the old numbers in place would
// describe a type that does not exist.
TEST_F(SQLServerModel, DatetimeoffsetBecomesDatetimeFor2005) {
    TSQL2008Column Source;
    Source.ColName = QStringLiteral("At");
    Source.WriteDataType(QStringLiteral("datetimeoffset"));
    Source.BaseType = QStringLiteral("datetimeoffset");
    Source.Precision = 34;
    Source.Scale = 7;
    Source.SetRawSize(10);
    TSQL2005Column Target;
    // Both the full data type and the base type are checked after the conversion, because they are
    // separate properties and have to stay in step.
    ASSERT_TRUE(ConvertObjectProperties(&Source, &Target, true, nullptr));
    EXPECT_EQ(Target.DataType(), QStringLiteral("datetime"));
    EXPECT_EQ(Target.BaseType, QStringLiteral("datetime"));
    EXPECT_EQ(Target.Precision, 23);
    EXPECT_EQ(Target.Scale, 3);

    TSQL2008Column Date;
    Date.WriteDataType(QStringLiteral("date"));
    Date.BaseType = QStringLiteral("date");
    Date.SetRawSize(3);
    TSQL2005Column DateTarget;
    ASSERT_TRUE(ConvertObjectProperties(&Date, &DateTarget, true, nullptr));
    EXPECT_EQ(DateTarget.DataType(), QStringLiteral("datetime"));
    EXPECT_EQ(DateTarget.RawSize(), 8);
}

TEST_F(SQLServerModel, GeographyAndXmlFor2000) {
    TSQL2008Schema Schema;
    // The geography column has no collation of its own, but the varchar that replaces it needs
    // one. It is taken from the database collation, reached from the source column through InTable
    // and ParentSchema, which is why these links are set by hand before converting.
    Schema.WriteDatabaseCollation(QStringLiteral("Latin1_General_CI_AS"));
    TSQL2008Table Table;
    Table.ParentSchema = &Schema;
    TSQL2008Column Geo;
    Geo.InTable = &Table;
    Geo.WriteDataType(QStringLiteral("geography"));
    Geo.BaseType = QStringLiteral("geography");
    Geo.SetRawSize(-1);
    TSQL2000Column Target;
    ASSERT_TRUE(ConvertObjectProperties(&Geo, &Target, true, nullptr));
    EXPECT_EQ(Target.DataType(), QStringLiteral("varchar"));
    EXPECT_EQ(Target.RawSize(), 50);
    EXPECT_EQ(Target.Collation, QStringLiteral("Latin1_General_CI_AS"));

    // The xml type exists from 2005 on. Going to 2000 it has to become ntext, while going from
    // 2008 to 2005 it stays xml, so the target level decides and not the source type alone.
    TSQL2005Column Xml;
    Xml.WriteDataType(QStringLiteral("xml"));
    Xml.BaseType = QStringLiteral("xml");
    TSQL2000Column To2000;
    ConvertObjectProperties(&Xml, &To2000, true, nullptr);
    EXPECT_EQ(To2000.DataType(), QStringLiteral("ntext"));
    TSQL2008Column Xml2008;
    Xml2008.WriteDataType(QStringLiteral("xml"));
    Xml2008.BaseType = QStringLiteral("xml");
    TSQL2005Column To2005;
    ConvertObjectProperties(&Xml2008, &To2005, true, nullptr);
    EXPECT_EQ(To2005.DataType(), QStringLiteral("xml"));
}

TEST_F(SQLServerModel, MySQLColumnsTakeSQLServerDefaultsAndEnumSizes) {
    TDataMapList Map;
    // Loads the type mapping for the MySQL to SQL Server direction. It is passed to the
    // conversions below, except for the enum one.
    Map.MapfromResource(QStringLiteral("MySQLResource"), fmtMYSS);

    // Each row pairs a MySQL default with its SQL Server spelling. The number 0 gains the double
    // parentheses in which SQL Server stores numeric defaults. The zero date cannot be held by a
    // datetime, whose range starts in 1753, so it is replaced by 1899-12-30 and, being a string
    // literal, gets a single pair.
    struct Case {
        const char* Type;
        const char* Default;
        const char* Expected;
    } Cases[] = {{"int", "0", "((0))"}, {"datetime", "'0000-00-00 00:00:00'", "('1899-12-30')"}};
    for (const Case& C : Cases) {
        TMySQLColumn Source;
        Source.WriteDataType(QString::fromLatin1(C.Type));
        Source.BaseType = QString::fromLatin1(C.Type);
        Source.DefaultValue = QString::fromLatin1(C.Default);
        TSQL2008Column Target;
        ASSERT_TRUE(ConvertObjectProperties(&Source, &Target, true, &Map));
        EXPECT_EQ(Target.DefaultValue, QString::fromLatin1(C.Expected)) << C.Type;
    }

    TMySQLColumn Text;
    // The varchar becomes nvarchar, so its default literal needs the N prefix as well: 'abc' turns
    // into (N'abc'). The MySQL collation name means nothing to SQL Server and is replaced rather
    // than copied.
    Text.WriteDataType(QStringLiteral("varchar(20)"));
    Text.BaseType = QStringLiteral("varchar");
    Text.Collation = QStringLiteral("utf8mb4_general_ci");
    Text.DefaultValue = QStringLiteral("'abc'");
    Text.SetRawSize(20);
    TSQL2008Column TextTarget;
    ConvertObjectProperties(&Text, &TextTarget, true, &Map);
    EXPECT_EQ(TextTarget.DataType(), QStringLiteral("nvarchar"));
    EXPECT_EQ(TextTarget.Collation, QStringLiteral("Latin1_General_CI_AI"));
    EXPECT_EQ(TextTarget.DefaultValue, QStringLiteral("(N'abc')"));

    TMySQLColumn Enum;
    Enum.WriteDataType(QStringLiteral("enum('a','bbb')"));
    Enum.BaseType = QStringLiteral("enum");
    // No map is passed here, so the size of 10 comes from the column conversion itself and not
    // from the mapping resource.
    TSQL2005Column EnumTarget;
    ConvertObjectProperties(&Enum, &EnumTarget, true, nullptr);
    EXPECT_EQ(EnumTarget.RawSize(), 10);
}

TEST_F(SQLServerModel, Azure12DropsBoundDefaults) {
    TSQL2008Column Source;
    // Describes a default that is a separate object bound to the column: the value holds the
    // quoted object name, and its name and owner are kept next to it. Azure does not support such
    // bound defaults, so all three must be cleared together, or the column would still point to an
    // object that cannot be created.
    Source.DefaultValue = QStringLiteral("[dbo].[D1]");
    Source.WriteDefaultName(QStringLiteral("D1"));
    Source.WriteDefaultOwner(QStringLiteral("dbo"));
    Source.IsSparse = true;
    TSQLAzure12Column Target;
    ConvertObjectProperties(&Source, &Target, true, nullptr);
    EXPECT_EQ(Target.DefaultValue, QString());
    EXPECT_EQ(Target.ForceDefaultName(), QString());
    EXPECT_EQ(Target.ForceDefaultOwner(), QString());
    // The sparse flag is reset by the same conversion, although it was set on the source.
    EXPECT_FALSE(Target.IsSparse);
}

// ---- tables

TEST_F(SQLServerModel, TablePeriodColumnsAndLists) {
    TSQL2008Table Table;
    // A position of -1 means that the table has no period column, and the lookup then answers with
    // an empty name instead of failing.
    EXPECT_EQ(Table.FPerColStart, -1);
    EXPECT_EQ(Table.GetPeriodCol(false), QString());
    auto* Col = AddTo<TSQL2008Column>(Table.Columns());
    Col->ColName = QStringLiteral("Id");
    auto* Guid = AddTo<TSQL2008Column>(Table.Columns());
    Guid->ColName = QStringLiteral("Row]Guid");
    // The mixed case is deliberate input: the search for a uniqueidentifier column must not depend
    // on how the type name is written.
    Guid->WriteDataType(QStringLiteral("UniqueIdentifier"));
    // The period position is matched against ColPos, not against the place in the list. This
    // column is at list index 1 but has position 2, and FPerColEnd = 2 finds it.
    Guid->ColPos = 2;
    Table.FPerColEnd = 2;
    EXPECT_EQ(Table.GetPeriodCol(true), QStringLiteral("Row]Guid"));
    // The two lookups return names in different forms. GetPeriodCol gives the bare name, while
    // this one gives it ready for a script, in brackets and with the closing bracket doubled:
    // Row]Guid becomes [Row]]Guid]. Quoting the result again would break it.
    EXPECT_EQ(Table.FindUniqIdentInCols(), QStringLiteral("[Row]]Guid]"));

    // The durability setting only has meaning for memory-optimized tables. It is skipped for a
    // disk table and compared as soon as IsMemoryOpt is set, so the list must be fetched again
    // after the flag changes.
    TSQL2014Table Disk;
    EXPECT_TRUE(Disk.NoCompareList().contains(QStringLiteral(" DuraDesc,")));
    Disk.IsMemoryOpt = true;
    EXPECT_FALSE(Disk.NoCompareList().contains(QStringLiteral(" DuraDesc,")));
    // Object ids differ from one database to another, so comparing the id of the history table
    // would report a difference between equal tables.
    TSQL2016Table Temporal;
    EXPECT_TRUE(Temporal.NoCompareList().endsWith(QStringLiteral(" HistoryTable_ID,")));
}

// The two varchar rows differ only in raw size: 50 is stored in the row and gives false, while -1
// is the (max) form and gives true. The base type name alone is therefore not enough to decide.
TEST_F(SQLServerModel, TextImageNeedsALargeValueColumn) {
    struct Case {
        const char* BaseType;
        int RawSize;
        bool Expected;
    } Cases[] = {{"binary", 10, true}, {"varchar", 50, false}, {"varchar", -1, true}, {"int", 4, false}};
    for (const Case& C : Cases) {
        // Each row gets a new table, so the answer rests on exactly one column and cannot be
        // carried over from the row before.
        TSQL2005Table Table;
        auto* Col = AddTo<TSQL2005Column>(Table.Columns());
        Col->WriteDataType(QString::fromLatin1(C.BaseType));
        Col->BaseType = QString::fromLatin1(C.BaseType);
        Col->SetRawSize(C.RawSize);
        EXPECT_EQ(Table.CanHaveTextImage(), C.Expected) << C.BaseType << " " << C.RawSize;
    }
}

TEST_F(SQLServerModel, TableTo2000DropsTheFileGroupOnly) {
    TSQL2008Table Source;
    Source.WriteName(QStringLiteral("T1"));
    Source.SetFileGroup(QStringLiteral("DATA"));
    Source.SetTextFileGroup(QStringLiteral("TEXTDATA"));
    TSQL2000Table Target;
    ASSERT_TRUE(ConvertObjectProperties(&Source, &Target, true, nullptr));
    // The row data and the text data have separate file groups; clearing the first must leave
    // TEXTDATA untouched.
    EXPECT_EQ(Target.GetFileGroup(), QString());
    EXPECT_EQ(Target.GetTextFileGroup(), QStringLiteral("TEXTDATA"));
}

// SQL Server targets keep a primary key in the index list, so the Oracle key must move there:
// PK_EMP leaves the constraints and appears as one unique clustered index on ID. Oracle names
// arrive in double quotes, which have to be removed from the table, the key and the key column
// alike.
TEST_F(SQLServerModel, OraclePrimaryKeyBecomesAClusteredIndex) {
    TOracleTable Source;
    Source.WriteName(QStringLiteral("\"EMP\""));
    auto* PK = AddTo<TOracleConstraint>(Source.Constraints());
    PK->ConstraintName = QStringLiteral("\"PK_EMP\"");
    PK->ConstraintType = ctPrimary;
    auto* KeyCol = AddTo<TConstraintCol>(PK->Columns());
    KeyCol->ColName = QStringLiteral("\"ID\"");
    auto* Check = AddTo<TOracleConstraint>(Source.CheckConstraints());
    Check->ConstraintType = ctCheck;
    Check->CheckClause = QStringLiteral("A > 0");
    // Oracle reports NOT NULL columns as check constraints. In SQL Server this is a property of
    // the column, so only the genuine check, A > 0, may survive, and it comes out in parentheses
    // as (A > 0).
    auto* NotNull = AddTo<TOracleConstraint>(Source.CheckConstraints());
    NotNull->ConstraintType = ctCheck;
    NotNull->CheckClause = QStringLiteral("\"NAME\" IS NOT NULL");

    struct Case {
        // The targets are of different classes and must be built anew for each case, so the row
        // owns its table through a pointer. This makes the struct non-copyable, and the loop has
        // to take each case by reference.
        std::unique_ptr<TSQLTable> Target;
        const char* IndexClass;
    };
    // The class of the created index follows from the target table: the Azure table takes
    // TSQL2008Index and the 2016 table takes TSQL2014Index.
    Case Cases[] = {{std::make_unique<TSQLAzure12MTable>(), "TSQL2008Index"},
                    {std::make_unique<TSQL2016Table>(), "TSQL2014Index"}};
    for (Case& C : Cases) {
        TSQLTable& Target = *C.Target;
        ASSERT_TRUE(ConvertObjectProperties(&Source, &Target, true, nullptr));
        // The method is called by its published name, after the properties have been converted and
        // with the Oracle table as the source.
        CallPublished(&Target, "SetTableView", {nullptr, &Source});
        EXPECT_EQ(Target.ReadName(), QStringLiteral("EMP"));
        EXPECT_EQ(Target.Constraints()->Count(), 0) << "the key itself is dropped";
        // This has to be an ASSERT, since the lines below take item 0 and use the cast result
        // without a check.
        ASSERT_EQ(Target.Indexes()->Count(), 1);
        auto* Index = dynamic_cast<TIndex*>(Target.Indexes()->Items(0));
        EXPECT_EQ(Index->ClassName(), QString::fromLatin1(C.IndexClass));
        EXPECT_EQ(Index->IndexName(), QStringLiteral("PK_EMP"));
        EXPECT_TRUE(Index->IsClustered);
        EXPECT_TRUE(Index->IsUnique);
        ASSERT_EQ(Index->Columns()->Count(), 1);
        EXPECT_EQ(dynamic_cast<TConstraintCol*>(Index->Columns()->Items(0))->ColName, QStringLiteral("ID"));
        ASSERT_EQ(Target.CheckConstraints()->Count(), 1) << "an Oracle NOT NULL check is dropped";
        EXPECT_EQ(dynamic_cast<TConstraint*>(Target.CheckConstraints()->Items(0))->CheckClause,
                  QStringLiteral("(A > 0)"));
    }
}

// ---- indexes

TEST_F(SQLServerModel, IndexStartValuesAndIncludedColumns) {
    TSQL2005Index Index;
    EXPECT_TRUE(Index.AllowRowLocks);
    EXPECT_TRUE(Index.AllowPageLocks);
    // Here -1 means that no secondary XML index kind is set.
    EXPECT_EQ(Index.XML_Second_ID, -1);
    // The list holds bare names; brackets and separators are added only for display.
    Index.Included = {QStringLiteral("A"), QStringLiteral("B")};
    EXPECT_EQ(Index.DisplayIncColumns(), QStringLiteral("[A], [B]"));

    TSQL2008Index Spatial;
    EXPECT_EQ(Spatial.ReadLvl1Grid(), glNotSet);
    // While comparing, an unset grid level reads as medium, which is the density SQL Server uses
    // when none is given. Without this, an index that leaves the level out would differ from one
    // that spells out the default.
    Spatial.IsComparing = true;
    EXPECT_EQ(Spatial.ReadLvl1Grid(), glMedium);
}

// The items are added out of order, and names are chosen so that sorting by name alone would fail:
// it would put IX_A before IX_B. The clustered unique IX_B must come ahead of the plain IX_A, with
// the hash index before both. The primary XML index goes last, as SQL Server needs the table's
// clustered primary key to exist before it can create one.
TEST_F(SQLServerModel, IndexSortOrder) {
    TBaseList List(QStringLiteral("Indexes"), TSQL2014Index::StaticClass());
    auto* A = AddTo<TSQL2005Index>(&List);
    A->WriteIndexName(QStringLiteral("IX_A"));
    A->IndexType = itIndex;
    auto* XmlIdx = AddTo<TSQL2005Index>(&List);
    XmlIdx->WriteIndexName(QStringLiteral("PXML"));
    XmlIdx->IndexType = itPXML;
    auto* B = AddTo<TSQL2005Index>(&List);
    B->WriteIndexName(QStringLiteral("IX_B"));
    B->IndexType = itIndex;
    B->IsClustered = true;
    B->IsUnique = true;
    auto* Hash = AddTo<TSQL2005Index>(&List);
    Hash->WriteIndexName(QStringLiteral("HX"));
    Hash->IndexType = itHashIndex;
    List.Sort(&TSQL2005Index::SortIndex);
    EXPECT_EQ(List.Items(0), Hash);
    EXPECT_EQ(List.Items(1), B);
    EXPECT_EQ(List.Items(2), A);
    EXPECT_EQ(List.Items(3), XmlIdx);
}

// Hash indexes arrived with 2014. The conversion to 2008 answers false, which tells the caller to
// leave the index out, while a 2014 target accepts it and keeps its type.
TEST_F(SQLServerModel, HashIndexIsDroppedForOlderLevels) {
    TSQL2014Index Hash;
    Hash.WriteIndexName(QStringLiteral("HX"));
    Hash.IndexType = itHashIndex;
    TSQL2008Index Older;
    EXPECT_FALSE(ConvertObjectProperties(&Hash, &Older, true, nullptr));
    TSQL2014Index Same;
    EXPECT_TRUE(ConvertObjectProperties(&Hash, &Same, true, nullptr));
    EXPECT_EQ(Same.IndexType, itHashIndex);
}

// MySQL names every primary key PRIMARY, but SQL Server needs constraint names that are unique
// within a schema. The conversion therefore writes a placeholder and sets NeedsNameFixup, so that
// the name can be completed later; it must not reach a script as it stands.
TEST_F(SQLServerModel, MySQLPrimaryIndexGetsAPlaceholderName) {
    TMySQLIndex Source;
    Source.WriteIndexName(QStringLiteral("PRIMARY"));
    TSQL2005Index Target;
    ConvertObjectProperties(&Source, &Target, true, nullptr);
    EXPECT_EQ(Target.IndexName(), QStringLiteral("PK_%%%%"));
    EXPECT_TRUE(Target.NeedsNameFixup);
}

// The conversion works in two steps. The index itself cannot know its catalog or key, so
// converting it only stores the marker CvtFromMySQLCatalog. SetFK on the schema then replaces the
// marker with CvtCatalog, adds that catalog to the schema with dbo as principal, and fills
// UniqueIndex with the name of the table's primary key.
TEST_F(SQLServerModel, FullTextIndexesFromMySQLGetACatalogAndTheirKey) {
    TMySQLFullTextIndex Source;
    auto* FTCol = AddTo<TFullTextColumn>(Source.FullTextColumns());
    FTCol->ColName = QStringLiteral("Body");
    TSQL2008FullTextIndex* Target = nullptr;
    TSQL2008Schema Schema;
    // The table must belong to the schema, and both the key and the full-text index to that table,
    // because SetFK starts at the schema and finds them from there.
    auto* Table = AddTo<TSQL2008Table>(Schema.Tables());
    auto* PK = AddTo<TSQL2008Index>(Table->Indexes());
    PK->WriteIndexName(QStringLiteral("PK_Docs"));
    PK->IndexType = itPrimary;
    Target = AddTo<TSQL2008FullTextIndex>(Table->FullTextIndexes());
    ASSERT_TRUE(ConvertObjectProperties(&Source, Target, true, nullptr));
    EXPECT_EQ(Target->Catalog, CvtFromMySQLCatalog);
    EXPECT_EQ(Target->FullTextColumns()->Count(), 1);
    Schema.SetFK(nullptr);
    EXPECT_EQ(Target->Catalog, QStringLiteral("CvtCatalog"));
    EXPECT_EQ(Target->UniqueIndex, QStringLiteral("PK_Docs"));
    ASSERT_EQ(Schema.Catalogs()->Count(), 1);
    EXPECT_EQ(dynamic_cast<TSQLCatalog*>(Schema.Catalogs()->Items(0))->Principal, QStringLiteral("dbo"));

    // A SQL Server full-text index without a catalog is not carried over.
    TSQLFullTextIndex NoCatalog;
    TSQL2008FullTextIndex Refused;
    EXPECT_FALSE(ConvertObjectProperties(&NoCatalog, &Refused, true, nullptr));
}

// SortTables also sorts the columns inside each table. By default it goes by ColPos, so c (1), b
// (2), a (3) read "cba"; with SortColsByName the same list reads "abc". The flag is looked at when
// sorting, so changing it has no effect until SortTables runs again.
TEST_F(SQLServerModel, SortTablesOrdersChildLists) {
    TSQL2005Schema Schema;
    auto* Table = AddTo<TSQL2005Table>(Schema.Tables());
    const std::pair<const char*, int> Cols[] = {{"b", 2}, {"a", 3}, {"c", 1}};
    for (const auto& [Name, Pos] : Cols) {
        auto* Col = AddTo<TSQL2005Column>(Table->Columns());
        Col->ColName = QString::fromLatin1(Name);
        Col->ColPos = Pos;
    }
    // Reads the column list afresh on every call, so it shows the order after the latest sort.
    auto Order = [&] {
        QString Text;
        for (TPersistent* Item : *Table->Columns())
            Text += dynamic_cast<TColumn*>(Item)->ColName;
        return Text;
    };
    Schema.SortTables();
    EXPECT_EQ(Order(), QStringLiteral("cba"));
    Schema.SortColsByName = true;
    Schema.SortTables();
    EXPECT_EQ(Order(), QStringLiteral("abc"));

    TSQLFileTable FileTable;
    EXPECT_TRUE(FileTable.IsEnabled);
    EXPECT_EQ(FileTable.ObjectType, otFileTable);
}

// ---- code objects

TEST_F(SQLServerModel, TriggerEventsAndMySQLTriggers) {
    TSQLTrigger Trigger;
    Trigger.IsUpdate = true;
    Trigger.IsDelete = true;
    EXPECT_EQ(Trigger.TriggerTypeName(), QStringLiteral("UPDATE, DELETE"));

    TMySQLTrigger Source;
    Source.TriggerEvent = QStringLiteral("UPDATE");
    TSQL2005Trigger Target;
    // Set beforehand to show that the conversion overwrites all event flags. A MySQL trigger has
    // exactly one event, so an insert flag left over in the target would make the trigger fire too
    // often.
    Target.IsInsert = true;
    ConvertObjectProperties(&Source, &Target, true, nullptr);
    EXPECT_TRUE(Target.IsUpdate);
    EXPECT_FALSE(Target.IsInsert);
    EXPECT_FALSE(Target.IsDelete);
}

TEST_F(SQLServerModel, OracleViewsGetASQLServerHeader) {
    TOracleView Source;
    Source.WriteName(QStringLiteral("\"V1\""));
    Source.WriteOwner(QStringLiteral("HR"));
    // The Oracle source holds just the query, while a SQL Server view keeps its whole CREATE
    // statement. The header is built from the owner and the unquoted name, with CRLF line ends.
    Source.Definition = QStringLiteral("SELECT 1 FROM DUAL");
    TSQL2008View Target;
    ASSERT_TRUE(ConvertObjectProperties(&Source, &Target, true, nullptr));
    EXPECT_EQ(Target.ReadName(), QStringLiteral("V1"));
    EXPECT_TRUE(Target.Definition.startsWith(QStringLiteral("CREATE VIEW [HR].[V1]\r\nAS\r\n")))
        << Target.Definition.toStdString();
    EXPECT_EQ(Target.MappedDef(), Target.Definition);
}

TEST_F(SQLServerModel, NumberedProceduresKeepTheirNumber) {
    TSQL2005StoredProcedure Proc;
    Proc.WriteName(QStringLiteral("P1"));
    // A numbered procedure belongs to a group that shares one name, written P1;2 in T-SQL. The new
    // entry therefore takes the name of its parent, and only the ID tells the members apart.
    EXPECT_TRUE(Proc.AddNumberedProcedure(2, QString()));
    ASSERT_EQ(Proc.ReadNumberedProcedures()->Count(), 1);
    auto* Numbered = dynamic_cast<TSQL2005StoredProcedure*>(Proc.ReadNumberedProcedures()->Items(0));
    EXPECT_EQ(Numbered->ID, 2);
    EXPECT_EQ(Numbered->ReadName(), QStringLiteral("P1"));
    EXPECT_TRUE(Numbered->Encrypted);
    EXPECT_EQ(Numbered->ProcedureType, ptNumbered);
}

TEST_F(SQLServerModel, OracleSequenceBecomesABigintSequence) {
    // Oracle sequence limits are kept as text because they can exceed 64 bits. The maximum here
    // does, so it is cut to the largest bigint, 9223372036854775807, instead of overflowing. The
    // last number, 21, becomes both the start and the current value, so numbering goes on where
    // Oracle stopped.
    TOracleSequence Source;
    Source.IncValue = QStringLiteral("1");
    Source.MinValue = QStringLiteral("1");
    Source.MaxValue = QStringLiteral("9999999999999999999999999999");
    Source.LastNumber = QStringLiteral("21");
    TSequence Target;
    Target.SetTableView(nullptr, &Source);
    EXPECT_EQ(Target.Maximum, std::numeric_limits<qint64>::max());
    EXPECT_EQ(Target.StartValue, 21);
    EXPECT_EQ(Target.CurrentValue, 21);
    EXPECT_EQ(Target.SysType, QStringLiteral("bigint"));
    EXPECT_EQ(Target.Size, QStringLiteral("19, 0"));
}

// The same class serves alias types and table types. As long as it has no table, the default and
// rule properties are skipped in comparisons; after AddTable it counts as a table type and the
// list no longer names them.
TEST_F(SQLServerModel, AzureAliasTypesSkipTheirDefaults) {
    TSQLAzureUDT Alias;
    EXPECT_TRUE(Alias.NoCompareList().endsWith(QStringLiteral(", DefaultName, DefaultOwner, RuleName, RuleOwner, ")));
    EXPECT_TRUE(Alias.AddTable(5, QStringLiteral("TT"), QStringLiteral("dbo"), false));
    EXPECT_FALSE(Alias.NoCompareList().contains(QStringLiteral("RuleName")));
    EXPECT_EQ(Alias.ReadTable()->ReadName(), QStringLiteral("TT"));
}

// ---- security and other objects

TEST_F(SQLServerModel, UsersLoginsAndPasswords) {
    TSQL2005User User;
    EXPECT_TRUE(User.HasDBAccess);
    // A newly built user already answers with a login object, in the older class as well as in the
    // 2005 one.
    ASSERT_NE(User.ReadLogin(), nullptr);
    TSQLUser OldUser;
    ASSERT_NE(OldUser.ReadLogin(), nullptr);

    TSQL2005Login Login;
    Login.GeneratePassword();
    EXPECT_EQ(Login.Password, TempLoginPassword());
    // GeneratePassword only fills a gap: with a password already present, a second call must leave
    // it alone.
    Login.Password = QStringLiteral("kept");
    Login.GeneratePassword();
    EXPECT_EQ(Login.Password, QStringLiteral("kept"));
}

// MySQL and Oracle permissions are refused by the conversion, while one SQL Server class accepts a
// permission from another.
TEST_F(SQLServerModel, PermissionsCarryOverOnlyBetweenSQLServerClasses) {
    TMySQLPermission MySQL;
    TOraclePermission Oracle;
    TSQLPermission SQLSource;
    SQLSource.User = QStringLiteral("u1");
    SQLSource.Action = 193;
    // The element type is spelled out because the two pointers have different classes, and the
    // compiler could not deduce a common one.
    for (const TPersistent* Source : std::initializer_list<const TPersistent*>{&MySQL, &Oracle}) {
        TSQL2005Table Table;
        TSQLPermission Target;
        EXPECT_FALSE(ConvertObjectProperties(Source, &Target, true, nullptr)) << Source->ClassName().toStdString();
    }
    TSQL2005Permission Target;
    EXPECT_TRUE(ConvertObjectProperties(&SQLSource, &Target, true, nullptr));
    EXPECT_EQ(Target.User, QStringLiteral("u1"));
}

TEST_F(SQLServerModel, ServiceContractsAndStopwords) {
    TService Service;
    // The text ends in a line break, which must not produce an empty third contract. Reading puts
    // a line break after each name again, so the text survives the round trip unchanged.
    Service.WriteContracts(QStringLiteral("C1\r\nC2\r\n"));
    EXPECT_EQ(Service.FContracts, QStringList({QStringLiteral("C1"), QStringLiteral("C2")}));
    EXPECT_EQ(Service.ReadContracts(), QStringLiteral("C1\r\nC2\r\n"));

    TSQLStoplist Stoplist;
    // Words are ordered by language first and alphabetically within a language: z (1031) comes
    // before a and b (1033), giving "zab". Sorting by word alone would give "abz".
    const std::pair<const char*, int> Words[] = {{"b", 1033}, {"z", 1031}, {"a", 1033}};
    for (const auto& [Word, Language] : Words) {
        auto* W = AddTo<TSQLStopword>(Stoplist.ReadAddedStopwords());
        W->Word = QString::fromLatin1(Word);
        W->LanguageID = Language;
    }
    Stoplist.SortWords();
    QString Order;
    for (TPersistent* Item : *Stoplist.ReadAddedStopwords())
        Order += dynamic_cast<TSQLStopword*>(Item)->Word;
    EXPECT_EQ(Order, QStringLiteral("zab"));

    TSQLSecurityPredicates Predicate;
    // Codes without a name yield an empty string rather than an error: 5 has none as an operation,
    // 4 is the delete one.
    Predicate.PredicteOper = 5;
    Predicate.PredicateType = 2;
    EXPECT_EQ(Predicate.OperName(), QString());
    EXPECT_EQ(Predicate.TypeName(), QString());
    Predicate.PredicteOper = 4;
    EXPECT_EQ(Predicate.OperName(), QStringLiteral("BEFORE DELETE"));
}

// ---- containers

TEST_F(SQLServerModel, ContainerStartValues) {
    TSQL2000Schema Old;
    EXPECT_EQ(Old.FDefaultFileGroup, QStringLiteral("PRIMARY"));
    EXPECT_TRUE(Old.FAllowMemoryBased);
    EXPECT_EQ(Old.FSchemaVersion, sv8);
    EXPECT_EQ(Old.FCompatSchemaVersion, sv8);
    EXPECT_EQ(Old.Catalogs()->StoreClass(), TCatalog::StaticClass());
    TSQL2005Schema Mid;
    EXPECT_EQ(Mid.FSchemaVersion, sv9);
    EXPECT_EQ(Mid.FCompatSchemaVersion, sv9);

    TSQLAzure12Schema Azure;
    // The class stored in the table list depends on AllowMemoryBased. The Azure container starts
    // with the memory-capable table class, and switching the flag off replaces it at once, so code
    // should not hold on to an earlier StoreClass result.
    EXPECT_EQ(Azure.Tables()->StoreClass(), TSQLAzure12MTable::StaticClass());
    Azure.WriteAllowMemoryBased(false);
    EXPECT_EQ(Azure.Tables()->StoreClass(), TSQLAzure12Table::StaticClass());
    EXPECT_TRUE(Azure.NoCompareList().endsWith(QStringLiteral(" AllowMemoryBased,")));
}

TEST_F(SQLServerModel, ContainerTextsAndLookups) {
    TSQL2000Schema Old;
    TSQL2005Schema Mid;
    TSQL2016Schema New;
    TSQLAzure12Schema Azure;
    // A negative index means that the container has no such list at its level. Contracts are found
    // from 2005 but not in 2000, and column master keys in 2016 but not in the Azure container.
    EXPECT_EQ(Mid.ListImageIndex(QStringLiteral("Contracts")), 18);
    EXPECT_LT(Old.ListImageIndex(QStringLiteral("Contracts")), 0);
    EXPECT_EQ(New.ListImageIndex(QStringLiteral("Column Master Key")), 50);
    EXPECT_LT(Azure.ListImageIndex(QStringLiteral("Column Master Key")), 0);
    EXPECT_EQ(New.ListImageIndex(QStringLiteral("File Tables")), 44);
    EXPECT_EQ(Mid.CvtObjectType(otStoplist, true, false), QStringLiteral("FullText Stoplists"));
    EXPECT_EQ(Mid.CvtObjectType(otAssembly, true, false), QStringLiteral("Assemblies"));
    EXPECT_EQ(Mid.CvtObjectType(otTable, true, false), QStringLiteral("Tables"));
    // Whether an object id belongs to the schema is answered by each container for itself, so an
    // id has to be asked of the container in use.
    EXPECT_TRUE(Mid.ObjectIDPartofSchema(29));
    EXPECT_FALSE(Mid.ObjectIDPartofSchema(3));
    EXPECT_FALSE(Old.ObjectIDPartofSchema(13));
    EXPECT_TRUE(Azure.ObjectIDPartofSchema(23));
    EXPECT_FALSE(Azure.ObjectIDPartofSchema(5));
    EXPECT_EQ(TSQLSvrBaseSchema::CvtLockEscalation(leNotSet), QStringLiteral("Not Defined"));
    EXPECT_EQ(TSQLSvrBaseSchema::CvtDataCompression(dcColStoreAchive), QStringLiteral("Columnstore_Archive"));
    // The cast makes a value outside the named grid levels; the text for it is empty.
    EXPECT_EQ(TSQLSvrBaseSchema::CvtGridLevel(static_cast<TGridLevel>(9)), QString());

    // The view and the table share id 7 on purpose, so that only the type argument can make the
    // difference: asking for a view gives null even though one with this id exists, while the
    // table is found.
    auto* View = AddTo<TSQL2005View>(Mid.Views());
    View->ID = 7;
    EXPECT_EQ(Mid.GetObjectByID(7, otView), nullptr);
    auto* Table = AddTo<TSQL2005Table>(Mid.Tables());
    Table->ID = 7;
    EXPECT_EQ(Mid.GetObjectByID(7, otTable), Table);
}

TEST_F(SQLServerModel, SnapshotCleanupStripsTrailingGo) {
    TSQL2008Schema Schema;
    auto* View = AddTo<TSQL2008View>(Schema.Views());
    View->Definition = QStringLiteral("SELECT 1\r\nGO\r\n");
    auto* Proc = AddTo<TSQL2005StoredProcedure>(Schema.Procedures());
    Proc->Definition = QStringLiteral("SELECT 1\r\nGO");
    Schema.SnapshotLoad_Cleanup();
    // The GO line is removed, but the line break in front of it stays. GO is a batch separator for
    // client tools and not T-SQL, so it has no place in a stored definition. The procedure text,
    // which ends right after GO, comes back unchanged.
    EXPECT_EQ(View->Definition, QStringLiteral("SELECT 1\r\n"));
    EXPECT_EQ(Proc->Definition, QStringLiteral("SELECT 1\r\nGO"));
}

// Names come back in lower case, so DBO is listed as dbo. It is kept even though it is flagged as
// a system schema, while sys is hidden until AllowSysSchema is set; then all three are listed.
TEST_F(SQLServerModel, SchemaListKeepsDboAndHidesSystemSchemas) {
    TSQL2005Schema Schema;
    const std::pair<const char*, bool> Schemas[] = {{"DBO", true}, {"sys", true}, {"Sales", false}};
    for (const auto& [Name, System] : Schemas) {
        auto* S = AddTo<TDBSchema>(Schema.ReadSchemas());
        S->SchemaName = QString::fromLatin1(Name);
        S->IsSystem = System;
    }
    EXPECT_EQ(Schema.GetSchemaList(), QStringList({QStringLiteral("dbo"), QStringLiteral("sales")}));
    Schema.AllowSysSchema = true;
    EXPECT_EQ(Schema.GetSchemaList().size(), 3);
}

// One row of expected class names for a server level. The Schema text is also used to create the
// container and as the name of the test case, so it has to be unique among the rows and made of
// letters and digits only.
struct LevelCase {
    TSQLServerVersion Level;
    const char* Schema;
    const char* Table;
    const char* View;
    const char* Procedure;
    const char* Function;
    const char* UDT;
};

// GoogleTest finds this by argument lookup when it prints a parameter. Without it, a failure would
// show the raw bytes of the struct.
void PrintTo(const LevelCase& C, std::ostream* Os) {
    *Os << C.Schema;
}

// TEST_P needs a fixture that carries a parameter, so this suite cannot reuse SQLServerModel and
// has to do the registration for itself.
class VersionSelectionTest : public testing::TestWithParam<LevelCase> {
protected:
    static void SetUpTestSuite() { RegisterAll(); }
};

TEST_P(VersionSelectionTest, ContainerAndItemClassesFollowTheLevel) {
    const LevelCase& C = GetParam();
    // The class is looked up by level and the object is created by name; the two routes must lead
    // to the same container class.
    TClassRef Class = SQLServerSchemaClass(C.Level);
    ASSERT_NE(Class, nullptr);
    EXPECT_EQ(Class->ClassName(), QString::fromLatin1(C.Schema));
    std::unique_ptr<TPersistent> Obj = CreateObjectByName(QString::fromLatin1(C.Schema));
    auto* Schema = dynamic_cast<TSQLSvrBaseSchema*>(Obj.get());
    ASSERT_NE(Schema, nullptr);
    // Level 7 has no container of its own. It shares the 2000 one, which reports sv8, so this
    // level does not get back the version it asked for.
    EXPECT_EQ(Schema->FSchemaVersion, C.Level == sv7 ? sv8 : C.Level);
    EXPECT_EQ(Schema->Tables()->StoreClass()->ClassName(), QString::fromLatin1(C.Table));
    EXPECT_EQ(Schema->Views()->StoreClass()->ClassName(), QString::fromLatin1(C.View));
    EXPECT_EQ(Schema->Procedures()->StoreClass()->ClassName(), QString::fromLatin1(C.Procedure));
    EXPECT_EQ(Schema->Functions()->StoreClass()->ClassName(), QString::fromLatin1(C.Function));
    EXPECT_EQ(Schema->UDTs()->StoreClass()->ClassName(), QString::fromLatin1(C.UDT));
}

// A newer container does not always bring newer item classes. Tables stay at TSQL2014Table from
// 2014 to 2019 and procedures at the 2005 class, and the Azure levels use the 2005 function class.
// When an item class is added for a level, the matching row has to change with it.
INSTANTIATE_TEST_SUITE_P(Levels, VersionSelectionTest,
                         testing::Values(LevelCase{sv7, "TSQL2000Schema", "TSQL2000Table", "TSQLView",
                                                   "TSQLStoredProcedure", "TSQLUserFunction", "TSQL2000UDT"},
                                         LevelCase{sv9, "TSQL2005Schema", "TSQL2005Table", "TSQL2005View",
                                                   "TSQL2005StoredProcedure", "TSQL2005UserFunction", "TSQL2005UDT"},
                                         LevelCase{sv10, "TSQL2008Schema", "TSQL2008Table", "TSQL2008View",
                                                   "TSQL2005StoredProcedure", "TSQL2008UserFunction", "TSQL2008UDT"},
                                         LevelCase{sv11, "TSQL2012Schema", "TSQL2012Table", "TSQL2012View",
                                                   "TSQL2005StoredProcedure", "TSQL2008UserFunction", "TSQL2008UDT"},
                                         LevelCase{sv14, "TSQL2014Schema", "TSQL2014Table", "TSQL2012View",
                                                   "TSQL2005StoredProcedure", "TSQL2008UserFunction", "TSQL2008UDT"},
                                         LevelCase{sv16, "TSQL2016Schema", "TSQL2014Table", "TSQL2012View",
                                                   "TSQL2005StoredProcedure", "TSQL2008UserFunction", "TSQL2008UDT"},
                                         LevelCase{sv17, "TSQL2017Schema", "TSQL2014Table", "TSQL2012View",
                                                   "TSQL2005StoredProcedure", "TSQL2008UserFunction", "TSQL2008UDT"},
                                         LevelCase{sv19, "TSQL2019Schema", "TSQL2014Table", "TSQL2012View",
                                                   "TSQL2005StoredProcedure", "TSQL2008UserFunction", "TSQL2008UDT"},
                                         LevelCase{svAZ, "TSQLAzureSchema", "TSQLAzureTable", "TSQLAzureView",
                                                   "TSQLAzureStoredProcedure", "TSQL2005UserFunction", "TSQLAzureUDT"},
                                         LevelCase{svAZ12, "TSQLAzure12Schema", "TSQLAzure12MTable", "TSQLAzure12View",
                                                   "TSQLAzureStoredProcedure", "TSQL2005UserFunction",
                                                   "TSQLAzure12UDT"}),
                         [](const testing::TestParamInfo<LevelCase>& Info) { return std::string(Info.param.Schema); });

// Runs the rule for hash indexes through a whole container: converting the schema converts its
// tables and their indexes, and an index that refuses the conversion is left out without making
// the rest fail. Only IX arrives in the 2008 table.
TEST_F(SQLServerModel, ConvertingA2014SchemaTo2008DropsHashIndexes) {
    TSQL2014Schema Source;
    auto* Table = AddTo<TSQL2014Table>(Source.Tables());
    Table->WriteName(QStringLiteral("T1"));
    auto* Hash = AddTo<TSQL2014Index>(Table->Indexes());
    Hash->WriteIndexName(QStringLiteral("HX"));
    Hash->IndexType = itHashIndex;
    auto* Plain = AddTo<TSQL2014Index>(Table->Indexes());
    Plain->WriteIndexName(QStringLiteral("IX"));
    Plain->IndexType = itIndex;
    TSQL2008Schema Target;
    // The map comes from the target container itself, unlike in the tests above that pass null or
    // a map loaded by hand.
    ASSERT_TRUE(ConvertObjectProperties(&Source, &Target, true, Target.FuncMapList));
    ASSERT_EQ(Target.Tables()->Count(), 1);
    auto* Converted = dynamic_cast<TSQL2008Table*>(Target.Tables()->Items(0));
    ASSERT_NE(Converted, nullptr);
    ASSERT_EQ(Converted->Indexes()->Count(), 1);
    EXPECT_EQ(dynamic_cast<TIndex*>(Converted->Indexes()->Items(0))->IndexName(), QStringLiteral("IX"));
    // A 2008 table converted into a 2008 container gets its first partition.
    EXPECT_EQ(Converted->ReadPartitions()->Count(), 1);
}

} // namespace
