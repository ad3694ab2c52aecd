#pragma once

// Gives the project editor the data compare set-up page as its table selection page; harmless to call again.
void RegisterUIDCSetupLibrary();
