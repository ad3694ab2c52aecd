/*
 * Extends a Scintilla widget into one side of an SQL comparison, with marks for word differences,
 * search terms, bracket pairs and bookmarks. Text offsets arrive as character indexes, go through
 * BytePos and reach Scintilla as UTF-8 byte positions. Search marks are filled for the rows in
 * view, so UpdateUi calls RefreshView after a vertical scroll or an edit. Font, lexer and fixed
 * styles depend on one another and are renewed together through SetFontSize. In virtual mode a
 * child view covers the editor and takes over loading, replacing and wrapping.
 */
#include "widgets/editor/zelvo_edit.h"

#include <Qsci/qscistyle.h>

#include <QApplication>
#include <QKeyEvent>

#include <string>

namespace {

// Lowers A to Z only, one code unit for one, so the copy keeps its length and a position found in
// it also fits the original. Full Unicode lowering can change the length.
QString Lowered(const QString& S, bool IgnoreCase) {
    if (!IgnoreCase) return S;
    QString R = S;
    for (QChar& C : R)
        if (C >= u'A' && C <= u'Z') C = QChar(C.unicode() + 32);
    return R;
}

bool IsBracket(int C) {
    return C == '(' || C == ')' || C == '{' || C == '}' || C == '<' || C == '>';
}

} // namespace

TRegArray HighlightMatches(const QString& Line, const QString& Term, THighlightOperator Oper, bool IgnoreCase,
                           const TRegExEvent& OnRegEx) {
    TRegArray Out;
    // The exit for an empty term also keeps the hoContains loop finite: an empty term would be
    // found again at the same position for ever.
    if (Line.isEmpty() || Term.isEmpty()) return Out;
    const QString L = Lowered(Line, IgnoreCase), T = Lowered(Term, IgnoreCase);
    switch (Oper) {
    case hoContains:
        // The search resumes behind each hit, so hits do not overlap: "aa" in "aaaa" gives (0,2)
        // and (2,2), not (1,2).
        for (qsizetype P = L.indexOf(T); P >= 0; P = L.indexOf(T, P + T.size()))
            Out.append({int(P), int(T.size())});
        break;
    case hoStartsWith:
        if (L.startsWith(T)) Out.append({0, int(T.size())});
        break;
    case hoEndsWith: {
        qsizetype End = L.size();
        // Trailing spaces are not taken as the end of the line: for "abc  " End drops from 5 to 3,
        // and the term "bc" is reported at (1,2).
        while (End > 0 && L.at(End - 1) == u' ')
            --End;
        if (QStringView(L).left(End).endsWith(T)) Out.append({int(End - T.size()), int(T.size())});
        break;
    }
    case hoEqual:
        if (L == T) Out.append({0, int(L.size())});
        break;
    case hoRegEx:
        if (OnRegEx) Out = OnRegEx(Term, Line);
        break;
    default:
        break;
    }
    return Out;
}

TZelvoSqlLexer::TZelvoSqlLexer(QObject* Parent) : QsciLexerSQL(Parent) {
    setColor(QColor(0x80, 0x80, 0x80), Comment);
    setColor(QColor(0x80, 0x80, 0x80), CommentLine);
    setColor(QColor(0x80, 0x80, 0x80), CommentDoc);
    setColor(QColor(0x00, 0x00, 0xFF), Keyword);
    // Quoted names stay dark: red is the colour of differing words.
    setColor(QColor(0x44, 0x44, 0x22), QuotedIdentifier);
    setColor(QColor(0x44, 0x44, 0x22), QuotedOperator);
    // A back-quoted MySQL name is one token: an apostrophe inside it starts no string.
    setQuotedIdentifiers(true);
    setFoldComments(false);
}

const char* TZelvoSqlLexer::keywords(int Set) const {
    if (Set != 1) return QsciLexerSQL::keywords(Set);
    // The caller receives a bare pointer, so the joined list is a function static, built once and
    // kept. Its literal starts with a space to part it from the last inherited word.
    static const std::string Words = std::string(QsciLexerSQL::keywords(1)) +
                                     " auto_increment unsigned zerofill engine charset collate definer delimiter "
                                     "elseif leave iterate repeat tinyint mediumint bigint longtext mediumtext "
                                     "tinytext longblob enum varchar2 nvarchar2 number raw clob nclob blob rowid "
                                     "sysdate systimestamp nvl decode package body loop elsif pragma sequence "
                                     "synonym tablespace nocopy rownum minus";
    return Words.c_str();
}

TZelvoEdit::TZelvoEdit(QWidget* Parent) : QsciScintilla(Parent), FLexer(new TZelvoSqlLexer(this)) {
    // BytePos counts UTF-8 bytes, so the editor has to stay in UTF-8 mode.
    setUtf8(true);
    setLexer(FLexer);
    setBraceMatching(NoBraceMatch);
    setFrameShape(QFrame::NoFrame);
    // Turning line numbers off makes this a symbol margin, so the text type has to be set after
    // it.
    setMarginLineNumbers(0, false);
    setMarginType(0, TextMarginRightJustified);
    setMarginWidth(1, 0);
    setMarginWidth(2, 0);
    setSelectionForegroundColor(Qt::white);
    setSelectionBackgroundColor(QColor(0x31, 0x6A, 0xC5));
    setTabWidth(8);
    setEdgeMode(EdgeNone);
    indicatorDefine(TextColorIndicator, IndWordDiff);
    setIndicatorForegroundColor(QColor(0xFF, 0x13, 0x00), IndWordDiff);
    indicatorDefine(FullBoxIndicator, IndSearchBack);
    setIndicatorDrawUnder(true, IndSearchBack);
    SendScintilla(SCI_INDICSETALPHA, IndSearchBack, 255L);
    SendScintilla(SCI_INDICSETOUTLINEALPHA, IndSearchBack, 255L);
    indicatorDefine(TextColorIndicator, IndSearchFore);
    SetHighlightColors(QColor(0x00, 0x00, 0xFF), QColor(0xFF, 0xFF, 0xFF));
    SetFontSize(9);
    // Comes after SetFontSize because the width is measured in the line-number style.
    SetGutterDigits(1);
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &TZelvoEdit::UpdateUi);
}

// Scintilla counts bytes, Qt counts UTF-16 units: in the line "é=1" index 2 is byte 3, since é
// takes two bytes. An index outside the line is clamped to its ends.
qsizetype TZelvoEdit::BytePos(int Line, int CharIndex) const {
    const qsizetype Start = SendScintilla(SCI_POSITIONFROMLINE, Line);
    const QString Text = text(Line);
    return Start + Text.left(std::clamp(CharIndex, 0, int(Text.size()))).toUtf8().size();
}

// Side picks the left or right ranges, so it has to be set before this call. Starts count from 1:
// start 5 with range 3 covers character indexes 4 to 6.
void TZelvoEdit::SetWordDiffs(const std::vector<TWordDiff>& List) {
    SendScintilla(SCI_SETINDICATORCURRENT, IndWordDiff);
    SendScintilla(SCI_INDICATORCLEARRANGE, 0L, SendScintilla(SCI_GETLENGTH));
    const int LineCount = lines();
    for (const TWordDiff& D : List) {
        const int Start = Side == 1 ? D.StartPosL : D.StartPosR;
        const int Range = Side == 1 ? D.RangeL : D.RangeR;
        if (Start < 1 || Range < 1 || D.Line < 0 || D.Line >= LineCount) continue;
        const qsizetype From = BytePos(D.Line, Start - 1), To = BytePos(D.Line, Start - 1 + Range);
        if (To > From) SendScintilla(SCI_INDICATORFILLRANGE, From, To - From);
    }
}

void TZelvoEdit::SetExceptionColor(const QColor& Color) {
    setIndicatorForegroundColor(Color, IndWordDiff);
}

// Hops from run to run. With "cd" marked in "abcdef", Pos 0 is unmarked, so SCI_INDICATOREND gives
// the start 2; asked again there it gives the end 4. From 4 the next start is the length 6, which
// ends the loop.
QStringList TZelvoEdit::IndicatorTexts(int Indicator) const {
    QStringList Out;
    const QByteArray Bytes = text().toUtf8();
    const long Len = long(Bytes.size());
    long Pos = 0;
    while (Pos < Len) {
        long Start =
            SendScintilla(SCI_INDICATORVALUEAT, Indicator, Pos) ? Pos : SendScintilla(SCI_INDICATOREND, Indicator, Pos);
        if (Start >= Len || Start <= Pos - 1) break;
        if (!SendScintilla(SCI_INDICATORVALUEAT, Indicator, Start)) break;
        const long End = SendScintilla(SCI_INDICATOREND, Indicator, Start);
        Out.append(QString::fromUtf8(Bytes.mid(Start, End - Start)));
        Pos = End;
    }
    return Out;
}

// The three lists are parallel: index T in each describes the same term, so they have to grow and
// be cleared together.
void TZelvoEdit::AddSearchHighlight(const QString& Value, THighlightOperator HOper, bool IgnoreCase) {
    if (Value.isEmpty()) return;
    FSearchHighlight.append(Value);
    FHighlightOperator.append(HOper);
    FSearchHighlightIgnoreCase.append(IgnoreCase);
    RefreshView();
}

void TZelvoEdit::ClearSearchHighlight() {
    FSearchHighlight.clear();
    FHighlightOperator.clear();
    FSearchHighlightIgnoreCase.clear();
    RefreshView();
}

void TZelvoEdit::SetHighlightColors(const QColor& Fore, const QColor& Back) {
    setIndicatorForegroundColor(Back, IndSearchBack);
    setIndicatorForegroundColor(Fore, IndSearchFore);
}

void TZelvoEdit::SetGutterVisible(bool Visible) {
    FGutterVisible = Visible;
    SetGutterDigits(FGutterDigits);
}

// The count is kept while the gutter is hidden, so showing it again restores the width. One extra
// digit is left as room: 3 digits reserve the width of "0000".
void TZelvoEdit::SetGutterDigits(int Digits) {
    FGutterDigits = std::max(Digits, 1);
    if (FGutterVisible)
        setMarginWidth(0, QString(qsizetype(FGutterDigits + 1), u'0'));
    else
        setMarginWidth(0, 0);
}

void TZelvoEdit::SetFontSize(int Size) {
    FFontSize = Size;
    QFont F(QStringLiteral("Monospace"));
    F.setStyleHint(QFont::TypeWriter);
    F.setPointSize(Size);
    FLexer->setFont(F);
    if (!lexer()) setFont(F);
    setMarginsFont(F);
    ApplyFixedStyles();
    SendScintilla(SCI_STYLESETSIZE, STYLE_LINENUMBER, long(Size));
}

// Swapping the lexer changes which object supplies the font, so SetFontSize runs again with the
// size in use and also restores the fixed styles.
void TZelvoEdit::SetSyntaxColor(bool Value) {
    setLexer(Value ? FLexer : nullptr);
    SetFontSize(FFontSize);
}

void TZelvoEdit::ApplyFixedStyles() {
    // Setting or removing the lexer resets these styles.
    SendScintilla(SCI_STYLESETFORE, STYLE_LINENUMBER, 0x808000L);
    SendScintilla(SCI_STYLESETFORE, STYLE_BRACELIGHT, 0x000000L);
    SendScintilla(SCI_STYLESETBACK, STYLE_BRACELIGHT, 0xFFFFAAL);
}

int TZelvoEdit::TopRow() const {
    return int(SendScintilla(SCI_GETFIRSTVISIBLELINE));
}

void TZelvoEdit::SetTopRow(int Row) {
    if (Row != TopRow()) SendScintilla(SCI_SETFIRSTVISIBLELINE, long(std::max(Row, 0)));
}

int TZelvoEdit::RowsInWindow() const {
    return int(SendScintilla(SCI_LINESONSCREEN));
}

int TZelvoEdit::RowHeight() const {
    return std::max(1, int(SendScintilla(SCI_TEXTHEIGHT, 0L)));
}

int TZelvoEdit::CaretLine() const {
    int Line = 0, Index = 0;
    getCursorPosition(&Line, &Index);
    return Line;
}

void TZelvoEdit::RefreshView() {
    const int First = TopRow(), Count = RowsInWindow() + 1, Total = lines();
    const long Len = SendScintilla(SCI_GETLENGTH);
    for (int Ind : {IndSearchBack, IndSearchFore}) {
        SendScintilla(SCI_SETINDICATORCURRENT, Ind);
        SendScintilla(SCI_INDICATORCLEARRANGE, 0L, Len);
    }
    for (int Line = First; Line < std::min(First + Count, Total); ++Line) {
        if (GutterText) setMarginText(Line, GutterText(Line), STYLE_LINENUMBER);
        if (FSearchHighlight.isEmpty()) continue;
        QString Text = text(Line);
        while (Text.endsWith(u'\n') || Text.endsWith(u'\r'))
            Text.chop(1);
        for (int T = 0; T < FSearchHighlight.size(); ++T)
            for (const auto& [Pos, Length] : HighlightMatches(Text, FSearchHighlight.at(T), FHighlightOperator.at(T),
                                                              FSearchHighlightIgnoreCase.at(T), OnRegEx)) {
                const qsizetype From = BytePos(Line, Pos), To = BytePos(Line, Pos + Length);
                if (To <= From) continue;
                for (int Ind : {IndSearchBack, IndSearchFore}) {
                    SendScintilla(SCI_SETINDICATORCURRENT, Ind);
                    SendScintilla(SCI_INDICATORFILLRANGE, From, To - From);
                }
            }
    }
}

// Updated is a set of SC_UPDATE bits. ViewScrolled depends on the remembered top row and
// horizontal offset instead, so an edit that moves neither stays silent.
void TZelvoEdit::UpdateUi(int Updated) {
    const int Top = TopRow();
    const int X = int(SendScintilla(SCI_GETXOFFSET));
    if (Updated & (SC_UPDATE_V_SCROLL | SC_UPDATE_CONTENT)) RefreshView();
    if (Updated & SC_UPDATE_SELECTION) PaintBracketMatch(this);
    if (Top != FLastTop || X != FLastX) {
        FLastTop = Top;
        FLastX = X;
        emit ViewScrolled();
    }
}

// Each number has its own marker, 10 to 19, and the mask 0xFFC00 limits margin 1 to these. Turning
// the feature off deletes the markers, so it starts empty when turned on again.
void TZelvoEdit::SetBookmarksEnabled(bool Value) {
    if (Value == FBookmarks) return;
    FBookmarks = Value;
    unsigned Mask = 0;
    for (int N = 0; N < 10; ++N) {
        if (Value) markerDefine(BookmarkPicture(N), BookmarkMarker + N);
        Mask |= 1u << (BookmarkMarker + N);
    }
    setMarginType(1, SymbolMargin);
    setMarginMarkerMask(1, Value ? int(Mask) : 0);
    setMarginWidth(1, Value ? 16 : 0);
    if (!Value)
        for (int N = 0; N < 10; ++N)
            markerDeleteAll(BookmarkMarker + N);
}

int TZelvoEdit::BookmarkLine(int Number) const {
    if (!FBookmarks || Number < 0 || Number > 9) return -1;
    return const_cast<TZelvoEdit*>(this)->markerFindNext(0, 1 << (BookmarkMarker + Number));
}

void TZelvoEdit::ToggleBookmark(int Number) {
    if (!FBookmarks || Number < 0 || Number > 9) return;
    int Line = 0, Index = 0;
    getCursorPosition(&Line, &Index);
    // Read before the markers go: afterwards BookmarkLine would give -1, and a second press on the
    // same line could not clear the bookmark.
    const int Was = BookmarkLine(Number);
    // One line per bookmark: setting it elsewhere moves it.
    markerDeleteAll(BookmarkMarker + Number);
    if (Was == Line) return;
    markerAdd(Line, BookmarkMarker + Number);
    FBookmarkColumn[Number] = Index;
}

bool TZelvoEdit::GotoBookmark(int Number) {
    const int Line = BookmarkLine(Number);
    if (Line < 0) return false;
    ensureLineVisible(Line);
    QString Text = text(Line);
    while (Text.endsWith(u'\n') || Text.endsWith(u'\r'))
        Text.chop(1);
    setCursorPosition(Line, std::min(FBookmarkColumn[Number], int(Text.size())));
    return true;
}

void TZelvoEdit::keyPressEvent(QKeyEvent* Event) {
    if (FBookmarks && HandleBookmarkKey(
                          Event, [this](int N) { ToggleBookmark(N); }, [this](int N) { GotoBookmark(N); }))
        return;
    if ((Event->modifiers() & Qt::ControlModifier) && (Event->key() == Qt::Key_Down || Event->key() == Qt::Key_Up)) {
        emit NavigateDiff(Event->key() == Qt::Key_Down ? 1 : -1);
        Event->accept();
        return;
    }
    QsciScintilla::keyPressEvent(Event);
}

void TZelvoEdit::focusInEvent(QFocusEvent* Event) {
    QsciScintilla::focusInEvent(Event);
    emit EditorEntered();
}

// The view is a child laid over the text; show() is needed because a child added to a visible
// parent starts hidden. Leaving the mode deletes it at once, so pointers from VirtualView() end
// there.
void TZelvoEdit::SetVirtualMode(bool Value) {
    if (Value == VirtualMode()) return;
    if (Value) {
        FVirtualView = new TVirtualFileView(this);
        FVirtualView->setGeometry(rect());
        FVirtualView->show();
        setReadOnly(true);
    } else {
        delete FVirtualView;
        FVirtualView = nullptr;
    }
}

QString TZelvoEdit::VirtualFileName() const {
    return FVirtualView ? FVirtualView->FileName() : QString();
}

void TZelvoEdit::VirtualLoadFromFile(const QString& Filename) {
    if (FVirtualView) FVirtualView->LoadFromFile(Filename);
}

int TZelvoEdit::VirtualSearchReplace(const QString& ASearch, const QString& AReplace, unsigned AOptions) {
    return FVirtualView ? FVirtualView->VirtualSearchReplace(ASearch, AReplace, AOptions) : 0;
}

void TZelvoEdit::SetWordWrap(bool Value) {
    if (FVirtualView)
        FVirtualView->SetWordWrap(Value);
    else
        setWrapMode(Value ? WrapWord : WrapNone);
}

void TZelvoEdit::resizeEvent(QResizeEvent* Event) {
    QsciScintilla::resizeEvent(Event);
    if (FVirtualView) FVirtualView->setGeometry(rect());
}

// Tries the character after the selection start first, then the one before it. In "(a)" with the
// caret at 3 nothing follows, so Candidate is 2 and Match is 0.
void PaintBracketMatch(TZelvoEdit* Editor) {
    if (!Editor || Editor->VirtualMode() || Editor->lines() == 0 || Editor->length() < 2) return;
    const long Pos = Editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const int After = int(Editor->SendScintilla(QsciScintillaBase::SCI_GETCHARAT, Pos));
    const int Before = Pos > 0 ? int(Editor->SendScintilla(QsciScintillaBase::SCI_GETCHARAT, Pos - 1)) : 0;
    long Candidate = -1;
    if (IsBracket(After))
        Candidate = Pos;
    else if (IsBracket(Before))
        Candidate = Pos - 1;
    // The style test leaves out brackets inside strings and comments, to which the lexer gives
    // other styles.
    if (Candidate >= 0 &&
        Editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, Candidate) == QsciLexerSQL::Operator) {
        const long Match = Editor->SendScintilla(QsciScintillaBase::SCI_BRACEMATCH, Candidate, 0L);
        Editor->SendScintilla(QsciScintillaBase::SCI_BRACEHIGHLIGHT, Candidate, Match);
        return;
    }
    Editor->SendScintilla(QsciScintillaBase::SCI_BRACEHIGHLIGHT, -1L, -1L);
}
