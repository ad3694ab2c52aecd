#include "ui/projects/project_card.h"

#include "core/project/project_list.h"
#include "core/settings/project_groups.h"
#include "ui/projects/project_filter.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int CGroupHeight = 30;

bool IsError(const TProjectListItem& Item) {
    return (Item.ItemStatus >= psMissing && Item.ItemStatus <= psInternalFail) ||
           (Item.DataItemStatus >= psMissing && Item.DataItemStatus <= psInternalFail) || Item.ItemStatus == psMsg;
}

// "server:database" as the card shows it: an empty part says so.
QString SideText(const QString& Value) {
    const QString Server = TProjectListItem::ExtractServer(Value), Db = TProjectListItem::ExtractDB(Value);
    if (!Server.trimmed().isEmpty() && !Db.trimmed().isEmpty()) return Value;
    return (Server.trimmed().isEmpty() ? QStringLiteral("No Server Defined") : Server) + QStringLiteral("  ") +
           (Db.trimmed().isEmpty() ? QStringLiteral("No Database Defined") : Db);
}

void FillCard(QPainter& P, const QRect& R, const QColor& Top, const QColor& Bottom) {
    QLinearGradient G(R.topLeft(), R.bottomLeft());
    G.setColorAt(0, Top);
    G.setColorAt(1, Bottom);
    P.fillRect(R, G);
}

} // namespace

// ---- the password editor

TProjEdPanel::TProjEdPanel(bool NeedSource, bool NeedTarget, QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("ProjEdPanel"));
    setAutoFillBackground(false);
    auto* L = new QHBoxLayout(this);
    L->setContentsMargins(8, 2, 8, 2);
    L->addStretch();
    L->addWidget(new QLabel(QStringLiteral("Password"), this));
    const auto MakeEdit = [this, L](const QString& Name, const QString& Hint) {
        auto* E = new QLineEdit(this);
        E->setObjectName(Name);
        E->setEchoMode(QLineEdit::Password);
        E->setPlaceholderText(Hint);
        E->setFixedWidth(120);
        E->installEventFilter(this);
        L->addWidget(E);
        return E;
    };
    if (NeedSource) FSource = MakeEdit(QStringLiteral("eSrcPassword"), QStringLiteral("Source"));
    if (NeedTarget) FTarget = MakeEdit(QStringLiteral("eTgtPassword"), QStringLiteral("Target"));
    FAccept = new QPushButton(QStringLiteral("Accept"), this);
    FCancel = new QPushButton(QStringLiteral("Cancel"), this);
    for (QPushButton* B : {FAccept, FCancel}) {
        B->setFixedWidth(60);
        B->setFocusPolicy(Qt::NoFocus);
        L->addWidget(B);
    }
    connect(FAccept, &QPushButton::clicked, this, [this] { End(true); });
    connect(FCancel, &QPushButton::clicked, this, [this] { End(false); });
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
    QPainter P(this);
    FillCard(P, rect(), QColor(255, 248, 220), QColor(245, 230, 180));
}

// ---- the rows

TProjectCardDelegate::TProjectCardDelegate(TProjectList& List, TProjectGroups& Groups, QObject* Parent)
    : QStyledItemDelegate(Parent), FList(List), FGroups(Groups) {}

TProjectListItem* TProjectCardDelegate::ItemOf(const QModelIndex& Index) const {
    const int ID = Index.data(RoleProjectID).toInt();
    return ID < 0 ? nullptr : FList.FindByID(ID);
}

int TProjectCardDelegate::ProjectRowHeight(const TProjectListItem& Item) {
    return IsError(Item) ? 84 : 54;
}

bool TProjectCardDelegate::NeedsSourcePassword(TProjectListItem& Item) {
    return !Item.HasSourcePassword();
}

bool TProjectCardDelegate::NeedsTargetPassword(TProjectListItem& Item) {
    return Item.ProjectType != ptSchemaView && !Item.HasTargetPassword();
}

QString TProjectCardDelegate::StatusText(const TProjectListItem& Item) {
    if (IsError(Item)) return Item.AlertMsg.section(QLatin1Char('|'), 0, 0).trimmed();
    if (Item.Running || Item.DataRunning)
        return Item.UpdateMsg.isEmpty() ? QStringLiteral("Running...") : Item.UpdateMsg;
    if (Item.LastRun <= 0) return QStringLiteral("Never run");
    return QStringLiteral("Last run ") + DaysToDateTime(Item.LastRun).toString(QStringLiteral("dd MMM yyyy hh:mm"));
}

QSize TProjectCardDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
    const TProjectListItem* Item = ItemOf(Index);
    return {Option.rect.width(), Item ? ProjectRowHeight(*Item) : CGroupHeight};
}

void TProjectCardDelegate::paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
    P->save();
    const QRect R = Option.rect.adjusted(1, 1, -1, -1);
    const bool Focused = Option.state & QStyle::State_Selected;
    TProjectListItem* Item = ItemOf(Index);
    QFont Bold = Option.font;
    Bold.setBold(true);
    if (!Item) {
        // A group row: its name, how many projects it holds.
        const int GroupID = Index.data(RoleGroupID).toInt();
        const int Pos = FGroups.IDPosInList(GroupID);
        const TProjectGroup* G = Pos >= 0 ? FGroups.GetItem(Pos) : nullptr;
        FillCard(*P, R, QColor(214, 226, 240), Focused ? QColor(150, 180, 215) : QColor(188, 204, 224));
        P->setFont(Bold);
        P->setPen(QColor(30, 45, 70));
        const QString Name = G ? G->GroupName : QStringLiteral("(Unknown group)");
        P->drawText(R.adjusted(28, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                    QStringLiteral("%1  (%2)").arg(Name).arg(FList.CountInGroup(GroupID)));
        if (G && G->Favourite > 0) P->drawText(R.adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, "\u2605");
        P->restore();
        return;
    }
    const bool Error = IsError(*Item);
    const bool Busy = Item->Running || Item->DataRunning;
    if (Error)
        FillCard(*P, R, QColor(255, 235, 232), Focused ? QColor(240, 170, 160) : QColor(250, 205, 198));
    else if (Busy)
        FillCard(*P, R, QColor(236, 250, 236), Focused ? QColor(170, 220, 170) : QColor(205, 236, 205));
    else
        FillCard(*P, R, QColor(252, 252, 252), Focused ? QColor(198, 215, 238) : QColor(232, 236, 242));
    P->setPen(QColor(200, 205, 215));
    P->drawRect(R.adjusted(0, 0, -1, -1));

    // Zones: check mark and favourite, project, details, last run.
    const int W = R.width();
    const int ProjectW = qBound(175, W / 4, 300), RunW = qBound(200, W / 5, 280);
    const QRect Top(R.left(), R.top(), W, 54);
    const QRect Check(Top.left() + 8, Top.top() + 19, 14, 14);
    P->setPen(QColor(90, 100, 120));
    P->setBrush(Qt::white);
    P->drawRect(Check);
    if (Item->Selected) P->drawText(Check, Qt::AlignCenter, "\u2713");
    if (Item->Favourite > 0) {
        P->setPen(QColor(220, 160, 0));
        P->drawText(QRect(Top.left() + 28, Top.top(), 20, 54), Qt::AlignCenter, "\u2605");
    }
    const QRect Name(Top.left() + 50, Top.top() + 6, ProjectW, 22);
    P->setFont(Bold);
    P->setPen(QColor(20, 30, 50));
    P->drawText(Name, Qt::AlignLeft | Qt::AlignVCenter,
                P->fontMetrics().elidedText(Item->ProjectName, Qt::ElideRight, Name.width()));
    P->setFont(Option.font);
    P->setPen(QColor(90, 100, 120));
    P->drawText(Name.translated(0, 22), Qt::AlignLeft | Qt::AlignVCenter, Item->ProjectTypeText());

    const int DetailLeft = Name.right() + 10;
    const QRect Details(DetailLeft, Top.top() + 6, qMax(60, R.right() - RunW - DetailLeft - 10), 44);
    P->setPen(QColor(40, 50, 70));
    const QFontMetrics FM = P->fontMetrics();
    const QString Src = QStringLiteral("Source: ") + SideText(Item->Source);
    P->drawText(Details.adjusted(0, 0, 0, -22), Qt::AlignLeft | Qt::AlignVCenter,
                FM.elidedText(Src, Qt::ElideRight, Details.width()));
    if (Item->ProjectType != ptSchemaView) {
        const QString Tgt = QStringLiteral("Target: ") + SideText(Item->Target);
        P->drawText(Details.adjusted(0, 22, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    FM.elidedText(Tgt, Qt::ElideRight, Details.width()));
    }
    const QRect Run(R.right() - RunW, Top.top() + 6, RunW - 8, 44);
    const QString Status = Error ? QStringLiteral("Run failed") : StatusText(*Item);
    P->setPen(Busy ? QColor(20, 110, 30) : QColor(70, 80, 100));
    P->drawText(Run, Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap, Status);
    if (Error) {
        // The error line under the card.
        const QRect Strip(R.left() + 50, R.top() + 56, W - 60, 24);
        P->setPen(QColor(160, 20, 10));
        P->drawText(Strip, Qt::AlignLeft | Qt::AlignVCenter,
                    FM.elidedText(StatusText(*Item), Qt::ElideRight, Strip.width()));
    }
    P->restore();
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
    // The lower half of the card: the project's name stays in view above it.
    const QRect R = Option.rect;
    Editor->setGeometry(R.left() + 1, R.top() + R.height() / 2 - 4, R.width() - 2, R.height() / 2 + 3);
}
