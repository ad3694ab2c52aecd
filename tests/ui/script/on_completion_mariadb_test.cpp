/*
 * Runs a schema compare and its On Completion list against two MariaDB test databases, from the
 * command that opens the compare to the exit code. SaveRoad writes the project file that Run then
 * has opened. A stepper plays the project manager: each step-done message reaches it and is handed
 * to CompletionStepDone, which brings on the next step. Mail goes to a loopback server, and the
 * report comes from a stub. Terminate and CloseAllTabs are replaced, so the tests see the exit
 * code and keep their process.
 */
#include "core/model/compare_results.h"
#include "core/model/schema.h"
#include "core/project/base_project.h"
#include "core/project/message_ids.h"
#include "core/project/on_completion.h"
#include "core/project/process_events.h"
#include "core/settings/file_schema.h"
#include "core/settings/system_settings.h"
#include "mysql/mysql_library.h"
#include "platform/os/settings_store.h"
#include "shell/on_completion.h"
#include "shell/reg_details.h"
#include "startup/startup.h"
#include "tests/mysql/mysql_test_db.h"
#include "tests/shell/shell_test_support.h"
#include "tests/shell/tab_test_support.h"
#include "tests/support/loopback_servers.h"
#include "ui/compare/ui_compare_registration.h"
#include "ui/script/ui_script_registration.h"
#include "widgets/report_port.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The report builder until the real one registers: a page naming the rows.
class TRoadReport : public IReportBuilder {
public:
    explicit TRoadReport(QString AFolder) : Folder(std::move(AFolder)) {}
    // Has to come before any print call, because Write puts the result into this item.
    void Load(TProjectListItem* AItem) override { Item = AItem; }
    bool PrintSchemaCompare(const TReportRows& Rows, const TReportRow*) override { return Write(Rows); }
    bool PrintSchemaExecSummary(const TReportRows& Rows) override { return Write(Rows); }
    bool PrintSchemaTree(bool, const TBaseObject*) override { return Write({}); }
    // Writes one fixed file name, so a later report replaces the earlier one. The item learns the
    // file after it could be opened; on failure it is left as it was. The file and name stored
    // there are how later steps can find the report.
    bool Write(const TReportRows& Rows) {
        QString Body = "<html><body>";
        for (const TReportRow& R : Rows)
            Body += R.Name + "<br>";
        QFile F(Folder + "/SCSumreport.html");
        if (!F.open(QIODevice::WriteOnly)) return false;
        F.write((Body + "</body></html>").toUtf8());
        Item->FileToPrint = F.fileName();
        Item->PrintName = "report";
        return true;
    }
    QString Folder;
    TProjectListItem* Item = nullptr;
};

// The project manager's part of a list: the next step, the e-mail through the application details and its answer.
class TStepper : public TMessageReceiver {
public:
    // Keeps references alone, so the manager, the list, the details and the settings must outlive
    // it.
    TStepper(TTabManager& AMgr, TProjectList& AList, TRegDetails& AReg, TSystemSettings& AMail)
        : TMessageReceiver(QStringLiteral("fProjectManager")), Mgr(AMgr), List(AList), Reg(AReg), Mail(AMail) {}
    // The ended step and the log are noted before CompletionStepDone is called, because that call
    // moves the list on and NextOnCom would then name another step.
    void HandleMessage(TMessageRec& M) override {
        Seen.append(int(M.Msg));
        if (M.Msg == ZM_CompletionStepDone) {
            // The step this 11075 ends, as the list sees it, and the log at that moment.
            if (TProjectListItem* Item = List.FindByID(int(M.LParam)); Item && Item->NextOnCom() && Log)
                Ended.append({Item->NextOnCom()->GetActionID(), Log()});
            CompletionStepDone(Mgr, List, M);
        }
        if (M.Msg == ZM_EmailSent) CompletionEmailSent(Mgr, List, M);
        // The e-mail is sent with this object as receiver, so its answer comes back here as
        // ZM_EmailSent and is passed to the list.
        if (M.Msg == ZM_SendEmail)
            if (auto* E = dynamic_cast<const TEmail*>(M.Object.get())) Reg.SendEmail(this, *E, Mail);
    }
    TTabManager& Mgr;
    TProjectList& List;
    TRegDetails& Reg;
    TSystemSettings& Mail;
    QList<int> Seen;
    // May be left empty; then messages are still passed on, but no ended steps are noted.
    std::function<QString()> Log;
    QList<std::pair<int, QString>> Ended;
};

// Takes the bytes as UTF-16 in the machine's byte order, two per character unit, and removes the
// byte order mark. A missing file gives an empty text, so it can be called before the log exists.
QString ReadLog(const QString& File) {
    QFile F(File);
    if (!F.open(QIODevice::ReadOnly)) return {};
    const QByteArray B = F.readAll();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(B.constData()), B.size() / 2).remove(QChar(0xFEFF));
}

// Sets up a program around one compare item: tabs, settings store, mail server and stepper.
// Nothing runs until a test has saved the project and calls Run.
class OnCompletionMariaDB : public testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterAllLibraries();
        RegisterMySQLLibrary();
    }
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        H.Settings.WriteProjectFolder(Dir.path() + "/");
        H.Settings.DoneFirstSchema = true;
        H.Settings.WriteHideStructureWarning(true);
        RegisterUICompareLibrary();
        RegisterUIScriptLibrary();
        // The factory refers to this fixture, so TearDown must replace it with an empty one before
        // the fixture goes.
        RegisterReportBuilder(ltMySQL, [this] { return std::make_unique<TRoadReport>(Dir.path()); });
        Store = std::make_unique<TSettingsStore>(Dir.filePath("store.ini"));
        // The test certificates' CA is stored before TRegDetails is built on the same store.
        Store->WriteString(kProgramKey, kWebCAFileValue, TestCertificates().CAFile);
        Reg = std::make_unique<TRegDetails>(QStringLiteral("SQLQRV_SM"), Store.get(), &H.Settings);
        // The server has to be listening before its port can be written to the mail settings.
        ASSERT_TRUE(Smtp.Start());
        Mail.WriteEmail_Host("127.0.0.1");
        Mail.WriteEmail_Port(Smtp.serverPort());
        Mail.WriteEmail_User("u");
        Mail.WriteEmail_password("secret-pass");
        Mail.WriteEmail_Sender("zelvo@example.test");
        Mail.WriteEmail_TLS(3);
        Stepper = std::make_unique<TStepper>(*H.Mgr, H.PM.List, *Reg, Mail);
        Stepper->Log = [this] { return Log(); };
        // Collects exit codes in place of ending the process. The tests wait for this list to fill
        // to know that the run is over.
        H.Mgr->Terminate = [this](int Code) { Exits.append(Code); };
        H.Mgr->CloseAllTabs = [this] {
            ++TabCloses;
            return false;
        };
        Item = H.AddItem("Road");
        Item->ProjectFilename = Dir.filePath("Road.wkf");
        Item->SourceType = Item->TargetType = SettingsTypes::ctMySQL;
        Item->IsNew = false;
        Item->WriteSaved(true);
        // Both modes are set through free functions and outlive the test, so TearDown switches
        // them off for whatever runs next.
        SetAutomationMode(true);
        SetQuietMode(true);
    }
    // Tabs are closed from the last down to index 1, so a removal does not shift those still to
    // come; the tab at index 0 is left.
    void TearDown() override {
        SetAutomationMode(false);
        SetQuietMode(false);
        RegisterReportBuilder(ltMySQL, {});
        // The tabs close while their list items are there, as the main window closes them before the list goes.
        for (int I = H.Bar.count() - 1; I > 0; --I)
            if (H.Mgr->RequestCloseTab(I)) H.Mgr->InternalCloseTab(I);
        PumpFor(20);
    }

    // The road's list on Road.wkf over the two databases.
    void SaveRoad(const TMySQLTestDb& Src, const TMySQLTestDb& Tgt, const QString& SrcDatabase = {}) {
        // Writes a list of six steps: deploy the sync script, report, snapshot of the target,
        // e-mail, a query, and closing the program. Their OCIDs run from 1 to 6 in the same order.
        TSchemaCompareProject P;
        P.WriteFilePath(Dir.path());
        P.WriteProjectName("Road");
        P.WriteSourceType("TMySQLConnection");
        P.WriteTargetType("TMySQLConnection");
        P.CreateOptions();
        Src.Fill(*static_cast<TMySQLConnection*>(P.ReadSourceConnection()));
        Tgt.Fill(*static_cast<TMySQLConnection*>(P.ReadTargetConnection()));
        // Comes after Fill, which would otherwise write the real database name over the given one.
        if (!SrcDatabase.isEmpty()) P.ReadSourceConnection()->WriteDatabase(SrcDatabase);
        TOnCompletion* L = P.OnCompletion();
        L->Active = true;
        L->ActiveLog = true;
        L->LogFileName = "road_log";
        const auto Add = [L](int Action, int OCID) {
            TCompleteItem* C = L->Add();
            C->ActionID = Action;
            C->OCID = OCID;
            return C;
        };
        Add(2, 1);
        TCompleteItem* Report = Add(3, 2);
        Report->PrintAction = paCompSchema;
        Report->HideTab = true;
        // The name is given without an extension; the snapshot is later found as tgt_snap.sql.
        Add(12, 3)->ItemName = Dir.filePath("tgt_snap");
        TCompleteItem* Email = Add(6, 4);
        Email->EmailTo = "dba@example.test";
        Email->Subject = "Road run";
        Email->Body = "<p>Done</p>";
        // {2} stands for the result of the step with OCID 2, the report, and {0} for the log, so
        // the mail should carry SCSumreport.html and road_log.txt.
        Email->AttachmentList = "report {2}, {0}";
        TCompleteItem* Script = Add(15, 5);
        Script->ExecScript = "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = DATABASE()";
        // The hash is taken from the finished script text, so it must be computed again if the
        // script is changed.
        Script->ExecScriptHash = Script->GetHashScript();
        Script->ExecScriptWait = 0;
        Add(20, 6);
        ASSERT_TRUE(P.SaveProject()) << P.ProcessError.toStdString();
    }
    void Run(const TMariaDbTestServer& Server) {
        // The passwords are put on the item before the command, which starts the work at once.
        Item->SourcePassword = Item->TargetPassword = Server.Password;
        H.Mgr->Command(ttSchemaCompare, Item);
    }
    QString Log() const { return ReadLog(Dir.filePath("road_log.txt")); }

    // Declared first and so destroyed last: the store, the logs and the project files live in this
    // folder.
    QTemporaryDir Dir;
    TTabHarness H;
    std::unique_ptr<TSettingsStore> Store;
    std::unique_ptr<TRegDetails> Reg;
    TLoopbackSmtpServer Smtp{false, true};
    TSystemSettings Mail;
    std::unique_ptr<TStepper> Stepper;
    TProjectListItem* Item = nullptr;
    QList<int> Exits;
    int TabCloses = 0;
};

TEST_F(OnCompletionMariaDB, TheQuietRoadRunsEveryStepAndEndsWithZero) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    ASSERT_EQ(Src.RunFixture("roundtrip_src.sql"), QString());
    ASSERT_EQ(Tgt.RunFixture("roundtrip_tgt.sql"), QString());
    SaveRoad(Src, Tgt);
    Run(server);
    // Waits for the exit code, not for a message, since closing the program is the last step. The
    // alert and the log are printed if it does not come.
    ASSERT_TRUE(PumpUntil([&] { return !Exits.isEmpty(); }, 120000)) << Item->AlertMsg.toStdString() << "\n"
                                                                     << Log().toStdString();
    EXPECT_EQ(Exits, QList<int>{0}) << Log().toStdString();
    EXPECT_EQ(TabCloses, 1);

    // One line a step in the log, in the list's order.
    const QString L = Log();
    const QStringList Steps = {"Compare Complete: Located ",
                               "Sync script deployed (0 errors)",
                               "Report made: " + Dir.filePath("SCSumreport.html"),
                               "Snapshot file " + Dir.filePath("tgt_snap.sql") + " saved",
                               "Sending Email to: dba@example.test ",
                               "Executing script complete without reported errors",
                               "On Completion ended - closing SQL Zelvo"};
    qsizetype At = 0;
    // Each search starts where the last hit was found, so lines that are all there but in the
    // wrong order fail as well. A missing line leaves the position as it is, and the rest are
    // still checked.
    for (const QString& S : Steps) {
        const qsizetype Next = L.indexOf(S, At);
        EXPECT_GE(Next, At) << S.toStdString() << "\n" << L.toStdString();
        if (Next >= 0) At = Next;
    }

    // One 11075 starts the list and one ends each step but the last (the close ends the program): a step that
    // ended twice moved the list on past the next step while that one still ran.
    EXPECT_EQ(Stepper->Seen.count(ZM_CompletionStepDone), 6) << L.toStdString();

    // Each step's 11075 comes once its work is done: a step that ended twice moved the list on while the next step
    // still ran, so a later 11075 found a step ended that had not yet written its line.
    const QMap<int, QString> Lines = {{2, "Sync script deployed"},
                                      {3, "Report made: "},
                                      {12, "Snapshot file "},
                                      {6, "Sending Email to: dba@example.test "},
                                      {15, "Executing script complete"}};
    // Six messages are seen but five steps are noted: the one that starts the list ends no step,
    // and the closing step sends none.
    QList<int> EndedSteps;
    for (const auto& [Action, LogThen] : Stepper->Ended) {
        EndedSteps << Action;
        if (Lines.contains(Action)) {
            // The log was copied when the step's message arrived, so a line written later does not
            // count.
            EXPECT_TRUE(LogThen.contains(Lines[Action])) << "step " << Action << " ended early\n"
                                                         << LogThen.toStdString();
        }
    }
    EXPECT_EQ(EndedSteps, (QList<int>{2, 3, 12, 6, 15}));

    // The stub has the e-mail with both files.
    ASSERT_TRUE(PumpUntil([&] { return !Smtp.Mails.isEmpty(); }, 20000));
    const QByteArray Data = Smtp.Mails.first().Data;
    EXPECT_TRUE(Data.contains("SCSumreport.html")) << Data.left(2000).toStdString();
    EXPECT_TRUE(Data.contains("road_log.txt"));
    EXPECT_TRUE(Data.contains("Road run"));

    // The snapshot loads back.
    TFileSchema Back;
    // The file is read back with the product's own loader, which shows that it is a usable
    // snapshot and not just a file that exists.
    ASSERT_TRUE(Back.Load(Dir.filePath("tgt_snap.sql"))) << Back.ErrorMsg.toStdString();
    EXPECT_EQ(Back.DatabaseName, Tgt.Name());
    ASSERT_TRUE(Back.ReadSchema());

    // The target was synchronised: compared again, nothing differs.
    QString Alerts;
    std::unique_ptr<TSchema> SrcSchema = Src.LoadSchema(Alerts);
    std::unique_ptr<TSchema> TgtSchema = Tgt.LoadSchema(Alerts);
    ASSERT_TRUE(SrcSchema && TgtSchema) << Alerts.toStdString();
    // The second compare is an ordinary one with no steps, so the modes of the unattended run are
    // taken back first.
    SetAutomationMode(false);
    SetQuietMode(false);
    TProjectListItem* Check = H.AddItem("Check");
    QString Error;
    ASSERT_TRUE(SaveMySQLCompareProject(
        Dir.path(), "Check",
        [&](TMySQLConnection& S, TMySQLConnection& T) {
            Src.Fill(S);
            Tgt.Fill(T);
        },
        Error))
        << Error.toStdString();
    Check->ProjectFilename = Dir.filePath("Check.wkf");
    Check->SourceType = Check->TargetType = SettingsTypes::ctMySQL;
    Check->IsNew = false;
    Check->WriteSaved(true);
    Check->SourcePassword = Check->TargetPassword = server.Password;
    H.Mgr->Command(ttSchemaCompare, Check);
    // Both conditions are needed: an item that has not started is not running either, and the
    // message tells that the compare came to its end.
    ASSERT_TRUE(PumpUntil([&] { return !Check->Running && Check->AlertMsg == "Schema Compare Complete"; }, 60000))
        << Check->AlertMsg.toStdString();
    auto* P = dynamic_cast<TSchemaCompareProject*>(Check->RunProject.get());
    ASSERT_TRUE(P && P->CompareResults());
    EXPECT_FALSE(P->CompareResults()->HasDifference());
}

// Both target rows hold v = 5, so adding the unique key uq_v from the source fails on the data.
// The script ends with one error, yet the run still reaches its end and reports it as exit code
// 10.
TEST_F(OnCompletionMariaDB, ARowBreakingANewUniqueKeyEndsWithTen) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    Src.Exec("CREATE TABLE u (id INT NOT NULL PRIMARY KEY, v INT, UNIQUE KEY uq_v (v))");
    Tgt.Exec("CREATE TABLE u (id INT NOT NULL PRIMARY KEY, v INT)");
    Tgt.Exec("INSERT INTO u VALUES (1, 5), (2, 5)");
    SaveRoad(Src, Tgt);
    Run(server);
    ASSERT_TRUE(PumpUntil([&] { return !Exits.isEmpty(); }, 120000)) << Log().toStdString();
    EXPECT_EQ(Exits, QList<int>{10}) << Log().toStdString();
    EXPECT_TRUE(Log().contains("Sync script deployed (1 error)")) << Log().toStdString();
}

// The source database name gets "_missing" added, so loading fails before there is anything to
// compare. The list must then not start at all, not even with its first step.
TEST_F(OnCompletionMariaDB, AMissingSourceDatabaseFailsWithNoStep) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    SaveRoad(Src, Tgt, Src.Name() + "_missing");
    Run(server);
    ASSERT_TRUE(PumpUntil([&] { return !Item->Running && Item->ItemStatus == psLoadFailed; }, 60000))
        << Item->AlertMsg.toStdString();
    // Gives a step started by mistake time to show itself; without it the checks below could pass
    // just because nothing had happened yet.
    PumpFor(300);
    EXPECT_FALSE(Stepper->Seen.contains(ZM_CompletionStepDone));
    EXPECT_TRUE(Smtp.Mails.isEmpty());
    EXPECT_FALSE(QFile::exists(Dir.filePath("tgt_snap.sql")));
}

} // namespace
