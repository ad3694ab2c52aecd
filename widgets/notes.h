#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

class QTimer;
class QUrl;

// What a note tells, which gives its colours: a result green, information blue, a warning amber, an error red.
enum TNoteKind { nkResult, nkInfo, nkWarning, nkError };

// A note: a panel in a corner that reports a result without stopping the user, ended by its timer or a click.
// Text of the form "text<a>target;link</a>after" shows a link line and a line after it.
class TClearPanel : public QWidget {
    Q_OBJECT
public:
    explicit TClearPanel(QWidget* Owner);
    ~TClearPanel() override;

    void SetMsg(const QString& Msg);
    void ResizeFromText();
    void Start(int Pause);
    void EndDisplay();
    bool Running() const;
    void SetPicture(const QPixmap& Picture) { FPicture = Picture; }
    // The face's gradient and outline of the kind.
    void SetKind(TNoteKind Kind);
    TNoteKind Kind() const { return FKind; }

    QString FMsg;
    QString FClickRef;
    QString FClickJump;
    QString PostMsg;
    QRect FClickRefZone;
    bool FPainted = false;
    // The face's alpha this paint uses (fading in, then 245).
    int FaceAlpha() const { return FFaceAlpha; }
    // Takes the first place at Want's height or below that covers no control and no other note; where there is
    // none, Want, from which it steps aside while the pointer is over a control it covers.
    void Place(const QRect& Want);
    // The place it takes when the pointer is not over a control it covers.
    QRect Home() const { return FHome; }
    // Steps aside, or back, for the pointer where it is now, and takes free space when controls came under it since;
    // a timer calls it while the note shows.
    void FollowPointer();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;

private:
    QRect TextArea() const;
    QFont NoteFont() const;
    // Where the text, link and post text go inside the text area.
    void Layout(QRect& Text, QRect& Link, QRect& Post) const;

    QPixmap FPicture;
    QColor FStartColor{205, 243, 206};
    QColor FEndColor{69, 179, 17};
    QColor FBorderColor{20, 92, 22};
    TNoteKind FKind = nkResult;
    QTimer* ShowTimer = nullptr;
    QTimer* FFadeTimer = nullptr;
    QTimer* FPointerTimer = nullptr;
    QRect FWant, FHome;
    bool FAside = false;
    int FFadeStep = 0;
    int FFaceAlpha = 245;
};

// The window notes without a control sit on, and its top row (tabs and buttons), which its notes stay below. Main
// thread only.
void SetNoteMainForm(QWidget* Form, QWidget* TopRow = nullptr);
// A bar of controls (a tab's toolbar) that the notes of any form holding it stay below while it shows. Main thread
// only.
void KeepNotesBelow(QWidget* Bar);
QWidget* NoteMainForm();
// How a note's link is opened; tests replace it. Only http and https links reach it.
void SetNoteLinkOpener(std::function<void(const QUrl&)> Opener);
// The notes on screen now, in the order shown.
QList<TClearPanel*> ShowingNotes();

// A note 350 x 50 in the top-right corner of Control (or the main window), or the first place below it that covers
// no control, no bar it holds and no note still showing.
void ShowNoteMsg(QWidget* Control, const QString& Msg, const QPixmap& Image = QPixmap(), int PauseMs = 10000,
                 bool Flag = true, TNoteKind Kind = nkResult);
// A note below the control (or the first free place below that), kept inside the main window, for 8000 ms.
void ShowNoteAtControl(QWidget* Edit, const QString& Msg, bool Flag = true, const QPixmap& Image = QPixmap(),
                       TNoteKind Kind = nkResult);
// Nothing for an empty text or in quiet mode.
void AddNotePanel(QWidget* Owner, const QString& Msg, const QRect& Rect, const QPixmap& Image, int PauseMs,
                  bool Flag = true, TNoteKind Kind = nkResult);
