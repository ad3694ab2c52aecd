/*
 * Shows a large text file read-only, with selection, numbered bookmarks, word wrap and search,
 * while TVirtualStringList supplies the lines. LoadFromFile resets the view and starts the load,
 * and RowsCalcComplete later refreshes the scroll range. Positions are QPoints with the column in
 * x and the row in y, both from 0. Mouse, keys, search and bookmarks all end in SetCaret, which
 * scrolls when needed and emits CaretMoved. The list is told of each change of the top row through
 * TopLineChanged, and painting takes its text from HeldLine.
 */
#include "widgets/editor/virtual_file_view.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>

namespace {

bool IsWordChar(QChar C) {
    return C.isLetterOrNumber() || C == u'_';
}

// Matches of one row: (column, length), in order.
QList<QPair<int, int>> RowMatches(const QString& Line, const QString& Search, unsigned Options) {
    QList<QPair<int, int>> Out;
    if (Options & vsoRegEx) {
        QRegularExpression Re(Search, (Options & vsoMatchCase) ? QRegularExpression::NoPatternOption
                                                               : QRegularExpression::CaseInsensitiveOption);
        // A pattern that does not compile counts as no match in the row.
        if (!Re.isValid()) return Out;
        auto It = Re.globalMatch(Line);
        while (It.hasNext()) {
            const auto M = It.next();
            // Patterns such as x* also match nothing at all; those hits have no text to select and
            // are dropped.
            if (M.capturedLength() > 0) Out.append({int(M.capturedStart()), int(M.capturedLength())});
        }
        return Out;
    }
    const Qt::CaseSensitivity CS = (Options & vsoMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The search goes on behind the last hit, so hits never overlap: "aa" in "aaaa" is found at 0
    // and 2. Search must not be empty, since the position would then stop advancing;
    // VirtualSearchReplace returns early for that.
    for (qsizetype P = Line.indexOf(Search, 0, CS); P >= 0; P = Line.indexOf(Search, P + Search.size(), CS)) {
        // Only the characters next to the hit are tested, so "cat" is refused in "cats" and
        // "my_cat" but found in "cat,". The start and end of the line count as boundaries.
        if (Options & vsoWholeWord) {
            const bool Before = P > 0 && IsWordChar(Line.at(P - 1));
            const qsizetype End = P + Search.size();
            const bool After = End < Line.size() && IsWordChar(Line.at(End));
            if (Before || After) continue;
        }
        Out.append({int(P), int(Search.size())});
    }
    return Out;
}

} // namespace

// Ctrl with a digit goes to a bookmark and Ctrl+Shift with a digit toggles it; other modifier
// combinations are left to the caller. The keypad flag is masked out first, so digits on the
// keypad work too.
bool HandleBookmarkKey(QKeyEvent* Event, const std::function<void(int)>& Toggle, const std::function<void(int)>& Goto) {
    const Qt::KeyboardModifiers Mods = Event->modifiers() & ~Qt::KeypadModifier;
    if (Mods != Qt::ControlModifier && Mods != (Qt::ControlModifier | Qt::ShiftModifier)) return false;
    const int N = BookmarkKeyNumber(Event);
    if (N < 0) return false;
    if (Mods & Qt::ShiftModifier)
        Toggle(N);
    else
        Goto(N);
    Event->accept();
    return true;
}

// Tries three ways to find the digit, because with Shift held Key() usually reports the shifted
// character instead of the digit.
int BookmarkKeyNumber(const QKeyEvent* Event) {
    const int Key = Event->key();
    if (Key >= Qt::Key_0 && Key <= Qt::Key_9) return Key - Qt::Key_0;
    // The position in this string is the digit on a US layout: ")" is 0, "!" is 1 and "(" is 9.
    static const QString Shifted = QStringLiteral(")!@#$%^&*(");
    if (Key < 0x80) {
        const qsizetype At = Shifted.indexOf(QChar(Key));
        if (At >= 0) return int(At);
    }
    const quint32 Code = Event->nativeScanCode();
    // On other layouts the physical key decides. Codes 10 to 18 give 1 to 9, and 19 gives 10 % 10
    // = 0.
    if (Code >= 10 && Code <= 19) return int(Code - 9) % 10;
    return -1;
}

QPixmap BookmarkPicture(int Number) {
    QPixmap P(14, 14);
    P.fill(Qt::transparent);
    QPainter G(&P);
    G.setRenderHint(QPainter::Antialiasing);
    G.setPen(QColor(0x1F, 0x4E, 0x9A));
    G.setBrush(QColor(0xCF, 0xE3, 0xFF));
    // The half-pixel offset puts the one-pixel pen on pixel centres, which keeps the frame sharp
    // under antialiasing.
    G.drawRoundedRect(QRectF(0.5, 0.5, 13, 13), 3, 3);
    QFont F = G.font();
    F.setPixelSize(10);
    F.setBold(true);
    G.setFont(F);
    G.drawText(QRect(0, 0, 14, 14), Qt::AlignCenter, QString::number(Number));
    return P;
}

TVirtualFileView::TVirtualFileView(QWidget* Parent)
    : QAbstractScrollArea(Parent), FLines(new TVirtualStringList(this)) {
    QFont F(QStringLiteral("Monospace"));
    F.setStyleHint(QFont::TypeWriter);
    F.setPointSize(9);
    setFont(F);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The row count can change when the count completes, and both the scroll range and the gutter
    // width depend on it.
    connect(FLines, &TVirtualStringList::RowsCalcComplete, this, [this] {
        UpdateScrollRange();
        viewport()->update();
    });
}

// Page size and file name have to be set before VirtualLoadFromFile uses them. Caret and anchor
// return to the origin, so a selection from the previous file cannot survive.
void TVirtualFileView::LoadFromFile(const QString& Filename) {
    SetVirtualPageSize(FWordWrap ? WrapVirtualPageSize : DefaultVirtualPageSize);
    FLines->Filename = Filename;
    FTopRow = 0;
    FCaret = FAnchor = QPoint();
    FLines->VirtualLoadFromFile();
    UpdateScrollRange();
    viewport()->update();
}

void TVirtualFileView::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    horizontalScrollBar()->setValue(0);
    // The page size depends on the wrap mode, so the file is loaded again. That resets the top
    // row, which is why it is saved and set afterwards.
    if (!FLines->Filename.isEmpty()) {
        const int Top = FTopRow;
        LoadFromFile(FLines->Filename);
        SetTopRow(Top);
    }
}

int TVirtualFileView::RowHeight() const {
    return std::max(1, fontMetrics().height());
}

// Leaves room for one digit more than the row count has, plus a margin: 1234 rows reserve five
// digits and 6 pixels, and bookmarks add 16 for their picture.
int TVirtualFileView::GutterWidth() const {
    return fontMetrics().horizontalAdvance(QString(QString::number(std::max(1, FLines->Count())).size() + 1, u'0')) +
           6 + (FBookmarksOn ? 16 : 0);
}

// Clears the bookmarks whether they are switched on or off. Row -1 stands for an unset bookmark
// and equals no painted row.
void TVirtualFileView::SetBookmarksEnabled(bool Value) {
    FBookmarksOn = Value;
    for (QPoint& B : FBookmarks)
        B = QPoint(0, -1);
    UpdateScrollRange();
    viewport()->update();
}

// Gives -1 for an unset bookmark, a number outside 0 to 9 or bookmarks switched off, so
// GotoBookmark needs just this one check.
int TVirtualFileView::BookmarkLine(int Number) const {
    return FBookmarksOn && Number >= 0 && Number <= 9 ? FBookmarks[Number].y() : -1;
}

void TVirtualFileView::ToggleBookmark(int Number) {
    if (!FBookmarksOn || Number < 0 || Number > 9) return;
    // One row per bookmark: on its own row it clears, elsewhere it moves to the caret.
    FBookmarks[Number] = FBookmarks[Number].y() == FCaret.y() ? QPoint(0, -1) : FCaret;
    viewport()->update();
}

bool TVirtualFileView::GotoBookmark(int Number) {
    if (BookmarkLine(Number) < 0) return false;
    SetCaret(FBookmarks[Number]);
    return true;
}

int TVirtualFileView::RowsInWindow() const {
    return std::max(1, viewport()->height() / RowHeight());
}

// Rounds the division up: 100 characters at 40 per row need (100 + 39) / 40 = 3 rows. An empty
// line still takes one. The width of "M" stands for every character, which relies on the
// fixed-pitch font.
int TVirtualFileView::WrappedRows(const QString& Text) const {
    if (!FWordWrap) return 1;
    const int Avail = std::max(1, viewport()->width() - GutterWidth() - 4);
    const int CharW = std::max(1, fontMetrics().horizontalAdvance(u'M'));
    const int PerRow = std::max(1, Avail / CharW);
    return std::max(1, int((Text.size() + PerRow - 1) / PerRow));
}

// The vertical bar counts file lines while the horizontal one counts pixels. Wrapped text
// contributes no width, as it is broken to fit.
void TVirtualFileView::UpdateScrollRange() {
    verticalScrollBar()->setRange(0, std::max(0, FLines->Count() - 1));
    verticalScrollBar()->setPageStep(RowsInWindow());
    const int CharW = std::max(1, fontMetrics().horizontalAdvance(u'M'));
    const int Longest = FWordWrap ? 0 : FLines->LongestLine() * CharW;
    horizontalScrollBar()->setRange(0, std::max(0, Longest + GutterWidth() - viewport()->width() + 8));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void TVirtualFileView::SetTopRow(int Row) {
    Row = std::clamp(Row, 0, std::max(0, FLines->Count() - 1));
    // A changed value makes Qt call scrollContentsBy at once, which already updates FTopRow and
    // the list. The block below acts when the bar stood at Row beforehand, as it can after
    // LoadFromFile has zeroed FTopRow.
    verticalScrollBar()->setValue(Row);
    if (FTopRow != Row) {
        const int Old = FTopRow;
        FTopRow = Row;
        FLines->TopLineChanged(RowsInWindow(), Old, Row);
        viewport()->update();
    }
}

// Ignores the pixel offsets, since the vertical bar's value is a line number. Horizontal scrolling
// arrives here too; it leaves the row unchanged and only needs the repaint.
void TVirtualFileView::scrollContentsBy(int, int) {
    const int Row = verticalScrollBar()->value();
    if (Row != FTopRow) {
        const int Old = FTopRow;
        FTopRow = Row;
        FLines->TopLineChanged(RowsInWindow(), Old, Row);
    }
    viewport()->update();
}

void TVirtualFileView::resizeEvent(QResizeEvent* Event) {
    QAbstractScrollArea::resizeEvent(Event);
    UpdateScrollRange();
}

void TVirtualFileView::paintEvent(QPaintEvent*) {
    QPainter P(viewport());
    const int H = RowHeight(), Gutter = GutterWidth(), W = viewport()->width();
    const int XOff = horizontalScrollBar()->value();
    const int CharW = std::max(1, fontMetrics().horizontalAdvance(u'M'));
    P.fillRect(viewport()->rect(), Qt::white);
    P.fillRect(0, 0, Gutter, viewport()->height(), QColor(0xF0, 0xF0, 0xF0));
    // Puts the two ends of the selection in text order, because the caret may lie before the
    // anchor.
    const QPoint SelFrom = std::min(FAnchor, FCaret, [](const QPoint& A, const QPoint& B) {
        return A.y() < B.y() || (A.y() == B.y() && A.x() < B.x());
    });
    const QPoint SelTo = SelFrom == FAnchor ? FCaret : FAnchor;
    int Y = 0;
    for (int Row = FTopRow; Row < FLines->Count() && Y < viewport()->height(); ++Row) {
        const QString Text = FLines->HeldLine(Row);
        const int Parts = WrappedRows(Text);
        // Spreads a wrapped line evenly over its parts: 100 characters in 3 parts give 34, 34 and
        // 32.
        const int PerRow =
            FWordWrap ? std::max(1, int((Text.size() + Parts - 1) / std::max(Parts, 1))) : int(Text.size());
        P.setPen(QColor(0x00, 0x80, 0x80));
        P.drawText(QRect(0, Y, Gutter - 4, H), Qt::AlignRight | Qt::AlignVCenter, QString::number(Row + 1));
        for (int N = 0; FBookmarksOn && N < 10; ++N)
            if (FBookmarks[N].y() == Row) {
                if (FBookmarkPictures[N].isNull()) FBookmarkPictures[N] = BookmarkPicture(N);
                P.drawPixmap(1, Y + (H - 14) / 2, FBookmarkPictures[N]);
            }
        // Keeps text that is scrolled sideways out of the gutter. Clipping is lifted again after
        // the row, or the next line number would be cut off.
        P.setClipRect(Gutter, 0, W - Gutter, viewport()->height());
        for (int Part = 0; Part < Parts; ++Part) {
            const int From = FWordWrap ? Part * PerRow : 0;
            const QString Piece = FWordWrap ? Text.mid(From, PerRow) : Text;
            const int X0 = Gutter + 2 - (FWordWrap ? 0 : XOff);
            if (HasSelection() && Row >= SelFrom.y() && Row <= SelTo.y()) {
                const int A = Row == SelFrom.y() ? SelFrom.x() : 0;
                // A line whose end is selected gets one cell more than its text, which makes the
                // selected line break visible, even on an empty line.
                const int B = Row == SelTo.y() ? SelTo.x() : int(Text.size()) + 1;
                // Converts line columns to columns of this part; a part outside the selection ends
                // up with PA equal to PB and is not filled.
                const int PA = std::clamp(A - From, 0, int(Piece.size()) + 1);
                const int PB = std::clamp(B - From, 0, int(Piece.size()) + 1);
                if (PB > PA) P.fillRect(X0 + PA * CharW, Y, (PB - PA) * CharW, H, QColor(0x31, 0x6A, 0xC5));
            }
            P.setPen(Qt::black);
            P.drawText(QPoint(X0, Y + fontMetrics().ascent()), Piece);
            // A caret on the border between two parts is drawn at the start of the later one. The
            // last part also takes the caret behind the final character.
            if (hasFocus() && Row == FCaret.y() && FCaret.x() >= From &&
                (FCaret.x() < From + PerRow || Part == Parts - 1))
                P.fillRect(X0 + (FCaret.x() - From) * CharW, Y, 1, H, Qt::black);
            Y += H;
        }
        P.setClipping(false);
    }
}

QPoint TVirtualFileView::PosAt(const QPoint& Pixel) {
    const int CharW = std::max(1, fontMetrics().horizontalAdvance(u'M'));
    const int Row = std::clamp(FTopRow + Pixel.y() / RowHeight(), 0, std::max(0, FLines->Count() - 1));
    const int X = Pixel.x() - GutterWidth() - 2 + (FWordWrap ? 0 : horizontalScrollBar()->value());
    // Adding half a character width picks the nearest gap between characters: with 8-pixel
    // characters, X = 11 gives column 1 and X = 13 gives column 2. The column is then limited to
    // the text of the row.
    const int Col = std::clamp((X + CharW / 2) / CharW, 0, int(FLines->HeldLine(Row).size()));
    return QPoint(Col, Row);
}

void TVirtualFileView::SetCaret(const QPoint& Caret, bool KeepAnchor) {
    FCaret = Caret;
    if (!KeepAnchor) FAnchor = Caret;
    // A caret outside the window is brought to its middle: row 100 with 20 visible rows sets the
    // top row to 90. SetTopRow limits the result near the ends of the file.
    if (FCaret.y() < FTopRow || FCaret.y() >= FTopRow + RowsInWindow()) SetTopRow(FCaret.y() - RowsInWindow() / 2);
    viewport()->update();
    emit CaretMoved();
}

// The caret ends at To, so a following Shift+arrow extends from there. The anchor is set first and
// SetCaret is told to keep it.
void TVirtualFileView::SelectRange(const QPoint& From, const QPoint& To) {
    FAnchor = From;
    SetCaret(To, true);
}

// Reads each selected row through Line and joins them with CR LF, whatever breaks the file uses.
// From column 2 of "abcd" to column 3 of "efgh" gives "cd", a break and "efg". Afterwards the list
// is told again which rows the window shows.
QString TVirtualFileView::SelectedText() {
    if (!HasSelection()) return QString();
    const bool Forward = FAnchor.y() < FCaret.y() || (FAnchor.y() == FCaret.y() && FAnchor.x() < FCaret.x());
    const QPoint A = Forward ? FAnchor : FCaret, B = Forward ? FCaret : FAnchor;
    QStringList Out;
    for (int Row = A.y(); Row <= B.y(); ++Row) {
        const QString Line = FLines->Line(Row);
        const int From = Row == A.y() ? A.x() : 0;
        const int To = Row == B.y() ? B.x() : int(Line.size());
        Out << Line.mid(From, std::max(0, To - From));
    }
    FLines->TopLineChanged(RowsInWindow(), FTopRow, FTopRow);
    return Out.join(QStringLiteral("\r\n"));
}

void TVirtualFileView::Copy() {
    // Without a selection the clipboard keeps its content.
    if (HasSelection()) QApplication::clipboard()->setText(SelectedText());
}

void TVirtualFileView::mousePressEvent(QMouseEvent* Event) {
    SetCaret(PosAt(Event->position().toPoint()), Event->modifiers() & Qt::ShiftModifier);
}

void TVirtualFileView::mouseMoveEvent(QMouseEvent* Event) {
    if (Event->buttons() & Qt::LeftButton) SetCaret(PosAt(Event->position().toPoint()), true);
}

void TVirtualFileView::keyPressEvent(QKeyEvent* Event) {
    // Bookmarks come first, and only a digit combination is consumed here; other keys go on to the
    // handling below.
    if (FBookmarksOn && HandleBookmarkKey(
                            Event, [this](int N) { ToggleBookmark(N); }, [this](int N) { GotoBookmark(N); }))
        return;
    if (Event->matches(QKeySequence::Copy)) {
        Copy();
        return;
    }
    if (Event->matches(QKeySequence::SelectAll)) {
        const int Last = std::max(0, FLines->Count() - 1);
        SelectRange(QPoint(0, 0), QPoint(int(FLines->Line(Last).size()), Last));
        return;
    }
    // With Shift the anchor stays and the selection grows; without it each move collapses the
    // selection.
    const bool Shift = Event->modifiers() & Qt::ShiftModifier;
    QPoint C = FCaret;
    switch (Event->key()) {
    case Qt::Key_Up:
        C.ry() -= 1;
        break;
    case Qt::Key_Down:
        C.ry() += 1;
        break;
    case Qt::Key_PageUp:
        C.ry() -= RowsInWindow();
        break;
    case Qt::Key_PageDown:
        C.ry() += RowsInWindow();
        break;
    case Qt::Key_Left:
        C.rx() -= 1;
        break;
    case Qt::Key_Right:
        C.rx() += 1;
        break;
    case Qt::Key_Home:
        C.rx() = 0;
        break;
    case Qt::Key_End:
        C.rx() = int(FLines->Line(C.y()).size());
        break;
    default:
        QAbstractScrollArea::keyPressEvent(Event);
        return;
    }
    // The row is limited before the column because the column limit comes from the text of the new
    // row. Moving from column 50 to a line of 10 characters puts the caret at column 10. Left and
    // Right stop at the ends of the line.
    C.ry() = std::clamp(C.y(), 0, std::max(0, FLines->Count() - 1));
    C.rx() = std::clamp(C.x(), 0, int(FLines->Line(C.y()).size()));
    SetCaret(C, Shift);
}

// Searches row by row and selects the first hit, returning 1, or 0 when there is none. With vsoAll
// it selects nothing and returns the number of hits from the start point onwards in the search
// direction.
int TVirtualFileView::VirtualSearchReplace(const QString& ASearch, const QString&, unsigned AOptions) {
    if (ASearch.isEmpty()) return 0;
    const bool Back = AOptions & vsoBackwards;
    const int Last = FLines->Count() - 1;
    if (Last < 0) return 0;
    // Forwards from the caret to the end, backwards from the start to the caret, or the whole file.
    const bool Whole = AOptions & vsoEntireScope;
    const bool CaretFirst = FCaret.y() < FAnchor.y() || (FCaret.y() == FAnchor.y() && FCaret.x() < FAnchor.x());
    // Backwards starts before the current match, forwards after it.
    const QPoint Near = Back == CaretFirst ? FCaret : FAnchor;
    // INT_MAX as the column lets a backward search of the whole file accept any hit in the last
    // row.
    const QPoint Start = Whole ? (Back ? QPoint(INT_MAX, Last) : QPoint(0, 0)) : (HasSelection() ? Near : FCaret);
    int Found = 0;
    // A plain forward search skips the pages whose bytes cannot hold the text.
    const bool Raw = !Back && !(AOptions & (vsoRegEx | vsoAll)) && (AOptions & vsoMatchCase);
    for (int Step = 0, Row = Start.y(); Row >= 0 && Row <= Last; ++Step, Row += Back ? -1 : 1) {
        // Pages are skipped only after the first row and only when Row leaves the current page.
        // The row returned is still checked by RowMatches, so whole-word rules continue to apply.
        if (Raw && Step > 0 && (Row < FLines->PageRowStart() || Row >= FLines->PageRowEnd())) {
            const int Next = FLines->FindRawRow(ASearch, Row);
            if (Next > Last) break;
            Row = Next;
        }
        const QString Line = FLines->Line(Row);
        QList<QPair<int, int>> M = RowMatches(Line, ASearch, AOptions);
        // Going backwards, the hit nearest to the start is the last in the row and has to be tried
        // first.
        if (Back) std::reverse(M.begin(), M.end());
        for (const auto& [Col, Len] : M) {
            // Only the starting row is limited by column. Forwards a hit must begin at or after
            // the start; backwards it must end at or before it, so the current selection is not
            // found again.
            if (Step == 0 && (Back ? Col + Len > Start.x() : Col < Start.x())) continue;
            ++Found;
            if (AOptions & vsoAll) continue;
            SelectRange(QPoint(Col, Row), QPoint(Col + Len, Row));
            return Found;
        }
    }
    // Nothing selected: show the rows at the top again.
    FLines->TopLineChanged(RowsInWindow(), FTopRow, FTopRow);
    FLines->Line(FTopRow);
    viewport()->update();
    return Found;
}
