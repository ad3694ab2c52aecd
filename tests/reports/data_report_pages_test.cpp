/*
 * Runs the report writer over stored compare results and checks the files it leaves and the text
 * in them. Each test adds tables through the fixture, loads Item into a TMySQLPrint, and calls the
 * detail or the summary report. The outcome is then read from the item (file name, print name,
 * ownership), from the writer (page names, error text) and from the report folder. Load is called
 * again before each further report on the same writer. Expected HTML is written out literally, so
 * a change to the templates or to the row markup has to be made here as well.
 */
#include "compare/script_environment.h"
#include "core/project/on_completion.h"
#include "datacompare/dc_result_files.h"
#include "reports/mysql_print.h"
#include "tests/reports/data_report_fixture.h"
#include "ui/datacompare/dc_row_model.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace {

using namespace DataReportTest;

using DataReportPages = TDataRun;

// Two tables, one with a row of each class and one with none, show which parts of the report
// depend on stored rows.
TEST_F(DataReportPages, DetailReportLinksPagesOfTablesWithRows) {
    AddTable("dbo", "t1", "dbo", "t1", EveryClass());
    AddTable("dbo", "empty", "sales", "Empty", {});
    TMySQLPrint Print;
    Print.Load(Item);
    ASSERT_TRUE(Print.PrintDataCompare()) << Print.ErrorMsg.toStdString();
    EXPECT_EQ(Item->PrintName, "Data Compare Nightly");
    EXPECT_TRUE(QFileInfo(Item->FileToPrint).fileName().startsWith("DCNightly_")) << Item->FileToPrint.toStdString();
    const QString Index = ReadText(Item->FileToPrint);

    // One page, for the table with rows, linked by its name beside the index.
    ASSERT_EQ(Print.DataItemNames().size(), 1);
    const QString Page = Print.DataItemNames().first();
    // The link holds a bare file name, so it works only if the page lies in the same folder as the
    // index.
    EXPECT_EQ(QFileInfo(Page).absolutePath(), QFileInfo(Item->FileToPrint).absolutePath());
    EXPECT_TRUE(QFileInfo(Page).fileName().startsWith("DCD_Nightlydbo.t1_")) << Page.toStdString();
    EXPECT_TRUE(Page.endsWith(".html"));
    // The file name is percent-encoded in the link, as it is built from table names that may hold
    // characters with a meaning in a URL. The four counts are 1 each, because the changed pair
    // counts once.
    EXPECT_TRUE(Index.contains(QStringLiteral("<td>dbo</td><td><a href=\"%1\">t1</a></td><td>1</td><td>1</td><td>1</td>"
                                              "<td>1</td><td>t1</td><td>dbo</td>")
                                   .arg(QString(QUrl::toPercentEncoding(QFileInfo(Page).fileName())))))
        << Index.toStdString();
    // The table without rows: listed, no link, no page.
    EXPECT_TRUE(Index.contains("<td>dbo</td><td>empty</td><td>0</td><td>0</td><td>0</td><td>0</td><td>Empty</td>"
                               "<td>sales</td>"));
    // Looks in the folder itself, so a page written for the empty table but left out of
    // DataItemNames would still be noticed.
    EXPECT_EQ(ReportFiles("DCD_*").size(), 1);
    EXPECT_EQ(Index.count("<a href="), 1);
    EXPECT_TRUE(Index.contains("<title>Data Compare for Nightly</title>"));
    EXPECT_TRUE(Index.contains("Source Database srv.shop<br>\r\nTarget Database srv.shop_test<br>"));
    // A placeholder still present would mean that the template was not filled in completely.
    EXPECT_FALSE(Index.contains("{%"));

    const QString Html = ReadText(Page);
    EXPECT_FALSE(Html.contains("{%"));
    {
        QFile F(Page);
        ASSERT_TRUE(F.open(QIODevice::ReadOnly));
        // The raw bytes are read here because decoding UTF-8 into a QString drops a leading byte
        // order mark, which would hide it from a check on Html.
        EXPECT_FALSE(F.read(3).startsWith("\xEF\xBB\xBF"));
    }
    EXPECT_TRUE(Html.contains("<title>Data Compare: dbo t1</title>")) << Html.toStdString();
    EXPECT_TRUE(Html.contains("<h1>dbo t1</h1>"));
    EXPECT_TRUE(Html.contains("<tr ><th style=\"border-right: 1px solid #7CADFE\">Side</th><th style=\"border-right: "
                              "1px solid #7CADFE\">Status</th><th style=\"border-right: 1px solid "
                              "#7CADFE\">id</th><th style=\"border-right: 1px solid #7CADFE\">val</th></tr>"))
        << Html.toStdString();
    // Row styles, sides and pictures by status, in the grid's order.
    const QStringList Expected{
        "<tr style = \"background-color: white;\"><td></td><td><img src=\"equal.png\" alt=\"Objects are the "
        "same\"></td><td>1</td><td>same</td></tr>",
        "<tr style = \"background-color: #E6F7E8;\"><td>A</td><td><img src=\"datasrc.png\" alt=\"Objects are in "
        "Source\"></td><td>2</td><td>only src</td></tr>",
        "<tr style = \"background-color: #FFF5E8;\"><td>B</td><td><img src=\"datatgt.png\" alt=\"Objects are Not in "
        "Target\"></td><td>3</td><td>only tgt</td></tr>",
        "<tr style = \"background-color: #E3F2FF;\"><td>A</td><td><img src=\"datadiff.png\" alt=\"Objects are "
        "Different\"></td><td>4</td><td>old</td></tr>",
        "<tr style = \"background-color: #E3F2FF;\"><td>B</td><td><img src=\"datadiff.png\" alt=\"Objects are "
        "Different\"></td><td>4</td><td>new</td></tr>",
    };
    // Each search starts at the row found before it, so the rows must come in this order as well
    // as exist. A missing row gives -1 and fails against From, which then stays where it was, so
    // the rows after it are still checked.
    qsizetype From = 0;
    for (const QString& Row : Expected) {
        const qsizetype At = Html.indexOf(Row, From);
        EXPECT_GE(At, From) << Row.toStdString() << "\n" << Html.toStdString();
        if (At >= 0) From = At;
    }
    for (const char* Png : {"datasrc.png", "datatgt.png", "datadiff.png", "equal.png"})
        EXPECT_TRUE(QFileInfo::exists(Reports.filePath(Png))) << Png;
    // The detail report creates the row grid; the summary test checks that it stays null there.
    ASSERT_NE(Print.RowGrid(), nullptr);

    // Cleared: the pages go, the index stays.
    Print.ClearPrintDataDetails();
    EXPECT_TRUE(Print.DataItemNames().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Page));
    EXPECT_TRUE(QFileInfo::exists(Item->FileToPrint));
}

// A damaged record fails the report, naming the table and the reader's reason: no index and no page is left that
// looks whole.
TEST_F(DataReportPages, ADamagedStoredResultFailsTheReport) {
    // A sound table comes before the damaged one, so the last check also covers whatever was
    // written before the failure.
    AddTable("dbo", "t0", "dbo", "t0", EveryClass());
    TDC_Result* Bad = AddTable("dbo", "t1", "dbo", "t1", EveryClass());
    {
        QFile F(DCIndexFileName(Bad->Filename));
        ASSERT_TRUE(F.open(QIODevice::ReadWrite));
        // Skips the header and two index records, then goes 8 bytes into the third. ReadWrite
        // keeps the file's content and the write replaces one byte in place, so the length stays
        // the same and only the content is wrong.
        ASSERT_TRUE(F.seek(sizeof(DataCompare::TDataHeader) + 2 * sizeof(DataCompare::TIndexData) + 8));
        ASSERT_EQ(F.write("\x5A", 1), 1);
    }
    TMySQLPrint Print;
    Print.Load(Item);
    EXPECT_FALSE(Print.PrintDataCompare());
    EXPECT_TRUE(Print.ErrorMsg.startsWith(QLatin1String("The data report failed: the stored result of dbo.t1 is "
                                                        "damaged: ")))
        << Print.ErrorMsg.toStdString();
    EXPECT_TRUE(Print.ErrorMsg.contains(DCIndexFileName(Bad->Filename))) << Print.ErrorMsg.toStdString();
    EXPECT_EQ(Item->AlertMsg, Print.ErrorMsg);
    // The pattern takes in both the index (DCNightly_) and the pages (DCD_), but not the template
    // copies, whose names start with "Da".
    EXPECT_TRUE(ReportFiles("DC*").isEmpty()) << ReportFiles("DC*").join(u' ').toStdString();
}

// Plain ASCII cells are copied from the stored bytes, others go through their text; both show what the grid shows,
// cut at its 256 characters (a cut surrogate pair is one "?", as a UTF-8 writer puts it), bad UTF-8 as nothing.
TEST_F(DataReportPages, CellsShowAsTheGridShowsThem) {
    // Ascii and Wide have 300 characters each, though Wide takes 600 bytes, so a cut made by bytes
    // would show. Cut has 255 letters and then an emoji of two UTF-16 units: 256 units end between
    // its halves, leaving a lone high surrogate, which is written as "?".
    const QByteArray Ascii(300, 'a'), Wide = QString(300, QChar(0xE9)).toUtf8(),
                                      Cut = QByteArray(255, 'b') + QString::fromUtf16(u"\U0001F600z").toUtf8();
    AddTable("dbo", "t1", "dbo", "t1",
             {{1, 1, 1, Ascii},
              {1, 1, 2, Wide},
              {1, 1, 3, Cut},
              {1, 1, 4, "\xFF\xFE"},
              {1, 1, 5, "x<&\"'y"},
              {1, 1, 6, ""}});
    TMySQLPrint Print;
    Print.Load(Item);
    ASSERT_TRUE(Print.PrintDataCompare()) << Print.ErrorMsg.toStdString();
    ASSERT_EQ(Print.DataItemNames().size(), 1);
    const QString Html = ReadText(Print.DataItemNames().first());
    // The pattern runs up to the end of the row, so a cell that is longer than expected fails too.
    // The text is filled in last, which keeps a percent sign in it from being taken for a place
    // marker.
    auto Row = [](int Id, const QString& Text) {
        return QStringLiteral("<td>%1</td><td>%2</td></tr>").arg(Id).arg(Text);
    };
    EXPECT_TRUE(Html.contains(Row(1, QString(256, 'a'))));
    EXPECT_TRUE(Html.contains(Row(2, QString(256, QChar(0xE9)))));
    EXPECT_TRUE(Html.contains(Row(3, QString(255, 'b') + "?")));
    EXPECT_TRUE(Html.contains(Row(4, QString())));
    EXPECT_TRUE(Html.contains(Row(5, "x&lt;&amp;&quot;&#39;y")));
    EXPECT_TRUE(Html.contains(Row(6, QString()))) << Html.toStdString();
}

// The summary uses the same stored results as the detail report but shows only their counts, so
// nothing that belongs to row pages may appear: no links, no page names, no grid and no detail
// template.
TEST_F(DataReportPages, SummaryWritesNoPagesAndNoLinks) {
    AddTable("dbo", "t1", "dbo", "t1", EveryClass());
    TMySQLPrint Print;
    Print.Load(Item);
    ASSERT_TRUE(Print.PrintDataCompareSummary()) << Print.ErrorMsg.toStdString();
    EXPECT_EQ(Item->PrintName, "Data Summary Nightly");
    EXPECT_TRUE(QFileInfo(Item->FileToPrint).fileName().startsWith("DASumNightly_"));
    // The name was generated, so the item owns the file; with a save name chosen by the user this
    // is false.
    EXPECT_TRUE(Item->OwnPrintFile);
    const QString Index = ReadText(Item->FileToPrint);
    EXPECT_TRUE(Index.contains("<td>dbo</td><td>t1</td><td>1</td><td>1</td><td>1</td><td>1</td>"))
        << Index.toStdString();
    EXPECT_FALSE(Index.contains("<a href="));
    EXPECT_TRUE(ReportFiles("DCD_*").isEmpty());
    EXPECT_TRUE(Print.DataItemNames().isEmpty());
    EXPECT_EQ(Print.RowGrid(), nullptr);
    // The summary needs no detail template.
    EXPECT_FALSE(QFileInfo::exists(Reports.filePath("DataCompareDetailTemplate.html")));
}

TEST_F(DataReportPages, PageTitleNamesBothSidesWhenTheyDiffer) {
    struct Case {
        const char *SO, *SN, *TO, *TN, *Title;
    };
    // One name is shown only if owner and table agree exactly on both sides. A different owner
    // gives both names joined by a dash, and so does a difference in case alone, as in t1 against
    // T1.
    const Case Cases[] = {
        {"dbo", "t1", "dbo", "t1", "dbo t1"},
        {"dbo", "t1", "sales", "t1", "dbo:t1 - sales:t1"},
        {"dbo", "t1", "dbo", "T1", "dbo:t1 - dbo:T1"},
    };
    for (const Case& C : Cases)
        AddTable(C.SO, C.SN, C.TO, C.TN, {{1, 1, 1, "x"}});
    TMySQLPrint Print;
    Print.Load(Item);
    ASSERT_TRUE(Print.PrintDataCompare()) << Print.ErrorMsg.toStdString();
    ASSERT_EQ(Print.DataItemNames().size(), 3);
    for (int I = 0; I < 3; ++I)
        EXPECT_TRUE(ReadText(Print.DataItemNames()[I]).contains(QStringLiteral("<h1>%1</h1>").arg(Cases[I].Title)))
            << Cases[I].Title;
}

// The diff picture stands for the whole set: while it exists, the others are not looked for one by
// one. Removing a different picture first shows this, since the next report leaves it missing.
TEST_F(DataReportPages, PicturesWrittenOnceWhileTheDiffPictureIsThere) {
    AddTable("dbo", "t1", "dbo", "t1", EveryClass());
    TMySQLPrint Print;
    Print.Load(Item);
    ASSERT_TRUE(Print.PrintDataCompare());
    ASSERT_TRUE(QFile::remove(Reports.filePath("datasrc.png")));
    // The row grid is kept by the writer: a second report on the same writer draws nothing either.
    Print.Load(Item);
    ASSERT_TRUE(Print.PrintDataCompare());
    EXPECT_FALSE(QFileInfo::exists(Reports.filePath("datasrc.png")));
    // A new writer, with the diff picture gone: all three again.
    ASSERT_TRUE(QFile::remove(Reports.filePath("datadiff.png")));
    TMySQLPrint Second;
    // A second writer is needed because the first one keeps its grid and would not draw again,
    // even with the diff picture gone.
    Second.Load(Item);
    ASSERT_TRUE(Second.PrintDataCompare());
    EXPECT_TRUE(QFileInfo::exists(Reports.filePath("datasrc.png")));
    EXPECT_TRUE(QFileInfo::exists(Reports.filePath("datadiff.png")));
}

// A save name replaces the generated one: the index becomes the name plus ".html", and each page
// puts owner and table straight after the name, as in nightly_datadbo.t1.html.
TEST_F(DataReportPages, OnCompletionSaveNameNamesThePages) {
    AddTable("dbo", "t1", "dbo", "t1", EveryClass());
    AddTable("dbo", "t2", "dbo", "t2", EveryClass());
    TCompleteItem Next;
    Next.ItemName = QStringLiteral("nightly_data");
    // The item keeps a pointer to this local and the report writes ActualFileName through it, so
    // it is taken off again at the end of the test.
    Item->WriteNextOnCom(&Next);
    TMySQLPrint Print;
    Print.AsOnCompEvent = true;
    Print.Load(Item);
    ASSERT_TRUE(Print.PrintDataCompare()) << Print.ErrorMsg.toStdString();
    EXPECT_EQ(QFileInfo(Item->FileToPrint).fileName(), "nightly_data.html");
    // Named by the user: its view never deletes it.
    EXPECT_FALSE(Item->OwnPrintFile);
    ASSERT_EQ(Print.DataItemNames().size(), 2);
    EXPECT_EQ(QFileInfo(Print.DataItemNames()[0]).fileName(), "nightly_datadbo.t1.html");
    EXPECT_EQ(QFileInfo(Print.DataItemNames()[1]).fileName(), "nightly_datadbo.t2.html");
    EXPECT_EQ(Next.ActualFileName, Item->FileToPrint);
    // Run again: the names are replaced, not multiplied.
    Print.Load(Item);
    ASSERT_TRUE(Print.PrintDataCompare());
    // Three files are the index and two pages. The names carry no varying part, so the second run
    // writes over the first.
    EXPECT_EQ(ReportFiles("nightly_data*").size(), 3);
    Item->WriteNextOnCom(nullptr);
}

// A save name with a folder of its own: the index and the row pages find every picture they name beside them.
TEST_F(DataReportPages, PagesSavedToAnotherFolderHaveTheirPictures) {
    QTemporaryDir Other;
    ASSERT_TRUE(Other.isValid());
    AddTable("dbo", "t1", "dbo", "t1", EveryClass());
    // The project file lies in the report folder while the save name is a full path elsewhere, so
    // the test shows that the save name decides where the output goes.
    Item->ProjectFilename = Reports.filePath("Nightly.wkf");
    TCompleteItem Next;
    Next.ItemName = Other.filePath("nightly_data");
    Item->WriteNextOnCom(&Next);
    TMySQLPrint Print;
    Print.Load(Item);
    ASSERT_TRUE(Print.PrintDataCompare()) << Print.ErrorMsg.toStdString();
    // Next is a local and the item outlives it, so the link is cut as soon as the report is done,
    // before the checks that may leave the test early.
    Item->WriteNextOnCom(nullptr);
    ASSERT_EQ(QFileInfo(Item->FileToPrint).absolutePath(), QDir(Other.path()).absolutePath());
    ASSERT_EQ(Print.DataItemNames().size(), 1);
    // Captures bare lower-case picture names. A source with a folder in front would not match, so
    // what is collected must lie beside the page.
    const QRegularExpression Src("src=\"([a-z]+\\.png)\"");
    QSet<QString> Named;
    for (const QString& Page : {Item->FileToPrint, Print.DataItemNames().first()})
        for (const auto& M : Src.globalMatch(ReadText(Page)))
            Named.insert(M.captured(1));
    // Guards the loop below, which would pass without checking anything if no picture had been
    // found.
    EXPECT_TRUE(Named.contains("datasrc.png") && Named.contains("equal.png")) << Named.values().join(' ').toStdString();
    for (const QString& Name : Named)
        EXPECT_TRUE(QFileInfo::exists(Other.filePath(Name))) << Name.toStdString();
}

TEST_F(DataReportPages, OutsideTextShowsLiterallyAndNamesStayInTheFolder) {
    // The names hold quotes, tags, a template placeholder, place markers such as %3 and a path
    // that climbs out of the folder. Each must survive as plain text in the HTML, and none may
    // steer the file name.
    AddTable(Nasty + "%3", Nasty, Nasty, "../../x%2",
             {{1, 1, 7, Nasty.toUtf8()}, {1, 1, 8, "<script>alert(1)</script>"}});
    Item->Source = Nasty;
    Project->WriteProjectName(Nasty);
    TMySQLPrint Print;
    Print.Load(Item);
    ASSERT_TRUE(Print.PrintDataCompare()) << Print.ErrorMsg.toStdString();
    // The placeholder is expected to stay as it is, because it came from the data. That is why
    // this test has no check for leftover placeholders, unlike the detail report test.
    const QString Escaped = QStringLiteral("x&#39;&quot;&lt;b&gt;&amp;{%INDEX%}&lt;/b&gt;");
    const QString Index = ReadText(Item->FileToPrint);
    EXPECT_TRUE(Index.contains("<title>Data Compare for " + Escaped + "</title>")) << Index.toStdString();
    EXPECT_TRUE(Index.contains("Source Database " + Escaped + "<br>"));
    EXPECT_TRUE(Index.contains("<td>" + Escaped + "%3</td>")) << Index.toStdString();
    EXPECT_FALSE(Index.contains("<b>"));
    ASSERT_EQ(Print.DataItemNames().size(), 1);
    const QString Page = Print.DataItemNames().first();
    // The slashes of "../../x%2" are dropped, which leaves dots that are only part of a file name,
    // so the page stays directly in the report folder.
    EXPECT_EQ(QFileInfo(Page).absolutePath(), QDir(Reports.path()).absolutePath());
    EXPECT_TRUE(QFileInfo(Page).fileName().contains("..x%2_")) << Page.toStdString();
    const QString Html = ReadText(Page);
    EXPECT_TRUE(Html.contains("<td>" + Escaped + "</td>")) << Html.toStdString();
    EXPECT_TRUE(Html.contains("<td>&lt;script&gt;alert(1)&lt;/script&gt;</td>"));
    EXPECT_FALSE(Html.contains("<script>alert"));
    EXPECT_FALSE(Html.contains("<b>"));
}

TEST_F(DataReportPages, OnlyADataCompareRunIsReported) {
    // This destroys the data compare project that the fixture made, so Project and AddTable must
    // not be used from here on.
    Item->RunProject = std::make_unique<TSchemaCompareProject>();
    TMySQLPrint Print;
    Print.Load(Item);
    EXPECT_FALSE(Print.PrintDataCompare());
    EXPECT_FALSE(Print.ErrorMsg.isEmpty());
    EXPECT_TRUE(Item->FileToPrint.isEmpty());
    // The summary has to refuse such a run as well, so the writer is loaded again and the second
    // entry point is tried.
    Print.Load(Item);
    EXPECT_FALSE(Print.PrintDataCompareSummary());
    EXPECT_TRUE(ReportFiles("D*.html").size() <= 2); // the template copies only
    EXPECT_TRUE(ReportFiles("DC*_*.html").isEmpty());
}

} // namespace
