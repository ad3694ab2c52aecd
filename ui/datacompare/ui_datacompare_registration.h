#pragma once

// Registers the data compare tab's builder with the tab manager; harmless to call again.
void RegisterUIDataCompareLibrary();
