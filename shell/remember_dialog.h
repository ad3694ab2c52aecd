#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

enum TRememberMode { rmBeta, rmSchemaScript, rmDataScript, rmFirstSchema };

// Asks for confirmation (or shows a hint) and offers "Do not show again"; callers read cbNoShow and the result.
class TfRemberDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfRemberDlg(QWidget* Parent = nullptr);

    void Load(TRememberMode Mode, bool IsSwitch);

    QLabel* lTitle;
    QLabel* iLogo;
    QPlainTextEdit* mInfo;
    QCheckBox* cbNoShow;
    QPushButton* bOK;
    QPushButton* bCancel;

private:
    void HideLogo();
};
