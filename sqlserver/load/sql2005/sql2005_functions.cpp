// T-SQL functions, and the modules of CLR assemblies: scalar, table-valued and aggregate functions and procedures.

#include "sqlserver/load/sql2005/sql2005_columns.h"
#include "sqlserver/load/sql2005_levels.h"
#include "sqlserver/load/sql2005_load.h"

#include "connect/load_support.h"
#include "core/base/errors.h"
#include "core/base/sql_literals.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "sqlserver/connect/sql_physical_connect.h"

#include <memory>

namespace {

// Serves T-SQL and CLR functions alike. sv9 and the Azure levels get the 2005 class, the rest the
// 2008 class, handed back through the 2005 type.
std::unique_ptr<TSQL2005UserFunction> NewFunction(TSQLServerVersion V) {
    if (V == sv9 || IsAzureLevel(V)) return std::make_unique<TSQL2005UserFunction>();
    return std::make_unique<TSQL2008UserFunction>();
}

// NULL ON NULL INPUT of T-SQL modules: sv10, sv11 and later, not Azure.
bool HasNullOnNullInput(TSQLServerVersion V) {
    return V == sv10 || V >= sv11;
}

// The query admits just TF, FN and IF, so the fallthrough stands for TF. A new type in the Where
// clause would need its own case here, or it would load as a table function.
TFunctionType SQLFunctionType(const QString& Code) {
    if (Code == QLatin1String("IF")) return ftInline;
    if (Code == QLatin1String("FN")) return ftScalar;
    return ftTable;
}

// FetchCLRFunctions handles PC before calling this, which leaves AF for the last return.
TFunctionType CLRFunctionType(const QString& Code) {
    if (Code == QLatin1String("FS")) return ftCLRScalar;
    if (Code == QLatin1String("FT")) return ftCLRTable;
    return ftAggregate;
}

// The literal form of a CLR parameter's default, by its base type.
QString CLRDefaultValue(const QString& BaseType, const QString& Value) {
    // Surrounding the type with commas makes the search match whole names: ",date," does not match
    // inside ",datetime,", nor ",char," inside ",nchar,". The comparison is case-sensitive. For
    // example, nvarchar with abc gives " = N'abc'", varchar with abc gives " = 'abc'", and int
    // with 5 reaches the last return and gives " = 5".
    const QString B = u',' + BaseType + u',';
    if (QStringLiteral(",nchar,nvarchar,ntext,sql_variant,").contains(B))
        return QStringLiteral(" = N'%1'").arg(EscapeQuotes(Value, false));
    // The doubled commas also take an empty base type.
    if (QStringLiteral(",binary,image,varbinary,,char,varchar,uniqueidentifier,text,,date,datetime,datetime2,"
                       "datetimeoffset,smalldatetime,time,,timestamp,")
            .contains(B))
        return QStringLiteral(" = '%1'").arg(EscapeQuotes(Value, false));
    return QStringLiteral(" = %1").arg(Value);
}

// This and the next two helpers read the side queries of FetchCLRFunctions and turn a NULL into an
// empty string, 0 or false.
QString Text(const TDbQuery& Query, int N) {
    return Query.Field(N).IsNull() ? QString() : Query.Field(N).AsString();
}
int Int(const TDbQuery& Query, int N) {
    return Query.Field(N).IsNull() ? 0 : Query.Field(N).AsInteger();
}
bool Bool(const TDbQuery& Query, int N) {
    return !Query.Field(N).IsNull() && Query.Field(N).AsBoolean();
}

// The type of a parameter or result column: the catalog's type name, else the system name of the user type id.
void ReadCLRType(TSQLColumn& Col, const TDbQuery& Query, int TypeName, int Owner) {
    // Both side queries must keep fields 2 to 6 in the same order: user type id, system type id,
    // length, precision, scale. The type name and its owner sit at different positions in the two,
    // so the caller passes those in.
    const int UserType = Int(Query, 2);
    if (!Query.Field(TypeName).IsNull()) {
        Col.WriteDataType(Query.Field(TypeName).AsString());
    } else {
        Col.WriteDataType(SQLSystemTypeName(UserType));
        // The id is kept only when it has no system name either; otherwise -1 marks the type as
        // already resolved by name.
        Col.UDTType = Col.DataType().isEmpty() ? UserType : -1;
    }
    // The schema join of both queries requires the user type id to differ from the system type id,
    // so a built-in type such as int has no owner here.
    if (!Query.Field(Owner).IsNull()) Col.UDTOwner = Query.Field(Owner).AsString();
    // For an alias type this is the underlying type: an alias over nvarchar has the base type
    // nvarchar, which CLRDefaultValue uses to choose the quoting.
    Col.BaseType = SQLSystemTypeName(Int(Query, 3));
    Col.Precision = Int(Query, 5);
    Col.Scale = Int(Query, 6);
    // The display sizes follow from the type, precision and scale, so they go first.
    Col.SetRawSize(Int(Query, 4));
}

} // namespace

// Loads the functions written in T-SQL with a single query, building one object per row in the
// RunFamily callback. A stop set for functions returns true, as skipping them is not a failure.
bool TSQL2005Load::FetchFunctions() {
    Trace(3141);
    if (!PhysicalConnect) return false;
    if (PhysicalConnect->IsStopLoad(QStringLiteral("Function"))) return true;
    TSQLSvrBaseSchema* S = SQLSchemaOf(*this);
    if (!S) return false;
    const TSQLServerVersion V = ServerVersion();
    const bool NullInput = HasNullOnNullInput(V);

    TSQLFamilyQuery F;
    F.AlertName = QStringLiteral("Functions");
    F.ProgressText = QStringLiteral("Loading Functions");
    // User modules are found in sys.sql_modules and the server's own in sys.system_sql_modules.
    // Both are left joined, and ISNULL takes the value from whichever has the object.
    F.Lines << QStringLiteral("Select f.object_id, f.name, s.name as owner,")
            << QStringLiteral("dp.name as principal, f.modify_date,")
            << QStringLiteral("ISNULL(sm.uses_quoted_identifier, ssm.uses_quoted_identifier) as quoted,")
            << QStringLiteral("ISNULL(sm.uses_ansi_nulls, ssm.uses_ansi_nulls) as ansi_nulls,")
            << QStringLiteral("ISNULL(sm.is_schema_bound, ssm.is_schema_bound) as schema_bound,")
            << QStringLiteral("ISNULL(sm.definition, ssm.definition) as definition, f.type,");
    // The shipped flag must land at field 10, directly after f.type at 9, because the callback
    // reads it by number.
    AddShippedColumn(F.Lines, QStringLiteral("f"));
    // Appended last, as field 11, so that versions without it keep the same positions for the
    // rest.
    if (NullInput)
        F.Lines << QStringLiteral(", ISNULL(sm.null_on_null_input, ssm.null_on_null_input) as null_on_null_input");
    F.Lines << QStringLiteral("From sys.all_objects f WITH (NOLOCK)")
            << QStringLiteral("Left Join sys.schemas s WITH (NOLOCK)") << QStringLiteral("On f.schema_id = s.schema_id")
            << QStringLiteral("Left Join sys.database_principals dp WITH (NOLOCK)")
            << QStringLiteral("On f.principal_id = dp.principal_id")
            << QStringLiteral("Left Join sys.sql_modules sm WITH (NOLOCK)")
            << QStringLiteral("On f.object_id = sm.object_id")
            << QStringLiteral("Left Join sys.system_sql_modules ssm WITH (NOLOCK)")
            << QStringLiteral("On f.object_id = ssm.object_id")
            << QStringLiteral("Where f.type in (N'TF', N'FN', N'IF')");
    // The query already has a Where clause, so the name and schema filter has to be joined on with
    // AND.
    F.FilterName = QStringLiteral("f.name");
    F.FilterOwner = QStringLiteral("s.name");
    F.FilterPrefix = QStringLiteral(" AND ");
    F.AfterFilter = SystemObjectClause(QStringLiteral("f"));
    F.OrderBy = QStringLiteral("Order By f.object_id");

    bool Result = RunFamily(F, [&] {
        auto Function = NewFunction(V);
        Function->ParentSchema = S;
        Function->HasExtDef = true;
        // The id is read before the name and the name before the owner, because the message for
        // each missing value quotes the one read before it.
        Function->ID = ColInt(0);
        Function->WriteName(TextOr(1, Function->ReadName(), esBad,
                                   QStringLiteral("Name is Null in User function ID %1").arg(Function->ID)));
        Function->WriteOwner(
            TextOr(2, Function->ReadOwner(), esBad, QStringLiteral("Owner is Null in %1").arg(Function->ReadName())));
        IfNotNullText(3, Function->Principal);
        IfNotNullDateTime(4, Function->Modified);
        Function->Quoted = ColBool(5);
        Function->AnsiNulls = ColBool(6);
        Function->SchemaBound = ColBool(7);
        // When no definition can be read, a T-SQL comment takes its place, so the function still
        // appears in the model with its other properties.
        if (!ReadModuleDefinition(*Function, 8)) Function->Definition = QStringLiteral("-- Function is encrypted");
        Function->FunctionType = SQLFunctionType(ColText(9));
        Function->SystemObject = ColBool(10);
        // Field 11 exists only under the same version test that added it to the query.
        if (NullInput) Function->NullOnNullInput = ColBool(11);
        S->Functions()->Add(Function.release());
    });
    // A cancel that arrives after the last row still turns the result to false. The functions
    // already added stay in the schema.
    if (CancelProcess(QStringLiteral("Functions Loaded"), 1, 1)) Result = false;
    return Result;
}

// Fills what CLR procedures and functions have in common. It works on the current row of the
// FetchCLRFunctions main query and relies on id, name, owner, principal and date at fields 0 to 4
// and the shipped flag at 11.
void TSQL2005Load::ReadCLRModuleRow(TComplexDefinition& Module) {
    Trace(3142);
    Module.ID = ColInt(0);
    Module.WriteName(
        TextOr(1, Module.ReadName(), esBad, QStringLiteral("Name is Null in User Function ID %1").arg(Module.ID)));
    Module.WriteOwner(
        TextOr(2, Module.ReadOwner(), esBad, QStringLiteral("Owner is Null in %1").arg(Module.ReadName())));
    IfNotNullText(3, Module.Principal);
    IfNotNullDateTime(4, Module.Modified);
    // A CLR module has its code in an assembly, so there is no T-SQL text to keep and nothing that
    // could be encrypted.
    Module.Definition.clear();
    Module.Encrypted = false;
    Module.SystemObject = ColBool(11);
}

// Loads modules, their parameters and the result columns of table functions with three queries
// open side by side. All three are sorted by object id and read forward once, like a merge, which
// avoids a query per module. Breaking the sort order of any of them would make modules lose
// parameters or columns.
bool TSQL2005Load::FetchCLRFunctions() {
    Trace(3144);
    if (!PhysicalConnect) return false;
    if (PhysicalConnect->IsStopLoad(QStringLiteral("Function"))) return true;
    TSQLSvrBaseSchema* S = SQLSchemaOf(*this);
    if (!S) return false;
    const TSQLServerVersion V = ServerVersion();
    const bool SystemObjects = LoadSystemDatabases();
    bool Result = true;
    // Both are declared outside the try block so that they can be closed after an exception. They
    // are still null if the failure comes before their creation.
    std::unique_ptr<TDbQuery> Params;
    std::unique_ptr<TDbQuery> Columns;
    try {
        QStringList SQL;
        // Fields 0 to 4 follow the order ReadCLRModuleRow expects. The type is at 5, the assembly
        // details at 6 to 8, the null-input flag at 9, execute_as at 10 and the shipped flag at
        // 11.
        SQL << QStringLiteral("Select f.object_id, f.name, s.name as owner,")
            << QStringLiteral("dp.name as principal, f.modify_date, f.type,")
            << QStringLiteral("a.name as assembly, am.assembly_class, am.assembly_method, am.null_on_null_input,")
            << QStringLiteral("Case When am.execute_as_principal_id = -2 Then N'OWNER'")
            << QStringLiteral("When am.execute_as_principal_id Is Null Then N'CALLER'")
            << QStringLiteral("When am.execute_as_principal_id = f.schema_id Then N'SELF'")
            << QStringLiteral("Else edp.name End As execute_as,");
        AddShippedColumn(SQL, QStringLiteral("f"));
        // The inner joins keep just the objects that are bound to an assembly, while schema and
        // principal are optional.
        SQL << QStringLiteral("From sys.all_objects f WITH (NOLOCK)")
            << QStringLiteral("Left Join sys.schemas s WITH (NOLOCK)") << QStringLiteral("On f.schema_id = s.schema_id")
            << QStringLiteral("Left Join sys.database_principals dp WITH (NOLOCK)")
            << QStringLiteral("On f.principal_id = dp.principal_id")
            << QStringLiteral("Inner Join sys.assembly_modules am WITH (NOLOCK)")
            << QStringLiteral("On f.object_id = am.object_id")
            << QStringLiteral("Left Join sys.database_principals edp WITH (NOLOCK)")
            << QStringLiteral("On am.execute_as_principal_id = edp.principal_id")
            << QStringLiteral("Inner Join sys.assemblies a WITH (NOLOCK)")
            << QStringLiteral("On am.assembly_id = a.assembly_id")
            << QStringLiteral("Where f.type in (N'PC', N'FS', N'FT', N'AF')");
        const QString Filter = PhysicalConnect->GetObjFilterQuery(QStringLiteral("f.name"), QStringLiteral("s.name"));
        // An empty filter adds nothing, as a lone AND would break the statement.
        if (!Filter.isEmpty()) SQL << QStringLiteral(" AND ") + Filter;
        // Shipped modules only: tool-support marks do not hide a CLR module.
        if (!SystemObjects)
            SQL << QStringLiteral("And CAST(Case When f.is_ms_shipped = 1 Then 1")
                << QStringLiteral("Else 0 end AS bit) = 0");
        // The merge below needs ascending ids here and in both side queries.
        SQL << QStringLiteral("Order By f.object_id");
        TDbQuery* Query = OpenQ(SQL);
        // With no CLR modules the two side queries are not even created, and the empty result
        // counts as success.
        if (Query->Eof()) {
            CloseQ();
            return true;
        }

        const QStringList Shipped = SystemObjectClause(QStringLiteral("f"));
        Params = NewQuery();
        if (!Params) throw EZelvoError(QStringLiteral("No query for the CLR parameters"));
        Params->SQL() << QStringLiteral("Select f.object_id, p.name,")
                      << QStringLiteral("p.user_type_id as datatype, p.system_type_id,")
                      << QStringLiteral("p.max_length, p.precision, p.scale, p.is_output, p.default_value,")
                      << QStringLiteral("ts.name as datatypeowner,") << QStringLiteral("type.name as datatype");
        // Not selected on sv9. As the last field, at 11, it leaves the other positions unchanged.
        if (V != sv9) Params->SQL() << QStringLiteral(", p.is_readonly");
        // Within a module, is_output sorts inputs ahead of outputs. A scalar function with
        // parameters 1 and 2 has its return value stored as parameter 0 and marked as output, so
        // the rows arrive as 1, 2, 0. The user's name filter is not applied here, so rows of
        // modules absent from the main query can occur.
        Params->SQL() << QStringLiteral("From sys.all_objects f WITH (NOLOCK)")
                      << QStringLiteral("Inner Join sys.parameters p WITH (NOLOCK)")
                      << QStringLiteral("On f.object_id = p.object_id")
                      << QStringLiteral("Inner Join sys.types type WITH (NOLOCK)")
                      << QStringLiteral("On p.user_type_id = type.user_type_id")
                      << QStringLiteral("Left Join sys.schemas ts WITH (NOLOCK)")
                      << QStringLiteral("On type.schema_id = ts.schema_id")
                      << QStringLiteral("And type.user_type_id <> type.system_type_id")
                      << QStringLiteral("Where f.type in (N'PC', N'FS', N'FT', N'AF')") << Shipped
                      << QStringLiteral("Order By f.object_id, p.is_output, p.parameter_id");
        Params->Open();
        Columns = NewQuery();
        if (!Columns) throw EZelvoError(QStringLiteral("No query for the CLR table columns"));
        // Covers table-valued functions alone, the one module type here with result columns. The
        // identity settings come as text, for instance (1, 1) for seed 1 and increment 1, and are
        // NULL for an ordinary column.
        Columns->SQL() << QStringLiteral("Select f.object_id, c.name,")
                       << QStringLiteral("c.user_type_id as datatype, c.system_type_id,")
                       << QStringLiteral("c.max_length, c.precision, c.scale, c.collation_name,")
                       << QStringLiteral("ts.name as datatypeowner,") << QStringLiteral("type.name as datatype,")
                       << QStringLiteral("c.is_nullable, c.default_object_id as defaultid, c.rule_object_id as ruleid,")
                       << QStringLiteral("Case c.is_identity")
                       << QStringLiteral("When 1 Then '(' + Cast(icol.seed_value As varchar(30))  + ', ' + "
                                         "Cast(icol.increment_value As varchar(30)) + ')' End As IdentityValue,")
                       << QStringLiteral("c.is_computed, c.is_rowguidcol AS GuidCol")
                       << QStringLiteral("From sys.all_objects f WITH (NOLOCK)")
                       << QStringLiteral("Inner Join sys.all_columns c WITH (NOLOCK)")
                       << QStringLiteral("On f.object_id = c.object_id")
                       << QStringLiteral("Left Join sys.identity_columns icol WITH (NOLOCK)")
                       << QStringLiteral("On f.object_id = icol.object_id And c.column_id = icol.column_id")
                       << QStringLiteral("Inner Join sys.types type WITH (NOLOCK)")
                       << QStringLiteral("On c.user_type_id = type.user_type_id")
                       << QStringLiteral("Left Join sys.schemas ts WITH (NOLOCK)")
                       << QStringLiteral("On type.schema_id = ts.schema_id")
                       << QStringLiteral("And type.user_type_id <> type.system_type_id")
                       << QStringLiteral("Where f.type = N'FT'") << Shipped
                       << QStringLiteral("Order By f.object_id, c.column_id");
        Columns->Open();

        // Reads the current parameter row without advancing; the calling loop moves the query.
        auto ReadParam = [&](TBaseList& Into, bool ReturnParam) {
            Trace(3143);
            auto Param = std::make_unique<TSQLParamColumn>();
            Param->ReturnParam = ReturnParam;
            Param->ColName =
                NullCheck(Params->Field(1), QString(), esBad, QStringLiteral("Unknown CLR Function parameter name"))
                    .toString();
            // In this query the type name is field 10 and its owner field 9; in the column query
            // they are 9 and 8.
            ReadCLRType(*Param, *Params, 10, 9);
            // Must follow ReadCLRType, which sets the BaseType that decides the quoting. A NULL
            // default leaves DefaultValue untouched.
            if (!Params->Field(8).IsNull())
                Param->DefaultValue = CLRDefaultValue(Param->BaseType, Params->Field(8).AsString());
            if (V != sv9) Param->IsReadOnly = Bool(*Params, 11);
            Into.Add(Param.release());
        };
        auto ReadResultColumn = [&](TBaseList& Into) {
            auto Col = std::make_unique<TSQLParamColumn>();
            Col->ColName =
                NullCheck(Columns->Field(1), QString(), esBad, QStringLiteral("Unknown CLR Function Table column name"))
                    .toString();
            ReadCLRType(*Col, *Columns, 9, 8);
            Col->Collation = Text(*Columns, 7);
            Col->Nullable = Bool(*Columns, 10);
            Col->IdentitySettings = Text(*Columns, 13);
            // The flag is derived from the text: (1, 1) makes it an identity column, and a NULL,
            // read as an empty string, does not.
            Col->Identity = !Col->IdentitySettings.isEmpty();
            Col->GUIDCol = Bool(*Columns, 15);
            Into.Add(Col.release());
        };

        for (int N = 1; !Query->Eof(); ++N) {
            // N starts at 1, so cancelling is first checked at the second module and then at every
            // other one. Modules already added remain.
            if (N % 2 == 0 && CancelProcess(QStringLiteral("Loading CLR Functions"), N, 1)) {
                Result = false;
                break;
            }
            const QString Code = ColText(5);
            bool Table = false;
            TBaseList* ParamList = nullptr;
            TBaseList* ColumnList = nullptr;
            int ModuleID = 0;
            // Generic because procedures and functions are separate classes with the same assembly
            // members. It also sets ModuleID, the key by which the side queries are matched below.
            auto ReadAssembly = [&](auto& Module) {
                ReadCLRModuleRow(Module);
                ModuleID = Module.ID;
                Module.ExecuteAs = ColText(10);
                Module.Assembly = ColText(6);
                Module.AssemblyClass = ColText(7);
                Module.AssemblyMethod = ColText(8);
                Module.ParentSchema = S;
            };
            // A procedure leaves Table false and ColumnList null, so the column step at the end of
            // the loop is skipped for it.
            if (Code == QLatin1String("PC")) {
                auto Procedure = std::make_unique<TSQL2005StoredProcedure>();
                ReadAssembly(*Procedure);
                Procedure->ProcedureType = ptCLR;
                ParamList = Procedure->ReadParams();
                S->Procedures()->Add(Procedure.release());
            } else {
                auto Function = NewFunction(V);
                ReadAssembly(*Function);
                Function->FunctionType = CLRFunctionType(Code);
                Table = Function->FunctionType == ftCLRTable;
                // A NULL keeps the value the function object was constructed with.
                if (!Query->Field(9).IsNull()) Function->NullOnNullInput = ColBool(9);
                // The list pointers are taken before release hands the function to the schema.
                // They stay usable afterwards because the function itself lives on there and still
                // owns the lists.
                ParamList = Function->ReadParams();
                ColumnList = Function->ReadColumns();
                S->Functions()->Add(Function.release());
            }
            ParamList->Clear();
            // Skips parameters of modules that the main query left out. With modules 10 and 30 and
            // parameter rows for 10, 10, 20 and 30, module 10 takes two rows, then the row for 20
            // is passed over and module 30 takes the last. A module without parameters stops at
            // the next higher id and consumes nothing.
            while (!Params->Eof() && Int(*Params, 0) < ModuleID)
                Params->Next();
            for (; !Params->Eof() && Int(*Params, 0) == ModuleID; Params->Next()) {
                // The output flag is also passed on as ReturnParam, so an OUTPUT parameter of a
                // procedure carries that mark as well.
                const bool Output = Bool(*Params, 7);
                // A table-valued function's result is described by its columns, not by a return parameter.
                if (!Output || !Table) ReadParam(*ParamList, Output);
            }
            if (Table) {
                // The same merge on the column query. Other module types do not move it, so it
                // waits at the rows of the next table function.
                while (!Columns->Eof() && Int(*Columns, 0) < ModuleID)
                    Columns->Next();
                for (; !Columns->Eof() && Int(*Columns, 0) == ModuleID; Columns->Next())
                    ReadResultColumn(*ColumnList);
            }
            Query->Next();
        }
    } catch (const std::exception& E) {
        // Modules added before the exception stay in the schema, and the false result marks the
        // load as incomplete.
        AddAlert(ExceptionText(E), esBad, QStringLiteral("CLR Functions"));
        Result = false;
    }
    // Cancel, exception and normal end all pass here. The null tests cover a failure before a side
    // query was created.
    if (Columns) Columns->Close();
    if (Params) Params->Close();
    CloseQ();
    return Result;
}
