/*
 * Checks on which object an extended property lands and which words describe its owner and parent.
 * TPropertyScene holds a few objects and serves the tests of placement, table options, empty
 * results and failure; TKindScene holds an object for every entry of the Kinds table. In both, the
 * objects and options have to be ready before FetchProperties, which reads the scripted rows and
 * adds to the objects' lists. Trouble with a row or a query ends in a warning, and the load still
 * reports success.
 */
#include "core/model/permission.h"
#include "core/options/compare_options.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_security.h"

#include "tests/sqlserver/load/sql2005/sql2005_security_support.h"
#include "tests/sqlserver/load/sql2005/sql2005_tables_support.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One loaded object of each kind the fixture describes, and a schema list with an item that takes no properties.
struct TPropertyScene : TTablesScene {
    explicit TPropertyScene(const char* Fixture) : TTablesScene(sv14) {
        auto* S = static_cast<TSQLSvrSchema*>(Schema());
        Orders = AddTable(101, QStringLiteral("Orders"));
        // The trigger is kept in its table's own list, so the table must be created first.
        Trigger = Put<TSQLDefinition>(Orders->Triggers(), 601, QStringLiteral("trOrders"));
        DDL = Put<TSQLDefinition>(S->DDLTriggers(), 501, QStringLiteral("ddlAudit"));
        Proc = Put<TSQLDefinition>(S->Procedures(), 303, QStringLiteral("GetOrders"));
        // A permission offers no property list, so this item is there to bring out the warning
        // about an object type that is not understood.
        S->ReadSchemas()->Add(new TSQL2005Permission);
        User = Put<TSQL2005User>(S->Users(), 5, QStringLiteral("u1"));
        // A compare leaves diagram panes out unless told otherwise.
        CompareOptions()->SetIgnoreDiagramProperties(false);
        Use((QStringLiteral("security/") + QLatin1String(Fixture)).toUtf8().constData());
    }
    TBaseTableOptions* TableOptions() { return Options.ReadTableOptions(); }
    // The cast is unchecked and relies on the scene's options being the SQL Server ones.
    TSQLSvrCompareOptions* CompareOptions() {
        return static_cast<TSQLSvrCompareOptions*>(Options.ReadCompareOptions());
    }
    TExtendedProperty* On(TBaseList* Properties, int Index) { return Properties->Item<TExtendedProperty>(Index); }
    // Collects the owner names in list order, so that one comparison finds a lost, an additional
    // or a misplaced property.
    QStringList Owners(TBaseList* Properties) {
        QStringList Names;
        for (int I = 0; I < Properties->Count(); ++I)
            Names << On(Properties, I)->OwnerName;
        return Names;
    }

    // Shortcuts to objects that sit in the schema's lists; this struct does not delete them.
    TSQLTable* Orders;
    TSQLDefinition* Trigger;
    TSQLDefinition* DDL;
    TSQLDefinition* Proc;
    TSQL2005User* User;
};

TEST(Sql2005SecurityProperties, PropertiesLandOnTheirObjectsAndSubObjects) {
    TPropertyScene X("properties_sv14.fixture");
    // True although one row cannot be placed: a single bad row does not fail the load.
    ASSERT_TRUE(X.Load->FetchProperties());
    TSQLSvrBaseSchema* S = X.Schema();

    ASSERT_EQ(S->ReadPropertyList()->Count(), 1);
    // The list turns visible once it holds an entry; without rows it stays empty and hidden, as a
    // later test checks.
    EXPECT_TRUE(S->ReadPropertyList()->IsVisible);
    auto* Database = S->ReadPropertyList()->Item<TSQLDatabaseProperties>(0);
    ASSERT_EQ(Database->Properties()->Count(), 1);
    EXPECT_EQ(X.On(Database->Properties(), 0)->PropValue.toString(), "The database");

    TBaseList* Table = X.Orders->Properties();
    // Properties of columns and constraints are not kept on those parts but together in the
    // table's list, where OwnerName and OwnerType tell them apart. The table's own property stands
    // last under its own name.
    ASSERT_EQ(X.Owners(Table), QStringList({"Id", "PK_Orders", "CK_Qty", "FK_Cust", "Orders"}));
    const TExtendedProperty* Column = X.On(Table, 0);
    EXPECT_EQ(Column->OwnerType, "Column");
    EXPECT_EQ(Column->Parent, "Orders");
    EXPECT_EQ(Column->ParentType, "Table");
    EXPECT_EQ(Column->ParentOwner, "dbo");
    EXPECT_EQ(X.On(Table, 1)->OwnerType, "Constraint");
    // A primary key and a foreign key both sit among the table's constraints; this flag marks the
    // foreign key.
    EXPECT_FALSE(X.On(Table, 1)->ForeignKey);
    EXPECT_TRUE(X.On(Table, 3)->ForeignKey);
    // A NULL type keeps the table's type; the value's type comes from its base type.
    const TExtendedProperty* Whole = X.On(Table, 4);
    EXPECT_EQ(Whole->OwnerType, "Table");
    EXPECT_EQ(Whole->TypeDesc, "Table");
    // Parent is filled for parts of an object only; the table itself has none.
    EXPECT_TRUE(Whole->Parent.isEmpty());
    EXPECT_EQ(Whole->PropValueDT, "int");

    ASSERT_EQ(X.Trigger->Properties()->Count(), 1);
    EXPECT_EQ(X.On(X.Trigger->Properties(), 0)->OwnerType, "Trigger");
    // A table trigger has a property list of its own, so its property lies there and not on the
    // table, which is named as the parent.
    EXPECT_EQ(X.On(X.Trigger->Properties(), 0)->Parent, "Orders");
    ASSERT_EQ(X.DDL->Properties()->Count(), 1);
    EXPECT_EQ(X.On(X.DDL->Properties(), 0)->TypeDesc, "DDL Trigger");

    ASSERT_EQ(X.Proc->Properties()->Count(), 1);
    // A parameter has no list of its own here: its property lies on the procedure, with the
    // parameter as owner and the procedure as parent.
    const TExtendedProperty* Parameter = X.On(X.Proc->Properties(), 0);
    EXPECT_EQ(Parameter->OwnerName, "@Id");
    EXPECT_EQ(Parameter->OwnerType, "Parameter");
    EXPECT_EQ(Parameter->Parent, "GetOrders");
    EXPECT_EQ(Parameter->ParentType, "Procedure");

    // The row after the one that could not be placed is still read.
    ASSERT_EQ(X.User->Properties()->Count(), 1);
    EXPECT_EQ(X.On(X.User->Properties(), 0)->OwnerType, "User");
    EXPECT_EQ(X.On(X.User->Properties(), 0)->OwnerName, "u1");

    const QStringList Alerts = X.Alerts();
    ASSERT_EQ(Alerts.size(), 2) << Alerts.join(u'\n').toStdString();
    EXPECT_EQ(Alerts.at(0), "Within:Value Assign - pType is Null in ");
    // Beginning and end are checked separately, which leaves the text between them open.
    EXPECT_TRUE(Alerts.at(1).startsWith("Within:Properties - Extended property MS_Description not loaded: "))
        << Alerts.at(1).toStdString();
    EXPECT_TRUE(Alerts.at(1).endsWith("Dont understand this type of object in Ext Properties"));
    EXPECT_EQ(X.Load->SchemaAlerts()->AlertItem(1)->AlertType, esWarning);
}

// A table option to switch on and the owners expected to remain, joined by commas in list order.
struct TTableFilter {
    const char* Name;
    // A plain function pointer, so the lambdas given for it cannot capture anything.
    void (*Set)(TBaseTableOptions*);
    const char* Kept;
};
void PrintTo(const TTableFilter& F, std::ostream* Os) {
    *Os << F.Name;
}

class Sql2005SecurityPropertyFilter : public ::testing::TestWithParam<TTableFilter> {};

// Without a filter the owners are Id, PK_Orders, CK_Qty, FK_Cust and Orders. Ignoring indexes and
// constraints takes away PK_Orders and FK_Cust but leaves CK_Qty, which has an option of its own;
// ignoring foreign keys takes FK_Cust alone.
TEST_P(Sql2005SecurityPropertyFilter, TableOptionsDropTheirSubObjects) {
    TPropertyScene X("properties_sv14.fixture");
    // Set after the scene is built but before the fetch, which is when it has to take effect.
    GetParam().Set(X.TableOptions());
    ASSERT_TRUE(X.Load->FetchProperties());
    EXPECT_EQ(X.Owners(X.Orders->Properties()).join(u','), QString::fromLatin1(GetParam().Kept));
}

INSTANTIATE_TEST_SUITE_P(
    Options, Sql2005SecurityPropertyFilter,
    ::testing::Values(TTableFilter{"IndexesAndConstraints",
                                   [](TBaseTableOptions* T) { T->SetIgnoreIndexesAndConstraints(true); },
                                   "Id,CK_Qty,Orders"},
                      TTableFilter{"CheckConstraints", [](TBaseTableOptions* T) { T->SetIgnoreCheckConstraints(true); },
                                   "Id,PK_Orders,FK_Cust,Orders"},
                      TTableFilter{"ForeignKeys", [](TBaseTableOptions* T) { T->SetIgnoreForeignKeys(true); },
                                   "Id,PK_Orders,CK_Qty,Orders"}),
    [](const ::testing::TestParamInfo<TTableFilter>& Info) { return std::string(Info.param.Name); });

TEST(Sql2005SecurityProperties, NoRowsRunOnlyTheCountAndLeaveTheDatabaseListHidden) {
    TPropertyScene X("properties_none_sv14.fixture");
    EXPECT_TRUE(X.Load->FetchProperties());
    // The one statement is the count; zero rows make the main query needless.
    EXPECT_EQ(X.S.Scripted->Asked().size(), 1);
    EXPECT_EQ(X.Schema()->ReadPropertyList()->Count(), 0);
    EXPECT_FALSE(X.Schema()->ReadPropertyList()->IsVisible);
}

TEST(Sql2005SecurityProperties, AFailedQueryWarnsOnceAndTheLoadGoesOn) {
    TPropertyScene X("properties_diagrams_fail_sv14.fixture");
    // Reverses the value the scene's constructor has set, so this test runs with diagram
    // properties left out.
    X.CompareOptions()->SetIgnoreDiagramProperties(true);
    // A failed properties query does not stop the load, so the result is true and the alert is a
    // warning.
    EXPECT_TRUE(X.Load->FetchProperties());
    ASSERT_EQ(X.Alerts().size(), 1);
    EXPECT_TRUE(X.Alerts().at(0).startsWith("Within:Properties - ")) << X.Alerts().at(0).toStdString();
    EXPECT_EQ(X.Load->SchemaAlerts()->AlertItem(0)->AlertType, esWarning);
}

using TListOf = TBaseList* (*)(TSQLSvrSchema*);

// One expected property: List and ID find the object, Index the property on it, and the words
// after that are compared. Its lists take a TSQLSvrSchema, so the entries need no casts.
struct TKind {
    const char* Name;
    TListOf List;
    int ID;
    int Index;
    // A name that starts with a capital O has a second effect: TKindScene creates an object of
    // that name for the entry. Entries whose object the scene puts in by hand must not start with
    // it, or the list would get a second object with the same id.
    const char* OwnerName;
    const char* OwnerType;
    // Equals OwnerType except for Aggregate, described as Aggregate Function, and Contract,
    // described as Service Contract.
    const char* TypeDesc;
    // Filled for columns, parameters and indexes, and for the event notification, whose parent is
    // its queue.
    const char* Parent;
    const char* ParentType;
};
void PrintTo(const TKind& K, std::ostream* Os) {
    *Os << K.Name;
}

// The return type is spelled out because a lambda converts to TListOf only if it returns exactly
// TBaseList*; a deduced type could be that of a derived list.
#define LIST(Expr) [](TSQLSvrSchema* S) -> TBaseList* { return Expr; }

// Several entries may share an object, and their indexes then follow the order of the rows: view
// 201 holds its own property at 0, that of column Total at 1 and that of index IX_V at 2. A role's
// property is described with the word User.
const TKind Kinds[] = {
    {"EventNotification", LIST(S->ReadEventNotifications()), 701, 0, "enAudit", "Event Notification",
     "Event Notification", "Q1", "Queue"},
    {"Aggregate", LIST(S->Functions()), 311, 0, "Agg", "Aggregate", "Aggregate Function", "", ""},
    {"Default", LIST(S->ReadDefaults()), 321, 0, "DF_Qty", "Default", "Default", "", ""},
    {"Function", LIST(S->Functions()), 301, 0, "F", "Function", "Function", "", ""},
    {"FunctionColumn", LIST(S->Functions()), 312, 0, "Ret", "Column", "Column", "TVF", "Function"},
    {"Rule", LIST(S->ReadRules()), 322, 0, "RL_Qty", "Rule", "Rule", "", ""},
    {"Synonym", LIST(S->Synonyms()), 305, 0, "Syn", "Synonym", "Synonym", "", ""},
    {"Sequence", LIST(S->Sequences()), 304, 0, "Seq", "Sequence", "Sequence", "", ""},
    {"Queue", LIST(S->ReadQueues()), 302, 0, "Q1", "Queue", "Queue", "", ""},
    {"View", LIST(S->Views()), 201, 0, "V", "View", "View", "", ""},
    {"ViewColumn", LIST(S->Views()), 201, 1, "Total", "Column", "Column", "V", "View"},
    {"Parameter", LIST(S->Functions()), 301, 1, "@X", "Parameter", "Parameter", "F", "Function"},
    {"RoleAsPrincipal", LIST(S->Roles()), 7, 0, "r1", "User", "User", "", ""},
    {"Assembly", LIST(S->ReadAssemblies()), 501, 0, "O501", "Assembly", "Assembly", "", ""},
    {"Type", LIST(S->UDTs()), 601, 0, "O601", "Type", "Type", "", ""},
    {"TableIndex", LIST(S->Tables()), 101, 0, "IX_Orders", "Index", "Index", "Orders", "Table"},
    {"ViewIndex", LIST(S->Views()), 201, 2, "IX_V", "Index", "Index", "V", "View"},
    {"XMLSchemaCollection", LIST(S->ReadXMLSchemaCollections()), 1001, 0, "O1001", "XML Schema Collection",
     "XML Schema Collection", "", ""},
    {"MessageType", LIST(S->ReadMessageTypes()), 1501, 0, "O1501", "Message Type", "Message Type", "", ""},
    {"Contract", LIST(S->ReadContracts()), 1601, 0, "O1601", "Contract", "Service Contract", "", ""},
    {"Service", LIST(S->ReadServices()), 1701, 0, "O1701", "Service", "Service", "", ""},
    {"RemoteServiceBinding", LIST(S->ReadRemoteServiceBindings()), 1801, 0, "O1801", "Remote Service Binding",
     "Remote Service Binding", "", ""},
    {"Route", LIST(S->ReadRoutes()), 1901, 0, "O1901", "Route", "Route", "", ""},
    {"PartitionScheme", LIST(S->ReadPartitionSchemes()), 2001, 0, "O2001", "Partition Scheme", "Partition Scheme", "",
     ""},
    {"PartitionFunction", LIST(S->ReadPartitionFunctions()), 2101, 0, "O2101", "Partition Function",
     "Partition Function", "", ""},
    {"PlanGuide", LIST(S->ReadPlanGuides()), 2701, 0, "O2701", "Plan Guide", "Plan Guide", "", ""},
};

#undef LIST

// Same approach as PermissionsOf in the permission tests, but sequences are recognised by
// TBaseSequence and catalogs have no branch. Other classes give null, so a new kind needs a branch
// before its entry can pass.
TBaseList* PropertiesOf(TPersistent* Item) {
    if (auto* D = dynamic_cast<TGeneralDefinition*>(Item)) return D->Properties();
    if (auto* T = dynamic_cast<TBaseTable*>(Item)) return T->Properties();
    if (auto* Q = dynamic_cast<TBaseSequence*>(Item)) return Q->Properties();
    return nullptr;
}

// One object in every list a property can land in.
struct TKindScene : TTablesScene {
    TKindScene() : TTablesScene(sv14) {
        auto* S = static_cast<TSQLSvrSchema*>(Schema());
        static_cast<TSQLSvrCompareOptions*>(Options.ReadCompareOptions())->SetIgnoreDiagramProperties(false);
        AddTable(101, QStringLiteral("Orders"));
        Put<TSQL2005View>(S->Views(), 201, QStringLiteral("V"));
        auto* Event = Put<TEventNotification>(S->ReadEventNotifications(), 701, QStringLiteral("enAudit"));
        // The queue's name is what the EventNotification entry expects as Parent; the owner is not
        // compared by the test.
        Event->QueueName = QStringLiteral("Q1");
        Event->QueueOwner = QStringLiteral("sales");
        Put<TSQLDefinition>(S->Functions(), 301, QStringLiteral("F"));
        Put<TSQLDefinition>(S->Functions(), 311, QStringLiteral("Agg"));
        Put<TSQLDefinition>(S->Functions(), 312, QStringLiteral("TVF"));
        Put<TSQLDefinition>(S->ReadDefaults(), 321, QStringLiteral("DF_Qty"));
        Put<TSQLDefinition>(S->ReadRules(), 322, QStringLiteral("RL_Qty"));
        Put<TSQLDefinition>(S->Synonyms(), 305, QStringLiteral("Syn"));
        Put<TSequence>(S->Sequences(), 304, QStringLiteral("Seq"));
        Put<TSQLDefinition>(S->ReadQueues(), 302, QStringLiteral("Q1"));
        Put<TSQL2005Role>(S->Roles(), 7, QStringLiteral("r1"));
        // Objects that need nothing beyond an id and a name are made straight from the table, so
        // adding such an entry needs no further line here. O501, for instance, goes into the
        // assemblies with id 501.
        for (const TKind& K : Kinds)
            if (K.OwnerName[0] == 'O') Put<TSQLDefinition>(K.List(S), K.ID, QLatin1String(K.OwnerName));
        Use("security/properties_kinds_sv14.fixture");
    }
};

class Sql2005SecurityPropertyKind : public ::testing::TestWithParam<TKind> {};

// Every case loads all kinds at once, so the check for no alerts covers the whole fixture and a
// single unplaced row fails every case, not just its own.
TEST_P(Sql2005SecurityPropertyKind, LandsOnItsListWithItsKindWords) {
    const TKind& K = GetParam();
    TKindScene X;
    ASSERT_TRUE(X.Load->FetchProperties());
    EXPECT_TRUE(X.Alerts().isEmpty()) << X.Alerts().join(u'\n').toStdString();
    TBaseList* List = K.List(static_cast<TSQLSvrSchema*>(X.Schema()));
    TPersistent* Owner = FindByID(List, K.ID);
    ASSERT_NE(Owner, nullptr);
    TBaseList* Properties = PropertiesOf(Owner);
    // Keeps the access below inside the list; too few properties end the case here.
    ASSERT_GT(Properties->Count(), K.Index);
    const auto* P = Properties->Item<TExtendedProperty>(K.Index);
    EXPECT_EQ(P->OwnerName, K.OwnerName);
    EXPECT_EQ(P->OwnerType, K.OwnerType);
    EXPECT_EQ(P->TypeDesc, K.TypeDesc);
    EXPECT_EQ(P->Parent, K.Parent);
    EXPECT_EQ(P->ParentType, K.ParentType);
}

INSTANTIATE_TEST_SUITE_P(Classes, Sql2005SecurityPropertyKind, ::testing::ValuesIn(Kinds),
                         [](const ::testing::TestParamInfo<TKind>& Info) { return std::string(Info.param.Name); });

} // namespace
