#include "compare/script_manager.h"

#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/constraint.h"
#include "core/model/definition.h"
#include "core/model/schema.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/persist/property_walk.h"
#include "core/settings/map_list.h"

#include <algorithm>

namespace {

const TSystemSettings*& InstalledSettings() {
    static const TSystemSettings* Settings = nullptr;
    return Settings;
}

bool InTypeList(const QString& List, const QString& Type) {
    return List.contains(u',' + Type + u',');
}

bool IsCharType(const QString& Type) {
    return InTypeList(QStringLiteral(",char,varchar,text,,nchar,nvarchar,ntext,"), Type);
}

bool IsBinaryLike(const QString& Type) {
    return InTypeList(
        QStringLiteral("cursor,binary,hierarchyid,sql_variant,timestamp,varbinary,image,uniqueidentifier,table,xml,"),
        Type);
}

bool IsDateTime(const QString& Type) {
    return InTypeList(QStringLiteral(",date,datetime,datetime2,datetimeoffset,smalldatetime,time,"), Type);
}

// Raw sizes with -1 for the largest size there is.
bool RawSizeSmaller(int Source, int Target) {
    if (Source == -1) return false;
    return Target == -1 || Source < Target;
}

void WalkDefinitions(TScriptManager& Manager, TPersistent* Obj, bool UseMappedDef) {
    if (!Obj) return;
    for (const TPropInfo& Prop : Obj->ClassType()->Props()) {
        if (!Prop.Stored()) continue;
        if (Prop.Kind() == TPropKind::Text) {
            auto* Def = dynamic_cast<TBaseDefinition*>(Obj);
            if (!Def || Prop.Name() != QStringLiteral("Definition")) continue;
            const QString Text = Manager.Describe(Def);
            if (UseMappedDef)
                Def->WriteMappedDef(Text);
            else
                Def->Definition = Text;
        } else if (Prop.Kind() == TPropKind::Object) {
            TPersistent* Child = Prop.GetObject(Obj);
            if (TBaseList* List = AsList(Child)) {
                for (TPersistent* Item : *List)
                    WalkDefinitions(Manager, Item, UseMappedDef);
            } else {
                WalkDefinitions(Manager, Child, UseMappedDef);
            }
        }
    }
}

} // namespace

void InstallScriptSettings(const TSystemSettings* Settings) {
    InstalledSettings() = Settings;
}

const TSystemSettings* ScriptSettings() {
    return InstalledSettings();
}

TScriptManager::TScriptManager(TSchema* SourceSchema, TSchema* TargetSchema, bool DetectSource)
    : FSchema(SourceSchema), FTargetSchema(TargetSchema), FMapList(std::make_unique<TMapList>()),
      FAlterList(QStringLiteral("AlterList"), TChangeItem::StaticClass()) {
    FAlterList.OwnsObjects = false;
    if (TSchema* Level = (!TargetSchema || DetectSource) ? SourceSchema : TargetSchema)
        GenScriptAs = Level->SchemaLevel();
}

TScriptManager::~TScriptManager() {
    ClearAlterList();
    FMapList->Clear();
    SpecialFeature = 0;
}

void TScriptManager::ClearAlterList() {
    FAlterList.OwnsObjects = true;
    FAlterList.Clear();
    FAlterList.OwnsObjects = false;
}

void TScriptManager::AssignMapList(const TMapList* Value) {
    if (Value) FMapList->Assign(Value);
}

QString TScriptManager::AllScriptsAsText() const {
    return JoinLines(FPreNoTransScript) + JoinLines(FPreScript) + JoinLines(FScript) + JoinLines(FPostScript) +
           JoinLines(FPostNoTransScript);
}

void TScriptManager::ColumnUpdate(TColumn* Source, TColumn* Target, int Action) {
    auto* Item = new TChangeItem;
    Item->SrcItem = Source;
    Item->TgtItem = Target;
    Item->SrcTable = Source ? Source->InTable : nullptr;
    Item->TgtTable = Target ? Target->InTable : nullptr;
    Item->Action = Action;
    FAlterList.Add(Item);
}

void TScriptManager::WriteIsMemType(int Value) {
    TDepender::WriteIsMemType(Value);
    Memtotal += Value;
}

QString TScriptManager::DescribeTableText(TBasicObject*) {
    return QString();
}
QString TScriptManager::DescribeColumnText(TBasicObject*) {
    return QString();
}

QString TScriptManager::DescribeDataTypeText(TBasicObject* Column) {
    if (const auto* C = dynamic_cast<const TColumn*>(Column)) return C->DataType();
    return QStringLiteral("Unknown Data Type");
}

QString TScriptManager::DescribeCommentText(TBasicObject*) {
    return QString();
}
QString TScriptManager::DescribeSelectText(TBasicObject*) {
    return QString();
}
QString TScriptManager::DescribeSelectColumnText(TBasicObject*, bool) {
    return QString();
}
QString TScriptManager::DescribeUDTText(TBasicObject*) {
    return QString();
}
std::unique_ptr<TBaseScript> TScriptManager::CreateKindScriptWriter(TBasicObject*, int) {
    return nullptr;
}
QString TScriptManager::DescribeViewText(TBasicObject* View) {
    auto W = CreateKindScriptWriter(View, 5);
    if (!W) return QString();
    W->IncludeTriggerinTable = true;
    W->Describe();
    W->MergeAllStrs();
    return W->ScriptAsText();
}
QString TScriptManager::DescribeProcedureText(TBasicObject* Procedure) {
    auto W = CreateKindScriptWriter(Procedure, 3);
    if (!W) return QString();
    W->Describe();
    W->MergeAllStrs();
    return W->ScriptAsText();
}
QString TScriptManager::DescribeTriggerScriptText(TBasicObject* Trigger) {
    auto W = CreateKindScriptWriter(Trigger, 7);
    if (!W) return QString();
    W->Describe();
    return W->ScriptAsText();
}
QString TScriptManager::DescribeCompareInfoText(TBasicObject*) {
    return QString();
}
QString TScriptManager::DescribeIndexCompareInfoText(TBasicObject*) {
    return QString();
}
QString TScriptManager::DescribeFKCompareInfoText(TBasicObject*) {
    return QString();
}
QString TScriptManager::DescribeTriggerText(TBasicObject*) {
    return QString();
}
QString TScriptManager::DescribeTableTriggers(TBasicObject*) {
    return QString();
}
QString TScriptManager::DescribeTableIndexes(TBasicObject*) {
    return QString();
}
bool TScriptManager::DropTableFKs(TBasicObject*) {
    return true;
}
QString TScriptManager::DescribeTableAsCreate(TBasicObject*) {
    return QString();
}
QString TScriptManager::DescribeFKDrop(TBasicObject*) {
    return QString();
}
QString TScriptManager::DescribeFKCreate(TBasicObject*) {
    return QString();
}
QString TScriptManager::DescribeCheckConstraintsText(TBasicObject*) {
    return QString();
}
QString TScriptManager::DescribeObjectPermissions(TBasicObject*) {
    return QString();
}

bool TScriptManager::TestColumnType(TColumn* Source, TColumn* Target) {
    if (!Source || !Target) return false;
    const QString& SrcType = Source->BaseType;
    const QString& TgtType = Target->BaseType;
    auto Warn = [&](const QString& Header, const QString& Text, const QString& Third) {
        const QString Table = Target->InTable ? Target->InTable->DisplayName() : QString();
        AddAlert(esWarning, Header, Text.arg(Table, Target->ColName, Third), -1, Target->ColName, false);
    };
    const QString LossText =
        QStringLiteral("The target column %1.%2 data type change to %3 may cause loss of data in your table");
    if (SrcType != TgtType) {
        const QString TypeChange = QStringLiteral("Data type change");
        if (IsCharType(SrcType) && !IsCharType(TgtType))
            Warn(TypeChange, LossText, SrcType);
        else if (IsCharType(TgtType) && !IsCharType(SrcType))
            Warn(TypeChange,
                 QStringLiteral("The target column %1.%2 data type change to %3 may not script especially if data "
                                "exists in the table"),
                 SrcType);
        else if (IsBinaryLike(SrcType) && !IsBinaryLike(TgtType))
            Warn(TypeChange, LossText, SrcType);
        else if (IsDateTime(SrcType) && !IsDateTime(TgtType))
            Warn(TypeChange, LossText, SrcType);
    }
    // A max size is the largest there is: shrinking from it truncates, growing to it does not.
    const bool Smaller = RawSizeSmaller(Source->RawSize(), Target->RawSize());
    if (Source->Size() != Target->Size() || Smaller) {
        if (Smaller && IsCharType(SrcType))
            Warn(QStringLiteral("Data size change"),
                 QStringLiteral(
                     "The target column %1.%2 data size change to %3 may cause truncation of data in your table"),
                 Source->RawSize() == -1 ? QStringLiteral("Max supported data size") : Source->Size());
        return true;
    }
    if (SrcType != TgtType) return true;
    if (Source->UDTType + Target->UDTType != -2) return Source->DataType() != Target->DataType();
    return false;
}

unsigned TScriptManager::TestColumnBindings(TColumn*, TColumn*) {
    return 0;
}

void TScriptManager::WriteOptions(TOptions* Value) {
    FOptions = Value;
    if (FOptions)
        if (const TBaseCompareOptions* C = FOptions->ReadCompareOptions()) FIgnoreCase = C->IgnoreObjectNameCase();
}

QString TScriptManager::Describe(TBasicObject* SchemaObject, TDescription Description) {
    if (!SchemaObject) return QString();
    switch (Description) {
    case tdTable:
        return DescribeTableText(SchemaObject);
    case tdColumn:
        return DescribeColumnText(SchemaObject);
    case tdDataType:
        return DescribeDataTypeText(SchemaObject);
    case tdUDT:
        return DescribeUDTText(SchemaObject);
    case tdComment:
        return DescribeCommentText(SchemaObject);
    case tdSelect:
        return DescribeSelectText(SchemaObject);
    case tdCompareInfo:
        return DescribeCompareInfoText(SchemaObject);
    case tdIndexCompareInfo:
        return DescribeIndexCompareInfoText(SchemaObject);
    case tdFKCompareInfo:
        return DescribeFKCompareInfoText(SchemaObject);
    case tdTrigger:
        return DescribeTriggerText(SchemaObject);
    case tdSelectColumn:
        return DescribeSelectColumnText(SchemaObject, false);
    case tdRawSelectColumn:
        return DescribeSelectColumnText(SchemaObject, true);
    default:
        return QString();
    }
}

QString TScriptManager::Describe(TBasicObject*) {
    return QString();
}

void TScriptManager::Describe(TDependItem*, bool) {}

void TScriptManager::FillDefinitions(TPersistent* Source, bool UseMappedDef) {
    WalkDefinitions(*this, Source, UseMappedDef);
}

void TScriptManager::ClearAllScripts() {
    if (OverrideClear) return;
    FPreNoTransScript.clear();
    FPreScript.clear();
    FScript.clear();
    FPostScript.clear();
    FPostNoTransScript.clear();
}

void TScriptManager::DescribeTableItemScript(TBasicObject*, TBasicObject*, TBaseObject*, TBaseObject*, TScriptMode) {}
void TScriptManager::DescribeRawTableItemScript(TBasicObject*, TBasicObject*, TBaseObject*, TBaseObject*, TScriptMode,
                                                TDescription) {}
void TScriptManager::DescribeTableItems(TBaseList*, TBaseTable*, TBaseTable*) {}
void TScriptManager::DescribeObjectItemScript(TBasicObject*, TBasicObject*, TBaseObject*, TBaseObject*, TScriptMode) {}
void TScriptManager::DescribeRawObjectItemScript(TBasicObject*, TBasicObject*, TBaseObject*, TBaseObject*, TScriptMode,
                                                 TDescription) {}
void TScriptManager::DescribeScriptAsCreate(TBasicObject*, bool) {}
void TScriptManager::DescribeScriptAsCreate(TBasicObject*, TBaseObject*, bool) {}
QString TScriptManager::Describe_CreateAllExtProps(TBasicObject*) {
    return QString();
}
bool TScriptManager::DescribeSchemaBoundAlter(TBaseObject*, bool) {
    return true;
}
bool TScriptManager::DescribeFullTextCreate(TBasicObject*) {
    return true;
}
void TScriptManager::DescribeUDTAsAlter(TUDT*, TUDT*) {}
void TScriptManager::DescribeScriptAsDrop(TBasicObject*) {}
void TScriptManager::DescribeScriptAsDropCreate(TBasicObject*, TBasicObject*) {}
void TScriptManager::DescribePermScript(TBasicObject*, TPermission*, TScriptMode) {}
void TScriptManager::DescribePropsScript(TBasicObject*, TExtendedProperty*, TScriptMode) {}

void TScriptManager::AssignAllScripts(TBaseScript* ScriptObject, bool ClearBeforeAssign) {
    if (ClearBeforeAssign && !OverrideClear) ClearAllScripts();
    if (!ScriptObject) return;
    FPreNoTransScript.append(ScriptObject->PreTransScript());
    FPreScript.append(ScriptObject->PreScript());
    FScript.append(ScriptObject->Script());
    FPostScript.append(ScriptObject->PostScript());
    FPostNoTransScript.append(ScriptObject->PostTransScript());
    WriteIsMemType(ScriptObject->IsMemType());
}

void TScriptManager::QueueForeignKeyDrops(TBasicObject* Table) {
    if (auto* T = dynamic_cast<TBaseTable*>(Table))
        for (TPersistent* P : *T->ForeignKeys())
            if (auto* K = dynamic_cast<TForeignKey*>(P)) NewDropScript(K, T, tdDropRefFK);
}

void TScriptManager::QueueForeignKeyCreates(TBasicObject* Table) {
    if (auto* T = dynamic_cast<TBaseTable*>(Table))
        for (TPersistent* P : *T->ForeignKeys())
            if (auto* K = dynamic_cast<TForeignKey*>(P)) NewCreateScript(K, T, tdCreateRefFK);
}

QString TScriptManager::Describe_DropAllFks(TBasicObject*) {
    return QString();
}
QString TScriptManager::Describe_CreateAllFks(TBasicObject*) {
    return QString();
}
TBaseObject* TScriptManager::FindSourceView(TBaseObject*) {
    return nullptr;
}
void TScriptManager::SchemaBoundCheck(TBaseObject*) {}
QString TScriptManager::Describe_CreateDB(const QString&) {
    return QString();
}
QString TScriptManager::Describe_Start_Trans(bool) {
    return QString();
}
QString TScriptManager::Describe_Top_Running_Trans(bool) {
    return QString();
}
QString TScriptManager::Describe_Bot_Running_Trans(bool) {
    return QString();
}
QString TScriptManager::Describe_End_Trans(bool, bool) {
    return QString();
}
QString TScriptManager::Describe_DataAction(TBaseObject*, TDescDataAction) {
    return QString();
}
QString TScriptManager::Describe_Pause_Running_Trans(bool) {
    return QString();
}
bool TScriptManager::GetDependentItems(TBasicObject*, QStringList&, bool) {
    return true;
}

void TScriptManager::ScriptColumnChangeGroups(TBaseList* Alter,
                                              const std::function<void(TBaseTable*, const QList<TChangeItem*>&)>& Write,
                                              const std::function<QString(TBaseTable*)>& Heading) {
    QList<TChangeItem*> Changes;
    for (TPersistent* P : *Alter)
        if (auto* C = dynamic_cast<TChangeItem*>(P)) Changes += C;
    auto Rank = [](int Action) { return Action == 3 ? 0 : Action == 2 ? 1 : 2; };
    std::stable_sort(Changes.begin(), Changes.end(), [&](TChangeItem* A, TChangeItem* B) {
        if (Rank(A->Action) != Rank(B->Action)) return Rank(A->Action) < Rank(B->Action);
        auto* CA = dynamic_cast<TColumn*>(A->SrcItem);
        auto* CB = dynamic_cast<TColumn*>(B->SrcItem);
        return CA && CB && CA->ColPos < CB->ColPos;
    });
    // the changes are taken out of the list: a later step of the same script finds them written
    for (TChangeItem* C : Changes)
        Alter->Extract(C);
    std::vector<std::unique_ptr<TChangeItem>> Owned;
    for (TChangeItem* C : Changes)
        Owned.emplace_back(C);
    ClearAllScripts();
    while (!Changes.isEmpty()) {
        TChangeItem* First = Changes.first();
        TBaseTable* Table = First->Action == 3 ? First->TgtTable : First->SrcTable;
        QList<TChangeItem*> Group, Later;
        for (TChangeItem* C : Changes)
            if (C->Action == First->Action && (C->Action == 3 ? C->TgtTable : C->SrcTable) == Table) Group += C;
        for (TChangeItem* C : Group) {
            Changes.removeOne(C);
            if (auto* Col = dynamic_cast<TColumn*>(C->SrcItem); Col && Col->Computed) Later += C;
        }
        for (TChangeItem* C : Later) {
            Group.removeOne(C);
            Group += C;
        }
        const qsizetype Before = FScript.size();
        Write(Table, Group);
        if (FScript.size() > Before) {
            const QStringList HeadLines = SplitLines(Heading(Table));
            for (qsizetype I = HeadLines.size() - 1; I >= 0; --I)
                FScript.insert(Before, HeadLines[I]);
            if (!Changes.isEmpty()) FScript += {QString(), QString()};
        }
    }
}

QString HeaderCommentLines(const TScriptOptions* Options, const TSchema* Target, const QString& TimeStamp) {
    QString R;
    if (!Options || !Options->AddHeaderComments()) return R;
    for (QString Line : SplitLines(Options->Comments())) {
        Line.replace(QStringLiteral("%action%"), QStringLiteral("Update"), Qt::CaseInsensitive);
        Line.replace(QStringLiteral("%applyserver%"), Target ? Target->ServerName : QString(), Qt::CaseInsensitive);
        Line.replace(QStringLiteral("%applydatabase%"), Target ? Target->DatabaseName : QString(), Qt::CaseInsensitive);
        Line.replace(QStringLiteral("%timestamp%"), TimeStamp, Qt::CaseInsensitive);
        R += QStringLiteral("-- %1\r\n").arg(Line);
    }
    return R;
}
