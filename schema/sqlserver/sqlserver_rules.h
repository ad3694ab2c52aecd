#pragma once

#include <QByteArray>
#include <QString>

#include "core/base/text_rules.h"
#include "schema/mapper/data_map_list.h"

// Text rules shared by the SQL Server model classes. They hold no state except the temporary login password.

// Square-bracketed SQL Server identifier; a closing bracket inside the name is doubled.
QString SQLBracketName(const QString& Name);

QString RemoveQuotes(const QString& Value);

// Drops one trailing "GO" + CR LF from a definition.
QString StripTrailingGo(const QString& Definition);

// The level year that an index class name stands for ("TSQL2008Index" gives 2008).
int IndexLevelFromClassName(const QString& ClassName);

// Size text of a SQL Server column or type from its raw size.
struct TSizeTextRule {
    bool Max2000 = false;   // -1 reads as 8000/4000 (the 2000 level has no max types)
    bool TimeScale = false; // "time" gives its scale
};
QString SQLSizeText(const QString& BaseType, int RawSize, int Precision, int Scale, TSizeTextRule Rule);

// Newer data types replaced for an older level: Kind 1 = 2000, 2 = 2005.
QString DowngradeSQLDataType(const QString& Value, int Kind);
// Precision, scale or raw size of a column whose type DowngradeSQLDataType replaced.
int DowngradeSQLSize(const QString& SourceType, const QString& DataType, int Value, const QString& PropName);

// A MySQL default value in SQL Server form for a column of the given base type, brackets included.
QString MySQLDefaultForSQL(const QString& Value, const QString& BaseType);
// The brackets SQL Server keeps around a default: numbers get two pairs, other non-empty defaults one.
QString BracketSQLDefault(const QString& Value, const QString& BaseType);

// The password that generated scripts give to SQL logins whose password the catalog never reveals.
QString TempLoginPassword();
void SetTempLoginPassword(const QString& Value);

QString BytesToHex(const QByteArray& Bytes);
