/*
 * Checks the groundwork of Oracle script writing: turning a stored definition into CREATE OR
 * REPLACE, qualifying names, framing a script with SET lines, and wording drops, comments, grants,
 * tablespaces and rebuild names. Most tests fill a small model held by a TRig, set options on that
 * rig, take a writer from Rig.For and compare the text that Sections gathers from it. The options
 * belong to the rig and not to one writer, so they are set before the describing call that should
 * obey them. The table-driven parts share one shape: a row struct, a PrintTo for it, one
 * parameterized test and an instantiation that names each case after its row.
 */
#include "core/base/shared_routines.h"
#include "core/model/alert_list.h"
#include "core/options/compare_options.h"
#include "core/options/script_options.h"
#include "core/sql/def_convert.h"
#include "oracle/oracle_decoder.h"
#include "tests/oracle/oracle_script_rig.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

using namespace OraRig;

// ---- the converter

struct TAlterCase {
    const char* Name;
    const char* Input;
    const char* Expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as the struct. Without it a failing row would be reported as a dump of the struct's
// bytes instead of its name.
void PrintTo(const TAlterCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class OracleDefConvert : public testing::TestWithParam<TAlterCase> {};

// The comparison is exact, so case, line breaks and the text after the first CREATE count as much
// as the inserted OR REPLACE.
TEST_P(OracleDefConvert, KeepsCreateOrReplace) {
    TOracle_DefConvert Convert;
    EXPECT_EQ(Convert.ChangeToAlter(QString::fromUtf8(GetParam().Input), false),
              QString::fromUtf8(GetParam().Expected));
}

// Only the leading create is rewritten: in second_create_kept the inner "create;" survives. A GO
// alone on a line between two others loses its letters but both line breaks stay, so
// "dual\nGO\nselect 2" becomes "dual\n\nselect 2". A GO that ends the text with no line break
// after it is kept, and so is the word go inside a select list.
const TAlterCase KAlterCases[] = {
    {"or_replace_view_stays", "CREATE OR REPLACE VIEW \"HR\".\"V\" AS\n  select 1 from dual",
     "CREATE OR REPLACE VIEW \"HR\".\"V\" AS\n  select 1 from dual"},
    {"bare_create_gets_or_replace", "create procedure p is\nbegin\n  null;\nend;",
     "CREATE OR REPLACE procedure p is\nbegin\n  null;\nend;"},
    {"second_create_kept", "CREATE PROCEDURE p AS\nBEGIN\n  create;\nEND;",
     "CREATE OR REPLACE PROCEDURE p AS\nBEGIN\n  create;\nEND;"},
    {"go_line_loses_go", "CREATE VIEW v AS select 1 from dual\nGO\nselect 2",
     "CREATE OR REPLACE VIEW v AS select 1 from dual\n\nselect 2"},
    {"go_column_kept", "CREATE VIEW v AS select go from t\nwhere 1 = 1",
     "CREATE OR REPLACE VIEW v AS select go from t\nwhere 1 = 1"},
    {"final_go_kept", "CREATE VIEW v AS select 1 from dual\nGO", "CREATE OR REPLACE VIEW v AS select 1 from dual\nGO"},
    {"no_create_unchanged", "PROCEDURE p IS BEGIN NULL; END;", "PROCEDURE p IS BEGIN NULL; END;"},
    {"empty", "", ""},
};

// The row name becomes the last part of the test name, so names must be unique within the table
// and made of letters, digits and underscores; GoogleTest rejects others.
INSTANTIATE_TEST_SUITE_P(Rows, OracleDefConvert, testing::ValuesIn(KAlterCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Registration runs first because the factory is asked by language kind and not by class. The
// ASSERT on the cast also stops the test on a null result before Lang is read through the pointer.
TEST(OracleDefConvertRegistration, TheOracleKindGetsTheOracleConverter) {
    RegisterOracleLibrary();
    std::unique_ptr<TDefConvert> Convert = CreateDefConvert(ltOracle);
    ASSERT_TRUE(dynamic_cast<TOracle_DefConvert*>(Convert.get()));
    EXPECT_EQ(Convert->Lang, TDefConvert::LangOracle);
}

// ---- names

struct TNameCase {
    const char* Name;
    const char* Owner;
    const char* Object;
    // Written to the writer's FWithBrackets; it decides whether the object name gets double
    // quotes, while the owner is quoted either way.
    bool Brackets;
    bool Lower;
    bool IgnoreOwners;
    const char* Expected;
};

void PrintTo(const TNameCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class OracleWriterBaseNames : public testing::TestWithParam<TNameCase> {};

// Lower and IgnoreOwners go through the rig's options, Brackets straight onto the writer, so one
// row can combine switches that live in different places.
TEST_P(OracleWriterBaseNames, QualifiesAsStatementsWriteIt) {
    const TNameCase& C = GetParam();
    TRig<> Rig;
    Rig.Options->ReadScriptOptions()->SetForceLowercase(C.Lower);
    static_cast<TOraCompareOptions*>(Rig.Options->ReadCompareOptions())->SetIgnoreOwners(C.IgnoreOwners);
    TOracleTable* T = OraModel::AddTable(*Rig.Source, QString::fromUtf8(C.Owner), QString::fromUtf8(C.Object));
    auto W = Rig.For(T);
    W->FWithBrackets = C.Brackets;
    EXPECT_EQ(W->QualifiedName(T), QString::fromUtf8(C.Expected));
}

// The switches act on different halves of the name. Force lowercase turns "HR"."EMP" into
// "HR"."emp" and leaves the owner alone; a name that already carries its quotes, such as "Emp", is
// not wrapped a second time; an empty owner gives no prefix and no stray dot, just as ignoring
// owners does.
const TNameCase KNameCases[] = {
    {"brackets_on", "HR", "EMP", true, false, false, "\"HR\".\"EMP\""},
    {"brackets_off_owner_still_quoted", "HR", "EMP", false, false, false, "\"HR\".EMP"},
    {"quoted_name_not_quoted_again", "HR", "\"Emp\"", true, false, false, "\"HR\".\"Emp\""},
    {"force_lowercase_lowers_the_name_only", "HR", "EMP", true, true, false, "\"HR\".\"emp\""},
    {"ignore_owners_no_prefix", "HR", "EMP", true, false, true, "\"EMP\""},
    {"no_owner", "", "EMP", true, false, false, "\"EMP\""},
};

INSTANTIATE_TEST_SUITE_P(Rows, OracleWriterBaseNames, testing::ValuesIn(KNameCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Runs several statement kinds through one writer and searches the joined text for the quoted
// owner, so a statement that builds its name without the common qualifying step shows up here.
TEST(OracleWriterBase, IgnoreOwnersLeavesNoPrefixInAnyStatement) {
    TRig<> Rig(gsmDisplay);
    static_cast<TOraCompareOptions*>(Rig.Options->ReadCompareOptions())->SetIgnoreOwners(true);
    TOracleTable* T = OraModel::AddTable(*Rig.Source, QStringLiteral("HR"), QStringLiteral("EMP"));
    TOracleConstraint* Pk = OraModel::AddKey(T, QStringLiteral("EMP_PK"), ctPrimary, {QStringLiteral("ID")});
    auto W = Rig.For(T);
    QString Add;
    // The constraint text comes back through Add, while the later calls write into the writer's
    // sections. Both are joined below, as checking the sections alone would miss this statement.
    W->DescribeConstraint(Pk, T, false, Add);
    W->DescribeDrop(T);
    W->DescribeDropConstraint(Pk);
    OraModel::AddPermission(T->Permissions(), QStringLiteral("HR"), QStringLiteral("EMP"), QStringLiteral("SELECT"),
                            QStringLiteral("SCOTT"));
    W->DescribePermissions(T->Permissions());
    const QString All = Add + Sections(*W);
    EXPECT_FALSE(All.contains(QStringLiteral("\"HR\""))) << All.toStdString();
    // Guards against a false pass on empty output, and shows that a primary key is dropped by its
    // kind and not by the name EMP_PK.
    EXPECT_TRUE(All.contains(QStringLiteral("ALTER TABLE \"EMP\" DROP PRIMARY KEY;"))) << All.toStdString();
}

// With FTempTableName set, the name in each expected statement is the temporary one, but the owner
// HR still comes from the table.
TEST(OracleWriterBase, TheTemporaryNameStandsForTheTableInEveryStatement) {
    TRig<> Rig(gsmDisplay);
    TOracleTable* T = OraModel::AddTable(*Rig.Source, QStringLiteral("HR"), QStringLiteral("EMP"));
    TOracleConstraint* Uk = OraModel::AddKey(T, QStringLiteral("EMP_UK"), ctUnique, {QStringLiteral("CODE")});
    TOracleConstraint* TgtUk = OraModel::AddKey(T, QStringLiteral("EMP_UK"), ctUnique, {QStringLiteral("CODE")});
    // The source key is enabled and the target key is not, which is the one difference between
    // them, so the alteration has to be an ENABLE.
    TgtUk->Disabled = true;
    auto W = Rig.For(T);
    W->FTempTableName = QStringLiteral("zelvo_1_2");
    W->DescribeDrop(T);
    W->DescribeDropConstraint(Uk);
    W->CurrentSetMode = ttStd;
    QString Result;
    W->DescribeAlterConstraint(Uk, TgtUk, Result);
    // The order here is that of the sections, not of the calls: DescribeDrop ran before
    // DescribeDropConstraint, yet the constraint is dropped first, since it cannot be altered once
    // its table is gone.
    EXPECT_EQ(Sections(*W), QStringLiteral("ALTER TABLE \"HR\".\"zelvo_1_2\" DROP UNIQUE (CODE);\r\n"
                                           "DROP TABLE \"HR\".\"zelvo_1_2\";\r\n"
                                           "ALTER TABLE \"HR\".\"zelvo_1_2\" MODIFY CONSTRAINT EMP_UK ENABLE;\r\n"));
}

// ---- script frame

struct TFrameCase {
    const char* Name;
    bool Echo, Define, Blank;
    const char* Expected;
};

void PrintTo(const TFrameCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class OracleWriterBaseFrame : public testing::TestWithParam<TFrameCase> {};

// The frame depends on options alone, so the writer is made for a null object.
TEST_P(OracleWriterBaseFrame, StartLinesFollowTheScriptOptions) {
    const TFrameCase& C = GetParam();
    TRig<> Rig;
    TScriptOptions* S = Rig.Options->ReadScriptOptions();
    S->SetSetEchoOn(C.Echo);
    S->SetSetDefine(C.Define);
    S->SetSetBlankLines(C.Blank);
    EXPECT_EQ(Rig.For(nullptr)->DescribeScriptStartSettings(), QString::fromUtf8(C.Expected));
}

// ECHO and SQLBLANKLINES appear only when switched on, whereas DEFINE is stated in both
// directions: the row with all three off still gives SET DEFINE OFF. Lines are joined by CR LF
// with none after the last.
const TFrameCase KFrameCases[] = {
    {"all_on", true, true, true, "SET ECHO ON;\r\nSET DEFINE ON;\r\nSET SQLBLANKLINES ON;"},
    {"echo_only", true, false, false, "SET ECHO ON;\r\nSET DEFINE OFF;"},
    {"none", false, false, false, "SET DEFINE OFF;"},
    {"define_and_blank_lines", false, true, true, "SET DEFINE ON;\r\nSET SQLBLANKLINES ON;"},
};

INSTANTIATE_TEST_SUITE_P(Rows, OracleWriterBaseFrame, testing::ValuesIn(KFrameCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// With this other kind of script options the start text shrinks to the DEFINE line. Joining the
// three remaining results before comparing with an empty string proves that each of them is empty.
TEST(OracleWriterBase, OtherScriptOptionsOnlyTurnDefineOffAndTheEndIsOneRemLine) {
    TRig<> Rig(gsmScripter, otSSOraComp);
    auto W = Rig.For(nullptr);
    EXPECT_EQ(W->DescribeScriptStartSettings(), QStringLiteral("SET DEFINE OFF;"));
    EXPECT_EQ(W->DescribeScriptEndSettings(), QStringLiteral("\nREM Script complete\n"));
    EXPECT_EQ(W->DescribeStartTrans() + W->DescribeCommit() + W->DescribeTestError(true), QString());
}

TEST(OracleWriterBase, RemLinesOnlyWithShowPrint) {
    TRig<> Rig(gsmDisplay);
    TOracleTable* T = OraModel::AddTable(*Rig.Source, QStringLiteral("HR"), QStringLiteral("EMP"));
    auto Quiet = Rig.For(T);
    Quiet->DescribeDrop(T);
    EXPECT_EQ(Sections(*Quiet), QStringLiteral("DROP TABLE \"HR\".\"EMP\";\r\n"));
    auto Loud = Rig.For(T);
    Loud->ShowPrint = true;
    Loud->DescribeDrop(T);
    Loud->DoShowPrint(QStringLiteral("thing"), false);
    // AsAlter changes the verb of the message from Creating to Altering for the same arguments, so
    // it has to be set before the second call.
    Loud->AsAlter = true;
    Loud->DoShowPrint(QStringLiteral("thing"), false);
    EXPECT_EQ(Sections(*Loud), QStringLiteral("\r\nREM Dropping Table \"HR\".\"EMP\"\r\nDROP TABLE \"HR\".\"EMP\";\r\n"
                                              "\r\nREM Creating thing\r\n\r\nREM Altering thing\r\n"));
}

// ---- comments and grants

TEST(OracleWriterBase, CommentsDoubleTheirQuotesAndSkipIndexes) {
    // Object kinds are given in mixed case on purpose: "TABLE" and "column" must both be
    // recognized. The index comment must leave no trace, as Oracle has no COMMENT ON INDEX
    // statement.
    TRig<> Rig(gsmDisplay);
    TOracleTable* T = OraModel::AddTable(*Rig.Source, QStringLiteral("HR"), QStringLiteral("EMP"));
    OraModel::AddComment(T->Properties(), QStringLiteral("TABLE"), QStringLiteral("HR"), QStringLiteral("EMP"),
                         QString(), QStringLiteral("Staff's table"));
    OraModel::AddComment(T->Properties(), QStringLiteral("column"), QStringLiteral("HR"), QStringLiteral("EMP"),
                         QStringLiteral("SAL"), QStringLiteral("Pay"));
    OraModel::AddComment(T->Properties(), QStringLiteral("index"), QStringLiteral("HR"), QStringLiteral("EMP"),
                         QStringLiteral("EMP_IX"), QStringLiteral("never"));
    auto W = Rig.For(T);
    W->ShowHints = true;
    EXPECT_TRUE(W->DescribeExtProperties(T->Properties()));
    // Oracle has no statement that drops a comment, so removing the one on SAL is written as
    // setting it to an empty string.
    W->DescribeDropExtendedProperty(static_cast<TExtendedProperty*>(T->Properties()->Items(1)));
    EXPECT_EQ(Sections(*W), QStringLiteral("\r\n-- Comments\r\n\r\n"
                                           "COMMENT ON TABLE \"HR\".\"EMP\" IS 'Staff''s table';\r\n"
                                           "COMMENT ON COLUMN \"HR\".\"EMP\".\"SAL\" IS 'Pay';\r\n"
                                           "COMMENT ON COLUMN \"HR\".\"EMP\".\"SAL\" IS '';\r\n"));

    // The option is changed after the first writer has finished and a second one is made, so the
    // result shows the option at work on the same property list: a false answer and no text, not
    // even the heading.
    static_cast<TOraCompareOptions*>(Rig.Options->ReadCompareOptions())->SetIgnoreCommentProperties(true);
    auto Ignoring = Rig.For(T);
    EXPECT_FALSE(Ignoring->DescribeExtProperties(T->Properties()));
    EXPECT_TRUE(Sections(*Ignoring).isEmpty());
}

// The number passed last selects the form of the statement: 205 gives a plain GRANT, 204 adds WITH
// GRANT OPTION, and 206 gives no statement at all. A single warning is expected for the whole run.
TEST(OracleWriterBase, GrantsKeepTheGrantOptionRevokesNameNoColumnAndDenyIsSkipped) {
    TRig<> Rig(gsmDisplay);
    TOracleTable* T = OraModel::AddTable(*Rig.Source, QStringLiteral("HR"), QStringLiteral("EMP"));
    TBaseList* Perms = T->Permissions();
    const QString Hr = QStringLiteral("HR"), Emp = QStringLiteral("EMP"), Scott = QStringLiteral("SCOTT");
    OraModel::AddPermission(Perms, Hr, Emp, QStringLiteral("SELECT"), Scott, 205);
    OraModel::AddPermission(Perms, Hr, Emp, QStringLiteral("INSERT"), Scott, 204);
    OraModel::AddPermission(Perms, Hr, Emp, QStringLiteral("DELETE"), Scott, 206);
    TOraclePermission* Col = OraModel::AddPermission(Perms, Hr, Emp, QStringLiteral("UPDATE"), Scott, 205);
    // The column shows up in the GRANT as UPDATE ("SAL") but not in the REVOKE, because Oracle
    // revokes UPDATE for the whole table and not by column.
    Col->Column = QStringLiteral("SAL");
    TAlertList Alerts;
    auto W = Rig.For(T);
    W->UseAlertList(&Alerts);
    W->DescribePermissions(Perms);
    W->DescribeDropPermission(Col);
    EXPECT_EQ(Sections(*W), QStringLiteral("\r\n-- Permissions\r\n\r\n"
                                           "GRANT SELECT ON \"HR\".\"EMP\" TO \"SCOTT\";\r\n"
                                           "GRANT INSERT ON \"HR\".\"EMP\" TO \"SCOTT\" WITH GRANT OPTION;\r\n"
                                           "GRANT UPDATE (\"SAL\") ON \"HR\".\"EMP\" TO \"SCOTT\";\r\n"
                                           "\r\n-- Revoke Permissions\n"
                                           "REVOKE UPDATE ON \"HR\".\"EMP\" FROM \"SCOTT\" CASCADE CONSTRAINTS;\r\n"));
    // ASSERT and not EXPECT, since the next line reads item 0 and needs the list to hold it.
    ASSERT_EQ(Alerts.Count(), 1);
    EXPECT_EQ(Alerts.AlertItem(0)->AlertType, esWarning);
}

// ---- tablespaces, temporary names, alters

struct TSpaceCase {
    const char* Name;
    TGenScriptMode Mode;
    const char* Owner;
    bool TargetHasSpace;
    const char* Expected;
};

void PrintTo(const TSpaceCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class OracleWriterBaseTablespace : public testing::TestWithParam<TSpaceCase> {};

// Each user has a different default tablespace, so HR_DATA in the result proves that the lookup
// went by owner and did not just take the first or last user.
TEST_P(OracleWriterBaseTablespace, MissingTablespaceFallsBackToTheUsersDefault) {
    const TSpaceCase& C = GetParam();
    TRig<> Rig(C.Mode);
    OraModel::AddUser(*Rig.Target, QStringLiteral("HR"), QStringLiteral("HR_DATA"));
    OraModel::AddUser(*Rig.Target, QStringLiteral("SCOTT"), QStringLiteral("SCOTT_DATA"));
    OraModel::AddTablespace(*Rig.Target, QStringLiteral("OTHER"));
    if (C.TargetHasSpace) OraModel::AddTablespace(*Rig.Target, QStringLiteral("APP_DATA"));
    EXPECT_EQ(Rig.For(nullptr)->DefaultScriptTablespace(QString::fromUtf8(C.Owner), QStringLiteral("APP_DATA")),
              QString::fromUtf8(C.Expected));
}

// The fallback needs three things together: a mode other than display in these rows, a tablespace
// absent from the target, and an owner known there. If one is lacking, the requested APP_DATA
// comes back unchanged, even though the target does not have it.
const TSpaceCase KSpaceCases[] = {
    {"missing_in_target", gsmScripter, "HR", false, "HR_DATA"},
    {"present_in_target", gsmScripter, "HR", true, "APP_DATA"},
    {"no_such_user", gsmScripter, "NOBODY", false, "APP_DATA"},
    {"no_owner", gsmScripter, "", false, "APP_DATA"},
    {"display_mode_keeps_it", gsmDisplay, "HR", false, "APP_DATA"},
};

INSTANTIATE_TEST_SUITE_P(Rows, OracleWriterBaseTablespace, testing::ValuesIn(KSpaceCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(OracleWriterBase, RecreateNameIsQuotedHashedAndShort) {
    TScriptEnvironmentScope Scope(Pinned());
    TRig<> Rig;
    const QString Long(30, u'A');
    const QString Name = Rig.For(nullptr)->GenRecreateTableName(Long);
    EXPECT_EQ(Name, QStringLiteral("\"zelvo_%1_42\"").arg(NameDigest(Long)));
    // The two quotes do not count towards Oracle's classic limit of 30 characters. "zelvo_" takes
    // 6 and "_42" takes 3, which leaves at most 21 for the digest.
    EXPECT_LE(Name.size() - 2, 30);
    // names that share all but their last character, whose older hash was one, are told apart
    EXPECT_NE(Rig.For(nullptr)->GenRecreateTableName(QStringLiteral("LOG1")),
              Rig.For(nullptr)->GenRecreateTableName(QStringLiteral("LOG2")));
    EXPECT_NE(TOracleScript::RebuildAsideName(QStringLiteral("ORDERS_2023")),
              TOracleScript::RebuildAsideName(QStringLiteral("ORDERS_2024")));
    EXPECT_LE(TOracleScript::RebuildAsideName(Long).size() - 2, 30);
}

// Covers the two refusals first, a null object and a table, which has no definition text to
// rewrite, and then the two endings of a rewritten definition.
TEST(OracleWriterBase, DescribeAlterWantsADefinitionAndKeepsCreateOrReplace) {
    TRig<> Rig(gsmScripter);
    auto W = Rig.For(nullptr);
    try {
        W->DescribeAlter(nullptr, 0);
        // Reached only if nothing was thrown; without it a call that silently succeeds would pass
        // the test.
        ADD_FAILURE() << "no raise";
    } catch (const EScriptError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("cannot have a nil object for describe alter"));
    }
    TOracleTable* T = OraModel::AddTable(*Rig.Source, QStringLiteral("HR"), QStringLiteral("EMP"));
    try {
        W->DescribeAlter(T, 0);
        ADD_FAILURE() << "no raise";
    } catch (const EScriptError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Basic Describe Alter must use a definition type object"));
    }
    auto* V = OraModel::AddObject<TOracleView>(Rig.Source->Views(), QStringLiteral("HR"), QStringLiteral("V"));
    V->Definition = QStringLiteral("create view \"HR\".\"V\" as\nselect 1 x from dual");
    EXPECT_TRUE(W->DescribeAlter(V, 0));
    // A view ends with a semicolon on the same line. The procedure below contains semicolons of
    // its own, so it is closed by a slash on a separate line, which is what makes SQL*Plus run the
    // block.
    EXPECT_EQ(Sections(*W), QStringLiteral("CREATE OR REPLACE view \"HR\".\"V\" as\nselect 1 x from dual;\r\n"));
    auto* P = OraModel::AddObject<TOracleStoredProcedure>(Rig.Source->Procedures(), QStringLiteral("HR"),
                                                          QStringLiteral("P"));
    P->Definition = QStringLiteral("CREATE PROCEDURE p IS\nBEGIN\n  NULL;\nEND;");
    auto Block = Rig.For(nullptr);
    EXPECT_TRUE(Block->DescribeAlter(P, 0));
    EXPECT_EQ(Sections(*Block), QStringLiteral("CREATE OR REPLACE PROCEDURE p IS\nBEGIN\n  NULL;\nEND;\r\n/\r\n\r\n"));
}

} // namespace
