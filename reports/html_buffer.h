#pragma once

// A page's UTF-8 text built in one growing buffer: fixed pieces are copied, outside texts are escaped and encoded in
// the same pass. Large reports are written from it as they stand, without a second copy.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

class QIODevice;

class THtmlBuffer {
public:
    THtmlBuffer() = default;
    THtmlBuffer(const THtmlBuffer&) = delete;
    THtmlBuffer& operator=(const THtmlBuffer&) = delete;
    THtmlBuffer(THtmlBuffer&& Other) noexcept
        : FData(std::move(Other.FData)), FSize(std::exchange(Other.FSize, 0)),
          FCapacity(std::exchange(Other.FCapacity, 0)) {}
    THtmlBuffer& operator=(THtmlBuffer&& Other) noexcept {
        FData = std::move(Other.FData);
        FSize = std::exchange(Other.FSize, 0);
        FCapacity = std::exchange(Other.FCapacity, 0);
        return *this;
    }

    qsizetype Size() const { return FSize; }
    bool IsEmpty() const { return FSize == 0; }
    const char* Data() const { return FData.get(); }
    void Clear() { FSize = 0; }
    // Drops what was added after Size.
    void Truncate(qsizetype Size) { FSize = qMin(FSize, qMax<qsizetype>(Size, 0)); }
    void Reserve(qsizetype Bytes);

    void Append(const char* Text, qsizetype Length) {
        if (Length <= 0) return;
        std::memcpy(Room(Length), Text, size_t(Length));
        FSize += Length;
    }
    template <qsizetype N> void Append(const char (&Literal)[N]) { Append(Literal, N - 1); }
    void Append(std::string_view Text) { Append(Text.data(), qsizetype(Text.size())); }
    void Append(const THtmlBuffer& Other) { Append(Other.Data(), Other.Size()); }
    void Append(const QByteArray& Bytes) { Append(Bytes.constData(), Bytes.size()); }
    // UTF-16 as UTF-8, markup as it stands (a lone surrogate becomes "?", as QString::toUtf8 writes it).
    void Append(QStringView Text) { Encode(Text, false); }
    // An outside text for a text node or a double-quoted attribute: & < > " ' as entities.
    void AppendEscaped(QStringView Text) { Encode(Text, true); }
    // Text already in ASCII or UTF-8, escaped as AppendEscaped does.
    void AppendEscapedUtf8(const char* Bytes, qsizetype Length);
    void AppendNumber(qint64 Value);

    QByteArray ToByteArray() const { return QByteArray(Data(), Size()); }
    // Writes the whole text in blocks of a few megabytes; false when the device refuses one.
    bool WriteTo(QIODevice& Device, QString& Error) const;

private:
    // Makes room for Length more bytes and answers where they go.
    char* Room(qsizetype Length) {
        if (FCapacity - FSize < Length) Grow(Length);
        return FData.get() + FSize;
    }
    void Grow(qsizetype Length);
    void Encode(QStringView Text, bool Escape);

    struct TFree {
        void operator()(char* P) const { std::free(P); }
    };
    // Grown by realloc: a large buffer moves its pages instead of copying them.
    std::unique_ptr<char, TFree> FData;
    qsizetype FSize = 0;
    qsizetype FCapacity = 0;
};
