#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>

class QCheckBox;
class QDialog;
class QFrame;
class QLabel;
class QProgressBar;
class QTextEdit;
class TfDimmer;
class TNewButton;
class TNewEdit;

// Button sets of the message dialog; the ordinal is stored by callers.
// bttSaveDiscardCancel answers mrYes (save), mrNo (discard) or mrCancel.
enum TBtnType { bttYesNo, bttOK, bttOKCancel, bttNone, bttMsgOK, bttMsgCancel, bttMsgReplace, bttSaveDiscardCancel };

// Find options, bit = ordinal.
enum TDFindOption {
    frDown,
    frFindNext,
    frHideMatchCase,
    frHideWholeWord,
    frHideUpDown,
    frDisableMatchCase,
    frDisableUpDown,
    frDisableWholeWord,
    frReplace,
    frReplaceAll,
    frShowHelp,
    frMatchCase,
    frWholeWord,
    frPrompt,
    frRegEx,
    frUp
};
using TDFindOptions = quint16;
constexpr TDFindOptions FindOption(TDFindOption Option) {
    return TDFindOptions(1u << Option);
}
// The five options the find-and-replace dialog reads and returns.
constexpr TDFindOptions CReplaceDialogOptions =
    FindOption(frMatchCase) | FindOption(frWholeWord) | FindOption(frPrompt) | FindOption(frRegEx) | FindOption(frUp);

// Dialog results: the modal-result numbering the callers store.
constexpr int mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7, mrReplace = 10, mrSkip = 11, mrReplaceAll = 12;

// The answer of a dialog that does not wait: the dialog, its name, the result.
using TDlgEvent = std::function<void(QObject* FormSender, const QString& DlgName, int ModalResult)>;

// The borderless dialog laid into the area it concerns: a message with a button set (kind 0), a one-line input (1),
// find and replace (2) or a wait with a Cancel button (3). Closing frees it.
class TfMsgDialog : public QWidget {
    Q_OBJECT
public:
    explicit TfMsgDialog(QWidget* Parent = nullptr);

    void SetBtnStyle(TBtnType ABtnType);
    // "<br>" in any case is a line break; sizes the message panel to the text.
    void SetInfoText(const QString& Txt);
    void SetResult(int Value);
    // Message 12053: the dialog ends with 2.
    void DialogDone();
    // Shows the panel of the kind and hides the others.
    void ShowKind(int Kind);
    QFrame* KindPanel(int Kind) const;
    // The text's height in the message panel, as measured for sizing.
    int InfoTextHeight() const { return FTextHeight; }

    bool HaveResult = false;
    int ResultValue = 0;
    TBtnType BtnType = bttOK;
    int RetResult[4] = {0, 0, 0, 0};
    QString Token;
    TfDimmer* Dimmer = nullptr;
    TDlgEvent FOnCloseDialog;
    bool Moving = false;
    QPoint MoveStart;

    QFrame* pMsgDlg;
    QLabel* lMsgDlgTitle;
    QWidget* pMsg;
    QTextEdit* lMsgDlgInfo;
    TNewButton* bMsgDlgB1;
    TNewButton* bMsgDlgB2;
    TNewButton* bMsgDlgB3;
    TNewButton* bMsgDlgB4;
    QFrame* pEditDlg;
    QLabel* lEditTitle;
    QLabel* lEditCaption;
    TNewEdit* eEdit;
    TNewButton* bYes;
    TNewButton* bNo;
    QFrame* pReplaceDlg;
    QLabel* lRepTitle;
    TNewEdit* eFind;
    TNewEdit* eReplace;
    QCheckBox* cbCase;
    QCheckBox* cbWholeWords;
    QCheckBox* cbPrompt;
    QCheckBox* cbReverse;
    QCheckBox* cbRegEx;
    TNewButton* bReplace;
    TNewButton* bReplaceAll;
    TNewButton* bRepCancel;
    QFrame* pWaitDlg;
    QLabel* lWaitTitle;
    QLabel* lWaitCaption;
    QProgressBar* PB;
    TNewButton* bWaitCancel;

signals:
    void ResultChosen(int Value);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    QFrame* NewPanel(const QString& Name, int Height, QLabel*& Title, QWidget*& Body, QWidget*& Bar);
    void PlaceInfo();
    void StoreReplaceAnswer();
    int FTextHeight = 0;
};

// Dialog kinds.
constexpr int dkMessage = 0, dkEdit = 1, dkReplace = 2, dkWait = 3;

int InternalShowMsg(const QString& DlgName, QWidget* Parent, QWidget* LockPanel, const QString& Title,
                    const QString& Msg, const QPoint& Point, TBtnType BtnType, bool Dim, int Kind,
                    const QString& EditText, const QString& ReplaceText, TDFindOptions RepOptions, bool NoWait);
int ShowMsgOK(const QString& DlgName, QWidget* Parent, QWidget* LockPanel, const QString& Title, const QString& Msg);
int ShowMsgDlg(const QString& DlgName, QWidget* Parent, QWidget* LockPanel, const QString& Title, const QString& Msg,
               TBtnType BtnType);
// Value is emptied first and takes the entered text only when the answer is Yes.
void ShowEditDlg(const QString& DlgName, QWidget* Parent, QWidget* LockPanel, const QString& Title, const QString& Msg,
                 const QString& InitialText, QString& Value);
// Panels[0] is the lock panel; the child controls of the others are locked by the tag rule meanwhile.
void ShowEditDlgLocked(const QString& DlgName, QWidget* Parent, const QList<QWidget*>& Panels, const QString& Title,
                       const QString& Msg, const QString& InitialText, QString& Value);
// Unless the answer is 2 the three variables take the dialog's texts and its five options.
int ShowReplaceDlg(const QString& DlgName, QWidget* Parent, QWidget* LockPanel, const QString& Title, QString& FindText,
                   QString& ReplaceText, TDFindOptions& Options, bool Dim);
// Returns at once; the answer comes through OnClose, which closes the dialog with CloseMsgDlg.
void ShowMsgAsync(const QString& DlgName, QWidget* Parent, QWidget* LockPanel, const QString& Title, const QString& Msg,
                  TDlgEvent OnClose, TBtnType BtnType, int Kind = dkMessage, const QString& EditText = QString(),
                  const QString& ReplaceText = QString(), TDFindOptions RepOptions = 0);
void CloseMsgDlg(const QString& DlgName);
// Removing the name ends the call that waits under it.
void UnregisterDialog(const QString& DlgName);
// Ends every message dialog registered under the name with 2.
void SendDialogDone(const QString& DlgName);
// The object registered under the name (names compare without case), or null.
QObject* OpenDialog(const QString& DlgName);

// Hosts Form over a dimmed Parent until the form finishes; its result (a rejected form gives 2), 2 when the program
// closes meanwhile, -1 when the wait failed. Quiet automation: 1 at once.
int ShowDimModal(const QString& DlgName, QWidget* Parent, QWidget* LockPanel, QDialog* Form);
// With a name: that name waits in ShowDimModal; empty: any ShowDimModal waits.
bool IsDimModalActive(const QString& DlgName);
// A form over a dimmed area without waiting, registered under its object name until CloseBlockMsg.
void ShowBlockMsg(QWidget* Parent, QWidget* LockPanel, QWidget* Form);
void RefreshBlockMsg(QWidget* Parent, QWidget* LockPanel, QWidget* Form);
// Form null: the wait overlay of Control.
void CloseBlockMsg(QWidget* Control, QWidget* LockPanel, QWidget* Form);
// A dimmed Control with a wait text, registered under the control's name followed by its tag.
void ShowWaitDim(QWidget* Control, QWidget* LockPanel, const QString& Msg);
