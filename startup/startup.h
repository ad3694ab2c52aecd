#pragma once

class TSystemSettings;

// Start-up registration of every library, in dependency order. A class that files name must be registered before
// the first file is read, or its items are skipped; so the program's entry calls this once, first. Later calls are
// harmless. Libraries that join the program add their one entry here.
void RegisterAllLibraries();

// Points every library that reads the system settings at these (which must outlive their use); null resets them.
void InstallSystemSettings(const TSystemSettings* Settings);
