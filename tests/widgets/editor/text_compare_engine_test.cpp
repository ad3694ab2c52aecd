/*
 * Feeds short texts to the comparison engine and checks the line hashes, aligned rows, word
 * differences, graph bands and navigation targets it gives back. Options are set first, then
 * Compare fills the rows and word differences that the later calls read, and a second Compare
 * replaces the first result. Rows are checked as a string of kinds: 0 same, 1 added, 2 modified, 3
 * deleted. Word columns and navigation rows count from 1, row indexes from 0.
 */
#include "widgets/editor/text_compare_engine.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct HashCase {
    const char* Name;
    const char* Left;
    const char* Right;
    bool IgnoreCase, IgnoreTabs, IgnoreSpaces;
    bool Equal;
};

void PrintTo(const HashCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class TextCompareEngineHash : public ::testing::TestWithParam<HashCase> {};

TEST_P(TextCompareEngineHash, LinesHashByTheOptions) {
    const HashCase& C = GetParam();
    TTextCompareEngine E;
    E.IgnoreCase = C.IgnoreCase;
    E.IgnoreTabs = C.IgnoreTabs;
    E.IgnoreSpaces = C.IgnoreSpaces;
    EXPECT_EQ(E.LineHash(QString::fromUtf8(C.Left)) == E.LineHash(QString::fromUtf8(C.Right)), C.Equal);
}

// The four flags are IgnoreCase, IgnoreTabs, IgnoreSpaces and the expected equality. In the first
// row spaces are ignored, so the left side comes down to the right one: the blanks around the
// equals sign go, the two inside the quotes stay.
const HashCase HashCases[] = {
    {"SpacesOutsideQuotesDropped", "a  = 'x  y'", "a='x  y'", true, false, true, true},
    {"SpacesInsideQuotesKept", "a = 'x y'", "a = 'x  y'", true, false, true, false},
    {"SpacesInsideBracketsKept", "[a b]", "[a  b]", true, false, true, false},
    {"SpacesCountWithoutTheOption", "a = 1", "a=1", true, false, false, false},
    {"TabDroppedEvenInQuotes", "'x\ty'", "'xy'", true, true, false, true},
    {"TabKeptWithoutTheOption", "'x\ty'", "'xy'", true, false, false, false},
    {"CaseFolded", "SELECT a", "select A", true, false, false, true},
    {"CaseFoldedInQuotes", "'ABC'", "'abc'", true, false, false, true},
    {"CaseKept", "SELECT a", "select A", false, false, false, false},
    // Only ASCII letters fold.
    {"NonAsciiNotFolded", "É", "é", true, false, false, false},
};

INSTANTIATE_TEST_SUITE_P(TextCompareEngine, TextCompareEngineHash, ::testing::ValuesIn(HashCases),
                         [](const ::testing::TestParamInfo<HashCase>& Info) { return std::string(Info.param.Name); });

TEST(TextCompareEngine, EmptyLineHashesToTheStartValue) {
    TTextCompareEngine E;
    EXPECT_EQ(E.LineHash(QString()), 0xFFFFFFFFu);
}

QString Kinds(const TTextCompareEngine& E) {
    QString S;
    for (const TCompareRow& R : E.Rows())
        S += QChar(u'0' + R.Kind);
    return S;
}

TEST(TextCompareEngine, CaseOnlyChangeIsOneModifiedRowWithOneMergedRange) {
    TTextCompareEngine E;
    E.IgnoreCase = false;
    E.Compare({"SELECT a"}, {"select A"});
    EXPECT_EQ(Kinds(E), "2");
    EXPECT_EQ(E.DiffCount(), 1);
    // Both words differ by case, yet their ranges join into one that starts at column 1 and spans
    // all 8 characters of the line.
    ASSERT_EQ(E.WordDiffs().size(), 1u);
    const TWordDiff& D = E.WordDiffs()[0];
    EXPECT_EQ(D.Line, 0);
    EXPECT_EQ(D.DiffType, 2);
    // Both sides end - start: the left range is not one longer.
    EXPECT_EQ(D.StartPosL, 1);
    EXPECT_EQ(D.RangeL, 8);
    EXPECT_EQ(D.StartPosR, 1);
    EXPECT_EQ(D.RangeR, 8);

    E.IgnoreCase = true;
    E.Compare({"SELECT a"}, {"select A"});
    EXPECT_EQ(Kinds(E), "0");
    EXPECT_EQ(E.DiffCount(), 0);
}

TEST(TextCompareEngine, OneSideEmptyGivesOneRowPerLine) {
    TTextCompareEngine E;
    E.Compare({}, {"a", "b", "c"});
    EXPECT_EQ(Kinds(E), "111");
    EXPECT_EQ(E.DiffCount(), 3);
    EXPECT_EQ(E.SideLines({}, true), QStringList({"", "", ""}));
    E.Compare({"a", "b"}, {});
    EXPECT_EQ(Kinds(E), "33");
    EXPECT_EQ(E.DiffCount(), 2);
    E.Compare({}, {});
    EXPECT_TRUE(E.Rows().empty());
    EXPECT_EQ(E.DiffCount(), 0);
}

TEST(TextCompareEngine, TabCountOnlyPairIsSameButCounted) {
    TTextCompareEngine E;
    // The lines differ by one extra tab. The row is same and has no word differences, yet
    // DiffCount is 1, so it cannot be derived by counting the non-zero kinds.
    E.Compare({"x", "a\tb"}, {"x", "a\t\tb"});
    EXPECT_EQ(Kinds(E), "00");
    EXPECT_EQ(E.DiffCount(), 1);
    EXPECT_TRUE(E.WordDiffs().empty());
}

TEST(TextCompareEngine, WordRangesAndKinds) {
    TTextCompareEngine E;
    E.Compare({"head", "select a, b from t"}, {"head", "select a, c, d from t"});
    ASSERT_EQ(Kinds(E), "02");
    ASSERT_FALSE(E.WordDiffs().empty());
    for (const TWordDiff& D : E.WordDiffs())
        EXPECT_EQ(D.Line, 1);
    // ", b" became ", c" (modified), ", d" was added: a word's range starts at the comma before it.
    const QString Left = QStringLiteral("select a, b from t"), Right = QStringLiteral("select a, c, d from t");
    // A record is spelled as kind, left text, >, right text and |. Start positions count from 1,
    // hence the - 1 for mid. The added record has an empty left part.
    QString Covered;
    for (const TWordDiff& D : E.WordDiffs())
        Covered += QString::number(D.DiffType) + Left.mid(D.StartPosL - 1, D.RangeL) + u'>' +
                   Right.mid(D.StartPosR - 1, D.RangeR) + u'|';
    EXPECT_EQ(Covered.toStdString(), "2, b>, c|1>, d|");
}

TEST(TextCompareEngine, WordSplitKeepsBracketsAndCommas) {
    TTextCompareEngine E;
    QList<quint32> H;
    QList<TWordPos> W;
    E.ParseWordsToHash(QStringLiteral("f(a,b) 'x y'"), H, W);
    const QString Line = QStringLiteral("f(a,b) 'x y'");
    QStringList Words;
    for (const TWordPos& P : W)
        Words << Line.mid(P.Start - 1, P.Length);
    // An opening bracket ends its word, a comma starts the next one, a closing bracket stays with
    // the word before it, and a blank leads the word after it. The blank inside the quotes does
    // not split.
    EXPECT_EQ(Words, QStringList({"f(", "a", ",b)", " 'x y'"}));
    EXPECT_EQ(H.size(), W.size());
}

TEST(TextCompareEngine, DifferencesOnlyKeepsFullRowNumbers) {
    TTextCompareEngine E;
    E.ShowOnlyDiffs = true;
    E.Compare({"a", "b", "c", "d"}, {"a", "x", "c", "d", "e"});
    // The full alignment is same, modified, same, same, added, so the rows kept are 1 and 4
    // counted from 0.
    ASSERT_EQ(Kinds(E), "21");
    EXPECT_EQ(E.Rows()[0].RowNumber, 1);
    EXPECT_EQ(E.Rows()[1].RowNumber, 4);
    // The word difference names the row as shown.
    ASSERT_EQ(E.WordDiffs().size(), 1u);
    EXPECT_EQ(E.WordDiffs()[0].Line, 0);
}

TEST(TextCompareEngine, GraphBands) {
    TGraphColors C;
    // 50 rows in 100 pixels: one band of Round(2) + 1 = 3 pixels per row.
    {
        TTextCompareEngine E;
        QStringList L;
        for (int I = 0; I < 50; ++I)
            L << QString::number(I);
        E.Compare(L, L);
        const auto Bands = E.GraphBands(100, 100, 10, C);
        ASSERT_EQ(Bands.size(), 50u);
        // Row 3 starts at 3 * 100 / 50 = 6. Its height of 3 is one more than the step of 2, so it
        // reaches into the next row.
        EXPECT_EQ(Bands[3].Top, 6);
        EXPECT_EQ(Bands[3].Bottom - Bands[3].Top, 3);
        EXPECT_EQ(Bands[3].Color, C.GraphColor);
    }
    // 1,000 rows in 100 pixels by runs; a lone added row still shows.
    {
        TTextCompareEngine E;
        QStringList L, R;
        for (int I = 0; I < 999; ++I)
            L << QString::number(I);
        R = L;
        // Row 500 of 1,000 falls on pixel 500 * 100 / 1,000 = 50 and would be a tenth of a pixel
        // high, so the height has to be raised to at least 1.
        R.insert(500, QStringLiteral("added"));
        E.Compare(L, R);
        const auto Bands = E.GraphBands(100, 1, 10, C);
        EXPECT_LE(Bands.size(), 5u);
        int Added = 0;
        for (const TGraphBand& B : Bands)
            if (B.Color == C.LeftEmpty) {
                ++Added;
                EXPECT_GE(B.Bottom - B.Top, 1);
                EXPECT_EQ(B.Top, 50);
            }
        EXPECT_EQ(Added, 1);
        // The window band at the top, no difference in it.
        EXPECT_EQ(Bands.back().Color, C.Scroller);
        EXPECT_EQ(Bands.back().Top, 0);
    }
    // In the window a differing row loses 65, borrowing from green: #008000 is 0x008000, then 0x007FBF.
    {
        TTextCompareEngine E;
        // The one row is both added and in the window, and it gives a single darkened band. 65 is
        // 0x41, and 0x8000 - 0x41 = 0x7FBF: the colour is reduced as one number, not channel by
        // channel.
        E.Compare({}, {"a"});
        const auto Bands = E.GraphBands(100, 1, 10, C);
        ASSERT_EQ(Bands.size(), 1u);
        EXPECT_EQ(Bands[0].Color, 0x007FBFu);
    }
}

// The arguments are the caret row and the last row found, with 0 for none. A result of -1 means
// there is no row to start from in that direction; 0 from PrevDiffRow means rows were searched and
// none differs.
TEST(TextCompareEngine, NavigationStartsAndBeeps) {
    TTextCompareEngine E;
    E.Compare({"a", "b", "c", "d"}, {"a", "b", "c", "x"});
    ASSERT_EQ(Kinds(E), "0002");
    // Caret on the last row: past the end.
    EXPECT_EQ(E.NextDiffRow(4, 0), -1);
    // Caret on the row before a differing last row reaches it.
    EXPECT_EQ(E.NextDiffRow(3, 0), 4);
    // Nothing focused: from the last found.
    EXPECT_EQ(E.NextDiffRow(0, 0), 4);
    EXPECT_EQ(E.NextDiffRow(0, 4), -1);
    // Previous with nothing found and nothing focused starts at the second-to-last row.
    EXPECT_EQ(E.PrevDiffRow(0, 0), 0);
    E.Compare({"a", "b", "c", "d"}, {"a", "b", "x", "d"});
    EXPECT_EQ(E.PrevDiffRow(0, 0), 3);
    EXPECT_EQ(E.PrevDiffRow(1, 0), -1);
    EXPECT_EQ(E.PrevDiffRow(2, 0), 0);
}

TEST(TextCompareEngine, LineBreakDifferences) {
    TTextCompareEngine E;
    E.Compare({"a", "b"}, {"a", "b"});
    std::vector<int> Marks;
    ASSERT_TRUE(E.FindCRLFDiff(QStringLiteral("a\r\nb"), QStringLiteral("a\nb"), 2, Marks));
    EXPECT_EQ(Marks, std::vector<int>({2, 0}));
    Marks = {7};
    EXPECT_FALSE(E.FindCRLFDiff(QStringLiteral("A\nb"), QStringLiteral("a\nb"), 2, Marks));
    // The 7 shows that a false result leaves the caller's marks as they were.
    EXPECT_EQ(Marks, std::vector<int>({7}));
    E.Compare({"a"}, {"b"});
    // The breaks differ here too, but so do the compared texts, and then no line-break difference
    // is reported.
    EXPECT_FALSE(E.FindCRLFDiff(QStringLiteral("a\r\n"), QStringLiteral("b\n"), 1, Marks));
}

} // namespace
