/*
 * Holds the defaults, help and choice lists of the text export, and turns the stored choices into
 * the characters to write. A choice is stored as a zero-based position in the comma-separated list
 * that GetOptionsList returns for that option. The three value getters switch on the same
 * positions, so a list and its getter have to be changed together.
 */
#include "core/options/data_export_options.h"

// The zeros are list positions, not characters: rows end with CR and LF, columns are parted by a
// comma, text has no qualifier and the format is the first entry, Unicode.
void TBaseDataExportOptions::SetDefaultValues() {
    TBaseOptions::SetDefaultValues();
    FRowDelimiter = 0;
    FColumnDelimiter = 0;
    FTextQualifier = 0;
    FOutputFormat = 0;
    // A visible text keeps a null apart from an empty string in the output.
    FNullAs = QStringLiteral("(Null)");
    FAddTypeToHeader = false;
}

void TBaseDataExportOptions::LoadDefaults() {
    TBaseOptions::LoadDefaults();
    AddHelpData(hlInfo, QStringLiteral("Data Export Options"), QString());
    AddHelpData(hlItem, QStringLiteral("RowDelimiter"),
                QStringLiteral("Each exported row is terminated with this value"));
    AddHelpData(hlItem, QStringLiteral("ColumnDelimiter"), QStringLiteral("Each column is separated with this value"));
    AddHelpData(hlItem, QStringLiteral("TextQualifier"), QStringLiteral("Text columns are wrapped in this value"));
    AddHelpData(hlItem, QStringLiteral("OutputFormat"), QStringLiteral("The text file is saved in this format"));
    AddHelpData(hlItem, QStringLiteral("NullAs"),
                QStringLiteral("A Null value is replaced with this text. Enter the text {empty} to output a zero "
                               "length value (an empty string)."));
    AddHelpData(hlItem, QStringLiteral("AddTypeToHeader"),
                QStringLiteral("The column type is added to each column heading in the form ColName_Type."));
}

// The order of the entries is part of the stored format. Inserting one in the middle shifts the
// meaning of the numbers after it, so a saved 3 for RowDelimiter would no longer be the semicolon;
// a new entry belongs at the end, with a new case in the getter. Because the comma parts the
// entries, the delimiters are listed by name, as in "Comma".
QString TBaseDataExportOptions::GetOptionsList(const QString& PropName) const {
    if (PropName == QLatin1StringView("RowDelimiter"))
        return QStringLiteral("{CR}/{LF},{CR},{LF},SemiColon,Comma,Tab,Vertical Bar (|)");
    if (PropName == QLatin1StringView("ColumnDelimiter"))
        return QStringLiteral("Comma,SemiColon,Tab,Vertical Bar (|),{CR}/{LF},{CR},{LF}");
    if (PropName == QLatin1StringView("TextQualifier"))
        return QStringLiteral("None, Double Quote(\"), Single Quote (')");
    if (PropName == QLatin1StringView("OutputFormat"))
        return QStringLiteral("Unicode,ANSI,UTF-8,UTF-7,Big Endian Unicode");
    // A name that is not one of the four choice options is left to the base class.
    return TBaseOptions::GetOptionsList(PropName);
}

// The positions follow the RowDelimiter list and differ from those for columns: 3 is a semicolon
// here and a vertical bar in GetColumnDelimiterValue.
QString TBaseDataExportOptions::GetRowDelimiterValue() const {
    switch (FRowDelimiter) {
    case 0:
        return QStringLiteral("\r\n");
    case 1:
        return QStringLiteral("\r");
    case 2:
        return QStringLiteral("\n");
    case 3:
        return QStringLiteral(";");
    case 4:
        return QStringLiteral(",");
    case 5:
        return QStringLiteral("\t");
    case 6:
        return QStringLiteral("|");
    default:
        return QString();
    }
}

// The positions follow the ColumnDelimiter list, which starts with the comma and puts the line
// ends last, at 4 to 6.
QString TBaseDataExportOptions::GetColumnDelimiterValue() const {
    switch (FColumnDelimiter) {
    case 0:
        return QStringLiteral(",");
    case 1:
        return QStringLiteral(";");
    case 2:
        return QStringLiteral("\t");
    case 3:
        return QStringLiteral("|");
    case 4:
        return QStringLiteral("\r\n");
    case 5:
        return QStringLiteral("\r");
    case 6:
        return QStringLiteral("\n");
    default:
        return QString();
    }
}

// Position 0, None, has no case of its own: it shares the empty result with values outside the
// list, so a caller cannot tell the two apart by the result.
QString TBaseDataExportOptions::GetTextQualifierValue() const {
    switch (FTextQualifier) {
    case 1:
        return QStringLiteral("\"");
    case 2:
        return QStringLiteral("'");
    default:
        return QString();
    }
}
