/*
 * Shows one of a few fixed warnings or hints, with a check box for not showing it again. The
 * constructor builds the widgets with an empty title and text, so Load has to run before the
 * dialog is shown. Load picks the wording by mode, decides whether OK is offered and names the
 * other button. The two buttons end the dialog as accepted or rejected; the check box is not
 * evaluated here and is left to the caller.
 */
#include "shell/remember_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfRemberDlg::TfRemberDlg(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("fRemberDlg"));
    // With this attribute exec() deletes the dialog before it returns. cbNoShow must therefore be
    // read while the dialog still exists, for example in a handler of its finished signal; the
    // value exec() returns stays usable.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(460, 300);
    iLogo = new QLabel(this);
    iLogo->setObjectName(QStringLiteral("iLogo"));
    iLogo->setFixedHeight(64);
    // Without an icon of its own the dialog takes the application's. If there is none either, the
    // pixmap is null and the label stays blank, still 64 high.
    iLogo->setPixmap(windowIcon().pixmap(64, 64));
    lTitle = new QLabel(this);
    lTitle->setObjectName(QStringLiteral("lTitle"));
    QFont F = lTitle->font();
    F.setBold(true);
    F.setPointSize(F.pointSize() + 2);
    lTitle->setFont(F);
    mInfo = new QPlainTextEdit(this);
    mInfo->setObjectName(QStringLiteral("mInfo"));
    mInfo->setReadOnly(true);
    cbNoShow = new QCheckBox(QStringLiteral("Do not show again"), this);
    cbNoShow->setObjectName(QStringLiteral("cbNoShow"));
    bOK = new QPushButton(QStringLiteral("&OK"), this);
    bOK->setObjectName(QStringLiteral("bOK"));
    bCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* Buttons = new QHBoxLayout;
    Buttons->addWidget(cbNoShow);
    Buttons->addStretch(1);
    Buttons->addWidget(bOK);
    Buttons->addWidget(bCancel);
    auto* Main = new QVBoxLayout(this);
    Main->addWidget(iLogo);
    Main->addWidget(lTitle);
    Main->addWidget(mInfo, 1);
    Main->addLayout(Buttons);
}

// Takes the logo's height off the window so that the text area does not grow into the gap: 300
// high becomes 236. isHidden() is false for a child whose window has not been shown yet, so this
// works before show(), and a second call does not shrink the window again.
void TfRemberDlg::HideLogo() {
    if (iLogo->isHidden()) return;
    const int H = iLogo->height();
    iLogo->hide();
    resize(width(), height() - H);
}

// IsSwitch matters for rmSchemaScript alone, where it chooses between the source and the target
// wording. rmBeta is the mode that keeps the logo; a logo hidden by another mode is not brought
// back.
void TfRemberDlg::Load(TRememberMode Mode, bool IsSwitch) {
    // The texts hold Windows line ends, reduced here to a single line feed. With ShowOK false the
    // remaining button still rejects, so for a hint a rejected result means no more than closed.
    const auto Fill = [this](const char* Title, const char* Text, bool ShowOK, const char* Other) {
        lTitle->setText(QLatin1String(Title));
        mInfo->setPlainText(QString::fromLatin1(Text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        bOK->setVisible(ShowOK);
        bCancel->setText(QLatin1String(Other));
    };
    switch (Mode) {
    case rmBeta:
        Fill("Version 6 - BETA Version",
             "This version is still under development!\r\nPlease ensure you BACKUP your databases prior to "
             "scripting.\r\nWe STRONGLY recommend only using this version of SQL Zelvo on development or test "
             "databases and not on production.\r\n\r\nThanks\r\nSQL Zelvo Team",
             false, "&Close");
        break;
    case rmSchemaScript:
        if (IsSwitch)
            Fill("Execute Change Script on SOURCE",
                 "This process WILL change your SOURCE database schema!\r\nWe strongly recommend backing up your "
                 "source database before running this script.\r\n\r\nContinue executing the script?",
                 true, "&Cancel");
        else
            Fill("Execute Change Script on Target",
                 "This process WILL change your target database schema!\r\nWe recommend backing up your target "
                 "database before running this script.\r\n\r\nContinue executing the script?",
                 true, "&Cancel");
        HideLogo();
        break;
    case rmDataScript:
        Fill("Execute Change Script on Target",
             "This process WILL change your target database data!\r\nWe strongly recommend backing up your target "
             "database before running this script.\r\n\r\nContinue executing the script?",
             true, "&Cancel");
        HideLogo();
        break;
    case rmFirstSchema:
        Fill("First Time Schema Compare Help",
             "Click Display button to change the Compare layout.\r\nClick Apply Filters to add new filter - click "
             "away to apply filter.\r\nCtrl+Click the column heading to change the sort order\r\nRight Click the "
             "column heading to change the alignment\r\nColumns can be dragged to different positions as can "
             "results tabs.\r\nClick Script to generate synchronize script for any changes.",
             false, "&Close");
        HideLogo();
        break;
    }
}
