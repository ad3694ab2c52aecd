/*
 * Paints the program's small pictures in code and hands them out in two ways: as lists addressed
 * by index and as single pictures addressed by name. The TfImgMgr constructor fills both stores
 * once, using the drawing helpers, and List and Picture only read them. Since pixmaps need a
 * running GUI application, the first call to Instance must come after the application object
 * exists.
 */
#include "widgets/img_mgr.h"

#include "core/base/model_types.h"

#include <QMetaEnum>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

// Returns the index of the new picture, so the order of the Add calls decides the indexes.
int TImageList::Add(const QPixmap& Picture) {
    FImages.append(Picture);
    return Count() - 1;
}

namespace {

QPixmap Blank(const QSize& Size) {
    QPixmap P(Size);
    // A new pixmap has undefined content; clearing it also lets antialiased edges blend with
    // whatever lies behind.
    P.fill(Qt::transparent);
    return P;
}

// A 16 px check box: ticked or empty, normal or grey.
QPixmap CheckBox(bool Ticked, bool Grey) {
    QPixmap P = Blank(QSize(16, 16));
    QPainter G(&P);
    G.setRenderHint(QPainter::Antialiasing);
    G.setPen(Grey ? QColor(160, 160, 160) : QColor(51, 102, 170));
    G.setBrush(Grey ? QColor(224, 224, 224) : QColor(Qt::white));
    // The half-pixel offset centres the 1-px outline on whole pixels, which keeps the straight
    // sides sharp.
    G.drawRoundedRect(QRectF(1.5, 1.5, 12, 12), 2, 2);
    if (Ticked) {
        G.setPen(QPen(Grey ? QColor(128, 128, 128) : QColor(0, 120, 0), 2));
        QPainterPath Tick;
        Tick.moveTo(4, 7.5);
        Tick.lineTo(6.5, 10.5);
        Tick.lineTo(11.5, 4.5);
        G.drawPath(Tick);
    }
    return P;
}

// A small round badge with a letter: the program's plain tool and object pictures.
QPixmap Badge(const QColor& Color, const QString& Letter) {
    QPixmap P = Blank(QSize(16, 16));
    QPainter G(&P);
    G.setRenderHint(QPainter::Antialiasing);
    G.setPen(Color.darker(140));
    G.setBrush(Color);
    G.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    QFont F = G.font();
    // Sized in pixels and not points, so the letter fits the 16-px badge at any screen resolution.
    F.setPixelSize(9);
    F.setBold(true);
    G.setFont(F);
    G.setPen(Qt::white);
    G.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, Letter);
    return P;
}

QPixmap CloseCross() {
    QPixmap P = Blank(QSize(15, 15));
    QPainter G(&P);
    G.setRenderHint(QPainter::Antialiasing);
    G.setPen(QPen(QColor(90, 90, 90), 1.6));
    // Both strokes cross at 7.5, the exact centre of the 15-px picture.
    G.drawLine(QPointF(4, 4), QPointF(11, 11));
    G.drawLine(QPointF(11, 4), QPointF(4, 11));
    return P;
}

// The main window's top-right buttons, a coloured face with white marks: a cog for the options menu, a question
// mark for help, a speech bubble for feedback.
enum TTopButton { tbOptions, tbHelp, tbFeedback };

QPixmap TopButtonPicture(TTopButton Which) {
    QPixmap P = Blank(QSize(16, 16));
    QPainter G(&P);
    G.setRenderHint(QPainter::Antialiasing);
    const QColor Face = Which == tbOptions ? QColor(70, 96, 140)
                        : Which == tbHelp  ? QColor(40, 100, 200)
                                           : QColor(225, 140, 30);
    QPainterPath Shape;
    if (Which == tbOptions) {
        Shape.addEllipse(QPointF(8, 8), 5.2, 5.2);
        for (int I = 0; I < 8; ++I) {
            QPainterPath Tooth;
            // The tooth points up from the origin and reaches in to radius 3.5, inside the disc of
            // radius 5.2, so the union leaves no gap.
            Tooth.addRect(QRectF(-1.6, -7.5, 3.2, 4));
            // The tooth is turned about the origin first and then moved to the centre (8, 8);
            // eight steps of 45 degrees close the circle. Uniting the paths gives one outline
            // without inner lines.
            Shape = Shape.united(QTransform().translate(8, 8).rotate(45 * I).map(Tooth));
        }
    } else if (Which == tbHelp) {
        Shape.addEllipse(QRectF(0.5, 0.5, 15, 15));
    } else {
        Shape.addRoundedRect(QRectF(0.5, 1.5, 15, 10), 3, 3);
        QPainterPath Tail;
        // The tail starts at 10, above the bubble's lower edge at 11.5, so the two overlap and
        // merge.
        Tail.moveTo(3.5, 10);
        Tail.lineTo(3.5, 15);
        Tail.lineTo(8.5, 10);
        Tail.closeSubpath();
        Shape = Shape.united(Tail);
    }
    G.setPen(Face.darker(140));
    G.setBrush(Face);
    G.drawPath(Shape);
    // The outline pen is switched off so that the white marks are plain fills.
    G.setPen(Qt::NoPen);
    G.setBrush(Qt::white);
    if (Which == tbOptions) {
        G.drawEllipse(QPointF(8, 8), 2.2, 2.2);
    } else if (Which == tbHelp) {
        // The dot is drawn before the pen and brush change, because it needs the fill and the hook
        // needs only a stroke.
        G.drawEllipse(QPointF(8, 12.6), 1.2, 1.2);
        G.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        G.setBrush(Qt::NoBrush);
        QPainterPath Hook;
        Hook.moveTo(5.2, 6);
        Hook.cubicTo(5.2, 2.8, 10.8, 2.8, 10.8, 6);
        Hook.cubicTo(10.8, 8, 8, 8, 8, 10);
        G.drawPath(Hook);
    } else {
        for (const qreal X : {4.5, 8.0, 11.5})
            G.drawEllipse(QPointF(X, 6.5), 1.2, 1.2);
    }
    return P;
}

} // namespace

TfImgMgr::TfImgMgr()
    : plSmall(QStringLiteral("plSmall"), QSize(16, 16)), piObjList16(QStringLiteral("piObjList16"), QSize(16, 16)) {
    // Callers address these by position: 0 the cross, 1 to 4 the badges R, O, ? and F. New
    // pictures belong at the end, or the later indexes shift. The cross is scaled from 15 px to
    // the list's 16.
    plSmall.Add(CloseCross().scaled(16, 16));
    plSmall.Add(Badge(QColor(60, 150, 60), QStringLiteral("R")));
    plSmall.Add(Badge(QColor(90, 120, 170), QStringLiteral("O")));
    plSmall.Add(Badge(QColor(60, 110, 200), QStringLiteral("?")));
    plSmall.Add(Badge(QColor(220, 140, 40), QStringLiteral("F")));
    const QMetaEnum Types = QMetaEnum::fromType<ModelTypes::TObjectType>();
    // An index here is the position of the key in the enumeration, not its numeric value.
    for (int I = 0; I < Types.keyCount(); ++I) {
        const QString Key = QString::fromLatin1(Types.key(I));
        // Steps of 37 degrees keep neighbours apart in colour: 0, 37, 74, and after the wrap entry
        // 10 gets hue 10.
        const int Hue = (I * 37) % 360;
        // The letter is the third character of the key; a shorter key gives a badge without a
        // letter.
        piObjList16.Add(Badge(QColor::fromHsv(Hue, 150, 190), Key.mid(2, 1)));
    }
    // The ticked state doesn't alternate evenly: 05 and 08 are ticked, 06 and 07 empty, and the
    // last two are grey.
    FPictures.insert(QStringLiteral("HTMBCHK05"), CheckBox(true, false));
    FPictures.insert(QStringLiteral("HTMBCHK06"), CheckBox(false, false));
    FPictures.insert(QStringLiteral("HTMBCHK07"), CheckBox(false, true));
    FPictures.insert(QStringLiteral("HTMBCHK08"), CheckBox(true, true));
    FPictures.insert(QStringLiteral("Close"), CloseCross());
    FPictures.insert(QStringLiteral("Options"), TopButtonPicture(tbOptions));
    FPictures.insert(QStringLiteral("Help"), TopButtonPicture(tbHelp));
    FPictures.insert(QStringLiteral("Feedback"), TopButtonPicture(tbFeedback));
}

TfImgMgr& TfImgMgr::Instance() {
    // Kept to the end of the process: pictures must not outlive the application object's clean-up order.
    static TfImgMgr* Store = new TfImgMgr;
    return *Store;
}

// Names are matched exactly, including case, and an unknown one gives null, which callers must
// check. A returned pointer into the shared store stays valid, as that store is never deleted.
const TImageList* TfImgMgr::List(const QString& Name) const {
    if (Name == plSmall.Name()) return &plSmall;
    if (Name == piObjList16.Name()) return &piObjList16;
    return nullptr;
}

// An unknown name gives a null pixmap and no error.
QPixmap TfImgMgr::Picture(const QString& Name) const {
    return FPictures.value(Name);
}
