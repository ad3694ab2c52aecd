#include "core/base/mem_file_stream.h"

#include "core/base/errors.h"
#include "core/base/shared_routines.h"

#include <cstring>

TMemFileStream::TMemFileStream(const QString& fileName, QIODevice::OpenMode mode)
    : FFile(std::make_unique<QFile>(fileName)) {
    // Writing is not supported: the file is always opened for reading only.
    const QIODevice::OpenMode fileMode =
        (mode & ~(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Truncate)) | QIODevice::ReadOnly;
    if (!FFile->open(fileMode))
        throw EZelvoError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, FFile->errorString()));
    FSize = FFile->size();
    if (FSize > 3) {
        char head[4];
        if (FFile->read(head, 4) != 4) throw EZelvoError(QStringLiteral("Unable to read file stream."));
        switch (DetectTextEncoding(QByteArrayView(head, 4))) {
        case 1:
            FEncoding = TTextEncoding::teAnsi;
            break;
        case 3:
            FEncoding = TTextEncoding::teUtf8;
            break;
        default:
            FEncoding = TTextEncoding::teUtf16;
            FIsSingle = false;
            break;
        }
        // UTF-16 with a mark and without one both report teUtf16; the mark is told by the first bytes.
        FHasMark = (FEncoding == TTextEncoding::teUtf8) ||
                   (FEncoding == TTextEncoding::teUtf16 && head[0] == '\xFF' && head[1] == '\xFE');
    }
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    seek(0);
}

TMemFileStream::~TMemFileStream() = default;

qint64 TMemFileStream::MarkSize() const {
    if (!FHasMark) return 0;
    return FEncoding == TTextEncoding::teUtf8 ? 3 : 2;
}

bool TMemFileStream::seek(qint64 pos) {
    if (pos == 0) pos = MarkSize();
    if (!FFile->seek(pos)) return false;
    return QIODevice::seek(pos);
}

qint64 TMemFileStream::readData(char* data, qint64 maxSize) {
    const qint64 got = FFile->read(data, maxSize);
    if (got < 0) return -1;
    if (got < maxSize) std::memset(data + got, 0, size_t(maxSize - got));
    return got;
}
