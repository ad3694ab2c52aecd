#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace CryptoPP {
class HashTransformation;
}

// Digest algorithms that can be selected; names of the classic list that the library lacks are not selectable.
enum class THashClass {
    hcNone,
    hcMD2,
    hcMD4,
    hcMD5,
    hcRipeMD128,
    hcRipeMD160,
    hcRipeMD256,
    hcRipeMD320,
    hcSHA1,
    hcSHA256,
    hcSHA384,
    hcSHA512,
    hcTiger,
    hcPanama,
    hcWhirlpool
};

// A message digest with a selectable algorithm and several text forms of the result.
// Used by one thread at a time; the library-wide default is shared by all managers.
class THashManager {
public:
    THashManager() = default;

    void CalcString(const QString& text);
    void CalcFile(const QString& fileName); // throws ECipherError when the file cannot be read
    void CalcBytes(const QByteArray& bytes);

    // 1 raw bytes, 3 lower hex, 4 the 32-character form, 5 Base64, 6 PGP armour, 7 uuencode, 8 xxencode,
    // 9 escaped text, anything else upper hex.
    QString FormatDigest(int code) const;

    void SelectHashClass(THashClass algorithm);
    void SelectHashByName(const QString& name);
    void SetDefault();
    int DigestSize() const;
    static QString GetHex(const QString& text);

    THashClass HashClass() const { return FHashClass; }
    const QByteArray& Digest() const { return FDigest; }
    const QString& DefaultHashStr() const { return FDefaultHashStr; }

    static THashClass LibraryDefault();
    static std::unique_ptr<CryptoPP::HashTransformation> NewHash(THashClass algorithm);
    static QByteArray DigestOf(THashClass algorithm, const QByteArray& bytes);

private:
    THashClass FHashClass = THashClass::hcNone;
    QByteArray FDigest;
    QString FDefaultHashStr;
};
