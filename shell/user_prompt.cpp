#include "shell/user_prompt.h"

#include <QMessageBox>

bool TBoxPrompt::Confirm(const QString& Text) {
    return QMessageBox::question(FParent, QStringLiteral("SQL Zelvo"), Text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void TBoxPrompt::ShowMessage(const QString& Text) {
    QMessageBox::information(FParent, QStringLiteral("SQL Zelvo"), Text);
}
