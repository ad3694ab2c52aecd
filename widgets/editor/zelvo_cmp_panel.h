#pragma once

#include "widgets/editor/text_compare_engine.h"
#include "widgets/editor/zelvo_edit.h"

#include <QColor>
#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QDialog;
class QLineEdit;
class QMenu;
class QPainter;
class QTimer;
class QToolButton;

// The five colours of the overview graph, as 0x00BBGGRR values.
struct TGraphSettings : TGraphColors {
    void Assign(const TGraphSettings& Other) { static_cast<TGraphColors&>(*this) = Other; }
};

// A plain panel that, after filling itself with Color and its Text, hands its painter to fOnPaint.
class TCmpPanel : public QWidget {
public:
    explicit TCmpPanel(QWidget* Parent = nullptr);
    QColor Color = Qt::white;
    QString Text;
    std::function<void(QPainter&)> fOnPaint;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;

public:
    std::function<void(int Y)> fOnMouseDown;
};

// Two SQL editors side by side with their rows aligned, a centre column of row markers and an overview graph.
class TZelvoCmpPanel : public QWidget {
    Q_OBJECT
public:
    explicit TZelvoCmpPanel(QWidget* Parent = nullptr);
    ~TZelvoCmpPanel() override;

    QStringList LeftText;
    QStringList RightText;

    bool AutoGraph = true;
    bool DiffBtnsShow = true;
    bool IgnoreCase = true;
    bool IgnoreTabs = false;
    bool IgnoreSpaces = false;
    bool ShowOnlyDiffs = false;
    int ImageLeft = 5;
    QColor DiffModLineCol{0xE7, 0xFA, 0xED};
    QColor DiffAddLineCol{0x80, 0x80, 0x80};
    QColor DiffDelLineCol{0x80, 0x80, 0x80};
    QColor DiffHighLineCol{0xFF, 0xFF, 0x00};
    QColor SearchHighlightFore = Qt::black;
    QColor SearchHighlightBack{0xEC, 0xFC, 0xFF};
    TGraphSettings GraphOptions;
    std::function<void(QObject* Sender)> OnOverallResize;
    TRegExEvent OnHighlightRegEx;

    TZelvoEdit* EditorLeft;
    TZelvoEdit* EditorRight;

    QColor CenterColor() const { return FCenterColor; }
    void SetCenterColor(const QColor& Color);
    bool CenterShow() const { return FCenterShow; }
    void SetCenterShow(bool Value);
    int CenterWidth() const { return FCenterWidth; }
    void SetCenterWidth(int Value);
    int GraphWidth() const { return FGraphWidth; }
    void SetGraphWidth(int Value);
    bool GraphVisible() const;
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool ShowLineNums() const { return FShowLineNums; }
    void SetShowLineNums(bool Value);
    int TabWidth() const { return FTabWidth; }
    void SetTabWidth(int Value);
    int DiffCount() const { return FEngine.DiffCount(); }
    const TTextCompareEngine& Engine() const { return FEngine; }
    QMenu* CmpPopMenu() const { return fPopMenu; }
    QToolButton* DiffPrevBtn() const { return FPrevDiffButton; }
    QToolButton* DiffNextBtn() const { return FNextDiffButton; }
    const std::vector<int>& HiddenDiff() const { return FHiddenDiff; }
    int LastDiffFound() const { return FLastDiffFound; }
    int ShowLine() const { return fShowNotice ? fShowLine : -1; }
    // The found-row frame's timer, replaceable by tests.
    QTimer* Timer() const { return FTimer; }

    bool Compare();
    // Empties both editors, not the texts, rows or word differences of the last compare.
    void Clear();
    void Load() { Clear(); }
    bool FindCRLFDiff(const QString& Left, const QString& Right);
    void NextDiff();
    void PrevDiff();
    void ShowGraph(bool Value);
    void ShowPrevNext(bool IsVisible);
    void ShowHint(const QString& Msg);
    void HideHint();
    bool IsHintVisible() const;
    void Zoom(int Amount);
    void ZoomRevert();
    void AddSearchTerm(const QString& Value, THighlightOperator HOper, bool IgnoreCase);
    void ClearSearchTerm();
    // True keeps search terms when an editor takes the focus.
    void ChangeClear(bool Value) { FKeepSearchOnEnter = Value; }

    void mCut();
    void mCopy();
    void mPaste();
    void mSelectAll();
    // The find dialog: created on first use over the focused side (the left one unless the right one has the focus).
    void mFind();
    // Repeats the last search on the focused side, or acts as mFind.
    void mFindNext();
    // Searches the target editor for the dialog's text (forwards when "down" is set), then closes the dialog.
    void GoFind();
    QDialog* FindDialog() const { return fFindDialog; }
    // Regular expressions in the find dialog's search.
    bool UseRegEx = false;
    bool ShowSyntaxColor() const { return FShowSyntaxColor; }
    void SetShowSyntaxColor(bool Value);
    // True shows deleted rows with the green arrow, false with the blue one.
    void SwapArrowImg(bool IsReverse);
    QLineEdit* FindText() const { return fFindText; }
    QCheckBox* FindDown() const { return fFindDown; }
    void mSetDiff(QAction* Sender);
    void mSetGraph(QAction* Sender);
    void mHideNums() { SetShowLineNums(!FShowLineNums); }
    void mZoomIt() { Zoom(1); }
    void mZoomOut() { Zoom(-1); }
    void mRestoreZoom() { ZoomRevert(); }

    // The panel's colour marker of a row of one editor; -1 for none (for checks).
    int RowMarker(const TZelvoEdit* Editor, int Line) const;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    void LayoutParts();
    void SetupEditor(TZelvoEdit* Editor, qint8 Side);
    void ApplyMarkers(TZelvoEdit* Editor);
    void UpdateMarker(TZelvoEdit* Editor, int Line);
    int MarkerFor(const TZelvoEdit* Editor, int Line) const;
    QString GutterFor(const TZelvoEdit* Editor, int Line) const;
    void EditorScrolled(TZelvoEdit* Source);
    void CaretMoved(TZelvoEdit* Editor);
    void PaintCenterColumn(QPainter& P);
    void PaintGraph(QPainter& P);
    void GraphMouseDown(int Y);
    void GoToRow(int Row);
    void ShowNotice(int Row);
    void HideNotice();
    TZelvoEdit* FocusedEditor() const;

    TTextCompareEngine FEngine;
    TCmpPanel* FPanelTop;
    QWidget* FPanelLeft;
    TCmpPanel* FPanelMid;
    QWidget* FPanelRight;
    TCmpPanel* FPanelGraph;
    QToolButton* FPrevDiffButton;
    QToolButton* FNextDiffButton;
    QMenu* fPopMenu;
    QAction* FCutAction;
    QAction* FPasteAction;
    QTimer* FTimer;
    QDialog* fFindDialog = nullptr;
    QLineEdit* fFindText = nullptr;
    QCheckBox* fFindDown = nullptr;
    TZelvoEdit* fLastFocused = nullptr;
    QPixmap FCenterAdd, FCenterDel, FCenterDiff;
    std::vector<int> FHiddenDiff = std::vector<int>(1, 0);
    QColor FCenterColor{0xDB, 0xDA, 0xA8};
    bool FCenterShow = true;
    int FCenterWidth = 30;
    int FGraphWidth = 30;
    bool FGraphVisible = true;
    bool FReadOnly = false;
    bool FShowLineNums = true;
    bool FShowSyntaxColor = true;
    int FTabWidth = 0;
    int FLastDiffFound = 0;
    int fShowLine = -1;
    bool fShowNotice = false;
    bool fCompareActive = false;
    bool FSyncing = false;
    bool FKeepSearchOnEnter = false;
    int FCaretLine[2] = {-1, -1};
};
