#include "datacompare/datacompare_library.h"

void RegisterDataCompareLibrary() {}
