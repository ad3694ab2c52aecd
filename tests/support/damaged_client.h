#pragma once

#include <QByteArray>

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <functional>

// Damaged copies of a 64-bit shared library, as a test plants them in a client's folder.

// Elf with Change made to each of its program headers of type Type.
inline QByteArray WithSegment(QByteArray Elf, quint32 Type, const std::function<void(Elf64_Phdr&)>& Change) {
    Elf64_Ehdr H;
    std::memcpy(&H, Elf.constData(), sizeof H);
    for (int I = 0; I < H.e_phnum; ++I) {
        Elf64_Phdr P;
        char* At = Elf.data() + H.e_phoff + I * sizeof P;
        std::memcpy(&P, At, sizeof P);
        if (P.p_type != Type) continue;
        Change(P);
        std::memcpy(At, &P, sizeof P);
    }
    return Elf;
}

// The file offset of Elf's dynamic section and its size.
inline std::pair<quint64, quint64> DynamicSection(const QByteArray& Elf) {
    std::pair<quint64, quint64> Found{0, 0};
    WithSegment(Elf, PT_DYNAMIC, [&](Elf64_Phdr& P) { Found = {P.p_offset, P.p_filesz}; });
    return Found;
}

// Elf with Change made to the first entry of its dynamic section of tag Tag (none when it has none).
inline QByteArray WithDynamicEntry(QByteArray Elf, qint64 Tag, const std::function<void(Elf64_Dyn&)>& Change) {
    const auto [Offset, Bytes] = DynamicSection(Elf);
    for (quint64 At = Offset; At + sizeof(Elf64_Dyn) <= Offset + Bytes; At += sizeof(Elf64_Dyn)) {
        Elf64_Dyn D;
        std::memcpy(&D, Elf.constData() + At, sizeof D);
        if (D.d_tag != Tag) continue;
        Change(D);
        std::memcpy(Elf.data() + At, &D, sizeof D);
        break;
    }
    return Elf;
}

// The bytes of a 64-bit shared library with its string table at the file's start and its first need named at
// offset 2^64-1: the system's loader would read the byte before its mapping for that name.
inline QByteArray WithNeedOutside(QByteArray Elf) {
    Elf = WithDynamicEntry(Elf, DT_STRTAB, [](Elf64_Dyn& D) { D.d_un.d_ptr = 0; });
    return WithDynamicEntry(Elf, DT_NEEDED, [](Elf64_Dyn& D) { D.d_un.d_val = ~quint64(0); });
}

// Elf with its first copy of the symbol name Name (the loaded table of names comes before the debug one) overwritten
// with bytes that are no name, its end kept.
inline QByteArray WithSymbolNameOverwritten(QByteArray Elf, const QByteArray& Name) {
    const qsizetype At = Elf.indexOf(Name + '\0');
    if (At >= 0) std::memset(Elf.data() + At, 0xfe, size_t(Name.size()));
    return Elf;
}

// A symbol the stand-in client takes from the C++ runtime as it loads (a class's type information).
inline const QByteArray KClientLoadSymbol("_ZTVN10__cxxabiv117__class_type_infoE");

// Where the bytes the loader reads of Elf end: its headers and its loadable segments. A cut before it leaves a file
// the loader would read past.
inline quint64 LoadedEnd(const QByteArray& Elf) {
    Elf64_Ehdr H;
    std::memcpy(&H, Elf.constData(), sizeof H);
    quint64 End = H.e_phoff + quint64(H.e_phnum) * sizeof(Elf64_Phdr);
    WithSegment(Elf, PT_LOAD, [&](Elf64_Phdr& P) { End = std::max<quint64>(End, P.p_offset + P.p_filesz); });
    return End;
}

// Elf with the page that holds its dynamic section zeroed and its size kept, as a preallocated file never written
// there leaves it.
inline QByteArray WithDynamicPageZeroed(QByteArray Elf) {
    const quint64 Page = DynamicSection(Elf).first & ~quint64(0xfff);
    const quint64 End = std::min<quint64>(quint64(Elf.size()), Page + 0x1000);
    std::memset(Elf.data() + Page, 0, End - Page);
    return Elf;
}

// Elf with Change made to the first of its relocations (DT_RELA, or the table Table of size SizeTag) for which Which
// holds, found through its loadable segments.
inline QByteArray WithRelocation(QByteArray Elf, const std::function<bool(const Elf64_Rela&)>& Which,
                                 const std::function<void(Elf64_Rela&)>& Change, qint64 Table = DT_RELA,
                                 qint64 SizeTag = DT_RELASZ) {
    quint64 Address = 0, Bytes = 0;
    WithDynamicEntry(Elf, Table, [&](Elf64_Dyn& D) { Address = D.d_un.d_ptr; });
    WithDynamicEntry(Elf, SizeTag, [&](Elf64_Dyn& D) { Bytes = D.d_un.d_val; });
    quint64 Offset = 0;
    WithSegment(Elf, PT_LOAD, [&](Elf64_Phdr& P) {
        if (Address >= P.p_vaddr && Address - P.p_vaddr < P.p_filesz) Offset = P.p_offset + (Address - P.p_vaddr);
    });
    if (!Address || !Offset) return Elf;
    for (quint64 At = Offset; At + sizeof(Elf64_Rela) <= Offset + Bytes; At += sizeof(Elf64_Rela)) {
        Elf64_Rela R;
        std::memcpy(&R, Elf.constData() + At, sizeof R);
        if (!Which(R)) continue;
        Change(R);
        std::memcpy(Elf.data() + At, &R, sizeof R);
        break;
    }
    return Elf;
}

inline QByteArray WithFirstRelocation(QByteArray Elf, const std::function<void(Elf64_Rela&)>& Change) {
    return WithRelocation(
        std::move(Elf), [](const Elf64_Rela&) { return true; }, Change);
}

// Elf whose first relocation of a function it calls (DT_JMPREL) is of a type no such relocation has: the loader
// refuses it as it opens the file.
inline QByteArray WithAPltRelocationOfNoType(QByteArray Elf) {
    return WithRelocation(
        std::move(Elf), [](const Elf64_Rela&) { return true; },
        [](Elf64_Rela& R) { R.r_info = ELF64_R_INFO(ELF64_R_SYM(R.r_info), 0xfe); }, DT_JMPREL, DT_PLTRELSZ);
}

// Elf whose first initializer (DT_INIT_ARRAY, or the finalizers' DT_FINI_ARRAY) points into its own header, which
// is no code: loading it (or ending the process that loaded it) ends the process, wherever its address space lies,
// and no reader of the headers sees why.
inline QByteArray WithInitializerInItsHeader(QByteArray Elf, qint64 Table = DT_INIT_ARRAY) {
    quint64 Initializers = 0;
    WithDynamicEntry(Elf, Table, [&](Elf64_Dyn& D) { Initializers = D.d_un.d_ptr; });
    return WithRelocation(
        std::move(Elf), [&](const Elf64_Rela& R) { return R.r_offset == Initializers; },
        [](Elf64_Rela& R) { R.r_addend = 16; });
}
inline QByteArray WithFinalizerInItsHeader(QByteArray Elf) {
    return WithInitializerInItsHeader(std::move(Elf), DT_FINI_ARRAY);
}
