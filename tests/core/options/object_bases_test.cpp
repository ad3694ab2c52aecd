/*
 * Pins down the base classes of the object model: which properties they publish and in what order,
 * and how they build names, sort keys, hashes and skip lists and copy values from one another. The
 * layout test is driven by a table of classes, while the registry test walks whatever is
 * registered. Both register the classes first; the other tests work on objects they construct
 * directly. Two small classes declared here supply a source with an Oracle class name and a
 * definition with a child list.
 */
#include "core/base/errors.h"
#include "core/meta/base_collection.h"
#include "core/model/alert_list.h"
#include "core/model/base_list.h"
#include "core/model/definition.h"
#include "core/model/generic_registration.h"
#include "core/model/model_registration.h"
#include "core/options/options.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

struct TPropRow {
    const char* Name;
    TPropKind Kind;
};

// An empty Props list is an expectation too: the class must publish nothing.
struct TClassRow {
    const char* ClassName;
    std::vector<TPropRow> Props;
};

// GoogleTest finds this function by argument lookup and prints the class name for a failing row
// instead of its raw bytes.
void PrintTo(const TClassRow& R, std::ostream* Os) {
    *Os << R.ClassName;
}

const TPropRow BaseObjectProps[] = {
    {"ID", TPropKind::Integer},           {"Name", TPropKind::Text},
    {"Owner", TPropKind::Text},           {"ObjectType", TPropKind::Enumeration},
    {"SystemObject", TPropKind::Boolean}, {"Principal", TPropKind::Text},
    {"Modified", TPropKind::Float},
};

// Appends the parts in the order given, which matters because the layout test compares by
// position. BaseObject has 7 rows, so BaseDefinition gets 9, with its own two at the end.
std::vector<TPropRow> Join(std::initializer_list<std::vector<TPropRow>> Parts) {
    std::vector<TPropRow> R;
    for (const auto& P : Parts)
        R.insert(R.end(), P.begin(), P.end());
    return R;
}

// These objects are initialized in the order they are written, so BaseObject must stay above
// BaseDefinition, and both above ClassRows, which copies them.
const std::vector<TPropRow> BaseObject(std::begin(BaseObjectProps), std::end(BaseObjectProps));
const std::vector<TPropRow> BaseDefinition =
    Join({BaseObject, {{"Definition", TPropKind::Text}, {"HasExtDef", TPropKind::Boolean}}});

// Inherited properties come before a class's own. TDefinition therefore expects 16: 7 from
// TBaseObject, 2 from TBaseDefinition and 7 of its own. ObjectType is an enumeration in
// TBaseObject but a plain integer in TAlertListItem.
const TClassRow ClassRows[] = {
    {"TBasicObject", {}},
    {"TBaseObject", BaseObject},
    {"TBaseDefinition", BaseDefinition},
    {"TDefinition", Join({BaseDefinition,
                          {{"QualifiedName", TPropKind::Boolean},
                           {"IncorrectName", TPropKind::Boolean},
                           {"OwnerLine", TPropKind::Integer},
                           {"OwnerPos", TPropKind::Integer},
                           {"BracketName", TPropKind::Boolean},
                           {"QuoteName", TPropKind::Boolean},
                           {"NameFixed", TPropKind::Boolean}}})},
    {"TAlertListItem",
     {{"Header", TPropKind::Text},
      {"Msg", TPropKind::Text},
      {"ObjectType", TPropKind::Integer},
      {"ObjectName", TPropKind::Text},
      {"AlertType", TPropKind::Enumeration},
      {"IsDrop", TPropKind::Boolean}}},
    {"TAlertList", {}},
    {"TBaseCollection", {}},
};

class PublishedLayout : public testing::TestWithParam<TClassRow> {};

TEST_P(PublishedLayout, NamesKindsAndOrder) {
    RegisterModelBaseClasses();
    const TClassRow& Row = GetParam();
    TClassRef C = FindClass(QString::fromLatin1(Row.ClassName));
    ASSERT_NE(C, nullptr);
    // The sizes must agree before the loop, which indexes both tables with the same I.
    ASSERT_EQ(C->Props().size(), Row.Props.size());
    for (size_t I = 0; I < Row.Props.size(); ++I) {
        EXPECT_EQ(C->Props()[I].Name(), QString::fromLatin1(Row.Props[I].Name)) << I;
        EXPECT_EQ(C->Props()[I].Kind(), Row.Props[I].Kind) << Row.Props[I].Name;
        EXPECT_TRUE(C->Props()[I].Stored()) << Row.Props[I].Name;
    }
}

// The class name becomes the suffix of the test name, so each class may appear only once in
// ClassRows.
INSTANTIATE_TEST_SUITE_P(ModelBases, PublishedLayout, testing::ValuesIn(ClassRows),
                         [](const testing::TestParamInfo<TClassRow>& I) { return std::string(I.param.ClassName); });

// Every registered class answers its own meta-object through a base pointer, lists no name twice, and shares its
// address with TPersistent (the generic access relies on it).
TEST(ModelRegistry, EveryClassAnswersItsOwn) {
    RegisterModelBaseClasses();
    RegisterGenericKinds();
    RegisterOptionClasses();
    for (TClassRef C : RegisteredClasses()) {
        SCOPED_TRACE(C->ClassName().toStdString());
        QSet<QString> Seen;
        for (const TPropInfo& P : C->Props()) {
            EXPECT_FALSE(Seen.contains(P.Name())) << "listed twice: " << P.Name().toStdString();
            Seen.insert(P.Name());
        }
        if (!C->CanCreate()) continue;
        std::unique_ptr<TPersistent> Obj = C->Create();
        ASSERT_NE(Obj, nullptr);
        // The call goes through a TPersistent pointer, so a class that fails to override the
        // lookup answers with its parent's entry and is caught here.
        EXPECT_EQ(Obj->ClassType(), C);
        EXPECT_EQ(Obj->metaObject(), C->Meta());
        // dynamic_cast to void* yields the start of the complete object. Equality means that the
        // TPersistent part sits at offset 0.
        EXPECT_EQ(static_cast<void*>(Obj.get()), dynamic_cast<void*>(Obj.get()));
        // Looking the name up again must lead back to the same entry, which fails if two classes
        // are registered under one name.
        EXPECT_EQ(FindClass(C->ClassName()), C);
    }
}

TEST(BaseObject, DisplayName) {
    struct Row {
        const char* Owner;
        const char* Name;
        const char* Display;
    };
    // The owner decides the form. A blank owner is dropped with the dot and the name is trimmed,
    // so "   " and " T1 " give "T1".
    const Row Rows[] = {
        {"dbo", "T1", "dbo.T1"},         {"   ", " T1 ", "T1"}, {"", "T1", "T1"},
        {"\t", "T1\r\n", "T1"},          // control characters trim like blanks
        {" dbo ", " T1 ", " dbo . T1 "}, // a non-blank owner trims neither part
    };
    for (const Row& R : Rows) {
        TBaseObject O;
        O.WriteOwner(R.Owner);
        O.WriteName(R.Name);
        EXPECT_EQ(O.DisplayName(), R.Display) << R.Owner << "|" << R.Name;
        EXPECT_EQ(O.RawDisplayName(), R.Display);
    }
    TBasicObject B;
    // The basic object has no name to show and answers with a text ending in its class name; it
    // does not throw.
    EXPECT_EQ(B.DisplayName(), "TESTING - Abstract Class call - Object does not have DisplayName :TBasicObject");
}

TEST(BaseObject, OracleForms) {
    TBaseObject O;
    // Quotes are removed only when they enclose the whole name: "Emp" in quotes loses them, while
    // the quote inside Em"p stays.
    O.WriteName("\"Emp\"");
    EXPECT_EQ(O.OraName(), "Emp");
    O.WriteName("Em\"p");
    EXPECT_EQ(O.OraName(), "Em\"p");
    O.WriteOwner("HR");
    O.WriteName("EMP");
    EXPECT_EQ(O.OraQuotedName(), "\"HR\".\"EMP\"");
    // The hash is a signed 32-bit number, so negative values are normal. The same number must come
    // back for "emp" below.
    EXPECT_EQ(O.OraID(), -152693745);
    O.WriteName("emp"); // upper-cased before hashing
    EXPECT_EQ(O.OraID(), -152693745);
    O.WriteOwner("");
    O.WriteName("EMP");
    // An empty owner leaves out the dot as well as the first pair of quotes.
    EXPECT_EQ(O.OraQuotedName(), "\"EMP\"");
    EXPECT_EQ(O.OraID(), 498132611);

    O.WriteOwner("\"Hr\"");
    EXPECT_EQ(O.CleanOwner(), "\"Hr\"");
    // CleanOwner strips the quotes only while this flag is on, as the same owner before and after
    // it shows.
    O.UseOraName = true;
    EXPECT_EQ(O.CleanOwner(), "Hr");
    O.WriteName("\"A\"\"B\"");
    // The name has an enclosing pair and a doubled quote in the middle; the sort name keeps none
    // of the four characters.
    EXPECT_EQ(O.SortName(), "AB");
}

TEST(BaseObject, HashLittleMatchesPublishedVectors) {
    const QByteArray S("Four score and seven years ago");
    const auto* K = reinterpret_cast<const quint8*>(S.constData());
    // The text is exactly 30 bytes long, without its terminating zero. Changing only the third
    // argument from 0 to 1 gives an unrelated hash.
    EXPECT_EQ(HashLittle(K, 30, 0, 30), 0x17770551u);
    EXPECT_EQ(HashLittle(K, 30, 1, 30), 0xcd628161u);
    EXPECT_EQ(HashLittle(K, 0, 0, 0), 0xdeadbeefu);
}

TEST(BaseObject, SortKeysAndOwnerHook) {
    TBaseObject O;
    O.WriteName("T1");
    // The key is the name, a blank and the owner. The blank stays even without an owner, hence the
    // trailing one.
    EXPECT_EQ(O.Get_SortValue(), "T1 ");
    O.WriteOwner("dbo");
    EXPECT_EQ(O.Get_SortValue(), "T1 dbo");

    bool SawTgt = false;
    O.IsTgt = true;
    // The hook receives the owner by reference and may change it. It is also told the IsTgt flag
    // of the object, which is why that flag is set beforehand.
    O.OnWantOwner = [&](TBaseObject* Sender, QString& AOwner, bool IsTgt) {
        EXPECT_EQ(Sender, &O);
        SawTgt = IsTgt;
        AOwner.clear();
    };
    EXPECT_EQ(O.ReadOwner(), "");
    EXPECT_TRUE(SawTgt);
    EXPECT_EQ(O.DisplayName(), "T1");
    EXPECT_EQ(O.SortOWner(), ""); // the hook rewrote the stored field

    // A failing hook is ignored and the read answers what the field holds.
    O.WriteOwner("sales");
    O.OnWantOwner = [](TBaseObject*, QString&, bool) { throw std::runtime_error("boom"); };
    EXPECT_EQ(O.ReadOwner(), "sales");
    O.OnWantOwner = nullptr;
    EXPECT_EQ(O.IDAsStr(), "0");
}

TEST(BasicObject, FixUpIdentifier) {
    struct Row {
        QString In;
        QString Out;
        bool Fixed;
    };
    const QString Letters = "abcdefghijklmnopqrstuvwxyz";
    const QString Thirty = Letters + "ABCD";
    const QString ThirtySix = Letters + "ABCDEFGHIJ";
    // Up to 30 characters pass unchanged. From 31 to 35 the result is the first 27, an underscore
    // and the two characters before the last: 31 characters ending in ABCDE end in A_CD. At 36 it
    // is the first 24, an underscore and the five before the last. Each shortened result is 30
    // long, although 128 is passed in.
    const Row Rows[] = {
        {Thirty, Thirty, false},
        {Letters + "ABCDEF", Letters + "A_DE", true},
        {Letters + "ABCDE", Letters + "A_CD", true},     // 31 characters
        {Letters + "ABCDEFGHI", Letters + "A_GH", true}, // 35 characters
        {ThirtySix, ThirtySix.left(24) + "_" + ThirtySix.mid(30, 5), true},
        {"", "", false},
    };
    for (const Row& R : Rows) {
        // NameFixed is state of the object, so each row needs a new one.
        TBasicObject O;
        const QString Out = O.FixUpIdentifier(R.In, 128);
        EXPECT_EQ(Out, R.Out) << R.In.toStdString();
        EXPECT_EQ(O.NameFixed, R.Fixed) << R.In.toStdString();
        EXPECT_LE(Out.size(), 30);
    }
    // The row above is built with the same left and mid calls; this line fixes its outcome as a
    // literal.
    EXPECT_EQ(ThirtySix.left(24) + "_" + ThirtySix.mid(30, 5), "abcdefghijklmnopqrstuvwx_EFGHI");
}

TEST(BasicObject, NoCompareLists) {
    TBasicObject Basic;
    TBaseObject Base;
    TBaseDefinition BaseDef;
    TDefinition Def;
    EXPECT_EQ(Basic.NoCompareList(), " Active, MappedTablespace, ");
    // Each level appends to the text of its parent, which is where the double blank before ID
    // comes from. TBaseDefinition adds nothing, so its list equals that of TBaseObject.
    EXPECT_EQ(Base.NoCompareList(), " Active, MappedTablespace,  ID, Modified,");
    EXPECT_EQ(BaseDef.NoCompareList(), Base.NoCompareList());
    EXPECT_EQ(Def.NoCompareList(), Base.NoCompareList() + " QualifiedName, IncorrectName, OwnerLine, OwnerPos, "
                                                          "BracketName, QuoteName, NameFixed, ");
    // Consumers search for " Name," case-sensitively: compared and skipped properties of a definition.
    const QString List = Def.NoCompareList();
    for (const char* Skipped : {"ID", "Modified", "OwnerLine", "NameFixed", "Active"})
        EXPECT_TRUE(List.contains(QString(" %1,").arg(Skipped))) << Skipped;
    // The blank in front matters: the list contains "QualifiedName," and "IncorrectName,", which
    // both end in "Name," but do not match " Name,".
    for (const char* Compared : {"Name", "Owner", "ObjectType", "SystemObject", "Principal", "Definition", "HasExtDef"})
        EXPECT_FALSE(List.contains(QString(" %1,").arg(Compared))) << Compared;
    EXPECT_EQ(Base.ScriptClass(), "TBaseScript");
    EXPECT_EQ(Basic.Get_ObjectScriptPosition(), 0);
    EXPECT_EQ(Basic.Get_SortValue(), "");
}

// Adds nothing to TBaseObject but its own class name, so a different result from a plain source
// can come only from the class. Q_GADGET in a .cpp file needs the .moc include at the end.
class TOraProbe : public TBaseObject {
    Q_GADGET
    ZELVO_CLASS(TOraProbe)
};

TEST(BaseObject, TransStrStripsQuotesOfNamesFromOracleClasses) {
    TBaseObject Target;
    TOraProbe OraSource;
    TBaseObject Plain;
    auto* Map = reinterpret_cast<TDataMapList*>(&Plain); // only remembered, never used
    EXPECT_EQ(Target.TransStr("\"Emp\"", "Name", &OraSource, Map), "Emp");
    EXPECT_EQ(Target.FuncMapList, Map);
    // The property name is compared with case, and the lines below show that both a plain source
    // and the property Owner leave the quotes in place.
    EXPECT_EQ(Target.TransStr("\"Emp\"", "name", &OraSource, nullptr), "\"Emp\"");
    EXPECT_EQ(Target.TransStr("\"Emp\"", "Name", &Plain, nullptr), "\"Emp\"");
    EXPECT_EQ(Target.TransStr("\"Emp\"", "Owner", &OraSource, nullptr), "\"Emp\"");
    EXPECT_EQ(Target.TransInt(5, "ID", &OraSource, nullptr), 5);
    EXPECT_EQ(Target.TransVariant(QVariant("v"), "X", &OraSource, nullptr), QVariant("v"));
}

// Adds the two kinds of property that Assign must leave alone: an object property without a
// setter, and a scalar marked as not stored.
class TDefWithList : public TDefinition {
    Q_GADGET
    ZELVO_CLASS(TDefWithList)
    Q_PROPERTY(TBaseList* Columns READ GetColumns)
    Q_PROPERTY(int Scratch MEMBER Scratch STORED false)

public:
    TBaseList FColumns{"Columns", TBaseObject::StaticClass()};
    int Scratch = 0;
    TBaseList* GetColumns() const { return const_cast<TBaseList*>(&FColumns); }
};

TEST(BasicObject, AssignCopiesStoredScalarsAndLeavesChildListsAlone) {
    TDefWithList Src;
    Src.ID = 7;
    Src.WriteName("V1");
    Src.WriteOwner("dbo");
    Src.ObjectType = otView;
    Src.SystemObject = true;
    Src.Principal = "p";
    Src.Modified = 45123.25;
    Src.Definition = "create view V1 as select 1";
    Src.HasExtDef = true;
    Src.SetOwnerLine(3);
    Src.SetNameFixed(true);
    Src.Scratch = 9;
    Src.FColumns.Add(new TBaseObject);

    TDefWithList Dst;
    // Two children here against one in the source make the outcomes distinct: a copy would leave
    // 1, an append 3, and no change leaves 2.
    Dst.FColumns.Add(new TBaseObject);
    Dst.FColumns.Add(new TBaseObject);
    Dst.Assign(&Src);
    EXPECT_EQ(Dst.ID, 7);
    EXPECT_EQ(Dst.ReadName(), "V1");
    EXPECT_EQ(Dst.ReadOwner(), "dbo");
    EXPECT_EQ(Dst.ObjectType, otView);
    EXPECT_TRUE(Dst.SystemObject);
    EXPECT_EQ(Dst.Principal, "p");
    EXPECT_EQ(Dst.Modified, 45123.25);
    EXPECT_EQ(Dst.Definition, Src.Definition);
    EXPECT_TRUE(Dst.HasExtDef);
    EXPECT_EQ(Dst.OwnerLine(), 3);
    EXPECT_TRUE(Dst.DefNameFixed());
    EXPECT_EQ(Dst.Scratch, 0);          // not stored
    EXPECT_EQ(Dst.FColumns.Count(), 2); // child lists are not copied

    // A subclass receives from its parent; a source that is no model object changes nothing.
    TDefWithList Sub;
    TDefinition Parent;
    Parent.WriteName("P");
    Sub.Assign(&Parent);
    EXPECT_EQ(Sub.ReadName(), "P");
    TAlertListItem Alien;
    Sub.Assign(&Alien);
    EXPECT_EQ(Sub.ReadName(), "P");
}

TEST(BaseObject, GenPassword) {
    // The result is random, so one call could miss a character outside the ranges; 50 calls give
    // 500 characters to check.
    for (int N = 0; N < 50; ++N) {
        const QString P = TBaseObject::GenPassword();
        ASSERT_EQ(P.size(), 10);
        for (QChar C : P) {
            const int V = C.unicode();
            // The ranges accepted are the digits and the colon, the at sign and the capitals, and
            // the small letters.
            EXPECT_TRUE((V >= 48 && V <= 58) || (V >= 64 && V <= 90) || (V >= 97 && V <= 122)) << V;
        }
    }
}

TEST(BaseObject, MapParserNeedsTheMapperUnit) {
    TBaseObject O;
    EXPECT_FALSE(O.HasMapParser());
    // Whether the hook is set depends on what is linked into the binary, so the exception is
    // expected only when it is absent.
    if (!MapperHooks().NewMapParser) {
        EXPECT_THROW(O.MapParser(), EZelvoError);
    }
}

} // namespace

#include "object_bases_test.moc"
