// Texts of single objects: the definitions loaders store, the texts compare and view screens show side by side,
// and the one-line compare forms of columns, indexes and foreign keys.

#include "sqlserver/sync/sql_script_manager.h"

#include "core/base/usage_trace.h"
#include "core/model/base_table.h"
#include "core/model/constraint.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "sqlserver/sync/sql_writer_registry.h"

namespace {

// The writer's sections in one text: before and pre in front of the main script, post and after behind it.
QString Merged(TSQLSvrScript& Writer) {
    // Merging rewrites the writer's sections, so it must come before the text is read.
    Writer.MergeAllStrs();
    return Writer.ScriptAsText();
}

// The writer's description, merged or its main script only.
QString DescribedText(TSQLSvrScript& Writer, bool Merge) {
    Writer.Describe();
    return Merge ? Merged(Writer) : Writer.ScriptAsText();
}

} // namespace

// Chooses the table path or the general object path by ObjectType and returns an empty text for
// other kinds. BasicMode stays set on the manager afterwards, and DescribeIndexCompareInfoText
// passes it on to its writer.
QString TSQLScriptManager::Describe(TBasicObject* SchemaObject) {
    AddTrace(3930);
    auto* Obj = dynamic_cast<TBaseObject*>(SchemaObject);
    if (!Obj) return QString();
    BasicMode = true;
    const TObjectType Kind = Obj->ObjectType;
    if (Kind == otTable || Kind == otFileTable) return DescribeTableText(Obj);
    // The range test relies on the declaration order of TObjectType: a kind inserted between
    // otView and otBrokerPriority is accepted here without further change.
    if ((Kind >= otView && Kind <= otBrokerPriority) || Kind == otDatabase || Kind == otLogin ||
        Kind == otSearchPropertyList || Kind == otMasterKey || Kind == otColumnKey || Kind == otSecurityPolicy)
        return DescribeObjectText(Obj);
    return QString();
}

// Describes the table without existence checks or drops, so the text holds the definition and not
// the guards of a deployment script.
QString TSQLScriptManager::DescribeTableText(TBasicObject* Table) {
    AddTrace(3931);
    auto Writer = CreateScriptObject(Table, 0);
    Writer->AddNotExistCheck = false;
    Writer->AddExistsDrops = false;
    Writer->IncludeTriggerinTable = true;
    Writer->ShowHints = ScriptHintMode == hmAsComment;
    Writer->ShowPrint = ScriptHintMode == hmAsPrint;
    return DescribedText(*Writer, true);
}

// Sets up the writer by GenScriptMode before describing. Compare mode fixes the options that would
// add text beyond the definition; other modes pass their mode on, and gsmScripter also turns on
// extended output and properties.
QString TSQLScriptManager::DescribeObjectText(TBasicObject* Object) {
    AddTrace(3932);
    auto Writer = CreateScriptObject(Object, 8);
    const bool Comments = ScriptHintMode == hmAsComment;
    if (GenScriptMode == gsmCompare) {
        // Only definitions are compared: comments, properties and permissions come only with comment hints.
        Writer->GenScriptMode = gsmCompare;
        Writer->ShowHints = Comments;
        Writer->ShowExtended = Comments;
        Writer->ShowProperties = Comments;
        Writer->ShowPrint = ScriptHintMode == hmAsPrint;
        Writer->AddExistsDrops = false;
        Writer->AddNotExistCheck = false;
        Writer->IncludeAddionalObjects = true;
    } else {
        Writer->ShowHints = Comments;
        Writer->ShowPrint = ScriptHintMode == hmAsPrint;
        Writer->GenScriptMode = GenScriptMode;
        if (GenScriptMode == gsmScripter) {
            Writer->ShowExtended = true;
            Writer->ShowProperties = true;
        }
    }
    // The GO setting comes from the current options if they are SQL Server ones, else from the
    // internal options. If neither fits, the writer keeps its own default.
    const TScriptOptions* S = FOptions ? FOptions->ReadScriptOptions() : nullptr;
    const TScriptOptions* I = FOptions ? FOptions->InternalScriptOptions() : nullptr;
    if (const auto* SS = dynamic_cast<const TSQLSvrScriptOptions*>(S))
        Writer->WithGO = SS->AddGO();
    else if (const auto* IS = dynamic_cast<const TSQLSvrScriptOptions*>(I))
        Writer->WithGO = IS->AddGO();
    Writer->ScriptWithMapping = true;
    Writer->IncludeTriggerinTable = true;
    return DescribedText(*Writer, true);
}

// The column writer comes as a plain pointer that this method does not free. Without one, the type
// text is empty.
QString TSQLScriptManager::DescribeDataTypeText(TBasicObject* Column) {
    AddTrace(3933);
    auto* ColumnWriter = ColumnTextWriter(Column);
    return ColumnWriter ? ColumnWriter->DescribeDataType(false) : QString();
}

QString TSQLScriptManager::DescribeCommentText(TBasicObject* Object) {
    AddTrace(3934);
    auto Writer = CreateScriptObject(Object, 2);
    auto* Props = dynamic_cast<TSQLSvrPropertyScript*>(Writer.get());
    if (!Props) return QString();
    // Has to be set before Describe, which writes the text and reports by its result whether there
    // is any to return.
    Props->WithExecute = false;
    return Props->Describe() ? Props->ScriptAsText() : QString();
}

QString TSQLScriptManager::DescribeSelectText(TBasicObject* Table) {
    AddTrace(3935);
    auto Writer = CreateScriptObject(Table, 0);
    auto* TableWriter = dynamic_cast<TSQLSvrTableScript*>(Writer.get());
    if (!TableWriter) return QString();
    // Writes the column list alone and skips Describe, so no table definition gets into the text.
    TableWriter->DescribeColumns(true);
    return TableWriter->ScriptAsText();
}

QString TSQLScriptManager::DescribeSelectColumnText(TBasicObject* Column, bool Raw) {
    AddTrace(3936);
    auto* ColumnWriter = ColumnTextWriter(Column);
    if (!ColumnWriter) return QString();
    // An expression asked for alone goes into a select list the caller builds: an indent would only be trimmed.
    ColumnWriter->IndentSpaces = 0;
    // The flag is inverted: Raw true passes false to DescribeColName.
    return ColumnWriter->DescribeColName(!Raw);
}

QString TSQLScriptManager::DescribeUDTText(TBasicObject* Type) {
    AddTrace(3937);
    // The writer is a temporary that lives until the end of this statement, long enough because
    // the text is returned by value.
    return DescribedText(*CreateScriptObject(Type, 4), true);
}

QString TSQLScriptManager::DescribeViewText(TBasicObject* View) {
    AddTrace(3938);
    auto Writer = CreateScriptObject(View, 5);
    Writer->IncludeTriggerinTable = true;
    return DescribedText(*Writer, true);
}

QString TSQLScriptManager::DescribeProcedureText(TBasicObject* Procedure) {
    AddTrace(3939);
    return DescribedText(*CreateScriptObject(Procedure, 3), true);
}

QString TSQLScriptManager::DescribeFunctionText(TBasicObject* Function) {
    AddTrace(3940);
    return DescribedText(*CreateScriptObject(Function, 6), true);
}

// Returns the main script unmerged, unlike the view, procedure and function texts, so the sections
// before and after it are left out.
QString TSQLScriptManager::DescribeTriggerObjectText(TBasicObject* Trigger) {
    AddTrace(3941);
    return DescribedText(*CreateScriptObject(Trigger, 7), false);
}

QString TSQLScriptManager::DescribeCompareInfoText(TBasicObject* Column) {
    AddTrace(3942);
    auto Writer = CreateScriptObject(Column, 1);
    auto* ColumnWriter = dynamic_cast<TSQLSvrColumnScript*>(Writer.get());
    if (!ColumnWriter) return QString();
    // The trimmed additional text stands directly in front of the data type. The type is asked for
    // with true here, while DescribeDataTypeText passes false, so the two methods are not
    // interchangeable.
    return ColumnWriter->DescribeAdditional(false, false).trimmed() + ColumnWriter->DescribeDataType(true);
}

// Needs the table or view the index belongs to, because the writer is made for that object; an
// index without one gives an empty text. The index text is returned directly, so nothing is read
// from the writer's sections.
QString TSQLScriptManager::DescribeIndexCompareInfoText(TBasicObject* Index) {
    AddTrace(3943);
    auto* Item = dynamic_cast<TIndex*>(Index);
    if (!Item || !Item->InTableView) return QString();
    auto Writer = CreateScriptObject(Item->InTableView, 9);
    Writer->BasicMode = BasicMode;
    Writer->ShowPrint = false;
    Writer->ScriptWithMapping = true;
    return Writer->DescribeIndex(Item, QString(), QString(), true, 0, false);
}

QString TSQLScriptManager::DescribeFKCompareInfoText(TBasicObject* ForeignKey) {
    AddTrace(3944);
    auto* Key = dynamic_cast<TForeignKey*>(ForeignKey);
    if (!Key) return QString();
    // The writer is made for the table that holds the key, or for the key itself when FKTable is
    // null. If that gives no table writer, the result is empty.
    auto Writer = CreateScriptObject(Key->FKTable ? static_cast<TBasicObject*>(Key->FKTable) : Key, 0);
    auto* TableWriter = dynamic_cast<TSQLSvrTableScript*>(Writer.get());
    if (!TableWriter) return QString();
    // No existence guard: the key is compared by its statement alone.
    TableWriter->GenScriptMode = gsmCompare;
    TableWriter->AddNotExistCheck = false;
    TableWriter->IncludeTriggerinTable = false;
    TableWriter->WithGO = false;
    TableWriter->ShowHints = ScriptHintMode == hmAsComment;
    TableWriter->ShowPrint = false;
    TableWriter->DescribeFK(Key, false);
    // One line: the compare engine compares keys by this text.
    QString Text = TableWriter->ScriptAsSingleLine();
    // Trailing white space would make equal keys look different, so it is cut one character at a
    // time. The empty test must come first, as back() needs at least one character.
    while (!Text.isEmpty() && Text.back().isSpace())
        Text.chop(1);
    return Text;
}
