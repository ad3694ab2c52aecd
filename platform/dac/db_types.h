#pragma once

#include <QMap>
#include <QString>
#include <QtGlobal>

class QVariant;

// Kinds of a result column. The numbers are stored in data compare row files and in column headers, so they
// never change; gaps are kinds no provider here produces.
enum class TDbFieldKind : int {
    Unknown = 0,
    String = 1,        // 8-bit text
    ExtString = 2,     // long 8-bit text
    WideString = 3,    // UTF-16 text
    ExtWideString = 4, // long UTF-16 text
    FixedChar = 5,
    FixedWideChar = 6,
    Int8 = 7,
    Int16 = 8,
    Int32 = 9,
    Int64 = 10,
    UInt8 = 11,
    UInt16 = 12,
    UInt32 = 13,
    UInt64 = 14,
    Single = 15,
    Float = 16,
    Extended = 17,
    Currency = 18,
    Bcd = 19,
    FmtBcd = 20,
    Date = 21,
    Time = 22,
    DateTime = 23,
    SqlTimeStamp = 24,
    SqlTimeStampOffset = 25,
    Boolean = 26,
    Bytes = 27,       // fixed binary
    VarBytes = 28,    // variable binary
    ExtVarBytes = 29, // long variable binary
    Blob = 30,
    Memo = 31,     // large 8-bit text
    WideMemo = 32, // large UTF-16 text
    Variant = 33,  // SQL Server sql_variant
    Guid = 38,
    Xml = 40,
};

// The kind's name as fixture files spell it ("WideString"); empty for a number that is no kind.
QString DbFieldKindName(TDbFieldKind kind);
// The kind of a name as fixture files spell it; false when the name is no kind.
bool DbFieldKindFromName(const QString& name, TDbFieldKind& kind);

bool IsDbTextKind(TDbFieldKind kind);
bool IsDbBinaryKind(TDbFieldKind kind);
bool IsDbLargeKind(TDbFieldKind kind);

// True for a parameter the providers bind as a signed 64-bit integer: bool and the integer types whose every value
// fits. The 64-bit unsigned ones do not and are bound as text.
bool BindsAsInt64(const QVariant& value);

// What a result column is: the name as the server gives it, our kind, the server's own type name, the declared
// size (characters for text, bytes for binary), and precision and scale of numbers.
struct TDbFieldDef {
    QString Name;
    TDbFieldKind Kind = TDbFieldKind::Unknown;
    QString NativeType;
    int Size = 0;
    int Precision = 0;
    int Scale = 0;
    bool FixedLength = false; // char, nchar, binary: padded to the declared size
};

enum class TDbProvider { MySql, SqlServer, Oracle };

// Everything needed to open a connection. Options holds provider-specific settings by name, for example the
// ODBC "Driver" or the MySQL "Socket".
struct TDbConnectParams {
    TDbProvider Provider = TDbProvider::MySql;
    QString Server;
    unsigned Port = 0; // 0: the provider's default
    QString Database;
    QString User;
    QString Password;
    bool IntegratedLogin = false;
    // SQL Server: encrypt the session; MySQL: use SSL.
    bool Encrypt = false;
    // Accept the server's certificate without checking it against the trusted authorities and the host name.
    bool TrustServerCertificate = false;
    QString SslCa;
    QString SslCert;
    QString SslKey;
    QString SslCipher;
    int ConnectTimeoutSec = 0; // 0: the layer's default (180 s)
    int CommandTimeoutSec = 0; // 0: the layer's default (600 s); below 0: no limit
    QString ApplicationName = QStringLiteral("sqlzelvo");
    QMap<QString, QString> Options;
};

// The layer's bound on a statement when the parameters give 0.
constexpr int KDbDefaultCommandTimeoutSec = 600;
// The bound on each statement of a connection of these parameters in seconds; 0 when it has none.
int DbCommandTimeoutSec(const TDbConnectParams& params);

// A date and time as the server holds it, without time zone conversion.
struct TDbTimestamp {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Nanosecond = 0;
    int OffsetMinutes = 0; // time zone offset of values that carry one
    bool operator==(const TDbTimestamp&) const = default;
};

// Days since 1899-12-30 with the time as the fraction, the program's date-time value.
double DbTimestampToDateTime(const TDbTimestamp& ts);
