#pragma once

// The "Project Options" page of the project editor: the project's option set as an "Option" / "Value" tree built
// from the option objects' published properties, edited in place, filtered, loaded from and saved to XML files,
// reverted to the global defaults or made the global default of its kind.

#include "core/options/base_options.h"
#include "ui/project_edit/edit_page.h"
#include "ui/project_edit/project_options_tree.h"
#include "widgets/notes.h"

#include <functional>

class QLabel;
class QLineEdit;
class QModelIndex;
class QPlainTextEdit;
class QPushButton;
class QTreeView;
class TBaseProject;
class TDropDownPanel;
class TDropPanel;
class TOptions;
class TOptionTreeModel;
class TProjectListItem;

class TfProjectOptions : public TEditPage {
public:
    explicit TfProjectOptions(QWidget* Parent = nullptr);
    ~TfProjectOptions() override;

    void Load(const TEditPageContext& Context) override;
    void NowShow() override;
    void GoSetFocus() override;
    void Leaving() override;

    void Load();
    void SetOptions(TOptions* Value);
    void Reset();
    // The node's value changes: a cycle, the combo or the text panel.
    void ChangeValue(TOptionNode* Node);
    void DoOnComboChange(TOptionNode* Node, const QString& Choice);
    // Closes the text panel, taking its text when Selected.
    void CloseTextEdit(bool Selected);
    void LoadOptions();
    void SaveOptions();
    void Revert();
    void MakeGlobalDefault();
    void ApplyFilter(const QString& Text);

    TOptionTree& Tree() { return FTree; }
    QModelIndex IndexOf(const TOptionNode* Node, int Column = 0) const;
    // The row texts of the tree as shown, depth first: caption, tab, value; filtered rows left out.
    QStringList VisibleRows() const;

    TOptions* FOptions = nullptr;
    TBaseProject* ActiveProject = nullptr;
    QWidget* PPForm = nullptr;
    TProjectListItem* FProjectListItem = nullptr;
    TOptionsType LastOptionType = otNone;
    bool OptwasReset = false;
    TOptionNode* TextEditNode = nullptr;
    QString FileName;

    // File dialogs (Save: the save dialog) and questions; tests replace them.
    std::function<QString(bool Save)> ChooseFile;
    std::function<bool(const QString& Name, const QString& Title, const QString& Msg)> Ask;
    std::function<void(const QString& Msg, TNoteKind Kind)> Note;
    QString LastNote;

    QLabel* lCaption = nullptr;
    QTreeView* VT = nullptr;
    QPlainTextEdit* mHelp = nullptr;
    QLineEdit* bFind = nullptr;
    QPushButton *bLoadOptions = nullptr, *bSaveOptions = nullptr, *bRevert = nullptr, *bMakeDefault = nullptr;
    TDropPanel* dpEditText = nullptr;
    QLabel* lTxtTitle = nullptr;
    QLineEdit* eTxt = nullptr;
    TDropDownPanel* DropPanel = nullptr;

protected:
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void ShowNote(const QString& Msg, TNoteKind Kind = nkError);
    void BuildTree();
    void Repaint();
    // Copies the load options' time-outs onto the source connection (or back) after an edit.
    void SyncTimeouts(bool ToConnection);
    void ShowTextEdit(TOptionNode* Node);
    void NodeClicked(const QModelIndex& Index);

    TOptionTree FTree;
    TOptionTreeModel* FModel = nullptr;
    bool FLoaded = false;
    bool FFilterClears = false;
    class QAction* FFindAction = nullptr;
};

// The page's registration with the editor.
void RegisterProjectOptionsPage();
