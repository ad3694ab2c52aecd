#pragma once

// Registers the MySQL physical connection, its loader and its server questions for the worker threads. Harmless
// to call again.
void RegisterMySQLLibrary();
