/*
 * Sets the built-in values and help entries of the data compare options and decides which column
 * types count as character data. Each class extends its base by calling the base version first, so
 * values and help run from TBaseOptions down to the platform class. The platform classes share one
 * lookup, InTypeList, and differ in the type list that they hand to it.
 */
#include "core/options/data_compare_options.h"

// The base call comes first so that the values set here are the ones that remain when both levels
// touch the same field.
void TBaseDataCompareOptions::SetDefaultValues() {
    TBaseOptions::SetDefaultValues();
    // Case is ignored for character columns in general but not for key columns: going by the two
    // help texts, "Ann" and "ANN" match in an ordinary column and differ in a sort key until
    // IgnoreKeyCase is switched on as well.
    FIgnoreCase = true;
    FIgnoreKeyCase = false;
    FForceBinaryCollation = false;
    FRightTrimColumns = false;
    FConvertToCRLF = false;
    FMatchNull_toString = false;
    FCompressTempFiles = false;
    FConvertCLRDataTypes_ToBinary = false;
}

// An hlInfo entry is a heading with an empty text, and the hlItem entries after it belong to it.
// The first string of an item repeats the option's name exactly, so a renamed option needs its
// entry renamed too.
void TBaseDataCompareOptions::LoadDefaults() {
    TBaseOptions::LoadDefaults();
    AddHelpData(hlInfo, QStringLiteral("General Data Compare Options"), QString());
    AddHelpData(hlItem, QStringLiteral("IgnoreCase"),
                QStringLiteral("Ignore case when comparing character data type columns."));
    AddHelpData(hlItem, QStringLiteral("IgnoreKeyCase"),
                QStringLiteral("Ignore case when comparing Sort Key (Primary Key) character data type columns."));
    AddHelpData(hlItem, QStringLiteral("ForceBinaryCollation"),
                QStringLiteral("Force character data types to be sorted using Binary collation, a case sensitive "
                               "collation, overriding any default collation."));
    AddHelpData(hlItem, QStringLiteral("RightTrimColumns"),
                QStringLiteral("Trim any trailing spaces from character data type columns."));
    AddHelpData(hlItem, QStringLiteral("ConvertToCRLF"),
                QStringLiteral("Convert stand-alone ASCII Characters for Carriage Return (0x13) and Linefeed (0x10) "
                               "to a CRLF (0x13 0x10) combination for compare only."));
    AddHelpData(hlItem, QStringLiteral("MatchNull_toString"),
                QStringLiteral("Match NULL values to empty string values. We also recommend enabling Trim Columns for "
                               "fixed length data types to compare to NULL."));
    AddHelpData(hlItem, QStringLiteral("CompressTempFiles"),
                QStringLiteral("All data differences are stored locally and this can use a large amount of disk "
                               "space. Compression can reduce the amount of disk space however slows down the save "
                               "process."));
    AddHelpData(hlItem, QStringLiteral("ConvertCLRDataTypes_ToBinary"),
                QStringLiteral("Convert CLR data types to binary and compare instead of using ToString."));
}

// Without a platform no type name is known, so nothing counts as character data here; the platform
// classes override this with their own lists.
bool TBaseDataCompareOptions::IsCharType(const QString&) const {
    return false;
}

// The commas on both sides make the match a whole-name match. "VarChar" becomes ",varchar," and is
// found in ",char,varchar,", while "var" becomes ",var," and is not. A name with a length, such as
// "varchar(20)", does not match either, so Value has to be the bare type name. CharTypes must be
// lower case and start and end with a comma.
bool TBaseDataCompareOptions::InTypeList(const QString& Value, QLatin1StringView CharTypes) {
    QString Framed;
    // Two extra places for the framing commas, so that the appends below need no second
    // allocation.
    Framed.reserve(Value.size() + 2);
    Framed += QLatin1Char(',');
    // Adding 32 turns an ASCII capital into its small letter, 65 ("A") into 97 ("a"); other
    // characters pass unchanged.
    for (QChar C : Value)
        Framed += (C >= QLatin1Char('A') && C <= QLatin1Char('Z')) ? QChar(C.unicode() + 32) : C;
    Framed += QLatin1Char(',');
    // An empty Value leaves just the two commas, a length of 2, and is rejected before the search.
    return QStringView(Framed).size() > 2 && QString(CharTypes).contains(Framed);
}

void TSQLDataCompareOptions::SetDefaultValues() {
    TBaseDataCompareOptions::SetDefaultValues();
    FReadWithNoLock = false;
}

// The base entries are added first, so the SQL Server heading follows the general ones and stands
// directly above its own option.
void TSQLDataCompareOptions::LoadDefaults() {
    TBaseDataCompareOptions::LoadDefaults();
    AddHelpData(hlInfo, QStringLiteral("SQL Server Data Compare Options"), QString());
    AddHelpData(hlItem, QStringLiteral("ReadWithNoLock"),
                QStringLiteral("Read the tables WITH (NOLOCK), without waiting for locks. Rows that other sessions "
                               "move while they are read can be missed or read twice: a missed source row shows as "
                               "only in the target, and the data script warns before it deletes rows."));
}

bool TSQLDataCompareOptions::IsCharType(const QString& Value) const {
    return InTypeList(Value, QLatin1StringView(",char,nchar,varchar,nvarchar,"));
}

// Oracle adds a heading but no option of its own, and so needs no SetDefaultValues.
void TOraDataCompareOptions::LoadDefaults() {
    TBaseDataCompareOptions::LoadDefaults();
    AddHelpData(hlInfo, QStringLiteral("Oracle Data Compare Options"), QString());
}

// The names ending in 2 need their own entries: ",varchar2," is not found through ",varchar,".
bool TOraDataCompareOptions::IsCharType(const QString& Value) const {
    return InTypeList(Value, QLatin1StringView(",char,nchar,varchar,nvarchar,varchar2,nvarchar2,"));
}

void TMySQLDataCompareOptions::LoadDefaults() {
    TBaseDataCompareOptions::LoadDefaults();
    AddHelpData(hlInfo, QStringLiteral("MySQL Data Compare Options"), QString());
}

// The text types of MySQL are not in this list, so a "text" column does not count as character
// data here.
bool TMySQLDataCompareOptions::IsCharType(const QString& Value) const {
    return InTypeList(Value, QLatin1StringView(",char,varchar,"));
}
