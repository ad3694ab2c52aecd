/*
 * Loads Service Broker objects from fixture result sets into a schema and checks the fields, the
 * order and the alerts. Each test opens a scene, calls the fetch methods on its loader and reads
 * the lists back from the schema. A null column or a failed statement ends up as a text in the
 * scene's alerts, which gather over all fetches of that scene. The return value tells whether the
 * load may go on, and differs by family after a failure.
 */
#include "sqlserver/sql2005_load.h"

#include "schema/sqlserver/sqlserver_objects.h"
#include "tests/sqlserver/sql2005_catalogs_support.h"

#include <gtest/gtest.h>

namespace {

TEST(Sql2005CatalogsBroker, MessageTypesValidationAndCollections) {
    TCatalogScene Scene(sv16, "message_types.fixture");
    ASSERT_TRUE(Scene.Load->FetchMessageTypes());
    TBaseList* List = Scene.Schema()->ReadMessageTypes();
    // Asserted and not just expected, because the items below are read by index.
    ASSERT_EQ(List->Count(), 2);
    auto* Request = List->Item<TMessageType>(0);
    EXPECT_EQ(Request->Validation, vtXML);
    EXPECT_EQ(Request->CollectionName, "OrderSchema");
    EXPECT_EQ(Request->CollectionOwner, "Sales");
    EXPECT_EQ(Request->Principal, "dbo");
    // A lost validation reads as the row before it did.
    EXPECT_EQ(List->Item<TMessageType>(1)->Validation, vtXML);
    // The alert names the column and the row it belongs to, and the row stays in the list.
    EXPECT_EQ(Scene.Alerts(), QStringList{"Within:Value Assign - vtype is Null in //Orders/Reply"});
}

TEST(Sql2005CatalogsBroker, ShippedMessageTypesOnlyWithSystemObjects) {
    TCatalogScene Scene(sv16, "message_types_shipped.fixture");
    // Has to be set before the fetch, which is when the shipped rows are taken or left out.
    Scene.S.Settings.WriteLoadSystemDatabases(true);
    ASSERT_TRUE(Scene.Load->FetchMessageTypes());
    EXPECT_EQ(Scene.Schema()->ReadMessageTypes()->Count(), 1);
}

TEST(Sql2005CatalogsBroker, ContractsGatherTheirMessagesInNameOrder) {
    TCatalogScene Scene(sv16, "contracts.fixture");
    ASSERT_TRUE(Scene.Load->FetchContracts());
    TBaseList* List = Scene.Schema()->ReadContracts();
    ASSERT_EQ(List->Count(), 2);
    auto* Orders = List->Item<TContract>(0);
    ASSERT_EQ(Orders->ReadMessages()->Count(), 3);
    // The order follows the message names, with //Orders/Cancel first, so a change of sorting
    // shows up as a wrong sender.
    const TSentBy Expected[] = {sbAny, sbTarget, sbInitiator};
    for (int I = 0; I < 3; ++I)
        EXPECT_EQ(Orders->ReadMessages()->Item<TContractMessage>(I)->SentBy, Expected[I]) << I;
    EXPECT_EQ(Orders->ReadMessages()->Item<TContractMessage>(0)->ReadName(), "//Orders/Cancel");
    // The second contract keeps its own single message, so the grouping has to start afresh when
    // the contract changes.
    EXPECT_EQ(List->Item<TContract>(1)->ReadMessages()->Count(), 1);
    EXPECT_TRUE(List->Item<TContract>(1)->Principal.isEmpty());
}

TEST(Sql2005CatalogsBroker, FailuresAreAlertedAndTheLoadGoesOn) {
    TCatalogScene Scene(sv16); // every statement fails
    // True despite the failure: the error is only reported, and the next fetch runs on the same
    // scene.
    EXPECT_TRUE(Scene.Load->FetchMessageTypes());
    EXPECT_TRUE(Scene.Load->FetchContracts());
    ASSERT_EQ(Scene.Alerts().size(), 2);
    EXPECT_TRUE(Scene.Alerts().at(0).startsWith("Within:Message Types - "));
    EXPECT_TRUE(Scene.Alerts().at(1).startsWith("Within:Contracts - "));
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
    // Each name is followed by its own line end, the last one too, so two contracts give two line
    // ends and a service without contracts gives an empty text.
    EXPECT_EQ(Orders->ReadContracts(), "//Orders/Contract\r\n//Stock/Contract\r\n");
    EXPECT_TRUE(List->Item<TService>(1)->ReadContracts().isEmpty());
}

TEST(Sql2005CatalogsBroker, RoutesSkipTheLocalRoute) {
    TCatalogScene Scene(sv16, "routes.fixture");
    ASSERT_TRUE(Scene.Load->FetchRoutes());
    TBaseList* List = Scene.Schema()->ReadRoutes();
    // Two routes are left once the local one is skipped, and Depot is the first of them.
    ASSERT_EQ(List->Count(), 2);
    auto* Depot = List->Item<TRoute>(0);
    EXPECT_EQ(Depot->ReadName(), "Depot");
    EXPECT_EQ(Depot->ServiceName, "//Depot/Service");
    EXPECT_EQ(Depot->BrokerInstance, "D8D4D268-00A3-4C62-8F91-634B89C1E315");
    // Only a lower bound is checked, so the exact floating-point value is not fixed by this test.
    EXPECT_GT(Depot->Lifetime, 47000.0);
    EXPECT_EQ(Depot->Address, "TCP://depot:4022");
    EXPECT_EQ(List->Item<TRoute>(1)->MirrorAddress, "TCP://mirror:4022");
    EXPECT_TRUE(Scene.Alerts().isEmpty());
}

TEST(Sql2005CatalogsBroker, RemoteServiceBindingNulls) {
    TCatalogScene Scene(sv16, "remote_service_bindings.fixture");
    ASSERT_TRUE(Scene.Load->FetchRemoteServiceBindings());
    ASSERT_EQ(Scene.Schema()->ReadRemoteServiceBindings()->Count(), 1);
    auto* Binding = Scene.Schema()->ReadRemoteServiceBindings()->Item<TRemoteServiceBinding>(0);
    EXPECT_EQ(Binding->ServiceName, "//Depot/Service");
    EXPECT_TRUE(Binding->Anonymous);
    // The missing user is reported, yet the binding is kept with its other fields filled.
    EXPECT_EQ(Scene.Alerts(), QStringList{"Within:Value Assign - RemoteUser is Null in DepotBinding"});
}

TEST(Sql2005CatalogsBroker, PrioritiesWithAnyAlertAndStayEmpty) {
    TCatalogScene Scene(sv16, "broker_priorities.fixture");
    ASSERT_TRUE(Scene.Load->FetchBrokerPriorities());
    TBaseList* List = Scene.Schema()->ReadBrokerPriorities();
    ASSERT_EQ(List->Count(), 2);
    // In the broker catalog a null contract or service means that the priority applies to any.
    // Such a row stays in the list with these fields empty and its priority read as usual.
    auto* Any = List->Item<TSQLBrokerPriority>(0);
    EXPECT_TRUE(Any->ServiceContract.isEmpty());
    EXPECT_TRUE(Any->LocalService.isEmpty());
    EXPECT_TRUE(Any->RemoteService.isEmpty());
    EXPECT_EQ(Any->Priority, 5);
    auto* Orders = List->Item<TSQLBrokerPriority>(1);
    EXPECT_EQ(Orders->ServiceContract, "//Orders/Contract");
    EXPECT_EQ(Orders->Priority, 9);
    // One alert for each null of the first row, in the order contract, local service, remote
    // service. The second row must add none.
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
    // One alert for each of the four failed fetches, whether it returned true or false.
    EXPECT_EQ(Scene.Alerts().size(), 4);
}

} // namespace
