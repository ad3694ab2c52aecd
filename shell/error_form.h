#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TRegDetails;

// The error form: shows an error's text and lets the user add an e-mail address, allow contact and copy the text.
class TfError : public QWidget {
    Q_OBJECT
public:
    explicit TfError(QWidget* Parent = nullptr);

    void Load(const QString& ErrMsg);
    void bCloseClick();
    void bCopyClick();

    std::function<void(TfError*)> OnErrDone;
    TRegDetails* RegDetail = nullptr;

    QPlainTextEdit* mError;
    QLineEdit* eEmail;
    QCheckBox* cbTell;
    QPushButton* bCopy;
    QPushButton* bClose;
};
