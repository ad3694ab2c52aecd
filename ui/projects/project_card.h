#pragma once

// The rows of the project manager's tree: a group row or a project card painted by the delegate, and the
// password editor a project row opens when its run needs a password.

#include <QAbstractItemView>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TProjectGroups;
class TProjectList;
class TProjectListItem;

// The zones of a card from the tree's width: check marks, project, details (source, target), action (last run,
// progress), the row's buttons.
struct TProjItemSizes {
    int FirstButtons = 70;
    int Project = 0;
    int Detail = 0;
    int Action = 0;
    int ActionButtons = 85;
    // "Server:" and "Database:" titles only when the details zone has room for them.
    bool Titles = false;
};
TProjItemSizes CalcProjItemSizes(int Width);

// The hint of a history entry: "Run 1 time", "Run 3 times".
QString HistoryHint(int Frequency);

// Data of the manager's rows: a project row holds its project's ID, a group row -1 and its group's ID.
enum TProjectRowRole { RoleProjectID = Qt::UserRole + 1, RoleGroupID };

// The in-place password editor: one edit per side that needs a password (echo mode Password), Accept and Cancel.
// Enter accepts, Escape cancels. The typed passwords only ever reach the list item's memory.
class TProjEdPanel : public QWidget {
    Q_OBJECT
public:
    TProjEdPanel(bool NeedSource, bool NeedTarget, QWidget* Parent);
    QLineEdit* SourceEdit() const { return FSource; }
    QLineEdit* TargetEdit() const { return FTarget; }
    bool Accepted() const { return FAccepted; }
    // Focuses the first shown edit.
    void BeginEdit();
    // The left edge of the card's target titles and the right edge of its target server value: the edits line up
    // under them.
    void SetTargetLeft(int TargetLeft, int TargetRight);

signals:
    void Finished(TProjEdPanel* Panel);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void End(bool Accept);
    void Place();
    QLabel* FlName = nullptr;
    int FTargetLeft = 0, FTargetRight = 0;
    QLineEdit *FSource = nullptr, *FTarget = nullptr;
    QPushButton *FAccept = nullptr, *FCancel = nullptr;
    bool FAccepted = false, FEnded = false;
};

class TfProjectItem;

// Paints each row from the project card filled with the row's project or group.
class TProjectCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TProjectCardDelegate(TfProjectItem& Card, TProjectList& List, TProjectGroups& Groups, QObject* Parent);

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    // Only a project row waiting for its password edits.
    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    void setEditorData(QWidget* /*Editor*/, const QModelIndex& /*Index*/) const override {}
    void setModelData(QWidget* /*Editor*/, QAbstractItemModel* /*Model*/, const QModelIndex& /*Index*/) const override {
    }
    void updateEditorGeometry(QWidget* Editor, const QStyleOptionViewItem& Option,
                              const QModelIndex& Index) const override;
    // Fills the card for a row of the view; false for a row without a project or group.
    bool FillCard(const QAbstractItemView& View, const QModelIndex& Index, bool Hot) const;

    // The editor ended: Accepted with the passwords typed (empty for a side that was not asked).
    std::function<void(int ProjectID, bool Accepted, const QString& Source, const QString& Target)> OnPasswords;
    std::function<void(TProjEdPanel*)> OnEditorOpened;
    // The number of a group row's projects on show while a find text is active, else -1.
    std::function<int(const QModelIndex& GroupRow)> ShownInGroup;
    static bool NeedsSourcePassword(TProjectListItem& Item);
    static bool NeedsTargetPassword(TProjectListItem& Item);

private:
    TProjectListItem* ItemOf(const QModelIndex& Index) const;
    TfProjectItem& FCard;
    TProjectList& FList;
    TProjectGroups& FGroups;
};
