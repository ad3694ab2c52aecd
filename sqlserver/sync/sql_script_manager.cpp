/*
 * Builds the text of a SQL Server script by choosing a writer class, binding an instance to the
 * source and target schemas, copying the manager's settings onto it and asking it for text.
 * CreateScriptObject chooses by object kind and server version, while PlainWriter serves the parts
 * of the script frame that belong to no object. The transaction methods share FTransactionCount,
 * the number of transactions the script has open at that point, so they must be called in the
 * order their texts appear in the script. Some methods only return their text and others also
 * append to the manager's script lists, so a caller has to know which it is using.
 */
#include "sqlserver/sync/sql_script_manager.h"

#include "compare/script_environment.h"
#include "core/base/errors.h"
#include "core/base/usage_trace.h"
#include "core/options/options.h"
#include "core/settings/map_list.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "sqlserver/sync/sql_writer_registry.h"

#include <QHash>

namespace {

// The factory's table: the writer class of each kind for 7.0 and 2000, 2005, and Azure and 2008 on.
const char* const WriterTable[11][3] = {
    {"TSQLSvrTableScript", "TSQLSvr2005TableScript", "TSQLSvr2008TableScript"},
    {"TSQLSvrColumnScript", "TSQLSvr2005ColumnScript", "TSQLSvr2005ColumnScript"},
    {"TSQLSvrPropertyScript", "TSQLSvrPropertyScript", "TSQLSvrPropertyScript"},
    {"TSQLSvrSPScript", "TSQLSvr2005SPScript", "TSQLSvr2005SPScript"},
    {"TSQLSvrUDTScript", "TSQLSvr2005UDTScript", "TSQLSvr2008UDTScript"},
    {"TSQLSvrViewScript", "TSQLSvr2005ViewScript", "TSQLSvr2005ViewScript"},
    {"TSQLSvrFuncScript", "TSQLSvrFuncScript", "TSQLSvr2005FuncScript"},
    {"TSQLSvrTriggerScript", "TSQLSvrTriggerScript", "TSQLSvrTriggerScript"},
    {nullptr, nullptr, nullptr},
    {"TSQLSvrScript", "TSQLSvr2005TableScript", "TSQLSvr2008TableScript"},
    {nullptr, "TSQLSvrSearchPropertyListScript", "TSQLSvrSearchPropertyListScript"},
};

// The column of the factory's table for a server version; -1 outside it.
int VersionColumn(TSQLServerVersion Version) {
    switch (Version) {
    case sv7:
    case sv8:
        return 0;
    case sv9:
        return 1;
    case svNA:
        return -1;
    // Versions not named above land here, so a newly added one uses the last column of the table
    // without a change.
    default:
        return 2;
    }
}

// Looked up for every writer made: the registry's list is read once, the first class of a name kept.
TClassRef WriterClass(const QString& Name) {
    // Filled on the first call and fixed from then on: a class that joins the registry's list
    // later is not found here.
    static const QHash<QString, TClassRef> ByName = [] {
        QHash<QString, TClassRef> Map;
        for (TClassRef Class : SQLServerScriptClasses())
            if (!Map.contains(Class->ClassName())) Map.insert(Class->ClassName(), Class);
        return Map;
    }();
    return ByName.value(Name, nullptr);
}

// Answers null for a missing class or one that is not a TSQLSvrScript. That test comes before
// Create, so the cast of the released pointer can hand ownership straight to the result.
std::unique_ptr<TSQLSvrScript> MakeWriter(TClassRef Class) {
    if (!Class || !Class->InheritsFrom(TSQLSvrScript::StaticClass())) return nullptr;
    std::unique_ptr<TPersistent> Obj = Class->Create();
    return std::unique_ptr<TSQLSvrScript>(dynamic_cast<TSQLSvrScript*>(Obj.release()));
}

// One line of a header comment: no line break may end the comment early.
QString OneLine(QString Value) {
    Value.remove(u'\r');
    Value.remove(u'\n');
    return Value;
}

// The search goes on behind the inserted value, so a value that contains its own token cannot loop
// forever. In "By %ACTION%" the token is found at 3, "Update" takes its place and the next search
// starts at 9.
QString ReplaceToken(QString Line, const QString& Token, const QString& Value) {
    qsizetype At = 0;
    while ((At = Line.indexOf(Token, At, Qt::CaseInsensitive)) >= 0) {
        Line.replace(At, Token.size(), Value);
        At += Value.size();
    }
    return Line;
}

} // namespace

TSQLScriptManager::TSQLScriptManager() = default;

TSQLScriptManager::TSQLScriptManager(TSchema* SourceSchema, TSchema* TargetSchema, bool DetectSource)
    : TScriptManager(SourceSchema, TargetSchema, DetectSource) {
    AddTrace(3801);
    // The cast also gives null for a null source, so that throws as well. Later code reads
    // FSchemaSQL without a test and relies on this.
    FSchemaSQL = dynamic_cast<TSQLSvrBaseSchema*>(SourceSchema);
    if (!FSchemaSQL)
        throw EScriptError(QStringLiteral(
            "Internal error - cannot create a schema script from a schema object that is not SQL Server"));
    // No error here: without a target, or with one of another kind, this stays null and the
    // manager works from the source alone.
    FTargetSchemaSQL = dynamic_cast<TSQLSvrBaseSchema*>(TargetSchema);
    FTransactionCount = 0;
    FTotalTrans = 0;
}

TSQLScriptManager::~TSQLScriptManager() {
    FSourceSBList.clear();
    FTargetSBList.clear();
}

void TSQLScriptManager::WriteOptions(TOptions* Value) {
    AddTrace(3802);
    TScriptManager::WriteOptions(Value);
}

// Null when the registry has no writer class of that name. The writer keeps no settings from here;
// callers add them. The const_cast lets const methods such as PlainWriter bind a writer to the
// manager.
std::unique_ptr<TSQLSvrScript> TSQLScriptManager::NewWriter(const char* ClassName, TBasicObject* Object,
                                                            TMapList* AMapList) const {
    std::unique_ptr<TSQLSvrScript> Writer = MakeWriter(WriterClass(QString::fromLatin1(ClassName)));
    if (Writer) Writer->Bind(FSchema, const_cast<TSQLScriptManager*>(this), AMapList, Object, FTargetSchema);
    return Writer;
}

// Hands on the options but none of the modes, so a caller whose text depends on a mode sets it
// itself, as Describe_End does with GenScriptMode.
std::unique_ptr<TSQLSvrScript> TSQLScriptManager::PlainWriter() const {
    auto Writer = NewWriter("TSQLSvrScript", nullptr, MapList());
    Writer->WriteOptions(FOptions);
    return Writer;
}

// CreateWriterByClass stops at these settings, while ConfigureWriter goes on to the display flags.
// A setting added here therefore reaches both kinds of writer.
void TSQLScriptManager::CopyBasics(TSQLSvrScript& Writer) const {
    Writer.WriteOptions(FOptions);
    Writer.BasicMode = BasicMode;
    Writer.GenScriptMode = GenScriptMode;
    Writer.GenScriptAs = GenScriptAs;
    Writer.WriteDependentList(FDependentList);
    Writer.SpecialFeature = SpecialFeature;
}

// Kind is the row of WriterTable and the source schema's version gives the column: kind 3 on sv9
// reads row 3, column 1, and makes a TSQLSvr2005SPScript. An empty cell, such as kind 10 on sv8, a
// kind outside 0 to 10 or version svNA throws EScriptError, so the result is never null.
std::unique_ptr<TSQLSvrScript> TSQLScriptManager::CreateScriptObject(TBasicObject* Object, int Kind) {
    AddTrace(3803);
    const TSQLServerVersion Version = FSchemaSQL->FSchemaVersion;
    const int Column = VersionColumn(Version);
    std::unique_ptr<TSQLSvrScript> Writer;
    // Kind 8 has an empty row in the table because the object itself names its writer. The Column
    // test also guards the Label index below; with svNA the code falls through to the general
    // error.
    if (Kind == 8 && Column >= 0) {
        // These stand in the error text when there is no object or it cannot name a writer. If no
        // class is found for a null object on sv9, the message reads "Unknown Class Type SV9: NA
        // NA".
        QString ObjectClass = QStringLiteral("NA");
        QString WriterName = QStringLiteral("NA");
        if (Object) {
            ObjectClass = Object->ClassName();
            if (const auto* Named = dynamic_cast<const TBaseObject*>(Object)) WriterName = Named->ScriptClass();
        }
        Writer = MakeWriter(FindClass(WriterName));
        if (!Writer) {
            static const char* const Label[] = {"SV8", "SV9", "SV10+"};
            throw EScriptError(QStringLiteral("Unknown Class Type %1: %2 %3")
                                   .arg(QString::fromLatin1(Label[Column]), ObjectClass, WriterName));
        }
        Writer->Bind(FSchema, this, MapList(), Object, FTargetSchema);
    } else if (Kind >= 0 && Kind <= 10 && Column >= 0 && WriterTable[Kind][Column]) {
        Writer = NewWriter(WriterTable[Kind][Column], Object, MapList());
    }
    if (!Writer)
        throw EScriptError(QStringLiteral("No Script Object for OType %1 and SV %2").arg(Kind).arg(int(Version)));
    ConfigureWriter(*Writer);
    return Writer;
}

// Runs for a new writer and again for the reused column writer, so it has to set every flag that
// an earlier use may have changed.
void TSQLScriptManager::ConfigureWriter(TSQLSvrScript& Writer) {
    CopyBasics(Writer);
    Writer.AsFinalScript = AsFinalScript;
    Writer.UseAlertList(FAlerts);
    Writer.ShowExtended = ShowExtended;
    Writer.IncludeAddionalObjects = IncludeAddionalObjects;
    Writer.WithBrackets = WithBrackets;
    // Compare options, when there are any, replace the manager's own ShowProperties as well as the
    // writer's, so the new value stays for later writers.
    if (FOptions)
        if (const TBaseCompareOptions* C = FOptions->ReadCompareOptions()) ShowProperties = !C->IgnorePermissions();
    Writer.ShowProperties = ShowProperties;
    // Display options take precedence over script options, which are read only when there are no
    // display options. Either way the hints also need the hmAsComment mode.
    if (const TBaseViewOptions* V = FOptions ? FOptions->DisplayOptions() : nullptr)
        Writer.ShowHints = V->AddComments() && ScriptHintMode == hmAsComment;
    else if (const TScriptOptions* S = FOptions ? FOptions->ReadScriptOptions() : nullptr)
        Writer.ShowHints = S->AddComments() && ScriptHintMode == hmAsComment;
    // Covers the case where neither kind of options exists and neither branch above has set the
    // flag.
    if (ScriptHintMode != hmAsComment) Writer.ShowHints = false;
    Writer.ShowPrint = ScriptHintMode == hmAsPrint;
}

// The manager owns the writer and binds it anew on the next call, so a caller must finish with one
// column's text before asking for another. A changed schema version makes a new writer, since the
// class depends on it.
TSQLSvrColumnScript* TSQLScriptManager::ColumnTextWriter(TBasicObject* Column) {
    const TSQLServerVersion Version = FSchemaSQL->FSchemaVersion;
    if (!FColumnWriter || FColumnWriterVersion != Version) {
        FColumnWriter = CreateScriptObject(Column, 1);
        FColumnTexts = dynamic_cast<TSQLSvrColumnScript*>(FColumnWriter.get());
        FColumnWriterVersion = Version;
    } else {
        // CreateScriptObject leaves this mark in the other branch; repeating it keeps the trace
        // the same whether the writer is new or reused.
        AddTrace(3803);
        FColumnWriter->Bind(FSchema, this, MapList(), Column, FTargetSchema);
        // The options set the indent only when they have script or display options: start from a new writer's.
        static const int NewIndent = TSQLSvrColumnScript().IndentSpaces;
        // Must come before ConfigureWriter, whose options may set an indent of their own that this
        // would overwrite.
        FColumnWriter->IndentSpaces = NewIndent;
        ConfigureWriter(*FColumnWriter);
    }
    return FColumnTexts;
}

// Unlike kind 8 of CreateScriptObject, this reports failure by answering null, does not look at
// the server version and leaves the display flags at the writer's defaults.
std::unique_ptr<TSQLSvrScript> TSQLScriptManager::CreateWriterByClass(TBasicObject* Object) {
    AddTrace(3804);
    const auto* Named = dynamic_cast<const TBaseObject*>(Object);
    if (!Named) return nullptr;
    const QString WriterName = Named->ScriptClass();
    std::unique_ptr<TSQLSvrScript> Writer = MakeWriter(FindClass(WriterName));
    if (!Writer) return nullptr;
    Writer->Bind(FSchema, this, MapList(), Object, FTargetSchema);
    CopyBasics(*Writer);
    return Writer;
}

// Overwrites flags that ConfigureWriter also sets, so it has to run after it. Hints here follow
// ScriptHintMode alone, without the AddComments option.
void TSQLScriptManager::PrepareTextWriter(TSQLSvrScript* Writer) const {
    AddTrace(3805);
    if (!Writer) return;
    Writer->IncludeTriggerinTable = true;
    Writer->ShowHints = ScriptHintMode == hmAsComment;
    Writer->ScriptWithMapping = true;
    Writer->ShowPrint = ScriptHintMode == hmAsPrint;
    Writer->ShowExtended = true;
    Writer->WithGO = true;
    Writer->AddExistsDrops = false;
    Writer->AddNotExistCheck = false;
}

// ---- script frame

QString TSQLScriptManager::Describe_Start() {
    // Each line of the user's comment text becomes one "-- " line: "%action% %applydatabase%" for
    // a database named Sales gives "-- Update Sales". The start settings follow, with or without a
    // header.
    AddTrace(3806);
    auto Writer = PlainWriter();
    QString Result;
    const TScriptOptions* S = FOptions ? FOptions->ReadScriptOptions() : nullptr;
    if (S && S->AddHeaderComments()) {
        // Without a target the header names the schema being scripted.
        const TSchema* Apply = FTargetSchema ? FTargetSchema : FSchema;
        const QString Server = OneLine(Apply ? Apply->ServerName : QString());
        const QString Database = OneLine(Apply ? Apply->DatabaseName : QString());
        // Taken once before the loop, so that all header lines carry the same time.
        const QString Stamp = OneLine(ScriptTimeStamp());
        for (QString Line : SplitLines(S->Comments())) {
            Line = ReplaceToken(Line, QStringLiteral("%action%"), QStringLiteral("Update"));
            Line = ReplaceToken(Line, QStringLiteral("%applyserver%"), Server);
            Line = ReplaceToken(Line, QStringLiteral("%applydatabase%"), Database);
            Line = ReplaceToken(Line, QStringLiteral("%timestamp%"), Stamp);
            Result += QStringLiteral("-- ") + Line + QStringLiteral("\r\n");
        }
    }
    return Result + Writer->DescribeScriptStartSettings();
}

bool TSQLScriptManager::TransactionsOff() const {
    // Missing options, or script options that are not the SQL Server kind, count as transactions
    // on.
    const auto* S = FOptions ? dynamic_cast<const TSQLSvrScriptOptions*>(FOptions->ReadScriptOptions()) : nullptr;
    return S && !S->UseTransactions();
}

// With ChangeState false the text is made but the count stays, which lets a caller ask for it
// without moving the script's state.
QString TSQLScriptManager::Describe_Start_Trans(bool ChangeState) {
    AddTrace(3807);
    if (TransactionsOff()) return QString();
    const QString Text = PlainWriter()->DescribeStartTrans();
    if (ChangeState) ++FTransactionCount;
    return Text;
}

// Opens a transaction only when none is open, and pairs with Describe_Bot_Running_Trans. Start
// takes the count from 0 to 1, Bot back to 0 with FTotalTrans at 1, and Top to 1 again; a second
// Top then answers an empty text.
QString TSQLScriptManager::Describe_Top_Running_Trans(bool ChangeState) {
    AddTrace(3808);
    if (TransactionsOff() || FTransactionCount > 0) return QString();
    auto Writer = PlainWriter();
    QString Text = Writer->DescribeRestartTrans();
    if (ChangeState) ++FTransactionCount;
    if (HasStoppedTrans > 0)
        Text += QStringLiteral("\r\n") + TSQLSvrScript::ForceStartTrans() + QStringLiteral("\r\n") +
                Writer->GetTransIso(false) + QStringLiteral("\r\nGO");
    return Text;
}

QString TSQLScriptManager::Describe_Bot_Running_Trans(bool ChangeState) {
    AddTrace(3809);
    if (TransactionsOff() || FTransactionCount <= 0) return QString();
    const QString Text = PlainWriter()->DescribeTestError(false);
    if (ChangeState) {
        --FTransactionCount;
        // FTotalTrans counts the transactions closed with an error test; a pause lowers the open
        // count without adding to it.
        ++FTotalTrans;
    }
    return Text;
}

QString TSQLScriptManager::Describe_Pause_Running_Trans(bool ChangeState) {
    AddTrace(3810);
    if (TransactionsOff()) return QString();
    auto Writer = PlainWriter();
    QString Text;
    if (FTransactionCount > 0) {
        Text = Writer->DescribePauseTrans();
        if (ChangeState) --FTransactionCount;
        FPostScript << Text;
    }
    // Written even when no transaction is open. It is added after FPostScript took its copy, so
    // the forced stop appears only in the returned text.
    if (HasStoppedTrans == 1)
        Text += TSQLSvrScript::ForceStopTrans() + QStringLiteral("\r\n") + Writer->GetTransIso(true) +
                QStringLiteral("\r\nGO");
    return Text;
}

QString TSQLScriptManager::Describe_End_Trans(bool TheLast, bool ChangeState) {
    AddTrace(3811);
    if (TransactionsOff()) return QString();
    TScriptOptions* S = FOptions ? FOptions->ReadScriptOptions() : nullptr;
    // Read before the option is switched off below, because the tests that follow need the user's
    // original choice.
    const bool WasSingle = S && S->SingleTransaction();
    auto Writer = PlainWriter();
    QString Text;
    {
        // The last block of a single transaction gets the full error test, so the option is off while it is made.
        struct TRestore {
            TScriptOptions* Options;
            bool Value;
            ~TRestore() {
                if (Options) Options->SetSingleTransaction(Value);
            }
        } Restore{S, WasSingle};
        if (TheLast && WasSingle) S->SetSingleTransaction(false);
        // The last block of a single transaction gets its error test whatever the count says;
        // other blocks need an open transaction.
        if (FTransactionCount > 0 || (TheLast && WasSingle)) {
            Text = Writer->DescribeTestError(WasSingle);
            if (ChangeState) {
                --FTransactionCount;
                ++FTotalTrans;
            }
        }
    }
    FPostScript << Text;
    // SET NOEXEC OFF makes the session execute batches again. It goes to the list kept apart from
    // the transaction text, so it is queued even when no error test was written.
    if (WasSingle) FPostNoTransScript << QStringLiteral("SET NOEXEC OFF\r\nGO");
    return Text;
}

// Closes at most one transaction that is still open, then adds the end settings. There is no
// ChangeState here: asking for this text always moves the counters.
QString TSQLScriptManager::Describe_End() {
    AddTrace(3812);
    auto Writer = PlainWriter();
    // a script to run ends with the NOEXEC reset and its failure line
    Writer->GenScriptMode = GenScriptMode;
    QString Text;
    const auto* S = FOptions ? dynamic_cast<const TSQLSvrScriptOptions*>(FOptions->ReadScriptOptions()) : nullptr;
    // Stricter than TransactionsOff: without SQL Server script options nothing is closed here.
    if (S && S->UseTransactions() && FTransactionCount > 0) {
        Text = Writer->DescribeTestError(false) + QStringLiteral("\r\n");
        --FTransactionCount;
        ++FTotalTrans;
    }
    return Text + Writer->DescribeScriptEndSettings();
}

QString TSQLScriptManager::Describe_CreateDB(const QString& Details) {
    AddTrace(3813);
    auto Writer = NewWriter("TSQLSvrScript", nullptr, MapList());
    Writer->WriteDependentList(FDependentList);
    Writer->WriteOptions(FOptions);
    Writer->BasicMode = BasicMode;
    Writer->GenScriptMode = GenScriptMode;
    return Writer->Describe_CreateDB(Details);
}

// Compares the source with each target file group in turn and stops at the first match. False also
// covers a source that is not a file group and a target that has no list to search.
bool TSQLScriptManager::TargetHasFileSpace(const TBasicObject* Source) {
    const auto* Src = dynamic_cast<const TSQLFileSpace*>(Source);
    const auto* Target = dynamic_cast<const TSQLSvrSchema*>(FTargetSchema);
    if (!Src || !Target || !Target->ReadFileSpaces()) return false;
    const auto* C = FOptions ? dynamic_cast<const TSQLSvrCompareOptions*>(FOptions->ReadCompareOptions()) : nullptr;
    const QString DefaultName = C && !C->IgnoreDefaultFileGroup() ? Src->ReadName().toLower() : QString();
    for (TPersistent* P : *Target->ReadFileSpaces()) {
        const auto* Tgt = dynamic_cast<const TSQLFileSpace*>(P);
        if (!Tgt) continue;
        const bool SameType = Src->TypeCode == Tgt->TypeCode;
        if (Src->IsDefault && Tgt->IsDefault && SameType && DefaultName == Tgt->ReadName().toLower()) return true;
        // A database holds one memory-optimised file group, whatever its name.
        if (SameType && Src->TypeCode == QStringLiteral("FX")) return true;
        // Names match without regard to case, so "ARCHIVE" finds "archive". If their types differ,
        // the alert is raised and the group counts as missing, so Describe_MissingFileSpaces still
        // scripts it.
        if (Src->ReadName().compare(Tgt->ReadName(), Qt::CaseInsensitive) == 0) {
            if (SameType) return true;
            AddAlert(esBad, QStringLiteral("Conflicted Data Space Name"),
                     QStringLiteral("Data Space Name %1 was found in source and target however the type is %2 for "
                                    "source and %3 for target. This may create script problems.")
                         .arg(Src->ReadName(), Src->TypeCode, Tgt->TypeCode),
                     int(Src->ObjectType), Src->ReadName(), false);
            return false;
        }
    }
    return false;
}

QString TSQLScriptManager::Describe_MissingFileSpaces() {
    AddTrace(3814);
    // Levels 2005 and 2008 pass this test, for example, while 2000 and 2006 end here with no text.
    if (GenScriptAs <= 2004 || GenScriptAs == 2006) return QString();
    const auto* Source = dynamic_cast<const TSQLSvrSchema*>(FSchema);
    const auto* Target = dynamic_cast<const TSQLSvrSchema*>(FTargetSchema);
    // An empty target list ends the work too, rather than making every source group count as
    // missing.
    if (!Source || !Target || !Source->ReadFileSpaces() || !Target->ReadFileSpaces() ||
        Target->ReadFileSpaces()->Count() == 0)
        return QString();
    // Declared outside the try block so that groups finished before an error are still returned.
    // Exceptions other than EZelvoError are not held back.
    QString Result;
    try {
        auto Writer = std::make_unique<TSQLFileSpaceScript>(FSchema, this, nullptr, nullptr, FTargetSchema);
        Writer->WriteDependentList(FDependentList);
        Writer->WriteOptions(FOptions);
        Writer->BasicMode = BasicMode;
        Writer->GenScriptMode = GenScriptMode;
        Writer->GenScriptAs = GenScriptAs;
        Writer->ShowPrint = ScriptHintMode == hmAsPrint;
        Writer->ScriptWithMapping = true;
        for (TPersistent* P : *Source->ReadFileSpaces()) {
            auto* Space = dynamic_cast<TSQLFileSpace*>(P);
            if (!Space || TargetHasFileSpace(Space)) continue;
            // One writer serves all the groups, so its text is cleared first; otherwise the second
            // group's text would be added behind the first's.
            Writer->ClearAllScript();
            Writer->Describe(Space);
            Result += Writer->ScriptAsText();
        }
    } catch (const EZelvoError& E) {
        // The file groups are a courtesy before the script proper: what was written stands.
        LogSkipped("describing the missing file spaces", E);
    }
    return Result;
}

// Uses kind 8, so an object without a writer of its own throws. The flags set below replace what
// ConfigureWriter chose.
QString TSQLScriptManager::Describe_DataAction(TBaseObject* SchemaObject, TDescDataAction DataAction) {
    AddTrace(3815);
    std::unique_ptr<TSQLSvrScript> Writer = CreateScriptObject(SchemaObject, 8);
    Writer->ShowHints = ScriptHintMode == hmAsComment;
    Writer->ShowPrint = ScriptHintMode == hmAsPrint;
    Writer->AddExistsDrops = false;
    Writer->AddNotExistCheck = false;
    Writer->WithGO = true;
    Writer->ShowExtended = true;
    Writer->ShowProperties = true;
    Writer->ScriptWithMapping = true;
    // The second argument is true for ddaSetIdentOFF alone; any other action asks for the opposite
    // switch.
    const QString Text = Writer->DescribeSetIdent(SchemaObject, DataAction == ddaSetIdentOFF);
    // The batch separator goes to the script list only, so a caller that uses the returned text
    // has to add its own GO.
    FScript << Text << QStringLiteral("GO");
    return Text;
}

// The statement goes to FScript and the answer is always empty. SQL Server lets a session have
// IDENTITY_INSERT ON for one table at a time, so a caller must switch one table off before
// switching on the next.
QString TSQLScriptManager::Describe_DataCompare_Identity(const QString& ObjectOwner, const QString& ObjectName,
                                                         bool IsOn) {
    AddTrace(3816);
    // A blank owner leaves the table name alone, without a leading dot.
    const QString Table = ObjectOwner.trimmed().isEmpty()
                              ? TSQLSvrScript::BracketName(ObjectName)
                              : TSQLSvrScript::BracketName(ObjectOwner) + u'.' + TSQLSvrScript::BracketName(ObjectName);
    // Both values go into one arg call, so a table name that happens to contain "%2" is not filled
    // in a second time.
    FScript
        << QStringLiteral("SET IDENTITY_INSERT %1 %2").arg(Table, IsOn ? QStringLiteral("ON") : QStringLiteral("OFF"))
        << QStringLiteral("GO");
    return QString();
}
