#include "core/model/data_compare_types.h"

int InfoByteIndex(int N) {
    return N / 8 + 1;
}

quint8 InfoBitMask(int N) {
    if (N < 0) return 1;
    return quint8(1u << (N - 8 * (InfoByteIndex(N) - 1)));
}

bool InfoBitSet(const TInfoArr& Info, int N) {
    if (N < 0 || N >= InfoArrColumns) return false;
    return (Info[InfoByteIndex(N)] & InfoBitMask(N)) != 0;
}

void SetInfoBit(TInfoArr& Info, int N, bool Value) {
    if (N < 0 || N >= InfoArrColumns) return;
    if (Value)
        Info[InfoByteIndex(N)] |= InfoBitMask(N);
    else
        Info[InfoByteIndex(N)] &= quint8(~InfoBitMask(N));
}
