#pragma once

// Makes the project manager's form the one the tab manager opens as its first tab.
void RegisterUIProjectsLibrary();
