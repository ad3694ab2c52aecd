#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QFrame;
class QTimer;

// The integer a control keeps for its owner's use (the lock rule reads it); 0 when never set.
int ControlTag(const QWidget* Control);
void SetControlTag(QWidget* Control, int Value);
// The lock rule on the direct child controls of Panel: locking disables the enabled ones and adds 10 to the tag of
// those already disabled; unlocking takes 10 off a tag above 9 (the control stays disabled) and enables the others.
void LockControls(QWidget* Panel, bool Unlock);

// Transitions off (the system setting): overlays show and leave without fading. Main thread only.
bool HideTransitions();
void SetHideTransitions(bool Value);

// A darkened picture of one control laid over it as a child widget: the backdrop of in-window dialogs and the
// "waiting" display of a tab. While it is up the lock panel's controls are disabled. Close() frees it.
class TfDimmer : public QWidget {
    Q_OBJECT
public:
    explicit TfDimmer(QWidget* Owner = nullptr);
    ~TfDimmer() override;

    // Covers Background; with WithWait and a text, a white wait panel shows it. Centered is not used.
    void ShowWait(QWidget* Background, bool Centered, QWidget* LockPanel, bool WithWait, const QString& Msg);
    // Covers Background as the backdrop of DialogFrm, then locks LockPanel when given.
    void ShowDlg2(QWidget* Background, QWidget* DialogFrm, QWidget* LockPanel = nullptr);
    // "," and "|" become line breaks.
    void UpdateWaitMsg(const QString& Msg);
    // Fades the darkening out; the overlay stays until closed.
    void CloseWithAni();
    void CopyBackground();
    void DrawBackground(bool OverrideAnimate);
    void DrawWaitMsg(const QString& Msg);
    void DoLockPanel(bool Unlock);
    // Unlocks the lock panel and frees the overlay (with its dialog) once control returns to the event loop.
    void Close();
    bool Closing() const { return FClosing; }

    // The alpha levels of the fade-in and fade-out the overlay last drew or is drawing.
    static QList<int> FadeInLevels(int Width, int MaxAlpha, bool Animate);
    static QList<int> FadeOutLevels(int Width, int MaxAlpha);
    const QList<int>& LastFadeIn() const { return FLastFadeIn; }
    const QList<int>& LastFadeOut() const { return FLastFadeOut; }
    int Alpha() const { return FAlpha; }
    QString WaitText() const;
    QFrame* WaitPanel() const { return FWaitPanel; }
    // The user dragged the dialog: it is no longer re-centred.
    void MarkMoved() { FMoved = true; }

    int FMaxAlphaLevel = 150;
    bool FAnimateStart = true;
    QPointer<QWidget> OriginalBackground;
    QPointer<QWidget> OrgDlgForm;
    QPointer<QWidget> ALockPanel;
    bool FMakeDlgCenter = false;
    bool FMoved = false;
    QString WaitMsg;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void Cover(QWidget* Background);
    void DarkenStep(int Alpha);
    void RepaintAfterResize();

    QImage FBackGround;
    QImage FDim;
    QFrame* FWaitPanel = nullptr;
    QTimer* FFadeTimer;
    QList<int> FPendingFade;
    QList<int> FLastFadeIn;
    QList<int> FLastFadeOut;
    int FAlpha = 0;
    bool FClosing = false;
};
