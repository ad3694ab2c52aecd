#pragma once

#include "core/model/base_list.h"
#include "core/model/base_object.h"

#include <functional>
#include <memory>
#include <optional>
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

    // Neither compared nor persisted. A table a rebuild left (its copy, or the old table it set aside), taken for
    // one only when it holds every key and NOT NULL column of the table it names: that table (empty when the loader
    // could not tell), the rows counted in it, and how many of them its table lacks by the table's key (-1: not
    // counted). FRebuildOfEmpty: the table is missing or holds no row, so a script puts the rows back;
    // FRowsStay: why no script may, where one may not.
    bool FRebuildLeftover = false;
    QString FRebuildOf;
    // What the leftover's name tells of its table: the start of a digest of its whole name (NameDigest), or (older
    // names) only its hash.
    QString FRebuildDigest;
    std::optional<int> FRebuildNameHash;
    qint64 FRowCount = -1;
    qint64 FRowsLacking = -1;
    bool FRebuildOfThere = false;
    bool FRebuildOfEmpty = false;
    QString FRowsStay;
    // Rows its table lacks, or rows that could not be counted: never dropped.
    bool InterruptedRebuild() const { return FRebuildLeftover && FRowsLacking != 0; }
    bool RowsGoBack() const { return InterruptedRebuild() && FRebuildOfEmpty && FRowsStay.isEmpty(); }
    // What the load says of a kept leftover, under Name, and the header of that alert.
    QString RebuildLeftoverNote(const QString& Name) const;
    static QString RebuildLeftoverHeader() { return QStringLiteral("Interrupted synchronisation"); }
    // The hash an older leftover's name carries of the table Name; none where Name cannot be hashed.
    static std::optional<int> RebuildNameHashOf(const QString& Name);
    // The columns that tell one row of this table from another: its key's, else every column not computed.
    QStringList RowKeyColumns() const;
    // The condition, over a leftover named zelvo_l, that its row is not in this table (TableSql, named zelvo_t): by
    // this table's key, else by every column both have; Same(column) gives the server's NULL-safe equality of
    // zelvo_t's and zelvo_l's column.
    QString RowMissingCondition(const TBaseTable& Leftover, const QString& TableSql, const QString& True,
                                const std::function<QString(const QString&)>& Same) const;
    // Whether this table has every key and NOT NULL column of Of.
    bool HoldsColumnsOf(const TBaseTable& Of) const;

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
