#include "compare/line_diff.h"

#include <QString>
#include <gtest/gtest.h>

#include <ostream>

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

} // namespace
