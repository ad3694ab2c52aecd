/*
 * Checks how the engine judges a single pair of objects or values: which properties differ, how
 * text is normalised first, when two expressions count as equal, and what a difference sets off,
 * such as a table re-creation or an alert. The tests build a TCompareEngine on the fixture's
 * project and call one of its methods directly instead of comparing whole schemas. Case tables
 * drive the parameterised tests. The compared objects belong to the test, and the TCompareResult
 * is only pointed at them.
 */
#include "compare_test_support.h"

#include "core/model/data_compare_result.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_index.h"

#include <QSize>
#include <functional>

namespace {

// One published property of every kind the property compare tells apart.
class TKindsObject : public TBasicObject {
    // Q_GADGET gives the class a static meta object without making it a QObject. Because the class
    // is defined in a .cpp file, the moc output must be included at the end of this file, or that
    // meta object has no definition.
    Q_GADGET
    ZELVO_CLASS(TKindsObject)
    Q_PROPERTY(bool Flag MEMBER Flag)
    Q_PROPERTY(GenericTypes::TSortDirection Dir MEMBER Dir)
    Q_PROPERTY(QStringList Lines MEMBER Lines)
    Q_PROPERTY(QList<qint32> Codes MEMBER Codes)
    Q_PROPERTY(QByteArray Bytes MEMBER Bytes)
    Q_PROPERTY(QVariant Extra MEMBER Extra)
    Q_PROPERTY(DataCompareTypes::TDC_ScriptOptions Options MEMBER Options)
    Q_PROPERTY(QSize Extent MEMBER Extent)
    Q_PROPERTY(double Stamp MEMBER Stamp)

public:
    // Both sides of a pair start from these defaults, so a fresh pair is equal and a case needs to
    // change the target only.
    bool Flag = false;
    TSortDirection Dir = sdAsc;
    // Two lines, so that the single line "a b" can show that a line break and a blank are not
    // taken as equal.
    QStringList Lines{"a", "b"};
    QList<qint32> Codes{1, 2};
    QByteArray Bytes{"ab"};
    QVariant Extra{QStringLiteral("x")};
    TDC_ScriptOptions Options;
    QSize Extent{1, 1};
    double Stamp = 1.5;
};

struct KindCase {
    const char* Name;
    std::function<void(TKindsObject&)> Change;
    const char* ModFields; // empty: the pair stays equal
};

// GoogleTest finds this overload through the namespace of KindCase, so it has to stay in the same
// one. Without it a failing case would be shown as raw bytes.
void PrintTo(const KindCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class CompareEngineKinds : public CompareFixture, public ::testing::WithParamInterface<KindCase> {
protected:
    void SetUp() override { MakeProject("TSQL2016Schema", "TSQL2016Schema"); }
};

TEST_P(CompareEngineKinds, DiffersByTheRuleOfItsKind) {
    const KindCase& C = GetParam();
    TKindsObject S, T;
    C.Change(T);
    TCompareEngine E(Project.get());
    TCompareResult R;
    R.Source = &S;
    R.Target = &T;
    ASSERT_TRUE(E.CompareObjects(&R, QString()));
    EXPECT_EQ(R.ModFieldsList.toStdString(), C.ModFields);
    // The first character decides: an empty expected text starts with the terminating zero and
    // asks for an equal, unselected row, while "Flag," asks for a modified and selected one.
    EXPECT_EQ(R.Status, *C.ModFields ? osModified : osSame);
    EXPECT_EQ(R.GetSelected(), *C.ModFields != 0);
}

// The expected text puts a comma after each property name. Where a case changes something and
// still expects empty text, the kind of that property is one the compare does not report.
const KindCase KindCases[] = {
    {"Equal", [](TKindsObject&) {}, ""},
    {"BooleanAsEnumeration", [](TKindsObject& T) { T.Flag = true; }, "Flag,"},
    {"Enumeration", [](TKindsObject& T) { T.Dir = sdDesc; }, "Dir,"},
    {"StringListText",
     [](TKindsObject& T) {
         T.Lines = {"a", "c"};
     },
     "Lines,"},
    {"StringListLineBreak", [](TKindsObject& T) { T.Lines = {"a b"}; }, "Lines,"},
    {"IntListElement",
     [](TKindsObject& T) {
         T.Codes = {1, 3};
     },
     "Codes,"},
    {"IntListLength", [](TKindsObject& T) { T.Codes = {1}; }, "Codes,"},
    {"ByteArray", [](TKindsObject& T) { T.Bytes = "ac"; }, "Bytes,"},
    {"VariantText", [](TKindsObject& T) { T.Extra = QStringLiteral("y"); }, "Extra,"},
    {"VariantType", [](TKindsObject& T) { T.Extra = 1; }, "Extra,"},
    {"Float", [](TKindsObject& T) { T.Stamp = 2.5; }, "Stamp,"},
    {"SetNeverDiffers", [](TKindsObject& T) { T.Options = dcsoNoFK; }, ""},
    {"OtherNeverDiffers", [](TKindsObject& T) { T.Extent = QSize(2, 2); }, ""},
    {"SeveralInWalkOrder",
     [](TKindsObject& T) {
         // Stamp is changed before Flag, but the result names Flag first: the order comes from the
         // property declarations, not from the changes.
         T.Stamp = 0;
         T.Flag = true;
     },
     "Flag,Stamp,"},
};

// The case name becomes part of the test name, so names must be unique within the table and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(CompareEngine, CompareEngineKinds, ::testing::ValuesIn(KindCases),
                         [](const ::testing::TestParamInfo<KindCase>& Info) { return std::string(Info.param.Name); });

// A plain test on a parameterised fixture has no parameter, so GetParam must not be called here.
TEST_F(CompareEngineKinds, LogsBooleansAsTrueAndFalse) {
    CompareOptions()->SetLogResults(true);
    TKindsObject S, T;
    T.Flag = true;
    TCompareEngine E(Project.get());
    TCompareResult R;
    R.Source = &S;
    R.Target = &T;
    ASSERT_TRUE(E.CompareObjects(&R, QString()));
    ASSERT_NE(E.LogFile(), nullptr);
    // The source value stands before the target value. The log has this one entry, so the
    // properties that are equal leave no line.
    EXPECT_EQ(*E.LogFile(), QStringList{": Src:Flag  Tgt:Flag {false - true}"});
}

// ---- NormaliseValue

enum TObjKind { okNone, okColumn2005, okColumn2000, okConstraint };

struct NormCase {
    const char* Name;
    const char* Prop;
    const char* Mode;
    TObjKind Obj;
    const char* Value;
    const char*
        Flags; // letters: v value case, n name case, s spaces, b brackets, t tabs, c line breaks, i string types
    bool IsTarget;
    const char* Expected;
};

void PrintTo(const NormCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class CompareEngineNormalise : public CompareFixture, public ::testing::WithParamInterface<NormCase> {
protected:
    void SetUp() override { MakeProject("TSQL2016Schema", "TSQL2016Schema"); }
};

TEST_P(CompareEngineNormalise, Normalises) {
    const NormCase& C = GetParam();
    const QString F = QString::fromLatin1(C.Flags);
    // Written for each case, also when the letter is missing, so the default of the option does
    // not matter.
    TableOptions()->SetIgnore_Str_Types(F.contains(u'i'));
    TCompareEngine E(Project.get());
    TSQL2005Column Col2005;
    TSQL2000Column Col2000;
    TConstraint Check;
    // The casts give all branches one pointer type. okNone passes a null object, so those cases
    // depend on the property name, mode and flags alone.
    const TBasicObject* Obj = C.Obj == okColumn2005   ? static_cast<TBasicObject*>(&Col2005)
                              : C.Obj == okColumn2000 ? static_cast<TBasicObject*>(&Col2000)
                              : C.Obj == okConstraint ? static_cast<TBasicObject*>(&Check)
                                                      : nullptr;
    // The six flags in a row are told apart by position only, in the letter order v, n, s, b, t,
    // c. The letter i is not among them because it is a table option, set above.
    const QString R = E.NormaliseValue(
        QString::fromUtf8(C.Value), QString::fromLatin1(C.Prop), QString::fromLatin1(C.Mode), Obj, F.contains(u'v'),
        F.contains(u'n'), F.contains(u's'), F.contains(u'b'), F.contains(u't'), F.contains(u'c'), C.IsTarget);
    EXPECT_EQ(R.toStdString(), C.Expected);
}

// Conversion modes change the outer brackets of a default on the source side only: for CvtTo2000
// "((0))" becomes "(0)", but with IsTarget it stays "((0))", and "[d]" has no round pair to lose.
// CvtTo2005 adds a pair to "(0)". In a check clause "([a]>(0))" loses the outer pair and the one
// around the number, giving "[a]>0". Quoted text is left alone, as in "[x]+'[y]'", which becomes
// "x+'[y]'". An ignored string type becomes empty text, so any two such types compare as equal.
const NormCase NormCases[] = {
    {"StringTypesIgnored", "DataType", "", okNone, "NVarChar", "i", false, ""},
    {"OtherTypesKept", "DataType", "", okNone, "char", "i", false, "char"},
    {"StringTypesCountWithoutTheOption", "DataType", "", okNone, "varchar", "", false, "varchar"},
    {"SpacesDroppedOutsideQuotes", "DefaultValue", "", okNone, "a + 'x y' + \"p q\"", "s", false, "a+'x y'+\"p q\""},
    {"TabsBecomeBlanks", "CheckClause", "", okNone, "a\tb", "t", false, "a b"},
    {"LineBreaksBecomeBlanks", "CheckClause", "", okNone, "a\r\nb", "c", false, "a b"},
    {"BracketsDroppedInExpressions", "DefaultValue", "", okNone, "[x]+'[y]'", "b", false, "x+'[y]'"},
    {"BracketsKeptInNames", "Name", "", okNone, "[x]", "b", false, "[x]"},
    {"To2000OnTheSource", "DefaultValue", "CvtTo2000", okColumn2005, "((0))", "", false, "(0)"},
    {"To2000NotOnTheTarget", "DefaultValue", "CvtTo2000", okColumn2005, "((0))", "", true, "((0))"},
    {"To2000KeepsABracketedDefault", "DefaultValue", "CvtTo2000", okColumn2005, "[d]", "", false, "[d]"},
    {"To2005OnTheSource", "DefaultValue", "CvtTo2005", okColumn2000, "(0)", "", false, "((0))"},
    {"CheckClause", "CheckClause", "CheckConstraints", okConstraint, "([a]>(0))", "", false, "[a]>0"},
    {"Computed2005", "ComputedValue", "", okColumn2005, "([a]+(1))", "", true, "[a]+1"},
    {"NamesFoldByNameCase", "ColName", "", okNone, "ID", "n", false, "id"},
    {"ValuesKeepCaseUnderNameCase", "DataType", "", okNone, "INT", "n", false, "INT"},
    {"ValuesFoldByValueCase", "DataType", "", okNone, "INT", "v", false, "int"},
};

INSTANTIATE_TEST_SUITE_P(CompareEngine, CompareEngineNormalise, ::testing::ValuesIn(NormCases),
                         [](const ::testing::TestParamInfo<NormCase>& Info) { return std::string(Info.param.Name); });

// ---- ValuesDiffer

struct ExprCase {
    const char* Name;
    const char* Source;
    const char* Target;
    bool Differ;
};

void PrintTo(const ExprCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class CompareEngineExpressions : public CompareFixture, public ::testing::WithParamInterface<ExprCase> {
protected:
    void SetUp() override { MakeProject("TSQL2016Schema", "TSQL2016Schema"); }
};

TEST_P(CompareEngineExpressions, ComparesExpressions) {
    const ExprCase& C = GetParam();
    TCompareEngine E(Project.get());
    EXPECT_EQ(E.ValuesDiffer(QString::fromUtf8(C.Source), QString::fromUtf8(C.Target)), C.Differ);
    // Run with the sides swapped as well, since the answer must not depend on which side has the
    // extra brackets.
    EXPECT_EQ(E.ValuesDiffer(QString::fromUtf8(C.Target), QString::fromUtf8(C.Source)), C.Differ);
}

// Round brackets are dropped only where they do not group: "((1)+(2))" equals "(1+2)". Removing
// every bracket would turn both "(a+b)*c" and "a+(b*c)" into "a+b*c" and hide a real difference.
// Line breaks do not count, but a blank before the first bracket does.
const ExprCase ExprCases[] = {
    {"Equal", "(0)", "(0)", false},
    {"ExtraOuterPair", "((0))", "(0)", false},
    {"FunctionInOuterPair", "(getdate())", "getdate()", false},
    {"NumberTerms", "((1)+(2))", "(1+2)", false},
    {"QuotedLiteral", "('a')", "'a'", false},
    {"BracketInsideQuotes", "('(')", "'('", false},
    {"LineBreaks", "(a\r\n+b)", "(a+b)", false},
    {"GroupingMatters", "(a+b)*c", "a+(b*c)", true},
    {"BlankBeforeBracket", " (0)", "(0)", true},
    {"DifferentNumbers", "((1))", "(2)", true},
};

INSTANTIATE_TEST_SUITE_P(CompareEngine, CompareEngineExpressions, ::testing::ValuesIn(ExprCases),
                         [](const ::testing::TestParamInfo<ExprCase>& Info) { return std::string(Info.param.Name); });

// ---- Pairs across levels, re-creation, conversion alerts

class CompareEngineProperties : public CompareFixture {};

TEST_F(CompareEngineProperties, DefaultsCompareAcrossLevels) {
    struct {
        const char* SourceClass;
        const char* TargetClass;
        const char* SourceDefault;
        const char* TargetDefault;
    } const Cases[] = {{"TSQL2005Schema", "TSQL2000Schema", "((0))", "(0)"},
                       {"TSQL2000Schema", "TSQL2005Schema", "(0)", "((0))"}};
    for (const auto& C : Cases) {
        MakeProject(C.SourceClass, C.TargetClass);
        TCompareEngine E(Project.get());
        // The std::string makes this a comparison of text; two plain char pointers would be
        // compared by address.
        std::unique_ptr<TColumn> S(C.SourceClass == std::string("TSQL2005Schema")
                                       ? static_cast<TColumn*>(new TSQL2005Column)
                                       : new TSQL2000Column);
        std::unique_ptr<TColumn> T(C.TargetClass == std::string("TSQL2005Schema")
                                       ? static_cast<TColumn*>(new TSQL2005Column)
                                       : new TSQL2000Column);
        S->ColName = T->ColName = "a";
        S->DefaultValue = C.SourceDefault;
        T->DefaultValue = C.TargetDefault;
        TCompareResult R;
        R.Source = S.get();
        R.Target = T.get();
        ASSERT_TRUE(E.CompareObjects(&R, QString()));
        // Only the default is checked, because columns of two different classes may differ in
        // other properties.
        EXPECT_FALSE(R.ModFieldsList.contains("DefaultValue")) << C.SourceClass << " " << R.ModFieldsList.toStdString();
    }
}

TEST_F(CompareEngineProperties, OnlyATimestampChangeForcesARecreate) {
    MakeProject("TSQL2016Schema", "TSQL2016Schema");
    TCompareEngine E(Project.get());
    // The arguments are the property name, the source value and the target value. A timestamp on
    // either side is enough, in any case, but only for the type properties, as the Collation line
    // shows.
    EXPECT_TRUE(E.IsTableRecreate("DataType", "timestamp", "int"));
    EXPECT_TRUE(E.IsTableRecreate("BaseType", "int", "TIMESTAMP"));
    EXPECT_FALSE(E.IsTableRecreate("DataType", "", "int"));
    EXPECT_FALSE(E.IsTableRecreate("DataType", "int", "bigint"));
    EXPECT_FALSE(E.IsTableRecreate("Collation", "timestamp", "int"));

    MakeProject("TMySQLSchema", "TMySQLSchema", otMySQLComp, "TMySQLConnection", "TMySQLConnection");
    TCompareEngine M(Project.get());
    EXPECT_FALSE(M.IsTableRecreate("DataType", "timestamp", "int"));
}

TEST_F(CompareEngineProperties, TenConversionAlertsThenOneSummaryThenNone) {
    MakeProject("TSQL2016Schema", "TSQL2016Schema");
    // The number of warnings is kept in the engine, so one engine has to serve all twelve passes.
    TCompareEngine E(Project.get());
    for (int I = 1; I <= 12; ++I) {
        TSQL2016Column S, T;
        S.ColName = T.ColName = "a";
        S.OrgDataType = QStringLiteral("t%1").arg(I);
        S.WriteDataType("varchar");
        T.WriteDataType("nvarchar");
        TCompareResult R;
        R.Source = &S;
        R.Target = &T;
        ASSERT_TRUE(E.CompareObjects(&R, QString()));
    }
    const TAlertList* Alerts = Source->SchemaAlerts();
    // Passes 1 to 10 add one alert each, pass 11 adds the summary naming t11, and pass 12 adds
    // nothing, which makes 11 alerts. The counter still goes on to 12.
    ASSERT_EQ(Alerts->Count(), 11);
    EXPECT_EQ(Alerts->AlertItem(0)->Msg, "Data Type t1 was converted to varchar during object conversion");
    EXPECT_EQ(Alerts->AlertItem(9)->Msg, "Data Type t10 was converted to varchar during object conversion");
    EXPECT_EQ(Alerts->AlertItem(10)->Msg, "Many Data Types such as t11 to varchar have been converted");
    EXPECT_EQ(E.DataTypeChangeWarns, 12);
}

} // namespace

#include "compare_objects_test.moc"
