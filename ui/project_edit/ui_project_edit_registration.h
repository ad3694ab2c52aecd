#pragma once

// Gives the project editor the connection panels as its connection page and registers the edit, duplicate and
// import tabs; harmless to call again.
void RegisterUIProjectEditLibrary();
