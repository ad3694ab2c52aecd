// Extended properties, each hung on the loaded object it describes; sub-object properties stay on their parent.

#include "core/base/errors.h"
#include "sqlserver/load/sql2005/sql2005_security_lists.h"
#include "sqlserver/load/sql2005_levels.h"
#include "sqlserver/load/sql2005_load.h"

#include "connect/load_support.h"
#include "core/model/base_table.h"
#include "core/model/catalog.h"
#include "core/model/permission.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "platform/dac/db_error.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_table.h"

#include <memory>
#include <stdexcept>

namespace {

bool IgnoresDiagramProperties(const TOptions* Options) {
    const auto* C = Options ? dynamic_cast<const TSQLSvrCompareOptions*>(Options->ReadCompareOptions()) : nullptr;
    return C && C->IgnoreDiagramProperties();
}

bool IsFunctionType(const QString& T) {
    return T == u"TF" || T == u"FN" || T == u"IF" || T == u"FS" || T == u"FT";
}

template <class T> T* FirstWithID(TBaseList* List, int ID) {
    if (!List) return nullptr;
    for (int I = 0; I < List->Count(); ++I)
        if (auto* Item = dynamic_cast<T*>(List->Items(I)); Item && Item->ID == ID) return Item;
    return nullptr;
}

TBaseObject* TriggerNamed(TBaseList* Triggers, const QString& Name) {
    for (int I = 0; I < Triggers->Count(); ++I)
        if (auto* T = dynamic_cast<TBaseObject*>(Triggers->Items(I)); T && T->ReadName() == Name) return T;
    return nullptr;
}

TBaseList* PropertiesOf(TPersistent* Item) {
    if (auto* D = dynamic_cast<TGeneralDefinition*>(Item)) return D->Properties();
    if (auto* B = dynamic_cast<TSQLBaseObject*>(Item)) return B->ReadProperties();
    if (auto* Q = dynamic_cast<TBaseSequence*>(Item)) return Q->Properties();
    return nullptr;
}

} // namespace

bool TSQL2005Load::AttachProperty(TBaseList* List, int ID, std::unique_ptr<TExtendedProperty>& Property,
                                  const QString& OwnerName, const QString& TypeDesc, const QString& OwnerType) {
    if (!List) return false;
    for (int I = 0; I < List->Count(); ++I) {
        if (!TypeDesc.isEmpty()) Property->TypeDesc = TypeDesc;
        if (!OwnerType.isEmpty()) Property->OwnerType = OwnerType;
        TPersistent* Item = List->Items(I);
        TBaseList* Into = PropertiesOf(Item);
        if (!Into) throw std::runtime_error("Dont understand this type of object in Ext Properties");
        auto* Object = static_cast<TBaseObject*>(dynamic_cast<TBaseObject*>(Item));
        if (!Object || Object->ID != ID) continue;
        Property->ParentOwner = Object->ReadOwner();
        Property->OwnerName = OwnerName.isEmpty() ? Object->ReadName() : OwnerName;
        Into->Add(Property.release());
        return true;
    }
    return false;
}

bool TSQL2005Load::FetchProperties() {
    TSQLSvrBaseSchema* S = SQLSchemaOf(*this);
    if (!S) return false;
    TSQLFamilyQuery F;
    F.Code = 3156;
    F.AlertName = QStringLiteral("Properties");
    F.ProgressText = QStringLiteral("Loading Properties");
    F.CountSQL = QStringLiteral("select Count(*) From sys.extended_properties WITH (NOLOCK)");
    // A failure leaves the properties read so far and the load goes on.
    F.FailResult = true;
    F.FailState = esWarning;
    F.Lines = {QStringLiteral("Select ep.name, ep.value, ep.class,"),
               QStringLiteral("Case When IsNull(po.object_id, 0) = 0 Then ep.major_id Else po.object_id End as "
                              "object_id,"),
               QStringLiteral("Case When po.type is null Then IsNull(o.type, '') Else po.type End as type, o.name,"),
               QStringLiteral("po.name as parent_name, ddl.name as trigger_name, en.name as event_name, c.name as "
                              "column_name,"),
               QStringLiteral("p.name as parameter_name, i.name as index_name, o.type as otype,"),
               QStringLiteral("sql_variant_property(ep.value, 'BaseType') as valdatatype"),
               QStringLiteral("From sys.extended_properties ep WITH (NOLOCK)"),
               QStringLiteral("Left Join sys.all_objects o WITH (NOLOCK)"),
               QStringLiteral("On ep.class in (1, 2, 7) And ep.major_id = o.object_id"),
               QStringLiteral("Left Join sys.all_objects po WITH (NOLOCK)"),
               QStringLiteral("On o.parent_object_id = po.object_id"),
               QStringLiteral("Left Join sys.triggers As ddl WITH (NOLOCK)"),
               QStringLiteral("On ep.major_id = ddl.object_id"),
               QStringLiteral("Left Join sys.event_notifications As en WITH (NOLOCK)"),
               QStringLiteral("On ep.major_id = en.object_id"),
               QStringLiteral("Left Join sys.all_columns As c WITH (NOLOCK)"),
               QStringLiteral("On ep.class = 1 And ep.major_id = c.object_id And ep.minor_id = c.column_id"),
               QStringLiteral("Left Join sys.parameters As p WITH (NOLOCK)"),
               QStringLiteral("On ep.class = 2 And ep.major_id = p.object_id And ep.minor_id = p.parameter_id"),
               QStringLiteral("Left Join sys.indexes As i WITH (NOLOCK)"),
               QStringLiteral("On ep.class = 7 And ep.major_id = i.object_id And ep.minor_id = i.index_id"),
               QStringLiteral("Where ep.name <> N'microsoft_database_tools_support'")};
    if (IgnoresDiagramProperties(LoadOptions))
        F.Lines << QStringLiteral("And ep.name <> N'MS_DiagramPaneCount'")
                << QStringLiteral("And not ep.name like N'MS_DiagramPane%'");
    F.OrderBy = QStringLiteral("Order By ep.class, type, object_id");
    QString LastType;
    TSQLDatabaseProperties* Database = nullptr;
    return RunFamily(F, [&] {
        auto P = std::make_unique<TExtendedProperty>();
        try {
            ReadPropertyRow(S, P, LastType, Database);
        } catch (const std::exception& E) {
            // One unreadable row must not make the rest look absent.
            AddAlert(QStringLiteral("Extended property %1 not loaded: %2")
                         .arg(P ? P->PropName : QString(), ExceptionText(E)),
                     esWarning, QStringLiteral("Properties"));
        }
    });
}

void TSQL2005Load::ReadPropertyRow(TSQLSvrBaseSchema* S, std::unique_ptr<TExtendedProperty>& P, QString& LastType,
                                   TSQLDatabaseProperties*& Database) {
    TDbQuery* Query = Q();
    const auto IsNull = [Query](int N) { return Query->Field(N).IsNull(); };
    P->PropName = TextOr(0, QString(), esBad, QStringLiteral("PropName is Null in "));
    if (!IsNull(1)) {
        try {
            P->PropValue = Query->Field(1).AsVariant();
        } catch (const EDbError& Skipped) {
            // A value the driver cannot read leaves the property without one.
            LogSkipped("reading a property value", Skipped);
        }
    }
    const int ID = ColInt(3);
    const int Class = ColInt(2);
    try {
        P->PropValueDT = IsNull(13) ? QString() : ColText(13);
    } catch (const EDbError& Skipped) {
        // A type the driver cannot read leaves the property without one.
        LogSkipped("reading a property type", Skipped);
    }
    const QString ObjName = IsNull(5) ? QString() : ColText(5);
    const auto ObjectType = [&] {
        if (IsNull(4)) {
            NullCheck(QVariant(), QVariant(), esBad, QStringLiteral("pType is Null in "));
            return LastType;
        }
        LastType = ColText(4).trimmed();
        return LastType;
    };
    const auto ParentOrName = [&] {
        if (!IsNull(6)) return ColText(6);
        if (IsNull(5)) NullCheck(QVariant(), QVariant(), esBad, QStringLiteral("Parent is Null in "));
        return ObjName;
    };
    switch (Class) {
    case 0:
        if (!Database) {
            Database = new TSQLDatabaseProperties;
            S->ReadPropertyList()->Add(Database);
            S->ReadPropertyList()->IsVisible = true;
        }
        Database->Properties()->Add(P.release());
        return;
    case 1: {
        const QString Type = ObjectType();
        if (Type.isEmpty() || Type == u"TR") {
            if (!IsNull(7)) {
                AttachProperty(S->DDLTriggers(), ID, P, ColText(7), QStringLiteral("DDL Trigger"),
                               QStringLiteral("Trigger"));
            } else if (!IsNull(8)) {
                const QString Event = ColText(8);
                P->ParentType = QStringLiteral("Queue");
                P->OwnerName = Event;
                P->OwnerType = P->TypeDesc = QStringLiteral("Event Notification");
                if (TBaseList* Events = SvrList(S, &TSQLSvrSchema::ReadEventNotifications))
                    for (int I = 0; I < Events->Count(); ++I) {
                        auto* E = dynamic_cast<TEventNotification*>(Events->Items(I));
                        if (!E || E->ReadName() != Event) continue;
                        P->Parent = E->QueueName;
                        P->ParentOwner = E->QueueOwner;
                        E->Properties()->Add(P.release());
                        break;
                    }
            }
        } else if (Type == u"AF") {
            AttachProperty(S->Functions(), ID, P, ObjName, QStringLiteral("Aggregate Function"),
                           QStringLiteral("Aggregate"));
        } else if (IsFunctionType(Type)) {
            if (!IsNull(9) || !IsNull(6)) {
                if (!IsNull(9)) {
                    P->OwnerName = ColText(9);
                    P->OwnerType = P->TypeDesc = QStringLiteral("Column");
                } else {
                    P->OwnerName = ObjName;
                    P->OwnerType = P->TypeDesc = QStringLiteral("Constraint");
                }
                P->Parent = ParentOrName();
                P->ParentType = QStringLiteral("Function");
                AttachProperty(S->Functions(), ID, P, P->OwnerName, QString(), QString());
            } else {
                AttachProperty(S->Functions(), ID, P, ObjName, QStringLiteral("Function"), QStringLiteral("Function"));
            }
        } else if (Type == u"D") {
            AttachProperty(S->ReadDefaults(), ID, P, ObjName, QStringLiteral("Default"), QStringLiteral("Default"));
        } else if (Type == u"P" || Type == u"PC") {
            AttachProperty(S->Procedures(), ID, P, ObjName, QStringLiteral("Procedure"), QStringLiteral("Procedure"));
        } else if (Type == u"R") {
            AttachProperty(S->ReadRules(), ID, P, ObjName, QStringLiteral("Rule"), QStringLiteral("Rule"));
        } else if (Type == u"SN") {
            AttachProperty(S->Synonyms(), ID, P, ObjName, QStringLiteral("Synonym"), QStringLiteral("Synonym"));
        } else if (Type == u"SO") {
            AttachProperty(S->Sequences(), ID, P, ObjName, QStringLiteral("Sequence"), QStringLiteral("Sequence"));
        } else if (Type == u"SQ") {
            AttachProperty(SvrList(S, &TSQLSvrSchema::ReadQueues), ID, P, ObjName, QStringLiteral("Queue"),
                           QStringLiteral("Queue"));
        } else if (Type == u"U" || Type == u"S" || Type == u"V") {
            const bool IsTable = Type != u"V";
            TBaseObject* Holder = IsTable ? static_cast<TBaseObject*>(FirstWithID<TBaseTable>(S->Tables(), ID))
                                          : static_cast<TBaseObject*>(FirstWithID<TBaseView>(S->Views(), ID));
            if (!Holder) return;
            const QString Kind = IsTable ? QStringLiteral("Table") : QStringLiteral("View");
            TBaseList* Triggers =
                IsTable ? static_cast<TBaseTable*>(Holder)->Triggers() : static_cast<TBaseView*>(Holder)->Triggers();
            TBaseList* Own = IsTable ? static_cast<TBaseTable*>(Holder)->Properties()
                                     : static_cast<TBaseView*>(Holder)->Properties();
            if (!IsNull(7)) {
                P->Parent = Holder->ReadName();
                P->ParentType = Kind;
                P->ParentOwner = Holder->ReadOwner();
                P->OwnerName = ColText(7);
                P->OwnerType = P->TypeDesc = QStringLiteral("Trigger");
                if (TBaseObject* Trigger = Triggers ? TriggerNamed(Triggers, P->OwnerName) : nullptr)
                    if (TBaseList* Into = PropertiesOf(Trigger)) Into->Add(P.release());
                return;
            }
            const QString OType = IsNull(12) ? QString() : ColText(12).trimmed();
            if (!IsNull(9)) {
                P->OwnerName = ColText(9);
                P->OwnerType = P->TypeDesc = QStringLiteral("Column");
            } else if (!IsNull(6)) {
                P->OwnerName = ObjName;
                if (IsTable) {
                    P->OwnerType = P->TypeDesc = QStringLiteral("Constraint");
                    P->ForeignKey = OType == u"F";
                } else {
                    P->OwnerType = P->TypeDesc = QStringLiteral("Index");
                }
            }
            P->ParentOwner = Holder->ReadOwner();
            if (!P->OwnerType.isEmpty()) {
                P->Parent = ParentOrName();
                P->ParentType = Kind;
            } else {
                P->OwnerName = ObjName;
                P->OwnerType = P->TypeDesc = Kind;
            }
            if (IsTable) {
                const bool Constraint = P->OwnerType == u"Constraint";
                if (!WantForeignKeys() && P->ForeignKey) return;
                if (!WantCheckConstraints() && Constraint && OType == u"C") return;
                if (!WantIndexesAndConstraints() && Constraint && OType != u"C") return;
            }
            Own->Add(P.release());
        }
        return;
    }
    case 2: {
        const QString Type = ObjectType();
        const bool Function = Type == u"AF" || IsFunctionType(Type);
        if (!Function && Type != u"P" && Type != u"PC") return;
        if (IsNull(5)) NullCheck(QVariant(), QVariant(), esBad, QStringLiteral("Parent is Null in "));
        P->Parent = ObjName;
        P->ParentType = Function ? QStringLiteral("Function") : QStringLiteral("Procedure");
        AttachProperty(Function ? S->Functions() : S->Procedures(), ID, P, IsNull(10) ? QString() : ColText(10),
                       QStringLiteral("Parameter"), QStringLiteral("Parameter"));
        return;
    }
    case 7: {
        const QString Type = IsNull(4) ? QString() : ColText(4).trimmed();
        const bool IsTable = Type == u"U" || Type == u"S";
        TBaseObject* Holder = IsTable ? static_cast<TBaseObject*>(FirstWithID<TBaseTable>(S->Tables(), ID))
                                      : static_cast<TBaseObject*>(FirstWithID<TBaseView>(S->Views(), ID));
        if (!Holder || IsNull(11)) return;
        P->Parent = Holder->ReadName();
        P->ParentType = IsTable ? QStringLiteral("Table") : QStringLiteral("View");
        P->ParentOwner = Holder->ReadOwner();
        P->OwnerName = ColText(11);
        P->OwnerType = P->TypeDesc = QStringLiteral("Index");
        (IsTable ? static_cast<TBaseTable*>(Holder)->Properties() : static_cast<TBaseView*>(Holder)->Properties())
            ->Add(P.release());
        return;
    }
    default:
        break;
    }
    struct TTarget {
        int Class;
        TBaseList* List;
        const char* OwnerType;
        const char* TypeDesc;
    };
    const TTarget Targets[] = {
        {3, SvrList(S, &TSQLSvrSchema::ReadSchemas), "Schema", "Schema"},
        {5, SvrList(S, &TSQLSvrSchema::ReadAssemblies), "Assembly", "Assembly"},
        {6, S->UDTs(), "Type", "Type"},
        {10, SvrList(S, &TSQLSvrSchema::ReadXMLSchemaCollections), "XML Schema Collection", "XML Schema Collection"},
        {15, SvrList(S, &TSQLSvrSchema::ReadMessageTypes), "Message Type", "Message Type"},
        {16, SvrList(S, &TSQLSvrSchema::ReadContracts), "Contract", "Service Contract"},
        {17, SvrList(S, &TSQLSvrSchema::ReadServices), "Service", "Service"},
        {18, SvrList(S, &TSQLSvrSchema::ReadRemoteServiceBindings), "Remote Service Binding", "Remote Service Binding"},
        {19, SvrList(S, &TSQLSvrSchema::ReadRoutes), "Route", "Route"},
        {20, SvrList(S, &TSQLSvrSchema::ReadPartitionSchemes), "Partition Scheme", "Partition Scheme"},
        {21, SvrList(S, &TSQLSvrSchema::ReadPartitionFunctions), "Partition Function", "Partition Function"},
        {27, SvrList(S, &TSQLSvrSchema::ReadPlanGuides), "Plan Guide", "Plan Guide"},
    };
    if (Class == 4) {
        if (!AttachProperty(S->Users(), ID, P, QString(), QStringLiteral("User"), QStringLiteral("User")))
            AttachProperty(S->Roles(), ID, P, QString(), QStringLiteral("User"), QStringLiteral("User"));
        return;
    }
    for (const TTarget& T : Targets)
        if (T.Class == Class) {
            AttachProperty(T.List, ID, P, QString(), QLatin1String(T.TypeDesc), QLatin1String(T.OwnerType));
            return;
        }
}
