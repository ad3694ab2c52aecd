#pragma once

// Lets the compare engine refill the definitions of a model converted to SQL Server with a SQL Server script
// manager. Part of the writer library's registration; may be called again.
void RegisterSQLServerDefinitionManager();
