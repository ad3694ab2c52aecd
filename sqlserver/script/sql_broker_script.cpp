#include "sqlserver/script/sql_broker_script.h"

#include "core/base/sql_literals.h"
#include "core/model/base_list.h"
#include "core/options/options.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "sqlserver/script/sql_writer_support.h"

using namespace SqlWriterSupport;

namespace {

QString Lit(const QString& Value) {
    return EscapeQuotes(Value, false);
}

// The head every broker create shares: hint, print, guard, CREATE line and the owner.
void WriteHead(TSQLSvrScript& W, TBaseObject* Obj, const QString& Hint, const QString& Print, const QString& Guard,
               const QString& Create, bool WithAuthorization) {
    if (W.ShowHints) W.AddStr(Hint);
    W.DoShowPrint(Print, false);
    if (!Guard.isEmpty()) W.AddStr(Guard);
    W.AddStr(Create);
    if (WithAuthorization && WantsAuthorization(W.Options(), Obj))
        W.AddStr(QStringLiteral("AUTHORIZATION %1").arg(W.QuoteName(W.MapValue(Obj->Principal, true))));
}

// The ownership change of the kinds that have an owner of their own.
QString AlterAuthorization(TSQLSvrScript& W, TBaseObject* Obj, const QString& Print, const char* Kind) {
    W.ClearAllScript();
    if (!WantsAuthorization(W.Options(), Obj)) return QString();
    W.DoShowPrint(Print, true);
    const QString Text =
        QStringLiteral("ALTER AUTHORIZATION ON %1::%2 TO %3")
            .arg(QLatin1String(Kind), W.QuoteName(Obj->ReadName()), W.QuoteName(W.MapValue(Obj->Principal, true)));
    W.AddStr(Text, teGO);
    return Text;
}

// A guard on a catalog view that has no form of its own, in the base's guard conditions.
QString CatalogGuard(TSQLSvrScript& W, const char* View, const QString& Name, bool IsCreate) {
    if (W.DescribeIfExists(Name, IsCreate, 3, QString()).isEmpty()) return QString();
    return QStringLiteral("%1 ( SELECT 1 FROM sys.%2 WHERE name = N'%3' )")
        .arg(IsCreate ? QStringLiteral("IF NOT EXISTS ") : QStringLiteral("IF EXISTS"), QLatin1String(View), Lit(Name));
}

// A procedure name as the script writes it: bracketed parts, unless it already is.
QString ProcedureName(const QString& Stored) {
    if (Stored.contains(u'[')) return Stored;
    QStringList Parts = Stored.split(u'.');
    for (QString& P : Parts)
        P = TSQLSvrScript::BracketName(P);
    return Parts.join(u'.');
}

// Schemas whose queues take POISON_MESSAGE_HANDLING.
bool PoisonLevel(const TSchema* Schema) {
    if (!Schema) return false;
    const int Level = Schema->SchemaLevel();
    return Level == 2008 || (Level >= 2012 && Level <= 2019 && Level != 2013);
}

void AddExtended(TSQLSvrScript& W, TBaseObject* Obj) {
    if (auto* D = dynamic_cast<TSQLDefinition*>(Obj); D && W.ShowExtended && W.Want_ExtProperties())
        W.DescribeExtendedProperties(D->ReadProperties());
}

} // namespace

// ---- message types and contracts

bool TSQLSvrMessageTypeScript::Describe() {
    ClearAllScript();
    auto* M = dynamic_cast<TMessageType*>(ReadScriptObject());
    if (!M) return false;
    WriteHead(*this, M, QStringLiteral("-- Message Type"), QStringLiteral("%1 Message Type").arg(PrintObjectName(M)),
              DescribeIfExists(M->ReadName(), true, 17, QString()),
              QStringLiteral("CREATE MESSAGE TYPE %1").arg(QuoteName(M->ReadName())), true);
    if (M->Validation == vtNone) {
        AddStr(QStringLiteral("VALIDATION = NONE"));
    } else if (M->Validation == vtXML && !M->CollectionName.isEmpty()) {
        AddStr(QStringLiteral("VALIDATION = VALID_XML"));
        AddStr(QStringLiteral("WITH SCHEMA COLLECTION %1%2")
                   .arg(MapOwner(M->CollectionOwner, true, false, false), QuoteName(M->CollectionName)));
    } else if (M->Validation == vtXML) {
        AddStr(QStringLiteral("VALIDATION = WELL_FORMED_XML"));
    } else {
        AddStr(QStringLiteral("VALIDATION = EMPTY"));
    }
    AddGo(nullptr);
    if (ShowProperties) DescribePermissions();
    AddExtended(*this, M);
    return true;
}

QString TSQLSvrMessageTypeScript::Describe_AlterAuth() {
    auto* M = dynamic_cast<TMessageType*>(ReadScriptObject());
    return AlterAuthorization(*this, M, QStringLiteral("Alter %1 Message Type Authorization").arg(PrintObjectName(M)),
                              "Message Type");
}

bool TSQLSvrContractScript::Describe() {
    ClearAllScript();
    auto* C = dynamic_cast<TContract*>(ReadScriptObject());
    if (!C) return false;
    WriteHead(*this, C, QStringLiteral("-- Contract"), QStringLiteral("%1 Contract").arg(PrintObjectName(C)),
              DescribeIfExists(C->ReadName(), true, 26, QString()),
              QStringLiteral("CREATE CONTRACT %1").arg(QuoteName(C->ReadName())), true);
    AddStr(QStringLiteral("("));
    const int Count = C->ReadMessages() ? C->ReadMessages()->Count() : 0;
    for (int i = 0; i < Count; ++i) {
        auto* M = dynamic_cast<TContractMessage*>(C->ReadMessages()->Items(i));
        if (!M) continue;
        const char* By = M->SentBy == sbInitiator ? " INITIATOR" : M->SentBy == sbTarget ? " TARGET" : " ANY";
        AddStr(ISpaces() + QuoteName(M->ReadName()) + QStringLiteral(" SENT BY") + QLatin1String(By) +
               (i + 1 < Count ? QStringLiteral(",") : QString()));
    }
    AddStr(QStringLiteral(")"));
    AddGo(nullptr);
    if (ShowProperties) DescribePermissions();
    AddExtended(*this, C);
    return true;
}

bool TSQLSvrContractScript::GetDependentItems(QStringList& ADependList, bool IgnoreFK) {
    if (!TSQLSvrScript::GetDependentItems(ADependList, IgnoreFK)) return false;
    if (auto* C = dynamic_cast<TContract*>(ReadScriptObject()); C && C->ReadMessages())
        for (int i = 0; i < C->ReadMessages()->Count(); ++i)
            if (auto* M = dynamic_cast<TContractMessage*>(C->ReadMessages()->Items(i))) ADependList << M->ReadName();
    return true;
}

QString TSQLSvrContractScript::Describe_AlterAuth() {
    auto* C = dynamic_cast<TContract*>(ReadScriptObject());
    return AlterAuthorization(*this, C, QStringLiteral("Alter %1 Contract Authorization").arg(PrintObjectName(C)),
                              "Contract");
}

bool TSQLSvrContractMessageScript::Describe() {
    ClearAllScript();
    return dynamic_cast<TContractMessage*>(ReadScriptObject()) != nullptr;
}

// ---- queues and services

bool TSQLSvrQueueScript::Describe() {
    ClearAllScript();
    auto* Q = dynamic_cast<TQueue*>(ReadScriptObject());
    if (!Q) return false;
    // The guard tests the name within its schema, not the owner-qualified name as an object name.
    WriteHead(*this, Q, QStringLiteral("-- Queue"), QStringLiteral("%1 Queue").arg(PrintObjectName(Q)),
              DescribeIfExists(Q->ReadName(), true, 2, MapValue(Q->ReadOwner(), true)),
              QStringLiteral("CREATE QUEUE %1").arg(ScriptObjectName(Q)), false);
    const auto* Q8 = dynamic_cast<TSQL2008Queue*>(Q);
    const bool Poison = Q8 && PoisonLevel(ReadSchema());
    const QString Sep = Poison ? QStringLiteral(",") : QString();
    const QString In = ISpaces();
    const bool Activation = !Q->ActivationProcedure.isEmpty();
    AddStr(QStringLiteral("WITH"));
    AddStr(In + (Q->ReceiveEnabled ? QStringLiteral("STATUS = ON,") : QStringLiteral("STATUS = OFF,")));
    AddStr(In + (Q->RetentionEnabled ? QStringLiteral("RETENTION = ON") : QStringLiteral("RETENTION = OFF")) +
           (Activation || Poison ? QStringLiteral(",") : QString()));
    if (Activation) {
        AddStr(In + QStringLiteral("ACTIVATION ("));
        AddStr(In + In + (Q->ActivationEnabled ? QStringLiteral("STATUS = ON,") : QStringLiteral("STATUS = OFF,")));
        AddStr(In + In + QStringLiteral("PROCEDURE_NAME = %1,").arg(ProcedureName(Q->ActivationProcedure)));
        AddStr(In + In + QStringLiteral("MAX_QUEUE_READERS = %1,").arg(Q->MaxReaders));
        const QString As = Q->ExecuteAs == QLatin1String("SELF") || Q->ExecuteAs == QLatin1String("CALLER")
                               ? Q->ExecuteAs
                               : QStringLiteral("'%1'").arg(Lit(Q->ExecuteAs));
        AddStr(In + In + QStringLiteral("EXECUTE AS %1)").arg(As) + Sep);
    }
    if (Poison)
        AddStr(In + (Q8->PoisonMsgHandling ? QStringLiteral("POISON_MESSAGE_HANDLING (STATUS = ON)")
                                           : QStringLiteral("POISON_MESSAGE_HANDLING (STATUS = OFF)")));
    if (GenScriptAs != 2006 && GenScriptAs != 2013 && !Q->GetFileGroup().isEmpty())
        AddStr(QStringLiteral("ON %1").arg(QuoteName(Q->GetFileGroup())));
    AddGo(nullptr);
    AddExtended(*this, Q);
    return true;
}

QStringList TSQLSvrServiceScript::ContractList() const {
    QStringList Result;
    if (const auto* S = dynamic_cast<const TService*>(ReadScriptObject()))
        for (const QString& Line : SplitLines(S->ReadContracts()))
            if (!Line.trimmed().isEmpty()) Result << Line;
    return Result;
}

bool TSQLSvrServiceScript::Describe() {
    ClearAllScript();
    auto* S = dynamic_cast<TService*>(ReadScriptObject());
    if (!S) return false;
    WriteHead(*this, S, QStringLiteral("-- Service"), QStringLiteral("%1 Service").arg(S->DisplayName()),
              DescribeIfExists(S->ReadName(), true, 25, QString()),
              QStringLiteral("CREATE SERVICE %1").arg(QuoteName(S->ReadName())), true);
    AddStr(QStringLiteral("ON QUEUE %1%2").arg(MapOwner(S->QueueOwner, true, false, false), QuoteName(S->QueueName)));
    const QStringList Contracts = ContractList();
    if (!Contracts.isEmpty()) {
        AddStr(QStringLiteral("("));
        for (int i = 0; i < Contracts.size(); ++i)
            AddStr(ISpaces() + QuoteName(Contracts.at(i)) +
                   (i + 1 < Contracts.size() ? QStringLiteral(",") : QString()));
        AddStr(QStringLiteral(")"));
    }
    AddGo(nullptr);
    AddExtended(*this, S);
    return true;
}

bool TSQLSvrServiceScript::GetDependentItems(QStringList& ADependList, bool IgnoreFK) {
    if (!TSQLSvrScript::GetDependentItems(ADependList, IgnoreFK)) return false;
    auto* S = dynamic_cast<TService*>(ReadScriptObject());
    if (!S) return true;
    if (!S->QueueName.isEmpty()) ADependList << MapOwner(S->QueueOwner, true, true, false) + S->QueueName;
    ADependList << ContractList();
    return true;
}

QString TSQLSvrServiceScript::Describe_AlterAuth() {
    auto* S = dynamic_cast<TService*>(ReadScriptObject());
    return AlterAuthorization(
        *this, S, QStringLiteral("Alter %1 Service Authorization").arg(S ? S->DisplayName() : QString()), "Service");
}

// ---- routes, bindings and priorities

bool TSQLSvrRouteScript::Describe() {
    ClearAllScript();
    auto* R = dynamic_cast<TRoute*>(ReadScriptObject());
    if (!R) return false;
    const bool Timed = R->Lifetime > 0;
    // Inside exec('...') a value's quotes are doubled once for its literal and once more for the exec string.
    auto Value = [Timed](const QString& V) {
        return Timed ? QStringLiteral("''%1''").arg(Lit(Lit(V))) : QStringLiteral("'%1'").arg(Lit(V));
    };
    if (Timed) {
        const QDateTime Expiry = DateTimeOfDays(R->Lifetime);
        const QString At = Expiry.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
        if (ShowHints) AddStr(QStringLiteral("-- Route"));
        DoShowPrint(QStringLiteral("%1 Route").arg(R->DisplayName()), false);
        // exec() joins only texts: the seconds are kept as one.
        AddStr(QStringLiteral("declare @Lifetime varchar(12)"));
        AddStr(QStringLiteral("Set @Lifetime = Case When DATEDIFF(s, getutcdate(), CAST('%1' AS DATETIME)) < 0 Then 1 "
                              "Else DATEDIFF(s, getutcdate(), CAST('%1' AS DATETIME)) End")
                   .arg(At));
        if (const QString G = DescribeIfExists(R->ReadName(), true, 15, QString()); !G.isEmpty()) AddStr(G);
        AddStr(QStringLiteral("exec('CREATE ROUTE %1").arg(Lit(QuoteName(R->ReadName()))));
        if (WantsAuthorization(Options(), R))
            AddStr(QStringLiteral("AUTHORIZATION %1").arg(Lit(QuoteName(MapValue(R->Principal, true)))));
    } else {
        WriteHead(*this, R, QStringLiteral("-- Route"), QStringLiteral("%1 Route").arg(R->DisplayName()),
                  DescribeIfExists(R->ReadName(), true, 15, QString()),
                  QStringLiteral("CREATE ROUTE %1").arg(QuoteName(R->ReadName())), true);
    }
    QStringList Lines{QStringLiteral("WITH ADDRESS = N") + Value(R->Address)};
    if (!R->ServiceName.isEmpty()) Lines << QStringLiteral("SERVICE_NAME = N") + Value(R->ServiceName);
    if (!R->BrokerInstance.isEmpty()) Lines << QStringLiteral("BROKER_INSTANCE = N") + Value(R->BrokerInstance);
    if (!R->MirrorAddress.isEmpty()) Lines << QStringLiteral("MIRROR_ADDRESS = N") + Value(R->MirrorAddress);
    if (Timed) Lines << QStringLiteral("LIFETIME = ' + @Lifetime)");
    for (int i = 0; i < Lines.size(); ++i)
        AddStr(Lines.at(i) + (i + 1 < Lines.size() ? QStringLiteral(",") : QString()));
    AddGo(nullptr);
    AddExtended(*this, R);
    return true;
}

bool TSQLSvrRouteScript::GetDependentItems(QStringList& ADependList, bool IgnoreFK) {
    if (!TSQLSvrScript::GetDependentItems(ADependList, IgnoreFK)) return false;
    if (auto* R = dynamic_cast<TRoute*>(ReadScriptObject()); R && !R->ServiceName.isEmpty())
        ADependList << R->ServiceName;
    return true;
}

QString TSQLSvrRouteScript::Describe_AlterAuth() {
    auto* R = dynamic_cast<TRoute*>(ReadScriptObject());
    return AlterAuthorization(
        *this, R, QStringLiteral("Alter %1 Route Authorization").arg(R ? R->DisplayName() : QString()), "Route");
}

bool TSQLSvrRemoteServiceBindingScript::Describe() {
    ClearAllScript();
    auto* B = dynamic_cast<TRemoteServiceBinding*>(ReadScriptObject());
    if (!B) return false;
    WriteHead(*this, B, QStringLiteral("-- Remote Service Binding"),
              QStringLiteral("%1 Remote Service Binding").arg(B->DisplayName()),
              DescribeIfExists(B->ReadName(), true, 12, QString()),
              QStringLiteral("CREATE REMOTE SERVICE BINDING %1").arg(QuoteName(B->ReadName())), true);
    AddStr(QStringLiteral("TO SERVICE '%1'").arg(Lit(B->ServiceName)));
    AddStr(QStringLiteral("WITH USER = %1,").arg(QuoteName(B->RemoteUser)));
    AddStr(B->Anonymous ? QStringLiteral("ANONYMOUS = ON") : QStringLiteral("ANONYMOUS = OFF"));
    AddGo(nullptr);
    AddExtended(*this, B);
    return true;
}

QString TSQLSvrRemoteServiceBindingScript::Describe_AlterAuth() {
    auto* B = dynamic_cast<TRemoteServiceBinding*>(ReadScriptObject());
    return AlterAuthorization(
        *this, B, QStringLiteral("Alter %1 Remote Service Binding Authorization").arg(B ? B->DisplayName() : QString()),
        "Remote Service Binding");
}

bool TSQLSvrBrokerPriorityScript::Describe() {
    ClearAllScript();
    auto* P = dynamic_cast<TSQLBrokerPriority*>(ReadScriptObject());
    if (!P) return false;
    const QString In = ISpaces();
    WriteHead(*this, P, QStringLiteral("-- Broker Priority"),
              QStringLiteral("%1 Broker Priority").arg(P->DisplayName()),
              CatalogGuard(*this, "conversation_priorities", P->ReadName(), true),
              QStringLiteral("CREATE BROKER PRIORITY %1").arg(QuoteName(P->ReadName())), false);
    AddStr(QStringLiteral("FOR CONVERSATION"));
    AddStr(P->ServiceContract.isEmpty()
               ? QStringLiteral("SET (CONTRACT_NAME = ANY,")
               : QStringLiteral("SET (CONTRACT_NAME = %1,").arg(QuoteName(P->ServiceContract)));
    AddStr(In + (P->LocalService.isEmpty()
                     ? QStringLiteral("LOCAL_SERVICE_NAME = ANY,")
                     : QStringLiteral("LOCAL_SERVICE_NAME = %1,").arg(QuoteName(P->LocalService))));
    AddStr(In + (P->RemoteService.isEmpty()
                     ? QStringLiteral("REMOTE_SERVICE_NAME = ANY,")
                     : QStringLiteral("REMOTE_SERVICE_NAME = N'%1',").arg(Lit(P->RemoteService))));
    AddStr(In + (P->Priority == 5 ? QStringLiteral("PRIORITY_LEVEL = DEFAULT)")
                                  : QStringLiteral("PRIORITY_LEVEL = %1)").arg(P->Priority)));
    AddGo(nullptr);
    AddExtended(*this, P);
    return true;
}

// ---- event notifications

bool TSQLSvrEventNotificationScript::Describe() {
    ClearAllScript();
    auto* E = dynamic_cast<TEventNotification*>(ReadScriptObject());
    if (!E) return false;
    WriteHead(*this, E, QStringLiteral("-- Event Notification"),
              QStringLiteral("%1 Event Notification").arg(E->DisplayName()),
              CatalogGuard(*this, "event_notifications", E->ReadName(), true),
              QStringLiteral("CREATE EVENT NOTIFICATION %1").arg(QuoteName(E->ReadName())), false);
    AddStr(E->DatabaseScope ? QStringLiteral("ON DATABASE")
                            : QStringLiteral("ON QUEUE %1%2")
                                  .arg(MapOwner(E->QueueOwner, true, false, false), QuoteName(E->QueueName)));
    if (E->FanIn) AddStr(QStringLiteral("WITH FAN_IN"));
    AddStr(QStringLiteral("FOR %1").arg(E->EventType));
    AddStr(E->CurrentDatabase
               ? QStringLiteral("TO SERVICE N'%1', 'current database'").arg(Lit(E->ServiceName))
               : QStringLiteral("TO SERVICE N'%1', '%2'").arg(Lit(E->ServiceName), Lit(E->BrokerInstance)));
    AddGo(nullptr);
    if (ShowProperties) DescribePermissions();
    AddExtended(*this, E);
    return true;
}

bool TSQLSvrEventNotificationScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
    Q_UNUSED(SchemaTargetObject);
    auto* E = dynamic_cast<TEventNotification*>(ReadScriptObject());
    if (!E) return false;
    if (ShowHints) AddStr(QStringLiteral("-- Event Notification"));
    DoShowPrint(QStringLiteral("Dropping %1 Event Notification").arg(E->DisplayName()), true);
    if (const QString G = CatalogGuard(*this, "event_notifications", E->ReadName(), false); !G.isEmpty()) AddStr(G);
    AddStr(QStringLiteral("DROP EVENT NOTIFICATION %1").arg(QuoteName(E->ReadName())));
    AddStr(E->DatabaseScope ? QStringLiteral("ON DATABASE")
                            : QStringLiteral("ON QUEUE %1.%2").arg(BracketName(E->QueueOwner), QuoteName(E->QueueName)),
           teGO);
    return false;
}

bool TSQLSvrEventNotificationScript::GetDependentItems(QStringList& ADependList, bool IgnoreFK) {
    if (!TSQLSvrScript::GetDependentItems(ADependList, IgnoreFK)) return false;
    auto* E = dynamic_cast<TEventNotification*>(ReadScriptObject());
    if (!E) return true;
    if (!E->QueueName.isEmpty()) ADependList << MapOwner(E->QueueOwner, true, true, false) + E->QueueName;
    if (!E->ServiceName.isEmpty()) ADependList << E->ServiceName;
    return true;
}
