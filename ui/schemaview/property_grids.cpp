/*
 * Turns a table's model objects into the texts of a grid and of the property panel beside it, with
 * a display mode choosing which list is read. GridColumns gives the captions, GridRowCount the
 * number of rows, GridCellText one cell and FillRowProps the details of one row. They take the
 * same borrowed TGridSource and keep no state of their own. A row number is an index into the
 * mode's list, so the count and the lookup of a mode must go on reading the same list. The server
 * kind is told from the table's class by dynamic_cast. Standard exceptions end in GridCellText and
 * FillRowProps, while GridColumns and GridRowCount let them pass to the caller.
 */
#include "ui/schemaview/property_grids.h"

#include "compare/script_manager.h"
#include "core/base/errors.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "core/options/options.h"
#include "schema/mysql/mysql_table.h"
#include "schema/oracle/oracle_keys.h"
#include "schema/oracle/oracle_table.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "ui/schemaview/props_list.h"

#include <exception>

namespace {

// Shown when no full-text column or index stands behind the row, which tells that case apart from
// an entry whose value is an empty text.
const QString KNoFullText = QStringLiteral("No Full Text Available");

QString YesNo(bool Value) {
    return Value ? QStringLiteral("Yes") : QStringLiteral("No");
}

// A dynamic_cast of a null pointer gives null, so this test and the other kind tests answer false
// for a null table and may be given Table() unchecked.
bool IsSqlTable(const TBaseTable* T) {
    return dynamic_cast<const TSQLTable*>(T);
}
// Works by exclusion: a further SQL Server table class counts here unless it derives from
// TSQL2000Table. The captions, the row count and the cells of the full-text mode all rest on this
// one test and must keep agreeing.
bool IsSql2005Table(const TBaseTable* T) {
    return IsSqlTable(T) && !dynamic_cast<const TSQL2000Table*>(T);
}
bool IsMySqlTable(const TBaseTable* T) {
    return dynamic_cast<const TMySQLTable*>(T);
}
bool IsOracleTable(const TBaseTable* T) {
    return dynamic_cast<const TOracleTable*>(T);
}

// A null list and an index outside 0..Count()-1 both give null, so callers test one pointer
// instead of a range. A list of 3 answers for 0 to 2 and gives null for 3 and -1.
template <class T> T* ItemAt(TBaseList* List, int Index) {
    return List && Index >= 0 && Index < List->Count() ? List->Item<T>(Index) : nullptr;
}

// The constraints grid: the table's constraints, then a MySQL table's CHECKs, which its loader keeps apart.
int ConstraintCount(TBaseTable* T) {
    int N = T && T->Constraints() ? T->Constraints()->Count() : 0;
    if (auto* M = dynamic_cast<TMySQLTable*>(T); M && M->CheckConstraints()) N += M->CheckConstraints()->Count();
    return N;
}
// Maps a grid row onto the two lists in the order ConstraintCount adds them up. With 3 table
// constraints and 2 CHECKs the count is 5: row 4 is past Own = 3 and becomes item 1 of the CHECK
// list, while row 5 becomes item 2, which ItemAt answers with null.
TConstraint* ConstraintAt(TBaseTable* T, int Index) {
    if (!T || Index < 0) return nullptr;
    const int Own = T->Constraints() ? T->Constraints()->Count() : 0;
    if (Index < Own) return ItemAt<TConstraint>(T->Constraints(), Index);
    auto* M = dynamic_cast<TMySQLTable*>(T);
    return M ? ItemAt<TConstraint>(M->CheckConstraints(), Index - Own) : nullptr;
}

// The column list texts of the grid name the columns without brackets.
QString ColumnText(const TConstraintObject* Obj, const TBaseList* List = nullptr) {
    // List stays null for the object's own columns; GetFKGridText passes the key's References()
    // instead to get the other side of the key.
    return Obj ? Obj->DisplayColumns(List, false, false) : QString();
}

// Asks the schema by object and not the table, so the trigger mode also works where Table() is
// null. The row count, the cells and the row's panel each ask anew, so the order of the list has
// to be the same from call to call.
TBaseList* Triggers(const TGridSource& S) {
    return S.Schema ? S.Schema->TriggersForObject(S.Object) : nullptr;
}

// On a SQL Server table the grid lists the columns of one full-text index, and this is the place
// that picks it: item 0, or null when there is none.
TFullTextIndex* FirstFullText(const TBaseTable* T) {
    return T && T->FullTextIndexes() ? ItemAt<TFullTextIndex>(T->FullTextIndexes(), 0) : nullptr;
}

// The script options of the display leave the data type, default and comment texts alone.
class TPlainScriptOptions {
public:
    // Switches the internal script options off for as long as the guard lives. Null Options makes
    // it do nothing.
    explicit TPlainScriptOptions(TOptions* Options) : FOptions(Options) {
        if (FOptions) FOptions->SetUseInternalScriptOptions(false);
    }
    // Runs on an exception too, so a failed read does not leave the flag off. It sets true and not
    // a remembered value, which fits because SetScriptMgr leaves the flag on. Two guards on the
    // same options must not be nested: the end of the inner one would switch the flag on under the
    // outer one.
    ~TPlainScriptOptions() {
        if (FOptions) FOptions->SetUseInternalScriptOptions(true);
    }

private:
    TOptions* FOptions;
};

// The returned text is complete before Plain is destroyed, so the whole description is made with
// the flag off. A missing script manager or object gives an empty text.
QString Describe(const TGridSource& S, TBasicObject* Obj, TDescription What) {
    if (!S.ScriptManager || !Obj) return {};
    TPlainScriptOptions Plain(S.Options);
    return S.ScriptManager->Describe(Obj, What);
}

} // namespace

// Null both for no object and for an object that is not a table; the callers test the result and
// do not infer a table from the mode.
TBaseTable* TGridSource::Table() const {
    return dynamic_cast<TBaseTable*>(Object);
}

// The position of a column in these lists is the Col number that the Get...GridText functions
// switch on, so a column added or moved here needs the same change there. Check makes
// TPropGridModel centre the column; a check box is drawn for it in the column mode alone.
QVector<TGridColumn> GridColumns(TGridDisplayMode Mode, const TGridSource& Source) {
    switch (Mode) {
    case gdmColumn:
        return {{"Name", 255}, {"Data Type", 150}, {"Nullable", 65, true}, {"Default", 150}, {"Comment", 150}};
    case gdmIndex:
        return {{"Index Name", 255}, {"Columns", 200}, {"Unique", 60, true}, {"Type", 150}};
    case gdmForeignKey:
        return {{"Key Name", 255}, {"Columns", 150}, {"Reference Table", 150}, {"Ref Columns", 150}};
    case gdmConstraint:
        return {{"Name", 255}, {"Constraint Type", 150}, {"Column/Check", 150}, {"Comment", 150}};
    case gdmTriggers:
        return {{"Trigger Name", 255},
                {"Active", 60, true},
                {"Trigger Type", 150},
                {"Owner Type", 150},
                {"Owner Name", 150}};
    case gdmFullText: {
        const TBaseTable* T = Source.Table();
        // Six columns, matching cases 0 to 5 of GetFullTextGridText.
        if (IsSql2005Table(T))
            return {{"Column", 255},           {"Active", 60, true}, {"Language", 150},
                    {"Blob Type Column", 150}, {"Catalog", 150},     {"Index", 150}};
        if (IsMySqlTable(T)) return {{"Index Name", 255}};
        // SQL Server 2000 tables, Oracle tables and objects that are no table end here without
        // columns; GridRowCount gives them 0 rows to match.
        return {};
    }
    default:
        return {};
    }
}

int GridRowCount(TGridDisplayMode Mode, const TGridSource& Source) {
    // Matters for the trigger mode, which does not go through Table() and would otherwise ask the
    // schema for the triggers of a null object.
    if (!Source.Object) return 0;
    TBaseTable* T = Source.Table();
    auto CountOf = [](const TBaseList* L) { return L ? L->Count() : 0; };
    switch (Mode) {
    case gdmColumn:
        return T ? CountOf(T->Columns()) : 0;
    case gdmIndex:
        return T ? CountOf(T->Indexes()) : 0;
    case gdmForeignKey:
        return T ? CountOf(T->ForeignKeys()) : 0;
    case gdmConstraint:
        return ConstraintCount(T);
    case gdmTriggers:
        return CountOf(Triggers(Source));
    case gdmFullText:
        // The two servers count different things. One full-text index over 3 columns makes 3 rows
        // on SQL Server, where a row is an indexed column, but 1 row on MySQL, where a row is the
        // index itself.
        if (IsSql2005Table(T)) {
            const TFullTextIndex* F = FirstFullText(T);
            return F ? CountOf(F->FullTextColumns()) : 0;
        }
        if (IsMySqlTable(T)) return CountOf(T->FullTextIndexes());
        return 0;
    default:
        return 0;
    }
}

// The model's data() calls this while Qt is painting, and Qt does not support exceptions that pass
// through its event handling. Catching per cell also means that one object that fails leaves the
// rest of the grid readable.
QString GridCellText(TGridDisplayMode Mode, const TGridSource& Source, int Col, int Index, int Style) {
    try {
        switch (Mode) {
        case gdmColumn:
            return GetColGridText(Source, Col, Index, Style);
        case gdmIndex:
            return GetIndexGridText(Source, Col, Index, Style);
        case gdmForeignKey:
            return GetFKGridText(Source, Col, Index, Style);
        case gdmConstraint:
            return GetConstraintGridText(Source, Col, Index, Style);
        case gdmTriggers:
            return GetTriggerGridText(Source, Col, Index, Style);
        case gdmFullText:
            return GetFullTextGridText(Source, Col, Index, Style);
        default:
            return {};
        }
    } catch (const std::exception&) {
        // An object that cannot be read shows an empty cell.
        return {};
    }
}

QString GetColGridText(const TGridSource& Source, int Col, int Index, int Style) {
    TBaseTable* T = Source.Table();
    auto* C = T ? ItemAt<TColumn>(T->Columns(), Index) : nullptr;
    if (!C) return {};
    // Style 1 asks for the check marker, which column 2 has and the others answer with an empty
    // text. With style 0 column 2 falls to the default case, so the grid shows a box there and no
    // word beside it.
    if (Style == 1) return Col == 2 ? (C->Nullable ? QStringLiteral("1") : QStringLiteral("0")) : QString();
    switch (Col) {
    case 0:
        return C->ColName;
    case 1:
        return Describe(Source, C, tdDataType);
    case 3: {
        TPlainScriptOptions Plain(Source.Options);
        return C->DefaultValue;
    }
    case 4:
        return Describe(Source, C, tdComment);
    default:
        return {};
    }
}

// A type is named just for the servers listed in its case, and other pairs give an empty text:
// itBitmap reads "Bitmap" on Oracle and nothing on MySQL. With a null T the three kind flags are
// false and the result is empty for every type.
QString IndexTypeText(const TIndex* I, const TBaseTable* T) {
    if (!I) return {};
    const bool Sql = IsSqlTable(T), My = IsMySqlTable(T), Ora = IsOracleTable(T);
    switch (I->IndexType) {
    case itPrimary:
        return Sql || My ? QStringLiteral("Primary Key") : QString();
    case itIndex: {
        if (My || Ora) return QStringLiteral("Index");
        if (!Sql) return {};
        QString R;
        // The filter is a member of TSQL2008Index, so other index classes get no prefix. A
        // filtered index that is not clustered reads "Filtered Non Clustered Index".
        if (auto* I8 = dynamic_cast<const TSQL2008Index*>(I); I8 && !I8->FilterDefinition.isEmpty())
            R = QStringLiteral("Filtered ");
        // Tested before IsClustered, because a statistic is kept as an itIndex entry too and would
        // otherwise be named as a non clustered index.
        if (I->Statistic) return R + QStringLiteral("Statistic");
        return R + (I->IsClustered ? QStringLiteral("Clustered Index") : QStringLiteral("Non Clustered Index"));
    }
    case itFunction:
        return Ora ? QStringLiteral("Function Based") : QString();
    case itReverse:
        return Ora ? QStringLiteral("Reverse") : QString();
    case itSpatial:
        return Sql || My ? QStringLiteral("Spatial") : QString();
    case itBitmap:
        return Ora ? QStringLiteral("Bitmap") : QString();
    case itFunctionReverse:
        return Ora ? QStringLiteral("Function Based Reverse") : QString();
    case itFunctionBitmap:
        return Ora ? QStringLiteral("Functionm based Bitmap") : QString();
    case itCluster:
        return Ora ? QStringLiteral("Cluster") : QString();
    case itIOT:
        return Ora ? QStringLiteral("IOT - Top") : QString();
    case itDomain:
        return Ora ? QStringLiteral("Domain") : QString();
    case itColumnStore:
        return Sql ? QStringLiteral("Column Store") : QString();
    case itClusterColumnStore:
        return Sql ? QStringLiteral("Clustered Column Store") : QString();
    case itHashIndex:
        return Sql ? QStringLiteral("Hash Index") : QString();
    case itXML:
        if (Ora) return QStringLiteral("XML");
        // An empty XMLSecondaryType marks the primary index. With the value PATH the text becomes
        // "Secondary XML Index on PATH".
        if (auto* I5 = dynamic_cast<const TSQL2005Index*>(I); Sql && I5)
            return I5->XMLSecondaryType.isEmpty() ? QStringLiteral("Primary XML Index")
                                                  : QStringLiteral("Secondary XML Index on ") + I5->XMLSecondaryType;
        return {};
    default:
        return {};
    }
}

QString GetIndexGridText(const TGridSource& Source, int Col, int Index, int Style) {
    TBaseTable* T = Source.Table();
    auto* I = T ? ItemAt<TIndex>(T->Indexes(), Index) : nullptr;
    if (!I || Style != 0) return {};
    switch (Col) {
    case 0:
        return I->IndexName();
    case 1:
        return ColumnText(I);
    case 2:
        // The "Unique" column has the Check flag, yet outside the column mode that flag just
        // centres the cell, so the answer has to be a word.
        return YesNo(I->IsUnique);
    case 3:
        return IndexTypeText(I, T);
    default:
        return {};
    }
}

QString GetFKGridText(const TGridSource& Source, int Col, int Index, int Style) {
    TBaseTable* T = Source.Table();
    auto* K = T ? ItemAt<TForeignKey>(T->ForeignKeys(), Index) : nullptr;
    if (!K || Style != 0) return {};
    switch (Col) {
    case 0:
        return K->KeyName;
    case 1:
        return ColumnText(K);
    case 2:
        // The linked table object gives the name when there is one; otherwise the name stored in
        // the key is shown, so a key without a linked table still names its target.
        return K->RefTable ? K->RefTable->ReadName() : K->RefTableName;
    case 3:
        return ColumnText(K, K->References());
    default:
        return {};
    }
}

QString GetConstraintGridText(const TGridSource& Source, int Col, int Index, int Style) {
    TBaseTable* T = Source.Table();
    auto* C = ConstraintAt(T, Index);
    if (!C || Style != 0) return {};
    switch (Col) {
    case 0:
        return C->ConstraintName;
    case 1:
        return QString::number(int(C->ConstraintType));
    case 2:
        return ColumnText(C);
    case 3:
        return C->CheckClause;
    default:
        return {};
    }
}

QString GetTriggerGridText(const TGridSource& Source, int Col, int Index, int Style) {
    // Goes through Triggers and not Source.Table(), so the shown object need not be a table. A
    // null schema gives a null list and ends in the next line.
    auto* Tr = ItemAt<TTrigger>(Triggers(Source), Index);
    if (!Tr || Style != 0) return {};
    switch (Col) {
    case 0:
        return Tr->ReadName();
    case 1:
        return YesNo(Tr->Enabled);
    case 2:
        return TBaseSchema::CvtTriggerType(Tr->TriggerType);
    case 3:
        return Source.Schema ? Source.Schema->CvtObjectType(Tr->ObjectType, false, true) : QString();
    case 4:
        // With the owner dbo and the name Orders this reads "dbo.Orders"; without an owner it is
        // "Orders", with no leading dot.
        return Tr->OwnerOwner.isEmpty() ? Tr->OwnerName : Tr->OwnerOwner + u'.' + Tr->OwnerName;
    default:
        return {};
    }
}

QString GetFullTextGridText(const TGridSource& Source, int Col, int Index, int Style) {
    if (Style != 0) return {};
    TBaseTable* T = Source.Table();
    if (IsSql2005Table(T)) {
        // A first index of another class casts to null and is shown like a missing one.
        auto* F = dynamic_cast<TSQLFullTextIndex*>(FirstFullText(T));
        auto* C = F ? ItemAt<TSQLFullTextColumn>(F->FullTextColumns(), Index) : nullptr;
        if (!C) return KNoFullText;
        switch (Col) {
        case 0:
            return C->ColName;
        case 1:
            // Active, Catalog and UniqueIndex belong to the index, so they repeat on the row of
            // each of its columns; the name, the language and the type column belong to the row
            // itself.
            return YesNo(F->Active);
        case 2:
            return QString::number(C->Language);
        case 3:
            return C->TypeCol;
        case 4:
            return F->Catalog;
        case 5:
            return F->UniqueIndex;
        default:
            return KNoFullText;
        }
    }
    if (IsMySqlTable(T)) {
        // Col is not looked at, since the MySQL grid has a single column.
        auto* F = ItemAt<TMySQLFullTextIndex>(T->FullTextIndexes(), Index);
        return F ? F->IndexName : KNoFullText;
    }
    return KNoFullText;
}

namespace {

// An Oracle column adds nothing, so its panel is shown without rows; the same goes for a table of
// a kind not tested below.
void SetColumnsProps(const TGridSource& S, int Index, TPropsList& L) {
    TBaseTable* T = S.Table();
    auto* C = T ? ItemAt<TColumn>(T->Columns(), Index) : nullptr;
    if (!C || IsOracleTable(T)) return;
    if (IsSqlTable(T)) {
        L.AddItem("Base Data Type", C->BaseType, -1);
        L.AddItem("Default Value", C->DefaultValue, -1);
        L.AddItem("Default Name", C->ReadDefaultName(), -1);
        L.AddItem("Identity", YesNo(C->Identity), -1);
        L.AddItem("Identity Details", C->IdentitySettings, -1);
        L.AddItem("Collation", C->Collation, -1);
        // This test and the two after it are separate ifs and no else chain: a column gets the
        // items of each class it can be cast to, so a derived class also brings those of its
        // bases.
        if (dynamic_cast<TSQLBaseColumn*>(C)) {
            L.AddItem("Not for Replication", YesNo(C->NotForReplication), -1);
            L.AddItem("Rule Name", C->RuleName, -1);
        }
        if (auto* C5 = dynamic_cast<TSQLColumn*>(C)) L.AddItem("Is XML", YesNo(C5->IsXMLDocument), -1);
        if (auto* C8 = dynamic_cast<TSQL2008Column*>(C)) {
            L.AddItem("Is Sparse", YesNo(C8->IsSparse), -1);
            L.AddItem("Is File Stream", YesNo(C8->IsFilestream), -1);
            L.AddItem("Is Column Set", YesNo(C8->IsColumnSet), -1);
        }
    } else if (IsMySqlTable(T)) {
        L.AddItem("Base Data Type", C->BaseType, -1);
        L.AddItem("Default Value", C->DefaultValue, -1);
        L.AddItem("Identity", YesNo(C->Identity), -1);
        L.AddItem("Identity Details", C->IdentitySettings, -1);
        L.AddItem("Collation", C->Collation, -1);
    }
}

// The items shared by the servers come first. The SQL Server classes are tested inside the
// TSQLIndex branch, so an index class that does not derive from it would not get their items.
void SetIndexProps(const TGridSource& S, int Index, TPropsList& L) {
    TBaseTable* T = S.Table();
    auto* I = T ? ItemAt<TIndex>(T->Indexes(), Index) : nullptr;
    if (!I) return;
    L.AddItem("Disabled", YesNo(I->Disabled), -1);
    L.AddItem("Is Unique", YesNo(I->IsUnique), -1);
    L.AddItem("Is Clustered", YesNo(I->IsClustered), -1);
    L.AddItem("Ignore Duplicate Key", YesNo(I->IgnoreDupKey), -1);
    if (auto* Q = dynamic_cast<TSQLIndex*>(I)) {
        L.AddItem("Pad Index", YesNo(Q->PadIndex), -1);
        L.AddItem("Fill Factor", QString::number(Q->FillFactor), -1);
        L.AddItem("No Recompute", YesNo(Q->NoRecompute), -1);
        L.AddItem("Is Statistic", YesNo(Q->Statistic), -1);
        if (auto* Q5 = dynamic_cast<TSQL2005Index*>(I)) {
            L.AddItem("Allow Row Locks", YesNo(Q5->AllowRowLocks), -1);
            L.AddItem("Allow Page Locks", YesNo(Q5->AllowPageLocks), -1);
            // The brackets go around each name before joining: columns A and B give "[A], [B]",
            // and no included column gives an empty text.
            QStringList Inc;
            for (const QString& Col : Q5->Included)
                Inc << u'[' + Col + u']';
            L.AddItem("Included", Inc.join(QStringLiteral(", ")), -1);
            L.AddItem("XML Primary", Q5->XMLPrimaryIndex, -1);
            L.AddItem("XML Secondary", Q5->XMLSecondaryType, -1);
            L.AddItem("Index Group", Q5->GetIndexGroup(), -1);
            L.AddItem("Partition Column", Q5->PartitionCol, -1);
        }
        if (auto* Q8 = dynamic_cast<TSQL2008Index*>(I)) {
            // An index without a partition list shows 0.
            L.AddItem("Partitions", QString::number(Q8->ReadPartitions() ? Q8->ReadPartitions()->Count() : 0), -1);
            L.AddItem("Filter Definition", Q8->FilterDefinition, -1);
            L.AddItem("Spatial Index Type", TSQLSvrBaseSchema::CvtSpatialIndexType(Q8->SpatialIndexType), -1);
        }
        if (auto* Q14 = dynamic_cast<TSQL2014Index*>(I))
            L.AddItem("Bucket Count", QString::number(Q14->Bucket_count), -1);
    } else if (auto* O = dynamic_cast<TOracleIndex*>(I)) {
        L.AddItem("Compressed", YesNo(O->Compressed), -1);
        L.AddItem("Domain Owner", O->DomainOwner, -1);
        L.AddItem("Domain Name", O->DomainName, -1);
    }
}

void SetFKProps(const TGridSource& S, int Index, TPropsList& L) {
    TBaseTable* T = S.Table();
    auto* K = T ? ItemAt<TForeignKey>(T->ForeignKeys(), Index) : nullptr;
    if (!K) return;
    L.AddItem("Not Trusted", YesNo(K->NotTrusted), -1);
    L.AddItem("Not Replicated", YesNo(K->NotReplicatedFK), -1);
    L.AddItem("Disabled", YesNo(K->Disabled), -1);
    L.AddItem("Force Trusted", QString::number(K->ForceTrusted), -1);
}

void SetConstraintProps(const TGridSource& S, int Index, TPropsList& L) {
    TBaseTable* T = S.Table();
    // The lookup is the one the cells use, so a row that lies in a MySQL table's CHECK list
    // describes the same constraint in grid and panel.
    auto* C = ConstraintAt(T, Index);
    if (!C) return;
    L.AddItem("Not Trusted", YesNo(C->NotTrusted), -1);
    L.AddItem("Not Replicated", YesNo(C->NotReplicated), -1);
    L.AddItem("Disabled", YesNo(C->Disabled), -1);
    L.AddItem("Is Clustered", YesNo(C->IsClustered), -1);
    L.AddItem("No Recompute", YesNo(C->NoRecompute), -1);
    L.AddItem("Allow Row Locks", YesNo(C->AllowRowLocks), -1);
    L.AddItem("Allow Page Locks", YesNo(C->AllowPageLocks), -1);
    L.AddItem("Pad Index", YesNo(C->PadIndex), -1);
    L.AddItem("Force Trusted", QString::number(C->ForceTrusted), -1);
    L.AddItem("System Generated Name", YesNo(C->SystemGeneratedName), -1);
    L.AddItem("Constraint Group", C->GetConstraintGroup(), -1);
    L.AddItem("Partition Column", C->PartitionCol, -1);
}

} // namespace

// The list is emptied before anything can fail and for whatever mode, so the items of the row
// shown before cannot stay when the trigger or full-text mode adds none. A mode fills either List
// or the fields of the result.
TRowProps FillRowProps(TGridDisplayMode Mode, const TGridSource& Source, int Index, TPropsList& List) {
    TRowProps R;
    List.Clear();
    try {
        switch (Mode) {
        case gdmColumn:
            SetColumnsProps(Source, Index, List);
            break;
        case gdmIndex:
            SetIndexProps(Source, Index, List);
            break;
        case gdmForeignKey:
            SetFKProps(Source, Index, List);
            break;
        case gdmConstraint:
            SetConstraintProps(Source, Index, List);
            break;
        case gdmTriggers:
            // Set before the script is read: if Describe throws, the caller still switches to the
            // trigger panel and shows it empty.
            R.ShowsTrigger = true;
            if (auto* Tr = ItemAt<TTrigger>(Triggers(Source), Index); Tr && Source.ScriptManager)
                R.TriggerText = Source.ScriptManager->Describe(Tr);
            break;
        case gdmFullText:
            // GridFocusChanged tests this before the other fields, so the rest of the result does
            // not matter here.
            R.HidePanel = true;
            break;
        default:
            break;
        }
    } catch (const std::exception& E) {
        // What was read stays; an unreadable object ends its list.
        LogSkipped("reading the object's properties", E);
    }
    return R;
}
