#pragma once

// The library's one registration entry. The result files and cell texts need nothing registered; the engine and
// the row readers per server kind add theirs here. Harmless to call again.
void RegisterDataCompareLibrary();
