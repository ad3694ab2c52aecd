/*
 * Finds project files in a folder and adds them to the project list, and changes server, user and
 * database names across the projects already in it. TProjectScanner does the work without widgets
 * and asks or reports through callbacks, which the form TfProjectScanner fills in its constructor.
 * File names go from FileList to Discovered to Pending and then into CurrentProList; they are bare
 * names, joined with ScanPath whenever a file is opened. The replace side has its own path:
 * LoadAllProjects fills SearchProjList, FindNextMatch and ReplaceField work on those loaded
 * projects in memory, and SaveProjects writes the changed ones back. After changing the scanner's
 * lists the form redraws its widgets from them, so the lists hold the state.
 */
#include "ui/projects/project_scanner.h"

#include "core/base/errors.h"
#include "core/project/base_project.h"
#include "core/project/data_compare_project.h"
#include "core/project/message_bus.h"
#include "core/project/message_ids.h"
#include "core/project/project_factory.h"
#include "core/project/project_list.h"
#include "core/settings/base_connection.h"
#include "ui/projects/project_import.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Null both for a null project and for one that is not a TSchemaCompareProject; callers take null
// to mean that there is no target side to read.
TSchemaCompareProject* AsCompare(TBaseProject* P) {
    return dynamic_cast<TSchemaCompareProject*>(P);
}

// A side read from a snapshot, backup or folder. Field skips such a side, so its names are neither
// searched nor replaced. C must not be null.
bool IsFileSide(const TBaseConnection* C) {
    const TConnectType T = C->ConnectType();
    return T == SettingsTypes::ctSnapshot || T == SettingsTypes::ctBackup || T == SettingsTypes::ctFolder;
}

// Text of one grid cell. The target format starts with an empty line because the source cell opens
// with the project's type and name, so the Server lines of both cells stand side by side.
QString ServerDbText(const TBaseConnection* C, bool TargetSide, bool View) {
    if (IsFileSide(C)) return QStringLiteral("Snapshots are ignored");
    const QString Fmt = TargetSide ? QStringLiteral("\r\nServer:%1 (%2)\r\nUser: %3\r\nDatabase: %4")
                        : View     ? QStringLiteral("Server:%1 (%2)\r\nUser: %3\r\nDatabase: %4")
                                   : QStringLiteral("Server:%1 (%2)\r\nUser: %3\r\nDatabase:%4");
    // An Oracle side names its service where the others name a database.
    const auto* Oracle = dynamic_cast<const TOracleConnection*>(C);
    // The four-argument arg fills all the markers in one pass, so a server name that itself
    // contains "%3" is shown as it is and not filled again.
    return Fmt.arg(C->ReadServerName(), C->ConnectTypeAsStr(), C->ReadUserName(),
                   Oracle ? Oracle->ReadServiceName() : C->ReadDatabase());
}

// WholeWords compares the entire field, not single words in it: "SRV" matches the field "SRV" but
// not "SRV 01", which only the contains branch finds.
bool Matches(const QString& Field, const TScanSearch& S) {
    const Qt::CaseSensitivity CS = S.CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return S.WholeWords ? Field.compare(S.Text, CS) == 0 : Field.contains(S.Text, CS);
}

} // namespace

// Fills FileList and Discovered with the bare names of the folder's wkf files, hidden ones
// included, and returns their count. In the trsaInit state the old lists go first, so a blank or
// absent folder leaves them empty; in another state nothing is touched.
int TProjectScanner::ScanForProjectFiles(const QString& Folder, TReadState State) {
    if (State != trsaInit) return 0;
    FileList.clear();
    Discovered.clear();
    Pending.clear();
    const QString Path = Folder.trimmed();
    // An empty path must stop here, since QDir would take it for the current directory and scan
    // that.
    if (Path.isEmpty()) return 0;
    // The closing slash belongs to ScanPath: the other methods append the file name to it
    // directly.
    ScanPath = QDir(Path).absolutePath() + u'/';
    const QDir D(ScanPath);
    if (!D.exists()) return 0;
    for (const QFileInfo& F : D.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase))
        if (F.suffix().compare(QLatin1String("wkf"), Qt::CaseInsensitive) == 0) FileList << F.fileName();
    // Discovered is the working copy that filters and moves shrink; FileList stays as scanned so
    // that ApplyTypeFilter can bring the full list back.
    Discovered = FileList;
    return int(FileList.size());
}

// Opens a project file whose type is not known beforehand: the ProjectType tag is read from the
// text first, as OpenProjectFile has to be told the type. Returns false when the file cannot be
// opened, the tag is missing or is not a number, or the opening fails or throws.
bool TProjectScanner::LoadProjectFile(const QString& FileName, std::unique_ptr<TBaseProject>& Project) {
    Project.reset();
    QFile F(FileName);
    if (!F.open(QIODevice::ReadOnly)) return false;
    QString Type;
    int Pos = 0;
    if (!ExtractTagValue(QStringLiteral("ProjectType"), DecodeLegacyText(F.readAll()), Type, Pos, false)) return false;
    bool OK = false;
    int Kind = Type.trimmed().toInt(&OK);
    if (!OK) return false;
    // A number other than these three is opened as a schema compare, so an unfamiliar type is
    // still tried and not refused.
    if (Kind != ptSchemaView && Kind != ptSnapshot && Kind != ptDataCompare) Kind = ptSchemaCompare;
    try {
        return OpenProjectFile(FileName, TProjectType(Kind), Project) == psNone && Project;
    } catch (const std::exception& E) {
        // An exception from one damaged file ends here, logged, so that the loops over many files
        // go on with the next one.
        LogSkipped("reading a project file", E);
        Project.reset();
        return false;
    }
}

// Filter is the row of the form's cbFilter: 0 none, 1 schema compare, 2 data compare, 3 schema
// view, so the order of the combo's entries must match. It narrows what Discovered holds now:
// filter 1 and then 2 leaves only the unreadable files, until filter 0 restores the list from
// FileList.
void TProjectScanner::ApplyTypeFilter(int Filter) {
    if (Filter <= 0) {
        Discovered = FileList;
        return;
    }
    const int Want = Filter == 1 ? ptSchemaCompare : Filter == 2 ? ptDataCompare : ptSchemaView;
    QStringList Kept;
    for (const QString& F : Discovered) {
        std::unique_ptr<TBaseProject> P;
        if (!LoadProjectFile(ScanPath + F, P)) {
            Kept << F; // a file that cannot be read is not judged
            continue;
        }
        if (int(P->ReadProjectType()) == Want) Kept << F;
    }
    Discovered = Kept;
}

// Narrows Discovered by parts of names, case aside. An empty box sets no condition, and when both
// are filled both must hold. Each may be met by a different side: with "prod" and "sales", a
// project whose source server is PROD1 and whose target database is Sales stays.
void TProjectScanner::ApplyTextFilter(const QString& Server, const QString& DB) {
    if (Server.isEmpty() && DB.isEmpty()) return;
    QStringList Kept;
    for (const QString& F : Discovered) {
        std::unique_ptr<TBaseProject> P;
        TSchemaCompareProject* C = LoadProjectFile(ScanPath + F, P) ? AsCompare(P.get()) : nullptr;
        // A file that cannot be read, or a project without both connections, cannot be judged by
        // its names and is kept.
        if (!C || !C->ReadSourceConnection() || !C->ReadTargetConnection()) {
            Kept << F;
            continue;
        }
        const TBaseConnection* S = C->ReadSourceConnection();
        const TBaseConnection* T = C->ReadTargetConnection();
        bool Stay = true;
        if (!Server.isEmpty())
            Stay = S->ReadServerName().contains(Server, Qt::CaseInsensitive) ||
                   T->ReadServerName().contains(Server, Qt::CaseInsensitive);
        if (Stay && !DB.isEmpty())
            Stay = S->ReadDatabase().contains(DB, Qt::CaseInsensitive) ||
                   T->ReadDatabase().contains(DB, Qt::CaseInsensitive);
        if (Stay) Kept << F;
    }
    Discovered = Kept;
}

// Moves the pending files into the project list and returns how many were added. Files that cannot
// be read, or whose project name is already in the list, stay in Pending, so the user sees what
// was left over.
int TProjectScanner::AddProjectsToList(bool RemoveExisting) {
    if (Pending.isEmpty()) return 0;
    if (RemoveExisting) {
        // With no Ask callback the answer counts as no: the list is emptied only after an explicit
        // yes, and a no adds nothing either.
        if (!Ask || !Ask(QStringLiteral("Delete all projects from your current project list"))) return 0;
        // Cleared before the loop, so the names of the removed projects no longer count as
        // duplicates in the check below.
        CurrentProList->Clear();
    }
    int Added = 0;
    QStringList Still;
    for (const QString& F : Pending) {
        std::unique_ptr<TBaseProject> P;
        if (!LoadProjectFile(ScanPath + F, P) || CurrentProList->FindByName(P->ReadProjectName())) {
            Still << F;
            continue;
        }
        TProjectListItem* I = nullptr;
        try {
            I = CurrentProList->Add();
        } catch (const EZelvoError& E) {
            // No ID for it now: it and the rest stay to be added.
            if (ShowError) ShowError(E.Message());
            // The failed file and all after it are kept behind those already skipped. With A, B, C
            // pending, A a duplicate and Add failing at B, Still holds A and then gains B and C.
            Still << Pending.mid(Pending.indexOf(F));
            break;
        }
        I->ProjectName = P->ReadProjectName();
        I->ProjectFilename = ScanPath + F;
        I->TakeProjectDetails(*P);
        // Milliseconds become days, with 1970-01-01 00:00 UTC as day 25569: noon of that day is
        // 43200000 ms, or 0.5 day, which gives 25569.5.
        I->WriteLastSaved(double(QDateTime::currentMSecsSinceEpoch()) / 86400000.0 + 25569.0);
        ++Added;
    }
    Pending = Still;
    // Summed over all the adds since Load; CloseScanner posts its message only when this is above
    // zero.
    NumberProcessed += Added;
    return Added;
}

// Opens the project of each list entry into SearchProjList and sorts out the entries whose file is
// gone. An entry has one of three outcomes: its file exists and is opened, a file of the same name
// lies in ProjectFolder and the entry is pointed there, or it is marked as missing.
void TProjectScanner::LoadAllProjects(const QString& ProjectFolder) {
    if (fLoadingProjects) return;
    // Stays set after the run and is cleared by the form's Load, so a second call returns at once
    // and does not append every project to SearchProjList again.
    fLoadingProjects = true;
    int Moved = 0;
    QList<TProjectListItem*> Missing;
    const QString Std = ProjectFolder.isEmpty() ? QString() : QDir(ProjectFolder).absolutePath();
    const int Total = CurrentProList->Count();
    for (int i = 0; i < Total; ++i) {
        if (LoadProgress) LoadProgress(i, Total);
        TProjectListItem* I = CurrentProList->GetItem(i);
        const QFileInfo File(I->ProjectFilename);
        if (File.isFile()) {
            std::unique_ptr<TBaseProject> P;
            // A file that exists but does not open is left out of the search, while its list entry
            // stays and is not counted as missing.
            if (OpenProjectFile(I->ProjectFilename, I->ProjectType, P) != psNone || !P) continue;
            TScanProject SP;
            // File names differ by case on this system: a project read from another spelling saves to the item's file.
            if (P->FullFileName() != I->ProjectFilename) {
                // SaveProjects finds the list entries of a project by an exact comparison of file
                // names, so the project has to carry the item's spelling.
                P->WriteFullFileName(I->ProjectFilename);
                SP.Changed = true;
            }
            // The list's texts can lag behind the project file; the names read from the file win.
            if (P->ReadSourceConnection() && P->ReadSourceConnection()->DisplayName() != I->Source)
                I->Source = P->ReadSourceConnection()->DisplayName();
            if (TSchemaCompareProject* C = AsCompare(P.get());
                C && C->ReadTargetConnection() && C->ReadTargetConnection()->DisplayName() != I->Target)
                I->Target = C->ReadTargetConnection()->DisplayName();
            SP.Project = std::move(P);
            SearchProjList.push_back(std::move(SP));
        } else if (!Std.isEmpty() && QFileInfo(Std + u'/' + File.fileName()).isFile() && File.absolutePath() != Std) {
            // The entry gets its new path but is not opened in this pass, so its project does not
            // appear in SearchProjList.
            I->ProjectFilename = Std + u'/' + File.fileName();
            I->RevertPathToStd = true;
            ++Moved;
        } else {
            I->ScheduleForDelete = true;
            Missing << I;
        }
    }
    if (LoadProgress) LoadProgress(Total, Total);
    if (Moved > 0 && Ask &&
        Ask(QStringLiteral("Found %1 projects in the project manager with an invalid folder path.\r\nThose projects "
                           "exist in the default project path. Adjust the path and save ?")
                .arg(Moved)) &&
        SaveList)
        SaveList();
    if (!Missing.isEmpty() && Ask &&
        Ask(QStringLiteral("Found %1 projects in the project manager without a project file.\r\nRemove the projects "
                           "from the project manager?")
                .arg(Missing.size()))) {
        // Runs from the end because a deletion shifts the later entries down: going upwards, the
        // entry after each deleted one would be skipped.
        for (int i = CurrentProList->Count() - 1; i >= 0; --i)
            if (CurrentProList->GetItem(i)->ScheduleForDelete) CurrentProList->TCollection::Delete(i);
        if (SaveList) SaveList();
    }
}

// Reads one searchable field and returns the connection that owns it, so that ReplaceField can
// write to it. Kinds 1 to 3 are the source's server, user and database, 4 to 6 the same for the
// target. Kind 5 is above 3, so the target, and (5 - 1) % 3 = 1 picks the user name. Null, with
// Value untouched, when the side is absent or is a file side.
TBaseConnection* TProjectScanner::Field(TBaseProject* Project, int Kind, QString& Value) {
    TBaseConnection* C = Kind <= 3 ? Project->ReadSourceConnection()
                                   : (AsCompare(Project) ? AsCompare(Project)->ReadTargetConnection() : nullptr);
    if (!C || IsFileSide(C)) return nullptr;
    const int F = (Kind - 1) % 3;
    Value = F == 0 ? C->ReadServerName() : F == 1 ? C->ReadUserName() : C->ReadDatabase();
    return C;
}

// Finds the first match at or after FromRow and gives its row and field kind. Row and Kind become
// -1 when the rows run out, but an empty search text returns before touching them, so callers set
// them beforehand.
bool TProjectScanner::FindNextMatch(const TScanSearch& Search, int FromRow, int& Row, int& Kind) const {
    // Every field contains the empty text, so without this test an empty search would match
    // everywhere.
    if (Search.Text.isEmpty()) return false;
    for (int R = qMax(0, FromRow); R < int(SearchProjList.size()); ++R) {
        TBaseProject* P = SearchProjList[size_t(R)].Project.get();
        QList<int> Kinds;
        // Target fields come before source fields, so a project matching on both sides reports the
        // target one. With SourceOnly and TargetOnly both set the list stays empty and nothing is
        // found.
        if (!Search.SourceOnly && AsCompare(P)) Kinds << 4 << 5 << 6;
        if (!Search.TargetOnly) Kinds << 1 << 2 << 3;
        for (int K : Kinds) {
            QString Value;
            if (Field(P, K, Value) && Matches(Value, Search)) {
                Row = R;
                Kind = K;
                return true;
            }
        }
    }
    Row = -1;
    Kind = -1;
    return false;
}

// Changes one field in the loaded project; the file is written later by SaveProjects. Row and Kind
// are expected to come from FindNextMatch, and at() throws on a row outside the list.
void TProjectScanner::ReplaceField(const TScanSearch& Search, int Row, int Kind, const QString& With) {
    TScanProject& SP = SearchProjList.at(size_t(Row));
    QString Value;
    TBaseConnection* C = Field(SP.Project.get(), Kind, Value);
    if (!C) return;
    if (Search.WholeWords) {
        Value = With;
    } else {
        const qsizetype At = Value.indexOf(Search.Text, 0, Qt::CaseInsensitive);
        if (At < 0) return;
        // Only the first occurrence is replaced: "sql1-sql1" with "sql1" replaced by "db2" becomes
        // "db2-sql1".
        Value.replace(At, Search.Text.size(), With);
    }
    const int F = (Kind - 1) % 3;
    if (F == 0)
        C->WriteServerName(Value);
    else if (F == 1)
        C->WriteUserName(Value);
    else
        C->WriteDatabase(Value);
    // Changed tells SaveProjects which projects to write; HasChanged makes CloseScanner ask before
    // the changes are dropped.
    SP.Changed = true;
    HasChanged = true;
}

// Asks before each replacement until the answer is yes to all, and returns the number of fields
// replaced. A cancel, or having no AskReplace callback, ends the loop but keeps the replacements
// made so far.
int TProjectScanner::ReplaceAll(const TScanSearch& Search, const QString& With, int FromRow) {
    int Row = -1, Kind = -1, Done = 0;
    bool All = false;
    const QString Question = QStringLiteral("Replace \"%1\" with \"%2\" ?").arg(Search.Text, With);
    while (FindNextMatch(Search, FromRow, Row, Kind)) {
        TReplaceAnswer A = All ? raYesToAll : (AskReplace ? AskReplace(Question) : raCancel);
        if (A == raCancel) break;
        if (A == raYesToAll) All = true;
        if (A != raNo) {
            ReplaceField(Search, Row, Kind, With);
            ++Done;
        }
        // The step to the next row also lets the loop end: "db" replaced by "db2" still contains
        // "db", so searching the same row again would match without end, and a refused match would
        // be asked again.
        FromRow = Row + 1; // one field per project a pass
    }
    return Done;
}

// Writes the changed projects to their files and brings the list's Source and Target texts up to
// date. It stops at the first project that fails and returns false.
bool TProjectScanner::SaveProjects() {
    if (fSavingProjects) return false;
    fSavingProjects = true;
    HasChanged = false;
    bool OK = true;
    const int Total = int(SearchProjList.size());
    int Done = 0;
    for (TScanProject& SP : SearchProjList) {
        if (SaveProgress) SaveProgress(Done++, Total);
        if (!SP.Changed) continue;
        if (!SP.Project->SaveProject()) {
            if (ShowError) ShowError(QStringLiteral("Failed to save Project ") + SP.Project->ReadProjectName());
            // The failed project and the changed ones after it keep their Changed mark, so
            // HasChanged is set again for the question at closing and for a later save.
            HasChanged = true;
            OK = false;
            break;
        }
        SP.Changed = false;
        // Goes through the whole list without stopping at the first hit, so each entry that points
        // to this file gets the new texts.
        for (int i = 0; i < CurrentProList->Count(); ++i) {
            TProjectListItem* I = CurrentProList->GetItem(i);
            if (I->ProjectFilename != SP.Project->FullFileName()) continue;
            if (SP.Project->ReadSourceConnection()) I->Source = SP.Project->ReadSourceConnection()->DisplayName();
            if (TSchemaCompareProject* C = AsCompare(SP.Project.get()); C && C->ReadTargetConnection())
                I->Target = C->ReadTargetConnection()->DisplayName();
        }
    }
    if (SaveProgress && OK) SaveProgress(Total, Total);
    // The manager saves its whole list: the corrected Source and Target texts reach the list file.
    if (SaveList) SaveList();
    fSavingProjects = false;
    return OK;
}

// Text of a grid cell: column 0 is the project's title with its source, any other column the
// target. Row indexes SearchProjList, and an invalid one throws.
QString TProjectScanner::GridText(int Row, int Column) const {
    TBaseProject* P = SearchProjList.at(size_t(Row)).Project.get();
    const bool View = dynamic_cast<TSchemaViewProject*>(P) || dynamic_cast<TSnapProject*>(P);
    TBaseConnection* S = P->ReadSourceConnection();
    TSchemaCompareProject* C = AsCompare(P);
    if (Column == 0)
        return ProjectTypeText(P->ReadProjectType()) + QStringLiteral(": ") + P->ReadProjectName() +
               QStringLiteral("\r\n") + (S ? ServerDbText(S, false, View) : QString());
    if (View || !C || !C->ReadTargetConnection()) return QStringLiteral("\r\nNo Target Applicable");
    return ServerDbText(C->ReadTargetConnection(), true, false);
}

// The form.

TfProjectScanner::TfProjectScanner(TProjectList* List, QWidget* Parent) : QWidget(Parent), Scanner(List) {
    // Builds both pages, then fills the callbacks, then connects the buttons. Load comes last
    // because it uses pReview and Pages, which must exist by then.
    setObjectName(QStringLiteral("fProjectScanner"));
    setWindowTitle(QStringLiteral("Project Scanner"));
    auto* Main = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    Main->addWidget(Pages, 1);

    auto* P1 = new QWidget;
    auto* G = new QGridLayout(P1);
    eProject = new QLineEdit(P1);
    bLocate = new QPushButton(QStringLiteral("Refresh"), P1);
    bLocate->setToolTip(QStringLiteral("Locate Project Folder"));
    bScan = new QPushButton(QStringLiteral("Scan"), P1);
    bScan->setToolTip(QStringLiteral("Scan the project folder for projects"));
    auto* Top = new QHBoxLayout();
    Top->addWidget(eProject, 1);
    Top->addWidget(bLocate);
    Top->addWidget(bScan);
    G->addLayout(Top, 0, 0, 1, 3);
    lDiscovered = new QLabel(QStringLiteral("Discovered Project Files"), P1);
    G->addWidget(lDiscovered, 1, 0);
    G->addWidget(new QLabel(QStringLiteral("Pending Project Files to Add"), P1), 1, 2);
    lbPre = new QListWidget(P1);
    lbPre->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbAddToPro = new QListWidget(P1);
    lbAddToPro->setSelectionMode(QAbstractItemView::ExtendedSelection);
    G->addWidget(lbPre, 2, 0);
    G->addWidget(lbAddToPro, 2, 2);
    auto* Mid = new QVBoxLayout();
    bAdd = new QPushButton(QStringLiteral("Add >"), P1);
    bDelete = new QPushButton(QStringLiteral("< Delete"), P1);
    bClear = new QPushButton(QStringLiteral("<< Clear"), P1);
    for (QPushButton* B : {bAdd, bDelete, bClear})
        Mid->addWidget(B);
    Mid->addStretch();
    G->addLayout(Mid, 2, 1);
    auto* Filters = new QHBoxLayout();
    cbFilter = new QComboBox(P1);
    cbFilter->addItems({QStringLiteral("No Filter"), QStringLiteral("Schema Compare Only"),
                        QStringLiteral("Data Compare Only"), QStringLiteral("Schema View Only")});
    bApplyFilter = new QPushButton(QStringLiteral("Apply Filter"), P1);
    bApplyFilter->setToolTip(
        QStringLiteral("Scan the discovered projects and delete any that do not match the "
                       "filter\r\nApply Filter for No Filter to revert back to the original load."));
    eServer = new QLineEdit(P1);
    eServer->setPlaceholderText(QStringLiteral("Server"));
    eDB = new QLineEdit(P1);
    eDB->setPlaceholderText(QStringLiteral("Database"));
    bApplyTextFilter = new QPushButton(QStringLiteral("Apply"), P1);
    bApplyTextFilter->setToolTip(
        QStringLiteral("Scan the discovered projects and delete any that do not match the filter"));
    for (QWidget* W : std::initializer_list<QWidget*>{cbFilter, bApplyFilter, eServer, eDB, bApplyTextFilter})
        Filters->addWidget(W);
    G->addLayout(Filters, 3, 0, 1, 3);
    bReview = new QPushButton(QStringLiteral("Review"), P1);
    // Mid holds the three buttons at 0 to 2 and the stretch at 3, so inserting at 3 puts Review
    // under Clear and above the stretch.
    Mid->insertWidget(3, bReview);
    pReview = new QFrame(P1);
    pReview->setObjectName(QStringLiteral("pReview"));
    static_cast<QFrame*>(pReview)->setFrameShape(QFrame::StyledPanel);
    auto* RL = new QVBoxLayout(pReview);
    for (QLabel** L : {&lProjectName, &lProjectType, &lSource, &lSourceDB, &lTarget, &lTargetDB}) {
        *L = new QLabel(pReview);
        RL->addWidget(*L);
    }
    bCloseReview = new QPushButton(QStringLiteral("Close"), pReview);
    RL->addWidget(bCloseReview, 0, Qt::AlignRight);
    pReview->hide();
    auto* lInfo = new QLabel(
        QStringLiteral("Scan the folder containing your projects to be imported.\r\nAll discovered projects will "
                       "appear on the left.\r\n\r\nAdd the projects to be imported into Pending on the right.\r\n\r\n"
                       "Click Add Projects to List to update the project manager\r\n\r\nCheck Remove Existing if you "
                       "wish to empty the project manager list first."),
        P1);
    lInfo->setObjectName(QStringLiteral("lInfo"));
    lInfo->setWordWrap(true);
    G->addWidget(lInfo, 5, 0, 1, 3);
    G->addWidget(pReview, 6, 0, 1, 3);
    auto* Go = new QHBoxLayout();
    cbRemove = new QCheckBox(QStringLiteral("Remove Existing Projects"), P1);
    bAddProjects = new QPushButton(QStringLiteral("GO - Add Projects "), P1);
    bAddProjects->setToolTip(QStringLiteral(
        "Add the pending projects to the main project list. Duplicates project names will be ignored.\r\n\r\nCheck "
        "Remove Existing Projects to clear all existing projects first."));
    Go->addStretch();
    Go->addWidget(cbRemove);
    Go->addWidget(bAddProjects);
    G->addLayout(Go, 4, 0, 1, 3);
    Pages->addTab(P1, QStringLiteral("Find Projects"));

    auto* P2 = new QWidget;
    auto* L2 = new QVBoxLayout(P2);
    L2->addWidget(
        new QLabel(QStringLiteral("Search and Replace to change Server Name, User Name or Database name."), P2));
    auto* SR = new QGridLayout();
    SR->addWidget(new QLabel(QStringLiteral("Search:"), P2), 0, 0);
    eSearch = new QLineEdit(P2);
    SR->addWidget(eSearch, 0, 1);
    SR->addWidget(new QLabel(QStringLiteral("Replace:"), P2), 1, 0);
    eReplace = new QLineEdit(P2);
    SR->addWidget(eReplace, 1, 1);
    bSearch = new QPushButton(QStringLiteral("&Search"), P2);
    bSearch->setToolTip(QStringLiteral("Find projects containing text"));
    bReplace = new QPushButton(QStringLiteral("&Replace"), P2);
    bReplace->setToolTip(QStringLiteral("Find and Replace text"));
    SR->addWidget(bSearch, 0, 2);
    SR->addWidget(bReplace, 1, 2);
    L2->addLayout(SR);
    auto* Opts = new QHBoxLayout();
    cbTargetOnly = new QCheckBox(QStringLiteral("Apply to Target Only"), P2);
    cbSourceOnly = new QCheckBox(QStringLiteral("Apply to Source Only"), P2);
    cbFromCursor = new QCheckBox(QStringLiteral("From Cursor"), P2);
    cbCase = new QCheckBox(QStringLiteral("Case Sensitive"), P2);
    cbWhole = new QCheckBox(QStringLiteral("Whole Words"), P2);
    for (QCheckBox* C : {cbTargetOnly, cbSourceOnly, cbFromCursor, cbCase, cbWhole})
        Opts->addWidget(C);
    Opts->addStretch();
    L2->addLayout(Opts);
    FGrid = new QStandardItemModel(0, 2, this);
    FGrid->setHorizontalHeaderLabels({QStringLiteral("Source"), QStringLiteral("Target")});
    vtProList = new QTreeView(P2);
    vtProList->setModel(FGrid);
    vtProList->setRootIsDecorated(false);
    vtProList->setWordWrap(true);
    vtProList->setAlternatingRowColors(true);
    vtProList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets the form's eventFilter see F3 while the grid has the focus.
    vtProList->installEventFilter(this);
    L2->addWidget(vtProList, 1);
    auto* B2 = new QHBoxLayout();
    bLoadAll = new QPushButton(QStringLiteral("Load all Projects"), P2);
    bLoadAll->setToolTip(
        QStringLiteral("Load all project data to search and replace Server Name, User Name or Database Name."));
    bSaveProjects = new QPushButton(QStringLiteral("Save all Projects"), P2);
    bSaveProjects->setToolTip(QStringLiteral("Load, update and save all projects that have been updated."));
    B2->addWidget(bLoadAll);
    B2->addWidget(bSaveProjects);
    B2->addStretch();
    L2->addLayout(B2);
    pbLoad = new QProgressBar(P2);
    pbLoad->setObjectName(QStringLiteral("pbLoad"));
    pbSave = new QProgressBar(P2);
    pbSave->setObjectName(QStringLiteral("pbSave"));
    for (QProgressBar* Bar : {pbLoad, pbSave}) {
        Bar->setValue(0);
        Bar->setTextVisible(false);
        Bar->setMaximumHeight(8);
        L2->addWidget(Bar);
    }
    // Makes a progress callback for one bar. The range is at least 1 because a QProgressBar with
    // both ends at 0 shows a busy animation, which an empty list would otherwise start.
    const auto Follow = [](QProgressBar* Bar) {
        return [Bar](int Done, int Total) {
            Bar->setRange(0, qMax(Total, 1));
            Bar->setValue(Done);
            // Painted at once: the loop runs without returning to the event loop.
            Bar->repaint();
        };
    };
    Scanner.LoadProgress = Follow(pbLoad);
    Scanner.SaveProgress = Follow(pbSave);
    Pages->addTab(P2, QStringLiteral("Search and Replace"));

    bClose = new QPushButton(QStringLiteral("&Close"), this);
    auto* Bottom = new QHBoxLayout();
    Bottom->addStretch();
    Bottom->addWidget(bClose);
    Main->addLayout(Bottom);

    Inform = [this](const QString& M) { QMessageBox::information(this, windowTitle(), M); };
    ChooseFolder = [this] { return QFileDialog::getExistingDirectory(this, QStringLiteral("Locate Project Folder")); };
    // Only the Yes button counts as a yes, so closing the box refuses.
    Scanner.Ask = [this](const QString& M) {
        return QMessageBox::question(this, windowTitle(), M) == QMessageBox::Yes;
    };
    Scanner.AskReplace = [this](const QString& M) {
        const auto B = QMessageBox::question(
            this, windowTitle(), M, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::YesToAll);
        // Whatever is not one of the first three buttons, the closing of the box included, becomes
        // a cancel and ends ReplaceAll.
        return B == QMessageBox::Yes        ? raYes
               : B == QMessageBox::No       ? raNo
               : B == QMessageBox::YesToAll ? raYesToAll
                                            : raCancel;
    };
    Scanner.ShowError = [this](const QString& M) { QMessageBox::critical(this, windowTitle(), M); };

    connect(bScan, &QPushButton::clicked, this, [this] { Scan(); });
    connect(bLocate, &QPushButton::clicked, this, [this] {
        // A cancelled folder dialog gives an empty name and leaves the path as it was. setText
        // does not emit textEdited, so choosing a folder here does not empty the lists; the next
        // scan replaces them.
        if (const QString F = ChooseFolder ? ChooseFolder() : QString(); !F.isEmpty()) eProject->setText(F);
    });
    // The names in the lists belong to the folder scanned last, so they go as soon as the user
    // types another path.
    connect(eProject, &QLineEdit::textEdited, this, [this] {
        Scanner.FileList.clear();
        Scanner.Discovered.clear();
        Scanner.Pending.clear();
        RefreshLists();
    });
    connect(bApplyFilter, &QPushButton::clicked, this, [this] {
        Scanner.ApplyTypeFilter(cbFilter->currentIndex());
        RefreshLists();
    });
    connect(bApplyTextFilter, &QPushButton::clicked, this, [this] {
        Scanner.ApplyTextFilter(eServer->text(), eDB->text());
        RefreshLists();
    });
    // Moves the selected names, or all of them, from one list to the other. The item pointers
    // belong to the widget and die when RefreshLists clears it, so the redraw waits until the loop
    // is over.
    auto Move = [this](QListWidget* From, QStringList& FromList, QStringList& ToList, bool All) {
        const QList<QListWidgetItem*> Items =
            All ? From->findItems(QStringLiteral("*"), Qt::MatchWildcard) : From->selectedItems();
        for (QListWidgetItem* I : Items) {
            FromList.removeAll(I->text());
            ToList << I->text();
        }
        RefreshLists();
    };
    // Move is a local of the constructor, so the handlers capture it by copy; a reference would
    // dangle by the time of a click.
    connect(bAdd, &QPushButton::clicked, this, [=, this] { Move(lbPre, Scanner.Discovered, Scanner.Pending, false); });
    connect(bDelete, &QPushButton::clicked, this,
            [=, this] { Move(lbAddToPro, Scanner.Pending, Scanner.Discovered, false); });
    connect(bClear, &QPushButton::clicked, this,
            [=, this] { Move(lbAddToPro, Scanner.Pending, Scanner.Discovered, true); });
    connect(bAddProjects, &QPushButton::clicked, this, [this] {
        Scanner.AddProjectsToList(cbRemove->isChecked());
        RefreshLists();
    });
    connect(bLoadAll, &QPushButton::clicked, this, [this] {
        Scanner.LoadAllProjects(ProjectFolder);
        bLoadAll->setEnabled(false);
        RefreshGrid();
    });
    connect(bSaveProjects, &QPushButton::clicked, this, [this] {
        if (Scanner.Ask && Scanner.Ask(QStringLiteral("Save and Overwrite ALL changed projects with updates?")))
            Scanner.SaveProjects();
    });
    connect(bSearch, &QPushButton::clicked, this, [this] { Search(false); });
    connect(bReplace, &QPushButton::clicked, this, [this] { Search(true); });
    connect(bClose, &QPushButton::clicked, this, [this] { CloseScanner(); });
    connect(bReview, &QPushButton::clicked, this, [this] { Review(); });
    connect(bCloseReview, &QPushButton::clicked, pReview, &QWidget::hide);
    Load();
}

TfProjectScanner::~TfProjectScanner() = default;

// Returns the form to its starting state. Clearing fLoadingProjects allows a new LoadAllProjects,
// which goes with emptying SearchProjList here: the load only appends to it.
void TfProjectScanner::Load() {
    Scanner.ScanPath.clear();
    Scanner.FileList.clear();
    Scanner.Discovered.clear();
    Scanner.Pending.clear();
    Scanner.SearchProjList.clear();
    Scanner.NumberProcessed = 0;
    Scanner.HasChanged = Scanner.fLoadingProjects = false;
    FLastRow = -1;
    pReview->hide();
    Pages->setCurrentIndex(0);
}

void TfProjectScanner::Scan() {
    const int N = Scanner.ScanForProjectFiles(eProject->text());
    lDiscovered->setText(QStringLiteral("Discovered Project Files - %1 Found").arg(N));
    RefreshLists();
}

void TfProjectScanner::RefreshLists() {
    lbPre->clear();
    lbPre->addItems(Scanner.Discovered);
    lbAddToPro->clear();
    lbAddToPro->addItems(Scanner.Pending);
}

// Rebuilds the grid with one row per project in the order of SearchProjList; Search relies on a
// grid row and a list index being the same number. The carriage returns are dropped, since the
// line feeds alone break the lines.
void TfProjectScanner::RefreshGrid() {
    FGrid->setRowCount(0);
    for (int R = 0; R < int(Scanner.SearchProjList.size()); ++R)
        FGrid->appendRow({new QStandardItem(QString(Scanner.GridText(R, 0)).remove(u'\r')),
                          new QStandardItem(QString(Scanner.GridText(R, 1)).remove(u'\r'))});
    const int W = vtProList->viewport()->width() / 2 - 8;
    // The source column takes half the view less 8 pixels but at least 200: a view of 800 gives
    // 392, one of 300 gives 142 and so 200.
    vtProList->header()->resizeSection(0, qMax(W, 200));
}

TScanSearch TfProjectScanner::CurrentSearch() const {
    return TScanSearch{eSearch->text(), cbTargetOnly->isChecked(), cbSourceOnly->isChecked(), cbCase->isChecked(),
                       cbWhole->isChecked()};
}

// Runs a search or a replace from the top, or from the selected row with From Cursor. With Again
// it repeats the last action, replace or not, from the row after the last hit.
void TfProjectScanner::Search(bool Replace, bool Again) {
    if (Scanner.SearchProjList.empty()) return Inform(QStringLiteral("Try Loading All Projects"));
    if (Again) Replace = FLastReplace;
    FLastReplace = Replace;
    int From = 0;
    if (Again)
        From = FLastRow + 1;
    else if (cbFromCursor->isChecked() && vtProList->currentIndex().isValid())
        From = vtProList->currentIndex().row();
    int Row = -1, Kind = -1;
    if (!Scanner.FindNextMatch(CurrentSearch(), From, Row, Kind)) {
        // With -1 here F3 does nothing until a new search finds something. A repeat that runs out
        // of rows ends without a message.
        FLastRow = -1;
        if (!Again) Inform(QStringLiteral("Nothing matched your search"));
        return;
    }
    vtProList->setCurrentIndex(FGrid->index(Row, 0));
    vtProList->scrollTo(FGrid->index(Row, 0));
    vtProList->setFocus();
    FLastRow = Row;
    if (Replace) {
        // Starts at the row just found, not after it, so that the first hit shown to the user is
        // also the first one asked about.
        Scanner.ReplaceAll(CurrentSearch(), eReplace->text(), Row);
        RefreshGrid();
    }
}

// Shows the details of the current file in the discovered list, read fresh from disk. With no
// current file, or one that cannot be read, the panel stays as it was.
void TfProjectScanner::Review() {
    QListWidgetItem* Sel = lbPre->currentItem();
    std::unique_ptr<TBaseProject> P;
    if (!Sel || !TProjectScanner::LoadProjectFile(Scanner.ScanPath + Sel->text(), P)) return;
    auto* C = AsCompare(P.get());
    lProjectType->setText(QStringLiteral("Project Type: ") + ProjectTypeText(P->ReadProjectType()));
    lProjectName->setText(C ? QStringLiteral("Project Name: ") + P->ReadProjectName() : P->ReadProjectName());
    // Fills the two labels of one side and empties both when the side has no connection, so
    // nothing remains from the project reviewed before.
    auto Side = [](const TBaseConnection* X, QLabel* Server, QLabel* DB) {
        Server->setText(X ? X->ReadServerName() : QString());
        if (!X)
            DB->clear();
        else if (X->ConnectType() == SettingsTypes::ctSnapshot)
            DB->setText(X->ReadDatabase() + QStringLiteral("\nSnapshot: ") + X->DisplayName());
        else
            DB->setText(X->ReadDatabase());
    };
    Side(P->ReadSourceConnection(), lSource, lSourceDB);
    Side(C ? C->ReadTargetConnection() : nullptr, lTarget, lTargetDB);
    // The target labels are shown only when the project could be cast to a compare.
    lTarget->setVisible(C);
    lTargetDB->setVisible(C);
    pReview->show();
}

// Offers to save first, because the changes live only in the projects of SearchProjList, which is
// emptied below. If projects were added, all forms are then sent ZM_SaveSettings.
void TfProjectScanner::CloseScanner() {
    if (Scanner.HasChanged && Scanner.Ask &&
        Scanner.Ask(QStringLiteral("Project data has changed. Save the changes ?")))
        Scanner.SaveProjects();
    if (Scanner.NumberProcessed > 0) {
        TMessageRec M;
        M.Msg = ZM_SaveSettings;
        M.WParam = 99;
        PostToAllForms(M);
    }
    Scanner.SearchProjList.clear();
    close();
}

// F3 in the grid repeats the last search or replace while there is a last hit. The false passed to
// Search has no effect, as Again takes the remembered mode, and returning true keeps the key from
// the grid.
bool TfProjectScanner::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == vtProList && Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(Event)->key() == Qt::Key_F3 && FLastRow >= 0) {
        Search(false, true);
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}
