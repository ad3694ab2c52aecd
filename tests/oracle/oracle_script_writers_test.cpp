/*
 * Checks the Oracle writers that serve one kind of object each, from procedures and views to
 * users, links and roles. TKindModel builds one sample per kind, and WriteKinds passes each
 * through its writer, gathering answers, statements, alerts and dependent steps into one text that
 * is compared with a golden file per script mode. Separate tests cover refusals, special owners
 * and ignored kinds, which the golden text does not single out. Others check that object classes
 * lead to registered writers and that a view loaded from replayed rows is written like one built
 * by hand. The placeholder password is shared by the whole process, so it is set before a model is
 * built and put back afterwards.
 */
#include "compare/script_steps.h"
#include "core/base/model_types.h"
#include "core/model/alert_list.h"
#include "core/options/compare_options.h"
#include "core/options/script_options.h"
#include "oracle/oracle_script_registration.h"
#include "oracle/oracle_script_writers.h"
#include "schema/oracle/oracle_registration.h"
#include "tests/oracle/oracle_scene.h"
#include "tests/oracle/oracle_script_rig.h"
#include "tests/support/golden.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace OraRig;

// The objects of every kind the per-kind writers serve, in one source schema.
struct TKindModel {
    // Holds both schemas and the options. Apart from Collection, the pointers below refer to
    // objects added to lists of these schemas, so none of them may be used after the rig is gone.
    TRig<> Rig;
    TOracleStoredProcedure* Procedure;
    TOracleUserFunction* Function;
    TOracleView* View;
    TOracleTrigger* Trigger;
    TOraclePackage* Package;
    TOraclePackageBody* Body;
    TOracleUDT* Type;
    TOracleMaterializedView* MView;
    // The only object placed in the target schema; it is the other side of the materialized view's
    // alteration.
    TOracleMaterializedView* TargetMView;
    TOracleSequence* Sequence;
    TOracleSequence* Bounded;
    TOracleSynonym* Synonym;
    TOracleSynonym* Orphan;
    std::vector<TOracleUser*> Users;
    TOracleDBLink* Link;
    TOracleDBLink* HostlessLink;
    TOraDBSchema* Schema;
    TOraXMLSchemaCollection* Collection;
    TOracleCatalog* Catalog;

    // Mode is handed to the rig, but WriteKinds also sets it on each writer it makes, so both must
    // be given the same value.
    explicit TKindModel(TGenScriptMode Mode) : Rig(Mode) {
        TOracleSchema& S = *Rig.Source;
        const QString Hr = QStringLiteral("HR");
        Procedure = OraModel::AddObject<TOracleStoredProcedure>(S.Procedures(), Hr, QStringLiteral("RAISE_SAL"));
        // The stored text starts at PROCEDURE with no CREATE in front, so the writer has to supply
        // the head of the statement itself.
        Procedure->Definition = QStringLiteral("PROCEDURE raise_sal (p_id IN NUMBER) IS\nBEGIN\n  UPDATE emp SET sal = "
                                               "sal * 1.1 WHERE id = p_id;\nEND;");
        Function = OraModel::AddObject<TOracleUserFunction>(S.Functions(), Hr, QStringLiteral("NET_PAY"));
        Function->Definition = QStringLiteral("FUNCTION net_pay RETURN NUMBER IS\nBEGIN\n  RETURN 1;\nEND;");
        // A mapped text only a script writes.
        Function->WriteMappedDef(QStringLiteral("FUNCTION net_pay RETURN NUMBER IS\nBEGIN\n  RETURN 2;\nEND;"));

        View = OraModel::AddObject<TOracleView>(S.Views(), Hr, QStringLiteral("EMP_V"));
        View->Definition = QStringLiteral("select id, name from emp");
        OraModel::NewItem<TOracleColumn>(View->Columns())->ColName = QStringLiteral("ID");
        OraModel::NewItem<TOracleColumn>(View->Columns())->ColName = QStringLiteral("NAME");
        // The index on the view is there for the sake of the step list: WriteKinds has a wording
        // of its own for a step that creates a view index.
        View->Indexes()->Add(OraModel::NewIndex(View, QStringLiteral("EMP_V_IX"), itIndex, {QStringLiteral("ID")}));
        OraModel::AddComment(View->Properties(), QStringLiteral("view"), Hr, QStringLiteral("EMP_V"), QString(),
                             QStringLiteral("Staff's view"));
        OraModel::AddPermission(View->Permissions(), Hr, QStringLiteral("EMP_V"), QStringLiteral("SELECT"),
                                QStringLiteral("SCOTT"));

        TOracleTable* Emp = OraModel::AddTable(S, Hr, QStringLiteral("EMP"));
        Trigger = OraModel::AddObject<TOracleTrigger>(Emp->Triggers(), Hr, QStringLiteral("EMP_TRG"));
        Trigger->OwnerName = QStringLiteral("EMP");
        // A disabled trigger needs more than its definition in the script, because Oracle creates
        // a trigger enabled unless told otherwise.
        Trigger->Enabled = false;
        Trigger->Definition = QStringLiteral("TRIGGER emp_trg BEFORE INSERT ON emp FOR EACH ROW\nBEGIN\n  :new.id := "
                                             "1;\nEND;");
        Package = OraModel::AddObject<TOraclePackage>(S.Packages(), Hr, QStringLiteral("EMP_PKG"));
        Package->Definition = QStringLiteral("PACKAGE emp_pkg AS\n  PROCEDURE hire;\nEND emp_pkg;");
        Body = OraModel::AddObject<TOraclePackageBody>(S.PackageBodies(), Hr, QStringLiteral("EMP_PKG"));
        Body->Definition = QStringLiteral("PACKAGE BODY emp_pkg AS\n  PROCEDURE hire IS BEGIN NULL; END;\nEND "
                                          "emp_pkg;");
        Type = OraModel::AddObject<TOracleUDT>(S.UDTs(), Hr, QStringLiteral("ADDR_T"));
        Type->Definition = QStringLiteral("TYPE addr_t AS OBJECT (street VARCHAR2(40), MEMBER FUNCTION show RETURN "
                                          "VARCHAR2);");
        // The body is kept apart from the type's definition, as Oracle creates the two with
        // separate statements.
        Type->TypeBody = QStringLiteral("TYPE BODY addr_t AS\n  MEMBER FUNCTION show RETURN VARCHAR2 IS BEGIN RETURN "
                                        "street; END;\nEND;");

        MView = OraModel::AddObject<TOracleMaterializedView>(S.MaterializedViews(), Hr, QStringLiteral("EMP_MV"));
        MView->Definition = QStringLiteral("select id from emp");
        MView->BuildMode = bmPrebuilt;
        MView->Updatable = true;
        MView->RefreshMethod = rmForce;
        MView->RefreshMode = rmCommit;
        TargetMView =
            OraModel::AddObject<TOracleMaterializedView>(Rig.Target->MaterializedViews(), Hr, QStringLiteral("EMP_MV"));
        // The refresh method equals the source's, while the mode (demand against commit) and query
        // rewrite differ, so the alteration has both equal and unequal settings to deal with.
        TargetMView->RefreshMethod = rmForce;
        TargetMView->RefreshMode = rmDemand;
        TargetMView->RewriteEnabled = true;

        Sequence = OraModel::AddObject<TOracleSequence>(S.Sequences(), Hr, QStringLiteral("EMP_SEQ"));
        Sequence->IncValue = QStringLiteral("1");
        Sequence->LastNumber = QStringLiteral("100");
        // "NA" fills both bounds and the cache is "0", the opposite of ORDER_SEQ below, which has
        // real bounds, a cache of 20 and both flags on. Together they exercise the two forms of
        // each sequence clause.
        Sequence->MinValue = Sequence->MaxValue = QStringLiteral("NA");
        Sequence->Cache = QStringLiteral("0");
        Bounded = OraModel::AddObject<TOracleSequence>(S.Sequences(), Hr, QStringLiteral("ORDER_SEQ"));
        Bounded->IncValue = QStringLiteral("5");
        Bounded->LastNumber = QStringLiteral("1");
        Bounded->MinValue = QStringLiteral("1");
        Bounded->MaxValue = QStringLiteral("999999");
        Bounded->Cache = QStringLiteral("20");
        Bounded->Cycle = Bounded->Order = true;

        Synonym = OraModel::AddObject<TOracleSynonym>(S.Synonyms(), Hr, QStringLiteral("STAFF"));
        Synonym->Reference = QStringLiteral("\"HR\".\"EMP\"");
        // Left without a Reference on purpose, to show what the writer answers when there is
        // nothing for the synonym to point to.
        Orphan = OraModel::AddObject<TOracleSynonym>(S.Synonyms(), Hr, QStringLiteral("GONE"));

        // One user for each way of being identified: outside the database, globally, by the
        // placeholder and by a stored hash. The null entry stands for the placeholder, which is
        // only known at run time.
        const std::pair<const char*, const char*> Kinds[] = {
            {"APP_EXT", "EXTERNAL"}, {"APP_GLOBAL", "GLOBAL"}, {"APP_NEW", nullptr}, {"APP_HASH", "4F2A9C01B7E3D588"}};
        for (const auto& [Name, Password] : Kinds) {
            TOracleUser* U = OraModel::AddUser(S, QString::fromUtf8(Name), QStringLiteral("USERS"));
            U->TempSchema = QStringLiteral("TEMP");
            // The placeholder is copied when the model is built, so a later
            // SetOraclePlaceholderPassword would leave this user with the old text.
            U->Password = Password ? QString::fromUtf8(Password) : OraclePlaceholderPassword();
            // The apostrophe in the external name, like those in the link's host and the schema
            // document below, tests quoting inside an SQL literal.
            if (U->Password == u"GLOBAL") U->ExternalName = QStringLiteral("CN=app, O=Jack's");
            Users.push_back(U);
        }
        Link = OraModel::AddObject<TOracleDBLink>(S.DBLinks(), Hr, QStringLiteral("REMOTE"));
        Link->Host = QStringLiteral("(DESCRIPTION=(ADDRESS=(HOST=db'1)))");
        HostlessLink = OraModel::AddObject<TOracleDBLink>(S.DBLinks(), Hr, QStringLiteral("LOCAL_LINK"));
        Schema = OraModel::NewItem<TOraDBSchema>(S.Schemas());
        Schema->SchemaName = QStringLiteral("APP");
        // Unlike the other samples this one is added to no list of the schema, so the destructor
        // has to delete it.
        Collection = new TOraXMLSchemaCollection;
        Collection->WriteOwner(Hr);
        Collection->WriteName(QStringLiteral("ORDERS_XSD"));
        Collection->Content = QStringLiteral("<schema a='1'/>");
        Catalog = OraModel::AddTablespace(S, QStringLiteral("USERS"));
    }
    ~TKindModel() { delete Collection; }
};

// Each writer of the model in turn, under a heading with its answer; code kinds also show their mapped text.
QString WriteKinds(TKindModel& M, TGenScriptMode Mode, TAlertList& Alerts, TBaseList& Steps) {
    QString Text;
    // Makes a fresh writer per object and sets it up fully before Call runs. The heading is added
    // after the call because it carries the result, as in "-- ==== view (true)", and the sections
    // follow it, so even a writer that refuses its object leaves a line in the golden text.
    auto run = [&](const QString& Heading, TBasicObject* Object, auto MakeWriter, const auto& Call) {
        auto W = MakeWriter(Object);
        W->WriteOptions(M.Rig.Options.get());
        W->GenScriptMode = Mode;
        // Compare mode runs with neither hints nor REM lines, so its golden text shows the
        // statements without such decoration.
        W->ShowHints = Mode != gsmCompare;
        W->ShowPrint = Mode != gsmCompare;
        // The alert list and the step list are shared by all the writers of one pass, which is why
        // the caller can count warnings over every kind together.
        W->UseAlertList(&Alerts);
        W->WriteDependentList(&Steps);
        const bool Result = Call(*W);
        Text += QStringLiteral("-- ==== %1 (%2)\r\n")
                    .arg(Heading, Result ? QStringLiteral("true") : QStringLiteral("false"));
        Text += Sections(*W);
        // Only compare mode shows the mapped text, and only for objects that are definitions and
        // have one; a sequence or a user fails the cast and adds nothing.
        if (auto* Def = dynamic_cast<TBaseDefinition*>(Object);
            Def && Mode == gsmCompare && !Def->MappedDef().isEmpty())
            Text += QStringLiteral("-- mapped: ") + Def->MappedDef() + QStringLiteral("\r\n");
    };
    // The null pointer serves only to carry the writer's type into the lambda, where
    // remove_pointer_t recovers it; it is never dereferenced. The result is a factory that binds
    // the new writer to the model's source and target schemas.
    auto make = [&M](auto* Tag) {
        using W = std::remove_pointer_t<decltype(Tag)>;
        return
            [&M](TBasicObject* Object) { return std::make_unique<W>(M.Rig.Source.get(), M.Rig.Target.get(), Object); };
    };
    auto describe = [](TOracleScript& W) { return W.Describe(); };
    run(QStringLiteral("procedure"), M.Procedure, make((TOracleSPScript*)nullptr), describe);
    run(QStringLiteral("function"), M.Function, make((TOracleFuncScript*)nullptr), describe);
    run(QStringLiteral("view"), M.View, make((TOracleViewScript*)nullptr), describe);
    run(QStringLiteral("trigger"), M.Trigger, make((TOracleTriggerScript*)nullptr), describe);
    run(QStringLiteral("package"), M.Package, make((TOraclePackageScript*)nullptr), describe);
    run(QStringLiteral("package body"), M.Body, make((TOraclePackageBodyScript*)nullptr), describe);
    run(QStringLiteral("type"), M.Type, make((TOracleUDTScript*)nullptr), describe);
    // The type's body has its own mapped text, which the generic step in run does not show, so it
    // is added here. This must come after the type's writer has run.
    if (Mode == gsmCompare)
        Text += QStringLiteral("-- mapped body: ") + M.Type->MappedTypeBody + QStringLiteral("\r\n");
    run(QStringLiteral("materialized view"), M.MView, make((TOracleMaterialViewScript*)nullptr), describe);
    // The same object and writer class as the line before, but called for an alteration towards
    // the target. The static_cast holds because make has just created exactly that class.
    run(QStringLiteral("materialized view alter"), M.MView, make((TOracleMaterialViewScript*)nullptr),
        [&M](TOracleScript& W) { return static_cast<TOracleMaterialViewScript&>(W).DescribeAlter(M.TargetMView); });
    run(QStringLiteral("sequence"), M.Sequence, make((TOracleSequenceScript*)nullptr), describe);
    run(QStringLiteral("bounded sequence"), M.Bounded, make((TOracleSequenceScript*)nullptr), describe);
    run(QStringLiteral("synonym"), M.Synonym, make((TOracleSynonymScript*)nullptr), describe);
    run(QStringLiteral("synonym without reference"), M.Orphan, make((TOracleSynonymScript*)nullptr), describe);
    for (TOracleUser* U : M.Users)
        run(QStringLiteral("user ") + U->ReadName(), U, make((TOracleUserScript*)nullptr), describe);
    run(QStringLiteral("link"), M.Link, make((TOracleDBLinkScript*)nullptr), describe);
    run(QStringLiteral("link without host"), M.HostlessLink, make((TOracleDBLinkScript*)nullptr), describe);
    run(QStringLiteral("schema"), M.Schema, make((TOraDBSchemaScript*)nullptr), describe);
    run(QStringLiteral("xml schema collection"), M.Collection, make((TOracleXMLSchemaCollectionScript*)nullptr),
        describe);
    run(QStringLiteral("catalog"), M.Catalog, make((TOracleCatalogScript*)nullptr), describe);
    // Comes last because every writer above may add steps to the shared list. Items of another
    // class are passed over, and a step without a source object is shown with an empty name.
    for (TPersistent* Item : Steps)
        if (auto* Step = dynamic_cast<TDependItem*>(Item))
            Text += QStringLiteral("-- step %1: %2\r\n")
                        .arg(Step->CreateAction == tdCreateViewIndex ? QStringLiteral("create view index")
                                                                     : DescriptionToText(Step->CreateAction),
                             Step->SrcDepend ? Step->SrcDepend->DisplayName() : QString());
    return Text;
}

struct TModeRow {
    TGenScriptMode Mode;
    // Serves as the test name and also as part of the golden file's name, so "Compare" leads to
    // kinds_Compare.sql; renaming a row means renaming its file.
    const char* Name;
};

void PrintTo(const TModeRow& R, std::ostream* Os) {
    *Os << R.Name;
}

class OracleWriterKinds : public testing::TestWithParam<TModeRow> {};

// Changes in any writer's wording show up here as a difference from the golden text of the mode
// concerned.
TEST_P(OracleWriterKinds, EveryKindMatchesItsGolden) {
    const QString Was = OraclePlaceholderPassword();
    // Must come before the model is built, since the model copies the placeholder into one of its
    // users. A fixed value also keeps the golden text the same whatever was set before.
    SetOraclePlaceholderPassword(QStringLiteral("Change_Me_1"));
    {
        TKindModel M(GetParam().Mode);
        TAlertList Alerts;
        TBaseList Steps(QStringLiteral("Steps"), TDependItem::StaticClass());
        const QString Text = WriteKinds(M, GetParam().Mode, Alerts, Steps);
        EXPECT_GOLDEN(QStringLiteral("oracle/script"), QStringLiteral("kinds_%1.sql").arg(GetParam().Name), Text);
        // The placeholder user asks for a password to be set, once.
        int Warnings = 0;
        for (int I = 0; I < Alerts.Count(); ++I)
            if (Alerts.AlertItem(I)->AlertType == esWarning) ++Warnings;
        EXPECT_EQ(Warnings, 1);
    }
    // Reached after failed EXPECT checks too. An ASSERT in the block above would return early and
    // leave the changed placeholder to later tests in the same process.
    SetOraclePlaceholderPassword(Was);
}

INSTANTIATE_TEST_SUITE_P(Modes, OracleWriterKinds,
                         testing::Values(TModeRow{gsmCompare, "Compare"}, TModeRow{gsmDisplay, "Display"},
                                         TModeRow{gsmScripter, "Scripter"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Goes through one refusal or special case per kind on a shared model. Option changes stay in
// force to the end of the test, so their place in the order matters.
TEST(OracleWriterKindsEdges, WrongObjectsAndIgnoredUsersWriteNothing) {
    TKindModel M(gsmDisplay);
    // A view is given to the procedure writer, which must answer false and write nothing instead
    // of treating it as a procedure.
    TOracleSPScript Sp(M.Rig.Source.get(), nullptr, M.View);
    EXPECT_FALSE(Sp.Describe());
    EXPECT_TRUE(Sections(Sp).isEmpty());
    TOracleTriggerScript Trg(M.Rig.Source.get(), nullptr, M.Trigger);
    Trg.WriteOptions(M.Rig.Options.get());
    EXPECT_TRUE(Trg.DescribeDrop(M.Trigger));
    EXPECT_EQ(Sections(Trg), QStringLiteral("DROP TRIGGER \"HR\".\"EMP_TRG\";\r\n"));
    // With false as the first argument the trigger is switched on, although the model has it
    // disabled. The text read afterwards holds this statement alone, without the earlier DROP.
    EXPECT_TRUE(Trg.DescribeDoDisable(false, true));
    EXPECT_EQ(Sections(Trg), QStringLiteral("ALTER TRIGGER \"HR\".\"EMP_TRG\" ENABLE;\r\n"));
    // Set only now, as nothing after the next writer deals with users.
    static_cast<TOraCompareOptions*>(M.Rig.Options->ReadCompareOptions())->SetIgnoreUsers(true);
    TOracleUserScript User(M.Rig.Source.get(), nullptr, M.Users.front());
    User.WriteOptions(M.Rig.Options.get());
    EXPECT_FALSE(User.Describe());
    EXPECT_TRUE(Sections(User).isEmpty());
    // Made with no schemas and no object, so the answer has to be a fixed text that needs neither.
    TOracleXMLSchemaCollectionScript Xml;
    EXPECT_EQ(Xml.Describe_AlterAuth(), QStringLiteral("Not defined"));
    // The owner PUBLIC turns into a keyword of the statement: the result is PUBLIC SYNONYM "STAFF"
    // and not "PUBLIC"."STAFF". Both the creation and the drop have to follow this.
    auto* Public = OraModel::AddObject<TOracleSynonym>(M.Rig.Source->Synonyms(), QStringLiteral("PUBLIC"),
                                                       QStringLiteral("STAFF"));
    Public->Reference = QStringLiteral("\"HR\".\"EMP\"");
    Public->ObjectType = otSynonym;
    TOracleSynonymScript Syn(M.Rig.Source.get(), nullptr, Public);
    Syn.WriteOptions(M.Rig.Options.get());
    Syn.ShowHints = false;
    EXPECT_TRUE(Syn.Describe());
    Syn.DescribeDrop(Public);
    EXPECT_EQ(Sections(Syn), QStringLiteral("CREATE OR REPLACE PUBLIC SYNONYM \"STAFF\" FOR \"HR\".\"EMP\";\r\n"
                                            "DROP PUBLIC SYNONYM \"STAFF\";\r\n"));
    M.Link->ObjectType = otDBLink;
    TOracleDBLinkScript Link(M.Rig.Source.get(), nullptr, M.Link);
    Link.WriteOptions(M.Rig.Options.get());
    Link.DescribeDrop(M.Link);
    // The owner HR is absent, because Oracle's DROP DATABASE LINK does not accept a schema in
    // front of the name.
    EXPECT_EQ(Sections(Link), QStringLiteral("DROP DATABASE LINK \"REMOTE\";\r\n"));
    TOracleUDTScript Type(M.Rig.Source.get(), nullptr, M.Type);
    Type.WriteOptions(M.Rig.Options.get());
    M.Type->ObjectType = otUDT;
    Type.ShowPrint = true;
    EXPECT_TRUE(Type.DescribeDrop(M.Type));
    // A null object gives false and leaves no text: the sections below still hold just the one
    // drop and its REM line.
    EXPECT_FALSE(Type.DescribeDrop(nullptr));
    EXPECT_EQ(Sections(Type), QStringLiteral("\r\nREM Dropping Type (User Defined) \"HR\".\"ADDR_T\"\r\n"
                                             "DROP TYPE \"HR\".\"ADDR_T\";\r\n"));
}

TEST(OracleWriterKindsEdges, NoBlankLineFollowsTheHeadAndHeadersNeedTheAdditionalObjects) {
    TKindModel M(gsmDisplay);
    M.Rig.Options->ReadCompareOptions()->SetIgnoreCRLF(false);
    // Starts with a CR LF and a further LF. The expected text has a single space between CREATE OR
    // REPLACE and PROCEDURE, so all the leading breaks must be gone even though IgnoreCRLF is off.
    M.Procedure->Definition = QStringLiteral("\r\n\nPROCEDURE p IS BEGIN NULL; END;");
    TOracleSPScript W(M.Rig.Source.get(), nullptr, M.Procedure);
    W.WriteOptions(M.Rig.Options.get());
    W.GenScriptMode = gsmDisplay;
    W.ShowHints = true;
    // ShowHints is on, yet no heading comment is expected: with the additional objects switched
    // off the statement stands alone.
    W.FIncludeAddionalObjects = false;
    EXPECT_TRUE(W.Describe());
    EXPECT_EQ(Sections(W), QStringLiteral("CREATE OR REPLACE PROCEDURE p IS BEGIN NULL; END;\r\n/\r\n\r\n"));
}

// A role as the dictionary describes it: open, identified outside the database, or by a password it keeps only as a
// hash, which gives the placeholder and a warning.
TEST(OracleWriterKindsEdges, RoleIsCreatedAsItIsIdentified) {
    // The template argument chooses the writer class that For returns, so the loop gets role
    // writers without naming the class again.
    TRig<TOracleRoleScript> Rig;
    struct TCase {
        const char* Password;
        // Null means that the expected text contains the placeholder and has to be put together at
        // run time, as it can change within the process.
        const char* Text;
        bool Warned;
    };
    const TCase Cases[] = {
        {"", "CREATE ROLE \"APP_ROLE\";\r\n", false},
        {"EXTERNAL", "CREATE ROLE \"APP_ROLE\" IDENTIFIED EXTERNALLY;\r\n", false},
        {"GLOBAL", "CREATE ROLE \"APP_ROLE\" IDENTIFIED GLOBALLY;\r\n", false},
        {"4F1A2B3C4D5E6F70", nullptr, true},
    };
    for (const TCase& C : Cases) {
        // Role, alerts and writer are new in each round, so a warning from one case cannot be
        // counted in another.
        TOracleRole Role;
        Role.WriteName(QStringLiteral("APP_ROLE"));
        Role.Password = QString::fromUtf8(C.Password);
        TAlertList Alerts;
        auto W = Rig.For(&Role);
        W->UseAlertList(&Alerts);
        W->ShowHints = false;
        ASSERT_TRUE(W->Describe()) << C.Password;
        const QString Want =
            C.Text
                ? QString::fromUtf8(C.Text)
                : QStringLiteral("CREATE ROLE \"APP_ROLE\" IDENTIFIED BY \"%1\";\r\n").arg(OraclePlaceholderPassword());
        EXPECT_EQ(Sections(*W), Want) << C.Password;
        // The stored hash is no usable password and must not reach the script, not even in part.
        EXPECT_FALSE(Sections(*W).contains(QStringLiteral("4F1A2B3C")));
        EXPECT_EQ(Alerts.Count(), C.Warned ? 1 : 0) << C.Password;
    }
    // ignored roles write nothing
    static_cast<TOraCompareOptions*>(Rig.Options->ReadCompareOptions())->SetIgnoreRoles(true);
    TOracleRole Role;
    Role.WriteName(QStringLiteral("APP_ROLE"));
    TOracleRoleScript W(Rig.Source.get(), nullptr, &Role);
    W.WriteOptions(Rig.Options.get());
    EXPECT_FALSE(W.Describe());
}

// ---- registration

TEST(OracleWriterKindsRegistration, ClassesRegisterInOrderAndEveryScriptClassResolves) {
    RegisterOracleLibrary();
    QStringList Names;
    for (TClassRef C : OracleScriptClasses())
        Names << C->ClassName();
    EXPECT_EQ(Names, (QStringList{"TOracleScript", "TOracleTableScript", "TOracleViewScript",
                                  "TOracleMaterialViewScript", "TOracleUDTScript", "TOracleSPScript",
                                  "TOracleFuncScript", "TOracleTriggerScript", "TOracleSequenceScript",
                                  "TOraclePackageScript", "TOraclePackageBodyScript", "TOraDBSchemaScript",
                                  "TOracleUserScript", "TOracleDBLinkScript", "TOracleXMLSchemaCollectionScript",
                                  "TOracleCatalogScript", "TOracleSynonymScript", "TOracleRoleScript"}));
    RegisterOracleClasses();
    // These objects belong to no model and are deleted in the loop. The check there is an EXPECT,
    // so a failing class does not stop the rest from being tested and freed.
    const TBaseObject* Objects[] = {new TOracleTable,           new TOracleView,         new TOracleMaterializedView,
                                    new TOracleStoredProcedure, new TOracleUserFunction, new TOracleTrigger,
                                    new TOraclePackage,         new TOraclePackageBody,  new TOracleUDT,
                                    new TOracleSequence,        new TOracleSynonym,      new TOraXMLSchemaCollection,
                                    new TOracleDBLink,          new TOraDBSchema,        new TOracleUser,
                                    new TOracleCatalog};
    for (const TBaseObject* O : Objects) {
        // The object gives its writer's class as a name, and FindClass turns that into a class. An
        // unknown name gives a null result, which the check tests before asking about inheritance.
        TClassRef Writer = FindClass(O->ScriptClass());
        EXPECT_TRUE(Writer && Writer->InheritsFrom(TOracleScript::StaticClass())) << O->ScriptClass().toStdString();
        delete O;
    }
}

} // namespace

// ---- loaded models

TEST(OracleWriterKindsLoaded, AViewLoadedFromReplayedRowsWritesAsItsTwinBuiltInCode) {
    TOracleScene Scene;
    Scene.UseFull();
    // Stops the test at once with the loader's own message, since the rest needs the loaded
    // schema.
    ASSERT_TRUE(Scene.Load->LoadSchema()) << Scene.Load->ErrorMsg().toStdString();
    auto* Loaded = dynamic_cast<TOracleSchema*>(Scene.Load->Schema());
    ASSERT_TRUE(Loaded);
    TOracleView* View = nullptr;
    // Looks the view up by name alone; if nothing matches, View stays null and the ASSERT below
    // ends the test.
    for (TPersistent* Item : *Loaded->Views())
        if (auto* V = dynamic_cast<TOracleView*>(Item); V && V->ReadName() == u"EMP_V") View = V;
    ASSERT_TRUE(View);

    TRig<> Rig(gsmDisplay);
    // Owner, name, columns and comment repeat what the replayed rows should yield, so a property
    // lost or altered in loading makes the two scripts differ.
    auto* Twin =
        OraModel::AddObject<TOracleView>(Rig.Source->Views(), QStringLiteral("SCOTT"), QStringLiteral("EMP_V"));
    Twin->Definition = QStringLiteral("select empno, ename from emp");
    OraModel::NewItem<TOracleColumn>(Twin->Columns())->ColName = QStringLiteral("EMPNO");
    OraModel::NewItem<TOracleColumn>(Twin->Columns())->ColName = QStringLiteral("ENAME");
    OraModel::AddComment(Twin->Properties(), QStringLiteral("view"), QStringLiteral("SCOTT"), QStringLiteral("EMP_V"),
                         QString(), QStringLiteral("Employee names"));

    // Both views are written with the same options and settings, so any difference in the text
    // must come from the models. There is no target schema, as display mode describes one side
    // only.
    auto write = [&Rig](TSchema* Schema, TBasicObject* Object) {
        TOracleViewScript W(Schema, nullptr, Object);
        W.WriteOptions(Rig.Options.get());
        W.GenScriptMode = gsmDisplay;
        W.ShowHints = true;
        W.Describe();
        return Sections(W);
    };
    const QString FromLoad = write(Loaded, View);
    EXPECT_EQ(FromLoad, write(Rig.Source.get(), Twin));
    // Equality alone would also hold for two empty texts. This pins the start of the script, with
    // its heading, the FORCE keyword and the quoted column list in the order of the columns.
    EXPECT_TRUE(FromLoad.startsWith(
        QStringLiteral("-- View\r\nCREATE OR REPLACE FORCE VIEW \"SCOTT\".\"EMP_V\" (\"EMPNO\", \"ENAME\")\nAS\n")))
        << FromLoad.toStdString();
}
