/*
 * Shows two texts as aligned rows in two editors, colours the rows that differ, and paints a
 * marker column and an overview graph between and beside them. Compare drives it: the engine
 * aligns LeftText and RightText into rows, and the editors, row markers, gutter numbers, centre
 * images and graph are then all derived from those rows. Scrolling one editor moves the other and
 * repaints both painted panels. Editor lines count from 0, while rows used for navigation, the
 * found-row notice and painting count from 1, so many calls add or subtract one. State that the
 * markers depend on, such as the caret lines and the notice row, has to be changed before the
 * markers are refreshed.
 */
#include "widgets/editor/zelvo_cmp_panel.h"

#include "core/base/errors.h"
#include "widgets/group_color.h"
#include "widgets/sound.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Markers of the row colours; the caret row's darker twin is the marker + CaretMarker.
enum TRowMarker { mkMod = 0, mkAdd = 1, mkDel = 2, mkHigh = 3 };
// Also the number of base colours: markers 0 to 3 are the plain ones and 4 to 7 their caret twins,
// which is why loops over all markers run to 2 * CaretMarker. Another colour in TRowMarker needs
// this value raised with it.
constexpr int CaretMarker = 4;
// Height kept free at the foot of the centre column for the two 14-pixel buttons; row images are
// clipped above it.
constexpr int BottomStrip = 16;

// Draws a 16 by 16 image on a transparent ground: a plus for rkAdded, a right-pointing arrow for
// rkDeleted and a struck-through equals sign for any other kind. Green affects the arrow alone.
QPixmap MarkerImage(int Kind, bool Green = false) {
    QPixmap Pix(16, 16);
    Pix.fill(Qt::transparent);
    QPainter P(&Pix);
    P.setRenderHint(QPainter::Antialiasing);
    switch (Kind) {
    case rkAdded:
        P.setPen(QPen(QColor(0x00, 0x80, 0x00), 3));
        P.drawLine(4, 8, 12, 8);
        P.drawLine(8, 4, 8, 12);
        break;
    case rkDeleted: {
        QPainterPath Arrow;
        Arrow.moveTo(2, 6);
        Arrow.lineTo(9, 6);
        Arrow.lineTo(9, 2);
        Arrow.lineTo(15, 8);
        Arrow.lineTo(9, 14);
        Arrow.lineTo(9, 10);
        Arrow.lineTo(2, 10);
        Arrow.closeSubpath();
        P.fillPath(Arrow, Green ? QColor(0x00, 0x80, 0x00) : QColor(0x00, 0x00, 0xFF));
        break;
    }
    default:
        P.setPen(QPen(QColor(0x60, 0x60, 0x60), 2));
        P.drawLine(3, 6, 13, 6);
        P.drawLine(3, 11, 13, 11);
        P.drawLine(11, 3, 5, 14);
        break;
    }
    return Pix;
}

} // namespace

TCmpPanel::TCmpPanel(QWidget* Parent) : QWidget(Parent) {}

void TCmpPanel::paintEvent(QPaintEvent*) {
    QPainter P(this);
    P.fillRect(rect(), Color);
    if (!Text.isEmpty()) P.drawText(rect().adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, Text);
    if (fOnPaint) fOnPaint(P);
}

// Y is passed in the panel's own coordinates, which GraphMouseDown needs to scale it against the
// panel's height.
void TCmpPanel::mousePressEvent(QMouseEvent* Event) {
    if (fOnMouseDown) fOnMouseDown(int(Event->position().y()));
    QWidget::mousePressEvent(Event);
}

TZelvoCmpPanel::TZelvoCmpPanel(QWidget* Parent)
    : QWidget(Parent), FPanelTop(new TCmpPanel(this)), FPanelLeft(new QWidget(this)), FPanelMid(new TCmpPanel(this)),
      FPanelRight(new QWidget(this)), FPanelGraph(new TCmpPanel(this)), FTimer(new QTimer(this)) {
    FPanelTop->setObjectName(QStringLiteral("FPanelTop"));
    FPanelTop->setFixedHeight(18);
    FPanelTop->Color = QApplication::palette().color(QPalette::ToolTipBase);
    FPanelTop->hide();
    FPanelMid->setObjectName(QStringLiteral("FPanelMid"));
    FPanelMid->Color = FCenterColor;
    FPanelMid->fOnPaint = [this](QPainter& P) { PaintCenterColumn(P); };
    FPanelGraph->setObjectName(QStringLiteral("FPanelGraph"));
    // Graph colours are stored as 0x00BBGGRR, so they have to be converted before Qt can use them.
    FPanelGraph->Color = ColorFromBGR(GraphOptions.GraphColor);
    FPanelGraph->fOnPaint = [this](QPainter& P) { PaintGraph(P); };
    FPanelGraph->fOnMouseDown = [this](int Y) { GraphMouseDown(Y); };

    EditorLeft = new TZelvoEdit(FPanelLeft);
    EditorRight = new TZelvoEdit(FPanelRight);
    EditorLeft->setObjectName(QStringLiteral("SLeft"));
    EditorRight->setObjectName(QStringLiteral("SRight"));
    for (QWidget* Holder : {FPanelLeft, FPanelRight}) {
        auto* L = new QVBoxLayout(Holder);
        L->setContentsMargins(0, 0, 0, 0);
        L->setSpacing(0);
    }
    FPanelLeft->layout()->addWidget(EditorLeft);
    FPanelRight->layout()->addWidget(EditorRight);

    fPopMenu = new QMenu(this);
    fPopMenu->setObjectName(QStringLiteral("popZelvoPMenu"));
    FCutAction = fPopMenu->addAction(tr("Cu&t"), this, &TZelvoCmpPanel::mCut);
    fPopMenu->addAction(tr("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), this, &TZelvoCmpPanel::mCopy);
    FPasteAction = fPopMenu->addAction(tr("&Paste"), this, &TZelvoCmpPanel::mPaste);
    fPopMenu->addAction(tr("Select &All"), QKeySequence(Qt::CTRL | Qt::Key_A), this, &TZelvoCmpPanel::mSelectAll);

    SetupEditor(EditorLeft, 1);
    SetupEditor(EditorRight, 2);

    FPrevDiffButton = new QToolButton(FPanelMid);
    FNextDiffButton = new QToolButton(FPanelMid);
    FPrevDiffButton->setObjectName(QStringLiteral("BtnDiffPrev"));
    FNextDiffButton->setObjectName(QStringLiteral("BtnDiffNext"));
    FPrevDiffButton->setArrowType(Qt::UpArrow);
    FNextDiffButton->setArrowType(Qt::DownArrow);
    FPrevDiffButton->setToolTip(tr("Find the previous difference"));
    FNextDiffButton->setToolTip(tr("Find the next difference"));
    for (QToolButton* B : {FPrevDiffButton, FNextDiffButton}) {
        B->setFixedSize(14, 14);
        B->setAutoRaise(true);
        B->hide();
    }
    connect(FPrevDiffButton, &QToolButton::clicked, this, &TZelvoCmpPanel::PrevDiff);
    connect(FNextDiffButton, &QToolButton::clicked, this, &TZelvoCmpPanel::NextDiff);

    FCenterAdd = MarkerImage(rkAdded);
    FCenterDel = MarkerImage(rkDeleted);
    FCenterDiff = MarkerImage(rkModified);

    // A found row stays framed for ten seconds; the timer is single-shot and each ShowNotice
    // starts it afresh.
    FTimer->setInterval(10000);
    FTimer->setSingleShot(true);
    connect(FTimer, &QTimer::timeout, this, &TZelvoCmpPanel::HideNotice);

    // Placeholder text that stands until Compare fills the editors.
    EditorLeft->setText(
        QStringLiteral("You must use \r\ntwo highlighters\r\nto ensure both sides\r\nare coloured correctly"));
    LayoutParts();
}

TZelvoCmpPanel::~TZelvoCmpPanel() {
    // The editors and panels outlive this part of the object while QWidget tears them down: no call-backs.
    for (QObject* C : findChildren<QObject*>())
        C->disconnect(this);
    // These are plain function members, not signal connections, so the disconnect loop above does
    // not reach them; each one captures this and must be emptied separately.
    FPanelMid->fOnPaint = nullptr;
    FPanelGraph->fOnPaint = nullptr;
    FPanelGraph->fOnMouseDown = nullptr;
    EditorLeft->GutterText = nullptr;
    EditorRight->GutterText = nullptr;
}

// Wires one editor to the panel; Side is 1 for the left and 2 for the right. The markers get only
// their kind here, as full-row backgrounds; their colours are set by ApplyMarkers. The gutter
// callback looks the row up when asked, so its numbers follow the latest compare.
void TZelvoCmpPanel::SetupEditor(TZelvoEdit* Editor, qint8 Side) {
    Editor->Side = Side;
    for (int M = 0; M < 2 * CaretMarker; ++M)
        Editor->markerDefine(QsciScintilla::Background, M);
    Editor->GutterText = [this, Editor](int Line) { return GutterFor(Editor, Line); };
    Editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Editor, &QWidget::customContextMenuRequested, this,
            [this, Editor](const QPoint& Pos) { fPopMenu->popup(Editor->mapToGlobal(Pos)); });
    connect(Editor, &TZelvoEdit::ViewScrolled, this, [this, Editor] { EditorScrolled(Editor); });
    connect(Editor, &TZelvoEdit::NavigateDiff, this, [this](int Direction) {
        if (Direction > 0)
            NextDiff();
        else
            PrevDiff();
    });
    connect(Editor, &QsciScintilla::cursorPositionChanged, this, [this, Editor] { CaretMoved(Editor); });
    // Entering either editor drops the search highlights in both, unless ChangeClear(true) asked
    // to keep them.
    connect(Editor, &TZelvoEdit::EditorEntered, this, [this] {
        if (FKeepSearchOnEnter) return;
        EditorLeft->ClearSearchHighlight();
        EditorRight->ClearSearchHighlight();
    });
}

void TZelvoCmpPanel::SetCenterColor(const QColor& Color) {
    FCenterColor = Color;
    FPanelMid->Color = Color;
    FPanelMid->update();
}

void TZelvoCmpPanel::SetCenterShow(bool Value) {
    FCenterShow = Value;
    FPanelMid->setVisible(Value);
    LayoutParts();
}

void TZelvoCmpPanel::SetCenterWidth(int Value) {
    FCenterWidth = Value;
    LayoutParts();
}

void TZelvoCmpPanel::SetGraphWidth(int Value) {
    FGraphWidth = Value;
    LayoutParts();
    FPanelGraph->update();
}

bool TZelvoCmpPanel::GraphVisible() const {
    return FGraphVisible;
}

// Copy and Select All stay enabled in read-only mode, since they change nothing.
void TZelvoCmpPanel::SetReadOnly(bool Value) {
    FReadOnly = Value;
    EditorLeft->setReadOnly(Value);
    EditorRight->setReadOnly(Value);
    FPasteAction->setEnabled(!Value);
    FCutAction->setEnabled(!Value);
}

void TZelvoCmpPanel::SetShowLineNums(bool Value) {
    FShowLineNums = Value;
    EditorLeft->SetGutterVisible(Value);
    EditorRight->SetGutterVisible(Value);
}

// Zero or a negative width is remembered but not applied, so the editors keep the tab width they
// have.
void TZelvoCmpPanel::SetTabWidth(int Value) {
    FTabWidth = Value;
    if (Value <= 0) return;
    EditorLeft->setTabWidth(Value);
    EditorRight->setTabWidth(Value);
}

// Places all parts by hand, left to right: left editor, centre column, right editor, graph. With a
// width of 1001 and the default 30 for centre and graph, the left side gets 500 - 15 - 15 = 470
// and the right takes the remainder, 1001 - 470 - 30 - 30 = 471, so odd pixels go right. A hidden
// centre column still counts as one pixel. Anything that changes a width or shows or hides a part
// must call this afterwards.
void TZelvoCmpPanel::LayoutParts() {
    const int W = width(), H = height();
    const int Top = FPanelTop->isVisible() ? FPanelTop->height() : 0;
    FPanelTop->setGeometry(0, 0, W, FPanelTop->height());
    const int GraphW = FGraphVisible ? FGraphWidth : 0;
    const int CenterW = FCenterShow ? FCenterWidth : 1;
    // Clamped because a very narrow panel would otherwise give a negative width.
    const int LeftW = std::max(0, W / 2 - CenterW / 2 - (FGraphVisible ? GraphW / 2 : 0));
    FPanelLeft->setGeometry(0, Top, LeftW, H - Top);
    FPanelMid->setGeometry(LeftW, Top, CenterW, H - Top);
    const int RightW = std::max(0, W - LeftW - CenterW - GraphW);
    FPanelRight->setGeometry(LeftW + CenterW, Top, RightW, H - Top);
    FPanelGraph->setGeometry(LeftW + CenterW + RightW, Top, GraphW, H - Top);
    FPanelGraph->setVisible(FGraphVisible);
    // The 14-pixel buttons cover x 1 to 14 and 16 to 29, which just fits the default centre width
    // of 30.
    FPrevDiffButton->move(1, FPanelMid->height() - BottomStrip);
    FNextDiffButton->move(16, FPanelMid->height() - BottomStrip);
}

void TZelvoCmpPanel::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    LayoutParts();
    // Called after the layout, so the handler sees the parts at their new places.
    if (OnOverallResize) OnOverallResize(this);
}

// Works out the marker of a 0-based line from the engine's row, the notice and the caret, without
// touching the editor; -1 means no colour. An added or deleted row is coloured differently on each
// side: added gives mkAdd left and mkMod right, deleted gives mkMod left and mkDel right.
int TZelvoCmpPanel::MarkerFor(const TZelvoEdit* Editor, int Line) const {
    const auto& Rows = FEngine.Rows();
    if (Line < 0 || Line >= int(Rows.size())) return -1;
    const bool Left = Editor == EditorLeft;
    int M;
    switch (Rows[size_t(Line)].Kind) {
    case rkAdded:
        M = Left ? mkAdd : mkMod;
        break;
    case rkModified:
        M = mkMod;
        break;
    case rkDeleted:
        M = Left ? mkMod : mkDel;
        break;
    default:
        return -1;
    }
    if (M == mkMod && fShowNotice && Line + 1 == fShowLine) M = mkHigh;
    if (Line == FCaretLine[Left ? 0 : 1]) M += CaretMarker;
    return M;
}

// Reads what the editor really holds instead of recomputing it: markersAtLine gives a bit mask,
// and the lowest of the eight bits set is returned.
int TZelvoCmpPanel::RowMarker(const TZelvoEdit* Editor, int Line) const {
    const unsigned Mask = unsigned(Editor->markersAtLine(Line));
    for (int M = 0; M < 2 * CaretMarker; ++M)
        if (Mask & (1u << M)) return M;
    return -1;
}

void TZelvoCmpPanel::ApplyMarkers(TZelvoEdit* Editor) {
    // The order must match TRowMarker, because the index is used as the marker number.
    const QColor Colors[CaretMarker] = {DiffModLineCol, DiffAddLineCol, DiffDelLineCol, DiffHighLineCol};
    for (int M = 0; M < CaretMarker; ++M) {
        Editor->setMarkerBackgroundColor(Colors[M], M);
        Editor->setMarkerBackgroundColor(DarkenColor(Colors[M], 40), M + CaretMarker);
    }
    // The colours are read again on each call, so a changed colour field shows after the next
    // Compare. All old markers go first, since a line may carry no more than one of them.
    Editor->markerDeleteAll();
    const int Count = int(FEngine.Rows().size());
    for (int Line = 0; Line < Count; ++Line) {
        const int M = MarkerFor(Editor, Line);
        if (M >= 0) Editor->markerAdd(Line, M);
    }
}

// Recomputes one line's marker, removing all eight possible ones first so that exactly one or none
// remains. Lines out of range are ignored, which callers rely on: they pass -1 for no caret line
// and -2 (-1 - 1) for no earlier notice.
void TZelvoCmpPanel::UpdateMarker(TZelvoEdit* Editor, int Line) {
    if (Line < 0 || Line >= int(FEngine.Rows().size())) return;
    for (int M = 0; M < 2 * CaretMarker; ++M)
        Editor->markerDelete(Line, M);
    const int M = MarkerFor(Editor, Line);
    if (M >= 0) Editor->markerAdd(Line, M);
}

// A row in which this side has no line gets an empty gutter. Otherwise the number is that of the
// aligned row, so both editors show the same number side by side.
QString TZelvoCmpPanel::GutterFor(const TZelvoEdit* Editor, int Line) const {
    const auto& Rows = FEngine.Rows();
    if (Line < 0 || Line >= int(Rows.size())) return QString();
    const TCompareRow& R = Rows[size_t(Line)];
    const bool Left = Editor == EditorLeft;
    if ((Left && R.LeftIndex < 0) || (!Left && R.RightIndex < 0)) return QString();
    // Differences-only rows show their number in the full alignment.
    return QString::number(ShowOnlyDiffs ? R.RowNumber + 1 : Line + 1);
}

void TZelvoCmpPanel::Clear() {
    EditorLeft->clear();
    EditorRight->clear();
}

// Runs the engine and refills everything that depends on its rows. A call made while another is
// running returns at once, and the result is true in every case, even after a logged failure, so
// it says nothing about whether differences exist; DiffCount does.
bool TZelvoCmpPanel::Compare() {
    FLastDiffFound = 0;
    if (fCompareActive) return true;
    fCompareActive = true;
    try {
        ShowPrevNext(false);
        if (fFindText) fFindText->clear();
        // Must come before the engine runs: the notice refers to a row of the old alignment, and
        // removing it recomputes that row's marker.
        HideNotice();
        FEngine.IgnoreCase = IgnoreCase;
        FEngine.IgnoreTabs = IgnoreTabs;
        FEngine.IgnoreSpaces = IgnoreSpaces;
        FEngine.ShowOnlyDiffs = ShowOnlyDiffs;
        FEngine.Compare(LeftText, RightText);
        FCaretLine[0] = FCaretLine[1] = -1;
        // Line-end marks belong to the previous texts, so FindCRLFDiff has to be called again
        // after each Compare. The single 0 stands for no marks.
        FHiddenDiff.assign(1, 0);
        for (TZelvoEdit* E : {EditorLeft, EditorRight}) {
            const bool Left = E == EditorLeft;
            E->setText(FEngine.SideLines(Left ? LeftText : RightText, Left).join(u'\n'));
            E->setCursorPosition(0, 0);
            FCaretLine[Left ? 0 : 1] = 0;
            E->SetWordDiffs(FEngine.WordDiffs());
            // Sized by the full alignment, not the rows on show: with 1200 rows the gutter has 4
            // digits even if only ten differing rows are listed, as these keep their full numbers.
            E->SetGutterDigits(int(QString::number(FEngine.FullRowCount()).size()));
            // Has to follow setText, because markers are attached to lines that must already
            // exist.
            ApplyMarkers(E);
            E->RefreshView();
        }
    } catch (const std::exception& E) {
        // The display stays usable with what was filled.
        LogSkipped("filling the compare panel", E);
    }
    FPanelMid->update();
    fCompareActive = false;
    // With AutoGraph set, each compare brings the graph back even if it had been hidden.
    if (AutoGraph) ShowGraph(true);
    FPanelGraph->update();
    if (FEngine.DiffCount() > 0 && DiffBtnsShow) ShowPrevNext(true);
    return true;
}

// Marks rows whose line ends differ. The row count comes from the editors, so they must already be
// filled by Compare. When the engine finds nothing or fails, the earlier marks stay and the result
// is false.
bool TZelvoCmpPanel::FindCRLFDiff(const QString& Left, const QString& Right) {
    try {
        std::vector<int> Marks;
        const int Rows = std::max(EditorLeft->lines(), EditorRight->lines());
        if (!FEngine.FindCRLFDiff(Left, Right, Rows, Marks)) return false;
        FHiddenDiff = std::move(Marks);
        FPanelMid->update();
        return true;
    } catch (const std::exception& E) {
        LogSkipped("marking the line-end differences", E);
        return false;
    }
}

// Copies the top row and the horizontal offset to the other editor. FSyncing stops the scroll this
// causes there from being sent back.
void TZelvoCmpPanel::EditorScrolled(TZelvoEdit* Source) {
    if (FSyncing) return;
    FSyncing = true;
    TZelvoEdit* Other = Source == EditorLeft ? EditorRight : EditorLeft;
    Other->SetTopRow(Source->TopRow());
    Other->SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, Source->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET));
    FSyncing = false;
    FPanelMid->update();
    FPanelGraph->update();
}

void TZelvoCmpPanel::CaretMoved(TZelvoEdit* Editor) {
    const int Side = Editor == EditorLeft ? 0 : 1;
    const int Old = FCaretLine[Side];
    const int Now = Editor->CaretLine();
    if (Old == Now) return;
    // Stored before the updates, because MarkerFor reads it: the old line loses the darker colour
    // and the new one gains it. The first time Old is -1, which UpdateMarker ignores.
    FCaretLine[Side] = Now;
    UpdateMarker(Editor, Old);
    UpdateMarker(Editor, Now);
}

// Paints one image per visible row, taking row height and position from the left editor; this
// lines up with both because their top rows are kept equal.
void TZelvoCmpPanel::PaintCenterColumn(QPainter& P) {
    const int Rows = int(FEngine.Rows().size());
    if (Rows == 0 || EditorLeft->lines() == 0 || EditorRight->lines() == 0) return;
    const QRect Area(0, 0, FPanelMid->width(), FPanelMid->height() - BottomStrip);
    P.setClipRect(Area);
    const int RowH = EditorLeft->RowHeight();
    int Count = EditorLeft->RowsInWindow();
    // Adds the row that is only partly visible at the bottom. With 16-pixel rows, an area of 400
    // and 23 full rows, 24 * 16 = 384 is below 400, so 24 rows are painted.
    if ((Count + 1) * RowH < Area.height()) ++Count;
    const int Top = EditorLeft->TopRow() + 1;
    for (int I = 0, Y = 0; I < Count; ++I, Y += RowH) {
        const int R = Top + I;
        if (R < 1 || R > Rows) break;
        const TRowKind K = FEngine.Rows()[size_t(R - 1)].Kind;
        const QPixmap* Img = K == rkAdded      ? &FCenterAdd
                             : K == rkModified ? &FCenterDiff
                             : K == rkDeleted  ? &FCenterDel
                                               : nullptr;
        if (Img) P.drawPixmap(ImageLeft, Y + (RowH - Img->height()) / 2, *Img);
        if (fShowNotice && R == fShowLine) {
            P.setPen(QPen(QColor(0xFF, 0xFF, 0x00), 2));
            P.drawRect(3, Y + 1, Area.width() - 5, RowH - 2);
        }
        // Value 1 draws a bar at the left edge and 2 one at the right; at a width of 30 the right
        // bar starts at x 26. The size test is needed because the list may be shorter than the
        // rows, holding one entry after a compare.
        if (R - 1 < int(FHiddenDiff.size()) && (FHiddenDiff[size_t(R - 1)] == 1 || FHiddenDiff[size_t(R - 1)] == 2)) {
            const int X = FHiddenDiff[size_t(R - 1)] == 1 ? 1 : Area.width() - 4;
            P.fillRect(X, Y + 2, 3, RowH - 4, QColor(0x62, 0x60, 0x5E));
        }
    }
    P.setClipping(false);
}

// The engine turns rows and the visible window into bands for the current panel height; they are
// painted in the order given, so a later band covers an earlier one. Bottom is exclusive: a band
// from 10 to 14 fills pixels 10 to 13.
void TZelvoCmpPanel::PaintGraph(QPainter& P) {
    if (FEngine.Rows().empty()) return;
    const int W = FPanelGraph->width();
    for (const TGraphBand& B :
         FEngine.GraphBands(FPanelGraph->height(), EditorLeft->TopRow() + 1, EditorLeft->RowsInWindow(), GraphOptions))
        P.fillRect(0, B.Top, W, B.Bottom - B.Top, ColorFromBGR(B.Color));
}

void TZelvoCmpPanel::GraphMouseDown(int Y) {
    const int Rows = int(FEngine.Rows().size());
    if (Rows == 0 || FPanelGraph->height() <= 0) return;
    // Scales the click to a row, in 64 bits so that the product cannot overflow. With 1000 rows
    // and a height of 400, a click at 100 gives row 250; with 40 rows visible the top row asked
    // for is 230, which centres it.
    const int Row = int(qint64(Rows) * Y / FPanelGraph->height());
    EditorLeft->SetTopRow(Row - EditorLeft->RowsInWindow() / 2);
    // Reads the left editor's position back, so both sides agree on wherever it actually settled.
    EditorRight->SetTopRow(EditorLeft->TopRow());
    FPanelMid->update();
    FPanelGraph->update();
}

TZelvoEdit* TZelvoCmpPanel::FocusedEditor() const {
    if (EditorLeft->hasFocus()) return EditorLeft;
    if (EditorRight->hasFocus()) return EditorRight;
    return nullptr;
}

void TZelvoCmpPanel::NextDiff() {
    if (FEngine.Rows().empty()) return;
    TZelvoEdit* F = FocusedEditor();
    // The engine gets the caret's row counted from 1, or 0 when no editor has the focus, along
    // with the last row found. It answers with a row from 1; a negative result beeps and 0 does
    // nothing.
    const int Row = FEngine.NextDiffRow(F ? F->CaretLine() + 1 : 0, FLastDiffFound);
    if (Row < 0)
        ZelvoSound(skBeep);
    else if (Row > 0)
        GoToRow(Row);
}

void TZelvoCmpPanel::PrevDiff() {
    if (FEngine.Rows().empty()) return;
    TZelvoEdit* F = FocusedEditor();
    const int Row = FEngine.PrevDiffRow(F ? F->CaretLine() + 1 : 0, FLastDiffFound);
    if (Row < 0)
        ZelvoSound(skBeep);
    else if (Row > 0)
        GoToRow(Row);
}

void TZelvoCmpPanel::GoToRow(int Row) {
    FLastDiffFound = Row;
    EditorLeft->setCursorPosition(Row - 1, 0);
    // The editor tells of caret moves when it next updates; the darker row follows at once.
    CaretMoved(EditorLeft);
    EditorLeft->SetTopRow(Row - 1 - EditorLeft->RowsInWindow() / 2);
    EditorRight->SetTopRow(EditorLeft->TopRow());
    ShowNotice(Row);
}

void TZelvoCmpPanel::ShowNotice(int Row) {
    // The previous notice row is kept so its highlight can be removed; the new state has to be
    // stored before UpdateMarker runs, as MarkerFor reads it.
    const int Old = fShowNotice ? fShowLine : -1;
    fShowLine = Row;
    fShowNotice = true;
    FTimer->start();
    for (TZelvoEdit* E : {EditorLeft, EditorRight}) {
        UpdateMarker(E, Old - 1);
        UpdateMarker(E, Row - 1);
    }
    FPanelMid->update();
}

void TZelvoCmpPanel::HideNotice() {
    const int Old = fShowNotice ? fShowLine : -1;
    fShowNotice = false;
    fShowLine = -1;
    // Keeps a pending timeout from firing after the notice is already gone.
    FTimer->stop();
    for (TZelvoEdit* E : {EditorLeft, EditorRight})
        UpdateMarker(E, Old - 1);
    FPanelMid->update();
}

void TZelvoCmpPanel::ShowGraph(bool Value) {
    FGraphVisible = Value;
    LayoutParts();
    FPanelGraph->update();
}

void TZelvoCmpPanel::ShowPrevNext(bool IsVisible) {
    FPrevDiffButton->setVisible(IsVisible);
    FNextDiffButton->setVisible(IsVisible);
    FPanelMid->update();
}

void TZelvoCmpPanel::ShowHint(const QString& Msg) {
    FPanelTop->Text = Msg;
    // Shown before the layout, which gives the top panel room only while it is visible.
    FPanelTop->show();
    LayoutParts();
    FPanelTop->update();
}

void TZelvoCmpPanel::HideHint() {
    FPanelTop->hide();
    LayoutParts();
}

bool TZelvoCmpPanel::IsHintVisible() const {
    // Asks whether the hint was explicitly hidden, so the answer does not depend on the whole
    // panel being on screen.
    return !FPanelTop->isHidden();
}

// Both editors take the left one's size plus Amount, which keeps their rows equally high.
// Shrinking is refused once the size is 3 or less; the test looks at the size before the step.
void TZelvoCmpPanel::Zoom(int Amount) {
    if (EditorLeft->FontSize() <= 3 && Amount < 0) return;
    const int Size = EditorLeft->FontSize() + Amount;
    EditorLeft->SetFontSize(Size);
    EditorRight->SetFontSize(Size);
    LayoutParts();
    FPanelMid->update();
    FPanelGraph->update();
}

// Goes to the fixed size 9, whatever size the editors had before zooming.
void TZelvoCmpPanel::ZoomRevert() {
    EditorLeft->SetFontSize(9);
    EditorRight->SetFontSize(9);
    FPanelMid->update();
}

void TZelvoCmpPanel::AddSearchTerm(const QString& Value, THighlightOperator HOper, bool IgnoreCase) {
    for (TZelvoEdit* E : {EditorLeft, EditorRight}) {
        // A handler already set on an editor is kept; the panel's own is installed only where
        // there is none.
        if (!E->OnRegEx) E->OnRegEx = OnHighlightRegEx;
        E->SetHighlightColors(SearchHighlightFore, SearchHighlightBack);
        E->AddSearchHighlight(Value, HOper, IgnoreCase);
    }
}

void TZelvoCmpPanel::ClearSearchTerm() {
    EditorLeft->ClearSearchHighlight();
    EditorRight->ClearSearchHighlight();
}

void TZelvoCmpPanel::mCut() {
    if (TZelvoEdit* F = FocusedEditor()) F->cut();
}

void TZelvoCmpPanel::mCopy() {
    TZelvoEdit* F = FocusedEditor();
    if (!F) return;
    if (F->hasSelectedText()) {
        F->copy();
        return;
    }
    // Without a selection the focused editor's whole text is copied.
    QApplication::clipboard()->setText(F->text());
}

void TZelvoCmpPanel::mPaste() {
    if (TZelvoEdit* F = FocusedEditor())
        F->paste();
    else
        ZelvoSound(skErrorBeep);
}

// Chooses the editor under the mouse pointer, not the focused one; with the pointer over neither,
// nothing is selected.
void TZelvoCmpPanel::mSelectAll() {
    const QPoint Mouse = QCursor::pos();
    for (TZelvoEdit* E : {EditorLeft, EditorRight})
        if (E->rect().contains(E->mapFromGlobal(Mouse))) {
            E->selectAll();
            return;
        }
}

void TZelvoCmpPanel::SetShowSyntaxColor(bool Value) {
    FShowSyntaxColor = Value;
    for (TZelvoEdit* E : {EditorLeft, EditorRight})
        E->SetSyntaxColor(Value);
}

void TZelvoCmpPanel::SwapArrowImg(bool IsReverse) {
    FCenterDel = MarkerImage(rkDeleted, IsReverse);
    FPanelMid->update();
}

void TZelvoCmpPanel::mFind() {
    // The dialog is built once and then reused, so the search text and direction survive between
    // searches until Compare clears the text.
    if (!fFindDialog) {
        fFindDialog = new QDialog(this);
        fFindDialog->setWindowTitle(tr("Find"));
        auto* L = new QHBoxLayout(fFindDialog);
        fFindText = new QLineEdit(fFindDialog);
        fFindDown = new QCheckBox(tr("Down"), fFindDialog);
        fFindDown->setChecked(true);
        auto* Go = new QPushButton(tr("Find Next"), fFindDialog);
        Go->setDefault(true);
        L->addWidget(fFindText, 1);
        L->addWidget(fFindDown);
        L->addWidget(Go);
        connect(Go, &QPushButton::clicked, this, &TZelvoCmpPanel::GoFind);
    }
    // Recorded before the dialog is shown, because the dialog then takes the focus away from the
    // editor.
    fLastFocused = EditorRight->hasFocus() ? EditorRight : EditorLeft;
    fFindDialog->show();
    fFindText->setFocus();
}

void TZelvoCmpPanel::mFindNext() {
    if (!fFindDialog || fFindText->text().isEmpty()) {
        mFind();
        return;
    }
    // If neither editor has the focus, the search goes on in the one used last.
    if (TZelvoEdit* F = FocusedEditor()) fLastFocused = F;
    GoFind();
}

void TZelvoCmpPanel::GoFind() {
    if (!fLastFocused) {
        mFind();
        return;
    }
    const bool Down = fFindDown->isChecked();
    int Line = 0, Index = 0, LineTo = 0, IndexTo = 0;
    fLastFocused->getSelection(&Line, &Index, &LineTo, &IndexTo);
    // Backwards starts before the current match.
    if (!Down && Line >= 0) fLastFocused->setCursorPosition(Line, Index);
    // The fixed arguments make the search ignore case, accept parts of words and stop at the end
    // of the text without wrapping round.
    fLastFocused->findFirst(fFindText->text(), UseRegEx, false, false, false, Down);
    // Hidden whether or not a match was found; its text stays for mFindNext.
    fFindDialog->hide();
}

// Takes the action's check mark as already switched and follows it. The rows themselves change
// with this mode, so a full Compare is needed, which also returns both editors to the first row.
void TZelvoCmpPanel::mSetDiff(QAction* Sender) {
    if (!Sender) return;
    ShowOnlyDiffs = Sender->isChecked();
    if (ShowOnlyDiffs)
        ShowHint(QStringLiteral("  Displaying differences only"));
    else
        HideHint();
    Compare();
}

// Unlike mSetDiff, this flips the check mark itself and then follows it: a checked action becomes
// unchecked and the graph is hidden.
void TZelvoCmpPanel::mSetGraph(QAction* Sender) {
    if (!Sender) return;
    Sender->setChecked(!Sender->isChecked());
    ShowGraph(Sender->isChecked());
}
