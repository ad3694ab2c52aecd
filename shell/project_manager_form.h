#pragma once

#include "core/project/message_bus.h"
#include "shell/project_manager_link.h"
#include "widgets/notes.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class TEmail;
class TSystemSettings;
class TTabManager;

// What the main window and the tab manager ask of the project manager's tab. The form itself lives in a form
// library that registers its maker; the shell links none of them.
class TProjectManagerForm : public QWidget, public TMessageReceiver, public IProjectManagerLink {
    Q_OBJECT
public:
    explicit TProjectManagerForm(QWidget* Parent = nullptr);

    bool IsDestroying() const override { return Destroying(); }
    virtual int ProjectCount() const = 0;
    virtual void NewProject() = 0;
    virtual void LocateLastActive() = 0;
    virtual void ResetProjectList() = 0;
    // Throws "The project list file name was not defined." for an empty name.
    virtual void LoadList(const QString& FileName) = 0;
    virtual void ChangePathforProjectList() = 0;
    // The command-line run, once after start-up in automation.
    virtual void GoCmdLine() = 0;
    // Opens the bulk project tools (the project scanner) over the list; false when this build has none.
    virtual bool ShowBulkTools() { return false; }
    // The program's close writes what the list holds while the window is still there to say a failure.
    virtual void CloseSave() {}

    std::function<void(const QString&, int, TNoteKind)> ShowNote;
    // Says what the program's close could not do, where the user reads it before the window goes (a note would go
    // with it).
    std::function<void(const QString&)> ShowAtClose;
    std::function<void(int)> Terminate;
    // Hands an On Completion e-mail to the application details; the answer comes back as 12052.
    std::function<void(const TEmail&)> SendEmail;
};

// Makes the project manager's form; the tab manager calls it once. Throws on failure.
using TProjectManagerMaker = std::function<TProjectManagerForm*(TTabManager* TabMgr, TSystemSettings* Settings)>;
// Replaces the maker; without one the project manager's tab fails and the program quits.
void RegisterProjectManagerForm(TProjectManagerMaker Maker);
const TProjectManagerMaker* FindProjectManagerMaker();
