/*
 * Runs the writers for Service Broker objects and event notifications and compares their scripts
 * with golden files. Most objects stand alone, owned by the test and not added to a schema; a test
 * fills one, logs its script, changes a few fields and logs it again. The logged texts of a test
 * form one golden file, so adding or moving a case changes that file.
 */
#include "sql_object_fixture.h"

#include "core/options/compare_options.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "sqlserver/script/sql_broker_script.h"

using namespace SqlObjectFixture;

namespace {

// Writes one object's create text under Name, failing the test when the writer refuses it.
template <class W> void Log(TCaseLog& L, TTableRig& Rig, const QString& Name, TBasicObject* Object) {
    // A new writer for each call keeps the texts of successive cases apart, even when they script
    // the same object.
    auto Writer_ = Annotated<W>(Rig, Object);
    // A refusal fails the test without ending it, so the text is still logged and the later cases
    // still run.
    EXPECT_TRUE(Writer_->Describe()) << Name.toStdString();
    L.Add(Name, Writer_->ScriptAsText());
}

} // namespace

TEST(SqlBrokerScripts, MessageTypesContractsServicesAndOwners) {
    TTableRig Rig(2008);
    // Objects below carry a Principal, and ignoring authorization would work against checking
    // their owners.
    dynamic_cast<TSQLSvrCompareOptions*>(Rig.Options->ReadCompareOptions())->SetIgnoreAuthorization(false);
    TCaseLog L;
    auto M = Named<TMessageType>(QStringLiteral("//Order/Submit"));
    M->Principal = QStringLiteral("dbo");
    M->Validation = vtXML;
    M->CollectionOwner = QStringLiteral("dbo");
    M->CollectionName = QStringLiteral("OrderSchema");
    Log<TSQLSvrMessageTypeScript>(L, Rig, "message type with collection", M.get());
    // Validation stays vtXML and the collection's owner stays set, so the empty collection name is
    // what turns this case into plain well-formed XML.
    M->CollectionName.clear();
    M->Principal.clear();
    Log<TSQLSvrMessageTypeScript>(L, Rig, "message type well formed", M.get());

    auto C = Named<TContract>(QStringLiteral("OrderContract"));
    auto* Msg = NewItem<TContractMessage>(C->ReadMessages());
    Msg->WriteName(QStringLiteral("//Order/Submit"));
    Msg->SentBy = sbAny;
    Log<TSQLSvrContractScript>(L, Rig, "contract sent by any", C.get());

    auto S = Named<TService>(QStringLiteral("OrderService"));
    S->Principal = QStringLiteral("dbo");
    S->QueueOwner = QStringLiteral("sales");
    S->QueueName = QStringLiteral("OrderQueue");
    // The contracts are held as one text, a name to a line. The line break at the end must not
    // yield an empty entry, as the dependency list below shows.
    S->WriteContracts(QStringLiteral("OrderContract\r\nDEFAULT\r\n"));
    Log<TSQLSvrServiceScript>(L, Rig, "service", S.get());
    auto Auth = Annotated<TSQLSvrServiceScript>(Rig, S.get());
    EXPECT_EQ(Auth->Describe_AlterAuth(), QStringLiteral("ALTER AUTHORIZATION ON Service::[OrderService] TO [dbo]"));
    L.Add("service authorization", Auth->ScriptAsText());
    QStringList Depends;
    ASSERT_TRUE(Annotated<TSQLSvrServiceScript>(Rig, S.get())->GetDependentItems(Depends, false));
    // The queue comes first, qualified by its owner, then the contracts in their stored order.
    // DEFAULT is listed like a named contract.
    EXPECT_EQ(Depends, QStringList({"sales.OrderQueue", "OrderContract", "DEFAULT"}));
    // A contract handed to the service writer is refused.
    EXPECT_FALSE(Annotated<TSQLSvrServiceScript>(Rig, C.get())->Describe());
    EXPECT_GOLDEN("sqlserver", "broker/types_contracts_services.sql", L.Text);
}

TEST(SqlBrokerScripts, QueuesByLevel) {
    TCaseLog L;
    struct TCase {
        int Level;
        const char* Group;
        const char* DefaultGroup;
    };
    // The 2008 queue lies on its database's default file group, which takes no ON clause.
    for (const TCase& C : {TCase{2005, "QueueGroup", "PRIMARY"}, TCase{2008, "QueueGroup", "QueueGroup"},
                           TCase{2006, "QueueGroup", "PRIMARY"}}) {
        TTableRig Rig(C.Level);
        // Only level 2005 takes the plain TQueue; 2006 and 2008 both use TSQL2008Queue.
        std::unique_ptr<TQueue> Q = C.Level == 2005 ? std::make_unique<TQueue>() : std::make_unique<TSQL2008Queue>();
        Q->WriteName(QStringLiteral("OrderQueue"));
        Q->WriteOwner(QStringLiteral("sales"));
        Q->ReceiveEnabled = true;
        // The quote in this name and in O'Brien below checks that names are escaped where the
        // script puts them.
        Q->ActivationProcedure = QStringLiteral("sales.Process'Orders");
        Q->ActivationEnabled = true;
        Q->MaxReaders = 4;
        Q->ExecuteAs = QStringLiteral("O'Brien");
        Q->WriteFileGroup(QLatin1String(C.Group));
        Q->FDefaultFileGroup = QLatin1String(C.DefaultGroup);
        Log<TSQLSvrQueueScript>(L, Rig, QStringLiteral("queue %1").arg(C.Level), Q.get());
    }
    EXPECT_GOLDEN("sqlserver", "broker/queues.sql", L.Text);
}

TEST(SqlBrokerScripts, RoutesBindingsPrioritiesAndNotifications) {
    // The route's expiry falls after this zone's daylight-saving change.
    TTimeZoneScope Zone("America/New_York");
    TTableRig Rig(2008);
    TCaseLog L;
    auto R = Named<TRoute>(QStringLiteral("Route'1"));
    R->Address = QStringLiteral("TCP://host:4022");
    R->ServiceName = QStringLiteral("O'Service");
    R->BrokerInstance = QStringLiteral("A1B2");
    Log<TSQLSvrRouteScript>(L, Rig, "route", R.get());
    // The route is logged before and after this value is set, so the golden file shows what the
    // expiry alone adds.
    R->Lifetime = 45000.5;
    Log<TSQLSvrRouteScript>(L, Rig, "route with lifetime", R.get());

    auto B = Named<TRemoteServiceBinding>(QStringLiteral("Binding"));
    B->ServiceName = QStringLiteral("//Remote/Svc");
    B->RemoteUser = QStringLiteral("RemoteUser");
    Log<TSQLSvrRemoteServiceBindingScript>(L, Rig, "remote service binding", B.get());

    auto P = Named<TSQLBrokerPriority>(QStringLiteral("Prio"));
    // 5 is SQL Server's default priority level. The next case raises it to 8 and also names a
    // contract, which this one leaves empty.
    P->Priority = 5;
    P->LocalService = QStringLiteral("OrderService");
    P->RemoteService = QStringLiteral("//Remote/O'Svc");
    Log<TSQLSvrBrokerPriorityScript>(L, Rig, "broker priority default", P.get());
    P->Priority = 8;
    P->ServiceContract = QStringLiteral("OrderContract");
    Log<TSQLSvrBrokerPriorityScript>(L, Rig, "broker priority 8", P.get());
    // Priorities are not in sys.objects: the drop is guarded where they are.
    auto PD = Rig.Writer<TSQLSvrBrokerPriorityScript>(gsmScripter, P.get());
    // DescribeDrop is given the object to drop, and the whole text is checked in place, including
    // the existence test around the statement.
    ASSERT_TRUE(PD->DescribeDrop(P.get()));
    EXPECT_EQ(PD->ScriptAsText(), QStringLiteral("IF EXISTS ( SELECT 1 FROM sys.conversation_priorities WHERE name = "
                                                 "N'Prio' )\r\nDROP BROKER PRIORITY [Prio]\r\nGO\r\n"));

    auto E = Named<TEventNotification>(QStringLiteral("Notify"));
    E->QueueOwner = QStringLiteral("sales");
    E->QueueName = QStringLiteral("OrderQueue");
    E->EventType = QStringLiteral("QUEUE_ACTIVATION");
    E->ServiceName = QStringLiteral("OrderService");
    E->CurrentDatabase = true;
    Log<TSQLSvrEventNotificationScript>(L, Rig, "event notification on queue", E.get());
    auto Drop = Annotated<TSQLSvrEventNotificationScript>(Rig, E.get());
    // With no object to drop the call returns false. Its text is logged anyway, so the golden file
    // fixes that output too.
    EXPECT_FALSE(Drop->DescribeDrop(nullptr));
    L.Add("event notification drop", Drop->ScriptAsText());
    EXPECT_GOLDEN("sqlserver", "broker/routes_priorities_notifications.sql", L.Text);
}
