#include "compare/line_diff.h"

#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <vector>

namespace {

QStringList Lines(const char* Text) {
    return QString::fromLatin1(Text).split(u',', Qt::SkipEmptyParts);
}

// The records as text: "=" same, "+" add, "-" delete, "~" modify, each with its line indexes.
QString Script(const TDiff& D) {
    QStringList Parts;
    for (int I = 0; I < D.Count(); ++I) {
        const TCompareRec& R = D.Compares(I);
        const char Mark = R.Kind == ckNone ? '=' : R.Kind == ckAdd ? '+' : R.Kind == ckDelete ? '-' : '~';
        Parts << QStringLiteral("%1%2:%3").arg(QChar::fromLatin1(Mark)).arg(R.oldIndex1).arg(R.oldIndex2);
    }
    return Parts.join(u' ');
}

struct DiffCase {
    const char* Name;
    const char* Left;
    const char* Right;
    bool IgnoreCase;
    const char* Expected;
};

void PrintTo(const DiffCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class LineDiffCases : public ::testing::TestWithParam<DiffCase> {};

TEST_P(LineDiffCases, RecordsInInputOrder) {
    const DiffCase& C = GetParam();
    const QStringList A = Lines(C.Left), B = Lines(C.Right);
    TDiff D;
    ASSERT_TRUE(D.ExecuteStrings(&A, &B, C.IgnoreCase));
    EXPECT_EQ(Script(D).toStdString(), C.Expected);
}

const DiffCase Cases[] = {
    {"Equal", "a,b,c", "a,b,c", false, "=0:0 =1:1 =2:2"},
    {"BothEmpty", "", "", false, ""},
    {"AllAdded", "", "a,b", false, "+-1:0 +-1:1"},
    {"AllDeleted", "a,b", "", false, "-0:-1 -1:-1"},
    {"Replaced", "a,b", "a,x", false, "=0:0 ~1:1"},
    {"AppendedAtEnd", "a,b", "a,b,c", false, "=0:0 =1:1 +-1:2"},
    // A moved line: the earlier copy is deleted and the later one added, not the other way round.
    {"MovedLine", "a,b,c", "a,c,b", false, "=0:0 -1:-1 =2:1 +-1:2"},
    {"SwappedPairDeletesFirst", "a,b", "b,a", false, "-0:-1 =1:0 +-1:1"},
    {"MoreDeletedThanAdded", "a,b,c,d", "a,x,d", false, "=0:0 ~1:1 -2:-1 =3:2"},
    {"CaseFolded", "ID,Name", "id,name", true, "=0:0 =1:1"},
    {"CaseKept", "ID", "id", false, "~0:0"},
};

INSTANTIATE_TEST_SUITE_P(LineDiff, LineDiffCases, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<DiffCase>& Info) { return std::string(Info.param.Name); });

TEST(LineDiff, StatsCountEachKind) {
    const QStringList A = Lines("a,b,c,d"), B = Lines("a,x,d,e");
    TDiff D;
    ASSERT_TRUE(D.ExecuteStrings(&A, &B, false));
    EXPECT_EQ(D.DiffStats().matches, 2);
    EXPECT_EQ(D.DiffStats().modifies, 1);
    EXPECT_EQ(D.DiffStats().deletes, 1);
    EXPECT_EQ(D.DiffStats().adds, 1);
}

TEST(LineDiff, SideBySideAlignsRowsWithTags) {
    const QStringList A = Lines("a,b,c"), B = Lines("a,x,c,d");
    TDiff D;
    ASSERT_TRUE(D.ExecuteStrings(&A, &B, false));
    QStringList Left, Right;
    QList<quint32> Tags;
    D.BuildSideBySide(Left, Right, &Tags);
    EXPECT_EQ(Left, QStringList({"a", "b", "c", ""}));
    EXPECT_EQ(Right, QStringList({"a", "x", "c", "d"}));
    EXPECT_EQ(Tags, QList<quint32>({0u, DiffModifyColor, 0u, DiffAddColor}));
}

TEST(LineDiff, HashBufferIsTheUninvertedCrc32) {
    const QString Text = QStringLiteral("abc");
    // The standard CRC-32 of the UTF-16LE bytes 61 00 62 00 63 00.
    const quint32 Standard = 0xAD957AB0u;
    EXPECT_EQ(HashBuffer(0xFFFFFFFFu, Text.utf16(), 6), ~Standard);
    EXPECT_EQ(HashBuffer(0x1234u, nullptr, 6), 0x1234u);
    EXPECT_EQ(HashBuffer(0x1234u, Text.utf16(), 0), 0x1234u);
}

// The length of the longest common subsequence, by the row-by-row table.
int LcsLength(const std::vector<int>& A, const std::vector<int>& B) {
    std::vector<int> Row(B.size() + 1, 0), Next(B.size() + 1, 0);
    for (size_t I = 0; I < A.size(); ++I) {
        for (size_t J = 0; J < B.size(); ++J)
            Next[J + 1] = A[I] == B[J] ? Row[J] + 1 : std::max(Row[J + 1], Next[J]);
        std::swap(Row, Next);
    }
    return Row.back();
}

// Every record in order, each line of both inputs used once, matched lines equal.
void ExpectValidScript(const TDiff& D, const std::vector<int>& A, const std::vector<int>& B) {
    int I = 0, J = 0;
    for (int R = 0; R < D.Count(); ++R) {
        const TCompareRec& C = D.Compares(R);
        if (C.Kind != ckAdd) {
            ASSERT_EQ(C.oldIndex1, I++);
        }
        if (C.Kind != ckDelete) {
            ASSERT_EQ(C.oldIndex2, J++);
        }
        if (C.Kind == ckNone) {
            ASSERT_EQ(A[size_t(C.oldIndex1)], B[size_t(C.oldIndex2)]);
        }
    }
    EXPECT_EQ(I, int(A.size()));
    EXPECT_EQ(J, int(B.size()));
}

TEST(LineDiff, LargeBoxesStayMinimal) {
    // Few distinct codes: no line is unique, so the whole input goes through the two-ended search.
    std::mt19937 Random(53);
    for (int Round = 0; Round < 3; ++Round) {
        std::vector<int> A, B;
        for (int I = 0; I < 1800; ++I)
            A.push_back(int(Random() % 4));
        for (int V : A)
            if (Random() % 10) B.push_back(Random() % 7 ? V : int(Random() % 4));
        for (int I = 0; I < 200; ++I)
            B.insert(B.begin() + long(Random() % B.size()), int(Random() % 4));
        TDiff D;
        ASSERT_TRUE(D.Execute(A.data(), B.data(), int(A.size()), int(B.size())));
        ExpectValidScript(D, A, B);
        EXPECT_EQ(D.DiffStats().matches, LcsLength(A, B)) << "round " << Round;
    }
}

TEST(LineDiff, LongTextsThatShareLittleStillEnd) {
    // Nothing shared: every line changed, one modify per pair.
    std::vector<int> A, B;
    for (int I = 0; I < 50000; ++I) {
        A.push_back(I);
        B.push_back(1000000 + I);
    }
    B.push_back(2000000);
    TDiff D;
    ASSERT_TRUE(D.Execute(A.data(), B.data(), int(A.size()), int(B.size())));
    ExpectValidScript(D, A, B);
    EXPECT_EQ(D.DiffStats().modifies, 50000);
    EXPECT_EQ(D.DiffStats().adds, 1);
    // Few codes, no line unique: the search gives up on a minimal script past its cost bound and halves the box.
    std::mt19937 Random(7);
    A.clear();
    B.clear();
    for (int I = 0; I < 20000; ++I) {
        A.push_back(int(Random() % 5));
        B.push_back(int(Random() % 5));
    }
    TDiff Reversed;
    {
        std::vector<int> Up, Down;
        // Unique lines in opposite orders: one line can be kept.
        for (int I = 0; I < 40000; ++I) {
            Up.push_back(I);
            Down.push_back(39999 - I);
        }
        ASSERT_TRUE(Reversed.Execute(Up.data(), Down.data(), int(Up.size()), int(Down.size())));
        ExpectValidScript(Reversed, Up, Down);
        EXPECT_EQ(Reversed.DiffStats().matches, 1);
    }
    TDiff Heavy;
    ASSERT_TRUE(Heavy.Execute(A.data(), B.data(), int(A.size()), int(B.size())));
    ExpectValidScript(Heavy, A, B);
    EXPECT_GT(Heavy.DiffStats().matches, 10000);
}

TEST(LineDiff, MostlyEqualLongTextsAlignOnTheirUniqueLines) {
    // 100,000 lines: every 50th changed, every 200th deleted, every 300th inserted, a 2,000-line block moved.
    std::vector<int> A, B;
    for (int I = 0; I < 100000; ++I)
        A.push_back(I);
    for (int I = 0; I < 100000; ++I) {
        if (I >= 10000 && I < 12000) continue;
        if (I % 200 == 199) continue;
        B.push_back(I % 50 == 49 ? 1000000 + I : I);
        if (I % 300 == 299) B.push_back(2000000 + I);
        if (I == 60000)
            for (int K = 10000; K < 12000; ++K)
                B.push_back(K);
    }
    TDiff D;
    ASSERT_TRUE(D.Execute(A.data(), B.data(), int(A.size()), int(B.size())));
    ExpectValidScript(D, A, B);
    // Every line kept in place is found; the moved block is found once (at one of its two places).
    int Kept = 0;
    for (int I = 0; I < 100000; ++I)
        if (!(I >= 10000 && I < 12000) && I % 200 != 199 && I % 50 != 49) ++Kept;
    EXPECT_GE(D.DiffStats().matches, Kept);
    EXPECT_LE(D.DiffStats().matches, Kept + 2000);
}

} // namespace
