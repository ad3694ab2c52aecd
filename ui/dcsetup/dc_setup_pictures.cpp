#include "ui/dcsetup/dc_setup_pictures.h"

#include <QHash>
#include <QPainter>

namespace {

QPixmap Draw(TDCPicture Kind) {
    QPixmap P(Kind == picCheckAll ? QSize(32, 16) : QSize(16, 16));
    P.fill(Qt::transparent);
    QPainter G(&P);
    G.setRenderHint(QPainter::Antialiasing);
    const auto Box = [&G](int X, bool Tick, const QColor& Fill) {
        G.setPen(QColor(90, 90, 90));
        G.setBrush(Fill);
        G.drawRoundedRect(QRectF(X + 1.5, 1.5, 13, 13), 2, 2);
        if (Tick) {
            G.setPen(QPen(QColor(20, 120, 40), 2));
            G.drawPolyline(QPolygonF({QPointF(X + 4, 8), QPointF(X + 7, 11), QPointF(X + 12, 4)}));
        }
    };
    switch (Kind) {
    case picKey:
    case picCanKey: {
        const QColor C = Kind == picKey ? QColor(200, 150, 0) : QColor(190, 190, 190);
        G.setPen(QPen(C, 2));
        G.setBrush(Qt::NoBrush);
        G.drawEllipse(QRectF(2, 4, 7, 7));
        G.drawLine(QPointF(9, 7.5), QPointF(15, 7.5));
        G.drawLine(QPointF(13, 7.5), QPointF(13, 11));
        break;
    }
    case picChecked:
    case picIncluded:
        Box(0, true, Qt::white);
        break;
    case picUnchecked:
    case picNotIncluded:
        Box(0, false, Qt::white);
        break;
    case picNoCompare:
        Box(0, false, QColor(225, 225, 225));
        G.setPen(QPen(QColor(180, 40, 40), 1.5));
        G.drawLine(QPointF(4, 4), QPointF(12, 12));
        break;
    case picFilterOn:
    case picFilterStrong:
    case picPlain: {
        const QColor C = Kind == picFilterStrong ? QColor(20, 90, 200)
                         : Kind == picFilterOn   ? QColor(100, 150, 220)
                                                 : QColor(200, 200, 200);
        G.setPen(Qt::NoPen);
        G.setBrush(C);
        G.drawPolygon(QPolygonF(
            {QPointF(1, 2), QPointF(15, 2), QPointF(9.5, 8), QPointF(9.5, 14), QPointF(6.5, 12), QPointF(6.5, 8)}));
        break;
    }
    case picExpand:
        G.setPen(Qt::NoPen);
        G.setBrush(QColor(80, 80, 80));
        G.drawPolygon(QPolygonF({QPointF(3, 5), QPointF(13, 5), QPointF(8, 11)}));
        break;
    case picConvert:
        G.setPen(QPen(QColor(60, 110, 170), 1.5));
        G.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("fx"));
        break;
    case picCheckAll:
        Box(0, true, Qt::white);
        Box(16, false, Qt::white);
        break;
    }
    return P;
}

} // namespace

const QPixmap& DCPicture(TDCPicture Kind) {
    static QHash<int, QPixmap> Cache;
    auto It = Cache.find(int(Kind));
    if (It == Cache.end()) It = Cache.insert(int(Kind), Draw(Kind));
    return *It;
}
