/*
 * Sets the built-in values and help entries for connecting and loading a schema. The base class
 * covers the settings that all platforms share, SQL Server adds the loading of system objects, and
 * the class for Oracle and MySQL pairs changes one default.
 */
#include "core/options/load_options.h"

void TBaseLoadOptions::SetDefaultValues() {
    TBaseOptions::SetDefaultValues();
    // Zero is no limit of zero seconds: for both timeouts it means that the system default
    // applies.
    FConnectionTimeout = 0;
    FCommandTimeout = 0;
    FSlowConnection = false;
    FEncryptedConnection = false;
    FLegacyDependManager = false;
    FUseMySQLOwner = false;
}

// The entries cover options that the base class does not publish, EncryptedConnection and
// LegacyDependManager, so that the derived classes that do publish them need not add the help
// again.
void TBaseLoadOptions::LoadDefaults() {
    TBaseOptions::LoadDefaults();
    AddHelpData(hlItem, QStringLiteral("ConnectionTimeout"),
                QStringLiteral("Timeout in Seconds before issuing connection failure error. 0 = Use system defaults."));
    AddHelpData(hlItem, QStringLiteral("CommandTimeout"),
                QStringLiteral("Timeout in Seconds for a query command. 0 = use system defaults."));
    AddHelpData(hlItem, QStringLiteral("SlowConnection"),
                QStringLiteral("Auto adjust connection properties to compensate for slow connections. May affect "
                               "load performance."));
    AddHelpData(hlItem, QStringLiteral("EncryptedConnection"),
                QStringLiteral("Switch on encrypted connection using the driver encryption support. See Microsoft "
                               "website for encryption configuration. This does not encrypt the connection without "
                               "additional setup."));
    AddHelpData(hlItem, QStringLiteral("LegacyDependManager"),
                QStringLiteral("Use the legacy dependency analysis process."));
}

// System objects stay out unless asked for.
void TSQLSvrLoadOptions::SetDefaultValues() {
    TBaseLoadOptions::SetDefaultValues();
    FLoadSystemObjects = false;
}

void TSQLSvrLoadOptions::LoadDefaults() {
    TBaseLoadOptions::LoadDefaults();
    AddHelpData(hlInfo, QStringLiteral("SQL Server Load Options"), QString());
    AddHelpData(hlItem, QStringLiteral("LoadSystemObjects"),
                QStringLiteral("Load SQL Server system objects for compare or display. Typically system objects are "
                               "not required to be loaded and should be ignored."));
}

// The base version sets FUseMySQLOwner to false, so the assignment has to come after that call;
// the other way round the value would be lost.
void TMySQLOraLoadOptions::SetDefaultValues() {
    TBaseLoadOptions::SetDefaultValues();
    FUseMySQLOwner = true;
}
