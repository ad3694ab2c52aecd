/*
 * Queues the steps that bring a MySQL target in line with its source. ScriptDrop, ScriptCreate and
 * ScriptAlter pick the steps for a whole object by its kind; a changed table goes on to
 * ScriptModifiedTable, and the TableMod methods queue the steps for its parts. A step names a
 * source object with its parent, a target object with its parent, then a drop action and a create
 * action, with tdNone where one half is not wanted. Foreign keys that refer to a table are looked
 * up in a sorted array shared by the whole run, which GenerateScript empties before the base
 * starts.
 */
#include "mysql/mysql_make_script.h"

#include "core/base/text_rules.h"
#include "core/model/base_schema.h"
#include "core/model/compare_results.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "core/options/options.h"
#include "core/options/table_options.h"
#include "core/project/base_project.h"
#include "mysql/mysql_script_manager.h"
#include "schema/mysql/mysql_code.h"
#include "schema/mysql/mysql_schema.h"
#include "schema/mysql/mysql_table.h"

#include <QDateTime>

#include <algorithm>

namespace {

// Each list begins and ends with a comma so that In can look for a whole name: ",int," is found as
// an entry of its own but not inside ",tinyint,". A new type needs its commas on both sides and
// lower case, because the search is case-sensitive.
const QString KIntegers = QStringLiteral(",tinyint,smallint,int,integer,mediumint,bit,bigint,");
const QString KTemporal = QStringLiteral(",datetime,date,time,timestamp,year,");
const QString KDecimals = QStringLiteral(",decimal,dec,float,numeric,num,fixed,double,double precision,");
// The decimals without float and double. ColumnCopyExpression guards against a lost scale for
// these types alone.
const QString KFixedDecimals = QStringLiteral(",decimal,dec,numeric,num,fixed,");
const QString KBinary = QStringLiteral(",binary,blob,varbinary,tinyblob,mediumblob,longblob,");
const QString KText = QStringLiteral(",char,varchar,tinytext,text,mediumtext,longtext,enum,set,");

// An empty type searches for ",,", which no list holds, so it belongs to none of them.
bool In(const QString& List, const QString& Type) {
    return List.contains(u',' + Type + u',');
}

// A backquote inside the name is doubled, so a`b becomes `a``b` and cannot end the quoted name
// early.
QString BackQuoted(const QString& Name) {
    QString Body = Name;
    Body.replace(u'`', QStringLiteral("``"));
    return u'`' + Body + u'`';
}

// Gives null without options, and also when the table options are of another class, so callers
// test the result before reading a setting.
const TMySQLTableOptions* MySQLTableOptions(const TOptions* O) {
    return O ? dynamic_cast<const TMySQLTableOptions*>(O->ReadTableOptions()) : nullptr;
}

// dynamic_cast for a walk over many objects of a few classes: a published class derives singly and names its
// own class reference, so a class once found to be a T is taken for one again without the cast.
template <class T> class TCastMemo {
public:
    // Only the last class that passed the cast is remembered. An object of another class goes
    // through dynamic_cast each time, and a failed cast leaves the remembered class as it was.
    T* operator()(TPersistent* P) {
        if (!P) return nullptr;
        if (P->ClassType() == FKnown) return static_cast<T*>(P);
        T* R = dynamic_cast<T*>(P);
        if (R) FKnown = P->ClassType();
        return R;
    }

private:
    TClassRef FKnown = nullptr;
};

} // namespace

std::unique_ptr<TScriptManager> TMySQL_MakeScriptEngine::NewScripter() {
    return std::make_unique<TMySQLScriptManager>(SourceSchema, TargetSchema);
}

// A null item fails the first cast and gives false, so callers need no test of their own.
bool TMySQL_MakeScriptEngine::IsViewIndex(const TBasicObject* Item) const {
    auto* I = dynamic_cast<const TIndex*>(Item);
    return I && dynamic_cast<const TMySQLView*>(I->InTableView);
}

// The class alone decides: a MySQL trigger passes whatever it is attached to.
bool TMySQL_MakeScriptEngine::IsViewTrigger(const TBasicObject* Item) const {
    return dynamic_cast<const TMySQLTrigger*>(Item) != nullptr;
}

void TMySQL_MakeScriptEngine::ScriptDrop(TMakeItem& Item, TBaseObject* Target) {
    TDepender* Q = Steps();
    switch (TObjectType(Item.ObjectKind)) {
    case otTable:
        // a table a cut rebuild left with the only rows of its table: its writer puts them back instead
        if (auto* L = dynamic_cast<TMySQLTable*>(Target); L && L->InterruptedRebuild()) {
            Q->NewDropScript(Target, nullptr, tdDropTable);
            break;
        }
        // MySQL refuses to drop a table that a foreign key still refers to, so the keys of other
        // tables are queued for dropping too. The last argument keeps them from being created
        // again, since the table they need is going away.
        if (auto* Base = TargetBase()) ScriptReferencingFKs(Base->Tables(), Target, QString(), 0, true);
        Q->NewDropScript(Target, nullptr, tdDropAllFKs);
        Q->NewDropScript(Target, nullptr, tdDropTable);
        break;
    case otView:
        Q->NewDropScript(Target, nullptr, tdDropView);
        break;
    case otRole:
        Q->NewScript(nullptr, nullptr, Target, nullptr, tdNone, tdDropRole, true);
        break;
    case otSchema:
        Q->NewScript(nullptr, nullptr, Target, nullptr, tdNone, tdDropSchema, false);
        break;
    case otPartitionFunction:
    case otPartitionScheme:
        Q->NewScript(nullptr, nullptr, Target, nullptr, tdNone, tdDropPartitionLater, true);
        break;
    default:
        Q->NewDropScript(Target, nullptr, tdDropObject);
        break;
    }
}

void TMySQL_MakeScriptEngine::ScriptCreate(TMakeItem& Item, TBaseObject* Source) {
    TDepender* Q = Steps();
    switch (TObjectType(Item.ObjectKind)) {
    case otTable:
        if (auto* Base = TargetBase()) ScriptReferencingFKs(Base->Tables(), Source, QString(), 0, false);
        Q->NewCreateScript(Source, nullptr, tdCreateObject);
        break;
    case otView:
        if (TargetSchema && TargetSchema->SchemaLevel() == 2006)
            if (auto* V = dynamic_cast<TBaseView*>(Source); V && V->Encrypted)
                AddAlert(esWarning, QStringLiteral("Encrypted Object"),
                         QStringLiteral("%1 View is to be encrypted and this is not supported on this platform")
                             .arg(V->DisplayName()));
        Q->NewCreateScript(Source, nullptr, tdCreateView);
        break;
    case otRule:
        Q->NewCreateScript(Source, nullptr, tdCreateRule);
        break;
    case otRole:
        Q->NewScript(Source, nullptr, nullptr, nullptr, tdCreateRole, tdNone, false);
        break;
    case otSchema:
        Q->NewCreateScript(Source, nullptr, tdCreateSchema);
        break;
    default:
        Q->NewCreateScript(Source, nullptr, tdCreateObject);
        break;
    }
}

// Tables are altered part by part and triggers are replaced. Other kinds go through
// AlterDefinitionObject, which is told to recreate when either the general option or this one item
// asks for it.
void TMySQL_MakeScriptEngine::ScriptAlter(TMakeItem& Item, TCompareResult* Result) {
    switch (TObjectType(Item.ObjectKind)) {
    case otTable: {
        // Only receives the answer of ScriptModifiedTable; nothing here depends on it afterwards.
        bool ReCreate = false;
        ScriptModifiedTable(Result, ReCreate, false);
        break;
    }
    case otDDLTrigger:
        AlterTrigger(Result);
        break;
    case otTrigger:
        // a trigger cannot be altered here: the old one goes first
        Steps()->NewScript(Result->Source, nullptr, Result->Target, nullptr, tdDropObject, tdCreateObject, false);
        break;
    default:
        AlterDefinitionObject(Result, DropAndRecreateObjects() || Item.Recreate);
        break;
    }
}

// Wraps the base with two MySQL table properties. A null result, or a side that is not a MySQL
// table, skips both checks but still reaches the base.
bool TMySQL_MakeScriptEngine::ScriptModifiedTable(TCompareResult* ResValue, bool& ReCreate, bool CheckOnly) {
    auto* S = dynamic_cast<TMySQLTable*>(ResValue ? ResValue->Source : nullptr);
    auto* T = dynamic_cast<TMySQLTable*>(ResValue ? ResValue->Target : nullptr);
    // Reset first so that a value left by the caller cannot force a rebuild. A differing collation
    // or character set then turns it on before the base runs, unless the options ignore collation.
    ReCreate = false;
    const TMySQLTableOptions* O = MySQLTableOptions(Options());
    if (S && T && O && !O->IgnoreCollation() &&
        (S->BaseCollation != T->BaseCollation || S->BaseCharSet != T->BaseCharSet))
        ReCreate = true;
    const bool Result = TMakeScriptEngine::ScriptModifiedTable(ResValue, ReCreate, CheckOnly);
    // Tested after the base because the base takes ReCreate by reference and may change it. A
    // separate auto-increment step is queued only for a table altered in place, and not in a mere
    // check.
    if (!ReCreate && !CheckOnly && S && T && O && !O->IgnoreAutoInc() && S->AutoInc != T->AutoInc)
        Steps()->NewScript(S, S, T, T, tdNone, tdAlterAutoInc, false);
    return Result;
}

// Types match when equal or of one family. The test is not symmetric: a source int against a
// target decimal passes, while a source decimal against a target int does not, so the arguments
// must not be swapped.
bool TMySQL_MakeScriptEngine::ColumnTypesCompatible(TColumn* SrcCol, TColumn* TgtCol) {
    if (!SrcCol || !TgtCol) return false;
    const QString S = SrcCol->BaseType, T = TgtCol->BaseType;
    return S == T || (In(KIntegers, S) && In(KIntegers, T)) || (In(KTemporal, S) && In(KTemporal, T)) ||
           (In(KIntegers, S) && In(KDecimals, T)) || (In(KBinary, S) && In(KBinary, T)) ||
           (In(KText, S) && In(KText, T));
}

// Besides answering, this changes Col->Keep: a computed column loses it, and a timestamp may gain
// it when the target has a usable column to copy from.
bool TMySQL_MakeScriptEngine::ColumnTransferable(TColumn* Col) {
    if (!Col) return false;
    // a generated column computes its values; the copy cannot name it
    if (Col->Computed) {
        Col->Keep = false;
        return false;
    }
    // a MySQL timestamp holds data like any date: copy it from the old column of its name
    if (!Col->Keep && Col->DataType().compare(u"timestamp", Qt::CaseInsensitive) == 0)
        if (TColumn* Old = TargetColumnOf(Col); Old && !Old->Computed && ColumnTypesCompatible(Col, Old)) {
            // Keep and the copy expression are set together, so a timestamp marked as kept also
            // has an old column named in TargetName.
            Col->Keep = true;
            ColumnCopyExpression(Col, Old);
        }
    // A timestamp that found no matching old column also ends here, still with Keep false; true
    // does not promise that data will be copied.
    return true;
}

// Leaves an SQL literal in TargetName to fill the column with: zero for numbers, the quoted
// current time for temporal types, 0x0 for binary and an empty string for the rest.
bool TMySQL_MakeScriptEngine::GenerateColumnDefault(TColumn* Col) {
    if (!Col) return false;
    const QString B = Col->BaseType;
    if (In(KIntegers, B) || In(KDecimals, B))
        Col->TargetName = QStringLiteral("0");
    else if (In(KTemporal, B))
        Col->TargetName = u'\'' + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + u'\'';
    else if (In(KBinary, B))
        Col->TargetName = QStringLiteral("0x0");
    else if (In(QStringLiteral(",enum,set,"), B)) {
        // The values an enum or set accepts depend on its own list, so no fixed literal is
        // offered. The name is cleared and false tells the caller that there is no default.
        Col->TargetName.clear();
        return false;
    } else
        Col->TargetName = QStringLiteral("''");
    return true;
}

// Sets in SrcCol->TargetName the expression that reads the old column. For fixed decimals losing
// scale it compares the value with its rounding: going from scale 4 to 2, 1.2300 equals 1.23 and
// is copied, while 1.2345 does not and yields the text. The <=> operator treats two nulls as
// equal, so a null is copied as null.
void TMySQL_MakeScriptEngine::ColumnCopyExpression(TColumn* SrcCol, TColumn* TgtCol) {
    if (!SrcCol || !TgtCol) return;
    const QString Old = BackQuoted(TgtCol->ColName);
    SrcCol->TargetName = Old;
    SrcCol->NonScriptState = 0;
    if (SrcCol->Computed || TgtCol->Computed || !In(KDecimals, SrcCol->BaseType) || !In(KDecimals, TgtCol->BaseType))
        return;
    // only a narrower precision, scale or integer part can lose data; a wider one takes the old values as they are
    const bool LessScale = SrcCol->Scale < TgtCol->Scale;
    // Precision minus scale is the number of integer digits. An old (10,2) fits a new (12,4), as 8
    // digits remain before the point. A new (12,4) for an old (12,2) keeps the precision but drops
    // from 10 integer digits to 8, so it goes on to the alert.
    if (!LessScale && SrcCol->Precision >= TgtCol->Precision &&
        SrcCol->Precision - SrcCol->Scale >= TgtCol->Precision - TgtCol->Scale)
        return;
    // The strict copy refuses a value out of range but rounds a lost scale silently: a value that would round
    // becomes a text the copy refuses, so the old table stays.
    if (LessScale && In(KFixedDecimals, SrcCol->BaseType))
        SrcCol->TargetName = QStringLiteral("IF(ROUND(%1, %2) <=> %1, %1, 'lost scale')").arg(Old).arg(SrcCol->Scale);
    // Raised for each narrowing that gets this far, including float and double, which keep the
    // plain column name as their copy expression.
    AddAlert(esFatal, QStringLiteral("Change of precision "),
             QStringLiteral("Recreating %1, \"%2\" has a change of precision and any data may be truncated, lost "
                            "or the script may fail.")
                 .arg(SrcCol->InTable ? SrcCol->InTable->DisplayName() : QString(), TgtCol->ColName));
}

// ByReference compares the table the key refers to, otherwise the table that owns the key. When
// the referenced table is not resolved to an object, the name stored in the key stands in for it.
bool TMySQL_MakeScriptEngine::ForeignKeyRelates(const TForeignKey* Key, const TBaseObject* Table, bool ByReference) {
    if (!Key || !Table) return false;
    const bool Fold = IgnoreObjectNameCase();
    QString Name = ByReference ? (Key->RefTable ? Key->RefTable->DisplayName() : Key->RefTableName)
                               : (Key->FKTable ? Key->FKTable->DisplayName() : QString());
    QString Want = Table->DisplayName();
    // Both sides are folded or neither, so the case rule of the options applies evenly.
    if (Fold) {
        Name = Name.toLower();
        Want = Want.toLower();
    }
    return Name == Want;
}

void TMySQL_MakeScriptEngine::GenerateScript() {
    // The models may have changed since the last script.
    FRefKeysOf = nullptr;
    // KeysReferring recognises its list only by address and count, so a key changed inside the
    // same tables would go unnoticed. Emptying the array here, before the base asks for keys,
    // makes the first lookup rebuild it.
    FRefKeys.clear();
    TServerScriptEngine::GenerateScript();
}

// Returns a view into FRefKeys, valid until the array is rebuilt, so a caller must not hold it
// across a lookup in another list or across GenerateScript. Tables must not be null.
std::span<const TMySQL_MakeScriptEngine::TRefKey> TMySQL_MakeScriptEngine::KeysReferring(TBaseList* Tables,
                                                                                         int TableID) {
    if (FRefKeysOf != Tables || FRefKeysTables != Tables->Count()) {
        FRefKeys.clear();
        TCastMemo<TBaseTable> AsTable;
        TCastMemo<TForeignKey> AsKey;
        for (TPersistent* P : *Tables) {
            auto* Owner = AsTable(P);
            if (!Owner) continue;
            for (TPersistent* K : *Owner->ForeignKeys())
                if (auto* Key = AsKey(K)) FRefKeys.push_back({Key->RefTableID, Owner, Key});
        }
        // The stable sort keeps list order among keys to one table. Keys referring to 7, 3 and 7
        // end up as 3, 7, 7, with the two sevens in their original order, so the steps come out in
        // a steady order.
        std::stable_sort(FRefKeys.begin(), FRefKeys.end(),
                         [](const TRefKey& A, const TRefKey& B) { return A.RefTableID < B.RefTableID; });
        FRefKeysOf = Tables;
        FRefKeysTables = Tables->Count();
    }
    // The probe carries null pointers, which is fine because the comparison reads only RefTableID.
    // An ID that no key refers to gives an empty range.
    const auto [From, To] =
        std::equal_range(FRefKeys.begin(), FRefKeys.end(), TRefKey{TableID, nullptr, nullptr},
                         [](const TRefKey& A, const TRefKey& B) { return A.RefTableID < B.RefTableID; });
    return {From, To};
}

// Mode narrows the keys that refer to Table: 0 takes them all, 1 those whose FKIndex is Name, and
// 2 those with a referenced column called Name. Each match is queued for dropping, and NoCreate
// says whether it stays dropped.
void TMySQL_MakeScriptEngine::ScriptReferencingFKs(TBaseList* Tables, TBaseObject* Table, const QString& Name, int Mode,
                                                   bool NoCreate) {
    if (!Tables || !Table) return;
    TDepender* Q = Steps();
    for (const TRefKey& Ref : KeysReferring(Tables, Table->ID)) {
        TBaseTable* Owner = Ref.Owner;
        TForeignKey* Key = Ref.Key;
        if (Mode == 1 && Key->FKIndex.compare(Name, Qt::CaseInsensitive) != 0) continue;
        if (Mode == 2) {
            bool Has = false;
            for (TPersistent* R : *Key->References())
                if (auto* C = dynamic_cast<TBaseColumn*>(R); C && C->ColName.compare(Name, Qt::CaseInsensitive) == 0)
                    Has = true;
            if (!Has) continue;
        }
        // The key is created again from the source's definition, so its counterpart is looked up
        // in the source table that matches the owner.
        TBaseTable* SrcOwner = dynamic_cast<TBaseTable*>(SourceTableOf(Owner));
        TForeignKey* SrcKey = SrcOwner ? FindForeignKeyByName(Key, SrcOwner) : nullptr;
        // A key without a counterpart in the source is dropped and not created again, whatever
        // NoCreate says.
        if (SrcKey)
            Q->NewScript(SrcKey, SrcOwner, Key, Owner, tdDropRefFK, NoCreate ? tdNone : tdCreateRefFK, false);
        else
            Q->NewScript(Key, Owner, Key, Owner, tdDropRefFK, tdNone, true);
    }
}

// With ByColumn and a column, only the check constraints that mention it are taken; otherwise all
// of the table's checks are. Unless DropOnly is set, the same constraint object is both dropped
// and created, so it comes back unchanged.
void TMySQL_MakeScriptEngine::ScriptColumnConstraints(TColumn* Col, TBaseObject* Table, TBaseObject*, bool DropOnly,
                                                      bool ByColumn) {
    auto* T = dynamic_cast<TMySQLTable*>(Table);
    if (!T) return;
    TDepender* Q = Steps();
    const QString Quoted = Col ? BackQuoted(Col->ColName) : QString();
    for (TPersistent* P : *T->CheckConstraints()) {
        auto* C = dynamic_cast<TConstraint*>(P);
        // This is a text search for the backquoted name. The quotes make it match whole names:
        // `id` is not found in a clause that mentions `uid`.
        if (!C || (ByColumn && Col && !C->CheckClause.contains(Quoted))) continue;
        if (DropOnly)
            Q->NewDropScript(C, T, tdDropConstraint);
        else
            Q->NewScript(C, T, C, T, tdDropConstraint, tdCreateTableItem, true);
    }
}

// Queues a drop and a create for the spatial indexes of a table, only when the index in question
// is the primary key. Either flag being set queues nothing, and a null index is accepted.
void TMySQL_MakeScriptEngine::ScriptIndexDependents(TIndex* Index, TBaseObject* Table, bool, bool, bool Flag1,
                                                    bool Flag2) {
    auto* T = dynamic_cast<TMySQLTable*>(Table);
    if (!Index || !T || Index->IndexType != itPrimary || Flag1 || Flag2) return;
    for (TPersistent* P : *T->Indexes())
        if (auto* I = dynamic_cast<TIndex*>(P); I && I->IndexType == itSpatial)
            Steps()->NewScript(I, T, I, T, tdDropSpatialIndex, tdCreateTableItem, true);
}

// The base has first say, and true means the item is dealt with. What it leaves is created from
// the source, with no target side in the step.
bool TMySQL_MakeScriptEngine::TableMod_CheckNew(TCompareResult* Item, TCompareResult* ResValue, int& State) {
    if (TMakeScriptEngine::TableMod_CheckNew(Item, ResValue, State)) return true;
    if (!Item || !Item->Source) return false;
    Steps()->NewScript(Item->Source, ResValue->Source, nullptr, nullptr, tdNone, tdCreateTableItem, false);
    return true;
}

bool TMySQL_MakeScriptEngine::TableMod_CheckRemove(TCompareResult* Item, TCompareResult* ResValue, int& State) {
    if (TMakeScriptEngine::TableMod_CheckRemove(Item, ResValue, State)) return true;
    if (!Item || !Item->Target) return false;
    auto* TgtTable = dynamic_cast<TBaseObject*>(ResValue->Target);
    if (auto* I = dynamic_cast<TIndex*>(Item->Target)) {
        Steps()->NewScript(nullptr, nullptr, I, TgtTable, tdDropIndex, tdNone, false);
        // Mode 1 limits this to the foreign keys that rest on the removed index by name. They are
        // not created again, since the index is going.
        if (auto* Base = TargetBase()) ScriptReferencingFKs(Base->Tables(), TgtTable, I->IndexName(), 1, true);
        ScriptIndexDependents(I, TgtTable, false, false, true, false);
    } else {
        Steps()->NewScript(nullptr, nullptr, Item->Target, TgtTable, tdDropTableItem, tdNone, false);
    }
    return true;
}

// Triggers are caught before the base sees them; everything else is offered to the base first. The
// branches below run from special to general, so a new kind of part belongs above the final alter
// step.
bool TMySQL_MakeScriptEngine::TableMod_CheckModified(TCompareResult* Item, TCompareResult* ResValue, int& State) {
    // any change of a trigger (its timing too) replaces it: the old one goes first
    if (Item && dynamic_cast<TMySQLTrigger*>(Item->Source) && Item->Target) {
        Steps()->NewScript(nullptr, nullptr, Item->Target, ResValue->Target, tdDropTrigger, tdNone, false);
        Steps()->NewScript(Item->Source, ResValue->Source, nullptr, nullptr, tdNone, tdCreateTrigger, false);
        return true;
    }
    if (TMakeScriptEngine::TableMod_CheckModified(Item, ResValue, State)) return true;
    if (!Item || !Item->Source || !Item->Target) return false;
    TDepender* Q = Steps();
    auto* SrcTable = dynamic_cast<TBaseObject*>(ResValue->Source);
    auto* TgtTable = dynamic_cast<TBaseObject*>(ResValue->Target);
    TBasicObject* S = Item->Source;
    TBasicObject* T = Item->Target;
    if (dynamic_cast<TMySQLFullTextIndex*>(S) || dynamic_cast<TMySQLFullTextIndex*>(T)) {
        // a full-text index is never altered in place: drop it and create it again
        Q->NewScript(S, SrcTable, T, TgtTable, tdDropFullTextIndex, tdCreateFullTextIndex, false);
    } else if (auto* C = dynamic_cast<TConstraint*>(S)) {
        // A foreign key can rest on a primary or unique key but not on a check, so only the former
        // need their referring keys dropped and created again.
        if (auto* Base = TargetBase(); Base && C->ConstraintType != ctCheck)
            ScriptReferencingFKs(Base->Tables(), TgtTable, C->ConstraintName, 1, false);
        Q->NewScript(nullptr, nullptr, T, TgtTable, tdDropConstraint, tdNone, false);
        Q->NewScript(S, SrcTable, nullptr, nullptr, tdNone, tdCreateTableItem, false);
    } else if (dynamic_cast<TForeignKey*>(S)) {
        Q->NewScript(S, SrcTable, T, TgtTable, tdDropRefFK, tdCreateTableItem, false);
    } else if (dynamic_cast<TIndex*>(S)) {
        auto* TI = dynamic_cast<TIndex*>(T);
        // TI is null when the target part is not an index; then no foreign keys are looked up, and
        // the call for dependents returns at once.
        if (auto* Base = TargetBase(); Base && TI)
            ScriptReferencingFKs(Base->Tables(), TgtTable, TI->IndexName(), 1, false);
        ScriptIndexDependents(TI, TgtTable, false, false, false, false);
        // dropped and added in one ALTER TABLE (see DescribeIndexChange)
        Q->NewScript(S, SrcTable, T, TgtTable, tdNone, tdAlterTableItem, false);
    } else if (Item->SubPropertyModified && Item->Properties() && Item->Properties()->Count() > 0) {
        // The answer is not used: the item counts as handled even if each of its sub-items turns
        // out to be the same.
        ProcessTableSubItems(Item->Properties(), SrcTable, TgtTable, 0);
    } else {
        Q->NewScript(S, SrcTable, T, TgtTable, tdNone, tdAlterTableItem, false);
    }
    return true;
}

// Goes through the compared sub-items of one part, group by group, and queues a step for each that
// differs. The result is false when there are no groups or nothing differs.
bool TMySQL_MakeScriptEngine::ProcessTableSubItems(TBaseList* Groups, TBaseObject* SourceTable,
                                                   TBaseObject* TargetTable, int) {
    if (!Groups) return false;
    TDepender* Q = Steps();
    bool Handled = false;
    for (TPersistent* GP : *Groups) {
        auto* G = dynamic_cast<TCompareResultGroup*>(GP);
        if (!G) continue;
        for (TPersistent* P : *G->Results()) {
            auto* Sub = dynamic_cast<TCompareResult*>(P);
            if (!Sub || Sub->Status == osSame) continue;
            Handled = true;
            auto* SC = dynamic_cast<TFullTextColumn*>(Sub->Source);
            auto* TC = dynamic_cast<TFullTextColumn*>(Sub->Target);
            if (SC || TC) {
                // a column of a full-text index changes the whole index
                TBasicObject* SI = SC ? static_cast<TBasicObject*>(SC->FullTextIndex) : nullptr;
                TBasicObject* TI = TC ? static_cast<TBasicObject*>(TC->FullTextIndex) : nullptr;
                // An index is queued once however many of its columns changed: with three changed
                // columns, the first queues the step and the other two find it in the list. The
                // source index is looked up if there is one, otherwise the target's.
                if (Q->ObjInActionList(SI ? SI : TI, nullptr, !SI) < 0)
                    Q->NewScript(SI, SourceTable, TI, TargetTable, TI ? tdDropFullTextIndex : tdNone,
                                 SI ? tdCreateFullTextIndex : tdNone, false);
            } else if (Sub->Status == osAdded) {
                // The status is seen from the target: osAdded is something only the target has, so
                // it is dropped, and osDeleted below is something it lacks, so it is created from
                // the source.
                Q->NewScript(Sub->Target, TargetTable, Sub->Target, TargetTable, tdNone, tdDropTableItem, true);
            } else if (Sub->Status == osDeleted) {
                Q->NewScript(Sub->Source, SourceTable, nullptr, nullptr, tdNone, tdCreateTableItem, false);
            } else if (dynamic_cast<TForeignKey*>(Sub->Source)) {
                Q->NewScript(Sub->Source, SourceTable, Sub->Target, TargetTable, tdDropRefFK, tdCreateTableItem, false);
            } else {
                Q->NewScript(Sub->Source, SourceTable, Sub->Target, TargetTable, tdNone, tdAlterTableItem, false);
            }
        }
    }
    return Handled;
}
