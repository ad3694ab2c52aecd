#pragma once

// The project card: a hidden form filled with one row's project or group at a time. The tree's delegate paints
// its shown controls into the row and hit-tests clicks and hints on them; the form also carries the manager's
// drop-down panels (filters, sort, run history).

#include "ui/projects/project_card.h"

#include <QHash>
#include <QStaticText>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QPainter;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class TDropPanel;
class TProjectGroup;
class TProjectGroups;
class TProjectList;
class TProjectListItem;

// A fill of four colours: start, the two middle ones, end (Middle the position of the first middle colour).
struct TCardFill {
    QRgb Start = 0xFFFFFF, MidTo = 0xFFFFFF, MidFrom = 0xFFFFFF, End = 0xFFFFFF;
    double Middle = 0.5;
};

// How a row is shown besides its item.
struct TCardRowState {
    bool Focused = false, Selected = false, Hot = false;
    // A group row: expanded; the number of its projects on show (-1: count the group's projects).
    bool Expanded = false;
    int Shown = -1;
    bool LastRow = false;
};

class TfProjectItem : public QWidget {
    Q_OBJECT
public:
    TfProjectItem(TProjectList& List, TProjectGroups& Groups, QWidget* Parent = nullptr);

    // The zones from the tree's width; the card's controls are placed in them.
    void SetProjectItemSizes(int Width);
    // The point size of the cards' texts for a screen density: the card keeps the pixel size it was drawn for.
    static int CardFontSize(int PixelsPerInch);
    // Gives every text of both cards that size and places the name and group labels for it.
    void ConfigPageSize(int PixelsPerInch);
    const TProjItemSizes& CurrentItemSizes() const { return FSizes; }
    void SetProjectItem(TProjectListItem& Item, const TCardRowState& State);
    void SetProjectGroupItem(const TProjectGroup& Group, const TCardRowState& State);
    // 54 px, 84 px with the error line or the open password editor.
    static int CalcNodeHeight(const TProjectListItem& Item);
    static constexpr int GroupHeight = 30;
    // The left edge of the target titles.
    int GetTargetPos() const;

    // The card of the last fill, its controls painted into a row of the tree.
    QWidget* ActiveCard() const { return FActive; }
    void PaintCard(QPainter& Painter, const QRect& Row) const;
    // The first shown control that takes a click (or, for hints, has one) at a point relative to the row.
    QWidget* ControlAt(const QPoint& At) const;
    QString HintAt(const QPoint& At) const;
    const TCardFill& CurrentFill() const { return FFill; }

    // Project card
    QWidget* gpItem = nullptr;
    QLabel *lProject = nullptr, *lProjectType = nullptr, *iProjectType = nullptr;
    QLabel *iSource = nullptr, *iTarget = nullptr, *iSrcLock = nullptr, *iTgtLock = nullptr;
    QLabel *lSourceServerTitle = nullptr, *lSourceDatabaseTitle = nullptr, *lTargetServerTitle = nullptr,
           *lTargetDatabaseTitle = nullptr;
    QLabel *lSourceServer = nullptr, *lSourceDatabase = nullptr, *lTargetServer = nullptr, *lTargetDatabase = nullptr;
    QLabel *lLastRun = nullptr, *lError = nullptr, *iError = nullptr, *lPause = nullptr;
    QProgressBar* PG = nullptr;
    QWidget* sError = nullptr;
    QLabel *iRun = nullptr, *iEdit = nullptr, *iDelete = nullptr, *iChecked = nullptr, *iUnchecked = nullptr;
    QLabel *iAlertClose = nullptr, *iFavourite = nullptr, *iOnComp = nullptr;
    // Group card
    QWidget* gpGroup = nullptr;
    QLabel *lPGLabel = nullptr, *lGroupName = nullptr, *iGroupDown = nullptr, *iGroupUp = nullptr;
    QLabel *iGroupRun = nullptr, *iGroupUnCheck = nullptr, *iGroupCheck = nullptr, *iDeleteGroup = nullptr;
    QLabel* iGroupFavourite = nullptr;

    // Drop-down panels of the manager's buttons
    TDropPanel* dpFilter = nullptr;
    QPushButton *bHideCompare = nullptr, *bHideSchemaView = nullptr, *bHideData = nullptr, *bHideGroups = nullptr,
                *bShowChecked = nullptr;
    TDropPanel* pSort = nullptr;
    QPushButton *bByRunDateAsc = nullptr, *bByProjNameAsc = nullptr, *bByRunDateDec = nullptr,
                *bByProjNameDec = nullptr;
    TDropPanel* dpHistory = nullptr;
    QPushButton *bClearList = nullptr, *bLoadHistory = nullptr, *bSaveHistory = nullptr, *bRunHistory = nullptr;
    QCheckBox* cbAutoExecHistory = nullptr;
    QTreeWidget* vHistory = nullptr;
    QLabel* lNoHistory = nullptr;

    // The short error text: the alert on one line, up to its first "|".
    static QString GetShortErrMsg(const QString& Alert);
    // The text before the first "|", trimmed.
    static QString BreakUpdMsg(const QString& Msg);

private:
    QLabel* Control(QWidget* Card, const QString& Name, const QString& Hint, bool Clicks);
    void PlaceSide(QLabel* Image, QLabel* Lock, QLabel* ServerTitle, QLabel* DbTitle, QLabel* Server, QLabel* Db,
                   int Left, int Width);
    void ShowSide(bool Target, TProjectListItem& Item);
    void SetLastRun(TProjectListItem& Item);
    TProjectList& FList;
    TProjectGroups& FGroups;
    TProjItemSizes FSizes;
    QWidget* FActive = nullptr;
    TCardFill FFill;
    QRgb FBorder = 0;
    struct TShownText {
        QStaticText Text;
        int Width = 0, Height = 0;
    };
    mutable QHash<QString, TShownText> FTexts;
    bool FFullBorder = false;
    // From ConfigPageSize: the name and group labels' top edge and the name's height.
    int FNameTop = 5, FGroupTop = 4, FNameHeight = 20;
};
