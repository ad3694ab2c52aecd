/*
 * Provides the release notes window and the about box, two independent dialogs that delete
 * themselves on close. The release notes are filled by Load, which reads HTML from the program's
 * resources or from another path. The about box leaves its product name and version labels empty
 * for its creator to fill.
 */
#include "shell/small_forms.h"

#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// The resources live in a static library: they are registered on first use.
void InitShellResources() {
    // A linker may drop a library's resource object that nothing refers to; this macro supplies
    // the reference. Repeated calls do no harm, so Load can make one each time. The macro declares
    // a global function, so it must stay outside any namespace.
    Q_INIT_RESOURCE(shell);
}

TfReleaseNotes::TfReleaseNotes(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("fReleaseNotes"));
    setWindowTitle(QStringLiteral("Release Notes"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(640, 480);
    reRelNotes = new QTextBrowser(this);
    reRelNotes->setObjectName(QStringLiteral("reRelNotes"));
    // A clicked link neither replaces the notes nor starts a browser.
    reRelNotes->setOpenLinks(false);
    bClose = new QPushButton(QStringLiteral("Close"), this);
    bClose->setObjectName(QStringLiteral("bClose"));
    connect(bClose, &QPushButton::clicked, this, &QDialog::accept);
    auto* Main = new QVBoxLayout(this);
    Main->addWidget(reRelNotes, 1);
    auto* Row = new QHBoxLayout;
    Row->addStretch(1);
    Row->addWidget(bClose);
    Main->addLayout(Row);
}

// Registration has to come before the file is opened, because a ":/" path is looked up among the
// registered resources. The content is decoded as UTF-8; if it cannot be opened, a short plain
// text takes its place.
void TfReleaseNotes::Load(const QString& Source) {
    InitShellResources();
    QFile F(Source);
    if (F.open(QIODevice::ReadOnly)) {
        reRelNotes->setHtml(QString::fromUtf8(F.readAll()));
        return;
    }
    reRelNotes->clear();
    reRelNotes->setPlainText(QStringLiteral("SQL Zelvo Release Notes\nError loading data.."));
}

TfStartUp::TfStartUp(const QString& SupportSite, QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("fStartUp"));
    setWindowTitle(QStringLiteral("About SQL Zelvo"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(380, 140);
    lProductName = new QLabel(this);
    lProductName->setObjectName(QStringLiteral("lProductName"));
    QFont F = lProductName->font();
    F.setPointSize(F.pointSize() + 6);
    F.setBold(true);
    lProductName->setFont(F);
    lVersion = new QLabel(this);
    lVersion->setObjectName(QStringLiteral("lVersion"));
    auto* Picture = new QLabel(this);
    Picture->setPixmap(windowIcon().pixmap(64, 64));
    bCancel = new QPushButton(QStringLiteral("Close"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bWebSite = new QPushButton(SupportSite, this);
    bWebSite->setObjectName(QStringLiteral("bWebSite"));
    bWebSite->setFlat(true);
    bWebSite->setVisible(!SupportSite.isEmpty());
    connect(bCancel, &QPushButton::clicked, this, &QDialog::accept);
    // SupportSite is captured by value, as the reference parameter is gone by the time of the
    // click. fromUserInput also accepts a host name without a scheme and makes a full address of
    // it.
    connect(bWebSite, &QPushButton::clicked, this,
            [SupportSite] { QDesktopServices::openUrl(QUrl::fromUserInput(SupportSite)); });
    auto* Main = new QVBoxLayout(this);
    auto* Top = new QHBoxLayout;
    Top->addWidget(Picture);
    auto* Texts = new QVBoxLayout;
    Texts->addWidget(lProductName);
    Texts->addWidget(lVersion);
    Top->addLayout(Texts, 1);
    Main->addLayout(Top);
    auto* Row = new QHBoxLayout;
    Row->addWidget(bWebSite);
    Row->addStretch(1);
    Row->addWidget(bCancel);
    Main->addLayout(Row);
}
