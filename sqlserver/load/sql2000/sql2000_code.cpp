// The 7.0/2000 views, procedures, functions and triggers with their definition texts.

#include "sqlserver/load/sql_load.h"

#include "core/model/base_schema.h"
#include "core/model/general_definition.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "sqlserver/connect/sql_physical_connect.h"

#include <functional>

namespace {

// This notice stands in for the text of an encrypted object and goes into Definition like real
// text. It is a complete block comment, so SQL that includes it still parses at that point.
const QString KEncrypted =
    QStringLiteral("/****** Encrypted object is not transferable, and script can not be generated. ******/");

// Reads the definition rows of one object at Query into Text; Q is left on the first row of another object.
void GatherText(TLoad& Load, TDbQuery* Query, TComplexDefinition* Object, QString& Text, const QString& NullMsg) {
    // The loop needs all rows of one object to be adjacent and its pieces in colid order. With
    // rows 50 "ab", 50 "cd", 60 "x" and an object with ID 50, Text becomes "abcd" and the cursor
    // rests on 60. If no row matches, Text and Encrypted keep the values they had.
    for (; !Query->Eof() && Query->Field(0).AsInteger() == Object->ID; Query->Next()) {
        Object->Encrypted = Query->Field(2).AsBoolean();
        if (Object->Encrypted) {
            // Assigned, not appended: an encrypted object with three rows still ends up with the
            // notice once.
            Text = KEncrypted;
        } else if (Query->Field(1).IsNull()) {
            // The result of NullCheck is dropped here, so a null piece adds nothing to Text.
            Load.NullCheck(QVariant(), QString(), esBad, NullMsg);
        } else {
            Text += Query->Field(1).AsString();
        }
    }
}

} // namespace

// Walks the list and the open definition query side by side, once through each. The caller must
// have opened Q() with id, text and encrypted as columns 0 to 2, and both sides must run in
// ascending ID order, because the cursor cannot go back for an object it has passed. The return
// value is false on cancel and on an exception.
bool TSQLLoad::LoadDefinitions(TBaseList* List, const QString& Msg) {
    Trace(1914);
    try {
        TDbQuery* Query = Q();
        for (int I = 0; I < List->Count(); ++I) {
            if (I % 10 == 0 && CancelProcess(Msg, I, List->Count())) return false;
            auto* Object = List->Item<TComplexDefinition>(I);
            // An empty slot is skipped without moving the cursor, so the rows still line up with
            // the next object.
            if (!Object) continue;
            // Rows of an object that is not in the list (made between the two queries, or filtered) are passed
            // over, or every later object would miss its text.
            while (!Query->Eof() && Query->Field(0).AsInteger() < Object->ID)
                Query->Next();
            // Text starts empty for each object. With objects 10, 20, 30 and rows for 10 and 30
            // only, object 20 gathers nothing and gets an empty definition, while the cursor waits
            // on 30 for the next turn.
            QString Text;
            GatherText(*this, Query, Object, Text, QStringLiteral("%1 Definition is Null").arg(Msg));
            // Two forms are kept: the result of MapDef, which depends on the ignore flags, and
            // below it the text as gathered from the server.
            Object->WriteMappedDef(MapDef(Text, ctSqlSvr, true, FIgnoreOwners, FIgnoreAll, QString(), QString()));
            Object->Definition = Text;
            Object->HasExtDef = true;
            // Tested after the object is filed, because reading the last object's rows is what
            // brings the query to its end; testing earlier would lose that object's text.
            if (Query->Eof()) break;
        }
        return true;
    } catch (const std::exception& E) {
        AddAlert(ExceptionText(E), esBad, QStringLiteral("Definition Load"));
        return false;
    }
}

// The Fetch methods for views, procedures, functions and triggers share this frame and differ only
// in the F they pass. A first query creates the objects through F.ReadRow, then a second one over
// the same selection fetches their texts for LoadDefinitions. Both go through the one shared
// query, so the first must be finished before the second opens.
bool TSQLLoad::RunCodeFamily2000(const TCodeFamily2000& F) {
    return RunFamilyFrame(F.Code, F.FamilyName, F.AlertName, [&] {
        const bool System = LoadSystemDatabases();
        // A negative status marks a system object, as the systemobject column of each family also
        // assumes. This condition is used in both queries, so that they select the same objects.
        const QString Kind = QStringLiteral("Where sysobjects.xtype ") + F.Kind +
                             (System ? QString() : QStringLiteral(" And sysobjects.status >= 0"));
        // Total only feeds the progress display. It is counted without the object filter, so with
        // a filter set fewer rows than Total may arrive. A count of zero ends the load as a
        // success.
        int Total = 0;
        if (CountIsZero2000(
                QStringLiteral("Select Count(*) From dbo.sysobjects WITH (NOLOCK) Where sysobjects.xtype ") + F.Kind +
                    (System ? QString() : QStringLiteral(" and sysobjects.status >= 0")) + QStringLiteral("  "),
                Total))
            return true;
        QStringList Filter;
        AddObjectFilter(Filter, QStringLiteral("sysobjects.name"), QStringLiteral("User_Name(sysobjects.uid)"),
                        QStringLiteral(" AND "));
        // These three columns take positions 0 to 2, so the first column in F.Lines is number 3.
        // The column numbers used in each ReadRow count from there and must change with F.Lines.
        QStringList Lines{
            QStringLiteral("Select sysobjects.id, sysobjects.name as objectname, User_Name(sysobjects.uid) as owner,")};
        // The order forms the statement: F.Lines has to end with the From clause, since Kind opens
        // with Where, Filter extends it with AND and F.OrderBy closes it.
        Lines << F.Lines << Kind << Filter << F.OrderBy;
        TDbQuery* Query = OpenQ(Lines);
        for (int K = 1; !Query->Eof(); ++K, Query->Next()) {
            if (K % 10 == 0 && CancelProcess(F.Progress, K, Total)) return false;
            F.ReadRow();
        }
        CloseQ();
        // A family without a list has no second pass; triggers fetch their texts inside ReadRow
        // instead.
        if (!F.List) return true;
        QStringList Defs;
        if (F.FunctionDefs)
            Defs << QStringLiteral("Select sysobjects.id, syscomments.text, syscomments.encrypted,")
                 << QStringLiteral("2 As typeorder");
        else
            Defs << QStringLiteral("Select sysobjects.id, syscomments.text, syscomments.encrypted");
        // The inner join returns no row for an object without text, so gaps in the IDs are normal
        // for LoadDefinitions. Sorting by colid last keeps the pieces of a long text in order.
        Defs << QStringLiteral("From dbo.sysobjects WITH (NOLOCK)")
             << QStringLiteral("Inner Join dbo.syscomments WITH (NOLOCK)")
             << QStringLiteral("On syscomments.id = sysobjects.id") << Kind << Filter
             << (F.FunctionDefs ? QStringLiteral("Order by sysobjects.parent_obj, sysobjects.id, syscomments.colid")
                                : QStringLiteral("Order by sysobjects.id, syscomments.colid"));
        OpenQ(Defs);
        return LoadDefinitions(F.List, F.DefsProgress);
    });
}

bool TSQLLoad::FetchViews() {
    auto* S = dynamic_cast<TBaseSchema*>(Schema());
    TCodeFamily2000 F;
    F.Code = 1935;
    F.FamilyName = QStringLiteral("View");
    F.AlertName = QStringLiteral("Views");
    F.Kind = QStringLiteral("= 'V'");
    F.Progress = QStringLiteral("Views");
    // With the three fixed columns in front, Quoted is 3, AnsiNulls 4, SchemaBound 5 and
    // systemobject 6, which gives the 6 and the 5 used in ReadRow.
    F.Lines = QStringList{QStringLiteral("OBJECTPROPERTY(sysobjects.id, 'ExecIsQuotedIdentOn') as Quoted,"),
                          QStringLiteral("OBJECTPROPERTY(sysobjects.id, 'IsAnsiNullsOn') as AnsiNulls,"),
                          QStringLiteral("OBJECTPROPERTY(sysobjects.id, 'IsSchemaBound') as SchemaBound,"),
                          QStringLiteral("Case When sysobjects.status < 0 Then 1 Else 0 End as systemobject"),
                          QStringLiteral("From dbo.sysobjects WITH (NOLOCK)")};
    F.List = S ? S->Views() : nullptr;
    F.DefsProgress = QStringLiteral("Loading View Definitions");
    F.ReadRow = [this, S] {
        auto View = std::make_unique<TSQLView>();
        ReadObjectRow(View.get(), QStringLiteral("View"), 6);
        View->ParentSchema = S;
        // Only a 1 counts as schema-bound; the fallback of -1 for a null therefore reads as not
        // bound.
        View->SchemaBound =
            IntOr(5, -1, esBad, QStringLiteral("SchemaBound State for View %1 is Null").arg(View->ReadName())) == 1;
        // Until release hands the pointer to the list, the unique_ptr frees the view if reading a
        // column throws.
        S->Views()->Add(View.release());
    };
    return RunCodeFamily2000(F);
}

bool TSQLLoad::FetchProcedures() {
    auto* S = dynamic_cast<TBaseSchema*>(Schema());
    TCodeFamily2000 F;
    F.Code = 1924;
    F.FamilyName = QStringLiteral("Stored Procedure");
    F.AlertName = QStringLiteral("Procedures");
    F.Kind = QStringLiteral("= 'P'");
    F.Progress = QStringLiteral("Procedures");
    // There is no SchemaBound column here, so systemobject moves up to position 5.
    F.Lines = QStringList{QStringLiteral("OBJECTPROPERTY(sysobjects.id, 'ExecIsQuotedIdentOn') as Quoted,"),
                          QStringLiteral("OBJECTPROPERTY(sysobjects.id, 'IsAnsiNullsOn') as AnsiNulls,"),
                          QStringLiteral("Case When sysobjects.status < 0 Then 1 Else 0 End as systemobject"),
                          QStringLiteral("From dbo.sysobjects WITH (NOLOCK)")};
    F.List = S ? S->Procedures() : nullptr;
    F.DefsProgress = QStringLiteral("Loading Procedures Definitions");
    F.ReadRow = [this, S] {
        auto Procedure = std::make_unique<TSQLStoredProcedure>();
        ReadObjectRow(Procedure.get(), QStringLiteral("Stored Procedure"), 5);
        Procedure->ParentSchema = S;
        S->Procedures()->Add(Procedure.release());
    };
    return RunCodeFamily2000(F);
}

bool TSQLLoad::FetchFunctions() {
    auto* S = dynamic_cast<TBaseSchema*>(Schema());
    TCodeFamily2000 F;
    F.Code = 1919;
    F.FamilyName = QStringLiteral("Function");
    F.AlertName = QStringLiteral("Functions");
    F.Kind = QStringLiteral("in ('TF', 'FN', 'IF')");
    F.Progress = QStringLiteral("Loading Functions");
    F.Lines = QStringList{QStringLiteral("OBJECTPROPERTY(sysobjects.id, 'ExecIsQuotedIdentOn') as Quoted,"),
                          QStringLiteral("OBJECTPROPERTY(sysobjects.id, 'IsAnsiNullsOn') as AnsiNulls,"),
                          QStringLiteral("OBJECTPROPERTY(sysobjects.id, 'IsSchemaBound') as SchemaBound,"),
                          QStringLiteral("sysobjects.xtype,"),
                          QStringLiteral("Case When sysobjects.status < 0 Then 1 Else 0 End as systemobject"),
                          QStringLiteral("From dbo.sysobjects WITH (NOLOCK)")};
    F.List = S ? S->Functions() : nullptr;
    F.DefsProgress = QStringLiteral("Functions Definitions");
    // Switches the second query to the variant with the extra typeorder column, sorted by
    // parent_obj before id. The extra column comes last, so positions 0 to 2 stay as GatherText
    // expects.
    F.FunctionDefs = true;
    F.ReadRow = [this, S] {
        auto Function = std::make_unique<TSQLUserFunction>();
        ReadObjectRow(Function.get(), QStringLiteral("User Defined Function"), 7);
        Function->ParentSchema = S;
        Function->SchemaBound =
            IntOr(
                5, -1, esBad,
                QStringLiteral("Schema Bound State is Null for User Defined Function %1").arg(Function->ReadName())) ==
            1;
        const QString Kind = ColText(6).trimmed();
        // The Where clause admits only TF, FN and IF, so what is neither IF nor FN is a
        // table-valued TF.
        Function->FunctionType =
            Kind == QLatin1String("IF") ? ftInline : (Kind == QLatin1String("FN") ? ftScalar : ftTable);
        S->Functions()->Add(Function.release());
    };
    return RunCodeFamily2000(F);
}

bool TSQLLoad::FetchTriggers() {
    auto* S = dynamic_cast<TBaseSchema*>(Schema());
    // Trigger texts need a query of their own: they are read while the shared query is still in
    // the middle of the trigger rows.
    std::unique_ptr<TDbQuery> Texts = NewQuery();
    // Tables and views each have their own position, because their triggers arrive mixed in one
    // parentid order. Both are captured by reference and so persist from row to row.
    int TableCursor = 0;
    int ViewCursor = 0;
    TCodeFamily2000 F;
    F.Code = 1932;
    F.FamilyName = QStringLiteral("Trigger");
    F.AlertName = QStringLiteral("Triggers");
    F.Kind = QStringLiteral("= 'TR'");
    F.Progress = QStringLiteral("Loading Triggers");
    // The left join keeps a trigger whose parent row is not found; its parent_name and
    // parent_owner, columns 8 and 9, are then null and ReadRow reports them.
    F.Lines = QStringList{
        QStringLiteral("OBJECTPROPERTY(sysobjects.id, 'ExecIsQuotedIdentOn') as Quoted,"),
        QStringLiteral("OBJECTPROPERTY(sysobjects.id, 'IsAnsiNullsOn') as AnsiNulls,"),
        QStringLiteral("sysobjects.parent_obj as parentid,"),
        QStringLiteral("Case sysobjects.parent_obj When 0 Then Null Else OBJECTPROPERTY(sysobjects.parent_obj, "
                       "'IsTable') End as TableTrigger,"),
        QStringLiteral("Case When sysobjects.status < 0 Then 1 Else 0 End as systemobject,"),
        QStringLiteral("p.name as parent_name, User_Name(p.uid) as parent_owner"),
        QStringLiteral("From dbo.sysobjects WITH (NOLOCK)"),
        QStringLiteral("Left Join dbo.sysobjects p"),
        QStringLiteral("On sysobjects.parent_obj = p.id")};
    F.OrderBy = QStringLiteral("Order by parentid, sysobjects.id");
    F.ReadRow = [&] {
        auto Trigger = std::make_unique<TSQLTrigger>();
        ReadObjectRow(Trigger.get(), QStringLiteral("Trigger"), 7);
        const QString Name = Trigger->ReadName();
        Trigger->ParentID = IntOr(5, -1, esBad, QStringLiteral("ParentID is Null for Trigger %1").arg(Name));
        // TableTrigger is 1 for a table. A 0, or the -1 used for a null, makes the trigger a view
        // trigger.
        Trigger->TriggerOwner =
            IntOr(6, -1, esBad, QStringLiteral("Trigger Owner is Null for Trigger %1").arg(Name)) == 1 ? toTable
                                                                                                       : toView;
        Trigger->OwnerOwner = TextOr(9, QString(), esBad, QStringLiteral("Owner Owner Trigger %1 in NULL").arg(Name));
        Trigger->OwnerName = TextOr(8, QString(), esBad, QStringLiteral("Owner Name Trigger %1 in NULL").arg(Name));
        Trigger->TriggerType = ttSQL;
        // Needs the ID set by ReadObjectRow, and runs before MapTriggers so that the trigger is
        // complete when it is filed.
        LoadTriggerDefinition(Texts.get(), Trigger.get());
        // A trigger whose table or view is not loaded stays out of the schema.
        if (MapTriggers(Trigger.get(), Trigger->TriggerOwner == toTable ? TableCursor : ViewCursor))
            (void)Trigger.release();
    };
    // ReadRow uses Texts without a test of its own, so the load must not start without it.
    if (!S || !Texts) {
        Trace(F.Code);
        return false;
    }
    const bool Result = RunCodeFamily2000(F);
    if (Texts) Texts->Close();
    return Result;
}

// Runs one query per trigger on the separate Texts query, replacing its previous SQL. The ID
// condition limits the result to this trigger, so GatherText reads to the end. Unlike
// LoadDefinitions, it sets only the plain definition and no mapped one.
void TSQLLoad::LoadTriggerDefinition(TDbQuery* Texts, TTrigger* ATrigger) {
    Trace(1931);
    auto* Trigger = dynamic_cast<TComplexDefinition*>(ATrigger);
    Texts->Close();
    QStringList& SQL = Texts->SQL();
    SQL.clear();
    SQL << QStringLiteral("Select sysobjects.id, syscomments.text, syscomments.encrypted")
        << QStringLiteral("From dbo.sysobjects WITH (NOLOCK)")
        << QStringLiteral("Inner Join dbo.syscomments WITH (NOLOCK)")
        << QStringLiteral("On syscomments.id = sysobjects.id") << QStringLiteral("Where (sysobjects.xtype = 'TR')");
    if (!LoadSystemDatabases()) SQL << QStringLiteral("      And (sysobjects.status >= 0)");
    SQL << QStringLiteral("      And (sysobjects.id = %1)").arg(Trigger->ID)
        << QStringLiteral("Order by sysobjects.parent_obj, sysobjects.id, syscomments.colid");
    Texts->Open();
    QString Text;
    GatherText(*this, Texts, Trigger, Text, QStringLiteral("%1 Definition is Null").arg(Trigger->DisplayName()));
    Trigger->Definition = Text;
    Trigger->HasExtDef = true;
    Texts->Close();
}

// Loads nothing and reports success, so a caller does not take it for a failed step.
bool TSQLLoad::FetchViewColumns() {
    return true;
}
