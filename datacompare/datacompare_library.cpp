#include "datacompare/datacompare_library.h"

#include "datacompare/data_mapper.h"

void RegisterDataCompareLibrary() {
    RegisterDataMapper();
}
