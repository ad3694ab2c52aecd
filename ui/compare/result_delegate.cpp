/*
 * Paints the rows and the header of the compare result tree. The delegate's paint method asks the
 * model whether an index is a group or a result: groups go to PaintGroup, while results are drawn
 * by column as picture, status signs, check box or text. GroupPartsOf works out the rectangles of
 * a group row and GroupPartAt finds the part under a point in them, so painting and hit testing
 * can share one geometry. The status pictures are drawn once in code and then reused, looked up by
 * their enum value.
 */
#include "ui/compare/result_delegate.h"

#include "core/model/base_table.h"
#include "ui/compare/compare_result_model.h"
#include "widgets/drop_down.h"
#include "widgets/img_mgr.h"

#include "ui/compare/result_view.h"
#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QPainterPath>

namespace {

QPixmap Blank() {
    QPixmap P(16, 16);
    // A new pixmap has undefined content, so it has to be cleared before a shape is drawn on it.
    P.fill(Qt::transparent);
    return P;
}

// A filled shape with a letter or sign: plain pictures drawn by the program itself.
QPixmap Sign(const QColor& Color, const QString& Text, bool Square) {
    QPixmap P = Blank();
    QPainter G(&P);
    G.setRenderHint(QPainter::Antialiasing);
    G.setPen(Color.darker(140));
    G.setBrush(Color);
    if (Square)
        G.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    else
        G.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    QFont F = G.font();
    F.setPixelSize(11);
    F.setBold(true);
    G.setFont(F);
    G.setPen(Qt::white);
    G.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, Text);
    return P;
}

QPixmap NotSupportedPicture() {
    // Drawn at the first call and kept. A pixmap needs a running GUI application, which a static
    // at file level would not wait for.
    static const QPixmap P = Sign(QColor(150, 150, 150), QStringLiteral("?"), false);
    return P;
}

} // namespace

QPixmap ResultPicture(TResultPicture Picture) {
    // The order of this list is a contract: a picture is found by the number of its enum value, so
    // a new entry must take the same place in both. A number outside the list yields a null
    // pixmap.
    static const QList<QPixmap> Pictures = [] {
        QList<QPixmap> L;
        L.append(Sign(QColor(70, 150, 70), QStringLiteral("="), false));        // same
        L.append(Sign(QColor(200, 60, 50), QStringLiteral("\u2212"), false));   // only in target
        L.append(Sign(QColor(50, 110, 200), QStringLiteral("+"), false));       // only in source
        L.append(Sign(QColor(230, 150, 30), QStringLiteral("\u2260"), false));  // different
        L.append(Sign(QColor(120, 170, 120), QStringLiteral("\u2195"), false)); // column order
        L.append(Sign(QColor(180, 60, 140), QStringLiteral("R"), true));
        L.append(Sign(QColor(40, 150, 150), QStringLiteral("M"), true));
        L.append(Sign(QColor(150, 150, 150), QStringLiteral("M"), true));
        L.append(Sign(QColor(110, 80, 180), QStringLiteral("T"), true));
        L.append(Sign(QColor(200, 60, 50), QStringLiteral("+"), false)); // reversed: created in the source
        return L;
    }();
    return Pictures.value(int(Picture));
}

const TImageList* ResultPictureList() {
    static const TImageList List = [] {
        TImageList L(QStringLiteral("plCompare"), QSize(16, 16));
        // Adding the pictures in enum order keeps each one's place in the image list equal to its
        // distance from rpSame.
        for (int P = rpSame; P <= rpReversedDeleted; ++P)
            L.Add(ResultPicture(TResultPicture(P)));
        return L;
    }();
    return &List;
}

// Returns one or two pictures: the first always tells the status, the second is an optional mark.
// The status column centres them as one block.
QList<TResultPicture> StatusPictures(const TResult& Row, bool Reversed) {
    QList<TResultPicture> L;
    // A temporal row shows its own sign instead of its status, and this test wins over the
    // reversed direction.
    if (Row.Special == 1)
        L.append(rpTemporal);
    else if (Reversed && Row.StateImgID == osDeleted)
        L.append(rpReversedDeleted);
    else
        L.append(TResultPicture(qBound(0, Row.StateImgID, int(rpColOrder))));
    // The re-create mark takes precedence over the auto-map mark; a row never shows both.
    if (Row.CResult && Row.CResult->ForceDropCreate) {
        L.append(rpDropCreate);
    } else if (Row.CResult) {
        // The cast gives null for an object that is not a table and for a missing source, so
        // neither gets an auto-map mark.
        const auto* T = dynamic_cast<const TBaseTable*>(Row.CResult->Source);
        if (T && T->IsSchemaMapped()) L.append(Row.CResult->StopAutoMap ? rpAutoMapOff : rpAutoMapOn);
    }
    return L;
}

TResultDelegate::TResultDelegate(TCompareResultModel* Model, QObject* Parent)
    : QStyledItemDelegate(Parent), FModel(Model) {}

QSize TResultDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
    const bool ResultRow = FModel->RecordAt(Index) != nullptr;
    // Result rows are 35 high when the modification date is shown, to make room for the second
    // line drawn by PaintText; groups keep 24. The width of 40 applies when the view passes no
    // usable rectangle.
    return {Option.rect.width() > 0 ? Option.rect.width() : 40, ResultRow && FModel->ShowModDate() ? 35 : 24};
}

// Pure geometry without painting. The arrow and object picture are placed from the left, the
// counts and check boxes from the right, and the name gets what remains between them.
TGroupParts GroupPartsOf(const QRect& Row, const TResultGroup& Group, const QFontMetrics& Metrics) {
    TGroupParts P;
    const int Top = Row.top() + (Row.height() - 16) / 2;
    P.Arrow = QRect(Row.left() + 4, Top, 16, 16);
    P.Object = QRect(P.Arrow.right() + 5, Top, 16, 16);
    P.Checks = GroupShowsChecks(Group);
    // Count buttons, right to left: the sum 15 px from the edge, each next one ending 5 px before the last.
    int Left = Row.right() + 1 - 15;
    // Each call places one button and moves Left on for the next. In a row from 0 to 399, Left
    // begins at 385; a text 14 wide makes a button of 36 pixels from 349 to 384, and the next one
    // ends before 344.
    const auto Button = [&](QRect& Rect, QString& Text, int Count) {
        Text = QStringLiteral(" %1").arg(Count);
        const int Width = 16 + 2 + Metrics.horizontalAdvance(Text) + 4;
        Rect = QRect(Left - Width, Row.top() + (Row.height() - 20) / 2, Width, 20);
        Left = Rect.left() - 5;
    };
    // An unsupported group shows one count, its children; a normal object group shows four. Other
    // group types show none, and the rectangles left empty tell PaintGroup to skip them.
    if (Group.GroupType == 0 && Group.NotSupported) {
        Button(P.Sum, P.SumText, Group.Children);
    } else if (Group.GroupType == 0) {
        Button(P.Sum, P.SumText, Group.Same);
        Button(P.Delete, P.DeleteText, Group.NotInSource);
        Button(P.Diff, P.DiffText, Group.Different);
        Button(P.Added, P.AddedText, Group.NotInTarget);
    } else {
        Left = Row.right() + 1 - 6;
    }
    // The check boxes continue from where the last count ended: with Left at 344, UnCheck starts
    // at 328 and Check at 304. They are laid out first and cleared afterwards if the group shows
    // none.
    P.UnCheck = QRect(Left - 16, Top, 16, 16);
    P.Check = QRect(P.UnCheck.left() - 8 - 16, Top, 16, 16);
    if (!P.Checks) P.Check = P.UnCheck = QRect();
    const int NameRight = P.Checks ? P.Check.left() - 6 : Left - 6;
    // The width is held at zero or more, since in a narrow row the parts from the right can run
    // into those from the left.
    P.Name = QRect(P.Object.right() + 6, Row.top(), qMax(0, NameRight - P.Object.right() - 6), Row.height());
    return P;
}

// Focus wins over hover, so the current row keeps its colours under the mouse.
TGroupColor GroupRowColors(bool Focused, bool Hot) {
    if (Focused)
        return TGroupColor(ColorFromBGR(0xF5E8BE), ColorFromBGR(0xFEEEE9), ColorFromBGR(0xFEE9E7),
                           ColorFromBGR(0xF5E8BE), 0, QColor());
    if (Hot)
        return TGroupColor(ColorFromBGR(0xFBF5E3), ColorFromBGR(0xFEF8F1), ColorFromBGR(0xFEF4EB),
                           ColorFromBGR(0xF5E8BE), 0, QColor());
    return TGroupColor(ColorFromBGR(0xFBF5E3), ColorFromBGR(0xFEF4F1), ColorFromBGR(0xFEEDEB), ColorFromBGR(0xFBF5E3),
                       0, QColor());
}

// The count buttons are not among the tested parts: a point on one of them gives gpNone.
TGroupPart GroupPartAt(const TGroupParts& Parts, const QPoint& At) {
    if (Parts.Name.contains(At)) return gpName;
    if (Parts.Arrow.contains(At)) return gpArrow;
    if (Parts.Checks && Parts.UnCheck.contains(At)) return gpUnCheck;
    if (Parts.Checks && Parts.Check.contains(At)) return gpCheck;
    if (Parts.Object.contains(At)) return gpObject;
    return gpNone;
}

QString GroupPartHint(TGroupPart Part) {
    switch (Part) {
    case gpUnCheck:
        return QStringLiteral("Deselect all projects in this group");
    case gpCheck:
        return QStringLiteral("Select all projects in this group");
    default:
        return QString();
    }
}

// Called once per cell. Every column gets the background and the bottom line, but the content is
// drawn with the first column only.
void TResultDelegate::PaintGroup(QPainter* Painter, const QStyleOptionViewItem& Option,
                                 const QModelIndex& Index) const {
    const TResultGroup* G = FModel->GroupAt(Index);
    if (!G) return;
    QRect R = Option.rect;
    const auto* Tree = qobject_cast<const TResultView*>(Option.widget);
    // The current index is compared with the first column of the row, so each cell of a group
    // arrives at the same colours.
    const QModelIndex Row = Index.siblingAtColumn(0);
    const bool Focused = (Option.state & QStyle::State_Selected) || (Tree && Tree->currentIndex() == Row);
    FillGroupColor(*Painter, R, GroupRowColors(Focused, Option.state & QStyle::State_MouseOver));
    Painter->setPen(QColor(180, 195, 215));
    Painter->drawLine(R.bottomLeft(), R.bottomRight());
    if (Index.column() != 0) return;
    const TGroupParts P = GroupPartsOf(R, *G, QFontMetrics(Option.font));
    // A group without rows shows the closed arrow even when the tree counts it as expanded.
    const bool Open = Tree && Tree->isExpanded(Index) && FModel->rowCount(Index) > 0;
    Painter->setPen(QColor(60, 80, 120));
    Painter->drawText(P.Arrow, Qt::AlignCenter, Open ? QStringLiteral("\u25be") : QStringLiteral("\u25b8"));
    if (G->GroupType == 1 && G->GroupID >= 0 && G->GroupID <= 3) {
        // In status groups the GroupID is the index into this table, from 0 to 3. An ID of 4 is
        // handled by the next branch with the grey question mark.
        static const TResultPicture Status[] = {rpDeleted, rpModified, rpAdded, rpSame};
        Painter->drawPixmap(P.Object, ResultPicture(Status[G->GroupID]));
    } else if (G->NotSupported || (G->GroupType == 1 && G->GroupID == 4)) {
        Painter->drawPixmap(P.Object, NotSupportedPicture());
    } else if (G->GroupType == 0 && G->GroupObjectType >= 0) {
        const QPixmap Kind = TfImgMgr::Instance().piObjList16.Image(G->GroupObjectType);
        if (!Kind.isNull()) Painter->drawPixmap(P.Object, Kind);
    }
    if (P.Checks) {
        Painter->drawPixmap(P.Check, TfImgMgr::Instance().Picture(QStringLiteral("HTMBCHK05")));
        Painter->drawPixmap(P.UnCheck, TfImgMgr::Instance().Picture(QStringLiteral("HTMBCHK06")));
    }
    // Count buttons: picture at the left, the count at the right.
    const auto Count = [&](const QRect& B, const QString& Text, const QPixmap& Picture) {
        // Buttons that GroupPartsOf did not place have a null rectangle, so the four calls below
        // need no conditions of their own.
        if (B.isNull()) return;
        Painter->setPen(QColor(190, 205, 225));
        Painter->setBrush(QColor(255, 255, 255, 110));
        Painter->drawRoundedRect(QRectF(B).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        Painter->drawPixmap(B.left() + 2, B.top() + (B.height() - 16) / 2, Picture);
        Painter->setFont(Option.font);
        Painter->setPen(QColor(30, 50, 90));
        // The margins repeat the sums in GroupPartsOf: 2 pixels of border plus the 16 pixel
        // picture at the left, and 4 pixels at the right. Changing one side alone would clip or
        // shift the number.
        Painter->drawText(B.adjusted(18, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, Text);
    };
    // The lambda changes pen, brush and font; the saved state keeps that from reaching the name.
    Painter->save();
    Count(P.Sum, P.SumText, G->NotSupported ? NotSupportedPicture() : ResultPicture(rpSame));
    Count(P.Added, P.AddedText, ResultPicture(rpDeleted));
    Count(P.Diff, P.DiffText, ResultPicture(rpModified));
    Count(P.Delete, P.DeleteText, ResultPicture(rpAdded));
    Painter->restore();
    QFont F = Option.font;
    F.setBold(true);
    Painter->setFont(F);
    Painter->setPen(QColor(30, 50, 90));
    // The text is shortened with the metrics of the bold font it is drawn in, as the plain font
    // would underestimate its width.
    Painter->drawText(P.Name, Qt::AlignVCenter | Qt::AlignLeft,
                      QFontMetrics(F).elidedText(FModel->GroupText(Index.row()), Qt::ElideRight, P.Name.width()));
}

// Draws a cell in one line, or in two when its text holds a line break. PictureWidth is the space
// the caller has used for a picture, or 0.
void TResultDelegate::PaintText(QPainter* Painter, const QStyleOptionViewItem& Option, const TResult& Row, int Column,
                                int PictureWidth) const {
    QString Text = FModel->CellText(Row, Column);
    QString Second;
    const qsizetype Break = Text.indexOf(QStringLiteral("\r\n"));
    // Skips the two characters of the break. What follows the first break forms the smaller second
    // line.
    if (Break >= 0) {
        Second = Text.mid(Break + 2);
        Text = Text.left(Break);
    }
    const bool Selected = Option.state & QStyle::State_Selected;
    const Qt::Alignment A = FModel->Alignment(Column);
    const QRect Cell = Option.rect;
    // With a 16 pixel picture the text keeps 19 pixels free on the picture's side; without one, 3.
    const int Pad = PictureWidth + 3;
    QRect Area = Cell;
    // A centred cell is split at its middle: text runs to the right from there, and paint puts the
    // type picture just to the left. In a cell from 0 to 99 the picture takes 31 to 46 and the
    // text starts at 50.
    if (A & Qt::AlignRight)
        Area.setRight(Cell.right() - Pad);
    else if (A & Qt::AlignHCenter)
        Area.setLeft(Cell.left() + Cell.width() / 2);
    else
        Area.setLeft(Cell.left() + Pad);
    const QFontMetrics M(Option.font);
    Text = M.elidedText(Text, Qt::ElideRight, qMax(0, Cell.width() - Pad));
    QColor Pen = Selected ? Option.palette.highlightedText().color() : Option.palette.text().color();
    // Comes after the selection colour and replaces it, so the owner columns are grey in selected
    // rows as well.
    if (FModel->GrayOwners() && (Column == rcSourceOwner || Column == rcTargetOwner)) Pen = Qt::gray;
    // Centred columns draw left-aligned, because Area already begins at the middle.
    const Qt::Alignment H = A & Qt::AlignHCenter ? Qt::AlignLeft : (A & Qt::AlignHorizontal_Mask);
    Painter->setFont(Option.font);
    Painter->setPen(Pen);
    if (Second.isEmpty()) {
        Painter->drawText(Area, H | Qt::AlignVCenter, Text);
        return;
    }
    QRect Top = Area;
    // The top edge is moved first and the height set afterwards, as setTop alone would leave the
    // bottom edge where it was.
    Top.setTop(Cell.top() + 2);
    Top.setHeight(M.height());
    Painter->drawText(Top, H | Qt::AlignTop, Text);
    QFont Small = Option.font;
    Small.setPointSize(8);
    Painter->setFont(Small);
    Painter->setPen(Selected ? QColor(Qt::white) : QColor(192, 192, 192));
    QRect Bottom = Area;
    Bottom.setTop(Top.bottom() + 1);
    Painter->drawText(Bottom, H | Qt::AlignTop, QFontMetrics(Small).elidedText(Second, Qt::ElideRight, Area.width()));
}

// An index that is neither a group nor a record is left unpainted.
void TResultDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
    if (FModel->GroupAt(Index)) {
        PaintGroup(Painter, Option, Index);
        return;
    }
    const TResult* Row = FModel->RecordAt(Index);
    if (!Row) return;
    QStyleOptionViewItem O = Option;
    initStyleOption(&O, Index);
    O.text.clear();
    QStyle* S = O.widget ? O.widget->style() : QApplication::style();
    // The style contributes only the cell's background and selection; text and pictures follow
    // from the code below.
    S->drawPrimitive(QStyle::PE_PanelItemViewItem, &O, Painter, O.widget);
    Painter->save();
    const QRect Cell = Option.rect;
    const int Column = Index.column();
    const auto CentreY = [&Cell](int H) { return Cell.top() + (Cell.height() - H) / 2; };
    switch (Column) {
    case rcType: {
        const QPixmap P = TfImgMgr::Instance().piObjList16.Image(Row->TypeImgID);
        const Qt::Alignment A = FModel->Alignment(Column);
        // Later conditions replace earlier results: the left position is the default, the
        // alignment may change it, and a narrow tree overrules both by centring the picture and
        // leaving out the text.
        int X = Cell.left() + 3;
        if (A & Qt::AlignRight) X = Cell.right() - 3 - 16;
        if (A & Qt::AlignHCenter) X = Cell.left() + Cell.width() / 2 - 3 - 16;
        if (NarrowResultTree(ClientWidth)) X = Cell.left() + (Cell.width() - 16) / 2;
        if (!P.isNull()) Painter->drawPixmap(X, CentreY(16), P);
        if (!NarrowResultTree(ClientWidth)) PaintText(Painter, Option, *Row, Column, 16);
        break;
    }
    case rcStatus: {
        const QList<TResultPicture> L = StatusPictures(*Row, FModel->Reversed());
        // Pictures are 16 wide with 1 pixel between them. Two of them need 33, so in a cell 60
        // wide they start at 13 and 30.
        const int W = int(L.size()) * 16 + int(L.size() - 1);
        int X = Cell.left() + (Cell.width() - W) / 2;
        for (TResultPicture P : L) {
            Painter->drawPixmap(X, CentreY(16), ResultPicture(P));
            X += 17;
        }
        break;
    }
    case rcSelect: {
        const bool Selectable = FModel->data(Index, TCompareResultModel::SelectableRole).toBool();
        // Three states are told apart, and Selected is tested first: a selected row shows the
        // checked box even if the model no longer calls it selectable.
        const QPixmap P = TfImgMgr::Instance().Picture(
            Row->Selected ? QStringLiteral("HTMBCHK05")
                          : (Selectable ? QStringLiteral("HTMBCHK06") : QStringLiteral("HTMBCHK07")));
        Painter->drawPixmap(Cell.left() + (Cell.width() - P.width()) / 2, CentreY(P.height()), P);
        break;
    }
    default:
        PaintText(Painter, Option, *Row, Column, 0);
        break;
    }
    Painter->restore();
}

TResultHeader::TResultHeader(QWidget* Parent) : QHeaderView(Qt::Horizontal, Parent) {
    setSectionsClickable(true);
    setHighlightSections(false);
}

// Draws the whole section itself: gradient, check picture, caption and sort glyph.
void TResultHeader::paintSection(QPainter* Painter, const QRect& Rect, int LogicalIndex) const {
    if (!Rect.isValid()) return;
    Painter->save();
    // The mouse position is read at paint time, so the hot look is as current as the last repaint.
    // underMouse rules out a pointer that is over another widget.
    const QPoint Mouse = viewport()->mapFromGlobal(QCursor::pos());
    const bool Hot = underMouse() && Rect.contains(Mouse);
    DrawGradientHeader(*Painter, Rect, Hot, false, true, visualIndex(LogicalIndex) == 0);
    if (LogicalIndex == rcSelect) {
        const QPixmap Check = TfImgMgr::Instance().Picture(QStringLiteral("HTMBCHK05"));
        Painter->drawPixmap(Rect.left() + 3, Rect.top() + 3, Check);
    }
    // Without a model the text stays empty, which also protects the model calls inside the block
    // below.
    const QString Text = model() ? model()->headerData(LogicalIndex, orientation()).toString() : QString();
    if (!Text.isEmpty()) {
        const QVariant A = model()->headerData(LogicalIndex, orientation(), Qt::TextAlignmentRole);
        const Qt::Alignment Align = A.isValid() ? Qt::Alignment(A.toInt()) : Qt::AlignLeft | Qt::AlignVCenter;
        QRect Area = Rect.adjusted(4, 0, -4, 0);
        if (isSortIndicatorShown() && sortIndicatorSection() == LogicalIndex) {
            // The sort glyph sits at the right edge.
            const int X = Rect.right() - 10;
            const int Y = Rect.center().y();
            QPolygon Glyph;
            // Ascending order gives a triangle pointing up, descending one pointing down.
            if (sortIndicatorOrder() == Qt::AscendingOrder)
                Glyph << QPoint(X - 4, Y + 2) << QPoint(X + 4, Y + 2) << QPoint(X, Y - 3);
            else
                Glyph << QPoint(X - 4, Y - 2) << QPoint(X + 4, Y - 2) << QPoint(X, Y + 3);
            Painter->setPen(Qt::NoPen);
            Painter->setBrush(QColor(90, 90, 90));
            Painter->drawPolygon(Glyph);
            // The caption gives way to the glyph: with a right edge of 99 the triangle spans 85 to
            // 93 and the text area ends at 81.
            Area.setRight(Rect.right() - 18);
        }
        Painter->setPen(palette().buttonText().color());
        Painter->drawText(Area, Align, fontMetrics().elidedText(Text, Qt::ElideRight, Area.width()));
    }
    Painter->restore();
}
