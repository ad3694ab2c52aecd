// The schema compare tab's filter pass, find box, search, jump to a kind and row selection.

#include "core/model/base_object.h"
#include "core/model/base_table.h"
#include "core/model/schema.h"
#include "core/project/base_project.h"
#include "core/project/closing_flags.h"
#include "core/project/project_list.h"
#include "core/settings/filter_list.h"
#include "ui/compare/compare_item_form.h"
#include "ui/compare/result_delegate.h"
#include "ui/compare/schema_compare_form.h"
#include "widgets/drop_down.h"
#include "widgets/drop_panels_cntr.h"
#include "widgets/grad_button.h"
#include "widgets/grad_panel.h"

#include "ui/compare/result_view.h"
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTimer>
#include <QToolTip>
#include <map>

namespace {

// Divides the fields of a key so that neighbouring names cannot run together: without it "AB" +
// "C" and "A" + "BC" would make the same key.
const QChar KeySeparator(0x1f);

// The row's compare status (the row record keeps it as its status picture).
int StatusOf(const TResult& Row) {
    // A live compare result wins; the picture id is read only for a row that has none.
    return Row.CResult ? int(Row.CResult->Status) : Row.StateImgID;
}

// Equal rows and rows differing only in column order are refused. The filter pass and WantCheckRow
// both ask here, so a bulk selection and a single click follow the same rule.
bool Selectable(const TResult& Row) {
    return StatusOf(Row) != osSame && StatusOf(Row) != osColOrderDiffers;
}

// Writes both copies of the flag. DisplayTotalChecked counts Row.Selected while WantCheckRow
// toggles from the compare result's copy, so setting just one would make the label and the next
// click disagree.
void SetRowSelected(TResult& Row, bool Value) {
    Row.Selected = Value;
    if (Row.CResult) Row.CResult->WriteSelected(Value);
}

// Odd actions select, even ones from 2 deselect, 0 toggles.
bool SelectionOf(int Action, bool Current) {
    // Action 0 is taken out first, as it would otherwise count as even and deselect. Of the codes
    // CheckSelectedRows passes, 3, 5 and 7 give true and 4, 6 and 8 give false.
    if (Action == 0) return !Current;
    return Action % 2 == 1;
}

} // namespace

// ---- free helpers ----

QString UnselectedKey(const TResult& Row) {
    // Both sides' names and owners go into the key, in a fixed order. WantCheckRow stores keys
    // built here and ReinstateUnSelected looks them up again, so a changed order would stop
    // matching keys already held.
    return Row.SourceName + KeySeparator + Row.SourceOwner + KeySeparator + Row.TargetName + KeySeparator +
           Row.TargetOwner;
}

// R is the number of rows, C those that are not equal and S those selected. With R = 10 and C = 4,
// S = 0 gives "None Selected of 4", S = 3 gives "3 Selected of 4" and S = 4 gives "All 4 Selected"
// in grey. C == 0 has to be tested before S == C, or ten equal objects would read "All 0
// Selected". No rows give an empty text.
QString SelectionLabelText(int R, int C, int S, bool* Grey) {
    bool G = false;
    QString Text;
    if (R == 0) {
    } else if (C == 0) {
        Text = QStringLiteral("%1 Objects are Equal").arg(R);
        G = true;
    } else if (S == C) {
        Text = QStringLiteral("All %1 Selected").arg(C);
        G = true;
    } else if (S == 0) {
        Text = QStringLiteral("None Selected of %1").arg(C);
    } else {
        Text = QStringLiteral("%1 Selected of %2").arg(S).arg(C);
    }
    if (Grey) *Grey = G;
    return Text;
}

// Finds the find box's own item by its flag, not by position, as the user's other items may stand
// before it. Returns -1 when there is none.
int RemoteFilterIndex(const TFilterList& List) {
    for (int I = 0; I < List.Count(); ++I)
        if (List.GetItem(I)->RemoteFilter) return I;
    return -1;
}

QString RemoteFilterText(const TFilterList& List) {
    const int I = RemoteFilterIndex(List);
    return I < 0 ? QString() : List.GetItem(I)->Value;
}

void SetRemoteTextFilter(TFilterList& List, const QString& Value, TFilterObject Object, bool CaseSensitive) {
    // An empty list may still carry another action from earlier use; include makes the new text
    // show its matches instead of hiding them.
    if (List.Count() == 0) List.FilterAction = faInclude;
    List.GlobalCaseSensitive = CaseSensitive;
    int I = RemoteFilterIndex(List);
    TFilterItem* F = I < 0 ? List.Add() : List.GetItem(I);
    // Count is read after Add, so 1 means the new item is alone and has nothing to join; with two
    // or more it is joined by "and". An item that is reused keeps the row action it had.
    if (I < 0) F->RowAction = List.Count() == 1 ? fraNone : fraAnd;
    F->FilterObject = Object;
    F->FilterOperator = List.ForceRegEx ? foRegEx : foContains;
    F->Value = Value;
    F->IgnoreCase = !CaseSensitive;
    F->IgnoreSpaces = false;
    F->SystemFilter = false;
    F->ApplyTo.clear();
    // The mark RemoteFilterIndex looks for. It makes the next call overwrite this item instead of
    // adding a second one.
    F->RemoteFilter = true;
}

void ClearRemoteFilter(TFilterList& List) {
    const int I = RemoteFilterIndex(List);
    if (I < 0) return;
    List.Delete(I);
    // Deleting the first item moves the next one to the front, where its "and" would have no item
    // before it to join.
    if (List.Count() > 0) List.GetItem(0)->RowAction = fraNone;
}

// ---- the tab ----

void TfSchemaCompare::ConnectFilterControls() {
    eFind->setClearButtonEnabled(false);
    eFind->installEventFilter(this);
    vtResults->installEventFilter(this);
    // The header is a scroll area, so its mouse events arrive at its viewport and not at the
    // header itself.
    vtResults->header()->viewport()->installEventFilter(this);
    connect(bAddFilter, &QAbstractButton::clicked, this,
            [this] { bAddFilterClick(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier); });
    const auto Search = [this](bool Backwards) {
        FActiveSearch = true;
        // Shift is read at the moment of the click and turns the deep search off for that one
        // step, leaving the menu option as it is.
        const bool Shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
        FindText(eFind->text(), Backwards, mDeepSearch->isChecked() && !Shift, mCaseSensitive->isChecked(),
                 mIgnoreSchemaName->isChecked());
    };
    connect(bNext, &QAbstractButton::clicked, this, [Search] { Search(false); });
    connect(bPrev, &QAbstractButton::clicked, this, [Search] { Search(true); });
    connect(bRegEx, &QAbstractButton::clicked, this, [this] {
        bRegEx->SetDown(!bRegEx->Down());
        if (CompareFilter) CompareFilter->ForceRegEx = bRegEx->Down();
        if (CompareItem) CompareItem->SetRegExState(bRegEx->Down());
    });
    for (TGradButton* B : {iSum, iAdded, iDiff, iDelete})
        connect(B, &QAbstractButton::clicked, this, [this, B] { iAddedClick(B); });
    // Only raises the flag. ApplyFilter tests it on each row, and the click gets through because
    // the pass lets events run from time to time.
    connect(bApplyFilter, &QAbstractButton::clicked, this, [this] { CancelFilter = true; });
    connect(bCheck, &QAbstractButton::clicked, this,
            [this] { bCheckClick(QGuiApplication::keyboardModifiers() & Qt::ControlModifier); });
    connect(bUnCheck, &QAbstractButton::clicked, this,
            [this] { bUnCheckClick(QGuiApplication::keyboardModifiers() & Qt::ControlModifier); });
    bCheck->setToolTip(QStringLiteral("Select the visible objects that can be selected\r\n"
                                      "Ctrl+Click includes the objects that are not visible"));
    bUnCheck->setToolTip(QStringLiteral("Deselect the visible objects that can be selected\r\n"
                                        "Ctrl+Click includes the objects that are not visible"));
    iSum->setToolTip(QStringLiteral("Number of objects that are equal\r\nClick to filter and hide this difference "
                                    "type.\r\nThese objects do not change."));
    iDiff->setToolTip(QStringLiteral("Number of different objects\r\nClick to filter and hide this difference type.\r\n"
                                     "Different objects will be altered or drop and created\r\nin the target when "
                                     "scripting source to target."));
    bRegEx->setToolTip(QStringLiteral("Force RegEx for all filters and searches"));
    // A click toggles by way of action 0. WantCheckRow decides by column, so a click outside the
    // status and select columns changes no row.
    connect(vtResults, &QAbstractItemView::clicked, this, [this](const QModelIndex& At) {
        if (!At.isValid() || IsOnCompletion) return;
        if (TResult* Row = Model->RecordAt(At)) {
            WantCheckRow(Row, At.column(), 0);
            DisplayTotalChecked();
            vtResults->viewport()->update();
        }
    });
}

// Asked on entry and again after the pass has let events run, since the tab or the program can
// begin to close in that time.
bool TfSchemaCompare::FilterBlocked() const {
    return FClosed || Destroying() || FPending || ProgramClosing();
}

// Spans are set by row number, so they have to be set again once the model's rows are rebuilt. For
// an ungrouped model the loop ends at its first test.
void TfSchemaCompare::SpanGroupRows() {
    for (int R = 0; Model->Grouped() && R < Model->rowCount(); ++R)
        vtResults->setFirstColumnSpanned(R, QModelIndex(), true);
}

void TfSchemaCompare::bFilterClosed() {
    // Only a changed filter runs a pass.
    if (!CompareItem || CompareItem->FilterChanged()) {
        // Cleared before the pass is queued, so closing the panel again without a new edit queues
        // no second pass.
        if (CompareItem) CompareItem->ClearFilterChanged();
        // Queued, so the pass starts from the event loop after the calling handler has returned
        // and the panel below has closed.
        QMetaObject::invokeMethod(this, &TfSchemaCompare::FilterPass, Qt::QueuedConnection);
    }
    if (CompareItem) CompareItem->pSettingsClose();
    if (bFilter->IsPanelVisible()) bFilter->HidePanel();
}

// Turns a click on a counter into a press of the matching result button in the filter editor, then
// takes the same route as closing the panel. A button other than the first three falls through to
// bNotInSource, which serves iDelete.
void TfSchemaCompare::iAddedClick(TGradButton* CountButton) {
    if (!CompareItem || FilterBlocked()) return;
    TGradButton* B = CountButton == iSum     ? CompareItem->bSame
                     : CountButton == iAdded ? CompareItem->bNotInTarget
                     : CountButton == iDiff  ? CompareItem->bDifferent
                                             : CompareItem->bNotInSource;
    CompareItem->SetResultFilter(B);
    bFilterClosed();
}

void TfSchemaCompare::FilterPass() {
    // ApplyFilter runs the event loop, which can deliver another queued FilterPass in the middle
    // of this one; Filtering turns that nested call away.
    if (FilterBlocked() || Filtering) return;
    const QPointer<TfSchemaCompare> Self(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CancelFilter = false;
    bFilter->hide();
    bApplyFilter->show();
    pbFilter->show();
    Filtering = true;
    try {
        ApplyFilter();
    } catch (const std::exception&) {
        PostSilentError(QStringLiteral("Apply Filter"), std::current_exception());
    }
    // The override cursor belongs to the application, not to the tab, so it is restored before the
    // test for a closed tab; returning first would leave the wait cursor on.
    QApplication::restoreOverrideCursor();
    // The tab may have closed while the pass let messages run.
    if (!Alive(Self)) return;
    Filtering = false;
    bFilter->show();
    bApplyFilter->hide();
    pbFilter->hide();
    // Holding Ctrl as the pass ends leaves the focus where it is.
    if (!(QGuiApplication::keyboardModifiers() & Qt::ControlModifier)) MakeFirstFocusNode(true);
}

void TfSchemaCompare::ApplyFilter() {
    const QPointer<TfSchemaCompare> Self(this);
    // Lets the cancel button and the progress bar, shown just before by FilterPass, appear before
    // the long loop. The tab may close during this call, hence the tests that follow.
    QCoreApplication::processEvents();
    if (!Alive(Self) || FilterBlocked() || !CompareFilter || !Project) return;
    FTotalFiltered = FTotalAfterFilter = 0;
    TSchema* Src = Project->SourceSchema();
    TSchema* Tgt = Project->TargetSchema();
    TFilterList* List = CompareFilter;
    const bool HasItems = List->HasFilters();
    const bool WantData = List->HasDataFilter();
    const TSelectAction Pre = List->PreSelectAction, Post = List->PostSelectAction;
    // Only the texts some item reads: a display name is built per object, and a pass makes 200,000 of them.
    bool WantName = false, WantObjectName = false, WantOwner = false;
    for (int I = 0; I < List->Count(); ++I) {
        const TFilterObject Look = List->GetItem(I)->FilterObject;
        WantName = WantName || Look == fioObject;
        // A data row that does not test "contains" or a pattern looks at the name and the owner.
        WantObjectName = WantObjectName || Look == fioObjectName || Look == fioData;
        WantOwner = WantOwner || Look == fioSchemaName || Look == fioData;
    }
    // Kind names once per kind and side, not once per row.
    std::map<std::pair<const TSchema*, int>, QString> KindNames;
    // Fills V from one side of a row. On false, for a missing schema or an object that is not a
    // TBaseObject, V is left untouched, and the caller fills it from the other side.
    const auto Values = [&](TSchema* Schema, TBasicObject* Object, TFilterCompareValues& V) {
        auto* O = dynamic_cast<TBaseObject*>(Object);
        if (!Schema || !O) return false;
        auto [It, New] = KindNames.try_emplace({Schema, int(O->ObjectType)});
        if (New) It->second = Schema->CvtObjectType(O->ObjectType, true, true);
        V.ObjectType = It->second;
        if (WantName) V.Name = O->DisplayName();
        // A schema's own name stands in for its owner, so a filter on the schema name finds the
        // schema object along with the objects in it.
        if (WantOwner) V.SchemaName = O->ObjectType == otSchema ? O->ReadName() : O->ReadOwner();
        if (WantObjectName) V.ObjectName = O->ReadName();
        V.Active = true;
        return true;
    };
    QElapsedTimer Yield;
    Yield.start();
    // Shared by all rows to save building them anew, so both must be emptied at the top of each
    // turn or a row would be tested with leftovers of the one before.
    TFilterCompareValues S, T;
    for (const auto& Owned : Records.ResultList) {
        TResult& Row = *Owned;
        // Cancel answers while the pass runs.
        if (Yield.elapsed() >= FilterYieldMs) {
            QCoreApplication::processEvents();
            if (!Alive(Self) || FilterBlocked()) return;
            Yield.restart();
        }
        // Leaves the loop but not the method: rows already tested keep their new state, later ones
        // keep the visibility they had, and the model and labels are still refreshed below.
        if (CancelFilter) break;
        TFilterList::EmptySearchValues(S);
        TFilterList::EmptySearchValues(T);
        // Rows that differ only in column order never take part in a script: no pre-selection selects them.
        if (Pre != saNone && Selectable(Row)) SetRowSelected(Row, Pre == saDoCheck);
        // With no items each row is shown and no post-selection is made; the pre-selection above
        // has already been applied.
        if (!HasItems) {
            Row.Visible = true;
            continue;
        }
        TCompareResult* CR = Row.CResult;
        // Definitions are written only for a list that tests them.
        const bool HasSrc = CR && Values(Src, CR->Source, S);
        const bool HasTgt = CR && Values(Tgt, CR->Target, T);
        if (WantData && CR) {
            if (HasSrc) S.Data = GetDefinitionText(CR, true);
            if (HasTgt) T.Data = GetDefinitionText(CR, false);
        }
        // A side without an object takes the other side's values. For a row found only in the
        // source both evaluations then see the source object, so SM and TM agree and the include
        // and exclude rules below need no special case.
        if (!HasTgt) AssignFilterCompareValues(S, T);
        if (!HasSrc) AssignFilterCompareValues(T, S);
        // Set after the copying, because the status belongs to the whole row and both sides must
        // carry it.
        S.Result = T.Result = StatusOf(Row) + 1;
        S.Active = T.Active = true;
        const bool SM = List->Eval(S);
        const bool TM = List->Eval(T);
        const bool PostApplies = Post != saNone && Selectable(Row);
        // In this mode the list picks rows to select and hides none. Both sides have to match, and
        // a row that fails keeps the selection it had.
        if (List->FilterAction == faSelection) {
            if (PostApplies && SM && TM) SetRowSelected(Row, Post == saDoCheck);
            Row.Visible = true;
            continue;
        }
        // Include needs one matching side, exclude hides a row only when both match. If the source
        // name matches and the target name does not, SM is true and TM false, and the row is shown
        // under either action.
        Row.Visible = List->FilterAction == faInclude ? (SM || TM) : !(SM && TM);
        if (Row.Visible) {
            ++FTotalAfterFilter;
            if (PostApplies) SetRowSelected(Row, Post == saDoCheck);
        } else {
            ++FTotalFiltered;
        }
    }
    // Visible is final for this pass only here, so the model is rebuilt now. Spans and expansion
    // work on its new rows and have to come after it.
    Model->Reset();
    SpanGroupRows();
    if (CompareLayout && CompareLayout->ExpandAll) ExpandContract(0);
    SetInfoLayout();
    DisplayTotalChecked();
    bFilter->setProperty("ActiveFilters", HasItems || Pre != saNone || Post != saNone);
}

// ---- the find box ----

void TfSchemaCompare::bAddFilterClick(bool ObjectNamesOnly) {
    if (!CompareFilter) return;
    const QString Text = eFind->text();
    // Looks into definitions only when deep search is on and Shift was not held; otherwise the
    // object name is tested.
    const TFilterObject LookIn = ObjectNamesOnly || !mDeepSearch->isChecked() ? fioObject : fioData;
    // The editor writes the row, so its panel shows it; before the first load the list is written directly.
    if (!Text.isEmpty() && CompareItem)
        CompareItem->SetRemoteTextFilter(Text, LookIn, mCaseSensitive->isChecked(), foContains);
    else if (!Text.isEmpty())
        SetRemoteTextFilter(*CompareFilter, Text, LookIn, mCaseSensitive->isChecked());
    else if (CompareItem)
        CompareItem->RemoteClearAll();
    else
        ClearRemoteFilter(*CompareFilter);
    // The find box is not an edit in the filter tree, so the change is flagged by hand; without it
    // bFilterClosed could see nothing new and skip the pass.
    if (CompareItem) CompareItem->fFilterTree->FilterChanged = true;
    bFilterClosed();
}

void TfSchemaCompare::eFindRightButtonClick() {
    if (!CompareFilter) return;
    const QString Current = RemoteFilterText(*CompareFilter);
    // Works in two steps. With a filter on "ord" and "cust" typed in the box, the first click puts
    // "ord" back and changes no filter; the second finds box and filter equal and clears both.
    // With no filter set, the first click already clears the box.
    if (!Current.isEmpty() && Current != eFind->text()) {
        eFind->setText(Current);
        return;
    }
    eFind->clear();
    if (CompareItem)
        CompareItem->RemoteClearAll();
    else
        ClearRemoteFilter(*CompareFilter);
    if (CompareItem) CompareItem->fFilterTree->FilterChanged = true;
    bFilterClosed();
}

// For a test without case the caller must pass Text in lower case, as only Value is lowered here.
// A valid pattern ignores CaseSensitive, since its own options already hold that choice.
bool TfSchemaCompare::TextMatches(const QString& Value, const QString& Text, bool CaseSensitive,
                                  const QRegularExpression* Pattern) const {
    if (Pattern && Pattern->isValid()) return Pattern->match(Value).hasMatch();
    // A pattern that does not compile falls back to the plain test.
    return (CaseSensitive ? Value : Value.toLower()).contains(Text);
}

void TfSchemaCompare::FindText(const QString& AText, bool Backwards, bool Deep, bool CaseSensitive, bool SkipOwners) {
    if (FilterBlocked() || AText.trimmed().isEmpty()) return;
    eFind->show();
    bAddFilter->show();
    bNext->show();
    bPrev->show();
    // Lowered once here for the plain test. The pattern below is built from AText instead, because
    // lowering would change its meaning: \S would turn into \s.
    const QString Text = CaseSensitive ? AText : AText.toLower();
    std::unique_ptr<QRegularExpression> Pattern;
    if (bRegEx->Down())
        Pattern = std::make_unique<QRegularExpression>(
            AText, CaseSensitive ? QRegularExpression::NoPatternOption : QRegularExpression::CaseInsensitiveOption);
    // The shown result rows in tree order.
    std::vector<QModelIndex> Rows;
    if (Model->Grouped()) {
        for (int G = 0; G < Model->rowCount(); ++G) {
            const QModelIndex GI = Model->index(G, 0);
            for (int R = 0; R < Model->rowCount(GI); ++R)
                Rows.push_back(Model->index(R, 0, GI));
        }
    } else {
        for (int R = 0; R < Model->rowCount(); ++R)
            Rows.push_back(Model->index(R, 0));
    }
    if (Rows.empty()) return;
    const int N = int(Rows.size());
    // Rows holds first-column indexes and an index compares by column too, so a current cell in
    // another column would never be found.
    const QModelIndex Current = vtResults->currentIndex().siblingAtColumn(0);
    int At = -1;
    for (int I = 0; I < N && Current.isValid(); ++I)
        if (Rows[size_t(I)] == Current) At = I;
    // One step from the focused row; off the end, start again at the far end.
    int I;
    // At is -1 when nothing is current or a group row is, and the search then begins at the first
    // or last row. With five rows, a step forward from 4 gives 5 and goes to 0, and a step back
    // from 0 gives -1 and goes to 4.
    if (At < 0)
        I = Backwards ? N - 1 : 0;
    else
        I = Backwards ? At - 1 : At + 1;
    if (I < 0 || I >= N) I = Backwards ? N - 1 : 0;
    const auto Matches = [&](const QString& V) {
        // An empty value is never a hit: a pattern such as .* matches empty text and would stop at
        // a row for a name it does not have.
        return !V.isEmpty() && TextMatches(V, Text, CaseSensitive, Pattern.get());
    };
    for (; I >= 0 && I < N; I += Backwards ? -1 : 1) {
        TResult* R = Model->RecordAt(Rows[size_t(I)]);
        if (!R) continue;
        bool Hit = Matches(R->SourceName) || Matches(R->TargetName) ||
                   (!SkipOwners && (Matches(R->SourceOwner) || Matches(R->TargetOwner)));
        // Definition texts are fetched last, and only when names and owners have missed, because
        // that costs far more than comparing names.
        if (!Hit && Deep && R->CResult)
            Hit = Matches(GetDefinitionText(R->CResult, true)) || Matches(GetDefinitionText(R->CResult, false));
        if (!Hit) continue;
        const QModelIndex Found = Rows[size_t(I)];
        // The group is opened first so that the found row is shown when the view scrolls to it.
        if (Found.parent().isValid()) vtResults->expand(Found.parent());
        vtResults->selectionModel()->setCurrentIndex(Found,
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        vtResults->scrollTo(Found);
        vtResults->viewport()->update();
        return;
    }
}

void TfSchemaCompare::JumpToObjectType(const QString& Kind) {
    if (FilterBlocked() || !Project || Kind.isEmpty()) return;
    TSchema* Src = Project->SourceSchema();
    if (!Src) return;
    const QPointer<TfSchemaCompare> Self(this);
    std::vector<QModelIndex> Rows;
    for (int G = 0; G < Model->rowCount(); ++G) {
        const QModelIndex GI = Model->index(G, 0);
        // A top-level row with a record is a result row itself, otherwise it is a group whose
        // children are collected. One loop thus serves grouped and ungrouped models.
        if (Model->RecordAt(GI)) {
            Rows.push_back(GI);
            continue;
        }
        for (int R = 0; R < Model->rowCount(GI); ++R)
            Rows.push_back(Model->index(R, 0, GI));
    }
    const QModelIndex Current = vtResults->currentIndex().siblingAtColumn(0);
    size_t Start = 0;
    // The walk begins on the current row itself, unlike FindText, which begins one past it. With
    // no match here Start stays 0.
    for (size_t I = 0; I < Rows.size() && Current.isValid(); ++I)
        if (Rows[I] == Current) Start = I;
    for (size_t I = Start, Walked = 0; I < Rows.size(); ++I, ++Walked) {
        // Events run after each 50 rows walked. The tab may be gone afterwards, so the local Self
        // is tested before a member is read.
        if (Walked > 0 && Walked % 50 == 0) {
            QCoreApplication::processEvents();
            if (!Alive(Self) || FilterBlocked()) return;
        }
        const TResult* R = Model->RecordAt(Rows[I]);
        // An object that exists only in the target has no source side, so its kind is taken from
        // the target.
        const TBasicObject* O =
            R && R->CResult ? (R->CResult->Source ? R->CResult->Source : R->CResult->Target) : nullptr;
        const auto* B = dynamic_cast<const TBaseObject*>(O);
        if (!B || Src->CvtObjectType(B->ObjectType, false, true) != Kind) continue;
        if (Rows[I].parent().isValid()) vtResults->expand(Rows[I].parent());
        vtResults->selectionModel()->setCurrentIndex(Rows[I],
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        vtResults->scrollTo(Rows[I]);
        vtResults->viewport()->update();
        return;
    }
}

// ---- selection ----

void TfSchemaCompare::WantCheckRow(TResult* Row, int Column, int Action) {
    // Changes one row and neither repaints nor recounts; the callers do that once after their last
    // row.
    if (FilterBlocked() || !Row || Column < 0) return;
    TCompareResult* CR = Row->CResult;
    if (!CR) return;
    if (Column == rcStatus) {
        // The cast gives null for a missing source as well as for an object that is not a table,
        // so only a schema-mapped source table flips its automatic mapping.
        const auto* Table = dynamic_cast<const TBaseTable*>(CR->Source);
        if (Table && Table->IsSchemaMapped()) CR->StopAutoMap = !CR->StopAutoMap;
        return;
    }
    // Rows that cannot be selected are passed over silently, which lets bulk callers hand in
    // whatever rows they have.
    if (Column != rcSelect || !Selectable(*Row) || Row->NotSupported) return;
    SetRowSelected(*Row, SelectionOf(Action, CR->GetSelected()));
    if (!CurPMItem) return;
    // The project item records deselected rows only, so selecting a row means taking its key out
    // of that record.
    if (Row->Selected)
        CurPMItem->RemoveUnselected(UnselectedKey(*Row));
    else
        CurPMItem->AddUnSelected(UnselectedKey(*Row));
}

void TfSchemaCompare::CheckSelectedRows(int Action, const QModelIndex& Group) {
    if (FilterBlocked() || lDoingOC->isVisible()) return;
    // Action 0 toggles the rows highlighted in the view, 3 and 4 set the visible rows, 5 and 6 the
    // children of Group, and 7 and 8 each record, including those the filter hides. Odd codes
    // select and even ones deselect, so a new pair has to keep that parity for SelectionOf.
    switch (Action) {
    case 0: {
        for (const QModelIndex& I : vtResults->selectionModel()->selectedRows())
            if (TResult* R = Model->RecordAt(I)) WantCheckRow(R, rcSelect, 0);
        break;
    }
    case 3:
    case 4:
        for (const auto& R : Records.ResultList)
            if (R->Visible) WantCheckRow(R.get(), rcSelect, Action);
        break;
    case 5:
    case 6: {
        const QModelIndex G = Group.siblingAtColumn(0);
        if (!Model->GroupAt(G)) break;
        for (int I = 0; I < Model->rowCount(G); ++I)
            WantCheckRow(Model->RecordAt(Model->index(I, 0, G)), rcSelect, Action);
        break;
    }
    case 7:
    case 8:
        for (const auto& R : Records.ResultList)
            WantCheckRow(R.get(), rcSelect, Action);
        break;
    default:
        // An unknown action returns before the recount and the repaint, as no row was changed.
        return;
    }
    DisplayTotalChecked();
    vtResults->viewport()->update();
}

void TfSchemaCompare::DisplayTotalChecked() {
    lSelected->hide();
    lSelected->setStyleSheet(QStringLiteral("color: #404040"));
    int R = 0, C = 0, S = 0;
    // Counts over all records, so rows hidden by the filter are part of the totals too.
    for (const auto& Row : Records.ResultList) {
        ++R;
        if (StatusOf(*Row) != osSame) ++C;
        if (Row->Selected) ++S;
    }
    CurrentTotalSelected = S;
    bool Grey = false;
    lSelected->setText(SelectionLabelText(R, C, S, &Grey));
    lSelected->setStyleSheet(Grey ? QStringLiteral("color: grey") : QStringLiteral("color: black"));
    SetInfoLayoutSizes();
}

void TfSchemaCompare::ReinstateUnSelected() {
    if (!CurPMItem) return;
    // Action 4 deselects each row whose key was recorded. Going through WantCheckRow keeps its
    // rules, and refreshing the label and the view is left to the caller.
    for (const auto& R : Records.ResultList)
        if (CurPMItem->IsUnselected(UnselectedKey(*R))) WantCheckRow(R.get(), rcSelect, 4);
}

void TfSchemaCompare::SelectHeaderClick(int X, bool Ctrl) {
    // X is the offset inside the select column: 5 to 16 selects and 21 to 33 deselects, while 17
    // to 20 between them does nothing. Ctrl widens the action from visible rows to all rows.
    if (X >= 5 && X <= 16)
        CheckSelectedRows(Ctrl ? 7 : 3);
    else if (X >= 21 && X <= 33)
        CheckSelectedRows(Ctrl ? 8 : 4);
}

void TfSchemaCompare::bCheckClick(bool Ctrl) {
    // 6 lies inside the selecting band of SelectHeaderClick, as 26 in bUnCheckClick lies in the
    // deselecting one. Both numbers have to follow if the bands move.
    SelectHeaderClick(6, Ctrl);
    vtResults->setFocus();
}

void TfSchemaCompare::bUnCheckClick(bool Ctrl) {
    SelectHeaderClick(26, Ctrl);
    vtResults->setFocus();
}

int TfSchemaCompare::GroupRowClick(const QModelIndex& Group, const QPoint& At, Qt::KeyboardModifiers Modifiers) {
    const QModelIndex G = Group.siblingAtColumn(0);
    const TResultGroup* Rec = Model->GroupAt(G);
    if (!Rec || FilterBlocked() || IsOnCompletion) return gpNone;
    // Uses the same rectangle, group record and font metrics as the tooltip code in FilterEvent,
    // so the part that reacts to a click is the part the hint describes.
    const TGroupPart Part =
        GroupPartAt(GroupPartsOf(vtResults->visualRect(G), *Rec, QFontMetrics(vtResults->font())), At);
    switch (Part) {
    case gpArrow:
        vtResults->setExpanded(G, !vtResults->isExpanded(G));
        break;
    case gpCheck:
        CheckSelectedRows(5, G);
        break;
    case gpUnCheck:
    case gpObject:
        CheckSelectedRows(6, G);
        break;
    case gpName:
        // The title copies the group's rows only with Ctrl.
        if (Modifiers & Qt::ControlModifier) CopyGroupItemsToClip();
        break;
    default:
        break;
    }
    vtResults->viewport()->update();
    return Part;
}

bool TfSchemaCompare::FilterEvent(QObject* Watched, QEvent* Event) {
    if (Watched == vtResults->viewport() && Event->type() == QEvent::MouseButtonRelease) {
        auto* M = static_cast<QMouseEvent*>(Event);
        const QModelIndex At = vtResults->indexAt(M->position().toPoint());
        // GroupAt gives null for a result row, whose clicks are handled by the clicked connection
        // instead.
        if (M->button() == Qt::LeftButton && Model->GroupAt(At.siblingAtColumn(0))) {
            vtResults->setCurrentIndex(At.siblingAtColumn(0));
            GroupRowClick(At, M->position().toPoint(), M->modifiers());
        }
    }
    if (Watched == vtResults->viewport() && Event->type() == QEvent::ToolTip) {
        auto* H = static_cast<QHelpEvent*>(Event);
        const QModelIndex At = vtResults->indexAt(H->pos()).siblingAtColumn(0);
        if (const TResultGroup* G = Model->GroupAt(At)) {
            const QString Hint = GroupPartHint(
                GroupPartAt(GroupPartsOf(vtResults->visualRect(At), *G, QFontMetrics(vtResults->font())), H->pos()));
            // Over a part without a hint, the tip of the part left before is taken down. The event
            // is consumed either way, so the view shows no tooltip of its own on a group row.
            if (Hint.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(H->globalPos(), Hint, vtResults->viewport());
            return true;
        }
    }
    if (Event->type() == QEvent::KeyPress) {
        auto* K = static_cast<QKeyEvent*>(Event);
        if (Watched == eFind && (K->key() == Qt::Key_Return || K->key() == Qt::Key_Enter)) {
            const bool Shift = K->modifiers() & Qt::ShiftModifier;
            const QPointer<TfSchemaCompare> Self(this);
            // Pending events are handled before the filter reads the find box. Shift is read
            // beforehand, and Self tells whether the tab outlived the call.
            QCoreApplication::processEvents();
            if (Alive(Self)) bAddFilterClick(Shift);
            return true;
        }
        // Only a bare Space toggles; the event is consumed so that the view does not act on the
        // key as well.
        if (Watched == vtResults && K->key() == Qt::Key_Space && K->modifiers() == Qt::NoModifier) {
            CheckSelectedRows(0);
            return true;
        }
        if (Watched == vtResults && K->key() == Qt::Key_F && K->modifiers() == Qt::ControlModifier) {
            eFind->setFocus();
            return true;
        }
    }
    if (Watched == vtResults->header()->viewport() && Event->type() == QEvent::MouseButtonRelease) {
        auto* M = static_cast<QMouseEvent*>(Event);
        const QHeaderView* H = vtResults->header();
        const int X = int(M->position().x());
        if (M->button() == Qt::LeftButton && H->logicalIndexAt(X) == rcSelect) {
            // Turns a viewport position into an offset within the column, which stays right when
            // the header is scrolled or the column moved: a column starting at 100 and a release
            // at 108 give 8, in the selecting band.
            SelectHeaderClick(X - H->sectionViewportPosition(rcSelect), M->modifiers() & Qt::ControlModifier);
            // Not consumed, so the header still sees the release and can finish its own handling
            // of the press.
            return false;
        }
    }
    return false;
}
