/*
 * Shows one long text in a read-only editor, as plain lines or as hex codes, and searches, zooms
 * and saves it. SetSource only stores the value and empties the editor; SetData then lays it out
 * from the wrap and hex flags, which keys and buttons change before they call it again. SetData
 * leaves the splitting of lines to the functions of ZoomDetailText. An event filter on the editor
 * and the find box hands the shortcut keys to keyPressEvent, whichever of the two has the focus.
 */
#include "ui/schemaview/zoom_detail.h"

#include "core/base/errors.h"
#include "core/script/script_file.h"
#include "widgets/editor/zelvo_edit.h"
#include "widgets/file_save_note.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace ZoomDetailText {

// K counts every character of the source, line ends included, and does not restart at a line end.
// With CharWrap and W = 3 the step is 5: the first line holds characters 1 to 4, the next one 5 to
// 9. An empty source gives one empty line, and a trailing line end gives an empty last line.
QStringList PlainLines(const QString& Source, int W, bool CharWrap) {
    QStringList Lines;
    QString Line;
    const int Step = std::max(1, W + 2);
    for (qsizetype I = 0; I < Source.size(); ++I) {
        const QChar C = Source[I];
        const qsizetype K = I + 1;
        // A CR LF pair ends one line, not two.
        if (C == u'\n' && I > 0 && Source[I - 1] == u'\r') continue;
        // One condition serves both kinds of break, so a CR that falls on a step ends one line and
        // not two.
        if (C == u'\r' || C == u'\n' || (CharWrap && K % Step == 0)) {
            Lines << Line;
            Line.clear();
        }
        if (C != u'\r' && C != u'\n') Line += C;
    }
    Lines << Line;
    return Lines;
}

// Line ends become codes like other characters, so only CharWrap breaks the text. A code takes at
// least two digits, hence half the step of the plain display: W = 10 gives 6, so the first line
// holds five codes and later ones six.
QString SourceAsHex(const QString& Source, int W, bool CharWrap) {
    QString R;
    const int Step = std::max(1, (W + 2) / 2);
    for (qsizetype I = 0; I < Source.size(); ++I) {
        if (CharWrap && (I + 1) % Step == 0) R += u'\n';
        R += QStringLiteral("%1").arg(Source[I].unicode(), 2, 16, QChar(u'0')).toUpper();
    }
    return R;
}

QString SizeText(const QString& Source) {
    if (Source.size() <= 1024) return QStringLiteral("Source Size: %1 bytes").arg(Source.size());
    return QStringLiteral("Source Size: %1k").arg(double(Source.size()) / 1024.0, 0, 'f', 2);
}

int FontSizeOf(int Position) {
    return std::clamp(Position, 1, 9) + 4;
}

} // namespace ZoomDetailText

TfZoomDetail::TfZoomDetail(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("fZoomDetail"));
    setWindowTitle(QStringLiteral("Zoom Compare"));
    setAutoFillBackground(true);
    auto* Root = new QVBoxLayout(this);
    Root->setContentsMargins(2, 2, 2, 2);
    auto* Head = new QHBoxLayout;
    bClose = new QPushButton(QStringLiteral("Close"), this);
    bClose->setToolTip(QStringLiteral("Close Zoom Window"));
    bWordWrap = new QPushButton(QStringLiteral("Word Wrap"), this);
    bWordWrap->setToolTip(QStringLiteral("Word wrap the text (F5)"));
    bHex = new QPushButton(QStringLiteral("Hex Display"), this);
    bHex->setToolTip(QStringLiteral("Display normal text as hex values (F6)"));
    TB = new QSlider(Qt::Horizontal, this);
    TB->setRange(1, 9);
    // Position 5 stands for font size 9, which is set on the editor by hand below because the
    // slider's signal is not connected yet.
    TB->setValue(5);
    TB->setMaximumWidth(120);
    lSize = new QLabel(this);
    bFind = new QPushButton(QStringLiteral("Find"), this);
    bFind->setCheckable(true);
    bFind->setToolTip(QStringLiteral("Find Text (Ctrl + F)"));
    Head->addWidget(bClose);
    Head->addWidget(bWordWrap);
    Head->addWidget(bHex);
    Head->addWidget(new QLabel(QStringLiteral("Zoom"), this));
    Head->addWidget(TB);
    Head->addWidget(lSize);
    Head->addStretch(1);
    Head->addWidget(bFind);
    Root->addLayout(Head);
    DataSQL = new TZelvoEdit(this);
    DataSQL->setReadOnly(true);
    DataSQL->setFont(QFont(QStringLiteral("Courier New")));
    DataSQL->SetFontSize(9);
    Root->addWidget(DataSQL, 1);
    pFind = new QWidget(this);
    pFind->setAutoFillBackground(true);
    QPalette Pal = pFind->palette();
    Pal.setColor(QPalette::Window, QColor(221, 238, 255));
    pFind->setPalette(Pal);
    auto* FL = new QHBoxLayout(pFind);
    bCloseFind = new QPushButton(QStringLiteral("x"), pFind);
    bCloseFind->setToolTip(QStringLiteral("Close extended display"));
    bDown = new QPushButton(QStringLiteral("Down"), pFind);
    bDown->setToolTip(QStringLiteral("Find next"));
    bUp = new QPushButton(QStringLiteral("Up"), pFind);
    bUp->setToolTip(QStringLiteral("Find Previous"));
    eFind = new QLineEdit(pFind);
    cbCasesensitive = new QCheckBox(QStringLiteral("Case sensitive"), pFind);
    cbWhole = new QCheckBox(QStringLiteral("Whole words"), pFind);
    for (QWidget* W : std::initializer_list<QWidget*>{bCloseFind, bDown, bUp, eFind, cbCasesensitive, cbWhole})
        FL->addWidget(W);
    pFind->hide();
    Root->addWidget(pFind);
    SrchTimer = new QTimer(this);
    SrchTimer->setSingleShot(true);
    SrchTimer->setInterval(5000);

    // Notify comes first, while the editor still has its text. deleteLater leaves the deletion to
    // the event loop, since a child's click is still being handled.
    connect(bClose, &QPushButton::clicked, this, [this] {
        Notify();
        DataSQL->clear();
        close();
        deleteLater();
    });
    connect(bWordWrap, &QPushButton::clicked, this, [this] {
        fGoWrapWord = !fGoWrapWord;
        SetData();
    });
    connect(bHex, &QPushButton::clicked, this, [this] {
        fGoHex = !fGoHex;
        SetData();
    });
    connect(TB, &QSlider::valueChanged, this, [this](int V) { DataSQL->SetFontSize(ZoomDetailText::FontSizeOf(V)); });
    // The checked state of bFind is the one switch of the find bar: the button, Ctrl+F and the
    // bar's own x all end up in this handler.
    connect(bFind, &QPushButton::toggled, this, [this](bool On) {
        pFind->setVisible(On);
        if (On)
            eFind->setFocus();
        else
            DataSQL->setFocus();
    });
    connect(bCloseFind, &QPushButton::clicked, this, [this] { bFind->setChecked(false); });
    connect(bDown, &QPushButton::clicked, this, [this] { Search(true); });
    connect(bUp, &QPushButton::clicked, this, [this] { Search(false); });
    connect(SrchTimer, &QTimer::timeout, this, [this] { SetFindLook(false); });
    connect(DataSQL, &QsciScintilla::cursorPositionChanged, this, [this] { PaintBracketMatch(DataSQL); });
    eFind->installEventFilter(this);
    DataSQL->installEventFilter(this);
}

// The editor stays empty until SetData is called. Clearing fSizeChanging makes sure that call is
// not turned away.
void TfZoomDetail::SetSource(const QString& Value) {
    fSource = Value;
    fSizeChanging = false;
    DataSQL->clear();
}

int TfZoomDetail::LineWidth() const {
    if (ForcedLineWidth > 0) return ForcedLineWidth;
    const int CharW =
        int(DataSQL->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, QsciScintillaBase::STYLE_DEFAULT, "W"));
    int Gutter = 0;
    for (int M = 0; M < 5; ++M)
        Gutter += DataSQL->marginWidth(M);
    // The viewport includes the margins, so they come off first: 500 pixels less 20 of margins, at
    // 8 pixels a character, gives 60. A measured width below 1 counts as 8, which also keeps the
    // division from zero.
    const int Width = DataSQL->viewport()->width() - Gutter;
    // A narrow editor still lays out at least one character per line.
    return std::max(1, Width / (CharW < 1 ? 8 : CharW));
}

QString TfZoomDetail::GenSourceAsHex() const {
    return ZoomDetailText::SourceAsHex(fSource, LineWidth(), fGoWrap);
}

// A call that arrives while another is at work returns at once. The flag is cleared after the
// catch, so a fill that failed does not block later ones.
void TfZoomDetail::SetData() {
    if (fSizeChanging) return;
    fSizeChanging = true;
    try {
        DataSQL->clear();
        const int W = LineWidth();
        DataSQL->setWrapMode(fGoWrapWord ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
        DataSQL->setPaper(Qt::white);
        // Either way the lines are joined with LF, whatever line ends the source had; fSource
        // itself stays unchanged for saving.
        const QStringList Lines =
            fGoHex ? GenSourceAsHex().split(u'\n') : ZoomDetailText::PlainLines(fSource, W, fGoWrap);
        DataSQL->setText(Lines.join(u'\n'));
        if (TabStops > 0) DataSQL->setTabWidth(TabStops);
        lSize->setText(ZoomDetailText::SizeText(fSource));
    } catch (const std::exception& E) {
        // the display stays as far as it got
        LogSkipped("filling the detail view", E);
    }
    fSizeChanging = false;
}

void TfZoomDetail::SetFindLook(bool NotFound) {
    QPalette Pal = eFind->palette();
    Pal.setColor(QPalette::Base, NotFound ? QColor(255, 193, 193) : QColor(Qt::white));
    eFind->setPalette(Pal);
    // Starting a running timer begins its five seconds anew. Its timeout comes back here with
    // NotFound false and so starts nothing.
    if (NotFound) SrchTimer->start();
}

void TfZoomDetail::Search(bool Forwards) {
    const QString Text = eFind->text().trimmed();
    if (Text.isEmpty()) return;
    Fwds = Forwards;
    int Line = 0, Index = 0;
    DataSQL->getCursorPosition(&Line, &Index);
    // The first search starts at the top of the text, wherever the caret is; later ones hop one
    // word in the search direction before they look further.
    if (fInit) {
        DataSQL->setCursorPosition(0, 0);
        fInit = false;
    } else {
        DataSQL->SendScintilla(Forwards ? QsciScintillaBase::SCI_WORDRIGHT : QsciScintillaBase::SCI_WORDLEFT);
    }
    int FromLine = 0, FromIndex = 0;
    DataSQL->getCursorPosition(&FromLine, &FromIndex);
    // The text is taken literally, not as a regular expression, and the search does not wrap round
    // at the end of the text.
    const bool Found = DataSQL->findFirst(Text, false, cbCasesensitive->isChecked(), cbWhole->isChecked(), false,
                                          Forwards, FromLine, FromIndex);
    if (!Found) {
        // Undoes the move made before the search, so a miss leaves the caret where it was.
        DataSQL->setCursorPosition(Line, Index);
        SetFindLook(true);
    }
}

// Writes fSource and not the editor's text, so wrapping, hex display and changed line ends do not
// reach the file.
bool TfZoomDetail::SaveLeft() {
    try {
        const QString Name =
            AskFileName ? AskFileName() : QFileDialog::getSaveFileName(this, QStringLiteral("Save Text"));
        if (Name.isEmpty()) return false;
        return SaveFileWithNote(this, Name, ScriptFileBytes(fSource, sffUtf16));
    } catch (const std::exception& E) {
        LogSkipped("saving the text", E);
        return false;
    }
}

void TfZoomDetail::Notify() {
    if (OnSubsResult) OnSubsResult(this, QString(), 0);
}

void TfZoomDetail::keyPressEvent(QKeyEvent* Event) {
    const bool Ctrl = Event->modifiers() & Qt::ControlModifier;
    switch (Event->key()) {
    case Qt::Key_Escape:
        Notify();
        return;
    case Qt::Key_F:
        if (Ctrl) {
            if (!bFind->isChecked()) bFind->setChecked(true);
            return;
        }
        break;
    case Qt::Key_F3:
        if (bFind->isChecked()) Search(Fwds);
        return;
    case Qt::Key_F4:
        // F4 and F5 each clear the other key's wrap, so neither key leaves both on.
        fGoWrap = !fGoWrap;
        fGoWrapWord = false;
        SetData();
        return;
    case Qt::Key_F5:
        fGoWrapWord = !fGoWrapWord;
        fGoWrap = false;
        SetData();
        return;
    case Qt::Key_F6:
        fGoHex = !fGoHex;
        SetData();
        return;
    case Qt::Key_F7:
        SaveLeft();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(Event);
}

// Returning true keeps the key from the control, so one press acts once. A plain F and other keys
// pass through, so typing in the find box still works.
bool TfZoomDetail::eventFilter(QObject* Watched, QEvent* Event) {
    // The window sees keys before its controls.
    if (Event->type() == QEvent::KeyPress) {
        auto* K = static_cast<QKeyEvent*>(Event);
        if (Watched == eFind && (K->key() == Qt::Key_Return || K->key() == Qt::Key_Enter)) {
            Search(true);
            return true;
        }
        switch (K->key()) {
        case Qt::Key_Escape:
        case Qt::Key_F3:
        case Qt::Key_F4:
        case Qt::Key_F5:
        case Qt::Key_F6:
        case Qt::Key_F7:
            keyPressEvent(K);
            return true;
        case Qt::Key_F:
            if (K->modifiers() & Qt::ControlModifier) {
                keyPressEvent(K);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}
