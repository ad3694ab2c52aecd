#pragma once

#include "core/meta/published.h"

#include <QString>
#include <QVariant>

class TDataMapList;

// Root of every schema model object. It publishes nothing itself; its state steers compares and conversions.
class TBasicObject : public TPersistent {
    Q_GADGET
    ZELVO_CLASS(TBasicObject)

public:
    TBasicObject() = default;

    bool Hidden = false;
    // Set on a schema converted to another server kind or level, and on every object created while it is copied.
    bool InCompatMode = false;
    // Set by a receiving object's translation hook: the copy drops the object.
    bool AbortCopy = false;
    bool IsComparing = false;
    // Set when FixUpIdentifier shortened one of this object's names.
    bool NameFixed = false;

private:
    // Beside the other flags, to keep every model object a word smaller.
    bool FActive = true;

public:
    // Replaces a file group or tablespace value when compared against Oracle.
    QString MappedTablespace;
    // The data map list of the most recent TransStr call; not owned.
    TDataMapList* FuncMapList = nullptr;

    virtual bool ReadActive() const { return FActive; }
    void WriteActive(bool Value) { FActive = Value; }

    // Copies every stored integer, enumeration, floating-point, text and 64-bit property of Source; child lists,
    // sets, object references and variants stay as they are. A Source that is no TBasicObject changes nothing.
    void Assign(const TPersistent* Source) override;

    virtual QString Get_SortValue() const { return QString(); }
    // The published properties a property compare skips, each written as " Name,".
    virtual QString NoCompareList() const;
    // Ranks the object's kind in generated scripts (drops take its negation).
    virtual int Get_ObjectScriptPosition() const { return 0; }
    virtual QString DisplayName() const;

    // Translation hooks of a copy into another server kind's class: the value of property PropName of ObjClass
    // as this object stores it.
    virtual QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                             TDataMapList* AFuncMapList);
    virtual int TransInt(int Value, const QString& PropName, const TPersistent* ObjClass, TDataMapList* AFuncMapList);
    // A source text property this class does not publish.
    virtual void TransUnkStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass);
    virtual QVariant TransVariant(const QVariant& Value, const QString& PropName, const TPersistent* ObjClass,
                                  TDataMapList* AFuncMapList);
    // The key under which a list files AObject on AddItem; empty files it without a key.
    virtual QString GetDictName(const TBasicObject* AObject) const;

    // Shortens a name to 30 characters (whatever MaxLen holds) and then sets NameFixed.
    QString FixUpIdentifier(const QString& AName, int MaxLen);
};
