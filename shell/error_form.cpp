#include "shell/error_form.h"

#include "core/base/usage_trace.h"
#include "shell/reg_details.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

TfError::TfError(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("fError"));
    setWindowTitle(QStringLiteral("SQL Zelvo Error"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* Layout = new QVBoxLayout(this);
    auto* Title = new QLabel(QStringLiteral("System Error"), this);
    QFont F = Title->font();
    F.setBold(true);
    F.setPointSizeF(F.pointSizeF() * 1.4);
    Title->setFont(F);
    auto* Info = new QLabel(
        QStringLiteral("Sorry! There has been an unhandled application error and the details are below. SQL Zelvo may "
                       "not run as expected any more and we recommend you shut down and start again. If the problem "
                       "persists please write to support@sqlzelvo.example with the details below."),
        this);
    Info->setWordWrap(true);
    mError = new QPlainTextEdit(this);
    mError->setReadOnly(true);
    eEmail = new QLineEdit(this);
    eEmail->setPlaceholderText(QStringLiteral("E-mail"));
    cbTell = new QCheckBox(QStringLiteral("Please contact me"), this);
    bCopy = new QPushButton(QStringLiteral("Copy Text"), this);
    bCopy->setToolTip(QStringLiteral("Copy error text plus log data to clipboard.\r\nPlease send us this data so we "
                                     "can track down and correct the error."));
    bClose = new QPushButton(QStringLiteral("&Close"), this);
    auto* Buttons = new QHBoxLayout;
    Buttons->addWidget(cbTell);
    Buttons->addStretch();
    Buttons->addWidget(bCopy);
    Buttons->addWidget(bClose);
    Layout->addWidget(Title);
    Layout->addWidget(Info);
    Layout->addWidget(mError, 1);
    Layout->addWidget(eEmail);
    Layout->addLayout(Buttons);
    connect(bClose, &QPushButton::clicked, this, &TfError::bCloseClick);
    connect(bCopy, &QPushButton::clicked, this, &TfError::bCopyClick);
}

void TfError::Load(const QString& ErrMsg) {
    AddTrace(9502);
    static const QRegularExpression Break(QStringLiteral("<br>"), QRegularExpression::CaseInsensitiveOption);
    mError->setPlainText(QString(ErrMsg).replace(Break, QStringLiteral("\n")));
}

void TfError::bCloseClick() {
    AddTrace(9501);
    if (!cbTell->isChecked())
        eEmail->clear();
    else if (eEmail->text().trimmed().isEmpty())
        cbTell->setChecked(false);
    if (OnErrDone) OnErrDone(this);
}

void TfError::bCopyClick() {
    QString Text = mError->toPlainText();
    if (RegDetail) Text += QStringLiteral("\n") + TRegDetails::DiagnosticText();
    QApplication::clipboard()->setText(Text);
}
