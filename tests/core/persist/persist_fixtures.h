/*
 * Declares small classes whose properties cover the kinds of value that saving, loading and
 * copying handle, along with some that fail on purpose. Qt's meta-object system exposes these
 * properties, so their order and STORED flags are part of the test data. TPxHolder owns lists,
 * collections and a child built from the item classes, and the target classes mirror a part of it
 * in another order. Fixtures call RegisterPersistFixtures in SetUp, before the tests build and
 * copy objects.
 */
#pragma once

// Small published classes for the persistence and copy tests.

#include <QList>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <stdexcept>

#include "core/base/errors.h"
#include "core/base/model_types.h"
#include "core/meta/base_collection.h"
#include "core/model/base_list.h"
#include "core/model/basic_object.h"

namespace PxFlags {
// Gives the namespace a meta-object of its own, which the enum and flag registrations below need
// outside a class.
Q_NAMESPACE
enum TPxOpt { poA = 1, poB = 2, poC = 4 };
Q_ENUM_NS(TPxOpt)
Q_DECLARE_FLAGS(TPxOpts, TPxOpt)
Q_FLAG_NS(TPxOpts)
} // namespace PxFlags

// Keep the order of the properties: the copy tests pair them by position, and Name, Size and Flag
// are compared with the order in TPxTargetItem. A MEMBER property is read and written straight
// through its field.
class TPxItem : public TBasicObject {
    Q_GADGET
    ZELVO_CLASS(TPxItem)
    Q_PROPERTY(QString Name MEMBER Name)
    Q_PROPERTY(int Size MEMBER Size)
    Q_PROPERTY(bool Flag MEMBER Flag)
    Q_PROPERTY(ModelTypes::TObjectType Kind MEMBER Kind)
    Q_PROPERTY(PxFlags::TPxOpts Opts MEMBER Opts)
    Q_PROPERTY(double Modified MEMBER Modified)
    Q_PROPERTY(qint64 Big MEMBER Big)
    Q_PROPERTY(QString Password MEMBER Password)
    Q_PROPERTY(QStringList Lines MEMBER Lines)
    Q_PROPERTY(QVariant Extra MEMBER Extra)
    Q_PROPERTY(QString Note MEMBER Note STORED false)
    Q_PROPERTY(QString Preset MEMBER Preset)

public:
    QString Name;
    int Size = 0;
    bool Flag = false;
    TObjectType Kind = otTable;
    PxFlags::TPxOpts Opts;
    double Modified = 0;
    qint64 Big = 0;
    QString Password;
    QStringList Lines;
    QVariant Extra;
    QString Note;
    // A default that is not empty lets a test tell a stored empty string from a property that was
    // never read.
    QString Preset = QStringLiteral("preset");

    // Plain fields rather than properties, so only a call to the methods below fills them. Neither
    // pointer is owned.
    TPersistent* View = nullptr;
    const TPersistent* Original = nullptr;
    int ViewCalls = 0;
    bool Fixed = false;
    // Q_INVOKABLE lets it be called by name through the meta-object. The counter shows a repeated
    // call, which the pointers alone would hide.
    Q_INVOKABLE void SetTableView(TPersistent* AView, TPersistent* AOriginal) {
        View = AView;
        Original = AOriginal;
        ++ViewCalls;
    }
    // The name picks the outcome; the throw comes first, so Fixed stays false for an item that
    // fails.
    Q_INVOKABLE void FixUpSnapshot() {
        if (Name == QLatin1String("fails to fix up")) throw EZelvoError(QStringLiteral("cannot fix up"));
        Fixed = true;
    }
};

// Being a TPxItem, it can sit in the same list, where a copy must keep its real class or lose
// Extra2.
class TPxSubItem : public TPxItem {
    Q_GADGET
    ZELVO_CLASS(TPxSubItem)
    Q_PROPERTY(QString Extra2 MEMBER Extra2)

public:
    QString Extra2;
};

// An item whose verdict "refused" cannot be written (the item is left out) and whose verdict "broken" breaks the
// whole read, as running out of memory does.
class TPxRefusing : public TPxItem {
    Q_GADGET
    ZELVO_CLASS(TPxRefusing)
    Q_PROPERTY(QString Verdict READ GetVerdict WRITE SetVerdict)

public:
    // Public, so a test can assign "refused" directly, past the setter; saving then works and only
    // reading back fails.
    QString Verdict;
    QString GetVerdict() const { return Verdict; }
    // Both throws come before the assignment, so a rejected value leaves the earlier one in place.
    // The two exception types separate a fault in one item from one that ends the whole read.
    void SetVerdict(const QString& Value) {
        if (Value == QLatin1String("refused")) throw EZelvoError(QStringLiteral("the verdict is refused"));
        if (Value == QLatin1String("broken")) throw std::runtime_error("the verdict broke the read");
        Verdict = Value;
    }
};

// Reading its property fails, as a save that breaks off half-way does.
class TPxThrows : public TBasicObject {
    Q_GADGET
    ZELVO_CLASS(TPxThrows)
    Q_PROPERTY(QString Boom READ ReadBoom)

public:
    // Throws on every read, and the property has no WRITE.
    QString ReadBoom() const { throw EZelvoError(QStringLiteral("cannot be read")); }
};

class TPxCollItem : public TCollectionItem {
    Q_GADGET
    ZELVO_CLASS(TPxCollItem)
    Q_PROPERTY(QString Caption MEMBER Caption)
    Q_PROPERTY(int Order MEMBER Order)

public:
    QString Caption;
    int Order = 0;
};

class TPxCollection : public TBaseCollection {
    Q_GADGET
    ZELVO_CLASS(TPxCollection)
    Q_PROPERTY(QString Title MEMBER Title)

public:
    // The class handed to the base is the one Add is expected to create; MakeSampleHolder casts
    // the result to TPxCollItem with static_cast, which checks nothing at run time.
    TPxCollection() : TBaseCollection(TPxCollItem::StaticClass()) {}
    QString Title;
    // A count rather than a flag, so that a second Loaded call is visible.
    int LoadedCalls = 0;
    void Loaded() override { ++LoadedCalls; }
};

// Adds no property, unlike TPxCollection with its Title, and so covers a collection that brings
// only items.
class TPxBareCollection : public TBaseCollection {
    Q_GADGET
    ZELVO_CLASS(TPxBareCollection)

public:
    TPxBareCollection() : TBaseCollection(TPxCollItem::StaticClass()) {}
};

// Items, Coll, Bare and Empty have no WRITE, so a reader must fill the existing objects in place.
// Child and Lazy can be null and are set through their setters.
class TPxHolder : public TBasicObject {
    Q_GADGET
    ZELVO_CLASS(TPxHolder)
    Q_PROPERTY(QString HolderName MEMBER HolderName)
    Q_PROPERTY(TBaseList* Items READ GetItems)
    Q_PROPERTY(TPxCollection* Coll READ GetColl)
    Q_PROPERTY(TPxBareCollection* Bare READ GetBare)
    Q_PROPERTY(TPxItem* Child READ GetChild WRITE SetChild)
    Q_PROPERTY(QList<qint32> Ids MEMBER Ids)
    Q_PROPERTY(TBaseList* Empty READ GetEmpty)
    Q_PROPERTY(TBaseList* Lazy READ GetLazy WRITE SetLazy)

public:
    TPxHolder();
    QString HolderName;
    QList<qint32> Ids;
    TBaseList* GetItems() const { return FItems.get(); }
    TPxCollection* GetColl() const { return FColl.get(); }
    TPxBareCollection* GetBare() const { return FBare.get(); }
    TPxItem* GetChild() const { return FChild.get(); }
    // Takes ownership and deletes the previous child, so Value must be a heap object that nothing
    // else owns. Null clears the child.
    void SetChild(TPxItem* Value) { FChild.reset(Value); }
    TBaseList* GetEmpty() const { return FEmpty.get(); }
    TBaseList* GetLazy() const { return FLazy.get(); }
    void SetLazy(TBaseList* Value) { FLazy.reset(Value); }

    std::unique_ptr<TBaseList> FItems;
    std::unique_ptr<TPxCollection> FColl;
    std::unique_ptr<TPxBareCollection> FBare;
    std::unique_ptr<TPxItem> FChild;
    std::unique_ptr<TBaseList> FEmpty;
    std::unique_ptr<TBaseList> FLazy;
};

// The "other server kind" of the conversion tests: its table refuses a name "refuse", and it keeps text it lacks.
class TPxTargetItem : public TBasicObject {
    // Size stands before Name, the reverse of TPxItem, so a copy by position matches only Flag
    // among the three.
    Q_GADGET
    ZELVO_CLASS(TPxTargetItem)
    Q_PROPERTY(int Size MEMBER Size)
    Q_PROPERTY(QString Name MEMBER Name)
    Q_PROPERTY(bool Flag MEMBER Flag)

public:
    QString Name;
    int Size = 0;
    bool Flag = false;
    // Collects entries such as "Password=pw" for text properties this class lacks.
    QStringList Unknown;
    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* AFuncMapList) override;
    int TransInt(int Value, const QString& PropName, const TPersistent* ObjClass, TDataMapList* AFuncMapList) override;
    void TransUnkStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass) override;
};

// Items comes before HolderName, the other way round from TPxHolder, and its list is made for
// TPxTargetItem.
class TPxTargetHolder : public TBasicObject {
    Q_GADGET
    ZELVO_CLASS(TPxTargetHolder)
    Q_PROPERTY(TBaseList* Items READ GetItems)
    Q_PROPERTY(QString HolderName MEMBER HolderName)

public:
    TPxTargetHolder();
    QString HolderName;
    TBaseList* GetItems() const { return FItems.get(); }
    std::unique_ptr<TBaseList> FItems;
};

void RegisterPersistFixtures();
// A holder with two items (one of a subclass), a collection of two, a child object and raw values.
std::unique_ptr<TPxHolder> MakeSampleHolder();

// A whole file's bytes (empty when it cannot be read), and a file written with exactly these bytes.
QByteArray ReadAll(const QString& Path);
// Replaces existing content; a failure is recorded as a fatal test failure, not returned.
void WriteAll(const QString& Path, const QByteArray& Bytes);
