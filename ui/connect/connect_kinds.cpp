/*
 * One table ties each connection kind to its list text, item code and connection class, and the
 * lookups scan it for the first match. A kind without a row yields -1, false or an empty string.
 * The colour and status functions work apart from the table, and nothing here keeps state between
 * calls.
 */
#include "ui/connect/connect_kinds.h"

using enum SettingsTypes::TConnectType;

namespace {

const TConnectKindRow KindRows[] = {
    {QStringLiteral("SQL Server"), 0, ctSQLServer, QStringLiteral("TSQLConnection")},
    {QStringLiteral("Oracle"), 1, ctOracle, QStringLiteral("TOracleConnection")},
    {QStringLiteral("MySQL"), 2, ctMySQL, QStringLiteral("TMySQLConnection")},
    {QStringLiteral("Snapshot"), 3, ctSnapshot, QStringLiteral("TSnapshotConnection")},
    {QStringLiteral("Source Control"), 4, ctFolder, QStringLiteral("TFoldersConnection")},
    {QStringLiteral("Backup"), 5, ctBackup, QStringLiteral("TBackupConnection")},
};

} // namespace

std::vector<TConnectKindRow> ConnectKindRows(bool DataCompare) {
    std::vector<TConnectKindRow> Rows;
    for (const TConnectKindRow& R : KindRows)
        if (!(DataCompare && R.Kind == ctSnapshot)) Rows.push_back(R);
    return Rows;
}

int ItemCodeOfKind(TConnectType Kind) {
    for (const TConnectKindRow& R : KindRows)
        if (R.Kind == Kind) return R.Code;
    return -1;
}

// Kind is written only on a match; on false the caller's variable keeps what it held.
bool KindOfItemCode(int Code, TConnectType& Kind) {
    for (const TConnectKindRow& R : KindRows)
        if (R.Code == Code) {
            Kind = R.Kind;
            return true;
        }
    return false;
}

QString ConnectionClassOfKind(TConnectType Kind) {
    for (const TConnectKindRow& R : KindRows)
        if (R.Kind == Kind) return R.ConnectionClass;
    return {};
}

QColor StripColourOfKind(TConnectType Kind) {
    // The stored colours are $00BBGGRR.
    auto FromBGR = [](unsigned V) { return QColor(int(V & 0xFF), int((V >> 8) & 0xFF), int((V >> 16) & 0xFF)); };
    switch (Kind) {
    case ctSQLServer:
        // The lowest byte is red, so 0x00FFF1EA becomes red 234, green 241, blue 255.
        return FromBGR(0x00FFF1EA);
    case ctOracle:
        return FromBGR(0x00F4F4FF);
    case ctMySQL:
        return FromBGR(0x00E9FEEB);
    case ctSnapshot:
        return FromBGR(0x00D0FBFA);
    default:
        return FromBGR(0x00FFFAF4);
    }
}

TStatusLine StatusLineOf(const QString& Msg) {
    TStatusLine Line;
    if (Msg == StatusStartup) return Line;
    Line.Visible = true;
    // An empty text counts as success. Any other text not starting with "OK" is an error: "Login
    // failed|details" gives the caption "Login failed" and keeps the whole text as detail.
    if (!Msg.isEmpty() && !Msg.startsWith(QLatin1String("OK"))) {
        const qsizetype Bar = Msg.indexOf(QLatin1Char('|'));
        Line.Caption = Bar >= 0 ? Msg.left(Bar) : QStringLiteral("Connection Error (More...)");
        Line.Detail = Msg;
        Line.Error = true;
        return Line;
    }
    Line.Caption = QStringLiteral("Test connection successful");
    // Skips "OK" and the separator: "OK|Done" leaves "Done", a bare "OK" leaves nothing.
    Line.Detail = Msg.mid(3);
    return Line;
}
