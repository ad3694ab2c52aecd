#pragma once

// Registers the script tab's builder with the tab manager; harmless to call again.
void RegisterUIScriptLibrary();
