#pragma once

// The user's object, data and result filter of the result trees and data views: each item tests one value of an
// object with an operator, and rows of items join with AND or OR. Filters are exported to files of their own.

#include "core/meta/base_collection.h"
#include "core/settings/settings_types.h"

#include <QRegularExpression>
#include <memory>
#include <mutex>

class QObject;

// What a filter is handed about one object.
struct TFilterCompareValues {
    QString ObjectType;
    QString Name;
    QString ObjectName;
    QString SchemaName;
    QString Data;
    int Result = 0;
    bool Active = false;
    bool ObjectTypeOnly = false;
};

// Copies the texts, Result and Active (not ObjectTypeOnly).
void AssignFilterCompareValues(const TFilterCompareValues& Source, TFilterCompareValues& Dest);

class TFilterItem : public TCollectionItem {
    Q_GADGET
    ZELVO_CLASS(TFilterItem)
    Q_PROPERTY(SettingsTypes::TFilterOperator FilterOperator MEMBER FilterOperator)
    Q_PROPERTY(SettingsTypes::TFilterObject FilterObject MEMBER FilterObject)
    Q_PROPERTY(QString Value MEMBER Value)
    Q_PROPERTY(bool IgnoreCase MEMBER IgnoreCase)
    Q_PROPERTY(bool IgnoreSpaces MEMBER IgnoreSpaces)
    Q_PROPERTY(bool ForceRegEx MEMBER ForceRegEx)
    Q_PROPERTY(SettingsTypes::TFilterRowAction RowAction MEMBER RowAction)
    Q_PROPERTY(QString ApplyTo MEMBER ApplyTo)
    Q_PROPERTY(bool SystemFilter MEMBER SystemFilter)
    Q_PROPERTY(QString ResultFilterItems MEMBER ResultFilterItems)
    Q_PROPERTY(bool RemoteFilter MEMBER RemoteFilter)

public:
    TFilterOperator FilterOperator = foInList;
    TFilterObject FilterObject = fioObjectType;
    QString Value;
    bool IgnoreCase = true;
    bool IgnoreSpaces = false;
    bool ForceRegEx = false;
    TFilterRowAction RowAction = fraNone;
    QString ApplyTo;
    bool SystemFilter = false;
    QString ResultFilterItems = QStringLiteral("0000");
    bool RemoteFilter = false;

    // Value, lower-cased when IgnoreCase, without blanks when IgnoreSpaces.
    QString TestValue() const;
    bool GetResultFilter(int Index) const;
    void SetResultFilter(int Index, bool Value);
    bool HasResultFilters() const;
    bool EvalItem(const QString& SearchValue) const;
    void Assign(const TPersistent* Source) override;

private:
    bool MatchRegEx(const QString& Subject) const;

    // The compiled pattern of the last Value and letter-case rule: made once per change and shared by the threads
    // that evaluate the item.
    mutable std::mutex FRegExLock;
    mutable std::shared_ptr<const QRegularExpression> FRegEx;
};

class TFilterList : public TBaseCollection {
    Q_GADGET
    ZELVO_CLASS(TFilterList)
    Q_PROPERTY(SettingsTypes::TFilterAction FilterAction MEMBER FilterAction)
    Q_PROPERTY(SettingsTypes::TSelectAction PreSelectAction MEMBER PreSelectAction)
    Q_PROPERTY(SettingsTypes::TSelectAction PostSelectAction MEMBER PostSelectAction)
    Q_PROPERTY(bool Persist MEMBER Persist)
    Q_PROPERTY(bool ForceRegEx MEMBER ForceRegEx)
    Q_PROPERTY(bool GlobalCaseSensitive MEMBER GlobalCaseSensitive)

public:
    explicit TFilterList(QObject* AOwner = nullptr) : TBaseCollection(TFilterItem::StaticClass()), FOwner(AOwner) {}

    TFilterItem* Add() { return static_cast<TFilterItem*>(TBaseCollection::Add()); }
    TFilterItem* GetItem(int Index) const { return Item<TFilterItem>(Index); }
    void Assign(const TPersistent* Source) override;
    void Reset();
    static void EmptySearchValues(TFilterCompareValues& Values);
    bool HasFilters() const { return Count() > 0; }
    bool HasDataFilter() const;
    bool HasObjectTypeFilter() const;
    bool Eval(const TFilterCompareValues& Values);
    // Throws EZelvoError for an empty file name or a file that cannot be written.
    bool ExportList(const QString& FileName, QObject* Owner = nullptr) const;
    // Appends the file's items to the list; throws for a missing or damaged file.
    bool ImportList(const QString& FileName, QObject* Owner = nullptr);

    // The text of the last regular expression that did not compile, with the reason; empty when all did.
    QString RegExError;
    QObject* Owner() const { return FOwner; }

    TFilterAction FilterAction = faInclude;
    TSelectAction PreSelectAction = saNone;
    TSelectAction PostSelectAction = saNone;
    bool Persist = false;
    bool ForceRegEx = false;
    bool GlobalCaseSensitive = false;

private:
    QObject* FOwner = nullptr;
};
