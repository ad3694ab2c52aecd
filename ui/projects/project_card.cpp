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

// A fill of four colours: start, the two middle ones, end (Middle the position of the first middle colour).
struct TFill {
    QRgb Start, MidTo, MidFrom, End;
    double Middle = 0.5;
};
constexpr TFill StdFill{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
constexpr TFill StdFavFill{0xF8FCEB, 0xFFFFFF, 0xFFFFFF, 0xF8FCEB};
constexpr TFill OnCompFill{0xEFFEF0, 0xBEFAC2, 0xBEFAC2, 0xEFFEF0};
constexpr TFill SelectedFill{0xB1D8FE, 0xF4FAFD, 0xDFEEF9, 0xB1D8FE, 0.0};
constexpr TFill RunFill{0xA7E379, 0xA7E379, 0xA7E379, 0xA7E379};
constexpr TFill ScriptFill{0xFBD17B, 0xFCDB98, 0xFCDB98, 0xFCDB98};
constexpr TFill GenScriptFill{0xFFEEFC, 0xFFF9FE, 0xFFF9FE, 0xFFEEFC};
constexpr TFill ErrorFill{0xFBF3AE, 0xF1F8FE, 0xEBF4FE, 0xFBF3AE};
constexpr TFill GroupFill{0xDFF7FF, 0xDFF7FF, 0xDFF7FF, 0x9FE0FF};
constexpr TFill GroupSelectFill{0xB8E2FC, 0xB8E2FC, 0xB8E2FC, 0xB8E2FC, 0.0};

void FillCard(QPainter& P, const QRect& R, const TFill& F) {
    QLinearGradient G(R.topLeft(), R.bottomLeft());
    G.setColorAt(0, QColor(F.Start));
    G.setColorAt(F.Middle, QColor(F.MidTo));
    G.setColorAt(qMin(1.0, F.Middle + 0.01), QColor(F.MidFrom));
    G.setColorAt(1, QColor(F.End));
    P.fillRect(R, G);
}

void FillCard(QPainter& P, const QRect& R, const QColor& Top, const QColor& Bottom) {
    QLinearGradient G(R.topLeft(), R.bottomLeft());
    G.setColorAt(0, Top);
    G.setColorAt(1, Bottom);
    P.fillRect(R, G);
}

} // namespace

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

TCardPart CardPartAt(const TProjItemSizes& S, int X) {
    if (X < 0) return cpNone;
    if (X < 30) return cpCheck;
    if (X < S.FirstButtons) return cpFavourite;
    const int Buttons = S.FirstButtons + S.Project + S.Detail + S.Action;
    if (X < Buttons) return X >= Buttons - 40 ? cpSkip : cpNone;
    const int In = X - Buttons;
    if (In < 28) return cpRun;
    if (In < 56) return cpEdit;
    if (In < S.ActionButtons) return cpDelete;
    return cpNone;
}

// ---- the password editor

TProjEdPanel::TProjEdPanel(bool NeedSource, bool NeedTarget, QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("ProjEdPanel"));
    setAutoFillBackground(false);
    auto* L = new QHBoxLayout(this);
    L->setContentsMargins(8, 1, 8, 1);
    L->addStretch();
    L->addWidget(new QLabel(QStringLiteral("Enter password:"), this));
    const auto MakeEdit = [this, L](const QString& Name, const QString& Hint) {
        auto* E = new QLineEdit(this);
        E->setObjectName(Name);
        E->setEchoMode(QLineEdit::Password);
        E->setPlaceholderText(Hint);
        E->setFixedWidth(120);
        E->setFixedHeight(22);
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
    FillCard(P, rect(), QColor(255, 250, 230), QColor(250, 238, 200));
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
        FillCard(*P, R, Focused ? GroupSelectFill : GroupFill);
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
    const TFill& Fill = Error                                    ? ErrorFill
                        : Item->Scripting || Item->DataScripting ? ScriptFill
                        : Item->GeneratingScript                 ? GenScriptFill
                        : Busy                                   ? RunFill
                        : Focused                                ? SelectedFill
                        : Item->HasOnCompletion                  ? OnCompFill
                        : Item->Favourite > 0                    ? StdFavFill
                                                                 : StdFill;
    FillCard(*P, R, Fill);
    P->setPen(QColor(200, 205, 215));
    P->drawRect(R.adjusted(0, 0, -1, -1));

    const TProjItemSizes Z = CalcProjItemSizes(Option.rect.width());
    const int Left = R.left();
    const QRect Top(Left, R.top(), R.width(), 54);
    const QRect Check(Left + 8, Top.top() + 19, 14, 14);
    P->setPen(QColor(90, 100, 120));
    P->setBrush(Qt::white);
    P->drawRect(Check);
    if (Item->Selected) P->drawText(Check, Qt::AlignCenter, QStringLiteral("\u2713"));
    P->setPen(Item->Favourite > 0 ? QColor(220, 160, 0) : QColor(200, 205, 215));
    P->drawText(QRect(Left + 32, Top.top(), 30, 54), Qt::AlignCenter,
                Item->Favourite > 0 ? QStringLiteral("\u2605") : QStringLiteral("\u2606"));

    const QRect Name(Left + Z.FirstButtons + 5, Top.top() + 6, Z.Project - 5, 22);
    P->setFont(Bold);
    P->setPen(QColor(20, 30, 50));
    P->drawText(Name, Qt::AlignLeft | Qt::AlignVCenter,
                P->fontMetrics().elidedText(Item->ProjectName, Qt::ElideRight, Name.width()));
    P->setFont(Option.font);
    P->setPen(QColor(90, 100, 120));
    P->drawText(Name.translated(0, 22), Qt::AlignLeft | Qt::AlignVCenter, Item->ProjectTypeText());

    // Details: the source in the left half, the target in the right half (none for a schema view).
    const QFontMetrics FM = P->fontMetrics();
    const int DetailLeft = Left + Z.FirstButtons + Z.Project;
    const int Half = Z.Detail / 2;
    const auto Side = [&](int X, const QString& Kind, const QString& Value) {
        const QString Server = TProjectListItem::ExtractServer(Value).trimmed();
        const QString Db = TProjectListItem::ExtractDB(Value).trimmed();
        const QString ServerText = Server.isEmpty() ? QStringLiteral("No Server Defined") : Server;
        const QString DbText = Db.isEmpty() ? QStringLiteral("No Database Defined") : Db;
        const int W = Half - 10;
        P->setPen(QColor(110, 120, 140));
        P->drawText(QRect(X, Top.top() + 6, W, 20), Qt::AlignLeft | Qt::AlignVCenter,
                    Z.Titles ? Kind + QStringLiteral("  Server:") : Kind);
        P->drawText(QRect(X, Top.top() + 28, W, 20), Qt::AlignLeft | Qt::AlignVCenter,
                    Z.Titles ? QStringLiteral("Database:") : QString());
        const int TitleW = Z.Titles ? FM.horizontalAdvance(Kind + QStringLiteral("  Server:  "))
                                    : FM.horizontalAdvance(Kind + QStringLiteral("  "));
        P->setPen(QColor(40, 50, 70));
        P->drawText(QRect(X + TitleW, Top.top() + 6, W - TitleW, 20), Qt::AlignLeft | Qt::AlignVCenter,
                    FM.elidedText(ServerText, Qt::ElideRight, W - TitleW));
        P->drawText(QRect(X + TitleW, Top.top() + 28, W - TitleW, 20), Qt::AlignLeft | Qt::AlignVCenter,
                    FM.elidedText(DbText, Qt::ElideRight, W - TitleW));
    };
    Side(DetailLeft + 5, QStringLiteral("Source"), Item->Source);
    if (Item->ProjectType != ptSchemaView) Side(DetailLeft + Half + 5, QStringLiteral("Target"), Item->Target);

    const QRect Run(DetailLeft + Z.Detail + 5, Top.top() + 6, Z.Action - 5, 44);
    const QString Status = Error ? QStringLiteral("Run failed") : StatusText(*Item);
    P->setPen(Busy ? QColor(20, 90, 20) : QColor(70, 80, 100));
    P->drawText(Item->DataRunning ? Run.adjusted(0, 0, -40, 0) : Run,
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, Status);
    if (Item->DataRunning) {
        QFont Link = Option.font;
        Link.setUnderline(true);
        P->setFont(Link);
        P->setPen(QColor(30, 70, 160));
        P->drawText(QRect(Run.right() - 38, Run.top(), 38, Run.height()), Qt::AlignCenter, QStringLiteral("Skip"));
        P->setFont(Option.font);
    }

    // The row's buttons: run, edit, delete.
    const int ButtonsLeft = DetailLeft + Z.Detail + Z.Action;
    P->setPen(QColor(60, 90, 140));
    const QString Glyphs[] = {QStringLiteral("\u25B6"), QStringLiteral("\u270E"), QStringLiteral("\u2715")};
    for (int I = 0; I < 3; ++I)
        P->drawText(QRect(ButtonsLeft + I * 28, Top.top(), 28, 54), Qt::AlignCenter, Glyphs[I]);
    if (Error) {
        // The error line under the card.
        const QRect Strip(Left + Z.FirstButtons + 5, R.top() + 56, R.width() - Z.FirstButtons - 15, 24);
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
    Editor->setGeometry(R.left() + 1, R.top() + 28, R.width() - 2, R.height() - 29);
}
