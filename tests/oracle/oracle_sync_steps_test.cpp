/*
 * Checks which steps the Oracle engine queues for a difference and what SQL it writes for them.
 * Most tests fill the two schemas of the fixture in code, hand the rig hand-made compare results
 * and compare the recorded steps with expected drop/create pairs; others run the real compare
 * first. Some use the engine left behind by a run to call its column and table methods directly.
 * The last tests compare a small mixed schema pair as a whole against golden files. Throughout,
 * the source is the wanted state and the script changes the target.
 */
#include "oracle/oracle_make_script.h"
#include "oracle/oracle_script_manager.h"

#include "compare/script_environment.h"
#include "core/model/alert_list.h"
#include "core/model/compare_results.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "oracle/oracle_library.h"
#include "tests/oracle/oracle_script_rig.h"
#include "tests/oracle/oracle_sync_rig.h"
#include "tests/support/golden.h"
#include "tests/support/oracle_model_builder.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// Engine steps over two in-code schemas, one compare result at a time.
class OracleSyncSteps : public testing::Test {
protected:
    // The schemas are released from their smart pointers because the project takes them over.
    OracleSyncSteps() : Sync(OraModel::NewSchema().release(), OraModel::NewSchema().release()) {
        RegisterOracleLibrary();
    }
    // The unchecked casts hold because the constructor builds both sides with OraModel::NewSchema.
    TOracleSchema* Source() { return static_cast<TOracleSchema*>(Sync.Source()); }
    TOracleSchema* Target() { return static_cast<TOracleSchema*>(Sync.Target()); }

    // The run of one modified pair.
    OraSync::TRun RunOf(TBasicObject* S, TBasicObject* T, const QString& Changed = QString(), bool Definition = true) {
        // Nothing is compared here: the result claims a modification, and the arguments say which
        // kind. Changed lists field names, each followed by a comma, as in "Enabled,". Definition
        // tells whether the object's definition counts as changed. Each call replaces the earlier
        // results, so one test can script the same pair several times under different options.
        auto Results = std::make_unique<TCompareResults>();
        auto* Group = new TCompareResultGroup;
        Results->ResultGroups()->Add(Group);
        auto* R = new TCompareResult;
        R->Status = osModified;
        R->Source = S;
        R->Target = T;
        R->DefinitionModified = Definition;
        R->ModFieldsList = Changed;
        Group->Results()->Add(R);
        Sync.SetResults(std::move(Results));
        return Sync.Script();
    }
    // Adds an object of the same name to both schemas. List is a pointer to a getter of the base
    // schema, so one argument picks the matching list on each side. ObjectType is set by hand
    // because the rig copies it into the record that selects the result.
    template <class T>
    std::pair<T*, T*> Pair(TBaseList* (TBaseSchema::*List)() const, const QString& Name, TObjectType Kind) {
        auto* S = OraModel::AddObject<T>((Source()->*List)(), QStringLiteral("HR"), Name);
        auto* D = OraModel::AddObject<T>((Target()->*List)(), QStringLiteral("HR"), Name);
        S->ObjectType = D->ObjectType = Kind;
        return {S, D};
    }
    // Gives the options of the project itself, so a change made through this pointer stays in
    // force for later runs of the same test.
    TOraBaseCompareOptions* Compare() {
        return dynamic_cast<TOraBaseCompareOptions*>(Sync.Options()->ReadCompareOptions());
    }
    OraSync::TSync Sync;
};

// Joins the steps with one blank; expectations of two steps are therefore built as Step, blank,
// Step.
QString Steps(const OraSync::TRun& Run) {
    return Run.Steps.join(u' ');
}

// One step as the rig records it.
QString Step(TDescription Drop, TDescription Create) {
    // Same format and same text function as the recording manager, so expectations depend on the
    // enumerators and not on how they are spelled.
    return QStringLiteral("%1/%2").arg(DescriptionToText(Drop), DescriptionToText(Create));
}

} // namespace

// Runs the same pair twice, with only the drop-and-recreate option changed in between. In Oracle,
// CREATE OR REPLACE keeps the privileges granted on a procedure, while a drop would lose them, so
// the drop half has to stay tdNone both times.
TEST_F(OracleSyncSteps, ChangedProcedureIsAlteredOrReplacedButNeverDropped) {
    auto [S, T] = Pair<TOracleStoredProcedure>(&TBaseSchema::Procedures, QStringLiteral("P"), otSP);
    S->HasExtDef = T->HasExtDef = true;
    S->Definition = QStringLiteral("PROCEDURE \"P\" IS BEGIN NULL; END;");
    T->Definition = QStringLiteral("PROCEDURE \"P\" IS BEGIN RETURN; END;");
    OraSync::TRun Run = RunOf(S, T);
    EXPECT_EQ(Steps(Run), Step(tdNone, tdAlterDefObject)) << Run.Error.toStdString();
    EXPECT_TRUE(Run.Script.contains(QStringLiteral("CREATE OR REPLACE PROCEDURE"))) << Run.Script.toStdString();

    // The option changes the create half from tdAlterDefObject to tdCreateObject, but the
    // statement written is still CREATE OR REPLACE.
    Sync.Options()->ReadScriptOptions()->SetDropAndRecreateObjects(true);
    Run = RunOf(S, T);
    EXPECT_EQ(Steps(Run), Step(tdNone, tdCreateObject)) << Run.Error.toStdString();
    EXPECT_FALSE(Run.Script.contains(QStringLiteral("DROP PROCEDURE"))) << Run.Script.toStdString();
    EXPECT_TRUE(Run.Script.contains(QStringLiteral("CREATE OR REPLACE PROCEDURE"))) << Run.Script.toStdString();
}

// The users differ in their default tablespace, USERS against DATA, and the result names that
// field. The engine is expected to pass over it quietly: no step and no error.
TEST_F(OracleSyncSteps, ChangedOracleUserQueuesNothing) {
    auto* S = OraModel::AddUser(*Source(), QStringLiteral("APP"), QStringLiteral("USERS"));
    auto* T = OraModel::AddUser(*Target(), QStringLiteral("APP"), QStringLiteral("DATA"));
    const OraSync::TRun Run = RunOf(S, T, QStringLiteral("DefaultTablespace,"));
    EXPECT_TRUE(Run.Steps.isEmpty()) << Steps(Run).toStdString();
    EXPECT_TRUE(Run.Error.isEmpty()) << Run.Error.toStdString();
}

TEST_F(OracleSyncSteps, DDLTriggerChangedOnlyInItsStateIsEnabledOrDisabled) {
    auto [S, T] = Pair<TOracleTrigger>(&TBaseSchema::DDLTriggers, QStringLiteral("TRG"), otDDLTrigger);
    // The source state is the one to reach: a trigger disabled there and enabled in the target
    // gives DISABLE. Definition is passed as false, so the state is the only reported change.
    S->Enabled = false;
    T->Enabled = true;
    OraSync::TRun Run = RunOf(S, T, QStringLiteral("Enabled,"), false);
    EXPECT_EQ(Steps(Run), Step(tdNone, tdDisableTrigger)) << Run.Error.toStdString();
    EXPECT_TRUE(Run.Script.contains(QStringLiteral("ALTER TRIGGER \"HR\".\"TRG\" DISABLE")))
        << Run.Script.toStdString();
    // The same pair with the states swapped must give the opposite statement.
    S->Enabled = true;
    T->Enabled = false;
    Run = RunOf(S, T, QStringLiteral("Enabled,"), false);
    EXPECT_EQ(Steps(Run), Step(tdNone, tdEnableTrigger)) << Run.Error.toStdString();
    EXPECT_TRUE(Run.Script.contains(QStringLiteral("ALTER TRIGGER \"HR\".\"TRG\" ENABLE"))) << Run.Script.toStdString();
    // a changed body replaces the trigger
    Run = RunOf(S, T, QStringLiteral("Enabled,"), true);
    // The definition change outweighs the state change although "Enabled," is still listed. Drop
    // and create sit in one step here, unlike sequences and types, which get two.
    EXPECT_EQ(Steps(Run), Step(tdDropTrigger, tdCreateTrigger)) << Run.Error.toStdString();
}

// A changed increment alone, without a definition change, is enough to replace the sequence. The
// drop and the create are queued as two steps, each with the other half empty.
TEST_F(OracleSyncSteps, ChangedSequenceIsDroppedAndCreated) {
    auto [S, T] = Pair<TOracleSequence>(&TBaseSchema::Sequences, QStringLiteral("SEQ"), otSequence);
    const OraSync::TRun Run = RunOf(S, T, QStringLiteral("Increment,"), false);
    EXPECT_EQ(Steps(Run), Step(tdDropSequence, tdNone) + u' ' + Step(tdNone, tdCreateSequence))
        << Run.Error.toStdString();
    // The create would fail on a name still in use, so the order in the text matters as well as
    // the order in the queue.
    EXPECT_LT(Run.Script.indexOf(QStringLiteral("DROP SEQUENCE")),
              Run.Script.indexOf(QStringLiteral("CREATE SEQUENCE")))
        << Run.Script.toStdString();
}

// The list of changed fields alone triggers the replacement, as Definition is false. The drop uses
// the general tdDropObject, while the create has a kind of its own, tdCreateUDTObject.
TEST_F(OracleSyncSteps, TypeBodyChangeDropsAndCreatesTheType) {
    auto [S, T] = Pair<TOracleUDT>(&TBaseSchema::UDTs, QStringLiteral("T_ADDR"), otUDT);
    const OraSync::TRun Run = RunOf(S, T, QStringLiteral("TypeBody,"), false);
    EXPECT_EQ(Steps(Run), Step(tdDropObject, tdNone) + u' ' + Step(tdNone, tdCreateUDTObject))
        << Run.Error.toStdString();
}

TEST_F(OracleSyncSteps, TableStepsAreQueuedAndWrittenByTheTableWriter) {
    auto* S = OraModel::AddTable(*Source(), QStringLiteral("HR"), QStringLiteral("T"));
    auto* T = OraModel::AddTable(*Target(), QStringLiteral("HR"), QStringLiteral("T"));
    S->ObjectType = T->ObjectType = otTable;
    OraModel::AddColumn(S, QStringLiteral("ID"), QStringLiteral("NUMBER"));
    OraModel::AddColumn(T, QStringLiteral("ID"), QStringLiteral("NUMBER"));
    // The class that writes table statements is looked up by name. Where it is not registered, the
    // steps are still queued and recorded, but writing them raises an error; the checks below
    // allow for both situations.
    const bool Writer = FindClass(QStringLiteral("TOracleTableScript")) != nullptr;
    // Passes no changed fields and no definition change, so the expected steps can only come from
    // the engine looking at the two tables itself.
    auto Check = [&](const QString& Want) {
        const OraSync::TRun Run = RunOf(S, T, QString(), false);
        EXPECT_EQ(Steps(Run), Want);
        // With no step expected there is nothing to write, so the error about the absent writer is
        // demanded only when Want is not empty.
        if (!Writer && !Want.isEmpty()) {
            EXPECT_TRUE(Run.Error.contains(QStringLiteral("TOracleTableScript")));
        }
        return Run;
    };
    // only the tablespace
    S->SetFileGroup(QStringLiteral("USERS"));
    // Source USERS against target DATA must move the table to USERS, the tablespace of the source.
    T->SetFileGroup(QStringLiteral("DATA"));
    const OraSync::TRun Moved = Check(Step(tdNone, tdAlterTableItemEx));
    if (Writer) {
        EXPECT_TRUE(Moved.Script.contains(QStringLiteral("ALTER TABLE \"HR\".\"T\" MOVE\n TABLESPACE USERS;\r\n")))
            << Moved.Script.toStdString();
    }
    // Mapping tablespaces automatically and ignoring them each make the difference disappear. Each
    // option is switched off again after its check, so that each is seen working alone and neither
    // affects the compression part.
    Sync.Options()->ReadScriptOptions()->SetAutoMapTablespaces(true);
    Check(QString());
    Sync.Options()->ReadScriptOptions()->SetAutoMapTablespaces(false);
    Compare()->SetIgnoreTablespaces(true);
    Check(QString());
    Compare()->SetIgnoreTablespaces(false);
    // Makes the tablespaces equal again, which leaves compression as the only difference.
    T->SetFileGroup(QStringLiteral("USERS"));
    // the compression
    S->Compression = true;
    const OraSync::TRun Run = RunOf(S, T, QString(), false);
    // Looks for the kind within the joined text, so other steps may stand beside the re-creation.
    EXPECT_TRUE(Steps(Run).contains(DescriptionToText(tdRecreateTable))) << Steps(Run).toStdString();
    if (!Writer) return;
    // the table writer moves the table, or re-creates it through a copy that keeps the rows
    ASSERT_TRUE(Run.Error.isEmpty()) << Run.Error.toStdString();
    // The fragments follow the copy: a compressed new table, the rows inserted from T, T renamed
    // out of the way, the copy renamed to T, and the old table dropped. They stop right after the
    // prefixes zelvo_ and zelvo_old_, so the rest of those names is left open.
    for (const char* Line :
         {") COMPRESS NOLOGGING", "INSERT INTO \"HR\".\"zelvo_", "   SELECT \"ID\"\n   FROM \"HR\".\"T\";",
          "   EXECUTE IMMEDIATE 'ALTER TABLE \"HR\".\"T\" RENAME TO \"zelvo_old_", "\" RENAME TO \"T\"';",
          "   EXECUTE IMMEDIATE 'DROP TABLE \"HR\".\"zelvo_old_"})
        EXPECT_TRUE(Run.Script.contains(QString::fromUtf8(Line))) << Line << "\n" << Run.Script.toStdString();
}

// Objects created for an owner the target lacks ask for that owner once, after the steps of the objects.
TEST_F(OracleSyncSteps, NewOwnerIsAskedForOnce) {
    // The target knows HR but not APP. Of the three new sequences S1 and S3 belong to APP and S2
    // to HR, so two objects need the same absent owner and one needs nothing.
    OraModel::AddUser(*Target(), QStringLiteral("HR"));
    auto Results = std::make_unique<TCompareResults>();
    auto* Group = new TCompareResultGroup;
    Results->ResultGroups()->Add(Group);
    for (const auto& [Owner, Name] : {std::pair{"APP", "S1"}, std::pair{"HR", "S2"}, std::pair{"APP", "S3"}}) {
        auto* Seq = OraModel::AddObject<TOracleSequence>(Source()->Sequences(), QString::fromUtf8(Owner),
                                                         QString::fromUtf8(Name));
        Seq->ObjectType = otSequence;
        auto* R = new TCompareResult;
        // A result with osDeleted and only a Source stands for an object the target lacks, and it
        // leads to a create, not a drop. The role and user tests below rely on the same reading.
        R->Status = osDeleted;
        R->Source = Seq;
        Group->Results()->Add(R);
    }
    Sync.SetResults(std::move(Results));
    const OraSync::TRun Run = Sync.Script();
    ASSERT_TRUE(Run.Error.isEmpty()) << Run.Error.toStdString();
    // One schema step for APP although two sequences ask for it, and none for HR; all three
    // sequences still get their own create step.
    EXPECT_EQ(Run.Steps.count(Step(tdNone, tdCreateSpecialSchema)), 1) << Steps(Run).toStdString();
    EXPECT_EQ(Run.Steps.count(Step(tdNone, tdCreateSequence)), 3) << Steps(Run).toStdString();
    EXPECT_EQ(Run.Script.count(QStringLiteral("CREATE SEQUENCE")), 3) << Run.Script.toStdString();
}

// A role granted to a new role may itself be new and come later: the grants follow every new role.
TEST_F(OracleSyncSteps, RolesGrantedToANewRoleFollowEveryNewRole) {
    // CONNECT already exists in the target, so it can be granted without being created.
    OraModel::AddObject<TOracleRole>(Target()->Roles(), QString(), QStringLiteral("CONNECT"));
    auto Results = std::make_unique<TCompareResults>();
    auto* Group = new TCompareResultGroup;
    Results->ResultGroups()->Add(Group);
    // The names are chosen so that the role receiving the grant, A_CLERK, comes before the role it
    // is given, Z_BASE. A grant written straight after A_CLERK would name a role that does not
    // exist yet.
    for (const char* Name : {"A_CLERK", "Z_BASE"}) {
        auto* Role = OraModel::AddObject<TOracleRole>(Source()->Roles(), QString(), QString::fromUtf8(Name));
        Role->ObjectType = otRole;
        auto* R = new TCompareResult;
        R->Status = osDeleted;
        R->Source = Role;
        Group->Results()->Add(R);
    }
    // A_CLERK was added first, so it is item 0 of the source roles.
    auto* Clerk = static_cast<TOracleRole*>(Source()->Roles()->Items(0));
    auto* Granted = OraModel::NewItem<TOracleAssignedRole>(Clerk->AssignedRoles());
    Granted->Role = QStringLiteral("Z_BASE");
    Granted->AdminOption = true;
    // AdminOption is not set here, and the expected grant of CONNECT carries no WITH ADMIN OPTION.
    OraModel::NewItem<TOracleAssignedRole>(Clerk->AssignedRoles())->Role = QStringLiteral("CONNECT");
    Sync.SetResults(std::move(Results));
    const OraSync::TRun Run = Sync.Script();
    ASSERT_TRUE(Run.Error.isEmpty()) << Run.Error.toStdString();
    // The queue holds A_CLERK, its grants, then Z_BASE. Creating a role sits in the drop half of
    // its step and granting in the create half, and the script below shows the effect: both roles
    // are created before the first grant.
    EXPECT_EQ(Run.Steps,
              QStringList({Step(tdCreateRole, tdNone), Step(tdNone, tdAlterRoleMember), Step(tdCreateRole, tdNone)}));
    // Takes everything after the first SET DEFINE OFF line, which leaves out the script header.
    // The rest is compared exactly, line ends included.
    EXPECT_EQ(Run.Script.section(QStringLiteral("SET DEFINE OFF;\r\n"), 1),
              QStringLiteral("\r\nREM Creating \"A_CLERK\" Role\r\nCREATE ROLE \"A_CLERK\";\r\n"
                             "\r\nREM Creating \"Z_BASE\" Role\r\nCREATE ROLE \"Z_BASE\";\r\n"
                             "\r\nREM Granting Roles to \"A_CLERK\"\r\n"
                             "GRANT \"Z_BASE\" TO \"A_CLERK\" WITH ADMIN OPTION;\r\n"
                             "GRANT \"CONNECT\" TO \"A_CLERK\";\r\n\r\nREM Script complete\r\n"))
        << Run.Script.toStdString();
}

TEST_F(OracleSyncSteps, RolesHeldByANewUserAreGrantedAfterEveryNewRole) {
    auto* User = OraModel::AddUser(*Source(), QStringLiteral("AUDITOR"), QStringLiteral("USERS"));
    User->ObjectType = otUser;
    User->Password = QStringLiteral("0AA6FFD20BF3C79B");
    // Default tells whether the role is active at login; a role without it has to appear in the
    // exception list of ALTER USER.
    auto Grant = [User](const char* Role, bool Admin, bool Default) {
        auto* A = OraModel::NewItem<TOracleAssignedRole>(User->AssignedRoles());
        A->Role = QString::fromUtf8(Role);
        A->AdminOption = Admin;
        A->Default = Default;
    };
    // CONNECT is a default role, REPORTER has the admin option but is no default, and AUDIT_VIEWER
    // has neither. AUDIT_VIEWER is in the role list of neither schema, yet its grant is still
    // expected.
    Grant("CONNECT", false, true);
    Grant("REPORTER", true, false);
    Grant("AUDIT_VIEWER", false, false);
    auto* Role = OraModel::AddObject<TOracleRole>(Source()->Roles(), QString(), QStringLiteral("REPORTER"));
    Role->ObjectType = otRole;
    OraModel::AddObject<TOracleRole>(Target()->Roles(), QString(), QStringLiteral("CONNECT"));
    auto Results = std::make_unique<TCompareResults>();
    auto* Group = new TCompareResultGroup;
    Results->ResultGroups()->Add(Group);
    // The user is put before the role on purpose: the script must not simply follow the order of
    // the results. The list type is spelled out because the two pointers have different classes.
    for (TBasicObject* New : std::initializer_list<TBasicObject*>{User, Role}) {
        auto* R = new TCompareResult;
        R->Status = osDeleted;
        R->Source = New;
        Group->Results()->Add(R);
    }
    Sync.SetResults(std::move(Results));
    const OraSync::TRun Run = Sync.Script();
    ASSERT_TRUE(Run.Error.isEmpty()) << Run.Error.toStdString();
    // Unlike a role, a user is created in the create half of its step. That is why REPORTER,
    // queued last, is written before AUDITOR, and the grants come after both.
    EXPECT_EQ(Run.Steps,
              QStringList({Step(tdNone, tdCreateObject), Step(tdNone, tdAlterRoleMember), Step(tdCreateRole, tdNone)}));
    // The grants keep the order in which they were added to the user. ALTER USER comes last
    // because Oracle accepts only roles already granted to the user in DEFAULT ROLE. Two of the
    // three are no defaults, so ALL EXCEPT names REPORTER and AUDIT_VIEWER and leaves CONNECT
    // active.
    EXPECT_EQ(Run.Script.section(QStringLiteral("SET DEFINE OFF;\r\n"), 1),
              QStringLiteral("\r\nREM Creating \"REPORTER\" Role\r\nCREATE ROLE \"REPORTER\";\r\n"
                             "\r\nREM Creating \"AUDITOR\" User\r\nCREATE USER \"AUDITOR\" \n"
                             "IDENTIFIED BY VALUES '0AA6FFD20BF3C79B'\nDEFAULT TABLESPACE USERS;\r\n"
                             "\r\nREM Granting Roles to \"AUDITOR\"\r\nGRANT \"CONNECT\" TO \"AUDITOR\";\r\n"
                             "GRANT \"REPORTER\" TO \"AUDITOR\" WITH ADMIN OPTION;\r\n"
                             "GRANT \"AUDIT_VIEWER\" TO \"AUDITOR\";\r\n"
                             "ALTER USER \"AUDITOR\" DEFAULT ROLE ALL EXCEPT \"REPORTER\", \"AUDIT_VIEWER\";\r\n"
                             "\r\nREM Script complete\r\n"))
        << Run.Script.toStdString();
}

// A side read without its roles holds none, as no database does: the roles only the other side has are neither
// dropped nor created.
TEST_F(OracleSyncSteps, RolesOfASideReadWithoutRolesAreNotScripted) {
    for (bool SourceUnread : {true, false}) {
        // Each direction gets a project of its own, so neither the fixture's schemas nor the
        // previous round's results play a part. The name hides the fixture's Pair helper inside
        // the loop.
        OraSync::TSync Pair(OraModel::NewSchema().release(), OraModel::NewSchema().release());
        // Read is the side that holds a role; the other keeps an empty role list, which the engine
        // takes as not loaded.
        auto* Read = static_cast<TOracleSchema*>(SourceUnread ? Pair.Target() : Pair.Source());
        auto* Role = OraModel::AddObject<TOracleRole>(Read->Roles(), QString(), QStringLiteral("DBA"));
        Role->ObjectType = otRole;
        ASSERT_TRUE(Pair.Compare()) << Pair.Error.toStdString();
        // The compare does report the role as a difference. Leaving it out is decided only while
        // scripting.
        ASSERT_TRUE(Pair.HasDifference());
        const OraSync::TRun Run = Pair.Script();
        ASSERT_TRUE(Run.Error.isEmpty()) << Run.Error.toStdString();
        EXPECT_TRUE(Run.Steps.isEmpty()) << Steps(Run).toStdString();
        EXPECT_FALSE(Run.Script.contains(QStringLiteral("ROLE"))) << Run.Script.toStdString();
        // The alert must name the side without roles: when SourceUnread is true the DBA role sits
        // in the target and the text says "source". The number in front is the alert level, as the
        // rig writes it.
        EXPECT_TRUE(Run.Alerts.contains(QStringLiteral("%1|Role not scripted|Role DBA is not scripted: the %2 was read "
                                                       "without its roles.")
                                            .arg(int(esWarning))
                                            .arg(SourceUnread ? QStringLiteral("source") : QStringLiteral("target"))))
            << Run.Alerts.join(u'\n').toStdString();
    }
}

// The roles granted to a role on both sides, compared: each difference is one GRANT or REVOKE, and an admin
// option is taken away by revoking the role and granting it again.
TEST_F(OracleSyncSteps, ChangedGrantsOfARoleAreGrantedOrRevoked) {
    struct TGrant {
        const char* Role;
        bool Admin;
    };
    // Puts the role CLERK with the given grants on one side. Default is true everywhere, so the
    // sides can differ only in the granted names and in the admin option.
    auto RoleOn = [](TOracleSchema* Side, std::initializer_list<TGrant> Grants) {
        auto* Role = OraModel::AddObject<TOracleRole>(Side->Roles(), QString(), QStringLiteral("CLERK"));
        Role->ObjectType = otRole;
        for (const TGrant& G : Grants) {
            auto* A = OraModel::NewItem<TOracleAssignedRole>(Role->AssignedRoles());
            A->Role = QString::fromUtf8(G.Role);
            A->AdminOption = G.Admin;
            A->Default = true;
        }
    };
    // Five situations in two lists: an option gained, a grant unchanged, an option lost, a role
    // only in the source and a role only in the target.
    RoleOn(Source(), {{"GAINS_ADMIN", true}, {"KEEPS", false}, {"LOSES_ADMIN", false}, {"NEW_ONE", false}});
    RoleOn(Target(), {{"GAINS_ADMIN", false}, {"KEEPS", false}, {"LOSES_ADMIN", true}, {"OLD_ONE", true}});
    ASSERT_TRUE(Sync.Compare()) << Sync.Error.toStdString();
    ASSERT_TRUE(Sync.HasDifference());
    const OraSync::TRun Run = Sync.Script();
    ASSERT_TRUE(Run.Error.isEmpty()) << Run.Error.toStdString();
    QStringList Statements;
    // Drops the header, the empty lines and the REM lines, so only the statements remain, in
    // script order.
    for (const QString& Line :
         Run.Script.section(QStringLiteral("SET DEFINE OFF;\r\n"), 1).split(QStringLiteral("\r\n")))
        if (!Line.isEmpty() && !Line.startsWith(QStringLiteral("REM "))) Statements << Line;
    // KEEPS gives no statement. GAINS_ADMIN needs a single GRANT, because granting again with the
    // option adds it. LOSES_ADMIN needs two, because Oracle cannot withdraw the option without
    // revoking the role. So four changed roles make five statements.
    EXPECT_EQ(Statements, QStringList({QStringLiteral("GRANT \"GAINS_ADMIN\" TO \"CLERK\" WITH ADMIN OPTION;"),
                                       QStringLiteral("REVOKE \"LOSES_ADMIN\" FROM \"CLERK\";"),
                                       QStringLiteral("GRANT \"LOSES_ADMIN\" TO \"CLERK\";"),
                                       QStringLiteral("GRANT \"NEW_ONE\" TO \"CLERK\";"),
                                       QStringLiteral("REVOKE \"OLD_ONE\" FROM \"CLERK\";")}))
        << Run.Script.toStdString();
    // CLERK exists on both sides, so it must not be created again.
    EXPECT_FALSE(Run.Script.contains(QStringLiteral("CREATE ROLE"))) << Run.Script.toStdString();
}

// ---- the copy of a re-created table

TEST_F(OracleSyncSteps, CopyOfAReCreatedTable) {
    auto* S = OraModel::AddTable(*Source(), QStringLiteral("HR"), QStringLiteral("T"));
    auto* T = OraModel::AddTable(*Target(), QStringLiteral("HR"), QStringLiteral("T"));
    auto* SN = OraModel::AddColumn(S, QStringLiteral("AMOUNT"), QStringLiteral("NUMBER(8,2)"));
    auto* TN = OraModel::AddColumn(T, QStringLiteral("AMOUNT"), QStringLiteral("NUMBER(10,2)"));
    SN->BaseType = TN->BaseType = QStringLiteral("NUMBER");
    // The new column holds 8 digits and the old one 10 with the same scale, so existing values may
    // not fit.
    SN->Precision = 8;
    TN->Precision = 10;
    SN->Scale = TN->Scale = 2;
    RunOf(S, T, QString(), false); // binds the project
    // Valid only after the run above, since the engine is created by Script; another run would
    // replace it.
    TOracle_MakeScriptEngine* E = Sync.Engine();
    // The methods below are called outside a run, so the alert list they report to is set up
    // first.
    E->CreateAlerts();
    E->ColumnCopyExpression(SN, TN);
    // The expression that reads the old value is left in TargetName of the source column. Going
    // from 10 digits to 8 needs a cast to the new type.
    EXPECT_EQ(SN->TargetName, QStringLiteral("CAST(AMOUNT AS NUMBER (8,2))"));
    ASSERT_GE(E->Alerts()->Count(), 1);
    // The newest alert is the last in the list. The blank at the end of the header belongs to the
    // expected text.
    EXPECT_EQ(E->Alerts()->AlertItem(E->Alerts()->Count() - 1)->Header, QStringLiteral("Change of precision "));
    EXPECT_EQ(E->Alerts()->AlertItem(E->Alerts()->Count() - 1)->AlertType, esFatal);
    // a wider column takes the old values as they are
    TN->Precision = 6;
    const int Before = E->Alerts()->Count();
    E->ColumnCopyExpression(SN, TN);
    EXPECT_EQ(SN->TargetName, QStringLiteral("AMOUNT"));
    EXPECT_EQ(E->Alerts()->Count(), Before);

    // LONG and LONG RAW cannot be read by INSERT ... SELECT
    for (const QString& Type : {QStringLiteral("LONG"), QStringLiteral("LONG RAW")}) {
        // Blanks in the type become underscores, giving the column names L_LONG and L_LONG_RAW.
        auto* L = OraModel::AddColumn(S, QStringLiteral("L_") + QString(Type).replace(u' ', u'_'), Type);
        EXPECT_FALSE(E->ColumnTransferable(L)) << Type.toStdString();
        // A refused column also has Keep false, and an alert tells the user about it.
        EXPECT_FALSE(L->Keep);
        EXPECT_EQ(E->Alerts()->AlertItem(E->Alerts()->Count() - 1)->Header, QStringLiteral("Recreate Table"));
    }
    EXPECT_TRUE(E->ColumnTransferable(SN));

    // external against plain
    S->ExternalName = QStringLiteral("EXT_T");
    E->ConfigRecreateTable(S, T);
    EXPECT_EQ(E->Alerts()->AlertItem(E->Alerts()->Count() - 1)->Header, QStringLiteral("Possible loss of data"));
    EXPECT_TRUE(
        E->Alerts()->AlertItem(E->Alerts()->Count() - 1)->Msg.startsWith(QStringLiteral("Changing to External")));
}

TEST_F(OracleSyncSteps, DefaultsOfNewNotNullColumnsAreValidLiterals) {
    auto* S = OraModel::AddTable(*Source(), QStringLiteral("HR"), QStringLiteral("T"));
    // The table stands for both sides because the run serves only to create the engine and bind it
    // to the project.
    RunOf(S, S, QString(), false);
    // Pairs a type with the literal expected for it; an empty literal means that no default can be
    // offered, as for XMLTYPE. Rows already present need some value in a new NOT NULL column. The
    // text types get a single blank because Oracle treats an empty string as NULL, which such a
    // column would reject.
    const std::vector<std::pair<QString, QString>> Cases = {
        {QStringLiteral("NUMBER"), QStringLiteral("0")},
        {QStringLiteral("BINARY_DOUBLE"), QStringLiteral("0")},
        {QStringLiteral("VARCHAR2"), QStringLiteral("' '")},
        {QStringLiteral("NCHAR"), QStringLiteral("' '")},
        {QStringLiteral("DATE"), QStringLiteral("SYSDATE")},
        {QStringLiteral("RAW"), QStringLiteral("HEXTORAW('00')")},
        {QStringLiteral("BLOB"), QStringLiteral("EMPTY_BLOB()")},
        {QStringLiteral("CLOB"), QStringLiteral("EMPTY_CLOB()")},
        {QStringLiteral("NCLOB"), QStringLiteral("EMPTY_CLOB()")},
        {QStringLiteral("XMLTYPE"), QString()},
    };
    for (const auto& [Type, Literal] : Cases) {
        auto* C = OraModel::AddColumn(S, QStringLiteral("C_") + Type, Type, false);
        C->BaseType = Type;
        // The return value tells whether a literal was found; only then is TargetName looked at.
        EXPECT_EQ(Sync.Engine()->GenerateColumnDefault(C), !Literal.isEmpty()) << Type.toStdString();
        if (!Literal.isEmpty()) {
            EXPECT_EQ(C->TargetName, Literal) << Type.toStdString();
        }
    }
}

TEST_F(OracleSyncSteps, TypeFamiliesDecideWhetherAColumnIsCopied) {
    auto* S = OraModel::AddTable(*Source(), QStringLiteral("HR"), QStringLiteral("T"));
    RunOf(S, S, QString(), false);
    // Src is the new type as written in full, Tgt the base type of the existing column.
    struct TCase {
        QString Src, Tgt;
        bool Compatible;
    };
    // The answer depends on direction: a new CLOB over an old varchar2 is copied, a new
    // VARCHAR2(4000) over an old clob is not. Length and precision play no part, as NUMBER(10,2)
    // goes with number. A new DATE over an old timestamp counts as another family.
    const std::vector<TCase> Cases = {
        {QStringLiteral("VARCHAR2(20)"), QStringLiteral("char"), true},
        {QStringLiteral("NUMBER(10,2)"), QStringLiteral("number"), true},
        {QStringLiteral("TIMESTAMP WITH TIME ZONE"), QStringLiteral("timestamp"), true},
        {QStringLiteral("DATE"), QStringLiteral("timestamp"), false},
        // a column made a LOB keeps its old text; the other way the text may not fit
        {QStringLiteral("CLOB"), QStringLiteral("varchar2"), true},
        {QStringLiteral("VARCHAR2(4000)"), QStringLiteral("clob"), false},
        {QStringLiteral("BLOB"), QStringLiteral("raw"), true},
        {QStringLiteral("RAW(16)"), QStringLiteral("rowid"), true},
    };
    for (const TCase& C : Cases) {
        TOracleColumn A, B;
        // The source type goes through WriteDataType because it carries a length or precision; the
        // target's base type is set directly.
        A.WriteDataType(C.Src);
        B.BaseType = C.Tgt;
        EXPECT_EQ(Sync.Engine()->ColumnTypesCompatible(&A, &B), C.Compatible) << C.Src.toStdString();
    }
}

// ---- a small pair compared and scripted whole

namespace {

// Builds two schemas with one case of each sort: a view and a package changed on both sides, a
// procedure only in the source, a synonym only in the target and a sequence with another
// increment. The caller keeps both schemas; the function only adds to them.
void FillSmallPair(TOracleSchema& S, TOracleSchema& T) {
    const QString Hr = QStringLiteral("HR");
    auto* SV = OraModel::AddObject<TOracleView>(S.Views(), Hr, QStringLiteral("EMP_V"));
    SV->Definition = QStringLiteral("select id, name from emp");
    auto* TV = OraModel::AddObject<TOracleView>(T.Views(), Hr, QStringLiteral("EMP_V"));
    TV->Definition = QStringLiteral("select id from emp");
    auto* P = OraModel::AddObject<TOracleStoredProcedure>(S.Procedures(), Hr, QStringLiteral("RAISE_SAL"));
    P->Definition = QStringLiteral("PROCEDURE raise_sal (p_id IN NUMBER) IS\nBEGIN\n  NULL;\nEND;");
    auto* SP = OraModel::AddObject<TOraclePackage>(S.Packages(), Hr, QStringLiteral("EMP_PKG"));
    SP->Definition = QStringLiteral("PACKAGE emp_pkg AS\n  PROCEDURE hire;\n  PROCEDURE fire;\nEND emp_pkg;");
    auto* TP = OraModel::AddObject<TOraclePackage>(T.Packages(), Hr, QStringLiteral("EMP_PKG"));
    TP->Definition = QStringLiteral("PACKAGE emp_pkg AS\n  PROCEDURE hire;\nEND emp_pkg;");
    for (TOracleSchema* Side : {&S, &T}) {
        auto* Q = OraModel::AddObject<TOracleSequence>(Side->Sequences(), Hr, QStringLiteral("EMP_SEQ"));
        // Comparing addresses tells the sides apart: the source steps by 10 and the target by 1.
        // The other values are the same on both, so the increment is the sequence's only
        // difference.
        Q->IncValue = Side == &S ? QStringLiteral("10") : QStringLiteral("1");
        Q->LastNumber = QStringLiteral("100");
        Q->MinValue = Q->MaxValue = QStringLiteral("NA");
        Q->Cache = QStringLiteral("0");
    }
    auto* Syn = OraModel::AddObject<TOracleSynonym>(T.Synonyms(), Hr, QStringLiteral("STAFF"));
    Syn->Reference = QStringLiteral("\"HR\".\"EMP\"");
    // a load marks stored source and fills the compare definitions
    for (TBaseDefinition* D : std::initializer_list<TBaseDefinition*>{SV, TV, P, SP, TP})
        D->HasExtDef = true;
    // Kept in a variable so that the options outlive both definition managers, which get only a
    // raw pointer. Filling comes last, when all objects have their text and mark.
    auto Options = OraModel::CompareOptions();
    for (TOracleSchema* Side : {&S, &T})
        MakeOracleDefinitionManager(Side, Options.get())->FillDefinitions(Side, false);
}

} // namespace

TEST_F(OracleSyncSteps, SmallPairScriptMatchesItsGoldenAndRepeats) {
    // Stays in force until the test ends, so the golden text and the repeated scripts are made in
    // the same pinned environment.
    TScriptEnvironmentScope Clock(OraRig::Pinned());
    FillSmallPair(*Source(), *Target());
    ASSERT_TRUE(Sync.Compare()) << Sync.Error.toStdString();
    ASSERT_TRUE(Sync.HasDifference());
    const OraSync::TRun First = Sync.Script();
    ASSERT_TRUE(First.Error.isEmpty()) << First.Error.toStdString();
    EXPECT_GOLDEN(QStringLiteral("oracle/sync"), QStringLiteral("small_pair.sql"), First.Script);
    // The second run uses a new engine over the same compare results. Equal text shows that
    // scripting leaves nothing behind in the project that changes the next script.
    EXPECT_EQ(Sync.Script().Script, First.Script);
    // object by object: the same statements
    const OraSync::TRun Single = Sync.Script(true);
    ASSERT_TRUE(Single.Error.isEmpty()) << Single.Error.toStdString();
    // Compares only the lines that begin with CREATE or DROP, since the two ways of scripting may
    // frame the statements differently. Each such line of the whole script must turn up somewhere
    // in the other one.
    for (const QString& Line : First.Script.split(QStringLiteral("\r\n")))
        if (Line.startsWith(QStringLiteral("CREATE")) || Line.startsWith(QStringLiteral("DROP"))) {
            EXPECT_TRUE(Single.Script.contains(Line)) << Line.toStdString() << "\n" << Single.Script.toStdString();
        }
}

TEST_F(OracleSyncSteps, SideAgainstItselfGivesOnlyTheFrame) {
    TScriptEnvironmentScope Clock(OraRig::Pinned());
    // both sides hold the source model of the pair
    auto Other1 = OraModel::NewSchema();
    // FillSmallPair writes a source and a target at once. Both project schemas are passed as its
    // source, and the target halves land in Other1 and Other2, which no one compares.
    auto Other2 = OraModel::NewSchema();
    FillSmallPair(*Source(), *Other1);
    FillSmallPair(*Target(), *Other2);
    ASSERT_TRUE(Sync.Compare()) << Sync.Error.toStdString();
    EXPECT_FALSE(Sync.HasDifference());
    // Scripting still runs without a difference: the rig selects nothing, so no step is queued and
    // the text consists of the frame alone.
    const OraSync::TRun Run = Sync.Script();
    EXPECT_TRUE(Run.Steps.isEmpty()) << Steps(Run).toStdString();
    EXPECT_GOLDEN(QStringLiteral("oracle/sync"), QStringLiteral("frame_only.sql"), Run.Script);
}
