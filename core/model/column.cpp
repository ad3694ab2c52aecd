#include "core/model/column.h"

#include "core/model/server_kind.h"

#include "core/base/shared_routines.h"
#include "core/base/text_rules.h"
#include "core/meta/type_test.h"
#include "core/model/base_table.h"
#include "core/model/generic_hooks.h"
#include "core/model/generic_text.h"

using namespace GenericText;

namespace {

// The ",name," test of the type lists: exact, so a capitalised type name is not recognised.
bool InTypeList(QStringView List, const QString& Type) {
    return InCommaList(List, Type);
}

} // namespace

// ---- TBaseColumn

QString TBaseColumn::NoCompareList() const {
    // A constant list, shared: the compare asks every column of every key.
    static const QString List = TBasicObject::NoCompareList() + QStringLiteral(" ColPos, ID, ");
    return List;
}

// ---- TColumn

const QString& TColumn::UsualNoCompareData() {
    static const QString Data =
        QStringLiteral(" UDTType, BaseType, BaseSize, DefaultID, RuleID, Computed, CollectionID, ");
    return Data;
}

QString TColumn::NoCompareList() const {
    // Precision and scale are compared only for the types that carry them (exact names, as a comma-list test):
    // by length first, as the compare asks every column.
    const auto Is = [this](QStringView Name) { return BaseType == Name; };
    bool Precise = false;
    switch (BaseType.size()) {
    case 4:
        Precise = Is(u"time");
        break;
    case 7:
        Precise = Is(u"decimal") || Is(u"numeric");
        break;
    case 9:
        Precise = Is(u"datetime2");
        break;
    case 14:
        Precise = Is(u"datetimeoffset");
        break;
    default: // a name holding commas can span items
        Precise = BaseType.contains(u',') && InTypeList(u",datetime2,datetimeoffset,time,decimal,numeric,", BaseType);
        break;
    }
    auto Compose = [this](const QString& Data, bool WithPrecision) {
        QString R = TBaseColumn::NoCompareList() + Data + QStringLiteral(" RawSize, DefaultNameIsSys,");
        if (!WithPrecision) R += QStringLiteral(" Precision, Scale,");
        return R;
    };
    // The compare asks every column: the two lists of the usual skipped set are made once and shared.
    const QString& Usual = UsualNoCompareData();
    if ((FNoCompareData.constData() == Usual.constData() && FNoCompareData.size() == Usual.size()) ||
        FNoCompareData == Usual) {
        static const QString Plain = Compose(UsualNoCompareData(), false);
        static const QString WithPrecision = Compose(UsualNoCompareData(), true);
        return Precise ? WithPrecision : Plain;
    }
    return Compose(FNoCompareData, Precise);
}

void TColumn::SetRawSize(int Value) {
    FRawSize = Value;
    FSize = QString::number(Value);
    FBaseSize = FSize;
}

void TColumn::SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) {
    // A column read from a file is linked to its table too; only a conversion has an original.
    if (auto* Table = As<TBaseTable>(TableViewObject)) InTable = Table;
    if (!TableViewObject || !OriginalObject) return;
    if (TableViewObject->ClassName() == u"TSQLAzureTable")
        FNoCompareData = QStringLiteral(" UDTType, BaseType, BaseSize, DefaultID, RuleID, Computed, CollectionID, "
                                        "NotForReplication, GUIDCol, IsXMLDocument, DefaultName, DefaultOwner, "
                                        "DefaultValue, RuleName, RuleOwner, ");
    const auto Convert = GenericModelHooks().CvtForDefault;
    if (DefaultValue.isEmpty() || !InTable || !Convert) return;
    if (IsMySQLModel(OriginalObject))
        DefaultValue = Convert(InTable->MapParser(), DefaultValue, ltMySQL, ltSQLServer);
    else if (IsOracleModel(OriginalObject))
        DefaultValue = Convert(InTable->MapParser(), DefaultValue, ltOracle, ltSQLServer);
}

void TColumn::TakeMaxType(const TSizeMapRule& Rule) {
    if (Rule.NewMaxType.isEmpty()) return;
    WriteDataType(Rule.NewMaxType);
    BaseType = Rule.NewMaxType;
    const bool CharSized = SameText(Rule.NewMaxType, u"nvarchar2") || SameText(Rule.NewMaxType, u"varchar2");
    SizeType = CharSized ? QStringLiteral("CHAR") : QString();
}

int TColumn::SizeConversion(int Value, const QString& PropName, const TPersistent* ObjClass, const TSizeMapRule* Rule) {
    if (!Rule) return Value;
    const auto* Src = As<TColumn>(ObjClass);
    const bool OracleSrc = IsOracleModel(ObjClass);

    if (PropName == u"Precision") {
        if (Rule->NewPrec != -2) return Rule->NewPrec;
        if (!OracleSrc) return Value;
        // An Oracle number without precision and scale holds a float.
        if (Src && SameText(Src->DataType(), u"number") && Value == -99 && Src->Scale == -99) {
            WriteDataType(QStringLiteral("float"));
            BaseType = QStringLiteral("float");
            return 53;
        }
        if (Value > 38 || Value == -99) return 38;
        return Value;
    }

    if (PropName == u"Scale") {
        if (Rule->NewScale != -2) return Rule->NewScale;
        if (!IsOracleModel(this) && Value < 0) return 0;
        if (IsSQLServerModel(this) && Precision < Value) return Precision;
        return Value;
    }

    if (PropName == u"RawSize") return RawSizeConversion(Value, Src, OracleSrc, *Rule);
    return Value;
}

int TColumn::RawSizeConversion(int Value, const TColumn* Src, bool OracleSrc, const TSizeMapRule& Rule) {
    const bool NationalType = InTypeList(u",nchar,nvarchar,", BaseType);
    // Oracle sizes that count characters become bytes; sizes beyond the target's limit become max (-1).
    auto CharBytes = [&](int Size) {
        if (!OracleSrc) return Size;
        if (!(Src && SameText(Src->SizeType, u"char")) && !NationalType) return Size;
        const qint64 Bytes = qint64(Size) * 4;
        if (Bytes > 4000 && NationalType) return -1;
        if (Bytes > 8000 && InTypeList(u",varchar,", BaseType)) return -1;
        return int(Bytes);
    };
    // Size is the source size in bytes already when BytesDone is set.
    auto MaxTypeRule = [&](int Size, bool BytesDone) {
        TakeMaxType(Rule);
        int Result = 0;
        if (Rule.WantSize) {
            if (Rule.NewMaxSz == u"-2")
                Result = BytesDone ? Size : CharBytes(Size);
            else if (Size == -1)
                Result = 0;
            else
                Result = Rule.NewMaxSz.toInt();
        }
        SetRawSize(Result);
        return Result;
    };

    if (Rule.HasMaxSz && Rule.MaxValue == Value && Rule.MaxValue < 0 && !Rule.NewMaxType.isEmpty()) {
        TakeMaxType(Rule);
        SetRawSize(0);
        return 0;
    }
    if (Rule.HasMaxSz && Rule.MaxValue >= 0 && (Rule.MaxValue < Value || Value == -1)) return MaxTypeRule(Value, false);

    int Result = 0;
    if (!Rule.WantSize && !Rule.HasMaxSz && !Rule.NewMaxSz.isEmpty()) {
        Result = Rule.NewMaxSz.toInt();
    } else {
        Value = CharBytes(Value);
        if (Rule.HasMaxSz && Rule.MaxValue >= 0 && Rule.MaxValue < Value)
            Result = MaxTypeRule(Value, true);
        else
            Result = Value;
    }
    if (OracleSrc && Src && SameText(Src->DataType(), u"number") && Src->Scale == -99) Result = 8;
    SetRawSize(Result);
    if (IsMySQLModel(this) && (Rule.WantSize || (Value != Result && !Rule.NewMaxSz.isEmpty()))) {
        if (!Size().isEmpty())
            WriteDataType(DataType() + u'(' + Size() + u')');
        else
            WriteDataType(DataType() + u'(' + QString::number(Result) + u')');
    }
    return Result;
}

int TColumn::SortColumn(const TPersistent* Item1, const TPersistent* Item2) {
    thread_local TTypeCast<TColumn> AsColumn; // a sort meets one class many times
    const TColumn* A = AsColumn(Item1);
    const TColumn* B = AsColumn(Item2);
    const int P1 = A ? A->ColPos : 0;
    const int P2 = B ? B->ColPos : 0;
    return P1 < P2 ? -1 : (P1 > P2 ? 1 : 0);
}

int TColumn::SortColumnName(const TPersistent* Item1, const TPersistent* Item2) {
    thread_local TTypeCast<TColumn> AsColumn;
    const TColumn* A = AsColumn(Item1);
    const TColumn* B = AsColumn(Item2);
    if (!A || !B) return 0;
    return LocaleCompareText(A->ColName, B->ColName);
}
