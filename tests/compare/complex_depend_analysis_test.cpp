/*
 * Checks the dependency lists that a TComplexDependAnalysis writes into a schema. Each test fills
 * a schema by hand, calls Load and compares the resulting entries, which come from object
 * definitions, from structure such as a trigger's table, and from schema ownership. Further tests
 * cover the choice of extractor by GenerateDA, the report of a failed step and the bounded trace
 * log. CvtTo is set before Load where a test needs another dialect than the default.
 */
#include "compare/complex_depend_analysis.h"

#include "compare/keyword_depend_extract.h"
#include "compare/ora_depend_extract.h"
#include "compare/token_depend_extract.h"
#include "core/base/errors.h"
#include "core/model/alert_list.h"
#include "core/model/permission.h"
#include "core/options/load_options.h"
#include "core/options/options.h"
#include "schema/mysql/mysql_code.h"
#include "schema/mysql/mysql_schema.h"
#include "schema/mysql/mysql_table.h"
#include "schema/oracle/oracle_code.h"
#include "schema/oracle/oracle_schema.h"
#include "schema/oracle/oracle_table.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_security.h"
#include "schema/sqlserver/sqlserver_table.h"

#include <gtest/gtest.h>

namespace {

// Creates T directly instead of asking the list for its item class, so a test can choose the exact
// class and needs no class registration. The definition is used only for types derived from
// TBaseDefinition; for others, such as tables, it is dropped.
template <class T>
T* AddTo(TBaseList* list, int id, const QString& owner, const QString& name, const QString& definition = {}) {
    auto* obj = new T();
    obj->ID = id;
    obj->WriteOwner(owner);
    obj->WriteName(name);
    if constexpr (std::is_base_of_v<TBaseDefinition, T>) obj->Definition = definition;
    list->Add(obj);
    return obj;
}

// "referencing -> referenced (type)" per entry, in list order.
std::vector<std::string> Entries(const TBaseList* list) {
    std::vector<std::string> r;
    // A schema without a list reads as one without entries, so a test that must tell the two apart
    // has to check the pointer itself.
    if (!list) return r;
    for (TPersistent* p : *list) {
        auto* d = dynamic_cast<TDependency*>(p);
        r.push_back(QStringLiteral("%1:%2 -> %3:%4 (%5)")
                        .arg(d->ReferencingName)
                        .arg(d->ReferencingID)
                        .arg(d->ReferencedName)
                        .arg(d->ReferencedID)
                        .arg(int(d->DependType))
                        .toStdString());
    }
    return r;
}

using Strings = std::vector<std::string>;

// A SQL Server 2005 schema: a table with a trigger, a view on it by its unqualified name, a table in a schema
// owned by a role.
void FillSqlServer(TSQLSvrSchema& s) {
    auto* orders = AddTo<TSQL2005Table>(s.Tables(), 1, QStringLiteral("dbo"), QStringLiteral("Orders"));
    AddTo<TSQL2005Trigger>(orders->Triggers(), 3, QStringLiteral("dbo"), QStringLiteral("trOrders"),
                           QStringLiteral("CREATE TRIGGER dbo.trOrders ON dbo.Orders AFTER INSERT AS "
                                          "UPDATE dbo.Orders SET n = 1"));
    // The two references differ on purpose: Orders has to be resolved to an owner, while
    // sales.Items already names one.
    AddTo<TSQL2005View>(s.Views(), 2, QStringLiteral("dbo"), QStringLiteral("vOrders"),
                        QStringLiteral("CREATE VIEW dbo.vOrders AS SELECT * FROM Orders JOIN sales.Items i ON 1 = 1"));
    AddTo<TSQL2005Table>(s.Tables(), 11, QStringLiteral("sales"), QStringLiteral("Items"));
    auto* sales = AddTo<TDBSchema>(s.ReadSchemas(), 10, QString(), QStringLiteral("sales"));
    // The owner is given by name; the analysis has to find the role with ID 20 through it.
    sales->Principal = QStringLiteral("SalesRole");
    // The dbo schema exists with an ID of its own, so the missing schema dependency of dbo objects
    // is a rule of the analysis and not a failed lookup.
    AddTo<TDBSchema>(s.ReadSchemas(), 12, QString(), QStringLiteral("dbo"));
    AddTo<TSQL2005Role>(s.Roles(), 20, QString(), QStringLiteral("SalesRole"));
}

TEST(ComplexDependAnalysis, SqlServerDefinitionsStructureSchemasAndRoles) {
    // Both kinds of extractor must lead to the same entries. The schema is built anew for each, so
    // nothing found in the first round can satisfy the second.
    for (bool legacy : {false, true}) {
        SCOPED_TRACE(legacy ? "keyword-driven" : "tokenizer-based");
        TSQL2005Schema schema;
        FillSqlServer(schema);
        TOptions options;
        options.WriteOptionsType(otSSView);
        options.LoadOptions()->SetLegacyDependManager(legacy);
        TComplexDependAnalysis analysis;
        ASSERT_TRUE(analysis.Load(&schema, &options, nullptr));
        EXPECT_TRUE(analysis.ErrMsg().isEmpty());
        // The unqualified Orders is found as dbo.Orders; the trigger's table, found by structure and by its
        // definition, is listed once.
        const Strings entries = Entries(schema.ComplexDependencyList());
        ASSERT_EQ(entries.size(), 4u) << ::testing::PrintToString(entries);
        EXPECT_EQ(entries[0], "dbo.vOrders:2 -> dbo.Orders:1 (0)");
        EXPECT_EQ(entries[1], "dbo.vOrders:2 -> sales.Items:11 (0)");
        // The link can carry the type of either way it was found; the test leaves open which one
        // is kept, as long as there is one entry.
        EXPECT_TRUE(entries[2] == "dbo.trOrders:3 -> dbo.Orders:1 (0)" ||
                    entries[2] == "dbo.trOrders:3 -> dbo.Orders:1 (4)");
        // A role owning a schema depends on it by the schema's negated ID.
        EXPECT_EQ(entries[3], "SalesRole:20 -> sales:-10 (7)");
        // "dbo" objects get no schema dependency.
        EXPECT_EQ(Entries(schema.SchemaDependList()), (Strings{"sales.Items:11 -> sales:10 (6)"}));
    }
}

TEST(ComplexDependAnalysis, TriggerOfATableWithoutDefinitionReferences) {
    TSQL2016Schema schema;
    auto* t = AddTo<TSQL2016Table>(schema.Tables(), 1, QStringLiteral("dbo"), QStringLiteral("T"));
    // The definition names no table, so the expected entry can come only from the trigger's place
    // in the table's trigger list. It carries type 4, unlike the type 0 of the view references
    // above.
    AddTo<TSQL2005Trigger>(t->Triggers(), 2, QStringLiteral("dbo"), QStringLiteral("tr"),
                           QStringLiteral("CREATE TRIGGER dbo.tr ON DATABASE FOR CREATE_TABLE AS PRINT 1"));
    TComplexDependAnalysis analysis;
    ASSERT_TRUE(analysis.Load(&schema, nullptr, nullptr));
    EXPECT_EQ(Entries(schema.ComplexDependencyList()), (Strings{"dbo.tr:2 -> dbo.T:1 (4)"}));
}

TEST(ComplexDependAnalysis, UnsetOrEqualIdsMakeNoSqlServerEntryButAMySqlOne) {
    struct TRow {
        TCvtType Cvt;
        int ViewID;
        size_t Expected;
    };
    // The table has ID 1 in each row. For SQL Server a view ID of -1 or 1 gives no entry and 2
    // gives one; for MySQL -1 and 1 both give one, so IDs do not decide there.
    for (const TRow& row : {TRow{ctSqlSvr, -1, 0}, TRow{ctSqlSvr, 1, 0}, TRow{ctSqlSvr, 2, 1}, TRow{ctMySQL, -1, 1},
                            TRow{ctMySQL, 1, 1}}) {
        SCOPED_TRACE(::testing::Message() << int(row.Cvt) << " view " << row.ViewID);
        std::unique_ptr<TBaseSchema> schema;
        if (row.Cvt == ctMySQL) {
            schema = std::make_unique<TMySQLSchema>();
            // MySQL objects carry no owner unless the load option asks for one.
            AddTo<TMySQLTable>(schema->Tables(), 1, QString(), QStringLiteral("orders"));
            // The definition qualifies the table with shop while the model's table has an empty
            // owner, and the reference must still be matched.
            AddTo<TMySQLView>(schema->Views(), row.ViewID, QString(), QStringLiteral("v"),
                              QStringLiteral("CREATE VIEW `shop`.`v` AS SELECT * FROM `shop`.`orders`"));
        } else {
            schema = std::make_unique<TSQL2005Schema>();
            AddTo<TSQL2005Table>(schema->Tables(), 1, QStringLiteral("dbo"), QStringLiteral("orders"));
            AddTo<TSQL2005View>(schema->Views(), row.ViewID, QStringLiteral("dbo"), QStringLiteral("v"),
                                QStringLiteral("CREATE VIEW dbo.v AS SELECT * FROM dbo.orders"));
        }
        TComplexDependAnalysis analysis;
        analysis.CvtTo = row.Cvt;
        ASSERT_TRUE(analysis.Load(schema.get(), nullptr, nullptr));
        EXPECT_EQ(Entries(schema->ComplexDependencyList()).size(), row.Expected);
    }
}

TEST(ComplexDependAnalysis, OracleNamesGetStableHashedIds) {
    TOracle12Schema schema;
    // Both objects have ID 0, so the IDs expected below cannot come from the ID field; they are
    // the values of OraID. The definition writes app and orders in lower case and leaves the table
    // unqualified, yet the entry must name the quoted upper-case "APP"."ORDERS".
    auto* table = AddTo<TOracleTable>(schema.Tables(), 0, QStringLiteral("APP"), QStringLiteral("ORDERS"));
    auto* view = AddTo<TOracleView>(schema.Views(), 0, QStringLiteral("APP"), QStringLiteral("V_ORDERS"),
                                    QStringLiteral("CREATE OR REPLACE VIEW app.v_orders AS SELECT * FROM orders o;"));
    TComplexDependAnalysis analysis;
    analysis.CvtTo = ctOracle;
    ASSERT_TRUE(analysis.Load(&schema, nullptr, nullptr));
    const TBaseList* list = schema.ComplexDependencyList();
    ASSERT_EQ(list->Count(), 1);
    auto* d = list->Item<TDependency>(0);
    EXPECT_EQ(d->ReferencingName, QStringLiteral("\"APP\".\"V_ORDERS\""));
    EXPECT_EQ(d->ReferencedName, QStringLiteral("\"APP\".\"ORDERS\""));
    EXPECT_EQ(d->ReferencingID, view->OraID());
    EXPECT_EQ(d->ReferencedID, table->OraID());
    // Rules out that the two sides above agree merely because both are zero.
    EXPECT_NE(d->ReferencedID, 0);
}

TEST(ComplexDependAnalysis, ChoosesTheExtractorByDialectAndOptions) {
    TComplexDependAnalysis analysis;
    // Before any Load there are no options, and the default dialect gives the tokenizer-based
    // extractor.
    EXPECT_TRUE(dynamic_cast<TDependencyExtract2*>(analysis.GenerateDA().get()));
    TOptions options;
    options.WriteOptionsType(otSSView);
    options.LoadOptions()->SetLegacyDependManager(true);
    TSQL2005Schema schema;
    // Load is what hands the options to the analysis; the empty schema makes it a mere carrier for
    // them.
    ASSERT_TRUE(analysis.Load(&schema, &options, nullptr));
    auto legacy = analysis.GenerateDA();
    EXPECT_TRUE(dynamic_cast<TDependencyExtract*>(legacy.get()));
    // The Oracle extractor is ruled out separately, since only the change of CvtTo below may
    // select it.
    EXPECT_FALSE(dynamic_cast<TOraDependencyExtract*>(legacy.get()));
    analysis.CvtTo = ctOracle;
    // The legacy option is still in force and no second Load happens, so CvtTo alone switches the
    // choice.
    EXPECT_TRUE(dynamic_cast<TOraDependencyExtract*>(analysis.GenerateDA().get()));
}

// An extractor whose pass fails, as a damaged definition could make it.
class TFailingExtract : public TBaseDependencyExtract {
public:
    bool ProcessObject(bool, const QString&) override {
        // A name is recorded before the throw, so the failure leaves a partial result behind that
        // must not reach the schema's list.
        FTables.Add(QStringLiteral("dbo.Partial"));
        throw EZelvoError(QStringLiteral("broken definition"));
    }
};

class TFailingAnalysis : public TComplexDependAnalysis {
public:
    // Load gets its extractor through this virtual call, which lets the test put in a failing one
    // and run the rest of the analysis unchanged.
    std::unique_ptr<TBaseDependencyExtract> GenerateDA() const override { return std::make_unique<TFailingExtract>(); }
};

TEST(ComplexDependAnalysis, AFailedStepIsNamedInErrMsgAndInTheSchemaAlerts) {
    TSQL2005Schema schema;
    FillSqlServer(schema);
    TFailingAnalysis analysis;
    // The exception must not leave Load: it is turned into a false result, the name of the step in
    // ErrMsg and one warning in the schema's alerts. The text "broken definition" is in neither of
    // the strings checked here.
    EXPECT_FALSE(analysis.Load(&schema, nullptr, nullptr));
    EXPECT_EQ(analysis.ErrMsg(), QStringLiteral("CA Process Schema List:"));
    EXPECT_EQ(schema.ComplexDependencyList(), nullptr); // the former lists stay
    ASSERT_EQ(schema.SchemaAlerts()->Count(), 1);
    const auto* alert = schema.SchemaAlerts()->AlertItem(0);
    EXPECT_EQ(alert->AlertType, esWarning);
    EXPECT_EQ(alert->Header, QStringLiteral("Dependency analysis incomplete: CA Process Schema List:"));
    // The same code ends the trace of a successful run, so the log is closed after a failure too.
    EXPECT_EQ(analysis.THLog.last(), 6580);
}

TEST(ComplexDependAnalysis, TraceKeepsTheNewest500Codes) {
    TSQL2005Schema schema;
    AddTo<TSQL2005Table>(schema.Tables(), 1, QStringLiteral("dbo"), QStringLiteral("T"));
    // Adds 299 views with the IDs 2 to 300, as the table holds 1. That is enough work to push the
    // log past its limit.
    for (int i = 2; i <= 300; ++i)
        AddTo<TSQL2005View>(schema.Views(), i, QStringLiteral("dbo"), QStringLiteral("V%1").arg(i),
                            QStringLiteral("SELECT * FROM dbo.T"));
    TComplexDependAnalysis analysis;
    // Construction alone logs one code. It is the oldest entry, so its absence after Load shows
    // that old codes are dropped from the front.
    EXPECT_EQ(analysis.THLog, QList<qint32>{6501});
    ASSERT_TRUE(analysis.Load(&schema, nullptr, nullptr));
    EXPECT_EQ(analysis.THLog.size(), 500);
    EXPECT_NE(analysis.THLog.first(), 6501);
    // The end of the run must survive the trimming, as the latest codes tell how far an analysis
    // came.
    EXPECT_EQ(analysis.THLog.mid(analysis.THLog.size() - 2), (QList<qint32>{6579, 6580}));
}

} // namespace
