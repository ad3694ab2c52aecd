#pragma once

// The value zoom of the data compare grid: which source and target values a cell opens (window-free), the hex and
// decoded display texts, and the window over the two-editor compare panel.

#include <QString>
#include <QWidget>
#include <functional>

class TDCRowModel;
class TZelvoCmpPanel;
class TNewButton;
class QLabel;
class QMenu;
class QAction;
class QSlider;

struct TZoomPair {
    QString Source, Target;
    bool SrcIsUTF = false, TgtIsUTF = false;
    // False for no row, a fixed column or a column outside the row's cells.
    bool Valid = false;
    // The two values differ as text, but the compare counted them equal (floating values within its tolerance).
    bool CountedEqual = false;
};

namespace ZoomText {
// At least 3 characters beginning "0x".
bool IsBinaryLiteral(const QString& Value);
// Each character as at least two upper-case hex digits; with Wrap a line break before every character number that
// is a multiple of half LineChars (none when that half is 0).
QString AsHex(const QString& Value, int LineChars, bool Wrap);
// A binary literal's bytes as characters (zero bytes as "."), decoded as UTF-8 when Utf.
QString AsStr(const QString& Value, bool Utf);
QString SizeText(const QString& Source, const QString& Target);
// The raw value as UTF-16 little-endian with a byte-order mark, written whole; a note on Control (or the main
// window) says how it went. False when the file could not be written.
bool SaveValue(QWidget* Control, const QString& FileName, const QString& Value);
} // namespace ZoomText

// The pair a cell of the grid opens, by the row's status and, side by side, the column's tag.
TZoomPair ChooseZoomPair(TDCRowModel& Model, int Row, int Col);

class TfZoomData : public QWidget {
    Q_OBJECT

public:
    explicit TfZoomData(QWidget* Parent = nullptr);

    QString Source, Target;
    bool GoHex = false, GoWrap = false, GoWrapWord = false, SrcIsUTF = false, TgtIsUTF = false;
    bool CountedEqual = false;
    bool LockResize = false;
    std::function<void()> OnSubsResult;
    // Where F7 and F8 save; asks with a save dialog when not set.
    std::function<QString()> AskFileName;

    void SetData();
    TZelvoCmpPanel* Panel() const { return FPanel; }
    QString SizeLabel() const;
    // The note above the values when the compare counted them equal; empty otherwise.
    QString NoteText() const;
    // Characters per line of the hex display.
    int LineChars() const;
    // The zoom track bar (1 to 9): the editors' font is its position + 4 points.
    QSlider* TrackBar() const { return FTB; }
    int FontSize() const;
    QMenu* ActionsMenu() const { return FPopOptions; }
    QAction *mLineNumbers = nullptr, *mDiffOnly = nullptr, *mGraph = nullptr, *mSpecial = nullptr;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void Save(const QString& Value);

    TZelvoCmpPanel* FPanel = nullptr;
    QLabel *FSize = nullptr, *FNote = nullptr;
    TNewButton *FWordWrap = nullptr, *FHex = nullptr, *FActions = nullptr;
    QSlider* FTB = nullptr;
    QMenu* FPopOptions = nullptr;
    bool FInSetData = false;
};
