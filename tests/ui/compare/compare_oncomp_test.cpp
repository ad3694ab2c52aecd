/*
 * Drives the schema compare form through its on-completion work: the run log, the toolbar lock,
 * snapshots and reports, and also the print panel. The fixture prepares one project with ten
 * compared pairs and leaves loading to the tests, so the list's switches can be set before the
 * form loads. Tests send messages straight to the form, then read back the log, the files on disk,
 * the fake builder's records and the counts of the two bus recorders. Step endings arrive through
 * the event loop, so they are waited for with PumpUntil before anything that depends on them is
 * checked.
 */
#include "core/base/log_file.h"
#include "core/model/alert_list.h"
#include "core/model/schema.h"
#include "core/project/message_ids.h"
#include "core/project/on_completion.h"
#include "tests/shell/shell_test_support.h"
#include "tests/shell/tab_test_support.h"
#include "tests/support/qstring_printer.h"
#include "tests/ui/compare/compare_test_support.h"
#include "ui/compare/compare_item_form.h"
#include "ui/compare/compare_result_model.h"
#include "ui/compare/schema_compare_form.h"
#include "widgets/drop_down.h"
#include "widgets/grad_button.h"
#include "widgets/report_port.h"

#include "ui/compare/result_view.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Reads the log as UTF-16 in the machine's byte order and strips byte order marks, so expected
// texts can be compared as plain strings. A file that can't be opened gives an empty string, which
// makes a text check fail instead of stopping the test.
QString ReadLog(const QString& File) {
    QFile F(File);
    if (!F.open(QIODevice::ReadOnly)) return {};
    const QByteArray B = F.readAll();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(B.constData()), B.size() / 2).remove(QChar(0xFEFF));
}

// A builder that writes a small HTML page with the rows it was given and what it was asked.
class TFakeBuilder : public IReportBuilder {
public:
    explicit TFakeBuilder(QString AFolder) : Folder(std::move(AFolder)) {}
    void Load(TProjectListItem* AItem) override { Item = AItem; }
    bool PrintSchemaCompare(const TReportRows& Rows, const TReportRow* Row) override {
        // A null row leaves LastRow empty, which is how a test tells a report on everything from
        // one on a single object.
        LastRow = Row ? Row->Owner + "." + Row->Name : QString();
        return Write("compare", Rows);
    }
    bool PrintSchemaExecSummary(const TReportRows& Rows) override { return Write("summary", Rows); }
    bool PrintSchemaCompareSummary(const TReportRows& Rows) override { return Write("compare summary", Rows); }
    bool PrintSchemaTree(bool UseTarget, const TBaseObject*) override {
        // A schema tree has no result rows, so the page is written empty; only the kind shows
        // which side was asked for.
        return Write(UseTarget ? "target" : "source", {});
    }
    // Shared end of the four print calls. Load must have set Item first, because a successful
    // write stores the file path and print name there. The kind becomes part of the file name, so
    // "summary" ends up in SCSumsummary.html.
    bool Write(const QString& Kind, const TReportRows& Rows) {
        // The call and its options are recorded before Fail is looked at, so a failed report
        // counts as asked for too.
        Calls.append(Kind);
        Options = PrintOptions;
        if (Fail) {
            ErrorMsg = "disk full";
            return false;
        }
        QString Body;
        for (const TReportRow& R : Rows)
            Body += R.Owner + "." + R.Name + (R.Checked ? " checked" : "") + "<br>";
        const QString File = Folder + "/SCSum" + Kind + ".html";
        QFile F(File);
        if (!F.open(QIODevice::WriteOnly)) return false;
        F.write(Body.toUtf8());
        Item->FileToPrint = File;
        Item->PrintName = Kind;
        return true;
    }
    QString Folder;
    TProjectListItem* Item = nullptr;
    QStringList Calls;
    QString LastRow;
    TBasePrintOptions Options;
    bool Fail = false;
};

// Fixture that owns the form, its hand-built project and a temporary folder for logs, snapshots
// and reports.
class CompareOnCompletion : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        List = H.Project->OnCompletion();
        List->ActualLogFilename = Dir.filePath("run.log");
        H.Project->SourceSchema()->ServerName = "srv";
        H.Project->SourceSchema()->DatabaseName = "shop";
        H.Project->TargetSchema()->ServerName = "srv";
        H.Project->TargetSchema()->DatabaseName = "shop_test";
        TCompareResultGroup* T = H.AddGroup("Tables");
        // Seven equal pairs, then one modified, one only in the source and one only in the target:
        // 10 objects, 3 of them different. The log texts in the tests depend on these numbers.
        for (int i = 0; i < 7; ++i)
            H.Add(T, osSame, QStringLiteral("same%1").arg(i), QStringLiteral("same%1").arg(i));
        H.Add(T, osModified, "changed", "changed");
        H.Add(T, osDeleted, "only_src", "");
        H.Add(T, osAdded, "", "only_tgt");
        F = std::make_unique<TfSchemaCompare>(&H.Settings);
        F->resize(1100, 700);
        F->SetCurPMItem(H.Item);
        F->SetProject(H.Project.get());
    }
    void TearDown() override {
        // Replaces the registered factory with an empty one, so a fake made in one test can't
        // serve the next.
        RegisterReportBuilder(0, {});
        // The form goes first, while the project and the bus recorders it may still use are alive.
        F.reset();
    }
    // Adds an action to the list and makes it the item's next one, where the form finds the step's
    // settings, such as its file name. Nothing runs until a test calls Send.
    TCompleteItem* Step(int Action) {
        TCompleteItem* C = List->Add();
        C->ActionID = Action;
        H.Item->WriteNextOnCom(C);
        return C;
    }
    // The factory passes ownership of this one object to its caller, so it may run only once per
    // registration. The raw pointer is kept for setting Fail and reading the records, and is valid
    // while the form holds the builder.
    TFakeBuilder* RegisterFake() {
        auto* Made = new TFakeBuilder(Dir.path());
        Fake = Made;
        RegisterReportBuilder(0, [Made] { return std::unique_ptr<IReportBuilder>(Made); });
        return Made;
    }
    // Calls the handler directly, with the ID of the fixture's own item; the form ignores messages
    // for other items.
    void Send(int Msg, int WParam = 0) {
        TMessageRec M = MakeMessageRec(Msg, WParam, H.Item->ID);
        F->HandleMessage(M);
    }

    QTemporaryDir Dir;
    THandBuilt H;
    // Borrowed from the project in H, not owned here.
    TOnCompletion* List = nullptr;
    std::unique_ptr<TfSchemaCompare> F;
    TFakeBuilder* Fake = nullptr;
    // PM counts the finished steps and Forms the announcements of a built report.
    TBusRecorder PM{"fProjectManager"};
    TBusRecorder Forms{"AnyForm"};
};

TEST_F(CompareOnCompletion, RunLogAfterTheLoadAndTheLock) {
    List->Active = true;
    List->ActiveLog = true;
    F->Load();
    // One modified, one deleted and one added object make 3.
    EXPECT_EQ(List->LastCompError, 3);
    // The creation time can't be known beforehand, so it is cut out of the log itself and put into
    // the expected text. Everything else after the first dashed line must match exactly.
    EXPECT_EQ(
        ReadLog(Dir.filePath("run.log")).section("------------------", 1),
        "\r\nLog Created : " + ReadLog(Dir.filePath("run.log")).section("Log Created : ", 1).section("\r\n", 0, 0) +
            "\r\n\r\nSchema Compare Project: Hand \r\nSource: src, Target: tgt \r\n"
            "Compare Complete: Located 10 Objects, 3 Different and 7 Equal\r\n"
            "Not found in Source Total: 1  Different Total: 1  Not found in Target Total: 1\r\n"
            "Total Source Alerts: 0  Total Target Alerts: 0 \r\n");
    // A side read incomplete is named in the log, not only counted.
    H.Project->SourceSchema()->SchemaAlerts()->AddAlert(esWarning, QString(), "a warning stays a number");
    // The warning and this fatal alert together make the total of 2, but only the fatal one gets a
    // line with its text.
    H.Project->SourceSchema()->SchemaAlerts()->AddAlert(esFatal, "Side incomplete", "The source was read without");
    F->GenerateLog();
    EXPECT_TRUE(ReadLog(Dir.filePath("run.log"))
                    .endsWith("Total Source Alerts: 2  Total Target Alerts: 0 \r\n"
                              "Source Critical Alert: The source was read without\r\n"))
        << ReadLog(Dir.filePath("run.log")).toStdString();
    // The toolbar stays locked until the list ends.
    EXPECT_FALSE(F->lDoingOC->isHidden());
    EXPECT_EQ(F->lDoingOC->text(), "Running On Completion Events");
    EXPECT_FALSE(F->bRefresh->isEnabled());
    EXPECT_FALSE(F->aScript->isEnabled());
    EXPECT_FALSE(F->iSum->isEnabled());
    // The 2 is the error count that the label shows.
    Send(ZM_ScriptFinished, 2);
    EXPECT_EQ(F->lDoingOC->text(), "Running On Completion - Execute done (2 errors)");
    TMessageRec Status = MakeTextMessage(ZM_CompletionStatus, 0, H.Item->ID, "On Completion: Saving Snapshot");
    F->HandleMessage(Status);
    EXPECT_EQ(F->lDoingOC->text(), "On Completion: Saving Snapshot");
    Send(ZM_CompletionDone);
    // isHidden reads the label's own state, so it works although this test never shows the form.
    EXPECT_TRUE(F->lDoingOC->isHidden());
    EXPECT_TRUE(F->bRefresh->isEnabled());
    EXPECT_TRUE(F->aScript->isEnabled());
    EXPECT_FALSE(F->DispOnComp);
}

TEST_F(CompareOnCompletion, NoLogWithoutTheSwitches) {
    F->Load();
    F->CheckSelectedRows(8);
    F->DoSync(ProjectListTypes::socNone);
    // Neither a load nor a sync writes a log while the switches are at their defaults, and the
    // count of differences stays 0.
    EXPECT_FALSE(QFile::exists(Dir.filePath("run.log")));
    EXPECT_EQ(List->LastCompError, 0);
    // With the log on, nothing to script is written.
    List->Active = List->ActiveLog = true;
    F->DoSync(ProjectListTypes::socShow);
    EXPECT_TRUE(ReadLog(Dir.filePath("run.log"))
                    .contains("Compare Complete: Located 10 Objects, 0 Different and 7 Equal\r\nSchema Compare "
                              "Project: Hand has nothing to script"))
        << ReadLog(Dir.filePath("run.log")).toStdString();
}

// The dialog opens in the project folder, then in the folder of the last snapshot.
TEST_F(CompareOnCompletion, MenuSnapshotProposesTheNameAndCancelChangesNothing) {
    // A folder apart from Dir, so a proposed path shows whether it came from the project setting
    // or from the last save.
    QTemporaryDir Projects;
    H.Settings.WriteProjectFolder(Projects.path());
    F->Load();
    QStringList Asked;
    QString Answer;
    // Stands in for the file dialog. Each call appends three strings, so the proposed names are at
    // indexes 0, 3 and 6. Answer is captured by reference and can change between calls; while
    // empty it acts as Cancel.
    F->ChooseSaveFile = [&](const QString& Proposed, const QString& Filter, const QString& Ext) {
        Asked << Proposed << Filter << Ext;
        return Answer;
    };
    TSchema* Src = H.Project->SourceSchema();
    // The menu items run these; they are enabled only over live connections.
    EXPECT_FALSE(F->SaveSnapshot(true, {}, true));
    EXPECT_EQ(Asked, QStringList({Projects.path() + "/Snap_srv_shop.xml", "XML|*.xml", ".xml"}));
    EXPECT_EQ(H.Project->SourceSchema(), Src);
    EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::Files).isEmpty());

    Answer = Dir.filePath("Snap_srv_shop.xml");
    EXPECT_TRUE(F->SaveSnapshot(false, {}, true));
    ASSERT_GE(Asked.size(), 4);
    // Still the project folder, because the cancelled call before it didn't change the remembered
    // one.
    EXPECT_EQ(Asked[3], Projects.path() + "/Snap_srv_shop_test.xml");
    ASSERT_TRUE(QFile::exists(Answer));
    EXPECT_EQ(H.Project->TargetSchema()->DatabaseName, "shop_test") << "the schema stays the project's";
    // The header names the side; reading a whole snapshot back is the test server's test.
    QFile Saved(Answer);
    ASSERT_TRUE(Saved.open(QIODevice::ReadOnly));
    const QByteArray Xml = Saved.readAll();
    EXPECT_TRUE(Xml.contains("shop_test")) << Xml.left(400).toStdString();
    // The angle brackets matter: a bare "shop" would also be found inside "shop_test".
    EXPECT_FALSE(Xml.contains(">shop<"));

    Answer.clear();
    EXPECT_FALSE(F->SaveSnapshot(true, {}, true));
    ASSERT_GE(Asked.size(), 7);
    // The save above went into Dir, so the next proposal starts there, again with the source's own
    // name.
    EXPECT_EQ(Asked[6], Dir.filePath("Snap_srv_shop.xml"));
}

// The dialog itself, accepted with the name it proposes (a server's address has dots) or one the user typed: every
// file gets the filter's suffix unless its name ends in it already.
TEST_F(CompareOnCompletion, SnapshotSavedUnderTheProposedNameIsAnXmlFile) {
    QTemporaryDir Projects;
    H.Settings.WriteProjectFolder(Projects.path());
    F->resize(1100, 700);
    F->show();
    F->Load();
    H.Project->SourceSchema()->ServerName = "127.0.0.1";
    // Typed is what goes into the name box, empty to accept the proposal; Saved is the file
    // expected; an empty Picture skips the screenshot.
    struct TCase {
        QString Typed, Saved, Picture;
    };
    // The ".v2" isn't taken for a suffix, so ".xml" is added after it. The upper-case ".XML" does
    // count, so nothing is added to "Kept.XML".
    const TCase Cases[] = {{"", "Snap_127.0.0.1_shop.xml", "snapshot_save_dialog.png"},
                           {"sakila.v2", "sakila.v2.xml", "snapshot_save_dialog_typed.png"},
                           {"Kept.XML", "Kept.XML", ""}};
    for (const TCase& C : Cases) {
        bool Seen = false;
        // Must be set before SaveSnapshot, which blocks in the dialog's own event loop; the timer
        // fires inside that loop and works the dialog from there.
        QTimer::singleShot(0, [&] {
            auto* D = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // With no file dialog open, Seen stays false and the check after the save ends the
            // test.
            if (!D) return;
            Seen = true;
            auto* Edit = D->findChild<QLineEdit*>("fileNameEdit");
            if (Edit && !C.Typed.isEmpty()) {
                // Typed in the focused name box, which takes the name over from the file shown selected.
                QApplication::setActiveWindow(D);
                Edit->setFocus();
                Edit->selectAll();
                QTest::keyClicks(Edit, C.Typed);
            }
            QTest::qWait(50);
            if (!C.Picture.isEmpty()) D->grab().save(QDir::currentPath() + "/" + C.Picture);
            // Its Save button, as a user presses it.
            QMetaObject::invokeMethod(D, "accept");
        });
        EXPECT_TRUE(F->SaveSnapshot(true, {}, false)) << C.Saved.toStdString();
        ASSERT_TRUE(Seen) << C.Saved.toStdString();
        EXPECT_TRUE(QFile::exists(Projects.filePath(C.Saved)))
            << QDir(Projects.path()).entryList(QDir::Files).join(",").toStdString();
    }
    // One file per case, so no extra copy was left under a name without the suffix.
    EXPECT_EQ(QDir(Projects.path()).entryList(QDir::Files).size(), 3);
}

TEST_F(CompareOnCompletion, OnCompletionSnapshotsUnderTheItemsName) {
    List->Active = true;
    List->ActiveLog = true;
    F->Load();
    TCompleteItem* S = Step(11);
    // The %a is replaced by server and database and ".sql" is added, giving snap_srv_shop.sql.
    S->ItemName = Dir.filePath("snap_%a");
    Send(ZM_SourceSnapshot);
    EXPECT_TRUE(QFile::exists(Dir.filePath("snap_srv_shop.sql")))
        << QDir(Dir.path()).entryList().join(",").toStdString();
    EXPECT_EQ(S->ActualFileName, Dir.filePath("snap_srv_shop.sql"));
    // The recorder's count keeps growing through the test, so the later waits expect 2 and then 3.
    ASSERT_TRUE(PumpUntil([&] { return PM.Count(ZM_CompletionStepDone) == 1; }));

    // An empty name saves nothing and still ends the step, saying why.
    const QStringList Before = QDir(Dir.path()).entryList(QDir::Files);
    Step(12);
    Send(ZM_TargetSnapshot);
    ASSERT_TRUE(PumpUntil([&] { return PM.Count(ZM_CompletionStepDone) == 2; }));
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), Before);
    EXPECT_TRUE(ReadLog(Dir.filePath("run.log")).contains("Snapshot not saved: the item names no file"));

    // A folder that is not there: the reason is logged.
    Step(12)->ItemName = Dir.filePath("gone/snap");
    // The folder "gone" is never created, so the save fails, yet the step must still report its
    // end or the list would wait on it.
    Send(ZM_TargetSnapshot);
    ASSERT_TRUE(PumpUntil([&] { return PM.Count(ZM_CompletionStepDone) == 3; }));
    EXPECT_TRUE(ReadLog(Dir.filePath("run.log")).contains("failed to save: The project path"))
        << ReadLog(Dir.filePath("run.log")).toStdString();
}

TEST_F(CompareOnCompletion, ReportsOpenThePrintTabUnlessTheItemHidesIt) {
    List->Active = true;
    List->ActiveLog = true;
    F->Load();
    // None registered: the step ends with the reason in the log.
    Step(3);
    Send(ZM_SummaryReport, 5);
    ASSERT_TRUE(PumpUntil([&] { return PM.Count(ZM_CompletionStepDone) == 1; }));
    EXPECT_EQ(Forms.Count(ZM_ReportBuilt), 0);
    EXPECT_TRUE(
        ReadLog(Dir.filePath("run.log")).contains("Report not made: HTML reports are not available in this build"));
    EXPECT_EQ(F->ReportError, "HTML reports are not available in this build");

    TFakeBuilder* B = RegisterFake();
    Send(ZM_SummaryReport, 5);
    ASSERT_TRUE(PumpUntil([&] { return PM.Count(ZM_CompletionStepDone) == 2; }));
    EXPECT_EQ(Forms.Count(ZM_ReportBuilt, 9), 1);
    EXPECT_EQ(B->Calls, QStringList{"summary"});
    EXPECT_TRUE(B->AsOnCompEvent);
    // The executive summary ignores the check marks as a filter, yet the rows still carry them, as
    // the "checked" in the page shows.
    EXPECT_TRUE(B->Options.IgnoreChecked);
    EXPECT_FALSE(B->Options.IgnoreFilters);
    EXPECT_EQ(H.Item->PrintType, 1);
    EXPECT_FALSE(F->IsOnCompletion);
    QFile Report(B->Item->FileToPrint);
    ASSERT_TRUE(Report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Report.readAll().contains("dbo.changed checked"));

    // With the tab hidden the reports are still made: Calls grows by two and PrintType changes,
    // while the count of built reports stays at 1.
    H.Item->NextOnCom()->HideTab = true;
    Send(ZM_SchemaTreeReport, 1);
    Send(ZM_DetailReport, 6);
    ASSERT_TRUE(PumpUntil([&] { return PM.Count(ZM_CompletionStepDone) == 4; }));
    // All three calls landed in the same fake, so the form keeps its builder from one report to
    // the next.
    EXPECT_EQ(B->Calls, QStringList({"summary", "target", "compare"}));
    EXPECT_EQ(Forms.Count(ZM_ReportBuilt), 1);
    EXPECT_EQ(H.Item->PrintType, 3);

    B->Fail = true;
    Send(ZM_DetailReport, 6);
    ASSERT_TRUE(PumpUntil([&] { return PM.Count(ZM_CompletionStepDone) == 5; }));
    EXPECT_TRUE(ReadLog(Dir.filePath("run.log")).contains("Report not made: disk full"));
}

TEST_F(CompareOnCompletion, PrintPanelAsksForEachReportWithItsOptions) {
    F->show();
    F->Load();
    TfCompareItem* CI = F->CompareItem;
    ASSERT_TRUE(CI);
    EXPECT_EQ(F->bPrint->DropDownPanel(), CI->dpPrint);
    F->aPrint->trigger();
    EXPECT_TRUE(F->bPrint->IsPanelVisible());

    // Nothing registered: no report, no print tab.
    CI->bCompDetails->click();
    EXPECT_FALSE(F->bPrint->IsPanelVisible());
    EXPECT_EQ(Forms.Count(ZM_ReportBuilt), 0);

    TFakeBuilder* B = RegisterFake();
    // Set to the opposite of what is expected, so the sdAlways checked below can only come from
    // making the report.
    H.Item->ScriptDisplay = sdNever;
    CI->cbIgnoreFilter->setChecked(true);
    // This box works in reverse of the option: ticked, it gives IgnoreChecked false, while the
    // filter box passes its state on as it is.
    CI->cbChecked->setChecked(true);
    CI->bCompDetails->click();
    EXPECT_EQ(B->Calls, QStringList{"compare"});
    EXPECT_TRUE(B->LastRow.isEmpty());
    EXPECT_TRUE(B->Options.IgnoreFilters);
    EXPECT_FALSE(B->Options.IgnoreChecked);
    EXPECT_EQ(H.Item->ScriptDisplay, sdAlways);
    EXPECT_EQ(Forms.Count(ZM_ReportBuilt, 1), 1);

    // Current Object needs a focused result row.
    F->vtResults->setCurrentIndex({});
    CI->bCurrentObj->click();
    EXPECT_EQ(B->Calls.size(), 1);
    const QModelIndex First = F->Model->FirstResultRow();
    ASSERT_TRUE(First.isValid());
    F->vtResults->setCurrentIndex(First);
    CI->bCurrentObj->click();
    ASSERT_EQ(B->Calls.size(), 2);
    const TResult* R = F->Model->RecordAt(First);
    EXPECT_EQ(B->LastRow, R->SourceOwner + "." + R->SourceName);
    EXPECT_EQ(Forms.Count(ZM_ReportBuilt, 7), 1);

    // The summaries and the schema reports: the executive summary and the schemas set their own options.
    CI->bCompareSummary->click();
    CI->bExecSummary->click();
    // Both panel boxes are still ticked, so these values, the reverse of the details report's,
    // come from the summary itself.
    EXPECT_TRUE(B->Options.IgnoreChecked);
    EXPECT_FALSE(B->Options.IgnoreFilters);
    CI->bSourceSchema->click();
    CI->bTargetSchema->click();
    EXPECT_EQ(B->Calls, QStringList({"compare", "compare", "compare summary", "summary", "source", "target"}));
    // Details, the two summaries and the two schemas make 5; the current object was counted apart
    // under 7. Together that is 6, the total the failed report below must not raise.
    EXPECT_EQ(Forms.Count(ZM_ReportBuilt, 1), 5);

    // A failed details report leaves the print tab shut.
    B->Fail = true;
    CI->bCompDetails->click();
    EXPECT_EQ(Forms.Count(ZM_ReportBuilt), 6);
}

TEST_F(CompareOnCompletion, OtherItemsAndPendingTabsAreLeftAlone) {
    F->Load();
    Step(11)->ItemName = Dir.filePath("snap");
    TMessageRec Other = MakeMessageRec(ZM_SourceSnapshot, 0, H.Item->ID + 1);
    F->HandleMessage(Other);
    // From here on even a message for the form's own item must be passed over.
    F->Pending(true);
    Send(ZM_SourceSnapshot);
    // A condition that never holds turns this into a plain wait, giving a late step message time
    // to arrive before zero is checked.
    PumpUntil([] { return false; }, 30);
    EXPECT_EQ(PM.Count(ZM_CompletionStepDone), 0);
    EXPECT_FALSE(QFile::exists(Dir.filePath("snap.sql")));
}

} // namespace
