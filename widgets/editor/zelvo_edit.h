#pragma once

#include "widgets/editor/text_compare_engine.h"
#include "widgets/editor/virtual_file_view.h"

#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>

#include <QColor>
#include <QList>
#include <QPair>
#include <functional>
#include <vector>

enum THighlightOperator {
    hoContains,
    hoStartsWith,
    hoEndsWith,
    hoEqual,
    hoNotContains,
    hoNotStartsWith,
    hoNotEndsWith,
    hoNotEqual,
    hoRegEx,
    hoInList,
    hoNotInList
};

// (position counted from 0, length) in characters of the line.
using TRegArray = QList<QPair<int, int>>;
using TRegExEvent = std::function<TRegArray(const QString& SearchValue, const QString& TestValue)>;

// Where one search term shows in one line; the negated and list operators show nothing.
TRegArray HighlightMatches(const QString& Line, const QString& Term, THighlightOperator Oper, bool IgnoreCase,
                           const TRegExEvent& OnRegEx);

// The SQL lexer of the compare views: SQL with the MySQL and Oracle words as keywords.
class TZelvoSqlLexer : public QsciLexerSQL {
public:
    explicit TZelvoSqlLexer(QObject* Parent = nullptr);
    const char* keywords(int Set) const override;
};

// The SQL editor with the compare additions: the side tag, word-difference ranges, search terms painted over the
// rows in view, row background markers and a gutter of text filled for the rows in view.
class TZelvoEdit : public QsciScintilla {
    Q_OBJECT
public:
    // Indicators of the word differences and the search terms.
    static constexpr int IndWordDiff = 8;
    static constexpr int IndSearchBack = 9;
    static constexpr int IndSearchFore = 10;

    explicit TZelvoEdit(QWidget* Parent = nullptr);

    // 1 left; any other value reads the right ranges.
    qint8 Side = 0;

    // Marks the ranges of this side; List is not kept.
    void SetWordDiffs(const std::vector<TWordDiff>& List);
    void SetExceptionColor(const QColor& Color);
    // The texts each indicator run covers, in order (for checks and copies).
    QStringList IndicatorTexts(int Indicator) const;

    void AddSearchHighlight(const QString& Value, THighlightOperator HOper, bool IgnoreCase);
    void ClearSearchHighlight();
    void SetHighlightColors(const QColor& Fore, const QColor& Back);
    int SearchTermCount() const { return int(FSearchHighlight.size()); }
    TRegExEvent OnRegEx;

    // Text for the gutter of a row (counted from 0); empty leaves the gutter blank.
    std::function<QString(int Line)> GutterText;
    void SetGutterVisible(bool Visible);
    void SetGutterDigits(int Digits);
    bool GutterVisible() const { return FGutterVisible; }

    // Off shows the text in one colour (the lexer is detached).
    void SetSyntaxColor(bool Value);
    int FontSize() const { return FFontSize; }
    void SetFontSize(int Size);

    int TopRow() const;
    void SetTopRow(int Row);
    int RowsInWindow() const;
    int RowHeight() const;
    // The 0-based line of the caret.
    int CaretLine() const;

    // Repaints the search terms and the gutter of the rows in view.
    void RefreshView();

    // File-backed mode: a read-only view over a file of any size lies over the editor.
    bool VirtualMode() const { return FVirtualView != nullptr; }
    void SetVirtualMode(bool Value);
    QString VirtualFileName() const;
    void VirtualLoadFromFile(const QString& Filename);
    int VirtualSearchReplace(const QString& ASearch, const QString& AReplace, unsigned AOptions);
    TVirtualFileView* VirtualView() const { return FVirtualView; }
    // Word wrap; in file-backed mode it reloads the file with the page size of the wrap state.
    void SetWordWrap(bool Value);

    // Bookmarks 0 to 9 in a gutter of their own: Ctrl+Shift+digit sets one at the caret (or clears it when it is
    // on the caret's line), Ctrl+digit goes to it. Off until asked for; the markers stay clear of the compare
    // panel's row markers.
    static constexpr int BookmarkMarker = 10;
    void SetBookmarksEnabled(bool Value);
    bool BookmarksEnabled() const { return FBookmarks; }
    void ToggleBookmark(int Number);
    // False when the bookmark is not set.
    bool GotoBookmark(int Number);
    // The 0-based line of a bookmark, -1 when it is not set.
    int BookmarkLine(int Number) const;

signals:
    // Ctrl+Down (+1) and Ctrl+Up (-1).
    void NavigateDiff(int Direction);
    void ViewScrolled();
    void EditorEntered();

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;

private:
    void UpdateUi(int Updated);
    void ApplyFixedStyles();
    qsizetype BytePos(int Line, int CharIndex) const;

    TZelvoSqlLexer* FLexer;
    TVirtualFileView* FVirtualView = nullptr;
    QStringList FSearchHighlight;
    QList<THighlightOperator> FHighlightOperator;
    QList<bool> FSearchHighlightIgnoreCase;
    int FFontSize = 9;
    // Where each bookmark was set in its line; the marker keeps the line through edits.
    int FBookmarkColumn[10] = {};
    bool FBookmarks = false;
    int FGutterDigits = 1;
    bool FGutterVisible = true;
    int FLastTop = -1;
    int FLastX = -1;
};

// Highlights the bracket pair at the caret: ( ) { } < > in operator style; nothing in an empty editor.
void PaintBracketMatch(TZelvoEdit* Editor);
