#pragma once

#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/constraint.h"
#include "core/model/permission.h"

class TDataItemMap;

class TMySQLFullTextColumn : public TFullTextColumn {
    Q_GADGET
    ZELVO_CLASS(TMySQLFullTextColumn)
    Q_PROPERTY(int ColPos MEMBER ColPos)
    Q_PROPERTY(QString Size MEMBER Size)
    ZELVO_MEMBERS(TMySQLFullTextColumn, TFullTextColumn, ColPos, Size)

public:
    TMySQLFullTextColumn() = default;

    int ColPos = 0;
    // The prefix length of the key part.
    QString Size;

    TBaseList::TCompare SortFTColumnFunc() const override { return &SortFTColumn; }
    // By position, so that positions up to 999 sort numerically.
    static int SortFTColumn(const TPersistent* Item1, const TPersistent* Item2);
};

class TMySQLFullTextIndex : public TFullTextIndex {
    Q_GADGET
    ZELVO_CLASS(TMySQLFullTextIndex)
    Q_PROPERTY(QString IndexName MEMBER IndexName)
    Q_PROPERTY(QString OwnerName MEMBER OwnerName)
    Q_PROPERTY(QString IndexStyle MEMBER IndexStyle)
    Q_PROPERTY(QString Comment MEMBER Comment)
    ZELVO_MEMBERS(TMySQLFullTextIndex, TFullTextIndex, IndexName, OwnerName, IndexStyle, Comment)

public:
    TMySQLFullTextIndex();

    QString IndexName;
    // The table.
    QString OwnerName;
    QString IndexStyle;
    QString Comment;
    TBaseTable* InTable = nullptr;

    QString Get_SortValue() const override;
    Q_INVOKABLE void SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject);
    static int SortFullText(const TPersistent* Item1, const TPersistent* Item2);
};

class TMySQLConstraintCol : public TConstraintCol {
    Q_GADGET
    ZELVO_CLASS(TMySQLConstraintCol)
    Q_PROPERTY(QString Size MEMBER Size)
    ZELVO_MEMBERS(TMySQLConstraintCol, TConstraintCol, Size)

public:
    TMySQLConstraintCol() = default;

    // The prefix length of the key part.
    QString Size;

    int TransInt(int Value, const QString& PropName, const TPersistent* ObjClass, TDataMapList* AFuncMapList) override;
};

class TMySQLIndex : public TIndex {
    Q_GADGET
    ZELVO_CLASS(TMySQLIndex)
    Q_PROPERTY(QString IndexStyle MEMBER IndexStyle)
    Q_PROPERTY(QString Comment MEMBER Comment)
    ZELVO_MEMBERS(TMySQLIndex, TIndex, IndexStyle, Comment)

public:
    TMySQLIndex();

    // The index method as the server's index catalogue reports it.
    QString IndexStyle = QStringLiteral("btree");
    QString Comment;

    void SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) override;
    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* AFuncMapList) override;
    int TransInt(int Value, const QString& PropName, const TPersistent* ObjClass, TDataMapList* AFuncMapList) override;

    // Primary keys first, unique before non-unique of the same type, then by name.
    static int SortIndex(const TPersistent* Item1, const TPersistent* Item2);
};

class TMySQLConstraint : public TConstraint {
    Q_GADGET
    ZELVO_CLASS(TMySQLConstraint)

public:
    TMySQLConstraint();

    // Turns a converted key constraint into an index of the table.
    void SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) override;
    int TransInt(int Value, const QString& PropName, const TPersistent* ObjClass, TDataMapList* AFuncMapList) override;
};

class TMySQLForeignKey : public TForeignKey {
    Q_GADGET
    ZELVO_CLASS(TMySQLForeignKey)

public:
    TMySQLForeignKey();

    // Gives the key a supporting index unless the table has one.
    void SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) override;
};

class TMySQLPermission : public TPermission {
    Q_GADGET
    ZELVO_CLASS(TMySQLPermission)

public:
    TMySQLPermission() = default;

    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* AFuncMapList) override;
};

class TMySQLColumn : public TColumn {
    Q_GADGET
    ZELVO_CLASS(TMySQLColumn)
    Q_PROPERTY(QString Extra MEMBER Extra)
    Q_PROPERTY(QString CharSetName MEMBER CharSetName)
    Q_PROPERTY(QString Comment MEMBER Comment)
    Q_PROPERTY(bool HasDefault MEMBER HasDefault)
    Q_PROPERTY(QString DefaultValue MEMBER DefaultValue)
    Q_PROPERTY(bool IsUnsigned MEMBER IsUnsigned)
    // A generated column and its expression.
    Q_PROPERTY(bool Computed MEMBER Computed)
    Q_PROPERTY(QString ComputedValue MEMBER ComputedValue)
    ZELVO_MEMBERS(TMySQLColumn, TColumn, Extra, CharSetName, Comment, HasDefault, DefaultValue, IsUnsigned, Computed,
                  ComputedValue)

public:
    TMySQLColumn() = default;

    // Such as "auto_increment" or "ON UPDATE CURRENT_TIMESTAMP".
    QString Extra;
    QString CharSetName;
    QString Comment;
    bool HasDefault = false;
    // The type map row the conversion found for the column's type; not owned.
    TDataItemMap* DataMapItem = nullptr;

    void SetRawSize(int Value) override;
    void SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) override;
    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* AFuncMapList) override;
    int TransInt(int Value, const QString& PropName, const TPersistent* ObjClass, TDataMapList* AFuncMapList) override;

    // Extra holds several attributes ("auto_increment, INVISIBLE", "DEFAULT_GENERATED on update
    // CURRENT_TIMESTAMP"): whether one of them is the word given.
    bool ExtraHas(const QString& Word) const;
    // The attributes of Extra a column definition states as clauses of their own (ON UPDATE, INVISIBLE);
    // AUTO_INCREMENT and the generation kind are written from their own properties.
    QStringList ExtraClauses() const;

private:
    QString TransDefault(const QString& Value);
    QString TransCollation(const QString& Value);
};

class TMySQLTable : public TBaseTable {
    Q_GADGET
    ZELVO_CLASS(TMySQLTable)
    Q_PROPERTY(TBaseList* Constraints READ Constraints)
    Q_PROPERTY(TBaseList* ForeignKeys READ ForeignKeys)
    Q_PROPERTY(TBaseList* Permissions READ Permissions)
    Q_PROPERTY(TBaseList* Triggers READ Triggers)
    Q_PROPERTY(TBaseList* FullTextIndexes READ FullTextIndexes)
    Q_PROPERTY(QString Engine MEMBER Engine)
    Q_PROPERTY(qint64 AutoInc MEMBER AutoInc)
    Q_PROPERTY(QString BaseCollation MEMBER BaseCollation)
    Q_PROPERTY(QString BaseCharSet MEMBER BaseCharSet)
    Q_PROPERTY(TBaseList* CheckConstraints READ CheckConstraints)
    ZELVO_MEMBERS(TMySQLTable, TBaseTable, Engine, AutoInc, BaseCollation, BaseCharSet)

public:
    TMySQLTable();

    QString Engine;
    // The AUTO_INCREMENT value of the server's table catalogue; -1 for none.
    qint64 AutoInc = -1;
    QString BaseCollation;
    QString BaseCharSet;
    // Neither compared nor persisted.
    QString FTableComment;

    bool HasPK() const override;
    QString ScriptClass() const override { return QStringLiteral("TMySQLTableScript"); }
    void SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) override;
    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* AFuncMapList) override;
};

// A table partition; it adds nothing to the base object yet.
class TMySQLTablePartition : public TBaseObject {
    Q_GADGET
    ZELVO_CLASS(TMySQLTablePartition)

public:
    TMySQLTablePartition() = default;
};

// One storage engine of the server.
class TMySQLEngines : public TBasicObject {
    Q_GADGET
    ZELVO_CLASS(TMySQLEngines)
    Q_PROPERTY(QString EngineName MEMBER EngineName)
    Q_PROPERTY(bool HasTransactions MEMBER HasTransactions)
    Q_PROPERTY(bool IsDefault MEMBER IsDefault)
    ZELVO_MEMBERS(TMySQLEngines, TBasicObject, EngineName, HasTransactions, IsDefault)

public:
    TMySQLEngines() = default;

    QString EngineName;
    bool HasTransactions = false;
    bool IsDefault = false;

    QString DisplayName() const override { return EngineName; }
};

// The 40 default collations, one per character set.
const QStringList& MySQLDefaultCollations();
