#include "schema/sqlserver/sqlserver_column.h"

#include "core/model/server_kind.h"

#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/schema.h"
#include "schema/mapper/data_map_list.h"
#include "schema/sqlserver/sqlserver_convert.h"

namespace {

// The conversion stages apply only to a source of another class.

void AddSchemaWarning(TDataMapList* FuncMapList, const QString& Msg) {
    if (!FuncMapList) return;
    if (auto* Schema = FuncMapList->OwnerSchema())
        Schema->SchemaAlerts()->AddAlert(esWarning, QStringLiteral("Conversion"), Msg, -1, QString(), false);
}

const QString DateTypes = QStringLiteral(",date,datetime,datetime2,datetimeoffset,smalldatetime,time,");
const QString NCharTypes = QStringLiteral(",nchar,nvarchar,ntext,");

} // namespace

// ---- TSQLBaseColumn

QString TSQLBaseColumn::NoCompareList() const {
    return TColumn::NoCompareList() + QStringLiteral(" AnsiPadded,");
}

void TSQLBaseColumn::SetRawSize(int Value) {
    TColumn::SetRawSize(Value);
    ApplySizeText();
}

void TSQLBaseColumn::ApplySizeText() {
    const QString Text = SQLSizeText(BaseType, RawSize(), Precision, Scale, SizeRule());
    WriteSizeTexts(UDTType != -1 ? QString() : Text, Text);
}

QString TSQLBaseColumn::ConvertMySQLCollation(const QString& Collation) {
    if (IsMySQLUnicodeCollation(Collation)) {
        const QString Type = DataType().toLower();
        if (Type == QLatin1String("char") || Type == QLatin1String("varchar")) {
            WriteDataType(QLatin1Char('n') + DataType());
            BaseType = DataType();
            SetRawSize(RawSize() * 2);
        }
    }
    return SQLCollationFromMySQL(Collation);
}

QString TSQLBaseColumn::DowngradeCollation(const QString& Value, const TPersistent* ObjClass) {
    if (OrgDataType == DataType() || DataType() != QLatin1String("varchar")) return Value;
    auto* Source = dynamic_cast<const TColumn*>(ObjClass);
    if (Source && Source->InTable && Source->InTable->ParentSchema)
        return Source->InTable->ParentSchema->DatabaseCollation();
    return Value;
}

QString TSQLBaseColumn::DowngradeDataType(const QString& Value, int AClasstype) {
    return DowngradeSQLDataType(Value, AClasstype);
}

int TSQLBaseColumn::DowngradeSize(int Value, const QString& PropName, int) {
    return DowngradeSQLSize(OrgDataType, DataType(), Value, PropName);
}

QString TSQLBaseColumn::TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                                 TDataMapList* FuncMapList) {
    QString Result = TColumn::TransStr(Value, PropName, ObjClass, FuncMapList);
    if (!IsOtherModelClass(this, ObjClass)) return Result;
    auto* Source = dynamic_cast<const TColumn*>(ObjClass);

    auto MapType = [&](const QString& Key, bool National) {
        TDataItemMap* Row = nullptr;
        if (FuncMapList && FuncMapList->MapSrc(Key, Row) && Row) {
            DataMapItem = Row;
            QString Type = Row->NewName.toLower();
            if (National) Type.prepend(QLatin1Char('n'));
            WriteDataType(Type);
            return true;
        }
        DataMapItem = nullptr;
        WriteDataType(Key.toLower());
        return false;
    };

    if (IsMySQLModel(ObjClass)) {
        if (PropName == QLatin1String("DataType")) {
            OrgDataType = Value;
        } else if (PropName == QLatin1String("BaseType")) {
            MapType(Value, Value.contains(QLatin1String("national"), Qt::CaseInsensitive));
            Result = DataType();
        } else if (PropName == QLatin1String("Collation") && !Value.isEmpty()) {
            Result = ConvertMySQLCollation(Value);
        } else if (PropName == QLatin1String("IdentitySettings") && Identity) {
            Result = QStringLiteral("(1,1)");
        } else if (PropName == QLatin1String("DefaultValue") && !Value.isEmpty()) {
            Result = MySQLDefaultForSQL(Value, BaseType);
        }
    } else if (IsOracleModel(ObjClass)) {
        if (PropName == QLatin1String("ColName") || PropName == QLatin1String("Name") ||
            PropName == QLatin1String("Owner")) {
            Result = RemoveQuotes(Result);
        } else if (PropName == QLatin1String("DataType")) {
            OrgDataType = Value;
        } else if (PropName == QLatin1String("BaseType")) {
            QString Key = OrgDataType;
            if (Key.contains(QLatin1String("with"), Qt::CaseInsensitive)) {
                Key = QStringLiteral("specialwith");
            } else if (Key.contains(QLatin1String("interval"), Qt::CaseInsensitive)) {
                Key = QStringLiteral("specialinterval");
            } else if (Source && (Source->UDT || !Source->UDTOwner.isEmpty())) {
                AddSchemaWarning(
                    FuncMapList,
                    QStringLiteral("UDT %1.%2 converted to varchar(8000)").arg(Source->UDTOwner, OrgDataType));
                Key = QStringLiteral("varchar2");
                // The type's text goes into a varchar(8000); the source model itself stays as loaded.
                FForcedRawSize = 8000;
            }
            if (!MapType(Key, false) && Key.toLower() == QLatin1String("datetime2") &&
                (dynamic_cast<TSQL2005Column*>(this) || dynamic_cast<TSQL2000Column*>(this)))
                WriteDataType(QStringLiteral("datetime"));
            Result = DataType();
        } else if (PropName == QLatin1String("Collation") && !Value.isEmpty()) {
            Result = ConvertMySQLCollation(Value);
        } else if (PropName == QLatin1String("IdentitySettings") && Identity) {
            Result = QStringLiteral("(1,1)");
        } else if (PropName == QLatin1String("DefaultValue") && !Value.isEmpty()) {
            if (InCommaList(NCharTypes, BaseType))
                Result = QLatin1Char('N') + Result;
            else if (BaseType == QLatin1String("timestamp"))
                Result.clear();
            TBaseObject* TableObj = nullptr;
            if (Source && Source->InTable)
                TableObj = Source->InTable;
            else if (InTable && FuncMapList)
                TableObj = InTable;
            if (TableObj && !Result.isEmpty())
                Result = ConvertDefaultToSQL(TableObj, Result, TCvtSource::Oracle).trimmed();
            Result = BracketSQLDefault(Result, BaseType);
        }
    }
    return Result;
}

int TSQLBaseColumn::TransInt(int Value, const QString& PropName, const TPersistent* ObjClass,
                             TDataMapList* FuncMapList) {
    int Result = TColumn::TransInt(Value, PropName, ObjClass, FuncMapList);
    if (!IsOtherModelClass(this, ObjClass)) return Result;
    auto* Source = dynamic_cast<const TColumn*>(ObjClass);
    if (IsMySQLModel(ObjClass)) {
        Result = SizeConversion(Value, PropName, ObjClass, DataMapItem);
        if (PropName != QLatin1String("RawSize")) return Result;
        const QString SourceType = Source ? Source->DataType().toUpper() : QString();
        if (SourceType.contains(QLatin1String("ENUM")) || SourceType.contains(QLatin1String("SET")))
            Result = MySQLEnumRawSize(Source->DataType());
        else if (!FuncMapList || !DataMapItem)
            Result = Value <= 32000 ? Value : -1;
        if (SourceType.contains(QLatin1String("BIT("))) {
            Result = Precision;
        } else if (BaseType == QLatin1String("datetime2")) {
            Result = 8;
            Precision = 27;
            Scale = 7;
        } else if (BaseType == QLatin1String("datetime")) {
            Precision = 23;
            Scale = 3;
        } else if (BaseType == QLatin1String("date")) {
            Precision = 10;
            Scale = 0;
        } else if (BaseType == QLatin1String("time")) {
            Precision = 16;
            Scale = 7;
        } else if (BaseType == QLatin1String("timestamp")) {
            Result = 8;
            Precision = 0;
            Scale = 0;
        }
    } else if (IsOracleModel(ObjClass)) {
        if (PropName == QLatin1String("RawSize") && FForcedRawSize != 0) Value = FForcedRawSize;
        Result = SizeConversion(Value, PropName, ObjClass, DataMapItem);
        if (PropName == QLatin1String("Scale") && Result > 7 &&
            DataType().compare(QLatin1String("datetime2"), Qt::CaseInsensitive) == 0)
            Result = 7;
    }
    return Result;
}

// ---- TSQL2000Column

QString TSQL2000Column::NoCompareList() const {
    return TSQLBaseColumn::NoCompareList() +
           QStringLiteral(" CollectionName, CollectionOwner, IsXMLDocument, Persisted, UDTOwner,");
}

QString TSQL2000Column::TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                                 TDataMapList* FuncMapList) {
    QString Result = TSQLBaseColumn::TransStr(Value, PropName, ObjClass, FuncMapList);
    if (!IsOtherModelClass(this, ObjClass) || IsMySQLModel(ObjClass) || IsOracleModel(ObjClass) ||
        !dynamic_cast<const TSQLColumn*>(ObjClass))
        return Result;
    if (PropName == QLatin1String("DataType")) {
        OrgDataType = Value;
        Result = DowngradeDataType(Result, 1);
    } else if (PropName == QLatin1String("BaseType")) {
        Result = DowngradeDataType(Result, 1);
    } else if (PropName == QLatin1String("Collation")) {
        Result = DowngradeCollation(Result, ObjClass);
    }
    return Result;
}

int TSQL2000Column::TransInt(int Value, const QString& PropName, const TPersistent* ObjClass,
                             TDataMapList* FuncMapList) {
    const int Result = TSQLBaseColumn::TransInt(Value, PropName, ObjClass, FuncMapList);
    if (IsOtherModelClass(this, ObjClass) && !IsMySQLModel(ObjClass) && !IsOracleModel(ObjClass) &&
        dynamic_cast<const TSQLColumn*>(ObjClass))
        return DowngradeSize(Value, PropName, 1);
    return Result;
}

// ---- TSQLColumn

QString TSQLColumn::TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                             TDataMapList* FuncMapList) {
    QString Result = TSQLBaseColumn::TransStr(Value, PropName, ObjClass, FuncMapList);
    if (!IsOtherModelClass(this, ObjClass)) return Result;
    const bool FromLater = dynamic_cast<const TSQL2008Column*>(ObjClass) != nullptr;
    const bool ToLater = dynamic_cast<TSQL2008Column*>(this) || dynamic_cast<TSQLAzureColumn*>(this);
    if (!FromLater || ToLater) {
        if (PropName == QLatin1String("UDTOwner") && IsOracleModel(ObjClass)) Result.clear();
        return Result;
    }
    if (PropName == QLatin1String("DataType")) {
        OrgDataType = Value;
        Result = DowngradeSQLDataType(Result, 2);
    } else if (PropName == QLatin1String("BaseType")) {
        static const QStringList NewTypes = {"date",      "time",     "datetime2",  "datetimeoffset",
                                             "geography", "geometry", "hierarchyid"};
        if (NewTypes.contains(OrgDataType.toLower())) Result = DataType();
    } else if (PropName == QLatin1String("Collation")) {
        Result = DowngradeCollation(Result, ObjClass);
    }
    return Result;
}

bool TSQLColumn::ColIsDataScriptable() const {
    return TSQLBaseColumn::ColIsDataScriptable() && !Computed;
}

bool TSQLColumn::FixUpSnapshot() {
    if (Computed) SetRawSize(0);
    return true;
}

// ---- TSQL2005Column

QString TSQL2005Column::NoCompareList() const {
    QString Result = TSQLColumn::NoCompareList() + QStringLiteral(" DefaultNameIsSys,");
    if (!InCommaList(QStringLiteral(",decimal,numeric,datetime2,datetimeoffset,time,"), BaseType))
        Result += QStringLiteral(" Precision, Scale,");
    return Result;
}

QString TSQL2005Column::TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                                 TDataMapList* FuncMapList) {
    QString Result = TSQLColumn::TransStr(Value, PropName, ObjClass, FuncMapList);
    if (!IsOtherModelClass(this, ObjClass) || !dynamic_cast<const TSQL2008Column*>(ObjClass) ||
        dynamic_cast<TSQL2008Column*>(this))
        return Result;
    if (PropName == QLatin1String("DataType")) {
        OrgDataType = Value;
        Result = DowngradeDataType(Result, 2);
    } else if (PropName == QLatin1String("BaseType")) {
        Result = DowngradeDataType(Result, 2);
    }
    return Result;
}

int TSQL2005Column::TransInt(int Value, const QString& PropName, const TPersistent* ObjClass,
                             TDataMapList* FuncMapList) {
    const int Result = TSQLColumn::TransInt(Value, PropName, ObjClass, FuncMapList);
    if (IsOtherModelClass(this, ObjClass) && !IsMySQLModel(ObjClass) && !IsOracleModel(ObjClass) &&
        dynamic_cast<const TSQLColumn*>(ObjClass))
        return DowngradeSize(Value, PropName, 1);
    return Result;
}

bool TSQL2005Column::ColIsDataScriptable() const {
    return TSQLColumn::ColIsDataScriptable() && DataType() != QLatin1String("timestamp") &&
           BaseType != QLatin1String("timestamp");
}

// ---- TSQLAzureColumn

QString TSQLAzureColumn::TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                                  TDataMapList* FuncMapList) {
    QString Result = TSQLColumn::TransStr(Value, PropName, ObjClass, FuncMapList);
    if (IsOtherModelClass(this, ObjClass) && PropName == QLatin1String("DefaultValue") &&
        dynamic_cast<const TSQLColumn*>(ObjClass)) {
        const int At = Result.indexOf(QLatin1String("newsequentialid()"), 0, Qt::CaseInsensitive);
        if (At >= 0) Result.replace(At, 17, QStringLiteral("newid()"));
    }
    return Result;
}

// ---- TSQL2008Column

QString TSQL2008Column::TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                                 TDataMapList* FuncMapList) {
    QString Result = TSQL2005Column::TransStr(Value, PropName, ObjClass, FuncMapList);
    if (!IsOtherModelClass(this, ObjClass)) return Result;
    if (ObjClass->ClassName() == QLatin1String("TMySQLColumn")) {
        if (FuncMapList && PropName == QLatin1String("BaseType") && Result.toLower() == QLatin1String("datetime")) {
            Result = QStringLiteral("datetime2");
            WriteDataType(Result);
        }
        return Result;
    }
    const auto Later = [](const TPersistent* Obj) {
        return dynamic_cast<const TSQL2016Column*>(Obj) || dynamic_cast<const TSQLAzure12Column*>(Obj);
    };
    if (Later(ObjClass) && !Later(this) &&
        (PropName == QLatin1String("DefaultValue") || PropName == QLatin1String("ComputedValue")) &&
        (Value.contains(QLatin1String("json_value"), Qt::CaseInsensitive) ||
         Value.contains(QLatin1String("json_query"), Qt::CaseInsensitive) ||
         Value.contains(QLatin1String("json_modify"), Qt::CaseInsensitive))) {
        auto* Source = static_cast<const TColumn*>(ObjClass);
        if (Source->InTable)
            AddSchemaWarning(FuncMapList, QStringLiteral("Column %1 in %2 contains a target unsupported json_ function")
                                              .arg(Source->ColName, Source->InTable->DisplayName()));
        else
            AddSchemaWarning(
                FuncMapList,
                QStringLiteral("Column %1 contains a target unsupported json_ function").arg(Source->ColName));
    }
    return Result;
}

bool TSQL2008Column::ColIsDataScriptable() const {
    return TSQL2005Column::ColIsDataScriptable() && !IsColumnSet && BaseType != QLatin1String("timestamp");
}

// ---- TSQL2016Column

bool TSQL2016Column::ColIsDataScriptable() const {
    return TSQL2008Column::ColIsDataScriptable() && GenAlwaysType == 0;
}

// ---- TSQLAzure12Column

QString TSQLAzure12Column::TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                                    TDataMapList* FuncMapList) {
    QString Result = TSQL2008Column::TransStr(Value, PropName, ObjClass, FuncMapList);
    if (IsOtherModelClass(this, ObjClass) && PropName == QLatin1String("DefaultValue") &&
        dynamic_cast<const TSQLColumn*>(ObjClass) && Result.startsWith(QLatin1Char('['))) {
        Result.clear();
        WriteDefaultName(QString());
        WriteDefaultOwner(QString());
    }
    return Result;
}

int TSQLAzure12Column::TransInt(int Value, const QString& PropName, const TPersistent* ObjClass,
                                TDataMapList* FuncMapList) {
    const int Result = TSQL2008Column::TransInt(Value, PropName, ObjClass, FuncMapList);
    if (PropName == QLatin1String("IsSparse") || PropName == QLatin1String("IsFilestream") ||
        PropName == QLatin1String("IsColumnSet"))
        return 0;
    return Result;
}
