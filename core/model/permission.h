#pragma once

#include "core/model/base_list.h"
#include "core/model/base_object.h"
#include "core/model/generic_types.h"

#include <QVariant>

// A permission on an object (or one of its columns) granted to, or denied to, a user.
class TPermission : public TBasicObject {
    Q_GADGET
    ZELVO_CLASS(TPermission)
    Q_PROPERTY(QString User MEMBER User)
    Q_PROPERTY(int ProtectType MEMBER ProtectType)
    Q_PROPERTY(QString Column MEMBER Column)
    Q_PROPERTY(int ID MEMBER ID)
    ZELVO_MEMBERS(TPermission, TBasicObject, User, ProtectType, Column, ID)

public:
    TPermission() = default;

    // The grantee.
    QString User;
    // 204 grant with grant option, 205 grant, 206 deny.
    int ProtectType = 204;
    // The column the permission is limited to.
    QString Column;
    int ID = 0;
    int Action = 26;
    QString ActionName;

    QString DisplayName() const override { return Column; }
    QString NoCompareList() const override;

    // The statement word of Action, empty for an unknown code.
    virtual QString ActionAsString() const;
    QString ProtectTypeAsString() const;
    static int SortPermission(const TPersistent* Item1, const TPersistent* Item2);
};

// A named property attached to an object or one of its sub-objects.
class TExtendedProperty : public TBasicObject {
    Q_GADGET
    ZELVO_CLASS(TExtendedProperty)
    Q_PROPERTY(QString Parent MEMBER Parent)
    Q_PROPERTY(QString ParentType MEMBER ParentType)
    Q_PROPERTY(QString ParentOwner MEMBER ParentOwner)
    Q_PROPERTY(QString OwnerName MEMBER OwnerName)
    Q_PROPERTY(QString OwnerType MEMBER OwnerType)
    Q_PROPERTY(QString TypeDesc MEMBER TypeDesc)
    Q_PROPERTY(QString PropName MEMBER PropName)
    Q_PROPERTY(QVariant PropValue MEMBER PropValue)
    Q_PROPERTY(bool ForeignKey MEMBER ForeignKey)
    Q_PROPERTY(QString PropValueDT MEMBER PropValueDT)
    ZELVO_MEMBERS(TExtendedProperty, TBasicObject, Parent, ParentType, ParentOwner, OwnerName, OwnerType, TypeDesc,
                  PropName, ForeignKey, PropValueDT)

public:
    TExtendedProperty() = default;

    QString Parent;
    QString ParentType;
    QString ParentOwner;
    // The sub-object (column, index, ...) the property belongs to.
    QString OwnerName;
    QString OwnerType;
    QString TypeDesc;
    QString PropName;
    QVariant PropValue = QString();
    bool ForeignKey = false;
    // The value's data type.
    QString PropValueDT = QStringLiteral("nvarchar");

    QString DisplayName() const override { return PropName; }
    QString Get_SortValue() const override;
    int Get_ObjectScriptPosition() const override { return 98; }
    QString NoCompareList() const override;
    // An Oracle comment arrives as the description property, its texts without double quotes.
    QString TransStr(const QString& Value, const QString& APropName, const TPersistent* ObjClass,
                     TDataMapList* AFuncMapList) override;
    QVariant TransVariant(const QVariant& Value, const QString& APropName, const TPersistent* ObjClass,
                          TDataMapList* AFuncMapList) override;

    Q_INVOKABLE virtual void SetTableView(TPersistent*, TPersistent*) {}

    static int SortProperty(const TPersistent* Item1, const TPersistent* Item2);
};

// One dependency edge: the referencing object uses the referenced object.
class TDependency : public TBasicObject {
    Q_GADGET
    ZELVO_CLASS(TDependency)
    Q_PROPERTY(int ParentID MEMBER ParentID)
    Q_PROPERTY(int DependencyID MEMBER DependencyID)
    Q_PROPERTY(int ReferencingID MEMBER ReferencingID)
    Q_PROPERTY(QString ReferencingName MEMBER ReferencingName)
    Q_PROPERTY(int ReferencedID MEMBER ReferencedID)
    Q_PROPERTY(QString ReferencedName MEMBER ReferencedName)
    Q_PROPERTY(GenericTypes::TDepType DependType MEMBER DependType)
    Q_PROPERTY(bool Ignore MEMBER Ignore)
    ZELVO_MEMBERS(TDependency, TBasicObject, ParentID, DependencyID, ReferencingID, ReferencingName, ReferencedID,
                  ReferencedName, DependType, Ignore)

public:
    TDependency() = default;

    int ParentID = 0;
    int DependencyID = 0;
    int ReferencingID = 0;
    QString ReferencingName;
    int ReferencedID = 0;
    QString ReferencedName;
    TDepType DependType = dtStd;
    bool Ignore = false;
    TBaseObject* ReferencedObject = nullptr;
    TBaseObject* ReferencingObject = nullptr;

    QString RefedAsStr() const { return QString::number(ReferencedID); }
    QString RefingAsStr() const { return QString::number(ReferencingID); }
};

// By referencing id, then referenced id.
void SortDependencyIDList(TBaseList* AList);
// By referencing name, then referenced name, by UTF-16 code unit.
void SortDependencyNameList(TBaseList* AList);
