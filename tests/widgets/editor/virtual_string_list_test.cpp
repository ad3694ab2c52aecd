/*
 * Checks the list that reads a file page by page, and the editor's read-only view on top of it. A
 * load makes the first page available, and a count of all rows then ends with RowsCalcComplete, so
 * the cases connect a spy, load, and wait before they rely on Count. The page size is one setting
 * shared by the lists, so the fixture shrinks it to get many page ends in small files and restores
 * it afterwards.
 */
#include "widgets/editor/virtual_string_list.h"
#include "widgets/editor/zelvo_edit.h"

#include <QApplication>
#include <QClipboard>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A small page size for the test, restored after.
class VirtualStringList : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        SetVirtualPageSize(1000);
    }
    void TearDown() override { SetVirtualPageSize(DefaultVirtualPageSize); }

    QString Write(const QByteArray& Bytes) {
        // The counter gives each file its own name, so a second Write in a case does not replace
        // one still being read. F closes on return, which flushes the bytes.
        const QString Path = Dir.filePath(QStringLiteral("f%1.sql").arg(++Files));
        QFile F(Path);
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Bytes);
        return Path;
    }

    // Loads and waits for the count.
    std::unique_ptr<TVirtualStringList> Load(const QString& Path) {
        auto L = std::make_unique<TVirtualStringList>();
        // The spy must exist before the load, because the count may be over when
        // VirtualLoadFromFile returns. A wait would then see no further signal and time out, hence
        // the isEmpty check.
        QSignalSpy Done(L.get(), &TVirtualStringList::RowsCalcComplete);
        L->Filename = Path;
        L->VirtualLoadFromFile();
        if (Done.isEmpty()) {
            EXPECT_TRUE(Done.wait(10000));
        }
        return L;
    }

    // Lines have a fixed width: "line ", five digits and the break make 11 bytes, plus Extra.
    static QByteArray Numbered(int Count, const char* Extra = "") {
        QByteArray B;
        for (int I = 0; I < Count; ++I)
            B += QByteArray("line ") + QByteArray::number(I).rightJustified(5, '0') + Extra + "\n";
        return B;
    }

    static void ExpectRows(TVirtualStringList& L, const QStringList& Expected) {
        ASSERT_EQ(L.Count(), Expected.size());
        for (int R = 0; R < Expected.size(); ++R)
            ASSERT_EQ(L.Line(R), Expected.at(R)) << "row " << R;
        // LastRow holds the number of rows in a page: one that starts at row 100 with LastRow 130
        // is followed by one starting at 230. A cut line counted in two pages, or in none, would
        // break this chain.
        for (int P = 1; P < L.PageCount(); ++P)
            EXPECT_EQ(L.Page(P).StartRow, L.Page(P - 1).StartRow + L.Page(P - 1).LastRow);
    }

    QTemporaryDir Dir;
    int Files = 0;
};

TEST_F(VirtualStringList, UnderOnePageKeepsTheLastLineWithOrWithoutABreak) {
    // The second text ends with a break and the first does not. Both give three rows, so a final
    // break ends the last line without adding an empty one.
    for (const QByteArray& Text : {QByteArray("a\r\nb\nc"), QByteArray("a\r\nb\nc\n")}) {
        auto L = Load(Write(Text));
        ExpectRows(*L, {"a", "b", "c"});
        EXPECT_EQ(L->VirtualState(), vstActive);
    }
    // LF CR ends two lines.
    ExpectRows(*Load(Write("a\n\rb")), {"a", "", "b"});
}

TEST_F(VirtualStringList, CutLinesShowOnceWholeWithoutRowGaps) {
    // 14 bytes a line: the page ends cut lines throughout; the short last page is merged.
    const int N = 2000;
    auto L = Load(Write(Numbered(N, "ab")));
    QStringList Expected;
    for (int I = 0; I < N; ++I)
        Expected << QStringLiteral("line %1ab").arg(I, 5, 10, QChar(u'0'));
    ExpectRows(*L, Expected);
    EXPECT_GT(L->PageCount(), 20);
    // Reading backwards loads the pages again.
    EXPECT_EQ(L->Line(3), Expected.at(3));
    EXPECT_EQ(L->Line(N - 1), Expected.at(N - 1));
}

TEST_F(VirtualStringList, ShortLastPageIsMerged) {
    // 100 lines of 10 bytes a page: 230 lines give 100, 100, 30, and the 30 join the page before.
    QByteArray B;
    for (int I = 0; I < 230; ++I)
        B += QByteArray::number(I).rightJustified(9, 'x') + "\n";
    auto L = Load(Write(B));
    ASSERT_EQ(L->PageCount(), 2);
    EXPECT_EQ(L->Page(1).LastRow, 130u);
    EXPECT_EQ(L->Count(), 230);
    EXPECT_EQ(L->Line(229), "xxxxxx229");
}

TEST_F(VirtualStringList, Utf16WithMarkReadsTwiceThePageInBytes) {
    QString Text;
    for (int I = 0; I < 300; ++I)
        Text += QStringLiteral("zeile %1 \u00E9\n").arg(I);
    QByteArray B("\xFF\xFE", 2);
    B.append(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2);
    auto L = Load(Write(B));
    EXPECT_EQ(L->Header().Encoding, teUtf16LE);
    EXPECT_EQ(L->Line(0), QStringLiteral("zeile 0 \u00E9"));
    EXPECT_GT(L->Page(0).EndPos, 1000);
    // 1,000 characters of two bytes plus the 2-byte mark end at 2,002 at most. More than 1,000
    // shows that the page size is not taken as bytes here.
    EXPECT_LE(L->Page(0).EndPos, 2002);
    QStringList Expected = Text.split(u'\n');
    // Splitting leaves an empty piece after the last break, and the list has no row for it.
    Expected.removeLast();
    ExpectRows(*L, Expected);
}

TEST_F(VirtualStringList, Utf8CharactersAcrossPageBoundaries) {
    // Lines of two- and three-byte characters; some page end falls inside one of them.
    QStringList Expected;
    QByteArray B;
    for (int I = 0; I < 400; ++I) {
        // Between 0 and 6 extra euro signs vary the line length, so the page ends drift through
        // the characters instead of meeting one spot.
        const QString Line = QStringLiteral("%1 caf\u00E9 \u20AC%2").arg(I).arg(QString(I % 7, QChar(0x20AC)));
        Expected << Line;
        B += Line.toUtf8() + "\n";
    }
    ExpectRows(*Load(Write(B)), Expected);
}

TEST_F(VirtualStringList, LineLongerThanAPageGrowsThePage) {
    const QByteArray Long(3500, 'q');
    auto L = Load(Write("head\n" + Long + "\ntail\n" + Numbered(300)));
    EXPECT_EQ(L->Line(1).size(), 3500);
    EXPECT_EQ(L->Line(2), "tail");
    EXPECT_EQ(L->Count(), 303);
}

TEST_F(VirtualStringList, CountIsTheFirstPagesUntilTheCountEnds) {
    // Load is not used because it waits for the count, and the state before that is checked here.
    // The 55,000 bytes are far more than one page, so the first count must stay below 5,000.
    auto L = std::make_unique<TVirtualStringList>();
    QSignalSpy Done(L.get(), &TVirtualStringList::RowsCalcComplete);
    L->Filename = Write(Numbered(5000));
    L->VirtualLoadFromFile();
    EXPECT_EQ(L->VirtualState(), vstInitial);
    EXPECT_TRUE(L->IsCounting());
    const int FirstPage = L->Count();
    EXPECT_GT(FirstPage, 0);
    EXPECT_LT(FirstPage, 5000);
    ASSERT_TRUE(Done.wait(10000));
    EXPECT_EQ(L->Count(), 5000);
    EXPECT_FALSE(L->IsCounting());
}

TEST_F(VirtualStringList, EmptyFileStartsNoCountAndMissingNameFails) {
    auto L = std::make_unique<TVirtualStringList>();
    L->Filename = Write(QByteArray());
    L->VirtualLoadFromFile();
    EXPECT_FALSE(L->IsCounting());
    EXPECT_EQ(L->Count(), 0);
    EXPECT_EQ(L->VirtualState(), vstInActive);
    L->Filename.clear();
    EXPECT_THROW(L->VirtualLoadFromFile(), EVirtualStringList);
}

TEST_F(VirtualStringList, ReloadOrDestroyWhileCountingNeverReports) {
    // 200,000 lines of 11 bytes in pages of 64 bytes make about 34,000 pages, enough for the next
    // load to come while this count still runs.
    SetVirtualPageSize(64);
    const QString Big = Write(Numbered(200000));
    const QString Small = Write(Numbered(3000));
    auto L = std::make_unique<TVirtualStringList>();
    QSignalSpy Done(L.get(), &TVirtualStringList::RowsCalcComplete);
    L->Filename = Big;
    L->VirtualLoadFromFile();
    L->Filename = Small;
    L->VirtualLoadFromFile();
    ASSERT_TRUE(Done.wait(10000));
    // The extra wait gives the abandoned count time to report. One signal and 3,000 rows show that
    // its result was dropped.
    QTest::qWait(50);
    EXPECT_EQ(Done.size(), 1);
    EXPECT_EQ(L->Count(), 3000);
    L->Filename = Big;
    L->VirtualLoadFromFile();
    L.reset();
    QTest::qWait(20);
}

} // namespace

namespace {

TEST(VirtualFileView, EditorShowsAFileReadOnlyWrapsAndSearchesToTheLastRow) {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("big.sql"));
    {
        QFile F(Path);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        for (int I = 0; I < 120000; ++I)
            F.write(QByteArray("INSERT INTO t VALUES (") + QByteArray::number(I) + ");\n");
        F.write("-- needle at the end\n");
    }
    TZelvoEdit Edit;
    Edit.resize(600, 300);
    Edit.SetVirtualMode(true);
    EXPECT_TRUE(Edit.isReadOnly());
    TVirtualFileView* View = Edit.VirtualView();
    ASSERT_NE(View, nullptr);
    QSignalSpy Done(View->Lines(), &TVirtualStringList::RowsCalcComplete);
    Edit.VirtualLoadFromFile(Path);
    EXPECT_EQ(Edit.VirtualFileName(), Path);
    EXPECT_EQ(VirtualPageSize(), DefaultVirtualPageSize);
    ASSERT_TRUE(Done.wait(20000));
    EXPECT_EQ(View->Lines()->Count(), 120001);
    EXPECT_GT(View->Lines()->PageCount(), 1);

    EXPECT_EQ(Edit.VirtualSearchReplace(QStringLiteral("needle"), QString(), 0), 1);
    EXPECT_EQ(View->Caret().y(), 120000);
    EXPECT_EQ(View->SelectedText(), "needle");
    View->Copy();
    EXPECT_EQ(QApplication::clipboard()->text(), "needle");
    EXPECT_FALSE(View->grab().isNull());
    // Nothing more after it; from the top the whole count.
    EXPECT_EQ(Edit.VirtualSearchReplace(QStringLiteral("needle"), QString(), 0), 0);
    // The parentheses limit this to one row, as "VALUES (17)" does not contain "VALUES (7)".
    // vsoEntireScope is needed because the caret stands on the last row.
    EXPECT_EQ(Edit.VirtualSearchReplace(QStringLiteral("VALUES (7)"), QString(), vsoEntireScope | vsoAll), 1);
    // Case kept: the pages that cannot hold it are passed over by their bytes, and the match is the same.
    View->SetCaret(QPoint(0, 0));
    EXPECT_EQ(Edit.VirtualSearchReplace(QStringLiteral("needle"), QString(), vsoMatchCase), 1);
    EXPECT_EQ(View->Caret().y(), 120000);
    EXPECT_EQ(Edit.VirtualSearchReplace(QStringLiteral("NEEDLE"), QString(), vsoMatchCase | vsoEntireScope), 0);

    // Points are column, then row. The selection takes row 1 whole and 6 characters of row 2,
    // joined by CR LF although the file has LF.
    View->SelectRange(QPoint(0, 1), QPoint(6, 2));
    EXPECT_EQ(View->SelectedText(), "INSERT INTO t VALUES (1);\r\nINSERT");

    // Switching wrap changes the page size, so the rows are counted again; the spy is cleared to
    // hold just the new signal.
    Done.clear();
    Edit.SetWordWrap(true);
    EXPECT_EQ(VirtualPageSize(), WrapVirtualPageSize);
    ASSERT_TRUE(Done.wait(20000));
    EXPECT_EQ(View->Lines()->Count(), 120001);
    Done.clear();
    // Turning wrap off also brings back the shared default size for the cases that follow.
    Edit.SetWordWrap(false);
    EXPECT_EQ(VirtualPageSize(), DefaultVirtualPageSize);
    ASSERT_TRUE(Done.wait(20000));
    PaintBracketMatch(&Edit);
}

} // namespace
