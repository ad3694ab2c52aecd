#include "schema/mapper/number_brackets.h"

#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

struct TStripCase {
    const char* Text;
    bool StripNumbers;
    const char* Expected;
};

TEST(NumberBrackets, StripNumberBrackets) {
    const TStripCase cases[] = {
        {"((0))", true, "0"},
        {"((0))", false, "(0)"},
        {"(getdate())", true, "getdate()"},
        {"(((1)+(2))+(3))", true, "(1+2)+3"},
        {"('(1)')", true, "'(1)'"},
        {"(col1+(2))", true, "col1+2"},
        {"((-1))", true, "-1"},
        {"x", true, "x"},
        {"0", true, "0"},
        {"", true, ""},
        {"(1.5)", false, "1.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripNumberBrackets(QString::fromUtf8(c.Text), c.StripNumbers), QString::fromUtf8(c.Expected))
            << c.Text << " strip=" << c.StripNumbers;
}

TEST(NumberBrackets, StripAndWrapGivesThe2000Form) {
    EXPECT_EQ(StripAndWrapNumberBrackets("((0))", true), "(0)");
    EXPECT_EQ(StripAndWrapNumberBrackets("(getdate())", true), "(getdate())");
    EXPECT_EQ(StripAndWrapNumberBrackets("((0))", false), "((0))");
}

TEST(NumberBrackets, AddNumberBracketsGivesThe2005Form) {
    const std::pair<const char*, const char*> cases[] = {
        {"(0)", "((0))"},
        {"(-1)", "((-1))"},
        {"(1+2+3)", "(((1)+(2))+(3))"},
        {"(1 + 2)", "((1)+(2))"},
        {"(1-2)", "((1)-(2))"},
        {"('abc')", "('abc')"},
        {"('a 1 - b')", "('a 1 - b')"},
        {"(getdate())", "(getdate())"},
        {"(col1+1)", "(col1+(1))"},
        {"(a-b)", "(a-b)"},
        {"(x*2)", "(x*(2))"},
    };
    for (const auto& [text, expected] : cases) {
        QString result;
        EXPECT_EQ(AddNumberBrackets(QString::fromUtf8(text), false, false, result), QString::fromUtf8(expected))
            << text;
        EXPECT_EQ(result, QString::fromUtf8(expected));
    }
}

TEST(NumberBrackets, AddNumberBracketsKeepAndEmpty) {
    QString result = "junk";
    EXPECT_EQ(AddNumberBrackets("(1+2)", true, false, result), "(1+2)");
    EXPECT_EQ(AddNumberBrackets("", false, false, result), "");
    EXPECT_EQ(result, "");
    EXPECT_EQ(AddNumberBrackets("1+2", false, true, result), "((1)+(2))");
}

} // namespace
