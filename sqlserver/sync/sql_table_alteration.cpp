/*
 * Turns the comparison of a source and a target SQL Server table into drop, create and alter steps
 * queued on FScripter, and decides when the table has to be rebuilt instead. ScriptModifiedTable
 * settles that question from table-wide settings, Table_RecreateTest answers it for one column,
 * and a single index or constraint can still force it later through ResetAndRecreate. The
 * TableMod_ methods handle one differing item at a time; for modified, new and removed items the
 * base class runs first. NewScript takes a source pair, a target pair, a drop action and a create
 * action, so one entry can carry either half or both.
 */
#include "sqlserver/sync/sync_engine.h"

#include "compare/script_manager.h"
#include "core/base/shared_routines.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/compare_results.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "core/model/permission.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/options/table_options.h"
#include "schema/sqlserver/sqlserver_base.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_table.h"

namespace {

// An unnamed filegroup means the default PRIMARY, so a table without a stated group and one placed
// on "primary" compare as equal in GroupsDiffer instead of forcing a rebuild.
QString GroupName(const QString& Value) {
    return Value.isEmpty() ? QStringLiteral("PRIMARY") : Value;
}

bool GroupsDiffer(const QString& A, const QString& B) {
    return GroupName(A).compare(GroupName(B), Qt::CaseInsensitive) != 0;
}

int PartitionCount(const TSQLTable* T) {
    return T->ReadPartitions() ? T->ReadPartitions()->Count() : 0;
}

// An index past the last partition yields dcNone rather than failing, which lets callers compare
// tables with different partition counts without checking bounds first.
int Compression(const TSQLTable* T, int Index) {
    if (Index >= PartitionCount(T)) return dcNone;
    const auto* P = As<TSQLTablePartition>(T->ReadPartitions()->Items(Index));
    return P ? int(P->Compression) : int(dcNone);
}

bool IsXMLIndex(const TIndex* I) {
    return I && (I->IndexType == itPXML || I->IndexType == itXML);
}

// The empty-name test matters because a contains() search for an empty string succeeds, which
// would make a nameless column count as a partitioning column.
bool InPartitionCol(const TColumn* C, bool IgnoreCase) {
    const auto* T = C ? As<TSQL2005Table>(C->InTable) : nullptr;
    if (!T || C->ColName.isEmpty()) return false;
    return LowerCaseIf(T->PartitionCol, IgnoreCase).contains(LowerCaseIf(C->ColName, IgnoreCase));
}

// SQL Server allows one full-text index per table, so taking the first entry is enough; a missing
// or empty list gives null.
TBasicObject* FirstFullTextIndex(const TBaseTable* T) {
    return T && T->FullTextIndexes() && T->FullTextIndexes()->Count() > 0
               ? As<TBasicObject>(T->FullTextIndexes()->Items(0))
               : nullptr;
}

TIndex* PrimaryKeyOf(TBaseTable* T) {
    if (!T) return nullptr;
    for (TPersistent* P : *T->Indexes())
        if (auto* I = As<TIndex>(P); I && I->IsPK()) return I;
    return nullptr;
}

} // namespace

// Gives null when there are no options or they are not the SQL Server kind. Callers must test for
// that, and what null means differs: ScriptModifiedTable then skips its filegroup checks.
const TSQLSvrTableOptions* TSQLSvr_MakeScriptEngine::SqlTableOptions() const {
    const TOptions* O = Options();
    return O ? dynamic_cast<const TSQLSvrTableOptions*>(O->ReadTableOptions()) : nullptr;
}

// Sorts an index into -1 for a primary key, 1 for an XML index, 2 for one with XMLSecondaryType
// set, 3 for one with XML_Second_Name set, and 0 for the rest, including objects that are not
// indexes. The most specific test must come first: an index of category 3 or 2 can also satisfy
// IsXMLIndex and would otherwise end up as 1.
int TSQLSvr_MakeScriptEngine::IndexCategory(const TBasicObject* Obj) {
    const auto* I = As<TIndex>(Obj);
    if (!I) return 0;
    if (const auto* I14 = As<TSQL2014Index>(I); I14 && IsXMLIndex(I) && !I14->XML_Second_Name.isEmpty()) return 3;
    if (const auto* I05 = As<TSQL2005Index>(I)) {
        if (!I05->XMLSecondaryType.isEmpty()) return 2;
        if (IsXMLIndex(I)) return 1;
    }
    return I->IsPK() ? -1 : 0;
}

// Maps the category to a create action. Keep it in step with IndexCategory, since a new category
// without a case here falls through to the plain tdCreateTableItem.
TDescription TSQLSvr_MakeScriptEngine::IndexCreateAction(const TBasicObject* Obj) {
    switch (IndexCategory(Obj)) {
    case -1:
        return tdCreateTablePK;
    case 1:
        return tdCreatePXMLIndex;
    case 2:
        return tdCreateSecXMLIndex;
    case 3:
        return tdCreateSecSecXMLIndex;
    default:
        return tdCreateTableItem;
    }
}

// ReCreate is the answer to "rebuild or alter", while the return value reports whether something
// was scripted. The checks only ever add reasons to rebuild, and the result is handed to the base
// class, so it has to be settled before that call. CheckOnly is passed on to the base unchanged.
bool TSQLSvr_MakeScriptEngine::ScriptModifiedTable(TCompareResult* ResValue, bool& ReCreate, bool CheckOnly) {
    ReCreate = false;
    auto* S = ResValue ? As<TBaseTable>(ResValue->Source) : nullptr;
    auto* T = ResValue ? As<TBaseTable>(ResValue->Target) : nullptr;
    if (!S || !T) return false;
    const auto* S08 = As<TSQL2008Table>(S);
    const auto* T08 = As<TSQL2008Table>(T);
    // A history table follows its system-versioned table.
    if (T08 && T08->TemporalType == 1 && S08) {
        // Both tables are history tables here, and without a column change there is nothing to do
        // on this side. ReCreate stays false on both early returns, so the caller does not rebuild
        // the table a second time.
        if (S08->TemporalType == 1 && !ResValue->ColumnModified) return false;
        if (ResValue->Status == osModified) {
            ScriptReCreateTable(ResValue, tdCreateEarlyArchiveObject);
            return false;
        }
    }
    ReCreate = ResValue->ForceTableRecreate;
    // Both options must be on before every modified table is rebuilt; one alone has no effect
    // here.
    if (const TOptions* O = Options())
        if (const TBaseScriptOptions* SO = O->ReadScriptOptions();
            SO && SO->DropAndRecreateTables() && SO->DropAndRecreateObjects())
            ReCreate = true;
    const TSQLSvrTableOptions* TO = SqlTableOptions();
    // Storage placement is compared only while filegroups are not ignored. This covers the
    // partitioning, filestream and compression tests below as well, so ignoring filegroups
    // switches those off too.
    if (TO && !TO->IgnoreFileGroups()) {
        ReCreate = ReCreate || GroupsDiffer(S->GetFileGroup(), T->GetFileGroup());
        ReCreate = ReCreate || GroupsDiffer(S->GetTextFileGroup(), T->GetTextFileGroup());
        if (const auto* S05 = As<TSQL2005Table>(S); S05 && As<TSQLTable>(T))
            ReCreate = ReCreate || S05->PartitionCol != As<TSQLTable>(T)->PartitionCol;
        if (S08 && T08)
            ReCreate = ReCreate || S08->Filestream != T08->Filestream || Table_CheckPartCompressionChanged(S, T);
        // Catches what the per-partition comparison cannot see. With 4 uncompressed source
        // partitions against 1 uncompressed target partition, Table_CheckPartCompressionChanged
        // pads the shorter side with dcNone and finds no change, but the counts 4 and 1 differ and
        // force the rebuild.
        if (!TO->IgnoreDataCompression() && S08 && T08 && !ReCreate)
            ReCreate = PartitionCount(S08) != PartitionCount(T08) || Compression(S08, 0) != Compression(T08, 0);
    }
    if (S08 && T08 && !ReCreate) {
        // One-sided on purpose of the comparison: an empty source name means no requirement, so a
        // history table name that exists only on the target is not a difference. Source "Hist"
        // against target "hist" is equal as well, because case is ignored.
        auto Differs = [](const QString& A, const QString& B) {
            return !A.isEmpty() && A.compare(B, Qt::CaseInsensitive) != 0;
        };
        // The last term is reached only when the temporal types already match, so it covers two
        // tables of TemporalType 2 whose columns or constraints changed.
        ReCreate = S08->IsMemoryOpt != T08->IsMemoryOpt || S08->IsExternal != T08->IsExternal ||
                   S08->TemporalType != T08->TemporalType || Differs(S08->HistoryTableName, T08->HistoryTableName) ||
                   Differs(S08->HistoryTableOwner, T08->HistoryTableOwner) ||
                   (T08->TemporalType == 2 && (ResValue->ColumnModified || ResValue->ConstraintModified));
    }
    bool Result = TMakeScriptEngine::ScriptModifiedTable(ResValue, ReCreate, CheckOnly);
    // A rebuilt table is created from the source definition, so separate change tracking and lock
    // escalation steps are left to the alter path.
    if (ReCreate) return Result;
    if (S08 && T08 &&
        (S08->ChangesTrack != T08->ChangesTrack || S08->LockEscalation != T08->LockEscalation ||
         S08->ChangesTrackColumn != T08->ChangesTrackColumn)) {
        FScripter->NewScript(S, S, T, T, tdNone, tdAlterTableItemEx, false);
        Result = true;
    }
    return Result;
}

// Compares compression partition by partition up to the larger count. For a source of (none, page)
// and a target of (none), partition 1 compares page with dcNone and reports a change. Tables that
// are not both TSQL2008Table never differ here.
bool TSQLSvr_MakeScriptEngine::Table_CheckPartCompressionChanged(TBaseTable* Source, TBaseTable* Target) {
    const auto* S = As<TSQL2008Table>(Source);
    const auto* T = As<TSQL2008Table>(Target);
    if (!S || !T) return false;
    if (const TOptions* O = Options())
        if (const TBaseTableOptions* TO = O->ReadTableOptions(); TO && TO->IgnoreDataCompression()) return false;
    const int Count = std::max(PartitionCount(S), PartitionCount(T));
    // A partition present on one side only counts as changed when it is compressed; Compression gives 0 there.
    for (int K = 0; K < Count; ++K)
        if (Compression(S, K) != Compression(T, K)) return true;
    return false;
}

// Tells whether one column difference needs the whole table copied. CheckItem describes the
// column, and its Status is seen from the target: osDeleted means the column exists in the source
// only, osAdded in the target only.
bool TSQLSvr_MakeScriptEngine::Table_RecreateTest(TCompareResult* CheckItem, const QString& DataType_test,
                                                  bool IgnoreCase) {
    if (TMakeScriptEngine::Table_RecreateTest(CheckItem, DataType_test, IgnoreCase)) return true;
    // An unchanged column forces nothing, also when it partitions its table.
    if (!CheckItem || CheckItem->Status == osSame) return false;
    const TObjectStatus Status = CheckItem->Status;
    auto* SC = As<TColumn>(CheckItem->Source);
    auto* TC = As<TColumn>(CheckItem->Target);
    // The target column carries the GUID mark and the source one does not. A target-only column is
    // exempt, since it has no source definition to match.
    if (SC && TC && Status != osAdded && TC->GUIDCol && !SC->GUIDCol) return true;
    if (InPartitionCol(SC, IgnoreCase)) return true;
    if (Status == osModified) {
        // These column properties are compared only when both sides have them, so a pair with an
        // older column class skips the block.
        const auto* S8 = As<TSQL2008Column>(SC);
        const auto* T8 = As<TSQL2008Column>(TC);
        if (S8 && T8 &&
            (S8->IsFilestream != T8->IsFilestream || S8->GenAlwaysType != T8->GenAlwaysType ||
             S8->ColEncKey != T8->ColEncKey || S8->ColKeyDB != T8->ColKeyDB || S8->EncType != T8->EncType ||
             S8->IsColumnSet != T8->IsColumnSet))
            return true;
        // With source 50 and target 100, or source 50 and target MAX (-1), the result is true.
        // Source 100 with target 50 only grows, and source MAX accepts any target size, so both
        // give false.
        const auto* SS = As<TSQLColumn>(SC);
        const auto* TS = As<TSQLColumn>(TC);
        // Only a shrinking size needs the copy; MAX (-1) is the largest size.
        if (SS && TS && SS->RawSize() != TS->RawSize() && SS->RawSize() != -1 &&
            (TS->RawSize() == -1 || TS->RawSize() > SS->RawSize()))
            return true;
    }
    // The commas on both ends make this a whole-word test: "text" becomes ",text," and is found,
    // while "varchar" becomes ",varchar," and is not. Without them a fragment of a listed name
    // would match too.
    if (Status == osDeleted && SC &&
        QStringLiteral(",text,ntext,image,").contains(u',' + SC->DataType() + u',', Qt::CaseInsensitive))
        return true;
    // The source column was tested above; this covers the target side, where a modified or removed
    // column may still be part of the partitioning.
    return Status != osDeleted && InPartitionCol(TC, IgnoreCase);
}

// Applies to clustered unique constraints alone. An Azure source table always qualifies; other
// tables qualify when they hold filestream data and the constraint's columns are found among those
// from FindUniqIdentInCols. An empty column text is refused before that lookup so it cannot match
// by accident.
bool TSQLSvr_MakeScriptEngine::ClusteredUniqueNeedsRecreate(const TConstraint* C, const TBaseTable* S) const {
    if (!C || C->ConstraintType != ctUnique || !C->IsClustered) return false;
    if (As<TSQLAzureTable>(S)) return true;
    const auto* S08 = As<TSQL2008Table>(S);
    if (!S08 || !S08->HasFileStream()) return false;
    const QString Cols = C->DisplayColumns(nullptr, true, true);
    return !Cols.isEmpty() && S08->FindUniqIdentInCols().contains(Cols);
}

// Called when an item-level difference turns out to need a rebuild after scripting of the table
// has begun. ResetDependent gets the position from LastResetPos before the rebuild is queued; keep
// that order, or the rebuild would be queued ahead of the reset.
void TSQLSvr_MakeScriptEngine::ResetAndRecreate(TCompareResult* ResValue) {
    FScripter->ResetDependent(LastResetPos());
    ScriptReCreateTable(ResValue, tdRecreateTable);
}

// Looks through the target schema because the foreign keys in the way are those existing in the
// database being changed. Without a target schema it does nothing.
void TSQLSvr_MakeScriptEngine::ReferencingFKsOf(TBaseObject* Table, const QString& Name) {
    if (const TBaseSchema* Target = TargetBase()) ScriptReferencingFKs(Target->Tables(), Table, Name, 1, false);
}

// Handles an item present on both sides but different. Full-text indexes take their own path,
// constraints and indexes are dropped and created again, and what remains is altered in place.
// Branches that return R keep the base class's verdict; the others report true.
bool TSQLSvr_MakeScriptEngine::TableMod_CheckModified(TCompareResult* Item, TCompareResult* ResValue, int& State) {
    if (!Item || !ResValue || !FScripter) return false;
    auto* S = As<TBaseTable>(ResValue->Source);
    auto* T = As<TBaseTable>(ResValue->Target);
    bool R = TMakeScriptEngine::TableMod_CheckModified(Item, ResValue, State);
    TScriptManager* M = FScripter.get();
    TBasicObject* IS = Item->Source;
    TBasicObject* IT = Item->Target;
    // A flag counts when it is set on the item or on the table's own result, so a table-level
    // change also sends its items through the matching branch.
    auto Either = [Item, ResValue](bool TCompareResult::*Flag) { return Item->*Flag || ResValue->*Flag; };
    const bool HasGroups = Item->Properties() && Item->Properties()->Count() > 0;
    int PassFlag = 0;
    bool GroupsDone = false;
    if (As<TSQLFullTextIndex>(IS)) {
        // A changed definition is dropped and created whole. PassFlag 1 then tells
        // ProcessTableSubItems to skip modified and source-only full-text columns, which the new
        // index already brings along.
        if (FullTextIndexChanged(IS, IT)) {
            RescriptFullTextIndex(S, T, false, true);
            PassFlag = 1;
        } else if (HasGroups) {
            // Its groups are walked here once; walking them again below would queue every step twice.
            GroupsDone = true;
            // When the walk met no difference to script, the index is queued for creation from the
            // source alone, and the null target makes that depend on the source primary key.
            if (!ProcessTableSubItems(Item->Properties(), S, T, 0)) RescriptFullTextIndex(S, nullptr, false, false);
        } else {
            RescriptFullTextIndex(S, T, true, false);
        }
    } else {
        const bool ConstraintFlags =
            Either(&TCompareResult::ConstraintModified) || Either(&TCompareResult::CheckConstraintModified);
        if (auto* C = As<TConstraint>(IS); C && ConstraintFlags) {
            if (ClusteredUniqueNeedsRecreate(C, S)) {
                ResetAndRecreate(ResValue);
                return true;
            }
            // SQL Server refuses to drop a unique constraint while a foreign key references it, so
            // the referencing keys are dealt with before the drop is queued.
            if (Either(&TCompareResult::ConstraintModified))
                if (auto* TCons = As<TConstraint>(IT)) ReferencingFKsOf(TCons->InTable, TCons->ConstraintName);
            // Drop and create are separate entries: the drop carries only the target object, and
            // the create follows with both sides.
            M->NewScript(nullptr, nullptr, IT, T, tdDropConstraint, tdNone, true);
            M->NewScript(IS, S, IT, T, tdNone, tdCreateTableItem, false);
            return true;
        }
        if (ConstraintFlags || (Either(&TCompareResult::IndexModified) && As<TIndex>(IS))) {
            if (As<TForeignKey>(IS)) {
                M->NewScript(IS, S, IT, T, tdDropRefFK, tdCreateTableItem, false);
                return R;
            }
            auto* TI = As<TIndex>(IT);
            if (Either(&TCompareResult::IndexModified) || Either(&TCompareResult::ConstraintModified))
                if (auto* TObj = As<TConstraintObject>(IT))
                    ReferencingFKsOf(TI && TI->InTableView ? TI->InTableView : T, TObj->DisplayName());
            if (!As<TIndex>(IS)) {
                M->NewScript(IS, S, IT, T, tdNone, tdAlterTableItem, false);
                return R;
            }
            // Dependents of the target index are scripted ahead of its drop. An index may belong
            // to a view, so InTableView takes precedence over the table.
            if (TI) ScriptIndexDependents(TI, TI->InTableView ? TI->InTableView : T, false, false, false, false);
            // The drop follows the target's index type while the create follows the source's
            // category, because the two may differ. A target of itPXML with a source that has
            // XMLSecondaryType set gives tdDropXMLIndex and then tdCreateSecXMLIndex.
            const TDescription Drop = !TI                       ? tdDropIndex
                                      : TI->IndexType == itPXML ? tdDropXMLIndex
                                      : TI->IndexType == itXML  ? tdDropSecXMLIndex
                                                                : tdDropIndex;
            M->NewScript(IS, S, IT, T, Drop, tdNone, false);
            M->NewScript(IS, S, IT, T, tdNone, IndexCreateAction(IS), false);
            return R;
        }
    }
    if (Item->SubPropertyModified && HasGroups) {
        // GroupsDone prevents a second walk when the full-text branch has already queued these
        // groups.
        if (!GroupsDone) ProcessTableSubItems(Item->Properties(), S, T, PassFlag);
    } else if (As<TExtendedProperty>(IS) || As<TPermission>(IS))
        M->NewScript(IS, S, IT, T, tdNone, tdAlterTableItem, false);
    return true;
}

// Handles an item that exists in the source only. It returns true when the base class, a full-text
// index or a rebuild has taken care of it, and false after queuing an ordinary create.
bool TSQLSvr_MakeScriptEngine::TableMod_CheckNew(TCompareResult* Item, TCompareResult* ResValue, int& State) {
    if (TMakeScriptEngine::TableMod_CheckNew(Item, ResValue, State)) return true;
    if (!Item || !ResValue || !FScripter) return false;
    auto* S = As<TBaseTable>(ResValue->Source);
    auto* T = As<TBaseTable>(ResValue->Target);
    TBasicObject* X = Item->Source;
    TScriptManager* M = FScripter.get();
    if (As<TSQLFullTextIndex>(X)) {
        RescriptFullTextIndex(S, T, false, false);
        return true;
    }
    if (auto* C = As<TConstraint>(X)) {
        if (ClusteredUniqueNeedsRecreate(C, S)) {
            ResetAndRecreate(ResValue);
            return true;
        }
        M->NewCreateScript(X, S, tdCreateTableItem);
        return false;
    }
    if (!As<TIndex>(X)) {
        M->NewCreateScript(X, S, tdCreateTableItem);
        return false;
    }
    bool Result = false;
    switch (IndexCategory(X)) {
    case -1:
        // Adding a primary key to a source table of TemporalType 2 goes through a rebuild, and the
        // true result reports that to the caller.
        if (const auto* S08 = As<TSQL2008Table>(S); S08 && S08->TemporalType == 2) {
            ResetAndRecreate(ResValue);
            Result = true;
        }
        M->NewCreateScript(X, S, tdCreateTablePK);
        // Records on the engine that a primary key create was queued; TableMod_DependFixup handles
        // the XML indexes that rely on that key.
        DidCreatePK = true;
        break;
    case 3:
        M->NewScript(X, S, Item->Target, T, tdNone, tdCreateSecSecXMLIndex, false);
        break;
    default:
        M->NewCreateScript(X, S, IndexCreateAction(X));
        break;
    }
    return Result;
}

// Handles an item that exists in the target only. State belongs to the caller and has to be kept
// between the items of one table, since it remembers that a primary XML index was already dropped.
bool TSQLSvr_MakeScriptEngine::TableMod_CheckRemove(TCompareResult* Item, TCompareResult* ResValue, int& State) {
    if (TMakeScriptEngine::TableMod_CheckRemove(Item, ResValue, State)) return true;
    if (!Item || !ResValue || !FScripter) return false;
    auto* S = As<TBaseTable>(ResValue->Source);
    auto* T = As<TBaseTable>(ResValue->Target);
    TBasicObject* X = Item->Target;
    TScriptManager* M = FScripter.get();
    if (auto* I = As<TIndex>(X)) {
        bool Result = false;
        // Azure tables keep their primary key: an alert is raised instead of a drop, and the
        // result stays false.
        if (As<TSQLAzureTable>(T) && I->IsPK()) {
            AddAlert(esBad, QStringLiteral("Cannot Drop PK"),
                     QStringLiteral("Cannot drop Primary Key on Azure Table %1").arg(T->DisplayName()));
        } else {
            const int Category = IndexCategory(I);
            // With State 0, a category 1 index sets it to 1 and is dropped; a category 2 index met
            // afterwards is skipped. A category 2 index met while State is still 0 gets its own
            // drop, so the item order matters.
            if (State == 0 && Category == 1) State = 1;
            // Dropping the primary XML index takes its secondary ones with it.
            if (!(Category == 2 && State == 1)) {
                if (IsXMLIndex(I)) {
                    M->NewDropScript(X, T, Category == 2 ? tdDropSecXMLIndex : tdDropXMLIndex);
                } else {
                    const auto* S08 = As<TSQL2008Table>(S);
                    const auto* T08 = As<TSQL2008Table>(T);
                    if (I->IsPK() && S08 && T08 && S08->TemporalType == 2 && T08->TemporalType == 2)
                        ResetAndRecreate(ResValue);
                    M->NewDropScript(X, T, tdDropIndex);
                }
            }
            Result = true;
        }
        // This runs for skipped secondary indexes as well, after the drop decision, using the view
        // or table the index sits on.
        TBaseObject* Table = I->InTableView ? I->InTableView : T;
        ReferencingFKsOf(Table, I->IndexName());
        ScriptIndexDependents(I, Table, false, true, false, false);
        return Result;
    }
    M->NewDropScript(X, T, As<TSQLFullTextIndex>(X) ? tdDropFullTextIndex : tdDropTableItem);
    return true;
}

// Queues creation of the source's category 1 and 2 indexes, in list order. SQL Server 2000 has no
// XML indexes, so such tables are left out. The result is false on every path.
bool TSQLSvr_MakeScriptEngine::TableMod_DependFixup(TCompareResult* Item, TCompareResult* ResValue, int&) {
    auto* S = ResValue ? As<TSQLTable>(ResValue->Source) : nullptr;
    if (!S || As<TSQL2000Table>(S) || !Item || !FScripter) return false;
    // XML indexes hang on the primary key just created.
    for (TPersistent* P : *S->Indexes()) {
        auto* I = As<TIndex>(P);
        const int Category = IndexCategory(I);
        if (Category == 1 || Category == 2) FScripter->NewCreateScript(I, S, IndexCreateAction(I));
    }
    return false;
}

// Walks the nested result groups of an item and queues one step per difference, with Status again
// seen from the target: osAdded is dropped and osDeleted is created. Returns true once such a
// difference is met, even if Flag 1 suppressed its step.
bool TSQLSvr_MakeScriptEngine::ProcessTableSubItems(TBaseList* AResGroup, TBaseObject* SrcTable, TBaseObject* TgtTable,
                                                    int Flag) {
    if (!AResGroup || !FScripter) return false;
    TScriptManager* M = FScripter.get();
    bool Met = false;
    for (TPersistent* GP : *AResGroup) {
        auto* G = As<TCompareResultGroup>(GP);
        if (!G) continue;
        for (int K = 0; K < G->GetResultCount(); ++K) {
            TCompareResult* C = G->Result(K);
            if (!C) continue;
            TBasicObject* CS = C->Source;
            TBasicObject* CT = C->Target;
            // One side may be null for an added or deleted result, so the type is taken from
            // whichever object exists.
            const bool FTCol = As<TSQLFullTextColumn>(CS ? CS : CT) != nullptr;
            switch (C->Status) {
            case osAdded: {
                // These drops ride as create actions, so they take the create phase.
                TDescription Action = tdDropTableItem;
                if (FTCol)
                    Action = tdDropFullTextIndexCol;
                else if (const auto* I = As<TIndex>(CT))
                    Action = IsXMLIndex(I) ? tdDropXMLIndex : tdDropIndex;
                else if (As<TConstraint>(CT))
                    Action = tdDropConstraint;
                // Full-text columns are the exception to the create phase: their drop goes into
                // the drop slot.
                if (FTCol)
                    M->NewScript(nullptr, nullptr, CT, TgtTable, Action, tdNone, true);
                else
                    M->NewScript(nullptr, nullptr, CT, TgtTable, tdNone, Action, true);
                break;
            }
            case osModified:
                if (As<TForeignKey>(CS))
                    M->NewScript(CS, SrcTable, CT, TgtTable, tdDropRefFK, tdCreateTableItem, false);
                else if (FTCol) {
                    // Flag 1 means the whole index is being created again, so replacing a single
                    // column would be duplicate work.
                    if (Flag != 1)
                        M->NewScript(CS, SrcTable, CT, TgtTable, tdDropFullTextIndexCol, tdCreateFullTextIndexCol,
                                     false);
                } else
                    M->NewScript(CS, SrcTable, CT, TgtTable, tdNone, tdAlterTableItem, false);
                break;
            case osDeleted:
                if (FTCol) {
                    if (Flag != 1) M->NewScript(CS, SrcTable, CT, TgtTable, tdNone, tdCreateFullTextIndexCol, false);
                } else if (As<TExtendedProperty>(CS))
                    M->NewCreateScript(CS, SrcTable, tdCreateExtProp);
                else if (As<TPermission>(CS))
                    M->NewCreateScript(CS, SrcTable, tdCreatePerm);
                else
                    M->NewScript(CS, SrcTable, CT, TgtTable, tdNone, tdCreateTableItem, false);
                break;
            default:
                // Unchanged results leave the switch by going to the next result, which skips Met,
                // so a group without differences yields false.
                continue;
            }
            Met = true;
        }
    }
    return Met;
}

// Tells whether the index must be dropped and created rather than altered. A missing side gives
// false, since there is nothing to compare.
bool TSQLSvr_MakeScriptEngine::FullTextIndexChanged(const TBasicObject* SrcIndex, const TBasicObject* TgtIndex) const {
    const auto* S = As<TSQLFullTextIndex>(SrcIndex);
    const auto* T = As<TSQLFullTextIndex>(TgtIndex);
    if (!SrcIndex || !TgtIndex) return false;
    if (!S || !T) return SrcIndex->metaObject() != TgtIndex->metaObject();
    const TSQLSvrTableOptions* TO = SqlTableOptions();
    // The class comparison does double duty: it detects a version change, and it guarantees that
    // the target casts below succeed whenever the source casts do.
    bool Changed = S->Catalog != T->Catalog || S->UniqueIndex != T->UniqueIndex ||
                   (TO && !TO->IgnoreChangeTracking() && S->TrackChanges != T->TrackChanges) ||
                   S->metaObject() != T->metaObject();
    if (Changed) return true;
    if (const auto* S8 = As<TSQL2008FullTextIndex>(S)) {
        const auto* T8 = As<TSQL2008FullTextIndex>(T);
        if (S8->StopListOff != T8->StopListOff || S8->Stoplist != T8->Stoplist ||
            (TO && !TO->IgnoreFileGroups() && S8->GetFileGroup() != T8->GetFileGroup()))
            return true;
    }
    // Search property lists arrived with SQL Server 2012, so the target's level decides: at 2008
    // the difference is ignored, at 2012 it is compared.
    if (const auto* S12 = As<TSQL2012FullTextIndex>(S); S12 && TargetSchema && TargetSchema->SchemaLevel() > 2008)
        return S12->SearchPropertyList != As<TSQL2012FullTextIndex>(T)->SearchPropertyList;
    return false;
}

// With a target table, queues the optional drop first and then the create or alter, as separate
// entries. Without one, it queues the create or alter only if CheckSourceSubItem accepts the
// source's primary key, because a full-text index needs a unique key index to stand on.
void TSQLSvr_MakeScriptEngine::RescriptFullTextIndex(TBaseObject* SrcTable, TBaseObject* TgtTable, bool Alter,
                                                     bool Drop) {
    if (!FScripter) return;
    const TDescription Create = Alter ? tdAlterFullTextIndex : tdCreateFullTextIndex;
    const TDescription DropAction = Drop ? tdDropFullTextIndex : tdNone;
    auto* S = As<TBaseTable>(SrcTable);
    if (auto* T = As<TBaseTable>(TgtTable)) {
        TBasicObject* SI = FirstFullTextIndex(S);
        TBasicObject* TI = FirstFullTextIndex(T);
        if (DropAction != tdNone) FScripter->NewScript(SI, S, TI, T, DropAction, tdNone, false);
        FScripter->NewScript(SI, S, TI, T, tdNone, Create, false);
        return;
    }
    if (S && CheckSourceSubItem(PrimaryKeyOf(S), S))
        FScripter->NewScript(FirstFullTextIndex(S), S, nullptr, nullptr, tdNone, Create, false);
}

// Looks for an XML index of the same name, ignoring case, on the given source table. If no table
// is given, it is found through the table or view the index belongs to; when that fails too, the
// answer is false.
bool TSQLSvr_MakeScriptEngine::SourceHasXMLIndex(const TIndex* Index, TBaseObject* SrcTable) {
    if (!Index) return false;
    if (!SrcTable && Index->InTableView) SrcTable = SourceTableOf(Index->InTableView);
    auto* S = As<TBaseTable>(SrcTable);
    if (!S) return false;
    for (TPersistent* P : *S->Indexes())
        if (const auto* I = As<TSQLIndex>(P);
            I && IsXMLIndex(I) && I->IndexName().toLower() == Index->IndexName().toLower())
            return true;
    return false;
}

// Queues drops for rules and defaults bound to the table's columns. A leading bracket separates a
// named default object from an inline value: "[dbo].[Zero]" is queued, "(0)" is not.
void TSQLSvr_MakeScriptEngine::DropColumnBindings(TBaseObject* Table) {
    auto* T = As<TBaseTable>(Table);
    if (!T || !FScripter) return;
    for (TPersistent* P : *T->Columns()) {
        auto* C = As<TColumn>(P);
        if (!C) continue;
        if (!C->RuleName.isEmpty()) FScripter->NewDropScript(C, T, tdDropRule);
        if (C->DefaultValue.startsWith(u'[')) FScripter->NewDropScript(C, T, tdDropDefault);
    }
}
