// Service Broker objects: message types, contracts and the families after them.

#include "sqlserver/load/sql2005_load.h"

#include "core/base/sql_literals.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "sqlserver/connect/sql_physical_connect.h"

#include <memory>

namespace {

// Both flags give sbAny, the initiator alone gives sbInitiator, and everything else gives
// sbTarget, so a row with neither flag set is also taken as sent by the target.
TSentBy SentByOf(bool Initiator, bool Target) {
    if (Initiator && Target) return sbAny;
    return Initiator ? sbInitiator : sbTarget;
}

// Shipped broker objects stay out unless system objects are loaded; the object filter then joins the WHERE line.
void AddShippedLine(TSQLFamilyQuery& F, bool LoadSystem, const QString& Line) {
    // With system objects loaded, no WHERE line is added and FilterPrefix keeps its initial value,
    // since there is no condition for the filter to join.
    if (LoadSystem) return;
    F.Lines << Line;
    // After "Where m.message_type_id > 14", for example, a filter on m.name has to continue with "
    // AND " because a second WHERE would not parse.
    F.FilterPrefix = QStringLiteral(" AND ");
}

} // namespace

// Like the other methods here, this describes the family in a TSQLFamilyQuery and leaves the query
// to RunFamily, with a lambda that turns the current row into an object. A schema of another class
// has no place for the family, so the method returns true and the load goes on.
bool TSQL2005Load::FetchMessageTypes() {
    auto* S = dynamic_cast<TSQLSvrSchema*>(Schema());
    if (!S) return true;
    TSQLFamilyQuery F;
    F.Code = 3163;
    F.FamilyName = QStringLiteral("MessageType");
    F.AlertName = QStringLiteral("Message Types");
    F.ProgressText = QStringLiteral("Loading Message Types");
    F.CountSQL = QStringLiteral("Select Count(*) From sys.service_message_types WITH (NOLOCK)");
    // The lambda reads the columns by position, from 0 for message_type_id to 5 for
    // collection_owner, so a change in this list has to be matched there. The left joins keep
    // message types that have no owner or no XML schema collection; those columns are then NULL.
    F.Lines = {QStringLiteral("Select m.message_type_id, m.name, dp.name as owner,"),
               QStringLiteral("m.validation, x.name as collection_name, s.name as collection_owner"),
               QStringLiteral("From sys.service_message_types m WITH (NOLOCK)"),
               QStringLiteral("Left Join sys.database_principals dp WITH (NOLOCK)"),
               QStringLiteral("On m.principal_id = dp.principal_id"),
               QStringLiteral("Left Outer Join sys.xml_schema_collections x WITH (NOLOCK)"),
               QStringLiteral("On m.xml_collection_id = x.xml_collection_id"),
               QStringLiteral("Left Join sys.schemas s WITH (NOLOCK)"),
               QStringLiteral("On x.schema_id = s.schema_id")};
    // Has to come after Lines is filled: the assignment above would overwrite the line, and the
    // WHERE has to follow the last join.
    AddShippedLine(F, LoadSystemDatabases(), QStringLiteral("Where m.message_type_id > 14"));
    F.FilterName = QStringLiteral("m.name");
    F.FilterOwner = QStringLiteral("dp.name");
    F.OrderBy = QStringLiteral("Order By m.name");
    F.FailResult = true;
    QString Validation;
    return RunFamily(F, [&] {
        auto Type = std::make_unique<TMessageType>();
        Type->ID = ColInt(0);
        Type->WriteName(
            TextOr(1, Type->ReadName(), esBad, QStringLiteral("Name is Null for MessageType ID %1").arg(Type->ID)));
        Type->Principal = TextOr(2, Type->Principal, esIgnore, QString());
        Validation = TextOr(3, Validation, esBad, QStringLiteral("vtype is Null in %1").arg(Type->ReadName()));
        // Only the first letter counts, in either case: "X" and "xml" both give vtXML. The test
        // for an empty text comes first because at(0) needs at least one character. An unknown
        // letter leaves the value the object was created with.
        switch (Validation.isEmpty() ? u'\0' : Validation.at(0).toUpper().unicode()) {
        case 'E':
            Type->Validation = vtEmpty;
            break;
        case 'N':
            Type->Validation = vtNone;
            break;
        case 'X':
            Type->Validation = vtXML;
            break;
        default:
            break;
        }
        Type->CollectionName = TextOr(4, Type->CollectionName, esIgnore, QString());
        Type->CollectionOwner = TextOr(5, Type->CollectionOwner, esIgnore, QString());
        // The unique_ptr owns the object until this point, so an exception while reading a column
        // frees it. release() then hands the bare pointer to the list.
        S->ReadMessageTypes()->Add(Type.release());
    });
}

// The query returns one row per message of a contract, and the lambda gathers consecutive rows
// with the same ID into one TContract. The query position is therefore moved here, not only by
// RunFamily.
bool TSQL2005Load::FetchContracts() {
    auto* S = dynamic_cast<TSQLSvrSchema*>(Schema());
    if (!S) return true;
    TSQLFamilyQuery F;
    F.Code = 3164;
    F.FamilyName = QStringLiteral("Contract");
    F.AlertName = QStringLiteral("Contracts");
    F.ProgressText = QStringLiteral("Loading Contracts");
    // Counts contracts, whereas the query below returns a row for each message of a contract, so
    // the two numbers can differ.
    F.CountSQL = QStringLiteral("Select Count(*) From sys.service_contracts WITH (NOLOCK)");
    // The inner joins drop a contract that has no message usage. Columns 0 to 2 repeat on all rows
    // of a contract; columns 3 to 5 belong to the message.
    F.Lines = {QStringLiteral("Select sc.service_contract_id, sc.name, dp.name as owner,"),
               QStringLiteral("mt.name as message_name, mu.is_sent_by_initiator, mu.is_sent_by_target"),
               QStringLiteral("From sys.service_contracts sc WITH (NOLOCK)"),
               QStringLiteral("Left Join sys.database_principals dp WITH (NOLOCK)"),
               QStringLiteral("On sc.principal_id = dp.principal_id"),
               QStringLiteral("Inner Join sys.service_contract_message_usages mu WITH (NOLOCK)"),
               QStringLiteral("On sc.service_contract_id = mu.service_contract_id"),
               QStringLiteral("Inner Join sys.service_message_types mt WITH (NOLOCK)"),
               QStringLiteral("On mu.message_type_id = mt.message_type_id")};
    AddShippedLine(F, LoadSystemDatabases(), QStringLiteral("Where sc.service_contract_id > 6"));
    F.FilterName = QStringLiteral("sc.name");
    F.FilterOwner = QStringLiteral("dp.name");
    // The sort is part of the grouping: rows of one contract must follow each other, or the loop
    // below would split it into several objects. The message name as second key gives the messages
    // a fixed order.
    F.OrderBy = QStringLiteral("Order By sc.name, mt.name");
    F.FailResult = true;
    // Tells RunFamily that the lambda moves the query itself. Without it, a further move after the
    // lambda would skip the first row of the next contract.
    F.ReaderMoves = true;
    return RunFamily(F, [&] {
        auto Contract = std::make_unique<TContract>();
        Contract->ID = ColInt(0);
        Contract->WriteName(TextOr(1, Contract->ReadName(), esBad, QStringLiteral("Name is Null in ")));
        Contract->Principal = TextOr(2, Contract->Principal, esIgnore, QString());
        TDbQuery* Query = Q();
        // With the rows (7, A), (7, B), (8, A), the first call takes A and B and stops at the row
        // of 8, where the next call starts. Eof is tested first because past the last row there is
        // no ID to compare.
        while (!Query->Eof() && ColInt(0) == Contract->ID) {
            auto Message = std::make_unique<TContractMessage>();
            Message->WriteName(TextOr(3, Message->ReadName(), esIgnore, QString()));
            // The two flags belong to the usage of the message in this contract, so the same
            // message type can have another direction in another contract.
            Message->SentBy = SentByOf(ColBool(4), ColBool(5));
            Contract->ReadMessages()->Add(Message.release());
            Query->Next();
        }
        S->ReadContracts()->Add(Contract.release());
    });
}

// Works like FetchContracts: a service comes back with one row per contract, and the lambda joins
// these rows into one TService.
bool TSQL2005Load::FetchServices() {
    auto* S = dynamic_cast<TSQLSvrSchema*>(Schema());
    if (!S) return true;
    TSQLFamilyQuery F;
    F.Code = 3168;
    F.FamilyName = QStringLiteral("Service");
    F.AlertName = QStringLiteral("Services");
    F.ProgressText = QStringLiteral("Loading Services");
    F.CountSQL = QStringLiteral("Select Count(*) From sys.services WITH (NOLOCK)");
    // Contracts are joined with left joins, so a service without any still returns one row, with
    // NULL in column 5. The queue is joined with an inner join, so a service whose queue row can't
    // be seen is left out.
    F.Lines = {QStringLiteral("Select s.service_id, s.name, dp.name as owner,"),
               QStringLiteral("sq.name as queue_name, ss.name as queue_owner,"),
               QStringLiteral("sc.name as contract_name"),
               QStringLiteral("From sys.services s WITH (NOLOCK)"),
               QStringLiteral("Left Join sys.database_principals dp WITH (NOLOCK)"),
               QStringLiteral("On s.principal_id = dp.principal_id"),
               QStringLiteral("Inner Join sys.service_queues sq WITH (NOLOCK)"),
               QStringLiteral("On s.service_queue_id = sq.object_id"),
               QStringLiteral("Left Join sys.schemas ss WITH (NOLOCK)"),
               QStringLiteral("On sq.schema_id = ss.schema_id"),
               QStringLiteral("Left Join sys.service_contract_usages cu WITH (NOLOCK)"),
               QStringLiteral("On s.service_id = cu.service_id"),
               QStringLiteral("Left Join sys.service_contracts sc WITH (NOLOCK)"),
               QStringLiteral("On cu.service_contract_id = sc.service_contract_id")};
    AddShippedLine(F, LoadSystemDatabases(), QStringLiteral("Where s.service_id > 3"));
    F.FilterName = QStringLiteral("s.name");
    F.FilterOwner = QStringLiteral("dp.name");
    // Keeps the rows of a service together, which the loop below relies on. The contracts within a
    // service have no sort key of their own, so their order is up to the server.
    F.OrderBy = QStringLiteral("Order By s.name");
    // Needed for the same reason as for contracts: the loop in the lambda has already stepped to
    // the first row of the next service.
    F.ReaderMoves = true;
    return RunFamily(F, [&] {
        auto Service = std::make_unique<TService>();
        Service->ID = ColInt(0);
        Service->WriteName(
            TextOr(1, Service->ReadName(), esBad, QStringLiteral("Name is Null for Service ID %1").arg(Service->ID)));
        Service->Principal = TextOr(2, Service->Principal, esIgnore, QString());
        Service->QueueName = TextOr(3, Service->QueueName, esIgnore, QString());
        Service->QueueOwner = TextOr(4, Service->QueueOwner, esIgnore, QString());
        TDbQuery* Query = Q();
        while (!Query->Eof() && ColInt(0) == Service->ID) {
            // A service without contracts has a single row with NULL here and ends up with an
            // empty list. Next still runs for that row, otherwise the loop would never leave it.
            if (!Query->Field(5).IsNull()) Service->FContracts << ColText(5);
            Query->Next();
        }
        S->ReadServices()->Add(Service.release());
    });
}

// One row gives one route. Unlike the message types, contracts and services, the shipped object is
// recognised by its name in the lambda and not by an ID in the WHERE, so no shipped line is added
// and the filter prefix stays as it was.
bool TSQL2005Load::FetchRoutes() {
    auto* S = dynamic_cast<TSQLSvrSchema*>(Schema());
    if (!S) return true;
    TSQLFamilyQuery F;
    F.Code = 3169;
    F.FamilyName = QStringLiteral("Route");
    F.AlertName = QStringLiteral("Routes");
    F.ProgressText = QStringLiteral("Loading Routes");
    // The local route is counted here even when the lambda then leaves it out.
    F.CountSQL = QStringLiteral("Select Count(*) From sys.routes WITH (NOLOCK)");
    F.Lines = {QStringLiteral("Select r.route_id, r.name, dp.name as owner,"),
               QStringLiteral("r.remote_service_name, r.broker_instance,"),
               QStringLiteral("r.lifetime, r.address, r.mirror_address"),
               QStringLiteral("From sys.routes r WITH (NOLOCK)"),
               QStringLiteral("Left Join sys.database_principals dp WITH (NOLOCK)"),
               QStringLiteral("On r.principal_id = dp.principal_id")};
    F.FilterName = QStringLiteral("r.name");
    F.FilterOwner = QStringLiteral("dp.name");
    F.OrderBy = QStringLiteral("Order By r.name");
    F.FailResult = true;
    F.FinalProgress = true;
    // Read once before the query runs, so the lambda uses the same answer for all rows.
    const bool LoadSystem = LoadSystemDatabases();
    return RunFamily(F, [&] {
        // The server's own local route is there in every database.
        if (!LoadSystem && ColText(1) == QLatin1String("AutoCreatedLocal")) return;
        auto Route = std::make_unique<TRoute>();
        Route->ID = ColInt(0);
        Route->WriteName(TextOr(1, Route->ReadName(), esBad, QStringLiteral("Name is Null in ")));
        Route->Principal = TextOr(2, Route->Principal, esIgnore, QString());
        // The optional texts of a route may be NULL, and with esIgnore that is taken as normal.
        // Only a missing name is reported as bad.
        Route->ServiceName = TextOr(3, QString(), esIgnore, QString());
        Route->BrokerInstance = TextOr(4, QString(), esIgnore, QString());
        // A route without a lifetime keeps the value the object was created with. In SQL Server,
        // NULL means that the route doesn't expire.
        IfNotNullDateTime(5, Route->Lifetime);
        Route->Address = TextOr(6, Route->Address, esIgnore, QString());
        Route->MirrorAddress = TextOr(7, QString(), esIgnore, QString());
        S->ReadRoutes()->Add(Route.release());
    });
}

// Reads one binding per row. Anonymous is taken from the flag column, while the name, the remote
// service and the remote user are expected to be there, so a NULL in one of these raises an alert
// and the binding is still added.
bool TSQL2005Load::FetchRemoteServiceBindings() {
    auto* S = dynamic_cast<TSQLSvrSchema*>(Schema());
    if (!S) return true;
    TSQLFamilyQuery F;
    F.Code = 3170;
    F.FamilyName = QStringLiteral("RemoteServiceBinding");
    F.AlertName = QStringLiteral("Remote Service Bindings");
    F.ProgressText = QStringLiteral("Loading Remote Service Bindings");
    F.CountSQL = QStringLiteral("Select Count(*) From sys.remote_service_bindings WITH (NOLOCK)");
    // The principals are joined twice: dp gives the owner of the binding, and rdp the user it maps
    // to. Both are left joins, so a binding whose principal isn't found is still returned, with
    // NULL for the name.
    F.Lines = {QStringLiteral("Select rsb.remote_service_binding_id, rsb.name, dp.name as owner,"),
               QStringLiteral("rsb.remote_service_name, rdp.name as remote_user, rsb.is_anonymous_on"),
               QStringLiteral("From sys.remote_service_bindings rsb WITH (NOLOCK)"),
               QStringLiteral("Left Join sys.database_principals dp WITH (NOLOCK)"),
               QStringLiteral("On rsb.principal_id = dp.principal_id"),
               QStringLiteral("Left Join sys.database_principals rdp WITH (NOLOCK)"),
               QStringLiteral("On rsb.remote_principal_id = rdp.principal_id")};
    F.FilterName = QStringLiteral("rsb.name");
    F.FilterOwner = QStringLiteral("dp.name");
    F.OrderBy = QStringLiteral("Order By rsb.name");
    F.FailResult = true;
    return RunFamily(F, [&] {
        auto Binding = std::make_unique<TRemoteServiceBinding>();
        Binding->ID = ColInt(0);
        Binding->WriteName(TextOr(1, Binding->ReadName(), esBad,
                                  QStringLiteral("Name is Null for Remote Service Binding %1 ").arg(Binding->ID)));
        // Taken after WriteName, so the alerts below name the binding by what was actually stored.
        const QString Name = Binding->ReadName();
        Binding->Principal = TextOr(2, Binding->Principal, esIgnore, QString());
        Binding->ServiceName =
            TextOr(3, Binding->ServiceName, esBad, QStringLiteral("ServiceName is Null in %1").arg(Name));
        Binding->RemoteUser =
            TextOr(4, Binding->RemoteUser, esBad, QStringLiteral("RemoteUser is Null in %1").arg(Name));
        Binding->Anonymous = ColBool(5);
        S->ReadRemoteServiceBindings()->Add(Binding.release());
    });
}

// Reads one priority per row. No shipped line is added and no filter columns are set, because a
// priority has no owner column to filter by.
bool TSQL2005Load::FetchBrokerPriorities() {
    auto* S = dynamic_cast<TSQLSvrSchema*>(Schema());
    if (!S) return true;
    TSQLFamilyQuery F;
    F.Code = 3182;
    F.FamilyName = QStringLiteral("BrokerPriority");
    F.AlertName = QStringLiteral("Broker Priorities");
    F.ProgressText = QStringLiteral("Loading Broker Priorities");
    F.CountSQL = QStringLiteral("Select Count(*) From sys.conversation_priorities WITH (NOLOCK)");
    // The left joins matter here: a priority defined for any contract or any local service has
    // NULL in these IDs, and an inner join would drop it.
    F.Lines = {QStringLiteral("Select cp.priority_id, cp.name, sc.name as service_contract,"),
               QStringLiteral("ls.name as local_service, cp.remote_service_name, cp.priority"),
               QStringLiteral("From sys.conversation_priorities cp WITH (NOLOCK)"),
               QStringLiteral("Left Join sys.service_contracts sc WITH (NOLOCK)"),
               QStringLiteral("On cp.service_contract_id = sc.service_contract_id"),
               QStringLiteral("Left Join sys.services AS ls WITH (NOLOCK)"),
               QStringLiteral("On cp.local_service_id = ls.service_id")};
    F.OrderBy = QStringLiteral("Order By cp.name");
    return RunFamily(F, [&] {
        auto Priority = std::make_unique<TSQLBrokerPriority>();
        Priority->ID = ColInt(0);
        Priority->WriteName(TextOr(1, Priority->ReadName(), esBad,
                                   QStringLiteral("Name is Null in Broker Priority ID %1").arg(Priority->ID)));
        const QString Name = Priority->ReadName();
        // ANY comes back as NULL: alerted, and the text stays empty.
        Priority->ServiceContract =
            TextOr(2, Priority->ServiceContract, esBad, QStringLiteral("ServiceContract is Null in %1").arg(Name));
        Priority->LocalService =
            TextOr(3, Priority->LocalService, esBad, QStringLiteral("LocalService is Null in %1").arg(Name));
        Priority->RemoteService =
            TextOr(4, Priority->RemoteService, esBad, QStringLiteral("RemoteService is Null in %1").arg(Name));
        // Column 5 is a number, so it goes through IntOr; on NULL it raises an alert as the texts
        // above do.
        Priority->Priority = IntOr(5, Priority->Priority, esBad, QStringLiteral("Priority is Null in %1").arg(Name));
        S->ReadBrokerPriorities()->Add(Priority.release());
    });
}

// Builds the query and picks the class of the objects by server version: the select list, the
// queue class and the source of the file group all depend on it. The checks in the lambda have to
// agree with those made for the select list.
bool TSQL2005Load::FetchQueues() {
    auto* S = dynamic_cast<TSQLSvrSchema*>(Schema());
    if (!S) return true;
    const TSQLServerVersion V = ServerVersion();
    const bool Azure = V == svAZ || V == svAZ12;
    // Decides only on the class. An sv10 server gets TSQL2008Queue objects too, but the column for
    // poison message handling is selected and read only from sv11 on.
    const bool Has2008Queue = V == sv10 || V >= sv11;
    TSQLFamilyQuery F;
    F.Code = 3165;
    F.FamilyName = QStringLiteral("Queue");
    F.AlertName = QStringLiteral("Queues");
    F.ProgressText = QStringLiteral("Loading Queues");
    F.CountSQL = QStringLiteral("Select Count(*) From sys.service_queues WITH (NOLOCK)");
    // The Case turns the stored principal into the word used in EXECUTE AS: -2 gives OWNER and
    // NULL gives CALLER. NULL needs its own Is Null branch because a comparison with it is never
    // true. When no branch fits, the name from the dp join is used.
    F.Lines = {QStringLiteral("Select q.object_id, q.name, s.name as owner,"),
               QStringLiteral("q.modify_date, q.max_readers, q.activation_procedure,"),
               QStringLiteral("Case When q.execute_as_principal_id = -2 Then N'OWNER'"),
               QStringLiteral("When q.execute_as_principal_id Is Null Then N'CALLER'"),
               QStringLiteral("When q.execute_as_principal_id = q.schema_id Then N'SELF'"),
               QStringLiteral("Else dp.name End As execute_as,"),
               QStringLiteral("q.is_activation_enabled, q.is_receive_enabled, q.is_enqueue_enabled,"),
               QStringLiteral("q.is_retention_enabled,"),
               QStringLiteral("fg.name as filegroup,"),
               QStringLiteral("q.is_ms_shipped")};
    // Added behind is_ms_shipped, so it becomes column 13 and columns 0 to 12 keep their positions
    // in all versions. The leading comma continues the select list, which is why this has to come
    // before the From line.
    if (V >= sv11) F.Lines << QStringLiteral(",q.is_poison_message_handling_enabled");
    // A queue keeps its messages in an internal table, and the file group is found through that
    // table's index row. index_id below 2 picks the heap (0) or the clustered index (1), of which
    // a table has exactly one; without this limit a queue would be repeated for each further
    // index.
    F.Lines << QStringLiteral("From sys.service_queues q WITH (NOLOCK)")
            << QStringLiteral("Left Join sys.schemas s WITH (NOLOCK)") << QStringLiteral("On q.schema_id = s.schema_id")
            << QStringLiteral("Left Join sys.database_principals dp WITH (NOLOCK)")
            << QStringLiteral("On q.execute_as_principal_id = dp.principal_id")
            << QStringLiteral("Inner Join sys.internal_tables it WITH (NOLOCK)")
            << QStringLiteral("On q.object_id = it.parent_object_id")
            << QStringLiteral("Inner Join sys.indexes i WITH (NOLOCK)")
            << QStringLiteral("On it.object_id = i.object_id And i.index_id < 2")
            << QStringLiteral("Inner Join sys.filegroups fg WITH (NOLOCK)")
            << QStringLiteral("On i.data_space_id = fg.data_space_id");
    // The condition uses the shipped flag and not an ID limit, since queues are numbered as
    // ordinary objects of the database.
    AddShippedLine(F, LoadSystemDatabases(), QStringLiteral("Where q.is_ms_shipped = 0"));
    F.FilterName = QStringLiteral("q.name");
    F.FilterOwner = QStringLiteral("s.name");
    F.OrderBy = QStringLiteral("Order By q.name");
    F.FailResult = true;
    return RunFamily(F, [&] {
        // Both branches are turned into a pointer to the base class, so the code below fills
        // either kind in the same way and only the last version test needs the derived type.
        std::unique_ptr<TQueue> Queue = Has2008Queue ? std::make_unique<TSQL2008Queue>() : std::make_unique<TQueue>();
        Queue->ID = ColInt(0);
        Queue->WriteName(TextOr(1, Queue->ReadName(), esBad, QStringLiteral("Name is Null in ")));
        const QString Name = Queue->ReadName();
        // A queue belongs to a schema, so its owner is the schema name. The message types,
        // contracts and services above have a principal instead.
        Queue->WriteOwner(TextOr(2, Queue->ReadOwner(), esBad, QStringLiteral("Owner is Null in ")));
        IfNotNullDateTime(3, Queue->Modified);
        Queue->MaxReaders = ColInt(4);
        Queue->ActivationProcedure = TextOr(5, Queue->ActivationProcedure, esIgnore, QString());
        Queue->ExecuteAs = TextOr(6, Queue->ExecuteAs, esBad, QStringLiteral("ExecuteAs is Null in %1").arg(Name));
        Queue->ActivationEnabled = ColBool(7);
        Queue->ReceiveEnabled = ColBool(8);
        Queue->EnqueueEnabled = ColBool(9);
        Queue->RetentionEnabled = ColBool(10);
        // On Azure the file group from the query is not used: the name is fixed and
        // FDefaultFileGroup keeps its initial value. Elsewhere the default of the schema is copied
        // along, so it must have been loaded before the queues.
        if (Azure) {
            Queue->FFileGroup = QStringLiteral("primary");
        } else {
            Queue->FFileGroup = TextOr(11, Queue->FFileGroup, esIgnore, QString());
            Queue->FDefaultFileGroup = S->FDefaultFileGroup;
        }
        Queue->SystemObject =
            BoolOr(12, Queue->SystemObject, esBad, QStringLiteral("SystemObject is Null in %1").arg(Name));
        // Column 13 exists only from sv11 on, so reading it for an older server would go past the
        // select list. The cast is needed because the pointer is to the base class.
        if (V >= sv11)
            if (auto* Later = dynamic_cast<TSQL2008Queue*>(Queue.get()))
                Later->PoisonMsgHandling = BoolOr(13, false, esIgnore, QString());
        S->ReadQueues()->Add(Queue.release());
    });
}

// Runs two queries: the first gets the broker identity of this database, the second the
// notifications, which are compared with that identity row by row. A failure of the first ends the
// method, as the comparison would have nothing to go by.
bool TSQL2005Load::FetchEventNotifications() {
    auto* S = dynamic_cast<TSQLSvrSchema*>(Schema());
    if (!S) return true;
    TSQLFamilyQuery F;
    F.Code = 3178;
    F.FamilyName = QStringLiteral("EventNotification");
    F.AlertName = QStringLiteral("Event Notifications");
    F.ProgressText = QStringLiteral("Loading Event Notifications");
    // The queue is joined only when parent_class is 1, so a notification on the database has NULL
    // for queue name and owner. The join through sys.events gives one row per event type. A
    // notification for two events comes back as two rows and, with no grouping here, as two
    // objects with the same ID.
    F.Lines = {QStringLiteral("Select en.object_id, en.name, dp.name as owner,"),
               QStringLiteral("en.modify_date, en.parent_class,"),
               QStringLiteral("q.name as queue_name, s.name as queue_owner,"),
               QStringLiteral("en.service_name, en.broker_instance, en.creator_sid, et.type_name as event_type"),
               QStringLiteral("From sys.event_notifications en WITH (NOLOCK)"),
               QStringLiteral("Left Join sys.database_principals dp WITH (NOLOCK)"),
               QStringLiteral("On en.principal_id = dp.principal_id"),
               QStringLiteral("Left Join sys.service_queues q WITH (NOLOCK)"),
               QStringLiteral("On en.parent_id = q.object_id And en.parent_class = 1"),
               QStringLiteral("Left Join sys.schemas s WITH (NOLOCK)"),
               QStringLiteral("On q.schema_id = s.schema_id"),
               QStringLiteral("Left Join sys.events e WITH (NOLOCK)"),
               QStringLiteral("On en.object_id = e.object_id"),
               QStringLiteral("Left Join sys.event_notification_event_types et WITH (NOLOCK)"),
               QStringLiteral("On e.type = et.type")};
    F.FilterName = QStringLiteral("en.name");
    F.FilterOwner = QStringLiteral("dp.name");
    F.OrderBy = QStringLiteral("Order By en.name");
    // A switched-off family asks nothing, not even the database's broker identity.
    if (!PhysicalConnect || PhysicalConnect->IsStopLoad(F.FamilyName)) return true;
    // Stays empty when the database isn't found or its GUID is NULL. Otherwise the braces are cut
    // off: "{AB12}" has 6 characters, and mid(1, 4) leaves "AB12". The lambda below reads it by
    // reference.
    QString Broker;
    try {
        // The database name becomes part of a quoted literal, so it goes through EscapeQuotes
        // first. The N prefix makes the literal Unicode, which keeps characters outside the
        // server's code page.
        TDbQuery* Query =
            OpenQ({QStringLiteral("Select service_broker_guid From sys.databases d WITH (NOLOCK) Where d.name = N'") +
                   EscapeQuotes(S->DatabaseName, false) + QLatin1Char('\'')});
        if (!Query->Eof())
            Broker = TextOr(0, QString(), esBad,
                            QStringLiteral("Database Service Broker Count is Null in Database Service Broker"));
        // The GUID text comes in braces; broker instances are written without.
        if (!Broker.isEmpty()) Broker = Broker.mid(1, Broker.size() - 2);
        // This query has to be finished before RunFamily opens the one for the notifications.
        CloseQ();
    } catch (const std::exception& E) {
        // Reported under the alert name of the family, so this failure appears along with other
        // trouble in the event notifications.
        AddAlert(ExceptionText(E), esBad, F.AlertName);
        CloseQ();
        return false;
    }
    return RunFamily(F, [&] {
        auto Notification = std::make_unique<TEventNotification>();
        Notification->ID = ColInt(0);
        Notification->WriteName(
            TextOr(1, Notification->ReadName(), esBad,
                   QStringLiteral("Name is Null in Event Notifications ID %1").arg(Notification->ID)));
        const QString Name = Notification->ReadName();
        Notification->Principal =
            TextOr(2, Notification->Principal, esBad, QStringLiteral("Principal is Null in %1").arg(Name));
        IfNotNullDateTime(3, Notification->Modified);
        // In sys.event_notifications a parent_class of 0 stands for the database and 1 for an
        // object, here a queue. Row by row this fits the join above: where the scope is the
        // database, the queue columns are NULL.
        Notification->DatabaseScope = ColInt(4) == 0;
        Notification->QueueName = TextOr(5, Notification->QueueName, esIgnore, QString());
        Notification->QueueOwner = TextOr(6, Notification->QueueOwner, esIgnore, QString());
        Notification->ServiceName =
            TextOr(7, Notification->ServiceName, esBad, QStringLiteral("Service Name is Null in %1").arg(Name));
        Notification->BrokerInstance =
            TextOr(8, Notification->BrokerInstance, esBad, QStringLiteral("Broker Instance is Null in %1").arg(Name));
        // Only whether a SID is stored matters, not its value: SQL Server records the creator's
        // SID for a notification made WITH FAN_IN and leaves NULL otherwise.
        Notification->FanIn = !Q()->Field(9).IsNull();
        Notification->EventType =
            TextOr(10, Notification->EventType, esBad, QStringLiteral("Event Type is Null in %1").arg(Name));
        // An unknown broker identity matches no instance.
        Notification->CurrentDatabase = !Broker.isEmpty() && Notification->BrokerInstance == Broker;
        S->ReadEventNotifications()->Add(Notification.release());
    });
}
