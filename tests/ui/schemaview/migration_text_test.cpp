#include "schema/mysql/mysql_code.h"
#include "tests/support/golden.h"
#include "tests/support/mysql_model_builder.h"
#include "tests/support/qstring_printer.h"
#include "ui/schemaview/migration_text.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>

namespace {

struct TCol {
    const char* Name;
    const char* Type;
    int Size = 0, Precision = 0, Scale = 0;
    bool Nullable = false, Identity = false, Unsigned = false;
    const char* Default = "";
};

std::unique_ptr<TMySQLSchema> Table(const QList<TCol>& Cols, const std::function<void(TBaseTable*)>& Indexes = {}) {
    auto S = MySqlModel::NewSchema("shop");
    TMySQLTable* T = MySqlModel::AddTable(*S, "items");
    for (const TCol& C : Cols) {
        TMySQLColumn* Col = MySqlModel::AddColumn(T, C.Name, C.Type, C.Nullable);
        Col->SetRawSize(C.Size);
        Col->Precision = C.Precision;
        Col->Scale = C.Scale;
        Col->Identity = C.Identity;
        Col->IsUnsigned = C.Unsigned;
        Col->DefaultValue = QString::fromUtf8(C.Default);
    }
    if (Indexes) Indexes(T);
    return S;
}

const TBaseTable& Only(const std::unique_ptr<TMySQLSchema>& S) {
    return *S->Tables()->Item<TBaseTable>(0);
}

} // namespace

TEST(MigrationText, GoldensOfTheTypeTableAndModifiers) {
    struct Case {
        const char* Golden;
        std::unique_ptr<TMySQLSchema> Schema;
    };
    Case Cases[] = {
        {"timestamps.txt", Table({{"id", "int", 11, 0, 0, false, true},
                                  {"name", "varchar", 50, 0, 0, true},
                                  {"created_at", "timestamp"},
                                  {"updated_at", "timestamp"}},
                                 [](TBaseTable* T) { MySqlModel::AddIndex(T, "PRIMARY", itPrimary, {"id"}); })},
        {"decimals.txt", Table({{"price", "decimal", 0, 10, 2},
                                {"small", "decimal", 0, 8, 2},
                                {"fine", "decimal", 0, 12, 4},
                                {"plus", "decimal", 0, 10, 2, false, false, true},
                                {"ratio", "double", 0, 8, 0},
                                {"ratio2", "double", 0, 8, 3}})},
        {"flag.txt", Table({{"active", "tinyint", 1, 0, 0, false, false, false, "1"},
                            {"level", "tinyint", 4, 0, 0, false, false, true, "0"}})},
        // The type no row names gives no line, and the notice does not allow for it.
        {"morphs.txt", Table({{"id", "int", 11},
                              {"guid", "uniqueidentifier"},
                              {"item_type", "varchar", 20},
                              {"item_id", "bigint", 20}})},
        {"unique_pair.txt", Table({{"a", "int", 11}, {"b", "int", 11}, {"c", "int", 11}},
                                  [](TBaseTable* T) {
                                      MySqlModel::AddIndex(T, "uq_ab", itIndex, {"a", "b"}, true);
                                      MySqlModel::AddIndex(T, "ix_c", itIndex, {"c"});
                                  })},
        // Stored defaults reach PHP only as quoted text or as a number.
        {"defaults.txt", Table({{"note", "varchar", 40, 0, 0, false, false, false, "it's a \\ path"},
                                {"qty", "int", 11, 0, 0, false, false, false, "1); system('x'); //"},
                                {"rate", "decimal", 0, 9, 2, false, false, false, "1.50"},
                                {"word", "varchar", 10, 0, 0, false, false, false, "'none'"}})},
    };
    for (Case& C : Cases) {
        SCOPED_TRACE(C.Golden);
        EXPECT_GOLDEN("migration_text", C.Golden, MakeLaravelText(Only(C.Schema)));
    }
}

TEST(MigrationText, NamesAndLineEnds) {
    auto S = Table({{"o'k", "text"}});
    S->Tables()->Item<TBaseTable>(0)->WriteName("we'ird\\t");
    const QString Text = MakeLaravelText(Only(S));
    EXPECT_TRUE(Text.contains("Schema::create('we\\'ird\\\\t', function(Blueprint $table) {\r\n"));
    EXPECT_TRUE(Text.contains("    $table->text('o\\'k');\r\n"));
    EXPECT_TRUE(Text.endsWith("});\r\n"));
    EXPECT_FALSE(Text.contains(QRegularExpression("[^\r]\n")));
}
