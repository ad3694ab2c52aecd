#pragma once

#include "widgets/editor/virtual_string_list.h"

#include <QAbstractScrollArea>
#include <QPixmap>
#include <QPoint>

#include <functional>

class QKeyEvent;

// The bookmark (0 to 9) a key with Ctrl names, -1 for none: a digit, or with Shift the digit row's symbols (US
// layout) or its X key codes.
int BookmarkKeyNumber(const QKeyEvent* Event);
// Ctrl+digit goes to bookmark N, Ctrl+Shift+digit toggles it; true when the key was one of them and was acted on.
bool HandleBookmarkKey(QKeyEvent* Event, const std::function<void(int)>& Toggle, const std::function<void(int)>& Goto);
// The gutter picture of a bookmark.
QPixmap BookmarkPicture(int Number);

// Search options of the file view.
enum TVirtualSearchOption : unsigned {
    vsoBackwards = 1,
    vsoMatchCase = 2,
    vsoWholeWord = 4,
    vsoEntireScope = 8,
    vsoRegEx = 16,
    vsoAll = 32
};

// A read-only view of a file of any size over a TVirtualStringList: gutter, selection, copy, word wrap, search.
class TVirtualFileView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TVirtualFileView(QWidget* Parent = nullptr);

    TVirtualStringList* Lines() const { return FLines; }
    // Loads with the page size of the wrap state.
    void LoadFromFile(const QString& Filename);
    QString FileName() const { return FLines->Filename; }

    bool WordWrap() const { return FWordWrap; }
    // Reloads the file with 512 KiB pages (on) or 2 MiB pages (off).
    void SetWordWrap(bool Value);

    int TopRow() const { return FTopRow; }
    void SetTopRow(int Row);
    int RowsInWindow() const;
    // The caret and the selection anchor, (row, column) counted from 0.
    QPoint Caret() const { return FCaret; }
    QPoint Anchor() const { return FAnchor; }
    void SetCaret(const QPoint& Caret, bool KeepAnchor = false);
    void SelectRange(const QPoint& From, const QPoint& To);
    bool HasSelection() const { return FAnchor != FCaret; }
    QString SelectedText();
    void Copy();

    // Bookmarks 0 to 9 on rows of the file, in a gutter part of their own: Ctrl+Shift+digit sets one at the caret
    // (or clears it on its own row), Ctrl+digit goes to it. Off until asked for.
    void SetBookmarksEnabled(bool Value);
    bool BookmarksEnabled() const { return FBookmarksOn; }
    void ToggleBookmark(int Number);
    bool GotoBookmark(int Number);
    // The 0-based row of a bookmark, -1 when it is not set.
    int BookmarkLine(int Number) const;

    // Finds ASearch from the caret (or in the whole file with vsoEntireScope); selects the match unless vsoAll.
    // The view is read-only: AReplace is never applied. Returns the number of matches.
    int VirtualSearchReplace(const QString& ASearch, const QString& AReplace, unsigned AOptions);

signals:
    void CaretMoved();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void scrollContentsBy(int Dx, int Dy) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void UpdateScrollRange();
    int GutterWidth() const;
    int RowHeight() const;
    QPoint PosAt(const QPoint& Pixel);
    int WrappedRows(const QString& Text) const;

    TVirtualStringList* FLines;
    int FTopRow = 0;
    QPoint FCaret;
    QPoint FAnchor;
    bool FWordWrap = false;
    bool FBookmarksOn = false;
    // (column, row); row -1 when not set.
    QPoint FBookmarks[10] = {{0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}};
    // Drawn once each, when first shown: the gutter paints them at every scroll step.
    QPixmap FBookmarkPictures[10];
};
