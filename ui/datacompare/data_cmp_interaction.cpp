// What the user does in the row grid: column widths and the layout options, the search box and its menu, search
// and filter, difference navigation, hiding unchanged columns, the view change and the class checks.

#include "ui/datacompare/data_cmp_form.h"

#include "core/model/data_compare_result.h"
#include "core/project/closing_flags.h"
#include "core/project/dc_table.h"
#include "core/settings/system_layout_cfg.h"
#include "widgets/control_helpers.h"
#include "widgets/new_button.h"
#include "widgets/new_edit.h"
#include "widgets/notes.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>

namespace {

// QColor ignores the alpha byte of such a plain RGB value, so both are opaque. The first marks the
// row of a search hit, the second the row of a difference jump.
const QColor FindColour(0xADF30A), DiffColour(0x0DF2C5);

} // namespace

// A number is taken when its comma is reached, so "35, 60,120" gives 35 and 60 and drops the 120.
// An empty item is not a number either: "35,,60," stops after 35. Widths read before the stop are
// kept.
std::vector<int> TfDataCmp::LoadColSize(const QString& Text) {
    std::vector<int> Widths;
    QString Digits;
    for (QChar C : Text) {
        if (C == QLatin1Char(' ')) continue;
        if (C == QLatin1Char(',')) {
            bool Ok = false;
            const int W = Digits.toInt(&Ok);
            if (!Ok) break;
            Widths.push_back(W);
            Digits.clear();
        } else {
            Digits += C;
        }
    }
    return Widths;
}

// The comma after the last width matters: LoadColSize would drop a number that no comma follows.
QString TfDataCmp::GetColSizes() const {
    QString Out;
    for (int C = 0; C < FModel->columnCount(); ++C)
        Out += QStringLiteral("%1,").arg(FGrid->columnWidth(C));
    return Out;
}

// The string is chosen by the current ViewMode, so this has to run before the mode changes.
// Without columns it returns early, which keeps an empty text from replacing the stored widths.
void TfDataCmp::SaveColSizes() {
    TDCTable* Table = CurrentTable();
    if (!Table || FModel->columnCount() == 0) return;
    (ViewMode == vmSideBySide ? Table->VisColSizesSBS : Table->VisColSizes) = GetColSizes();
}

void TfDataCmp::SetColW() {
    if (const TDCTable* Table = CurrentTable()) {
        const std::vector<int> Stored =
            LoadColSize(ViewMode == vmSideBySide ? Table->VisColSizesSBS : Table->VisColSizes);
        // Stored widths count only when there is one for each column of the model. After a change
        // in the column count the method falls through to the computed widths.
        if (!Stored.empty() && int(Stored.size()) == FModel->columnCount()) {
            // A stretched last section would take the spare room instead of its stored width.
            FGrid->horizontalHeader()->setStretchLastSection(false);
            for (int C = 0; C < int(Stored.size()); ++C)
                FGrid->setColumnWidth(C, Stored[size_t(C)]);
            return;
        }
    }
    // First data column: the side by side view has two leading columns, the standard view three.
    const int First = ViewMode == vmSideBySide ? 2 : 3;
    FGrid->setColumnWidth(0, 35);
    if (ViewMode == vmSideBySide) {
        FGrid->setColumnWidth(1, 60);
    } else {
        FGrid->setColumnWidth(1, 37);
        FGrid->setColumnWidth(2, 60);
    }
    int Visible = 0;
    for (int C = First; C < FModel->columnCount(); ++C)
        if (!FGrid->isColumnHidden(C)) ++Visible;
    int Left = 0;
    for (int C = 0; C < First && C < FModel->columnCount(); ++C)
        Left += FGrid->columnWidth(C);
    int Width = 60;
    // The room left beside the leading columns and the scroll bar, shared equally. In the standard
    // view with a viewport of 1000, a scroll bar of 17 and 5 visible columns this is (1000 - 132 -
    // 17) / 5 = 170. With 20 columns it is 42, which is raised to 75 and marked as narrow.
    if (Visible > 0)
        Width = (FGrid->viewport()->width() - Left - FGrid->verticalScrollBar()->sizeHint().width()) / Visible;
    const bool Narrow = Width < 76;
    if (Narrow) Width = 75;
    const QFontMetrics Metrics(FGrid->horizontalHeader()->font());
    // A column shows its caption and the values of the first rows (a long value up to half the grid; the zoom
    // shows it whole): at the equal width at least, or, with "Auto Fit Column Headings", at just what it needs.
    const int MaxValue = std::max(Width, FGrid->viewport()->width() / 2);
    int Total = Left;
    for (int C = First; C < FModel->columnCount(); ++C) {
        const int Caption = Metrics.horizontalAdvance(FModel->HeaderList()[size_t(C)].Caption) + 24;
        // With an equal width of 170, a caption needing 104 and values needing 300, in a viewport
        // of 1000, the need is 300 because the cap is 500. If the values need less than the
        // caption, the need is 104: auto fit then sets 104, otherwise the column gets 170.
        const int Need = std::max(Caption, std::min(CellsWidth(FGrid, C, 50), MaxValue));
        FGrid->setColumnWidth(C, AutoFit ? Need : std::max(Width, Need));
        if (!FGrid->isColumnHidden(C)) Total += FGrid->columnWidth(C);
    }
    // The last column fills the rest only when the columns fit. Narrow or overflowing columns keep
    // their widths, and the grid scrolls.
    FGrid->horizontalHeader()->setStretchLastSection(!Narrow && Total <= FGrid->viewport()->width());
}

void TfDataCmp::ChangeFontSize(int Delta) {
    QFont F = FGrid->font();
    // The floor of 1 is needed because Qt refuses a point size of zero or less. StoreLayoutOptions
    // reads the size back from the grid, so the font is set before it is called.
    F.setPointSize(Delta == 0 ? 8 : std::max(1, F.pointSize() + Delta));
    FGrid->setFont(F);
    StoreLayoutOptions();
}

// Option 1 is auto fit, 2 the filter mode and 3 case sensitivity; StoreLayoutOptions has to use
// the same numbers. The mode setters get false, so restoring the options neither writes them back
// nor moves the focus.
void TfDataCmp::ApplyLayoutOptions() {
    if (!CompareLayout) return;
    AutoFit = CompareLayout->GetDCOption(1);
    CaseSensitive = CompareLayout->GetDCOption(3);
    mAutoFit->setChecked(AutoFit);
    mCase->setChecked(CaseSensitive);
    if (CompareLayout->GetDCOption(2))
        SetFilterMode(false);
    else
        SetSearchMode(false);
    // A size of zero or less means none is stored, and the grid keeps its font.
    if (CompareLayout->FontSize > 0) {
        QFont F = FGrid->font();
        F.setPointSize(CompareLayout->FontSize);
        FGrid->setFont(F);
    }
}

void TfDataCmp::StoreLayoutOptions() {
    if (!CompareLayout) return;
    CompareLayout->FontSize = FGrid->font().pointSize();
    CompareLayout->SetDCOption(1, AutoFit);
    CompareLayout->SetDCOption(2, FilterMode);
    CompareLayout->SetDCOption(3, CaseSensitive);
}

void TfDataCmp::ChangeView() {
    if (FFind->RightButton()) FFind->RightButton()->setVisible(false);
    // Saved while ViewMode still names the view these widths belong to; after the switch they
    // would land in the other view's string.
    SaveColSizes();
    // A filter lasts until the view mode changes.
    if (FModel->FilterActive()) FModel->SetFilter(QString(), false);
    ViewMode = ViewMode == vmStandard ? vmSideBySide : vmStandard;
    RefreshView(CurPageIndex);
}

// Calling it with Down false shows the columns again, since the same condition then yields false
// for each column it handles. Side by side hides a column unless its tag is 1, the standard view
// only when its tag is 0. Columns marked IsIndex stay visible in both.
void TfDataCmp::SetDisplayOnlyDiff(bool Down) {
    const int First = 2;
    for (int C = First; C < FModel->columnCount(); ++C) {
        const THeadInfo& Info = FModel->HeaderList()[size_t(C)].Info;
        if (Info.IsInternalGen) continue;
        const int Tag = FModel->ColumnTag(C);
        if (ViewMode == vmSideBySide) {
            if (Info.TgtCol) continue; // the target twin keeps its state
            FGrid->setColumnHidden(C, Down && Tag != 1 && !Info.IsIndex);
        } else {
            FGrid->setColumnHidden(C, Down && Tag == 0 && !Info.IsIndex);
        }
    }
}

// The timer is stopped and started anew, so the remaining time of an earlier highlight cannot cut
// this one short.
void TfDataCmp::Highlight(int Row, const QColor& Colour, int Ms) {
    FHighlightTimer.stop();
    FHighlightRow = Row;
    FHighlightColour = Colour;
    FGrid->viewport()->update();
    FHighlightTimer.start(Ms);
}

bool TfDataCmp::GoNextDiff(bool Forward) {
    const int Rows = FModel->rowCount();
    if (Rows == 0) return false;
    // With no current row the start lies just outside the grid: -1 makes the first step land on
    // row 0, Rows makes it land on the last row. The walk does not wrap around.
    const int Current = FGrid->currentIndex().isValid() ? FGrid->currentIndex().row() : (Forward ? -1 : Rows);
    for (int R = Current + (Forward ? 1 : -1); R >= 0 && R < Rows; R += Forward ? 1 : -1) {
        if (FModel->data(FModel->index(R, 0), TDCRowModel::StatusRole).toInt() == 0) continue;
        const QModelIndex At = FModel->index(R, 0);
        FGrid->selectionModel()->setCurrentIndex(At, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        FGrid->scrollTo(At);
        Highlight(R, DiffColour, 3000);
        return true;
    }
    return false;
}

bool TfDataCmp::RunSearch(const QString& Text, bool CaseSensitive, bool Backwards) {
    // The event processing in the loop below can deliver another search request while this one
    // still runs; it is refused here.
    if (FSearching) return false;
    if (Text.isEmpty()) {
        QApplication::beep();
        return false;
    }
    const QRegularExpression Re(Text, CaseSensitive ? QRegularExpression::NoPatternOption
                                                    : QRegularExpression::CaseInsensitiveOption);
    // The visible clear button also serves as the running flag of the search: hiding it is the
    // request to stop, which the loop polls.
    FFind->RightButton()->setVisible(true);
    FSearching = true;
    bool Found = false;
    if (Re.isValid()) {
        const int Step = Backwards ? -1 : 1;
        const int Rows = FModel->rowCount();
        // Starting one step beyond the current row lets a repeated search move on instead of
        // finding the same row again.
        const int First = FGrid->currentIndex().isValid() ? FGrid->currentIndex().row() + Step
                          : Backwards                     ? Rows - 1
                                                          : 0;
        const int DataFrom = ViewMode == vmSideBySide ? 2 : 3;
        for (int R = First; R >= 0 && R < Rows && !Found; R += Step) {
            // The clear button and F3 stop a long search; the grid may close meanwhile.
            if (R % 50 == 0) {
                QApplication::processEvents();
                // Looked at on rows whose number divides by 50, so a search from row 0 through 120
                // rows checks at 0, 50 and 100. A stopped search counts as not found.
                if (!FFind->RightButton()->isVisible() || ThreadClosing()) break;
            }
            for (int C = DataFrom; C < FModel->columnCount(); ++C) {
                const QString Cell = FModel->CellText(R, C);
                // Empty cells are passed over, because a pattern such as "x*" matches empty text
                // and would stop on them.
                if (Cell.isEmpty() || !Re.match(Cell).hasMatch()) continue;
                const QModelIndex At = FModel->index(R, C);
                FGrid->selectionModel()->setCurrentIndex(At, QItemSelectionModel::ClearAndSelect |
                                                                 QItemSelectionModel::Rows);
                FGrid->scrollTo(At);
                Highlight(R, FindColour, 3000);
                Found = true;
                break;
            }
        }
    }
    FSearching = false;
    if (!Found) {
        FFind->SetNormalColor(QColor(0xFFD7D7));
        FFind->SetBorderColor(Qt::red);
        SearchTimer.start();
    }
    FGrid->setFocus();
    return Found;
}

// An empty Text lifts the filter, which is how ClearFilter uses it.
void TfDataCmp::RunFilter(const QString& Text) {
    if (!Text.isEmpty()) FFind->RightButton()->setVisible(true);
    FGrid->Clearing = true;
    FModel->SetFilter(Text, CaseSensitive);
    // Chosen after SetFilter, since FilterActive must already describe the new filter.
    FGrid->EmptyText = FModel->FilterActive() ? QStringLiteral("Your filter criteria has hidden all objects.")
                                              : QStringLiteral("No data found");
    ApplyColumns();
    FGrid->Clearing = false;
    FGrid->viewport()->update();
}

void TfDataCmp::ClearFilter() {
    FFind->RightButton()->setVisible(false);
    RunFilter(QString());
}

// Backwards has no meaning in filter mode and is ignored there. Exceptions from either path go to
// ReportError through Guard.
void TfDataCmp::FindDownClick(bool Backwards) {
    Guard(QStringLiteral("Search Click"), [this, Backwards] {
        if (FilterMode)
            RunFilter(FFind->text());
        else
            RunSearch(FFind->text(), CaseSensitive, Backwards);
    });
}

void TfDataCmp::FindRightButtonClick() {
    Guard(QStringLiteral("Find RBtn"), [this] {
        // In search mode this alone ends a running search, because RunSearch watches the button's
        // visibility.
        FFind->RightButton()->setVisible(false);
        if (FilterMode) ClearFilter();
    });
}

void TfDataCmp::SetSearchMode(bool ByUser) {
    Guard(QStringLiteral("Search Click"), [&] {
        FilterMode = false;
        mSearch->setChecked(true);
        mFilter->setChecked(false);
        bFindDown->show();
        bPrev->show();
        FFind->setPlaceholderText(QStringLiteral("Search"));
        // A call that only restores the stored mode ends here, so it leaves the filter, the focus
        // and the layout untouched.
        if (!ByUser) return;
        // Leaving the filter shows every row again.
        if (FModel->FilterActive()) ClearFilter();
        FFind->setPlaceholderText(QStringLiteral("Search text"));
        FFind->setFocus();
        StoreLayoutOptions();
    });
}

void TfDataCmp::SetFilterMode(bool ByUser) {
    Guard(QStringLiteral("mFilterClick"), [&] {
        FilterMode = true;
        mFilter->setChecked(true);
        mSearch->setChecked(false);
        bFindDown->hide();
        bPrev->hide();
        FFind->setPlaceholderText(QStringLiteral("Filter"));
        // Choosing the mode filters nothing yet; the rows change when FindDownClick runs the
        // filter with the box's text.
        if (!ByUser) return;
        StoreLayoutOptions();
        FFind->setFocus();
    });
}

void TfDataCmp::ToggleCaseSensitive() {
    Guard(QStringLiteral("Case"), [this] {
        CaseSensitive = !CaseSensitive;
        mCase->setChecked(CaseSensitive);
        StoreLayoutOptions();
        FFind->setFocus();
    });
}

void TfDataCmp::ToggleAutoFit() {
    AutoFit = !AutoFit;
    mAutoFit->setChecked(AutoFit);
    // Switching auto fit off leaves the widths as they are until SetColW runs again.
    if (AutoFit) SetColW();
    StoreLayoutOptions();
}

void TfDataCmp::ChangeSelection(int AType, bool Selected) {
    Guard(QStringLiteral("Select"), [&] {
        // The host recalculates only if the model reports a change, and it gets false because a
        // whole class may have changed, not one row.
        if (FModel->ChangeSelection(AType, Selected)) RecalcTabs(false);
    });
}

void TfDataCmp::AlertClick() {
    ShowNoteMsg(this,
                QStringLiteral("This project does not save identical records. Edit the project and choose Storage to "
                               "change this option"),
                QPixmap(), 10000, true, nkInfo);
}

void TfDataCmp::RecalcTabs(bool TabsOnly) {
    if (!OnRecalcTabs) return;
    // The callback has no parameter for this, so the flag travels in the member and holds only
    // during the call.
    RefreshTabsOnly = TabsOnly;
    OnRecalcTabs(this, {}, {}, {}, {});
    RefreshTabsOnly = false;
}

bool TfDataCmp::eventFilter(QObject* Watched, QEvent* Event) {
    // F3 alone in the grid with a search text: while a search runs it stops it, as the clear button does;
    // otherwise it searches again from the current row, as the box's hint says.
    if (Watched == FGrid && Event->type() == QEvent::KeyPress) {
        auto* Key = static_cast<QKeyEvent*>(Event);
        if (Key->key() == Qt::Key_F3 && Key->modifiers() == Qt::NoModifier && !FFind->text().isEmpty() && !FilterMode) {
            Guard(QStringLiteral("KeyDown"), [this] {
                // The key can arrive during a search because RunSearch processes events.
                // FindRightButtonClick then hides the button, and the loop stops at its next
                // check.
                if (FSearching)
                    FindRightButtonClick();
                else
                    RunSearch(FFind->text(), CaseSensitive);
            });
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

// Works forwards only and without wrapping. Columns before 3 and columns whose tag is not 1 are
// turned down at once.
bool TfDataCmp::GoNextDiffCol(int Col) {
    if (Col < 3 || FModel->ColumnTag(Col) != 1) return false;
    const int Rows = FModel->rowCount();
    const int Entry = FModel->HeaderList()[size_t(Col)].Info.OriginalPos;
    for (int R = FGrid->currentIndex().isValid() ? FGrid->currentIndex().row() + 1 : 0; R < Rows; ++R) {
        const int Status = FModel->data(FModel->index(R, 0), TDCRowModel::StatusRole).toInt();
        if (Status != 3) continue;
        int Stop = R;
        // Here a changed pair takes two rows, source at R and target below it, so the texts are
        // compared across rows. If rows 4 and 5 differ at Entry, the cell in row 5 is selected.
        // Side by side has both values in one row, where the cell state tells.
        if (ViewMode == vmStandard) {
            TDCTextRow Src, Tgt;
            if (!FModel->LoadRow(R, Src)) continue;
            if (Entry < Src.Count()) {
                if (R + 1 >= Rows || !FModel->LoadRow(R + 1, Tgt) || Entry >= Tgt.Count() ||
                    Src.Texts[Entry] == Tgt.Texts[Entry])
                    continue;
                Stop = R + 1;
            }
        } else if (!TDCRowModel::IsDiffState(FModel->CellState(R, Col))) {
            continue;
        }
        const QModelIndex At = FModel->index(Stop, Col);
        FGrid->selectionModel()->setCurrentIndex(At, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        FGrid->scrollTo(At);
        Highlight(Stop, DiffColour, 3000);
        return true;
    }
    return false;
}
