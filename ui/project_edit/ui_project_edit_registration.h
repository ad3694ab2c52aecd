#pragma once

// Gives the project editor the connection panels as its connection page; harmless to call again.
void RegisterUIProjectEditLibrary();
