#include "widgets/dimmer.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

bool GHideTransitions = false;
const char* const CTagProperty = "Tag";

int FadeStep(int Width, int Default) {
    if (Width <= 500) return Default;
    return std::max(1, int(std::trunc(std::pow(Width / 500.0, 2))));
}

} // namespace

int ControlTag(const QWidget* Control) {
    return Control ? Control->property(CTagProperty).toInt() : 0;
}

void SetControlTag(QWidget* Control, int Value) {
    if (Control) Control->setProperty(CTagProperty, Value);
}

void LockControls(QWidget* Panel, bool Unlock) {
    if (!Panel) return;
    for (QWidget* Child : Panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (Unlock) {
            if (ControlTag(Child) > 9)
                SetControlTag(Child, ControlTag(Child) - 10);
            else
                Child->setEnabled(true);
        } else if (Child->isEnabled()) {
            Child->setEnabled(false);
        } else {
            SetControlTag(Child, ControlTag(Child) + 10);
        }
    }
}

bool HideTransitions() {
    return GHideTransitions;
}

void SetHideTransitions(bool Value) {
    GHideTransitions = Value;
}

TfDimmer::TfDimmer(QWidget* Owner) : QWidget(Owner) {
    setObjectName(QStringLiteral("fDimmer"));
    hide();
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont F(QStringLiteral("Carlito"));
    F.setPixelSize(15);
    setFont(F);
    FFadeTimer = new QTimer(this);
    FFadeTimer->setInterval(1);
    connect(FFadeTimer, &QTimer::timeout, this, [this] {
        if (FPendingFade.isEmpty()) {
            FFadeTimer->stop();
            return;
        }
        DarkenStep(FPendingFade.takeFirst());
    });
}

TfDimmer::~TfDimmer() {
    FClosing = true;
    if (OriginalBackground) OriginalBackground->removeEventFilter(this);
}

QList<int> TfDimmer::FadeInLevels(int Width, int MaxAlpha, bool Animate) {
    if (!Animate || GHideTransitions) return {150};
    QList<int> Levels;
    const int Step = FadeStep(Width, 1);
    for (int A = 1; A <= MaxAlpha; A += Step)
        Levels.append(A);
    return Levels;
}

QList<int> TfDimmer::FadeOutLevels(int Width, int MaxAlpha) {
    QList<int> Levels;
    const int Step = FadeStep(Width, 4);
    for (int Level = GHideTransitions ? 2 : MaxAlpha; Level > 1; Level -= Step)
        Levels.append(Level);
    return Levels;
}

void TfDimmer::Cover(QWidget* Background) {
    if (OriginalBackground && OriginalBackground != Background) OriginalBackground->removeEventFilter(this);
    OriginalBackground = Background;
    if (parentWidget() != Background) setParent(Background);
    Background->installEventFilter(this);
    setGeometry(Background->rect());
}

void TfDimmer::ShowWait(QWidget* Background, bool, QWidget* LockPanel, bool WithWait, const QString& Msg) {
    ALockPanel = LockPanel;
    if (!Background) return;
    Cover(Background);
    OrgDlgForm = nullptr;
    CopyBackground();
    show();
    if (WithWait && !Msg.isEmpty()) {
        WaitMsg = Msg;
        DrawWaitMsg(Msg);
    }
    DrawBackground(false);
    DoLockPanel(false);
}

void TfDimmer::ShowDlg2(QWidget* Background, QWidget* DialogFrm, QWidget* LockPanel) {
    if (!Background) return;
    if (LockPanel) ALockPanel = LockPanel;
    Cover(Background);
    OrgDlgForm = DialogFrm;
    CopyBackground();
    DrawBackground(false);
    if (LockPanel) DoLockPanel(false);
}

void TfDimmer::CopyBackground() {
    QWidget* Source = OriginalBackground;
    if (!Source) return;
    const QSize Client = Source->size();
    if (FBackGround.width() > 0 && FBackGround.size() != Client) {
        FBackGround.fill(QColor(192, 192, 192));
        return;
    }
    FBackGround = QImage(Client, QImage::Format_RGB32);
    FDim = QImage(Client, QImage::Format_RGB32);
    if (Source->isVisible()) {
        // The copy must not hold the overlay itself.
        const bool WasVisible = isVisible();
        if (WasVisible) setVisible(false);
        FBackGround = Source->grab().toImage().convertToFormat(QImage::Format_RGB32).scaled(Client);
        if (WasVisible) setVisible(true);
    } else {
        FBackGround.fill(Source->palette().color(Source->backgroundRole()));
    }
}

void TfDimmer::DarkenStep(int Alpha) {
    FAlpha = Alpha;
    FDim = FBackGround.copy();
    if (!FDim.isNull()) {
        QPainter P(&FDim);
        P.fillRect(FDim.rect(), QColor(0, 0, 0, Alpha));
    }
    repaint();
}

void TfDimmer::DrawBackground(bool OverrideAnimate) {
    show();
    FFadeTimer->stop();
    FLastFadeIn = FadeInLevels(width(), FMaxAlphaLevel, FAnimateStart && !OverrideAnimate);
    FPendingFade = FLastFadeIn;
    // The first level at once, the others on timer steps so the caller's dialog shows meanwhile.
    DarkenStep(FPendingFade.takeFirst());
    if (!FPendingFade.isEmpty()) FFadeTimer->start();
}

void TfDimmer::CloseWithAni() {
    FFadeTimer->stop();
    FPendingFade.clear();
    FLastFadeOut = FadeOutLevels(width(), FMaxAlphaLevel);
    for (int Level : FLastFadeOut)
        DarkenStep(Level);
}

void TfDimmer::DrawWaitMsg(const QString& Msg) {
    if (!FWaitPanel) {
        FWaitPanel = new QFrame(this);
        FWaitPanel->setObjectName(QStringLiteral("WaitPanel"));
        FWaitPanel->setFrameShape(QFrame::NoFrame);
        FWaitPanel->resize(500, 250);
        FWaitPanel->setAutoFillBackground(true);
        auto* Layout = new QVBoxLayout(FWaitPanel);
        auto* Label = new QLabel(Msg, FWaitPanel);
        Label->setAlignment(Qt::AlignCenter);
        Label->setWordWrap(true);
        Layout->addWidget(Label);
    }
    QPalette Pal = FWaitPanel->palette();
    Pal.setColor(QPalette::Window, Qt::white);
    Pal.setColor(QPalette::WindowText, Qt::black);
    FWaitPanel->setPalette(Pal);
    FWaitPanel->setFont(font());
    FWaitPanel->move((width() - 500) / 2, (height() - 250) / 3);
    FWaitPanel->show();
    FWaitPanel->raise();
    FWaitPanel->update();
}

QString TfDimmer::WaitText() const {
    auto* Label = FWaitPanel ? FWaitPanel->findChild<QLabel*>() : nullptr;
    return Label ? Label->text() : QString();
}

void TfDimmer::UpdateWaitMsg(const QString& Msg) {
    auto* Label = FWaitPanel ? FWaitPanel->findChild<QLabel*>() : nullptr;
    if (!Label) return;
    QString Text = Msg;
    Text.replace(QLatin1Char(','), QLatin1Char('\n')).replace(QLatin1Char('|'), QLatin1Char('\n'));
    Label->setText(Text);
    Label->repaint();
}

void TfDimmer::DoLockPanel(bool Unlock) {
    LockControls(ALockPanel, Unlock);
}

void TfDimmer::Close() {
    if (FClosing) return;
    FClosing = true;
    FFadeTimer->stop();
    DoLockPanel(true);
    ALockPanel = nullptr;
    hide();
    deleteLater();
}

bool TfDimmer::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == OriginalBackground && Event->type() == QEvent::Resize && !FClosing)
        setGeometry(OriginalBackground->rect());
    return QWidget::eventFilter(Watched, Event);
}

void TfDimmer::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    if (FClosing || !isVisible()) return;
    if (FBackGround.isNull() && OriginalBackground && !size().isEmpty()) {
        // Covered before it had a size (a tab not laid out yet): its picture is taken now, not left black.
        CopyBackground();
        DarkenStep(FAlpha);
        if (OrgDlgForm && FMakeDlgCenter && !FMoved)
            OrgDlgForm->move((width() - OrgDlgForm->width()) / 2,
                             int(std::lround((height() - OrgDlgForm->height()) / 3.0)));
        return;
    }
    if (FDim.isNull()) return;
    if (OrgDlgForm && FMakeDlgCenter && !FMoved)
        OrgDlgForm->move((width() - OrgDlgForm->width()) / 2,
                         int(std::lround((height() - OrgDlgForm->height()) / 3.0)));
    if (OriginalBackground) {
        const QSize Client = OriginalBackground->size();
        const QSize Grown(std::max(FBackGround.width(), Client.width()),
                          std::max(FBackGround.height(), Client.height()));
        if (Grown != FBackGround.size()) {
            QImage Bigger(Grown, QImage::Format_RGB32);
            Bigger.fill(QColor(192, 192, 192));
            QPainter(&Bigger).drawImage(0, 0, FBackGround);
            FBackGround = Bigger;
        }
        FDim = QImage(FBackGround.size(), QImage::Format_RGB32);
    }
    QMetaObject::invokeMethod(this, &TfDimmer::RepaintAfterResize, Qt::QueuedConnection);
}

void TfDimmer::RepaintAfterResize() {
    if (FClosing) return;
    if (!WaitMsg.isEmpty()) DrawWaitMsg(WaitMsg);
    // A plain darkened silver area until somebody copies the background again.
    FBackGround.fill(QColor(192, 192, 192));
    DrawBackground(true);
}

void TfDimmer::paintEvent(QPaintEvent*) {
    QPainter P(this);
    if (FDim.isNull()) {
        // Opaque: without a picture the area is a darkened silver, never what was on screen before.
        P.fillRect(rect(), QColor(192, 192, 192));
        P.fillRect(rect(), QColor(0, 0, 0, FAlpha));
    } else
        P.drawImage(0, 0, FDim);
}
