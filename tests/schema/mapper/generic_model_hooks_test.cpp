/*
 * Checks that, after RegisterMapperClasses, a schema holds a type map list that points back to it
 * and a column's default is rewritten when it is attached to a table.
 */
#include "schema/mapper/data_map_list.h"
#include "schema/mapper/mapper_registration.h"

#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/column.h"

#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

// Q_GADGET in a source file requires the moc include at the end.
class TOracleProbeColumn : public TColumn {
    Q_GADGET
    ZELVO_CLASS(TOracleProbeColumn)
};

namespace {

TEST(GenericModelHooks, SchemaOwnsItsDataMapList) {
    RegisterMapperClasses();
    TBaseSchema schema;
    ASSERT_NE(schema.TSchema::FuncMapList, nullptr);
    EXPECT_EQ(schema.TSchema::FuncMapList->OwnerSchema(), &schema);
}

TEST(GenericModelHooks, ConvertedColumnDefaultsAreRewrittenForSqlServer) {
    // Both tests register, so repeated registration in one process must work.
    RegisterMapperClasses();
    TBaseTable table;
    TOracleProbeColumn source;
    TColumn column;
    column.DefaultValue = "sysdate";
    column.SetTableView(&table, &source);
    EXPECT_EQ(column.DefaultValue, "getdate()");
}

} // namespace

#include "generic_model_hooks_test.moc"
