// The commands of the details form's editors: find and replace, the text menu, comments and line moves, import,
// save and completion lists.

#include "core/model/base_schema.h"
#include "core/project/base_project.h"
#include "core/project/project_list.h"
#include "core/project/project_types.h"
#include "core/script/script_file.h"
#include "core/settings/system_layout_cfg.h"
#include "core/settings/system_settings.h"
#include "platform/os/whole_file.h"
#include "ui/schemaview/schema_details.h"
#include "ui/schemaview/schema_view_host.h"
#include "widgets/editor/rtf_export.h"
#include "widgets/editor/zelvo_edit.h"
#include "widgets/notes.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QStyle>
#include <QTableView>
#include <QTimer>

#include <exception>

namespace {
// In bytes. ImportFile reads a file of up to this size whole into the editor and loads a larger
// one in the editor's virtual mode.
constexpr qint64 KVirtualLimit = 20000000;

// Turns text copied out of string literals with #$D#$A codes back into plain lines. The text
// 'SELECT 1'#$D#$A'FROM t becomes SELECT 1 and FROM t on two lines, and the quote at the very
// start is dropped.
QString CleanPastedText(QString Text) {
    Text.replace(QStringLiteral("''"), QStringLiteral("'"));
    // The form with the closing quote must be replaced before the shorter one, which would match
    // its beginning and leave that quote at the start of the next line.
    Text.replace(QStringLiteral("'#$D#$A'"), QStringLiteral("\n"));
    Text.replace(QStringLiteral("'#$D#$A"), QStringLiteral("\n"));
    Text.replace(QStringLiteral("'#9"), QStringLiteral("  "));
    if (Text.startsWith(u'\'')) Text.remove(0, 1);
    return Text;
}

QAction* AddCheck(QMenu* Menu, const QString& Text) {
    QAction* A = Menu->addAction(Text);
    A->setCheckable(true);
    return A;
}
} // namespace

// Creates the menus and wires the editors. It uses the editors, the find field, the page list and
// bSQLAction without null checks, so these must exist, and a second call would connect the editors
// twice.
void TfSchemaDetails::BuildMenus() {
    popSearch = new QMenu(this);
    aCaseSensitive = AddCheck(popSearch, QStringLiteral("Case Sensitive"));
    aWholeWords = AddCheck(popSearch, QStringLiteral("Whole Words"));
    aWrapSearch = AddCheck(popSearch, QStringLiteral("Wrap Search"));
    popSearch->addSeparator();
    aAllowRegEx = AddCheck(popSearch, QStringLiteral("Allow RegEx"));

    popTextActions = new QMenu(this);
    // The editor is looked up when an action fires, not now, so one menu serves whichever editor
    // is current. The result can be null, which each action checks.
    auto Ed = [this] { return GetWhatSQL(); };
    aUndo = popTextActions->addAction(QStringLiteral("Undo"), this, [Ed] {
        if (auto* E = Ed()) E->undo();
    });
    aRedo = popTextActions->addAction(QStringLiteral("Redo"), this, [Ed] {
        if (auto* E = Ed()) E->redo();
    });
    popTextActions->addSeparator();
    aCut = popTextActions->addAction(QStringLiteral("Cut"), this, [Ed] {
        if (auto* E = Ed()) E->cut();
    });
    popTextActions->addAction(QStringLiteral("Copy"), this, [this, Ed] {
        // On the columns page Copy takes the whole grid whatever is selected: cells parted by
        // tabs, rows by line breaks, without captions.
        if (PageList->currentWidget() == pColumns) {
            QStringList Rows;
            for (int R = 0; R < GridModel->rowCount(); ++R) {
                QStringList Cells;
                for (int C = 0; C < GridModel->columnCount(); ++C)
                    Cells << GridModel->index(R, C).data().toString();
                Rows << Cells.join(u'\t');
            }
            QGuiApplication::clipboard()->setText(Rows.join(QStringLiteral("\r\n")));
        } else if (auto* E = Ed()) {
            E->copy();
        }
    });
    aPaste = popTextActions->addAction(QStringLiteral("Paste"), this, [this, Ed] { PasteInto(Ed()); });
    popTextActions->addAction(QStringLiteral("Select All"), this, [this, Ed] {
        if (PageList->currentWidget() == pColumns)
            Grid->selectAll();
        else if (auto* E = Ed())
            E->selectAll();
    });
    popTextActions->addSeparator();
    QMenu* Opts = popTextActions->addMenu(QStringLiteral("Editor Options"));
    QAction* aTabs = AddCheck(Opts, QStringLiteral("Use Tab Character"));
    // The switches of this submenu act on DataSQL; SQLText keeps its settings.
    connect(aTabs, &QAction::toggled, this, [this](bool On) { DataSQL->setIndentationsUseTabs(On); });
    QAction* aNoSmart = AddCheck(Opts, QStringLiteral("No Smart Tabs"));
    connect(aNoSmart, &QAction::toggled, this, [this](bool On) { DataSQL->setTabIndents(!On); });
    QAction* aBeyondEol = AddCheck(Opts, QStringLiteral("Cursor Beyond EOL"));
    connect(aBeyondEol, &QAction::toggled, this, [this](bool On) {
        DataSQL->SendScintilla(QsciScintillaBase::SCI_SETVIRTUALSPACEOPTIONS,
                               On ? QsciScintillaBase::SCVS_USERACCESSIBLE : QsciScintillaBase::SCVS_NONE);
    });
    QAction* aBeyondEof = AddCheck(Opts, QStringLiteral("Cursor Beyond EOF"));
    // The Scintilla option says that scrolling stops at the last line, the reverse of the menu
    // entry, so the value is negated.
    connect(aBeyondEof, &QAction::toggled, this,
            [this](bool On) { DataSQL->SendScintilla(QsciScintillaBase::SCI_SETENDATLASTLINE, !On); });
    QAction* aWrap = AddCheck(Opts, QStringLiteral("Word Wrap"));
    connect(aWrap, &QAction::toggled, this, [this](bool On) { DataSQL->SetWordWrap(On); });
    aToggleComment =
        popTextActions->addAction(QStringLiteral("Toggle Comment"), this, [this, Ed] { ToggleComment(Ed()); });
    QMenu* Marks = popTextActions->addMenu(QStringLiteral("Toggle Bookmark"));
    QMenu* Gotos = popTextActions->addMenu(QStringLiteral("Goto Bookmark"));
    aToggleBookmark = Marks->menuAction();
    aGotoBookmark = Gotos->menuAction();
    for (int Tag = 1; Tag <= 10; ++Tag) {
        // Tags 1 to 10 give the numbers 1 to 9 and then 0, the order of the digit keys. The number
        // is also the index into both action arrays, which EditorKey uses directly.
        const int Number = Tag % 10;
        FBookmarkActions[Number] = Marks->addAction(QStringLiteral("Bookmark %1").arg(Number), this, [Ed, Number] {
            TZelvoEdit* E = Ed();
            if (!E) return;
            int Line = 0, Index = 0;
            E->getCursorPosition(&Line, &Index);
            // Each bookmark has its own marker, 20 to 29, and markersAtLine returns one bit per
            // marker: bookmark 3 is marker 23, tested with 1 << 23.
            const int Marker = 20 + Number;
            E->markerDefine(QsciScintilla::Bookmark, Marker);
            if (E->markersAtLine(Line) & (1 << Marker))
                E->markerDelete(Line, Marker);
            else
                E->markerAdd(Line, Marker);
        });
        FGotoActions[Number] = Gotos->addAction(QStringLiteral("Goto Bookmark %1").arg(Number), this, [Ed, Number] {
            TZelvoEdit* E = Ed();
            if (!E) return;
            // The search runs from the top, so if a number was set on several lines the first of
            // them wins. Without a match the result is negative and the cursor stays.
            const int Line = E->markerFindNext(0, 1 << (20 + Number));
            if (Line >= 0) E->setCursorPosition(Line, 0);
        });
    }
    aSpecialChars = AddCheck(popTextActions, QStringLiteral("Show Special Chars"));
    // The triggered signal comes from the user's click and not from setChecked, so setting the box
    // from code neither changes the editors nor writes to the layout.
    connect(aSpecialChars, &QAction::triggered, this, [this](bool On) {
        const auto Ws = On ? QsciScintilla::WsVisible : QsciScintilla::WsInvisible;
        for (TZelvoEdit* E : {SQLText, DataSQL}) {
            E->setWhitespaceVisibility(Ws);
            E->setEolVisibility(On);
        }
        if (ViewLayout) ViewLayout->SpecialChars = On;
    });
    aKeepFilter = AddCheck(popTextActions, QStringLiteral("Keep Filter Highlighting"));
    connect(aKeepFilter, &QAction::triggered, this, [this] { SaveLayout(); });
    popTextActions->addSeparator();
    popTextActions->addAction(QStringLiteral("Increase Text Size"), this, [this] {
        // The size is read from SQLText but set on both editors. This step stops at 21 and the one
        // below at 3.
        if (SQLText->FontSize() < 21) SetTextSize(SQLText->FontSize() + 1);
    });
    popTextActions->addAction(QStringLiteral("Decrease Text Size"), this, [this] {
        if (SQLText->FontSize() > 3) SetTextSize(SQLText->FontSize() - 1);
    });
    popTextActions->addAction(QStringLiteral("Reset Text Size"), this, [this] { SetTextSize(9); });
    popTextActions->addSeparator();
    aImport = popTextActions->addAction(QStringLiteral("Import File"), this, [this] {
        const QString Name = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                          QStringLiteral("SQL Script (*.sql);;XML (*.xml);;Text "
                                                                         "(*.txt);;Any file (*)"));
        if (!Name.isEmpty()) ImportFile(Name);
    });
    popTextActions->addAction(QStringLiteral("Save As..."), this, [this] { SaveScript(QString()); });

    pDataActions = new QMenu(this);
    aCopyCell = pDataActions->addAction(QStringLiteral("Copy Cell"), this, [this] { CopyCell(); });
    aCopyRows = pDataActions->addAction(QStringLiteral("Copy Selected Rows"), this, [this] { CopySelectedRows(); });
    aClearClip =
        pDataActions->addAction(QStringLiteral("Clear Clipboard"), this, [] { QGuiApplication::clipboard()->clear(); });
    aAppendClip = AddCheck(pDataActions, QStringLiteral("Append to Clipboard"));
    connect(aAppendClip, &QAction::triggered, this, [this](bool On) {
        if (ViewLayout) ViewLayout->AppendClip = On;
        FirstClip = false;
    });
    aIncHead = AddCheck(pDataActions, QStringLiteral("Include Header"));
    connect(aIncHead, &QAction::triggered, this, [this](bool On) {
        if (ViewLayout) ViewLayout->IncHead = On;
    });

    QAction* aSearchMenu =
        eFind->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::LeadingPosition);
    connect(aSearchMenu, &QAction::triggered, this,
            [this] { popSearch->popup(eFind->mapToGlobal(QPoint(0, eFind->height()))); });
    connect(bSQLAction, &QPushButton::clicked, this, [this] {
        // exec returns once the menu has closed, so the focus goes back to the page after the
        // chosen action has run.
        popTextActions->exec(bSQLAction->mapToGlobal(QPoint(-25, bSQLAction->height())));
        if (PageList->currentWidget() == pColumns)
            Grid->setFocus();
        else if (auto* E = GetWhatSQL())
            E->setFocus();
    });
    for (TZelvoEdit* E : {SQLText, DataSQL}) {
        // A user list does not insert the choice by itself. With "Cus" typed and the cursor at
        // column 10, columns 7 to 10 are selected and replaced. FCompletionTyped comes from
        // ShowCompletion and is cleared here so that it serves one choice.
        connect(E, &QsciScintilla::userListActivated, this, [this, E](int, const QString& Chosen) {
            // The chosen entry replaces the typed part of the word.
            int Line = 0, Index = 0;
            E->getCursorPosition(&Line, &Index);
            E->setSelection(Line, Index - int(FCompletionTyped.size()), Line, Index);
            E->replaceSelectedText(Chosen);
            FCompletionTyped.clear();
        });
        E->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(E, &QWidget::customContextMenuRequested, this,
                [this, E](const QPoint& P) { popTextActions->popup(E->mapToGlobal(P)); });
        connect(E, &QsciScintilla::cursorPositionChanged, this, [E] { PaintBracketMatch(E); });
        ApplyEditorOptions(E);
    }
}

void TfSchemaDetails::ApplyEditorOptions(TZelvoEdit* Editor) {
    Editor->setAutoIndent(true);
    Editor->setIndentationsUseTabs(Settings && Settings->ReadSQLDisplayTabs());
    Editor->setTabIndents(true);
    Editor->setBackspaceUnindents(true);
}

// Both editors keep the same size, and the layout remembers it if there is one.
void TfSchemaDetails::SetTextSize(int Size) {
    SQLText->SetFontSize(Size);
    DataSQL->SetFontSize(Size);
    if (ViewLayout) ViewLayout->SQLFontSize = Size;
}

// ---- keys

bool TfSchemaDetails::EditorKey(TZelvoEdit* Editor, QKeyEvent* Key) {
    // The keypad flag is masked out, so Ctrl is matched exactly and the keypad is tested on its
    // own further down. A result of true means the key is used up and the editor does not see it.
    const Qt::KeyboardModifiers M = Key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const bool Ctrl = M == Qt::ControlModifier, CtrlShift = M == (Qt::ControlModifier | Qt::ShiftModifier);
    // Any key pressed in SQLText ends the search highlight, whether or not it turns out to be a
    // command.
    if (Editor == SQLText && SearchHighlightActive) {
        SQLText->ClearSearchHighlight();
        SearchHighlightActive = false;
    }
    if (CtrlShift && Key->key() == Qt::Key_D) {
        DuplicateLine(Editor);
        return true;
    }
    if (CtrlShift && Key->key() == Qt::Key_Up) {
        MoveUp(Editor);
        return true;
    }
    if (CtrlShift && Key->key() == Qt::Key_Down) {
        MoveDown(Editor);
        return true;
    }
    if (Key->key() == Qt::Key_F6) {
        RunQuery();
        return true;
    }
    if (Key->key() == Qt::Key_F3) {
        DoFind(false);
        return true;
    }
    if (Ctrl && Key->key() == Qt::Key_F) {
        eFind->setFocus();
        return true;
    }
    if (Ctrl && (Key->key() == Qt::Key_R || (Editor == DataSQL && Key->key() == Qt::Key_H))) {
        ReplaceClick();
        return true;
    }
    if (Ctrl && Key->key() == Qt::Key_E) {
        bSQLAction->click();
        return true;
    }
    // Taken over from the editor so that the keyboard paste gets the same cleaning as the menu's
    // Paste.
    if (Ctrl && Key->key() == Qt::Key_V) {
        PasteInto(Editor);
        return true;
    }
    // Ctrl+Shift+digit toggles that bookmark, Ctrl+digit goes to it; Ctrl+keypad "/" toggles the comment.
    const bool Keypad = Key->modifiers() & Qt::KeypadModifier;
    if (Key->key() == Qt::Key_Slash && Ctrl && Keypad && !Editor->isReadOnly()) {
        ToggleComment(Editor);
        return true;
    }
    if ((Ctrl || CtrlShift) && Key->key() >= Qt::Key_0 && Key->key() <= Qt::Key_9 && !Keypad) {
        const int Number = Key->key() - Qt::Key_0;
        (CtrlShift ? FBookmarkActions : FGotoActions)[Number]->trigger();
        return true;
    }
    if (CtrlShift) {
        // Shifted digits arrive as their symbols.
        static const QString Shifted = QStringLiteral(")!@#$%^&*(");
        // The position in the string is the digit: ")" is 0, "!" is 1 and "(" is 9.
        const int Number = int(Shifted.indexOf(Key->text()));
        // An empty string is found at position 0, so without the second test a key without text
        // would toggle bookmark 0.
        if (Number >= 0 && !Key->text().isEmpty()) {
            FBookmarkActions[Number]->trigger();
            return true;
        }
    }
    if (Ctrl && Key->key() == Qt::Key_Space) {
        ShowCompletion(Editor);
        return true;
    }
    if (Key->text() == u"." && M == Qt::NoModifier && !Editor->isReadOnly()) {
        // The filter sees the key before the editor does, so the dot is inserted here and the
        // cursor moved past it; CompletionList then finds it to the left. Returning true keeps the
        // editor from typing a second one.
        Editor->insert(QStringLiteral("."));
        int Line = 0, Index = 0;
        Editor->getCursorPosition(&Line, &Index);
        Editor->setCursorPosition(Line, Index + 1);
        ShowCompletion(Editor);
        return true;
    }
    return false;
}

// Finds the entries that fit the text before the cursor. If CompData holds dbo.Customers and
// dbo.Orders, "dbo." offers Customers and Orders, and "dbo.Cu" offers Customers alone. If no entry
// matches the prefix, the whole list is used.
QStringList TfSchemaDetails::CompletionList(TZelvoEdit* Editor, QString* Typed) const {
    int Line = 0, Index = 0;
    Editor->getCursorPosition(&Line, &Index);
    const QString Before = Editor->text(Line).left(Index);
    QString Input;
    // Collects the typed part backwards. A dot ends it, so for "dbo.Cu" the input is "Cu".
    for (int I = int(Before.size()) - 1; I >= 0 && (Before[I].isLetterOrNumber() || Before[I] == u'_'); --I)
        Input.prepend(Before[I]);
    if (Typed) *Typed = Input;
    QString List = CompData;
    if (Input.isEmpty() && Before.endsWith(u'.')) {
        // After a dot: the members of the word before it.
        const QString Members = MemberList(GetPrevToken(Editor, Line, Index - 1), CompData);
        if (!Members.isEmpty()) List = Members;
    } else if (!Input.isEmpty()) {
        const QString Token = GetPrevToken(Editor, Line, Index);
        // Removing the input from the token leaves the prefix with its dot, "dbo." here. For a
        // word without a prefix this is empty, and MemberList then returns all entries.
        const QString Members = MemberList(Token.left(Token.size() - Input.size()), CompData);
        if (!Members.isEmpty()) List = Members;
    }
    QStringList Items = List.split(u',', Qt::SkipEmptyParts);
    if (!Input.isEmpty()) {
        QStringList Matching;
        for (const QString& I : Items)
            if (I.startsWith(Input, Qt::CaseInsensitive)) Matching << I;
        Items = Matching;
    }
    return Items;
}

void TfSchemaDetails::ShowCompletion(TZelvoEdit* Editor) {
    if (!Editor || Editor->property("NoCompletion").toBool() || CompData.isEmpty()) return;
    QString Typed;
    const QStringList Items = CompletionList(Editor, &Typed);
    if (Items.isEmpty()) return;
    // Stored before the list opens, because the handler in BuildMenus uses its length to know how
    // much to replace.
    FCompletionTyped = Typed;
    Editor->showUserList(1, Items);
}

bool TfSchemaDetails::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::KeyPress) {
        auto* K = static_cast<QKeyEvent*>(Event);
        // The check on Watched makes the cast valid, since both are editors. What EditorKey does
        // not use goes on to the editor.
        if (Watched == SQLText || Watched == DataSQL) return EditorKey(static_cast<TZelvoEdit*>(Watched), K);
        if ((Watched == seTrigger || Watched == Grid) && K->key() == Qt::Key_F3) {
            DoFind(false);
            return true;
        }
        if (Watched == eFind && (K->key() == Qt::Key_Return || K->key() == Qt::Key_Enter)) {
            DoFind(false);
            return true;
        }
    }
    if (Watched == DataSQL->viewport() && (Event->type() == QEvent::DragEnter || Event->type() == QEvent::DragMove)) {
        auto* D = static_cast<QDropEvent*>(Event);
        // Only drags from an item view of this application are accepted: for a drag from another
        // program source() is null, and it is left to the editor.
        if (qobject_cast<QAbstractItemView*>(D->source())) {
            D->acceptProposedAction();
            return true;
        }
    }
    if (Watched == DataSQL->viewport() && Event->type() == QEvent::Drop) {
        auto* D = static_cast<QDropEvent*>(Event);
        auto* Tree = qobject_cast<QAbstractItemView*>(D->source());
        if (Tree && Tree->currentIndex().isValid()) {
            // The cursor goes to the start of the line under the mouse first, because DropNode
            // inserts at the cursor. The text comes from the dragged node, not from the data in
            // the event.
            DataSQL->setCursorPosition(DataSQL->lineAt(D->position().toPoint()), 0);
            DropNode(D->modifiers() & Qt::ShiftModifier);
            D->acceptProposedAction();
            return true;
        }
    }
    if (Event->type() == QEvent::MouseButtonPress && Watched == SQLText->viewport() && !aKeepFilter->isChecked() &&
        SearchHighlightActive) {
        SQLText->ClearSearchHighlight();
        SearchHighlightActive = false;
    }
    return QWidget::eventFilter(Watched, Event);
}

// ---- find and replace

void TfSchemaDetails::SetFindState(bool NotFound) {
    // Marks the find field and shows or hides the message. A miss also starts SrchTimer; a call
    // with false stops it again.
    eFind->setStyleSheet(NotFound ? QStringLiteral("QLineEdit { border: 1px solid red; background: #FFD7D7; }")
                                  : QStringLiteral("QLineEdit { border: 1px solid #0080FF; background: white; }"));
    lSearchMsg->setVisible(NotFound);
    if (NotFound)
        SrchTimer->start();
    else
        SrchTimer->stop();
}

// Searches the current editor, or on the columns page the grid, unless the trigger editor is
// visible and has the focus. An empty search text does nothing.
void TfSchemaDetails::DoFind(bool Backwards) {
    const QString Text = eFind->text();
    if (Text.isEmpty()) return;
    LastSearchwasReplace = false;
    const bool Case = aCaseSensitive->isChecked(), Whole = aWholeWords->isChecked();
    TZelvoEdit* E = nullptr;
    if (PageList->currentWidget() == pColumns) {
        if (seTrigger->isVisible() && seTrigger->hasFocus()) {
            E = seTrigger;
        } else {
            FindInGrid(Text, Backwards, Case, Whole);
            return;
        }
    } else {
        E = GetWhatSQL();
    }
    if (!E) return;
    const bool Re = aAllowRegEx->isChecked();
    int Line = 0, Index = 0;
    E->getCursorPosition(&Line, &Index);
    // The last match is still selected. Going backwards has to start at its beginning, or the same
    // match would be found again.
    if (Backwards && E->hasSelectedText()) {
        int L1, I1, L2, I2;
        E->getSelection(&L1, &I1, &L2, &I2);
        Line = L1;
        Index = I1;
    }
    bool Found = E->findFirst(Text, Re, Case, Whole, false, !Backwards, Line, Index);
    // Wrapping is done here as a second search from the other end of the text, while findFirst is
    // told not to wrap. If that fails too, the cursor returns to where it was.
    if (!Found && aWrapSearch->isChecked()) {
        const int LastLine = std::max(0, E->lines() - 1);
        Found = Backwards ? E->findFirst(Text, Re, Case, Whole, false, false, LastLine, E->text(LastLine).size())
                          : E->findFirst(Text, Re, Case, Whole, false, true, 0, 0);
        if (!Found) E->setCursorPosition(Line, Index);
    } else if (!Found) {
        SetFindState(true);
    }
    E->setFocus();
}

// Asks for the texts and options, then hands over to DoReplace. The flag for the tab keeps a
// second dialog from opening until this one is done.
void TfSchemaDetails::ReplaceClick() {
    if (IsReplaceActiveForTab()) return;
    WriteReplaceActiveForTab(true);
    RepOptions |= FindOption(frPrompt);
    TZelvoEdit* E = GetWhatSQL();
    if (E) {
        if (E->hasSelectedText()) {
            // The find text is preset from the selection, or else from the word at the cursor.
            FFindText = E->selectedText();
        } else {
            int Line = 0, Index = 0;
            E->getCursorPosition(&Line, &Index);
            FFindText = E->wordAtLineIndex(Line, Index);
        }
    }
    const QString Name = QStringLiteral("Rep") + (E ? E->objectName() : QString()) + objectName();
    ActiveReplaceDlg = Name;
    // The form can be destroyed while the dialog is open. The guarded pointer is then null, and
    // the method must leave without touching a member.
    const QPointer<TfSchemaDetails> Self(this);
    const int Answer =
        ShowReplaceDlg(Name, this, nullptr, QStringLiteral("Replace"), FFindText, FReplaceText, RepOptions, true);
    if (!Self) return;
    // ActiveReplaceDlg was set just before the dialog opened. If it has been emptied in the
    // meantime, the answer is ignored.
    if (!ActiveReplaceDlg.isEmpty() && E) {
        if (Answer == mrCancel) {
            E->setFocus();
        } else if (!FFindText.isEmpty()) {
            SrMatchCase = RepOptions & FindOption(frMatchCase);
            SrWholeWord = RepOptions & FindOption(frWholeWord);
            SrBackwards = RepOptions & FindOption(frUp);
            SrPrompt = RepOptions & FindOption(frPrompt);
            SrRegEx = RepOptions & FindOption(frRegEx);
            // Only mrReplace asks for a single replacement; any other answer but cancel means all
            // matches.
            SrReplaceAll = Answer != mrReplace;
            LastSearchwasReplace = true;
            DoReplace(false);
        } else {
            ShowMsgOK(QStringLiteral("NoSearch") + E->objectName() + objectName(), this, nullptr,
                      QStringLiteral("Nothing to find"), QStringLiteral("Please enter a find value"));
        }
    }
    WriteReplaceActiveForTab(false);
    ActiveReplaceDlg.clear();
}

// Replaces from the cursor on with the options stored by ReplaceClick. The search does not wrap,
// so the loop ends at the edge of the text.
void TfSchemaDetails::DoReplace(bool Advance) {
    TZelvoEdit* E = GetWhatSQL();
    if (!E) return;
    const QString With = FReplaceText == u"<CRLF>" ? QStringLiteral("\n") : FReplaceText;
    if (Advance) {
        int Line = 0, Index = 0;
        E->getCursorPosition(&Line, &Index);
        // Steps over a text that was just put in: with 5 characters and the cursor at column 10
        // the search starts at 15, so the new text is not searched itself.
        E->setCursorPosition(Line, Index + int(With.size()));
    }
    int Line = 0, Index = 0;
    E->getCursorPosition(&Line, &Index);
    if (SrBackwards && E->hasSelectedText()) {
        int L2, I2;
        E->getSelection(&Line, &Index, &L2, &I2);
    }
    int Replaced = 0;
    bool Found = E->findFirst(FFindText, SrRegEx, SrMatchCase, SrWholeWord, false, !SrBackwards, Line, Index);
    // After answer 12 the remaining matches are replaced without asking.
    bool AskNoMore = false;
    const QString Prompt = QStringLiteral("RepPrompt") + E->objectName() + objectName();
    while (Found) {
        int Answer = mrReplace;
        if (SrPrompt && !AskNoMore) {
            const QPointer<TfSchemaDetails> Self(this);
            Answer = InternalShowMsg(Prompt, this, nullptr, QStringLiteral("Confirm"),
                                     QStringLiteral("Found %1<br>Replace with %2 ?").arg(E->selectedText(), With),
                                     QPoint(), bttMsgReplace, true, dkMessage, QString(), QString(), 0, false);
            // The prompt lets other events run, so the form may be closing or gone. Both are
            // tested before the editor is used again.
            if (!Self || FClosing) return;
            // Cancel ends the loop, and the replacements made so far stay.
            if (Answer == mrCancel) break;
            if (Answer == mrReplaceAll) AskNoMore = true;
        }
        // Skip leaves this match as it is and goes on to the next.
        if (Answer != mrSkip) {
            E->replace(With);
            ++Replaced;
            // Replace (one match) ends at the first match replaced.
            if (!SrReplaceAll && !AskNoMore) break;
        }
        Found = E->findNext();
    }
    if (Replaced > 0)
        E->setFocus();
    else
        ShowMsgOK(QStringLiteral("NoChange") + E->objectName() + objectName(), this, nullptr,
                  QStringLiteral("Nothing to change"),
                  QStringLiteral("Cannot find any reference to \"%1\"").arg(FFindText));
}

// ---- line commands

void TfSchemaDetails::ToggleComment(TZelvoEdit* Editor) {
    if (!Editor) return;
    int L1 = 0, I1 = 0, L2 = 0, I2 = 0;
    const bool HasSel = Editor->hasSelectedText();
    if (HasSel)
        Editor->getSelection(&L1, &I1, &L2, &I2);
    else {
        Editor->getCursorPosition(&L1, &I1);
        L2 = L1;
    }
    // Gives the column where the word at a position begins, or 0 if that position falls on another
    // line.
    auto WordStart = [Editor](int Line, int Index) {
        const long Pos = Editor->positionFromLineIndex(Line, Index);
        const long Start = Editor->SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION, Pos, true);
        int L = 0, I = 0;
        Editor->lineIndexFromPosition(int(Start), &L, &I);
        return L == Line ? I : 0;
    };
    // Without a selection the marker is looked for at column 0: "abc" becomes "--abc" and a second
    // call on that line turns it back.
    int Col = HasSel ? WordStart(L1, I1) : 0;
    if (HasSel && L2 > L1) --L2;
    Editor->beginUndoAction();
    for (int Line = L1; Line <= L2; ++Line) {
        QString Text = Editor->text(Line);
        const bool HasEol = Text.endsWith(u'\n');
        // The line break is cut off, two characters or one, so that the selection below covers the
        // text alone and the break stays in the editor.
        if (HasEol) Text.chop(Text.endsWith(QStringLiteral("\r\n")) ? 2 : 1);
        const QString NewText = Text.mid(Col, 2) == u"--" ? Text.mid(Col + 2) : QStringLiteral("--") + Text;
        Editor->setSelection(Line, 0, Line, int(Text.size()));
        Editor->replaceSelectedText(NewText);
        if (Line < L2) Col = WordStart(Line + 1, Col);
    }
    Editor->endUndoAction();
    // Going on to the next line lets repeated calls treat one line after another. On the last line
    // the cursor stays there.
    if (!HasSel) Editor->setCursorPosition(std::min(L1 + 1, Editor->lines() - 1), 0);
}

// A selection is repeated right behind itself, so "ab" becomes "abab". Without one the whole line
// is copied below and the cursor goes to the same column in the copy. Either way it is a single
// undo step.
void TfSchemaDetails::DuplicateLine(TZelvoEdit* Editor) {
    if (!Editor) return;
    Editor->beginUndoAction();
    if (Editor->hasSelectedText()) {
        const QString Sel = Editor->selectedText();
        int L1, I1, L2, I2;
        Editor->getSelection(&L1, &I1, &L2, &I2);
        Editor->insertAt(Sel, L2, I2);
    } else {
        int Line = 0, Index = 0;
        Editor->getCursorPosition(&Line, &Index);
        QString Text = Editor->text(Line);
        // A last line without a line break gets the break in front of the copy, which then goes in
        // at the end of that line and not at the start of the next.
        if (!Text.endsWith(u'\n')) Text.prepend(u'\n');
        Editor->insertAt(Text, Text.startsWith(u'\n') ? Line : Line + 1,
                         Text.startsWith(u'\n') ? int(Editor->text(Line).size()) : 0);
        Editor->setCursorPosition(Line + 1, Index);
    }
    Editor->endUndoAction();
}

namespace {
QString LineText(TZelvoEdit* E, int Line) {
    QString T = E->text(Line);
    while (T.endsWith(u'\n') || T.endsWith(u'\r'))
        T.chop(1);
    return T;
}
// Replaces the text but not the line break, so the line numbers below stay as they are.
void SetLineText(TZelvoEdit* E, int Line, const QString& Text) {
    E->setSelection(Line, 0, Line, int(LineText(E, Line).size()));
    E->replaceSelectedText(Text);
}
} // namespace

// Swaps the texts of two lines. Both are read before either is written, since the first write
// overwrites one of them. The first line cannot move up.
void TfSchemaDetails::MoveUp(TZelvoEdit* Editor) {
    if (!Editor) return;
    int Line = 0, Index = 0;
    Editor->getCursorPosition(&Line, &Index);
    if (Line == 0) return;
    Editor->beginUndoAction();
    const QString A = LineText(Editor, Line - 1), B = LineText(Editor, Line);
    SetLineText(Editor, Line - 1, B);
    SetLineText(Editor, Line, A);
    Editor->endUndoAction();
    Editor->setCursorPosition(Line - 1, Index);
}

void TfSchemaDetails::MoveDown(TZelvoEdit* Editor) {
    if (!Editor) return;
    int Line = 0, Index = 0;
    Editor->getCursorPosition(&Line, &Index);
    Editor->beginUndoAction();
    const QString B = LineText(Editor, Line);
    if (Line + 1 < Editor->lines()) {
        const QString A = LineText(Editor, Line + 1);
        SetLineText(Editor, Line, A);
        SetLineText(Editor, Line + 1, B);
    } else {
        // The last line has no neighbour to swap with. It is emptied and its text put on a new
        // line below, which leaves a blank line above it.
        SetLineText(Editor, Line, QString());
        Editor->insertAt(QStringLiteral("\n") + B, Line, 0);
    }
    Editor->endUndoAction();
    Editor->setCursorPosition(Line + 1, Index);
}

void TfSchemaDetails::PasteInto(TZelvoEdit* Editor) {
    // The read-only test is needed here because the Ctrl+V branch of EditorKey does not make it.
    if (!Editor || PageList->currentWidget() == pColumns || Editor->isReadOnly()) return;
    // Only the pasted text is cleaned: quotes doubled elsewhere in the editor stay as they are.
    Editor->replaceSelectedText(CleanPastedText(QGuiApplication::clipboard()->text()));
}

// ---- import and save

QString TfSchemaDetails::ReadFileText(const QString& FileName, bool AsHex, int LineLen) {
    QFile F(FileName);
    // A failure comes back as text, so callers place the message in the editor just like the
    // content of a file.
    if (!F.open(QIODevice::ReadOnly)) return QStringLiteral("Cannot load file\n") + F.errorString();
    const QByteArray Bytes = F.readAll();
    if (AsHex) {
        QString R = QStringLiteral("0x");
        R.reserve(Bytes.size() * 2 + Bytes.size() / 64 + 2);
        // Counts up by 2 per byte from 1. With a LineLen of 255 the break falls after 127 bytes,
        // since 1 + 2 * 127 = 255, which is 254 digits; the first line also carries the "0x". A
        // LineLen of 0 makes no breaks.
        int Counter = 1;
        static const char Digits[] = "0123456789ABCDEF";
        for (const char B : Bytes) {
            R += QChar(Digits[(uchar(B) >> 4) & 0xF]);
            R += QChar(Digits[uchar(B) & 0xF]);
            Counter += 2;
            if (LineLen > 0 && Counter >= LineLen) {
                R += u'\n';
                Counter = 1;
            }
        }
        return R;
    }
    // Text without a byte-order mark is UTF-8.
    auto Enc = QStringConverter::encodingForData(Bytes);
    QStringDecoder Dec(Enc.value_or(QStringConverter::Utf8));
    QString Text = Dec(Bytes);
    if (Text.startsWith(QChar(0xFEFF))) Text.remove(0, 1);
    return Text;
}

// The extension decides: xml and text files replace the content of DataSQL, and anything else is
// inserted at the cursor as hexadecimal digits.
void TfSchemaDetails::ImportFile(const QString& FileName) {
    try {
        const QString Ext = QFileInfo(FileName).suffix().toLower();
        const QString Dotted = Ext.isEmpty() ? QString() : u'.' + Ext;
        if (Dotted == u".xml") {
            QString Text = ReadFileText(FileName, false, 0);
            // Puts adjoining tags on lines of their own, so that XML written as one long line can
            // be read.
            Text.replace(QStringLiteral("><"), QStringLiteral(">\n<"));
            DataSQL->setText(Text);
        } else if (QStringLiteral(".sql, .txt,").contains(Dotted + u',')) {
            QFileInfo Info(FileName);
            if (!Info.exists()) {
                Note(QStringLiteral("Could not load the file ") + FileName);
                return;
            }
            if (Info.size() <= KVirtualLimit) {
                DataSQL->setText(ReadFileText(FileName, false, 0));
            } else {
                lLoading->show();
                // The load below blocks the event loop, so the label just shown is painted now.
                QApplication::processEvents();
                DataSQL->SetVirtualMode(true);
                DataSQL->VirtualLoadFromFile(FileName);
                lRO->show();
                lLoading->hide();
            }
        } else {
            DataSQL->insert(ReadFileText(FileName, true, 255));
        }
    } catch (const std::exception& E) {
        Note(QString::fromUtf8(E.what()));
    }
}

QString TfSchemaDetails::DefaultSaveName() const {
    // The suggested name is empty without a run project or its source schema.
    if (!CurPMItem || !CurPMItem->RunProject || !CurPMItem->RunProject->SourceSchema()) return {};
    return QStringLiteral("SZ_") + CleanFileName(CurPMItem->RunProject->SourceSchema()->DatabaseName, false, false) +
           QStringLiteral(".sql");
}

// Returns true only once the file is written. An empty FName asks for a name, and an empty answer
// cancels without a note.
bool TfSchemaDetails::SaveScript(const QString& FName) {
    TZelvoEdit* E = GetWhatSQL();
    if (!E) return false;
    try {
        QString Name = FName;
        if (Name.isEmpty()) {
            const QString Suggested = DefaultSaveName();
            // AskSaveName, if set, takes the place of the file dialog.
            Name = AskSaveName ? AskSaveName(Suggested)
                               : QFileDialog::getSaveFileName(this, QStringLiteral("Save Script"), Suggested,
                                                              QStringLiteral("SQL Script (*.sql);;Rich Text (*.rtf)"));
            if (Name.isEmpty()) return false;
        }
        // This has to precede the choice of format below, which goes by the extension: rtf gives
        // rich text, all others a UTF-16 script.
        if (QFileInfo(Name).suffix().isEmpty()) Name += QStringLiteral(".sql");
        const QByteArray Bytes = QFileInfo(Name).suffix().toLower() == u"rtf" ? ExportSelectionRtf(E).toLatin1()
                                                                              : ScriptFileBytes(E->text(), sffUtf16);
        // Written whole: a disk without room keeps the old file and says why.
        QString Error;
        if (!WriteWholeFile(Name, Bytes, Error)) {
            Note(QStringLiteral("Cannot save the file (%1)").arg(Error), nkError);
            return false;
        }
        // The success note appears only if the user was asked for a name. A caller that passes one
        // has to rely on the result.
        if (FName.isEmpty()) Note(QStringLiteral("Saved %1").arg(Name));
        return true;
    } catch (const std::exception& Ex) {
        Note(QString::fromUtf8(Ex.what()));
        return false;
    }
}

// ---- completion

QString TfSchemaDetails::GetAutoCompList() const {
    // Lists tables first, then views, joined by commas, the form that CompletionList and
    // MemberList split again. Without a schema the list is empty.
    QStringList Names;
    if (!MasterSchema) return {};
    for (TBaseList* L : {MasterSchema->Tables(), MasterSchema->Views()}) {
        if (!L) continue;
        for (int I = 0; I < L->Count(); ++I)
            if (auto* O = L->Item<TBaseObject>(I); O && !O->DisplayName().isEmpty()) Names << O->DisplayName();
    }
    return Names.join(u',');
}

// Returns what follows Prefix in each matching item. For "dbo" the items dbo.A, dbo.B and x.C give
// "A,B". Case is ignored in the comparison, but the rest keeps its own case. An empty prefix
// matches all items.
QString TfSchemaDetails::MemberList(const QString& Prefix, const QString& Items) {
    QStringList R;
    const QString P = Prefix.toLower();
    for (const QString& Item : Items.split(u',', Qt::SkipEmptyParts))
        if (Item.toLower().startsWith(P)) R << Item.mid(P.size());
    // The first entry decides whether the dot after the prefix goes as well.
    if (!R.isEmpty() && R.first().startsWith(u'.'))
        for (QString& Rest : R)
            if (Rest.startsWith(u'.')) Rest.remove(0, 1);
    return R.join(u',');
}

// Goes back from Index to a space or a control character such as a tab. Dots do not stop it, so
// "FROM dbo.Cu" gives "dbo.Cu".
QString TfSchemaDetails::GetPrevToken(TZelvoEdit* Ed, int Line, int Index) {
    const QString Text = Ed->text(Line).left(Index);
    int I = int(Text.size());
    while (I > 0 && Text[I - 1] != u' ' && Text[I - 1].unicode() >= 32)
        --I;
    return Text.mid(I);
}

// Inserts text for the dragged node. An empty editor gets a full SELECT for a table or view; with
// text present, Shift held or another kind of object, CalcDropNodeText supplies it.
void TfSchemaDetails::DropNode(bool ShiftDown) {
    if (!InfoParent) return;
    QString Text;
    if (!DataSQL->text().isEmpty() || ShiftDown) {
        Text = InfoParent->CalcDropNodeText();
    } else {
        TBaseObject* Obj = InfoParent->GetDropObject();
        // The section from index 3 to the end is the quoted name, with any spaces inside it: for
        // [dbo].[Order Items] both words are kept.
        if (Obj && (Obj->ObjectType == otTable || Obj->ObjectType == otView))
            Text = QStringLiteral("SELECT * FROM ") + SelectAllText(Obj).section(u' ', 3) + u'\n';
        else
            Text = InfoParent->CalcDropNodeText();
    }
    // Replaces the selection, or inserts at the cursor if there is none, so the rest of the text
    // stays.
    DataSQL->replaceSelectedText(Text);
    DataSQL->setFocus();
}
