/*
 * Turns the mouse, tooltip, resize and key events of the project tree, the find box and the
 * history list into actions on projects and groups. eventFilter is the way in: a left button
 * release reaches DoClick through a zero timer, a tooltip request goes to GetHintText, and keys
 * are handled by the widget they were sent to. Clicks and hints share one card widget, so CardAt
 * must fill it for the row under the point before the card is asked what lies there. A resize of
 * the tree's viewport lays out the header above the cards again.
 */
#include "ui/projects/project_manager.h"

#include "core/project/message_ids.h"
#include "ui/projects/project_card.h"
#include "widgets/drop_down.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <QTreeWidget>

// The card list's mouse and keys: where a click or a hint lands, and the events the list takes.

QRect TfProjectManager::CardAt(const QPoint& At, bool Hot) const {
    // The empty rectangle also tells the callers that no card was filled for this point, so they
    // must not ask the card about it.
    const QModelIndex I = vEd->indexAt(At);
    if (!FDelegate->FillCard(*vEd, I, Hot)) return {};
    return vEd->visualRect(I);
}

void TfProjectManager::LayoutHeader() {
    const QRect View = vEd->viewport()->geometry();
    // The viewport's left edge in the header's own coordinates, so that the header follows the
    // tree's frame.
    const int Left = vEd->mapTo(this, View.topLeft()).x() - pHeader->x();
    const TProjItemSizes Z = CalcProjItemSizes(View.width());
    const int H = pHeader->height();
    // Each column starts where the one before it ends. With Left 2, FirstButtons 60, Project 300,
    // Detail 200 and Action 250, DX is 362, AX 562 and BX 812; the three group buttons then touch
    // at 808, 836 and 864, and the sort button spans 744 to 804.
    const int DX = Left + Z.FirstButtons + Z.Project, AX = DX + Z.Detail, BX = AX + Z.Action;
    iAllCheck->setGeometry(Left, 0, 28, H);
    iAllUnCheck->setGeometry(Left + 32, 0, 28, H);
    lProject->setGeometry(Left + Z.FirstButtons, 0, Z.Project, H);
    lDetail->setGeometry(DX, 0, Z.Detail, H);
    // Over the card's run, edit and delete buttons, the sort button left of them.
    iGroupRun->setGeometry(BX - 4, 0, 28, H);
    bEditAll->setGeometry(BX + 24, 0, 28, H);
    iDeleteGroup->setGeometry(BX + 52, 0, 28, H);
    bSort->setGeometry(BX - 4 - 64, 2, 60, H - 4);
    // Placed after bSort because it reads that button's new position. An action column narrower
    // than 68 pixels would give a negative width, hence the floor of 0.
    lAction->setGeometry(AX, 0, qMax(0, bSort->x() - AX), H);
}

void TfProjectManager::DoClick(const QPoint& At) {
    const QModelIndex I = vEd->indexAt(At);
    // Only the focused row's controls take clicks.
    if (!I.isValid() || I != vEd->currentIndex()) return;
    // The hit test works in the card's coordinates: a click at (150, 95) on a row that starts at
    // (0, 80) asks for the control at (150, 15).
    const QRect R = CardAt(At, true);
    QWidget* Control = R.isValid() ? fProjectItem->ControlAt(At - R.topLeft()) : nullptr;
    if (!Control) return;
    const QString Name = Control->objectName();
    if (TProjectListItem* Item = ItemAt(I)) {
        if (Name == QLatin1String("iRun")) {
            FRuns->RunProject(Item, false, true);
        } else if (Name == QLatin1String("iEdit")) {
            EditProject(Item);
            return;
        } else if (Name == QLatin1String("iDelete")) {
            DeleteProject(Item, true);
            return;
        } else if (Name == QLatin1String("iChecked") || Name == QLatin1String("iUnchecked")) {
            // The box shows the state before the click, so a click on iUnchecked checks the
            // project and one on iChecked clears it.
            Item->Selected = Name == QLatin1String("iUnchecked");
            ApplyFilters();
        } else if (Name == QLatin1String("iFavourite") || Name == QLatin1String("iOnComp")) {
            ToggleProjectFavourite(Item);
        } else if (Name == QLatin1String("iSrcLock") || Name == QLatin1String("iTgtLock")) {
            // The password editor opens without a run asked for.
            Item->ItemStatus = psNeedPass;
            OpenPasswordEditor(Item);
            return;
        } else if (Name == QLatin1String("iAlertClose")) {
            // With both statuses already clear there is nothing to dismiss, and no message goes
            // out to the forms.
            if (Item->ItemStatus == psNone && Item->DataItemStatus == psNone) return;
            Item->ItemStatus = Item->DataItemStatus = psNone;
            Item->AlertMsg.clear();
            Item->AlertMsgTarget.clear();
            PostToAllForms(MakeMessageRec(ZM_RunState, 0, Item->ID));
            vEd->doItemsLayout();
        } else if (Name == QLatin1String("lPause")) {
            // The running data compare pauses at its next report and offers its tables.
            if (!Item->DataRunning) return;
            Item->SkipRequested = true;
        }
        vEd->viewport()->update();
        return;
    }
    const int GroupID = I.data(RoleGroupID).toInt();
    // Some group actions take the ID and the favourite one takes the place in the list, so both
    // are kept; an ID that the groups do not hold ends the click here.
    const int Pos = FGroups.IDPosInList(GroupID);
    if (Pos < 0) return;
    if (Name == QLatin1String("iGroupDown") || Name == QLatin1String("iGroupUp")) {
        ToggleGroupExpanded(GroupID);
    } else if (Name == QLatin1String("lGroupName")) {
        RenameGroup(GroupID);
    } else if (Name == QLatin1String("iGroupCheck") || Name == QLatin1String("iGroupUnCheck")) {
        // Unlike a project's box, the name here is the action: iGroupCheck checks the whole group,
        // iGroupUnCheck clears it.
        FList.SetSelect(GroupID, Name == QLatin1String("iGroupCheck"));
        ApplyFilters();
    } else if (Name == QLatin1String("iGroupRun")) {
        GroupAction(atRun, GroupID);
    } else if (Name == QLatin1String("iDeleteGroup")) {
        GroupAction(atDelete, GroupID);
        return;
    } else if (Name == QLatin1String("iGroupFavourite")) {
        ToggleGroupFavourite(Pos);
    }
    vEd->viewport()->update();
}

QString TfProjectManager::GetHintText(const QPoint& At) const {
    const QRect R = CardAt(At, true);
    return R.isValid() ? fProjectItem->HintAt(At - R.topLeft()) : QString();
}

bool TfProjectManager::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == vEd->viewport() && Event->type() == QEvent::Resize) LayoutHeader();
    if (Watched == vEd->viewport() && Event->type() == QEvent::ToolTip) {
        auto* Help = static_cast<QHelpEvent*>(Event);
        // The event is taken even without a hint, which keeps the view's own tooltip handling out.
        const QString Hint = GetHintText(Help->pos());
        if (Hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(Help->globalPos(), Hint, vEd->viewport());
        return true;
    }
    if (Watched == vEd->viewport() && Event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
        // Only the point is captured, since the event no longer exists when the timer fires.
        const QPoint At = static_cast<QMouseEvent*>(Event)->position().toPoint();
        // After the view has moved the focus to the row.
        QTimer::singleShot(0, this, [this, At] { DoClick(At); });
        return false;
    }
    if (Event->type() != QEvent::KeyPress) return TProjectManagerForm::eventFilter(Watched, Event);
    auto* Key = static_cast<QKeyEvent*>(Event);
    const bool Ctrl = Key->modifiers() & Qt::ControlModifier;
    if (Watched == bFind) {
        if (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) {
            ApplyFindText(bFind->text());
            vEd->setFocus();
            return true;
        }
        // The first Escape empties the box; a second one, with nothing left to clear, goes back to
        // the list.
        if (Key->key() == Qt::Key_Escape) {
            if (bFind->text().isEmpty())
                vEd->setFocus();
            else
                bFind->clear();
            return true;
        }
        return false;
    }
    if (Watched == vHistory) {
        const int K = Key->key();
        if (K == Qt::Key_Return || K == Qt::Key_Enter) {
            RunSelectedHistory();
            return true;
        }
        if (K == Qt::Key_Delete && vHistory->currentItem()) {
            QTreeWidgetItem* Row = vHistory->currentItem();
            // Walks backwards because a deletion moves the later entries down. The row is deleted
            // only after the loop, which still reads the project ID from it.
            for (int I = FHistory.Count() - 1; I >= 0; --I)
                if (FHistory.GetItem(I)->PID == Row->data(0, Qt::UserRole).toInt()) FHistory.Delete(I);
            delete Row;
            return true;
        }
        return false;
    }
    // While the password editor is open, keys such as Enter and Delete must not run or delete a
    // project in the list behind it.
    if (Watched != vEd || FPanel) return false;
    switch (Key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (Ctrl)
            EditProject(FocusedItem());
        else
            RunFocused();
        return true;
    case Qt::Key_R:
        if (!Ctrl) return false;
        RunFocused();
        return true;
    case Qt::Key_F:
        if (!Ctrl) return false;
        bFind->setFocus();
        return true;
    case Qt::Key_Delete:
        if (TProjectListItem* Item = FocusedItem())
            DeleteProject(Item, true);
        else if (vEd->currentIndex().isValid())
            GroupAction(atDelete, vEd->currentIndex().data(RoleGroupID).toInt());
        return true;
    case Qt::Key_Space: {
        QList<TProjectListItem*> Rows;
        // Group rows and rows hidden by the filters are left out, so no unseen project changes.
        // With two or more rows each is flipped on its own: one checked and one unchecked row swap
        // states.
        for (const QModelIndex& I : vEd->selectionModel()->selectedRows())
            if (TProjectListItem* P = ItemAt(I); P && !vEd->isRowHidden(I.row(), I.parent())) Rows.append(P);
        if (Rows.size() >= 2) {
            for (TProjectListItem* P : Rows)
                P->Selected = !P->Selected;
        } else if (TProjectListItem* Item = FocusedItem()) {
            Item->Selected = !Item->Selected;
        } else if (vEd->currentIndex().isValid()) {
            // A group row checks its whole group.
            FList.SetSelect(vEd->currentIndex().data(RoleGroupID).toInt(), true);
        } else {
            return false;
        }
        ApplyFilters();
        vEd->viewport()->update();
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (!Ctrl) return false;
        // The previous or next shown row of the same level; the first or last when there is none.
        const QModelIndex I = vEd->currentIndex();
        if (!I.isValid()) return true;
        const QModelIndex Parent = I.parent();
        const int Count = FModel->rowCount(Parent);
        const int Step = Key->key() == Qt::Key_Up ? -1 : 1;
        // With rows 0 to 4 and rows 0 and 3 hidden, Down from 2 lands on 4. Up from 1 runs out at
        // -1, starts again at 0 and steps forward to 1, so the focus stays.
        int Row = I.row() + Step;
        while (Row >= 0 && Row < Count && vEd->isRowHidden(Row, Parent))
            Row += Step;
        if (Row < 0 || Row >= Count) {
            Row = Step < 0 ? 0 : Count - 1;
            while (Row >= 0 && Row < Count && vEd->isRowHidden(Row, Parent))
                Row -= Step;
        }
        // When every row of the level is hidden, Row ends out of range and the focus is left where
        // it was.
        if (Row >= 0 && Row < Count) {
            const QModelIndex To = FModel->index(Row, 0, Parent);
            // Ctrl is held: the view would add the row to the selection.
            vEd->selectionModel()->setCurrentIndex(To, QItemSelectionModel::ClearAndSelect);
            vEd->scrollTo(To);
        }
        return true;
    }
    default:
        return false;
    }
}
