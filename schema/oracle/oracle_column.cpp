/*
 * Converts a column read from a MySQL or SQL Server model into an Oracle column, and writes the
 * size text that goes with an Oracle type. TransStr and TransInt run the base translation first,
 * then branch on the source model and on the property name. The conversion is stateful:
 * translating the type stores OrgDataType and DataMapItem, which the size, precision and default
 * translations read later, so the type properties have to come first. SetRawSize likewise depends
 * on the data type, Precision, Scale and FRaw already being in place. SetTableView finishes the
 * default once the column has a table.
 */
#include "schema/oracle/oracle_column.h"

#include "core/model/server_kind.h"

#include "core/base/text_rules.h"
#include "core/model/base_table.h"
#include "schema/mapper/data_map_list.h"
#include "schema/mapper/map_parser.h"
#include "schema/mapper/number_brackets.h"
#include "schema/oracle/oracle_keys.h"

namespace {

enum class TSource { Same, MySQL, SqlServer, Other };

// A missing source and a source of the same class both count as Same, so a plain copy never
// reaches the MySQL or SQL Server rules.
TSource SourceOf(const TPersistent* Self, const TPersistent* Source) {
    if (!Source || Source->ClassName() == Self->ClassName()) return TSource::Same;
    if (IsMySQLModel(Source)) return TSource::MySQL;
    if (IsSQLServerModel(Source)) return TSource::SqlServer;
    return TSource::Other;
}

} // namespace

TOracleColumn::~TOracleColumn() = default;

// Takes ownership of Value and deletes the description held before; null just drops it. The
// comparison matters because resetting to the pointer already held would delete the object and
// keep a dangling pointer.
void TOracleColumn::WriteLob(TOracleLob* Value) {
    if (Value != FLob.get()) FLob.reset(Value);
}

void TOracleColumn::WriteVArray(TOracleVArray* Value) {
    if (Value != FVArray.get()) FVArray.reset(Value);
}

// For a Unicode collation, char becomes nchar and varchar becomes nvarchar, and the raw size
// doubles: varchar with raw size 50 ends as nvarchar with 100. The type is written before
// SetRawSize because that method picks the size text from the current type. A type that already
// starts with n does not match, so a second call does not double it again.
QString TOracleColumn::ConvertMySQLCollation(const QString& Collation) {
    if (IsMySQLUnicodeCollation(Collation)) {
        const QString Type = LowerCase(DataType());
        if (Type == u"char" || Type == u"varchar") {
            WriteDataType(u'n' + DataType());
            BaseType = DataType();
            SetRawSize(RawSize() * 2);
        }
    }
    return SQLCollationFromMySQL(Collation);
}

QString TOracleColumn::TransFromMySQL(const QString& Value, const QString& PropName, TDataMapList* Maps) {
    if (PropName == u"DataType") {
        // The source type is kept as written because TransInt later searches it for ENUM, SET and
        // bit( after DataType has been replaced by the mapped name.
        OrgDataType = Value;
        TDataItemMap* Row = nullptr;
        if (Maps && Maps->MapSrc(Value, Row) && Row) {
            DataMapItem = Row;
            WriteDataType(LowerCase(Row->NewName));
        } else {
            // Clearing the row keeps TransInt from applying the sizes of a row found for an
            // earlier value.
            DataMapItem = nullptr;
            WriteDataType(LowerCase(Value));
        }
        return DataType();
    }
    if (PropName == u"Collation" && !Value.isEmpty()) return ConvertMySQLCollation(Value);
    if (PropName == u"SizeType") return QStringLiteral("BYTE");
    if (PropName == u"IdentitySettings" && Identity) return QStringLiteral("(1,1)");
    if (PropName == u"DefaultValue" && !Value.isEmpty()) {
        // The default is shaped by BaseType, so BaseType must hold its final value before
        // DefaultValue is translated.
        const QString Base = LowerCase(BaseType);
        QString R = Value;
        if (InCommaList(u",nchar,nvarchar,ntext,", Base)) {
            R = u'N' + Value;
        } else if (InCommaList(u",date,datetime,datetime2,datetimeoffset,smalldatetime,time,", Base)) {
            if (Value == u"'0000-00-00 00:00:00'" || Value == u"'0000-00-00'") R = QStringLiteral("'1899-12-30'");
        } else if (Base == u"timestamp" || SameText(Value, u"CURRENT_TIMESTAMP")) {
            R.clear();
        }
        // Numeric types get this pair of brackets and the general pair below: 5 on an int column
        // becomes ((5)), while 'a' on an nvarchar column becomes (N'a').
        if (InCommaList(u",bigint,bit,decimal,int,smallint,tinyint,money,numeric,smallmoney,float,real,", Base))
            R = u'(' + R + u')';
        if (!R.isEmpty()) R = u'(' + R + u')';
        return R;
    }
    return Value;
}

QString TOracleColumn::TransFromSqlServer(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                                          TDataMapList* Maps) {
    if (PropName == u"ColName") return QuoteOracleName(FixUpIdentifier(Value, 30));
    if (PropName == u"DataType") {
        OrgDataType = Value;
        // A computed source column has its expression carried over here, while the source object
        // is at hand. It also becomes hidden, which makes ColIsDataScriptable return false for it.
        if (const auto* Source = As<TColumn>(ObjClass); Source && Source->Computed) {
            HiddenColumn = true;
            Computed = true;
            ComputedValue = Source->ComputedValue;
        }
        return Value;
    }
    if (PropName == u"BaseType") {
        // DataType passes through unmapped above, and the mapping happens here. An empty base type
        // falls back to OrgDataType, so DataType must be translated before BaseType.
        const QString Key = Value.isEmpty() ? OrgDataType : Value;
        TDataItemMap* Row = nullptr;
        if (Maps && Maps->MapSrc(Key, Row) && Row) {
            DataMapItem = Row;
            WriteDataType(UpperCase(Row->NewName));
            if (SameText(DataType(), u"CHAR") || SameText(DataType(), u"VARCHAR2")) SizeType = QStringLiteral("CHAR");
        } else {
            DataMapItem = nullptr;
            WriteDataType(UpperCase(Key));
        }
        return DataType();
    }
    if (PropName == u"UDTOwner" && !Value.isEmpty()) return QString();
    if (PropName == u"Collation" && !Value.isEmpty()) return ConvertMySQLCollation(Value);
    if (PropName == u"IdentitySettings") {
        Identity = false;
        return QString();
    }
    if (PropName == u"DefaultValue" && !Value.isEmpty()) {
        // A default holding a square bracket is dropped, not converted.
        if (Value.contains(u'[')) return QString();
        if (ContainsText(Value, u"utcdate")) {
            if (!SameText(OrgDataType, u"datetime") && !SameText(OrgDataType, u"datetime2")) return Value;
            // The column type changes together with the default. This relies on BaseType having
            // been translated already, since translating it afterwards would write the mapped type
            // over TIMESTAMP.
            WriteDataType(QStringLiteral("TIMESTAMP"));
            BaseType = QStringLiteral("TIMESTAMP");
            return QStringLiteral("SYS_EXTRACT_UTC(SYSTIMESTAMP)");
        }
        return StripNumberBrackets(Value, true);
    }
    return Value;
}

QString TOracleColumn::TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                                TDataMapList* AFuncMapList) {
    const QString R = TColumn::TransStr(Value, PropName, ObjClass, AFuncMapList);
    switch (SourceOf(this, ObjClass)) {
    case TSource::MySQL:
        return TransFromMySQL(R, PropName, AFuncMapList);
    case TSource::SqlServer:
        return TransFromSqlServer(R, PropName, ObjClass, AFuncMapList);
    default:
        return R;
    }
}

int TOracleColumn::TransInt(int Value, const QString& PropName, const TPersistent* ObjClass,
                            TDataMapList* AFuncMapList) {
    const int Start = TColumn::TransInt(Value, PropName, ObjClass, AFuncMapList);
    const TSource Source = SourceOf(this, ObjClass);
    if (Source == TSource::MySQL && PropName == u"RawSize") {
        // The mapped size is only a starting point. ENUM and SET types take their size from the
        // original type text, and without a map or a matching row the source size stays up to
        // 32000 and becomes -1 above that.
        int R = SizeConversion(Start, PropName, ObjClass, DataMapItem);
        const QString Org = UpperCase(OrgDataType);
        if (Org.contains(u"ENUM") || Org.contains(u"SET"))
            R = MySQLEnumRawSize(OrgDataType);
        else if (!AFuncMapList || !DataMapItem)
            R = Start <= 32000 ? Start : -1;
        if (ContainsText(OrgDataType, u"bit(")) return Precision;
        // For these base types the RawSize translation also sets Precision and Scale on the
        // column. The comparison is exact, so it matches lower-case names only.
        if (BaseType == u"datetime2") {
            Precision = 27;
            Scale = 7;
            R = 8;
        } else if (BaseType == u"datetime") {
            Precision = 23;
            Scale = 3;
        } else if (BaseType == u"date") {
            Precision = 10;
            Scale = 0;
        } else if (BaseType == u"time") {
            Precision = 16;
            Scale = 7;
        } else if (BaseType == u"timestamp") {
            Precision = 0;
            Scale = 0;
            R = 8;
        }
        return R;
    }
    if (Source != TSource::SqlServer) return Start;
    // In a map row, -2 means that the source value stays. With a source precision of 19, a row
    // value of 10 gives 10 and a row value of -2 gives 19.
    if (PropName == u"Precision") return DataMapItem && DataMapItem->NewPrec != -2 ? DataMapItem->NewPrec : Start;
    if (PropName == u"Scale") return DataMapItem && DataMapItem->NewScale != -2 ? DataMapItem->NewScale : Start;
    if (PropName == u"RawSize") {
        if (SameText(DataType(), u"raw")) {
            FRaw = Start;
            // Ok stays false without a map row or when the row's maximum is not a number, and FRaw
            // then keeps the source size. With a source size of 16, a maximum of 2000 gives 2000.
            // SetRawSize reads FRaw for this type.
            bool Ok = false;
            const int MaxSize = DataMapItem ? DataMapItem->NewMaxSz.toInt(&Ok) : 0;
            if (Ok) FRaw = MaxSize;
        } else if (DataMapItem && SameText(DataMapItem->NewName, u"timestamp")) {
            SizeType = QStringLiteral("timestamp(6)");
        }
        return SizeConversion(Start, PropName, ObjClass, DataMapItem);
    }
    return Start;
}

// One failing condition is enough to exclude the column: a scoped REF, a substitutable flag of N,
// nested-table storage, a user-defined type owner, a hidden column, a VARRAY description or the
// type BFILE.
bool TOracleColumn::ColIsDataScriptable() const {
    return TColumn::ColIsDataScriptable() && ScopedName.isEmpty() && SubsValue.trimmed() != u"N" &&
           NestTable.isEmpty() && UDTOwner.isEmpty() && !HiddenColumn && !FVArray && !SameText(DataType(), u"BFILE");
}

void TOracleColumn::SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) {
    // The generic link-up would rewrite a MySQL default into SQL Server syntax; this column wants it in Oracle's.
    const QString Default = DefaultValue;
    TColumn::SetTableView(TableViewObject, OriginalObject);
    DefaultValue = Default;
    // The saved default is back in place before this exit, so a column without a source or a table
    // keeps it unconverted. InTable is needed because the parser comes from it.
    if (!TableViewObject || !OriginalObject || DefaultValue.isEmpty() || !InTable) return;
    if (IsMySQLModel(OriginalObject))
        DefaultValue = InTable->MapParser()->CvtForDefault(DefaultValue, ctMySQL, ctOracle);
    else if (IsSQLServerModel(OriginalObject))
        DefaultValue = InTable->MapParser()->CvtForDefault(DefaultValue, ctSqlSvr, ctOracle);
}

namespace {

enum class TSizeKind { Other, Length, Number, RowID, Float, Timestamp, Raw };

// The type names whose size text SetRawSize writes, matched without regard to case.
TSizeKind SizeKindOf(const QString& Type) {
    static const std::pair<QStringView, TSizeKind> KKinds[] = {
        {u"char", TSizeKind::Length},
        {u"nchar", TSizeKind::Length},
        {u"nvarchar2", TSizeKind::Length},
        {u"varchar", TSizeKind::Length},
        {u"varchar2", TSizeKind::Length},
        {u"number", TSizeKind::Number},
        {u"rowid", TSizeKind::RowID},
        {u"urowid", TSizeKind::RowID},
        {u"universal rowid", TSizeKind::RowID},
        {u"float", TSizeKind::Float},
        {u"timestamp", TSizeKind::Timestamp},
        {u"timestamp with time zone", TSizeKind::Timestamp},
        {u"timestamp with local time zone", TSizeKind::Timestamp},
        {u"raw", TSizeKind::Raw},
    };
    // every column of a load comes here: the length rules out most names before a letter is compared
    for (const auto& [Name, Kind] : KKinds)
        if (Name.size() == Type.size() && SameText(Type, Name)) return Kind;
    return TSizeKind::Other;
}

} // namespace

void TOracleColumn::SetRawSize(int Value) {
    // the size texts are written below, so the base's number texts would be thrown away
    StoreRawSize(Value);
    QString NewSize;
    switch (SizeKindOf(DataType())) {
    case TSizeKind::Length:
        NewSize = QString::number(Value);
        break;
    // Precision 10 with scale 2 gives "10, 2", precision alone gives "10", scale alone gives "*,
    // 2", and neither leaves the text empty.
    case TSizeKind::Number: {
        // -99 stands for a value the catalogue does not give.
        const bool HasP = Precision != -99;
        const bool HasS = Scale != -99;
        if (HasP && HasS)
            NewSize = QString::number(Precision) + QLatin1String(", ") + QString::number(Scale);
        else if (HasP)
            NewSize = QString::number(Precision);
        else if (HasS)
            NewSize = QLatin1String("*, ") + QString::number(Scale);
        break;
    }
    case TSizeKind::RowID:
        break;
    case TSizeKind::Float:
        // 126 is the server's default precision of FLOAT.
        if (Precision != 126) NewSize = QString::number(Precision);
        break;
    case TSizeKind::Timestamp:
        NewSize = QString::number(Scale);
        break;
    case TSizeKind::Raw:
        // A known FRaw wins over Value and replaces the size stored at the top, so the stored
        // number and the text agree.
        if (FRaw != 0) {
            StoreRawSize(FRaw);
            NewSize = QString::number(FRaw);
        } else {
            NewSize = QString::number(Value);
        }
        break;
    case TSizeKind::Other:
        break;
    }
    WriteSizeTexts(NewSize, NewSize);
}

int TOracleColumn::SortColumn(const TPersistent* Item1, const TPersistent* Item2) {
    const auto* A = As<TColumn>(Item1);
    const auto* B = As<TColumn>(Item2);
    const bool AHidden = A && A->HiddenColumn;
    const bool BHidden = B && B->HiddenColumn;
    if (AHidden) return LocaleCompareText(A->ColName, BHidden ? B->ColName : QString());
    const int P1 = A ? A->ColPos : 0;
    const int P2 = B && !BHidden ? B->ColPos : 0;
    return P1 < P2 ? -1 : (P1 > P2 ? 1 : 0);
}
