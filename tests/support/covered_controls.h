#pragma once

// The controls of a window that an area covers, found by the test's own look: buttons, edits, drop-downs, spin
// boxes, scroll bars, tab bars, text editors and the rows a tree view shows, each clipped to what its parents show.

#include "widgets/notes.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>
#include <QTabBar>
#include <QTextEdit>
#include <QTreeView>

#include <utility>

// W's rect in Window's co-ordinates, cut by each parent up to Window.
inline QRect ShownArea(const QWidget* Window, const QWidget* W, QRect R) {
    for (const QWidget* P = W; P && P != Window; P = P->parentWidget()) {
        const QWidget* Up = P->parentWidget();
        if (!Up) break;
        R &= QRect(Up->mapTo(Window, QPoint(0, 0)), Up->size());
    }
    return R;
}

// Each control shown in Window that Area (in Window's co-ordinates) lies over: "bRun", "row 2 of vEd" ..., with the
// part of it shown.
inline QList<std::pair<QString, QRect>> ControlAreasUnder(const QWidget* Window, const QRect& Area) {
    QList<std::pair<QString, QRect>> Out;
    for (const QWidget* W : Window->findChildren<const QWidget*>()) {
        if (!W->isVisible() || qobject_cast<const TClearPanel*>(W) || qobject_cast<const TClearPanel*>(W->parent()))
            continue;
        const QRect Whole(W->mapTo(Window, QPoint(0, 0)), W->size());
        if (qobject_cast<const QAbstractButton*>(W) || qobject_cast<const QLineEdit*>(W) ||
            qobject_cast<const QComboBox*>(W) || qobject_cast<const QAbstractSpinBox*>(W) ||
            qobject_cast<const QScrollBar*>(W) || qobject_cast<const QTabBar*>(W) ||
            qobject_cast<const QPlainTextEdit*>(W) || qobject_cast<const QTextEdit*>(W) ||
            W->inherits("QsciScintilla")) {
            const QRect Shown = ShownArea(Window, W, Whole);
            if (Shown.intersects(Area))
                Out.append(
                    {W->objectName().isEmpty() ? QString::fromLatin1(W->metaObject()->className()) : W->objectName(),
                     Shown});
        } else if (const auto* View = qobject_cast<const QTreeView*>(W)) {
            const QWidget* Port = View->viewport();
            const QPoint At = Port->mapTo(Window, QPoint(0, 0));
            int N = 0;
            for (QModelIndex I = View->indexAt(QPoint(1, 1)); I.isValid(); I = View->indexBelow(I), ++N) {
                const QRect Cell = View->visualRect(I);
                if (Cell.top() > Port->height()) break;
                const QRect Row =
                    ShownArea(Window, Port, QRect(At.x(), At.y() + Cell.top(), Port->width(), Cell.height()));
                if (Row.intersects(Area))
                    Out.append({QStringLiteral("row %1 of %2").arg(N).arg(View->objectName()), Row});
            }
        }
    }
    return Out;
}

inline QStringList ControlsUnder(const QWidget* Window, const QRect& Area) {
    QStringList Out;
    for (const auto& [Name, Shown] : ControlAreasUnder(Window, Area))
        Out << Name;
    return Out;
}

// Empty when the note covers no control of its window, or stands off the pointer put over each control it covers
// (then comes back when the pointer leaves); else what it kept covered.
inline QString NoteLeavesControlsFree(TClearPanel* Note) {
    QWidget* Owner = Note->parentWidget();
    const QRect Home = Note->geometry();
    QString Kept;
    for (const auto& [Name, Shown] : ControlAreasUnder(Owner, Home)) {
        const QPoint Over = (Shown & Home).center();
        QCursor::setPos(Owner->mapToGlobal(Over));
        Note->FollowPointer();
        if (Note->geometry().contains(Over)) Kept += Name + QLatin1Char(' ');
        QCursor::setPos(Owner->mapToGlobal(QPoint(-50, -50)));
        Note->FollowPointer();
        if (Note->geometry() != Home) Kept += QStringLiteral("(not back after %1) ").arg(Name);
    }
    return Kept.trimmed();
}
