// Foreign keys of the loaded tables with their key columns, actions and flags, linked to both tables.

#include "sqlserver/load/sql2005/sql2005_indexes.h"
#include "sqlserver/load/sql2005_levels.h"
#include "sqlserver/load/sql2005_load.h"

#include "connect/load_support.h"
#include "core/model/base_table.h"
#include "core/model/constraint.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "sqlserver/connect/sql_physical_connect.h"

#include <memory>

namespace {

// Codes 0 to 3 map to none, cascade, set null and set default. Another code leaves Action as it
// was, so the value the key was constructed with stands.
void SetAction(TReferentialAction& Action, int Code) {
    switch (Code) {
    case 0:
        Action = raNone;
        break;
    case 1:
        Action = raCascade;
        break;
    case 2:
        Action = raSetNull;
        break;
    case 3:
        Action = raSetDefault;
        break;
    default:
        break;
    }
}

// Finds a column by its catalog column id. The id is compared with ColPos and not used as an
// index, because ids can have gaps once columns have been dropped. The table keeps ownership of
// the result, and nullptr means that no loaded column has that id.
const TSQLColumn* ColumnWithPos(const TBaseTable& Table, int ColPos) {
    for (TPersistent* Item : *Table.Columns()) {
        const auto* Col = dynamic_cast<const TSQLColumn*>(Item);
        if (Col && Col->ColPos == ColPos) return Col;
    }
    return nullptr;
}

} // namespace

// Needs the tables and their columns loaded beforehand, since keys are attached to existing table
// objects and column ids are resolved against them. The query gives one row per key column.
// WalkOwners pairs rows with tables, and ReadForeignKey consumes the rows of one whole key per
// call.
bool TSQL2005Load::FetchForeignKeys() {
    Trace(3132);
    if (!PhysicalConnect) return false;
    TSQLSvrBaseSchema* SQLSchema = SQLSchemaOf(*this);
    if (!SQLSchema) return false;
    bool Result = true;
    try {
        // Fields are read by position further down, so a new column belongs at the end. The index
        // join is a left join, so a key whose referenced index is not found is still loaded.
        QStringList L{QStringLiteral("Select fk.parent_object_id, fk.referenced_object_id,"),
                      QStringLiteral("fk.name, fkc.parent_column_id, fkc.referenced_column_id,"),
                      QStringLiteral("fkc.constraint_column_id, i.name as index_name,"),
                      QStringLiteral("fk.update_referential_action, fk.delete_referential_action,"),
                      QStringLiteral("fk.is_not_trusted, fk.is_not_for_replication, fk.is_disabled"),
                      QStringLiteral("From sys.foreign_keys fk WITH (NOLOCK)"),
                      QStringLiteral("Inner Join sys.foreign_key_columns fkc WITH (NOLOCK)"),
                      QStringLiteral("On fk.object_id = fkc.constraint_object_id"),
                      QStringLiteral("Left Join sys.indexes i WITH (NOLOCK)"),
                      QStringLiteral("On fk.referenced_object_id = i.object_id"),
                      QStringLiteral("And fk.key_index_id = i.index_id"),
                      QStringLiteral("Inner Join sys.objects p WITH (NOLOCK)"),
                      QStringLiteral("On fk.parent_object_id = p.object_id"),
                      QStringLiteral("Where OBJECTPROPERTY(p.object_id, N'TableIsFake') = 0")};
        // Without system databases, keys whose parent table was shipped with the server are left
        // out.
        if (!LoadSystemDatabases())
            L << QStringLiteral("And CAST(Case When p.is_ms_shipped = 1 Then 1 ")
              << QStringLiteral("Else 0 end AS bit) = 0");
        // The grouping below depends on this order: keys of one table follow each other, the rows
        // of one key stay together, and its columns come in key order.
        L << QStringLiteral("Order By fk.parent_object_id, fk.object_id, fkc.constraint_column_id");
        TDbQuery* Query = OpenQ(L);
        // A NULL id becomes -1, which keeps it apart from a real object id in the comparisons
        // below.
        auto IDOrNone = [&](int N) { return Query->Field(N).IsNull() ? -1 : ColInt(N); };

        TBaseList* Tables = SQLSchema->Tables();
        // Starts on the first row of a key and leaves the query on the first row after it, whether
        // the key is kept or dropped.
        auto ReadForeignKey = [&](TBaseTable* Table) {
            auto Key = std::make_unique<TForeignKey>();
            Key->KeyName = TextOr(2, Key->KeyName, esBad, QStringLiteral("KeyName is Null in "));
            Key->FKTable = Table;
            // A missing index name is legitimate here, so the NULL test comes first and TextOr is
            // not asked to report it.
            if (!Query->Field(6).IsNull())
                Key->FKIndex = TextOr(6, Key->FKIndex, esBad, QStringLiteral("Index is Null in "));
            SetAction(Key->UpdateAction, ColInt(7));
            SetAction(Key->DeleteAction, ColInt(8));
            Key->NotTrusted = ColBool(9);
            Key->NotReplicatedFK = ColBool(10);
            Key->Disabled = ColBool(11);
            Key->RefTableID = IntOr(1, Key->RefTableID, esBad, QStringLiteral("RefTableID is Null in "));
            // A key that refers to its own table finds that same table here.
            for (TPersistent* Item : *Tables) {
                auto* Other = dynamic_cast<TBaseTable*>(Item);
                if (Other && Other->ID == Key->RefTableID) {
                    Key->RefTable = Other;
                    break;
                }
            }
            // With a schema filter set, the referenced table may have been left out on purpose, so
            // this is a warning. Without a filter it counts as an error. Either way the key is
            // freed on return and does not reach the table.
            if (!Key->RefTable) {
                if (!PhysicalConnect->SchemaToInclude().isEmpty())
                    AddAlert(QStringLiteral("Foreign Key Reference %1 has possibly been excluded due to Schema filter. "
                                            "This FK is ignored.")
                                 .arg(Key->KeyName),
                             esWarning, Key->KeyName);
                else
                    AddAlert(QStringLiteral("The reference table ID could not be located for the ") + Key->KeyName +
                                 QStringLiteral(" foreign key"),
                             esBad, QStringLiteral("Foreign Key"));
                // The first step is unconditional so that the walk moves on even if the row fails
                // the test below, as a NULL reference id would. The loop then passes the key's
                // remaining rows.
                Query->Next();
                while (!Query->Eof() && ColText(2) == Key->KeyName && IDOrNone(1) == Key->RefTableID)
                    Query->Next();
                return;
            }
            // Name and referenced id together mark the rows of one key. A key over two columns has
            // two rows, with constraint_column_id 1 and 2, and yields entries at positions 1 and 2
            // in both lists.
            while (!Query->Eof() && ColText(2) == Key->KeyName && IDOrNone(1) == Key->RefTable->ID) {
                const int Pos = ColInt(5);
                if (const TSQLColumn* Col = ColumnWithPos(*Table, ColInt(3))) {
                    auto* Entry = new TConstraintCol;
                    Entry->ColName = Col->ColName;
                    Entry->ColPos = Pos;
                    Key->Columns()->Add(Entry);
                }
                // The referenced column gets the same Pos as the referencing one, and that number
                // ties the pair together across the two lists.
                if (const TSQLColumn* Col = ColumnWithPos(*Key->RefTable, ColInt(4))) {
                    auto* Entry = new TConstraintCol;
                    Entry->ColName = Col->ColName;
                    Entry->ColPos = Pos;
                    Key->References()->Add(Entry);
                }
                Query->Next();
            }
            // The table takes ownership only now, so an exception while the key is being read
            // frees it and leaves no half-read key behind.
            Table->ForeignKeys()->Add(Key.release());
        };

        TOwnerWalk Walk{QStringLiteral("Loading Foreign Keys"), false, SameObject, nullptr, nullptr};
        Result =
            WalkOwners(*Tables, Walk, [&](TBaseObject& Owner) { ReadForeignKey(static_cast<TBaseTable*>(&Owner)); });
    } catch (const std::exception& E) {
        // Keys attached before the exception stay in their tables; the false result tells the
        // caller that the load is incomplete.
        AddAlert(ExceptionText(E), esBad, QStringLiteral("Foreign Keys"));
        Result = false;
    }
    Q()->Close();
    return Result;
}
