#include "shell/window_placement.h"

#include "core/settings/system_settings.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace {

// One axis of the centring rule: Pos/Size of the form, RPos/RSize of the reference, MPos/MSize of the monitor.
void FitAxis(int& Pos, int& Size, int RPos, int RSize, int MPos, int MSize, int Margin) {
    if (Size < RSize)
        Pos = RPos + (RSize - Size) / 2;
    else
        Pos = std::max(MPos, RPos - (Size - RSize) / 2);
    if (MSize < Size) Size = MSize;
    // Reaching the edge counts as beyond it.
    if (Pos + Size >= MPos + MSize) {
        Pos = MPos;
        Size = MSize - Margin;
    }
}

qint64 DistanceSquared(const QRect& R, const QPoint& P) {
    const qint64 DX = P.x() < R.left() ? R.left() - P.x() : (P.x() > R.right() ? P.x() - R.right() : 0);
    const qint64 DY = P.y() < R.top() ? R.top() - P.y() : (P.y() > R.bottom() ? P.y() - R.bottom() : 0);
    return DX * DX + DY * DY;
}

} // namespace

int NearestMonitor(const QList<TMonitor>& Monitors, const QPoint& Point) {
    int Best = 0;
    qint64 BestDistance = -1;
    for (int I = 0; I < Monitors.size(); ++I) {
        const qint64 D = DistanceSquared(Monitors[I].Bounds, Point);
        if (BestDistance < 0 || D < BestDistance) {
            Best = I;
            BestDistance = D;
        }
    }
    return Best;
}

TPlacement PlaceRectOnMonitor(const QRect& Form, bool Moved, int MonitorIndex, const QList<TMonitor>& Monitors,
                              const QRect& Owner) {
    TPlacement Result{Form, Moved, false, false};
    int Index = -1;
    QRect R;
    if (MonitorIndex == -1 && !Monitors.isEmpty() && Owner.isValid()) {
        Index = NearestMonitor(Monitors, Owner.center());
        R = Owner;
    } else if (MonitorIndex >= 0 && MonitorIndex < Monitors.size()) {
        Index = MonitorIndex;
        R = Monitors[Index].WorkArea;
    }
    int Left = Form.left(), Top = Form.top(), Width = Form.width(), Height = Form.height();
    if (Index < 0) {
        if (Monitors.isEmpty()) {
            Result.Moved = false;
            return Result;
        }
        const QRect M0 = Monitors[0].Bounds;
        Left = M0.left();
        Top = M0.top();
        if (Left + Width > M0.left() + M0.width()) Width = M0.left() + M0.width() - Left;
        if (Top + Height > M0.top() + M0.height()) Height = M0.top() + M0.height() - Top;
        Result.Rect = QRect(Left, Top, Width, Height);
        Result.Changed = Result.Rect != Form;
        return Result;
    }
    const QRect M = Monitors[Index].Bounds;
    // Moved forces centring: start just outside the monitor.
    if (Moved) Left = M.left() - 2;
    const bool CornerInside =
        Left >= M.left() && Left <= M.left() + M.width() && Top >= M.top() && Top <= M.top() + M.height();
    if (CornerInside) {
        Result.Moved = false;
        return Result;
    }
    FitAxis(Left, Width, R.left(), R.width(), M.left(), M.width(), 5);
    FitAxis(Top, Height, R.top(), R.height(), M.top(), M.height(), 0);
    Result.Rect = QRect(Left, Top, Width, Height);
    Result.Moved = false;
    Result.Normal = true;
    Result.Changed = Result.Rect != Form;
    return Result;
}

TBoundsRect DefaultBounds(const QRect& WorkArea) {
    TBoundsRect B;
    B.Right = int(std::lround(WorkArea.width() * 0.9));
    B.Bottom = int(std::lround(WorkArea.height() * 0.9));
    B.Left = WorkArea.left() + (WorkArea.width() - B.Right) / 2;
    B.Top = WorkArea.top() + (WorkArea.height() - B.Bottom) / 2;
    return B;
}

QRect StoredBoundsRect(const TBoundsRect& Bounds, int MonitorPlacement, const QList<TMonitor>& Monitors,
                       const QRect& Current) {
    if (MonitorPlacement >= 0 && MonitorPlacement < Monitors.size()) {
        const QRect M = Monitors[MonitorPlacement].Bounds;
        return QRect(Bounds.Left >= M.left() ? Bounds.Left : M.left(), Bounds.Top >= M.top() ? Bounds.Top : M.top(),
                     Bounds.Right, Bounds.Bottom);
    }
    // The placement routine already put the window on monitor 0; without monitors the stored bounds stand.
    if (!Monitors.isEmpty()) return Current;
    return QRect(Bounds.Left, Bounds.Top, Bounds.Right, Bounds.Bottom);
}

QList<TMonitor> ScreenMonitors() {
    QList<TMonitor> Result;
    for (const QScreen* S : QGuiApplication::screens())
        Result.append({S->geometry(), S->availableGeometry()});
    return Result;
}

void ApplyNormalPlacement(QWidget* Form, const QRect& Rect) {
    if (!Form) return;
    if (Form->isMaximized() && Form->isVisible()) {
        // Restore, record, and maximise again: the restored geometry is what a later restore shows.
        Form->showNormal();
        Form->setGeometry(Rect);
        Form->showMaximized();
        return;
    }
    Form->setGeometry(Rect);
}

void PlaceFormOnMonitor(QWidget* Form, bool& Moved, int MonitorIndex) {
    if (!Form) return;
    QRect Owner;
    if (MonitorIndex == -1) {
        const QWidget* O = Form->parentWidget() ? Form->parentWidget()->window() : nullptr;
        if (O) Owner = O->geometry();
    }
    const QRect Current = Form->isMaximized() ? Form->normalGeometry() : Form->geometry();
    const TPlacement P = PlaceRectOnMonitor(Current, Moved, MonitorIndex, ScreenMonitors(), Owner);
    if (P.Normal)
        ApplyNormalPlacement(Form, P.Rect);
    else if (P.Changed)
        Form->setGeometry(P.Rect);
    Moved = P.Moved;
}

int MonitorUnderMouse() {
    return NearestMonitor(ScreenMonitors(), QCursor::pos());
}

int MonitorOfWidget(const QWidget* Form) {
    if (!Form) return 0;
    const QRect G = Form->isMaximized() ? Form->normalGeometry() : Form->geometry();
    return NearestMonitor(ScreenMonitors(), G.center());
}
