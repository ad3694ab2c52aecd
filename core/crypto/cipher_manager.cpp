#include "core/crypto/cipher_manager.h"

#include <cryptopp/blowfish.h>
#include <cryptopp/cast.h>
#include <cryptopp/rijndael.h>
#include <cryptopp/twofish.h>

#include <vector>

#include "core/crypto/cipher_text.h"
#include "core/crypto/hash_manager.h"

namespace {

std::unique_ptr<CryptoPP::BlockCipher> NewCipher(TCipherClass cipherClass) {
    using namespace CryptoPP;
    switch (cipherClass) {
    case TCipherClass::ccTwofish:
        return std::make_unique<Twofish::Encryption>();
    case TCipherClass::ccRijndael:
        return std::make_unique<Rijndael::Encryption>();
    case TCipherClass::ccCast256:
        return std::make_unique<CAST256::Encryption>();
    case TCipherClass::ccBlowfish:
    case TCipherClass::ccNone:
        break;
    }
    return std::make_unique<Blowfish::Encryption>();
}

std::unique_ptr<CryptoPP::BlockCipher> NewDecipher(TCipherClass cipherClass) {
    using namespace CryptoPP;
    switch (cipherClass) {
    case TCipherClass::ccTwofish:
        return std::make_unique<Twofish::Decryption>();
    case TCipherClass::ccRijndael:
        return std::make_unique<Rijndael::Decryption>();
    case TCipherClass::ccCast256:
        return std::make_unique<CAST256::Decryption>();
    case TCipherClass::ccBlowfish:
    case TCipherClass::ccNone:
        break;
    }
    return std::make_unique<Blowfish::Decryption>();
}

void SetKey(CryptoPP::BlockCipher& cipher, const QByteArray& key) {
    if (!cipher.IsValidKeyLength(static_cast<size_t>(key.size())))
        throw ECipherError(QStringLiteral("A key of %1 bytes is not valid for this cipher (at most %2).")
                               .arg(key.size())
                               .arg(cipher.MaxKeyLength()));
    cipher.SetKey(reinterpret_cast<const CryptoPP::byte*>(key.constData()), static_cast<size_t>(key.size()));
}

QByteArray Utf16Bytes(const QString& text) {
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        out[2 * i] = static_cast<char>(c & 0xFF);
        out[2 * i + 1] = static_cast<char>(c >> 8);
    }
    return out;
}

QString FromUtf16Bytes(const QByteArray& bytes) {
    const qsizetype units = bytes.size() / 2;
    QString out(units, Qt::Uninitialized);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype i = 0; i < units; ++i)
        out[i] = QChar(static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8)));
    return out;
}

} // namespace

TCipherManager::TCipherManager() = default;
TCipherManager::~TCipherManager() = default;

void TCipherManager::SetDefault(int cipher) {
    switch (cipher) {
    case 0:
        FCipherClass = TCipherClass::ccBlowfish;
        break;
    case 1:
        FCipherClass = TCipherClass::ccTwofish;
        break;
    case 2:
        FCipherClass = TCipherClass::ccRijndael;
        break;
    case 3:
        FCipherClass = TCipherClass::ccCast256;
        break;
    default:
        break;
    }
}

void TCipherManager::SetMode(int mode) {
    if (mode >= 0 && mode <= 9) FMode = mode;
}

QByteArray TCipherManager::Prepare(const QString& password, bool hashKey) {
    if (FCipherClass == TCipherClass::ccNone) SetDefault(0);
    if (FMode != 0) throw ECipherError(QStringLiteral("Cipher mode %1 is not available.").arg(FMode));
    const QByteArray raw = CipherAnsiBytes(password);
    return hashKey ? THashManager::DigestOf(THashClass::hcRipeMD256, raw) : raw;
}

// CTSx: full blocks chain through the feedback register F (C = E(P ^ F), F ^= C); a short tail is a byte-wise
// feedback stream, so the output is exactly as long as the input.
QByteArray TCipherManager::Run(const QByteArray& input, const QByteArray& key, bool encrypt) {
    FCipher = NewCipher(FCipherClass);
    auto& encryptor = FCipher;
    SetKey(*encryptor, key);
    std::unique_ptr<CryptoPP::BlockCipher> decryptor;
    if (!encrypt) {
        decryptor = NewDecipher(FCipherClass);
        SetKey(*decryptor, key);
    }
    const size_t b = encryptor->BlockSize();
    std::vector<CryptoPP::byte> f(b, 0xFF), tmp(b), x(b);
    encryptor->ProcessBlock(f.data());

    QByteArray out(input.size(), Qt::Uninitialized);
    const auto* in = reinterpret_cast<const CryptoPP::byte*>(input.constData());
    auto* o = reinterpret_cast<CryptoPP::byte*>(out.data());
    const size_t n = static_cast<size_t>(input.size());
    size_t pos = 0;
    for (; pos + b <= n; pos += b) {
        if (encrypt) {
            for (size_t k = 0; k < b; ++k)
                tmp[k] = in[pos + k] ^ f[k];
            encryptor->ProcessBlock(tmp.data(), o + pos);
        } else {
            decryptor->ProcessBlock(in + pos, tmp.data());
            for (size_t k = 0; k < b; ++k)
                o[pos + k] = tmp[k] ^ f[k];
        }
        const CryptoPP::byte* c = encrypt ? o + pos : in + pos;
        for (size_t k = 0; k < b; ++k)
            f[k] ^= c[k];
    }
    for (; pos < n; ++pos) {
        encryptor->ProcessBlock(f.data(), x.data());
        o[pos] = in[pos] ^ x[0];
        const CryptoPP::byte c = encrypt ? o[pos] : in[pos];
        for (size_t k = 0; k + 1 < b; ++k)
            f[k] = f[k + 1];
        f[b - 1] ^= c;
    }
    FCipher.reset();
    return out;
}

QByteArray TCipherManager::Encrypt(const QByteArray& plain, const QByteArray& key) {
    if (FCipherClass == TCipherClass::ccNone) SetDefault(0);
    return Run(plain, key, true);
}

QByteArray TCipherManager::Decrypt(const QByteArray& cipher, const QByteArray& key) {
    if (FCipherClass == TCipherClass::ccNone) SetDefault(0);
    return Run(cipher, key, false);
}

QString TCipherManager::EncodeString(const QString& source, const QString& password, bool hashKey, int format) {
    if (source.isEmpty()) return QString();
    const QByteArray key = Prepare(password, hashKey);
    return CipherBytesToText(Run(Utf16Bytes(source), key, true), format);
}

QString TCipherManager::AnsiEncodeString(const QByteArray& source, const QString& password, bool hashKey, int format) {
    if (source.isEmpty()) return QString();
    const QByteArray key = Prepare(password, hashKey);
    return CipherBytesToText(Run(source, key, true), format);
}

QString TCipherManager::DecodeString(const QString& source, const QString& password, bool hashKey, int format) {
    const QByteArray key = Prepare(password, hashKey);
    const QByteArray bytes = CipherTextToBytes(source, format);
    if (bytes.size() < 2) return QString();
    return FromUtf16Bytes(Run(bytes, key, false));
}
