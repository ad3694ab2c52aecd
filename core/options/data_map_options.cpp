/*
 * Sets the built-in values and help entries that steer the automatic matching of tables and
 * columns in a data compare. A platform class runs the base version first and then adds its own
 * part; only SQL Server has extra options, while Oracle and MySQL add just a heading.
 */
#include "core/options/data_map_options.h"

// Out of the box, names match without regard to case, but spaces and underscores still count:
// "ORDERS" pairs with "Orders", while "Order_Items" does not pair with "OrderItems" until
// IgnoreUnderscore_inName is on.
void TBaseDataMapOptions::SetDefaultValues() {
    TBaseOptions::SetDefaultValues();
    FIgnoreObjectNameCase = true;
    FIgnoreSpace_inName = false;
    FIgnoreUnderscore_inName = false;
    FIncludeViews = false;
    // Timestamp columns are left out from the start, unlike binary ones. It takes effect through
    // the type list of TimestampTypes, which is empty except for SQL Server.
    FIgnoreTimestamps = true;
    FIgnoreBinary = false;
}

void TBaseDataMapOptions::LoadDefaults() {
    TBaseOptions::LoadDefaults();
    AddHelpData(hlInfo, QStringLiteral("General Data Map Options"), QString());
    AddHelpData(hlItem, QStringLiteral("IgnoreObjectNameCase"),
                QStringLiteral("Ignore name case when automatically mapping data compare object names."));
    AddHelpData(hlItem, QStringLiteral("IgnoreSpace_inName"),
                QStringLiteral("Ignore any spaces when automatically mapping data compare object names."));
    AddHelpData(hlItem, QStringLiteral("IgnoreUnderscore_inName"),
                QStringLiteral("Ignore any underscores \"_\" when automatically mapping data compare object names."));
    AddHelpData(hlItem, QStringLiteral("IncludeViews"),
                QStringLiteral("Include Views in the objects to data compare. Not all views can be updated and "
                               "scripting may be restricted."));
    // The column options act while a mapping is being made, so changing one does not alter the
    // mapping of a project that is already open; the help text tells the user to reload it.
    AddHelpData(hlItem, QStringLiteral("IgnoreTimestamps"),
                QStringLiteral("Ignore timestamp columns when automatically mapping columns\r\nFor an active project "
                               "the mapping must be reloaded."));
    AddHelpData(hlItem, QStringLiteral("IgnoreBinary"),
                QStringLiteral("Ignore binary columns when automatically mapping data compare columns\r\nFor an active "
                               "project the mapping must be reloaded."));
}

// Identity and GUID columns are mapped by default, since both often form the key that rows are
// matched by.
void TSQLSvrDataMapOptions::SetDefaultValues() {
    TBaseDataMapOptions::SetDefaultValues();
    FIgnoreIdentityColumns = false;
    FIgnoreGUIDColumns = false;
}

void TSQLSvrDataMapOptions::LoadDefaults() {
    TBaseDataMapOptions::LoadDefaults();
    AddHelpData(hlInfo, QStringLiteral("SQL Server Data Map Options"), QString());
    AddHelpData(hlItem, QStringLiteral("IgnoreIdentityColumns"),
                QStringLiteral("Ignore identity columns when automatically mapping data compare columns\r\nFor an "
                               "active project the mapping must be reloaded."));
    // The entry uses the published name IgnoreGUID_Columns, with the underscore, although the
    // field behind it is FIgnoreGUIDColumns. The published name is the one that has to match here.
    AddHelpData(hlItem, QStringLiteral("IgnoreGUID_Columns"),
                QStringLiteral("Ignore GUID columns when automatically mapping data compare columns\r\nFor an active "
                               "project the mapping must be reloaded."));
}

// The heading has no items below it, because Oracle uses the general options alone.
void TOraDataMapOptions::LoadDefaults() {
    TBaseDataMapOptions::LoadDefaults();
    AddHelpData(hlInfo, QStringLiteral("Oracle Data Map Options"), QString());
}

void TMySQLDataMapOptions::LoadDefaults() {
    TBaseDataMapOptions::LoadDefaults();
    AddHelpData(hlInfo, QStringLiteral("MySQL Data Map Options"), QString());
}
