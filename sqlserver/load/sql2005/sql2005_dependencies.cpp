// The server's own record of which object refers to which, as id pairs.

#include "sqlserver/load/sql2005_load.h"

#include "core/model/permission.h"
#include "core/model/schema.h"
#include "platform/dac/db_query.h"

#include <memory>

namespace {

TSQLFamilyQuery DependencyQuery(QStringList Lines) {
    TSQLFamilyQuery F;
    F.AlertName = QStringLiteral("System Dependencies");
    F.Lines = std::move(Lines);
    // A failure leaves the pairs read so far and lets the load go on.
    F.FailResult = true;
    return F;
}

// The current row's pair: referencing id, referenced id (a NULL reads as 0).
void AddDependency(TSQL2005Load& Load) {
    TDbQuery* Query = Load.Q();
    const int Referencing = Query->Field(0).AsInteger();
    const int Referenced = Query->Field(1).AsInteger();
    // An object's reference to itself is no dependency.
    if (Referencing == Referenced) return;
    auto Item = std::make_unique<TDependency>();
    Item->ReferencingID = Referencing;
    Item->ReferencedID = Referenced;
    Load.Schema()->DependencyList()->Add(Item.release());
}

} // namespace

bool TSQL2005Load::FetchSQLDependencies() {
    Trace(3153);
    const TSQLServerVersion V = ServerVersion();
    if (V == svAZ || V == svAZ12 || !Schema()) return true;
    return RunFamily(DependencyQuery({QStringLiteral("Select Distinct object_id, referenced_major_id"),
                                      QStringLiteral("From sys.sql_dependencies WITH (NOLOCK)"),
                                      QStringLiteral("Order By object_id")}),
                     [this] { AddDependency(*this); });
}

bool TSQL2005Load::FetchExpressionDependencies() {
    Trace(3154);
    if (!Schema()) return true;
    return RunFamily(DependencyQuery({QStringLiteral("Select Distinct referencing_id, referenced_id"),
                                      QStringLiteral("From sys.sql_expression_dependencies d WITH (NOLOCK)"),
                                      QStringLiteral("Order By referencing_id")}),
                     [this] { AddDependency(*this); });
}
