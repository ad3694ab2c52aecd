/*
 * Runs the Service Broker and event notification fetches of the loader one family at a time and
 * checks the objects and alerts they leave behind. A test builds a TCatalogScene for a server
 * level, calls Fetch methods on Scene.Load, then reads the lists through Scene.Schema() and the
 * messages through Scene.Alerts(). A scene given no fixture has no answers, so its statements
 * fail; the failure tests rest on that. The result of a fetch says whether the whole load may go
 * on, and it differs by family even though a failure files an alert in either case. Settings,
 * filters and hooks have to be set before the fetch that reads them.
 */
#include "sqlserver/load/sql2005_load.h"

#include "schema/sqlserver/sqlserver_objects.h"
#include "tests/sqlserver/load/sql2005/sql2005_catalogs_support.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

TEST(Sql2005CatalogsBroker, MessageTypesValidationAndCollections) {
    TCatalogScene Scene(sv16, "message_types.fixture");
    ASSERT_TRUE(Scene.Load->FetchMessageTypes());
    TBaseList* List = Scene.Schema()->ReadMessageTypes();
    // ASSERT ends the test on a wrong count, so the Item calls below never index past the list.
    ASSERT_EQ(List->Count(), 2);
    auto* Request = List->Item<TMessageType>(0);
    EXPECT_EQ(Request->Validation, vtXML);
    EXPECT_EQ(Request->CollectionName, "OrderSchema");
    EXPECT_EQ(Request->CollectionOwner, "Sales");
    EXPECT_EQ(Request->Principal, "dbo");
    // A lost validation reads as the row before it did.
    EXPECT_EQ(List->Item<TMessageType>(1)->Validation, vtXML);
    // The alert names the column and the object. The row with the null is still added: it is the
    // second of the two types counted above.
    EXPECT_EQ(Scene.Alerts(), QStringList{"Within:Value Assign - vtype is Null in //Orders/Reply"});
}

TEST(Sql2005CatalogsBroker, ShippedMessageTypesOnlyWithSystemObjects) {
    for (const bool System : {false, true}) {
        TCatalogScene Scene(sv16, "message_types_shipped.fixture");
        // Both rounds use one fixture, so this setting alone decides whether the shipped type is
        // kept: the list holds 0 items without system objects and 1 with them.
        Scene.S.Settings.WriteLoadSystemDatabases(System);
        ASSERT_TRUE(Scene.Load->FetchMessageTypes());
        // The count holds the shipped types, so the main query runs either way.
        EXPECT_TRUE(Scene.Asked(QStringLiteral("Select m.message_type_id"))) << System;
        EXPECT_EQ(Scene.Schema()->ReadMessageTypes()->Count(), System ? 1 : 0);
        EXPECT_TRUE(Scene.Alerts().isEmpty()) << Scene.Alerts().join(u'\n').toStdString();
    }
}

TEST(Sql2005CatalogsBroker, ContractsGatherTheirMessagesInNameOrder) {
    TCatalogScene Scene(sv16, "contracts.fixture");
    ASSERT_TRUE(Scene.Load->FetchContracts());
    TBaseList* List = Scene.Schema()->ReadContracts();
    ASSERT_EQ(List->Count(), 2);
    auto* Orders = List->Item<TContract>(0);
    ASSERT_EQ(Orders->ReadMessages()->Count(), 3);
    // Senders in list order; //Orders/Cancel comes first and pairs with sbAny.
    const TSentBy Expected[] = {sbAny, sbTarget, sbInitiator};
    for (int I = 0; I < 3; ++I)
        EXPECT_EQ(Orders->ReadMessages()->Item<TContractMessage>(I)->SentBy, Expected[I]) << I;
    EXPECT_EQ(Orders->ReadMessages()->Item<TContractMessage>(0)->ReadName(), "//Orders/Cancel");
    // The second contract holds just its own message, so the three rows of the first do not spill
    // over into it.
    EXPECT_EQ(List->Item<TContract>(1)->ReadMessages()->Count(), 1);
    EXPECT_TRUE(List->Item<TContract>(1)->Principal.isEmpty());
}

TEST(Sql2005CatalogsBroker, FailuresAreAlertedAndTheLoadGoesOn) {
    TCatalogScene Scene(sv16); // every statement fails
    EXPECT_TRUE(Scene.Load->FetchMessageTypes());
    EXPECT_TRUE(Scene.Load->FetchContracts());
    EXPECT_TRUE(Scene.Load->FetchQueues());
    // Each failed family files exactly one alert, in call order and under its own family name, and
    // still returns true.
    ASSERT_EQ(Scene.Alerts().size(), 3);
    EXPECT_TRUE(Scene.Alerts().at(0).startsWith("Within:Message Types - "));
    EXPECT_TRUE(Scene.Alerts().at(1).startsWith("Within:Contracts - "));
    EXPECT_TRUE(Scene.Alerts().at(2).startsWith("Within:Queues - "));
}

} // namespace

namespace {

TEST(Sql2005CatalogsBroker, ServicesListTheirContractsOneALine) {
    TCatalogScene Scene(sv16, "services.fixture");
    ASSERT_TRUE(Scene.Load->FetchServices());
    TBaseList* List = Scene.Schema()->ReadServices();
    ASSERT_EQ(List->Count(), 2);
    auto* Orders = List->Item<TService>(0);
    EXPECT_EQ(Orders->QueueName, "OrderQueue");
    EXPECT_EQ(Orders->QueueOwner, "Sales");
    // The contracts are kept as one text, and each name ends in CR LF, the last one included. A
    // service with no contracts gets an empty text, not a lone line break.
    EXPECT_EQ(Orders->ReadContracts(), "//Orders/Contract\r\n//Stock/Contract\r\n");
    EXPECT_TRUE(List->Item<TService>(1)->ReadContracts().isEmpty());
}

TEST(Sql2005CatalogsBroker, RoutesSkipTheLocalRoute) {
    TCatalogScene Scene(sv16, "routes.fixture");
    ASSERT_TRUE(Scene.Load->FetchRoutes());
    TBaseList* List = Scene.Schema()->ReadRoutes();
    // The progress test below reports a total of 3 for this same fixture, so the skipped route is
    // counted as a row but never reaches the list.
    ASSERT_EQ(List->Count(), 2);
    auto* Depot = List->Item<TRoute>(0);
    EXPECT_EQ(Depot->ReadName(), "Depot");
    EXPECT_EQ(Depot->ServiceName, "//Depot/Service");
    EXPECT_EQ(Depot->BrokerInstance, "D8D4D268-00A3-4C62-8F91-634B89C1E315");
    EXPECT_GT(Depot->Lifetime, 47000.0);
    EXPECT_EQ(Depot->Address, "TCP://depot:4022");
    EXPECT_EQ(List->Item<TRoute>(1)->MirrorAddress, "TCP://mirror:4022");
    EXPECT_TRUE(Scene.Alerts().isEmpty());
}

TEST(Sql2005CatalogsBroker, RoutesEndWithAFullProgressReport) {
    TCatalogScene Scene(sv16, "routes.fixture");
    // Each reading moves the clock on by 1000 (1000, 2000, 3000), so the reports depend on how
    // often the loader reads it and not on real time. The lambda is mutable because it changes its
    // own copy of Tick.
    Scene.Load->Clock = [Tick = qint64(0)]() mutable { return Tick += 1000; };
    QStringList Reports;
    Scene.Load->OnProcess = [&](const QString& Msg, int Count, int Total, TRunStatus) {
        Reports << QStringLiteral("%1 %2/%3").arg(Msg).arg(Count).arg(Total);
    };
    ASSERT_TRUE(Scene.Load->FetchRoutes());
    // The last report reaches the full total, 3 of 3, although only two routes are kept.
    EXPECT_EQ(Reports, QStringList({"Loading Routes 2/3", "Loading Routes 3/3"}));
}

TEST(Sql2005CatalogsBroker, RemoteServiceBindingNulls) {
    TCatalogScene Scene(sv16, "remote_service_bindings.fixture");
    ASSERT_TRUE(Scene.Load->FetchRemoteServiceBindings());
    ASSERT_EQ(Scene.Schema()->ReadRemoteServiceBindings()->Count(), 1);
    auto* Binding = Scene.Schema()->ReadRemoteServiceBindings()->Item<TRemoteServiceBinding>(0);
    EXPECT_EQ(Binding->ServiceName, "//Depot/Service");
    EXPECT_TRUE(Binding->Anonymous);
    // A null user costs an alert but not the binding, whose other fields are still filled.
    EXPECT_EQ(Scene.Alerts(), QStringList{"Within:Value Assign - RemoteUser is Null in DepotBinding"});
}

TEST(Sql2005CatalogsBroker, PrioritiesWithAnyAlertAndStayEmpty) {
    TCatalogScene Scene(sv16, "broker_priorities.fixture");
    ASSERT_TRUE(Scene.Load->FetchBrokerPriorities());
    TBaseList* List = Scene.Schema()->ReadBrokerPriorities();
    ASSERT_EQ(List->Count(), 2);
    auto* Any = List->Item<TSQLBrokerPriority>(0);
    // The three nulls leave empty texts and file one alert each, in the order contract, local
    // service, remote service. The priority of the same row is still read, and the second row adds
    // no alert.
    EXPECT_TRUE(Any->ServiceContract.isEmpty());
    EXPECT_TRUE(Any->LocalService.isEmpty());
    EXPECT_TRUE(Any->RemoteService.isEmpty());
    EXPECT_EQ(Any->Priority, 5);
    auto* Orders = List->Item<TSQLBrokerPriority>(1);
    EXPECT_EQ(Orders->ServiceContract, "//Orders/Contract");
    EXPECT_EQ(Orders->Priority, 9);
    EXPECT_EQ(Scene.Alerts(), QStringList({"Within:Value Assign - ServiceContract is Null in Anything",
                                           "Within:Value Assign - LocalService is Null in Anything",
                                           "Within:Value Assign - RemoteService is Null in Anything"}));
}

// After a failure services and priorities end the load; routes and bindings let it go on.
TEST(Sql2005CatalogsBroker, FailureResultsPerFamily) {
    TCatalogScene Scene(sv16); // every statement fails
    EXPECT_FALSE(Scene.Load->FetchServices());
    EXPECT_TRUE(Scene.Load->FetchRoutes());
    EXPECT_TRUE(Scene.Load->FetchRemoteServiceBindings());
    EXPECT_FALSE(Scene.Load->FetchBrokerPriorities());
    // One alert per failed family, whichever result it returned.
    EXPECT_EQ(Scene.Alerts().size(), 4);
}

} // namespace

namespace {

struct TQueueCase {
    const char* Name;
    TSQLServerVersion Version;
    const char* Fixture;
    // True where the loader must create a TSQL2008Queue and not just a TQueue.
    bool Later;
    // Expected PoisonMsgHandling; compared only when the queue is a TSQL2008Queue.
    bool Poison;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// TQueueCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TQueueCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class Sql2005CatalogsBrokerQueues : public testing::TestWithParam<TQueueCase> {};

TEST_P(Sql2005CatalogsBrokerQueues, ClassFileGroupAndPoisonHandling) {
    const TQueueCase& C = GetParam();
    TCatalogScene Scene(C.Version, C.Fixture);
    ASSERT_TRUE(Scene.Load->FetchQueues());
    TBaseList* List = Scene.Schema()->ReadQueues();
    ASSERT_EQ(List->Count(), 2);
    auto* Orders = List->Item<TQueue>(0);
    // Comparing the cast with the flag checks both ways: the later class must appear where
    // expected and must not appear at the older level.
    EXPECT_EQ(dynamic_cast<TSQL2008Queue*>(Orders) != nullptr, C.Later);
    EXPECT_EQ(Orders->ReadOwner(), "Sales");
    EXPECT_EQ(Orders->MaxReaders, 4);
    EXPECT_EQ(Orders->ActivationProcedure, "[Sales].[Activate]");
    EXPECT_EQ(Orders->ExecuteAs, "OWNER");
    EXPECT_TRUE(Orders->ActivationEnabled);
    EXPECT_TRUE(Orders->GetFileGroup().isEmpty()); // the schema's default filegroup
    // At sv9 the cast gives null and the check is passed over, since a plain TQueue is not read
    // for this setting.
    if (auto* Later = dynamic_cast<TSQL2008Queue*>(Orders)) {
        EXPECT_EQ(Later->PoisonMsgHandling, C.Poison);
    }
    auto* Quiet = List->Item<TQueue>(1);
    EXPECT_EQ(Quiet->GetFileGroup(), "QueueGroup");
    EXPECT_TRUE(Quiet->RetentionEnabled);
    EXPECT_EQ(Scene.Alerts(), QStringList{"Within:Value Assign - ExecuteAs is Null in QuietQueue"});
}

// The first two cases share a fixture, so the different queue class comes from the version alone.
// Only the sv16 case expects poison handling to be on.
const TQueueCase KQueueCases[] = {
    {"Sql2005", sv9, "queues_sv10.fixture", false, false},
    {"Sql2008", sv10, "queues_sv10.fixture", true, false},
    {"Sql2016", sv16, "queues_sv16.fixture", true, true},
};

// The lambda supplies the last part of each test name, so the case names must be unique and made
// of characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Levels, Sql2005CatalogsBrokerQueues, testing::ValuesIn(KQueueCases),
                         [](const testing::TestParamInfo<TQueueCase>& I) { return std::string(I.param.Name); });

} // namespace

namespace {

TEST(Sql2005CatalogsBroker, EventNotificationsOnePerEventTypeAndTheCurrentDatabase) {
    TCatalogScene Scene(sv16, "event_notifications.fixture");
    // Set before the fetch, as CurrentDatabase is expected to be true for this database. The
    // apostrophe also makes the name a quoting case: the fetch must still succeed without an
    // alert.
    Scene.Schema()->DatabaseName = QStringLiteral("O'Hara");
    ASSERT_TRUE(Scene.Load->FetchEventNotifications());
    TBaseList* List = Scene.Schema()->ReadEventNotifications();
    ASSERT_EQ(List->Count(), 3);
    auto* Create = List->Item<TEventNotification>(0);
    auto* Drop = List->Item<TEventNotification>(1);
    // Two list items share one name and differ in event type, so a name alone does not identify an
    // entry in this list.
    EXPECT_EQ(Create->ReadName(), Drop->ReadName());
    EXPECT_EQ(Create->EventType, "CREATE_TABLE");
    EXPECT_EQ(Drop->EventType, "DROP_TABLE");
    EXPECT_TRUE(Create->DatabaseScope);
    EXPECT_TRUE(Create->CurrentDatabase);
    EXPECT_FALSE(Create->FanIn);
    auto* Watch = List->Item<TEventNotification>(2);
    EXPECT_FALSE(Watch->DatabaseScope);
    EXPECT_FALSE(Watch->CurrentDatabase);
    EXPECT_TRUE(Watch->FanIn);
    EXPECT_EQ(Watch->QueueName, "OrderQueue");
    EXPECT_TRUE(Scene.Alerts().isEmpty());
}

TEST(Sql2005CatalogsBroker, EventNotificationFailureEndsTheLoad) {
    TCatalogScene Scene(sv16); // every statement fails
    EXPECT_FALSE(Scene.Load->FetchEventNotifications());
    ASSERT_EQ(Scene.Alerts().size(), 1);
    EXPECT_TRUE(Scene.Alerts().at(0).startsWith("Within:Event Notifications - "));
}

TEST(Sql2005CatalogsBroker, SwitchedOffEventNotificationsAskNothing) {
    TCatalogScene Scene(sv16); // every statement fails
    // The filter switches the family off. As every statement would fail in this scene, a true
    // result with no alerts also shows that nothing was sent.
    Scene.S.Conn->WriteObjFilter(QStringLiteral("{EventNotification}"));
    EXPECT_TRUE(Scene.Load->FetchEventNotifications());
    EXPECT_FALSE(Scene.Asked(QStringLiteral("Select service_broker_guid")));
    EXPECT_FALSE(Scene.Asked(QStringLiteral("Select en.object_id")));
    EXPECT_TRUE(Scene.Alerts().isEmpty());
}

} // namespace
