/*
 * Drives a TfPrint tab over a small HTML report in a temporary folder, from loading the page to
 * printing it to PDF and deleting it on close. The fixture hands the tab a project item; tests
 * change that item and call PMSelected, which makes the tab read it again. The web view loads and
 * answers asynchronously, so page checks first wait in Loaded or Text, which keep the event loop
 * running. Printer choice, notes, external links and the folder view are replaced by callbacks
 * that record what the tab asked for.
 */
#include "core/project/process_events.h"
#include "core/project/project_list.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/program_process.h"
#include "ui/compare/print_form.h"
#include "widgets/grad_button.h"
#include "widgets/html_view.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProgressBar>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

// The report's one collapsed section opens only through ProcessAll.
const char* const KReport = R"(<html><head><title>Compare Report</title>
<script>function ProcessAll(Mode) { document.getElementById('detail').style.display = 'block'; }</script></head>
<body><h1>Schema Compare Summary</h1><p>Located 10 Objects, 3 Different and 7 Equal</p>
<div id="detail" style="display:none">Collapsed detail of dbo.orders</div>
<a id="out" href="https://example.com/help">help</a> <a id="up" href="../outside.html">up</a></body></html>)";

// A short write counts as a failure too. F closes the file when it goes out of scope, so the page
// can be loaded as soon as this returns.
bool Write(const QString& File, const QByteArray& Text) {
    QFile F(File);
    return F.open(QIODevice::WriteOnly) && F.write(Text) == Text.size();
}

class PrintTab : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        ASSERT_TRUE(QDir(Dir.path()).mkpath("Reports"));
        Report = Dir.filePath("Reports/SCSumNightly.html");
        ASSERT_TRUE(Write(Report, KReport));
        Item.FileToPrint = Report;
        Item.PrintName = "Nightly";
        Item.AutoDeletePrint = false;
        Item.OwnPrintFile = true;
        F = std::make_unique<TfPrint>();
        F->resize(900, 600);
        // Notes are collected instead of shown, so a test can check both their text and how many
        // came.
        F->ShowNote = [this](const QString& T, int) { Notes.append(T); };
        // The tab works on the fixture's own Item, not on a snapshot: a later change of
        // FileToPrint or OwnPrintFile is seen at the next PMSelected.
        F->Load(&Item);
        F->show();
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT, so a test that stopped halfway cannot leave
        // automation mode on for the next one.
        SetAutomationMode(false);
        // Members are destroyed in reverse order, which would take Notes away before the tab whose
        // ShowNote writes to it. Resetting here lets the tab go while everything its callbacks use
        // still exists.
        F.reset();
    }
    // Turns the view's callback answer into a return value by pumping events until it comes. After
    // 10 seconds without an answer the test fails and the text is empty.
    QString Text() {
        QString Got;
        bool Done = false;
        F->HV->PageText([&](const QString& T) {
            Got = T;
            Done = true;
        });
        EXPECT_TRUE(PumpUntil([&] { return Done; }, 10000));
        return Got;
    }
    // Needs a view, a hidden progress bar and the needle in the page text, in that order. The
    // needle must be a text the previous page did not have if it is to prove that a new page has
    // arrived.
    bool Loaded(const QString& Needle) {
        return PumpUntil(
            [&] {
                if (!F->HV || F->PB->isVisible()) return false;
                return Text().contains(Needle);
            },
            20000);
    }

    QTemporaryDir Dir;
    QString Report;
    TProjectListItem Item;
    std::unique_ptr<TfPrint> F;
    QStringList Notes;
};

TEST_F(PrintTab, PrintsTheCollapsedSectionsToo) {
    EXPECT_EQ(F->windowTitle(), "Print Nightly");
    // Load alone does not take up the file: the label names it only after PMSelected.
    EXPECT_EQ(F->lFileName->text(), "None");
    F->PMSelected();
    ASSERT_TRUE(Loaded("Schema Compare Summary"));
    EXPECT_EQ(F->lFileName->text(), Report);
    // The page text leaves out what display:none hides, so this proves the section is still closed
    // before printing.
    EXPECT_FALSE(Text().contains("Collapsed detail")) << "collapsed until printed";
    PumpFor(200);
    F->grab().save("print_tab.png");

    const QString Pdf = Dir.filePath("report.pdf");
    // Answers the tab's request for a printer with one that writes a PDF file, so the test needs
    // no device and can read back what was printed.
    F->ChoosePrinter = [&](QWidget*) {
        auto* P = new QPrinter(QPrinter::HighResolution);
        P->setOutputFormat(QPrinter::PdfFormat);
        P->setOutputFileName(Pdf);
        return P;
    };
    // -1 means no answer yet; the callback makes it 0 for a failed print and 1 for a good one.
    // Waiting for >= 0 therefore ends on failure too, and the check after it tells the two apart.
    int Printed = -1;
    F->OnPrinted = [&](bool Ok) { Printed = Ok; };
    F->aPrintPrint->trigger();
    ASSERT_TRUE(PumpUntil([&] { return Printed >= 0; }, 30000));
    EXPECT_EQ(Printed, 1);
    // By now the print itself has been checked; only reading the PDF back depends on the external
    // tools.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "poppler-utils missing";
    // The "-" sends the extracted text to standard output, from where it arrives in Out.
    const TProgramRun Text = RunProgramProcess(ProgramStart("pdftotext", {Pdf, "-"}, {}, {}, 20000));
    ASSERT_TRUE(Text.Started && Text.Finished) << Describe(Text);
    const QString PdfText = Text.Out;
    EXPECT_TRUE(PdfText.contains("Collapsed detail of dbo.orders")) << PdfText.toStdString();
    EXPECT_TRUE(PdfText.contains("Located 10 Objects"));
    // Draws page 1 alone at 60 dpi. With -singlefile no page number is added to the name, so the
    // picture is exactly print_tab_page1.png.
    const TProgramRun Page = RunProgramProcess(ProgramStart(
        "pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", Pdf, "print_tab_page1"}, {}, {}, 20000));
    ASSERT_TRUE(Page.Started && Page.Finished) << Describe(Page);
    EXPECT_TRUE(QFile::exists("print_tab_page1.png"));
}

TEST_F(PrintTab, MissingFileSaysSoAndActivatingAgainReloadsAtZoomZero) {
    Item.FileToPrint = Dir.filePath("Reports/gone.html");
    F->PMSelected();
    // The message is a page in the view, not a note, so it is awaited like a report.
    ASSERT_TRUE(Loaded("was not found..."));
    EXPECT_TRUE(Text().contains("Print File \"" + Item.FileToPrint + "\" was not found...")) << Text().toStdString();
    EXPECT_EQ(F->lFileName->text(), "None");

    Item.FileToPrint = Report;
    F->PMSelected();
    ASSERT_TRUE(Loaded("Schema Compare Summary"));
    F->TB->setValue(8);
    // The page factor is 1.2 to the power of the level, so level 2 gives 1.2 * 1.2 = 1.44. The
    // slider is not a plain offset of the level: 5 stands for 0 and 1 for -4, yet 8 gives 2, not
    // 3.
    EXPECT_DOUBLE_EQ(F->HV->ZoomLevel(), 2);
    EXPECT_NEAR(F->HV->View()->zoomFactor(), 1.44, 1e-9);
    F->TB->setValue(1);
    EXPECT_DOUBLE_EQ(F->HV->ZoomLevel(), -4);
    F->PMSelected();
    EXPECT_EQ(F->TB->value(), 5);
    EXPECT_DOUBLE_EQ(F->HV->ZoomLevel(), 0);
    ASSERT_TRUE(Loaded("Schema Compare Summary"));
}

TEST_F(PrintTab, BackOnlyOnADataDetailPage) {
    F->PMSelected();
    ASSERT_TRUE(Loaded("Schema Compare Summary"));
    EXPECT_FALSE(F->bBack->isEnabled());
    const QString Detail = Dir.filePath("Reports/DCD_orders.html");
    ASSERT_TRUE(Write(Detail, "<html><body>Rows of orders</body></html>"));
    // Both files lie in the same folder and are opened the same way, so it is the file itself that
    // decides whether Back is enabled.
    Item.FileToPrint = Detail;
    F->PMSelected();
    ASSERT_TRUE(Loaded("Rows of orders"));
    EXPECT_TRUE(F->bBack->isEnabled());
}

TEST_F(PrintTab, ThePageReachesOnlyItsFolder) {
    // The file must exist: if the view did follow the link, its text would show up and fail the
    // checks below.
    ASSERT_TRUE(Write(Dir.filePath("outside.html"), "<html><body>Outside the reports</body></html>"));
    QList<QUrl> External;
    F->PMSelected();
    // The view is made by PMSelected, so its callback can be set only after that call.
    F->HV->OpenExternal = [&](const QUrl& U) { External.append(U); };
    ASSERT_TRUE(Loaded("Schema Compare Summary"));
    F->HV->RunJavaScript("document.getElementById('out').click();");
    ASSERT_TRUE(PumpUntil([&] { return !External.isEmpty(); }, 10000));
    EXPECT_EQ(External, QList<QUrl>{QUrl("https://example.com/help")});
    F->HV->RunJavaScript("document.getElementById('up').click();");
    // A refused navigation sends no signal to wait for, so the test gives it half a second to go
    // wrong.
    PumpFor(500);
    EXPECT_TRUE(Text().contains("Schema Compare Summary"));
    EXPECT_FALSE(Text().contains("Outside the reports"));
    // The limit holds for a load asked for by the program as well as for a clicked link, and the
    // view's address stays that of the report.
    F->HV->LoadUrl(QUrl::fromLocalFile(Dir.filePath("outside.html")));
    PumpFor(500);
    EXPECT_FALSE(Text().contains("Outside the reports"));
    EXPECT_EQ(F->HV->Url(), QUrl::fromLocalFile(Report));
}

TEST_F(PrintTab, AutoDeleteOnCloseButNotInAutomationAndNeverALinksTarget) {
    F->PMSelected();
    ASSERT_TRUE(Loaded("Schema Compare Summary"));
    F->bAutoDelete->click();
    EXPECT_TRUE(Item.AutoDeletePrint);
    // The same close query runs twice on the same item. In automation mode it agrees to close but
    // keeps the file; with the mode off it deletes it.
    SetAutomationMode(true);
    EXPECT_TRUE(F->FormCloseQuery());
    EXPECT_TRUE(QFile::exists(Report));
    SetAutomationMode(false);
    EXPECT_TRUE(F->FormCloseQuery());
    EXPECT_FALSE(QFile::exists(Report));

    // A link goes, what it points to stays: a file or a folder.
    ASSERT_TRUE(Write(Dir.filePath("kept.html"), "x"));
    ASSERT_TRUE(QFile::link(Dir.filePath("kept.html"), Dir.filePath("Reports/link.html")));
    ASSERT_TRUE(QDir(Dir.path()).mkpath("Data/inner"));
    ASSERT_TRUE(QFile::link(Dir.filePath("Data"), Dir.filePath("Reports/dirlink")));
    EXPECT_TRUE(DeletePrintFile(Dir.filePath("Reports/link.html")));
    EXPECT_TRUE(DeletePrintFile(Dir.filePath("Reports/dirlink")));
    // exists() follows a link to its target, while isSymLink() looks at the entry itself, so only
    // the latter shows that the link has gone.
    EXPECT_FALSE(QFileInfo(Dir.filePath("Reports/link.html")).isSymLink());
    EXPECT_FALSE(QFileInfo(Dir.filePath("Reports/dirlink")).isSymLink());
    EXPECT_TRUE(QFile::exists(Dir.filePath("kept.html")));
    EXPECT_TRUE(QDir(Dir.filePath("Data/inner")).exists());
    // A real folder, unlike a link to one, is refused and left with its contents.
    EXPECT_FALSE(DeletePrintFile(Dir.filePath("Data")));
    EXPECT_TRUE(QDir(Dir.filePath("Data")).exists());
}

// A report saved under the name the user gave (an On Completion step's) is the user's file: "Auto Delete" is not
// offered for it, and neither closing the tab nor the refresh of its compare, which closes it, deletes it.
TEST_F(PrintTab, AReportTheUserNamedIsNeverDeletedByClosingItsView) {
    Item.OwnPrintFile = false;
    // The item asks for deletion although the file is not the program's own; OwnPrintFile must win
    // over the flag.
    Item.AutoDeletePrint = true;
    F->PMSelected();
    ASSERT_TRUE(Loaded("Schema Compare Summary"));
    EXPECT_FALSE(F->bAutoDelete->isEnabled());
    EXPECT_FALSE(F->bAutoDelete->Down());
    EXPECT_TRUE(F->bAutoDelete->toolTip().contains("name you gave")) << F->bAutoDelete->toolTip().toStdString();
    F->bAutoDelete->click();
    EXPECT_FALSE(F->bAutoDelete->Down());
    // The page is drawn a moment after its text is there, as the sibling's picture waits for.
    PumpFor(200);
    F->grab().save("print_tab_users_report.png");
    EXPECT_TRUE(F->FormCloseQuery());
    EXPECT_TRUE(QFile::exists(Report));
    // The flag is only disregarded, not cleared: the item keeps its setting after the close.
    EXPECT_TRUE(Item.AutoDeletePrint);
}

TEST_F(PrintTab, ADeletedFilesLabelCannotBeLocated) {
    QStringList Shown;
    F->ShowFileInFolder = [&](const QString& File) { Shown.append(File); };
    F->PMSelected();
    ASSERT_TRUE(Loaded("Schema Compare Summary"));
    F->lFileNameClick();
    EXPECT_EQ(Shown, QStringList{Report});
    // The label keeps naming the file after it is gone, so the click has to look for it afresh.
    // Exactly one note also shows that the first click raised none.
    QFile::remove(Report);
    F->lFileNameClick();
    EXPECT_EQ(Notes, QStringList{"Could not locate the file."});
}

TEST_F(PrintTab, ABrowserThatCannotBeMadeSaysSo) {
    const THtmlView::TFactory Saved = THtmlView::Factory();
    // The return type must be written out, because a body that only throws would otherwise be
    // deduced as void and not fit the factory.
    THtmlView::Factory() = [](QWidget*) -> QWebEngineView* { throw std::runtime_error("no browser"); };
    F->PMSelected();
    // The factory is shared by the whole process, so it is put back before any check. Getting here
    // also shows that PMSelected lets no exception out.
    THtmlView::Factory() = Saved;
    EXPECT_FALSE(F->HV);
    EXPECT_EQ(F->Label2->text(),
              "Please ensure the Chrome DLLs are in the executable folder. Reports cannot be displayed.");
    EXPECT_EQ(Notes.size(), 1);
    // Closing has to work without a view as well.
    EXPECT_TRUE(F->FormCloseQuery());
}

} // namespace
