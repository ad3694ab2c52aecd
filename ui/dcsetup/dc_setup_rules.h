#pragma once

// What the data compare set-up forms decide without a window: the row filter text, which pairs can be selected,
// the remembered selection, the titles and info texts, column widths and the settings dialog's values and result.

#include <QSet>
#include <QString>
#include <QStringList>

class TDataCompareProject;
class TDCColumn;
class TDCTable;
class TDC_Tables;

namespace DCSetupRules {

// The filter as stored: trimmed, a leading WHERE keyword (any case, a whole word) cut off and the rest trimmed.
QString StripWhere(const QString& Filter);

// Only keyed pairs can be selected: an IndexName or a custom key.
bool IsKeyed(const TDCTable& Table);

// The remembered-selection key: owner part and name part, kept apart by U+001F so that ("ab", "c") and
// ("a", "bc") stay two keys.
QString SelectionKey(const TDCTable& Table);
// The keys of the keyed, selected pairs.
QSet<QString> SavePastChecked(const TDC_Tables& Tables);
// The pairs whose key is listed become included and, when they have an IndexName, selected.
void RestorePastChecked(TDC_Tables& Tables, const QSet<QString>& Keys);

// The owner and name parts as the list shows them: one line, or source and target on two lines.
QString OwnerPart(const TDCTable& Table, const QString& Separator);
QString NamePart(const TDCTable& Table, const QString& Separator);

// Titles of the key and filter panels and of the column editor.
QString SortTitle(const TDCTable& Table);
QString FilterTitle(const TDCTable& Table);
QString ColumnTitle(const TDCTable& Table);

// Mapped columns plus the larger of the two sides' unmapped counts.
int PossibleColumns(const TDCTable& Table);
// "%d of %d": selected mapped columns of possible columns.
QString ColumnsText(const TDCTable& Table);
// "Custom Sort" or the key's name.
QString SortText(const TDCTable& Table);
// The hint of a list row.
QString RowHint(const TDCTable& Table);
// "s" unless one.
QString Plural(int Count);

// The info lines of the page.
struct TInfoTexts {
    QString Unmap, Keys;
    bool KeysMissing = false;
};
TInfoTexts InfoTexts(const TDC_Tables* Tables, bool WithMapper);
// The page title with the mode appended.
QString PageTitle(int UpdateMode);

// The search text of a list row; the table list and mapping editor texts differ.
QString PageSearchText(const TDCTable& Table);
QString MapSearchText(const TDCTable& Table);
QString ListSearchText(const TDCTable& Table);
bool Matches(const QString& Text, const QString& Search, bool CaseSensitive);

// Widths of the list's columns 0..5 for the client width.
struct TPageWidths {
    int C[6];
};
TPageWidths PageColumnWidths(int ClientWidth, int Col5Width);
// The key grid: "Source Type", "Source Column", "Pos", "Target Column", "Target Type".
TPageWidths KeyColumnWidths(int ClientWidth);
// The column editor: "Convert", "Source", "Selected", "Target", "Convert".
TPageWidths ColColumnWidths(int ClientWidth);

// The "Convert" cell's text: empty when the expression is the bare column name in its quotes.
QString ConvertText(const QString& Expression, const QString& Column, const QString& LeftQuote,
                    const QString& RightQuote);

// Completion of a row filter.
struct TCompletion {
    QStringList Offered, Inserted;
};
// Names: the side's names; Before: the text before the caret; Current: the text the proposal is completing.
TCompletion Complete(const QStringList& Names, const QString& Before, const QString& Current);

// The mapping editor's new-objects combo.
QStringList NewObjectItems(int Num);

// The settings dialog's values as its controls hold them.
struct TSettingsState {
    int Mode = 0; // 1 Automatic, 2 Manual, 3 Semi-Automatic, 0 none checked
    bool Reload = false, AddTables = false, AddCols = false, Check = false, AddNST = false, DesignTime = false;
    bool IncludeViews = false, HideMapping = false, StopComp = false, IgnoreMisCol = false;
    bool RemInSrc = false, RemDiff = false, RemInTgt = false;
    bool SaveIdentical = false, SaveInSrc = false, SaveDiff = false, SaveInTgt = false;
};
TSettingsState ReadSettings(const TDataCompareProject& Project);
// Writes the state into the project.
void SaveSettings(const TSettingsState& State, TDataCompareProject& Project);
// "Done": saves, and the result code: 3 reload, 2 reset and reload, 1 accepted.
int DoneSettings(const TSettingsState& State, bool ForceReload, bool LoadedIncludeViews, TDataCompareProject& Project);
// Both storage warnings show only when nothing is stored.
inline bool NoDataSaved(const TSettingsState& S) {
    return !S.SaveIdentical && !S.SaveInSrc && !S.SaveDiff && !S.SaveInTgt;
}
// "Set to V5 Style".
void SetV5Style(TSettingsState& State);

// The data save toggles: "You cannot script with this selection" exactly when all four are down.
inline bool CannotScript(bool Identical, bool InSource, bool Different, bool InTarget) {
    return Identical && InSource && Different && InTarget;
}

} // namespace DCSetupRules
