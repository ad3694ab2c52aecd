#pragma once

#include <QtGlobal>
#include <cstddef>

// CRC-32C (Castagnoli) of Size bytes. Crc is the value of the bytes before them, so that a text read in parts gives
// the value of the whole: Crc32c(b, m, Crc32c(a, n)) is the value of a followed by b.
quint32 Crc32c(const void* Data, size_t Size, quint32 Crc = 0);
// The same value by tables alone, as it is reckoned where the processor has no CRC instruction.
quint32 Crc32cPortable(const void* Data, size_t Size, quint32 Crc = 0);
