/*
 * Implements what the connection panels share: the server and database drop-downs, the list
 * requests and the status line. A panel calls AddDrop first, then attaches its boxes. Dropping the
 * database box starts RequestDatabaseList, which hands a job to the control unit; the answer
 * returns by published name to LoadDatabases, which stores the names, opens the list and lets
 * ServerConnected remember the server. FWaitingForDB allows one database request at a time, and
 * FOpeningFromAnswer separates the answer's own opening of the box from the user's.
 */
#include "ui/connect/connect_form.h"

#include "core/options/load_options.h"
#include "core/options/options.h"
#include "core/project/base_project.h"
#include "core/project/message_ids.h"
#include "core/project/project_list.h"
#include "core/settings/base_connection.h"
#include "core/settings/map_list.h"
#include "core/settings/project_groups.h"
#include "jobs/control_unit.h"
#include "ui/connect/connect_kinds.h"
#include "widgets/drop_down.h"
#include "widgets/drop_panels_cntr.h"
#include "widgets/server_list_info.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QTreeView>

constexpr int ZM_DetailsEdited = 11060;

namespace {

// Gives a label a click handler through an event filter. The label is the parent, so Qt deletes
// the filter together with it.
class TLabelClick : public QObject {
public:
    TLabelClick(QLabel* Label, std::function<void()> Click) : QObject(Label), FClick(std::move(Click)) {
        Label->installEventFilter(this);
    }
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        // Reacts to the release of any mouse button and consumes that event; all other events go
        // on to the label.
        if (Event->type() == QEvent::MouseButtonRelease && FClick) {
            FClick();
            return true;
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    std::function<void()> FClick;
};

} // namespace

// Spaces inside an unquoted item do not split it. For example, a b, "c,""d""", ,e gives three
// items: a b, then c,"d" and then e, as the blank one between the commas is dropped.
QStringList SplitCommaText(const QString& Text) {
    QStringList Items;
    qsizetype I = 0;
    const qsizetype N = Text.size();
    while (I < N) {
        while (I < N && Text.at(I).isSpace())
            ++I;
        QString Item;
        if (I < N && Text.at(I) == u'"') {
            ++I;
            while (I < N) {
                // A doubled quote adds one quote and the item goes on; a single one ends it.
                // Without a closing quote the item runs to the end of the text.
                if (Text.at(I) == u'"') {
                    if (I + 1 < N && Text.at(I + 1) == u'"') {
                        Item += u'"';
                        I += 2;
                        continue;
                    }
                    ++I;
                    break;
                }
                Item += Text.at(I++);
            }
            // Text between the closing quote and the next comma is discarded.
            while (I < N && Text.at(I) != u',')
                ++I;
        } else {
            const qsizetype Comma = Text.indexOf(u',', I);
            const qsizetype End = Comma < 0 ? N : Comma;
            Item = Text.mid(I, End - I).trimmed();
            I = End;
        }
        ++I; // past the comma
        if (!Item.isEmpty()) Items << Item;
    }
    return Items;
}

void TfConnectForm::OnLabelClick(QLabel* Label, std::function<void()> Click) {
    new TLabelClick(Label, std::move(Click));
}

TfConnectForm::TfConnectForm(const QString& AName, QWidget* Parent) : QWidget(Parent), TJobCaller(AName) {
    setObjectName(AName);
    // The published names must match those given in the event records of a request, as
    // RequestDatabaseList does with LoadDatabases.
    Publish(QStringLiteral("LoadDatabases"),
            TDBEvent([this](TPersistent* CallForm, const QString& DBList, TConnectStatus Status) {
                LoadDatabases(CallForm, DBList, Status);
            }));
    Publish(QStringLiteral("LoadServers"),
            TDBEvent([this](TPersistent* CallForm, const QString& DBList, TConnectStatus Status) {
                LoadServers(CallForm, DBList, Status);
            }));
}

TfConnectForm::~TfConnectForm() {
    // Set before anything else is torn down: LoadDatabases, LoadServers and ServerConnected return
    // at once when they see it.
    FDestroying = true;
    SetDestroying();
    if (FStatusTimer) FStatusTimer->stop();
}

void TfConnectForm::WriteDSConnect(TBaseConnection* Value) {
    if (!Value) return;
    // Stored before RefreshData, so that a panel refreshing its fields through DSConnect reads the
    // new connection.
    FDSConnect = Value;
    RefreshData();
}

void TfConnectForm::WriteConnectError(const QString& Value) {
    FConnectError = Value;
}

TBaseProject* TfConnectForm::EditedProject() const {
    return ProjectListItem ? ProjectListItem->EditProject.get() : nullptr;
}

void TfConnectForm::LinkDropDownPanels() {
    InternalAuthChange = false;
}

void TfConnectForm::CopyConnect(TBaseConnection*) {}

void TfConnectForm::SwitchConnect(TBaseConnection*) {}

void TfConnectForm::SetMapping(bool AHasTarget, bool) {
    FHasTarget = AHasTarget;
}

void TfConnectForm::ShowStatusLine(QLabel* lError, const QString& Msg) {
    // The qualified call skips virtual dispatch, so a panel can call ShowStatusLine from its own
    // WriteConnectError override without recursing.
    TfConnectForm::WriteConnectError(Msg);
    const TStatusLine Line = StatusLineOf(Msg);
    if (!Line.Visible) {
        lError->clear();
        lError->hide();
        return;
    }
    lError->setText(Line.Caption);
    QPalette Pal = lError->palette();
    Pal.setColor(QPalette::WindowText, Line.Error ? StatusErrorColour() : StatusOKColour());
    lError->setPalette(Pal);
    FStatusDetail = Line.Detail;
    StartErrorTimer(lError);
}

void TfConnectForm::ClearStatus(QLabel* lError) {
    if (!lError) return;
    lError->clear();
    lError->hide();
}

QString TfConnectForm::StatusDetailForDialog() const {
    QString Text = FStatusDetail;
    // The server's text may quote what it was given; a password never reaches the screen.
    if (FDSConnect) {
        const QString P = FDSConnect->ReadPassword();
        if (P.size() >= 3) Text.replace(P, QStringLiteral("****"));
    }
    return Text;
}

// Shows the label and hides it again after 60 seconds. Calling it again restarts the full minute,
// because starting a running QTimer begins its interval anew.
void TfConnectForm::StartErrorTimer(QWidget* HighlightItem) {
    if (!FStatusTimer) {
        FStatusTimer = new QTimer(this);
        FStatusTimer->setInterval(60000);
        connect(FStatusTimer, &QTimer::timeout, this, [this] {
            // The item is a QPointer, so one deleted during the wait reads as null here.
            if (FActive_HighlightItem) FActive_HighlightItem->hide();
            FActive_HighlightItem = nullptr;
            FStatusTimer->stop();
        });
    }
    FActive_HighlightItem = HighlightItem;
    if (auto* Label = qobject_cast<QLabel*>(HighlightItem)) {
        Label->show();
        TimerValue = Label->text();
        TTimerColor = Label->palette().color(QPalette::WindowText);
    }
    FStatusTimer->start();
}

// Must run before AttachServerBox and AttachDatabaseBox, which only store their box when the
// matching list does not exist. With WithDB false there is no database list, and the methods that
// use it check for null.
void TfConnectForm::AddDrop(bool WithDB) {
    WriteConnectError(StatusStartup);
    FLastDBList.clear();
    FWaitingForDB = false;
    ConnectChanged = false;
    FInitialiseData = false;
    if (!FDropPanelContainers) FDropPanelContainers = new TfDPCntr(this);
    FServerListInfo = CreateSLI(*FDropPanelContainers);
    FServerListInfo->SetImageList(imgServer);
    FServerListInfo->FDropPanel->resize(250, 200);
    FServerListInfo->EmptyListMsg = QStringLiteral("Enter the server name or IP address");
    FServerListInfo->ShowServerClass = ServerClass();
    FServerListInfo->SelectedServerItem = [this](QObject* Sender) { SelectedAServer(Sender); };
    if (!WithDB) return;
    FDBListInfo = CreateDBLI(*FDropPanelContainers);
    // The list gets the address of the member, so names assigned later by LoadDatabases are seen
    // without passing them again.
    FDBListInfo->DatabaseList = &FDatabaseNames;
    FDBListInfo->SelectedDBItem = [this](QObject* Sender) { SelectedADB(Sender); };
    FDBListInfo->FDropPanel->resize(251, 200);
}

void TfConnectForm::AttachServerBox(TDropCombo* Box, int Width) {
    FServerBox = Box;
    if (!FServerListInfo) return;
    Box->installEventFilter(this);
    // ServerList and imgServer are handed over here, so the owner has to set them before the box
    // is attached.
    FServerListInfo->ServerList = ServerList;
    FServerListInfo->SetImageList(imgServer);
    FServerListInfo->FDropPanel->resize(Width, 200);
    Box->SetDropDownPanel(FServerListInfo->FDropPanel);
    Box->FocusControl = FServerListInfo->Tree();
    Box->OnDropped = [this, Box] {
        if (FServerListInfo) FServerListInfo->DoDropDown(Box);
    };
    Box->OnClosed = [this, Box] {
        if (FServerListInfo) FServerListInfo->DoCloseUp(Box);
    };
}

// Only the width follows the box; the height stays 200. The event is passed on, so the box still
// handles its own resize.
bool TfConnectForm::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::Resize) {
        if (Watched == FServerBox && FServerListInfo && FServerListInfo->FDropPanel)
            FServerListInfo->FDropPanel->resize(FServerBox->width(), 200);
        if (Watched == FDatabaseBox && FDBListInfo && FDBListInfo->FDropPanel)
            FDBListInfo->FDropPanel->resize(FDatabaseBox->width(), 200);
    }
    return QWidget::eventFilter(Watched, Event);
}

void TfConnectForm::AttachDatabaseBox(TDropCombo* Box, int Width) {
    FDatabaseBox = Box;
    if (!FDBListInfo) return;
    Box->installEventFilter(this);
    FDBListInfo->FDropPanel->resize(Width, 200);
    Box->SetDropDownPanel(FDBListInfo->FDropPanel);
    Box->FocusControl = FDBListInfo->Tree();
    Box->OnDropped = [this, Box] {
        // When the answer opens the box, the list is just shown. Requesting here as well would
        // send the server a second request for the names that have just arrived.
        if (FOpeningFromAnswer) {
            if (FDBListInfo) FDBListInfo->DoDropDown(Box);
            return;
        }
        DatabaseDropped();
    };
    Box->OnClosed = [this] { DatabaseClosed(); };
}

void TfConnectForm::DatabaseClosed() {
    if (FDBListInfo) FDBListInfo->OnClosed(FDatabaseBox);
}

void TfConnectForm::OpenDatabaseList() {
    if (!FDatabaseBox || !FDBListInfo) return;
    // A panel that is already down is only filled again; one that is closed opens only if its box
    // is visible, so a late answer does not drop a list from a hidden panel.
    if (FDatabaseBox->Showing()) {
        FDBListInfo->DoDropDown(FDatabaseBox);
        return;
    }
    if (!FDatabaseBox->isVisible()) return;
    // The flag is up just for the ShowPanel call, so the next drop by the user asks the server
    // again.
    FOpeningFromAnswer = true;
    FDatabaseBox->ShowPanel();
    FOpeningFromAnswer = false;
}

void TfConnectForm::RequestDatabaseList(QObject*) {
    if (!FDBListInfo) return;
    // A drop during a running request shows the waiting state again but starts no second job.
    if (FWaitingForDB) {
        FDBListInfo->Processing(false);
        return;
    }
    // The connection is updated from the panel before validation, and the project's encryption
    // option is written after both, so it overrides what the panel may have set. Without a project
    // or load options the connection keeps its own value.
    UpdateConnect();
    if (!ValidateDetails()) {
        FDBListInfo->ShowError(QStringLiteral("Load failed due to validate error"));
        return;
    }
    if (!ControlUnitCommand() || !FDSConnect) return;
    // Set before the job is handed over, so that an answer arriving during the call can clear it.
    // A refused job clears it below, or later drops would stay blocked.
    FWaitingForDB = true;
    if (TBaseProject* P = EditedProject())
        if (TOptions* O = P->OptionsIfAny(); O && O->LoadOptions())
            FDSConnect->WriteEncrypt(O->LoadOptions()->EncryptedConnection());
    FDBListInfo->Processing(false);
    if (!ControlUnitCommand()(taLoadDatabases, ProjectListItem, FDSConnect, this, nullptr,
                              {MakeEventRec(etiDBList, QStringLiteral("LoadDatabases"))})) {
        FWaitingForDB = false;
        FDBListInfo->ShowError(QStringLiteral("Database server failed to return list"));
    }
}

void TfConnectForm::LoadDatabases(TPersistent*, const QString& DBList, TConnectStatus Status) {
    if (FDestroying || Destroying()) return;
    FWaitingForDB = false;
    if (FDBListInfo) FDBListInfo->Processing(true);
    // The same text again while names are held changes nothing further: the wait has already ended
    // above, and the list is not opened a second time.
    if (!FDatabaseNames.isEmpty() && DBList == FLastDBList) return;
    FLastDBList = DBList;
    // On failure DBList carries the error text instead of names, so it goes to the status and is
    // never split.
    if (Status != csOK) {
        WriteConnectError(DBList);
        if (FDBListInfo) FDBListInfo->ShowError(QStringLiteral("Database server failed to return list"));
        return;
    }
    FDatabaseNames = SplitCommaText(DBList);
    if (FDatabaseNames.isEmpty()) {
        if (FDBListInfo) FDBListInfo->ShowError(QStringLiteral("No databases found on server"));
        return;
    }
    OpenDatabaseList();
    ServerConnected();
}

void TfConnectForm::LoadServers(TPersistent*, const QString& DBList, TConnectStatus Status) {
    if (FDestroying || Destroying()) return;
    if (Status != csOK) {
        WriteConnectError(DBList);
        return;
    }
    if (ServerList) ServerList->Import(SplitCommaText(DBList).join(QLatin1Char(',')), ServerClass());
}

void TfConnectForm::ServerConnected() {
    if (FDestroying || !FServerListInfo || !ServerList) return;
    // A side without a server name has no server to remember: a blank row would head every drop-down.
    if (GetServerText().trimmed().isEmpty()) return;
    // An active entry is updated in place. Otherwise an entry is added only when the name is not
    // yet listed for this server class, which avoids duplicates.
    if (FServerListInfo->ActiveServerItem) {
        UpdateServerItem(FServerListInfo->ActiveServerItem);
        return;
    }
    if (ServerList->IndexOf(GetServerText(), ServerClass(), true) < 0) UpdateServerItem(ServerList->Add());
}

// Remembers the chosen database under its server. A server that is not in the list is not added
// here; that is left to ServerConnected.
void TfConnectForm::SelectedADB(QObject*) {
    if (!ServerList) return;
    const int Index = ServerList->IndexOf(GetServerText(), ServerClass(), true);
    if (Index < 0) return;
    if (TServerListItem* Item = ServerList->AddDB(Index, GetDatabaseText())) UpdateServerItem(Item);
}

void TfConnectForm::SelectedAServer(QObject*) {
    UpdateServerItemInfo();
}

void TfConnectForm::DetailsHaveChanged() {
    // Filling the fields while FInitialiseData is set does not count as an edit, so neither the
    // flag nor the message is raised.
    if (FInitialiseData || !ProjectListItem) return;
    ConnectChanged = true;
    PostToAllForms(MakeMessageRec(ZM_DetailsEdited, 0, ProjectListItem->ID));
}

// Writes one side of the default schema mapping, which is the first map item; an empty list gets
// one. Returns false without changing a name when there is no project or map list, or when the
// first item is not the default.
bool TfConnectForm::AddMapItem(const QString& Value, bool IsTarget) {
    TBaseProject* P = EditedProject();
    if (!ProjectListItem || !P || !P->ReadMapList()) return false;
    TMapList* Maps = P->ReadMapList();
    TMapItem* Item = nullptr;
    if (Maps->Count() > 0) {
        Item = Maps->GetItem(0);
    } else {
        Item = Maps->Add();
        Item->IsDefaultItem = true;
    }
    if (!Item->IsDefaultItem) return false;
    QString Name = Value;
    // On a SQL Server connection the login sa, in any case, maps to the schema dbo. A source of SA
    // with a target name of sales gives the text dbo,sales in Orignal.
    if (dynamic_cast<TSQLConnection*>(FDSConnect) && Name.compare(QLatin1String("sa"), Qt::CaseInsensitive) == 0)
        Name = QStringLiteral("dbo");
    if (IsTarget)
        Item->WriteTargetName(Name);
    else
        Item->WriteSourceName(Name);
    Item->ObjectType = mtSchema;
    Item->Orignal = Item->ReadSourceName() + QLatin1Char(',') + Item->ReadTargetName();
    return true;
}
