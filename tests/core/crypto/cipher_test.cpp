#include <gtest/gtest.h>

#include "core/crypto/cipher_manager.h"
#include "core/crypto/cipher_text.h"
#include "core/crypto/hash_manager.h"
#include "core/crypto/stored_password.h"

namespace {

QByteArray Hex(const char* text) {
    return QByteArray::fromHex(text);
}

TEST(CipherText, ThirtyTwoCharacterForm) {
    EXPECT_EQ(Encode32Text(QByteArray("abc")), QStringLiteral("bw2gg"));
    EXPECT_EQ(Decode32Text(QStringLiteral("bw2gg")), QByteArray("abc"));
    // Blanks and line breaks inside the text are skipped.
    EXPECT_EQ(Decode32Text(QStringLiteral(" bw\r\n2 g\tg ")), QByteArray("abc"));
    const QByteArray all = Hex("00ff7f80010203fefdfc");
    EXPECT_EQ(Decode32Text(Encode32Text(all)), all);
}

TEST(CipherText, FormatsRoundTrip) {
    const QByteArray bytes = Hex("00017f80fffe4142430a");
    for (int format : {0, 1, -1, 2, 3, 4, 5, 6, -2})
        EXPECT_EQ(CipherTextToBytes(CipherBytesToText(bytes, format), format), bytes) << format;
    EXPECT_EQ(CipherBytesToText(Hex("abcd"), 0), QStringLiteral("ABCD"));
    EXPECT_EQ(CipherBytesToText(Hex("abcd"), -1), QStringLiteral("abcd"));
    EXPECT_EQ(CipherBytesToText(QByteArray("ab"), 3), QStringLiteral("YWI="));
    EXPECT_THROW(CipherTextToBytes(QStringLiteral("zz"), 0), ECipherError);
    EXPECT_THROW(CipherTextToBytes(QStringLiteral("Y*I="), 3), ECipherError);
}

TEST(HashManager, PublishedVectors) {
    THashManager hash;
    hash.SelectHashByName(QString());
    EXPECT_EQ(hash.DefaultHashStr(), QStringLiteral("RipeMD256"));
    EXPECT_EQ(hash.DigestSize(), 32);
    hash.CalcString(QString());
    EXPECT_EQ(hash.FormatDigest(3), QStringLiteral("02ba4c4e5f8ecd1877fc52d64d30e37a2d9774fb1e5d026380ae0168e3c5522d"));
    hash.CalcString(QStringLiteral("abc"));
    EXPECT_EQ(hash.FormatDigest(3), QStringLiteral("afbd6e228b9d8cbbcef5ca2d03e6dba10ac0bc7dcbe4680e1e42d2e975459b65"));

    hash.SelectHashByName(QStringLiteral("MD5"));
    hash.CalcString(QStringLiteral("abc"));
    EXPECT_EQ(hash.FormatDigest(0), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_EQ(hash.FormatDigest(5), QStringLiteral("kAFQmDzST7DWlj99KOF/cg=="));

    // Names are case-sensitive; an unknown or unsupported name changes nothing.
    for (const char* name : {"md5", "Haval128", "Snefru256", "nonsense"}) {
        hash.SelectHashByName(QString::fromLatin1(name));
        EXPECT_EQ(hash.HashClass(), THashClass::hcMD5) << name;
    }
}

TEST(HashManager, NoSelectionUsesSha1) {
    THashManager hash;
    hash.CalcString(QStringLiteral("abc"));
    EXPECT_EQ(hash.HashClass(), THashClass::hcSHA1);
    EXPECT_EQ(hash.FormatDigest(3), QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
    EXPECT_EQ(THashManager::GetHex(QStringLiteral("AZ")), QStringLiteral("415a"));
}

TEST(CipherManager, BlowfishVectorThroughTheMode) {
    // With key FF.. the feedback vector E(FF..) is the published 51866FD5B85ECB8A, so the plain block ~F
    // enciphers to E(FF..) again; key 00.. gives E(00..) = 4EF997456198DD78 through F's complement.
    TCipherManager cipher;
    const QByteArray ones = Hex("ffffffffffffffff");
    const QByteArray f = Hex("51866fd5b85ecb8a");
    QByteArray plain(8, 0);
    for (int i = 0; i < 8; ++i)
        plain[i] = static_cast<char>(~f[i]);
    EXPECT_EQ(cipher.Encrypt(plain, ones), f);
    EXPECT_EQ(cipher.Decrypt(f, ones), plain);

    // Under key 00.. the feedback vector is E(FF..) = 014933E0CDAFF6E4, another published value: that block
    // enciphers to E(00..).
    const QByteArray zeros(8, 0);
    const QByteArray fz = Hex("014933e0cdaff6e4");
    EXPECT_EQ(cipher.Encrypt(fz, zeros), Hex("4ef997456198dd78"));
    EXPECT_EQ(cipher.Decrypt(Hex("4ef997456198dd78"), zeros), fz);
}

TEST(CipherManager, RoundTripsEveryLengthAndCipher) {
    for (int cipherNumber = 0; cipherNumber < 4; ++cipherNumber) {
        for (int length : {1, 3, 4, 5, 8, 9, 17}) {
            TCipherManager cipher;
            cipher.SetDefault(cipherNumber);
            const QString text = QString::fromUtf16(u"Pässwörd€\u4E2D\u6587abcdefghijk").left(length);
            const QString coded = cipher.EncodeString(text, QStringLiteral("secret"), true, 2);
            EXPECT_EQ(coded.size(), (16 * length + 4) / 5);
            EXPECT_EQ(cipher.DecodeString(coded, QStringLiteral("secret"), true, 2), text)
                << cipherNumber << " " << length;
            EXPECT_NE(cipher.DecodeString(coded, QStringLiteral("other"), true, 2), text);
        }
    }
}

TEST(CipherManager, Errors) {
    TCipherManager cipher;
    EXPECT_EQ(cipher.EncodeString(QString(), QStringLiteral("k"), false, 2), QString());
    EXPECT_THROW(cipher.EncodeString(QStringLiteral("x"), QString(57, QLatin1Char('k')), false, 2), ECipherError);
    EXPECT_EQ(cipher.DecodeString(QStringLiteral("b"), QStringLiteral("secret"), true, 2), QString());
    cipher.SetMode(3);
    EXPECT_THROW(cipher.EncodeString(QStringLiteral("x"), QStringLiteral("secret"), true, 2), ECipherError);
    cipher.SetMode(12); // out of range: unchanged
    EXPECT_EQ(cipher.Mode(), 3);
}

TEST(StoredPassword, RoundTripsAndFormat) {
    for (const QString& p : {QStringLiteral("a"), QStringLiteral("abcd"), QStringLiteral("abcde"),
                             QStringLiteral("pa ss,\"word\"\r\n€")}) {
        bool ok = false;
        const QString stored = EncodePassword(p, 0, &ok);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(stored.startsWith(QLatin1Char('!')));
        EXPECT_EQ(stored.size(), 1 + (16 * p.size() + 4) / 5);
        EXPECT_EQ(EncodePassword(p), stored);
        EXPECT_EQ(DecodePassword(stored), p);
    }
    EXPECT_EQ(EncodePassword(QString()), QString());
    EXPECT_EQ(DecodePassword(QString()), QString());
    EXPECT_EQ(DecodePassword(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(DecipherStoredKey(StoredKeyText(0)).size(), 23);
}

TEST(StoredPassword, KeyFromSettingsAndFailures) {
    const QString stored = EncodePassword(QStringLiteral("secret"));
    // Another installation key gives another text; the defaults come back with empty settings.
    TCipherManager c;
    const QString otherKey =
        c.EncodeString(QStringLiteral("another-key-of-23-chars"), QStringLiteral("phrase"), false, -1);
    SetStoredPasswordKey(otherKey, QStringLiteral("phrase"));
    const QString other = EncodePassword(QStringLiteral("secret"));
    EXPECT_NE(other, stored);
    EXPECT_EQ(DecodePassword(other), QStringLiteral("secret"));

    // A key that cannot be deciphered stores nothing rather than the password in clear.
    SetStoredPasswordKey(QStringLiteral("not hex"), QStringLiteral("phrase"));
    bool ok = true;
    EXPECT_EQ(EncodePassword(QStringLiteral("secret"), 0, &ok), QString());
    EXPECT_FALSE(ok);
    EXPECT_EQ(DecodePassword(stored, 0, &ok), QString()); // never the enciphered text as the password
    EXPECT_FALSE(ok);
    EXPECT_EQ(DecodePassword(stored), QString());

    SetStoredPasswordKey(QString(), QString());
    EXPECT_EQ(EncodePassword(QStringLiteral("secret")), stored);
}

} // namespace
