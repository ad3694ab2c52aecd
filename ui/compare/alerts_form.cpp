#include "ui/compare/alerts_form.h"

#include "core/model/alert_list.h"
#include "widgets/drop_down.h"
#include "widgets/grad_panel.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The severity pictures: a red, yellow or blue disc with a sign.
QPixmap SeverityPicture(int Kind) {
    // Kind indexes both tables and must be 0 to 3: 0 critical, 1 warning, 2 other alerts, 3 the
    // copy picture. Kind 1 is drawn as a triangle with a black sign, the others as a disc with a
    // white one.
    static const QColor Colors[] = {QColor(200, 50, 40), QColor(230, 170, 20), QColor(60, 120, 200),
                                    QColor(110, 110, 110)};
    static const char* const Signs[] = {"!", "!", "i", "\u2398"};
    QPixmap P(16, 16);
    P.fill(Qt::transparent);
    QPainter G(&P);
    G.setRenderHint(QPainter::Antialiasing);
    G.setPen(Colors[Kind].darker(140));
    G.setBrush(Colors[Kind]);
    if (Kind == 1) {
        const QPointF Tri[] = {{8, 1.5}, {14.5, 14.5}, {1.5, 14.5}};
        G.drawPolygon(Tri, 3);
    } else {
        G.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    }
    QFont F = G.font();
    F.setPixelSize(10);
    F.setBold(true);
    G.setFont(F);
    G.setPen(Kind == 1 ? QColor(Qt::black) : QColor(Qt::white));
    G.drawText(QRect(0, 1, 16, 16), Qt::AlignCenter, QString::fromUtf8(Signs[Kind]));
    return P;
}

bool IsCritical(TErrorState S) {
    return S == esFatal || S == esBad;
}

QString ShownMessage(QString Msg) {
    // Both the two characters backslash and n and the bar stand for a line break: "a|b" becomes
    // two lines. A converted text holds neither mark any more, so a second pass, as Load makes
    // over alerts it already held, leaves it unchanged.
    Msg.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
    Msg.replace(u'|', QStringLiteral("\r\n"));
    return Msg;
}

} // namespace

TfAlerts::TfAlerts(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("fAlerts"));
    dpAlerts = new TDropPanel(this);
    dpAlerts->setObjectName(QStringLiteral("dpAlerts"));
    dpAlerts->resize(420, 220);
    dpAlerts->hide();
    auto* Lay = new QVBoxLayout(dpAlerts);
    Lay->setContentsMargins(0, 0, 0, 0);
    Lay->setSpacing(0);
    pTop = new TGradPanel(dpAlerts);
    pTop->setFixedHeight(25);
    auto* Top = new QHBoxLayout(pTop);
    Top->setContentsMargins(5, 0, 5, 0);
    Top->setSpacing(5);
    lTitle = new QLabel(QStringLiteral("Alerts"), pTop);
    iCritical = new QLabel(pTop);
    iCritical->setPixmap(SeverityPicture(0));
    lCritical = new QLabel(pTop);
    iWarning = new QLabel(pTop);
    iWarning->setPixmap(SeverityPicture(1));
    lWarning = new QLabel(pTop);
    for (QLabel* L : {lCritical, lWarning}) {
        L->setToolTip(QStringLiteral("Change filter state"));
        L->setCursor(Qt::PointingHandCursor);
        L->installEventFilter(this);
    }
    iCopy = new QLabel(pTop);
    iCopy->setPixmap(SeverityPicture(3));
    iCopy->setToolTip(QStringLiteral("Copy Alerts to Clipboard"));
    iCopy->installEventFilter(this);
    iClose = new QLabel(pTop);
    iClose->setPixmap(QPixmap(16, 16));
    iClose->setText(QStringLiteral("\u00d7"));
    iClose->setToolTip(QStringLiteral("Close display"));
    iClose->installEventFilter(this);
    iClose->hide();
    Top->addWidget(lTitle);
    Top->addSpacing(10);
    Top->addWidget(iCritical);
    Top->addWidget(lCritical);
    Top->addSpacing(15);
    Top->addWidget(iWarning);
    Top->addWidget(lWarning);
    Top->addStretch(1);
    Top->addWidget(iCopy);
    Top->addWidget(iClose);
    vtAlerts = new QListWidget(dpAlerts);
    vtAlerts->setObjectName(QStringLiteral("vtAlerts"));
    vtAlerts->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vtAlerts->setWordWrap(true);
    vtAlerts->setIconSize(QSize(16, 16));
    vtAlerts->setUniformItemSizes(false);
    Lay->addWidget(pTop);
    Lay->addWidget(vtAlerts, 1);
    UpdateLabels();
}

TfAlerts::~TfAlerts() = default;

// Rebuilds the rows from the whole held list, not just from the alerts added now, so the counts
// start again from zero. With two null lists it stops early: the labels are cleared and the list
// hidden, while AlertList keeps its content.
void TfAlerts::Load(const TAlertList* SrcAList, const TAlertList* TgtAList) {
    vtAlerts->hide();
    lCritical->clear();
    lWarning->clear();
    // The new rows all start visible, so the filter flags have to be cleared with them.
    IsCriticalFiltered = IsWarningFilter = false;
    Critical = Warning = ColDrops = 0;
    if (!SrcAList && !TgtAList) return;
    if (!AlertList)
        AlertList = std::make_unique<TAlertList>();
    else if (SrcAList)
        AlertList->Clear();
    if (SrcAList) AlertList->AddList(SrcAList);
    if (TgtAList) AlertList->AddList(TgtAList);
    vtAlerts->clear();
    for (int I = 0; I < AlertList->Count(); ++I) {
        TAlertListItem* A = AlertList->AlertItem(I);
        // The converted text is stored in the held alert, which is where iCopyClick reads it with
        // its CR LF breaks; the row gets it without the CR.
        A->Msg = ShownMessage(A->Msg);
        if (IsCritical(A->AlertType)) ++Critical;
        if (A->AlertType == esWarning) ++Warning;
        if (A->IsDrop) ++ColDrops;
        const int Kind = IsCritical(A->AlertType) ? 0 : A->AlertType == esWarning ? 1 : 2;
        auto* Row = new QListWidgetItem(QIcon(SeverityPicture(Kind)), QString(A->Msg).replace(u'\r', QString()));
        const int Lines = int(A->Msg.count(u'\n')) + 1;
        // One text line more than there are line breaks, plus 8 pixels, and at least 24. With a
        // line spacing of 15, three lines give 53 pixels, and one line gives 23, raised to 24.
        // Lines made by word wrap are not counted.
        Row->setSizeHint(QSize(0, qMax(24, vtAlerts->fontMetrics().lineSpacing() * Lines + 8)));
        vtAlerts->addItem(Row);
    }
    // The handler is looked at here, so SetOnCloseDisplay has to come before Load for the close
    // picture to show.
    iClose->setVisible(bool(FOnCloseDisplay));
    vtAlerts->setVisible(AlertList->Count() > 0);
    pTop->setVisible(ShowTitle);
    UpdateLabels();
}

void TfAlerts::UpdateLabels() {
    if (Critical == 0 && Warning == 0) {
        lCritical->clear();
        lWarning->clear();
        iCritical->hide();
        iWarning->hide();
        return;
    }
    iCritical->show();
    iWarning->show();
    QString Word = QStringLiteral("Critical");
    // With 3 critical alerts and 2 drops the label reads "3 Critical with 2 Drops"; with one drop
    // the last word is "Drop".
    if (ColDrops >= 1)
        Word = QStringLiteral("Critical with %1 %2")
                   .arg(ColDrops)
                   .arg(ColDrops > 1 ? QStringLiteral("Drops") : QStringLiteral("Drop"));
    lCritical->setText(IsCriticalFiltered ? QStringLiteral("%1 %2 (filtered)").arg(Critical).arg(Word)
                                          : QStringLiteral("%1 %2").arg(Critical).arg(Word));
    lWarning->setText(IsWarningFilter ? QStringLiteral("%1 Warning (filtered)").arg(Warning)
                                      : QStringLiteral("%1 Warning").arg(Warning));
}

// Runs over rows and alerts by the same index. The click methods clear the other flag before they
// call it, so at most one filter is on; with neither, each row is shown again.
void TfAlerts::ApplyFilter() {
    if (!AlertList) return;
    for (int I = 0; I < vtAlerts->count() && I < AlertList->Count(); ++I) {
        const TErrorState S = AlertList->AlertItem(I)->AlertType;
        bool Shown = true;
        if (IsCriticalFiltered) Shown = IsCritical(S);
        if (IsWarningFilter) Shown = S == esWarning;
        vtAlerts->item(I)->setHidden(!Shown);
    }
    UpdateLabels();
}

void TfAlerts::lCriticalClick() {
    IsCriticalFiltered = !IsCriticalFiltered;
    IsWarningFilter = false;
    ApplyFilter();
}

void TfAlerts::lWarningClick() {
    IsWarningFilter = !IsWarningFilter;
    IsCriticalFiltered = false;
    ApplyFilter();
}

// Copies hidden rows too, so an active filter does not shorten the copied text.
void TfAlerts::iCopyClick() {
    QStringList Lines;
    for (int I = 0; I < vtAlerts->count(); ++I)
        Lines.append(AlertList && I < AlertList->Count() ? AlertList->AlertItem(I)->Msg : vtAlerts->item(I)->text());
    if (QClipboard* C = QGuiApplication::clipboard()) {
        C->clear();
        C->setText(Lines.join(QStringLiteral("\r\n")));
    }
}

QStringList TfAlerts::VisibleTexts() const {
    QStringList L;
    for (int I = 0; I < vtAlerts->count(); ++I)
        if (!vtAlerts->item(I)->isHidden()) L.append(vtAlerts->item(I)->text());
    return L;
}

bool TfAlerts::eventFilter(QObject* Watched, QEvent* Event) {
    // The release is acted on but not consumed: the base class still decides the result.
    if (Event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
        if (Watched == lCritical) lCriticalClick();
        if (Watched == lWarning) lWarningClick();
        if (Watched == iCopy) iCopyClick();
        if (Watched == iClose && FOnCloseDisplay) FOnCloseDisplay();
    }
    return QWidget::eventFilter(Watched, Event);
}
