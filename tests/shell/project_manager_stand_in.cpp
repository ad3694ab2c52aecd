/*
 * Builds a reduced project manager: a centred title over a status label, and a message switch that
 * hands work to the tab manager. Messages look their item up in the tab manager's master list when
 * it has one, else in the form's own list, while deletion by index works on the own list. The
 * switch tests the tab manager before using it, because the tracked pointer turns null when the
 * manager is destroyed first.
 */
#include "tests/shell/project_manager_stand_in.h"

#include "core/base/errors.h"
#include "core/base/usage_trace.h"
#include "core/project/message_ids.h"
#include "core/project/process_events.h"
#include "core/project/project_list.h"
#include "core/settings/system_settings.h"
#include "shell/on_completion.h"
#include "shell/tab_manager.h"

#include <QLabel>
#include <QVBoxLayout>
#include <cstdio>

TfProjectManagerStandIn::TfProjectManagerStandIn(TTabManager* TabMgr, TSystemSettings* Settings, QWidget* Parent)
    : TProjectManagerForm(Parent), FTabMgr(TabMgr), FSettings(Settings), FList(std::make_unique<TProjectList>()) {
    auto* Layout = new QVBoxLayout(this);
    auto* Title = new QLabel(QStringLiteral("Project Manager"), this);
    Title->setAlignment(Qt::AlignCenter);
    FStatus = new QLabel(this);
    FStatus->setAlignment(Qt::AlignCenter);
    FStatus->setWordWrap(true);
    Layout->addStretch();
    Layout->addWidget(Title);
    Layout->addWidget(FStatus);
    Layout->addStretch();
}

TfProjectManagerStandIn::~TfProjectManagerStandIn() {
    // Set here because the list member goes after this body, and the child labels later still,
    // with the widget base.
    SetDestroying();
}

void TfProjectManagerStandIn::DeleteProjectItem(int Index) {
    if (Index >= 0 && Index < FList->Count()) FList->Delete(Index);
}

QString TfProjectManagerStandIn::StatusText() const {
    return FStatus->text();
}

void TfProjectManagerStandIn::NewProject() {
    FStatus->setText(QStringLiteral("The project list and the project editor are not built yet."));
}

void TfProjectManagerStandIn::LoadList(const QString& FileName) {
    // The throw comes before the count, so a refused load leaves ListChanges() as it was.
    if (FileName.isEmpty()) throw EZelvoError(QStringLiteral("The project list file name was not defined."));
    ++FListChanges;
}

void TfProjectManagerStandIn::GoCmdLine() {
    const QString Text = QStringLiteral("Command-line runs need the project manager's form library.");
    // A quiet run returns before the status label and the note, so its text goes to stderr alone.
    if (QuietMode()) {
        std::fprintf(stderr, "%s\n", Text.toLocal8Bit().constData());
        if (Terminate) Terminate(-1);
        return;
    }
    FStatus->setText(Text);
    if (ShowNote) ShowNote(Text, 10000, nkWarning);
}

TProjectList* TfProjectManagerStandIn::ProjectItems() const {
    // FList is made in the constructor, so there is a list to dereference even without a tab
    // manager.
    return FTabMgr && FTabMgr->MasterProjectList() ? FTabMgr->MasterProjectList() : FList.get();
}

void TfProjectManagerStandIn::HandleMessage(TMessageRec& Message) {
    switch (Message.Msg) {
    case ZM_OpenHelp:
        AddTrace(2101);
        if (FTabMgr) FTabMgr->Command(ttHelp, nullptr, nullptr, 0);
        break;
    case ZM_TabActivated:
        setFocus();
        break;
    // The On Completion steps of a run, until the project list drives them.
    case ZM_CompletionStepDone:
        if (FTabMgr) CompletionStepDone(*FTabMgr, *ProjectItems(), Message);
        break;
    case ZM_ReportBuilt:
        // LParam carries the item's ID, not a pointer, so an item deleted since the message was
        // posted is not found and nothing prints.
        if (FTabMgr)
            if (TProjectListItem* Item = ProjectItems()->FindByID(int(Message.LParam))) FTabMgr->Command(ttPrint, Item);
        break;
    case ZM_SendEmail:
        // A missing object and one of another class both cast to null, and the message is dropped.
        if (auto* Email = dynamic_cast<const TEmail*>(Message.Object.get()); Email && SendEmail) SendEmail(*Email);
        break;
    case ZM_EmailSent:
        if (FTabMgr) CompletionEmailSent(*FTabMgr, *ProjectItems(), Message);
        break;
    default:
        break;
    }
}
