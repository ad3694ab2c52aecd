#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QAbstractItemView;
class QModelIndex;
class QObject;
class QString;
class QWidget;

// Routines the forms share for work on their controls. Main thread only.

// True while the key (a Qt::Key) is held down. Modifier keys come from the window system's modifier state; other
// keys from the X keyboard map when the program runs on X11, else false.
bool IsKeyDown(int Key);
// Tests replace the key state; an empty function restores the real one.
void SetKeyStateHook(std::function<bool(int Key)> Hook);

// The control can take the focus and its window exists and is shown.
bool CanFocusOnVisibleForm(const QWidget* Control);

// An event of a control that a clone takes over: a handler stored with the control and connected to its signal.
// Qt gives no list of a signal's connections, so handlers that must survive cloning are set this way.
void SetControlEvent(QWidget* Control, const char* Signal, std::function<void()> Handler);

// Copies the settings of Source onto the same-named writable properties of Target: numbers, Booleans, enumerations,
// flags, positions and sizes, and the events set by SetControlEvent. Texts (captions) and the object name stay as the
// target has them.
void CopyControlProperties(const QObject* Source, QObject* Target);

// The screen rectangle for a popup of PopupSize beside the cell of Index: at the cell, moved up or left to stay
// inside the work area of the cell's monitor (10 px above its bottom, 5 px before its right edge), and never above
// or left of the work area's corner plus 5.
QRect PopupRectForNode(const QAbstractItemView* Grid, const QModelIndex& Index, const QSize& PopupSize);
// The placement rule over rectangles: Cell in screen co-ordinates, WorkArea of its monitor.
QRect PopupRectInWorkArea(const QRect& Cell, const QSize& PopupSize, const QRect& WorkArea);

// The text, in the grid's font, is wider than the cell less 11 pixels; true without a grid.
bool IsNodeTextClipped(const QAbstractItemView* Grid, const QModelIndex& Index, const QString& Text);

// The width the cells of Column ask of the view's delegate (text, picture and margins), over at most MaxRows rows
// in view order; a tree's rows are indented by their level. 0 without a model or a delegate.
int CellsWidth(const QAbstractItemView* View, int Column, int MaxRows = 100);

// The innermost enabled, visible child widget of Parent under the screen point, or null.
QWidget* ControlAtPoint(const QPoint& ScreenPoint, QWidget* Parent);

// The save dialog of one kind of file: Filter as "Name|*.ext", Ext as ".ext". The chosen name ends in Ext (in any
// case), also one with dots of its own ("sakila.v2"), which the dialog's own default suffix leaves as it is; empty
// when cancelled.
QString AskSaveFileName(QWidget* Parent, const QString& Proposed, const QString& Filter, const QString& Ext,
                        const QString& Title = QString());
