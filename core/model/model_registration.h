#pragma once

// Registers the model bases (objects, lists, alerts, the schema container) with the class registry. Call once at
// start-up, before any file is read; calling it again is harmless.
void RegisterModelBaseClasses();

// The library's one registration entry: the model bases and the generic kinds.
void RegisterModelLibrary();
