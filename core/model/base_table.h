#pragma once

#include "core/model/base_list.h"
#include "core/model/base_object.h"

#include <memory>
#include <vector>

class TBaseSchema;
class TColumn;
class TExtendedProperty;
class TIndex;

using TExtPropArray = std::vector<TExtendedProperty*>;

// An object with columns and indexes: the base of tables.
class TBaseColumnObject : public TBaseObject {
    Q_GADGET
    ZELVO_CLASS(TBaseColumnObject)
    Q_PROPERTY(TBaseList* Columns READ Columns)
    Q_PROPERTY(TBaseList* Indexes READ Indexes)

public:
    TBaseColumnObject();
    ~TBaseColumnObject() override;

    bool MustRecreate = false;
    bool DefaultsOnly = false;
    bool HasColDiff = false;
    QString DefaultFileGroup;

    TBaseList* Columns() const { return FColumns.get(); }
    TBaseList* Indexes() const { return FIndexes.get(); }
    // Empty when it names the default file group.
    QString GetFileGroup() const;
    void SetFileGroup(const QString& Value) { FFileGroup = Value; }

protected:
    QString FFileGroup;

private:
    std::unique_ptr<TBaseList> FColumns;
    std::unique_ptr<TBaseList> FIndexes;
};

// A table with everything that hangs off it.
class TBaseTable : public TBaseColumnObject {
    Q_GADGET
    ZELVO_CLASS(TBaseTable)

public:
    TBaseTable();
    ~TBaseTable() override;

    TBaseSchema* ParentSchema = nullptr;
    bool IsSchemaReCreate = false;

    TBaseList* Constraints() const { return FConstraints.get(); }
    TBaseList* CheckConstraints() const { return FCheckConstraints.get(); }
    TBaseList* ForeignKeys() const { return FForeignKeys.get(); }
    TBaseList* Properties() const { return FProperties.get(); }
    TBaseList* Permissions() const { return FPermissions.get(); }
    TBaseList* FullTextIndexes() const { return FFullTextIndexes.get(); }
    TBaseList* Triggers() const { return FTriggers.get(); }
    // The combined lists, rebuilt on every read: the columns; the key constraints then the indexes; all
    // constraints then the check constraints. They do not own their items.
    TBaseList* ColList() { return ReadColList(); }
    TBaseList* IndexList() { return ReadIndexList(); }
    TBaseList* CombinedConstraints() { return ReadCombinedConstraints(); }
    virtual TBaseList* ReadColList();
    virtual TBaseList* ReadIndexList();
    TBaseList* ReadCombinedConstraints();

    QString GetTextFileGroup() const;
    void SetTextFileGroup(const QString& Value) { FTextFileGroup = Value; }
    bool IsSchemaMapped() const { return FIsSchemaMapped; }
    void WriteIsSchemaMapped(bool Value) { FIsSchemaMapped = Value; }

    // The first extended property of the sub-object SubPropName (exact), or null.
    virtual TExtendedProperty* GetExtendedProperty(const QString& SubPropName) const;
    virtual TExtPropArray GetExtendedPropertyList(const QString& SubPropName) const;
    TColumn* GetAColumn(const QString& AColName, bool IgnoreCase) const;
    // The first index with a column of AColumn's name, ignoring A to Z case.
    TIndex* GetIndexFromColumn(const TColumn* AColumn) const;
    TBasicObject* GetFTI() const;
    TIndex* PK() const;
    virtual bool HasPK() const;
    void ClearForeignKeys();

    int Get_ObjectScriptPosition() const override { return 20; }

    // Neither compared nor persisted. A table a rebuild left (its copy, or the old table it set aside): the table
    // it was made for (empty when the loader could not tell), and the rows the loader counted in both (-1: not
    // counted, or no such table).
    bool FRebuildLeftover = false;
    QString FRebuildOf;
    qint64 FRowCount = -1;
    qint64 FRebuildOfRows = -1;
    // Rows only here, or rows that could not be counted: the rebuild was cut before its table had them again.
    bool InterruptedRebuild() const { return FRebuildLeftover && FRowCount != 0 && FRebuildOfRows <= 0; }

    // The link-up hook of copies, conversions and file reads; tables need none.
    Q_INVOKABLE virtual void SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject);

protected:
    // The combined lists, for descendants that change their item classes.
    TBaseList* ColListField() const { return FColList.get(); }
    TBaseList* IndexListField() const { return FIndexList.get(); }

    QString FTextFileGroup;

private:
    std::unique_ptr<TBaseList> FConstraints;
    std::unique_ptr<TBaseList> FCheckConstraints;
    std::unique_ptr<TBaseList> FCombinedConstraints;
    std::unique_ptr<TBaseList> FForeignKeys;
    std::unique_ptr<TBaseList> FProperties;
    std::unique_ptr<TBaseList> FPermissions;
    std::unique_ptr<TBaseList> FFullTextIndexes;
    std::unique_ptr<TBaseList> FColList;
    std::unique_ptr<TBaseList> FTriggers;
    std::unique_ptr<TBaseList> FIndexList;
    bool FIsSchemaMapped = false;
};

class TFullTextColumn;

class TFullTextIndex : public TBasicObject {
    Q_GADGET
    ZELVO_CLASS(TFullTextIndex)
    Q_PROPERTY(QString Catalog MEMBER Catalog)
    Q_PROPERTY(TBaseList* FullTextColumns READ FullTextColumns)
    ZELVO_MEMBERS(TFullTextIndex, TBasicObject, Catalog)

public:
    TFullTextIndex();
    ~TFullTextIndex() override;

    QString Catalog;
    TBaseList* FullTextColumns() const { return FFullTextColumns.get(); }

    QString DisplayName() const override { return Catalog; }

private:
    std::unique_ptr<TBaseList> FFullTextColumns;
};

class TFullTextColumn : public TBasicObject {
    Q_GADGET
    ZELVO_CLASS(TFullTextColumn)
    Q_PROPERTY(QString ColName MEMBER ColName)
    Q_PROPERTY(QString Catalog MEMBER Catalog)
    ZELVO_MEMBERS(TFullTextColumn, TBasicObject, ColName, Catalog)

public:
    TFullTextColumn() = default;

    QString ColName;
    QString Catalog;
    TFullTextIndex* FullTextIndex = nullptr;

    QString DisplayName() const override { return ColName; }
    QString Get_SortValue() const override { return ColName; }
    QString NoCompareList() const override;

    // The comparer a schema sorts full-text columns by: the one of the class of the first column.
    virtual TBaseList::TCompare SortFTColumnFunc() const { return &SortFTColumn; }
    static int SortFTColumn(const TPersistent*, const TPersistent*) { return 0; }
    static int SortFullText(const TPersistent*, const TPersistent*) { return 0; }
};
