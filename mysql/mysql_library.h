#pragma once

// The library's one registration entry: the script writers by class name, the definition comparer, and the
// physical connection, loader and server questions for the worker threads. Harmless to call again.
void RegisterMySQLLibrary();
