// Data spaces (filegroups, FILESTREAM and memory-optimized spaces) and FileTables.

#include "sqlserver/load/sql2005_load.h"

#include "core/options/options.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_table.h"

#include <memory>

// Loads the data spaces and the FileTables of a database into the schema. Each method casts the
// schema to the class that has the target list and returns true without a query when the cast
// fails. Otherwise it describes the select in a TSQLFamilyQuery and gives RunFamily a callback
// that builds one object from the current row. The callbacks read by position, so they must follow
// the order of the select list.
bool TSQL2005Load::FetchDataSpaces() {
    auto* S = dynamic_cast<TSQLSvrSchema*>(Schema());
    if (!S) return true;
    TSQLFamilyQuery F;
    F.Code = 3130;
    F.AlertName = QStringLiteral("File Data Spaces");
    F.ProgressText = QStringLiteral("Loading Data Spaces");
    F.ProgressAtEvenIndex = true;
    // Type PS stands for partition schemes, which sys.data_spaces lists next to the filegroups;
    // they are left out here.
    F.Lines = {QStringLiteral("select"), QStringLiteral("data_space_id, name, type, is_default"),
               QStringLiteral("from sys.data_spaces ds"), QStringLiteral("where type <> 'PS'"),
               QStringLiteral("order by is_default desc, type")};
    // Nothing this family reads may stop the load.
    F.FailResult = true;
    // A null Compare counts as not ignoring the default filegroup: table options without compare
    // options make EmptyDefault true, and the stored name is blank. Without load options or table
    // options it is false, and the real name is stored.
    const auto* Compare =
        LoadOptions ? dynamic_cast<const TSQLSvrCompareOptions*>(LoadOptions->ReadCompareOptions()) : nullptr;
    // With table options the compare leaves the default filegroup out unless told to keep it.
    const bool EmptyDefault =
        LoadOptions && LoadOptions->ReadTableOptions() && !(Compare && Compare->IgnoreDefaultFileGroup());
    return RunFamily(F, [&] {
        auto Space = std::make_unique<TSQLFileSpace>();
        Space->ID = ColInt(0);
        Space->WriteName(ColText(1));
        Space->TypeCode = ColText(2).toUpper();
        Space->IsDefault = ColBool(3);
        Space->IsSystem = false;
        // A FILESTREAM space can carry is_default too, so the type test keeps its name from
        // replacing that of the default row filegroup.
        if (Space->IsDefault && Space->TypeCode == QLatin1String("FG"))
            S->FDefaultFileGroup = EmptyDefault ? QString() : Space->ReadName();
        S->ReadFileSpaces()->Add(Space.release());
    });
}

bool TSQL2005Load::FetchFileTables() {
    auto* S = dynamic_cast<TSQL2012Schema*>(Schema());
    if (!S) return true;
    TSQLFamilyQuery F;
    F.Code = 3131;
    F.FamilyName = QStringLiteral("File Table");
    F.AlertName = QStringLiteral("File Tables");
    F.ProgressText = QStringLiteral("Loading File Tables");
    F.ProgressAtEvenIndex = true;
    // The FILESTREAM space is a left join, so a FileTable without a matching space still gives a
    // row.
    F.Lines = {QStringLiteral("select"),
               QStringLiteral("ft.object_id, st.name, sh.name as owner, ft.directory_name,"),
               QStringLiteral("ds.name as filegroup, ft.filename_collation_name,"),
               QStringLiteral("ft.is_enabled"),
               QStringLiteral("from sys.filetables ft"),
               QStringLiteral("inner join sys.tables st on st.object_id = ft.object_id"),
               QStringLiteral("left join sys.schemas sh on st.schema_id = sh.schema_id"),
               QStringLiteral("left join sys.all_objects tbl on tbl.object_id = st.object_id"),
               QStringLiteral("left join sys.data_spaces ds on ds.data_space_id = st.filestream_data_space_id")};
    F.FilterName = QStringLiteral("st.name");
    F.FilterOwner = QStringLiteral("sh.name");
    // The select has no Where of its own, so the prefix has to bring the keyword for the filter.
    F.FilterPrefix = QStringLiteral("WHERE ");
    F.OrderBy = QStringLiteral("Order By ft.object_id");
    return RunFamily(F, [&] {
        auto Table = std::make_unique<TSQLFileTable>();
        Table->ID = ColInt(0);
        Table->WriteName(ColText(1));
        Table->WriteOwner(ColText(2));
        Table->Directory = ColText(3);
        Table->Filestream = ColText(4);
        Table->FTCollation = ColText(5);
        Table->IsEnabled = ColBool(6);
        S->ReadFileTables()->Add(Table.release());
    });
}
