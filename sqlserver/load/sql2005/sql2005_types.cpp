// Alias, table and CLR types, and the table columns that use them.

#include "sqlserver/load/sql2005/sql2005_columns.h"
#include "sqlserver/load/sql2005_levels.h"
#include "sqlserver/load/sql2005_load.h"

#include "connect/load_support.h"
#include "core/base/errors.h"
#include "core/model/base_list.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "sqlserver/connect/sql_physical_connect.h"

#include <memory>

namespace {

// Loads alias types and CLR types into the schema's type list and then has the schema connect the
// loaded objects to them. FetchUDTs runs two queries, one on sys.types and one on
// sys.assembly_types, and ReadTypeHead reads the four leading columns they share. Defaults, rules
// and the entries of table types are looked up by id in lists that must be filled beforehand. The
// connecting step comes last, as it needs both kinds of type in the list, and it runs even when
// types are switched off.
std::unique_ptr<TSQL2005UDT> NewType(TSQLServerVersion V) {
    if (IsAzureLevel(V)) return std::make_unique<TSQLAzureUDT>();
    return std::make_unique<TSQL2005UDT>();
}

// The first item of List with the id, or null.
TBaseObject* ByID(const TBaseList& List, int ID) {
    // A linear search that passes over empty entries. Callers must handle null, which simply means
    // that the object was not loaded.
    for (int I = 0; I < List.Count(); ++I)
        if (auto* Object = List.Item<TBaseObject>(I); Object && Object->ID == ID) return Object;
    return nullptr;
}

} // namespace

// Relies on both queries selecting id, name, schema and principal as columns 0 to 3. The name is
// read before the schema because the message about a missing schema quotes it.
void TSQL2005Load::ReadTypeHead(TSQLUDT& Type) {
    Type.ID = ColInt(0);
    Type.WriteName(TextOr(1, Type.ReadName(), esBad, QStringLiteral("Name is Null in UDT ID %1").arg(Type.ID)));
    Type.WriteOwner(TextOr(2, Type.ReadOwner(), esBad, QStringLiteral("Owner is Null in %1").arg(Type.ReadName())));
    IfNotNullText(3, Type.Principal);
    Type.Definition.clear();
}

// Returns false on a cancel, an error or a missing connection or schema, and the connecting step
// is then not reached if loading stopped early. Types already added stay in the list.
bool TSQL2005Load::FetchUDTs() {
    Trace(3147);
    TSQLSvrBaseSchema* S = SQLSchemaOf(*this);
    if (!PhysicalConnect || !S) return false;
    const TSQLServerVersion V = ServerVersion();
    // Serves both queries, so each must keep the aliases t for the type and s for its schema.
    const QString Filter = PhysicalConnect->GetObjFilterQuery(QStringLiteral("t.name"), QStringLiteral("s.name"));
    TBaseList* Types = S->UDTs();
    bool Result = true;
    // One counter over both queries.
    int N = 1;
    // Call once per row, since each call counts. It tests before counting: row 1 passes unchecked
    // and row 2 asks. After three alias rows N is 4, so the first CLR row asks too.
    auto Stopped = [&] {
        const bool Stop = N % 2 == 0 && CancelProcess(QStringLiteral("Loading User Defined Data Types"), N, 1);
        ++N;
        return Stop;
    };
    try {
        QStringList SQL;
        SQL << QStringLiteral("Select t.user_type_id, t.name, s.name as owner,")
            << QStringLiteral("dp.name as principal, t.system_type_id,")
            << QStringLiteral("t.max_length, t.precision, t.scale,")
            << QStringLiteral("t.is_nullable, t.default_object_id, t.rule_object_id");
        // Column 11 exists only above the 2005 level, so the row loop must test the version before
        // reading it.
        if (V != sv9) SQL << QStringLiteral(", t.is_table_type");
        SQL << QStringLiteral("From sys.types t WITH (NOLOCK)")
            << QStringLiteral("Left Join sys.schemas s WITH (NOLOCK)") << QStringLiteral("On t.schema_id = s.schema_id")
            << QStringLiteral("Left Join sys.database_principals dp WITH (NOLOCK)")
            << QStringLiteral("On t.principal_id = dp.principal_id");
        // 2005 has no type flags: the sys schema, CLR types (240) and system types stay out.
        SQL << (V == sv9 ? QStringLiteral("Where t.schema_id != 4 and t.system_type_id != 240 and t.system_type_id != "
                                          "t.user_type_id")
                         : QStringLiteral("Where t.is_user_defined = 1 And t.is_assembly_type = 0"));
        if (!Filter.isEmpty()) SQL << QStringLiteral(" AND ") + Filter;
        SQL << QStringLiteral("Order By t.user_type_id");
        TDbQuery* Query = OpenQ(SQL);
        for (; !Query->Eof(); Query->Next()) {
            if (Stopped()) {
                Result = false;
                break;
            }
            // Table types never reach the code that adds an entry. Their existing entry is
            // completed in place, which avoids a second one with the same id.
            if (V != sv9 && ColBool(11)) {
                // The table type's entry was made with its table; a missing one was switched off or filtered.
                if (auto* Type = dynamic_cast<TSQLUDT*>(ByID(*Types, ColInt(0)))) {
                    ReadTypeHead(*Type);
                    Type->Nullable = ColBool(8);
                    Type->HasExtDef = true;
                }
                continue;
            }
            auto Type = NewType(V);
            Type->UDTType = utUserDefined;
            Type->HasExtDef = true;
            ReadTypeHead(*Type);
            Type->BaseType = SQLSystemTypeName(ColInt(4));
            Type->Precision = ColInt(6);
            Type->Scale = ColInt(7);
            // The size text follows from the type, precision and scale, so they go first.
            Type->SetRawSize(ColInt(5));
            Type->Nullable = ColBool(8);
            // Cleared first, so a type without a default, or with one that is not in the loaded
            // list, ends up with an empty default name.
            Type->WriteDefaultName(QString());
            // An id of 0 means that no default is bound, and the search is skipped.
            if (const int DefaultID = ColInt(9)) {
                if (const TBaseObject* Default = ByID(*S->ReadDefaults(), DefaultID)) {
                    Type->WriteDefaultName(Default->ReadName());
                    Type->WriteDefaultOwner(Default->ReadOwner());
                    Type->DefaultID = Default->ID;
                }
            }
            Type->RuleName.clear();
            // Works like the default above: 0 means no rule, and a rule that was not loaded leaves
            // the name empty.
            if (const int RuleID = ColInt(10)) {
                if (const TBaseObject* Rule = ByID(*S->ReadRules(), RuleID)) {
                    Type->RuleName = Rule->ReadName();
                    Type->RuleOwner = Rule->ReadOwner();
                    Type->RuleID = Rule->ID;
                }
            }
            Type->SystemObject = false;
            // The list takes over the object; the unique_ptr protects it only while it is being
            // filled.
            Types->Add(Type.release());
        }
        CloseQ();
        // A cancel ends the whole load here, before the CLR query is opened and before any column
        // is connected.
        if (!Result) return false;

        // A server without the catalog view, or without the right to read it, has no CLR types to give.
        try {
            // The inner handler forgives one error type only. Other standard exceptions reach the
            // outer handler, which raises an alert and makes the load fail.
            QStringList CLR;
            CLR << QStringLiteral("Select t.user_type_id, t.name, s.name as owner,")
                << QStringLiteral("dp.name as principal, a.name as assembly,") << QStringLiteral("t.assembly_class")
                << QStringLiteral("From sys.assembly_types t WITH (NOLOCK)")
                << QStringLiteral("Left Join sys.schemas s WITH (NOLOCK)")
                << QStringLiteral("On t.schema_id = s.schema_id")
                << QStringLiteral("Left Join sys.database_principals dp WITH (NOLOCK)")
                << QStringLiteral("On t.principal_id = dp.principal_id")
                << QStringLiteral("Inner Join sys.assemblies a WITH (NOLOCK)")
                << QStringLiteral("On t.assembly_id = a.assembly_id");
            // The 2005 query has no condition of its own, so a filter must open the WHERE; at the
            // other levels it continues an existing one with AND.
            if (V == sv9) {
                if (!Filter.isEmpty()) CLR << QStringLiteral("WHERE ") + Filter;
            } else {
                CLR << QStringLiteral("Where t.is_user_defined = 1");
                if (!Filter.isEmpty()) CLR << QStringLiteral(" AND ") + Filter;
            }
            CLR << QStringLiteral("Order By t.user_type_id");
            Query = OpenQ(CLR);
            for (; !Query->Eof(); Query->Next()) {
                if (Stopped()) {
                    Result = false;
                    break;
                }
                auto Type = NewType(V);
                Type->UDTType = utCLRType;
                Type->HasExtDef = false;
                // Must come before the assembly fields, whose messages quote the type's name.
                ReadTypeHead(*Type);
                Type->BaseType.clear();
                Type->SetRawSize(-1);
                Type->Nullable = false;
                Type->Assembly =
                    TextOr(4, Type->Assembly, esBad, QStringLiteral("Assembly is Null in %1").arg(Type->ReadName()));
                Type->AssemblyClass = TextOr(5, Type->AssemblyClass, esBad,
                                             QStringLiteral("AssemblyClass is Null in %1").arg(Type->ReadName()));
                Type->SystemObject = false;
                Types->Add(Type.release());
            }
        } catch (const EZelvoError& E) {
            // A server that refuses the CLR catalog view loads without CLR types; that is no failure.
            LogSkipped("reading the CLR types", E);
        }
        // Closes the CLR query whether it was read to the end, cancelled or refused, before the
        // connecting step starts.
        CloseQ();
        if (!Result) return false;

        // Asked this late on purpose of order: leaving at the top when types are switched off
        // would leave the columns that use them unresolved.
        const bool Switched = PhysicalConnect->IsStopLoad(QStringLiteral("User Defined Type"));
        S->AssignUDTToObjects(!Switched);
        // Switched off: the column types are resolved, the types themselves go.
        if (Switched) Types->Clear();
    } catch (const std::exception& E) {
        AddAlert(ExceptionText(E), esBad, QStringLiteral("UDTs"));
        Result = false;
    }
    CloseQ();
    return Result;
}
