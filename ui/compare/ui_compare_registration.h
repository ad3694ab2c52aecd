#pragma once

// Registers the schema compare tab's builder with the tab manager; harmless to call again.
void RegisterUICompareLibrary();
