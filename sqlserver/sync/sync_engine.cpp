/*
 * Turns a list of compared SQL Server objects into a deployment script that brings the target in
 * line with the source. SetProject prepares the script manager, and a run then goes through
 * StartGeneration into CoreGenerateScript, which sends each entry to the drop, create or modify
 * dispatcher. The dispatchers write no SQL themselves; they queue steps in FScripter, and
 * GoMakeScripts turns those into text. A normal run does that once, after all entries, and fills
 * five script sections, while a single-script run does it after each entry and appends to one
 * list. A project must be set before a run starts.
 */
#include "sqlserver/sync/sync_engine.h"

#include "compare/script_manager.h"
#include "core/base/errors.h"
#include "core/base/shared_routines.h"
#include "core/base/usage_trace.h"
#include "core/model/alert_list.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/catalog.h"
#include "core/model/column.h"
#include "core/model/general_definition.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/project/base_project.h"
#include "core/settings/map_list.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "sqlserver/sync/sql_script_manager.h"

namespace {

// Whitespace counts as blank, so a user script made of spaces or newlines adds nothing to the
// output.
bool IsBlank(const QString& S) {
    return S.trimmed().isEmpty();
}

// Counts list entries, not physical lines: an entry holding a whole multi-line batch counts as
// one. The callers need little more than whether there is any text.
int LineCount(const QStringList& A, const QStringList& B, const QStringList& C = {}) {
    return int(A.size() + B.size() + C.size());
}

// Kinds whose owner is no database principal of their own: no ALTER AUTHORIZATION follows their create.
bool TakesAuthorization(int Kind) {
    switch (TObjectType(Kind)) {
    case otUser:
    case otRole:
    case otDiagram:
    case otAssembly:
    case otMessageType:
    case otContract:
    case otQueue:
    case otService:
    case otRoute:
    case otRemoteServiceBinding:
    case otSchema:
    case otCertificate:
    case otAsymmetricKey:
    case otSymmetricKey:
    case otEventNotification:
    case otStoplist:
    case otMasterKey:
    case otColumnKey:
    case otSecurityPolicy:
        return false;
    default:
        return true;
    }
}

// Restores a script option when the single-script run ends, also by an exception.
class TNotExistCheckGuard {
public:
    // Saves the option before forcing it on. With null options, which is what a failed cast gives
    // the caller, both constructor and destructor do nothing.
    explicit TNotExistCheckGuard(TScriptOptions* Options) : FOptions(Options) {
        if (!FOptions) return;
        FSaved = FOptions->AddNotExistCheck();
        FOptions->SetAddNotExistCheck(true);
    }
    ~TNotExistCheckGuard() {
        if (FOptions) FOptions->SetAddNotExistCheck(FSaved);
    }
    // Copying is barred because each copy would restore the option when it dies, possibly while
    // the run still needs it on.
    TNotExistCheckGuard(const TNotExistCheckGuard&) = delete;
    TNotExistCheckGuard& operator=(const TNotExistCheckGuard&) = delete;

private:
    TScriptOptions* FOptions;
    bool FSaved = false;
};

} // namespace

// A scripter exists only once one has been written, normally by SetProject, so an engine that
// never got a project has nothing to clear.
TSQLSvr_MakeScriptEngine::~TSQLSvr_MakeScriptEngine() {
    if (FScripter) FScripter->ClearSBLists();
}

TBaseScriptOptions* TSQLSvr_MakeScriptEngine::ScriptOptions() const {
    TOptions* O = Options();
    return O ? O->ReadScriptOptions() : nullptr;
}

// A dynamic_cast of a null pointer yields null, so missing options and options of another type
// both answer false.
bool TSQLSvr_MakeScriptEngine::UsesTransactions() const {
    const auto* O = dynamic_cast<const TSQLSvrScriptOptions*>(ScriptOptions());
    return O && O->UseTransactions();
}

// A null project stops after the base call and leaves the scripter with its earlier options. The
// scripter is created for the first real project and kept for later ones, which only replace its
// options and map list and reset its modes.
void TSQLSvr_MakeScriptEngine::SetProject(TBaseProject* Value, bool Switched) {
    TMakeScriptEngine::SetProject(Value, Switched);
    if (!Value) return;
    if (!FScripter) WriteScripter(std::make_unique<TSQLScriptManager>(SourceSchema, TargetSchema, false));
    FScripter->WriteOptions(Value->ReadOptions());
    FScripter->AssignMapList(Value->ReadMapList());
    FScripter->BasicMode = false;
    FScripter->ScriptHintMode = hmAsPrint;
    FScripter->GenScriptMode = gsmScripter;
    FScripter->AsSingleScript = AsSingleScript;
}

// Common start of both kinds of run; it throws when no scripter exists. The base methods are
// called with their class name because a plain call would come back to this class's own override,
// which calls StartGeneration again without end.
void TSQLSvr_MakeScriptEngine::StartGeneration(bool SingleMode) {
    if (!FScripter) throw EZelvoError(QStringLiteral("Internal error, undefined script lists"));
    if (SingleMode)
        TMakeScriptEngine::GenerateSingleScript();
    else
        TMakeScriptEngine::GenerateScript();
    // Comes before the hand-over below, so the scripter receives the alert list this call leaves
    // in place. The scripter gets raw pointers; the lists stay owned by the engine and must
    // outlive its use of them.
    StartRunAlerts();
    FScripter->UseAlertList(FAlerts.get());
    CheckDependViews = false;
    FScripter->WriteDependentList(FDependentList.get());
    FScripter->WriteSourceDependents(FSourceDepList.get());
    FScripter->UseTargetDependents(FTargetDepList.get());
    FScripter->AsSingleScript = SingleMode;
}

// The reference and trigger lists are built before any entry is dispatched. CoreGenerateScript
// then only queues steps; the text appears in GoMakeScripts and has to be copied by SetScripts
// before the final clear drops it.
void TSQLSvr_MakeScriptEngine::GenerateScript() {
    StartGeneration(false);
    FScripter->GenerateSchemaBoundRefList();
    FScripter->GenerateDDLTrigersDeps();
    CoreGenerateScript(nullptr);
    FScripter->ClearAllScripts();
    FScripter->GoMakeScripts();
    SetScripts(false);
    FScripter->ClearAllScripts();
}

void TSQLSvr_MakeScriptEngine::GenerateSingleScript() {
    StartGeneration(true);
    QStringList Master;
    // Lives until the method returns, so existence checks are on for the whole entry loop and the
    // closing text, and the user's setting comes back even if a handler throws.
    TNotExistCheckGuard Guard(dynamic_cast<TScriptOptions*>(ScriptOptions()));
    FScripter->GenerateSchemaBoundRefList();
    FScripter->GenerateDDLTrigersDeps();
    CoreGenerateScript(&Master);
    Master << FScripter->Describe_End();
    // The whole text, header and footer included, ends up in FScript. Unlike GenerateScript, this
    // run does not spread it over the other four sections.
    FScript = Master;
}

// Joins the sections in the order they must execute: the two non-transactional ones enclose the
// three that may run inside a transaction. Each entry, the last one too, is followed by CR LF.
QString TSQLSvr_MakeScriptEngine::ScriptText() {
    QString Text;
    for (const QStringList* L : {&FPreNoTransScript, &FPreScript, &FScript, &FPostScript, &FPostNoTransScript})
        for (const QString& Line : *L)
            Text += Line + QStringLiteral("\r\n");
    return Text;
}

void TSQLSvr_MakeScriptEngine::CoreGenerateScript(QStringList* MasterList) {
    if (const TBaseScriptOptions* O = ScriptOptions(); O && O->SingleTransaction())
        AddAlert(esWarning, QStringLiteral("Single Transaction Active"),
                 QStringLiteral("Single Transaction Active - just a reminder that any error prevents the deployment "
                                "from occurring."));
    // Starts as a lone comma so that every name in it has a comma on both sides. It lives across
    // the whole loop, which keeps two entries of a single script from creating the same schema
    // twice.
    QString HandledOwners = QStringLiteral(",");
    const bool Transactions = UsesTransactions();
    // Handlers may append entries while the list is walked.
    for (size_t I = 0; I < FMakeList.size(); ++I) {
        // The reference is to the item itself, not to its slot in the list, so it stays valid when
        // a handler appends entries and the list's storage moves.
        TMakeItem& Item = *FMakeList[I];
        TCompareResult* R = Item.Result;
        TBasicObject* S = R ? R->Source : nullptr;
        TBasicObject* T = R ? R->Target : nullptr;
        // Requires a compare result, so the dispatchers may use R without a null check. Entries
        // with another status queue nothing, yet in a single-script run they still pass through
        // the writing steps below.
        const bool Queues = R && (Item.Status == osAdded || Item.Status == osDeleted || Item.Status == osModified);
        if (Queues && Item.FromDepend) {
            TBasicObject* Obj = Item.Status == osAdded ? T : S;
            if (dynamic_cast<TBaseObject*>(Obj))
                AddAlert(esSuggestion, QStringLiteral("Dependent Object"),
                         QStringLiteral("Dependent %1 was automatically added").arg(Obj->DisplayName()));
        }
        // The status is seen from the target: osAdded means the object is to be dropped from the
        // target, and osDeleted means it is to be created there from the source.
        if (Queues) {
            if (Item.Status == osAdded)
                DispatchDrop(Item, T);
            else if (Item.Status == osDeleted)
                DispatchCreate(Item, S);
            else
                DispatchModified(Item, S, T);
        }
        if (!MasterList) continue;
        // A single script writes each entry as it goes, so the schemas it needs must be queued with it.
        CreateSpecialSchemas(HandledOwners);
        FScripter->ClearAllScripts();
        FScripter->GoMakeScripts();
        // Worked out after dispatch, so entries the handler has just appended count. With
        // transactions on, a list of three passes NoTrans as false, false, true; with them off it
        // is true each time.
        const bool Last = I + 1 == FMakeList.size();
        SetSingleScripts(*MasterList, Transactions ? Last : true, I == 0);
        FScripter->ClearAllScripts();
        // The entry's steps are written: a step the assembly left standing (a key created with its table)
        // would otherwise be written again with the next entry.
        if (TBaseList* Steps = FScripter->DependentList()) Steps->Clear();
    }
    if (!MasterList) CreateSpecialSchemas(HandledOwners);
}

void TSQLSvr_MakeScriptEngine::DispatchDrop(const TMakeItem& Item, TBasicObject* T) {
    TScriptManager* M = FScripter.get();
    TCompareResult* R = Item.Result;
    // Three ways to queue a removal. Drop goes through the drop call, LateDrop puts a drop action
    // through the create call, and SchemaStep fills the drop slot of a general step and passes the
    // target schema along. Choosing another one for a kind changes where its statement falls in
    // the script.
    auto Drop = [M, T](TDescription Action) { M->NewDropScript(T, nullptr, Action); };
    auto LateDrop = [M, T](TDescription Action) { M->NewCreateScript(T, nullptr, Action); };
    auto SchemaStep = [this, M, T](TDescription Action) {
        M->NewScript(nullptr, nullptr, T, TargetSchema, Action, tdNone, false);
    };
    switch (TObjectType(Item.ObjectKind)) {
    case otTable:
        ScriptDropTable(R);
        break;
    case otView:
        if (!dynamic_cast<TBaseObject*>(T)) break;
        // The parts that hang on the view are queued ahead of tdDropView: schema binding,
        // permissions, full-text index and triggers. The full-text drop is queued only when the
        // index names a catalog.
        if (const auto* V = dynamic_cast<const TSQLView*>(T); V && V->SchemaBound) Drop(tdDropSchemaBoundView);
        CheckForSchemaBoundPermDrops();
        if (const auto* V = dynamic_cast<const TSQL2005View*>(T))
            if (TSQLFullTextIndex* FT = V->ReadFullTextIndex(); FT && !FT->Catalog.isEmpty())
                M->NewDropScript(FT, T, tdDropFullTextVIndex);
        Drop(tdDropAllTriggers);
        Drop(tdDropView);
        break;
    case otFunction:
        DropDependentFuncItems(dynamic_cast<TUserFunction*>(T));
        Drop(tdDropObject);
        break;
    case otUDT:
        // SQL Server refuses to drop a type that is still in use, so its uses are dealt with
        // before the type itself.
        DropUDTUsage(R);
        Drop(tdDropObject);
        break;
    case otUser:
        LateDrop(tdDropUser);
        break;
    case otRole:
        LateDrop(tdDropRole);
        break;
    case otCatalog:
        if (auto* C = dynamic_cast<TCatalog*>(T)) DropCatalogIndexes(C);
        Drop(tdDropCatalog);
        break;
    case otDDLTrigger:
        Drop(tdDropDDLTrigger);
        break;
    case otAssembly:
        Drop(tdDropAssembly);
        break;
    case otXMLSchemaCollection:
        if (auto* X = dynamic_cast<TXMLSchemaCollection*>(T)) {
            QueueTargetDependents(X, true);
            // When this returns true, the drop is queued as a later action in the create slot and
            // the break skips the direct drop below. Queuing both would drop the collection twice.
            if (ReleaseSchemaCollection(X, false)) {
                M->NewScript(T, nullptr, T, nullptr, tdNone, tdDropSchemaCollectionLater, true);
                break;
            }
        }
        Drop(tdDropSchemaCollection);
        break;
    case otMessageType:
        SchemaStep(tdDropMessageType);
        break;
    case otContract:
        SchemaStep(tdDropContract);
        break;
    case otQueue:
        SchemaStep(tdDropQueue);
        break;
    case otService:
        SchemaStep(tdDropService);
        break;
    case otSchema:
        // The drop action sits in the create slot because SQL Server will not drop a schema that
        // still contains objects.
        M->NewScript(nullptr, nullptr, T, nullptr, tdNone, tdDropSchema, true);
        break;
    case otPartitionFunction:
        // SQL Server rejects dropping a partition function that a scheme uses, or a scheme that a
        // table or index uses, so both drops take the late route.
        LateDrop(tdDropPartitionFLater);
        break;
    case otPartitionScheme:
        LateDrop(tdDropPartitionLater);
        break;
    case otSequence:
        SchemaStep(tdDropSequence);
        break;
    case otSearchPropertyList:
        ScriptDropSearchPropertyList(R);
        break;
    case otMasterKey:
        SchemaStep(tdDropCMK);
        break;
    case otColumnKey:
        SchemaStep(tdDropCEK);
        break;
    case otSecurityPolicy:
        SchemaStep(tdDropSecPolicy);
        break;
    default:
        Drop(tdDropObject);
        break;
    }
}

// Queues what creates a source object in the target. A case that ends in break goes on to the
// ownership step at the bottom, while one that returns, having found the kind unsupported, queues
// neither the create nor the ownership.
void TSQLSvr_MakeScriptEngine::DispatchCreate(const TMakeItem& Item, TBasicObject* S) {
    TScriptManager* M = FScripter.get();
    auto* SObj = dynamic_cast<TBaseObject*>(S);
    const int TargetLevel = TargetSchema ? TargetSchema->SchemaLevel() : 0;
    // At level 2000 an object's owner doubles as its schema, and newer servers keep the two apart.
    // The owner may therefore have no schema in the target yet and is noted for
    // CreateSpecialSchemas.
    if (SourceSchema && SourceSchema->SchemaLevel() == 2000 && TargetSchema && TargetLevel > 2000 && SObj)
        QueueOwnerSchema(SObj);
    auto Create = [M, S](TDescription Action) { M->NewCreateScript(S, nullptr, Action); };
    switch (TObjectType(Item.ObjectKind)) {
    case otTable: {
        const auto* T2008 = dynamic_cast<const TSQL2008Table*>(S);
        if (T2008 && T2008->TemporalType == 1) break; // a history table comes with its table
        if (const TBaseSchema* Target = dynamic_cast<const TBaseSchema*>(TargetSchema))
            ScriptReferencingFKs(Target->Tables(), SObj, QString(), 0, false);
        ScriptTableColumnTypes(SObj);
        Create(tdCreateObject);
        break;
    }
    case otView:
        // Only a warning: the view is still queued. The CLR type case below warns as well but
        // returns, so nothing is created for it.
        if (const auto* V = dynamic_cast<const TBaseView*>(S); V && TargetLevel == 2006 && V->Encrypted)
            AddAlert(esWarning, QStringLiteral("Encrypted Object"),
                     QStringLiteral("%1 View is to be encrypted and this is not supported on this platform")
                         .arg(S->DisplayName()));
        Create(tdCreateView);
        break;
    case otRule:
        Create(tdCreateRule);
        break;
    case otUDT:
        if (const auto* U = dynamic_cast<const TSQLUDT*>(S); U && TargetLevel == 2006 && U->UDTType == utCLRType) {
            AddAlert(esWarning, QStringLiteral("CLR Type Object"),
                     QStringLiteral("%1 CLR UDT is not supported on this platform.").arg(S->DisplayName()));
            return;
        }
        Create(tdCreateUDTObject);
        break;
    case otRole:
        // The mirror image of DispatchDrop: a role's create goes through the drop call, just as
        // its drop goes through the create call.
        M->NewDropScript(S, nullptr, tdCreateRole);
        break;
    case otCatalog:
        ScriptCreateCatalog(Item.Result);
        break;
    case otDiagram:
        // Must be tested before the HasSysDiagrams check: here the target cannot hold diagrams at
        // all and the entry ends, whereas a target merely lacking the support objects gets a
        // warning and the create.
        if (dynamic_cast<const TSQLAzureSchema*>(TargetSchema)) {
            AddAlert(esBad, QStringLiteral("No SysDiagrams"),
                     QStringLiteral("The target database does not support Diagrams."));
            return;
        }
        if (const auto* Tgt = dynamic_cast<const TSQLSvrBaseSchema*>(TargetSchema); Tgt && !Tgt->HasSysDiagrams)
            AddAlert(esWarning, QStringLiteral("No SysDiagrams"),
                     QStringLiteral("The target database does not contain Diagram support objects. Sysdiagrams "
                                    "will be created however Management Studio is required to install the other "
                                    "objects needed to work with diagrams."));
        Create(tdCreateObject);
        break;
    case otAssembly:
        Create(tdCreateAssembly);
        break;
    case otXMLSchemaCollection:
        Create(tdCreateSchemaCollection);
        break;
    case otMessageType:
        Create(tdCreateMessageType);
        break;
    case otQueue:
        Create(tdCreateQueue);
        break;
    case otService:
        Create(tdCreateService);
        break;
    case otSchema:
        Create(tdCreateSchema);
        break;
    case otPartitionFunction:
    case otPartitionScheme:
        Create(tdCreatePartition);
        break;
    case otSequence:
        Create(tdCreateSequence);
        break;
    case otFileTable: {
        const auto* Tgt = dynamic_cast<const TSQL2012Schema*>(TargetSchema);
        const auto* Src = dynamic_cast<const TSQL2012Schema*>(SourceSchema);
        // The FILESTREAM step is queued ahead of the table, and only if the target's state is 0
        // while the source's is above 0. If either schema is not a TSQL2012Schema, the step is
        // left out.
        if (Tgt && Tgt->FileTablesState == 0 && Src && Src->FileTablesState > 0)
            M->NewScript(S, SourceSchema, nullptr, TargetSchema, tdNone, tdSetFileStream, false);
        Create(tdCreateObject);
        break;
    }
    case otMasterKey:
        Create(tdCreateCMK);
        break;
    case otColumnKey:
        Create(tdCreateCEK);
        break;
    case otSecurityPolicy:
        Create(tdCreateSecPolicy);
        break;
    default:
        Create(tdCreateObject);
        break;
    }
    // A view with a principal gets tdCreateView and then tdCreateAuth. The order matters, as
    // ownership can only be changed on an object that exists.
    if (SObj && !SObj->Principal.isEmpty() && TakesAuthorization(Item.ObjectKind)) Create(tdCreateAuth);
}

void TSQLSvr_MakeScriptEngine::DispatchModified(TMakeItem& Item, TBasicObject* S, TBasicObject* T) {
    TScriptManager* M = FScripter.get();
    TCompareResult* R = Item.Result;
    // Puts the drop and the create into one step, so the manager sees them as a replacement of the
    // same object.
    auto Pair = [this, M, S, T](TDescription DropAction, TDescription CreateAction) {
        M->NewScript(S, SourceSchema, T, TargetSchema, DropAction, CreateAction, false);
    };
    switch (TObjectType(Item.ObjectKind)) {
    case otTable: {
        bool ReCreate = false;
        ScriptModifiedTable(R, ReCreate, false);
        break;
    }
    case otFunction:
        ScriptModifiedFunction(R);
        break;
    case otUDT:
        ScriptModifiedUDT(R, Item.Recreate);
        break;
    case otUser:
        ScriptModifiedUser(R);
        break;
    case otRole:
        ModifiedRole(R);
        break;
    case otCatalog:
        ScriptModifiedCatalog(R);
        break;
    case otDiagram:
        ScriptModifiedDiagram(R);
        break;
    case otDDLTrigger:
        ScriptModifiedDDLTrigger(R);
        break;
    case otSchema:
        ScriptModifiedSchema(R, Item.Recreate);
        break;
    case otSequence:
        ScriptModifiedSequence(R);
        break;
    case otColumnKey:
        AlterCEK(R, false);
        break;
    case otXMLSchemaCollection:
        // Only a pure sub-property change is altered in place. A changed definition or a forced
        // recreate first releases the objects bound to the collection, since SQL Server refuses to
        // drop it while they use it.
        if (!Item.Recreate && R->SubPropertyModified && !R->DefinitionModified) {
            ScriptModifiedObject(R, false);
        } else {
            ReleaseSchemaCollection(dynamic_cast<TBaseObject*>(T), true);
            M->NewScript(S, nullptr, T, nullptr, tdDropSchemaCollection, tdCreateSchemaCollection, false);
        }
        break;
    case otQueue:
        Pair(tdDropQueue, tdCreateQueue);
        break;
    case otService:
        Pair(tdDropService, tdCreateService);
        break;
    case otSecurityPolicy:
        Pair(tdDropSecPolicy, tdCreateSecPolicy);
        break;
    case otPartitionFunction:
    case otPartitionScheme:
        Pair(tdDropPartitionLater, tdCreatePartition);
        break;
    case otSearchPropertyList:
        Pair(tdDropSPLItem, tdCreateSPLItem);
        break;
    default: {
        const TBaseScriptOptions* O = ScriptOptions();
        // Either the user's option or the entry's own flag is enough to have the object dropped
        // and recreated instead of altered.
        ScriptModifiedObject(R, (O && O->DropAndRecreateObjects()) || Item.Recreate);
        break;
    }
    }
}

// Notes an object whose owner has no matching schema in the target. Both sides go through the map
// before comparison: if it takes "old" and "dbo" both to "dbo", an object owned by "old" needs no
// new schema. Without a map, names are compared as they are. The same owner may be noted many
// times; CreateSpecialSchemas sorts that out.
void TSQLSvr_MakeScriptEngine::QueueOwnerSchema(TBaseObject* S) {
    if (!S || S->ReadOwner().isEmpty() || !TargetSchema || TargetSchema->SchemaLevel() == 2000) return;
    const bool Fold = IgnoreObjectNameCase();
    const TMapList* Map = FProject ? FProject->ReadMapList() : nullptr;
    auto Mapped = [Map, Fold](const QString& Owner) { return Map ? Map->MappedValue(Owner, Fold) : Owner; };
    const QString Owner = Mapped(S->ReadOwner());
    if (const auto* Target = dynamic_cast<const TBaseSchema*>(TargetSchema))
        for (const QString& Name : Target->GetSchemaList())
            if (Mapped(Name) == Owner) return;
    FNewSchemaList->Add(S);
}

// Empties the list from the front, queuing one create per owner. With Handled at "," the owner
// Sales gives the key ",Sales,", which is not found, so the schema is queued and Handled becomes
// ",Sales,"; a second Sales is then skipped. The commas keep Sale from matching inside Sales.
// Where case is ignored, both sides are lowered for the test only.
void TSQLSvr_MakeScriptEngine::CreateSpecialSchemas(QString& Handled) {
    try {
        while (FNewSchemaList->Count() > 0) {
            auto* Obj = dynamic_cast<TBaseObject*>(FNewSchemaList->Items(0));
            if (Obj) {
                const QString Key = u',' + LowerCaseIf(Obj->ReadOwner(), IgnoreNCase) + u',';
                if (!LowerCaseIf(Handled, IgnoreNCase).contains(Key)) {
                    FScripter->NewCreateScript(Obj, nullptr, tdCreateSpecialSchema);
                    Handled += Obj->ReadOwner() + u',';
                }
            }
            FNewSchemaList->Delete(0);
        }
    } catch (const EZelvoError& E) {
        // A schema that cannot be queued is left out; the rest of the script stands.
        LogSkipped("queuing a special schema", E);
    }
}

// Copies the manager's text into the five sections. The user's own pre and post scripts go to the
// outermost ones, so they run outside the deployment's transaction. The closing transaction text
// is added only for a single transaction that has at least one entry to enclose.
void TSQLSvr_MakeScriptEngine::SetScripts(bool NoTrans) {
    TScriptManager* M = FScripter.get();
    const TBaseScriptOptions* O = ScriptOptions();
    FPreNoTransScript << M->Describe_Start();
    if (O && !IsBlank(O->PreScript())) FPreNoTransScript << O->PreScript();
    if (const QString Missing = M->Describe_MissingFileSpaces(); !Missing.isEmpty()) FPreNoTransScript << Missing;
    FPreNoTransScript << M->PreTransScript();
    FPreScript << M->PreScript();
    FScript << M->Script();
    FPostScript << M->PostScript();
    const auto* SqlOptions = dynamic_cast<const TSQLSvrScriptOptions*>(O);
    if (!NoTrans && SqlOptions && SqlOptions->SingleTransaction() &&
        LineCount(M->PreScript(), M->Script(), M->PostScript()) > 0)
        FPostScript << M->Describe_End_Trans(true, true);
    FPostNoTransScript << M->PostTransScript();
    FPostNoTransScript << M->Describe_End();
    if (O && !IsBlank(O->PostScript())) FPostNoTransScript << O->PostScript();
}

void TSQLSvr_MakeScriptEngine::SetSingleScripts(QStringList& Master, bool NoTrans, bool FirstTime) {
    TScriptManager* M = FScripter.get();
    // Taken before anything is written or cleared. An entry with text only in the sections outside
    // the transaction gives false, so it leaves the opening to a later entry.
    const bool HasTransLines = LineCount(M->PreScript(), M->Script(), M->PostScript()) > 0;
    if (FirstTime) {
        FSingleTransStarted = false;
        Master << M->Describe_Start() << M->Describe_MissingFileSpaces();
    }
    // An entry that stands outside the transaction does not open it: the first one that needs it does, unless
    // the manager opened it in the entry's own text, where a second start would leave a transaction open.
    if (!NoTrans && HasTransLines && !FSingleTransStarted) {
        const QString Start = M->Describe_Start_Trans(false);
        const QString Entry = (M->PreScript() + M->Script() + M->PostScript()).join(QStringLiteral("\r\n"));
        // The empty test is needed because QString::contains finds an empty string in any text,
        // which would look as if the transaction were already open.
        if (Start.isEmpty() || !Entry.contains(Start.trimmed())) Master << M->Describe_Start_Trans(true);
        FSingleTransStarted = true;
    }
    // The post section is written before it is let go: emptying it first lost the entry's bindings.
    Master << M->PreTransScript();
    Master << M->PreScript() << M->Script() << M->PostScript();
    Master << M->PostTransScript();
    if (!NoTrans && (!M->PreTransScript().isEmpty() || !M->PostTransScript().isEmpty())) M->PostScript().clear();
    // Counted after the clear above, so a released post section is left out. With 1 pre, 2 script
    // and 3 post entries plus 1 post-transaction entry, and NoTrans false, the counts are 1 and 3.
    FLastNonTransCount = LineCount(M->PreTransScript(), M->PostTransScript());
    FLastTransCount = LineCount(M->PreScript(), M->Script(), M->PostScript());
}

// Queues everything that would block the drop before the drop itself. SQL Server refuses to drop a
// table that a foreign key of another table references or a schema-bound object depends on, so
// tdDropTable has to stay last.
void TSQLSvr_MakeScriptEngine::ScriptDropTable(TCompareResult* R) {
    auto* T = R ? dynamic_cast<TBaseObject*>(R->Target) : nullptr;
    if (!T) return;
    TScriptManager* M = FScripter.get();
    M->SchemaBoundCheck(T);
    CheckForSchemaBoundPermDrops();
    DropColumnBindings(T);
    if (const auto* Target = dynamic_cast<const TBaseSchema*>(TargetSchema))
        ScriptReferencingFKs(Target->Tables(), T, QString(), 0, true);
    if (dynamic_cast<TBaseTable*>(T)) M->NewDropScript(T, nullptr, tdDropAllTriggers);
    M->NewDropScript(T, nullptr, tdDropAllFKs);
    M->NewDropScript(T, nullptr, tdDropTable);
}

void TSQLSvr_MakeScriptEngine::ScriptCreateCatalog(TCompareResult* R) {
    if (R && R->Source) FScripter->NewCreateScript(R->Source, nullptr, tdCreateCatalog);
}
