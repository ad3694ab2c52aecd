#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVariantMap>
#include <functional>
#include <vector>

class TVirtualEditTree;

// Editor kinds by name: "Edit", "Combo", "Check", "ExpandButton" are registered from the start. A factory builds the
// editor widget for one cell; it exists only while that cell is edited.
using TEditLinkFactory = std::function<QWidget*(QWidget* Parent, const QVariantMap& Settings)>;
void RegisterEditLink(const QString& Name, TEditLinkFactory Factory);
bool IsEditLinkRegistered(const QString& Name);

// A column of the grid with its own editor kind, editability and click handler.
class TVirtualEditableColumn {
public:
    bool Editable = true;
    // The registered name of the editor kind; an unregistered name leaves the column without one (the plain editor).
    QString EditLinkName() const { return FEditLinkName; }
    void SetEditLinkName(const QString& Value);
    // The editor kind's own settings: ValueTrue, ValueFalse, ShowCaption, PanelHeight.
    QVariantMap EditLink;
    bool OwnerGraphic = false;
    Qt::Alignment Alignment = Qt::AlignLeft;
    // The picture of a button cell and whether it shows.
    std::function<void(const QModelIndex& Node, int Column, QPixmap& Graphic, bool& Active)> OnGetImage;
    std::function<void(TVirtualEditTree* Sender, const QModelIndex& Node, int Column)> OnClick;
    // Copies Editable and the editor kind only.
    void Assign(const TVirtualEditableColumn& Source);

private:
    QString FEditLinkName;
};

// The editor used where no column is configured.
struct TVTEditHeader {
    TVirtualEditableColumn Default;
};

// The grid for lists edited in place: per-column editor kinds, editability and click handlers, typing a character
// starts editing with it, and cells with a non-display text (NonTextRole) are painted by their editor kind.
class TVirtualEditTree : public QTreeView {
    Q_OBJECT
public:
    // A second text per cell: "1"/"true", "2"/"disable", "3"/"disablechecked", "-1"/"none" or other for check cells.
    static constexpr int NonTextRole = Qt::UserRole + 40;
    // The choices a combo editor offers (a string list).
    static constexpr int ComboItemsRole = Qt::UserRole + 41;

    explicit TVirtualEditTree(QWidget* Parent = nullptr);

    TVirtualEditableColumn& Column(int Index);
    const TVirtualEditableColumn* ColumnAt(int Index) const;
    int ColumnCount() const { return int(FColumns.size()); }
    void SetColumnCount(int Count);
    TVTEditHeader Header;
    bool UseNonText = false;

    bool CanEdit(const QModelIndex& Index) const;
    using QTreeView::edit;
    // An editor is open.
    bool Editing() const { return state() == EditingState; }
    // The picture name of a check cell's text; empty for "-1" and "none".
    static QString CheckPictureName(const QString& Text);
    // The editor kind that edits a cell (lower case); empty for the plain editor.
    QString EditorKind(const QModelIndex& Index) const;

protected:
    bool edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    std::vector<TVirtualEditableColumn> FColumns;
    QPersistentModelIndex FActualClick;
    bool FDoingClick = false;
};

// Builds and fills the editors of a TVirtualEditTree and paints its non-text cells.
class TEditTreeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TEditTreeDelegate(TVirtualEditTree* Tree);
    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;
    void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override;
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    // Editors alive now (only the one of the cell being edited).
    static int LiveEditors();

private:
    TVirtualEditTree* FTree;
};
