#include "sqlserver/load/sql_type_names.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <utility>

QString SQLSystemTypeName(int ID) {
    static constexpr std::array<std::pair<int, const char*>, 34> KNames{{
        {34, "image"},
        {35, "text"},
        {36, "uniqueidentifier"},
        {40, "date"},
        {41, "time"},
        {42, "datetime2"},
        {43, "datetimeoffset"},
        {48, "tinyint"},
        {52, "smallint"},
        {56, "int"},
        {58, "smalldatetime"},
        {59, "real"},
        {60, "money"},
        {61, "datetime"},
        {62, "float"},
        {98, "sql_variant"},
        {99, "ntext"},
        {104, "bit"},
        {106, "decimal"},
        {108, "numeric"},
        {122, "smallmoney"},
        {127, "bigint"},
        {128, "hierarchyid"},
        {129, "geometry"},
        {130, "geography"},
        {165, "varbinary"},
        {167, "varchar"},
        {173, "binary"},
        {175, "char"},
        {189, "timestamp"},
        {231, "nvarchar"},
        {239, "nchar"},
        {241, "xml"},
        {256, "sysname"},
    }};
    const auto It = std::lower_bound(KNames.begin(), KNames.end(), ID,
                                     [](const auto& Entry, int Key) { return Entry.first < Key; });
    return It != KNames.end() && It->first == ID ? QString::fromLatin1(It->second) : QString();
}

bool SQLIsCharType(const QString& BaseType) {
    static const QStringList KChars{"varchar", "nvarchar", "char", "text", "nchar", "ntext"};
    return KChars.contains(BaseType);
}
