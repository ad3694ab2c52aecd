// Partition functions with their parameters and boundary values, and partition schemes with their filegroups.

#include "sqlserver/load/sql2005_load.h"

#include "core/base/sql_literals.h"
#include "core/base/text_rules.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "sqlserver/load/sql_type_names.h"

#include <QRegularExpression>

#include <memory>

namespace {

// Shipped partition functions and schemes carry an is_system mark from 2012 and Azure v12 on.
bool HasSystemMark(TSQLServerVersion V) {
    return V >= svAZ12;
}

enum class TBoundaryKind { Text, Binary, Date, Number };

// How a boundary of the base type (as SQL_VARIANT_PROPERTY names it) is written. The newer date and time types
// keep their text, which holds more than the milliseconds a datetime literal would.
TBoundaryKind BoundaryKindOf(const QString& BaseType) {
    static const QStringList KBinary{"binary", "varbinary"};
    static const QStringList KDate{"datetime", "smalldatetime", "date"};
    static const QStringList KNumber{"tinyint", "smallint", "int",        "bigint", "bit", "decimal",
                                     "numeric", "money",    "smallmoney", "float",  "real"};
    const QString Type = BaseType.trimmed().toLower();
    if (KBinary.contains(Type)) return TBoundaryKind::Binary;
    if (KDate.contains(Type)) return TBoundaryKind::Date;
    if (KNumber.contains(Type)) return TBoundaryKind::Number;
    return TBoundaryKind::Text;
}

QString HexBoundary(const TDbField& Value) {
    if (IsDbBinaryKind(Value.Kind())) return QStringLiteral("0x") + Value.AsString();
    // Drivers hand a binary variant over as its hexadecimal text, with or without the prefix.
    QString Digits = Value.AsString().trimmed();
    if (Digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) Digits.remove(0, 2);
    static const QRegularExpression KHex(QStringLiteral("^(?:[0-9A-Fa-f]{2})*$"));
    if (!KHex.match(Digits).hasMatch()) throw EConvertError(QStringLiteral("Not a binary value: ") + Digits);
    return QStringLiteral("0x") + Digits.toUpper();
}

QString DateBoundary(const TDbField& Value) {
    const TDbTimestamp T = Value.AsTimestamp();
    const auto Two = [](int N) { return QStringLiteral("%1").arg(N, 2, 10, QLatin1Char('0')); };
    QString Text = QStringLiteral("%1-%2-%3").arg(T.Year, 4, 10, QLatin1Char('0')).arg(Two(T.Month), Two(T.Day));
    // Midnight is a day without a time of its own.
    if (T.Hour || T.Minute || T.Second || T.Nanosecond)
        Text += QStringLiteral(" %1:%2:%3.%4")
                    .arg(Two(T.Hour), Two(T.Minute), Two(T.Second))
                    .arg(T.Nanosecond / 1000000, 3, 10, QLatin1Char('0'));
    return QStringLiteral("N'") + Text + QLatin1Char('\'');
}

QString NumberBoundary(const TDbField& Value) {
    const QString Text = Value.AsString().trimmed();
    // The text goes into the script as it stands, so it must be a number.
    static const QRegularExpression KNumber(QStringLiteral("^[+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?$"));
    if (!KNumber.match(Text).hasMatch()) throw EConvertError(QStringLiteral("Not a number: ") + Text);
    return Text;
}

// One boundary value as a SQL literal; raises when it cannot be written.
QString BoundaryLiteral(const TDbField& Value, const QString& BaseType) {
    if (Value.IsNull()) return QStringLiteral("NULL");
    switch (BoundaryKindOf(BaseType)) {
    case TBoundaryKind::Binary:
        return HexBoundary(Value);
    case TBoundaryKind::Date:
        return DateBoundary(Value);
    case TBoundaryKind::Number:
        return NumberBoundary(Value);
    case TBoundaryKind::Text:
        break;
    }
    return QStringLiteral("N'") + EscapeQuotes(Value.AsString(), false) + QLatin1Char('\'');
}

// Types a partitioning column cannot have.
bool IsInvalidPartitionType(const QString& BaseType) {
    static const QStringList KInvalid{"ntext", "image", "xml", "timestamp", "text"};
    return KInvalid.contains(BaseType);
}

// Side runs beside the main rows in the order of its first column: passes over the rows of lower ids and hands
// each row of ID to Read.
template <class TRead> void ReadRowsOf(TDbQuery& Side, int ID, TRead&& Read) {
    while (!Side.Eof() && Side.Field(0).AsInteger() < ID)
        Side.Next();
    for (; !Side.Eof() && Side.Field(0).AsInteger() == ID; Side.Next())
        Read();
}

} // namespace

bool TSQL2005Load::FetchPartitionFunctions() {
    auto* S = dynamic_cast<TSQLSvrSchema*>(Schema());
    if (!S) return true;
    TSQLFamilyQuery F;
    F.Code = 3173;
    F.FamilyName = QStringLiteral("PartitionFunctions");
    F.AlertName = QStringLiteral("Partition Functions");
    F.ProgressText = QStringLiteral("Loading Partition Functions");
    F.Lines = {QStringLiteral("SELECT function_id, name, modify_date, boundary_value_on_right"),
               QStringLiteral("FROM sys.partition_functions WITH (NOLOCK)")};
    if (HasSystemMark(ServerVersion())) F.Lines << QStringLiteral("WHERE is_system=0");
    F.OrderBy = QStringLiteral("ORDER BY function_id");
    // The parameter and boundary queries open with the first function, so an empty database asks only for those.
    std::unique_ptr<TDbQuery> Params;
    std::unique_ptr<TDbQuery> Ranges;
    bool Opened = false;
    const auto OpenSideQueries = [&] {
        Opened = true;
        Params = NewQuery();
        if (!Params) return;
        Params->SQL() << QStringLiteral("Select p.function_id, p.parameter_id, p.system_type_id as datatype, "
                                        "p.system_type_id,")
                      << QStringLiteral("p.max_length, p.precision, p.scale, p.collation_name,")
                      << QStringLiteral("t.name as datatype, t.system_type_id")
                      << QStringLiteral("From sys.partition_parameters p WITH (NOLOCK)")
                      << QStringLiteral("Left Join sys.types t WITH (NOLOCK)")
                      << QStringLiteral("On p.system_type_id = t.system_type_id")
                      << QStringLiteral("And t.system_type_id = t.user_type_id")
                      << QStringLiteral("Order By p.function_id, p.parameter_id");
        Params->Open();
        Ranges = NewQuery();
        if (!Ranges) return;
        // The layer may not know a variant's base type, so the server names it.
        Ranges->SQL() << QStringLiteral("Select v.function_id, v.boundary_id, v.value,")
                      << QStringLiteral("SQL_VARIANT_PROPERTY(v.value, 'BaseType') as base_type")
                      << QStringLiteral("From sys.partition_range_values v WITH (NOLOCK)")
                      << QStringLiteral("Order By v.function_id, v.boundary_id");
        Ranges->Open();
    };
    const auto ReadPartitionParameter = [&](TPartitionFunction& Function) {
        Trace(3172);
        auto Param = std::make_unique<TSQLParamColumn>();
        Param->ReturnParam = false;
        Param->ColName.clear();
        if (Params->Field(8).IsNull()) {
            const int TypeID = Params->Field(2).AsInteger();
            Param->WriteDataType(SQLSystemTypeName(TypeID));
            Param->UDTType = Param->DataType().isEmpty() ? TypeID : -1;
        } else {
            Param->WriteDataType(Params->Field(8).AsString());
        }
        Param->UDTOwner.clear();
        Param->BaseType = SQLSystemTypeName(Params->Field(3).AsInteger());
        Param->Precision = Params->Field(5).AsInteger();
        Param->Scale = Params->Field(6).AsInteger();
        Param->SetRawSize(Params->Field(4).AsInteger());
        if (!Params->Field(7).IsNull()) Param->Collation = Params->Field(7).AsString();
        const QString BaseType = Param->BaseType;
        Function.ReadParams()->Add(Param.release());
        if (IsInvalidPartitionType(BaseType))
            AddAlert(FormatInvariant(u"Parameters of type %s for Partition functions are not valid", BaseType),
                     esWarning, Function.ReadName());
    };
    const auto ReadBoundaries = [&](TPartitionFunction& Function) {
        Function.RangeList.clear();
        ReadRowsOf(*Ranges, Function.ID, [&] {
            QString Value;
            try {
                Value = BoundaryLiteral(Ranges->Field(2), Ranges->Field(3).AsString());
            } catch (const std::exception&) {
                // The separator goes with the value, so the list stays well formed.
                AddAlert(FormatInvariant(u"Cannot convert a range value for Partition function %s. Value ignored",
                                         Function.ReadName()),
                         esWarning, Function.ReadName());
                return;
            }
            if (!Function.RangeList.isEmpty()) Function.RangeList += QStringLiteral(", ");
            Function.RangeList += Value;
        });
    };
    return RunFamily(F, [&] {
        if (!Opened) OpenSideQueries();
        if (!Params || !Ranges) return;
        auto Function = std::make_unique<TPartitionFunction>();
        Function->ID = ColInt(0);
        Function->WriteName(TextOr(1, Function->ReadName(), esBad,
                                   FormatInvariant(u"Name is Null in Partition Function ID %d", Function->ID)));
        IfNotNullDateTime(2, Function->Modified);
        Function->RightBoundary = ColBool(3);
        ReadRowsOf(*Params, Function->ID, [&] { ReadPartitionParameter(*Function); });
        ReadBoundaries(*Function);
        S->ReadPartitionFunctions()->Add(Function.release());
    });
}

bool TSQL2005Load::FetchPartitionSchemes() {
    auto* S = dynamic_cast<TSQLSvrSchema*>(Schema());
    if (!S) return true;
    TSQLFamilyQuery F;
    F.Code = 3174;
    F.FamilyName = QStringLiteral("PartitionScheme");
    F.AlertName = QStringLiteral("Partition Schemes");
    F.ProgressText = QStringLiteral("Loading Partition Schemes");
    F.Lines = {QStringLiteral("SELECT s.data_space_id, s.name, f.name as function_name"),
               QStringLiteral("FROM sys.partition_schemes s WITH (NOLOCK)"),
               QStringLiteral("INNER JOIN sys.partition_functions f WITH (NOLOCK)"),
               QStringLiteral("ON s.function_id = f.function_id")};
    if (HasSystemMark(ServerVersion())) F.Lines << QStringLiteral("WHERE s.is_system=0");
    F.OrderBy = QStringLiteral("ORDER BY s.data_space_id");
    std::unique_ptr<TDbQuery> Destinations;
    bool Opened = false;
    const bool Result = RunFamily(F, [&] {
        if (!Opened) {
            Opened = true;
            Destinations = NewQuery();
            if (!Destinations) return;
            Destinations->SQL() << QStringLiteral("Select dds.partition_scheme_id, dds.destination_id,")
                                << QStringLiteral("ds.name as data_space")
                                << QStringLiteral("From sys.destination_data_spaces dds WITH (NOLOCK)")
                                << QStringLiteral("Inner Join sys.data_spaces ds WITH (NOLOCK)")
                                << QStringLiteral("On dds.data_space_id = ds.data_space_id")
                                << QStringLiteral("Order By dds.partition_scheme_id, dds.destination_id");
            Destinations->Open();
        }
        if (!Destinations) return;
        auto Scheme = std::make_unique<TPartitionScheme>();
        Scheme->ID = ColInt(0);
        Scheme->WriteName(TextOr(1, Scheme->ReadName(), esBad,
                                 FormatInvariant(u"Name is Null in Partition Schema ID %d", Scheme->ID)));
        Scheme->FunctionName =
            TextOr(2, Scheme->FunctionName, esBad, FormatInvariant(u"FunctionName is Null in %s", Scheme->ReadName()));
        Scheme->FileGroups.clear();
        ReadRowsOf(*Destinations, Scheme->ID, [&] {
            if (!Scheme->FileGroups.isEmpty()) Scheme->FileGroups += QStringLiteral(", ");
            Scheme->FileGroups += NullCheck(Destinations->Field(2), QString(), esIgnore, QString()).toString();
        });
        S->ReadPartitionSchemes()->Add(Scheme.release());
    });
    if (Destinations) Destinations->Close();
    return Result;
}
