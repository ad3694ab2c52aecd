/*
 * Checks what the SQL editor paints over its text: word differences, search terms and keyword
 * styles. Results are read back as the text under an indicator or the style at a position, so a
 * mistake in turning characters into Scintilla's byte positions shows up as a wrong word. Side
 * picks the left or right range of a difference and is set before SetWordDiffs. HighlightMatches
 * is checked without an editor, from a table.
 */
#include "widgets/editor/zelvo_edit.h"

#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

namespace {

TEST(ZelvoEdit, WordRangesCoverTheirWordsAfterTabsAndWideCharacters) {
    TZelvoEdit Edit;
    Edit.setText(QStringLiteral("x\tcol = 1\nnom = 'é' AND prix = '€' OR cible\nlast"));
    const QString Line1 = QStringLiteral("nom = 'é' AND prix = '€' OR cible");
    // The last two values are the left length and the left start, counted from 1. "col" starts at
    // column 3 because the tab is one character, however wide it is drawn.
    TWordDiff AfterTab{0, 2, 0, 0, 3, 3};
    // "prix", after "é" (two bytes), and "cible", after "€" (three bytes).
    TWordDiff AfterE{1, 2, 0, 0, 4, int(Line1.indexOf(u"prix")) + 1};
    // Characters and bytes part here: prix has character index 14 but byte offset 15, and cible
    // has 28 but 31.
    TWordDiff AfterEuro{1, 2, 0, 0, 5, int(Line1.indexOf(u"cible")) + 1};
    Edit.Side = 1;
    Edit.SetWordDiffs({AfterTab, AfterE, AfterEuro});
    EXPECT_EQ(Edit.IndicatorTexts(TZelvoEdit::IndWordDiff), QStringList({"col", "prix", "cible"}));
}

// An apostrophe inside a quoted name (back quotes in MySQL, double quotes in SQL Server and Oracle) starts no
// string: the lines after it keep their keywords.
TEST(ZelvoEdit, QuotedNamesEndTheReachOfAnApostrophe) {
    for (const char* Name : {"`it's col`", "\"it's col\""}) {
        TZelvoEdit Edit;
        Edit.setText(QStringLiteral("SELECT %1 FROM t;\nSELECT 'x' FROM u;\n").arg(QLatin1String(Name)));
        // Styles the whole text at once, from 0 to the end (-1), so the styles can be read
        // although the editor has not been shown.
        Edit.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
        auto StyleAt = [&](int Line, int Index) {
            return int(Edit.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, Edit.positionFromLineIndex(Line, Index)));
        };
        const int From = int(Edit.text(0).indexOf(u"FROM"));
        EXPECT_EQ(StyleAt(0, From), QsciLexerSQL::Keyword) << Name;
        EXPECT_EQ(StyleAt(1, 0), QsciLexerSQL::Keyword) << Name;
        // In "SELECT 'x' FROM u;" index 8 is the x and 12 lies in FROM, so a real string is still
        // styled as one and ends at its own quote.
        EXPECT_EQ(StyleAt(1, 8), QsciLexerSQL::SingleQuotedString) << Name;
        EXPECT_EQ(StyleAt(1, 12), QsciLexerSQL::Keyword) << Name;
    }
}

TEST(ZelvoEdit, SideZeroReadsTheRightRange) {
    TZelvoEdit Edit;
    Edit.setText(QStringLiteral("alpha beta"));
    TWordDiff D;
    D.DiffType = 2;
    D.StartPosL = 1;
    D.RangeL = 5;
    D.StartPosR = 7;
    D.RangeR = 4;
    // 0 and 2 both pick the right range, columns 7 to 10; 1 picks the left.
    for (qint8 Side : {qint8(0), qint8(2)}) {
        Edit.Side = Side;
        Edit.SetWordDiffs({D});
        EXPECT_EQ(Edit.IndicatorTexts(TZelvoEdit::IndWordDiff), QStringList({"beta"})) << int(Side);
    }
    Edit.Side = 1;
    Edit.SetWordDiffs({D});
    EXPECT_EQ(Edit.IndicatorTexts(TZelvoEdit::IndWordDiff), QStringList({"alpha"}));
    // An added-words record has no left range: nothing on the left.
    D.StartPosL = D.RangeL = 0;
    Edit.SetWordDiffs({D});
    EXPECT_TRUE(Edit.IndicatorTexts(TZelvoEdit::IndWordDiff).isEmpty());
}

struct OperCase {
    const char* Name;
    const char* Line;
    const char* Term;
    THighlightOperator Oper;
    bool IgnoreCase;
    const char* Expected; // "pos:len" pairs
};

void PrintTo(const OperCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class ZelvoEditOperators : public ::testing::TestWithParam<OperCase> {};

TEST_P(ZelvoEditOperators, MatchesOfOneLine) {
    const OperCase& C = GetParam();
    // HighlightMatches takes its regular expression search from the caller; this one lists the
    // start and length of the matches from left to right.
    const TRegExEvent RegEx = [](const QString& Pattern, const QString& Line) {
        TRegArray Out;
        auto It = QRegularExpression(Pattern).globalMatch(Line);
        while (It.hasNext()) {
            const auto M = It.next();
            Out.append({int(M.capturedStart()), int(M.capturedLength())});
        }
        return Out;
    };
    QStringList Got;
    for (const auto& [Pos, Len] :
         HighlightMatches(QString::fromUtf8(C.Line), QString::fromUtf8(C.Term), C.Oper, C.IgnoreCase, RegEx))
        Got << QStringLiteral("%1:%2").arg(Pos).arg(Len);
    EXPECT_EQ(Got.join(u' ').toStdString(), C.Expected);
}

// Positions count from 0: in "from t   " the t is at 5, and the blanks after it do not prevent an
// end match. In the last two rows b does occur in abc, yet these operators mark nothing.
const OperCase OperCases[] = {
    {"ContainsThrice", "ab x ab y AB", "ab", hoContains, true, "0:2 5:2 10:2"},
    {"ContainsCaseKept", "ab x ab y AB", "ab", hoContains, false, "0:2 5:2"},
    {"StartsWith", "select x", "SEL", hoStartsWith, true, "0:3"},
    {"StartsWithNot", "x select", "sel", hoStartsWith, true, ""},
    {"EndsWithTrailingSpaces", "from t   ", "t", hoEndsWith, true, "5:1"},
    {"Equal", "Go", "go", hoEqual, true, "0:2"},
    {"EqualNot", "Go on", "go", hoEqual, true, ""},
    {"RegEx", "a1 b22 c", "[0-9]+", hoRegEx, false, "1:1 4:2"},
    {"NegatedShowsNothing", "abc", "b", hoNotContains, true, ""},
    {"ListShowsNothing", "abc", "b", hoInList, true, ""},
};

INSTANTIATE_TEST_SUITE_P(ZelvoEdit, ZelvoEditOperators, ::testing::ValuesIn(OperCases),
                         [](const ::testing::TestParamInfo<OperCase>& Info) { return std::string(Info.param.Name); });

TEST(ZelvoEdit, SearchTermsPaintTheRowsInView) {
    TZelvoEdit Edit;
    Edit.resize(400, 200);
    Edit.setText(QStringLiteral("select a from t where a = 1\nselect b"));
    Edit.AddSearchHighlight(QStringLiteral("SELECT"), hoContains, true);
    // An empty term is not kept, so the count stays at 1.
    Edit.AddSearchHighlight(QString(), hoContains, true);
    EXPECT_EQ(Edit.SearchTermCount(), 1);
    EXPECT_EQ(Edit.IndicatorTexts(TZelvoEdit::IndSearchBack), QStringList({"select", "select"}));
    Edit.ClearSearchHighlight();
    EXPECT_TRUE(Edit.IndicatorTexts(TZelvoEdit::IndSearchBack).isEmpty());
}

TEST(ZelvoEdit, PaintingTermsDoesNotRepaintForever) {
    TZelvoEdit Edit;
    Edit.resize(400, 200);
    Edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Edit));
    Edit.setText(QStringLiteral("select a from t\nselect b"));
    Edit.AddSearchHighlight(QStringLiteral("select"), hoContains, true);
    // Lets the first paints settle before the counting starts. If painting the terms caused an
    // update that painted them again, the 300 ms below would bring far more than two.
    QTest::qWait(50);
    int Updates = 0;
    QObject::connect(&Edit, &QsciScintillaBase::SCN_UPDATEUI, [&Updates](int) { ++Updates; });
    QTest::qWait(300);
    EXPECT_LT(Updates, 3);
}

} // namespace
