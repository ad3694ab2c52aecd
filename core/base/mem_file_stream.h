#pragma once

#include "core/base/text_encoding.h"

#include <QFile>
#include <QIODevice>

#include <memory>

// A read stream over a text file that detects the file's encoding and hides its byte-order mark:
// it opens behind the mark, and a seek to 0 goes back there. Positions are those of the file.
class TMemFileStream : public QIODevice {
public:
    // Throws EZelvoError when the file cannot be opened or its first bytes cannot be read.
    explicit TMemFileStream(const QString& fileName, QIODevice::OpenMode mode = QIODevice::ReadOnly);
    ~TMemFileStream() override;

    qint64 size() const override { return FFile ? FSize : 0; }
    bool seek(qint64 pos) override;
    bool isSequential() const override { return false; }

    TTextEncoding FEncoding = TTextEncoding::teNone;
    bool FIsSingle = true; // 8-bit or UTF-8 text; false for UTF-16

protected:
    // Reads up to maxSize bytes; the rest of the caller's maxSize bytes is set to 0.
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 MarkSize() const;

    std::unique_ptr<QFile> FFile;
    bool FHasMark = false;
    qint64 FSize = 0;
};
