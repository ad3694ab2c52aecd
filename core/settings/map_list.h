/*
 * Declares a name pair with its state for each side, and the list that holds such pairs and looks
 * names up in both directions. The list hands its item class to the base collection in the
 * constructor, and the casts in Add and GetItem rely on that. The owner is only stored and handed
 * back.
 */
#pragma once

// Pairs of source and target names (schemas or owners, tables, fields), so that objects whose owner or name
// differs between the two sides still match.

#include "core/meta/base_collection.h"
#include "core/settings/settings_types.h"

class QObject;

// The names go through setters, while flags, ids and base types are plain fields that callers may
// set on their own, so a flag can differ from what the name alone would give.
class TMapItem : public TCollectionItem {
    Q_GADGET
    ZELVO_CLASS(TMapItem)
    Q_PROPERTY(QString SourceName READ ReadSourceName WRITE WriteSourceName)
    Q_PROPERTY(bool SourceIsNew MEMBER SourceIsNew)
    Q_PROPERTY(QString TargetName READ ReadTargetName WRITE WriteTargetName)
    Q_PROPERTY(bool TargetIsNew MEMBER TargetIsNew)
    Q_PROPERTY(SettingsTypes::TMapType ObjectType MEMBER ObjectType)
    Q_PROPERTY(int SourceBaseType MEMBER SourceBaseType)
    Q_PROPERTY(int TargetBaseType MEMBER TargetBaseType)
    Q_PROPERTY(bool IsDefaultItem MEMBER IsDefaultItem)
    Q_PROPERTY(QString Orignal MEMBER Orignal)

public:
    TMapItem() {
        WriteSourceName(QString());
        WriteTargetName(QString());
    }

    QString ReadSourceName() const { return FSourceName; }
    // An empty name marks the side new and its id -1.
    void WriteSourceName(const QString& Value);
    QString ReadTargetName() const { return FTargetName; }
    void WriteTargetName(const QString& Value);
    void Assign(const TPersistent* Source) override;

    bool SourceIsNew = true;
    bool TargetIsNew = true;
    TMapType ObjectType = mtSchema;
    int SourceBaseType = 0;
    int TargetBaseType = 0;
    bool IsDefaultItem = false;
    // TMapList::IsDefault reads this from the first item alone, as a source name, a comma and a
    // target name; empty skips that test.
    QString Orignal;
    // A failed side is left out of SchemaMapList, and RemoveUnmapped drops its pair unless
    // AllowSingle is set.
    bool SourceFailed = false;
    bool TargetFailed = false;
    int SourceID = -1;
    int TargetID = -1;

private:
    QString FSourceName;
    QString FTargetName;
};

class TMapList : public TBaseCollection {
    Q_GADGET
    ZELVO_CLASS(TMapList)
    Q_PROPERTY(bool Active READ ReadActive WRITE WriteActive)
    Q_PROPERTY(bool ApplyAsFilter MEMBER ApplyAsFilter)

public:
    explicit TMapList(QObject* AOwner = nullptr) : TBaseCollection(TMapItem::StaticClass()), FOwner(AOwner) {}

    TMapItem* Add() { return static_cast<TMapItem*>(TBaseCollection::Add()); }
    TMapItem* GetItem(int Index) const { return Item<TMapItem>(Index); }
    bool ReadActive() const { return FActive; }
    // Switching the list off empties it.
    void WriteActive(bool Value);
    void Assign(const TPersistent* Source) override;

    QString MappedTargetValue(const QString& Value, bool IgnoreCase) const;
    QString MappedValue(const QString& Value, bool IgnoreCase) const;
    QString SchemaMapList(TMapSide Side) const;
    bool IsDefault(const QString& Value, bool AsTgt) const;
    void RemoveUnmapped();
    void SortList(TMapSortStyle Style, bool Ascending);
    void SwapMap();
    void Validate();
    QObject* Owner() const { return FOwner; }

    bool ApplyAsFilter = false;
    TMapStyle MapStyle = msSchemaFilter;
    // Lets the existing side of a half-new pair count in SchemaMapList, and makes RemoveUnmapped
    // do nothing.
    bool AllowSingle = true;

private:
    bool FActive = false;
    QObject* FOwner = nullptr;
};
