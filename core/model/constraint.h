/*
 * Models the key columns of a table's indexes, constraints and foreign keys on one shared base.
 * TConstraintObject owns the column list and formats it, and its virtual methods let callers ask
 * for a compare name, primary key or active state without knowing the concrete class. The derived
 * classes add their own settings and a SetTableView that ties them to a table. Those table links
 * are raw pointers that are not deleted here, so the tables must outlive their use.
 */
#pragma once

#include "core/model/base_list.h"
#include "core/model/base_object.h"
#include "core/model/column.h"
#include "core/model/generic_types.h"

#include <memory>

// A forward declaration is enough, because only pointers to tables are held here.
class TBaseTable;

// One column of an index, constraint or key.
class TConstraintCol : public TBaseColumn {
    Q_GADGET
    ZELVO_CLASS(TConstraintCol)
    Q_PROPERTY(GenericTypes::TSortDirection SortDir MEMBER SortDir)
    ZELVO_MEMBERS(TConstraintCol, TBaseColumn, SortDir)

public:
    TConstraintCol() = default;

    // DisplayColumns writes DESC for sdDesc and nothing for ascending order.
    TSortDirection SortDir = sdAsc;
    // The expression of a function-based key column.
    QString Expression;

    // Treats only the ColName property specially, and only when ObjClass belongs to an Oracle
    // model; other results of the base call are returned unchanged.
    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* AFuncMapList) override;
};

// The base of indexes, constraints and foreign keys: a list of key columns.
class TConstraintObject : public TBasicObject {
    Q_GADGET
    ZELVO_CLASS(TConstraintObject)
    Q_PROPERTY(TBaseList* Columns READ Columns)

public:
    TConstraintObject();
    ~TConstraintObject() override;

    // DisplayColumns puts this pair around each plain name and doubles RightBracket inside it, so
    // change both together for another quoting style. With an empty RightBracket, names get the
    // left one only and nothing is doubled.
    QString LeftBracket = QStringLiteral("[");
    QString RightBracket = QStringLiteral("]");

    // The list stays owned by this object, so the pointer must not be deleted or kept beyond the
    // object's life.
    TBaseList* Columns() const { return FColumns.get(); }
    // Non-virtual entry to GetCompareName, so a call through the base class gives the name of the
    // concrete class.
    QString CompareName() const { return GetCompareName(); }

    // The key columns as text ("[a], [b] DESC"); AList defaults to the object's own columns.
    virtual QString DisplayColumns(const TBaseList* AList, bool UseBrackets, bool IgnoreSort) const;
    virtual bool IsPK() const { return false; }
    virtual bool IsIdxUnique() const { return false; }
    virtual QString GetCompareName() const { return QString(); }
    // True unless a subclass overrides it; TIndex derives it from its Disabled flag.
    virtual bool IsActive() const { return true; }

private:
    // Created in the constructor and not replaced afterwards, so Columns() can be used without a
    // null test.
    std::unique_ptr<TBaseList> FColumns;
};

// A unique, check or primary key constraint.
class TConstraint : public TConstraintObject {
    Q_GADGET
    ZELVO_CLASS(TConstraint)
    Q_PROPERTY(QString ConstraintName MEMBER ConstraintName)
    Q_PROPERTY(GenericTypes::TConstraintType ConstraintType MEMBER ConstraintType)
    Q_PROPERTY(bool IsClustered MEMBER IsClustered)
    Q_PROPERTY(QString CheckClause MEMBER CheckClause)
    Q_PROPERTY(bool Disabled MEMBER Disabled)
    ZELVO_MEMBERS(TConstraint, TConstraintObject, ConstraintName, ConstraintType, IsClustered, CheckClause, Disabled)

public:
    TConstraint() = default;

    QString ConstraintName;
    // With this default a new constraint answers false to IsPK until its type is set to ctPrimary.
    TConstraintType ConstraintType = ctUnique;
    bool IsClustered = false;
    QString CheckClause;
    bool Disabled = false;

    // The members from here to DefaultFileGroup have no Q_PROPERTY, so Qt's property system does
    // not list them.
    int FillFactor = 0;
    bool NotTrusted = false;
    bool NotReplicated = false;
    int ForceTrusted = 0;
    bool NoRecompute = false;
    bool AllowRowLocks = true;
    bool AllowPageLocks = true;
    bool PadIndex = false;
    QString PartitionCol;
    int ID = 0;
    bool SystemGeneratedName = false;
    bool IgnoreDupKey = false;
    TBaseObject* InTable = nullptr;
    // Must be set before GetConstraintGroup can hide the default group; while it is empty, the
    // stored group is returned as it stands.
    QString DefaultFileGroup;

    // Empty when it names the default file group.
    QString GetConstraintGroup() const;
    // Stores the raw value. The default is compared on each read, so a later change of
    // DefaultFileGroup takes effect.
    void SetConstraintGroup(const QString& Value) { FConstraintGroup = Value; }

    QString DisplayName() const override { return ConstraintName; }
    int Get_ObjectScriptPosition() const override { return 34; }
    QString NoCompareList() const override;
    QString GetCompareName() const override { return ConstraintName; }
    bool IsPK() const override { return ConstraintType == ctPrimary; }

    // TConstraintObject does not declare this method, so code holding only a base pointer needs a
    // cast or a call by name through the meta-object, which Q_INVOKABLE allows.
    Q_INVOKABLE virtual void SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject);

    // By type, then name.
    static int SortConstraint(const TPersistent* Item1, const TPersistent* Item2);
    static int SortConstraintName(const TPersistent* Item1, const TPersistent* Item2);

protected:
    QString FConstraintGroup;
};

// An index on a table, with its name behind a virtual setter and its file group filtered in the
// same way as a constraint's.
class TIndex : public TConstraintObject {
    Q_GADGET
    ZELVO_CLASS(TIndex)
    Q_PROPERTY(QString IndexName READ IndexName WRITE WriteIndexName)
    Q_PROPERTY(GenericTypes::TIndexType IndexType MEMBER IndexType)
    Q_PROPERTY(bool IsUnique MEMBER IsUnique)
    Q_PROPERTY(int ID MEMBER ID)
    ZELVO_MEMBERS(TIndex, TConstraintObject, IndexType, IsUnique, ID)

public:
    TIndex() = default;

    // A new index counts as a primary key until this is changed, so set the type explicitly for
    // any other kind.
    TIndexType IndexType = itPrimary;
    bool IsUnique = false;
    int ID = 0;

    bool IsClustered = false;
    int FillFactor = 0;
    bool PadIndex = false;
    bool NoRecompute = false;
    bool IgnoreDupKey = false;
    bool Statistic = false;
    bool Disabled = false;
    int IndexID = 0;
    // Declared as TBaseObject, but SetTableView stores only a TBaseTable here.
    TBaseObject* InTableView = nullptr;
    // A primary key named "PK_%%%%" takes its table's name when linked.
    bool NeedsNameFixup = false;
    QString DefaultFileGroup;

    const QString& IndexName() const { return FIndexName; }
    virtual void WriteIndexName(const QString& Value) { FIndexName = Value; }
    // Empty when it names the default file group.
    QString GetIndexGroup() const;
    void SetIndexGroup(const QString& Value) { FIndexGroup = Value; }
    // The key column names joined by ",".
    QString ColsAsText() const;

    QString DisplayName() const override { return FIndexName; }
    int Get_ObjectScriptPosition() const override { return 36; }
    QString NoCompareList() const override;
    QString GetCompareName() const override { return FIndexName; }
    bool IsPK() const override { return IndexType == itPrimary; }
    // Reports the flag alone and does not look at IndexType: a new index answers true to IsPK and
    // false here.
    bool IsIdxUnique() const override { return IsUnique; }
    bool IsActive() const override { return !Disabled; }

    Q_INVOKABLE virtual void SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject);

    // Primary first, then clustered, unique, and by name.
    static int SortIndex(const TPersistent* Item1, const TPersistent* Item2);
    static int SortIndexName(const TPersistent* Item1, const TPersistent* Item2);

protected:
    QString FIndexName;
    QString FIndexGroup;
};

// A foreign key with two column lists: the inherited Columns for its own side and References for
// the referenced side.
class TForeignKey : public TConstraintObject {
    Q_GADGET
    ZELVO_CLASS(TForeignKey)
    Q_PROPERTY(int ID MEMBER ID)
    Q_PROPERTY(QString KeyName MEMBER KeyName)
    Q_PROPERTY(int RefTableID MEMBER RefTableID)
    Q_PROPERTY(QString FKIndex MEMBER FKIndex)
    Q_PROPERTY(GenericTypes::TReferentialAction UpdateAction MEMBER UpdateAction)
    Q_PROPERTY(GenericTypes::TReferentialAction DeleteAction MEMBER DeleteAction)
    Q_PROPERTY(bool NotTrusted MEMBER NotTrusted)
    Q_PROPERTY(bool NotReplicatedFK MEMBER NotReplicatedFK)
    Q_PROPERTY(bool Disabled MEMBER Disabled)
    Q_PROPERTY(int ForceTrusted MEMBER ForceTrusted)
    Q_PROPERTY(TBaseList* References READ References)
    ZELVO_MEMBERS(TForeignKey, TConstraintObject, ID, KeyName, RefTableID, FKIndex, UpdateAction, DeleteAction,
                  NotTrusted, NotReplicatedFK, Disabled, ForceTrusted)

public:
    TForeignKey();
    ~TForeignKey() override;

    int ID = 0;
    QString KeyName;
    int RefTableID = 0;
    QString FKIndex;
    TReferentialAction UpdateAction = raNone;
    TReferentialAction DeleteAction = raNone;
    bool NotTrusted = false;
    bool NotReplicatedFK = false;
    bool Disabled = false;
    int ForceTrusted = 0;

    TBaseTable* FKTable = nullptr;
    // Not set by SetTableView, which reads the original key's pointer and fills only the text
    // names below.
    TBaseTable* RefTable = nullptr;
    QString RefConstraintName;
    QString RefConstraintOwner;
    QString RefTableName;
    QString RefTableOwner;

    // The referenced columns.
    TBaseList* References() const { return FReferences.get(); }

    QString DisplayName() const override { return KeyName; }
    int Get_ObjectScriptPosition() const override { return 37; }
    QString NoCompareList() const override;
    QString GetCompareName() const override { return KeyName; }

    // OriginalObject matters here, unlike in the constraint and index versions: an Oracle source
    // supplies the referenced names and a MySQL source has its restrict actions changed to raNone.
    Q_INVOKABLE virtual void SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject);

    static int ForeignKeySort(const TPersistent* Item1, const TPersistent* Item2);

private:
    std::unique_ptr<TBaseList> FReferences;
};
