/*
 * Runs the Oracle schema load against scripted catalog rows and checks the code objects that come
 * out: packages, procedures, functions, types and triggers. Some tests use the scene's full set of
 * rows; others hand TOracleFamilyLoad the start of a query, a template row and the columns in
 * which each row differs from it. The results are then looked up by key in the schema's lists, and
 * the statements the load sent are checked where a filter should change them.
 */
#include "tests/oracle/oracle_scene.h"

#include "core/model/base_list.h"
#include "schema/oracle/oracle_code.h"
#include "schema/oracle/oracle_table.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

using TValues = QMap<QString, QString>;

// Text cells of a scripted row are written in double quotes, while NULL and numbers stand bare:
// Q("HR") gives "HR" with its quotes. The text is not escaped, so it must hold no quote of its
// own.
QString Q(const char* Text) {
    return u'"' + QString::fromUtf8(Text) + u'"';
}

// Null both when the key is missing and when the object is of another class, so one ASSERT_NE
// covers both. Keys read OWNER.NAME, and a name that is not plain upper case keeps its double
// quotes, as in HR."b_list".
template <class T> T* Of(TBaseList* List, const char* Key) {
    return dynamic_cast<T*>(List->GetDict(QString::fromUtf8(Key)));
}

// The template for a trigger row: each entry pairs a column and its type with a default value.
// Unless a test overrides it, a row is an enabled, valid trigger on table SCOTT.T.
const TCatalogRow& TriggerRows() {
    // Static because the tests pass the address of the template on to the load; the same holds for
    // the two templates below.
    static const TCatalogRow K{{{"trigger_name WideString", "\"TRG\""},
                                {"owner WideString", "\"SCOTT\""},
                                {"last_ddl_time DateTime", "NULL"},
                                {"base_object_type WideString", "\"TABLE\""},
                                {"table_owner WideString", "\"SCOTT\""},
                                {"table_name WideString", "\"T\""},
                                {"description WideMemo", "\"TRG BEFORE INSERT ON T\\n\""},
                                {"trigger_body WideMemo", "\"BEGIN NULL; END;\""},
                                {"status WideString", "\"ENABLED\""},
                                {"object_status WideString", "\"VALID\""},
                                {"when_clause WideMemo", "NULL"}}};
    return K;
}

// A valid type without a supertype; the tests change only owner and name.
const TCatalogRow& TypeRows() {
    static const TCatalogRow K{{{"owner WideString", "\"SCOTT\""},
                                {"type_name WideString", "\"TY\""},
                                {"status WideString", "\"VALID\""},
                                {"last_ddl_time DateTime", "NULL"},
                                {"supertype_owner WideString", "NULL"},
                                {"supertype_name WideString", "NULL"}}};
    return K;
}

// The default element is a plain NUMBER of length 22 without precision or scale, so a row for
// NUMBER(12,3) needs to override just those two.
const TCatalogRow& CollectionRows() {
    static const TCatalogRow K{{{"owner WideString", "\"SCOTT\""},
                                {"type_name WideString", "\"TY\""},
                                {"elem_type_owner WideString", "NULL"},
                                {"elem_type_name WideString", "\"NUMBER\""},
                                {"length FmtBcd", "22"},
                                {"precision FmtBcd", "NULL"},
                                {"scale FmtBcd", "NULL"}}};
    return K;
}

// The level's small database: its packages, types, trigger and their source.
TEST(OracleLoadCode, FullLoadGivesEachObjectItsOwnSource) {
    TOracleScene S;
    S.UseFull();
    ASSERT_TRUE(S.Load->LoadSchema()) << S.Load->ErrorMsg().toStdString();
    TOracleSchema* M = S.Schema();
    // a package and its body share owner and name and follow each other in the source view
    const auto* Pkg = Of<TOraclePackage>(M->Packages(), "SCOTT.PKG");
    // Head and body are found under the same key because they live in separate lists.
    const auto* Body = Of<TOraclePackageBody>(M->PackageBodies(), "SCOTT.PKG");
    ASSERT_NE(Pkg, nullptr);
    ASSERT_NE(Body, nullptr);
    EXPECT_EQ(Pkg->Definition, QStringLiteral("PACKAGE pkg AS\n  PROCEDURE p;\nEND pkg;"));
    // Title is the first source line with its line break, whereas Definition joins all the lines
    // and ends without one.
    EXPECT_EQ(Pkg->Title, QStringLiteral("PACKAGE pkg AS\n"));
    EXPECT_EQ(Body->Definition, QStringLiteral("PACKAGE BODY pkg AS\n  PROCEDURE p IS BEGIN NULL; END;\nEND pkg;"));
    EXPECT_TRUE(Pkg->Valid);
    // Validity belongs to each half: an invalid body must not mark its head invalid, though both
    // carry the same name.
    EXPECT_FALSE(Body->Valid);
    EXPECT_EQ(Pkg->ID, Pkg->OraID());
    // The shared name must not lead to a shared ID, or the two could not be told apart by it.
    EXPECT_NE(Body->ID, Pkg->ID);
    EXPECT_TRUE(Pkg->UseOraName);
    EXPECT_TRUE(Pkg->HasExtDef);
    // a NULL status counts as valid
    const auto* Proc = Of<TOracleStoredProcedure>(M->Procedures(), "SCOTT.RAISE_SAL");
    ASSERT_NE(Proc, nullptr);
    EXPECT_TRUE(Proc->Valid);
    EXPECT_EQ(Proc->Definition, QStringLiteral("PROCEDURE raise_sal IS BEGIN NULL; END;"));
    ASSERT_NE(Of<TOracleUserFunction>(M->Functions(), "SCOTT.F_TAX"), nullptr);
    // a type and its body: one object, the second row freed
    ASSERT_EQ(M->UDTs()->Count(), 2);
    const auto* Addr = Of<TOracleUDT>(M->UDTs(), "SCOTT.ADDR_T");
    ASSERT_NE(Addr, nullptr);
    EXPECT_EQ(Addr->Title, QStringLiteral("TYPE addr_t AS OBJECT (\n"));
    EXPECT_EQ(
        Addr->Definition,
        QStringLiteral("TYPE addr_t AS OBJECT (\n  street VARCHAR2(40),\n  MEMBER FUNCTION line RETURN VARCHAR2)"));
    // The body's source goes into fields of its own on the same object, so the head's Title and
    // Definition stay free of it.
    EXPECT_EQ(Addr->BodyTitle, QStringLiteral("TYPE BODY addr_t AS\n"));
    EXPECT_EQ(Addr->TypeBody,
              QStringLiteral(
                  "TYPE BODY addr_t AS\n  MEMBER FUNCTION line RETURN VARCHAR2 IS BEGIN RETURN street; END;\nEND;"));
    const auto* List = Of<TOracleUDT>(M->UDTs(), "SCOTT.NUM_LIST");
    ASSERT_NE(List, nullptr);
    EXPECT_EQ(List->ElementName, QStringLiteral("NUMBER"));
    EXPECT_EQ(List->Precision, 10);
    EXPECT_EQ(List->Scale, 2);
    // For a NUMBER element the size is built from precision and scale, 10 and 2 giving "10, 2"; a
    // VARCHAR2 element shows its length instead.
    EXPECT_EQ(List->Size(), QStringLiteral("10, 2"));
    // the WHEN condition the dictionary keeps apart stands between header and body
    const auto* Trg = Of<TOracleTrigger>(M->Triggers(), "SCOTT.EMP_BIU");
    ASSERT_NE(Trg, nullptr);
    EXPECT_EQ(Trg->Definition, QStringLiteral("TRIGGER EMP_BIU\nBEFORE INSERT OR UPDATE ON EMP\nFOR EACH ROW\n"
                                              "WHEN (new.empno > 0)\nBEGIN\n  :new.ename := upper(:new.ename);\nEND;"));
    // The WHEN line is added to Definition only; TrigBody remains the bare block.
    EXPECT_EQ(Trg->TrigBody, QStringLiteral("BEGIN\n  :new.ename := upper(:new.ename);\nEND;"));
    const auto* Emp = Of<TOracleTable>(M->Tables(), "SCOTT.EMP");
    ASSERT_EQ(Emp->Triggers()->Count(), 1);
    // Compares pointers: the table lists the very object that the schema's trigger list holds.
    EXPECT_EQ(Emp->Triggers()->Items(0), Trg);
}

TEST(OracleLoadCode, AllFourStopKeysReadNoCodeObjects) {
    TOracleScene S;
    S.UseFull();
    // Keys stand in braces, separated by commas, and one containing a space is also put in double
    // quotes.
    S.Conn->WriteObjFilter(QStringLiteral("\"{Stored Procedure}\",{Function},{Package},\"{Package Body}\""));
    ASSERT_TRUE(S.Load->LoadSchema()) << S.Load->ErrorMsg().toStdString();
    // With all four kinds stopped there is nothing left to ask for, so the query itself must not
    // be sent, rather than sent with an empty list of types.
    for (const QString& Asked : S.Scripted->Asked())
        EXPECT_FALSE(Asked.startsWith(QLatin1String("Select objs.object_type")));
    EXPECT_EQ(S.Schema()->Packages()->Count(), 0);
    EXPECT_EQ(S.Schema()->Procedures()->Count(), 0);
}

TEST(OracleLoadCode, OneStopKeyLeavesItsTypeOutOfTheQuery) {
    TOracleScene S(QStringLiteral("12"), TDbScriptMode::Lenient);
    S.UseFull();
    S.Conn->WriteObjFilter(QStringLiteral("{Function}"));
    ASSERT_TRUE(S.Load->LoadSchema());
    // Without this flag the test would pass when the query is never sent, since the check inside
    // the loop would not run.
    bool Seen = false;
    for (const QString& Asked : S.Scripted->Asked())
        if (Asked.startsWith(QLatin1String("Select objs.object_type"))) {
            Seen = true;
            // Stopping functions takes 'FUNCTION' out of the list and leaves the other three
            // kinds.
            EXPECT_TRUE(Asked.contains(QLatin1String("in ('PROCEDURE', 'PACKAGE', 'PACKAGE BODY')")))
                << Asked.toStdString();
        }
    EXPECT_TRUE(Seen);
}

TEST(OracleLoadCode, TriggersHangOnTheirTableViewOrSchema) {
    // The empty override for the table query yields one row of pure defaults, table SCOTT.T. The
    // four triggers then cover a table that was not loaded, that table, a view and the schema
    // itself.
    const TOracleFamilyLoad L(
        QStringLiteral("12"), QString(),
        {{QStringLiteral("Select tbls.table_name"), &TableRows(), {{}}},
         {QStringLiteral("Select trgs.trigger_name"),
          &TriggerRows(),
          {{{"trigger_name", Q("T_GONE")}, {"table_name", Q("GONE")}},
           {{"trigger_name", Q("T_TAB")}, {"status", Q("DISABLED")}, {"object_status", "NULL"}},
           {{"trigger_name", Q("T_VIEW")}, {"base_object_type", Q("VIEW")}, {"table_name", Q("EMP_V")}},
           {{"trigger_name", Q("T_DDL")},
            {"base_object_type", Q("SCHEMA")},
            {"table_owner", "NULL"},
            {"table_name", "NULL"}}}}});
    ASSERT_TRUE(L.Result) << L.Scene->Load->ErrorMsg().toStdString();
    TOracleSchema* M = L.Schema();
    // a trigger of a table the load left out is nowhere
    EXPECT_EQ(M->Triggers()->GetDict(QStringLiteral("SCOTT.T_GONE")), nullptr);
    // Four rows came in and only T_GONE fell out, so the schema-level trigger is counted here as
    // well as in DDLTriggers.
    EXPECT_EQ(M->Triggers()->Count(), 3);
    const auto* Tab = Of<TOracleTrigger>(M->Triggers(), "SCOTT.T_TAB");
    ASSERT_NE(Tab, nullptr);
    // status and object_status are separate matters: DISABLED clears Enabled, while a NULL
    // object_status still leaves the trigger valid.
    EXPECT_FALSE(Tab->Enabled);
    EXPECT_TRUE(Tab->Valid);
    // The header comes from the description column, not from trigger_name, hence TRG and not
    // T_TAB. The \n written in the template's cell arrives as a real line break.
    EXPECT_EQ(Tab->Definition, QStringLiteral("TRIGGER TRG BEFORE INSERT ON T\nBEGIN NULL; END;"));
    EXPECT_EQ(Of<TOracleTable>(M->Tables(), "SCOTT.T")->Triggers()->Items(0), Tab);
    const auto* View = Of<TOracleView>(M->Views(), "SCOTT.EMP_V");
    ASSERT_NE(View, nullptr);
    ASSERT_EQ(View->Triggers()->Count(), 1);
    EXPECT_EQ(View->Triggers()->Item<TOracleTrigger>(0)->TriggerOwner, toView);
    ASSERT_EQ(M->DDLTriggers()->Count(), 1);
    const auto* Ddl = M->DDLTriggers()->Item<TOracleTrigger>(0);
    // A trigger on a schema has no table to hang on, so it is owned by the database and typed as a
    // DDL trigger.
    EXPECT_EQ(Ddl->TriggerOwner, toDB);
    EXPECT_EQ(Ddl->ObjectType, otDDLTrigger);
}

// The server sorts by its own collation: mixed case and two owners come in an order ours need not share.
TEST(OracleLoadCode, CollectionsAttachByKeyWhateverTheServersOrder) {
    // The collection rows arrive in exactly the reverse order of the type rows. Walking both
    // results in step would miss matches, so each row has to find its type by owner and name.
    const TOracleFamilyLoad L(
        QStringLiteral("12"), QString(),
        {{QStringLiteral("Select typs.owner"),
          &TypeRows(),
          {{{"owner", Q("HR")}, {"type_name", Q("b_list")}},
           {{"owner", Q("HR")}, {"type_name", Q("A_LIST")}},
           {{"owner", Q("SCOTT")}, {"type_name", Q("Num_List")}}}},
         {QStringLiteral("Select cols.owner, cols.type_name"),
          &CollectionRows(),
          {{{"owner", Q("SCOTT")}, {"type_name", Q("Num_List")}, {"precision", "12"}, {"scale", "3"}},
           {{"owner", Q("HR")}, {"type_name", Q("A_LIST")}, {"elem_type_name", Q("VARCHAR2")}, {"length", "30"}},
           {{"owner", Q("HR")},
            {"type_name", Q("b_list")},
            {"elem_type_owner", Q("HR")},
            {"elem_type_name", Q("ADDR_T")}}}}});
    ASSERT_TRUE(L.Result) << L.Scene->Load->ErrorMsg().toStdString();
    TBaseList* UDTs = L.Schema()->UDTs();
    const auto* Mixed = Of<TOracleUDT>(UDTs, "SCOTT.\"Num_List\"");
    ASSERT_NE(Mixed, nullptr);
    EXPECT_EQ(Mixed->ElementName, QStringLiteral("NUMBER"));
    EXPECT_EQ(Mixed->Precision, 12);
    EXPECT_EQ(Mixed->Scale, 3);
    const auto* A = Of<TOracleUDT>(UDTs, "HR.A_LIST");
    ASSERT_NE(A, nullptr);
    EXPECT_EQ(A->ElementName, QStringLiteral("VARCHAR2"));
    // The row's length of 30 replaces the template's 22, and without precision the length alone is
    // the size.
    EXPECT_EQ(A->Size(), QStringLiteral("30"));
    const auto* B = Of<TOracleUDT>(UDTs, "HR.\"b_list\"");
    ASSERT_NE(B, nullptr);
    // An element that is itself a user type carries its owner, which the built-in element types in
    // the rows above leave NULL.
    EXPECT_EQ(B->ElementOwner, QStringLiteral("HR"));
    EXPECT_EQ(B->ElementName, QStringLiteral("ADDR_T"));
}

TEST(OracleLoadCode, FailingTypeQueryEndsTheLoadWithItsAlert) {
    TOracleScene S;
    S.Fail(S.Statement(QStringLiteral("Select typs.owner")), QStringLiteral("ORA-00942: table or view does not exist"));
    S.UseFull();
    EXPECT_FALSE(S.Load->LoadSchema());
    // The whole list is compared, so the failure must leave exactly one alert, made of the load
    // step's name and the server's message.
    EXPECT_EQ(S.Alerts(), QStringList{QStringLiteral("Within:Load UDTs - ORA-00942: table or view does not exist")});
}

} // namespace
