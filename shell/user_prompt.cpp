#include "shell/user_prompt.h"

#include "widgets/msg_dialog.h"

#include <QWidget>
#include <cstdio>

bool TDialogPrompt::Confirm(const QString& Text) {
    if (!FParent) {
        std::fprintf(stderr, "%s\n", qPrintable(Text));
        return false;
    }
    return ShowMsgDlg(QStringLiteral("startup"), FParent, nullptr, QStringLiteral("SQL Zelvo"), Text, bttYesNo) ==
           mrYes;
}

void TDialogPrompt::ShowMessage(const QString& Text) {
    if (!FParent) {
        std::fprintf(stderr, "%s\n", qPrintable(Text));
        return;
    }
    ShowMsgOK(QStringLiteral("other"), FParent, nullptr, QStringLiteral("SQL Zelvo"), Text);
}
