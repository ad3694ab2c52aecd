#include "core/crypto/hash_manager.h"

#include <QFile>
#include <atomic>

#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md2.h>
#include <cryptopp/md4.h>
#include <cryptopp/md5.h>
#include <cryptopp/panama.h>
#include <cryptopp/ripemd.h>
#include <cryptopp/sha.h>
#include <cryptopp/tiger.h>
#include <cryptopp/whrlpool.h>

#include "core/crypto/cipher_text.h"

namespace {

std::atomic<THashClass> gLibraryDefault{THashClass::hcSHA1};

struct TNamedHash {
    const char* Name;
    THashClass Algorithm;
};

// Exact, case-sensitive names; "SHA" (SHA-0), Haval, Snefru, Square, Sapphire and the first Whirlpool are
// not offered by the digest library and so are not selectable.
const TNamedHash kNames[] = {
    {"MD2", THashClass::hcMD2},
    {"MD4", THashClass::hcMD4},
    {"MD5", THashClass::hcMD5},
    {"RipeMD128", THashClass::hcRipeMD128},
    {"RipeMD160", THashClass::hcRipeMD160},
    {"RipeMD256", THashClass::hcRipeMD256},
    {"RipeMD320", THashClass::hcRipeMD320},
    {"SHA1", THashClass::hcSHA1},
    {"SHA256", THashClass::hcSHA256},
    {"SHA384", THashClass::hcSHA384},
    {"SHA512", THashClass::hcSHA512},
    {"Tiger", THashClass::hcTiger},
    {"Panama", THashClass::hcPanama},
    {"Whirlpool", THashClass::hcWhirlpool},
};

QString Escaped(const QByteArray& bytes) {
    QString out;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && b != '\\')
            out += QLatin1Char(static_cast<char>(b));
        else
            out += QStringLiteral("\\x%1").arg(b, 2, 16, QLatin1Char('0'));
    }
    return out;
}

} // namespace

std::unique_ptr<CryptoPP::HashTransformation> THashManager::NewHash(THashClass algorithm) {
    using namespace CryptoPP;
    switch (algorithm) {
    case THashClass::hcMD2:
        return std::make_unique<Weak::MD2>();
    case THashClass::hcMD4:
        return std::make_unique<Weak::MD4>();
    case THashClass::hcMD5:
        return std::make_unique<Weak::MD5>();
    case THashClass::hcRipeMD128:
        return std::make_unique<RIPEMD128>();
    case THashClass::hcRipeMD160:
        return std::make_unique<RIPEMD160>();
    case THashClass::hcRipeMD256:
        return std::make_unique<RIPEMD256>();
    case THashClass::hcRipeMD320:
        return std::make_unique<RIPEMD320>();
    case THashClass::hcSHA1:
        return std::make_unique<SHA1>();
    case THashClass::hcSHA256:
        return std::make_unique<SHA256>();
    case THashClass::hcSHA384:
        return std::make_unique<SHA384>();
    case THashClass::hcSHA512:
        return std::make_unique<SHA512>();
    case THashClass::hcTiger:
        return std::make_unique<Tiger>();
    case THashClass::hcPanama:
        return std::make_unique<Weak::PanamaHash<LittleEndian>>();
    case THashClass::hcWhirlpool:
        return std::make_unique<Whirlpool>();
    case THashClass::hcNone:
        break;
    }
    return nullptr;
}

QByteArray THashManager::DigestOf(THashClass algorithm, const QByteArray& bytes) {
    auto hash = NewHash(algorithm);
    if (!hash) throw ECipherError(QStringLiteral("No digest algorithm selected."));
    QByteArray digest(static_cast<qsizetype>(hash->DigestSize()), Qt::Uninitialized);
    hash->CalculateDigest(reinterpret_cast<CryptoPP::byte*>(digest.data()),
                          reinterpret_cast<const CryptoPP::byte*>(bytes.constData()),
                          static_cast<size_t>(bytes.size()));
    return digest;
}

THashClass THashManager::LibraryDefault() {
    return gLibraryDefault.load();
}

void THashManager::CalcBytes(const QByteArray& bytes) {
    if (FHashClass == THashClass::hcNone) SelectHashClass(THashClass::hcSHA1);
    FDigest = DigestOf(FHashClass, bytes);
}

void THashManager::CalcString(const QString& text) {
    CalcBytes(CipherAnsiBytes(text));
}

void THashManager::CalcFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ECipherError(QStringLiteral("Cannot open \"%1\": %2").arg(fileName, file.errorString()));
    if (FHashClass == THashClass::hcNone) SelectHashClass(THashClass::hcSHA1);
    auto hash = NewHash(FHashClass);
    char buffer[65536];
    for (;;) {
        const qint64 got = file.read(buffer, sizeof buffer);
        if (got < 0) throw ECipherError(QStringLiteral("Cannot read \"%1\": %2").arg(fileName, file.errorString()));
        if (got == 0) break;
        hash->Update(reinterpret_cast<const CryptoPP::byte*>(buffer), static_cast<size_t>(got));
    }
    FDigest.resize(static_cast<qsizetype>(hash->DigestSize()));
    hash->Final(reinterpret_cast<CryptoPP::byte*>(FDigest.data()));
}

QString THashManager::FormatDigest(int code) const {
    switch (code) {
    case 1:
        return CipherAnsiText(FDigest);
    case 3:
        return CipherBytesToText(FDigest, -1);
    case 4:
        return Encode32Text(FDigest);
    case 5:
        return CipherBytesToText(FDigest, 3);
    case 6:
        return CipherBytesToText(FDigest, 4);
    case 7:
        return CipherBytesToText(FDigest, 5);
    case 8:
        return CipherBytesToText(FDigest, 6);
    case 9:
        return Escaped(FDigest);
    default:
        return CipherBytesToText(FDigest, 0);
    }
}

void THashManager::SelectHashClass(THashClass algorithm) {
    FHashClass = algorithm;
    if (algorithm != THashClass::hcNone) gLibraryDefault.store(algorithm);
}

void THashManager::SelectHashByName(const QString& name) {
    if (name.isEmpty()) {
        FDefaultHashStr = QStringLiteral("RipeMD256");
        SelectHashClass(THashClass::hcRipeMD256);
        return;
    }
    for (const TNamedHash& entry : kNames) {
        if (name == QLatin1String(entry.Name)) {
            SelectHashClass(entry.Algorithm);
            return;
        }
    }
}

void THashManager::SetDefault() {
    FDefaultHashStr = QStringLiteral("SHA1");
    SelectHashClass(THashClass::hcSHA1);
}

int THashManager::DigestSize() const {
    auto hash = NewHash(FHashClass);
    return hash ? static_cast<int>(hash->DigestSize()) : 0;
}

QString THashManager::GetHex(const QString& text) {
    return CipherBytesToText(CipherAnsiBytes(text), -1);
}
