#include "shell/help_form.h"

#include "core/base/errors.h"
#include "core/base/usage_trace.h"
#include "core/project/closing_flags.h"
#include "core/project/message_ids.h"
#include "shell/small_forms.h"
#include "widgets/html_view.h"

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

TfHelp::TfHelp(const QString& HelpSite, const QString& SnapshotPage, QWidget* Parent)
    : QWidget(Parent), TMessageReceiver(QStringLiteral("fHelp")), FHelpSite(HelpSite), FSnapshotPage(SnapshotPage) {
    setObjectName(QStringLiteral("fHelp"));
    setWindowTitle(QStringLiteral("Help"));
    lLoading = new QLabel(QStringLiteral("Loading help..."), this);
    lLoading->setObjectName(QStringLiteral("lLoading"));
    lLoading->setAlignment(Qt::AlignCenter);
    auto* PM = new QWidget(this);
    PM->setObjectName(QStringLiteral("PM"));
    bRefresh = new QPushButton(QStringLiteral("&Refresh"), PM);
    bBack = new QPushButton(QStringLiteral("&Back"), PM);
    bHome = new QPushButton(QStringLiteral("&Home"), PM);
    bDevTools = new QPushButton(QStringLiteral("Dev Tools"), PM);
#ifndef QT_DEBUG
    // A developer's button: release builds leave it out.
    bDevTools->hide();
#endif
    PB = new QProgressBar(PM);
    PB->setMaximum(1000);
    PB->hide();
    timerPB = new QTimer(this);
    timerPB->setInterval(10);
    connect(timerPB, &QTimer::timeout, this,
            [this] { PB->setValue(PB->value() >= PB->maximum() ? 1 : PB->value() + 1); });
    connect(bRefresh, &QPushButton::clicked, this, [this] {
        if (HV) HV->Reload();
    });
    connect(bBack, &QPushButton::clicked, this, &TfHelp::bBackClick);
    connect(bHome, &QPushButton::clicked, this, &TfHelp::bHomeClick);
    auto* Row = new QHBoxLayout(PM);
    for (QWidget* W : {static_cast<QWidget*>(bRefresh), static_cast<QWidget*>(bBack), static_cast<QWidget*>(bHome),
                       static_cast<QWidget*>(bDevTools)})
        Row->addWidget(W);
    Row->addWidget(PB, 1);
    auto* Main = new QVBoxLayout(this);
    Main->setContentsMargins(0, 0, 0, 0);
    Main->addWidget(PM);
    Main->addWidget(lLoading, 1);
}

TfHelp::~TfHelp() {
    SetDestroying();
}

void TfHelp::Load(TProjectListItem* /*ProjectItem*/, int HelpID) {
    AddTrace(7002);
    CustomHelpID = HelpID;
    IgnoreError = false;
}

void TfHelp::HandleMessage(TMessageRec& Message) {
    if (Message.Msg != ZM_TabActivated || Message.LParam != 0) return;
    AddTrace(7003);
    if (ProgramClosing() || Destroying()) return;
    SetupBrowser();
    if (HV) HV->setFocus();
}

void TfHelp::SetupBrowser() {
    if (FSetupTried) return;
    FSetupTried = true;
    try {
        auto* View = new THtmlView(this);
        HV = View;
    } catch (const std::exception& E) {
        LogSkipped("creating the help view", E);
        HV = nullptr;
        lLoading->setText(QStringLiteral("Failed to configure Chrome Browser. Check for DLLs"));
        return;
    }
    delete layout()->replaceWidget(lLoading, HV); // the label's layout item, which the layout gives up
    lLoading->hide();
    QCoreApplication::processEvents();
    HV->OnLoadStart = [this] {
        PB->setValue(1);
        PB->show();
        timerPB->start();
        IgnoreError = false;
    };
    HV->OnLoadEnd = [this](bool Ok) {
        timerPB->stop();
        PB->hide();
        if (!Ok && !IgnoreError) LoadError(0, QString());
    };
    HV->OnKeyUp = [](int Key, Qt::KeyboardModifiers Mods) {
        if (Mods == Qt::ControlModifier && (Key == Qt::Key_W || Key == Qt::Key_F4))
            PostToProjectManager(MakeMessageRec(ZM_CloseItemTabs, 3, 0));
    };
    HV->LoadUrl(QUrl(QStringLiteral("about:blank")));
    if (CustomHelpID <= 0)
        bHomeClick();
    else
        ShowCustomHelp();
}

void TfHelp::LoadError(int Code, const QString& Text) {
    const QString Head = Code == -3 ? QStringLiteral("Page load has been aborted.\r\n")
                                    : QStringLiteral("Cannot load page at this time.\r\n");
    if (ShowNote) ShowNote(Head + Text, 10000);
}

void TfHelp::ShowCustomHelp() {
    if (!HV) return;
    if (CustomHelpID == 1) {
        InitShellResources();
        QFile F(QStringLiteral(":/shell/SSLAssist.html"));
        if (F.open(QIODevice::ReadOnly)) HV->LoadHtml(QString::fromUtf8(F.readAll()));
    } else if (CustomHelpID == 9996 && !FSnapshotPage.trimmed().isEmpty()) {
        HV->LoadUrl(QUrl::fromUserInput(FSnapshotPage));
    } else {
        bHomeClick();
    }
}

void TfHelp::bBackClick() {
    if (HV && HV->CanGoBack())
        HV->Back();
    else
        ShowCustomHelp();
}

void TfHelp::bHomeClick() {
    if (!HV) return;
    // Without a help site the program's own pages are the help: never a blank page.
    if (FHelpSite.trimmed().isEmpty()) {
        InitShellResources();
        HV->LoadUrl(QUrl(QString::fromLatin1(COfflineHelp)));
    } else {
        HV->LoadUrl(QUrl::fromUserInput(FHelpSite));
    }
}
