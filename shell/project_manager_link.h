#pragma once

// What the tab manager calls on the project manager directly; everything else goes by the message bus.

#include <functional>

class QString;
class TProjectList;
class TProjectListItem;
class TProjectGroups;
class TServerList;

class IProjectManagerLink {
public:
    virtual ~IProjectManagerLink() = default;
    virtual TProjectList* ProjectList() = 0;
    virtual bool IsDestroying() const = 0;
    virtual void FocusNode(TProjectListItem* Item) = 0;
    virtual void DeleteProjectItem(int Index) = 0;
    // Lets the user choose tables to skip of a paused data compare; resumes it through the tab manager.
    virtual void ShowSkipList(TProjectListItem* Item, const QString& Tables) = 0;
    // Runs the item as the list's Run would (no tree node, no flags); false when it did not start.
    virtual bool RunProject(TProjectListItem* /*Item*/) { return false; }
    // What an editor tab is handed: the groups it offers and the remembered servers of its connection panels.
    virtual TProjectGroups* ProjectGroups() { return nullptr; }
    virtual TServerList* Servers() { return nullptr; }
    // An editor tab closed with its project waiting in the save queue: the background saver should run soon.
    virtual void EnableSaveTimer() {}
    // Runs Write under the project list's lock after the list took the other writers' changes, then writes the
    // list: what Write claims (a new project's name and file) no other writer claims meanwhile. False, with Error
    // when the list could not be locked, when Write was not run or failed.
    virtual bool SaveUnderListLock(const std::function<bool()>& Write, QString& /*Error*/) { return Write(); }
};
