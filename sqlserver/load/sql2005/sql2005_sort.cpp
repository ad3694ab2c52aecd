// The sorting of the lists only the 2005+ schema classes have, after the lists both generations share.

#include "sqlserver/load/sql2005_load.h"

#include "schema/sqlserver/sqlserver_schema.h"

bool TSQL2005Load::SortSchema() {
    Trace(3162);
    // Outside the guard: a failure in the shared lists reaches the driver.
    const bool Result = TSQLLoad::SortSchema();
    auto* S = dynamic_cast<TSQLSvrSchema*>(Schema());
    if (!S) return Result;
    // The gates follow the live server, not the schema class, which a compatibility level may have changed.
    const TSQLServerVersion V = ServerVersion();
    const bool From2008Box = V == sv10 || V >= sv11;
    const bool HasSequences = V >= sv11 || V == svAZ12;
    try {
        const auto Sort = [S](TBaseList* List) {
            if (!List) return;
            List->SortNameList();
            S->SortPermsAndProps(List);
        };
        for (TBaseList* List :
             {S->ReadAssemblies(), S->ReadXMLSchemaCollections(), S->ReadMessageTypes(), S->ReadContracts(),
              S->ReadQueues(), S->ReadServices(), S->ReadRoutes(), S->ReadRemoteServiceBindings(), S->ReadSchemas(),
              S->ReadPartitionFunctions(), S->ReadPartitionSchemes(), S->ReadCertificates(), S->ReadAsymmetricKeys(),
              S->ReadSymmetricKeys(), S->ReadEventNotifications()})
            Sort(List);
        if (From2008Box) {
            S->ReadStoplists()->SortNameList();
            S->SortStopLists();
            S->SortPermsAndProps(S->ReadStoplists());
            Sort(S->ReadPlanGuides());
            Sort(S->ReadBrokerPriorities());
        }
        if (HasSequences) Sort(S->ReadSequences());
    } catch (const std::exception& E) {
        AddAlert(ExceptionText(E), esBad, QStringLiteral("Sorting Schema"));
    }
    return Result;
}
