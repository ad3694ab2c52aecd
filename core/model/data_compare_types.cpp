/*
 * Finds, reads and changes a column's difference bit, and rejects tables with too many columns.
 */
#include "core/model/data_compare_types.h"

#include "core/base/errors.h"

int InfoByteIndex(int N) {
    // Adding 1 skips the state byte: column 10 is in byte 10 / 8 + 1 = 2, with mask 1 << 2 = 4.
    return N / 8 + 1;
}

quint8 InfoBitMask(int N) {
    // Avoids a shift by a negative count.
    if (N < 0) return 1;
    return quint8(1u << (N - 8 * (InfoByteIndex(N) - 1)));
}

bool InfoBitSet(const TInfoArr& Info, int N) {
    if (N < 0 || N >= InfoArrColumns) return false;
    return (Info[InfoByteIndex(N)] & InfoBitMask(N)) != 0;
}

bool SetInfoBit(TInfoArr& Info, int N, bool Value) {
    if (N < 0 || N >= InfoArrColumns) return false;
    if (Value)
        Info[InfoByteIndex(N)] |= InfoBitMask(N);
    else
        Info[InfoByteIndex(N)] &= quint8(~InfoBitMask(N));
    return true;
}

void CheckInfoArrColumns(const QString& TableName, int ColumnCount) {
    // Exactly 1024 columns pass; 1025 throw.
    if (ColumnCount > InfoArrColumns)
        throw EZelvoError(QStringLiteral("The table %1 has %2 columns to compare; the data compare can compare at "
                                         "most %3 columns of a table. Exclude some columns and compare again.")
                              .arg(TableName)
                              .arg(ColumnCount)
                              .arg(InfoArrColumns));
}
