#include "reports/html_buffer.h"

#include "platform/os/whole_file.h"

#include <QIODevice>
#include <algorithm>
#include <charconv>
#include <new>

namespace {

// The entity of a character that must not stand as itself, or null.
inline const char* EntityOf(unsigned char C, qsizetype& Length) {
    switch (C) {
    case '&':
        Length = 5;
        return "&amp;";
    case '<':
        Length = 4;
        return "&lt;";
    case '>':
        Length = 4;
        return "&gt;";
    case '"':
        Length = 6;
        return "&quot;";
    case '\'':
        Length = 5;
        return "&#39;";
    default:
        return nullptr;
    }
}

// One entity is at most six bytes, as is one UTF-16 unit's share of its UTF-8 form.
constexpr qsizetype MaxBytesPerUnit = 6;

} // namespace

void THtmlBuffer::Reserve(qsizetype Bytes) {
    if (Bytes > FCapacity) Grow(Bytes - FSize);
}

void THtmlBuffer::Grow(qsizetype Length) {
    const qsizetype Capacity = std::max({FSize + Length, FCapacity + FCapacity / 2, qsizetype(4096)});
    char* Data = static_cast<char*>(std::realloc(FData.get(), size_t(Capacity)));
    if (!Data) throw std::bad_alloc();
    (void)FData.release();
    FData.reset(Data);
    FCapacity = Capacity;
}

void THtmlBuffer::Encode(QStringView Text, bool Escape) {
    const char16_t* P = Text.utf16();
    const char16_t* const End = P + Text.size();
    char* Out = Room(Text.size() * MaxBytesPerUnit);
    while (P < End) {
        const char16_t U = *P++;
        if (U < 0x80) {
            qsizetype Length = 0;
            if (const char* Entity = Escape ? EntityOf((unsigned char)U, Length) : nullptr) {
                std::memcpy(Out, Entity, size_t(Length));
                Out += Length;
            } else {
                *Out++ = char(U);
            }
        } else if (U < 0x800) {
            *Out++ = char(0xC0 | (U >> 6));
            *Out++ = char(0x80 | (U & 0x3F));
        } else if (!QChar::isSurrogate(U)) {
            *Out++ = char(0xE0 | (U >> 12));
            *Out++ = char(0x80 | ((U >> 6) & 0x3F));
            *Out++ = char(0x80 | (U & 0x3F));
        } else if (QChar::isHighSurrogate(U) && P < End && QChar::isLowSurrogate(*P)) {
            const char32_t C = QChar::surrogateToUcs4(U, *P++);
            *Out++ = char(0xF0 | (C >> 18));
            *Out++ = char(0x80 | ((C >> 12) & 0x3F));
            *Out++ = char(0x80 | ((C >> 6) & 0x3F));
            *Out++ = char(0x80 | (C & 0x3F));
        } else {
            *Out++ = '?';
        }
    }
    FSize = Out - FData.get();
}

void THtmlBuffer::AppendEscapedUtf8(const char* Bytes, qsizetype Length) {
    if (Length <= 0) return;
    char* Out = Room(Length * MaxBytesPerUnit);
    for (const char* P = Bytes; P < Bytes + Length; ++P) {
        qsizetype EntityLength = 0;
        if (const char* Entity = EntityOf((unsigned char)*P, EntityLength)) {
            std::memcpy(Out, Entity, size_t(EntityLength));
            Out += EntityLength;
        } else {
            *Out++ = *P;
        }
    }
    FSize = Out - FData.get();
}

void THtmlBuffer::AppendNumber(qint64 Value) {
    char* Out = Room(24);
    FSize = std::to_chars(Out, Out + 24, Value).ptr - FData.get();
}

bool THtmlBuffer::WriteTo(QIODevice& Device, QString& Error) const {
    constexpr qsizetype Block = qsizetype(4) << 20;
    for (qsizetype At = 0; At < FSize; At += Block)
        if (!WriteAllTo(Device, FData.get() + At, std::min(Block, FSize - At), Error)) return false;
    return true;
}
