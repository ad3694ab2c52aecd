/*
 * Tells which value-type codes are valid; gaps such as 17, 108 and 115 are rejected.
 */
#include "datacompare/dc_cell.h"

bool IsZelvoValType(int Code) {
    return (Code >= 1 && Code <= 16) || Code == 18 || (Code >= 21 && Code <= 23) || (Code >= 26 && Code <= 33) ||
           Code == 38 || Code == 40 || (Code >= 100 && Code <= 107) || (Code >= 109 && Code <= 114) ||
           (Code >= 116 && Code <= 122);
}
