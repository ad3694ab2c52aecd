#pragma once

#include <QPainter>
#include <QPixmap>
#include <QWidget>

// A form with its dropped panel where it lies on the screen: the drop is a window of its own, so grab() of the form
// alone leaves it out.
inline QPixmap GrabWithDrop(QWidget* Form, QWidget* Drop) {
    const QPoint FormAt = Form->mapToGlobal(QPoint(0, 0));
    const QRect DropRect(Drop->mapToGlobal(QPoint(0, 0)) - FormAt, Drop->size());
    const QRect All = QRect(QPoint(0, 0), Form->size()).united(DropRect);
    QPixmap Out(All.size());
    Out.fill(Qt::white);
    QPainter P(&Out);
    P.drawPixmap(-All.topLeft(), Form->grab());
    P.drawPixmap(DropRect.topLeft() - All.topLeft(), Drop->grab());
    return Out;
}
