/*
 * Draws splitter handles with grip dots and a hover gradient, and lets code move them as a drag
 * would. TSplitterBox creates these handles for QSplitter. A move that cannot be made yet is
 * queued by ManualResize and replayed after a later showEvent.
 */
#include "widgets/new_splitter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <utility>

TNewSplitter::TNewSplitter(Qt::Orientation Orientation, QSplitter* Parent) : QSplitterHandle(Orientation, Parent) {
    setAttribute(Qt::WA_Hover);
}

QList<int> TNewSplitter::DotPositions(int Length) {
    QList<int> Out;
    // Nine dots of 2 pixels, 4 apart, span 8 * 4 + 2 = 34 pixels. For a length of 100 the starts
    // are 34, 38 and so on up to 66.
    for (int I = 0; I < 9; ++I)
        Out << (Length - 34) / 2 + 1 + I * 4;
    return Out;
}

QWidget* TNewSplitter::SizedControl() const {
    QSplitter* Box = splitter();
    const int Index = Box->indexOf(const_cast<TNewSplitter*>(this));
    // A handle sizes the widget before it, so the handle at index 0 has none.
    if (Index <= 0) return nullptr;
    QWidget* Before = Box->widget(Index - 1);
    return Before && Before->isVisible() && Before->isEnabled() && isVisible() ? Before : nullptr;
}

void TNewSplitter::ManualResize(int X, int Y) {
    if (!SizedControl()) {
        FDelayed.append(QPoint(X, Y));
        return;
    }
    // Only the co-ordinate along the splitter's direction counts; the other one is ignored.
    moveSplitter(orientation() == Qt::Horizontal ? X : Y);
    LastManPosition = pos();
}

void TNewSplitter::showEvent(QShowEvent* Event) {
    QSplitterHandle::showEvent(Event);
    if (!AllowDelayedSize || FDelayed.isEmpty()) return;
    // After the splitter has laid out its first sizes, which would undo the move.
    QTimer::singleShot(0, this, [this] {
        // The queue is emptied before the replay because ManualResize appends to it again when
        // there is still nothing to size. The requests run in their old order, so the last one
        // decides the position.
        const QList<QPoint> Queue = std::exchange(FDelayed, {});
        for (const QPoint& Request : Queue)
            ManualResize(Request.x(), Request.y());
    });
}

void TNewSplitter::enterEvent(QEnterEvent* Event) {
    FMouseInside = true;
    update();
    QSplitterHandle::enterEvent(Event);
}

void TNewSplitter::leaveEvent(QEvent* Event) {
    FMouseInside = false;
    update();
    QSplitterHandle::leaveEvent(Event);
}

void TNewSplitter::mouseDoubleClickEvent(QMouseEvent*) {
    emit DoubleClicked();
}

void TNewSplitter::paintEvent(QPaintEvent*) {
    QPainter P(this);
    P.fillRect(rect(), palette().color(QPalette::Window));
    if (FMouseInside) {
        const QColor Base = palette().color(QPalette::Window);
        auto Band = [&](const QRect& R, const QColor& From, const QColor& To) {
            QLinearGradient G(0, R.top(), 0, R.top() + R.height());
            G.setColorAt(0, From);
            G.setColorAt(1, To);
            P.fillRect(R, G);
        };
        // Without a valid mirror colour one gradient covers the handle. Otherwise the second band
        // takes the odd row: a height of 101 splits into 50 and 51.
        if (!MirrorColorFrom.isValid()) {
            Band(rect(), Base, ColorTo);
        } else {
            const int Half = height() / 2;
            Band(QRect(0, 0, width(), Half), Base, ColorTo);
            Band(QRect(0, Half, width(), height() - Half), MirrorColorFrom, MirrorColorTo);
        }
    }
    const QColor Dots = FMouseInside ? DotsHighColor : DotsColor;
    const bool Vertical = orientation() == Qt::Horizontal; // side by side: the handle runs top to bottom
    const int Length = Vertical ? height() : width();
    const int Thickness = Vertical ? width() : height();
    // Centres the 2-pixel dot: a thickness of 6 gives 2, so the dot covers 2 and 3 with two pixels
    // free on either side.
    const int Middle = -1 + Thickness / 2;
    for (int At : DotPositions(Length))
        P.fillRect(Vertical ? QRect(Middle, At, 2, 2) : QRect(At, Middle, 2, 2), Dots);
}

TSplitterBox::TSplitterBox(Qt::Orientation Orientation, QWidget* Parent) : QSplitter(Orientation, Parent) {
    setHandleWidth(6);
}

// QSplitter calls this when it needs a handle and owns the result.
QSplitterHandle* TSplitterBox::createHandle() {
    return new TNewSplitter(orientation(), this);
}
