#pragma once

// The "Edit Project" tab form: one project of the project list created, edited, duplicated or imported. It edits
// the name, kind, group and completion sound, hosts the two connection panels and the further pages, and talks to
// the project manager and other tabs only through the message bus (LParam the list item's ID).

#include "core/project/message_bus.h"
#include "core/project/project_types.h"
#include "core/settings/settings_types.h"
#include "ui/project_edit/edit_page.h"
#include "widgets/notes.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTimer;
class TBaseProject;
class TfMapAndFilter;
class TfSchemaFilter;
class TProjectGroups;
class TProjectListItem;
class TServerList;
class TSystemSettings;

class TfEditProject : public QWidget, public TMessageReceiver {
public:
    explicit TfEditProject(QWidget* Parent = nullptr);
    ~TfEditProject() override;

    bool Load(TProjectListItem* APMItem, TProjectType ZelvoProjectType, bool Init);
    bool Save(bool WithRun);
    void DuplicateProject(TProjectListItem* Old, TProjectListItem* New);
    bool ImportProject(TProjectListItem* Old);
    bool SetConnection(bool Full);
    void SaveProjectDataToCurPItem(TBaseProject* AProject, TProjectListItem* UpdItem);
    bool ValidateConnect();
    bool SwitchToTab(const QString& TabByName);
    void SetActiveTabs();
    void SetCaption();
    void SetTitle();
    void UpdateDCInfo();
    void SetProjectNameError(const QString& Msg, bool Clear);
    // The name check on leaving the name edit; false when the name was refused or adjusted.
    bool CheckName();
    void Copy();
    void Swap();
    // Starts the side's connection test.
    void TestSide(bool Target);
    void RunEdit();
    // Before the tab closes (the program's close too): saves when auto save is on, else asks Save, Discard or Cancel
    // when the project holds edits not saved. False keeps the tab: Cancel, or a save that failed.
    bool FormCloseQuery();
    // The same question (or save) without starting to close: asked of every editor before the program's close.
    bool AskBeforeClose();
    // The editor's project differs from what was last loaded or saved.
    bool HasUnsavedEdits();
    void HandleMessage(TMessageRec& Message) override;
    // The tab id of the visible tab at that position, -1 for none.
    int TabIDAt(int Position) const;
    int CurrentTabID() const;
    bool SelectTabID(int ID);
    QStringList VisibleTabCaptions() const;
    bool TabMarked(int ID) const;
    // The lay-out of the active page.
    void PositionDataSource();

    TBaseProject* Project() const { return FProject; }
    TProjectType ProjectType() const { return FProjectType; }
    TProjectListItem* CurPMItem = nullptr;
    TProjectGroups* GroupList = nullptr;
    TServerList* ServerList = nullptr;
    TSystemSettings* Settings = nullptr;
    // Runs a new project's first write under the project list's lock (the project manager's); null runs it alone.
    std::function<bool(const std::function<bool()>& Write, QString& Error)> UnderListLock;
    int TabID = 0;
    TConnectType DefaultConnect = SettingsTypes::ctSQLServer;
    bool Initialising = false, ChangingProject = false, FormClosing = false, ForceMapRefresh = false,
         NoSendComplete = false, RunningTestSrc = false, RunningTestTgt = false, FStopAutoSave = false;

    // Questions (dialog name, title, text; true for OK) and notes; tests replace them.
    std::function<bool(const QString& Name, const QString& Title, const QString& Msg)> Ask;
    std::function<void(QWidget* At, const QString& Msg, TNoteKind Kind)> Note;
    QString LastNote;
    QString ProjectNameError() const;
    // The question before edits would be lost: mrYes saves, mrNo discards, anything else keeps the tab.
    std::function<int(const QString& Name, const QString& Title, const QString& Msg)> AskSave;
    // Brings the editor's tab to the front before it asks, so the question is seen.
    std::function<void()> OnAsking;

    TDataSourcePage* Source = nullptr;
    TDataSourcePage* Target = nullptr;
    TfMapAndFilter* MapAndFilter = nullptr;
    TfSchemaFilter* SchemaFilter = nullptr;
    std::array<TEditPage*, 6> Pages{};

    QLineEdit* eProjectName = nullptr;
    QComboBox* cbProjectType = nullptr;
    QComboBox* cbProjectGroup = nullptr;
    QComboBox* cbPlay = nullptr;
    QPushButton* bGroupAdd = nullptr;
    QLabel* lProjectError = nullptr;
    QWidget* sProjectError = nullptr;
    QLabel* lTitle = nullptr;
    QPushButton* bSave = nullptr;
    QPushButton* bRun = nullptr;
    QLabel* lAutoSave = nullptr;
    QLabel* lRunError = nullptr;
    QTimer* ErrTimer = nullptr;
    QTabBar* ProjectTabs = nullptr;
    QStackedWidget* FPagesStack = nullptr;
    std::array<QWidget*, 6> TabPages{};
    QPushButton* bCopy = nullptr;
    QPushButton* bSwap = nullptr;
    QPushButton* bSourceTest = nullptr;
    QPushButton* bTargetTest = nullptr;
    QWidget* pDCSettings = nullptr;
    QLabel* lDCInfo = nullptr;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void NewProjectOfKind(TProjectType Kind);
    bool LoadItemFile();
    void ShowKind();
    void FillGroups();
    void KindComboChanged(int Index);
    void TabChanging(int NewIndex);
    void EnterTab(int ID);
    void CreatePage(int ID);
    void ApplyMapToConnections();
    // Most of the editor's notes ask for a change before it can go on.
    void ShowNote(QWidget* At, const QString& Msg, TNoteKind Kind = nkWarning);
    TDataSourcePage* MakeSidePanel(TDataSourceMode Mode);
    bool IsCompareKind() const;
    // After a save under another file name: the file the project was read from or last written to goes, unless
    // another entry of the list still names it.
    void RemoveFormerFile(const QString& NowFile);
    // Whether a save to NowFile would write over a file that holds another project (one deleted from the list left
    // its file, or another window's), not the one this project was read from or last written to.
    bool OverAnotherFile(const QString& NowFile) const;
    // The head fields and the file the project would be saved as; the controls' edits are taken into the project.
    QByteArray EditState();
    // A new entry's first save: its name checked against the other writers' under the list's lock, then its file
    // and its entry written there. NowFile becomes the file written.
    bool WriteFirstSave(QString& NowFile);
    // Under the list's lock: a name the program made moves on while another project or its file holds it; one the
    // user typed is refused then.
    bool ClaimFreeName();

    TBaseProject* FProject = nullptr;
    // The file that holds this project on disk now; empty while it was never read or written.
    QString FWrittenFile;
    // The item's file that could not be read, shown as a new project: a save over it asks first, auto save skips it.
    QString FUnreadFile;
    // The name the program gave a new entry ("Untitled 1", "Shop_Copy"), which its first save may move on.
    QString FMadeName;
    // EditState when the project was last loaded or saved.
    QByteArray FSavedState;
    TProjectType FProjectType = ptSchemaCompare;
    int FCurrentTab = 0;
    bool FSwitchingTab = false;
};
