/*
 * Gives objects derived from TPersistent typed access to their Qt properties, a class reference
 * and calls by name. TMetaClass builds one TPropInfo per property, and its constructor then pairs
 * some of them with the address function of a member. From there a read goes through Load, which
 * copies that member or falls back to Raw, while typed writes go through Raw into the declaring
 * class's static meta-call. The registry maps lower-cased names to class references under a shared
 * mutex, so a class must be registered before FindClass or CreateObjectByName can find it.
 */
#include "core/meta/published.h"

#include "core/base/errors.h"
#include "core/base/text_rules.h"

#include <QHash>
#include <QMetaMethod>
#include <array>
#include <climits>
#include <cstring>
#include <mutex>
#include <shared_mutex>

namespace {

// Storage for any ordinal property: wide enough and aligned for each of them.
union TOrdBuf {
    qint64 I64;
    double D;
    qint32 I32;
    quint32 U32;
    qint16 I16;
    quint16 U16;
    qint8 I8;
    quint8 U8;
    bool B;
};

// Value laid out as a property of the type TypeId, Size bytes wide, holds it: what a meta-call write takes.
TOrdBuf PackOrdinal(qint64 Value, int TypeId, int Size) {
    TOrdBuf Buf{};
    // Bool is tested before the width because it is one byte wide too: 256 must become true, while
    // qint8(256) would store 0.
    if (TypeId == QMetaType::Bool)
        Buf.B = Value != 0;
    else if (Size == 1)
        Buf.I8 = qint8(Value);
    else if (Size == 2)
        Buf.I16 = qint16(Value);
    else if (Size == 8)
        Buf.I64 = Value;
    else
        Buf.I32 = qint32(Value);
    return Buf;
}

// ObjectMeta is written for the Object kind alone and otherwise keeps the caller's value. Flags
// are asked about before enumerations because Qt reports a flag type as an enumeration type as
// well.
TPropKind KindOf(const QMetaProperty& Meta, const QMetaObject*& ObjectMeta) {
    const QMetaType Type = Meta.metaType();
    if (Meta.isFlagType()) return TPropKind::Set;
    if (Meta.isEnumType()) return TPropKind::Enumeration;
    switch (Type.id()) {
    case QMetaType::Bool:
        return TPropKind::Boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return TPropKind::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return TPropKind::Int64;
    case QMetaType::Double:
    case QMetaType::Float:
        return TPropKind::Float;
    case QMetaType::QString:
        return TPropKind::Text;
    case QMetaType::QVariant:
        return TPropKind::Variant;
    case QMetaType::QStringList:
        return TPropKind::StringList;
    default:
        break;
    }
    // This list type has no constant of its own among the built-in type ids, so it is compared as
    // a meta-type after the switch.
    if (Type == QMetaType::fromType<QList<qint32>>()) return TPropKind::IntList;
    // A pointer to a gadget outside the TPersistent tree falls through to Other, since the object
    // accessors cast to TPersistent.
    if (Type.flags() & QMetaType::PointerToGadget) {
        const QMetaObject* Target = Type.metaObject();
        if (Target && Target->inherits(&TPersistent::staticMetaObject)) {
            ObjectMeta = Target;
            return TPropKind::Object;
        }
    }
    // An enumeration or set whose meta-enum moc could not resolve still carries the enumeration flag.
    if (Type.flags() & QMetaType::IsEnumeration) return TPropKind::Enumeration;
    // A QFlags type is a class template and not an enumeration to the type system, so its type
    // name is the last thing left to tell it by.
    if (QByteArrayView(Type.name()).startsWith("QFlags<")) return TPropKind::Set;
    return TPropKind::Other;
}

bool IsOrdinalKind(TPropKind Kind) {
    return Kind == TPropKind::Integer || Kind == TPropKind::Boolean || Kind == TPropKind::Enumeration ||
           Kind == TPropKind::Set || Kind == TPropKind::Int64;
}

// Both containers change together under Lock: ByName answers lookups, Order keeps the registration
// sequence that a hash loses.
struct TRegistry {
    std::shared_mutex Lock;
    std::vector<TClassRef> Order;
    QHash<QString, TClassRef> ByName; // lower-case class name
};

// Built on first call, so a registration made during static initialization in another source file
// still finds a constructed registry.
TRegistry& Registry() {
    static TRegistry R;
    return R;
}

// Class names match ignoring case, as file readers name them.
QString RegistryKey(QStringView Name) {
    return LowerCase(Name);
}

} // namespace

// ---- TPropInfo

TPropInfo::TPropInfo(const QMetaProperty& Meta, int Index)
    : FMeta(Meta), FName(QString::fromLatin1(Meta.name())), FIndex(Index), FStored(Meta.isStored()),
      FWritable(Meta.isWritable()) {
    FKind = KindOf(Meta, FObjectMeta);
    FTypeId = Meta.metaType().id();
    FTypeSize = int(Meta.metaType().sizeOf());
    // Meta may describe an inherited property, and a static meta-call counts just its own class's
    // properties. If the ancestors declare 3, the class's first own property has index 3 in the
    // full list but 0 here, and that 0 goes with the declaring class's function.
    if (const QMetaObject* Owner = Meta.enclosingMetaObject()) {
        FCall = Owner->d.static_metacall;
        FLocalIndex = Meta.relativePropertyIndex();
    }
}

// Inline: the typed getters below are the compare's inner loop.
inline bool TPropInfo::Raw(const TPersistent* Obj, QMetaObject::Call Call, void* Data) const {
    // True means that the meta-call was made. A null object, a class without a static meta-call or
    // a write to a read-only property is refused before anything is touched.
    if (!Obj || !FCall) return false;
    if (Call == QMetaObject::WriteProperty && !FWritable) return false;
    int Status = -1;
    int Flags = 0;
    // Slot 0 points to storage of the property's exact type, which the generated code casts
    // without checking; each caller must prepare the right width.
    void* Argv[] = {Data, nullptr, &Status, &Flags};
    // Published classes share TPersistent's address (single inheritance), which the meta-call casts from.
    FCall(reinterpret_cast<QObject*>(const_cast<TPersistent*>(Obj)), Call, FLocalIndex, Argv);
    return true;
}

inline bool TPropInfo::Load(const TPersistent* Obj, void* Data) const {
    // Copies raw bytes, so it suits plain values and pointers. Text stays out of here: GetText and
    // CopyValue assign the QString itself, which keeps its shared data counted.
    if (FAt && Obj) {
        const void* At = FAt(Obj);
        switch (FTypeSize) { // sizes known here: copies the compiler makes in place
        case 1:
            std::memcpy(Data, At, 1);
            break;
        case 2:
            std::memcpy(Data, At, 2);
            break;
        case 4:
            std::memcpy(Data, At, 4);
            break;
        default:
            std::memcpy(Data, At, 8);
            break;
        }
        return true;
    }
    return Raw(Obj, QMetaObject::ReadProperty, Data);
}

QVariant TPropInfo::Get(const TPersistent* Obj) const {
    return FMeta.readOnGadget(Obj);
}

bool TPropInfo::Set(TPersistent* Obj, const QVariant& Value) const {
    return FMeta.writeOnGadget(Obj, Value);
}

qint64 TPropInfo::GetOrd(const TPersistent* Obj) const {
    // 0 is also the answer for a property of another kind or a null object, so a caller who must
    // tell these apart checks Kind() and the object first.
    if (!IsOrdinalKind(FKind)) return 0;
    TOrdBuf Buf{};
    if (!Load(Obj, &Buf)) return 0;
    // Unsigned types are picked by id before the width decides: a UChar holding 200 returns 200,
    // where the signed one-byte read would give -56.
    switch (FTypeId) {
    case QMetaType::Bool:
        return Buf.B ? 1 : 0;
    case QMetaType::UInt:
        return Buf.U32;
    case QMetaType::UShort:
        return Buf.U16;
    case QMetaType::UChar:
        return Buf.U8;
    default:
        break;
    }
    // Signed integers, enumerations and sets by their width.
    switch (FTypeSize) {
    case 1:
        return Buf.I8;
    case 2:
        return Buf.I16;
    case 8:
        return Buf.I64;
    default:
        return Buf.I32;
    }
}

bool TPropInfo::SetOrd(TPersistent* Obj, qint64 Value) const {
    if (!IsOrdinalKind(FKind)) return false;
    // The value is narrowed to the property's width without a range check: 70000 written to a
    // Short is stored as 4464. HoldsOrd tells beforehand whether a value survives.
    TOrdBuf Buf = PackOrdinal(Value, FTypeId, FTypeSize);
    return Raw(Obj, QMetaObject::WriteProperty, &Buf);
}

bool TPropInfo::HoldsOrd(qint64 Value) const {
    if (!IsOrdinalKind(FKind)) return false;
    switch (FTypeId) {
    case QMetaType::Bool:
        return true;
    case QMetaType::UInt:
        return Value >= 0 && Value <= qint64(UINT_MAX);
    case QMetaType::UShort:
        return Value >= 0 && Value <= qint64(USHRT_MAX);
    case QMetaType::UChar:
        return Value >= 0 && Value <= qint64(UCHAR_MAX);
    default:
        break;
    }
    switch (FTypeSize) {
    case 1:
        return Value >= SCHAR_MIN && Value <= SCHAR_MAX;
    case 2:
        return Value >= SHRT_MIN && Value <= SHRT_MAX;
    case 8:
        return true;
    default:
        // A 32-bit set accepts both readings of its top bit: 2147483648 and -2147483648 leave the
        // same bits in storage, and GetOrd returns the negative one.
        return Value >= INT_MIN && Value <= (FKind == TPropKind::Set ? qint64(UINT_MAX) : qint64(INT_MAX));
    }
}

double TPropInfo::GetFloat(const TPersistent* Obj) const {
    if (FKind != TPropKind::Float) return 0;
    TOrdBuf Buf{}; // wide enough for either width the read may copy
    // The result of Load needs no check: when it fails, the zeroed buffer yields 0.
    Load(Obj, &Buf);
    if (FTypeId == QMetaType::Float) {
        float F = 0;
        std::memcpy(&F, &Buf, sizeof F);
        return F;
    }
    return Buf.D;
}

bool TPropInfo::SetFloat(TPersistent* Obj, double Value) const {
    if (FKind != TPropKind::Float) return false;
    // The meta-call reads storage of the property's own width, so a float property needs a real
    // float to point at, not the double.
    if (FTypeId == QMetaType::Float) {
        float F = float(Value);
        return Raw(Obj, QMetaObject::WriteProperty, &F);
    }
    return Raw(Obj, QMetaObject::WriteProperty, &Value);
}

QString TPropInfo::GetText(const TPersistent* Obj) const {
    QString S; // one named result, read into in place
    // For a null object a Text property gives an empty string, but an ordinal one gives "0",
    // because GetOrd answers 0.
    if (FKind == TPropKind::Text && FAt && Obj)
        S = *static_cast<const QString*>(FAt(Obj));
    else if (FKind == TPropKind::Text)
        Raw(Obj, QMetaObject::ReadProperty, &S);
    else if (IsOrdinalKind(FKind))
        S = QString::number(GetOrd(Obj));
    else
        S = Get(Obj).toString();
    return S;
}

bool TPropInfo::SetText(TPersistent* Obj, const QString& Value) const {
    if (FKind == TPropKind::Text) // a write only reads the value it is given
        return Raw(Obj, QMetaObject::WriteProperty, const_cast<QString*>(&Value));
    // Numbers, enumerations and sets are not parsed from text; they fall through to false.
    if (FKind == TPropKind::Variant) return Set(Obj, QVariant(Value));
    return false;
}

bool TPropInfo::CopyValue(const TPersistent* Source, TPersistent* Dest) const {
    if (!FMeta.isWritable()) return false;
    if (FKind == TPropKind::Text) {
        // With a listed member the source's string goes straight to the write, saving the
        // temporary that the meta-call read below needs.
        if (FAt && Source) // a write only reads the value it is given
            return Raw(Dest, QMetaObject::WriteProperty, const_cast<void*>(FAt(Source)));
        QString S;
        return Raw(Source, QMetaObject::ReadProperty, &S) && Raw(Dest, QMetaObject::WriteProperty, &S);
    }
    if (IsOrdinalKind(FKind) || FKind == TPropKind::Float) {
        TOrdBuf Buf{};
        static_assert(sizeof(TOrdBuf) >= sizeof(double));
        // The write runs only after a successful read, so a null Source leaves Dest as it was
        // instead of zeroing it.
        return Load(Source, &Buf) && Raw(Dest, QMetaObject::WriteProperty, &Buf);
    }
    return false;
}

TPersistent* TPropInfo::GetObject(const TPersistent* Obj) const {
    if (FKind != TPropKind::Object) return nullptr;
    // Stays null if the read fails, so a null object and an empty reference look the same to the
    // caller.
    void* P = nullptr;
    Load(Obj, &P);
    // The pointer is to the declared class; all published classes share TPersistent's address.
    return static_cast<TPersistent*>(P);
}

bool TPropInfo::SetObject(TPersistent* Obj, TPersistent* Value) const {
    if (FKind != TPropKind::Object) return false;
    // The meta-call casts the pointer to the declared class unchecked, so the object's real class
    // is tested here. Null passes and clears the reference.
    if (Value && !Value->metaObject()->inherits(FObjectMeta)) return false;
    void* P = Value;
    return Raw(Obj, QMetaObject::WriteProperty, &P);
}

// ---- TMetaClass

TMetaClass::TMetaClass(const QMetaObject* Meta, TFactory Factory, const TMemberTable* Members)
    : FMeta(Meta), FFactory(Factory), FClassName(QString::fromLatin1(Meta->className())) {
    // The count includes inherited properties, and each one's position in FProps equals its
    // Index(). The list is not resized after construction, so pointers returned by FindProp stay
    // valid as long as the class reference does.
    FProps.reserve(Meta->propertyCount());
    for (int I = 0; I < Meta->propertyCount(); ++I)
        FProps.emplace_back(Meta->property(I), I);
    // Walks the member tables from this class up through its bases until TPersistent's null table
    // ends the chain. A class that lists no members inherits its base's table, whose Owner still
    // names the base.
    for (const TMemberTable* T = Members; T; T = T->Base ? T->Base() : nullptr)
        for (size_t F = 0; F < T->Count; ++F) {
            const TMemberField& Field = T->Fields[F];
            for (TPropInfo& P : FProps) {
                if (P.FMeta.enclosingMetaObject() != T->Owner || std::strcmp(P.RawName(), Field.Name) != 0) continue;
                const bool InPlace = P.FKind == TPropKind::Text || P.FKind == TPropKind::Float ||
                                     P.FKind == TPropKind::Object || IsOrdinalKind(P.FKind);
                // Type equality is what makes the byte copy in Load valid: an int property backed
                // by a double member would otherwise return part of the double's bytes. On a
                // mismatch FAt stays null and reads use the meta-call.
                if (InPlace && P.FMeta.metaType() == Field.Type && P.FTypeSize > 0) P.FAt = Field.At;
                break;
            }
        }
}

const TPropInfo* TMetaClass::FindProp(QStringView Name) const {
    for (const TPropInfo& P : FProps)
        if (P.Name() == Name) return &P;
    return nullptr;
}

const TPropInfo* TMetaClass::FindPropIgnoreCase(QStringView Name) const {
    for (const TPropInfo& P : FProps)
        if (SameText(P.Name(), Name)) return &P;
    return nullptr;
}

bool TMetaClass::InheritsFrom(TClassRef Ancestor) const {
    // A class counts as inheriting from itself; a null ancestor gives false.
    return Ancestor && FMeta->inherits(Ancestor->Meta());
}

bool TMetaClass::InheritsFrom(const QMetaObject* Ancestor) const {
    return Ancestor && FMeta->inherits(Ancestor);
}

std::unique_ptr<TPersistent> TMetaClass::Create() const {
    if (!FFactory) return nullptr;
    return std::unique_ptr<TPersistent>(FFactory());
}

// ---- TPersistent

TClassRef TPersistent::StaticClass() {
    static const TMetaClass FClassInfo(&TPersistent::staticMetaObject, nullptr, nullptr);
    return &FClassInfo;
}

QString TPersistent::ClassName() const {
    return ClassType()->ClassName();
}

void TPersistent::Assign(const TPersistent* Source) {
    if (!Source) throw EZelvoError(QStringLiteral("Cannot assign a nil object to a %1.").arg(ClassName()));
    // The second half of a double dispatch: a class that does not recognize Source calls this base
    // version, which lets the source try to write itself into this object. If the source's class
    // has no AssignTo of its own either, the base AssignTo throws, naming both classes.
    Source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* Dest) const {
    throw EZelvoError(QStringLiteral("Cannot assign a %1 to a %2.").arg(ClassName(), Dest->ClassName()));
}

// ---- registry

void RegisterClass(TClassRef Class) {
    if (!Class) return;
    TRegistry& R = Registry();
    std::unique_lock Guard(R.Lock);
    const QString Key = RegistryKey(Class->ClassName());
    // The first registration wins, and names differing only in case count as the same class name.
    if (R.ByName.contains(Key)) return;
    R.ByName.insert(Key, Class);
    R.Order.push_back(Class);
}

void RegisterClasses(std::initializer_list<TClassRef> Classes) {
    // RegisterClass locks for itself, and the mutex is not recursive, so the lock must not be held
    // around this loop.
    for (TClassRef C : Classes)
        RegisterClass(C);
}

TClassRef FindClass(QStringView Name) {
    TRegistry& R = Registry();
    std::shared_lock Guard(R.Lock);
    return R.ByName.value(RegistryKey(Name), nullptr);
}

std::unique_ptr<TPersistent> CreateObjectByName(QStringView Name) {
    // FindClass has released its lock by the time Create runs, so a constructor may use the
    // registry itself.
    TClassRef Class = FindClass(Name);
    return Class ? Class->Create() : nullptr;
}

std::vector<TClassRef> RegisteredClasses() {
    TRegistry& R = Registry();
    std::shared_lock Guard(R.Lock);
    // Returns a copy made under the lock, so the caller can iterate while other classes are
    // registered.
    return R.Order;
}

// ---- calls by name

namespace {

// Overloads are told apart by argument count alone; among those with equal counts the one declared
// last is taken. An invalid method means no match.
QMetaMethod FindMethod(const QMetaObject* Meta, const char* Name, int ArgCount) {
    const QByteArrayView Wanted(Name);
    // Search from the most derived class down, so an override published again wins.
    for (int I = Meta->methodCount() - 1; I >= 0; --I) {
        QMetaMethod M = Meta->method(I);
        if (M.parameterCount() == ArgCount && QByteArrayView(M.name()) == Wanted) return M;
    }
    return {};
}

} // namespace

bool HasPublishedMethod(const TPersistent* Obj, const char* Method) {
    if (!Obj) return false;
    const QMetaObject* Meta = Obj->metaObject();
    const QByteArrayView Wanted(Method);
    // The argument count is not considered, so true here does not promise that CallPublished finds
    // a match for a given argument list.
    for (int I = 0; I < Meta->methodCount(); ++I)
        if (QByteArrayView(Meta->method(I).name()) == Wanted) return true;
    return false;
}

bool CallPublished(TPersistent* Obj, const char* Method, std::initializer_list<TPersistent*> Args) {
    // Ten is the number of arguments that invokeOnGadget accepts below.
    if (!Obj || Args.size() > 10) return false;
    const QMetaMethod M = FindMethod(Obj->metaObject(), Method, int(Args.size()));
    if (!M.isValid()) return false;
    // QGenericArgument keeps bare pointers to the type name and the data, so Types and Ptrs must
    // both live until the invocation.
    const QList<QByteArray> Types = M.parameterTypes();
    std::array<void*, 10> Ptrs{};
    std::array<QGenericArgument, 10> A;
    int I = 0;
    for (TPersistent* P : Args) {
        // Each parameter must be a pointer to a published class; the object handed over must be one.
        const QMetaType T = M.parameterMetaType(I);
        // A null argument passes for any published class pointer; another mismatch ends the call
        // before the method runs.
        if (!(T.flags() & QMetaType::PointerToGadget) || (P && !P->metaObject()->inherits(T.metaObject())))
            return false;
        Ptrs[I] = P;
        A[I] = QGenericArgument(Types[I].constData(), &Ptrs[I]);
        ++I;
    }
    // Entries of A beyond the given arguments stay default-constructed, which Qt takes as the end
    // of the list. A return value of the method is dropped.
    return M.invokeOnGadget(Obj, QGenericReturnArgument(), A[0], A[1], A[2], A[3], A[4], A[5], A[6], A[7], A[8], A[9]);
}
