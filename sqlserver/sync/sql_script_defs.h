#pragma once

// Lets the SQL Server loaders write each loaded object's definition through the script manager.
void InstallSQLScriptDefs();
