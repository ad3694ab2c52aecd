#pragma once

class TSystemSettings;

// The library's one registration entry: projects, their completion actions and data compare maps, the project
// list, and the save queue's access to projects.
void RegisterProjectLibrary();
// Points projects, completion templates and the project list at these settings (null: back to the defaults).
void InstallProjectLibrarySettings(const TSystemSettings* Settings);
