/*
 * Computes CRC-32C with the SSE4.2 instruction where an x86-64 processor has it, and otherwise
 * with tables built at compile time. Both ways take eight bytes a step and the remaining ones
 * singly.
 */
#include "core/base/crc32c.h"

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <nmmintrin.h>
#endif

namespace {

constexpr quint32 Polynomial = 0x82F63B78u; // reflected

// Eight tables: one step takes eight bytes.
using TTables = std::array<std::array<quint32, 256>, 8>;

constexpr TTables MakeTables() {
    TTables T{};
    for (quint32 I = 0; I < 256; ++I) {
        quint32 C = I;
        for (int K = 0; K < 8; ++K)
            C = (C >> 1) ^ ((C & 1u) ? Polynomial : 0u);
        T[0][I] = C;
    }
    // T[J] holds what a byte contributes once J more bytes have passed: each table is the one
    // before pushed on by a zero byte.
    for (int J = 1; J < 8; ++J)
        for (int I = 0; I < 256; ++I)
            T[size_t(J)][size_t(I)] = (T[size_t(J) - 1][size_t(I)] >> 8) ^ T[0][T[size_t(J) - 1][size_t(I)] & 0xFFu];
    return T;
}

constexpr TTables Tables = MakeTables();

quint32 SoftwareCrc(const unsigned char* P, size_t Size, quint32 C) {
    for (; Size >= 8; Size -= 8, P += 8) {
        quint64 W;
        std::memcpy(&W, P, 8);
        // The value so far meets the first four bytes. The first byte, lowest in a little-endian
        // load, has seven behind it and so uses table 7.
        W ^= C;
        C = Tables[7][W & 0xFF] ^ Tables[6][(W >> 8) & 0xFF] ^ Tables[5][(W >> 16) & 0xFF] ^
            Tables[4][(W >> 24) & 0xFF] ^ Tables[3][(W >> 32) & 0xFF] ^ Tables[2][(W >> 40) & 0xFF] ^
            Tables[1][(W >> 48) & 0xFF] ^ Tables[0][W >> 56];
    }
    for (; Size > 0; --Size, ++P)
        C = (C >> 8) ^ Tables[0][(C ^ *P) & 0xFF];
    return C;
}

#if defined(__x86_64__)
[[gnu::target("sse4.2")]] quint32 HardwareCrc(const unsigned char* P, size_t Size, quint32 C) {
    quint64 C64 = C;
    for (; Size >= 8; Size -= 8, P += 8) {
        quint64 W;
        std::memcpy(&W, P, 8);
        C64 = _mm_crc32_u64(C64, W);
    }
    C = quint32(C64);
    for (; Size > 0; --Size, ++P)
        C = _mm_crc32_u8(C, *P);
    return C;
}

const bool HasHardwareCrc = __builtin_cpu_supports("sse4.2");
#endif

} // namespace

quint32 Crc32c(const void* Data, size_t Size, quint32 Crc) {
    const auto* P = static_cast<const unsigned char*>(Data);
    // Undoes the final inversion of the part before, so that parts chain; a first part starts from
    // 0, which becomes all ones.
    const quint32 C = ~Crc;
#if defined(__x86_64__)
    if (HasHardwareCrc) return ~HardwareCrc(P, Size, C);
#endif
    return ~SoftwareCrc(P, Size, C);
}

quint32 Crc32cPortable(const void* Data, size_t Size, quint32 Crc) {
    return ~SoftwareCrc(static_cast<const unsigned char*>(Data), Size, ~Crc);
}
