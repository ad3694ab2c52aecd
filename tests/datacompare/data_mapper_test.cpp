/*
 * Tests the data mapper on schemas built in code, so no server is needed. TMapWorld holds a
 * project with a source and a target schema; a test adds tables, sets options, calls Map and reads
 * the pairs back from the project. The first tests cover a map made from nothing: name matching,
 * key choice, column descriptions and the entries left unpaired. The refresh tests start from a
 * finished map, change one schema and map again, checking which pairs survive and which messages
 * appear. Options and tables have to be in place before Map is called, as it works on what it
 * finds then.
 */
#include "datacompare/data_mapper.h"

#include "core/base/errors.h"
#include "core/options/data_map_options.h"
#include "core/options/options.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/settings/settings_registration.h"
#include "datacompare/datacompare_library.h"
#include "oracle/oracle_library.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "tests/datacompare/dc_oracle_target.h"
#include "tests/support/mysql_model_builder.h"
#include "tests/support/qstring_printer.h"
#include "tests/support/sqlserver_model_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using P = TDataCompareProject;

// A data compare project over two in-code schemas; the mapper is made on first use.
struct TMapWorld {
    // Builds one empty schema for each side, MySQL or SQL Server as asked, and hands both to the
    // project. The kind of options is written first, so Opts returns the options that belong to
    // the kind of comparison.
    explicit TMapWorld(TOptionsType Kind = otSSDataComp, bool MySQLSource = false, bool MySQLTarget = false) {
        RegisterSettingsClasses();
        Project.ReadOptions()->WriteOptionsType(Kind);
        Project.WriteSourceType(MySQLSource ? QStringLiteral("TMySQLConnection") : QStringLiteral("TSQLConnection"));
        Project.WriteTargetType(MySQLTarget ? QStringLiteral("TMySQLConnection") : QStringLiteral("TSQLConnection"));
        if (MySQLSource)
            MySrc = MySqlModel::NewSchema(QStringLiteral("shop")).release();
        else
            Src = SqlModel::NewSchema(sv9).release();
        if (MySQLTarget)
            MyTgt = MySqlModel::NewSchema(QStringLiteral("shop")).release();
        else
            Tgt = SqlModel::NewSchema(sv9).release();
        // Exactly one of the two pointers is set for each side. The cast gives both branches of
        // the conditional a common type, as the two schema classes do not convert to each other.
        Project.SetSourceDataSchema(MySrc ? static_cast<TSchema*>(MySrc) : Src);
        Project.SetTargetDataSchema(MyTgt ? static_cast<TSchema*>(MyTgt) : Tgt);
    }
    TBaseDataMapOptions* Opts() { return Project.ReadOptions()->DataMapOptions(); }
    TSQLSvrDataMapOptions* SqlOpts() { return dynamic_cast<TSQLSvrDataMapOptions*>(Opts()); }
    // Later calls return the same mapper, so its counters and alerts carry over from one Map to
    // the next until a test puts a new one in Mapper.
    TDC_DataMapper& M() {
        if (!Mapper) Mapper = std::make_unique<TDC_DataMapper>(&Project);
        return *Mapper;
    }
    TDC_Tables& Mapped() { return *Project.MappedTables(); }
    // The index is the pair's place in the mapped list, which changes when a refresh drops a pair
    // or pairs it anew.
    TDCTable* Pair(int I) { return Mapped().GetItem(I); }
    // "name:pos" of every mapped column of a pair, in order.
    QString Keys(int I) {
        // A position counts from 1 within the key and -1 marks a column outside it, so
        // "a:2,b:1,c:-1" is a key on b, then a.
        QStringList r;
        const TDC_Columns* c = Pair(I)->MappedCols();
        for (int k = 0; k < c->Count(); ++k)
            r << c->GetItem(k)->SrcCol + QLatin1Char(':') + QString::number(c->GetItem(k)->IndexPos);
        return r.join(QLatin1Char(','));
    }
    QStringList UnmappedSrcCols(int I) {
        QStringList r;
        const TDC_Columns* c = Pair(I)->UnMappedCols();
        // The unmapped list mixes halves from both sides. Only entries without a target describe a
        // source column, so the rest are passed over.
        for (int k = 0; k < c->Count(); ++k)
            if (c->GetItem(k)->MapState == cmsNoTarget) r << c->GetItem(k)->SrcCol;
        return r;
    }

    // Declared ahead of Mapper, so the mapper, which was given this project's address, is
    // destroyed first.
    P Project;
    // These four are borrowed pointers for building and changing tables. They are good only while
    // the schemas exist, and a test that moves the schemas to another project must keep that
    // project alive to go on using them.
    TSQLSvrBaseSchema* Src = nullptr;
    TSQLSvrBaseSchema* Tgt = nullptr;
    TMySQLSchema* MySrc = nullptr;
    TMySQLSchema* MyTgt = nullptr;
    std::unique_ptr<TDC_DataMapper> Mapper;
};

// The columns always come out as a, b, c at list positions 0, 1 and 2, and many tests address them
// by those numbers. No key is added, so a test that needs one has to add it itself.
TSQLTable* OrdersTable(TSQLSvrBaseSchema& S, const QString& Owner = QStringLiteral("dbo"),
                       const QString& Name = QStringLiteral("Orders")) {
    TSQLTable* t = SqlModel::AddTable(S, Owner, Name);
    SqlModel::AddColumn(t, QStringLiteral("a"), QStringLiteral("int"), 4, false);
    SqlModel::AddColumn(t, QStringLiteral("b"), QStringLiteral("int"), 4, false);
    SqlModel::AddColumn(t, QStringLiteral("c"), QStringLiteral("varchar"), 20);
    return t;
}

// Records the key as a constraint and adds no index, which lets tests check that the mapper finds
// a key in either place. The order of Columns is the order of the key.
TConstraint* AddPKConstraint(TBaseTable* Table, const QString& Name, const QStringList& Columns) {
    auto* c = SqlModel::NewItem<TConstraint>(Table->Constraints());
    c->ConstraintName = Name;
    c->ConstraintType = ctPrimary;
    c->InTable = Table;
    for (const QString& n : Columns)
        SqlModel::NewItem<TConstraintCol>(c->Columns())->ColName = n;
    return c;
}

// Keys of one pair: the source and target keys, and what the pairing makes of them.
struct TKeyCase {
    const char* Name;
    QStringList SrcKey, TgtKey; // empty: no key
    bool UniqueOnly;            // the keys are unique indexes instead of primary keys
    bool AsConstraints;         // the keys are primary key constraints
    // In the form that TMapWorld::Keys returns.
    const char* Keys;
    bool Selected;
    int NumNoKey; // while included
};

void PrintTo(const TKeyCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class DCMapperKeys : public testing::TestWithParam<TKeyCase> {};

// Builds the same table on both sides, gives each the key of the case and checks what the pair
// ends up with. The tables pair in every case; the key only decides the positions and whether the
// pair is selected.
TEST_P(DCMapperKeys, PairsAndChoosesTheKey) {
    const TKeyCase& C = GetParam();
    TMapWorld W;
    TSQLTable* s = OrdersTable(*W.Src);
    TSQLTable* t = OrdersTable(*W.Tgt);
    const auto key = [&](TSQLTable* Table, const QStringList& Cols) {
        // An empty list means a table with no key, not a key with no columns.
        if (Cols.isEmpty()) return;
        // Tested before UniqueOnly, so a case that set both flags would get a constraint.
        if (C.AsConstraints)
            AddPKConstraint(Table, QStringLiteral("PK_Orders"), Cols);
        else if (C.UniqueOnly)
            SqlModel::AddIndex(Table, QStringLiteral("UX_Orders"), itIndex, Cols)->IsUnique = true;
        else
            SqlModel::AddIndex(Table, QStringLiteral("PK_Orders"), itPrimary, Cols);
    };
    key(s, C.SrcKey);
    key(t, C.TgtKey);
    ASSERT_TRUE(W.M().Map(true));
    ASSERT_EQ(W.Mapped().Count(), 1);
    EXPECT_EQ(W.Keys(0), QString::fromUtf8(C.Keys));
    EXPECT_EQ(W.Pair(0)->ReadSelected(), C.Selected);
    // A pair without a key comes out unselected and would not be counted. Including it by hand
    // lets NumNoKey see it, which is why the keyless cases expect 1.
    W.Pair(0)->Include = true;
    EXPECT_EQ(W.M().NumNoKey(), C.NumNoKey);
    EXPECT_EQ(W.M().NumUnmappedObjects(), 0);
}

// Keys with different column counts are no use for matching rows, so three columns against two
// leave the pair without a key. When only the source has a key it is used for both sides: source
// key b, a gives b position 1 and a position 2. A unique index serves when there is no primary
// key.
const TKeyCase KKeyCases[] = {
    {"NoKeyAtAll", {}, {}, false, false, "a:-1,b:-1,c:-1", false, 1},
    {"ThreeColumnsAgainstTwo", {"a", "b", "c"}, {"a", "b"}, false, false, "a:-1,b:-1,c:-1", false, 1},
    {"TargetWithoutKeyTakesTheSourceKeyOrder", {"b", "a"}, {}, false, false, "a:2,b:1,c:-1", true, 0},
    {"SameKeys", {"a"}, {"a"}, false, false, "a:1,b:-1,c:-1", true, 0},
    {"UniqueIndexWithoutPrimaryKey", {"c"}, {"c"}, true, false, "a:-1,b:-1,c:1", true, 0},
    {"PrimaryKeyConstraints", {"a", "b"}, {"a", "b"}, false, true, "a:1,b:2,c:-1", true, 0},
};

INSTANTIATE_TEST_SUITE_P(DCMapper, DCMapperKeys, testing::ValuesIn(KKeyCases),
                         [](const testing::TestParamInfo<TKeyCase>& I) { return std::string(I.param.Name); });

// FAIL is reached only if the constructor returns, and the text is compared in full because it is
// what the caller gets to see.
TEST(DCMapper, CreateNeedsAProject) {
    try {
        TDC_DataMapper m(nullptr);
        FAIL();
    } catch (const EZelvoError& E) {
        EXPECT_STREQ(E.what(), "Data Mapper failed because the project is Nil");
    }
}

// A mapper from the factory is already running, whereas tests that build one directly switch that
// on with WriteRunning. The cast and the project check show that the factory hands out this mapper
// class, tied to the project it was given.
TEST(DCMapper, TheLibraryGivesRunsARunningMapper) {
    RegisterDataCompareLibrary();
    ASSERT_TRUE(DataWorkFactory().CreateMapper);
    TMapWorld W;
    std::unique_ptr<TDataMapperWork> work = DataWorkFactory().CreateMapper(W.Project);
    auto* m = dynamic_cast<TDC_DataMapper*>(work.get());
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->Running());
    EXPECT_EQ(m->Project(), &W.Project);
}

// Double quotes go in every case, even with all three options off. Lowering also covers letters
// outside ASCII, so a capital A umlaut becomes the small one, and with the case option off it
// stays as it is.
TEST(DCMapper, NormalisedNames) {
    const struct {
        bool IgnoreCase, Underscore, Space;
        const char* Name;
        const char* Normalised;
    } cases[] = {
        {true, false, false, "Order_Lines \"A\"", "order_lines a"},
        {true, true, true, "Order_Lines \"A\"", "orderlinesa"},
        {false, true, false, "Order_Lines", "OrderLines"},
        {true, true, true, "\xc3\x84rger_ Sp\xc3\xa4t\"", "\xc3\xa4rgersp\xc3\xa4t"},
        {false, false, false, "\xc3\x84rger_\"", "\xc3\x84rger_"},
    };
    for (const auto& c : cases) {
        // A new world for each row, so no option carries over from the row before.
        TMapWorld W;
        W.Opts()->SetIgnoreObjectNameCase(c.IgnoreCase);
        W.Opts()->SetIgnoreUnderscore_inName(c.Underscore);
        W.Opts()->SetIgnoreSpace_inName(c.Space);
        EXPECT_EQ(W.M().NormaliseName(QString::fromUtf8(c.Name)), QString::fromUtf8(c.Normalised)) << c.Name;
    }
}

// Only the source schema is set. Map must answer false and leave the project marked as undefined,
// the mark that a completed map clears.
TEST(DCMapper, MapWithoutBothSchemasChangesNothing) {
    P Project;
    Project.ReadOptions()->WriteOptionsType(otSSDataComp);
    Project.SetSourceDataSchema(SqlModel::NewSchema(sv9).release());
    TDC_DataMapper m(&Project);
    EXPECT_FALSE(m.Map(true));
    EXPECT_TRUE(Project.Undefined);
}

// With case respected, Orders and orders differ by case and the two Items differ by owner, so Map
// pairs nothing and all 4 tables remain. Guessing overlooks both differences and makes 2 pairs,
// using up every unmapped entry.
TEST(DCMapper, CaseSensitiveNamesPairOnlyByGuessingAlsoAcrossOwners) {
    TMapWorld W;
    W.Opts()->SetIgnoreObjectNameCase(false);
    OrdersTable(*W.Src);
    OrdersTable(*W.Tgt, QStringLiteral("dbo"), QStringLiteral("orders"));
    OrdersTable(*W.Src, QStringLiteral("dbo"), QStringLiteral("Items"));
    OrdersTable(*W.Tgt, QStringLiteral("sales"), QStringLiteral("Items"));
    ASSERT_TRUE(W.M().Map(true));
    EXPECT_EQ(W.Mapped().Count(), 0);
    EXPECT_EQ(W.M().NumUnmappedObjects(), 4);
    // Returns the number of pairs it made, here one for each kind of difference.
    EXPECT_EQ(W.M().GuessMapTables(false), 2);
    ASSERT_EQ(W.Mapped().Count(), 2);
    EXPECT_EQ(W.Pair(0)->TgtTable, QStringLiteral("orders"));
    EXPECT_EQ(W.Pair(1)->TgtOwner, QStringLiteral("sales"));
    EXPECT_EQ(W.M().NumUnmappedObjects(), 0);
}

// Equal names after normalising: each source takes the first partner left in list order, and a refused first
// partner leaves its source column unpaired even when a later one would do.
TEST(DCMapper, PartnersAreTakenInListOrder) {
    TMapWorld W;
    W.Opts()->SetIgnoreTimestamps(true);
    for (const char* n : {"Orders", "ORDERS"})
        OrdersTable(*W.Src, QStringLiteral("dbo"), QString::fromUtf8(n));
    for (const char* n : {"orders", "OrDeRs"}) {
        TSQLTable* t = OrdersTable(*W.Tgt, QStringLiteral("dbo"), QString::fromUtf8(n));
        // TS is added before ts on purpose. Both normalise to the same name, the source column
        // meets the timestamp first, and that one is refused because timestamps are ignored.
        SqlModel::AddColumn(t, QStringLiteral("TS"), QStringLiteral("timestamp"), 8, false);
        SqlModel::AddColumn(t, QStringLiteral("ts"), QStringLiteral("int"), 4);
    }
    // Adds the int column that would fit the target's second candidate, so a search that went on
    // after the refusal would show up as a fourth mapped column.
    for (TPersistent* t : *W.Src->Tables())
        SqlModel::AddColumn(As<TSQLTable>(t), QStringLiteral("ts"), QStringLiteral("int"), 4);
    ASSERT_TRUE(W.M().Map(true));
    ASSERT_EQ(W.Mapped().Count(), 2);
    // Four spellings of one name: the first source table takes the first target table, which
    // leaves the second target for the second source.
    EXPECT_EQ(W.Pair(0)->SrcTable + u'>' + W.Pair(0)->TgtTable, QStringLiteral("Orders>orders"));
    EXPECT_EQ(W.Pair(1)->SrcTable + u'>' + W.Pair(1)->TgtTable, QStringLiteral("ORDERS>OrDeRs"));
    EXPECT_EQ(W.Keys(0), QStringLiteral("a:-1,b:-1,c:-1"));
    EXPECT_EQ(W.UnmappedSrcCols(0), QStringList{QStringLiteral("ts")});
}

// Runs two maps with one mapper. The first pairs both tables; the second, with underscores
// respected again, pairs only Stock, since Order_Items and OrderItems now differ while the quotes
// still do not count.
TEST(DCMapper, UnderscoresWhenAskedAndDoubleQuotesAlwaysAreIgnored) {
    TMapWorld W;
    W.Opts()->SetIgnoreUnderscore_inName(true);
    OrdersTable(*W.Src, QStringLiteral("dbo"), QStringLiteral("Order_Items"));
    OrdersTable(*W.Tgt, QStringLiteral("dbo"), QStringLiteral("OrderItems"));
    OrdersTable(*W.Src, QStringLiteral("dbo"), QStringLiteral("\"Stock\""));
    OrdersTable(*W.Tgt, QStringLiteral("dbo"), QStringLiteral("Stock"));
    ASSERT_TRUE(W.M().Map(true));
    EXPECT_EQ(W.Mapped().Count(), 2);
    W.Opts()->SetIgnoreUnderscore_inName(false);
    // Without this the second Map would refresh the stored pairs instead of pairing from nothing.
    W.Mapped().Clear();
    ASSERT_TRUE(W.M().Map(false));
    ASSERT_EQ(W.Mapped().Count(), 1);
    EXPECT_EQ(W.Pair(0)->TgtTable, QStringLiteral("Stock"));
}

// The same two tables are mapped in both directions. From MySQL to SQL Server they pair although
// the target's owner is dbo; from SQL Server to MySQL the owner counts, so both tables are left
// over.
TEST(DCMapper, AMySQLSourceIgnoresOwnersAMySQLTargetDoesNot) {
    {
        TMapWorld W(otSSMySQLDataComp, true, false);
        auto* s = MySqlModel::AddTable(*W.MySrc, QStringLiteral("orders"));
        MySqlModel::AddColumn(s, QStringLiteral("a"), QStringLiteral("int"));
        SqlModel::AddColumn(SqlModel::AddTable(*W.Tgt, QStringLiteral("dbo"), QStringLiteral("orders")),
                            QStringLiteral("a"), QStringLiteral("int"), 4);
        ASSERT_TRUE(W.M().Map(true));
        EXPECT_TRUE(W.M().SrcIsMySQL());
        EXPECT_EQ(W.Mapped().Count(), 1);
    }
    TMapWorld W(otSSMySQLDataComp, false, true);
    SqlModel::AddColumn(SqlModel::AddTable(*W.Src, QStringLiteral("dbo"), QStringLiteral("orders")),
                        QStringLiteral("a"), QStringLiteral("int"), 4);
    MySqlModel::AddColumn(MySqlModel::AddTable(*W.MyTgt, QStringLiteral("orders")), QStringLiteral("a"),
                          QStringLiteral("int"));
    ASSERT_TRUE(W.M().Map(true));
    EXPECT_TRUE(W.M().TgtIsMySQL());
    EXPECT_EQ(W.Mapped().Count(), 0);
    EXPECT_EQ(W.M().NumUnmappedObjects(), 2);
}

// The column exists on both sides with the same name and type, so only the option keeps it out. It
// stays visible in the unmapped list, and the key on a is unaffected.
TEST(DCMapper, IgnoredTimestampColumnStaysUnmapped) {
    TMapWorld W;
    W.Opts()->SetIgnoreTimestamps(true);
    for (TSQLSvrBaseSchema* s : {W.Src, W.Tgt}) {
        TSQLTable* t = OrdersTable(*s);
        SqlModel::AddColumn(t, QStringLiteral("ts"), QStringLiteral("timestamp"), 8, false);
        SqlModel::AddIndex(t, QStringLiteral("PK_Orders"), itPrimary, {QStringLiteral("a")});
    }
    ASSERT_TRUE(W.M().Map(true));
    ASSERT_EQ(W.Mapped().Count(), 1);
    EXPECT_EQ(W.Keys(0), QStringLiteral("a:1,b:-1,c:-1"));
    EXPECT_EQ(W.UnmappedSrcCols(0), QStringList{QStringLiteral("ts")});
}

// Uses column c, the only text column, to check what the mapper writes down about a column besides
// its name.
TEST(DCMapper, ColumnsDescribeTheirSides) {
    TMapWorld W;
    for (TSQLSvrBaseSchema* s : {W.Src, W.Tgt}) {
        TSQLTable* t = OrdersTable(*s);
        // A UTF-8 collation makes a varchar column count as Unicode, although its type name alone
        // would not.
        t->Columns()->Item<TColumn>(2)->Collation = QStringLiteral("Latin1_General_100_CI_AS_SC_UTF8");
        SqlModel::AddIndex(t, QStringLiteral("PK_Orders"), itPrimary, {QStringLiteral("a")});
    }
    ASSERT_TRUE(W.M().Map(true));
    const TDCColumn* c = W.Pair(0)->MappedCols()->GetItem(2);
    // The SQL Server type text has a space before the length.
    EXPECT_EQ(c->ReadSrcType(), QStringLiteral("varchar (20)"));
    EXPECT_EQ(c->SrcBaseType, QStringLiteral("varchar"));
    EXPECT_EQ(c->TgtCvt, QStringLiteral("[c]"));
    EXPECT_TRUE(c->IsSrcUnicode);
    EXPECT_TRUE(c->IsTgtAllowNull);
    // Counts from 0 in the table's column order, so the third column gives 2. Key positions, in
    // contrast, count from 1.
    EXPECT_EQ(c->OriginalColPos, 2);
    EXPECT_TRUE(c->Selected);
}

// Period columns count as computed from the 2016 level on, and the 2005 writer casts only its own columns: every
// column answers for its own class, whatever class the column before it had.
TEST(DCMapper, ComputedAndSelectExpressionFollowEachColumnsClass) {
    TMapWorld W;
    // Make builds a column of one exact class, since the class is what the test is about.
    // GenAlways is the period marking: it counts for classes from the 2016 level up, so value 2
    // gives a computed column for d and g but not for c, which is a 2008 column.
    struct TCase {
        const char* Name;
        std::function<TSQLColumn*()> Make;
        int GenAlways;
        bool Computed;
        const char* Cvt;
    } cases[] = {
        {"a", [] { return new TSQL2016Column; }, 1, true, "CAST([a] as varchar(50)) AS [a]"},
        {"b", [] { return new TSQLColumn; }, 0, false, "[b]"},
        {"c", [] { return new TSQL2008Column; }, 2, false, "CAST([c] as varchar(50)) AS [c]"},
        {"d", [] { return new TSQLAzure12Column; }, 2, true, "CAST([d] as varchar(50)) AS [d]"},
        {"e", [] { return new TSQL2016Column; }, 0, false, "CAST([e] as varchar(50)) AS [e]"},
        {"f", [] { return new TSQLColumn; }, 0, false, "[f]"},
        {"g", [] { return new TSQL2016Column; }, 2, true, "CAST([g] as varchar(50)) AS [g]"},
    };
    TSQLTable* src = SqlModel::AddTable(*W.Src, QStringLiteral("dbo"), QStringLiteral("T"));
    TSQLTable* tgt = SqlModel::AddTable(*W.Tgt, QStringLiteral("dbo"), QStringLiteral("T"));
    for (const TCase& c : cases) {
        TSQLColumn* col = c.Make();
        // Added to the list before its position is set, so Count already includes it and the first
        // column gets position 1.
        src->Columns()->Add(col);
        col->ColName = QLatin1String(c.Name);
        col->ColPos = src->Columns()->Count();
        col->WriteDataType(QStringLiteral("datetime2"));
        col->BaseType = QStringLiteral("DateTime2"); // the type name is matched ignoring case
        col->Scale = 7;
        col->InTable = src;
        // The plain column class has no such field. The cast yields null for it, and the row's
        // value is then skipped.
        if (auto* c2008 = dynamic_cast<TSQL2008Column*>(col)) c2008->GenAlwaysType = c.GenAlways;
        SqlModel::AddColumn(tgt, QLatin1String(c.Name), QStringLiteral("int"), 4);
    }
    ASSERT_TRUE(W.M().Map(true));
    ASSERT_EQ(W.Mapped().Count(), 1);
    for (const TCase& c : cases) {
        const TDCColumn* found = nullptr;
        // Looks in both lists, because the check is on how the source column is described and not
        // on whether it was paired.
        for (const TDC_Columns* list : {W.Pair(0)->MappedCols(), W.Pair(0)->UnMappedCols()})
            for (int i = 0; i < list->Count(); ++i)
                if (list->GetItem(i)->SrcCol == QLatin1String(c.Name)) found = list->GetItem(i);
        // An ASSERT, as the lines after it read through the pointer.
        ASSERT_NE(found, nullptr) << c.Name;
        EXPECT_EQ(found->SrcComputed, c.Computed) << c.Name;
        EXPECT_EQ(found->SrcCvt, QLatin1String(c.Cvt)) << c.Name;
    }
}

// A collation is Unicode when its name, lowered, holds "utf8" or "ucs2".
TEST(DCMapper, UnicodeCollationsAreFoundIgnoringCase) {
    // The rows that look alike mark the limits: "UTF" lacks the 8, and "\xc3\x9ctf8" begins with a
    // U umlaut, which does not count as u. A letter outside ASCII ahead of the word does no harm,
    // as the last row shows.
    const struct {
        const char* Collation;
        bool Unicode;
    } cases[] = {{"", false},
                 {"Latin1_General_CI_AS", false},
                 {"Latin1_General_100_CI_AS_SC_UTF8", true},
                 {"x_Ucs2", true},
                 {"UTF", false},
                 {"u_utf8", true},
                 {"\xc3\x9ctf8", false},
                 {"Latin1_\xc3\x84UTF8", true}};
    TMapWorld W;
    TSQLTable* src = SqlModel::AddTable(*W.Src, QStringLiteral("dbo"), QStringLiteral("T"));
    TSQLTable* tgt = SqlModel::AddTable(*W.Tgt, QStringLiteral("dbo"), QStringLiteral("T"));
    // Each row gets its own column, c0, c1 and so on, so one map covers them all. Only the source
    // carries the collation, as only IsSrcUnicode is checked.
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QString name = QStringLiteral("c%1").arg(i);
        SqlModel::AddColumn(src, name, QStringLiteral("varchar"), 20)->Collation =
            QString::fromUtf8(cases[i].Collation);
        SqlModel::AddColumn(tgt, name, QStringLiteral("varchar"), 20);
    }
    ASSERT_TRUE(W.M().Map(true));
    // The count has to match first; only then does mapped column i belong to row i.
    ASSERT_EQ(W.Pair(0)->MappedCols()->Count(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(W.Pair(0)->MappedCols()->GetItem(i)->IsSrcUnicode, cases[i].Unicode) << cases[i].Collation;
}

// The first Map pairs all three columns in every mode. Column c is then taken out, and
// AutoMapColumns may bring it back only in mode 1 or with AutoNewCols set. So modes 2 and 3
// without the flag end with 2 columns and the other four combinations with 3.
TEST(DCMapper, UnusedColumnsPairAgainOnlyWhenAutomaticOrAskedFor) {
    for (const int mode : {1, 2, 3}) {
        for (const bool autoNewCols : {false, true}) {
            TMapWorld W;
            W.Project.WriteUpdateMode(mode);
            W.Project.SetSelectionFlag(P::AutoNewCols, autoNewCols);
            OrdersTable(*W.Src);
            OrdersTable(*W.Tgt);
            ASSERT_TRUE(W.M().Map(true));
            TDCTable* t = W.Pair(0);
            // The number is the place in the mapped list, so 2 is column c. Its halves go to the
            // unmapped list, as the next check shows.
            W.M().DoUnMapCol(t, 2, nullptr, nullptr);
            ASSERT_EQ(W.UnmappedSrcCols(0), QStringList{QStringLiteral("c")});
            W.M().AutoMapColumns(t);
            const bool again = mode == 1 || autoNewCols;
            EXPECT_EQ(t->MappedCols()->Count(), again ? 3 : 2) << mode << autoNewCols;
        }
    }
}

// Every field of a column entry, so two entries compare as a whole.
QString EntryText(const TDCColumn* C) {
    // Comparisons based on this text see only what is listed here, so a field added to TDCColumn
    // has to be added below as well or a difference in it goes unnoticed.
    QStringList r{C->SrcCol,
                  C->TgtCol,
                  C->ReadSrcType(),
                  C->ReadTgtType(),
                  C->SrcBaseType,
                  C->TgtBaseType,
                  C->SrcCvt,
                  C->TgtCvt,
                  C->SrcOwner,
                  C->TgtOwner,
                  QString::number(C->MapState),
                  QString::number(C->IndexPos),
                  QString::number(C->OriginalColPos)};
    // The flags become 1 or 0 in a fixed order, so a failing comparison can be read by counting
    // places.
    for (const bool b : {C->SrcComputed,
                         C->TgtComputed,
                         C->SrcOC,
                         C->TgtOC,
                         C->Selected,
                         C->IsNew,
                         C->Lost,
                         C->IgnoreCompare,
                         C->SrcNotScriptable,
                         C->TgtNotScriptable,
                         C->IsSrcIdentity,
                         C->IsTgtIdentity,
                         C->IsSrcGUID,
                         C->IsTgtGUID,
                         C->IsSrcIgnoreType,
                         C->IsTgtIgnoreType,
                         C->IsSrcClr,
                         C->IsTgtClr,
                         C->IsSrcUnicode,
                         C->IsTgtUnicode,
                         C->IsSrcAllowNull,
                         C->IsTgtAllowNull})
        r << QString::number(b);
    return r.join(QLatin1Char('|'));
}

// The pairing builds each mapped entry in the source's unmapped entry: it must hold exactly what a new entry from
// DoMapCol holds, whatever else the unmapped entries carried.
TEST(DCMapper, APairedColumnIsTheEntryDoMapColMakes) {
    TMapWorld W;
    W.Project.WriteUpdateMode(1);
    for (TSQLSvrBaseSchema* S : {W.Src, W.Tgt}) {
        TSQLTable* t = OrdersTable(*S);
        SqlModel::AddColumn(t, QStringLiteral("d"), QStringLiteral("nvarchar"), 40)->Collation =
            QStringLiteral("Latin1_General_100_CI_AS_SC_UTF8");
        // Column e is made different on its two sides: the source allows nulls and is an identity,
        // the target is computed. If the pairing mixed up source and target values, the entry text
        // would show it.
        auto* e = SqlModel::AddColumn(t, QStringLiteral("e"), QStringLiteral("int"), 4, S == W.Src);
        e->Computed = S == W.Tgt;
        e->Identity = S == W.Src;
    }
    ASSERT_TRUE(W.M().Map(true));
    TDCTable* t = W.Pair(0);
    // Takes item 0 until none is left, because each call shortens the list.
    while (t->MappedCols()->Count() > 0)
        W.M().DoUnMapCol(t, 0, nullptr, nullptr);
    TDC_Columns* u = t->UnMappedCols();
    for (int i = 0; i < u->Count(); ++i) {
        // Plants values in the unpaired halves that a new pair must not have. As the pairing
        // reuses the source's entry, any field it fails to reset would come through here, for
        // instance key position 7 or owner x.
        TDCColumn* c = u->GetItem(i);
        c->SrcOC = c->TgtOC = c->IsNew = true;
        c->IndexPos = 7;
        c->SrcOwner = c->TgtOwner = QStringLiteral("x");
    }
    // A table entry outside the project that collects what DoMapCol makes. The unmapped halves
    // stay where they are, so AutoMapColumns can use the same ones afterwards.
    TDCTable expected;
    // Tries every source half against every target half of the same name, and follows the source
    // order so the results line up with the automatic pairing by index.
    for (int i = 0; i < u->Count(); ++i)
        for (int j = 0; j < u->Count(); ++j)
            if (u->GetItem(i)->MapState == cmsNoTarget && u->GetItem(j)->MapState == cmsNoSource &&
                u->GetItem(i)->SrcCol == u->GetItem(j)->TgtCol)
                W.M().DoMapCol(&expected, u->GetItem(i), u->GetItem(j), false);
    // Columns a, b, c, d and e; a smaller number would mean that the comparison below covers less
    // than it claims.
    ASSERT_EQ(expected.MappedCols()->Count(), 5);
    W.M().AutoMapColumns(t);
    ASSERT_EQ(t->MappedCols()->Count(), 5);
    // Both halves of each pair must be gone, the reused one as well as its partner.
    EXPECT_EQ(u->Count(), 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(EntryText(t->MappedCols()->GetItem(i)), EntryText(expected.MappedCols()->GetItem(i))) << i;
}

// Every field of a table entry with its columns.
QString TableText(const TDCTable* T) {
    // The column lists follow, with a bar before each one, so a column that moved from one list to
    // another changes the text even if the entry itself is the same.
    QStringList r{T->SrcTable,
                  T->SrcOwner,
                  T->TgtTable,
                  T->TgtOwner,
                  T->IndexName,
                  QString::number(T->SrcPos),
                  QString::number(T->TgtPos),
                  QString::number(T->MapState),
                  QString::number(T->ReadSelected()),
                  QString::number(T->Include),
                  QString::number(T->TgtHasPK)};
    for (const TDC_Columns* List : {T->MappedCols(), T->UnMappedCols(), T->IndexCols()}) {
        r << QStringLiteral("|");
        for (int i = 0; i < List->Count(); ++i)
            r << EntryText(List->GetItem(i));
    }
    return r.join(QLatin1Char(';'));
}

// One text for each table in list order, so the comparison also fails when the same pairs come in
// a different order.
QStringList TablesText(const TDC_Tables& List) {
    QStringList r;
    for (int i = 0; i < List.Count(); ++i)
        r << TableText(List.GetItem(i));
    return r;
}

// A map from nothing lists a pair's columns only as it pairs the tables: it must leave what listing every table
// first and pairing after leaves, in the pairs and in the entries left unpaired on either side.
TEST(DCMapper, AMapFromNothingLeavesWhatListingThenPairingLeaves) {
    // Fills both worlds alike. The target lists its tables in a different order and both sides
    // have one table of their own, so pairing by position would not pass. Each target table has an
    // extra column z, which leaves something unpaired inside the pairs too.
    const auto Fill = [](TMapWorld& W) {
        W.Project.WriteUpdateMode(1);
        for (const char* n : {"A", "OnlySource", "B"})
            SqlModel::AddIndex(OrdersTable(*W.Src, QStringLiteral("dbo"), QString::fromUtf8(n)), QStringLiteral("PK"),
                               itPrimary, {QStringLiteral("a")});
        for (const char* n : {"B", "OnlyTarget", "A"}) {
            TSQLTable* t = OrdersTable(*W.Tgt, QStringLiteral("dbo"), QString::fromUtf8(n));
            SqlModel::AddColumn(t, QStringLiteral("z"), QStringLiteral("datetime2"), 8);
        }
        // a name outside ASCII normalises apart
        for (TSQLTable* T : {W.Src->Tables()->Item<TSQLTable>(0), W.Tgt->Tables()->Item<TSQLTable>(2)})
            SqlModel::AddColumn(T, QString::fromUtf8("\xc3\x84rger"), QStringLiteral("int"), 4);
    };
    TMapWorld Steps, AtOnce;
    Fill(Steps);
    Fill(AtOnce);
    // The longer way: every table and its columns are listed first, and only then paired. The
    // other world does it all in one Map.
    Steps.M().ListUnmappedTables();
    EXPECT_EQ(Steps.M().AutoMapTables(false), 2);
    ASSERT_TRUE(AtOnce.M().Map(false));
    ASSERT_EQ(AtOnce.Mapped().Count(), 2);
    EXPECT_EQ(AtOnce.Pair(0)->MappedCols()->Count(), 4);
    EXPECT_EQ(TablesText(AtOnce.Mapped()), TablesText(Steps.Mapped()));
    ASSERT_EQ(AtOnce.Project.UnMappedTables()->Count(), 2);
    // Item 1 is OnlyTarget. Its four columns a, b, c and z must be listed although the table never
    // took part in a pairing.
    EXPECT_EQ(AtOnce.Project.UnMappedTables()->GetItem(1)->UnMappedCols()->Count(), 4);
    EXPECT_EQ(TablesText(*AtOnce.Project.UnMappedTables()), TablesText(*Steps.Project.UnMappedTables()));
}

// Oracle sides: the key comes from the table's constraints, the base type is the declared type up to its "(", no
// column counts as CLR-typed, the upper-case type names meet the options' type lists, and neither kind of hidden
// column is listed. Two refreshes keep the pair as it is.
TEST(DCMapper, OracleSidesKeyByConstraintsAndRecordDeclaredTypes) {
    RegisterSettingsClasses();
    RegisterOracleLibrary();
    // Built by hand because TMapWorld offers only SQL Server and MySQL schemas.
    P Project;
    Project.ReadOptions()->WriteOptionsType(otOraDataComp);
    Project.WriteSourceType(QStringLiteral("TOracleConnection"));
    Project.WriteTargetType(QStringLiteral("TOracleConnection"));
    Project.SetSourceDataSchema(NewOracleOrdersForMapping());
    Project.SetTargetDataSchema(NewOracleOrdersForMapping());
    Project.ReadOptions()->DataMapOptions()->SetIgnoreBinary(true);
    Project.ReadOptions()->DataMapOptions()->SetIgnoreTimestamps(true);
    TDC_DataMapper M(&Project);
    ASSERT_TRUE(M.Map(true));
    TDC_Tables& Pairs = *Project.MappedTables();
    ASSERT_EQ(Pairs.Count(), 1);
    // Reads the pair from the list again on each call, since a refresh may replace the entries,
    // and names the stage in every message.
    const auto Check = [&](const char* When) {
        TDCTable* t = Pairs.GetItem(0);
        EXPECT_TRUE(t->ReadSelected()) << When;
        EXPECT_EQ(t->IndexName, QStringLiteral("ORDERS_PK")) << When;
        // The TIMESTAMP column is compared like any date; only the binary one stays out.
        ASSERT_EQ(t->MappedCols()->Count(), 3) << When;
        EXPECT_EQ(t->MappedCols()->GetItem(2)->SrcCol, QStringLiteral("AT")) << When;
        QStringList Unmapped;
        // An unpaired half has a name on one side only, so joining both fields gives that name.
        // PIC therefore appears twice, once for the source half and once for the target half.
        for (int i = 0; i < t->UnMappedCols()->Count(); ++i)
            Unmapped << t->UnMappedCols()->GetItem(i)->SrcCol + t->UnMappedCols()->GetItem(i)->TgtCol;
        EXPECT_EQ(Unmapped, QStringList({"PIC", "PIC"})) << When;
        const TDCColumn* Id = t->MappedCols()->GetItem(0);
        const TDCColumn* Note = t->MappedCols()->GetItem(1);
        EXPECT_EQ(Id->IndexPos, 1) << When;
        EXPECT_EQ(Note->SrcBaseType, QStringLiteral("VARCHAR2")) << When;
        EXPECT_EQ(Note->TgtBaseType, QStringLiteral("VARCHAR2")) << When;
        EXPECT_EQ(Id->SrcBaseType, QStringLiteral("NUMBER")) << When;
        EXPECT_FALSE(Id->IsSrcClr || Id->IsTgtClr || Note->IsSrcClr || Note->IsTgtClr) << When;
        EXPECT_EQ(Note->ReadSrcType(), Note->ReadTgtType()) << When;
        EXPECT_EQ(Note->ReadSrcType(), QStringLiteral("VARCHAR2(20)")) << When;
        EXPECT_EQ(Note->SrcCvt, QStringLiteral("NOTE")) << When;
    };
    Check("first map");
    for (const char* When : {"first refresh", "second refresh"}) {
        Project.WriteUpdateMode(2);
        // A new mapper for each refresh, so the empty alert list belongs to this refresh alone.
        // The second one works on what the first left behind and would expose changes that build
        // up.
        TDC_DataMapper Run(&Project);
        Run.WriteRunning(true);
        Run.SetSrcMapNotAvail();
        ASSERT_TRUE(Run.Map(true)) << When;
        EXPECT_EQ(Run.AlertList(), QStringList()) << When;
        ASSERT_EQ(Pairs.Count(), 1) << When;
        Check(When);
    }
}

// A run leaves out what it cannot compare and says which table and why, for the run to alert and log.
TEST(DCMapper, ARunNamesTheTablesItCannotCompare) {
    // Three pairs, each with a key on one side: Orders on the source, Lines and Gone on the
    // target. A key on the source is enough to compare, a key on the target alone is not.
    TMapWorld W;
    TSQLTable* S = OrdersTable(*W.Src);
    OrdersTable(*W.Tgt);
    TSQLTable* KeyOnTarget = OrdersTable(*W.Tgt, QStringLiteral("dbo"), QStringLiteral("Lines"));
    OrdersTable(*W.Src, QStringLiteral("dbo"), QStringLiteral("Lines"));
    SqlModel::AddIndex(KeyOnTarget, QStringLiteral("PK_Lines"), itPrimary, {QStringLiteral("a")});
    TSQLTable* Gone = OrdersTable(*W.Tgt, QStringLiteral("dbo"), QStringLiteral("Gone"));
    OrdersTable(*W.Src, QStringLiteral("dbo"), QStringLiteral("Gone"));
    SqlModel::AddIndex(Gone, QStringLiteral("PK_Gone"), itPrimary, {QStringLiteral("a")});
    SqlModel::AddIndex(S, QStringLiteral("PK_Orders"), itPrimary, {QStringLiteral("a"), QStringLiteral("b")});
    ASSERT_TRUE(W.M().Map(true));
    ASSERT_EQ(W.Mapped().Count(), 3);
    // Lines already lacks a source key at this point, but tables are reported as skipped only by a
    // run.
    EXPECT_EQ(W.M().Skipped, QStringList()) << "not a run";
    // Gone disappears from the target after it was paired. It too had its key only on the target,
    // yet the message has to name the missing table, the reason that comes first.
    W.Tgt->Tables()->Delete(W.Tgt->Tables()->IndexOf(Gone));

    W.Project.WriteUpdateMode(2);
    TDC_DataMapper Run(&W.Project);
    Run.WriteRunning(true);
    Run.SetSrcMapNotAvail();
    ASSERT_TRUE(Run.Map(true));
    EXPECT_EQ(
        Run.Skipped,
        QStringList({QStringLiteral("The table Lines was not compared: only the target has a primary key or "
                                    "unique index."),
                     QStringLiteral("The table Gone was not compared: the target table Gone no longer exists.")}));
    ASSERT_EQ(W.Mapped().Count(), 1);
    EXPECT_EQ(W.Pair(0)->SrcTable, QStringLiteral("Orders"));
}

// Adding columns 2, 0, 1 makes the key c, a, b, so a gets position 2 and b position 3. Taking a
// out moves b up to 2, which keeps the positions free of gaps.
TEST(DCMapper, CustomKeysCountInOrderAndCloseTheGap) {
    TMapWorld W;
    OrdersTable(*W.Src);
    OrdersTable(*W.Tgt);
    ASSERT_TRUE(W.M().Map(true));
    TDCTable* t = W.Pair(0);
    W.M().ClearIndexForCustom(t);
    for (int i : {2, 0, 1})
        W.M().AddIndexForCustom(i, t);
    EXPECT_EQ(W.Keys(0), QStringLiteral("a:2,b:3,c:1"));
    // The number is the column's place in the mapped list, not its position in the key: 0 is
    // column a, although c comes first in the key.
    W.M().RemoveIndexForCustom(0, t);
    EXPECT_EQ(W.Keys(0), QStringLiteral("a:-1,b:2,c:1"));
    EXPECT_EQ(t->IndexCols()->Count(), 2);
    EXPECT_EQ(t->IndexCols()->GetItem(0)->SrcCol, QStringLiteral("c"));
    // There is no mapped column 7, so the call must change nothing and the count stays at 2.
    W.M().AddIndexForCustom(7, t);
    EXPECT_EQ(W.M().CustomIndexColsSelected(t), 2);
}

// The list names the constraint first and then the index, each in quotes. Choosing IX_BC takes its
// order, c before b, and counts as a named key, not a custom one.
TEST(DCMapper, NamedKeysComeFromTheSourceTable) {
    TMapWorld W;
    TSQLTable* s = OrdersTable(*W.Src);
    AddPKConstraint(s, QStringLiteral("PK_Orders"), {QStringLiteral("a")});
    SqlModel::AddIndex(s, QStringLiteral("IX_BC"), itIndex, {QStringLiteral("c"), QStringLiteral("b")});
    OrdersTable(*W.Tgt);
    ASSERT_TRUE(W.M().Map(true));
    TDCTable* t = W.Pair(0);
    EXPECT_EQ(W.M().GetIndexList(t), QStringLiteral("\"PK_Orders\",\"IX_BC\""));
    W.M().SetIndexTo(QStringLiteral("IX_BC"), t);
    EXPECT_EQ(W.Keys(0), QStringLiteral("a:-1,b:2,c:1"));
    EXPECT_EQ(t->IndexName, QStringLiteral("IX_BC"));
    EXPECT_FALSE(t->HasCustomIndex);
    // Key names are matched with case respected, so this name is unknown. The result is a custom
    // key without any columns and with no name.
    W.M().SetIndexTo(QStringLiteral("ix_bc"), t);
    EXPECT_EQ(W.M().CustomIndexColsSelected(t), 0);
    EXPECT_TRUE(t->HasCustomIndex);
    EXPECT_TRUE(t->IndexName.isEmpty());
}

// Views are only listed, so after Map the one pair is T0 and the two view halves wait in the
// unmapped list. The test pairs them by hand, splits the pair and pairs them again; the view
// flags, the columns and the positions must survive the round trip.
TEST(DCMapper, UnmappedViewHalvesPairBackAsViews) {
    TMapWorld W;
    W.Opts()->SetIncludeViews(true);
    for (TSQLSvrBaseSchema* s : {W.Src, W.Tgt}) {
        // Gives each schema a table as well as a view, so position 0 exists in both lists and the
        // flags have to tell which one is meant.
        OrdersTable(*s, QStringLiteral("dbo"), QStringLiteral("T0"));
        auto* v = SqlModel::NewItem<TBaseView>(s->Views());
        v->WriteOwner(QStringLiteral("dbo"));
        v->WriteName(QStringLiteral("vOrders"));
        auto* c = SqlModel::NewItem<TColumn>(v->Columns());
        c->ColName = QStringLiteral("a");
        c->ColPos = 1;
        c->BaseType = QStringLiteral("int");
        c->WriteDataType(QStringLiteral("int"));
    }
    ASSERT_TRUE(W.M().Map(true));
    ASSERT_EQ(W.Mapped().Count(), 1);
    TDC_Tables* un = W.Project.UnMappedTables();
    ASSERT_EQ(un->Count(), 2);
    EXPECT_TRUE(un->GetItem(0)->IsSrcView);
    // Uses up both halves, so the unmapped list is empty afterwards.
    ASSERT_TRUE(W.M().AddNewMapEntry(un->GetItem(0), un->GetItem(1), true, false, false));
    ASSERT_EQ(W.Mapped().Count(), 2);
    EXPECT_EQ(un->Count(), 0);
    TDCTable* pair = W.Pair(1);
    EXPECT_TRUE(pair->IsSrcView && pair->IsTgtView);
    EXPECT_EQ(pair->SrcPos, 0);
    EXPECT_EQ(pair->MappedCols()->Count(), 1);
    // Splits the pair back into a source half and a target half, in that order, each with its own
    // column listed again. The pair pointer is not used after this.
    W.M().UnMapTable(pair);
    ASSERT_EQ(un->Count(), 2);
    EXPECT_TRUE(un->GetItem(0)->IsSrcView);
    EXPECT_TRUE(un->GetItem(1)->IsTgtView);
    EXPECT_EQ(un->GetItem(0)->UnMappedCols()->Count(), 1);
    ASSERT_TRUE(W.M().AddNewMapEntry(un->GetItem(0), un->GetItem(1), true, false, false));
    EXPECT_EQ(W.Pair(1)->SrcPos, 0);
    EXPECT_EQ(W.Pair(1)->TgtPos, 0);
    EXPECT_EQ(W.Pair(1)->MappedCols()->Count(), 1);
}

// A running mapper in mode 3 on a project with the Designtime flag switches the project to mode 2.
// That mode does not pair anything new, so with no stored pairs the map stays empty and the tables
// are not even listed as unmapped.
TEST(DCMapper, SemiAutomaticDesigntimeRunsAsManual) {
    TMapWorld W;
    W.Project.WriteUpdateMode(3);
    W.Project.SetSelectionFlag(P::Designtime, true);
    OrdersTable(*W.Src);
    OrdersTable(*W.Tgt);
    W.M().WriteRunning(true);
    ASSERT_TRUE(W.M().Map(true));
    EXPECT_EQ(W.Project.UpdateMode(), 2);
    EXPECT_EQ(W.Mapped().Count(), 0);
    EXPECT_EQ(W.M().NumUnmappedObjects(), 0);
}

// With no stored pairs, even a run has nothing to refresh and pairs the tables as a first map
// does. The key exists only on the source, which is enough to select all 3 pairs; OnlyHere is the
// one entry left over.
TEST(DCMapper, MapWithoutStoredPairsPairsEverything) {
    TMapWorld W;
    for (const char* n : {"A", "B", "C"}) {
        SqlModel::AddIndex(OrdersTable(*W.Src, QStringLiteral("dbo"), QString::fromUtf8(n)), QStringLiteral("PK"),
                           itPrimary, {QStringLiteral("a")});
        OrdersTable(*W.Tgt, QStringLiteral("dbo"), QString::fromUtf8(n));
    }
    OrdersTable(*W.Tgt, QStringLiteral("dbo"), QStringLiteral("OnlyHere"));
    W.M().WriteRunning(true);
    ASSERT_TRUE(W.M().Map(true));
    EXPECT_EQ(W.Mapped().Count(), 3);
    EXPECT_EQ(W.M().NumMappedSelected(), 3);
    EXPECT_EQ(W.M().NumUnmappedObjects(), 1);
    // The last pair stands for the rest: pairs made in this map are marked as new.
    EXPECT_TRUE(W.Pair(2)->NewMap);
    EXPECT_FALSE(W.Project.Undefined);
}

// Refresh of a stored map

struct TRefreshWorld : TMapWorld {
    // The base class has built the schemas by now, so the tables can be added here. The world
    // starts with two stored pairs, A and B, each keyed on a. EXPECT is used because ASSERT
    // returns from its function, which a constructor does not allow.
    TRefreshWorld() {
        for (TSQLSvrBaseSchema* s : {Src, Tgt})
            for (const char* n : {"A", "B"})
                SqlModel::AddIndex(OrdersTable(*s, QStringLiteral("dbo"), QString::fromUtf8(n)), QStringLiteral("PK"),
                                   itPrimary, {QStringLiteral("a")});
        EXPECT_TRUE(M().Map(true));
        EXPECT_EQ(Mapped().Count(), 2);
    }
    // A fresh mapper of a run in Manual mode.
    TDC_DataMapper& ManualRun() {
        // The mode is written before the mapper is made. Replacing Mapper ends the earlier one, so
        // references that M returned before this call must not be used again, while M itself
        // returns the new mapper from here on.
        Project.WriteUpdateMode(2);
        Mapper = std::make_unique<TDC_DataMapper>(&Project);
        Mapper->WriteRunning(true);
        return *Mapper;
    }
};

// Item 0 is table A. Without a run the refresh drops its pair and goes on with B; a manual run
// with StoponErr set gives up instead, and Map answers false.
TEST(DCMapperRefresh, AVanishedTableDropsItsPairAndStopsAManualRunWhenAsked) {
    TRefreshWorld W;
    W.Tgt->Tables()->Delete(0);
    P copy;
    copy.Assign(&W.Project);
    // Assign must bring the stored pairs along, and it is checked before the refresh removes one
    // from the original.
    ASSERT_EQ(copy.MappedTables()->Count(), 2);
    EXPECT_TRUE(W.M().Map(true));
    ASSERT_EQ(W.Mapped().Count(), 1);
    EXPECT_EQ(W.Pair(0)->SrcTable, QStringLiteral("B"));

    TRefreshWorld R;
    R.Tgt->Tables()->Delete(0);
    R.Project.SetSelectionFlag(P::StoponErr, true);
    EXPECT_FALSE(R.ManualRun().Map(true));
}

// The copy takes the map before the table goes away and then takes over the schemas. Its refresh
// drops pair A from its own map only, so the original still holds both.
TEST(DCMapperRefresh, ARunOnACopyLeavesTheOriginalMap) {
    TRefreshWorld W;
    P copy;
    copy.Assign(&W.Project);
    W.Tgt->Tables()->Delete(0);
    // Released from one project and set in the other, so each schema has a single owner at any
    // time.
    copy.SetSourceDataSchema(W.Project.ReleaseSourceSchema());
    copy.SetTargetDataSchema(W.Project.ReleaseTargetSchema());
    TDC_DataMapper m(&copy);
    m.WriteRunning(true);
    EXPECT_TRUE(m.Map(true));
    EXPECT_EQ(copy.MappedTables()->Count(), 1);
    EXPECT_EQ(W.Mapped().Count(), 2);
}

// Column c of table A goes missing on the target. An ordinary refresh keeps the pair and moves c
// to the unmapped list; a manual run with IgnoreMissCol set drops pair A altogether and leaves B.
TEST(DCMapperRefresh, AVanishedColumnDropsTheColumnOrTheWholePairInAManualRun) {
    TRefreshWorld W;
    W.Tgt->Tables()->Item<TSQLTable>(0)->Columns()->Delete(2);
    ASSERT_TRUE(W.M().Map(true));
    ASSERT_EQ(W.Mapped().Count(), 2);
    EXPECT_EQ(W.Keys(0), QStringLiteral("a:1,b:-1"));
    EXPECT_EQ(W.UnmappedSrcCols(0), QStringList{QStringLiteral("c")});

    TRefreshWorld R;
    R.Tgt->Tables()->Item<TSQLTable>(0)->Columns()->Delete(2);
    R.Project.SetSelectionFlag(P::IgnoreMissCol, true);
    ASSERT_TRUE(R.ManualRun().Map(true));
    ASSERT_EQ(R.Mapped().Count(), 1);
    EXPECT_EQ(R.Pair(0)->SrcTable, QStringLiteral("B"));
}

// One change to a kept column of the pair A, and the refresh's messages for it.
struct TColumnChange {
    const char* Name;
    // True changes the target's table and false the source's.
    bool Target;
    // Place in the column list, counted from 0.
    int Column;
    std::function<void(TColumn*)> Change;
    // In the order the refresh reports them; repeated messages count.
    QStringList Alerts;
};

TEST(DCMapperRefresh, ChangedColumnsAreReported) {
    // Shared by three cases, as a change to b on either side gives the same text.
    const QString typeB = QStringLiteral("The type for b in dbo.A has changed.");
    // The declared type and the base type are compared separately. Changing only the base type
    // gives the message once, changing both gives it twice. A different spelling of a name still
    // matches because case is ignored, so the column stays paired and the entry takes the new
    // spelling.
    const TColumnChange cases[] = {
        {"Spelling",
         false,
         0,
         [](TColumn* C) { C->ColName = QStringLiteral("A"); },
         {QStringLiteral("The column A in dbo.A had a name change however still meets the match criteria and has "
                         "been updated.")}},
        // A computed column is written as its expression, so its type text changes too.
        {"Computed",
         false,
         1,
         [](TColumn* C) {
             C->Computed = true;
             C->ComputedValue = QStringLiteral("([a]+(1))");
         },
         {QStringLiteral("The column b in dbo.A has is now computed and will be ignored."), typeB}},
        {"Type",
         false,
         2,
         [](TColumn* C) { C->SetRawSize(30); },
         {QStringLiteral("The type for c in dbo.A has changed.")}},
        {"BaseType", true, 1, [](TColumn* C) { C->BaseType = QStringLiteral("integer"); }, {typeB}},
        {"TypeAndBaseType",
         true,
         1,
         [](TColumn* C) {
             C->WriteDataType(QStringLiteral("bigint"));
             C->BaseType = QStringLiteral("bigint");
         },
         {typeB, typeB}},
    };
    for (const TColumnChange& c : cases) {
        // A new world for each case, since the refresh writes the change into the stored map and
        // would not report it a second time.
        TRefreshWorld W;
        TSQLSvrBaseSchema* side = c.Target ? W.Tgt : W.Src;
        c.Change(side->Tables()->Item<TSQLTable>(0)->Columns()->Item<TColumn>(c.Column));
        ASSERT_TRUE(W.M().Map(true)) << c.Name;
        // Compared as one text, so a missing, extra or misplaced message fails as well as a wrong
        // one.
        EXPECT_EQ(W.M().AlertList().join(u'\n'), c.Alerts.join(u'\n')) << c.Name;
        // No change of this kind may break up a pair, whichever side it was made on.
        ASSERT_EQ(W.Pair(0)->MappedCols()->Count(), 3) << c.Name;
    }
    // Checks the entries themselves: the refresh must store what it reports. The computed column
    // stays mapped but is left out of the comparison, and the type text takes the new length of
    // 30.
    TRefreshWorld W;
    W.Src->Tables()->Item<TSQLTable>(0)->Columns()->Item<TColumn>(1)->Computed = true;
    W.Src->Tables()->Item<TSQLTable>(0)->Columns()->Item<TColumn>(2)->SetRawSize(30);
    ASSERT_TRUE(W.M().Map(true));
    EXPECT_TRUE(W.Pair(0)->MappedCols()->GetItem(1)->IgnoreCompare);
    EXPECT_TRUE(W.Pair(0)->MappedCols()->GetItem(1)->SrcComputed);
    EXPECT_EQ(W.Pair(0)->MappedCols()->GetItem(2)->ReadSrcType(), QStringLiteral("varchar (30)"));
}

// Column g is new on both sides since the map was stored, so this refresh also pairs it, as the
// fourth column. The note is expected twice, and both sides have such a column.
TEST(DCMapperRefresh, AClrColumnGetsItsNote) {
    TRefreshWorld W;
    for (TSQLSvrBaseSchema* s : {W.Src, W.Tgt}) {
        TColumn* c =
            SqlModel::AddColumn(s->Tables()->Item<TSQLTable>(0), QStringLiteral("g"), QStringLiteral("geography"));
        // The empty base type is what makes the column count as CLR-typed here.
        c->BaseType.clear();
    }
    ASSERT_TRUE(W.M().Map(true));
    ASSERT_EQ(W.Pair(0)->MappedCols()->Count(), 4);
    EXPECT_TRUE(W.Pair(0)->MappedCols()->GetItem(3)->IsSrcClr);
    EXPECT_EQ(W.M().AlertList().count(QStringLiteral("The column g in dbo.A has a CLR column data type. The compare "
                                                     "and scripting may not work as expected.")),
              2);
}

// The pair's key can no longer be found on the source, so the stored pair is dropped and table A
// becomes free to pair again within the same Map. It is added at the end, which puts B at 0 and A
// at 1. The key on the target alone does not select it.
TEST(DCMapperRefresh, APairWhoseKeyIsGoneIsDroppedAndOfferedAgain) {
    TRefreshWorld W;
    W.Src->Tables()->Item<TSQLTable>(0)->Indexes()->Clear();
    ASSERT_TRUE(W.M().Map(true));
    ASSERT_EQ(W.Mapped().Count(), 2);
    // Listed again and paired anew, without a key now.
    EXPECT_EQ(W.Pair(1)->SrcTable, QStringLiteral("A"));
    EXPECT_TRUE(W.Pair(1)->IndexCols()->Count() == 0);
    EXPECT_FALSE(W.Pair(1)->ReadSelected());
}

// The key exists only as a constraint, with no index behind it. If the refresh looked for it among
// the indexes alone, the pair would be dropped and paired anew, and the filter and column widths
// set here would be lost.
TEST(DCMapperRefresh, APrimaryKeyConstraintSurvivesRefreshes) {
    TMapWorld W;
    for (TSQLSvrBaseSchema* s : {W.Src, W.Tgt})
        AddPKConstraint(OrdersTable(*s), QStringLiteral("PK_Orders"), {QStringLiteral("a")});
    ASSERT_TRUE(W.M().Map(true));
    W.Pair(0)->SrcFilter = QStringLiteral("a > 1");
    W.Pair(0)->VisColSizes = QStringLiteral("10,20");
    W.Project.WriteUpdateMode(2);
    // The second run starts from the map that the first one wrote, so a key stored in a form the
    // refresh cannot find again would fail here.
    for (int run = 0; run < 2; ++run) {
        TDC_DataMapper m(&W.Project);
        m.WriteRunning(true);
        ASSERT_TRUE(m.Map(true));
        ASSERT_EQ(W.Mapped().Count(), 1) << run;
        EXPECT_EQ(W.Pair(0)->IndexName, QStringLiteral("PK_Orders"));
        EXPECT_EQ(W.Keys(0), QStringLiteral("a:1,b:-1,c:-1"));
        EXPECT_EQ(W.Pair(0)->SrcFilter, QStringLiteral("a > 1"));
        EXPECT_EQ(W.Pair(0)->VisColSizes, QStringLiteral("10,20"));
    }
}

} // namespace
