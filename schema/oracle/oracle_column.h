#pragma once

#include "core/model/column.h"
#include "schema/oracle/oracle_storage.h"

#include <memory>

class TDataItemMap;

// The storage of a VARRAY column.
class TOracleVArray : public TBasicObject {
    Q_GADGET
    ZELVO_CLASS(TOracleVArray)
    Q_PROPERTY(QString TypeOwner MEMBER TypeOwner)
    Q_PROPERTY(QString TypeName MEMBER TypeName)
    Q_PROPERTY(QString LobName MEMBER LobName)
    Q_PROPERTY(bool DefaultStorage MEMBER DefaultStorage)
    Q_PROPERTY(bool ReturnValue MEMBER ReturnValue)
    Q_PROPERTY(bool Substitutable MEMBER Substitutable)
    ZELVO_MEMBERS(TOracleVArray, TBasicObject, TypeOwner, TypeName, LobName, DefaultStorage, ReturnValue, Substitutable)

public:
    TOracleVArray() = default;

    QString TypeOwner;
    QString TypeName;
    // The LOB segment the VARRAY is stored in.
    QString LobName;
    bool DefaultStorage = false;
    bool ReturnValue = false;
    bool Substitutable = false;
};

class TOracleColumn : public TColumn {
    Q_GADGET
    ZELVO_CLASS(TOracleColumn)
    Q_PROPERTY(QString UDTOwner MEMBER UDTOwner)
    Q_PROPERTY(QString DefaultValue MEMBER DefaultValue)
    Q_PROPERTY(QString SizeType MEMBER SizeType)
    Q_PROPERTY(QString DataTypeMod MEMBER DataTypeMod)
    Q_PROPERTY(bool VirtualColumn MEMBER VirtualColumn)
    Q_PROPERTY(bool HiddenColumn MEMBER HiddenColumn)
    Q_PROPERTY(QString NestTable MEMBER NestTable)
    Q_PROPERTY(QString NestReturnType MEMBER NestReturnType)
    Q_PROPERTY(bool Substitutable MEMBER Substitutable)
    Q_PROPERTY(QString SubsValue MEMBER SubsValue)
    Q_PROPERTY(QString ConsTypeOwner MEMBER ConsTypeOwner)
    Q_PROPERTY(QString ConsTypeName MEMBER ConsTypeName)
    Q_PROPERTY(bool ConsTypeOnly MEMBER ConsTypeOnly)
    Q_PROPERTY(bool RowID MEMBER RowID)
    Q_PROPERTY(bool Scoped MEMBER Scoped)
    Q_PROPERTY(QString ScopedOwner MEMBER ScopedOwner)
    Q_PROPERTY(QString ScopedName MEMBER ScopedName)
    Q_PROPERTY(TOracleLob* Lob READ Lob WRITE WriteLob)
    Q_PROPERTY(TOracleVArray* VArray READ VArray WRITE WriteVArray)
    ZELVO_MEMBERS(TOracleColumn, TColumn, UDTOwner, DefaultValue, SizeType, DataTypeMod, VirtualColumn, HiddenColumn,
                  NestTable, NestReturnType, Substitutable, SubsValue, ConsTypeOwner, ConsTypeName, ConsTypeOnly, RowID,
                  Scoped, ScopedOwner, ScopedName)

public:
    TOracleColumn() = default;
    ~TOracleColumn() override;

    // REF or POINTER.
    QString DataTypeMod;
    bool VirtualColumn = false;
    // The storage table of a nested-table column and its return kind.
    QString NestTable;
    QString NestReturnType;
    bool Substitutable = false;
    // The type an IS OF TYPE constraint names.
    QString ConsTypeOwner;
    QString ConsTypeName;
    bool ConsTypeOnly = false;
    // A REF stored with its row id.
    bool RowID = false;
    bool Scoped = false;
    QString ScopedOwner;
    QString ScopedName;
    // The byte length of a RAW column.
    int FRaw = 0;
    // The substitutable flag as the catalogue gives it (Y or N).
    QString SubsValue;
    // The type map row the conversion found; not owned.
    TDataItemMap* DataMapItem = nullptr;

    TOracleLob* Lob() const { return FLob.get(); }
    // The column owns the description from then on.
    void WriteLob(TOracleLob* Value);
    TOracleVArray* VArray() const { return FVArray.get(); }
    void WriteVArray(TOracleVArray* Value);

    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* AFuncMapList) override;
    int TransInt(int Value, const QString& PropName, const TPersistent* ObjClass, TDataMapList* AFuncMapList) override;
    bool ColIsDataScriptable() const override;
    void SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) override;
    void SetRawSize(int Value) override;

    // Hidden columns by name, visible ones by position.
    static int SortColumn(const TPersistent* Item1, const TPersistent* Item2);

private:
    QString TransFromMySQL(const QString& Value, const QString& PropName, TDataMapList* Maps);
    QString TransFromSqlServer(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                               TDataMapList* Maps);
    QString ConvertMySQLCollation(const QString& Collation);

    std::unique_ptr<TOracleLob> FLob;
    std::unique_ptr<TOracleVArray> FVArray;
};
