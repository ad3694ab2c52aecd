#pragma once

// Published properties and the class registry.
//
// Every persisted, compared or copied class is a Q_GADGET derived (single inheritance only) from TPersistent and
// declares its state as Q_PROPERTY in the order its files and compares rely on. ZELVO_CLASS adds the virtual
// metaObject() so a base pointer answers the most derived class, plus ClassType() (the class reference) and the
// factory behind the virtual Create. TMetaClass caches the ordered property list of a class once: ancestors first,
// then own properties in declaration order. A class never redeclares an ancestor's property name; where a
// descendant changes a property's behaviour it overrides a virtual accessor instead.
//
//   class TColumnLike : public TBasicObject {
//       Q_GADGET
//       ZELVO_CLASS(TColumnLike)
//       Q_PROPERTY(QString ColName MEMBER ColName)                          // text
//       Q_PROPERTY(int Size READ GetSize WRITE SetSize)                     // integer through accessors
//       Q_PROPERTY(ModelTypes::TObjectType Kind MEMBER Kind)                // enumeration: name the namespace
//       Q_PROPERTY(double Modified MEMBER Modified)                         // date-time: days since 1899-12-30
//       Q_PROPERTY(bool Temp MEMBER Temp STORED false)                      // published but never persisted
//       Q_PROPERTY(TBaseList* Checks READ GetChecks)                        // object: read into, never replaced
//   public: ...
//   };
//
// Classes that files name or create by name are registered once at start-up: RegisterClass(TColumnLike::StaticClass()).
// Lists and objects own their children; back references are plain pointers. Nothing here takes locks except the
// registry, which is written at start-up and read from any thread.

#include <QList>
#include <QMetaProperty>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class TPersistent;
class TMetaClass;
using TClassRef = const TMetaClass*;

#define ZELVO_CLASS_COMMON(Class)                                                                                      \
public:                                                                                                                \
    static TClassRef StaticClass() {                                                                                   \
        static const TMetaClass FClassInfo(&Class::staticMetaObject, Class::ZelvoNew, Class::ZelvoMembers());          \
        return &FClassInfo;                                                                                            \
    }                                                                                                                  \
    TClassRef ClassType() const override {                                                                             \
        return StaticClass();                                                                                          \
    }                                                                                                                  \
    const QMetaObject* metaObject() const override {                                                                   \
        return &staticMetaObject;                                                                                      \
    }                                                                                                                  \
                                                                                                                       \
private:

// A concrete published class: Create runs its default constructor.
#define ZELVO_CLASS(Class)                                                                                             \
    static TPersistent* ZelvoNew() {                                                                                   \
        return new Class();                                                                                            \
    }                                                                                                                  \
    ZELVO_CLASS_COMMON(Class)

// A published class that is never created by its class reference.
#define ZELVO_ABSTRACT_CLASS(Class)                                                                                    \
    static constexpr TPersistent* (*ZelvoNew)() = nullptr;                                                             \
    ZELVO_CLASS_COMMON(Class)

// The members behind a class's MEMBER properties, so that reads take them in place instead of through the
// meta-call (which copies each text and switches on the property). Listed in the class body after ZELVO_CLASS,
// naming the class, its direct base and the properties, whose members carry their names:
//   ZELVO_MEMBERS(TColumnLike, TBasicObject, ColName, Kind, Modified)
// Only properties declared MEMBER belong here, or READ ones whose getter returns a reference to a member it reads
// whatever the object's state (a plain "return FName;"): other accessors may compute their value. A name that is
// no property of that class, or of another type than its member, is passed over (the meta-call still serves it).
// The compare reads a listed member in place through MemberAt, which takes it from the object it is given.
struct TMemberField {
    const char* Name;
    QMetaType Type;
    const void* (*At)(const TPersistent* Obj);
};
struct TMemberTable {
    const QMetaObject* Owner;
    const TMemberField* Fields;
    size_t Count;
    // The nearest ancestor's table (its base's own, or the one the base inherits).
    const TMemberTable* (*Base)();
};

namespace ZelvoMember {
// M: a data member, or a getter returning a reference to one.
template <class C, auto M> const void* At(const TPersistent* Obj) {
    const C* O = static_cast<const C*>(Obj);
    if constexpr (std::is_member_function_pointer_v<decltype(M)>) {
        static_assert(std::is_lvalue_reference_v<decltype((O->*M)())>, "a getter listed returns a reference");
        return &(O->*M)();
    } else {
        return &(O->*M);
    }
}
template <class C, auto M> constexpr QMetaType TypeOf() {
    if constexpr (std::is_member_function_pointer_v<decltype(M)>)
        return QMetaType::fromType<std::remove_cvref_t<decltype((std::declval<const C*>()->*M)())>>();
    else
        return QMetaType::fromType<std::remove_cvref_t<decltype(std::declval<const C*>()->*M)>>();
}
} // namespace ZelvoMember

#define ZELVO_MEMBERS_PARENS ()
// Up to 256 names: each pass of the rescans takes one.
#define ZELVO_MEMBERS_EXPAND(...)                                                                                      \
    ZELVO_MEMBERS_EXPAND3(ZELVO_MEMBERS_EXPAND3(ZELVO_MEMBERS_EXPAND3(ZELVO_MEMBERS_EXPAND3(__VA_ARGS__))))
#define ZELVO_MEMBERS_EXPAND3(...)                                                                                     \
    ZELVO_MEMBERS_EXPAND2(ZELVO_MEMBERS_EXPAND2(ZELVO_MEMBERS_EXPAND2(ZELVO_MEMBERS_EXPAND2(__VA_ARGS__))))
#define ZELVO_MEMBERS_EXPAND2(...)                                                                                     \
    ZELVO_MEMBERS_EXPAND1(ZELVO_MEMBERS_EXPAND1(ZELVO_MEMBERS_EXPAND1(ZELVO_MEMBERS_EXPAND1(__VA_ARGS__))))
#define ZELVO_MEMBERS_EXPAND1(...)                                                                                     \
    ZELVO_MEMBERS_EXPAND0(ZELVO_MEMBERS_EXPAND0(ZELVO_MEMBERS_EXPAND0(ZELVO_MEMBERS_EXPAND0(__VA_ARGS__))))
#define ZELVO_MEMBERS_EXPAND0(...) __VA_ARGS__
#define ZELVO_MEMBERS_EACH(...) __VA_OPT__(ZELVO_MEMBERS_EXPAND(ZELVO_MEMBERS_EACH_(__VA_ARGS__)))
#define ZELVO_MEMBERS_EACH_(Name, ...)                                                                                 \
    TMemberField{#Name, ZelvoMember::TypeOf<ZelvoSelf, &ZelvoSelf::Name>(),                                            \
                 &ZelvoMember::At<ZelvoSelf, &ZelvoSelf::Name>},                                                       \
        __VA_OPT__(ZELVO_MEMBERS_AGAIN ZELVO_MEMBERS_PARENS(__VA_ARGS__))
#define ZELVO_MEMBERS_AGAIN() ZELVO_MEMBERS_EACH_

#define ZELVO_MEMBERS(Class, BaseClass, ...)                                                                           \
public:                                                                                                                \
    static const TMemberTable* ZelvoMembers() {                                                                        \
        using ZelvoSelf = Class;                                                                                       \
        static_assert(std::is_base_of_v<BaseClass, Class>, "the direct base of the class");                            \
        static constexpr TMemberField Fields[] = {ZELVO_MEMBERS_EACH(__VA_ARGS__)};                                    \
        static constexpr TMemberTable Table{&Class::staticMetaObject, Fields, std::size(Fields),                       \
                                            &BaseClass::ZelvoMembers};                                                 \
        return &Table;                                                                                                 \
    }                                                                                                                  \
                                                                                                                       \
private:

enum class TPropKind : quint8 {
    Integer,     // 32-bit signed or unsigned
    Boolean,     // an enumeration of two in files: ordinal 0 or 1
    Enumeration, // Q_ENUM / Q_ENUM_NS
    Set,         // Q_FLAG / Q_FLAG_NS
    Float,       // double, date-times included
    Int64,
    Text,       // QString
    Variant,    // QVariant
    StringList, // QStringList, written as comma text
    IntList,    // QList<qint32>, a list of raw values
    Object,     // pointer to a TPersistent descendant
    Other,      // records and the like: published but neither copied nor persisted
};

// One published property of a class, with typed access on any object of that class or a descendant.
class TPropInfo {
public:
    TPropInfo(const QMetaProperty& Meta, int Index);

    const QString& Name() const { return FName; }
    const char* RawName() const { return FMeta.name(); }
    TPropKind Kind() const { return FKind; }
    bool Stored() const { return FStored; }
    bool Writable() const { return FWritable; }
    // Position in the class's property list.
    int Index() const { return FIndex; }
    // For Object properties: the declared class of the referenced object (null for others).
    const QMetaObject* ObjectMeta() const { return FObjectMeta; }
    const QMetaProperty& Meta() const { return FMeta; }
    // The enumeration or set type of Enumeration and Set properties (invalid for others).
    QMetaEnum EnumType() const { return FMeta.enumerator(); }

    QVariant Get(const TPersistent* Obj) const;
    bool Set(TPersistent* Obj, const QVariant& Value) const;

    // Integer, Boolean, Enumeration and Set values as their ordinal or bits.
    qint64 GetOrd(const TPersistent* Obj) const;
    bool SetOrd(TPersistent* Obj, qint64 Value) const;
    // Whether SetOrd stores Value as it is: in the range of the property's type (of either sign for a 32-bit set,
    // which holds bits); Boolean and 64-bit properties take any value.
    bool HoldsOrd(qint64 Value) const;
    double GetFloat(const TPersistent* Obj) const;
    bool SetFloat(TPersistent* Obj, double Value) const;
    QString GetText(const TPersistent* Obj) const;
    // A Text property's value: its member in place where the class lists it, else read into Buffer.
    const QString& TextOf(const TPersistent* Obj, QString& Buffer) const {
        if (FKind == TPropKind::Text && FAt && Obj) return *static_cast<const QString*>(FAt(Obj));
        return Buffer = GetText(Obj);
    }
    // Read in place (the class lists its member), not through the meta-call.
    bool InPlace() const { return FAt != nullptr; }
    using TMemberAt = const void* (*)(const TPersistent* Obj);
    // The address of the member holding the value in an object, ValueSize() bytes of the property's type; null
    // when the value is not read in place.
    TMemberAt MemberAt() const { return FAt; }
    int ValueSize() const { return FTypeSize; }
    bool SetText(TPersistent* Obj, const QString& Value) const;
    // Copies the value of an ordinal, Float or Text property from Source to Dest (both of the declaring class or
    // descendants); false for other kinds or a property without write access.
    bool CopyValue(const TPersistent* Source, TPersistent* Dest) const;
    // The referenced object of an Object property, or null.
    TPersistent* GetObject(const TPersistent* Obj) const;
    bool SetObject(TPersistent* Obj, TPersistent* Value) const;

private:
    friend class TMetaClass;
    // Reads or writes through the declaring class's static meta-call into typed storage: no variant on the way.
    bool Raw(const TPersistent* Obj, QMetaObject::Call Call, void* Data) const;
    // Reads an ordinal, Float or Object value into Data: from its member when listed, else by the meta-call.
    bool Load(const TPersistent* Obj, void* Data) const;

    QMetaProperty FMeta;
    QString FName;
    const QMetaObject* FObjectMeta = nullptr;
    QMetaObject::Data::StaticMetacallFunction FCall = nullptr;
    TMemberAt FAt = nullptr;
    int FLocalIndex = -1;
    int FTypeId = 0;
    int FTypeSize = 0;
    int FIndex;
    TPropKind FKind;
    bool FStored;
    bool FWritable;
};

// The class reference: meta-object, factory and the cached property list of one class.
class TMetaClass {
public:
    using TFactory = TPersistent* (*)();
    // Members: the class's member table (see ZELVO_MEMBERS), or null.
    TMetaClass(const QMetaObject* Meta, TFactory Factory, const TMemberTable* Members = nullptr);
    TMetaClass(const TMetaClass&) = delete;
    TMetaClass& operator=(const TMetaClass&) = delete;

    const QMetaObject* Meta() const { return FMeta; }
    const QString& ClassName() const { return FClassName; }
    const std::vector<TPropInfo>& Props() const { return FProps; }
    // The property of that exact (case-sensitive) name, or null.
    const TPropInfo* FindProp(QStringView Name) const;
    // The same, with the name compared ignoring case (file element names are matched this way).
    const TPropInfo* FindPropIgnoreCase(QStringView Name) const;
    bool InheritsFrom(TClassRef Ancestor) const;
    bool InheritsFrom(const QMetaObject* Ancestor) const;
    bool CanCreate() const { return FFactory != nullptr; }
    // Runs the class's own default constructor; null for an abstract class.
    std::unique_ptr<TPersistent> Create() const;

private:
    const QMetaObject* FMeta;
    TFactory FFactory;
    QString FClassName;
    std::vector<TPropInfo> FProps;
};

// Root of every published class: a gadget with a virtual meta-object, a class reference and Assign.
class TPersistent {
    Q_GADGET
    static constexpr TPersistent* (*ZelvoNew)() = nullptr;

public:
    TPersistent() = default;
    virtual ~TPersistent() = default;
    // Published state is copied with Assign, never by the copy constructor.
    TPersistent(const TPersistent&) = delete;
    TPersistent& operator=(const TPersistent&) = delete;

    static TClassRef StaticClass();
    // The root of every class's member table chain: no members.
    static const TMemberTable* ZelvoMembers() { return nullptr; }
    virtual TClassRef ClassType() const { return StaticClass(); }
    virtual const QMetaObject* metaObject() const { return &staticMetaObject; }

    QString ClassName() const;
    bool InheritsFrom(TClassRef Ancestor) const { return ClassType()->InheritsFrom(Ancestor); }
    // A new object of this object's own class (the virtual Create).
    std::unique_ptr<TPersistent> NewInstance() const { return ClassType()->Create(); }

    // Copies Source into this object; this class copies nothing. Descendants override it.
    virtual void Assign(const TPersistent* Source);

protected:
    // Lets Assign fall back to the source's AssignTo when this class does not know Source.
    virtual void AssignTo(TPersistent* Dest) const;
};

// dynamic_cast with a null check, for code that walks base pointers.
template <class T> T* As(TPersistent* Obj) {
    return dynamic_cast<T*>(Obj);
}
template <class T> const T* As(const TPersistent* Obj) {
    return dynamic_cast<const T*>(Obj);
}

// The class registry. Registering a class twice is harmless; an unknown name yields null.
void RegisterClass(TClassRef Class);
void RegisterClasses(std::initializer_list<TClassRef> Classes);
TClassRef FindClass(QStringView Name);
std::unique_ptr<TPersistent> CreateObjectByName(QStringView Name);
// Every registered class, in order of registration.
std::vector<TClassRef> RegisteredClasses();

// Calls a Q_INVOKABLE method of Obj by name with object arguments (each parameter a pointer to a TPersistent
// descendant). Returns false when the class has no such method or the call failed; exceptions are the caller's.
bool CallPublished(TPersistent* Obj, const char* Method, std::initializer_list<TPersistent*> Args = {});
bool HasPublishedMethod(const TPersistent* Obj, const char* Method);
