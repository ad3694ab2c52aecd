#pragma once

// The bulk project tool: finds project files in a folder, filters them and adds them to the project list; loads
// every project of the list, checks the list against the files on disk, and searches and replaces server, user
// and database names in the projects' connections. TProjectScanner holds all of it without a window;
// TfProjectScanner is its form.

#include "core/project/project_types.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTreeView;
class TBaseConnection;
class TBaseProject;
class TProjectList;
class TProjectListItem;

enum TReadState { trsaInit, trsaNext, trsaDone };

struct TScanSearch {
    QString Text;
    bool TargetOnly = false, SourceOnly = false, CaseSensitive = false, WholeWords = false;
};

// A loaded project of the second page.
struct TScanProject {
    std::unique_ptr<TBaseProject> Project;
    bool Changed = false;
};

enum TReplaceAnswer { raYes, raNo, raCancel, raYesToAll };

class TProjectScanner {
public:
    explicit TProjectScanner(TProjectList* List) : CurrentProList(List) {}

    // The ".wkf" files (any case) of the folder itself, not of its sub-folders; folders are never taken.
    int ScanForProjectFiles(const QString& Folder, TReadState State = trsaInit);
    // A file read as the project its file names; schema view and snapshot projects as read, other kinds as
    // compare projects.
    static bool LoadProjectFile(const QString& FileName, std::unique_ptr<TBaseProject>& Project);
    // 0 no filter (the scan's files back), 1 schema compare, 2 data compare, 3 schema view; unreadable files stay.
    void ApplyTypeFilter(int Filter);
    void ApplyTextFilter(const QString& Server, const QString& DB);
    // Adds the pending files to the list; unreadable files and names already listed stay pending.
    int AddProjectsToList(bool RemoveExisting);

    // Loads every item's project once; items whose file moved to the project folder, and items without a file, are
    // offered for correction.
    void LoadAllProjects(const QString& ProjectFolder);
    // The first field from Row on that matches: target fields before source fields. Row and Kind (1-6) of the
    // match; false when none.
    bool FindNextMatch(const TScanSearch& Search, int FromRow, int& Row, int& Kind) const;
    // Replaces in the matched field: the whole field with WholeWords, else the first occurrence.
    void ReplaceField(const TScanSearch& Search, int Row, int Kind, const QString& With);
    // Search and replace from Row with a question per match; the number of fields replaced.
    int ReplaceAll(const TScanSearch& Search, const QString& With, int FromRow);
    // Saves the changed projects and updates the list items of their files; false at the first failure.
    bool SaveProjects();
    QString GridText(int Row, int Column) const;
    static TBaseConnection* Field(TBaseProject* Project, int Kind, QString& Value);

    TProjectList* CurrentProList;
    QString ScanPath;
    QStringList FileList;
    QStringList Discovered;
    QStringList Pending;
    std::vector<TScanProject> SearchProjList;
    int NumberProcessed = 0;
    bool HasChanged = false;
    bool fLoadingProjects = false;
    bool fSavingProjects = false;

    // Yes/No (or OK/Cancel) questions; the replace confirmation; errors; the list file saved by the manager.
    std::function<bool(const QString& Msg)> Ask;
    std::function<TReplaceAnswer(const QString& Msg)> AskReplace;
    std::function<void(const QString& Msg)> ShowError;
    std::function<void()> SaveList;
    // Progress of LoadAllProjects and SaveProjects: items done of all.
    std::function<void(int Done, int Total)> LoadProgress, SaveProgress;
};

class TfProjectScanner : public QWidget {
public:
    TfProjectScanner(TProjectList* List, QWidget* Parent = nullptr);
    ~TfProjectScanner() override;

    void Load();
    void Scan();
    void RefreshLists();
    void RefreshGrid();
    // Search or replace from the first (or the focused) row; Again goes on after the last match, as F3 does.
    void Search(bool Replace, bool Again = false);
    TScanSearch CurrentSearch() const;
    // The review panel for the selected discovered file.
    void Review();
    // Closing: the question about unsaved changes, and the project list saved after additions.
    void CloseScanner();

    TProjectScanner Scanner;
    QTabWidget* Pages = nullptr;
    QLineEdit* eProject = nullptr;
    QPushButton *bLocate = nullptr, *bScan = nullptr, *bApplyFilter = nullptr, *bApplyTextFilter = nullptr,
                *bAdd = nullptr, *bDelete = nullptr, *bClear = nullptr, *bAddProjects = nullptr;
    QLabel* lDiscovered = nullptr;
    QListWidget *lbPre = nullptr, *lbAddToPro = nullptr;
    QComboBox* cbFilter = nullptr;
    QLineEdit *eServer = nullptr, *eDB = nullptr;
    QCheckBox* cbRemove = nullptr;
    QLineEdit *eSearch = nullptr, *eReplace = nullptr;
    QProgressBar *pbLoad = nullptr, *pbSave = nullptr;
    QPushButton *bSearch = nullptr, *bReplace = nullptr, *bLoadAll = nullptr, *bSaveProjects = nullptr,
                *bClose = nullptr;
    QCheckBox *cbTargetOnly = nullptr, *cbSourceOnly = nullptr, *cbFromCursor = nullptr, *cbCase = nullptr,
              *cbWhole = nullptr;
    QTreeView* vtProList = nullptr;
    QPushButton *bReview = nullptr, *bCloseReview = nullptr;
    QWidget* pReview = nullptr;
    QLabel *lProjectName = nullptr, *lProjectType = nullptr, *lSource = nullptr, *lSourceDB = nullptr,
           *lTarget = nullptr, *lTargetDB = nullptr;
    // Notes of the form (information boxes); tests replace it.
    std::function<void(const QString& Msg)> Inform;
    std::function<QString()> ChooseFolder;
    QString ProjectFolder;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QStandardItemModel* FGrid = nullptr;
    int FLastRow = -1;
    bool FLastReplace = false;
};
