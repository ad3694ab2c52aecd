#pragma once

#include "core/model/base_list.h"
#include "core/model/basic_object.h"

class TBaseTable;
class TUDT;

// A column of a table, view or key: name, position and id.
class TBaseColumn : public TBasicObject {
    Q_GADGET
    ZELVO_CLASS(TBaseColumn)
    Q_PROPERTY(QString ColName MEMBER ColName)
    Q_PROPERTY(int ColPos MEMBER ColPos)
    Q_PROPERTY(int ID MEMBER ID)
    ZELVO_MEMBERS(TBaseColumn, TBasicObject, ColName, ColPos, ID)

public:
    TBaseColumn() = default;

    QString ColName;
    int ColPos = 0;
    int ID = -1;

    virtual bool ColIsDataScriptable() const { return true; }

    QString DisplayName() const override { return ColName; }
    QString Get_SortValue() const override { return ColName; }
    QString NoCompareList() const override;
};

// The size rules of one data type map row that a column conversion reads. Rows of the dialect mapper carry these
// fields under the same names; SizeConversion takes such a row directly.
struct TSizeMapRule {
    bool WantSize = false;
    bool HasMaxSz = false;
    int MaxValue = 0;
    QString NewMaxSz;
    QString NewMaxType;
    int NewPrec = -2;
    int NewScale = -2;
};

template <class TRow> TSizeMapRule SizeMapRuleOf(const TRow& Row) {
    TSizeMapRule R;
    R.WantSize = Row.WantSize;
    R.HasMaxSz = Row.HasMaxSz;
    R.MaxValue = Row.MaxValue;
    R.NewMaxSz = Row.NewMaxSz;
    R.NewMaxType = Row.NewMaxType;
    R.NewPrec = Row.NewPrec;
    R.NewScale = Row.NewScale;
    return R;
}

// A table or view column.
class TColumn : public TBaseColumn {
    Q_GADGET
    ZELVO_CLASS(TColumn)
    Q_PROPERTY(int UDTType MEMBER UDTType)
    Q_PROPERTY(QString DataType READ DataType WRITE WriteDataType)
    Q_PROPERTY(QString BaseType MEMBER BaseType)
    Q_PROPERTY(QString Size READ Size)
    Q_PROPERTY(QString BaseSize READ BaseSize)
    Q_PROPERTY(int Precision MEMBER Precision)
    Q_PROPERTY(int Scale MEMBER Scale)
    Q_PROPERTY(int RawSize READ RawSize WRITE SetRawSize)
    Q_PROPERTY(QString Collation MEMBER Collation)
    Q_PROPERTY(bool Identity MEMBER Identity)
    Q_PROPERTY(QString IdentitySettings MEMBER IdentitySettings)
    Q_PROPERTY(bool Nullable MEMBER Nullable)
    // DataType, Size and BaseSize: getters of a member each.
    ZELVO_MEMBERS(TColumn, TBaseColumn, UDTType, DataType, BaseType, Size, BaseSize, Precision, Scale, Collation,
                  Identity, IdentitySettings, Nullable)

public:
    TColumn() = default;

    // Texts first, then references, numbers and flags: grouped so that the flags pack without padding.
    QString BaseType;
    QString Collation;
    QString IdentitySettings;
    QString DefaultValue;
    QString RuleName;
    QString RuleOwner;
    QString ComputedValue;
    QString TargetName;
    QString UDTOwner;
    // "CHAR" when an Oracle size counts characters.
    QString SizeType;
    QString ReverseName;
    QString OrgDataType;
    QString OrgDefaultValue;
    TBaseTable* InTable = nullptr;
    TUDT* UDT = nullptr;
    // The id of the column's user-defined type, -1 for none.
    int UDTType = -1;
    int Precision = -1;
    int Scale = -1;
    int DefaultID = 0;
    int RuleID = 0;
    int NonScriptState = 0;
    bool Identity = false;
    bool Nullable = false;
    bool NotForReplication = false;
    bool Computed = false;
    bool GUIDCol = false;
    bool Keep = true;
    bool HiddenColumn = false;
    bool AllowDefaultName = true;
    bool IsRecreate = false;
    bool IsSchemaMapped = false;
    bool IsUnsigned = false;

    const QString& DataType() const { return FDataType; }
    virtual void WriteDataType(const QString& Value) { FDataType = Value; }
    const QString& Size() const { return FSize; }
    const QString& BaseSize() const { return FBaseSize; }
    int RawSize() const { return FRawSize; }
    // Sets RawSize and the Size and BaseSize texts that follow from it.
    virtual void SetRawSize(int Value);

    // The default's name and owner, blank unless AllowDefaultName.
    QString ReadDefaultName() const { return AllowDefaultName ? FDefaultName : QString(); }
    QString ReadDefaultOwner() const { return AllowDefaultName ? FDefaultOwner : QString(); }
    void WriteDefaultName(const QString& Value) { FDefaultName = Value; }
    void WriteDefaultOwner(const QString& Value) { FDefaultOwner = Value; }
    const QString& ForceDefaultName() const { return FDefaultName; }
    const QString& ForceDefaultOwner() const { return FDefaultOwner; }

    int Get_ObjectScriptPosition() const override { return 31; }
    QString NoCompareList() const override;

    // Links the column to its table; during a conversion, also rewrites a MySQL or Oracle default.
    Q_INVOKABLE virtual void SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject);

    // Converts a precision, scale or raw size of ObjClass (the source column) by the rules of a type map row.
    int SizeConversion(int Value, const QString& PropName, const TPersistent* ObjClass, const TSizeMapRule* Rule);
    template <class TRow>
    int SizeConversion(int Value, const QString& PropName, const TPersistent* ObjClass, const TRow* DataMapItem) {
        if (!DataMapItem) return SizeConversion(Value, PropName, ObjClass, static_cast<const TSizeMapRule*>(nullptr));
        const TSizeMapRule Rule = SizeMapRuleOf(*DataMapItem);
        return SizeConversion(Value, PropName, ObjClass, &Rule);
    }

    // By ColPos; an item that is no column counts as position 0.
    static int SortColumn(const TPersistent* Item1, const TPersistent* Item2);
    static int SortColumnName(const TPersistent* Item1, const TPersistent* Item2);

protected:
    // Lets a server kind's column print its own size texts after SetRawSize stored the raw size.
    // Stores the raw size alone, for an override that writes the size texts itself.
    void StoreRawSize(int Value) { FRawSize = Value; }
    void WriteSizeTexts(const QString& ASize, const QString& ABaseSize) {
        FSize = ASize;
        FBaseSize = ABaseSize;
    }
    // Properties the compare skips, on top of the base column's.
    static const QString& UsualNoCompareData();
    QString FNoCompareData = UsualNoCompareData();

private:
    int RawSizeConversion(int Value, const TColumn* Src, bool OracleSrc, const TSizeMapRule& Rule);
    void TakeMaxType(const TSizeMapRule& Rule);

    QString FDataType;
    QString FSize;
    QString FBaseSize;
    int FRawSize = 0;
    QString FDefaultName;
    QString FDefaultOwner;
};
