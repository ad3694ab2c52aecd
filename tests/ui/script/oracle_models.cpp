/*
 * Builds a schema through the model builder, adds the table on request, and releases ownership.
 */
#include "tests/ui/script/oracle_models.h"

#include "tests/support/oracle_model_builder.h"

TSchema* NewOracleSchema(bool WithOrders) {
    auto S = OraModel::NewSchema();
    if (WithOrders) OraModel::AddColumn(OraModel::AddTable(*S, "HR", "ORDERS"), "ID", "NUMBER", false);
    return S.release();
}
