#include "sqlserver/sql2005_load.h"

#include "schema/sqlserver/sqlserver_objects.h"
#include "tests/sqlserver/sql2005_catalogs_support.h"

#include <gtest/gtest.h>

namespace {

TEST(Sql2005CatalogsBroker, MessageTypesValidationAndCollections) {
    TCatalogScene Scene(sv16, "message_types.fixture");
    ASSERT_TRUE(Scene.Load->FetchMessageTypes());
    TBaseList* List = Scene.Schema()->ReadMessageTypes();
    ASSERT_EQ(List->Count(), 2);
    auto* Request = List->Item<TMessageType>(0);
    EXPECT_EQ(Request->Validation, vtXML);
    EXPECT_EQ(Request->CollectionName, "OrderSchema");
    EXPECT_EQ(Request->CollectionOwner, "Sales");
    EXPECT_EQ(Request->Principal, "dbo");
    // A lost validation reads as the row before it did.
    EXPECT_EQ(List->Item<TMessageType>(1)->Validation, vtXML);
    EXPECT_EQ(Scene.Alerts(), QStringList{"Within:Value Assign - vtype is Null in //Orders/Reply"});
}

TEST(Sql2005CatalogsBroker, ShippedMessageTypesOnlyWithSystemObjects) {
    TCatalogScene Scene(sv16, "message_types_shipped.fixture");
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
    const TSentBy Expected[] = {sbAny, sbTarget, sbInitiator};
    for (int I = 0; I < 3; ++I)
        EXPECT_EQ(Orders->ReadMessages()->Item<TContractMessage>(I)->SentBy, Expected[I]) << I;
    EXPECT_EQ(Orders->ReadMessages()->Item<TContractMessage>(0)->ReadName(), "//Orders/Cancel");
    EXPECT_EQ(List->Item<TContract>(1)->ReadMessages()->Count(), 1);
    EXPECT_TRUE(List->Item<TContract>(1)->Principal.isEmpty());
}

TEST(Sql2005CatalogsBroker, FailuresAreAlertedAndTheLoadGoesOn) {
    TCatalogScene Scene(sv16); // every statement fails
    EXPECT_TRUE(Scene.Load->FetchMessageTypes());
    EXPECT_TRUE(Scene.Load->FetchContracts());
    ASSERT_EQ(Scene.Alerts().size(), 2);
    EXPECT_TRUE(Scene.Alerts().at(0).startsWith("Within:Message Types - "));
    EXPECT_TRUE(Scene.Alerts().at(1).startsWith("Within:Contracts - "));
}

} // namespace
