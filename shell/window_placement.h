#pragma once

#include <QList>
#include <QRect>

class QWidget;
struct TBoundsRect;

// Keeps a form on a monitor: centres it on a chosen monitor (or on its owner), shrinks it to fit, and records the
// result as the window's normal placement, so a later restore from maximised lands in the same place.

struct TMonitor {
    QRect Bounds;   // the whole monitor
    QRect WorkArea; // without panels and docks
};

struct TPlacement {
    QRect Rect;
    bool Moved = false;
    bool Normal = false;  // Rect is to be recorded as the normal placement
    bool Changed = false; // Rect differs from the form's rectangle on entry
};

// The rule over rectangles. MonitorIndex -1 places relative to Owner (the owner's or main form's bounds) on the
// monitor nearest to it; an index out of range puts the form at monitor 0's top-left corner and keeps Moved.
TPlacement PlaceRectOnMonitor(const QRect& Form, bool Moved, int MonitorIndex, const QList<TMonitor>& Monitors,
                              const QRect& Owner = QRect());
// The monitor whose bounds are nearest to the point (0 when there are none).
int NearestMonitor(const QList<TMonitor>& Monitors, const QPoint& Point);
// 90% of the work area, centred on it. Right and Bottom of the result hold width and height.
TBoundsRect DefaultBounds(const QRect& WorkArea);
// The stored bounds applied at show: kept on the stored monitor when that exists.
QRect StoredBoundsRect(const TBoundsRect& Bounds, int MonitorPlacement, const QList<TMonitor>& Monitors,
                       const QRect& Current);

// The screens of the application, in their order.
QList<TMonitor> ScreenMonitors();
void PlaceFormOnMonitor(QWidget* Form, bool& Moved, int MonitorIndex);
int MonitorUnderMouse();
// The monitor a window lies on.
int MonitorOfWidget(const QWidget* Form);
// Records the rectangle as the window's normal (restored) geometry.
void ApplyNormalPlacement(QWidget* Form, const QRect& Rect);
