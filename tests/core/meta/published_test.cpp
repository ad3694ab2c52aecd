#include "core/base/model_types.h"
#include "core/meta/published.h"
#include "core/meta/type_test.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

class TProbeChild : public TPersistent {
    Q_GADGET
    ZELVO_CLASS(TProbeChild)
    Q_PROPERTY(QString Tag MEMBER Tag)
    ZELVO_MEMBERS(TProbeChild, TPersistent, Tag)

public:
    QString Tag;
};

// Flags are bit masks, as Qt sets are.
namespace ProbeFlags {
Q_NAMESPACE
enum TProbeFlag { pfA = 1, pfB = 2, pfC = 4 };
Q_ENUM_NS(TProbeFlag)
Q_DECLARE_FLAGS(TProbeFlags, TProbeFlag)
Q_FLAG_NS(TProbeFlags)
} // namespace ProbeFlags

class TProbeBase : public TPersistent {
    Q_GADGET
    ZELVO_CLASS(TProbeBase)
    Q_PROPERTY(int Count MEMBER Count)
    Q_PROPERTY(QString Title READ GetTitle WRITE SetTitle)
    ZELVO_MEMBERS(TProbeBase, TPersistent, Count)

public:
    int Count = 0;
    QString FTitle;
    // Descendants change how the title reads without declaring the property again.
    virtual QString GetTitle() const { return FTitle; }
    void SetTitle(const QString& V) { FTitle = V; }
};

class TProbe : public TProbeBase {
    Q_GADGET
    ZELVO_CLASS(TProbe)
    Q_PROPERTY(bool Flag MEMBER Flag)
    Q_PROPERTY(ModelTypes::TObjectType Kind MEMBER Kind)
    Q_PROPERTY(ProbeFlags::TProbeFlags Bits MEMBER Bits)
    Q_PROPERTY(double Modified MEMBER Modified)
    Q_PROPERTY(qint64 Big MEMBER Big)
    Q_PROPERTY(QVariant Any MEMBER Any)
    Q_PROPERTY(QStringList Names MEMBER Names)
    Q_PROPERTY(QList<qint32> Raw MEMBER Raw)
    Q_PROPERTY(TProbeChild* Child READ GetChild)
    Q_PROPERTY(TProbeChild* Ref MEMBER Ref)
    Q_PROPERTY(int Scratch MEMBER Scratch STORED false)
    // Scratch stays with the meta-call; Calls is no property; Names is of a kind read only by the meta-call.
    ZELVO_MEMBERS(TProbe, TProbeBase, Flag, Kind, Bits, Modified, Big, Ref, Names, Calls)

public:
    bool Flag = false;
    TObjectType Kind = otTable;
    ProbeFlags::TProbeFlags Bits;
    double Modified = 0;
    qint64 Big = 0;
    QVariant Any;
    QStringList Names;
    QList<qint32> Raw;
    TProbeChild FChild;
    TProbeChild* Ref = nullptr;
    int Scratch = 0;
    TProbeChild* GetChild() const { return const_cast<TProbeChild*>(&FChild); }
    QString GetTitle() const override { return "[" + FTitle + "]"; }

    TPersistent* Seen1 = nullptr;
    TPersistent* Seen2 = nullptr;
    int Calls = 0;
    Q_INVOKABLE void Touch() { ++Calls; }
    Q_INVOKABLE void SetPair(TProbeChild* A, TProbe* B) {
        Seen1 = A;
        Seen2 = B;
    }
};

// Lists no members of its own: its ancestors' are read in place.
class TProbeMore : public TProbe {
    Q_GADGET
    ZELVO_CLASS(TProbeMore)
};

// One ordinal property of each width and sign.
class TProbeWidths : public TPersistent {
    Q_GADGET
    ZELVO_CLASS(TProbeWidths)
    Q_PROPERTY(int I32 MEMBER I32)
    Q_PROPERTY(uint U32 MEMBER U32)
    Q_PROPERTY(short I16 MEMBER I16)
    Q_PROPERTY(ushort U16 MEMBER U16)
    Q_PROPERTY(signed char I8 MEMBER I8)
    Q_PROPERTY(uchar U8 MEMBER U8)

public:
    int I32 = 0;
    uint U32 = 0;
    short I16 = 0;
    ushort U16 = 0;
    signed char I8 = 0;
    uchar U8 = 0;
};

class TProbeAbstract : public TPersistent {
    Q_GADGET
    ZELVO_ABSTRACT_CLASS(TProbeAbstract)
};

QStringList Names(TClassRef C) {
    QStringList R;
    for (const TPropInfo& P : C->Props())
        R << P.Name();
    return R;
}

// The kept answer belongs to one dynamic type: objects of other classes in between are asked again.
TEST(TypeTest, AnswersForEachObjectsOwnClass) {
    TProbe Probe;
    TProbeBase Base;
    TProbeChild Child;
    TTypeTest<TProbeBase> IsBase;
    TTypeTest<TProbe> IsProbe;
    TTypeCast<TProbe> AsProbe;
    // Runs, alternations of two classes and a third one in between, so either kept answer is asked for.
    const TPersistent* Objects[] = {&Probe, &Probe, &Base,  &Child, &Probe, nullptr, &Base,
                                    &Base,  &Probe, &Child, &Base,  &Child, &Base,   &Probe};
    for (const TPersistent* O : Objects) {
        EXPECT_EQ(IsBase(O), dynamic_cast<const TProbeBase*>(O) != nullptr);
        EXPECT_EQ(IsProbe(O), dynamic_cast<const TProbe*>(O) != nullptr);
        EXPECT_EQ(AsProbe(O), dynamic_cast<const TProbe*>(O));
    }
}

// Listed members are read in place, the rest through the meta-call, and both give what the object holds; a
// derived class without a list of its own reads its ancestors' members in place.
TEST(Published, ListedMembersReadInPlace) {
    for (TClassRef C : {TProbe::StaticClass(), TProbeMore::StaticClass()}) {
        QStringList InPlace;
        for (const TPropInfo& P : C->Props())
            if (P.InPlace()) InPlace << P.Name();
        EXPECT_EQ(InPlace, QStringList({"Count", "Flag", "Kind", "Bits", "Modified", "Big", "Ref"}));
    }
    TProbeMore Obj;
    TProbeChild Child;
    const TPersistent* O = &Obj;
    Obj.Count = 7;
    Obj.SetTitle("t");
    Obj.Flag = true;
    Obj.Kind = otView;
    Obj.Bits = ProbeFlags::TProbeFlags(ProbeFlags::pfA) | ProbeFlags::pfC;
    Obj.Modified = 2.5;
    Obj.Big = 1ll << 40;
    Obj.Ref = &Child;
    Obj.Scratch = -3;
    TClassRef C = Obj.ClassType();
    EXPECT_EQ(C->FindProp(u"Count")->GetOrd(O), 7);
    EXPECT_EQ(C->FindProp(u"Flag")->GetOrd(O), 1);
    EXPECT_EQ(C->FindProp(u"Kind")->GetOrd(O), otView);
    EXPECT_EQ(C->FindProp(u"Bits")->GetOrd(O), 5);
    EXPECT_EQ(C->FindProp(u"Modified")->GetFloat(O), 2.5);
    EXPECT_EQ(C->FindProp(u"Big")->GetOrd(O), 1ll << 40);
    EXPECT_EQ(C->FindProp(u"Ref")->GetObject(O), &Child);
    EXPECT_EQ(C->FindProp(u"Scratch")->GetOrd(O), -3);
    QString Buffer;
    EXPECT_EQ(C->FindProp(u"Title")->TextOf(O, Buffer), "[t]");
    EXPECT_EQ(Buffer, "[t]");
    TProbeMore Copy;
    for (const TPropInfo& P : C->Props())
        P.CopyValue(O, &Copy);
    EXPECT_EQ(Copy.Count, 7);
    EXPECT_EQ(Copy.Kind, otView);
    EXPECT_EQ(Copy.Bits, Obj.Bits);
    EXPECT_EQ(Copy.Modified, 2.5);
    EXPECT_EQ(Copy.Big, Obj.Big);
}

TEST(Published, OrderIsAncestorsFirstThenDeclaration) {
    EXPECT_EQ(Names(TProbe::StaticClass()), QStringList({"Count", "Title", "Flag", "Kind", "Bits", "Modified", "Big",
                                                         "Any", "Names", "Raw", "Child", "Ref", "Scratch"}));
    EXPECT_EQ(Names(TProbeBase::StaticClass()), QStringList({"Count", "Title"}));
}

TEST(Published, KindsStoredAndAccess) {
    struct Row {
        const char* Name;
        TPropKind Kind;
        bool Stored;
        bool Writable;
    };
    const Row Rows[] = {
        {"Count", TPropKind::Integer, true, true},    {"Title", TPropKind::Text, true, true},
        {"Flag", TPropKind::Boolean, true, true},     {"Kind", TPropKind::Enumeration, true, true},
        {"Bits", TPropKind::Set, true, true},         {"Modified", TPropKind::Float, true, true},
        {"Big", TPropKind::Int64, true, true},        {"Any", TPropKind::Variant, true, true},
        {"Names", TPropKind::StringList, true, true}, {"Raw", TPropKind::IntList, true, true},
        {"Child", TPropKind::Object, true, false},    {"Ref", TPropKind::Object, true, true},
        {"Scratch", TPropKind::Integer, false, true},
    };
    for (const Row& R : Rows) {
        const TPropInfo* P = TProbe::StaticClass()->FindProp(QString::fromLatin1(R.Name));
        ASSERT_NE(P, nullptr) << R.Name;
        EXPECT_EQ(P->Kind(), R.Kind) << R.Name;
        EXPECT_EQ(P->Stored(), R.Stored) << R.Name;
        EXPECT_EQ(P->Writable(), R.Writable) << R.Name;
    }
    EXPECT_EQ(TProbe::StaticClass()->FindProp(u"Kind")->EnumType().valueToKey(otView), QByteArray("otView"));
    EXPECT_EQ(TProbe::StaticClass()->FindProp(u"Child")->ObjectMeta(), &TProbeChild::staticMetaObject);
    EXPECT_EQ(TProbe::StaticClass()->FindProp(u"count"), nullptr);
    EXPECT_NE(TProbe::StaticClass()->FindPropIgnoreCase(u"count"), nullptr);
}

TEST(Published, GenericAccessThroughBasePointer) {
    TProbe Obj;
    TPersistent* Base = &Obj;
    TClassRef C = Base->ClassType();
    ASSERT_EQ(C, TProbe::StaticClass());
    EXPECT_EQ(Base->metaObject(), &TProbe::staticMetaObject);

    EXPECT_TRUE(C->FindProp(u"Count")->SetOrd(Base, 7));
    EXPECT_TRUE(C->FindProp(u"Title")->SetText(Base, "t"));
    EXPECT_TRUE(C->FindProp(u"Flag")->SetOrd(Base, 1));
    EXPECT_TRUE(C->FindProp(u"Kind")->SetOrd(Base, otSecurityPolicy));
    EXPECT_TRUE(C->FindProp(u"Bits")->SetOrd(Base, ProbeFlags::pfA | ProbeFlags::pfC));
    EXPECT_TRUE(C->FindProp(u"Modified")->SetFloat(Base, 45000.5));
    EXPECT_TRUE(C->FindProp(u"Big")->SetOrd(Base, Q_INT64_C(1) << 40));
    EXPECT_TRUE(C->FindProp(u"Any")->Set(Base, QVariant(3)));
    EXPECT_EQ(Obj.Count, 7);
    EXPECT_EQ(Obj.FTitle, "t");
    EXPECT_TRUE(Obj.Flag);
    EXPECT_EQ(Obj.Kind, otSecurityPolicy);
    EXPECT_EQ(int(Obj.Bits), 5);
    EXPECT_EQ(Obj.Modified, 45000.5);
    EXPECT_EQ(Obj.Big, Q_INT64_C(1) << 40);

    // Reads go through the most derived accessor.
    EXPECT_EQ(C->FindProp(u"Title")->GetText(Base), "[t]");
    EXPECT_EQ(C->FindProp(u"Kind")->GetOrd(Base), otSecurityPolicy);
    EXPECT_EQ(C->FindProp(u"Kind")->GetText(Base), "51");
    EXPECT_EQ(C->FindProp(u"Bits")->GetOrd(Base), 5);
    EXPECT_EQ(C->FindProp(u"Flag")->GetOrd(Base), 1);
    EXPECT_EQ(C->FindProp(u"Big")->GetOrd(Base), Q_INT64_C(1) << 40);

    EXPECT_EQ(C->FindProp(u"Child")->GetObject(Base), &Obj.FChild);
    EXPECT_FALSE(C->FindProp(u"Child")->SetObject(Base, nullptr));
    TProbeChild Other;
    EXPECT_TRUE(C->FindProp(u"Ref")->SetObject(Base, &Other));
    EXPECT_EQ(Obj.Ref, &Other);
    // An object of the wrong class is refused.
    EXPECT_FALSE(C->FindProp(u"Ref")->SetObject(Base, &Obj));
    EXPECT_EQ(C->FindProp(u"Ref")->GetObject(Base), &Other);
    EXPECT_TRUE(C->FindProp(u"Ref")->SetObject(Base, nullptr));
    EXPECT_EQ(C->FindProp(u"Ref")->GetObject(Base), nullptr);
    // Typed setters refuse the wrong kind instead of converting.
    EXPECT_FALSE(C->FindProp(u"Count")->SetText(Base, "9"));
    EXPECT_FALSE(C->FindProp(u"Title")->SetOrd(Base, 9));
}

TEST(Published, RegistryCreatesMostDerivedAndIgnoresUnknown) {
    RegisterClasses({TProbe::StaticClass(), TProbeBase::StaticClass(), TProbe::StaticClass()});
    RegisterClass(TProbeAbstract::StaticClass());
    EXPECT_EQ(FindClass(u"TProbe"), TProbe::StaticClass());
    EXPECT_EQ(FindClass(u"tprobe"), TProbe::StaticClass());
    EXPECT_EQ(FindClass(u"TNoSuchClass"), nullptr);
    EXPECT_EQ(CreateObjectByName(u"TNoSuchClass"), nullptr);
    EXPECT_EQ(CreateObjectByName(u"TProbeAbstract"), nullptr);
    int Count = 0;
    for (TClassRef C : RegisteredClasses())
        Count += C == TProbe::StaticClass();
    EXPECT_EQ(Count, 1);

    std::unique_ptr<TPersistent> Obj = CreateObjectByName(u"TProbe");
    ASSERT_NE(Obj, nullptr);
    EXPECT_EQ(Obj->ClassName(), "TProbe");
    EXPECT_NE(dynamic_cast<TProbe*>(Obj.get()), nullptr);
    EXPECT_EQ(Obj->NewInstance()->ClassType(), TProbe::StaticClass());
    EXPECT_TRUE(Obj->InheritsFrom(TProbeBase::StaticClass()));
    EXPECT_FALSE(TProbeBase::StaticClass()->InheritsFrom(TProbe::StaticClass()));
}

TEST(Published, CallsPublishedMethodsByName) {
    TProbe Obj;
    TProbeChild Child;
    EXPECT_TRUE(CallPublished(&Obj, "Touch"));
    EXPECT_EQ(Obj.Calls, 1);
    EXPECT_TRUE(CallPublished(&Obj, "SetPair", {&Child, &Obj}));
    EXPECT_EQ(Obj.Seen1, &Child);
    EXPECT_EQ(Obj.Seen2, &Obj);
    EXPECT_TRUE(CallPublished(&Obj, "SetPair", {nullptr, nullptr}));
    EXPECT_EQ(Obj.Seen1, nullptr);
    // Wrong class for a parameter, wrong arity and unknown names are refused without a call.
    EXPECT_FALSE(CallPublished(&Obj, "SetPair", {&Obj, &Obj}));
    EXPECT_FALSE(CallPublished(&Obj, "SetPair", {&Child}));
    EXPECT_FALSE(CallPublished(&Obj, "NoSuchHook"));
    EXPECT_TRUE(HasPublishedMethod(&Obj, "SetPair"));
    EXPECT_FALSE(HasPublishedMethod(&Child, "SetPair"));
}

// What a property holds is stored as it is; anything else would wrap into another value, which a reader must refuse.
// An unsigned property takes its whole range, a set's 32 bits read in either sign, Boolean and 64-bit take all.
TEST(Published, HoldsOrdIsTheRangeOfThePropertysType) {
    struct TCase {
        const char* Prop;
        qint64 Low, High;
    };
    TProbeWidths W;
    for (const TCase& c : {TCase{"I32", INT_MIN, INT_MAX}, TCase{"U32", 0, UINT_MAX}, TCase{"I16", SHRT_MIN, SHRT_MAX},
                           TCase{"U16", 0, USHRT_MAX}, TCase{"I8", SCHAR_MIN, SCHAR_MAX}, TCase{"U8", 0, UCHAR_MAX}}) {
        SCOPED_TRACE(c.Prop);
        const TPropInfo* P = TProbeWidths::StaticClass()->FindProp(QString::fromLatin1(c.Prop));
        ASSERT_NE(P, nullptr);
        for (qint64 v : {c.Low, c.High, qint64(0)}) {
            EXPECT_TRUE(P->HoldsOrd(v)) << v;
            ASSERT_TRUE(P->SetOrd(&W, v));
            EXPECT_EQ(P->GetOrd(&W), v);
        }
        EXPECT_FALSE(P->HoldsOrd(c.Low - 1));
        EXPECT_FALSE(P->HoldsOrd(c.High + 1));
    }
    const TClassRef Probe = TProbe::StaticClass();
    EXPECT_TRUE(Probe->FindProp(u"Bits")->HoldsOrd(UINT_MAX));
    EXPECT_TRUE(Probe->FindProp(u"Bits")->HoldsOrd(-1));
    EXPECT_FALSE(Probe->FindProp(u"Bits")->HoldsOrd(qint64(UINT_MAX) + 1));
    EXPECT_FALSE(Probe->FindProp(u"Kind")->HoldsOrd(qint64(INT_MAX) + 1));
    EXPECT_TRUE(Probe->FindProp(u"Flag")->HoldsOrd(qint64(INT_MAX) + 1));
    EXPECT_TRUE(Probe->FindProp(u"Big")->HoldsOrd(LLONG_MIN));
    EXPECT_FALSE(Probe->FindProp(u"Modified")->HoldsOrd(0));
}

TEST(Published, Sets) {
    TErrorStates S{esFatal, esBad};
    EXPECT_TRUE(S.Contains(esBad));
    EXPECT_FALSE(S.Contains(esNone));
    EXPECT_FALSE(S.IsEmpty());
    S.Exclude(esFatal).Exclude(esBad);
    EXPECT_TRUE(S.IsEmpty());
}

} // namespace

#include "published_test.moc"
