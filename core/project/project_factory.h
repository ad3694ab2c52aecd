#pragma once

#include "core/project/base_project.h"

#include <memory>

class TProjectListItem;

// Creates the project class of a project type; psInternalFail and no project for the types without one.
TItemStatus CreateProjectOfType(TProjectType ProjectType, std::unique_ptr<TBaseProject>& Project);
// Opens a project file, preferring a project still waiting in the save queue; psMissing and psLoadFailed still
// hand back the project.
TItemStatus OpenProjectFile(const QString& FileName, TProjectType ProjectType, std::unique_ptr<TBaseProject>& Project);
// The project of a file run by its path (Item's file), opened afresh for each run as a listed project is: the
// command line's overrides applied, the file's kinds and stored passwords taken into Item.
TItemStatus OpenFileRunProject(TProjectListItem& Item, std::unique_ptr<TBaseProject>& Project);

// Registers the project classes and installs the save queue's access to projects.
void RegisterProjectClasses();
