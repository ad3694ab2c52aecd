#include "ui/dcsetup/dc_setup_rules.h"

#include "core/options/data_map_options.h"
#include "core/options/options.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"

#include <algorithm>

namespace DCSetupRules {

namespace {

bool IsWordChar(QChar C) {
    return C.isLetterOrNumber() || C == u'_';
}

TBaseDataMapOptions* MapOptions(const TDataCompareProject& Project) {
    TOptions* O = Project.ReadOptions();
    return O ? O->DataMapOptions() : nullptr;
}

using TP = TDataCompareProject;

} // namespace

QString StripWhere(const QString& Filter) {
    QString S = Filter.trimmed();
    if (S.startsWith(QLatin1String("where"), Qt::CaseInsensitive) && (S.size() == 5 || !IsWordChar(S.at(5))))
        S = S.mid(5).trimmed();
    return S;
}

bool IsKeyed(const TDCTable& Table) {
    return !Table.IndexName.isEmpty() || Table.HasCustomIndex;
}

QString OwnerPart(const TDCTable& Table, const QString& Separator) {
    return Table.SrcOwner == Table.TgtOwner ? Table.SrcOwner : Table.SrcOwner + Separator + Table.TgtOwner;
}

QString NamePart(const TDCTable& Table, const QString& Separator) {
    return Table.SrcTable == Table.TgtTable ? Table.SrcTable : Table.SrcTable + Separator + Table.TgtTable;
}

QString SelectionKey(const TDCTable& Table) {
    return OwnerPart(Table, QStringLiteral("/")) + QChar(0x1F) + NamePart(Table, QStringLiteral("/"));
}

QSet<QString> SavePastChecked(const TDC_Tables& Tables) {
    QSet<QString> Keys;
    for (int I = 0; I < Tables.Count(); ++I)
        if (const TDCTable* T = Tables.GetItem(I); !T->IndexName.isEmpty() && T->ReadSelected())
            Keys.insert(SelectionKey(*T));
    return Keys;
}

void RestorePastChecked(TDC_Tables& Tables, const QSet<QString>& Keys) {
    if (Keys.isEmpty()) return;
    for (int I = 0; I < Tables.Count(); ++I) {
        TDCTable* T = Tables.GetItem(I);
        if (!Keys.contains(SelectionKey(*T))) continue;
        T->Include = true;
        if (!T->IndexName.isEmpty()) T->WriteSelected(true);
    }
}

QString SortTitle(const TDCTable& Table) {
    return Table.SrcTable == Table.TgtTable
               ? QStringLiteral("Define Sort for %1.%2").arg(Table.SrcOwner, Table.SrcTable)
               : QStringLiteral("Define Sort for %1/%2").arg(Table.SrcTable, Table.TgtTable);
}

QString FilterTitle(const TDCTable& Table) {
    return Table.SrcTable == Table.TgtTable
               ? QStringLiteral("Define Filter for %1.%2").arg(Table.SrcOwner, Table.SrcTable)
               : QStringLiteral("Define Filter for %1/%2").arg(Table.SrcTable, Table.TgtTable);
}

QString ColumnTitle(const TDCTable& Table) {
    if (Table.SrcTable != Table.TgtTable)
        return QStringLiteral("Mapped and Unmapped Columns for %1/%2").arg(Table.SrcTable, Table.TgtTable);
    if (Table.SrcOwner.isEmpty()) return QStringLiteral("Mapped and Unmapped Columns for %1").arg(Table.SrcTable);
    return QStringLiteral("Mapped and Unmapped Columns for %1.%2").arg(Table.SrcOwner, Table.SrcTable);
}

int PossibleColumns(const TDCTable& Table) {
    int Src = 0, Tgt = 0;
    const TDC_Columns* U = Table.UnMappedCols();
    for (int I = 0; I < U->Count(); ++I) {
        const TDCMapState S = U->GetItem(I)->MapState;
        if (S == cmsNoTarget || S == cmsIgnored) ++Src;
        if (S == cmsNoSource || S == cmsIgnored) ++Tgt;
    }
    return Table.MappedCols()->Count() + std::max(Src, Tgt);
}

QString ColumnsText(const TDCTable& Table) {
    return QStringLiteral("%1 of %2").arg(Table.SelectedMappedCols()).arg(PossibleColumns(Table));
}

QString SortText(const TDCTable& Table) {
    return Table.HasCustomIndex ? QStringLiteral("Custom Sort") : Table.IndexName;
}

QString Plural(int Count) {
    return Count == 1 ? QString() : QStringLiteral("s");
}

QString RowHint(const TDCTable& Table) {
    const int Mapped = Table.MappedCols()->Count();
    const int Possible = PossibleColumns(Table);
    const auto Col = [](int N) { return QStringLiteral("Column") + Plural(N); };
    if (Table.LastColCount >= 0 && Table.LastColCount != Mapped)
        return QStringLiteral("Mapping changed to %1 mapped %2 from %3 mapped %4 out of %5 %6")
            .arg(Mapped)
            .arg(Col(Mapped))
            .arg(Table.LastColCount)
            .arg(Col(Table.LastColCount))
            .arg(Possible)
            .arg(Col(Possible));
    return QStringLiteral("%1 mapped %2 out of possible %3 %4")
        .arg(Mapped)
        .arg(Col(Mapped))
        .arg(Possible)
        .arg(Col(Possible));
}

TInfoTexts InfoTexts(const TDC_Tables* Tables, bool WithMapper) {
    TInfoTexts R;
    if (!WithMapper) {
        if (Tables)
            R.Unmap = QStringLiteral("%1 selected table%2. Click Select Tables to choose more tables")
                          .arg(Tables->Count())
                          .arg(Plural(Tables->Count()));
        return R;
    }
    int NotIncluded = 0, NoKey = 0;
    for (int I = 0; Tables && I < Tables->Count(); ++I) {
        const TDCTable* T = Tables->GetItem(I);
        if (!T->Include) {
            ++NotIncluded;
            continue;
        }
        bool HasKey = false;
        for (int C = 0; C < T->MappedCols()->Count() && !HasKey; ++C)
            HasKey = T->MappedCols()->GetItem(C)->IndexPos >= 0;
        if (!HasKey) ++NoKey;
    }
    R.Unmap = NotIncluded > 0 ? QStringLiteral("%1 Table/View%2 not selected. Click Select Tables to change.")
                                    .arg(NotIncluded)
                                    .arg(Plural(NotIncluded))
                              : QStringLiteral("All mapped Tables shown");
    R.KeysMissing = NoKey > 0;
    R.Keys = NoKey > 0 ? QStringLiteral("No Compare for %1 without index. Click Select Index").arg(NoKey)
                       : QStringLiteral("All objects indexed");
    return R;
}

QString PageTitle(int UpdateMode) {
    QString T = QStringLiteral("Select Tables & Views for Data Compare");
    if (UpdateMode == 1) T += QStringLiteral(" - Automatic project");
    if (UpdateMode == 2) T += QStringLiteral(" - Manual project");
    if (UpdateMode == 3) T += QStringLiteral(" - Semi-Automatic project");
    return T;
}

QString PageSearchText(const TDCTable& Table) {
    QString S = Table.SrcTable;
    if (Table.TgtTable != Table.SrcTable) S += Table.TgtTable;
    S += Table.SrcOwner;
    if (Table.TgtOwner != Table.SrcOwner) S += Table.TgtOwner;
    return S;
}

QString MapSearchText(const TDCTable& Table) {
    return PageSearchText(Table);
}

QString ListSearchText(const TDCTable& Table) {
    return Table.SrcTable + Table.SrcOwner;
}

bool Matches(const QString& Text, const QString& Search, bool CaseSensitive) {
    return Search.isEmpty() || Text.contains(Search, CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

TPageWidths PageColumnWidths(int ClientWidth, int Col5Width) {
    TPageWidths R{};
    R.C[0] = 60;
    R.C[4] = std::min(ClientWidth / 4, 150);
    R.C[1] = std::min(ClientWidth / 4, 180);
    R.C[5] = Col5Width;
    const int Rest = std::max(0, ClientWidth - R.C[0] - R.C[1] - R.C[4] - R.C[5]);
    R.C[2] = Rest / 2;
    R.C[3] = Rest / 2;
    return R;
}

TPageWidths KeyColumnWidths(int ClientWidth) {
    TPageWidths R{};
    const int Type = ClientWidth >= 600 ? 150 : ClientWidth / 4;
    R.C[0] = R.C[4] = Type;
    R.C[2] = 60;
    const int Rest = std::max(0, ClientWidth - 2 * Type - 60);
    R.C[1] = R.C[3] = Rest / 2;
    return R;
}

TPageWidths ColColumnWidths(int ClientWidth) {
    TPageWidths R{};
    const int Side = ClientWidth >= 600 ? 150 : ClientWidth / 4;
    R.C[1] = R.C[3] = Side;
    R.C[2] = 66;
    const int Rest = std::max(0, ClientWidth - 2 * Side - 66);
    R.C[0] = R.C[4] = Rest / 2;
    return R;
}

QString ConvertText(const QString& Expression, const QString& Column, const QString& LeftQuote,
                    const QString& RightQuote) {
    QString S = Expression;
    if (!LeftQuote.isEmpty()) S.remove(LeftQuote);
    if (!RightQuote.isEmpty() && RightQuote != LeftQuote) S.remove(RightQuote);
    return S.trimmed().compare(Column, Qt::CaseInsensitive) == 0 ? QString() : Expression;
}

TCompletion Complete(const QStringList& Names, const QString& Before, const QString& Current) {
    TCompletion R;
    const auto Remainders = [&Names](const QString& Prefix) {
        QStringList L;
        for (const QString& N : Names)
            if (N.startsWith(Prefix, Qt::CaseInsensitive)) L << N.mid(Prefix.size());
        return L;
    };
    if (Before.endsWith(u'.')) {
        int I = Before.size() - 1;
        while (I > 0 && IsWordChar(Before.at(I - 1)))
            --I;
        R.Offered = R.Inserted = Remainders(Before.mid(I));
        return R;
    }
    R.Offered = R.Inserted = Names;
    if (Current.isEmpty()) return R;
    // The word before the caret: back over printable characters; a space inside brackets does not end it.
    int I = Before.size();
    int Depth = 0;
    while (I > 0) {
        const QChar C = Before.at(I - 1);
        if (C == u']') ++Depth;
        if (C == u'[' && Depth > 0) --Depth;
        if (C <= QChar(u' ') && Depth == 0) break;
        --I;
    }
    QString Word = Before.mid(I);
    const QString Prefix = Word.endsWith(Current, Qt::CaseInsensitive) ? Word.left(Word.size() - Current.size()) : Word;
    const QStringList L = Remainders(Prefix);
    if (!L.isEmpty()) R.Inserted = L;
    return R;
}

QStringList NewObjectItems(int Num) {
    return {QStringLiteral("Found %1 New Object%2").arg(Num).arg(Num >= 2 ? QStringLiteral("s") : QString()),
            QStringLiteral("Check All New Objects"), QStringLiteral("De-Check All New Objects")};
}

TSettingsState ReadSettings(const TDataCompareProject& P) {
    TSettingsState S;
    S.Mode = P.UpdateMode() >= 1 && P.UpdateMode() <= 3 ? P.UpdateMode() : 0;
    S.Reload = P.GetSelectionFlag(TP::AutoReload);
    S.AddTables = P.GetSelectionFlag(TP::AutoNewTables);
    S.AddCols = P.GetSelectionFlag(TP::AutoNewCols);
    S.Check = P.GetSelectionFlag(TP::AutoCheckTables);
    S.AddNST = P.GetSelectionFlag(TP::AutoNTSTable);
    S.DesignTime = P.GetSelectionFlag(TP::Designtime);
    const TBaseDataMapOptions* O = MapOptions(P);
    S.IncludeViews = O && O->IncludeViews();
    S.HideMapping = P.GetSelectionFlag(TP::HideMapTables);
    S.StopComp = P.GetSelectionFlag(TP::StoponErr);
    S.IgnoreMisCol = P.GetSelectionFlag(TP::IgnoreMissCol);
    S.RemInSrc = P.GetSelectionFlag(TP::Selection_RCSource);
    S.RemDiff = P.GetSelectionFlag(TP::Selection_RCDiff);
    S.RemInTgt = P.GetSelectionFlag(TP::Selection_RCTarget);
    S.SaveIdentical = P.StoreIdenticalData;
    S.SaveInSrc = P.StoreInSourceData;
    S.SaveDiff = P.StoreDiffData;
    S.SaveInTgt = P.StoreInTargetData;
    return S;
}

void SaveSettings(const TSettingsState& S, TDataCompareProject& P) {
    if (S.Mode >= 1 && S.Mode <= 3) P.WriteUpdateMode(S.Mode);
    if (TBaseDataMapOptions* O = MapOptions(P)) O->SetIncludeViews(S.IncludeViews);
    P.SetSelectionFlag(TP::AutoReload, S.Reload);
    P.SetSelectionFlag(TP::AutoNewTables, S.AddTables);
    P.SetSelectionFlag(TP::AutoNTSTable, S.AddNST);
    P.SetSelectionFlag(TP::AutoNSWCol, S.AddNST);
    P.SetSelectionFlag(TP::AutoNewCols, S.AddCols);
    P.SetSelectionFlag(TP::AutoCheckTables, S.Check);
    P.SetSelectionFlag(TP::HideMapTables, S.HideMapping);
    P.SetSelectionFlag(TP::Designtime, S.DesignTime);
    P.SetSelectionFlag(TP::StoponErr, S.StopComp);
    P.SetSelectionFlag(TP::IgnoreMissCol, S.IgnoreMisCol);
    if (P.UpdateMode() == 1) P.SetSelectionFlag(TP::Designtime, false);
    if (P.UpdateMode() == 2)
        for (int F : {TP::AutoReload, TP::AutoNewTables, TP::AutoNewCols, TP::AutoCheckTables, TP::Designtime,
                      TP::AutoNSWCol, TP::AutoNTSTable})
            P.SetSelectionFlag(F, false);
    P.SetSelectionFlag(TP::Selection_RCSource, S.RemInSrc);
    P.SetSelectionFlag(TP::Selection_RCDiff, S.RemDiff);
    P.SetSelectionFlag(TP::Selection_RCTarget, S.RemInTgt);
    P.SetSelectionFlag(TP::Selection_CheckAll, !S.RemInSrc && !S.RemDiff && !S.RemInTgt);
    P.SetSelectionFlag(TP::Selection_CheckNone, S.RemInSrc && S.RemDiff && S.RemInTgt);
    P.StoreIdenticalData = S.SaveIdentical;
    P.StoreInSourceData = S.SaveInSrc;
    P.StoreDiffData = S.SaveDiff;
    P.StoreInTargetData = S.SaveInTgt;
    P.ShownSettings = true;
}

int DoneSettings(const TSettingsState& S, bool ForceReload, bool LoadedIncludeViews, TDataCompareProject& P) {
    int Code = S.Mode == 1 && P.UpdateMode() != 1 ? 3 : 1;
    SaveSettings(S, P);
    if (S.IncludeViews != LoadedIncludeViews)
        Code = 3;
    else if (ForceReload)
        Code = 2;
    return Code;
}

void SetV5Style(TSettingsState& S) {
    S.Mode = 3;
    S.Reload = S.AddTables = S.AddCols = S.HideMapping = S.DesignTime = true;
    S.AddNST = S.Check = S.StopComp = S.IgnoreMisCol = false;
}

} // namespace DCSetupRules
