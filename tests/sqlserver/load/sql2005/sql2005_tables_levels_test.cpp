// The table, column, default, rule and check families together on a small database of each level. The fixtures
// answer only the statements a level must send, so they also hold each level's exact query texts.

#include "tests/sqlserver/load/sql2005/sql2005_tables_support.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One row of the level table. The class names are compared with ClassName(), so they catch a
// loader that builds the wrong class for a level even when the values it loads are right.
struct TLevelCase {
    const char* Name;
    TSQLServerVersion Version;
    const char* Fixture;
    const char* TableClass;
    const char* ColumnClass;
    // Empty where the level has no table types.
    const char* TypeClass;
    // The database has stand-alone defaults and rules.
    bool Bound;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TLevelCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const TLevelCase& C, std::ostream* Os) {
    *Os << C.Name;
}

// The first Azure counts with 2005 here: neither gets a TSQL2008Table, so partitions, compression
// and change tracking stay at their defaults. Table types are a separate matter, since the first
// Azure does have them.
bool Before2008(TSQLServerVersion V) {
    return V == sv9 || V == svAZ;
}
bool Azure(TSQLServerVersion V) {
    return V == svAZ || V == svAZ12;
}
// The same condition decides WriteAllowMemoryBased in LevelSchema, so change the two together.
// Azure 12 is tested by name, so the answer does not depend on its place in the enum.
bool MemoryLevel(TSQLServerVersion V) {
    return V == svAZ12 || V >= sv14;
}
// Narrower than MemoryLevel: sv14 has memory-optimised tables but fails this test, while sv16,
// sv19 and svAZ12 pass both.
bool TemporalLevel(TSQLServerVersion V) {
    return V == svAZ12 || V >= sv16;
}

class Sql2005TablesLevels : public testing::TestWithParam<TLevelCase> {};

// Tables and table types load before the other families, because columns, defaults and checks are
// hung on owners that must already be in the schema. Everything is then checked on the finished
// schema, so a late family that spoils an earlier result also fails here.
TEST_P(Sql2005TablesLevels, LoadsTheSmallDatabase) {
    const TLevelCase& C = GetParam();
    const TSQLServerVersion V = C.Version;
    TTablesScene X(V);
    X.UseTables(C.Fixture);
    // A failed load stops the test, since the checks below would read objects that were never
    // made. The alerts are streamed in because they carry the loader's own reason.
    ASSERT_TRUE(X.Load->LoadTables()) << X.Alerts().join(u'\n').toStdString();
    // This relies on sv9 being the one level in KLevels that sorts below svAZ. The early return
    // near the end of the test is the counterpart of this condition.
    if (V >= svAZ) {
        ASSERT_TRUE(X.Load->FetchTableTypes()) << X.Alerts().join(u'\n').toStdString();
    }
    ASSERT_TRUE(X.Load->FetchColumns()) << X.Alerts().join(u'\n').toStdString();
    ASSERT_TRUE(X.Load->FetchDefaults()) << X.Alerts().join(u'\n').toStdString();
    ASSERT_TRUE(X.Load->FetchRules()) << X.Alerts().join(u'\n').toStdString();
    ASSERT_TRUE(X.Load->FetchCheckConstraints()) << X.Alerts().join(u'\n').toStdString();
    // A family can return true and still leave an alert, as it does for a null table name, so
    // success alone does not prove a clean load.
    EXPECT_TRUE(X.Alerts().isEmpty()) << X.Alerts().join(u'\n').toStdString();

    // Tables, in ID order, one per table however many partition rows it has.
    QList<int> IDs;
    for (TPersistent* Item : *X.Schema()->Tables())
        IDs << static_cast<TSQLTable*>(Item)->ID;
    // Tables 104 and 105 are the temporal table and its history table, so they are expected only
    // where TemporalLevel holds.
    EXPECT_EQ(IDs, TemporalLevel(V) ? QList<int>({101, 102, 103, 104, 105}) : QList<int>({101, 102, 103}));
    TSQLTable* Orders = X.TableByID(101);
    TSQLTable* Tracked = X.TableByID(102);
    TSQLTable* Hot = X.TableByID(103);
    // TableByID gives null for an absent ID as well as for an object of another class, and the
    // lines below dereference all three.
    ASSERT_TRUE(Orders && Tracked && Hot);
    EXPECT_EQ(Orders->ClassName(), C.TableClass);
    EXPECT_EQ(Hot->ClassName(), V == svAZ12 ? "TSQLAzure12MTable" : C.TableClass);
    EXPECT_EQ(Orders->ReadName(), "Orders");
    EXPECT_EQ(Orders->ReadOwner(), "dbo");
    EXPECT_EQ(Orders->ParentSchema, X.Schema());
    // Modified counts days, with the time as a fraction: 03:04:05 is 11045 seconds, and 11045 /
    // 86400 is about 0.12784. The tolerance of 1e-6 day is under a tenth of a second, so a time
    // wrong by one second still fails.
    EXPECT_NEAR(Orders->Modified, 43832 + (3 * 3600 + 4 * 60 + 5) / 86400.0, 1e-6);
    EXPECT_FALSE(Orders->SystemObject);
    if (Azure(V)) {
        EXPECT_EQ(Orders->GetFileGroup(), "primary");
        EXPECT_EQ(Orders->DefaultFileGroup, "");
        EXPECT_EQ(Orders->PartitionCol, "");
    } else {
        EXPECT_EQ(Orders->GetFileGroup(), "PS_Orders");
        EXPECT_EQ(Orders->DefaultFileGroup, "PRIMARY");
        EXPECT_EQ(Orders->PartitionCol, "Region");
    }
    // A table with large columns keeps its text filegroup; one without has none.
    EXPECT_EQ(Orders->GetTextFileGroup(), Azure(V) ? "primary" : "LOBS");
    // The first Azure reports "primary" for this table too, while Azure 12 does so only for
    // Orders.
    EXPECT_EQ(Tracked->GetTextFileGroup(), V == svAZ ? "primary" : "");

    // The cast doubles as a class check. It must give null on the two oldest levels and succeed on
    // the others, which is what makes the static_cast of Hot further down valid.
    auto* Orders2008 = dynamic_cast<TSQL2008Table*>(Orders);
    if (Before2008(V)) {
        EXPECT_EQ(Orders2008, nullptr);
        EXPECT_EQ(Orders->ReadPartitions()->Count(), 0);
        EXPECT_EQ(Orders->LockEscalation, leTable);
        EXPECT_FALSE(Tracked->ChangesTrack);
    } else {
        ASSERT_NE(Orders2008, nullptr);
        TBaseList* Parts = Orders->ReadPartitions();
        // The three partition rows of Orders became three entries on one table, not three tables.
        // The count is asserted before the loop indexes the list.
        ASSERT_EQ(Parts->Count(), 3);
        const int Numbers[] = {1, 2, 3};
        const TDataCompression Compression[] = {dcPage, dcPage, dcRow};
        for (int I = 0; I < 3; ++I) {
            EXPECT_EQ(Parts->Item<TSQLTablePartition>(I)->Partition, Numbers[I]);
            EXPECT_EQ(Parts->Item<TSQLTablePartition>(I)->Compression, Compression[I]);
        }
        EXPECT_EQ(Orders->LockEscalation, leAuto);
        EXPECT_FALSE(Orders->ChangesTrack);
        EXPECT_TRUE(Tracked->ChangesTrack);
        EXPECT_TRUE(Tracked->ChangesTrackColumn);
        EXPECT_EQ(Tracked->LockEscalation, leTable);
        EXPECT_FALSE(Orders2008->IsMemoryOpt);
        EXPECT_EQ(Orders2008->DuraDesc, "");
        auto* Hot2008 = static_cast<TSQL2008Table*>(Hot);
        // The table exists at every level, but on 2008 it loads as an ordinary one with the flag
        // off.
        EXPECT_EQ(Hot2008->IsMemoryOpt, MemoryLevel(V));
        if (MemoryLevel(V)) {
            EXPECT_EQ(Hot2008->DuraDesc, "SCHEMA_AND_DATA");
            ASSERT_EQ(Hot->ReadPartitions()->Count(), 2);
            // A partition numbered 0 is kept as an entry of its own, so the number must not be
            // taken for a one-based position in the list.
            EXPECT_EQ(Hot->ReadPartitions()->Item<TSQLTablePartition>(1)->Partition, 0);
        }
    }
    if (TemporalLevel(V)) {
        auto* Emp = static_cast<TSQL2008Table*>(X.TableByID(104));
        auto* History = static_cast<TSQL2008Table*>(X.TableByID(105));
        EXPECT_EQ(Emp->TemporalType, 2);
        // The current table points at its history table by ID. The history table has no such link
        // and holds -1, not 0.
        EXPECT_EQ(Emp->FHistoryTable_ID, 105);
        EXPECT_EQ(Emp->PeriodName, "SYSTEM_TIME");
        EXPECT_EQ(Emp->PeriodType, 1);
        // The period columns are held as column IDs, which start at 1: ID 3 is the column at index
        // 2, ValidFrom, checked below. The name in PerColumnStart is still empty after these
        // families.
        EXPECT_EQ(Emp->FPerColStart, 3);
        EXPECT_EQ(Emp->FPerColEnd, 4);
        EXPECT_EQ(Emp->PerColumnStart, "");
        EXPECT_EQ(History->TemporalType, 1);
        EXPECT_EQ(History->FHistoryTable_ID, -1);
        auto* Name = X.Column<TSQL2008Column>(Emp, 1);
        EXPECT_TRUE(Name->IsMasked);
        EXPECT_EQ(Name->MaskFunction, "default()");
        auto* ValidFrom = X.Column<TSQL2008Column>(Emp, 2);
        EXPECT_EQ(ValidFrom->GenAlwaysType, 1);
        EXPECT_TRUE(ValidFrom->IsHidden);
        auto* SSN = X.Column<TSQL2008Column>(Emp, 4);
        EXPECT_EQ(SSN->EncType, 1);
        EXPECT_EQ(SSN->EncName, "AEAD_AES_256_CBC_HMAC_SHA_256");
        // Unlike the period columns, the encryption key already has its name beside its ID once
        // the columns are loaded.
        EXPECT_EQ(SSN->FColEncKeyID, 1);
        EXPECT_EQ(SSN->ColEncKey, "CEK1");
        EXPECT_FALSE(SSN->IsMasked);
    }

    // Columns: types by name, sizes, identity, computed, XML collection, defaults and rules.
    ASSERT_EQ(Orders->Columns()->Count(), 13);
    TSQLColumn* Id = X.Column(Orders, 0);
    EXPECT_EQ(Id->ClassName(), C.ColumnClass);
    EXPECT_EQ(Id->InTable, Orders);
    // A column's ID is that of its table, 101 here, and not its own number within the table.
    EXPECT_EQ(Id->ID, 101);
    EXPECT_TRUE(Id->Identity);
    EXPECT_EQ(Id->IdentitySettings, "(1, 1)");
    EXPECT_FALSE(Id->Nullable);
    TSQLColumn* Name = X.Column(Orders, 1);
    EXPECT_EQ(Name->DataType(), "nvarchar");
    EXPECT_EQ(Name->BaseType, "nvarchar");
    // The raw size is in bytes and nvarchar takes two for each character, so 100 is shown as 50.
    // The value -1 on the column at index 3 means max and passes through without being halved.
    EXPECT_EQ(Name->RawSize(), 100);
    EXPECT_EQ(Name->Size(), "50");
    EXPECT_EQ(Name->Collation, "Latin1_General_CI_AS");
    EXPECT_EQ(X.Column(Orders, 3)->RawSize(), -1);
    EXPECT_EQ(X.Column(Orders, 3)->Size(), "-1");
    EXPECT_EQ(X.Column(Orders, 4)->Size(), "18, 2");
    EXPECT_EQ(X.Column(Orders, 5)->Size(), "3");
    TSQLColumn* Code = X.Column(Orders, 6);
    // A column of an alias type has no type name yet, only the type's ID 258; FetchUDTs fills the
    // name in later. The base type and its size are known already, and varchar takes one byte per
    // character, so 20 stays 20. Size() is empty because the alias carries the length.
    EXPECT_EQ(Code->DataType(), "");
    EXPECT_EQ(Code->UDTType, 258);
    EXPECT_EQ(Code->BaseType, "varchar");
    EXPECT_EQ(Code->BaseSize(), "20");
    EXPECT_EQ(Code->Size(), "");
    // The built-in alias sysname gets its name here, without waiting for FetchUDTs.
    EXPECT_EQ(X.Column(Orders, 7)->DataType(), "sysname");
    EXPECT_EQ(X.Column(Orders, 7)->BaseType, "nvarchar");
    TSQLColumn* Total = X.Column(Orders, 8);
    EXPECT_TRUE(Total->Computed);
    EXPECT_EQ(Total->ComputedValue, "([Amount]*(2))");
    // Size and collation of a computed column follow from its expression, so they are left blank.
    EXPECT_EQ(Total->RawSize(), 0);
    EXPECT_EQ(Total->Collation, "");
    TSQLColumn* Doc = X.Column(Orders, 9);
    // The first Azure reads no XML collection.
    EXPECT_EQ(Doc->CollectionID, V == svAZ ? 0 : 65536);
    EXPECT_EQ(Doc->CollectionName, V == svAZ ? "" : "OrderSchema");
    EXPECT_EQ(Doc->IsXMLDocument, V != svAZ);
    TSQLColumn* Qty = X.Column(Orders, 10);
    EXPECT_EQ(Qty->ReadDefaultName(), "DF_Orders_Qty");
    EXPECT_EQ(Qty->ReadDefaultOwner(), "dbo");
    EXPECT_EQ(Qty->DefaultValue, "((0))");
    EXPECT_FALSE(Qty->DefaultNameIsSys);
    TSQLColumn* Gen = X.Column(Orders, 12);
    // This name was made by the server. It is still readable because the scene turns off the
    // option that ignores such names.
    EXPECT_TRUE(Gen->DefaultNameIsSys);
    EXPECT_TRUE(Gen->AllowDefaultName);
    EXPECT_EQ(Gen->ReadDefaultName(), "DF__Orders__Gen__1234");
    TSQLColumn* Flag = X.Column(Orders, 11);
    if (C.Bound) {
        EXPECT_EQ(Flag->ReadDefaultName(), "DefZero");
        EXPECT_EQ(Flag->ReadDefaultOwner(), "dbo");
        // A bound default puts its qualified name in DefaultValue, while a default constraint such
        // as the one on Qty puts its expression there.
        EXPECT_EQ(Flag->DefaultValue, "[dbo].[DefZero]");
        EXPECT_EQ(Flag->RuleName, "R_Pos");
        EXPECT_EQ(Flag->RuleOwner, "dbo");
        ASSERT_EQ(X.Schema()->ReadDefaults()->Count(), 1);
        auto* DefZero = X.Schema()->ReadDefaults()->Item<TSQLDefault>(0);
        EXPECT_EQ(DefZero->ID, 301);
        EXPECT_EQ(DefZero->Definition, "CREATE DEFAULT DefZero AS 0");
        ASSERT_EQ(X.Schema()->ReadRules()->Count(), 1);
        EXPECT_EQ(X.Schema()->ReadRules()->Item<TSQLRule>(0)->Definition, "CREATE RULE R_Pos AS @v >= 0");
    } else {
        EXPECT_EQ(Flag->DefaultID, 0);
        EXPECT_EQ(X.Schema()->ReadDefaults()->Count(), 0);
        EXPECT_EQ(X.Schema()->ReadRules()->Count(), 0);
    }
    if (!Before2008(V)) {
        // Azure 12 selects the sparse flags without reading them.
        EXPECT_EQ(X.Column<TSQL2008Column>(Tracked, 1)->IsSparse, V != svAZ12);
    } else {
        // The sparse column is the second one of this table, so the older levels have only the
        // first.
        EXPECT_EQ(Tracked->Columns()->Count(), 1);
    }

    // Checks by name; the disabled, untrusted one keeps both flags.
    TBaseList* Checks = Orders->CheckConstraints();
    // The list is in name order, which lets the checks below use fixed positions.
    ASSERT_EQ(Checks->Count(), 2);
    EXPECT_EQ(Checks->Item<TConstraint>(0)->ConstraintName, "CK_a");
    EXPECT_EQ(Checks->Item<TConstraint>(1)->ConstraintName, "CK_b");
    EXPECT_EQ(Checks->Item<TConstraint>(0)->ConstraintType, ctCheck);
    EXPECT_EQ(Checks->Item<TConstraint>(0)->InTable, Orders);
    ASSERT_EQ(Tracked->CheckConstraints()->Count(), 1);
    auto* CKc = Tracked->CheckConstraints()->Item<TConstraint>(0);
    EXPECT_TRUE(CKc->Disabled);
    EXPECT_TRUE(CKc->NotTrusted);
    EXPECT_TRUE(CKc->NotReplicated);

    // The table type: its table, columns, default constraint and (not on the first Azure) check.
    if (V == sv9) {
        // The test ends here for 2005, so a check meant for every level has to go above this
        // block.
        EXPECT_EQ(X.Schema()->UDTs()->Count(), 0);
        return;
    }
    ASSERT_EQ(X.Schema()->UDTs()->Count(), 1);
    EXPECT_EQ(X.Load->FTotalUTT, 1);
    TSQL2008UDT* Type = X.Type(0);
    EXPECT_EQ(Type->ClassName(), C.TypeClass);
    EXPECT_EQ(Type->ID, 259);
    EXPECT_EQ(Type->UDTType, utTableType);
    TUDTTable* TypeTable = Type->ReadTable();
    // The type and its table have separate IDs, 259 and 201. The table is reached only through the
    // type: 201 is not among the table IDs checked at the start.
    EXPECT_EQ(TypeTable->ID, 201);
    EXPECT_EQ(TypeTable->ReadName(), "TT_OrderList_37C5420D");
    EXPECT_EQ(TypeTable->ReadOwner(), "dbo");
    ASSERT_EQ(TypeTable->Columns()->Count(), 2);
    TSQLColumn* TypeQty = X.Column(TypeTable, 1);
    EXPECT_EQ(TypeQty->InTable, TypeTable);
    EXPECT_EQ(TypeQty->ReadDefaultName(), "DF_OrderList_Qty");
    EXPECT_EQ(TypeQty->DefaultValue, "((1))");
    if (V == svAZ) {
        // On the first Azure the checks of ordinary tables load, but those of a table type do not.
        EXPECT_EQ(TypeTable->CheckConstraints()->Count(), 0);
    } else {
        ASSERT_EQ(TypeTable->CheckConstraints()->Count(), 1);
        auto* TypeCheck = TypeTable->CheckConstraints()->Item<TConstraint>(0);
        EXPECT_EQ(TypeCheck->ConstraintName, "CK_OrderList_Qty");
        EXPECT_TRUE(TypeCheck->Disabled);
        EXPECT_TRUE(TypeCheck->NotTrusted);
        EXPECT_EQ(TypeCheck->InTable, TypeTable);
    }
}

// Four of the fields are neighbouring strings, so two swapped values would still compile; keep the
// order of the struct. A level that shares a fixture also asserts that its statements are the
// same.
const TLevelCase KLevels[] = {
    {"Sql2005", sv9, "tables_sv9.fixture", "TSQL2005Table", "TSQL2005Column", "", false},
    {"Azure", svAZ, "tables_svAZ.fixture", "TSQLAzureTable", "TSQLAzureColumn", "TSQLAzureUDT", false},
    {"Sql2008", sv10, "tables_sv10.fixture", "TSQL2008Table", "TSQL2008Column", "TSQL2008UDT", true},
    {"AzureV12", svAZ12, "tables_svAZ12.fixture", "TSQLAzure12MTable", "TSQLAzure12Column", "TSQLAzure12UDT", true},
    {"Sql2014", sv14, "tables_sv14.fixture", "TSQL2014Table", "TSQL2008Column", "TSQL2008UDT", true},
    {"Sql2016", sv16, "tables_sv16.fixture", "TSQL2016Table", "TSQL2016Column", "TSQL2008UDT", true},
    // 2017 and 2019 ask what 2016 asks.
    {"Sql2019", sv19, "tables_sv16.fixture", "TSQL2016Table", "TSQL2016Column", "TSQL2008UDT", true},
};

// GoogleTest needs these names to be unique and made of letters, digits and underscores, which
// limits what Name may hold.
INSTANTIATE_TEST_SUITE_P(Sql2005Tables, Sql2005TablesLevels, testing::ValuesIn(KLevels),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
