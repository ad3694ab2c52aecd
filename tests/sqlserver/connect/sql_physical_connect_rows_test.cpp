/*
 * Checks how result rows turn into the texts shown to the user. Most tests put one scripted row
 * through OpenQuery and collect the cells from the row event; others open a query themselves and
 * hand it to SetRow, which allows a stop, a null query or a variant with a chosen base type. The
 * binary tests also change the limits on the connection before the row is read.
 */
#include "sqlserver/connect/sql_physical_connect.h"

#include "platform/dac/db_query.h"
#include "tests/connect/load_frame_support.h"
#include "tests/sqlserver/connect/sql_connect_support.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The texts of the first row of one statement's result.
QStringList RowTexts(TScriptedSqlServer& S, const QStringList& Columns, const QString& Row) {
    S.Answer({"SELECT v"}, Columns, {Row});
    TDataEvents Events;
    // The listener must be in place before OpenQuery, which reports the row while it runs.
    Events.Attach(*S.Conn);
    EXPECT_TRUE(S.Conn->OpenQuery("SELECT v")) << S.Conn->ErrorMsg().toStdString();
    return Events.Rows.isEmpty() ? QStringList() : Events.Rows[0].Cells;
}

struct TCellCase {
    const char* Name;
    // Name, kind and settings as a record writes them; type, precision and scale take part in
    // choosing the format.
    const char* Column;
    const char* Value;
    const char* Expected;
};

void PrintTo(const TCellCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class SqlPhysicalConnectCell : public testing::TestWithParam<TCellCase> {};

TEST_P(SqlPhysicalConnectCell, IsShownTheSameInEveryLocale) {
    const TCellCase& C = GetParam();
    TScriptedSqlServer S;
    // Compared as std::string so that a mismatch prints as readable text; a missing row gives an
    // empty string and fails.
    EXPECT_EQ(RowTexts(S, {C.Column}, C.Value).value(0).toStdString(), C.Expected);
}

// Decimals are filled or rounded to their scale: 1234.5 becomes 1234.50, -2.675 becomes -2.68, and
// -0.004 loses its sign as 0.00. Money drops trailing zeros instead, 12.5000 to 12.5. Milliseconds
// follow a colon and further digits are cut, .1234567 to :123, while a plain time loses its
// fraction. An offset is dropped without shifting the hour, and day zero, 1899-12-30, is shown as
// 1900-01-01.
const TCellCase KCellCases[] = {
    {"NullInt", "v Int32 type=int", "NULL", "(null)"},
    {"Int", "v Int32 type=int", "42", "42"},
    {"BigInt", "v Int64 type=bigint", "-9223372036854775808", "-9223372036854775808"},
    {"Text", "v WideString type=nvarchar size=20", "\"O'Brien ✓\"", "O'Brien ✓"},
    {"Guid", "v Guid type=uniqueidentifier", "6F9619FF-8B86-D011-B42D-00C04FC964FF",
     "6F9619FF-8B86-D011-B42D-00C04FC964FF"},
    {"Xml", "v Xml type=xml", "\"<a b=\\\"1\\\"/>\"", "<a b=\"1\"/>"},
    {"DecimalPadded", "v Float type=decimal precision=10 scale=2", "1234.5", "1234.50"},
    {"DecimalRounded", "v Float type=numeric precision=10 scale=2", "-2.675", "-2.68"},
    {"DecimalNegativeZero", "v Float type=numeric precision=10 scale=2", "-0.004", "0.00"},
    // past a double's precision every digit stays
    {"Decimal38", "v Float type=decimal precision=38 scale=0", "12345678901234567890123456789012345678",
     "12345678901234567890123456789012345678"},
    {"FloatGeneral", "v Float type=float precision=53", "0.1", "0.1"},
    {"FloatLarge", "v Float type=float precision=53", "1234567.125", "1234567.125"},
    {"Real", "v Single type=real precision=24", "1.5", "1.5"},
    {"RealScaled", "v Single type=real precision=7 scale=2", "3.14159", "3.14"},
    {"Money", "v Currency type=money precision=19 scale=4", "12.5000", "12.5"},
    {"MoneyWhole", "v Currency type=money precision=19 scale=4", "-3.0000", "-3"},
    {"DateTime", "v DateTime type=datetime", "\"2019-03-04 05:06:07.089\"", "2019-03-04 05:06:07:089"},
    {"ZeroDateTime", "v DateTime type=datetime", "\"1899-12-30 00:00:00\"", "1900-01-01 00:00:00"},
    {"DateTime2", "v SqlTimeStamp type=datetime2", "\"2019-03-04 05:06:07.1234567\"", "2019-03-04 05:06:07:123"},
    {"Offset", "v SqlTimeStampOffset type=datetimeoffset", "\"2019-03-04 05:06:07.5 +02:00\"",
     "2019-03-04 05:06:07:500"},
    {"Date", "v Date type=date", "2019-03-04", "2019-03-04"},
    {"Time", "v Time type=time", "05:06:07.1234567", "05:06:07"},
    {"BitTrue", "v Boolean type=bit", "1", "True"},
    {"BitFalse", "v Boolean type=bit", "0", "False"},
    {"VarBinary", "v VarBytes type=varbinary size=8", "0x0AFF", "0x0AFF"},
    {"Timestamp", "v Bytes type=timestamp size=8 fixed", "0x00000000000007D1", "0x00000000000007D1"},
    {"VariantInt", "v Variant type=sql_variant", "42", "42"},
    {"Bcd", "v Bcd", "1.5", "(Unknown data type)"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, SqlPhysicalConnectCell, testing::ValuesIn(KCellCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(SqlPhysicalConnectBinary, LongValuesAreCutAtMaxBlobSize) {
    TScriptedSqlServer S;
    const QString Image = QStringLiteral("0x") + QString(120000, u'A');
    const QString Shown = RowTexts(S, {"v Blob type=image"}, Image).value(0);
    // The limit counts hex digits and not bytes: 0x, then 102400 of the 120000 digits, then two
    // dots.
    EXPECT_EQ(Shown.size(), 2 + 102400 + 2);
    EXPECT_TRUE(Shown.startsWith("0xAAAA"));
    EXPECT_TRUE(Shown.endsWith("A.."));

    TScriptedSqlServer Odd;
    // An odd limit may split a byte: of the four digits 0AFF three remain.
    Odd.Conn->MaxBlobSize = 3;
    EXPECT_EQ(RowTexts(Odd, {"v VarBytes type=varbinary size=8"}, "0x0AFF").value(0), "0x0AF..");
    TScriptedSqlServer Unlimited;
    // Zero means no limit, so all 120000 digits follow the prefix.
    Unlimited.Conn->MaxBlobSize = 0;
    EXPECT_EQ(RowTexts(Unlimited, {"v Blob type=varbinary"}, Image).value(0).size(), 120002);
}

TEST(SqlPhysicalConnectBinary, LargeObjectsCanBeLeftOut) {
    TScriptedSqlServer S;
    // Only a filled Blob column is replaced by the placeholder; the VarBytes value is still shown,
    // and a NULL blob stays (null).
    S.Conn->ReturnBlobsValues = false;
    EXPECT_EQ(RowTexts(S, {"v Blob type=image", "w VarBytes type=varbinary", "n Blob type=image"}, "0x01 0x02 NULL"),
              QStringList({"(blob)", "0x02", "(null)"}));
}

TEST(SqlPhysicalConnectRow, AStopDiscardsTheRow) {
    TScriptedSqlServer S;
    S.Answer({"SELECT v"}, {"v Int32"}, {"1"});
    TDataEvents Events;
    Events.Attach(*S.Conn);
    // Opened by hand and not through OpenQuery, so that the test decides when SetRow sees the row.
    auto Query = S.Conn->CreateQuery();
    Query->SetText("SELECT v");
    Query->Open();
    S.Conn->WriteStopDataLoad(true);
    // With the stop set, SetRow raises no row event and leaves the cancel text as the error. The
    // query stays on its row, so the same row can be delivered once the stop is cleared.
    S.Conn->SetRow(Query.get(), 2);
    EXPECT_TRUE(Events.Rows.isEmpty());
    EXPECT_EQ(S.Conn->ErrorMsg(), "Cancelled by user");
    S.Conn->WriteStopDataLoad(false);
    S.Conn->SetRow(Query.get(), 1);
    ASSERT_EQ(Events.Rows.size(), 1);
    EXPECT_EQ(Events.Rows[0].Cells, QStringList{"1"});
    // The second argument of SetRow travels with the event as its status.
    EXPECT_EQ(Events.Rows[0].Status, 1);
    // A null query still raises an event, one without cells.
    S.Conn->SetRow(nullptr, 2);
    EXPECT_TRUE(Events.Rows[1].Cells.isEmpty());
}

// One sql_variant value whose base type the driver tells, as the ODBC driver does.
class TVariantQuery : public TDbQuery {
public:
    TVariantQuery(TDbConnection& C, TDbFieldKind Base, QByteArray Value)
        : TDbQuery(C), FBase(Base), FValue(std::move(Value)) {}
    // Closes here because a virtual call from the base destructor would no longer reach the
    // overrides of this class.
    ~TVariantQuery() override { Close(); }

protected:
    void DoOpen(const QString&, const QVariantList&, QList<TDbFieldDef>& Defs,
                std::vector<TDbCellEncoding>& Encodings) override {
        TDbFieldDef Def;
        Def.Name = "v";
        Def.Kind = TDbFieldKind::Variant;
        Def.NativeType = "sql_variant";
        Defs = {Def};
        Encodings = {TDbCellEncoding::Utf8};
        // Set on each open, so a reopened query delivers its one row again.
        FLeft = 1;
    }
    bool DoFetch(std::vector<TDbCell>& Cells) override {
        if (FLeft-- <= 0) return false;
        // The cell points into FValue and holds no copy, so the bytes must stay unchanged while
        // the row is in use.
        Cells[0] = TDbCell{FValue.constData(), FValue.size(), false};
        return true;
    }
    void DoClose() override {}
    // The field itself is declared as Variant; this answer is what lets the formatter treat the
    // value as its base type.
    TDbFieldKind DoVariantKind(int) const override { return FBase; }

private:
    TDbFieldKind FBase;
    QByteArray FValue;
    int FLeft = 0;
};

TEST(SqlPhysicalConnectRow, VariantsShowTheirBaseType) {
    // Binary arrives as bare lower-case hex and is shown with a prefix in upper case, 0aff as
    // 0x0AFF. An empty string inside a variant is shown as (null).
    struct {
        TDbFieldKind Base;
        QByteArray Value;
        const char* Expected;
    } Cases[] = {
        {TDbFieldKind::Int32, "42", "42"},
        {TDbFieldKind::VarBytes, "0aff", "0x0AFF"},
        {TDbFieldKind::Boolean, "1", "True"},
        {TDbFieldKind::WideString, "", "(null)"},
    };
    for (const auto& C : Cases) {
        TScriptedSqlServer S;
        TDataEvents Events;
        Events.Attach(*S.Conn);
        // Declared after the scripted server, so it is destroyed first and closes while its
        // connection still exists.
        TVariantQuery Query(*S.Conn->DB(), C.Base, C.Value);
        Query.Open();
        S.Conn->SetRow(&Query, 2);
        ASSERT_EQ(Events.Rows.size(), 1);
        EXPECT_EQ(Events.Rows[0].Cells.value(0).toStdString(), C.Expected);
    }
}

} // namespace
