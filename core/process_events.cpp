/*
 * Keeps the state of a command-line run: an atomic mode flag that any thread may read, and
 * overrides, names and a run list for the main thread, the list being changed only while the flag
 * is on.
 */
#include "core/process_events.h"

#include <atomic>

#include "core/main_thread.h"

namespace {

std::atomic<bool> GCommandLineMode = false;

QList<TProjectListItem*>& RunList()
{
    Q_ASSERT(OnMainThread());
    static QList<TProjectListItem*> list;
    return list;
}

} // namespace

TEventRec MakeEventRec(TEventTypeItem EventType, const QString& EventName)
{
    return TEventRec{EventType, EventName};
}

TCLI_Data& CLIData()
{
    Q_ASSERT(OnMainThread());
    static TCLI_Data data;
    return data;
}

QStringList& CLIProjectNames()
{
    Q_ASSERT(OnMainThread());
    static QStringList names;
    return names;
}

bool CommandLineMode()
{
    return GCommandLineMode;
}

void SetCommandLineMode(bool Value)
{
    GCommandLineMode = Value;
}

void AddCLIItem(TProjectListItem* Item)
{
    if (GCommandLineMode) RunList().append(Item);
}

// With the mode off the flag decides alone, so RunList and its main-thread assertion are not
// reached.
bool IsCLIItem(const TProjectListItem* Item)
{
    return GCommandLineMode && RunList().contains(Item);
}

void RemoveCLIItem(const TProjectListItem* Item)
{
    if (GCommandLineMode) RunList().removeAll(Item);
}

const QList<TProjectListItem*>& CLIRunList()
{
    return RunList();
}
