#include "core/project/v5_password.h"

#include "core/crypto/cipher_manager.h"
#include "core/crypto/cipher_text.h"
#include "core/crypto/hash_manager.h"

namespace {

QString& V5Key() {
    static QString Key = DefaultV5PasswordKey();
    return Key;
}

int HexDigit(char C) {
    // The older form counts only "1" to "9" and "A" to "F"; everything else, "0" and lower case included, is 0.
    if (C >= '1' && C <= '9') return C - '0';
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    return 0;
}

} // namespace

QString DefaultV5PasswordKey() {
    return QStringLiteral("4816mKWnvp&*!u)qjzP+2$9");
}

void SetV5PasswordKey(const QString& Key) {
    V5Key() = Key.isEmpty() ? DefaultV5PasswordKey() : Key;
}

QString V5HexPairsToText(const QByteArray& Pairs) {
    QString Result;
    for (qsizetype i = 0; i + 3 < Pairs.size(); i += 4) {
        const int Low = HexDigit(Pairs[i]) * 16 + HexDigit(Pairs[i + 1]);
        const int High = HexDigit(Pairs[i + 2]) * 16 + HexDigit(Pairs[i + 3]);
        Result += QChar(char16_t(High * 256 + Low));
    }
    return Result;
}

QString DecodeV5Password(const QString& Value) {
    if (Value.isEmpty() || Value == u"!") return QString();
    TCipherManager Cipher;
    Cipher.SetDefault(0);
    Cipher.SetMode(0);
    if (Value.startsWith(u'!')) return Cipher.DecodeString(Value.mid(1), V5Key(), true, 2);
    // The older form: Blowfish keyed by the Base64 text of the key's MD5 digest, over Base64 cipher text.
    THashManager Hash;
    Hash.SelectHashClass(THashClass::hcMD5);
    Hash.CalcBytes(CipherAnsiBytes(V5Key()));
    const QByteArray Key = CipherAnsiBytes(Hash.FormatDigest(5));
    const QByteArray Bytes = CipherTextToBytes(Value, 3);
    if (Bytes.isEmpty()) return QString();
    return V5HexPairsToText(Cipher.Decrypt(Bytes, Key));
}
