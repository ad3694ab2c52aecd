#pragma once

// Registers the settings, layout, history, connection, snapshot, map and filter classes with the class registry.
// Call once at start-up, before any file is read; calling it again is harmless.
void RegisterSettingsClasses();
// The library's one registration entry.
inline void RegisterSettingsLibrary() {
    RegisterSettingsClasses();
}
