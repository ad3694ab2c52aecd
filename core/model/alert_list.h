#pragma once

#include "core/base/model_types.h"
#include "core/meta/collection.h"

// One alert of a load, compare or script run.
class TAlertListItem : public TCollectionItem {
    Q_GADGET
    ZELVO_CLASS(TAlertListItem)
    Q_PROPERTY(QString Header MEMBER Header)
    Q_PROPERTY(QString Msg MEMBER Msg)
    Q_PROPERTY(int ObjectType MEMBER ObjectType)
    Q_PROPERTY(QString ObjectName MEMBER ObjectName)
    Q_PROPERTY(ModelTypes::TErrorState AlertType MEMBER AlertType)
    Q_PROPERTY(bool IsDrop MEMBER IsDrop)
    ZELVO_MEMBERS(TAlertListItem, TCollectionItem, Header, Msg, ObjectType, ObjectName, AlertType, IsDrop)

public:
    TAlertListItem() = default;

    QString Header;
    // Alerts are unique by their message.
    QString Msg;
    // The TObjectType ordinal of the object concerned, -1 for none.
    int ObjectType = -1;
    QString ObjectName;
    TErrorState AlertType = esIgnore;
    bool IsDrop = false;

    // From another alert; other sources are ignored.
    void Assign(const TPersistent* Source) override;
};

// The alerts attached to a load, compare or script result.
class TAlertList : public TCollection {
    Q_GADGET
    ZELVO_CLASS(TAlertList)

public:
    explicit TAlertList(TPersistent* AOwner = nullptr);

    TPersistent* Owner() const { return FOwner; }
    TAlertListItem* Add() { return static_cast<TAlertListItem*>(TCollection::Add()); }
    TAlertListItem* AlertItem(int Index) const { return static_cast<TAlertListItem*>(Items(Index)); }

    // Appends the alert unless one with the message Detail exists; never raises.
    void AddAlert(TErrorState Level, const QString& Header, const QString& Detail, int ObjectType = -1,
                  const QString& ObjectName = QString(), bool Drop = false) noexcept;
    bool AlertMsgExists(const QString& Value) const;
    bool ErrorStateExists(TErrorStates ErrorState) const;
    // Appends copies of Value's alerts in their order.
    void AddList(const TAlertList* Value);
    // Appends copies of Value's alerts from its last to its first.
    void InsertList(const TAlertList* Value);

private:
    TPersistent* FOwner;
};
