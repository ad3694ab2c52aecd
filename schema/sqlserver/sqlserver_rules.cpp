/*
 * Builds SQL Server text from names, raw sizes and default values, and maps newer column types and
 * their sizes to ones an older level has. The functions work on their arguments alone, so they can
 * be called in any order. The exception is the temporary login password, one process-wide value
 * that its setter replaces. A MySQL default is first converted by MySQLDefaultForSQL and then
 * bracketed by BracketSQLDefault.
 */
#include "schema/sqlserver/sqlserver_rules.h"

#include <QRegularExpression>

namespace {

QString GTempLoginPassword = QStringLiteral("Tmp#Pw9xZ");

} // namespace

QString SQLBracketName(const QString& Name) {
    QString Doubled = Name;
    // Without the doubling, a bracket inside the name would end the identifier early: a]b becomes
    // [a]]b].
    Doubled.replace(QLatin1Char(']'), QLatin1String("]]"));
    return QLatin1Char('[') + Doubled + QLatin1Char(']');
}

// Removes double quotes anywhere in the text, not just a surrounding pair.
QString RemoveQuotes(const QString& Value) {
    QString Result = Value;
    Result.remove(QLatin1Char('"'));
    return Result;
}

QString StripTrailingGo(const QString& Definition) {
    // The match is exact and case-sensitive, so a GO without CR LF stays. The four characters cut
    // are the two letters and the line end.
    if (Definition.endsWith(QLatin1String("GO\r\n"))) return Definition.left(Definition.size() - 4);
    return Definition;
}

int IndexLevelFromClassName(const QString& ClassName) {
    QString Rest = ClassName;
    // TSQL2008Index shrinks to TSQL2008 and then to T2008; mid(1) below skips the T, and 2008 is
    // parsed.
    Rest.remove(QLatin1String("index"), Qt::CaseInsensitive);
    Rest.remove(QLatin1String("sql"), Qt::CaseInsensitive);
    // AZ12 is tested first because any text that holds it also holds AZ.
    if (Rest.contains(QLatin1String("AZ12"), Qt::CaseInsensitive)) return 2014;
    if (Rest.contains(QLatin1String("AZ"), Qt::CaseInsensitive)) return 2006;
    if (Rest.size() > 1) {
        bool Ok = false;
        const int Year = Rest.mid(1).toInt(&Ok);
        if (Ok) return Year;
    }
    // A name without a year, such as TSQLIndex, shrinks to T and counts as level 2000.
    return 2000;
}

QString SQLSizeText(const QString& BaseType, int RawSize, int Precision, int Scale, TSizeTextRule Rule) {
    if (Rule.Max2000 && RawSize == -1) {
        if (InCommaList(QStringLiteral(",varbinary,varchar,"), BaseType)) return QStringLiteral("8000");
        if (InCommaList(QStringLiteral(",nvarchar,nvarbinary,"), BaseType)) return QStringLiteral("4000");
    }
    // -1 must be caught before the halving below, where integer division would turn it into 0.
    if (RawSize == -1 && InCommaList(QStringLiteral(",nvarchar,varbinary,varchar,"), BaseType))
        return QStringLiteral("-1");
    // The raw size counts bytes and these types use two per character, so 100 gives 50.
    if (InCommaList(QStringLiteral(",nchar,nvarchar,"), BaseType)) return QString::number(RawSize / 2);
    if (Rule.TimeScale && BaseType == QLatin1String("time")) return QString::number(Scale > 0 ? Scale : RawSize);
    if (InCommaList(QStringLiteral(",binary,char,varbinary,varchar,"), BaseType)) return QString::number(RawSize);
    if (InCommaList(QStringLiteral(",decimal,numeric,"), BaseType))
        return QStringLiteral("%1, %2").arg(Precision).arg(Scale);
    // Types that take no size, such as int, give an empty text.
    return QString();
}

QString DowngradeSQLDataType(const QString& Value, int Kind) {
    const QString Lower = Value.toLower();
    // date and time must match whole or be followed by a parenthesis, so plain datetime and
    // smalldatetime pass through unchanged.
    if (Lower.contains(QLatin1String("datetimeoffset")) || Lower.contains(QLatin1String("datetime2")) ||
        Lower.contains(QLatin1String("time(")) || Lower == QLatin1String("time") ||
        Lower.contains(QLatin1String("date(")) || Lower == QLatin1String("date"))
        return QStringLiteral("datetime");
    if (Lower.contains(QLatin1String("geography")) || Lower.contains(QLatin1String("geometry")) ||
        Lower.contains(QLatin1String("hierarchyid")))
        return QStringLiteral("varchar");
    if (Kind == 1 && Lower.contains(QLatin1String("xml"))) return QStringLiteral("ntext");
    return Value;
}

int DowngradeSQLSize(const QString& SourceType, const QString& DataType, int Value, const QString& PropName) {
    // A type that was not replaced keeps its own numbers.
    if (SourceType == DataType) return Value;
    const QString Lower = SourceType.toLower();
    const bool DateLike = Lower.contains(QLatin1String("date")) || Lower.contains(QLatin1String("time"));
    if (PropName == QLatin1String("Precision") && DateLike) return 23;
    if (PropName == QLatin1String("Scale") && DateLike) return 3;
    if (PropName == QLatin1String("RawSize")) {
        if (SourceType == QLatin1String("geography") || SourceType == QLatin1String("geometry") ||
            SourceType == QLatin1String("hierarchyid"))
            return 50;
        if (SourceType == QLatin1String("date") || SourceType == QLatin1String("time")) return 8;
    }
    return Value;
}

QString BracketSQLDefault(const QString& Value, const QString& BaseType) {
    QString Result = Value;
    // An int default 5 becomes (5) here and ((5)) below, while a varchar default 'a' gets only the
    // outer pair.
    if (InCommaList(QStringLiteral(",bigint,bit,decimal,int,smallint,tinyint,money,numeric,smallmoney,float,real,"),
                    BaseType))
        Result = QLatin1Char('(') + Result + QLatin1Char(')');
    if (!Result.isEmpty()) Result = QLatin1Char('(') + Result + QLatin1Char(')');
    return Result;
}

QString MySQLDefaultForSQL(const QString& Value, const QString& BaseType) {
    QString Result = Value;
    // The N prefix marks a Unicode literal, so 'abc' ends as (N'abc').
    if (InCommaList(QStringLiteral(",nchar,nvarchar,ntext,"), BaseType))
        Result = QLatin1Char('N') + Result;
    else if (InCommaList(QStringLiteral(",date,datetime,datetime2,datetimeoffset,smalldatetime,time,"), BaseType) &&
             Result == QLatin1String("'0000-00-00 00:00:00'"))
        Result = QStringLiteral("'1899-12-30'");
    else if (BaseType == QLatin1String("timestamp") ||
             Result.compare(QLatin1String("CURRENT_TIMESTAMP"), Qt::CaseInsensitive) == 0)
        Result.clear();
    // A datetime column with CURRENT_TIMESTAMP arrives here empty and stays empty, so it gets no
    // default.
    return BracketSQLDefault(Result, BaseType);
}

QString TempLoginPassword() {
    return GTempLoginPassword;
}

void SetTempLoginPassword(const QString& Value) {
    GTempLoginPassword = Value;
}

QString BytesToHex(const QByteArray& Bytes) {
    // Two upper-case digits per byte and no 0x prefix: the bytes 10 and 255 give 0AFF.
    return QString::fromLatin1(Bytes.toHex().toUpper());
}
