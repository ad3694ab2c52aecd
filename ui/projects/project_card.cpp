#include "ui/projects/project_card.h"

#include "core/project/project_list.h"
#include "core/settings/project_groups.h"
#include "ui/projects/project_filter.h"
#include "ui/projects/project_item.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTreeView>

TProjItemSizes CalcProjItemSizes(int Width) {
    TProjItemSizes S;
    const int Rest = qMax(0, Width - 155);
    S.Project = qMin(300, int(Rest * 0.25));
    S.Action = int(Rest * 0.2);
    S.Detail = Width - S.Action - S.Project - 155;
    S.Titles = S.Detail >= 500;
    return S;
}

QString HistoryHint(int Frequency) {
    return Frequency == 1 ? QStringLiteral("Run 1 time") : QStringLiteral("Run %1 times").arg(Frequency);
}

// ---- the password editor

TProjEdPanel::TProjEdPanel(bool NeedSource, bool NeedTarget, QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("ProjEdPanel"));
    setAutoFillBackground(false);
    FlName = new QLabel(QStringLiteral("Enter password:"), this);
    FlName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const auto MakeEdit = [this](const QString& Name, const QString& Hint) {
        auto* E = new QLineEdit(this);
        E->setObjectName(Name);
        E->setEchoMode(QLineEdit::Password);
        E->setPlaceholderText(Hint);
        E->setStyleSheet(QStringLiteral("background: white; color: black;"));
        E->installEventFilter(this);
        return E;
    };
    if (NeedSource) FSource = MakeEdit(QStringLiteral("eSrcPassword"), QStringLiteral("Source"));
    if (NeedTarget) FTarget = MakeEdit(QStringLiteral("eTgtPassword"), QStringLiteral("Target"));
    FAccept = new QPushButton(QStringLiteral("&Accept"), this);
    FAccept->setToolTip(QStringLiteral("Save the password for this session"));
    FCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    FCancel->setToolTip(QStringLiteral("Cancel password save"));
    for (QPushButton* B : {FAccept, FCancel})
        B->setFocusPolicy(Qt::NoFocus);
    connect(FAccept, &QPushButton::clicked, this, [this] { End(true); });
    connect(FCancel, &QPushButton::clicked, this, [this] { End(false); });
}

void TProjEdPanel::SetTargetLeft(int TargetLeft, int TargetRight) {
    FTargetLeft = TargetLeft;
    FTargetRight = TargetRight;
    Place();
}

void TProjEdPanel::resizeEvent(QResizeEvent*) {
    Place();
}

// The edits sit 2 px above the panel's bottom, the source one ending left of the target titles and the target one
// starting right of them, so each lies under the side it opens.
void TProjEdPanel::Place() {
    const int H = 22, Top = qMax(0, height() - H - 2);
    const int Mid = FTargetLeft > 0 ? FTargetLeft : width() / 2;
    int Right = 0;
    if (FSource) {
        FSource->setGeometry(qMax(0, Mid - 30 - 85), Top, 85, H);
        Right = FSource->geometry().right();
    }
    if (FTarget) {
        const int X = FSource || FTargetRight <= 0 ? Mid + 20 : qMax(0, FTargetRight - 200);
        FTarget->setGeometry(X, Top, 80, H);
        Right = FTarget->geometry().right();
    }
    FAccept->setGeometry(Right + 11, Top, 60, H);
    FCancel->setGeometry(FAccept->geometry().right() + 11, Top, 60, H);
    const int First = FSource ? FSource->x() : FTarget ? FTarget->x() : FAccept->x();
    const int LabelW = FlName->sizeHint().width();
    FlName->setGeometry(qMax(0, First - 3 - LabelW), Top, LabelW, H);
}

void TProjEdPanel::BeginEdit() {
    if (QLineEdit* E = FSource ? FSource : FTarget) E->setFocus();
}

void TProjEdPanel::End(bool Accept) {
    if (FEnded) return;
    FEnded = true;
    FAccepted = Accept;
    emit Finished(this);
}

bool TProjEdPanel::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::KeyPress) {
        const int Key = static_cast<QKeyEvent*>(Event)->key();
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
            End(true);
            return true;
        }
        if (Key == Qt::Key_Escape) {
            End(false);
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

void TProjEdPanel::paintEvent(QPaintEvent*) {
    // The password background (the hidden demo button's colours).
    QPainter P(this);
    QLinearGradient G(rect().topLeft(), rect().bottomLeft());
    G.setColorAt(0, QColor(255, 250, 230));
    G.setColorAt(1, QColor(250, 238, 200));
    P.fillRect(rect(), G);
    P.setPen(QColor(0xF0, 0xC8, 0x78));
    P.drawLine(0, 0, width(), 0);
}

// ---- the rows

TProjectCardDelegate::TProjectCardDelegate(TfProjectItem& Card, TProjectList& List, TProjectGroups& Groups,
                                           QObject* Parent)
    : QStyledItemDelegate(Parent), FCard(Card), FList(List), FGroups(Groups) {}

TProjectListItem* TProjectCardDelegate::ItemOf(const QModelIndex& Index) const {
    const int ID = Index.data(RoleProjectID).toInt();
    return ID < 0 ? nullptr : FList.FindByID(ID);
}

bool TProjectCardDelegate::NeedsSourcePassword(TProjectListItem& Item) {
    return !Item.HasSourcePassword();
}

bool TProjectCardDelegate::NeedsTargetPassword(TProjectListItem& Item) {
    return Item.ProjectType != ptSchemaView && !Item.HasTargetPassword();
}

QSize TProjectCardDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
    const TProjectListItem* Item = ItemOf(Index);
    return {Option.rect.width(), Item ? TfProjectItem::CalcNodeHeight(*Item) : TfProjectItem::GroupHeight};
}

bool TProjectCardDelegate::FillCard(const QAbstractItemView& View, const QModelIndex& Index, bool Hot) const {
    if (!Index.isValid()) return false;
    FCard.SetProjectItemSizes(View.visualRect(Index).width());
    TCardRowState State;
    State.Focused = View.currentIndex() == Index;
    State.Selected = View.selectionModel() && View.selectionModel()->isSelected(Index);
    State.Hot = Hot;
    if (TProjectListItem* Item = ItemOf(Index)) {
        const QModelIndex Next = Index.sibling(Index.row() + 1, 0);
        State.LastRow = !Next.isValid() && !Index.parent().sibling(Index.parent().row() + 1, 0).isValid();
        FCard.SetProjectItem(*Item, State);
        return true;
    }
    const int Pos = FGroups.IDPosInList(Index.data(RoleGroupID).toInt());
    const TProjectGroup* G = Pos >= 0 ? FGroups.GetItem(Pos) : nullptr;
    if (!G) return false;
    if (const auto* Tree = qobject_cast<const QTreeView*>(&View)) State.Expanded = Tree->isExpanded(Index);
    if (ShownInGroup) State.Shown = ShownInGroup(Index);
    FCard.SetProjectGroupItem(*G, State);
    return true;
}

void TProjectCardDelegate::paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
    const auto* View = qobject_cast<const QAbstractItemView*>(Option.widget);
    if (!View || !FillCard(*View, Index, Option.state & QStyle::State_MouseOver)) return;
    FCard.PaintCard(*P, Option.rect);
}

QWidget* TProjectCardDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem&,
                                            const QModelIndex& Index) const {
    TProjectListItem* Item = ItemOf(Index);
    if (!Item || Item->ItemStatus != psNeedPass) return nullptr;
    const int ID = Item->ID;
    auto* Panel = new TProjEdPanel(NeedsSourcePassword(*Item), NeedsTargetPassword(*Item), Parent);
    connect(Panel, &TProjEdPanel::Finished, this, [this, ID](TProjEdPanel* Done) {
        const QString S = Done->SourceEdit() ? Done->SourceEdit()->text() : QString();
        const QString T = Done->TargetEdit() ? Done->TargetEdit()->text() : QString();
        // The texts go from the edits at once: the panel is freed when the view closes it.
        if (Done->SourceEdit()) Done->SourceEdit()->clear();
        if (Done->TargetEdit()) Done->TargetEdit()->clear();
        // The view frees the panel.
        emit const_cast<TProjectCardDelegate*>(this)->closeEditor(Done, QAbstractItemDelegate::NoHint);
        if (OnPasswords) OnPasswords(ID, Done->Accepted(), S, T);
    });
    if (OnEditorOpened) OnEditorOpened(Panel);
    return Panel;
}

void TProjectCardDelegate::updateEditorGeometry(QWidget* Editor, const QStyleOptionViewItem& Option,
                                                const QModelIndex&) const {
    // The line under the card: the whole card stays in view above the editor.
    const QRect R = Option.rect;
    FCard.SetProjectItemSizes(R.width());
    Editor->setGeometry(R.left() + 1, R.top() + 54, R.width() - 2, qMax(26, R.height() - 55));
    if (auto* Panel = qobject_cast<TProjEdPanel*>(Editor))
        Panel->SetTargetLeft(FCard.GetTargetPos() - 21, FCard.lTargetServer->geometry().right());
}
