#pragma once

// What the tab manager needs of a run tab (schema compare, schema view, data compare): the form is told which tab,
// project and list item it shows, waits for its results, and loads them once they are in.

#include "core/project/project_list.h"

#include <QString>

class TBaseProject;
class TProjectListItem;

class IRunTab {
public:
    virtual ~IRunTab() = default;
    virtual void SetTabID(int ID) = 0;
    virtual void SetProject(TBaseProject* Project) = 0;
    virtual void SetCurPMItem(TProjectListItem* Item) = 0;
    // The waiting state; AsRefresh keeps the shown result until the new one arrives.
    virtual void Pending(bool AsRefresh) = 0;
    virtual void Load() = 0;
    // The compare after a direction switch is in (the schema compare tab shows it; other tabs have none).
    virtual void DoneSwitch() {}
    // A script request of an On Completion step (show, save or deploy); a tab without scripts ignores it.
    virtual void DoSync(ProjectListTypes::TSyncOnComp /*OnComp*/) {}
    virtual QString Caption() const = 0;
    virtual QString Hint() const = 0;
};
