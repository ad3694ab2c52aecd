#include "ui/datacompare/zoom_data.h"

#include "core/model/data_compare_types.h"
#include "core/script/script_file.h"
#include "ui/datacompare/dc_row_model.h"
#include "widgets/editor/zelvo_cmp_panel.h"
#include "widgets/editor/zelvo_edit.h"
#include "widgets/file_save_note.h"
#include "widgets/new_button.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QVBoxLayout>
#include <Qsci/qscilexer.h>

namespace ZoomText {

bool IsBinaryLiteral(const QString& Value) {
    return Value.size() >= 3 && Value.startsWith(QLatin1String("0x"));
}

QString AsHex(const QString& Value, int LineChars, bool Wrap) {
    const int Half = LineChars / 2;
    QString Out;
    Out.reserve(Value.size() * 2);
    for (qsizetype I = 0; I < Value.size(); ++I) {
        if (Wrap && Half > 0 && (I + 1) % Half == 0) Out += QLatin1Char('\n');
        Out += QStringLiteral("%1").arg(Value.at(I).unicode(), 2, 16, QLatin1Char('0')).toUpper();
    }
    return Out;
}

QString AsStr(const QString& Value, bool Utf) {
    QByteArray Bytes;
    const QString Digits = Value.mid(2);
    for (qsizetype I = 0; I + 1 < Digits.size(); I += 2) {
        bool Ok = false;
        const uint B = Digits.mid(I, 2).toUInt(&Ok, 16);
        Bytes.append(char(Ok ? B : 0));
    }
    if (Utf) {
        Bytes.replace('\0', '.');
        return QString::fromUtf8(Bytes);
    }
    QString Out;
    Out.reserve(Bytes.size());
    for (char C : Bytes)
        Out += C == 0 ? QChar(u'.') : QChar(uchar(C));
    return Out;
}

QString SizeText(const QString& Source, const QString& Target) {
    if (Source.size() > 1024 || Target.size() > 1024)
        return QStringLiteral("Source Size: %1k Target Size: %2k")
            .arg(double(Source.size()) / 1024, 0, 'f', 2)
            .arg(double(Target.size()) / 1024, 0, 'f', 2);
    return QStringLiteral("Source Size: %1 bytes Target Size: %2 bytes").arg(Source.size()).arg(Target.size());
}

bool SaveValue(QWidget* Control, const QString& FileName, const QString& Value) {
    return SaveFileWithNote(Control, FileName, ScriptFileBytes(Value, sffUtf16));
}

} // namespace ZoomText

TZoomPair ChooseZoomPair(TDCRowModel& Model, int Row, int Col) {
    TZoomPair P;
    const bool Side = Model.ViewMode() == vmSideBySide;
    DataCompare::TIndexData Rec;
    if (Col < (Side ? 2 : 3) || Col >= Model.columnCount() || !Model.BindRow(Row, Rec)) return P;
    TDCTextRow Cells;
    if (!Model.LoadRow(Row, Cells)) return P;
    const auto& H = Model.HeaderList();
    auto Text = [&](int C) {
        if (C < 0 || C >= int(H.size()) || H[size_t(C)].Info.OriginalPos >= Cells.Count()) return QString();
        if (Model.IsAbsent(Row, C)) return QString();
        return Cells.Texts[H[size_t(C)].Info.OriginalPos];
    };
    if (H[size_t(Col)].Info.OriginalPos >= Cells.Count()) return P;
    P.Valid = true;
    const QString Cell = Text(Col);
    const bool Utf = H[size_t(Col)].Info.IsUTF;
    P.SrcIsUTF = Utf;
    const auto Checked = [&] {
        P.CountedEqual = P.Source != P.Target && !TDCRowModel::IsDiffState(Model.CellState(Row, Col));
        return P;
    };
    if (Side) {
        P.TgtIsUTF = Utf;
        const int Tag = Model.ColumnTag(Col);
        switch (Rec.Status) {
        case 1:
            P.Source = Tag == 2 ? Text(Col - 1) : Cell;
            break;
        case 2:
            P.Target = Tag == 1 ? Text(Col + 1) : Cell;
            break;
        case 3:
            if (Tag == 2) {
                P.Source = Text(Col - 1);
                P.Target = Cell;
            } else if (Tag == 1) {
                P.Source = Cell;
                P.Target = Text(Col + 1);
            } else {
                P.Source = P.Target = Cell;
            }
            break;
        default:
            P.Source = P.Target = Cell;
        }
        return Checked();
    }
    // Standard: a changed row's other half is the row next to it.
    auto Partner = [&](int R, bool& Found) {
        TDCTextRow Other;
        DataCompare::TIndexData PRec;
        Found = R >= 0 && R < Model.rowCount() && Model.BindRow(R, PRec) && Model.LoadRow(R, Other) &&
                H[size_t(Col)].Info.OriginalPos < Other.Count();
        return Found ? Other.Texts[H[size_t(Col)].Info.OriginalPos] : QString();
    };
    bool Found = false;
    switch (Rec.Status) {
    case 1:
        P.Source = Cell;
        break;
    case 2:
        P.Target = Cell;
        break;
    case 3:
        P.Source = Cell;
        P.Target = Partner(Row + 1, Found);
        if (!Found) P.Target = Cell;
        P.TgtIsUTF = Found && Utf;
        break;
    case 4:
        P.Target = Cell;
        P.Source = Partner(Row - 1, Found);
        if (!Found) P.Source = Cell;
        P.TgtIsUTF = Found && Utf;
        break;
    default:
        P.Source = P.Target = Cell;
    }
    return Checked();
}

TfZoomData::TfZoomData(QWidget* Parent) : QWidget(Parent) {
    setWindowTitle(QStringLiteral("Zoom Compare"));
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    auto* Bar = new QWidget(this);
    auto* BarLayout = new QHBoxLayout(Bar);
    BarLayout->setContentsMargins(4, 2, 4, 2);
    auto* Close = new TNewButton(QStringLiteral("Close"), Bar);
    Close->setToolTip(QStringLiteral("Close Zoom Window"));
    FWordWrap = new TNewButton(QStringLiteral("Word Wrap"), Bar);
    FWordWrap->setToolTip(QStringLiteral("Word wrap the text (F5)"));
    FWordWrap->setCheckable(true);
    FHex = new TNewButton(QStringLiteral("Hex Display"), Bar);
    FHex->setToolTip(QStringLiteral("Display normal text as hex values (F6)"));
    FHex->setCheckable(true);
    FSize = new QLabel(Bar);
    FTB = new QSlider(Qt::Horizontal, Bar);
    FTB->setRange(1, 9);
    FTB->setValue(5);
    FTB->setPageStep(1);
    FTB->setTickPosition(QSlider::TicksBelow);
    FTB->setFixedWidth(110);
    FActions = new TNewButton(QStringLiteral("Actions"), Bar);
    auto* NextDiff = new TNewButton(QStringLiteral("Next Diff"), Bar);
    NextDiff->hide();
    BarLayout->addWidget(Close);
    BarLayout->addWidget(FWordWrap);
    BarLayout->addWidget(FHex);
    BarLayout->addWidget(new QLabel(QStringLiteral("Zoom"), Bar));
    BarLayout->addWidget(FTB);
    BarLayout->addWidget(FSize, 1);
    BarLayout->addWidget(NextDiff);
    BarLayout->addWidget(FActions);
    Layout->addWidget(Bar);
    FNote = new QLabel(this);
    FNote->setWordWrap(true);
    FNote->setContentsMargins(6, 2, 6, 4);
    FNote->hide();
    Layout->addWidget(FNote);
    FPanel = new TZelvoCmpPanel(this);
    QFont Mono(QStringLiteral("Liberation Mono"));
    Mono.setStyleHint(QFont::Monospace);
    Mono.setPointSize(FTB->value() + 4);
    FPanel->setFont(Mono);
    for (TZelvoEdit* E : {FPanel->EditorLeft, FPanel->EditorRight})
        E->setFont(Mono);
    Layout->addWidget(FPanel, 1);
    auto Zoom = [this, Mono](int Pos) {
        for (TZelvoEdit* E : {FPanel->EditorLeft, FPanel->EditorRight}) {
            // A highlighter's styles carry their own fonts.
            QFont F = Mono;
            F.setPointSize(Pos + 4);
            if (E->lexer()) {
                E->lexer()->setDefaultFont(F);
                E->lexer()->setFont(F, -1);
            }
            E->setFont(F);
        }
    };
    connect(FTB, &QSlider::valueChanged, this, Zoom);
    Zoom(FTB->value());
    FPopOptions = new QMenu(this);
    mLineNumbers = FPopOptions->addAction(QStringLiteral("Show &Line Numbers"));
    mDiffOnly = FPopOptions->addAction(QStringLiteral("Show Differences &Only"));
    mGraph = FPopOptions->addAction(QStringLiteral("Show &Graphic Overview"));
    FPopOptions->addSeparator();
    mSpecial = FPopOptions->addAction(QStringLiteral("Show &Special Characters"));
    for (QAction* A : {mLineNumbers, mDiffOnly, mGraph, mSpecial})
        A->setCheckable(true);
    mLineNumbers->setChecked(true);
    FPanel->SetShowLineNums(true);
    mGraph->setChecked(FPanel->GraphVisible());
    connect(mLineNumbers, &QAction::toggled, this, [this](bool On) { FPanel->SetShowLineNums(On); });
    connect(mDiffOnly, &QAction::toggled, this, [this] { FPanel->mSetDiff(mDiffOnly); });
    connect(mGraph, &QAction::toggled, this, [this](bool On) {
        FPanel->ShowGraph(On);
        FPanel->update();
    });
    connect(mSpecial, &QAction::toggled, this, [this](bool On) {
        for (TZelvoEdit* E : {FPanel->EditorLeft, FPanel->EditorRight}) {
            E->setWhitespaceVisibility(On ? QsciScintilla::WsVisible : QsciScintilla::WsInvisible);
            E->setEolVisibility(On);
        }
        FPanel->update();
    });
    connect(FActions, &QPushButton::clicked, this,
            [this] { FPopOptions->popup(FActions->mapToGlobal(QPoint(-5, FActions->height()))); });
    auto Buttons = [this] {
        GoHex = FHex->isChecked();
        GoWrapWord = FWordWrap->isChecked();
        GoWrap = GoWrapWord && GoHex;
        if (!FWordWrap->isChecked()) GoWrap = GoWrapWord = false;
        SetData();
    };
    connect(FWordWrap, &QPushButton::clicked, this, Buttons);
    connect(FHex, &QPushButton::clicked, this, Buttons);
    connect(Close, &QPushButton::clicked, this, [this] {
        if (OnSubsResult) OnSubsResult();
        close();
    });
}

int TfZoomData::LineChars() const {
    const int CharW = FPanel->EditorLeft->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const int Width = FPanel->EditorLeft->viewport()->width();
    return Width / (CharW < 1 ? 8 : CharW);
}

int TfZoomData::FontSize() const {
    const TZelvoEdit* E = FPanel->EditorLeft;
    return E->lexer() ? E->lexer()->font(0).pointSize() : E->font().pointSize();
}

QString TfZoomData::SizeLabel() const {
    return FSize->text();
}

QString TfZoomData::NoteText() const {
    return FNote->isVisibleTo(this) ? FNote->text() : QString();
}

void TfZoomData::SetData() {
    if (FInSetData) return;
    FInSetData = true;
    auto Display = [&](const QString& V, bool Utf) {
        if (GoHex) return ZoomText::IsBinaryLiteral(V) ? V : ZoomText::AsHex(V, LineChars(), GoWrap);
        return ZoomText::IsBinaryLiteral(V) ? ZoomText::AsStr(V, Utf) : V;
    };
    FPanel->Clear();
    FPanel->IgnoreCase = true;
    FPanel->IgnoreSpaces = false;
    FPanel->IgnoreTabs = false;
    FPanel->LeftText = Display(Source, SrcIsUTF).split(QLatin1Char('\n'));
    FPanel->RightText = Display(Target, TgtIsUTF).split(QLatin1Char('\n'));
    FSize->setText(ZoomText::SizeText(Source, Target));
    FNote->setText(CountedEqual ? QStringLiteral("The compare counted these values as equal: a floating value whose "
                                                 "lowest stored byte differs by up to 9 units, a text by the case and "
                                                 "blank options. A checksum of the tables still tells them apart.")
                                : QString());
    FNote->setVisible(CountedEqual);
    FPanel->Compare();
    FPanel->FindCRLFDiff(Source, Target);
    FInSetData = false;
}

void TfZoomData::Save(const QString& Value) {
    const QString Name = AskFileName ? AskFileName() : QFileDialog::getSaveFileName(this, QStringLiteral("Save Text"));
    if (!Name.isEmpty()) ZoomText::SaveValue(this, Name, Value);
}

void TfZoomData::keyPressEvent(QKeyEvent* Event) {
    switch (Event->key()) {
    case Qt::Key_F4:
        GoWrap = !GoWrap;
        GoWrapWord = false;
        SetData();
        break;
    case Qt::Key_F5:
        GoWrapWord = !GoWrapWord;
        GoWrap = false;
        SetData();
        break;
    case Qt::Key_F6:
        GoHex = !GoHex;
        SetData();
        break;
    case Qt::Key_F7:
        Save(Source);
        break;
    case Qt::Key_F8:
        Save(Target);
        break;
    case Qt::Key_Escape:
        if (OnSubsResult) OnSubsResult();
        break;
    default:
        QWidget::keyPressEvent(Event);
        return;
    }
    Event->accept();
}

void TfZoomData::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    if (!LockResize && GoHex && GoWrap) SetData();
}
