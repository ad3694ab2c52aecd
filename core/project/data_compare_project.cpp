/*
 * Holds the state of a data compare project and deletes the result files it owns. While a file is
 * written, BeginFileContent puts a copy with only the selected tables in place of the map, and
 * EndFileContent brings the whole map back. Tables left out are remembered in Unused as hashes of
 * TableKey, which the lookup and removal methods search. CreateOptions picks the option set from
 * the types of the two connections.
 */
#include "core/project/data_compare_project.h"

#include "core/base/errors.h"
#include "core/base/shared_routines.h"
#include "core/model/base_list.h"
#include "core/model/data_compare_result.h"
#include "core/model/schema.h"
#include "core/options/options.h"
#include "core/persist/object_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Owner and name are joined with no separator: dbo and Orders give dboOrders. The hashes in Unused
// are stored with the project, so another format here would make saved exclusions match nothing.
QString TableKey(const TDCTable* Table) {
    return Table->SrcOwner + Table->SrcTable;
}

} // namespace

TDataCompareProject::TDataCompareProject()
    : FMappedTables(std::make_unique<TDC_Tables>()), FUnMappedTables(std::make_unique<TDC_Tables>()) {
    FProjectType = ptDataCompare;
}

// The file names are copied out first, because the results that hold them are destroyed before the
// files are deleted. A duplicate collects no names, so the files of the project it came from stay.
TDataCompareProject::~TDataCompareProject() {
    ClearDataSchema();
    FMappedTables.reset();
    FUnMappedTables.reset();
    QStringList files;
    if (!IsDuplicate && FResults)
        for (int i = 0; i < FResults->Count(); ++i)
            if (auto* r = FResults->Item<TDC_Result>(i); r && !r->Filename.isEmpty()) files << r->Filename;
    FResults.reset();
    for (const QString& f : files) {
        DeleteOwnResultFile(f);
        const QFileInfo info(f);
        // Only the last extension is replaced: run.1.dat has the companion run.1.qmr.
        DeleteOwnResultFile(info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".qmr"));
    }
}

void TDataCompareProject::SetDataCompareResults(std::unique_ptr<TBaseList> Value) {
    FResults = std::move(Value);
}

// Position counts from 1, so AutoReload, 6, reads index 5. A short string is padded in a local
// copy, so a missing place reads as off, as does a position out of range.
bool TDataCompareProject::GetSelectionFlag(int Position) const {
    const QString s = InitialSelection.leftJustified(16, QLatin1Char(' '));
    return Position >= 1 && Position <= s.size() && s.at(Position - 1) == QLatin1Char('X');
}

void TDataCompareProject::SetSelectionFlag(int Position, bool Value) {
    InitialSelection = InitialSelection.leftJustified(16, QLatin1Char(' '));
    if (Position < 1 || Position > InitialSelection.size()) return;
    InitialSelection[Position - 1] = Value ? QLatin1Char('X') : QLatin1Char(' ');
}

void TDataCompareProject::WriteUpdateMode(int Value) {
    // An unchanged value returns before the switches are touched: a new project is in mode 1
    // already, so writing 1 clears nothing.
    if (Value == FUpdateMode) return;
    FUpdateMode = Value;
    if (Value == 1 || Value == 2)
        for (int s : {AutoReload, AutoNewTables, AutoNewCols, AutoCheckTables, AutoNTSTable, AutoNSWCol})
            SetSelectionFlag(s, false);
}

void TDataCompareProject::SetSourceDataSchema(TSchema* Schema) {
    FSourceDataSchema.reset(Schema);
}

void TDataCompareProject::SetTargetDataSchema(TSchema* Schema) {
    FTargetDataSchema.reset(Schema);
}

void TDataCompareProject::ClearDataSchema() {
    FSourceDataSchema.reset();
    FTargetDataSchema.reset();
}

void TDataCompareProject::SetMap(TDC_Tables* Tables) {
    // Without this test, passing the map already held would delete it and keep the dead pointer.
    if (Tables != FMappedTables.get()) FMappedTables.reset(Tables);
}

int TDataCompareProject::SelectedMapped() const {
    return FMappedTables ? FMappedTables->ActiveCount() : 0;
}

bool TDataCompareProject::IsUnSelectedTable(const TDCTable* Table) const {
    return Table && ListHasNameHash(Unused, TableKey(Table));
}

void TDataCompareProject::RemoveUnselected(const TDCTable* Table) {
    if (!Table) return;
    const int i = IndexOfNameHash(Unused, TableKey(Table));
    if (i >= 0) Unused.removeAt(i);
}

bool TDataCompareProject::BaseListLoop(const TTablesFunc& ProcessFunc, void* Item2, void* Item3) {
    for (const TPropInfo& p : ClassType()->Props()) {
        if (!p.Stored() || p.Kind() != TPropKind::Object) continue;
        if (auto* tables = As<TDC_Tables>(p.GetObject(this)))
            if (!ProcessFunc(tables, Item2, Item3)) return false;
    }
    return true;
}

void TDataCompareProject::BeginFileContent() {
    // The file holds the selected tables; the others are remembered by their hashes only.
    auto copy = std::make_unique<TDC_Tables>();
    copy->Assign(FMappedTables.get());
    int kept = 0, removed = 0;
    // Runs from the end so that a delete does not shift the tables still to be visited. With 2 of
    // 5 tables selected, the copy keeps 2, Unused has the hashes of the other 3 and TotalMapped is
    // 5.
    for (int i = copy->Count() - 1; i >= 0; --i) {
        const TDCTable* t = copy->GetItem(i);
        if (t->ReadSelected()) {
            RemoveUnselected(t);
            ++kept;
        } else {
            if (!IsUnSelectedTable(t)) Unused.append(AnsiNameHash(TableKey(t)));
            copy->Delete(i);
            ++removed;
        }
    }
    TotalMapped = kept + removed;
    // Needs a matching EndFileContent: a second call in between would save the cut copy here and
    // delete the whole map.
    FSavedMap = std::move(FMappedTables);
    FMappedTables = std::move(copy);
}

void TDataCompareProject::EndFileContent() {
    if (FSavedMap) FMappedTables = std::move(FSavedMap);
}

void TDataCompareProject::Assign(const TPersistent* Source) {
    TSchemaCompareProject::Assign(Source);
    const auto* s = As<TDataCompareProject>(Source);
    if (!s) return;
    FMappedTables->Assign(s->FMappedTables.get());
    FUnMappedTables->Assign(s->FUnMappedTables.get());
    Unused = s->Unused;
    if (!FTargetDataSchema && s->FTargetDataSchema) {
        std::unique_ptr<TPersistent> made = CreateObjectByName(s->FTargetDataSchema->ClassName());
        if (auto* schema = As<TSchema>(made.get())) {
            // Ownership moves only after the cast succeeded; an object of another class is deleted
            // with made.
            made.release();
            FTargetDataSchema.reset(schema);
        }
    }
    if (FTargetDataSchema && s->FTargetDataSchema)
        CopyObjectProperties(s->FTargetDataSchema.get(), FTargetDataSchema.get());
    // The copy gets an empty list of the same store class, not the results themselves.
    if (s->FResults && !FResults)
        FResults = std::make_unique<TBaseList>(QStringLiteral("TmpStore for DC results"), s->FResults->StoreClass());
    Notes = s->Notes;
    InitialSelection = s->InitialSelection;
    Undefined = s->Undefined;
    StoreDiffData = s->StoreDiffData;
    StoreInSourceData = s->StoreInSourceData;
    StoreInTargetData = s->StoreInTargetData;
    StoreIdenticalData = s->StoreIdenticalData;
    // Set directly, since WriteUpdateMode could blank switches just copied with InitialSelection.
    FUpdateMode = s->FUpdateMode;
    ShownSettings = s->ShownSettings;
}

void TDataCompareProject::CreateOptions() {
    if (ProjectType() != ptDataCompare || !FSourceConnection || !FTargetConnection) {
        TSchemaCompareProject::CreateOptions();
        return;
    }
    bool srcKnown = false, tgtKnown = false;
    const TLoadType s = ConnectionLoadType(FSourceConnection.get(), srcKnown);
    const TLoadType t = ConnectionLoadType(FTargetConnection.get(), tgtKnown);
    const int src = int(FSourceConnection->LoadType()), tgt = int(FTargetConnection->LoadType());
    if (src == tgt) {
        if (!srcKnown)
            throw EZelvoError(
                QStringLiteral("The Source Connection Load Type is not a value that can be used to define options"));
        SetOptionsKind(s == ltSQLServer ? otSSDataComp : s == ltOracle ? otOraDataComp : otMySQLDataComp);
        return;
    }
    // Matches the two types in either order, so Oracle to SQL Server also gives otSSOraDataComp.
    // An unknown type on either side matches no pair and ends as otNone.
    const auto pair = [&](TLoadType a, TLoadType b) {
        return srcKnown && tgtKnown && ((s == a && t == b) || (s == b && t == a));
    };
    if (pair(ltSQLServer, ltOracle))
        SetOptionsKind(otSSOraDataComp);
    else if (pair(ltSQLServer, ltMySQL))
        SetOptionsKind(otSSMySQLDataComp);
    else if (pair(ltOracle, ltMySQL))
        SetOptionsKind(otOraMySQLDataComp);
    else
        SetOptionsKind(otNone);
}
