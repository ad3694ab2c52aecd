#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace CryptoPP {
class BlockCipher;
}

enum class TCipherClass { ccNone, ccBlowfish, ccTwofish, ccRijndael, ccCast256 };

// A block cipher in a chosen mode, keyed by a password or by its RIPEMD-256 digest. Every operation keys a fresh
// cipher object. Operations throw ECipherError (bad key, text not valid in its format, mode not available).
class TCipherManager {
public:
    TCipherManager();
    ~TCipherManager();

    QString EncodeString(const QString& source, const QString& password, bool hashKey, int format);
    QString AnsiEncodeString(const QByteArray& source, const QString& password, bool hashKey, int format);
    QString DecodeString(const QString& source, const QString& password, bool hashKey, int format);

    // 0 Blowfish, 1 Twofish, 2 Rijndael, 3 CAST-256; other numbers change nothing.
    void SetDefault(int cipher);
    // 0 to 9; only mode 0 (CTSx) is implemented, the others fail when an operation runs.
    void SetMode(int mode);

    TCipherClass CipherClass() const { return FCipherClass; }
    int Mode() const { return FMode; }

    // Raw block transform of the mode, exposed for the test vectors.
    QByteArray Encrypt(const QByteArray& plain, const QByteArray& key);
    QByteArray Decrypt(const QByteArray& cipher, const QByteArray& key);

private:
    QByteArray Prepare(const QString& password, bool hashKey);
    QByteArray Run(const QByteArray& input, const QByteArray& key, bool encrypt);

    TCipherClass FCipherClass = TCipherClass::ccNone;
    std::unique_ptr<CryptoPP::BlockCipher> FCipher;
    int FMode = 0;
};
