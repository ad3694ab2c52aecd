#include "sqlserver/script/sql_table_script.h"

#include "compare/script_manager.h"
#include "core/base/errors.h"
#include "core/base/sql_literals.h"
#include "core/model/base_table.h"
#include "core/model/catalog.h"
#include "core/model/column.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/options/table_options.h"
#include "schema/sqlserver/sqlserver_base.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "sqlserver/script/sql_permission_script.h"
#include "sqlserver/script/sql_property_script.h"

namespace {

bool Is2005Column(const TColumn* C) {
    return dynamic_cast<const TSQL2005Column*>(C) || dynamic_cast<const TSQLAzureColumn*>(C);
}

} // namespace

TBaseTable* TSQLSvrTableScript::Table() const {
    return dynamic_cast<TSQLTable*>(ReadScriptObject());
}

void TSQLSvrTableScript::AppendLines(const QStringList& Lines, TEOC EOC) {
    if (!Lines.isEmpty()) AddStrs(Lines, EOC);
}

void TSQLSvrTableScript::MovePostToCurrent() {
    const QStringList Post = PostScript();
    PostScript().clear();
    if (!Post.isEmpty()) AddStrs(Post, teNone);
}

std::unique_ptr<TSQLSvrColumnScript> TSQLSvrTableScript::NewColumnScript(TColumn* Column) {
    return std::make_unique<TSQLSvrColumnScript>(ReadSchema(), ScriptMgr(), MapList(), Column, ReadTargetSchema());
}

std::unique_ptr<TSQLSvrColumnScript> TSQLSvrTableScript::PreparedColumnScript(TColumn* ColItem) {
    std::unique_ptr<TSQLSvrColumnScript> W = NewColumnScript(ColItem);
    W->UseAlertList(Alerts());
    W->SetItems(this);
    return W;
}

// --- create and heads ---

bool TSQLSvrTableScript::Describe() {
    ClearAllScript();
    TBaseTable* T = Table();
    if (!T) return false;
    if (ShowHints) AddStr(QStringLiteral("-- Table Structure"), teNo);
    DoShowPrint(QStringLiteral("%1 table").arg(PrintObjectName(T)), false);
    AddStr(DescribeName(0, true), teNo);
    DescribeCols(T, false);
    AddRow(QStringLiteral(")"), ClearEndingCRLF, false, false);
    DescribeIndexes();
    AppendLines(Indexes, teNone);
    if (GenScriptMode != gsmScripter) {
        DescribeConstraints();
        AppendLines(Constraints, teNone);
        DescribeCheckConstraints();
        AppendLines(Constraints, teNone);
        DescribeFKs();
        GenEmbeddedTrigger(T);
        if (ShowExtended && Want_ExtProperties()) DescribeExtendedProp();
        if (ShowProperties) DescribePermissions();
    }
    DescribeFullTextIndex();
    return true;
}

bool TSQLSvrTableScript::DescribeExtendedProp() {
    if (!Want_ExtProperties()) return true;
    auto W = NewSubWriter<TSQLSvrPropertyScript>(ReadScriptObject());
    W->WithExecute = true;
    // The foreign keys of a re-created table are added after it, their properties with them.
    W->IgnoreFKs = DoingReCreate;
    W->DescribeTable();
    const TBaseScript& Written = *W;
    if (Written.Script().isEmpty() && Written.PreScript().isEmpty() && Written.PostScript().isEmpty() &&
        Written.PreTransScript().isEmpty() && Written.PostTransScript().isEmpty())
        return true;
    if (ShowHints) AddStr(QStringLiteral("-- Extended Properties"), teNo);
    // The statements are in the property writer's main section: it is merged with the others.
    AddAllStrs(W.get(), true, false);
    return true;
}

bool TSQLSvrTableScript::DescribePermissions() {
    const TBaseCompareOptions* C = Options() ? Options()->ReadCompareOptions() : nullptr;
    if (C && C->IgnorePermissions()) return true;
    TBasicObject* Object = ReadScriptObject();
    TBaseList* List = nullptr;
    if (auto* Table = dynamic_cast<TBaseTable*>(Object))
        List = Table->Permissions();
    else if (auto* Sub = dynamic_cast<TSQLBaseObject*>(Object))
        List = Sub->ReadPermissions();
    else if (auto* Catalog = dynamic_cast<TCatalog*>(Object))
        List = Catalog->Permissions();
    else if (auto* Def = dynamic_cast<TGeneralDefinition*>(Object))
        List = Def->Permissions();
    else
        throw EZelvoError(QStringLiteral("dont understand this script object ") +
                          (Object ? Object->ClassName() : QStringLiteral("nil")));
    auto W = NewSubWriter<TSQLSvrPermissionScript>(Object);
    W->PermissionList = List;
    W->HasColumns = true;
    W->Describe();
    // The statements are in the permission writer's main section: it is merged with the others.
    AddAllStrs(W.get(), true, false);
    return true;
}

QString TSQLSvrTableScript::DescribeName(int Style, bool WantIfThenTest) {
    TBaseTable* T = Table();
    if (!T) return QString();
    QString Result;
    if (WantIfThenTest && Style != 5) {
        const bool IsCreate = Style == 0 || Style == 4;
        const QString Guard = DescribeIfExists(ScriptObjectName(T), IsCreate, 0, QString());
        if (!Guard.isEmpty()) Result = Guard + QStringLiteral("\r\n");
    }
    switch (Style) {
    case 0:
    case 5:
        return Result + QStringLiteral("CREATE TABLE %1 (").arg(ScriptObjectName(T));
    case 1:
        return Result + QStringLiteral("ALTER TABLE %1").arg(ScriptObjectName(T));
    case 2:
        return Result + QStringLiteral("DROP TABLE %1").arg(StoredObjectName(T));
    case 4:
        return Result + QStringLiteral("CREATE TABLE %1").arg(ScriptObjectName(T));
    default:
        return Result;
    }
}

bool TSQLSvrTableScript::DescribeCols(TBaseTable* CItem, bool StopAdvanced) {
    if (!CItem || !CItem->Columns()) return true;
    auto* Self2005 = dynamic_cast<TSQLSvr2005TableScript*>(this);
    QStringList Collected;
    bool HintDone = false;
    bool RuleDone = false;
    const int Count = CItem->Columns()->Count();
    for (int i = 0; i < Count; ++i) {
        auto* C = dynamic_cast<TColumn*>(CItem->Columns()->Items(i));
        if (!C) continue;
        std::unique_ptr<TSQLSvrColumnScript> W = NewColumnScript(C);
        W->UseAlertList(Alerts());
        W->SetItems(this);
        W->FDoingRecreate = DoingReCreate;
        if (Self2005) {
            W->WriteDependentList(DependentList());
            W->StopAdvancedAdditional = StopAdvanced;
            W->StopEncCode = RemoveColEncrypt;
        } else {
            W->AddExistsDrops = AddExistsDrops;
        }
        W->DefaultHintDone = HintDone;
        W->FDefaultRuleDone = RuleDone;
        W->Describe();
        AddStr(W->ScriptAsSingleLine() + (i + 1 < Count ? QStringLiteral(",") : QString()), teNo);
        if (DoingReCreate) {
            Collected.append(W->PostScript());
            W->PostScript().clear();
        }
        AddAllStrs(W.get(), false, true);
        HintDone = W->DefaultHintDone;
        RuleDone = W->FDefaultRuleDone;
    }
    // Bindings of the temporary table's columns belong after its CREATE TABLE, never inside the column list.
    if (DoingReCreate && !Collected.isEmpty()) AddStrs(Collected, teNone, ttPost);
    return true;
}

// --- drops ---

bool TSQLSvrTableScript::DescribeDrop(TBasicObject*) {
    ClearAllScript();
    TBaseTable* T = Table();
    if (!T) return false;
    if (const auto* T8 = dynamic_cast<const TSQL2008Table*>(T); T8 && (T8->IsMemoryOpt || T8->TemporalType == 2)) {
        DescribeDropSpecial(T, nullptr);
        return false;
    }
    DoShowPrint(QStringLiteral("Dropping Table %1").arg(PrintObjectName(T)), true);
    AddStr(DescribeName(2, true), teGO);
    return true;
}

bool TSQLSvrTableScript::DescribeDropSpecial(TBaseTable* TargetTable, TBaseTable* SourceTable) {
    ClearAllScript();
    auto* T8 = dynamic_cast<TSQL2008Table*>(TargetTable);
    if (!T8) return false;
    if (T8->IsMemoryOpt) {
        if (ScriptMgr()) ScriptMgr()->StopTransaction = true;
        WriteIsMemType(IsMemType() + 1);
    }
    if (T8->TemporalType == 2) DescribeStopVersioning(TargetTable, SourceTable, true);
    const bool Was = FOverrideNoOwner;
    FOverrideNoOwner = true;
    DoShowPrint(QStringLiteral("Dropping Table %1").arg(PrintObjectName(Table() ? Table() : TargetTable)), true);
    AddStr(QStringLiteral("IF (@@ERROR = 0)"), teNo);
    AddStr(DescribeName(2, true), teGO);
    FOverrideNoOwner = Was;
    return true;
}

bool TSQLSvrTableScript::DescribeStopVersioning(TBaseTable* TargetTable, TBaseTable*, bool DoDropPk) {
    auto* T8 = dynamic_cast<TSQL2008Table*>(TargetTable);
    if (!T8) return false;
    if (T8->IsMemoryOpt) {
        if (ScriptMgr()) ScriptMgr()->StopTransaction = true;
        WriteIsMemType(IsMemType() + 1);
    }
    if (T8->TemporalType != 2) return true;
    AddStr(QStringLiteral("IF EXISTS ( SELECT TOP 1 1 FROM [sys].[tables]"), teNo);
    AddStr(QStringLiteral("            WHERE [name] = N'%1' AND SCHEMA_NAME(schema_id) = N'%2' AND")
               .arg(EscapeQuotes(T8->ReadName(), false), EscapeQuotes(T8->ReadOwner(), false)),
           teNo);
    AddStr(QStringLiteral("                 temporal_type = 2 )"), teNo);
    AddStr(QStringLiteral("   ALTER TABLE %1 SET (SYSTEM_VERSIONING = OFF)").arg(ScriptObjectName(T8)), teGO);
    if (DoDropPk && !T8->IsMemoryOpt) DescribeDropPK(T8);
    return true;
}

// --- columns ---

void TSQLSvrTableScript::AddColumnAlert(const TColumn* Column) {
    if (!Column->DefaultValue.isEmpty() || Column->Nullable || Column->Computed || Column->Identity ||
        Column->DataType().compare(QLatin1String("timestamp"), Qt::CaseInsensitive) == 0)
        return;
    const TBaseTable* T = Table();
    AddAlert(esBad, QStringLiteral("Not Null Col"),
             QStringLiteral("Without a default the addition of %1 into %2 may fail")
                 .arg(Column->ColName, T ? T->DisplayName() : Column->DisplayName()),
             -1, Column->ColName, false);
}

QString TSQLSvrTableScript::DescribeColumn(TColumn* ColItem) {
    std::unique_ptr<TSQLSvrColumnScript> W = PreparedColumnScript(ColItem);
    W->FDoingRecreate = DoingReCreate;
    W->Describe();
    AddAllStrs(W.get(), false, true);
    return W->ScriptAsSingleLine();
}

bool TSQLSvrTableScript::DescribeColumnAdd(TBaseList* ColItems) {
    if (!ColItems || ColItems->Count() == 0) return false;
    if (!dynamic_cast<TColumn*>(ColItems->Items(0)))
        throw EScriptError(QStringLiteral("Scripting Add Column, the first item is not a column"));
    AddStr(DescribeName(1, true) + QStringLiteral(" ADD"), teNo);
    const int Count = ColItems->Count();
    for (int i = 0; i < Count; ++i) {
        auto* C = dynamic_cast<TColumn*>(ColItems->Items(i));
        if (!C) continue;
        AddColumnAlert(C);
        AddStr(QStringLiteral("%1 %2%3").arg(ISpaces(), DescribeColumn(C),
                                             i + 1 < Count ? QStringLiteral(",") : QString()),
               teNo);
    }
    AddGo(nullptr);
    return true;
}

bool TSQLSvrTableScript::DescribeColumnIndAdd(TColumn* ColItem) {
    if (!ColItem) return false;
    const int Position = int(Script().size());
    AddStr(DescribeName(1, false) + QStringLiteral(" ADD"), teNo);
    AddColumnAlert(ColItem);
    AddStr(QStringLiteral("%1 %2").arg(ISpaces(), DescribeColumn(ColItem)), teNo);
    const QString Name =
        ColItem->ColName.contains(u',') ? QuoteCommaList(ColItem->ColName, QStringLiteral("'")) : ColItem->ColName;
    const QString Guard = DescribeIfExists(ScriptObjectName(Table()), true, 16, Name);
    if (!Guard.isEmpty()) {
        const QStringList Lines = SplitLines(Guard);
        for (int i = 0; i < Lines.size(); ++i)
            Script().insert(Position + i, Lines.at(i));
    }
    AddGo(nullptr);
    return true;
}

QString TSQLSvrTableScript::ColumnGuard(const TColumn* ColItem) {
    const auto* S = Options() ? dynamic_cast<const TScriptOptions*>(Options()->ReadScriptOptions()) : nullptr;
    if (S && S->ScriptColumnsIndividually())
        return DescribeIfExists(ScriptObjectName(Table()), false, 16, ColItem->ColName);
    return DescribeIfExists(ScriptObjectName(Table()), false, 0, QString());
}

bool TSQLSvrTableScript::DescribeColumnAlter(TColumn* ColItem, int Mode, const QString& NewName) {
    if (!ColItem) return false;
    if (GenScriptAs == 2006 && ((Mode >= 1 && Mode <= 4) || Mode == 10 || Mode == 20 || Mode == 100 || Mode == 200))
        return false;
    if (Mode != 300) {
        const QString Guard = ColumnGuard(ColItem);
        if (!Guard.isEmpty()) AddStr(Guard, teNo);
        AddStr(DescribeName(1, false), teNo);
    }
    const QString Head = ISpaces() + QStringLiteral(" ALTER COLUMN ") + QuoteName(ColItem->ColName);
    switch (Mode) {
    case 0: {
        std::unique_ptr<TSQLSvrColumnScript> W = NewColumnScript(ColItem);
        W->UseAlertList(Alerts());
        W->WriteOptions(Options());
        W->SetItems(this);
        AddStr(QStringLiteral("%1 ALTER COLUMN %2").arg(ISpaces(), W->DescribeAsAlter()), teGO);
        break;
    }
    case 1:
        AddStr(Head + QStringLiteral(" ADD ROWGUIDCOL"), teGO);
        break;
    case 2:
        AddStr(Head + QStringLiteral(" DROP ROWGUIDCOL"), teGO);
        break;
    case 10:
        AddStr(Head + QStringLiteral(" ADD NOT FOR REPLICATION"), teGO);
        break;
    case 20:
        AddStr(Head + QStringLiteral(" DROP NOT FOR REPLICATION"), teGO);
        break;
    case 100:
        AddStr(Head + QStringLiteral(" ADD SPARSE"), teGO);
        break;
    case 200:
        AddStr(Head + QStringLiteral(" DROP SPARSE"), teGO);
        break;
    case 300:
        AddStr(QStringLiteral("exec sp_rename N'%1.%2', N'%3', N'COLUMN'")
                   .arg(EscapeQuotes(ScriptObjectName(Table()), false),
                        EscapeQuotes(BracketName(ColItem->ColName), false), EscapeQuotes(NewName, false)),
               teGO);
        break;
    case 400:
        AddStr(Head + QStringLiteral(" DROP MASKED"), teGO);
        break;
    case 500: {
        const auto* C8 = dynamic_cast<const TSQL2008Column*>(ColItem);
        if (C8 && !C8->MaskFunction.isEmpty())
            AddStr(Head + QStringLiteral(" ADD MASKED WITH (FUNCTION='%1')").arg(EscapeQuotes(C8->MaskFunction, false)),
                   teGO);
        else
            AddStr(Head + QStringLiteral(" ADD MASKED"), teGO);
        break;
    }
    default:
        break;
    }
    return true;
}

bool TSQLSvrTableScript::DescribeColumnDrop(TColumn* ColItem) {
    if (!ColItem) return true;
    DoShowPrint(QStringLiteral("Dropping Column %1").arg(ColItem->ColName), true);
    const QString Guard = ColumnGuard(ColItem);
    if (!Guard.isEmpty()) AddStr(Guard, teNo);
    AddStr(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(ScriptObjectName(Table()), QuoteName(ColItem->ColName)),
           teGO);
    return true;
}

bool TSQLSvrTableScript::DescribeColumns(bool AsSelect) {
    TBaseTable* T = Table();
    if (AsSelect) {
        ClearAllScript();
        if (!T) return false;
        AddStr(QStringLiteral("SELECT"), teNo);
    }
    if (!T || !T->Columns()) return false;
    for (int i = 0; i < T->Columns()->Count(); ++i) {
        auto* C = dynamic_cast<TColumn*>(T->Columns()->Items(i));
        if (!C) continue;
        std::unique_ptr<TSQLSvrColumnScript> W = NewColumnScript(C);
        W->WriteOptions(Options());
        W->WithBrackets = WithBrackets;
        W->IndentSpaces = IndentSpaces;
        const QString Line = W->DescribeColName(AsSelect);
        if (i > 0 && !Script().isEmpty() && Script().size() > (AsSelect ? 1 : 0)) Script().last() += u',';
        AddStr(Line, teNo);
    }
    AddStr(QStringLiteral("FROM %1").arg(ScriptObjectName(T)), teNo);
    return false;
}

// --- user-defined types and XML collections ---

bool TSQLSvrTableScript::DescribeAlterDataType(TColumn* CItem, bool AsCreate) {
    try {
        if (!CItem || CItem->UDTType < 0) return true;
        DoShowPrint(QStringLiteral("Convert UDT Data Type %1")
                        .arg(CItem->UDT ? PrintObjectName(CItem->UDT) : CItem->DataType()),
                    true);
        std::unique_ptr<TSQLSvrColumnScript> W = PreparedColumnScript(CItem);
        const QString Definition = TrimLeftText(W->DescribeColName(false)) + W->DescribeDataType(!AsCreate) +
                                   W->DescribeAdditional(false, false);
        const QString Guard = DescribeIfExists(ScriptObjectName(CItem->InTable), false, 0, QString());
        if (!Guard.isEmpty()) AddStr(Guard, teNo);
        AddStr(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2").arg(ScriptObjectName(CItem->InTable), Definition),
               teGO);
        if (AsCreate) {
            // The forced binding is written to the column writer's main section: it is merged with the rest.
            W->DescribeLegacyDefault(true);
            AddAllStrs(W.get(), true, true);
        }
        return true;
    } catch (const std::exception& E) {
        LogSkipped("scripting a column type change", E);
        return false;
    }
}

bool TSQLSvrTableScript::DescribeAlterXMLCollection(TColumn* CItem, TBaseObject* Collection, bool AsCreate) {
    // Only the 2005 and later column classes carry XML schema collections.
    auto* C = dynamic_cast<TSQLColumn*>(CItem);
    if (!C || !(Is2005Column(C))) return false;
    if (C->CollectionID == 0) return true;
    try {
        std::unique_ptr<TSQLSvrColumnScript> W = PreparedColumnScript(C);
        const QString CollectionText =
            (C->CollectionOwner.isEmpty() ? QString() : C->CollectionOwner + u'.') + C->CollectionName;
        QString Definition;
        if (AsCreate) {
            DoShowPrint(QStringLiteral("Rebind XML Collection %1").arg(CollectionText), true);
            Definition = TrimLeftText(W->DescribeColName(false)) + W->DescribeDataType(false) +
                         W->DescribeAdditional(false, false) + u' ';
        } else {
            DoShowPrint(QStringLiteral("Unbind XML Collection %1")
                            .arg(Collection ? PrintObjectName(Collection) : CollectionText),
                        true);
            const int Id = C->CollectionID;
            C->CollectionID = 0;
            try {
                Definition = TrimLeftText(W->DescribeColName(false)) + W->DescribeDataType(false) +
                             W->DescribeAdditional(false, false);
            } catch (...) {
                C->CollectionID = Id;
                throw;
            }
            C->CollectionID = Id;
        }
        const QString Guard = DescribeIfExists(ScriptObjectName(C->InTable), false, 0, QString());
        if (!Guard.isEmpty()) AddStr(Guard, teNo);
        AddStr(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2").arg(ScriptObjectName(C->InTable), Definition), teGO);
        return true;
    } catch (const std::exception& E) {
        LogSkipped("scripting an XML collection change", E);
        return false;
    }
}

// --- defaults and rules ---

bool TSQLSvrTableScript::DescribeDefault(TColumn* ColItem) {
    const TBaseTableOptions* T = WriterTableOptions(this);
    if (!ColItem || (T && T->IgnoreDefaults())) return true;
    std::unique_ptr<TSQLSvrColumnScript> W = PreparedColumnScript(ColItem);
    W->DescribeDefault(2);
    W->DescribeRule();
    // The statements stand in the column writer's current section, the main one.
    AddAllStrs(W.get(), true, false);
    return true;
}

bool TSQLSvrTableScript::DescribeRule(TColumn* CItem) {
    try {
        const TBaseTableOptions* T = WriterTableOptions(this);
        if (!CItem || CItem->RuleName.isEmpty() || (T && T->IgnoreBindings()) || GenScriptAs == 2006 ||
            GenScriptAs == 2013)
            return true;
        std::unique_ptr<TSQLSvrColumnScript> W = PreparedColumnScript(CItem);
        W->DescribeRule();
        AddAllStrs(W.get(), true, false);
    } catch (const EZelvoError& E) {
        // A rule that cannot be described is left out; the column's own text stands.
        LogSkipped("describing a rule", E);
    }
    return true;
}

QString TSQLSvrTableScript::UnbindDefaultText(const TColumn* CItem) const {
    const TBaseObject* T = CItem->InTable;
    const QString Name = T ? T->ReadName() : QString();
    QString Target;
    if (GenScriptAs == 2000)
        Target = QuoteName(Name) + u'.' + QuoteName(CItem->ColName);
    else
        Target = QuoteName(T ? T->ReadOwner() : QString()) + u'.' + QuoteName(Name) + u'.' + QuoteName(CItem->ColName);
    return QStringLiteral("exec sp_unbindefault N'%1'").arg(EscapeQuotes(Target, false));
}

bool TSQLSvrTableScript::DescribeDropDefault(TColumn* CItem, bool UnbindOnly) {
    try {
        if (!CItem) return false;
        if (CItem->DefaultValue.startsWith(u'[')) {
            if (GenScriptAs == 2006 || GenScriptAs == 2013) return true;
            DoShowPrint(QStringLiteral("Dropping Default binding from %1").arg(CItem->ReadDefaultName()), true);
            AddStr(UnbindDefaultText(CItem), teGO);
            return true;
        }
        const QString DefaultName = CItem->ReadDefaultName();
        if (!DefaultName.isEmpty() && !UnbindOnly) {
            DoShowPrint(QStringLiteral("Dropping Default Constraint %1").arg(DefaultName), true);
            const QString Guard = DescribeIfExists(DefaultName, false, 2, QString());
            if (!Guard.isEmpty()) AddStr(Guard, teNo);
            AddStr(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2")
                       .arg(ScriptObjectName(CItem->InTable), QuoteName(DefaultName)),
                   teGO);
        }
        return true;
    } catch (const std::exception& E) {
        LogSkipped("scripting a default drop", E);
        return false;
    }
}

bool TSQLSvrTableScript::DescribeDropRule(TColumn* CItem) {
    try {
        const TBaseTableOptions* T = WriterTableOptions(this);
        if (!CItem || CItem->RuleName.isEmpty() || (T && T->IgnoreBindings()) || GenScriptAs == 2006 ||
            GenScriptAs == 2013)
            return true;
        DoShowPrint(QStringLiteral("Dropping Rule binding from %1").arg(CItem->RuleName), true);
        const TBaseObject* Tab = CItem->InTable;
        const QString Name = Tab ? Tab->ReadName() : QString();
        QString Target = QuoteName(Name) + u'.' + QuoteName(CItem->ColName);
        if (GenScriptAs != 2000) Target = QuoteName(Tab ? Tab->ReadOwner() : QString()) + u'.' + Target;
        AddStr(QStringLiteral("exec sp_unbindrule N'%1'").arg(EscapeQuotes(Target, false)), teGO);
        return true;
    } catch (const std::exception& E) {
        LogSkipped("scripting a rule drop", E);
        return false;
    }
}

bool TSQLSvrTableScript::DefaultNeedsToBeUnbound() {
    TBaseTable* T = Table();
    const auto* S = dynamic_cast<const TSQLSvrBaseSchema*>(ReadSchema());
    if (!T || !T->Columns() || !S || !S->UDTs()) return false;
    const TBaseCompareOptions* C = Options() ? Options()->ReadCompareOptions() : nullptr;
    const bool IgnoreCase = !C || C->IgnoreObjectNameCase();
    bool Result = false;
    for (int i = 0; i < T->Columns()->Count(); ++i) {
        try {
            const auto* Col = dynamic_cast<const TColumn*>(T->Columns()->Items(i));
            if (!Col || Col->UDTType == -1) continue;
            const bool WithOwner = Is2005Column(Col);
            auto KeyOf = [&](const QString& Owner, const QString& Name) {
                const QString Key = (WithOwner ? u'[' + Owner + QStringLiteral("].") : QString()) + u'[' + Name + u']';
                return IgnoreCase ? Key.toLower() : Key;
            };
            const QString Key = KeyOf(Col->UDTOwner, Col->DataType());
            const TBaseList* Types = S->UDTs();
            for (int k = 0; k < Types->Count(); ++k) {
                const auto* Type = dynamic_cast<const TBaseObject*>(Types->Items(k));
                if (!Type || KeyOf(Type->ReadOwner(), Type->ReadName()) != Key) continue;
                if (GenScriptAs != 2006 && GenScriptAs != 2013) {
                    AddStr(UnbindDefaultText(Col), teGO, ttPre);
                    Result = true;
                }
                break;
            }
        } catch (const std::exception& E) {
            // The next column follows.
            LogSkipped("checking a bound default", E);
        }
    }
    return Result;
}

bool TSQLSvrTableScript::CheckForDependAction(TBasicObject* Item, TDependStyle DepStyle) {
    if (DepStyle != dpAltering) return TSQLSvrScript::CheckForDependAction(Item, DepStyle);
    if (auto* C = dynamic_cast<TColumn*>(Item); C && !C->DefaultValue.isEmpty()) DescribeDropDefault(C, false);
    return true;
}

// --- index list ---

bool TSQLSvrTableScript::DescribeIndexesWithoutPK() {
    TBasicObject* Object = ReadScriptObject();
    if (!Object || !Want_IndexConstraints(true)) return false;
    auto Walk = [this](TBaseColumnObject* Owner, bool IsTable) {
        const TBaseList* OwnerIndexes = Owner->Indexes();
        const bool HasIndexes = OwnerIndexes && OwnerIndexes->Count() > 0;
        if (ShowHints && HasIndexes && (!IsTable || !GenerateInlineConstraints))
            this->Indexes.append(QStringLiteral("-- Indexes"));
        if (!HasIndexes) return;
        for (int i = 0; i < OwnerIndexes->Count(); ++i) {
            auto* Index = dynamic_cast<TIndex*>(OwnerIndexes->Items(i));
            if (!Index) continue;
            if (!IsTable || !IgnoreClear) Script().clear();
            const QString Text = IsTable ? DescribeIndex(Index, Owner->ReadName(), Owner->ReadOwner(),
                                                         GenerateInlineConstraints, 2, false)
                                         : DescribeIndex(Index, Owner->ReadName(), Owner->ReadOwner(), false, 0, false);
            if (Text.isEmpty()) continue;
            this->Indexes.append(SplitLines(TrimRightText(Text)));
            if ((!IsTable || !GenerateInlineConstraints) && WithGO) AddGo(&this->Indexes);
        }
    };
    if (auto* T = dynamic_cast<TSQLTable*>(Object)) {
        Walk(T, true);
        return true;
    }
    if (auto* V = dynamic_cast<TBaseColumnObject*>(Object); V && !dynamic_cast<TBaseTable*>(Object)) {
        Walk(V, false);
        return true;
    }
    return false;
}

// --- dependencies ---

bool TSQLSvrTableScript::GetDependentCols(TColumn* ColItem, QStringList& ADependList) {
    std::unique_ptr<TSQLSvrColumnScript> W = PreparedColumnScript(ColItem);
    W->GetDependentItems(ADependList, false);
    return true;
}

bool TSQLSvrTableScript::GetDependentItems(QStringList& ADependList, bool IgnoreFK) {
    if (!TSQLSvrScript::GetDependentItems(ADependList, IgnoreFK)) return false;
    TBaseTable* T = Table();
    if (!T) return true;
    if (T->Columns())
        for (int i = 0; i < T->Columns()->Count(); ++i)
            if (auto* C = dynamic_cast<TColumn*>(T->Columns()->Items(i))) GetDependentCols(C, ADependList);
    if (!IgnoreFK && T->ForeignKeys())
        for (int i = 0; i < T->ForeignKeys()->Count(); ++i) {
            const auto* FK = dynamic_cast<const TForeignKey*>(T->ForeignKeys()->Items(i));
            if (FK && FK->RefTable && !FK->RefTable->DisplayName().isEmpty())
                ADependList.append(FK->RefTable->DisplayName());
        }
    if (T->FullTextIndexes() && T->FullTextIndexes()->Count() > 0)
        if (const auto* F = dynamic_cast<const TFullTextIndex*>(T->FullTextIndexes()->Items(0)))
            ADependList.append(F->Catalog);
    return true;
}
