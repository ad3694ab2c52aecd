// What the view, procedure, function and trigger families share: the module row, its text and the merge walk.

#include "sqlserver/load/sql2005_levels.h"
#include "sqlserver/load/sql2005_load.h"

#include "core/model/base_list.h"
#include "core/model/general_definition.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_schema.h"

// Supplies the steps shared by loaders of code objects: an IsMSShipped select fragment, readers
// for the current row, and a merge walk that hands rows to loaded objects. The readers go by
// column position, so a select must put id, name, owner, principal, modified date and the two
// setting flags in columns 0 to 6. ReadModuleHead has to run before ReadModuleDefinition, which
// uses the owner and name stored by it.
void TSQL2005Load::AddShippedColumn(QStringList& Lines, const QString& Alias) const {
    if (!LoadSystemDatabases()) {
        Lines << QStringLiteral("CAST(0 As bit) As IsMSShipped");
        return;
    }
    Lines << QStringLiteral("CAST(Case When ") + Alias + QStringLiteral(".is_ms_shipped = 1 Then 1");
    const TSQLSvrBaseSchema* S = SQLSchemaOf(*this);
    if (S && S->FIgnoreExtendedProperties) {
        Lines << QStringLiteral("Else 0 End AS bit) As IsMSShipped");
        return;
    }
    Lines
        << QStringLiteral("When (Select major_id From sys.extended_properties WITH (NOLOCK) Where major_id = ") +
               Alias + QStringLiteral(".object_id And minor_id = 0 And class = 1 ")
        << QStringLiteral(
               "And name = N'microsoft_database_tools_support') IS Not Null Then 1 Else 0 End AS bit) As IsMSShipped");
}

bool TSQL2005Load::ReadModuleHead(TComplexDefinition& Def, const QString& NameMsg) {
    Def.ID = ColInt(0);
    Def.WriteName(TextOr(1, Def.ReadName(), esBad, NameMsg.arg(Def.ID)));
    // A null owner ends the read with false; ID and name are already written by then, the later
    // fields are untouched.
    if (Q()->Field(2).IsNull()) return false;
    Def.WriteOwner(ColText(2));
    IfNotNullText(3, Def.Principal);
    IfNotNullDateTime(4, Def.Modified);
    IfNotNullBool(5, Def.Quoted);
    IfNotNullBool(6, Def.AnsiNulls);
    return true;
}

bool TSQL2005Load::ReadModuleDefinition(TComplexDefinition& Def, int N) {
    const QString Text = ColText(N);
    // Empty text is taken as an encrypted module, and Definition is then left as it was.
    Def.Encrypted = Text.isEmpty();
    if (Def.Encrypted) return false;
    Def.Definition = FixDefName(Text, Def.ReadOwner(), Def.ReadName());
    if (Def.Definition != Text)
        AddAlert(QStringLiteral("%1 was renamed without changing actual definition. This has been auto corrected.")
                     .arg(Def.ReadName()),
                 esWarning, QStringLiteral("Schema Generation"));
    return true;
}

void TSQL2005Load::IfNotNullBool(int N, bool& Target) {
    if (!Q()->Field(N).IsNull()) Target = ColBool(N);
}

// Both the list and the open query must ascend by ID, since neither side is rewound. With objects
// 5 and 9 and rows 3, 5, 5, 7, 9, rows 3 and 7 are skipped, both 5 rows go to the first object and
// 9 to the second. Result is written only on cancel, so the caller sets it beforehand.
void TSQL2005Load::WalkByID(const TBaseList& List, const QString& ProgressText, bool& Result,
                            const std::function<void(TBaseObject&)>& Attach) {
    TDbQuery* Query = Q();
    const int Count = List.Count();
    for (int I = 0; I < Count; ++I) {
        if (I % 2 == 0 && CancelProcess(ProgressText, I, 1)) {
            Result = false;
            return;
        }
        if (Query->Eof()) return;
        auto* Object = List.Item<TBaseObject>(I);
        if (!Object) continue;
        while (!Query->Eof() && ColInt(0) < Object->ID)
            Query->Next();
        while (!Query->Eof() && ColInt(0) == Object->ID) {
            Attach(*Object);
            Query->Next();
        }
    }
}
