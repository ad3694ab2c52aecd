/*
 * Holds the process-wide state of a command-line run, along with the shared wording of connection
 * failures. Start-up code and the run machinery meet through the accessors; only the command-line
 * mode and the save-failure flag are atomic, so the other values belong to one thread.
 */
#include "core/project/process_events.h"

#include <atomic>

#include "core/base/main_thread.h"

namespace {

std::atomic<bool> GCommandLineMode = false;
bool GRunCheckedProjects = false;
bool GHistoryRunMode = false;
bool GQuietMode = false;
int GMonitorOverride = -1;
int GQuietRunTimeout = 1800;
std::atomic<bool> GListSaveFailed = false;

// The list holds plain pointers and deletes nothing, so an item must be taken out before it is
// destroyed.
QList<TProjectListItem*>& RunList() {
    Q_ASSERT(OnMainThread());
    static QList<TProjectListItem*> list;
    return list;
}

} // namespace

const QString& NoMessageText() {
    static const QString T =
        QStringLiteral("There was a critical error however for some unknown reason no message is available.");
    return T;
}

// Shared takes precedence over Side. For csiTarget, " timeout " gives "In Target: timeout".
QString SideFailureText(TConnectSide Side, const QString& Msg, bool Shared) {
    const QString Text = Msg.trimmed();
    return (Shared              ? QStringLiteral("In Source and Target: ")
            : Side == csiTarget ? QStringLiteral("In Target: ")
                                : QStringLiteral("In Source: ")) +
           (Text.isEmpty() ? NoMessageText() : Text);
}

TEventRec MakeEventRec(TEventTypeItem EventType, const QString& EventName) {
    return TEventRec{EventType, EventName};
}

TCLI_Data& CLIData() {
    Q_ASSERT(OnMainThread());
    static TCLI_Data data;
    return data;
}

QStringList& CLIProjectNames() {
    Q_ASSERT(OnMainThread());
    static QStringList names;
    return names;
}

bool CommandLineMode() {
    return GCommandLineMode;
}

void SetCommandLineMode(bool Value) {
    GCommandLineMode = Value;
}

void AddCLIItem(TProjectListItem* Item) {
    // The mode must be on before items are added; otherwise the call does nothing.
    if (GCommandLineMode) RunList().append(Item);
}

bool IsCLIItem(const TProjectListItem* Item) {
    // The mode is tested first, so outside a command-line run the main-thread assertion in RunList
    // is never reached.
    return GCommandLineMode && RunList().contains(Item);
}

void RemoveCLIItem(const TProjectListItem* Item) {
    // Removal also depends on the mode: switching it off early would leave finished items in the
    // list.
    if (GCommandLineMode) RunList().removeAll(Item);
}

const QList<TProjectListItem*>& CLIRunList() {
    return RunList();
}

bool RunCheckedProjects() {
    return GRunCheckedProjects;
}

void SetRunCheckedProjects(bool Value) {
    GRunCheckedProjects = Value;
}

bool HistoryRunMode() {
    return GHistoryRunMode;
}

void SetHistoryRunMode(bool Value) {
    GHistoryRunMode = Value;
}

bool QuietMode() {
    return GQuietMode;
}

bool ListSaveFailed() {
    return GListSaveFailed;
}

void SetListSaveFailed(bool Value) {
    GListSaveFailed = Value;
}

void SetQuietMode(bool Value) {
    GQuietMode = Value;
}

int MonitorOverride() {
    return GMonitorOverride;
}

void SetMonitorOverride(int Value) {
    GMonitorOverride = Value;
}

int QuietRunTimeout() {
    return GQuietRunTimeout;
}

void SetQuietRunTimeout(int Seconds) {
    GQuietRunTimeout = Seconds;
}
