/*
 * Turns compare steps and single objects into script text by building a writer for each object,
 * setting it up from the manager's state, and passing its sections back through AssignAllScripts.
 * A step enters at Describe(TDependItem*, bool), which asks the kind's hooks first, then the
 * kind's form map, then the shared switch. From there control goes to the whole-object, table-item
 * or column routines, or to the description overload of Describe. Some routines return their text,
 * some only add it to FPreScript and FScript, and some do both, so a caller has to know which it
 * is using. Writers are short-lived, while the modes, options and lists they copy belong to the
 * manager and must be set before a writer is made.
 */
#include "compare/server_script_manager.h"

#include "compare/base_script.h"
#include "compare/script_steps.h"
#include "core/model/base_object.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/options/view_options.h"

// Writer kinds as the server kinds' factories number them.
namespace {
constexpr int KTableWriter = 0;
constexpr int KViewWriter = 5;
constexpr int KFunctionWriter = 6;
// This code is resolved through the object's writer class name in CreateKindScriptWriter and does
// not go through NewFixedWriter.
constexpr int KClassWriter = 8;
constexpr int KPlainWriter = 9;
} // namespace

// ---- writers

std::unique_ptr<TBaseScript> TServerScriptManager::NewWriterOf(TClassRef Class) {
    // P keeps ownership until the cast has succeeded, so an instance that is no TBaseScript is
    // destroyed here and the caller gets null. A null class, or one that cannot be created, also
    // gives null.
    std::unique_ptr<TPersistent> P = Class && Class->CanCreate() ? Class->Create() : nullptr;
    auto* W = dynamic_cast<TBaseScript*>(P.get());
    if (!W) return nullptr;
    P.release();
    return std::unique_ptr<TBaseScript>(W);
}

std::unique_ptr<TBaseScript> TServerScriptManager::NewFixedWriter(TBasicObject*, int Kind) {
    return NewWriterOf(FixedWriterClass(Kind));
}

QString TServerScriptManager::WriterClassOf(const TBaseObject* Object) const {
    return Object->ScriptClass();
}

QString TServerScriptManager::WriterErrorText(int Kind, const TBasicObject*, const QString&) const {
    return Kind == KClassWriter ? QStringLiteral("Unknown Class Type during Object Gen - unknown sub item")
                                : QStringLiteral("Internal error: unknown writer kind %1").arg(Kind);
}

std::unique_ptr<TBaseScript> TServerScriptManager::NewNamedWriter(TBasicObject* Object, const QString& Name) {
    std::unique_ptr<TBaseScript> W;
    // The InheritsFrom test is what makes the unchecked static_cast in WriterAs valid for writers
    // found by name. A name that is unknown, or registered for an unrelated class, leaves W null
    // and raises below.
    if (TClassRef Class = FindClass(Name); Class && Class->InheritsFrom(WriterBaseClass())) W = NewWriterOf(Class);
    if (!W) throw EScriptError(WriterErrorText(KClassWriter, Object, Name));
    return W;
}

// Object may be null for a fixed kind, as Describe_End passes it. For kind 8, a null object or one
// that is no TBaseObject yields an empty class name, which is then looked up like any other. A
// writer that cannot be made raises, so the result is not null.
std::unique_ptr<TBaseScript> TServerScriptManager::CreateKindScriptWriter(TBasicObject* Object, int Kind) {
    std::unique_ptr<TBaseScript> W;
    if (Kind == KClassWriter) {
        auto* Obj = dynamic_cast<TBaseObject*>(Object);
        W = NewNamedWriter(Object, Obj ? WriterClassOf(Obj) : QString());
    } else {
        W = NewFixedWriter(Object, Kind);
        if (!W) throw EScriptError(WriterErrorText(Kind, Object, QString()));
    }
    // The writer is bound to its schemas, map list and object before the manager's settings are
    // applied. Callers change flags only after this method returns, so their values win over those
    // from SetUpWriter.
    W->Bind(FSchema, this, FMapList.get(), Object, FTargetSchema);
    SetUpWriter(W.get());
    W->FIncludeAddionalObjects = FIncludeAddionalObjects;
    return W;
}

std::unique_ptr<TBaseScript> TServerScriptManager::CreateClassWriter(TBasicObject* Object) {
    auto* Obj = dynamic_cast<TBaseObject*>(Object);
    if (!Obj) return nullptr;
    // The registration test comes before the try block, so a kind that tolerates missing writers
    // gets null, while for other kinds the same gap ends in the exception below.
    if (UnregisteredWriterIsNone() && !FindClass(WriterClassOf(Obj))) return nullptr;
    try {
        return CreateKindScriptWriter(Obj, KClassWriter);
    } catch (const EScriptError&) {
        // Replaces any EScriptError raised while the writer is made or set up, so the detail from
        // WriterErrorText does not reach the caller by this route.
        throw EScriptError(QStringLiteral("Internal error! A request has been made to generate a script for an object "
                                          "that is of unknown type. Please contact support"));
    }
}

std::unique_ptr<TBaseScript> TServerScriptManager::CreateMappedWriter(TBasicObject* Object, int Kind) {
    auto W = CreateKindScriptWriter(Object, Kind);
    W->ShowPrint = ScriptHintMode == hmAsPrint;
    W->ScriptWithMapping = true;
    return W;
}

// Only returns the text; nothing is added to the manager's sections. In gsmScripter mode the two
// existence flags keep the values the writer already has, and in other modes both are turned off.
// MergeAllStrs has to run between Describe and ScriptAsText so that the text read is the merged
// one.
QString TServerScriptManager::ObjectText(TBaseScript* W) const {
    ByHintMode(W);
    if (GenScriptMode != gsmScripter) {
        W->AddExistsDrops = false;
        W->AddNotExistCheck = false;
    }
    W->Describe();
    W->MergeAllStrs();
    return W->ScriptAsText();
}

QString TServerScriptManager::DescribeTableText(TBasicObject* Table) {
    // The temporary writer lives until the end of the full expression, so the raw pointer stays
    // valid throughout ObjectText.
    return ObjectText(CreateKindScriptWriter(Table, KTableWriter).get());
}

QString TServerScriptManager::SectionsText() const {
    return JoinLines(FPreScript) + JoinLines(FScript);
}

// ---- keys and indexes

QString TServerScriptManager::DescribeFKDrop(TBasicObject* ForeignKey) {
    auto* K = dynamic_cast<TForeignKey*>(ForeignKey);
    if (!K) return QString();
    auto W = CreateMappedWriter(K->FKTable, KTableWriter);
    // Keys and constraints are dropped in the pre section; a foreign key must go before the key it references,
    // and its steps come first.
    W->CurrentSetMode = ttPre;
    DescribeForeignKeyDrop(W.get(), K);
    AssignAllScripts(W.get(), false);
    return W->PreScriptAsText() + W->ScriptAsText();
}

QString TServerScriptManager::DescribeFKCreate(TBasicObject* ForeignKey) {
    auto* K = dynamic_cast<TForeignKey*>(ForeignKey);
    if (!K) return QString();
    auto W = CreateMappedWriter(K->FKTable, KTableWriter);
    DescribeForeignKey(W.get(), K);
    // The text is read before the writer goes to AssignAllScripts, so the returned value does not
    // depend on what that call does with the writer's sections. The caller gets the text, and the
    // manager's script receives it as well.
    const QString Text = W->ScriptAsText();
    AssignAllScripts(W.get(), false);
    return Text;
}

QString TServerScriptManager::DescribeDropIndexText(TBasicObject* Index) {
    auto* I = dynamic_cast<TIndex*>(Index);
    if (!I) return QString();
    auto W = CreateMappedWriter(I->InTableView, IndexWriterKind());
    DescribeIndexDrop(W.get(), I);
    AssignAllScripts(W.get(), true);
    // Returns the manager's sections and not the writer's, so text already held in FPreScript or
    // FScript is part of the result.
    return SectionsText();
}

// ---- steps of a fixed kind

bool TServerScriptManager::DropTableFKs(TBasicObject* Table) {
    QueueForeignKeyDrops(Table);
    return true;
}

// The keys are queued as steps of their own, so there is no text to return and the empty result
// does not mean that nothing was done.
QString TServerScriptManager::Describe_CreateAllFks(TBasicObject* SchemaObject) {
    QueueForeignKeyCreates(SchemaObject);
    return QString();
}

// The drop is written from the target object and the creation from the source object, in that
// order. OverrideClear is raised for the creation only, and its former value comes back on both
// the normal and the exception path, so nested use keeps the outer setting.
void TServerScriptManager::DescribeScriptAsDropCreate(TBasicObject* SourceSchemaObject,
                                                      TBasicObject* TargetSchemaObject) {
    DescribeScriptAsDrop(TargetSchemaObject);
    const bool Was = OverrideClear;
    OverrideClear = true;
    try {
        DescribeScriptAsCreate(SourceSchemaObject, !AsFinalScript);
    } catch (...) {
        OverrideClear = Was;
        throw;
    }
    OverrideClear = Was;
}

// Takes one of three routes: an item that is no TBaseObject goes to DescribeCreateTableItem, whose
// returned text is ignored here; a table goes to the table writer; the rest go to their class's
// writer. AddNewScriptItems matters only for tables. Null writes nothing.
void TServerScriptManager::DescribeScriptAsCreate(TBasicObject* SchemaObject, bool AddNewScriptItems) {
    if (!SchemaObject) return;
    auto* Obj = dynamic_cast<TBaseObject*>(SchemaObject);
    if (!Obj) {
        DescribeCreateTableItem(SchemaObject);
        return;
    }
    if (Obj->ObjectType == otTable) {
        auto W = CreateKindScriptWriter(Obj, KTableWriter);
        ByHintMode(W.get());
        // A table asks for existence drops in every mode, whereas the other objects below ask for
        // them only under gsmScripter.
        W->AddExistsDrops = true;
        W->AddNotExistCheck = false;
        W->Describe();
        // AssignAllScripts is not called on this route, so the kind's override must itself pass
        // the table's text from the writer to the manager.
        DescribeTableCreateRest(W.get(), Obj, AddNewScriptItems);
        return;
    }
    auto W = CreateClassWriter(Obj);
    // An object without a registered writer is silently left out of the creates where the kind
    // allows that. DescribeScriptAsDrop raises in the same situation.
    if (!W) return;
    ByHintMode(W.get());
    W->AddExistsDrops = GenScriptMode == gsmScripter;
    W->AddNotExistCheck = GenScriptMode == gsmScripter;
    DescribeObjectCreate(W.get(), Obj);
    AssignAllScripts(W.get(), true);
}

// The casts are tried in order, and a view for which DropsAsView is false falls through to its
// class's writer. An argument that is null or no TBaseObject is ignored.
void TServerScriptManager::DescribeScriptAsDrop(TBasicObject* TargetSchemaObject) {
    auto* Obj = dynamic_cast<TBaseObject*>(TargetSchemaObject);
    if (!Obj) return;
    std::unique_ptr<TBaseScript> W;
    if (dynamic_cast<TBaseTable*>(Obj))
        W = CreateKindScriptWriter(Obj, KTableWriter);
    else if (dynamic_cast<TBaseView*>(Obj) && DropsAsView(Obj))
        W = CreateKindScriptWriter(Obj, KViewWriter);
    else if (dynamic_cast<TUserFunction*>(Obj))
        W = CreateKindScriptWriter(Obj, KFunctionWriter);
    else
        W = CreateClassWriter(Obj);
    if (!W) throw EScriptError(QStringLiteral("cannot use DescribeStd on a non tbaseobject"));
    W->ScriptWithMapping = true;
    W->AddNotExistCheck = true;
    // Runs after the shared flags are set, so a kind can still override mapping and the not-exists
    // check before the drop is written.
    PrepareDropWriter(W.get(), Obj);
    W->DescribeDrop(Obj);
    AssignAllScripts(W.get(), true);
}

QString TServerScriptManager::Describe_End() {
    auto W = CreateKindScriptWriter(nullptr, KPlainWriter);
    return W ? W->DescribeScriptEndSettings() : QString();
}

QString TServerScriptManager::DescribeFunctionText(TBasicObject* Function) {
    // Unlike ObjectText, this leaves the hints and existence flags as SetUpWriter and the writer's
    // own defaults have them, and it adds nothing to the manager's script.
    auto W = CreateKindScriptWriter(Function, KFunctionWriter);
    if (!W) return QString();
    W->Describe();
    W->MergeAllStrs();
    return W->ScriptAsText();
}

void TServerScriptManager::AddInsertColumn(TBaseList& Insert, const TColumn* C) {
    auto* I = new TInsertColumn;
    I->SourceName = C->ColName;
    I->TargetName = C->TargetName;
    // Records whether the column has a counterpart in the target: a column named A with an empty
    // TargetName gets IsTargetDefined false, and one with TargetName B gets true.
    I->IsTargetDefined = !C->TargetName.isEmpty();
    I->HasIdentity = C->Identity;
    Insert.Add(I);
}

void TServerScriptManager::RecreateTable(TBaseObject* Source, TBaseObject* Target) {
    auto* S = dynamic_cast<TBaseTable*>(Source);
    // without the table it replaces there is nothing to copy: no re-creation that would lose the rows
    if (!S || !Target) return;
    // The list is local to this call, so a DescribeTableRecreate override must use it before
    // returning and must not keep its address.
    TBaseList Insert(QStringLiteral("InsertColumns"), TInsertColumn::StaticClass());
    for (TColumn* C : ItemsOf<TColumn>(S->Columns()))
        if (C->Keep && CopiesColumn(C)) AddInsertColumn(Insert, C);
    auto W = CreateKindScriptWriter(S, KTableWriter);
    W->AddNotExistCheck = false;
    W->IncludeTriggerinTable = true;
    W->ShowPrint = true;
    W->ScriptWithMapping = true;
    DescribeTableRecreate(W.get(), &Insert, Target);
    AssignAllScripts(W.get(), true);
}

// SetUpWriter copies most of these settings when a writer is made, so call this before asking for
// any writer; one made earlier keeps the old values. With gsmCompare set, ObjectText also turns
// the existence checks off.
void TServerScriptManager::UseForDefinitions(TOptions* Options) {
    WriteOptions(Options);
    FShowExtended = false;
    FShowProperties = false;
    FIncludeAddionalObjects = false;
    GenScriptMode = gsmCompare;
    ScriptHintMode = hmNone;
}

void TServerScriptManager::SetUpWriter(TBaseScript* W) const {
    W->WriteOptions(FOptions);
    W->BasicMode = BasicMode;
    W->GenScriptMode = GenScriptMode;
    W->GenScriptAs = GenScriptAs;
    W->WriteDependentList(FDependentList);
    W->AsFinalScript = AsFinalScript;
    W->SpecialFeature = SpecialFeature;
    W->UseAlertList(FAlerts);
    W->FWithBrackets = WithBrackets;
    bool Comments = false;
    if (FOptions) {
        // Display options take precedence: when they exist, their AddComments decides alone, even
        // if it is false, and the script options are read only in their absence. Without any
        // options, comments stay off.
        if (const TBaseViewOptions* D = FOptions->DisplayOptions())
            Comments = D->AddComments();
        else if (const TScriptOptions* S = FOptions->ReadScriptOptions())
            Comments = S->AddComments();
    }
    W->ShowHints = Comments && ScriptHintMode == hmAsComment;
    W->ShowPrint = ScriptHintMode == hmAsPrint;
}

void TServerScriptManager::PrepareScriptWriter(TBaseScript* W) const {
    W->IncludeTriggerinTable = true;
    // Reads the ShowHints value the writer already has, so it must follow SetUpWriter. Under
    // hmAsComment, a writer with hints off gets them on when StepHintsAsMade is false (false or
    // true) and stays off when it is true (false or false). Any other hint mode turns them off.
    W->ShowHints = (W->ShowHints || !StepHintsAsMade()) && ScriptHintMode == hmAsComment;
    W->ScriptWithMapping = true;
    W->ShowPrint = ScriptHintMode == hmAsPrint;
    W->FWithBrackets = true;
    W->FWithSemi = true;
    W->AddExistsDrops = false;
    W->AddNotExistCheck = false;
}

void TServerScriptManager::ByHintMode(TBaseScript* W) const {
    W->IncludeTriggerinTable = true;
    W->ShowPrint = ScriptHintMode == hmAsPrint;
    // Can only take hints away. A writer whose options left comments off stays without them even
    // under hmAsComment, which differs from PrepareScriptWriter.
    if (ScriptHintMode != hmAsComment) W->ShowHints = false;
    W->ScriptWithMapping = true;
    W->FWithBrackets = true;
    W->FWithSemi = true;
}

// ---- column changes

void TServerScriptManager::DescribeTableItems(TBaseList* Alter, TBaseTable*, TBaseTable*) {
    if (!Alter || Alter->Count() == 0) return;
    ScriptColumnChangeGroups(
        Alter,
        [this](TBaseTable* Table, const QList<TChangeItem*>& Group) {
            auto W = CreateKindScriptWriter(Table, KTableWriter);
            ByHintMode(W.get());
            W->AddExistsDrops = false;
            W->AddNotExistCheck = false;
            // The first item decides for the whole group: with Action 1 every item's source column
            // goes into one add statement call. Otherwise items are handled singly, with 2 as an
            // alteration and any other value as a drop.
            if (Group.first()->Action == 1) {
                QList<TBasicObject*> Cols;
                for (TChangeItem* C : Group)
                    Cols += C->SrcItem;
                DescribeColumnsAdd(W.get(), Cols);
                AssignAllScripts(W.get(), false);
                return;
            }
            for (TChangeItem* C : Group) {
                if (C->Action == 2) {
                    DescribeTableColumnAlter(dynamic_cast<TColumn*>(C->SrcItem), dynamic_cast<TColumn*>(C->TgtItem),
                                             C->TgtTable, C->SrcTable);
                } else {
                    // One writer serves all the drops of the group, so it is emptied before each;
                    // otherwise the text of the first drop would be handed over again with the
                    // second.
                    W->ClearAllScript();
                    DescribeColumnDrop(W.get(), C->TgtItem);
                    AssignAllScripts(W.get(), false);
                }
            }
        },
        [this](TBaseTable* Table) { return AlterTableHeading(Table); });
}

// Mode 0 writes the whole definition. The result tells DescribeColumnAlterRest whether that
// happened, so the kind can avoid writing parts of it twice.
bool TServerScriptManager::DescribeColumnTypeAlter(TBaseScript* W, TColumn* Source, TColumn* Target) {
    if (!TestColumnType(Source, Target)) return false;
    DescribeColumnAlter(W, Source, 0, QString());
    return true;
}

// Uses two writers, SW on the source table and TW on the target table. Without a target table or
// target column there is nothing to compare, so the whole definition is written and Bits stays 0.
// DescribeColumnAlterRest can therefore receive a null TW, a null Target, or both.
void TServerScriptManager::DescribeTableColumnAlter(TColumn* Source, TColumn* Target, TBaseTable* TargetTable,
                                                    TBaseTable* SourceTable) {
    if (!Source) return;
    auto SW = CreateKindScriptWriter(SourceTable ? SourceTable : Source->InTable, KTableWriter);
    ByHintMode(SW.get());
    SW->AddExistsDrops = false;
    SW->AddNotExistCheck = false;
    std::unique_ptr<TBaseScript> TW;
    if (TargetTable) TW = CreateKindScriptWriter(TargetTable, KTableWriter);
    bool Whole = true;
    unsigned Bits = 0;
    if (TargetTable && Target) {
        Whole = DescribeColumnTypeAlter(SW.get(), Source, Target);
        Bits = TestColumnBindings(Source, Target);
    } else {
        DescribeColumnAlter(SW.get(), Source, 0, QString());
    }
    // Bits come from TestColumnBindings. With 0x12, for example, mode 3 is written for the target
    // column through TW and then mode 2 for the source column through SW; with 0x40 only mode 2 is
    // written.
    if ((Bits & 0x10) && TW) DescribeColumnAlter(TW.get(), Target, 3, QString());
    if ((Bits & 0x2) || (Bits & 0x40)) DescribeColumnAlter(SW.get(), Source, 2, QString());
    DescribeColumnAlterRest(SW.get(), TW.get(), Source, Target, Bits, Whole);
    // The target writer's sections are handed over first, so its mode 3 text is passed on ahead of
    // the new definition and the mode 2 text from SW.
    if (TW) AssignAllScripts(TW.get(), false);
    AssignAllScripts(SW.get(), false);
}

// ---- descriptions

QString TServerScriptManager::Describe(TBasicObject* SchemaObject, TDescription Description) {
    const QString Base = TScriptManager::Describe(SchemaObject, Description);
    if (!Base.isEmpty() || !SchemaObject) return Base;
    // An engaged optional ends the search even when its string is empty, so a kind can declare a
    // description handled without text. Only nullopt passes it on to the shared cases.
    if (std::optional<QString> Own = DescribeKindText(SchemaObject, Description)) return *Own;
    switch (Description) {
    case tdAlterAuth:
    case tdStopDDLTrigger:
    case tdStartDDLTrigger:
    case tdDropAllProps:
        return QString();
    case tdDropAllTriggers:
        return DescribeTableTriggers(SchemaObject);
    case tdDropAllIndexes:
        return DescribeTableIndexes(SchemaObject);
    case tdDropAllFKs:
        DropTableFKs(SchemaObject);
        return QString();
    case tdDropRefFK:
        return DescribeFKDrop(SchemaObject);
    case tdDropRefreshView:
    case tdRefreshObjMod: {
        auto W = CreateClassWriter(SchemaObject);
        if (!W) return QString();
        DescribeRefreshModule(W.get());
        // The refresh text is both added to the manager and returned. The step overload of
        // Describe allows for such doubles by checking the sections before it adds a returned
        // text.
        AssignAllScripts(W.get(), false);
        return W->ScriptAsText();
    }
    case tdDropView:
    case tdDropTmpView:
    case tdDropTable:
    case tdDropObject:
    case tdDropCatalog:
    case tdDropSchemaCollection:
    case tdDropPartitionLater:
    case tdDropRole:
    case tdDropSchemaCollectionLater:
    case tdDropSchema:
        // The drop goes straight into the manager's sections, hence the empty return value.
        DescribeScriptAsDrop(SchemaObject);
        return QString();
    case tdCreateRefFK:
    case tdNoCheckCreateRefFK:
        return DescribeFKCreate(SchemaObject);
    case tdCreateTriggers:
        return DescribeTriggerText(SchemaObject);
    case tdCreateAllIndexes:
        return DescribeTableAsCreate(SchemaObject);
    default:
        throw EScriptError(QStringLiteral("No Description found ") + DescriptionToText(Description));
    }
}

// ---- steps

const TServerScriptManager::TStepForms& TServerScriptManager::KindDropForms() const {
    // Static because the method returns a reference; an override must likewise return a map that
    // outlives the call.
    static const TStepForms None;
    return None;
}

const TServerScriptManager::TStepForms& TServerScriptManager::KindCreateForms() const {
    // The call is virtual, so a kind that overrides only KindDropForms has the same map consulted
    // for its create actions too.
    return KindDropForms();
}

// The create forms take their object from CreateSourceItem and CreateSourceTable, while the alter
// and drop forms use the step's own source and target fields. A listed action returns true even if
// its form wrote no text, so Skip suppresses the shared handling.
bool TServerScriptManager::DescribeStepForm(TDependItem* D, bool IsDrop) {
    const TStepForms& Forms = IsDrop ? KindDropForms() : KindCreateForms();
    const TDescription Action = IsDrop ? D->DropAction : D->CreateAction;
    const auto Found = Forms.find(Action);
    if (Found == Forms.end()) return false;
    TBasicObject* Tgt = D->TgtDepend;
    switch (Found->second) {
    case TStepForm::Skip:
        break;
    case TStepForm::Drop:
        DescribeScriptAsDrop(Tgt);
        break;
    case TStepForm::DropTableItem:
        DescribeRawTableItemScript(D->SrcDepend, Tgt, D->SrcTable, D->TgtTable, sDrop, DropItemAction(D));
        break;
    case TStepForm::DropObjectItem:
        DescribeRawObjectItemScript(D->SrcDepend, Tgt, D->SrcTable, D->TgtTable, sDrop, Action);
        break;
    case TStepForm::Create:
        DescribeScriptAsCreate(D->CreateSourceItem(), !AsFinalScript);
        break;
    case TStepForm::AlterTableItem:
        DescribeRawTableItemScript(D->SrcDepend, Tgt, D->SrcTable, D->TgtTable, sAlter, Action);
        break;
    case TStepForm::CreateTableItem:
        DescribeRawTableItemScript(D->CreateSourceItem(), Tgt, D->CreateSourceTable(), D->TgtTable, sCreate, Action);
        break;
    case TStepForm::AlterObjectItem:
        DescribeRawObjectItemScript(D->SrcDepend, Tgt, D->SrcTable, D->TgtTable, sAlter, Action);
        break;
    case TStepForm::CreateObjectItem:
        DescribeRawObjectItemScript(D->CreateSourceItem(), Tgt, D->CreateSourceTable(), D->TgtTable, sCreate, Action);
        break;
    case TStepForm::AlterDefinition:
        AlterDefinition(D->SrcDepend, Tgt);
        break;
    }
    return true;
}

void TServerScriptManager::Describe(TDependItem* D, bool IsDrop) {
    if (!D) return;
    if (IsDrop) {
        // The order matters: the kind's hook can take over a step that its form map also lists,
        // and either one hides the shared case for the same action.
        if (DescribeKindDropStep(D) || DescribeStepForm(D, true)) return;
        TBasicObject* Tgt = D->TgtDepend;
        switch (D->DropAction) {
        case tdNone:
            return;
        case tdDropFullTextIndex:
        case tdDropFullTextIndexCol:
        case tdDropConstraint:
        case tdDropDefault:
        case tdDropComputedColumn:
        case tdDropSpatialIndex:
        case tdDropIndex:
        case tdDropPK:
        case tdDropTrigger:
        case tdDropTableItem:
            DescribeRawTableItemScript(D->SrcDepend, Tgt, D->SrcTable, D->TgtTable, sDrop, DropItemAction(D));
            return;
        case tdDropViewTrigger:
        case tdDropObjectItem:
            DescribeRawObjectItemScript(D->SrcDepend, Tgt, D->SrcTable, D->TgtTable, sDrop, D->DropAction);
            return;
        case tdDropTable:
        case tdDropUDT:
        case tdDropSPLItem:
        case tdDropObject:
            DescribeScriptAsDrop(Tgt);
            return;
        default: {
            const QString Text = Describe(Tgt ? Tgt : D->SrcDepend, D->DropAction);
            // Many descriptions have already added their text through AssignAllScripts by the time
            // they return it. DescribeFKDrop, for instance, does both, so the returned copy is
            // used only when both sections are empty, which prevents writing the drop twice.
            if (!Text.isEmpty() && FScript.isEmpty() && FPreScript.isEmpty()) FScript += SplitLines(Text);
            return;
        }
        }
    }
    if (DescribeKindCreateStep(D) || DescribeStepForm(D, false)) return;
    TBasicObject* Obj = D->CreateSourceItem();
    TBaseObject* Parent = D->CreateSourceTable();
    switch (D->CreateAction) {
    case tdNone:
    case tdCreateSpecialSchema:
        return;
    case tdCreateRole:
    case tdCreateSchema:
    case tdCreateObject:
    case tdCreateView:
    case tdCreateSPLItem:
        DescribeScriptAsCreate(Obj, !AsFinalScript);
        return;
    // Drop actions can also appear as a CreateAction; they are then written in the create pass,
    // with the drop verb and the step's own source and target.
    case tdDropTableItem:
        DescribeRawTableItemScript(D->SrcDepend, D->TgtDepend, D->SrcTable, D->TgtTable, sDrop, D->CreateAction);
        return;
    case tdDropColumn:
        // The last argument is the kind of change, and the absent side is null: 1 has only a
        // source column, 2 has both, and 3 has only a target column.
        ColumnUpdate(nullptr, dynamic_cast<TColumn*>(D->TgtDepend), 3);
        return;
    case tdDropObjectItem:
        DescribeRawObjectItemScript(D->SrcDepend, D->TgtDepend, D->SrcTable, D->TgtTable, sDrop, D->CreateAction);
        return;
    case tdRecreateTable:
        RecreateTable(dynamic_cast<TBaseObject*>(D->SrcDepend), dynamic_cast<TBaseObject*>(D->TgtDepend));
        return;
    case tdCreateColumn:
        ColumnUpdate(dynamic_cast<TColumn*>(Obj), nullptr, 1);
        return;
    case tdAlterColumn:
        ColumnUpdate(dynamic_cast<TColumn*>(D->SrcDepend), dynamic_cast<TColumn*>(D->TgtDepend), 2);
        return;
    case tdUpdateTableCreates:
    case tdUpdateTableDrops:
        // Both actions write the whole of FAlterList, whatever table the step names, since
        // DescribeTableItems does not use its table arguments.
        DescribeTableItems(&FAlterList, dynamic_cast<TBaseTable*>(D->SrcTable), dynamic_cast<TBaseTable*>(D->TgtTable));
        return;
    case tdAlterTableItem:
        DescribeRawTableItemScript(D->SrcDepend, D->TgtDepend, D->SrcTable, D->TgtTable, sAlter, D->CreateAction);
        return;
    case tdCreateTablePK:
    case tdCreateTableItem:
    case tdCreateTrigger:
    case tdCreateFullTextIndex:
    case tdCreateFullTextIndexCol:
    case tdDropConstraintLater:
        DescribeRawTableItemScript(Obj, D->TgtDepend, Parent, D->TgtTable, sCreate, D->CreateAction);
        return;
    case tdAlterObjectItem:
        DescribeRawObjectItemScript(D->SrcDepend, D->TgtDepend, D->SrcTable, D->TgtTable, sAlter, D->CreateAction);
        return;
    case tdCreateObjectItem:
        DescribeRawObjectItemScript(Obj, D->TgtDepend, Parent, D->TgtTable, sCreate, D->CreateAction);
        return;
    case tdAlterDefObject:
    case tdAlterDefView:
    case tdAlterObject:
        AlterDefinition(D->SrcDepend, D->TgtDepend);
        return;
    default: {
        const QString Text = Describe(Obj, D->CreateAction);
        // With StepTextGuardsPre false, text in the pre section alone does not block the addition:
        // an empty FScript still receives the returned lines. With it true, a filled FPreScript is
        // enough to discard them.
        if (!Text.isEmpty() && FScript.isEmpty() && (!StepTextGuardsPre() || FPreScript.isEmpty()))
            FScript += SplitLines(Text);
        return;
    }
    }
}
