#pragma once

// Registers the schema view tab's builder with the tab manager; harmless to call again.
void RegisterUISchemaViewLibrary();
