// The order and gates of the 2005+ families. Versions are ranges in declared order: svNA sv7 sv8 sv9 svAZ sv10
// svAZ12 sv11 sv14 sv16 sv17 sv19.

#include "sqlserver/load/sql2005_load.h"

namespace {

using F = TSQL2005FamilyFacts;
using L = TSQL2005Load;

bool Always(const F&) {
    return true;
}
// Relies on the declared order of the versions: sv9 fails, while svAZ, which sorts just above it,
// passes along with sv10 and all later levels.
bool FromAZ(const F& X) {
    return X.Version >= svAZ;
}
// Shuts out the one level svAZ; svAZ12 passes. Use NotAzure for families that must stay off
// whenever the server is Azure.
bool NotAZ(const F& X) {
    return X.Version != svAZ;
}
// Reads the IsAzure flag and not the version, so for an svAZ12 server with IsAzure set this gate
// is closed while NotAZ is open.
bool NotAzure(const F& X) {
    return !X.IsAzure;
}
bool SystemTables(const F& X) {
    return X.LoadSystemDatabases;
}
bool Statistics(const F& X) {
    return !X.IgnoreStatistics;
}
// The answer depends on what earlier families have loaded, so a row with this gate belongs after
// LoadTables.
bool HasTables(const F& X) {
    return X.HasTables;
}
bool HasViews(const F& X) {
    return X.HasViews;
}
bool TablesNotAZ(const F& X) {
    return X.HasTables && X.Version != svAZ;
}
// SQL Server 2008 and later, neither Azure level.
bool From2008Box(const F& X) {
    // A plain Version >= sv10 would let svAZ12 in, because it is declared between sv10 and sv11.
    return X.Version == sv10 || X.Version >= sv11;
}
bool Before2008Box(const F& X) {
    // The counterpart of From2008Box: from sv9 up exactly one of the two is true, so one of the
    // two dependency families runs and not both. Below sv9 neither is. A new level must be placed
    // in one of them.
    return X.Version == sv9 || X.Version == svAZ || X.Version == svAZ12;
}
bool From2012(const F& X) {
    return X.Version >= sv11;
}
bool From2012OrAZ12(const F& X) {
    // svAZ12 sorts below sv11, so the range test misses it and it has to be named.
    return X.Version >= sv11 || X.Version == svAZ12;
}
bool From2016OrAZ12(const F& X) {
    // Two separate tests again: sv11 and sv14 lie between svAZ12 and sv16 and must stay out, so no
    // single range would do.
    return X.Version >= sv16 || X.Version == svAZ12;
}
bool Publisher(const F& X) {
    return X.IsPublisher;
}

} // namespace

// Row order is load order and carries dependencies. LoadTables comes first because columns, keys
// and triggers attach to its tables, and triggers also need the views. Properties and permissions
// come last, since they are handed to objects found by id in lists that must already be filled. A
// new family that owns properties or permissions therefore goes above those two rows.
const std::vector<TSQL2005Family>& TSQL2005Load::SchemaFamilies() {
    // Values left out of a row take the defaults of TSQL2005Family: Ends true, StopTest true, no
    // breadcrumb. The rows from FetchSequences to FetchReplication set Ends to false, so a failure
    // there does not end the load, while one in FetchProperties or FetchPermissions after them
    // does. To give a breadcrumb, a row must spell out both flags first, as FetchViews does with
    // true, true, 3105.
    static const std::vector<TSQL2005Family> Families{
        {"LoadTables", &L::LoadTables, Always},
        {"FetchTableTypes", &L::FetchTableTypes, FromAZ},
        {"FetchSystemTables", &L::FetchSystemTables, SystemTables},
        {"FetchColumns", &L::FetchColumns, Always},
        {"FetchDefaults", &L::FetchDefaults, Always},
        {"FetchRules", &L::FetchRules, Always},
        {"FetchViews", &L::FetchViews, Always, true, true, 3105},
        {"FetchIndexesAndConstraints", &L::FetchIndexesAndConstraints, Always},
        {"FetchStatistics", &L::FetchStatistics, Statistics},
        {"FetchSpatialIndexes", &L::FetchSpatialIndexes, FromAZ},
        {"FetchCheckConstraints", &L::FetchCheckConstraints, Always},
        {"FetchXMLSchemaCollections", &L::FetchXMLSchemaCollections, Always},
        {"FetchUDTs", &L::FetchUDTs, Always},
        {"FetchProcedures", &L::FetchProcedures, Always, true, true, 3106},
        {"FetchNumberedProcedures", &L::FetchNumberedProcedures, NotAzure},
        {"FetchFunctions", &L::FetchFunctions, Always},
        {"FetchCLRFunctions", &L::FetchCLRFunctions, NotAZ},
        {"FetchTriggers", &L::FetchTriggers, Always},
        {"FetchCLRTriggers", &L::FetchCLRTriggers, NotAZ},
        {"FetchUsers", &L::FetchUsers, Always},
        {"FetchRoles", &L::FetchRoles, Always},
        {"FetchFullTextIndexes", &L::FetchFullTextIndexes, TablesNotAZ},
        {"FetchForeignKeys", &L::FetchForeignKeys, HasTables},
        {"FetchSynonyms", &L::FetchSynonyms, Always},
        {"FetchAssemblies", &L::FetchAssemblies, NotAZ},
        {"FetchMessageTypes", &L::FetchMessageTypes, NotAzure},
        {"FetchContracts", &L::FetchContracts, NotAzure},
        {"FetchQueues", &L::FetchQueues, NotAzure},
        {"FetchServices", &L::FetchServices, NotAzure},
        {"FetchRoutes", &L::FetchRoutes, NotAzure},
        {"FetchRemoteServiceBindings", &L::FetchRemoteServiceBindings, NotAzure},
        {"FetchCertificates", &L::FetchCertificates, NotAzure},
        {"FetchAsymmetricKeys", &L::FetchAsymmetricKeys, NotAzure},
        {"FetchSymmetricKeys", &L::FetchSymmetricKeys, NotAzure},
        {"FetchEventNotifications", &L::FetchEventNotifications, NotAzure},
        {"FetchDiagrams", &L::FetchDiagrams, NotAzure},
        {"FetchPartitionFunctions", &L::FetchPartitionFunctions, NotAzure},
        {"FetchPartitionSchemes", &L::FetchPartitionSchemes, NotAzure},
        {"FetchStoplists", &L::FetchStoplists, From2008Box},
        {"FetchPlanGuides", &L::FetchPlanGuides, From2008Box},
        {"FetchBrokerPriorities", &L::FetchBrokerPriorities, From2008Box},
        {"FetchExpressionDependencies", &L::FetchExpressionDependencies, From2008Box},
        {"FetchSQLDependencies", &L::FetchSQLDependencies, Before2008Box, true, true, 3108},
        {"FetchSequences", &L::FetchSequences, From2012OrAZ12, false},
        {"FetchSearchPropertyLists", &L::FetchSearchPropertyLists, From2012, false},
        {"FetchFileTables", &L::FetchFileTables, From2012, false},
        {"FetchColumnEncryptionKeys", &L::FetchColumnEncryptionKeys, From2016OrAZ12, false},
        {"FetchSecurityPolicies", &L::FetchSecurityPolicies, From2016OrAZ12, false},
        {"ResolveTemporalTables", &L::ResolveTemporalTables, From2016OrAZ12, false},
        {"FetchReplication", &L::FetchReplication, Publisher, false},
        {"FetchProperties", &L::FetchProperties, NotAZ},
        {"FetchPermissions", &L::FetchPermissions, Always},
    };
    return Families;
}

// A shorter list than SchemaFamilies: procedures, functions and synonyms, among others, are not
// loaded. It adds FetchViewColumns, FetchSchemas and SortSchema. View columns follow FetchViews,
// whose views open their HasViews gate, and SortSchema stays last so that it sorts what the other
// families have filled.
const std::vector<TSQL2005Family>& TSQL2005Load::DataFamilies() {
    // The row of FetchIndexesAndConstraints ends in true, false: its failure ends the load, but
    // StopLoad is not tested just before it. FetchFileTables is the one row here whose result is
    // not looked at.
    static const std::vector<TSQL2005Family> Families{
        {"LoadTables", &L::LoadTables, Always},
        {"FetchTableTypes", &L::FetchTableTypes, FromAZ},
        {"FetchSystemTables", &L::FetchSystemTables, SystemTables, true, true, 3124},
        {"FetchColumns", &L::FetchColumns, HasTables},
        {"FetchDefaults", &L::FetchDefaults, Always},
        {"FetchRules", &L::FetchRules, Always},
        {"FetchViews", &L::FetchViews, Always},
        {"FetchViewColumns", &L::FetchViewColumns, HasViews},
        {"FetchIndexesAndConstraints", &L::FetchIndexesAndConstraints, Always, true, false},
        // A data compare needs every index statistic to order rows, whatever the options say.
        {"FetchStatistics", &L::FetchStatistics, Always},
        {"FetchSpatialIndexes", &L::FetchSpatialIndexes, FromAZ},
        {"FetchCheckConstraints", &L::FetchCheckConstraints, Always},
        {"FetchXMLSchemaCollections", &L::FetchXMLSchemaCollections, Always},
        {"FetchUDTs", &L::FetchUDTs, Always},
        {"FetchTriggers", &L::FetchTriggers, Always},
        {"FetchCLRTriggers", &L::FetchCLRTriggers, NotAZ},
        {"FetchUsers", &L::FetchUsers, Always},
        {"FetchRoles", &L::FetchRoles, Always},
        {"FetchFullTextIndexes", &L::FetchFullTextIndexes, TablesNotAZ},
        {"FetchForeignKeys", &L::FetchForeignKeys, HasTables},
        {"FetchAssemblies", &L::FetchAssemblies, NotAZ},
        {"FetchSchemas", &L::FetchSchemas, Always},
        {"FetchExpressionDependencies", &L::FetchExpressionDependencies, From2008Box},
        {"FetchSQLDependencies", &L::FetchSQLDependencies, Before2008Box},
        {"FetchFileTables", &L::FetchFileTables, From2012, false},
        {"FetchProperties", &L::FetchProperties, NotAZ},
        {"FetchPermissions", &L::FetchPermissions, Always, true, true, 3125},
        {"SortSchema", &L::SortSchema, Always},
    };
    return Families;
}

// Runs no family; it only asks the gates. During a load the facts are read again before each
// family, but here they stay fixed, so the caller must set HasTables and HasViews as they would
// stand after the tables and views are loaded. With HasTables false, the sequence lacks
// FetchForeignKeys and FetchFullTextIndexes even though LoadTables is in it.
QStringList TSQL2005Load::FamilySequence(const std::vector<TSQL2005Family>& Families,
                                         const TSQL2005FamilyFacts& Facts) {
    QStringList Names;
    for (const TSQL2005Family& Family : Families)
        if (Family.Gate(Facts)) Names << QLatin1String(Family.Name);
    return Names;
}
