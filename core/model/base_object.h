#pragma once

#include "core/base/model_types.h"
#include "core/model/basic_object.h"
#include "core/model/mapper_hooks.h"

#include <functional>

class TBaseObject;

// Lets a caller substitute the owner while it is read: the handler may rewrite AOwner in place.
using TOwnerEvent = std::function<void(TBaseObject* Sender, QString& AOwner, bool IsTgt)>;

// A named object that a database catalog lists.
class TBaseObject : public TBasicObject {
    Q_GADGET
    ZELVO_CLASS(TBaseObject)
    Q_PROPERTY(int ID MEMBER ID)
    Q_PROPERTY(QString Name READ ReadName WRITE WriteName)
    Q_PROPERTY(QString Owner READ ReadOwner WRITE WriteOwner)
    Q_PROPERTY(ModelTypes::TObjectType ObjectType MEMBER ObjectType)
    Q_PROPERTY(bool SystemObject MEMBER SystemObject)
    Q_PROPERTY(QString Principal MEMBER Principal)
    Q_PROPERTY(double Modified MEMBER Modified)
    ZELVO_MEMBERS(TBaseObject, TBasicObject, ID, ObjectType, SystemObject, Principal, Modified)

public:
    TBaseObject() = default;
    ~TBaseObject() override;

    int ID = 0;
    TObjectType ObjectType = otTable;
    bool SystemObject = false;
    // Names follow Oracle rules: sort names and owner clean-up strip double quotes.
    bool UseOraName = false;
    // The object belongs to the target side of a compare; handed to OnWantOwner.
    bool IsTgt = false;
    QString Principal;
    // Days since 1899-12-30, time of day as the fraction.
    double Modified = 0;
    // Set and cleared by its installer (the compare while it matches with an owner map).
    TOwnerEvent OnWantOwner;

    virtual QString ReadName() const { return FName; }
    virtual void WriteName(const QString& Value) { FName = Value; }
    // The owner through OnWantOwner, which may rewrite the stored field; a failing hook is ignored.
    virtual QString ReadOwner() const;
    void WriteOwner(const QString& Value) { FOwner = Value; }
    // The stored owner field, without the hook.
    QString SortOWner() const { return FOwner; }
    QString SortName() const;
    // The dialect converter of this object, made on first use and freed with the object.
    TMapParser* MapParser();
    bool HasMapParser() const { return bool(FMapParser); }

    QString DisplayName() const override;
    virtual QString RawDisplayName() const;
    virtual int OraID() const;
    virtual QString OraName() const;
    QString OraQuotedName() const;
    virtual QString CleanOwner() const;
    // Class name of the script writer for this object, resolved through the class registry.
    virtual QString ScriptClass() const { return QStringLiteral("TBaseScript"); }
    QString IDAsStr() const { return QString::number(ID); }

    QString Get_SortValue() const override;
    QString NoCompareList() const override;
    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* AFuncMapList) override;

    // Ten characters from the digits and colon, the at sign and capitals, and the small letters.
    static QString GenPassword();

protected:
    QString FName;
    mutable QString FOwner;

private:
    TMapParserPtr FMapParser;
};

// Bob Jenkins' lookup3 hashlittle over Data with the given initial value and starting-state length term.
quint32 HashLittle(const quint8* Data, size_t Length, quint32 InitVal, quint32 LengthTerm);
