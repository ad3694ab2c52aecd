#pragma once

// Registers the SQL Server physical connection and its server questions for the worker threads. Harmless to call
// again.
void RegisterSQLServerLibrary();
