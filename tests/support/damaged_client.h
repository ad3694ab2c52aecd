#pragma once

#include <QByteArray>

#include <elf.h>

#include <cstring>

// The bytes of a 64-bit shared library with its string table at the file's start and its first need named at
// offset 2^64-1: the system's loader would read the byte before its mapping for that name.
inline QByteArray WithNeedOutside(QByteArray Elf) {
    Elf64_Ehdr H;
    std::memcpy(&H, Elf.constData(), sizeof H);
    for (int I = 0; I < H.e_phnum; ++I) {
        Elf64_Phdr P;
        std::memcpy(&P, Elf.constData() + H.e_phoff + I * sizeof P, sizeof P);
        if (P.p_type != PT_DYNAMIC) continue;
        bool First = true;
        for (quint64 At = P.p_offset; At + sizeof(Elf64_Dyn) <= P.p_offset + P.p_filesz; At += sizeof(Elf64_Dyn)) {
            Elf64_Dyn D;
            std::memcpy(&D, Elf.constData() + At, sizeof D);
            if (D.d_tag == DT_STRTAB) D.d_un.d_ptr = 0;
            if (D.d_tag == DT_NEEDED && First) {
                D.d_un.d_val = ~quint64(0);
                First = false;
            }
            std::memcpy(Elf.data() + At, &D, sizeof D);
        }
    }
    return Elf;
}
