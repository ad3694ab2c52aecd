#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QSplitter>
#include <QSplitterHandle>

// A splitter handle with a row of nine grip dots and, under the mouse, a two-part gradient.
class TNewSplitter : public QSplitterHandle {
    Q_OBJECT
public:
    TNewSplitter(Qt::Orientation Orientation, QSplitter* Parent);

    bool AllowDelayedSize = false;
    QColor ColorFrom{Qt::white};
    QColor ColorTo{220, 234, 250};
    // Invalid: one gradient over the whole handle.
    QColor MirrorColorFrom;
    QColor MirrorColorTo;
    QColor DotsColor{128, 128, 128};
    QColor DotsHighColor{51, 102, 170};
    QPoint LastManPosition;

    // Moves the handle as a drag to (X, Y) would; without a control to size (hidden now), the request waits until the
    // handle is shown, when AllowDelayedSize is set.
    void ManualResize(int X, int Y);
    bool MouseInside() const { return FMouseInside; }
    // The start of each grip dot along the handle's length.
    static QList<int> DotPositions(int Length);

signals:
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent* Event) override;
    // Shown again: the waiting size requests run.
    void showEvent(QShowEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;

private:
    QWidget* SizedControl() const;

    bool FMouseInside = false;
    QList<QPoint> FDelayed;
};

// A splitter whose handles are TNewSplitter.
class TSplitterBox : public QSplitter {
    Q_OBJECT
public:
    explicit TSplitterBox(Qt::Orientation Orientation, QWidget* Parent = nullptr);
    TNewSplitter* Handle(int Index) const { return qobject_cast<TNewSplitter*>(handle(Index)); }

protected:
    QSplitterHandle* createHandle() override;
};
