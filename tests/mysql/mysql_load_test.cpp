#include "mysql/mysql_load.h"

#include "core/model/alert_list.h"
#include "core/options/load_options.h"
#include "core/options/options.h"
#include "core/settings/base_connection.h"
#include "mysql/mysql_library.h"
#include "mysql/mysql_physical_connect.h"
#include "platform/dac/db_connection.h"
#include "platform/dac/db_query.h"
#include "schema/mysql/mysql_code.h"
#include "schema/mysql/mysql_registration.h"
#include "schema/mysql/mysql_schema.h"
#include "schema/mysql/mysql_table.h"
#include "tests/mysql/mysql_test_db.h"
#include "tests/support/snapshot_round_trip.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

struct TDefaultCase {
    const char* Name;
    const char* Catalog; // nullptr: NULL
    const char* BaseType;
    bool SQLText;
    bool HasDefault;
    const char* Default;
};

void PrintTo(const TDefaultCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class MySQLLoadDefault : public testing::TestWithParam<TDefaultCase> {};

TEST_P(MySQLLoadDefault, GivesTheDefaultAsSQLText) {
    const TDefaultCase& C = GetParam();
    bool HasDefault = !C.HasDefault;
    const QVariant Catalog = C.Catalog ? QVariant(QString::fromUtf8(C.Catalog)) : QVariant();
    EXPECT_EQ(MySQLColumnDefault(Catalog, C.BaseType, C.SQLText, HasDefault), C.Default);
    EXPECT_EQ(HasDefault, C.HasDefault);
}

const TDefaultCase KDefaultCases[] = {
    // servers that give the value itself
    {"old_null", nullptr, "int", false, false, ""},
    {"old_current_timestamp", "CURRENT_TIMESTAMP", "timestamp", false, true, "CURRENT_TIMESTAMP"},
    {"old_date_quoted", "2000-01-01", "date", false, true, "'2000-01-01'"},
    {"old_int_bare", "0", "int", false, true, "0"},
    {"old_varchar_quoted", "abc", "varchar", false, true, "'abc'"},
    {"old_quote_doubled", "it's", "varchar", false, true, "'it''s'"},
    {"old_backslash_doubled", "a\\", "char", false, true, "'a\\\\'"},
    {"old_enum_quoted", "a", "enum", false, true, "'a'"},
    // MariaDB 10.2.7 on: SQL text as it stands
    {"sql_null_word_is_none", "NULL", "varchar", true, false, ""},
    {"sql_text_kept", "'abc'", "varchar", true, true, "'abc'"},
    {"sql_null_text_kept", "'NULL'", "varchar", true, true, "'NULL'"},
    {"sql_catalog_null", nullptr, "int", true, false, ""},
};

INSTANTIATE_TEST_SUITE_P(Catalog, MySQLLoadDefault, testing::ValuesIn(KDefaultCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// One side over a test database: settings, connection and loader.
struct TSide {
    explicit TSide(const TMySQLTestDb& Db) {
        Db.Fill(Settings);
        Physical.SetConnection(&Settings);
        Load = std::make_unique<TMySQLLoad>(&Physical);
    }

    TMySQLSchema* Schema() const { return Load->MySQLSchema(); }
    TMySQLTable* Table(const QString& Name) const {
        return dynamic_cast<TMySQLTable*>(Schema()->Tables()->GetDict(Name));
    }
    QStringList Alerts(TErrorState State) const {
        QStringList Result;
        for (int I = 0; I < Load->SchemaAlerts()->Count(); ++I)
            if (const TAlertListItem* A = Load->SchemaAlerts()->AlertItem(I); A->AlertType == State) Result << A->Msg;
        return Result;
    }
    std::string AllAlerts() const {
        QString Text;
        for (int I = 0; I < Load->SchemaAlerts()->Count(); ++I)
            Text += Load->SchemaAlerts()->AlertItem(I)->Msg + u'\n';
        return Text.toStdString();
    }

    TMySQLConnection Settings;
    TMySQLPhysicalConnect Physical;
    std::unique_ptr<TMySQLLoad> Load;
};

QStringList Names(const TBaseList* List) {
    QStringList Result;
    for (TPersistent* Item : *List)
        Result << static_cast<TBasicObject*>(Item)->DisplayName();
    return Result;
}

TMySQLColumn* Column(const TMySQLTable* Table, const QString& Name) {
    return dynamic_cast<TMySQLColumn*>(Table ? Table->GetAColumn(Name, false) : nullptr);
}

template <class T> T* Find(const TBaseList* List, const QString& Name) {
    for (TPersistent* Item : *List)
        if (auto* Object = dynamic_cast<T*>(Item); Object && Object->DisplayName() == Name) return Object;
    return nullptr;
}

// The fixture database, built and loaded once for the suites that only read the model.
class MySQLLoadFixture : public testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterMySQLClasses();
        RegisterMySQLLibrary();
        const auto Server = MariaDbTestServer();
        if (!Server) return;
        Db = new TMySQLTestDb(*Server);
        FixtureErrors = new QString(Db->RunFixture(QStringLiteral("load_fixture.sql")));
        Side = new TSide(*Db);
        Side->Physical.WriteObjFilter(QStringLiteral("skip%"));
        Loaded = Side->Load->LoadSchema();
    }
    static void TearDownTestSuite() {
        delete Side;
        delete FixtureErrors;
        delete Db;
        Side = nullptr;
        FixtureErrors = nullptr;
        Db = nullptr;
    }
    void SetUp() override {
        ZELVO_REQUIRE_MARIADB(Server);
        (void)Server;
        ASSERT_TRUE(FixtureErrors->isEmpty()) << FixtureErrors->toStdString();
        ASSERT_TRUE(Loaded) << Side->AllAlerts();
    }

    static inline TMySQLTestDb* Db = nullptr;
    static inline QString* FixtureErrors = nullptr;
    static inline TSide* Side = nullptr;
    static inline bool Loaded = false;
};

struct TColumnCase {
    const char* Name;
    const char* Column;
    const char* DataType;
    bool HasDefault;
    const char* DefaultValue;
    bool Nullable;
    const char* Extra;
    const char* ComputedValue;
};

void PrintTo(const TColumnCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class MySQLLoadColumns : public MySQLLoadFixture, public testing::WithParamInterface<TColumnCase> {};

TEST_P(MySQLLoadColumns, ReadsTheColumnAsTheServerShowsIt) {
    const TColumnCase& C = GetParam();
    const TMySQLColumn* Col = Column(Side->Table(QStringLiteral("kinds")), C.Column);
    ASSERT_NE(Col, nullptr);
    EXPECT_EQ(Col->DataType(), C.DataType);
    EXPECT_EQ(Col->HasDefault, C.HasDefault);
    EXPECT_EQ(Col->DefaultValue, C.DefaultValue);
    EXPECT_EQ(Col->Nullable, C.Nullable);
    EXPECT_EQ(Col->Extra, C.Extra);
    EXPECT_EQ(Col->Computed, *C.ComputedValue != 0);
    EXPECT_EQ(Col->ComputedValue, C.ComputedValue);
}

// Defaults as MariaDB 10.11 gives them: SQL text, kept as written.
const TColumnCase KColumnCases[] = {
    {"unsigned_identity", "id", "int(10) unsigned", false, "", false, "auto_increment", ""},
    {"int_default", "i_signed", "int(11)", true, "0", false, "", ""},
    {"nullable_without_default", "big", "bigint(20) unsigned", false, "", true, "", ""},
    {"decimal", "dec_col", "decimal(5,2)", true, "1.50", true, "", ""},
    {"float", "flt", "float", false, "", true, "", ""},
    {"bit", "bit_col", "bit(1)", true, "b'1'", true, "", ""},
    {"char", "ch", "char(10)", true, "'abc'", true, "", ""},
    {"quote_inside", "vc", "varchar(100)", true, "'it''s'", true, "", ""},
    {"empty_text", "empty_vc", "varchar(10)", true, "''", true, "", ""},
    {"text_NULL_is_a_value", "nul_text", "varchar(10)", true, "'NULL'", true, "", ""},
    {"backslash", "back", "varchar(10)", true, "'a\\\\b'", true, "", ""},
    {"text", "txt", "text", false, "", true, "", ""},
    {"enum", "en", "enum('a','b')", true, "'a'", true, "", ""},
    {"set", "st", "set('x','y')", false, "", true, "", ""},
    {"blob", "bl", "blob", false, "", true, "", ""},
    {"date", "dt", "date", true, "'2000-01-01'", true, "", ""},
    {"timestamp_current", "ts", "timestamp", true, "current_timestamp()", false, "on update current_timestamp()", ""},
    {"time", "tm", "time", false, "", true, "", ""},
    {"json", "js", "longtext", false, "", true, "", ""},
    {"utf8mb3", "u3", "varchar(20)", false, "", true, "", ""},
    {"expression_default", "expr", "int(11)", true, "(1 + 2)", true, "", ""},
    {"virtual", "virt", "int(11)", false, "", true, "VIRTUAL GENERATED", "`i_signed` * 2"},
    {"stored", "stor", "int(11)", false, "", true, "STORED GENERATED", "`i_signed` + 1"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, MySQLLoadColumns, testing::ValuesIn(KColumnCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(MySQLLoadFixture, ReadsTablesWithTheirServerSettings) {
    const TMySQLSchema* S = Side->Schema();
    EXPECT_EQ(S->SchemaVersion, svMy57);
    EXPECT_TRUE(S->ServerVersion.contains(QStringLiteral("MariaDB")));
    EXPECT_EQ(S->SchemasList, Db->Name());
    EXPECT_EQ(S->DefaultCharSet, "utf8mb4");
    EXPECT_EQ(S->DatabaseCollation(), "utf8mb4_general_ci");
    EXPECT_EQ(S->DefaultEngine, "InnoDB");
    EXPECT_GT(S->Engines()->Count(), 0);
    EXPECT_EQ(S->LowercaseNames, 0);

    const TMySQLTable* Kinds = Side->Table(QStringLiteral("kinds"));
    ASSERT_NE(Kinds, nullptr);
    EXPECT_EQ(Kinds->Engine, "InnoDB");
    EXPECT_EQ(Kinds->AutoInc, 42);
    EXPECT_EQ(Kinds->BaseCollation, "utf8mb4_general_ci");
    EXPECT_EQ(Kinds->BaseCharSet, "utf8mb4");
    EXPECT_EQ(Kinds->FTableComment, "all kinds");
    EXPECT_EQ(Kinds->Columns()->Count(), 23);
    const TMySQLColumn* U3 = Column(Kinds, QStringLiteral("u3"));
    ASSERT_NE(U3, nullptr);
    EXPECT_EQ(U3->CharSetName, "utf8mb3");
    EXPECT_EQ(U3->RawSize(), 20);
    EXPECT_TRUE(Column(Kinds, QStringLiteral("id"))->Identity);
    EXPECT_TRUE(Column(Kinds, QStringLiteral("id"))->IsUnsigned);
    EXPECT_EQ(Side->Table(QStringLiteral("mem"))->Engine, "MEMORY");
    EXPECT_EQ(Side->Table(QStringLiteral("docs"))->AutoInc, -1);

    // the filter leaves skip_parent out; versioned tables and sequences are not loaded but reported
    EXPECT_EQ(Side->Table(QStringLiteral("skip_parent")), nullptr);
    EXPECT_EQ(Side->Table(QStringLiteral("hist")), nullptr);
    EXPECT_EQ(Side->Table(QStringLiteral("seq_ids")), nullptr);
    const QStringList Warnings = Side->Alerts(esWarning);
    EXPECT_TRUE(Warnings.filter(QStringLiteral("Within:hist - ")).size() == 1) << Side->AllAlerts();
    EXPECT_TRUE(Warnings.filter(QStringLiteral("Within:seq_ids - ")).size() == 1) << Side->AllAlerts();
}

TEST_F(MySQLLoadFixture, ReadsEveryKindOfIndex) {
    const TMySQLTable* Kinds = Side->Table(QStringLiteral("kinds"));
    auto* Pk = Find<TMySQLIndex>(Kinds->Indexes(), QStringLiteral("PRIMARY"));
    ASSERT_NE(Pk, nullptr);
    EXPECT_EQ(Pk->IndexType, itPrimary);
    EXPECT_TRUE(Pk->IsUnique);
    EXPECT_EQ(Pk->InTableView, Kinds);
    auto* Unique = Find<TMySQLIndex>(Kinds->Indexes(), QStringLiteral("uq_vc"));
    ASSERT_NE(Unique, nullptr);
    EXPECT_EQ(Unique->IndexType, itIndex);
    EXPECT_TRUE(Unique->IsUnique);
    EXPECT_EQ(Unique->IndexStyle, "BTREE");
    EXPECT_EQ(static_cast<TMySQLConstraintCol*>(Unique->Columns()->Items(0))->Size, "50");
    auto* Prefix = Find<TMySQLIndex>(Kinds->Indexes(), QStringLiteral("ix_txt"));
    ASSERT_NE(Prefix, nullptr);
    EXPECT_FALSE(Prefix->IsUnique);
    EXPECT_EQ(static_cast<TMySQLConstraintCol*>(Prefix->Columns()->Items(0))->Size, "20");

    const TMySQLTable* Docs = Side->Table(QStringLiteral("docs"));
    ASSERT_EQ(Docs->FullTextIndexes()->Count(), 1);
    auto* Ft = static_cast<TMySQLFullTextIndex*>(Docs->FullTextIndexes()->Items(0));
    EXPECT_EQ(Ft->IndexName, "ft_doc");
    EXPECT_EQ(Ft->OwnerName, "docs");
    EXPECT_EQ(Ft->InTable, Docs);
    ASSERT_EQ(Ft->FullTextColumns()->Count(), 2);
    EXPECT_EQ(static_cast<TMySQLFullTextColumn*>(Ft->FullTextColumns()->Items(1))->ColName, "body");
    EXPECT_EQ(Find<TMySQLIndex>(Docs->Indexes(), QStringLiteral("ft_doc")), nullptr);

    auto* Spatial = Find<TMySQLIndex>(Side->Table(QStringLiteral("geo"))->Indexes(), QStringLiteral("sp"));
    ASSERT_NE(Spatial, nullptr);
    EXPECT_EQ(Spatial->IndexType, itSpatial);
    EXPECT_EQ(static_cast<TMySQLConstraintCol*>(Spatial->Columns()->Items(0))->Size, "");
    auto* Hash = Find<TMySQLIndex>(Side->Table(QStringLiteral("mem"))->Indexes(), QStringLiteral("hk"));
    ASSERT_NE(Hash, nullptr);
    EXPECT_EQ(Hash->IndexStyle, "HASH");

    const TMySQLTable* Parent = Side->Table(QStringLiteral("parent"));
    auto* Two = Find<TMySQLIndex>(Parent->Indexes(), QStringLiteral("uq_ab"));
    ASSERT_NE(Two, nullptr);
    ASSERT_EQ(Two->Columns()->Count(), 2);
    EXPECT_EQ(static_cast<TMySQLConstraintCol*>(Two->Columns()->Items(1))->ColPos, 2);
}

// The server sorts a, a-c, a_b, ab, B; a case-sensitive client order differs: every table keeps its index.
TEST_F(MySQLLoadFixture, IndexesFindTheirTableWhateverTheNameOrder) {
    for (const char* Name : {"a", "a-c", "ab", "a_b", "B"}) {
        const TMySQLTable* T = Side->Table(QString::fromUtf8(Name));
        ASSERT_NE(T, nullptr) << Name;
        EXPECT_EQ(T->Indexes()->Count(), 1) << Name;
    }
}

TEST_F(MySQLLoadFixture, ReadsForeignKeysWithTheirActions) {
    const TMySQLTable* Child = Side->Table(QStringLiteral("child"));
    const TMySQLTable* Parent = Side->Table(QStringLiteral("parent"));
    EXPECT_EQ(Names(Child->ForeignKeys()), QStringList({"fk_cascade", "fk_two"}));
    auto* Cascade = Find<TMySQLForeignKey>(Child->ForeignKeys(), QStringLiteral("fk_cascade"));
    ASSERT_NE(Cascade, nullptr);
    EXPECT_EQ(Cascade->DeleteAction, raCascade);
    EXPECT_EQ(Cascade->UpdateAction, raRestrict);
    EXPECT_EQ(Cascade->RefTable, Parent);
    EXPECT_EQ(Cascade->RefTableID, Parent->ID);
    EXPECT_EQ(Cascade->FKTable, Child);
    auto* Two = Find<TMySQLForeignKey>(Child->ForeignKeys(), QStringLiteral("fk_two"));
    ASSERT_NE(Two, nullptr);
    EXPECT_EQ(Two->DeleteAction, raSetNull);
    EXPECT_EQ(Two->UpdateAction, raNone);
    ASSERT_EQ(Two->Columns()->Count(), 2);
    ASSERT_EQ(Two->References()->Count(), 2);
    EXPECT_EQ(static_cast<TConstraintCol*>(Two->Columns()->Items(1))->ColName, "b");
    EXPECT_EQ(static_cast<TConstraintCol*>(Two->References()->Items(1))->ColPos, 2);

    // the key to the filtered table: one error, as no schema filter explains it
    const QStringList Bad = Side->Alerts(esBad);
    EXPECT_EQ(Bad.filter(QStringLiteral("fk_skip")).size(), 1) << Side->AllAlerts();
}

TEST_F(MySQLLoadFixture, ReadsCheckConstraints) {
    const TMySQLTable* Chk = Side->Table(QStringLiteral("chk"));
    QStringList Checks;
    for (TPersistent* Item : *Chk->CheckConstraints()) {
        auto* C = static_cast<TMySQLConstraint*>(Item);
        EXPECT_EQ(C->ConstraintType, ctCheck);
        Checks << C->ConstraintName + u'=' + C->CheckClause;
    }
    EXPECT_EQ(Checks, QStringList({"chk_range=`m` < 100", "n=`n` > 0"}));
    // the json column's own check too
    const TMySQLTable* Kinds = Side->Table(QStringLiteral("kinds"));
    ASSERT_EQ(Kinds->CheckConstraints()->Count(), 1);
    EXPECT_EQ(static_cast<TMySQLConstraint*>(Kinds->CheckConstraints()->Items(0))->CheckClause, "json_valid(`js`)");
}

TEST_F(MySQLLoadFixture, ReadsViewsRoutinesAndTriggers) {
    const TMySQLSchema* S = Side->Schema();
    EXPECT_EQ(Names(S->Views()), QStringList({"v_casc", "v_local", "v_plain"}));
    EXPECT_EQ(Find<TMySQLView>(S->Views(), QStringLiteral("v_local"))->CheckOption, coLocal);
    EXPECT_EQ(Find<TMySQLView>(S->Views(), QStringLiteral("v_casc"))->CheckOption, coCascaded);
    auto* Plain = Find<TMySQLView>(S->Views(), QStringLiteral("v_plain"));
    EXPECT_EQ(Plain->CheckOption, coNone);
    EXPECT_TRUE(Plain->HasExtDef);
    EXPECT_TRUE(Plain->Definition.contains(QStringLiteral("from `")) ||
                Plain->Definition.contains(QStringLiteral("FROM `")))
        << Plain->Definition.toStdString();

    ASSERT_EQ(Names(S->Procedures()), QStringList({"p_count"}));
    auto* Proc = static_cast<TMySQLStoredProcedure*>(S->Procedures()->Items(0));
    EXPECT_TRUE(Proc->HasExtDef);
    EXPECT_TRUE(Proc->Definition.startsWith(QStringLiteral("CREATE "))) << Proc->Definition.toStdString();
    EXPECT_TRUE(Proc->Definition.contains(QStringLiteral("INTO total\r\n  FROM kinds;")));
    EXPECT_FALSE(Proc->Definition.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    ASSERT_EQ(Names(S->Functions()), QStringList({"f_twice"}));
    EXPECT_TRUE(static_cast<TMySQLUserFunction*>(S->Functions()->Items(0))
                    ->Definition.contains(QStringLiteral("RETURN v * 2;\r\nEND")));

    const TMySQLTable* Kinds = Side->Table(QStringLiteral("kinds"));
    ASSERT_EQ(Kinds->Triggers()->Count(), 1);
    auto* Trg = static_cast<TMySQLTrigger*>(Kinds->Triggers()->Items(0));
    EXPECT_EQ(Trg->ReadName(), "trg_kinds");
    EXPECT_EQ(Trg->OwnerName, "kinds");
    EXPECT_TRUE(Trg->OwnerFound);
    EXPECT_TRUE(Trg->TriggerBefore);
    EXPECT_EQ(Trg->TriggerEvent, "INSERT");
    EXPECT_EQ(Trg->Definition, "BEGIN\r\n  SET NEW.i_signed = NEW.i_signed + 1;\r\nEND");
    // the trigger of the filtered table is nowhere
    for (TPersistent* Item : *S->Tables())
        for (TPersistent* T : *static_cast<TMySQLTable*>(Item)->Triggers())
            EXPECT_NE(static_cast<TMySQLTrigger*>(T)->ReadName(), "trg_skip");
}

// A snapshot of the database reads back as the very model the load gave, with every kind of object it holds.
TEST_F(MySQLLoadFixture, ASnapshotReadsBackAsTheLoadedModel) {
    const TMySQLSchema* S = Side->Schema();
    for (const TBaseList* List : {S->Tables(), S->Views(), S->Procedures(), S->Functions()})
        ASSERT_GT(List->Count(), 0) << List->ListName.toStdString();
    QString Error;
    const std::unique_ptr<TSchema> Read = ThroughSnapshot(S, Error);
    ASSERT_TRUE(Read) << Error.toStdString();
    const QString Difference = ModelDifference(S, Read.get());
    EXPECT_TRUE(Difference.isEmpty()) << Difference.toStdString();
}

TEST_F(MySQLLoadFixture, LeavesTheRowsAlone) {
    TMySQLConnection Settings;
    Db->Fill(Settings);
    TMySQLPhysicalConnect P;
    ASSERT_TRUE(P.OpenConnection(&Settings));
    TDbQuery& Q = *P.Q();
    Q.SetText(QStringLiteral("SELECT COUNT(*), GROUP_CONCAT(v ORDER BY id) FROM filled"));
    Q.Open();
    EXPECT_EQ(Q.Field(0).AsInteger(), 3);
    EXPECT_EQ(Q.Field(1).AsString(), "one,two,three");
}

// Loads that change the settings, each on a small database of its own.
class MySQLLoadRun : public testing::Test {
protected:
    void SetUp() override { RegisterMySQLClasses(); }

    std::unique_ptr<TMySQLTestDb> MakeDb(const TMariaDbTestServer& Server, const QString& Sql) {
        auto Db = std::make_unique<TMySQLTestDb>(Server);
        for (const QString& Statement : Sql.split(u';', Qt::SkipEmptyParts))
            if (!Statement.trimmed().isEmpty()) Db->Exec(Statement);
        return Db;
    }
};

const QString KSmall = QStringLiteral("CREATE TABLE t1 (id INT PRIMARY KEY, v VARCHAR(5) DEFAULT 'x');"
                                      "CREATE TABLE `it's` (id INT);"
                                      "CREATE TABLE ex (id INT PRIMARY KEY);"
                                      "CREATE TABLE fk (id INT, r INT, CONSTRAINT fk_ex FOREIGN KEY (r) REFERENCES "
                                      "ex (id));"
                                      "CREATE VIEW v1 AS SELECT id FROM t1;"
                                      "CREATE PROCEDURE p1() SELECT 1;"
                                      "CREATE TRIGGER tr1 BEFORE INSERT ON t1 FOR EACH ROW SET NEW.v = 'y'");

TEST_F(MySQLLoadRun, FamilySwitchesSkipAsSuccess) {
    ZELVO_REQUIRE_MARIADB(Server);
    auto Db = MakeDb(Server, KSmall);
    TSide Side(*Db);
    Side.Physical.WriteObjFilter(QStringLiteral("{Table},{View},\"{Stored Procedure}\",{Function},{Trigger}"));
    ASSERT_TRUE(Side.Load->LoadSchema()) << Side.AllAlerts();
    EXPECT_EQ(Side.Schema()->Tables()->Count(), 0);
    EXPECT_EQ(Side.Schema()->Views()->Count(), 0);
    EXPECT_EQ(Side.Schema()->Procedures()->Count(), 0);
}

// Entries ending in a backslash or holding an escaped quote stay literal patterns on the server.
TEST_F(MySQLLoadRun, FilterEntriesCannotBreakTheCatalogQueries) {
    ZELVO_REQUIRE_MARIADB(Server);
    auto Db = MakeDb(Server, KSmall);
    TSide Side(*Db);
    Side.Physical.WriteObjFilter(QStringLiteral("\"ends\\\" \"it's\" \"x\\' OR 1=1 -- \""));
    Side.Physical.WriteColFilter(QStringLiteral("\"v\\\""));
    ASSERT_TRUE(Side.Load->LoadSchema()) << Side.AllAlerts();
    EXPECT_EQ(Names(Side.Schema()->Tables()), QStringList({"ex", "fk", "t1"}));
    EXPECT_EQ(Side.Table(QStringLiteral("t1"))->Columns()->Count(), 2);
    EXPECT_EQ(Names(Side.Schema()->Views()), QStringList({"v1"}));
}

TEST_F(MySQLLoadRun, AKeyToAFilteredTableGivesOneAlert) {
    ZELVO_REQUIRE_MARIADB(Server);
    auto Db = MakeDb(Server, KSmall);
    for (const bool WithSchemaFilter : {false, true}) {
        TSide Side(*Db);
        if (WithSchemaFilter) Side.Settings.WriteSchemaToInclude(Db->Name());
        Side.Physical.WriteObjFilter(QStringLiteral("ex"));
        ASSERT_TRUE(Side.Load->LoadSchema()) << Side.AllAlerts();
        EXPECT_EQ(Side.Table(QStringLiteral("fk"))->ForeignKeys()->Count(), 0);
        EXPECT_EQ(Side.Alerts(esWarning).filter(QStringLiteral("fk_ex")).size(), WithSchemaFilter ? 1 : 0);
        EXPECT_EQ(Side.Alerts(esBad).filter(QStringLiteral("fk_ex")).size(), WithSchemaFilter ? 0 : 1);
    }
}

TEST_F(MySQLLoadRun, AKeyIntoAnotherDatabaseIsNotTakenForALocalTable) {
    ZELVO_REQUIRE_MARIADB(Server);
    auto Other = MakeDb(Server, QStringLiteral("CREATE TABLE ex (id INT PRIMARY KEY)"));
    auto Db = MakeDb(Server, KSmall + QStringLiteral(";CREATE TABLE xfk (r INT, CONSTRAINT fk_x FOREIGN KEY (r) "
                                                     "REFERENCES `%1`.ex (id))")
                                          .arg(Other->Name()));
    TSide Side(*Db);
    ASSERT_TRUE(Side.Load->LoadSchema()) << Side.AllAlerts();
    EXPECT_EQ(Side.Table(QStringLiteral("xfk"))->ForeignKeys()->Count(), 0);
    EXPECT_EQ(Side.Alerts(esBad).filter(QStringLiteral("fk_x")).size(), 1) << Side.AllAlerts();
    EXPECT_EQ(Side.Table(QStringLiteral("fk"))->ForeignKeys()->Count(), 1);
}

TEST_F(MySQLLoadRun, OwnersAreTheDatabaseWhenAsked) {
    ZELVO_REQUIRE_MARIADB(Server);
    auto Db = MakeDb(Server, KSmall);
    TSide Side(*Db);
    TOptions Options;
    Options.WriteOptionsType(otMySQLComp);
    Side.Load->LoadOptions = &Options;
    ASSERT_NE(Options.LoadOptions(), nullptr);
    Options.LoadOptions()->SetUseMySQLOwner(true);
    ASSERT_TRUE(Side.Load->LoadSchema()) << Side.AllAlerts();
    const TMySQLTable* T1 = Side.Table(Db->Name() + QStringLiteral(".t1"));
    ASSERT_NE(T1, nullptr);
    EXPECT_EQ(T1->ReadOwner(), Db->Name());
    EXPECT_EQ(T1->Columns()->Count(), 2);
    EXPECT_EQ(static_cast<TMySQLView*>(Side.Schema()->Views()->Items(0))->ReadOwner(), Db->Name());
}

// The data load reads what a data script needs to take a trigger off and put it back (its whole statement, its
// definer, the login's rights); a schema load, a round trip less per trigger, only the definer.
TEST_F(MySQLLoadRun, DataSchemaReadsNoRoutinesAndTheTriggersWholeStatements) {
    ZELVO_REQUIRE_MARIADB(Server);
    auto Db = MakeDb(Server, KSmall);
    for (const bool Data : {true, false}) {
        TSide Side(*Db);
        ASSERT_TRUE(Data ? Side.Load->LoadDataSchema() : Side.Load->LoadSchema()) << Side.AllAlerts();
        EXPECT_EQ(Side.Schema()->Tables()->Count(), 4);
        EXPECT_EQ(Side.Schema()->Views()->Count(), 1);
        EXPECT_EQ(Side.Schema()->Procedures()->Count(), Data ? 0 : 1);
        ASSERT_EQ(Side.Table(QStringLiteral("t1"))->Triggers()->Count(), 1);
        const auto* Tr = static_cast<TMySQLTrigger*>(Side.Table(QStringLiteral("t1"))->Triggers()->Items(0));
        EXPECT_TRUE(Tr->Definer.startsWith(Server.User + u'@')) << Tr->Definer.toStdString();
        EXPECT_EQ(Tr->CreateStatement.startsWith(QLatin1String("CREATE DEFINER=")), Data)
            << Tr->CreateStatement.toStdString();
        EXPECT_EQ(Side.Schema()->LoginUser, Data ? Tr->Definer : QString());
        EXPECT_EQ(Side.Schema()->CanSetDefiner, Data);
    }
}

TEST_F(MySQLLoadRun, AStopEndsTheLoad) {
    ZELVO_REQUIRE_MARIADB(Server);
    auto Db = MakeDb(Server, KSmall);
    TSide Side(*Db);
    int Events = 0;
    Side.Load->OnProcess = [&](const QString&, int, int, TRunStatus) {
        ++Events;
        Side.Load->StopLoad = true;
    };
    EXPECT_FALSE(Side.Load->LoadSchema());
    EXPECT_EQ(Events, 1);
}

TEST_F(MySQLLoadRun, FailedOpensEndTheLoadWithTheReason) {
    ZELVO_REQUIRE_MARIADB(Server);
    auto Db = MakeDb(Server, QString());
    {
        // the test server has SSL switched off: the layer refuses the open
        TSide Side(*Db);
        Side.Settings.UseSSL = true;
        EXPECT_FALSE(Side.Load->LoadSchema());
        ASSERT_EQ(Side.Alerts(esFatal).size(), 1) << Side.AllAlerts();
        EXPECT_TRUE(Side.Alerts(esFatal)[0].contains(QStringLiteral("SSL"))) << Side.AllAlerts();
    }
    {
        TSide Side(*Db);
        Side.Settings.WritePassword(QStringLiteral("Wr0ngSecret"));
        EXPECT_FALSE(Side.Load->LoadSchema());
        ASSERT_EQ(Side.Alerts(esFatal).size(), 1);
        EXPECT_FALSE(Side.Alerts(esFatal)[0].contains(QStringLiteral("Wr0ngSecret")));
    }
}

TEST_F(MySQLLoadRun, AnEmptyDatabaseLoads) {
    ZELVO_REQUIRE_MARIADB(Server);
    auto Db = MakeDb(Server, QString());
    TSide Side(*Db);
    ASSERT_TRUE(Side.Load->LoadSchema()) << Side.AllAlerts();
    EXPECT_EQ(Side.Schema()->Tables()->Count(), 0);
    EXPECT_EQ(Side.Schema()->DatabaseName, Db->Name());
    EXPECT_EQ(Side.Load->LowercaseNames(), 0);
}

} // namespace
