/*
 * Checks how catalog rows turn into tables, columns, LOBs, REF columns and views, and how tables
 * left by a cut rebuild are judged. A test scripts its own rows or failures first, then calls
 * UseFull and runs LoadSchema, and fetches the results with TableOf, ColumnOf or Find. Column, LOB
 * and REF rows attach to tables that are already loaded, so a row for an unknown table is passed
 * over. A NULL table name costs one alert, while a failing column query ends the whole load.
 */
#include "tests/oracle/oracle_scene.h"

#include "core/base/shared_routines.h"
#include "core/model/base_list.h"
#include "core/model/permission.h"
#include "oracle/oracle_script.h"
#include "schema/oracle/oracle_code.h"
#include "schema/oracle/oracle_column.h"
#include "schema/oracle/oracle_security.h"
#include "schema/oracle/oracle_table.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

using TValues = QMap<QString, QString>;

// Text values need these quotes in a scripted row, while numbers and NULL go in bare.
QString Q(const char* Text) {
    return u'"' + QString::fromUtf8(Text) + u'"';
}

// The key is owner, dot, name. A name that is not plain upper case keeps its quotes inside the
// key, as in SCOTT."tmp". Null means the table was not loaded, which several tests rely on to show
// that a row was skipped.
TOracleTable* TableOf(const TOracleScene& S, const char* Key) {
    return S.Find<TOracleTable>(S.Schema()->Tables(), QString::fromUtf8(Key));
}

// Compares ColName exactly and returns null when nothing matches, which is how the tests show that
// a hidden or unnumbered column was left out.
TOracleColumn* ColumnOf(const TOracleTable* T, const QString& Name) {
    for (TPersistent* P : *T->Columns())
        if (auto* C = dynamic_cast<TOracleColumn*>(P); C && C->ColName == Name) return C;
    return nullptr;
}

// One load covers many special table rows at once; every row differs from the shared default just
// in the columns that make its case.
TEST(OracleLoadTables, MapsTheTableRows) {
    TOracleScene S;
    S.Tables({{{"table_name", Q("QT")}, {"qtype", Q("FIXED")}},
              {{"table_name", Q("IOT1")}, {"iot_type", Q("IOT")}},
              {{"table_name", Q("SYS_IOT_OVER_9")}, {"iot_type", Q("IOT_OVERFLOW")}, {"iot_name", Q("IOT1")}},
              {{"table_name", Q("DEF")}, {"initial_extent", Q("DEFAULT")}, {"next_extent", Q("default")}},
              {{"table_name", Q("CB")}, {"compression", Q("ENABLED")}, {"compress_for", Q("BASIC")}},
              {{"table_name", Q("CO")}, {"compression", Q("DISABLED")}, {"compress_for", Q("OLTP")}},
              {{"table_name", Q("CQ")}, {"compression", Q("ENABLED")}, {"compress_for", Q("QUERY HIGH")}},
              {{"table_name", Q("SNAP")}, {"comments", Q("Snapshot log for master table SCOTT.T")}},
              {{"table_name", Q("tmp")}, {"temporary", Q("Y")}, {"duration", Q("SYS$SESSION")}},
              {{"table_name", Q("PART")},
               {"partitioned", Q("YES")},
               {"partitioning_type", Q("RANGE")},
               {"subpartitioning_type", Q("HASH")},
               {"partition_count", "4"},
               {"pct_free", "NULL"}}});
    S.UseFull();
    ASSERT_TRUE(S.Load->LoadSchema()) << S.Load->ErrorMsg().toStdString();
    // A row with a queue type is not loaded as a table, and neither is the overflow segment of an
    // index-organised table. IOT1, the table that the overflow belongs to, must stay.
    EXPECT_EQ(TableOf(S, "SCOTT.QT"), nullptr);
    EXPECT_EQ(TableOf(S, "SCOTT.SYS_IOT_OVER_9"), nullptr);
    ASSERT_NE(TableOf(S, "SCOTT.IOT1"), nullptr);
    EXPECT_EQ(TableOf(S, "SCOTT.IOT1")->IOTType, itBase);
    const TOracleTable* Def = TableOf(S, "SCOTT.DEF");
    ASSERT_NE(Def, nullptr);
    // DEFAULT means that no extent was set. One column spells it in upper case and the other in
    // lower case, so the comparison has to ignore case.
    EXPECT_EQ(Def->InitialExtent, QString());
    EXPECT_EQ(Def->NextExtent, QString());
    EXPECT_EQ(Def->MinExtent, QStringLiteral("1"));
    EXPECT_EQ(Def->CompressFor, cfOff);
    // Compared with OraID() and not with a number: the rule is that both hold the same value after
    // a load.
    EXPECT_EQ(Def->ID, Def->OraID());
    EXPECT_TRUE(Def->UseOraName);
    EXPECT_EQ(Def->PCTFree, 10);
    EXPECT_TRUE(Def->Logging);
    EXPECT_TRUE(Def->TableLock);
    EXPECT_EQ(Def->GetFileGroup(), QStringLiteral("DATA_TS"));
    // The setting comes from two columns together. ENABLED with BASIC gives cfBasic and ENABLED
    // with QUERY HIGH gives cfQueryHigh, but DISABLED with OLTP gives cfOff, because DISABLED
    // outweighs whatever compress_for says.
    EXPECT_EQ(TableOf(S, "SCOTT.CB")->CompressFor, cfBasic);
    EXPECT_EQ(TableOf(S, "SCOTT.CO")->CompressFor, cfOff);
    EXPECT_EQ(TableOf(S, "SCOTT.CQ")->CompressFor, cfQueryHigh);
    const TOracleTable* Snap = TableOf(S, "SCOTT.SNAP");
    ASSERT_NE(Snap, nullptr);
    // The comment is the only unusual thing in this row, so its wording is what hides the table.
    // It is still kept as a property below.
    EXPECT_TRUE(Snap->Hidden);
    ASSERT_EQ(Snap->Properties()->Count(), 1);
    const auto* Prop = Snap->Properties()->Item<TOracleExtendedProperty>(0);
    EXPECT_EQ(Prop->Parent, QStringLiteral("SNAP"));
    EXPECT_EQ(Prop->ParentOwner, QStringLiteral("SCOTT"));
    // Type words are in mixed case, Table and not TABLE, and are compared as they stand.
    EXPECT_EQ(Prop->ParentType, QStringLiteral("Table"));
    EXPECT_EQ(Prop->TypeDesc, QStringLiteral("Table"));
    EXPECT_EQ(Prop->PropValue.toString(), QStringLiteral("Snapshot log for master table SCOTT.T"));
    // A lower-case name exists in Oracle only when quoted, so the quotes are part of the key.
    const TOracleTable* Tmp = TableOf(S, "SCOTT.\"tmp\"");
    ASSERT_NE(Tmp, nullptr);
    EXPECT_TRUE(Tmp->Temporary);
    // The duration SYS$SESSION marks a temporary table whose rows last for the session.
    EXPECT_EQ(Tmp->Duration, tdSession);
    const TOracleTable* Part = TableOf(S, "SCOTT.PART");
    EXPECT_TRUE(Part->IsPartitioned);
    EXPECT_EQ(Part->PartitionType, ptRange);
    EXPECT_EQ(Part->PartitionSubType, ptHash);
    EXPECT_EQ(Part->PartitionCount, 4);
    // The row has a NULL pct_free, so the value must be the one a new table starts with. Comparing
    // with a fresh object avoids repeating that number here.
    EXPECT_EQ(Part->PCTFree, TOracleTable().PCTFree);
    // the list comes back sorted by name, then owner
    EXPECT_EQ(S.Schema()->Tables()->Item<TOracleTable>(0)->ReadName(), QStringLiteral("CB"));
}

// The row without a name comes first, so table B shows that the load went on to the next row.
TEST(OracleLoadTables, NullNameGivesAnAlertAndGoesOn) {
    TOracleScene S;
    S.Tables({{{"table_name", "NULL"}}, {{"table_name", Q("B")}}});
    S.UseFull();
    ASSERT_TRUE(S.Load->LoadSchema());
    // Asserted and not just expected, because first() on the next line needs a list that is not
    // empty.
    ASSERT_EQ(S.Alerts().size(), 1);
    EXPECT_EQ(S.Alerts().first(), QStringLiteral("Within:Value Assign - Table name is null"));
    EXPECT_NE(TableOf(S, "SCOTT.B"), nullptr);
}

// An 8i server lacks the newer catalog columns. They have to read as false, off or empty, and the
// load must not fail over them.
TEST(OracleLoadTables, OlderServersGiveTheNewerColumnsTheirDefaults) {
    TOracleScene S(QStringLiteral("8i"));
    S.UseFull();
    ASSERT_TRUE(S.Load->LoadSchema());
    const TOracleTable* Emp = TableOf(S, "SCOTT.EMP");
    ASSERT_NE(Emp, nullptr);
    EXPECT_FALSE(Emp->IsReadOnly);
    EXPECT_EQ(Emp->CompressFor, cfOff);
    EXPECT_EQ(Emp->FlashCache, QString());
    EXPECT_EQ(Emp->PartitionConstraint, QString());
    EXPECT_EQ(Emp->BufferPool, QStringLiteral("DEFAULT"));
    // The level name is turned into a number, so 8i becomes 800.
    EXPECT_EQ(S.Schema()->SchemaLevel(), 800);
}

// An external table can have several files, and all of them have to end up in the one list of
// EXT_T.
TEST(OracleLoadTables, ExternalTableTakesAllItsLocationsInOrder) {
    TOracleScene S;
    S.UseFull();
    ASSERT_TRUE(S.Load->LoadSchema());
    const TOracleTable* Ext = TableOf(S, "HR.EXT_T");
    ASSERT_NE(Ext, nullptr);
    EXPECT_EQ(Ext->ExternalName, QStringLiteral("ORACLE_LOADER"));
    EXPECT_EQ(Ext->ExternalDirectory, QStringLiteral("DATA_DIR"));
    EXPECT_EQ(Ext->ExternalRejectLimit, QStringLiteral("UNLIMITED"));
    // Compared without sorting, because the order of the files is part of the rule.
    EXPECT_EQ(Ext->ExternalLocations, (QStringList{"a.csv", "b.csv", "c.csv"}));
    EXPECT_EQ(Ext->InitialExtent, QString());
}

// Names and kinds of the LOB query's twenty columns. The reply rows give their values by position,
// so a change to the order here has to be made in each of those rows as well.
const QStringList KLobColumns = {"owner WideString",
                                 "table_name WideString",
                                 "column_name WideString",
                                 "segment_name WideString",
                                 "tablespace_name WideString",
                                 "index_name WideString",
                                 "chunk FmtBcd",
                                 "pctversion FmtBcd",
                                 "retention FmtBcd",
                                 "freepools FmtBcd",
                                 "cache WideString",
                                 "logging WideString",
                                 "encrypt WideString",
                                 "compression WideString",
                                 "deduplication WideString",
                                 "in_row WideString",
                                 "format WideString",
                                 "partitioned WideString",
                                 "securefile WideString",
                                 "segment_created WideString"};

// Eleven column rows go in and nine columns come out. SYS_NC9$ is dropped because it is hidden,
// NOID because it has no column_id.
TEST(OracleLoadTables, MapsTheColumnRows) {
    TOracleScene S;
    // One row without overrides is the default table SCOTT.T, the table that the column rows below
    // belong to.
    S.Tables({{}});
    S.Columns(
        {{{"column_id", "1"},
          {"qualified_col_name", Q("VC_CHAR")},
          {"data_type", Q("VARCHAR2")},
          {"char_used", Q("C")},
          {"char_length", "20"},
          {"data_length", "80"}},
         {{"column_id", "2"},
          {"qualified_col_name", Q("VC_BYTE")},
          {"data_type", Q("VARCHAR2")},
          {"char_used", Q("B")},
          {"char_length", "20"},
          {"data_length", "20"}},
         {{"column_id", "3"}, {"qualified_col_name", Q("NV")}, {"data_type", Q("NVARCHAR2")}, {"char_used", Q("C")}},
         {{"column_id", "4"}, {"qualified_col_name", Q("N")}, {"nullable", Q("N")}, {"comments", Q("the key")}},
         {{"column_id", "5"}, {"qualified_col_name", Q("TS")}, {"data_type", Q("TIMESTAMP(3) WITH LOCAL TIME ZONE")}},
         {{"column_id", "6"},
          {"qualified_col_name", Q("U")},
          {"data_type_owner", Q("SCOTT")},
          {"data_type", Q("MY_TYPE")}},
         {{"column_id", "7"},
          {"qualified_col_name", Q("U2")},
          {"data_type_owner", Q("SCOTT")},
          {"data_type", Q("my_type")}},
         {{"column_id", "8"},
          {"qualified_col_name", Q("X")},
          {"data_type_owner", Q("SYS")},
          {"data_type", Q("XMLTYPE")}},
         {{"column_id", "9"}, {"qualified_col_name", Q("SYS_NC9$")}, {"hidden_column", Q("YES")}},
         {{"column_id", "NULL"}, {"qualified_col_name", Q("NOID")}},
         {{"column_id", "10"},
          {"qualified_col_name", Q("DOC")},
          {"data_type", Q("CLOB")},
          {"data_default", Q("EMPTY_CLOB()")}}});
    // The first row describes the LOB of T.DOC. The second names a table that is not loaded and
    // must be passed over without an error.
    S.Answer(S.Statement(QStringLiteral("Select l.owner")), KLobColumns,
             {QStringLiteral("\"SCOTT\" \"T\" \"DOC\" \"SYS_LOB0000099C00010$$\" \"LOB_TS\" \"MY_LOB_IX\" 16384 NULL "
                             "NULL NULL \"CACHEREADS\" \"NO\" \"NO\" \"MEDIUM\" \"LOB\" \"YES\" \"ENDIAN NEUTRAL\" "
                             "\"NO\" \"YES\" \"YES\""),
              QStringLiteral("\"SCOTT\" \"GONE\" \"DOC\" \"S\" \"LOBS\" NULL 1 1 1 1 \"NO\" \"NO\" NULL NULL NULL "
                             "NULL NULL NULL NULL NULL")});
    S.UseFull();
    ASSERT_TRUE(S.Load->LoadSchema()) << S.Load->ErrorMsg().toStdString();
    const TOracleTable* T = TableOf(S, "SCOTT.T");
    ASSERT_NE(T, nullptr);
    EXPECT_EQ(T->Columns()->Count(), 9);
    EXPECT_EQ(ColumnOf(T, "VC_CHAR")->SizeType, QStringLiteral("CHAR"));
    // With char_used C the size is counted in characters, so RawSize takes the 20 from
    // char_length, while FRaw keeps the 80 bytes of data_length.
    EXPECT_EQ(ColumnOf(T, "VC_CHAR")->RawSize(), 20);
    EXPECT_EQ(ColumnOf(T, "VC_CHAR")->FRaw, 80);
    EXPECT_EQ(ColumnOf(T, "VC_BYTE")->SizeType, QStringLiteral("BYTE"));
    // The row says C here too, but NVARCHAR2 offers no choice between BYTE and CHAR, so no size
    // type may be set.
    EXPECT_EQ(ColumnOf(T, "NV")->SizeType, QString());
    const TOracleColumn* N = ColumnOf(T, "N");
    // N reads -99 for a precision and scale it does not state, while the user-typed U below reads
    // -1. The two marks are not interchangeable.
    EXPECT_EQ(N->Precision, -99);
    EXPECT_EQ(N->Scale, -99);
    EXPECT_FALSE(N->Nullable);
    EXPECT_EQ(N->ColPos, 4);
    // Each column points back to the table it was filed under.
    EXPECT_EQ(N->InTable, T);
    const TOracleColumn* TS = ColumnOf(T, "TS");
    // The catalog gives one text, TIMESTAMP(3) WITH LOCAL TIME ZONE. DataType keeps the bare word
    // and SizeType the full text, so the precision and time zone are not lost.
    EXPECT_EQ(TS->DataType(), QStringLiteral("TIMESTAMP"));
    EXPECT_EQ(TS->SizeType, QStringLiteral("TIMESTAMP(3) WITH LOCAL TIME ZONE"));
    EXPECT_EQ(ColumnOf(T, "U")->UDTOwner, QStringLiteral("SCOTT"));
    EXPECT_EQ(ColumnOf(T, "U")->DataType(), QStringLiteral("MY_TYPE"));
    // MY_TYPE stays bare and my_type gets quotes, which keeps two types apart that differ only in
    // case.
    EXPECT_EQ(ColumnOf(T, "U2")->DataType(), QStringLiteral("\"my_type\""));
    EXPECT_EQ(ColumnOf(T, "U")->Precision, -1);
    // The owner is dropped for the type owned by SYS, so XMLTYPE reads like a built-in type, while
    // SCOTT's own types keep theirs.
    EXPECT_EQ(ColumnOf(T, "X")->UDTOwner, QString());
    EXPECT_EQ(ColumnOf(T, "X")->DataType(), QStringLiteral("XMLTYPE"));
    EXPECT_EQ(ColumnOf(T, "SYS_NC9$"), nullptr);
    EXPECT_EQ(ColumnOf(T, "NOID"), nullptr);
    const TOracleColumn* Doc = ColumnOf(T, "DOC");
    EXPECT_EQ(Doc->DefaultValue, QStringLiteral("EMPTY_CLOB()"));
    ASSERT_NE(Doc->Lob(), nullptr);
    EXPECT_EQ(Doc->Lob()->ClassName(), QStringLiteral("TOracle11Lob"));
    // A segment name of the form SYS_LOB...$$ is generated by Oracle and is not kept. The index
    // has a name of its own, MY_LOB_IX, and that one is.
    EXPECT_EQ(Doc->Lob()->Segment, QString());
    EXPECT_EQ(Doc->Lob()->Index, QStringLiteral("MY_LOB_IX"));
    EXPECT_EQ(Doc->Lob()->Tablespace, QStringLiteral("LOB_TS"));
    EXPECT_EQ(Doc->Lob()->Chunk, 16384);
    // The row leaves pctversion NULL, which reads as 10.
    EXPECT_EQ(Doc->Lob()->PCTVersion, 10);
    EXPECT_EQ(Doc->Lob()->Cache, lcmCacheReads);
    EXPECT_EQ(Doc->Lob()->Compression, lcMedium);
    EXPECT_EQ(Doc->Lob()->Deduplication, ldLob);
    EXPECT_EQ(Doc->Lob()->Encrypt, leNo);
    // The catalog text is ENDIAN NEUTRAL, so the value is recognised by its full wording and not
    // by a short code.
    EXPECT_EQ(Doc->Lob()->Format, lfNeutral);
    EXPECT_TRUE(Doc->Lob()->InRow);
    EXPECT_TRUE(Doc->Lob()->SecureFile);
    EXPECT_TRUE(Doc->Lob()->SegmentCreated);
    // N is the only column with a comment, so there is one property. It is stored on the table and
    // points to the column through OwnerType and OwnerName.
    ASSERT_EQ(T->Properties()->Count(), 1);
    const auto* Prop = T->Properties()->Item<TOracleExtendedProperty>(0);
    EXPECT_EQ(Prop->OwnerType, QStringLiteral("Column"));
    EXPECT_EQ(Prop->OwnerName, QStringLiteral("N"));
    EXPECT_EQ(Prop->Parent, QStringLiteral("T"));
    EXPECT_EQ(Prop->PropValue.toString(), QStringLiteral("the key"));
}

// These two levels sit on either side of the change: 11_1 gives TOracle8Lob and 11_2 gives
// TOracle11Lob, so the newer class starts at 11.2 and not at 11.1.
TEST(OracleLoadTables, LobsBelowElevenTwoAreOfTheOlderClass) {
    for (const char* Level : {"11_1", "11_2"}) {
        TOracleScene S{QLatin1String(Level)};
        S.UseFull();
        ASSERT_TRUE(S.Load->LoadSchema());
        const TOracleColumn* Notes = ColumnOf(TableOf(S, "SCOTT.EMP"), QStringLiteral("NOTES"));
        ASSERT_NE(Notes, nullptr);
        ASSERT_NE(Notes->Lob(), nullptr);
        // The std::string makes this a comparison of text; two plain literals would be compared by
        // address.
        EXPECT_EQ(Notes->Lob()->ClassName(),
                  QLatin1String(Level == std::string("11_1") ? "TOracle8Lob" : "TOracle11Lob"));
        EXPECT_EQ(Notes->Lob()->Segment, QString());
        EXPECT_EQ(Notes->Lob()->Index, QString());
    }
}

// REF rows come ordered by column name, column rows by column id: each REF still finds its column.
TEST(OracleLoadTables, RefsFindTheirColumnsOnEveryOwner) {
    TOracleScene S;
    // Two tables share the name T, one of HR and one of SCOTT, so a match that ignored the owner
    // could put a REF on the wrong table.
    S.Tables({{{"owner", Q("HR")}}, {}});
    // In SCOTT.T, Z has id 1 and A has id 2, while the REF rows below bring A before Z. Stepping
    // forward through both lists together would find A and then miss Z.
    S.Columns({{{"owner", Q("HR")}, {"column_id", "1"}, {"qualified_col_name", Q("R")}, {"data_type", Q("REF")}},
               {{"column_id", "1"}, {"qualified_col_name", Q("Z")}, {"data_type", Q("REF")}},
               {{"column_id", "2"}, {"qualified_col_name", Q("A")}, {"data_type", Q("REF")}}});
    S.Answer(S.Statement(QStringLiteral("Select r.owner")),
             {"owner WideString", "table_name WideString", "column_name WideString", "with_rowid WideString",
              "is_scoped WideString", "scope_table_owner WideString", "scope_table_name WideString"},
             {QStringLiteral("\"HR\" \"T\" \"R\" \"YES\" \"NO\" NULL NULL"),
              QStringLiteral("\"SCOTT\" \"T\" \"A\" \"YES\" \"NO\" NULL NULL"),
              QStringLiteral("\"SCOTT\" \"T\" \"Z\" \"NO\" \"YES\" \"HR\" \"DEPT\"")});
    S.UseFull();
    ASSERT_TRUE(S.Load->LoadSchema()) << S.Load->ErrorMsg().toStdString();
    const TOracleColumn* R = ColumnOf(TableOf(S, "HR.T"), QStringLiteral("R"));
    const TOracleColumn* A = ColumnOf(TableOf(S, "SCOTT.T"), QStringLiteral("A"));
    const TOracleColumn* Z = ColumnOf(TableOf(S, "SCOTT.T"), QStringLiteral("Z"));
    // All three are checked at once, as the lines below dereference each of them.
    ASSERT_TRUE(R && A && Z);
    EXPECT_TRUE(R->RowID);
    EXPECT_TRUE(A->RowID);
    EXPECT_FALSE(A->Scoped);
    // A and Z are opposites: A has a row id and no scope, Z has a scope and no row id. Values
    // swapped between the two would therefore show up.
    EXPECT_TRUE(Z->Scoped);
    EXPECT_FALSE(Z->RowID);
    EXPECT_EQ(Z->ScopedOwner, QStringLiteral("HR"));
    EXPECT_EQ(Z->ScopedName, QStringLiteral("DEPT"));
}

// A driver may hand NUMBER over as a decimal or as an integer; both read the same.
TEST(OracleLoadTables, NumbersReadAlikeWhateverTheirKind) {
    // Runs the whole load once per kind, with the same two numbers each time.
    for (const char* Kind : {"FmtBcd", "Int32", "WideString"}) {
        TOracleScene S;
        S.Tables({{}});
        // Starts from the usual column list and changes the kind of two entries. The part before
        // the first blank is kept, so the entry for column_id becomes column_id Int32 in the
        // second round.
        QStringList Specs = ColumnRows().Specs();
        for (QString& Spec : Specs)
            if (Spec.startsWith(u"column_id ") || Spec.startsWith(u"data_precision "))
                Spec = Spec.section(u' ', 0, 0) + u' ' + QLatin1String(Kind);
        // As text the values are given in quotes, as numbers they are bare digits.
        const bool Text = QLatin1String(Kind) == u"WideString";
        S.Answer(S.Statement(QStringLiteral("Select cols.owner, cols.table_name")), Specs,
                 {ColumnRows().Row({{"column_id", Text ? Q("10") : "10"}, {"data_precision", Text ? Q("7") : "7"}})});
        S.UseFull();
        ASSERT_TRUE(S.Load->LoadSchema()) << Kind << ": " << S.Load->ErrorMsg().toStdString();
        const TOracleColumn* C = ColumnOf(TableOf(S, "SCOTT.T"), QStringLiteral("C"));
        ASSERT_NE(C, nullptr) << Kind;
        EXPECT_EQ(C->ColPos, 10) << Kind;
        EXPECT_EQ(C->Precision, 7) << Kind;
    }
}

// Columns are not optional: a failure here makes LoadSchema return false, with a single alert from
// the column step.
TEST(OracleLoadTables, FailingColumnsQueryEndsTheLoad) {
    TOracleScene S;
    S.Fail(S.Statement(QStringLiteral("Select cols.owner, cols.table_name")),
           QStringLiteral("ORA-01652: unable to extend"));
    S.UseFull();
    EXPECT_FALSE(S.Load->LoadSchema());
    EXPECT_EQ(S.Alerts(), QStringList{QStringLiteral("Within:Load Columns - ORA-01652: unable to extend")});
    // The load stopped before it came to the views, so that list stays empty.
    EXPECT_EQ(S.Schema()->Views()->Count(), 0);
}

// EMP was cut between its two renames: it is missing, its copy and its set-aside old table hold the rows (the
// compare, which sees the source, says so). DEPT's rebuild was cut after the copy took its name: the old table holds
// no row DEPT lacks, by a keyed comparison asked only because a leftover is there. LOC's count fails: its rows may be
// there. A name of the older form, which carries only a hash that many names share, is left to the compare too.
TEST(OracleLoadTables, LeftoversOfACutRebuildThatHoldRowsTheirTableLacksAreSaid) {
    TOracleScene S;
    // The names come from TOracleScript with their quotes on. They are taken off here, so that
    // each use below can add them where SQL, a row or a key needs them.
    const auto Bare = [](const QString& Quoted) { return QString(Quoted).remove(u'"'); };
    const QString EmpCopy = Bare(TOracleScript::RebuildCopyName(QStringLiteral("EMP"), 42));
    const QString EmpOld = Bare(TOracleScript::RebuildAsideName(QStringLiteral("EMP")));
    const QString DeptOld = Bare(TOracleScript::RebuildAsideName(QStringLiteral("DEPT")));
    const QString LocOld = Bare(TOracleScript::RebuildAsideName(QStringLiteral("LOC")));
    // The older form is spelled out by hand: a fixed prefix followed by the hash of the table
    // name, here LOG1.
    const QString Older = QStringLiteral("zelvo_old_%1").arg(NameHash(QStringLiteral("LOG1")));
    const auto Quoted = [](const QString& Name) { return u'"' + Name + u'"'; };
    // EMP is left out on purpose, while DEPT and LOC stand beside their set-aside tables. The last
    // name shares the prefix of the leftovers but is an ordinary table.
    S.Tables({{{"table_name", Quoted(EmpCopy)}},
              {{"table_name", Quoted(EmpOld)}},
              {{"table_name", Q("DEPT")}},
              {{"table_name", Quoted(DeptOld)}},
              {{"table_name", Q("LOC")}},
              {{"table_name", Quoted(LocOld)}},
              {{"table_name", Q("LOG2")}},
              {{"table_name", Quoted(Older)}},
              {{"table_name", Q("zelvo_notes")}}});
    // Each count is tied to the exact text of its statement, so a change in how the load words
    // these queries has to be made here too.
    const auto Count = [&](const QString& Sql, const char* Rows) {
        S.Answer({Sql}, {QStringLiteral("n FmtBcd")}, {QString::fromUtf8(Rows)});
    };
    const auto All = [](const QString& Table) { return QStringLiteral("SELECT COUNT(*) FROM SCOTT.%1").arg(Table); };
    // ROWNUM = 1 stops at the first row, so the answer is 1 or 0: whether the table holds
    // anything, without counting all of it.
    const auto Any = [](const QString& Table) {
        return QStringLiteral("SELECT COUNT(*) FROM SCOTT.%1 WHERE ROWNUM = 1").arg(Table);
    };
    Count(All(Quoted(EmpCopy)), "603");
    Count(All(Quoted(EmpOld)), "603");
    Count(All(Quoted(DeptOld)), "6");
    Count(Any(QStringLiteral("DEPT")), "1");
    // Counts the rows of the old table that have no partner in DEPT. With 1 = 1 as the condition
    // any row of DEPT is a partner, so NOT EXISTS could hold only if DEPT were empty. The answer 0
    // means nothing is lacking.
    Count(QStringLiteral("SELECT COUNT(*) FROM SCOTT.%1 zelvo_l WHERE NOT EXISTS (SELECT 1 FROM SCOTT.DEPT zelvo_t "
                         "WHERE 1 = 1)")
              .arg(Quoted(DeptOld)),
          "0");
    // LOC is empty and the count of its old table fails, so it stays unknown whether rows are
    // waiting there. The load has to warn in that case and not assume there are none.
    Count(Any(QStringLiteral("LOC")), "0");
    S.Fail({All(Quoted(LocOld))}, QStringLiteral("ORA-01013"));
    Count(All(Quoted(Older)), "603");
    Count(Any(QStringLiteral("LOG2")), "0");
    S.UseFull();
    ASSERT_TRUE(S.Load->LoadSchema()) << S.Load->ErrorMsg().toStdString();
    // This is the only alert expected, so the EMP, DEPT and older-form leftovers stay silent here.
    // The marker %1 occurs twice in the text, and one arg call fills both.
    EXPECT_EQ(S.Alerts(), QStringList{QStringLiteral("Within:\"%1\" - \"%1\" may hold rows of LOC left by an "
                                                     "interrupted synchronisation, which is empty: a script puts them "
                                                     "back into LOC")
                                          .arg(LocOld)});
    // The copy and the set-aside table must end in the same state: marked as interrupted, with
    // their table not there, and tied to EMP by the digest of its name.
    for (const QString& Name : {EmpCopy, EmpOld}) {
        // The temporary from toUtf8() lives until the end of the full expression, so the pointer
        // stays valid during the call.
        const TOracleTable* Emp = TableOf(S, ("SCOTT.\"" + Name + "\"").toUtf8().constData());
        ASSERT_NE(Emp, nullptr);
        EXPECT_TRUE(Emp->InterruptedRebuild());
        EXPECT_FALSE(Emp->FRebuildOfThere);
        EXPECT_EQ(Emp->FRebuildDigest, NameDigest(QStringLiteral("EMP")));
    }
    const TOracleTable* Spare = TableOf(S, ("SCOTT.\"" + DeptOld + "\"").toUtf8().constData());
    ASSERT_NE(Spare, nullptr);
    // DEPT is loaded, so the leftover carries its name outright. With 0 rows lacking, it does not
    // count as an interrupted rebuild.
    EXPECT_EQ(Spare->FRebuildOf, QStringLiteral("DEPT"));
    EXPECT_EQ(Spare->FRowsLacking, 0);
    EXPECT_FALSE(Spare->InterruptedRebuild());
    const TOracleTable* Hashed = TableOf(S, ("SCOTT.\"" + Older + "\"").toUtf8().constData());
    ASSERT_NE(Hashed, nullptr);
    // From this form only the hash can be recorded, and no alert is raised for it although its
    // count is 603.
    EXPECT_EQ(Hashed->FRebuildNameHash, NameHash(QStringLiteral("LOG1")));
    const TOracleTable* Notes = TableOf(S, "SCOTT.\"zelvo_notes\"");
    ASSERT_NE(Notes, nullptr);
    // The prefix alone does not make a table a leftover.
    EXPECT_FALSE(Notes->FRebuildLeftover);
}

TEST(OracleLoadViews, LoadsViewsWithCommentsAndColumnsInIdOrder) {
    TOracleScene S(QStringLiteral("10g"));
    S.UseFull();
    ASSERT_TRUE(S.Load->LoadSchema());
    EXPECT_EQ(S.Schema()->Views()->Count(), 1);
    // Oracle creates views named AQ$ plus the queue table's name. They are skipped, which leaves
    // EMP_V as the only view.
    EXPECT_EQ(S.Find<TOracleView>(S.Schema()->Views(), QStringLiteral("SCOTT.AQ$Q_TAB")), nullptr);
    const auto* V = S.Find<TOracleView>(S.Schema()->Views(), QStringLiteral("SCOTT.EMP_V"));
    ASSERT_NE(V, nullptr);
    EXPECT_TRUE(V->Valid);
    EXPECT_FALSE(V->IsReadOnly);
    EXPECT_TRUE(V->HasExtDef);
    EXPECT_EQ(V->Definition, QStringLiteral("select empno, ename from emp"));
    EXPECT_EQ(V->ID, V->OraID());
    // A lower bound is enough to show that the date was read, since a date that cannot be read
    // gives 0.0, as the next test checks.
    EXPECT_GT(V->Modified, 43800.0);
    ASSERT_EQ(V->Properties()->Count(), 1);
    const auto* Prop = V->Properties()->Item<TOracleExtendedProperty>(0);
    // Both types say View because the comment belongs to the view itself; for a column comment
    // OwnerType is Column.
    EXPECT_EQ(Prop->ParentType, QStringLiteral("View"));
    EXPECT_EQ(Prop->OwnerType, QStringLiteral("View"));
    EXPECT_EQ(Prop->PropValue.toString(), QStringLiteral("Employee names"));
    ASSERT_EQ(V->Columns()->Count(), 2);
    // Read by index and not by name, because the order by column id is what is being checked.
    EXPECT_EQ(V->Columns()->Item<TOracleColumn>(0)->ColName, QStringLiteral("EMPNO"));
    EXPECT_EQ(V->Columns()->Item<TOracleColumn>(1)->ColName, QStringLiteral("ENAME"));
}

TEST(OracleLoadViews, InvalidViewsAndDictionaryNamesAsTheyAre) {
    TOracleScene S;
    const QStringList ViewCols = {
        "view_name WideString", "owner WideString",           "last_ddl_time DateTime", "text WideMemo",
        "oid_text WideString",  "view_type_owner WideString", "view_type WideString",   "superview_name WideString",
        "read_only WideString", "editioning_view WideString", "status WideString",      "comments WideString"};
    // The first row combines a lower-case name, an unreadable date and the status INVALID. The
    // second shows that the rule for queue views holds for lower-case names as well.
    S.Answer(S.Statement(QStringLiteral("Select vws.view_name")), ViewCols,
             {QStringLiteral("\"v1\" \"SCOTT\" \"not a date\" \"select 1 x from dual\" NULL NULL NULL NULL \"Y\" "
                             "\"N\" \"INVALID\" NULL"),
              QStringLiteral("\"aq$lower\" \"SCOTT\" NULL \"select 1 from dual\" NULL NULL NULL NULL NULL NULL "
                             "NULL NULL")});
    // The hidden_column value is NULL here, which has to count as visible.
    S.Answer(S.Statement(QStringLiteral("SELECT vcols.owner")),
             {"owner WideString", "table_name WideString", "column_name WideString", "column_id FmtBcd",
              "hidden_column WideString"},
             {QStringLiteral("\"SCOTT\" \"v1\" \"x\" 1 NULL")});
    S.UseFull();
    ASSERT_TRUE(S.Load->LoadSchema()) << S.Load->ErrorMsg().toStdString();
    ASSERT_EQ(S.Schema()->Views()->Count(), 1);
    const auto* V = S.Find<TOracleView>(S.Schema()->Views(), QStringLiteral("SCOTT.\"v1\""));
    ASSERT_NE(V, nullptr);
    EXPECT_FALSE(V->Valid);
    EXPECT_TRUE(V->IsReadOnly);
    // An unreadable date becomes 0.0 and does not stop the view from being loaded.
    EXPECT_EQ(V->Modified, 0.0);
    ASSERT_EQ(V->Columns()->Count(), 1);
    // The column name keeps its lower case and gets no quotes; for the view, only the lookup key
    // carries them.
    EXPECT_EQ(V->Columns()->Item<TOracleColumn>(0)->ColName, QStringLiteral("x"));
}

// The columns of views are as essential as those of tables: the failure ends the load with one
// alert.
TEST(OracleLoadViews, FailingViewColumnsEndTheLoad) {
    TOracleScene S;
    S.Fail(S.Statement(QStringLiteral("SELECT vcols.owner")),
           QStringLiteral("ORA-00942: table or view does not exist"));
    S.UseFull();
    EXPECT_FALSE(S.Load->LoadSchema());
    EXPECT_EQ(S.Alerts(), QStringList{QStringLiteral("Within:View Columns - ORA-00942: table or view does not exist")});
}

} // namespace
