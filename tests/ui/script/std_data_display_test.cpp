// The script view on its own: rows fed as the worker does, the grid's and the editor's find, the comment toggle,
// the saved files and the run's logs.

#include "core/model/schema.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/project/base_project.h"
#include "core/project/message_ids.h"
#include "core/project/on_completion.h"
#include "core/project/project_list.h"
#include "core/settings/system_settings.h"
#include "schema/mysql/mysql_schema.h"
#include "schema/oracle/oracle_schema.h"
#include "tests/support/full_disk.h"
#include "tests/support/golden.h"
#include "ui/script/result_rows.h"
#include "ui/script/std_data_display.h"
#include "widgets/editor/zelvo_edit.h"
#include "widgets/grad_button.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Records what the form sends to every form.
class TListener : public TMessageReceiver {
public:
    // The name handed to the base is the one this receiver is known by among the forms.
    // Constructing a TListener is all a test does to start recording.
    TListener() : TMessageReceiver(QStringLiteral("fListener")) {}
    // Keeps the message number and drops the rest of the record. Numbers are appended in order of
    // arrival and repeats stay, so tests ask with contains rather than compare the whole list.
    void HandleMessage(TMessageRec& M) override { Seen << M.Msg; }
    QList<int> Seen;
};

// Gives each test a loaded script view over a compare project, with its files in a temporary
// folder of its own. Tests push rows into the form's row model through Feed, then read back the
// view, the saved files or the project's state.
class StdDataDisplay : public testing::Test {
protected:
    // A fatal failure here, such as a temporary folder that could not be made, keeps the test body
    // from running.
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Settings.WriteProjectFolder(Dir.path() + "/");
        auto P = std::make_unique<TSchemaCompareProject>();
        // The colon and the quotes are there on purpose: the run log test expects them stripped
        // when the error log's file name is built, giving "Sales Q1".
        P->WriteProjectName("Sales: \"Q1\"");
        P->WriteFilePath(Dir.path() + "/");
        P->ReadOptions()->WriteOptionsType(otSSComp);
        // The plain pointer has to be taken before the move, because P is empty afterwards. The
        // item owns the project from then on, and Project stays valid as long as RunProject is not
        // replaced.
        Project = P.get();
        Item->RunProject = std::move(P);
        Item->ProjectName = "Sales";
        // The item is set before Load, the same order a second form uses further down when it
        // picks up the stored font size and switches.
        Form.CurPMItem = Item;
        Form.resize(800, 600);
        Form.Load(&Schema, "SELECT 1;\nSELECT name FROM orders;\nUPDATE orders SET x = 1;\n");
    }
    // One run of rows: "ok" a success, any other text an error.
    void Feed(const QStringList& Texts) {
        // StartRun empties the model, so a second Feed in one test replaces the first one's rows
        // instead of adding to them.
        Form.ActiveDataRows->StartRun();
        for (const QString& T : Texts) {
            TRowData Row;
            const bool Error = T != u"ok";
            // The second column is the error flag as text, "1" for an error and "0" for a success.
            // It has to agree with the status chosen on the next line.
            Row.ColData = {{Error ? T : QStringLiteral("Command executed")}, {Error ? "1" : "0"}};
            TDataStatus Status = Error ? dsError : dsExecute;
            Form.ActiveDataRows->LoadData(&Row, QString(), Status, 0);
        }
        // Ending the run adds a closing row, so the grid holds one row more than Texts: two texts
        // give three rows. A null row is enough for this status.
        TDataStatus Done = dsDone;
        Form.ActiveDataRows->LoadData(nullptr, QString(), Done, 0);
    }
    // Asks the view which rows are hidden but takes the text from the model, so the result shows
    // the error filter at work with the full, unshortened row text.
    QStringList Visible() const {
        QStringList Out;
        for (int I = 0; I < Form.ActiveDataRows->Rows().size(); ++I)
            if (!Form.vtResults->isRowHidden(I)) Out << Form.ActiveDataRows->Rows()[I].Text;
        return Out;
    }
    // Reads the bytes as 16-bit units. A byte order mark at the start sets the byte order and does
    // not appear in the result; an odd last byte is dropped by the division. A file that cannot be
    // opened gives a text that no expectation matches.
    static QString Utf16File(const QString& Name) {
        QFile F(Name);
        if (!F.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
        const QByteArray B = F.readAll();
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(B.constData()), B.size() / 2);
    }
    static QString Utf8File(const QString& Name) {
        QFile F(Name);
        return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QStringLiteral("<missing>");
    }
    TScriptOptions* Script() const { return Project->ReadOptions()->ReadScriptOptions(); }

    // Members are destroyed in reverse order, so the form goes first, while the schema, the item
    // and the settings it was given still exist. The folder is removed last, after whatever might
    // hold a file in it.
    QTemporaryDir Dir;
    TSystemSettings Settings;
    TProjectList List;
    TProjectListItem* Item = List.Add();
    // Not owned: it points at the project that Item->RunProject holds.
    TSchemaCompareProject* Project = nullptr;
    TSchema Schema;
    TfStdDataDisplay Form{&Settings};
};

TEST_F(StdDataDisplay, OnlyErrorsShowsTheErrorRowsOrSaysThereAreNone) {
    Feed({"ok", "ok"});
    // isVisible is true only when the parents are visible too, so the form must be shown before
    // the checks on pEmpty mean anything.
    Form.show();
    Form.ShowSQLAndMore();
    Form.FilterErrors(true);
    // The closing row is filtered out as well, since it is not an error row; otherwise one row
    // would remain here.
    EXPECT_TRUE(Visible().isEmpty());
    EXPECT_TRUE(Form.pEmpty->isVisible());
    EXPECT_EQ(Form.pEmpty->text(), "There are no errors");
    Form.FilterErrors(false);
    // Two successes and the closing row.
    EXPECT_EQ(Visible().size(), 3);
    EXPECT_FALSE(Form.pEmpty->isVisible());

    Feed({"ok", "Duplicate entry (Line:2)", "ok"});
    // F4 in the grid toggles the filter; rows arriving under it follow it.
    QTest::keyClick(Form.vtResults, Qt::Key_F4);
    // Four rows are in the model, three texts and the closing row, and the filter leaves the
    // single error.
    EXPECT_EQ(Visible(), QStringList{"Duplicate entry (Line:2)"});
    EXPECT_TRUE(Form.bErrFilter->Down());
    EXPECT_FALSE(Form.pEmpty->isVisible());
    QTest::keyClick(Form.vtResults, Qt::Key_F4);
    EXPECT_EQ(Visible().size(), 4);
}

TEST_F(StdDataDisplay, NoTwoButtonsOfABarShareACaption) {
    // The list starts afresh for each bar, so the same caption may appear once in both.
    for (QWidget* Bar : {Form.pActions, Form.pBase}) {
        QStringList Seen;
        for (const QAbstractButton* B : Bar->findChildren<QAbstractButton*>()) {
            // Buttons that show just a picture have no caption to compare.
            if (B->text().isEmpty()) continue;
            EXPECT_FALSE(Seen.contains(B->text()))
                << Bar->objectName().toStdString() << ": " << B->text().toStdString();
            Seen << B->text();
        }
    }
}

TEST_F(StdDataDisplay, GridFindMovesThroughTheRowsAndMarksAFailedFindPrevious) {
    // The matches are rows 1 and 3. Row 4 is the closing row, whose text does not contain the
    // word, so a third find forward has nowhere to go.
    Feed({"ok", "Bad name (Line:1)", "ok", "bad value (Line:3)"});
    // Upper case on purpose: it has to find both "Bad" and "bad", so the grid's find ignores case.
    Form.eDataFind->setText("BAD");
    ASSERT_TRUE(Form.FindInGrid(true));
    EXPECT_EQ(Form.vtResults->currentIndex().row(), 1);
    ASSERT_TRUE(Form.FindInGrid(true));
    EXPECT_EQ(Form.vtResults->currentIndex().row(), 3);
    EXPECT_FALSE(Form.FindInGrid(true));
    EXPECT_FALSE(Form.eDataFind->property("NotFound").toBool()) << "only Find Previous marks the box";
    // One match lies before row 3, so the first step back succeeds and the second fails.
    ASSERT_TRUE(Form.FindInGrid(false));
    EXPECT_FALSE(Form.FindInGrid(false));
    EXPECT_TRUE(Form.eDataFind->property("NotFound").toBool());
    EXPECT_TRUE(Form.tMsg2->isActive());
    // The interval has to be checked before the timer is restarted below, because start(0)
    // overwrites it.
    EXPECT_EQ(Form.tMsg2->interval(), 5000);
    // The timer restores the box; here it fires at once.
    Form.tMsg2->start(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Form.eDataFind->property("NotFound").toBool(); }, 1000));
}

TEST_F(StdDataDisplay, EditorFindWrapsOnRequestAndSaysNotFound) {
    Form.eFind->setText("orders");
    ASSERT_TRUE(Form.FindInEditor(true));
    int Line = 0, Index = 0;
    Form.DataSQL->getCursorPosition(&Line, &Index);
    EXPECT_EQ(Line, 1);
    ASSERT_TRUE(Form.FindInEditor(true));
    Form.DataSQL->getCursorPosition(&Line, &Index);
    EXPECT_EQ(Line, 2);
    // Past the last match: nothing without Wrap Search, the first match again with it.
    EXPECT_FALSE(Form.FindInEditor(true));
    EXPECT_TRUE(Form.eFind->property("NotFound").toBool());
    // The form is not shown in this test, so isVisible would be false whatever happened. isHidden
    // reads the label's own state.
    EXPECT_FALSE(Form.lSearchMsg->isHidden());
    EXPECT_TRUE(Form.tMsgTimer->isActive());
    Form.tMsgTimer->start(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form.lSearchMsg->isHidden(); }, 1000));
    Form.mWrapSearch->setChecked(true);
    Form.DataSQL->setCursorPosition(2, 20);
    ASSERT_TRUE(Form.FindInEditor(true));
    Form.DataSQL->getCursorPosition(&Line, &Index);
    EXPECT_EQ(Line, 1);

    Form.eFind->setText("nowhere");
    // Wrap Search is still on, so this also shows that a wrapping search for absent text comes to
    // an end.
    EXPECT_FALSE(Form.FindInEditor(false));
    EXPECT_EQ(Form.lSearchMsg->text(), "Not Found");
}

TEST_F(StdDataDisplay, CtrlFTakesTheWordAtTheCaret) {
    Form.show();
    Form.DataSQL->setCursorPosition(1, 18);
    QTest::keyClick(Form.DataSQL, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(Form.eFind->text(), "orders");
    Form.DataSQL->setSelection(0, 0, 0, 6);
    // The key is sent straight to the editor, so it does not matter where the first Ctrl+F left
    // the focus.
    QTest::keyClick(Form.DataSQL, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(Form.eFind->text(), "SELECT");
}

TEST_F(StdDataDisplay, ToggleCommentByCaretLineAndSelection) {
    // One row of the table: the text, the caret or selection before the toggle, and the text after
    // it. CaretLine is the line expected afterwards, or -1 where the caret is not checked.
    struct TCase {
        const char* Text;
        int L1, I1, L2, I2; // no selection when L2 < 0 (caret at L1, I1)
        const char* Expected;
        int CaretLine;
    };
    const TCase Cases[] = {
        {"a\nb\nc", 1, 0, -1, 0, "a\n--b\nc", 2},
        {"a\n--b\nc", 1, 1, -1, 0, "a\nb\nc", 2},
        // Three lines selected: the last is left out.
        {"a\nb\nc\nd", 0, 0, 2, 0, "--a\n--b\nc\nd", -1},
        {"--a\n--b\nc", 0, 0, 2, 0, "a\nb\nc", -1},
        // A selection inside a line starts at its word.
        {"  select x", 0, 4, 0, 6, "  --select x", -1},
    };
    for (const TCase& C : Cases) {
        Form.DataSQL->setText(QString::fromUtf8(C.Text));
        if (C.L2 < 0)
            Form.DataSQL->setCursorPosition(C.L1, C.I1);
        else
            Form.DataSQL->setSelection(C.L1, C.I1, C.L2, C.I2);
        Form.ToggleComment();
        EXPECT_EQ(Form.DataSQL->text(), QString::fromUtf8(C.Expected)) << C.Text;
        if (C.CaretLine >= 0) {
            EXPECT_EQ(Form.DataSQL->CaretLine(), C.CaretLine) << C.Text;
        }
    }
}

TEST_F(StdDataDisplay, GridSavesAsTextAndEscapedHtml) {
    // The error text carries what each format has to cope with: angle brackets, an ampersand,
    // quotes, a letter outside ASCII and a line break within one row.
    Feed({"ok", "Invalid <name> & \"ü\" (Line:2)\nIn: SELECT 1", "ok"});
    const QString Txt = Dir.filePath("rows.txt"), Html = Dir.filePath("rows.html");
    // The two flags are the header and errors only, in that order. Here the header is written and
    // all rows are kept.
    ASSERT_TRUE(Form.SaveGridToFile(Txt, ssText, true, false));
    ASSERT_TRUE(Form.SaveGridToFile(Html, ssHTML, true, false));
    EXPECT_GOLDEN("ui/script", "grid_rows.txt", Utf8File(Txt));
    EXPECT_GOLDEN("ui/script", "grid_rows.html", Utf8File(Html));
    // Errors only, without header.
    EXPECT_EQ(Form.GridLines(ssText, false, true), QStringList{"Invalid <name> & \"ü\" (Line:2)\nIn: SELECT 1 "});
    // An empty grid writes nothing.
    Form.ActiveDataRows->StartRun();
    // After StartRun there are no rows, not even a closing one. The save reports false and leaves
    // no file behind.
    EXPECT_FALSE(Form.SaveGridToFile(Dir.filePath("none.txt"), ssText, true, false));
    EXPECT_FALSE(QFile::exists(Dir.filePath("none.txt")));
}

// Follows the end of a run through its results: the error log file, the run log file, the item's
// and project's state, and the messages sent to the other forms. The error log is UTF-8 and the
// run log UTF-16, hence the two readers.
TEST_F(StdDataDisplay, RunEndWritesTheErrorLogAndTheRunLog) {
    TListener Listener;
    // Set by hand, as no real run starts here; the end of the run has to clear it.
    Item->Scripting = true;
    Project->OnCompletion()->ActiveLog = true;
    Project->OnCompletion()->ActualLogFilename = Dir.filePath("run_log.txt");
    // The option's value picks the error log's format: 1 gives text, 2 gives HTML. 0, tested after
    // the loop, turns the log off.
    struct TCase {
        int LogErrors;
        QString Extension;
    };
    for (const TCase& C : {TCase{1, ".txt"}, TCase{2, ".html"}}) {
        Script()->SetLogScriptErrors(C.LogErrors);
        // Starting without a run log makes sure that the first three lines read below come from
        // this pass.
        QFile::remove(Project->OnCompletion()->ActualLogFilename);
        Feed({"ok", "Duplicate entry (Line:3)"});
        // The project's name without the characters a file cannot hold.
        const QString ErrorLog = Dir.filePath("Sales Q1_zelvolog") + C.Extension;
        ASSERT_TRUE(QFile::exists(ErrorLog)) << ErrorLog.toStdString();
        const QString Text = Utf8File(ErrorLog);
        // Successes stay out of the error log, though one was fed just before the error.
        EXPECT_FALSE(Text.contains("Command executed")) << Text.toStdString();
        EXPECT_TRUE(Text.contains("Duplicate entry (Line:3)"));
        if (C.LogErrors == 1)
            EXPECT_TRUE(Text.startsWith("Results \n"));
        else
            EXPECT_TRUE(Text.contains("<div class=\"Error\">Duplicate entry (Line:3)</div>"));
        const QStringList Log =
            Utf16File(Project->OnCompletion()->ActualLogFilename).split(QRegularExpression("\r?\n"));
        // Fatal, because the lines below index into the list.
        ASSERT_GE(Log.size(), 3) << Log.join('|').toStdString();
        EXPECT_TRUE(Log[0].contains("Completed Deployment Script at ")) << Log.join('|').toStdString();
        EXPECT_TRUE(Log[1].endsWith("1 Error occurred during deployment")) << Log.join('|').toStdString();
        EXPECT_TRUE(Log[2].endsWith("See " + ErrorLog + " for script errors")) << Log.join('|').toStdString();
    }
    EXPECT_FALSE(Item->Scripting);
    EXPECT_TRUE(Item->Updated);
    // Each run counts its own errors: the second pass gives 1 again, not 2.
    EXPECT_EQ(Project->OnCompletion()->LastErrorCount, 1);
    EXPECT_EQ(Form.lErrCount->text(), "1 Error");
    EXPECT_TRUE(Listener.Seen.contains(ZM_ScriptingState));
    EXPECT_TRUE(Listener.Seen.contains(ZM_ScriptFinished));

    // Logging off: no error log, the few errors go into the run log, and no file is named.
    Script()->SetLogScriptErrors(0);
    // The loop's first pass left this file behind. Without removing it, the check that no error
    // log is written would fail on the old one.
    QFile::remove(Dir.filePath("Sales Q1_zelvolog.txt"));
    QFile::remove(Project->OnCompletion()->ActualLogFilename);
    // Two errors are below the limit of ten, so their texts are expected in the run log itself.
    Feed({"Bad one (Line:1)", "Bad two (Line:2)"});
    EXPECT_FALSE(QFile::exists(Dir.filePath("Sales Q1_zelvolog.txt")));
    const QString Log = Utf16File(Project->OnCompletion()->ActualLogFilename);
    EXPECT_TRUE(Log.contains("2 Errors occurred during deployment")) << Log.toStdString();
    EXPECT_TRUE(Log.contains("Logging Script Errors switched off (see project options/script)"));
    EXPECT_TRUE(Log.contains("Less than 10 errors and they are included the results below..."));
    EXPECT_TRUE(Log.contains("Bad two (Line:2)"));
    // The comparison is case sensitive and has to stay so: the line about the switched off logging
    // contains "(see project options/script)" in lower case.
    EXPECT_FALSE(Log.contains("See ")) << Log.toStdString();

    QFile::remove(Project->OnCompletion()->ActualLogFilename);
    Feed({"ok"});
    EXPECT_TRUE(Utf16File(Project->OnCompletion()->ActualLogFilename).contains("No Errors occurred during deployment"));
}

// A script for a MySQL or Oracle target is UTF-8 without a mark and with LF line ends; a SQL Server script is UTF-16
// unless the save dialog's UTF-8 choice is taken.
TEST_F(StdDataDisplay, SaveScriptWritesTheFileFormatOfTheTargetsKind) {
    // Raw bytes, with no decoding, so that a byte order mark or a CR left in the file shows up in
    // the comparison.
    const auto Bytes = [](const QString& Name) {
        QFile F(Name);
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
    };
    for (TSchema* Kind : std::initializer_list<TSchema*>{new TMySQLSchema, new TOracleSchema}) {
        std::unique_ptr<TSchema> Owned(Kind);
        // The text goes in with CR LF and a letter that takes two bytes in UTF-8. The expected
        // bytes start directly with the statement, so a mark at the front would fail the test.
        Form.Load(Kind, "SELECT 'é';\r\nSELECT 2;\r\n");
        ASSERT_TRUE(Form.SaveScript(Dir.filePath("target.sql")));
        EXPECT_EQ(Bytes(Dir.filePath("target.sql")), QByteArray("SELECT '\xC3\xA9';\nSELECT 2;\n"));
    }
    // The two target schemas ended with their passes of the loop, so the form gets the fixture's
    // own schema again.
    Form.Load(&Schema, "SELECT 'é';\r\n");
    QString Offered;
    // Stands in for the save dialog. It receives the title, the filters and the proposed name,
    // returns the path, and reports the chosen filter through the last argument. That filter, not
    // the file's extension, selects UTF-8 here.
    Form.AskSaveName = [&](const QString&, const QString& Filter, const QString&, QString& Chosen) {
        Offered = Filter;
        Chosen = "SQL Script, UTF-8 (*.sql)";
        return Dir.filePath("utf8.sql");
    };
    // An empty name makes SaveScript ask for one; a name passed in is used without a question.
    ASSERT_TRUE(Form.SaveScript(QString()));
    EXPECT_EQ(Offered, "SQL Script (*.sql);;SQL Script, UTF-8 (*.sql);;Rich Text (*.rtf)");
    // The UTF-8 choice also turns CR LF into LF and writes no mark, the same format as for the
    // other two targets.
    EXPECT_EQ(Bytes(Dir.filePath("utf8.sql")), QByteArray("SELECT '\xC3\xA9';\n"));
}

TEST_F(StdDataDisplay, SaveScriptWritesUtf16OrCopiesTheFile) {
    Form.DataSQL->setText("SELECT 'é';\r\n");
    // A bare name is completed with the folder and ".sql". The project's path and the settings'
    // folder are the same here, so the test does not tell which of them is used.
    ASSERT_TRUE(Form.SaveScript("deploy"));
    const QString Saved = Dir.filePath("deploy.sql");
    EXPECT_EQ(Form.FSavedName, Saved);
    QFile F(Saved);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const QByteArray Bytes = F.readAll();
    EXPECT_TRUE(Bytes.startsWith("\xFF\xFE")) << "UTF-16 with its mark";
    // The mark is consumed in decoding, so the text compares equal without it, and its CR LF is
    // kept.
    EXPECT_EQ(Utf16File(Saved), "SELECT 'é';\r\n");

    // ".rtf" receives the selected range only, as rich text.
    Form.DataSQL->setText("SELECT {x} FROM t;\r\nDROP TABLE u;\r\n");
    // Columns 0 to 10 are "SELECT {x}". The braces matter because they are control characters in
    // rich text and have to be written with a backslash.
    Form.DataSQL->setSelection(0, 0, 0, 10);
    ASSERT_TRUE(Form.SaveScript(Dir.filePath("part.rtf")));
    QFile R(Dir.filePath("part.rtf"));
    ASSERT_TRUE(R.open(QIODevice::ReadOnly));
    const QByteArray Rtf = R.readAll();
    EXPECT_TRUE(Rtf.startsWith("{\\rtf1")) << Rtf.constData();
    EXPECT_TRUE(Rtf.contains("\\{x\\}")) << Rtf.constData();
    EXPECT_FALSE(Rtf.contains("DROP")) << Rtf.constData();
    Form.DataSQL->setText("SELECT 'é';\r\n");

    // The save dialog's answer; Cancel saves nothing.
    Form.AskSaveName = [&](const QString& Title, const QString&, const QString& Proposed, QString&) {
        EXPECT_EQ(Title, "Save Script");
        EXPECT_TRUE(Proposed.endsWith("SZ_.sql")) << Proposed.toStdString();
        // An empty answer means Cancel.
        return QString();
    };
    EXPECT_FALSE(Form.SaveScript(QString()));

    // A file-backed script is copied as it is, whatever its encoding.
    const QString Source = Dir.filePath("data_script.sql");
    QFile S(Source);
    ASSERT_TRUE(S.open(QIODevice::WriteOnly));
    // Mixed line ends and UTF-8 bytes, which a save from the editor would change for this schema:
    // it would write UTF-16. Equal bytes in the copy show that the file was not converted.
    S.write("INSERT INTO t VALUES (1);\n\xC3\xA9\r\n");
    S.close();
    ASSERT_TRUE(Form.LoadFromFile(&Schema, Source));
    ASSERT_TRUE(Form.SaveScript(Dir.filePath("copy.sql")));
    QFile C(Dir.filePath("copy.sql"));
    ASSERT_TRUE(C.open(QIODevice::ReadOnly));
    EXPECT_EQ(C.readAll(), QByteArray("INSERT INTO t VALUES (1);\n\xC3\xA9\r\n"));
}

// Saved over the user's file on a disk without room, a script shown from its file leaves that file as it was, and
// the failure gives the system's reason; nothing half written stays beside it.
TEST_F(StdDataDisplay, SaveScriptOfAFileOnAFullDiskKeepsTheUsersFile) {
    // The target lies on the small disk and the source in the fixture's folder, so the shortage
    // hits the write and not the reading of the script.
    TFullDisk Disk;
    ASSERT_TRUE(Disk.IsValid());
    const QString Mine = Disk.Plant("mine.sql", "-- the user's own\n");
    QFile M(Mine);
    const QString Source = Dir.filePath("data_script.sql");
    QFile S(Source);
    ASSERT_TRUE(S.open(QIODevice::WriteOnly));
    S.write(QByteArray(300 * 1024, 'x'));
    S.close();
    ASSERT_TRUE(Form.LoadFromFile(&Schema, Source));
    // Filled after the user's file is planted and the script is loaded, so that the save is the
    // one step that runs out of room.
    Disk.Fill();
    const bool Saved = Form.SaveScript(Mine);
    // Room is given back before any expectation is checked; the save's result was kept in Saved
    // for that reason.
    Disk.Free();
    EXPECT_FALSE(Saved);
    EXPECT_TRUE(Form.FSaveError.contains(Disk.NoRoomText())) << Form.FSaveError.toStdString();
    ASSERT_TRUE(M.open(QIODevice::ReadOnly));
    EXPECT_EQ(M.readAll(), QByteArray("-- the user's own\n"));
    // The user's file is the only one left on the disk, so a temporary file used for the save has
    // been removed again.
    EXPECT_EQ(QDir(Disk.Path()).entryList(QDir::Files), QStringList{"mine.sql"});
}

TEST_F(StdDataDisplay, EnterOrDoubleClickOnARowCentresItsLine) {
    QString Long;
    for (int I = 1; I <= 120; ++I)
        Long += QStringLiteral("SELECT %1;\n").arg(I);
    Form.DataSQL->setText(Long);
    Form.show();
    Feed({"ok", "Unknown column (Line:42)\nIn: SELECT 42"});
    Form.ShowSQLAndMore();
    Form.vtResults->setCurrentIndex(Form.ActiveDataRows->index(1, 0));
    QTest::keyClick(Form.vtResults, Qt::Key_Return);
    // Lines count from 0 in the editor.
    EXPECT_EQ(Form.DataSQL->CaretLine(), 41);
    const int Top = Form.DataSQL->TopRow();
    EXPECT_GT(Top, 20);
    EXPECT_GT(Top + Form.DataSQL->RowsInWindow(), 41);
}

TEST_F(StdDataDisplay, TheCaretFollowsTheExecutedStatements) {
    Form.DataSQL->setText("SELECT 1;\nSELECT 2;\nSELECT 3;\nSELECT 4;\n");
    // Sends one row with a chosen status and statement position. For dsExecute that position is
    // the editor line the caret goes to, counted from 0.
    auto Send = [&](TDataStatus Status, int RowsProcessed) {
        TRowData Row;
        const bool Error = Status == dsError;
        Row.ColData = {{Error ? QStringLiteral("Unknown column (Line:4)") : QStringLiteral("Command executed")},
                       {Error ? QStringLiteral("1") : QStringLiteral("0")}};
        Form.ActiveDataRows->LoadData(&Row, QString(), Status, RowsProcessed);
    };
    Form.ActiveDataRows->StartRun();
    Send(dsExecute, 1);
    Send(dsExecute, 2);
    // An error row leaves the caret where the last executed statement put it.
    Send(dsError, 3);
    Send(dsDone, 0);
    EXPECT_EQ(Form.DataSQL->CaretLine(), 2);
    // During a run it follows with the rows shown, at most every 100 ms.
    Form.ActiveDataRows->StartRun();
    Send(dsExecute, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form.DataSQL->CaretLine() == 0; }, 2000));
}

} // namespace

#include <Qsci/qsciprinter.h>

namespace {

// Printing to a PDF file needs no printer on the machine and leaves something to measure. PrintTo
// takes the place of a printer the user would choose.
TEST_F(StdDataDisplay, PrintScriptGoesToTheGivenPrinter) {
    QsciPrinter Pdf;
    Pdf.setOutputFormat(QPrinter::PdfFormat);
    Pdf.setOutputFileName(Dir.filePath("script.pdf"));
    Form.PrintTo = &Pdf;
    ASSERT_TRUE(Form.PrintScript(true));
    EXPECT_GT(QFileInfo(Dir.filePath("script.pdf")).size(), 0);
    EXPECT_EQ(Pdf.docName(), "SQL Zelvo Script Print");
    // A file-backed script is not printed from the view.
    QFile S(Dir.filePath("big.sql"));
    ASSERT_TRUE(S.open(QIODevice::WriteOnly));
    S.write("SELECT 1;\n");
    S.close();
    // After this the script is shown from its file rather than held as the editor's text, and
    // PrintScript has to refuse although a printer is set.
    ASSERT_TRUE(Form.LoadFromFile(&Schema, S.fileName()));
    EXPECT_FALSE(Form.PrintScript(true));
}

} // namespace

#include <QMenu>

namespace {

// Finds an entry by its exact caption among the menu's own actions, without looking into submenus.
// Null when there is none, so a changed caption has to be changed in the tests as well.
QAction* MenuItem(QMenu* Menu, const QString& Caption) {
    for (QAction* A : Menu->actions())
        if (A->text() == Caption) return A;
    return nullptr;
}

// Runs the editor's menu entries, then closes the view and opens a second one on the same item, to
// show that the text size and the switches travel through the item.
TEST_F(StdDataDisplay, EditorMenuCommentsAndSizesTheText) {
    ASSERT_TRUE(Form.popTextActions);
    Form.DataSQL->setText("a\nb");
    Form.DataSQL->setCursorPosition(0, 0);
    ASSERT_TRUE(MenuItem(Form.popTextActions, "Toggle Comment"));
    MenuItem(Form.popTextActions, "Toggle Comment")->trigger();
    EXPECT_EQ(Form.DataSQL->text(), "--a\nb");
    // The text size stays within 3 and 21; Reset gives 9.
    Form.DataSQL->SetFontSize(21);
    MenuItem(Form.popTextActions, "Increase Text Size")->trigger();
    // 21 is the upper limit, so increasing from there changes nothing.
    EXPECT_EQ(Form.DataSQL->FontSize(), 21);
    MenuItem(Form.popTextActions, "Reset Text Size")->trigger();
    EXPECT_EQ(Form.DataSQL->FontSize(), 9);
    MenuItem(Form.popTextActions, "Decrease Text Size")->trigger();
    EXPECT_EQ(Form.DataSQL->FontSize(), 8);
    // The size and the switches go back to the item when the view closes.
    MenuItem(Form.popTextActions, "Word Wrap")->trigger();
    // The search option button's picture tells when an option is on.
    EXPECT_FALSE(Form.bSearchOptions->property("AnyOption").toBool());
    Form.mWrapSearch->setChecked(true);
    EXPECT_TRUE(Form.bSearchOptions->property("AnyOption").toBool());
    // This call is what writes the view's state to the item; the checks on Item below depend on
    // it.
    Form.FormCloseQuery();
    EXPECT_EQ(Item->ReadScriptFontSize(), 8);
    EXPECT_TRUE(Item->GetScriptFlag(TProjectListItem::Script_WW));
    EXPECT_TRUE(Item->GetScriptFlag(TProjectListItem::Script_WrapS));
    // A separate form, so the size and the switches it shows can have come only from the item.
    TfStdDataDisplay Again{&Settings};
    Again.CurPMItem = Item;
    Again.Load(&Schema, "SELECT 1;");
    EXPECT_EQ(Again.DataSQL->FontSize(), 8);
    EXPECT_TRUE(Again.mWrapSearch->isChecked());
    EXPECT_TRUE(Again.mWordWrap->isChecked());
}

} // namespace

namespace {

// Both questions are replaced by functions. AskReplaceText may change the text to find, its
// replacement and the options, and its answer selects the mode; AskReplaceMatch is put for single
// matches. ReplaceText returns how many matches were replaced.
TEST_F(StdDataDisplay, ReplaceAllOrOneByOne) {
    // Replace All: every match, no question.
    Form.AskReplaceText = [](QString& Find, QString& With, TDFindOptions& Options) {
        EXPECT_EQ(Find, "SELECT") << "the word at the caret";
        // The prompt option is on when the question is asked, but the answer mrReplaceAll
        // overrules it: Asked has to stay 0.
        EXPECT_TRUE(Options & FindOption(frPrompt));
        Find = "orders";
        With = "sales";
        return mrReplaceAll;
    };
    int Asked = 0;
    Form.AskReplaceMatch = [&](const QString&, const QString&) {
        ++Asked;
        return mrSkip;
    };
    // The caret is inside "SELECT", which is therefore offered as the text to find; the function
    // then puts "orders" in its place.
    Form.DataSQL->setCursorPosition(0, 2);
    EXPECT_EQ(Form.ReplaceText(), 2);
    EXPECT_EQ(Asked, 0);
    EXPECT_EQ(Form.DataSQL->text(), "SELECT 1;\nSELECT name FROM sales;\nUPDATE sales SET x = 1;\n");

    // One by one: the first match is skipped, the second replaced.
    Form.AskReplaceText = [](QString& Find, QString& With, TDFindOptions&) {
        Find = "sales";
        With = "orders";
        return mrReplace;
    };
    QList<int> Answers{mrSkip, mrReplace};
    Form.AskReplaceMatch = [&](const QString& Found, const QString& With) {
        EXPECT_EQ(Found, "sales");
        EXPECT_EQ(With, "orders");
        return Answers.takeFirst();
    };
    EXPECT_EQ(Form.ReplaceText(), 1);
    EXPECT_EQ(Form.DataSQL->text(), "SELECT 1;\nSELECT name FROM sales;\nUPDATE orders SET x = 1;\n");

    // Cancel changes nothing.
    Form.AskReplaceText = [](QString&, QString&, TDFindOptions&) { return mrCancel; };
    // AskReplaceMatch is still set from before with its answers used up, so a cancelled replace
    // must not get as far as asking about a match.
    EXPECT_EQ(Form.ReplaceText(), 0);
    EXPECT_EQ(Form.DataSQL->text(), "SELECT 1;\nSELECT name FROM sales;\nUPDATE orders SET x = 1;\n");
}

} // namespace

#include "tests/support/covered_controls.h"
#include "widgets/editor/virtual_file_view.h"
#include "widgets/notes.h"

#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <iostream>

namespace {

// Returns the notes' messages as they are stored, with a "|" between the message and its reason
// where there is one.
QStringList NotesShowing() {
    QStringList Out;
    for (TClearPanel* P : ShowingNotes())
        Out << P->FMsg;
    return Out;
}

// Ends the notes on display so that the next check sees just those of the step that follows it.
void EndNotes() {
    for (TClearPanel* P : ShowingNotes())
        P->EndDisplay();
}

// A script the user saves says where it went, as the grid's save does; a step's save writes its log line and no note.
TEST_F(StdDataDisplay, AScriptSavedByTheUserSaysWhereItWent) {
    Form.show();
    // Notes are not tied to the fixture, so any left on display are ended before the test looks
    // for new ones.
    EndNotes();
    // Passing the name is what makes this a step's save; the user's save below passes none and
    // goes through the dialog.
    ASSERT_TRUE(Form.SaveScript(Dir.filePath("step.sql")));
    EXPECT_TRUE(NotesShowing().isEmpty()) << NotesShowing().join('|').toStdString();
    const QString Chosen = Dir.filePath("deploy_orders.sql");
    Form.AskSaveName = [&](const QString&, const QString&, const QString&, QString&) { return Chosen; };
    ASSERT_TRUE(Form.SaveScript(QString()));
    EXPECT_TRUE(QFile::exists(Chosen));
    EXPECT_EQ(NotesShowing(), QStringList{"Saved " + Chosen});
    // Lets the event loop run, so the note has been laid out and painted before the picture is
    // taken and the pointer check starts.
    QTest::qWait(300);
    Form.grab().save("script_saved.png");
    // Over the script's text it steps aside for the pointer.
    EXPECT_EQ(NoteLeavesControlsFree(ShowingNotes().last()), QString());
    // A file that cannot be written says so instead.
    EndNotes();
    Form.AskSaveName = [&](const QString&, const QString&, const QString&, QString&) {
        // The folder "gone" does not exist, so the file cannot be created.
        return Dir.filePath("gone/deploy.sql");
    };
    EXPECT_FALSE(Form.SaveScript(QString()));
    // Fatal, because the next line reads the first note.
    ASSERT_EQ(NotesShowing().size(), 1);
    EXPECT_TRUE(NotesShowing()[0].startsWith("Cannot save the file")) << NotesShowing()[0].toStdString();
    EndNotes();
}

// The position in the menu is the bookmark's digit, 0 to 9. A number outside the menu gives null.
QAction* Bookmark(QMenu* Menu, int Number) {
    return Menu->actions().value(Number);
}

// Bookmarks are reached by two ways, keys and menu, and kept in two places, the editor and the
// view of a script file. The steps build on one another: later line numbers include the line
// inserted on the way.
TEST_F(StdDataDisplay, BookmarksAreSetClearedAndGoneToByKeysAndMenu) {
    Form.show();
    Form.DataSQL->setText("SELECT 1;\nSELECT 2;\nSELECT 3;\nSELECT 4;\n");
    ASSERT_TRUE(Form.mToggleBookmark && Form.mGotoBookmark);
    EXPECT_EQ(Form.mToggleBookmark->title(), "Toggle Bookmark");
    EXPECT_EQ(Form.mGotoBookmark->title(), "Goto Bookmark");
    ASSERT_EQ(Form.mToggleBookmark->actions().size(), 10);
    EXPECT_EQ(Bookmark(Form.mToggleBookmark, 3)->text(), "Bookmark 3");
    EXPECT_EQ(Bookmark(Form.mToggleBookmark, 3)->shortcut(), QKeySequence("Ctrl+Shift+3"));
    EXPECT_EQ(Bookmark(Form.mGotoBookmark, 3)->shortcut(), QKeySequence("Ctrl+3"));

    // Ctrl+Shift+digit sets it at the caret, Ctrl+digit goes back to it, column and all.
    Form.DataSQL->setCursorPosition(1, 4);
    QTest::keyClick(Form.DataSQL, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Form.DataSQL->BookmarkLine(3), 1);
    Form.DataSQL->setCursorPosition(3, 0);
    QTest::keyClick(Form.DataSQL, Qt::Key_3, Qt::ControlModifier);
    // Both start at -1, a position the caret cannot have, so the values checked below must come
    // from the editor.
    int Line = -1, Index = -1;
    Form.DataSQL->getCursorPosition(&Line, &Index);
    EXPECT_EQ(Line, 1);
    EXPECT_EQ(Index, 4);
    EXPECT_EQ(Form.DataSQL->text(), "SELECT 1;\nSELECT 2;\nSELECT 3;\nSELECT 4;\n") << "the keys type nothing";
    // The bookmark keeps its line through edits above it.
    Form.DataSQL->insertAt("-- top\n", 0, 0);
    EXPECT_EQ(Form.DataSQL->BookmarkLine(3), 2);
    // On its own line the same key clears it; the shifted digit of the keyboard names the same bookmark.
    Form.DataSQL->setCursorPosition(2, 0);
    // On a US keyboard Shift+3 arrives as the number sign instead of the digit, and both have to
    // mean bookmark 3.
    QTest::keyClick(Form.DataSQL, Qt::Key_NumberSign, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Form.DataSQL->BookmarkLine(3), -1);

    // The menu: setting a bookmark elsewhere moves it; an unset one cannot be gone to.
    Form.DataSQL->setCursorPosition(0, 0);
    Bookmark(Form.mToggleBookmark, 0)->trigger();
    Form.DataSQL->setCursorPosition(4, 0);
    Bookmark(Form.mToggleBookmark, 0)->trigger();
    EXPECT_EQ(Form.DataSQL->BookmarkLine(0), 4);
    // The menu is not opened here, so its signal is sent by hand: that is when the entries are
    // enabled or disabled to match the bookmarks that are set.
    emit Form.mGotoBookmark->aboutToShow();
    EXPECT_TRUE(Bookmark(Form.mGotoBookmark, 0)->isEnabled());
    EXPECT_FALSE(Bookmark(Form.mGotoBookmark, 1)->isEnabled());
    Form.DataSQL->setCursorPosition(0, 0);
    Bookmark(Form.mGotoBookmark, 0)->trigger();
    EXPECT_EQ(Form.DataSQL->CaretLine(), 4);
    EXPECT_FALSE(Form.DataSQL->GotoBookmark(7));

    // A script file keeps bookmarks on its rows too, by the same keys and menu.
    const QString Name = Dir.filePath("data.sql");
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("INSERT INTO t VALUES (1);\nINSERT INTO t VALUES (2);\nINSERT INTO t VALUES (3);\n");
    F.close();
    ASSERT_TRUE(Form.LoadFromFile(&Schema, Name));
    TVirtualFileView* View = Form.DataSQL->VirtualView();
    // The point is column first, then row: column 7 of row 2, both counted from 0.
    View->SetCaret(QPoint(7, 2));
    QTest::keyClick(View, Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(View->BookmarkLine(2), 2);
    View->SetCaret(QPoint(0, 0));
    emit Form.mGotoBookmark->aboutToShow();
    EXPECT_TRUE(Bookmark(Form.mGotoBookmark, 2)->isEnabled());
    EXPECT_FALSE(Bookmark(Form.mGotoBookmark, 0)->isEnabled()) << "the editor's bookmarks are not the file's";
    Bookmark(Form.mGotoBookmark, 2)->trigger();
    EXPECT_EQ(View->Caret(), QPoint(7, 2));
    // Going to the bookmark has just put the caret on its row, so this toggle clears it; from
    // another row it would have moved it.
    Bookmark(Form.mToggleBookmark, 2)->trigger();
    EXPECT_EQ(View->BookmarkLine(2), -1);
}

TEST_F(StdDataDisplay, RowsKeepOneHeightWhileTheyArriveAndAreMeasuredToTheirTextAtTheEnd) {
    Form.show();
    Form.ShowSQLAndMore();
    // Taken before any row arrives, as the height that unmeasured rows are compared with.
    const int Default = Form.vtResults->verticalHeader()->defaultSectionSize();
    const QString Error = QStringLiteral("Duplicate entry 'a' for key 'uq' (Line:3)\r\nIn: INSERT INTO t VALUES "
                                         "('a')\r\n  ON DUPLICATE KEY UPDATE x = 1");
    auto Send = [&](const QString& Text, bool IsError) {
        TRowData Row;
        Row.ColData = {{Text}, {IsError ? QStringLiteral("1") : QStringLiteral("0")}};
        TDataStatus Status = IsError ? dsError : dsExecute;
        Form.ActiveDataRows->LoadData(&Row, QString(), Status, 0);
    };
    const auto Shown = [&](int Row) {
        return Form.ActiveDataRows->data(Form.ActiveDataRows->index(Row, 0), Qt::DisplayRole).toString();
    };
    // The second run shows that the heights measured at the end of the first do not carry over to
    // new rows.
    for (int Run = 0; Run < 2; ++Run) {
        Form.ActiveDataRows->StartRun();
        Send(QStringLiteral("Command executed"), false);
        Send(Error, true);
        // Twelve words of 40 letters, 491 characters with the spaces between them. It is a single
        // line with places to break, so extra height can come only from wrapping.
        Send(QString(40, u'w').append(u' ').repeated(12).trimmed(), false);
        // Rows reach the grid with a delay while a run goes on, so the test waits for all three
        // before measuring.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Form.ActiveDataRows->rowCount() == 3; }, 2000));
        // While the run goes every row is one line of the default height.
        EXPECT_FALSE(Form.VariableRowHeights());
        for (int I = 0; I < 3; ++I)
            EXPECT_EQ(Form.vtResults->rowHeight(I), Default) << "run " << Run << " row " << I;
        // While the run goes, the model itself gives the error as one line; its two line breaks
        // return once the run is done.
        EXPECT_FALSE(Shown(1).contains(u'\n'));
        TDataStatus Done = dsDone;
        Form.ActiveDataRows->LoadData(nullptr, QString(), Done, 0);
        // At the end the error shows its three lines and the long line wraps to the column.
        EXPECT_TRUE(Form.VariableRowHeights());
        EXPECT_EQ(Shown(1).count(u'\n'), 2);
        EXPECT_EQ(Form.vtResults->rowHeight(0), Default);
        EXPECT_GE(Form.vtResults->rowHeight(1), 3 * Form.vtResults->fontMetrics().height());
        EXPECT_GT(Form.vtResults->rowHeight(2), Default);
        EXPECT_EQ(Form.vtResults->rowHeight(3), Default) << "the closing row";
    }
    // A wider grid wraps the long line less.
    const int Before = Form.vtResults->rowHeight(2);
    const int W0 = Form.vtResults->columnWidth(0);
    Form.resize(1800, 600);
    // The new width takes effect through events, and the rows are measured again after it.
    QApplication::processEvents();
    std::cerr << "DBG " << W0 << " -> " << Form.vtResults->columnWidth(0) << " vp "
              << Form.vtResults->viewport()->width() << "\n";
    EXPECT_LT(Form.vtResults->rowHeight(2), Before);
}

TEST_F(StdDataDisplay, CopiesSayWhenTheClipboardWillNotTakeThemAndACutKeepsItsText) {
    Form.show();
    QString Took;
    bool Refuse = true;
    Form.WriteClipboard = [&](QMimeData* Data, QString& Error) {
        // The function receives ownership of the data and has to free it whether or not it accepts
        // the copy.
        const std::unique_ptr<QMimeData> Own(Data);
        if (Refuse) {
            Error = QStringLiteral("held by another program");
            return false;
        }
        Took = Data->text();
        return true;
    };
    const QString Script = Form.DataSQL->text();
    Form.DataSQL->setSelection(1, 0, 1, 6);
    QTest::keyClick(Form.DataSQL, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(NotesShowing().contains("Cannot open the clipboard at this time.|held by another program"));
    EndNotes();
    QTest::keyClick(Form.DataSQL, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(NotesShowing().contains("The Clipboard is currently unavailable.|held by another program"));
    // The text may be removed only after the clipboard has accepted it.
    EXPECT_EQ(Form.DataSQL->text(), Script) << "a cut the clipboard refused loses nothing";
    EndNotes();
    // An empty selection, so ScriptCopy goes for the whole script; a refusal has to be reported
    // for that as well.
    Form.DataSQL->setSelection(0, 0, 0, 0);
    EXPECT_FALSE(Form.ScriptCopy());
    EXPECT_TRUE(NotesShowing().contains("The Clipboard is currently unavailable.|held by another program"));
    EndNotes();

    Refuse = false;
    // Switched off by hand, so that finding it on again below shows the accepted cut did it.
    Form.mPaste->setEnabled(false);
    Form.DataSQL->setSelection(1, 0, 1, 6);
    QTest::keyClick(Form.DataSQL, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Took, "SELECT");
    EXPECT_TRUE(Form.DataSQL->text().startsWith("SELECT 1;\n name FROM"));
    EXPECT_TRUE(Form.mPaste->isEnabled());
    // Copy (the 11104 of the tab) without a selection takes the whole script.
    Form.DataSQL->setSelection(0, 0, 0, 0);
    EXPECT_TRUE(Form.ScriptCopy());
    EXPECT_EQ(Took, Form.DataSQL->text());
    EXPECT_TRUE(NotesShowing().isEmpty());

    // The grid copies its selected rows.
    Feed({"ok", "Bad name (Line:2)"});
    Form.ShowSQLAndMore();
    Form.vtResults->selectAll();
    QTest::keyClick(Form.vtResults, Qt::Key_C, Qt::ControlModifier);
    // Three rows, the last being the closing row. Each text is followed by a space, and the error
    // flag of the second column is not copied.
    EXPECT_EQ(Took, "Command executed \nBad name (Line:2) \n*** Script completed with 1 error *** ");
    EXPECT_TRUE(NotesShowing().isEmpty());
}

TEST(StdDataDisplayCopy, VeryLargeSelectionsAreThoseOfMoreLinesThanFitIn700MBAt256PerLine) {
    // 700,000,000 bytes divided by 256 per line is exactly 2,734,375 lines. That number is still
    // allowed; one more is large. The last case shows that the distance between the two lines
    // counts: 2,734,475 less 100 is again at the limit.
    EXPECT_EQ(TfStdDataDisplay::KLargeCopyLines, 2734375);
    EXPECT_FALSE(TfStdDataDisplay::IsLargeCopy(0, 2734375));
    EXPECT_TRUE(TfStdDataDisplay::IsLargeCopy(0, 2734376));
    EXPECT_FALSE(TfStdDataDisplay::IsLargeCopy(100, 2734475));
}

TEST_F(StdDataDisplay, AVeryLargeCopyOfTheScriptFileGetsTheNoteAndGoesOn) {
    // 2,734,400 lines of two bytes: past the line count of a very large copy.
    const QString Name = Dir.filePath("big.sql");
    {
        QFile F(Name);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        // 27 blocks of 100,000 lines and a rest of 34,400 make 2,734,400 lines, 25 above the
        // limit, in a file of under 6 MB.
        const QByteArray Block = QByteArray("x\n").repeated(100000);
        for (int I = 0; I < 27; ++I)
            F.write(Block);
        F.write(QByteArray("x\n").repeated(34400));
    }
    Form.show();
    ASSERT_TRUE(Form.LoadFromFile(&Schema, Name));
    // Lines are still being counted after LoadFromFile returns, so the total and the far end of
    // the selection can be relied on only after this wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form.PagesLoaded; }, 60000));
    EXPECT_FALSE(Form.lLoading->isVisible());
    TVirtualFileView* View = Form.DataSQL->VirtualView();
    ASSERT_EQ(View->Lines()->Count(), 2734400);
    qsizetype Took = 0;
    Form.WriteClipboard = [&](QMimeData* Data, QString&) {
        const std::unique_ptr<QMimeData> Own(Data);
        Took = Data->text().size();
        return true;
    };
    View->SelectRange(QPoint(0, 0), QPoint(0, 2734390));
    QTest::keyClick(View, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(NotesShowing().contains("Very large amount of text to copy. Try export"));
    EXPECT_EQ(Took, 2734390 * 3) << "x and CR LF per line: the copy went on";
    EndNotes();
    // A smaller selection gets no note.
    View->SelectRange(QPoint(0, 0), QPoint(1, 10));
    QTest::keyClick(View, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(NotesShowing().isEmpty());
    // A page count that outlasts the timer shows its indicator until it is done.
    Form.PagesLoaded = false;
    // Restarted with no delay, so the indicator's moment comes at once. PagesLoaded was reset
    // first because the indicator is meant for a count still going on.
    Form.timerLoad->start(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form.lLoading->isVisible(); }, 2000));
    EXPECT_EQ(Form.lLoading->text(), "Calculating Pages");
    EXPECT_TRUE(Form.PBStart->isVisible());
    // Called directly, as no count is running that could finish and hide the label and the
    // progress bar.
    Form.LoadingPagesDone();
    EXPECT_FALSE(Form.lLoading->isVisible());
    EXPECT_FALSE(Form.PBStart->isVisible());
}

} // namespace
