#include "core/crypto/stored_password.h"

#include <QMutex>
#include <QtGlobal>

#include "core/crypto/cipher_manager.h"
#include "core/crypto/cipher_text.h"

namespace {

const char kDefaultPassPhrase[] = "7C3E91A4-2B6D-4F08-9A15-D3E6C0B84F27";
const char kDefaultKeyText[] =
    "19d34b0f549e285d2fd3788ce3616287934bdcb5f99207b653a18fb1659dad47cac6ccd85cdaed441481bb7494d8";

QMutex gKeyLock;
QString gKeyText;
QString gPassPhrase;

} // namespace

QString DefaultStoredKeyText() {
    return QString::fromLatin1(kDefaultKeyText);
}

QString DefaultStoredPassPhrase() {
    return QString::fromLatin1(kDefaultPassPhrase);
}

void SetStoredPasswordKey(const QString& encipheredKey, const QString& passPhrase) {
    QMutexLocker lock(&gKeyLock);
    gKeyText = encipheredKey;
    gPassPhrase = passPhrase;
}

QString StoredKeyText(int selector) {
    QMutexLocker lock(&gKeyLock);
    if (selector == 0) return gKeyText.isEmpty() ? DefaultStoredKeyText() : gKeyText;
    return gPassPhrase.isEmpty() ? DefaultStoredPassPhrase() : gPassPhrase;
}

QString DecipherStoredKey(const QString& keyText) {
    TCipherManager cipher;
    cipher.SetDefault(0);
    cipher.SetMode(0);
    const QString key = cipher.DecodeString(keyText, StoredKeyText(1), false, -1);
    if (key.isEmpty()) throw ECipherError(QStringLiteral("The stored-password key could not be deciphered."));
    return key;
}

QString EncodePassword(const QString& value, int selector, bool* ok) {
    if (ok) *ok = true;
    if (value.isEmpty()) return value;
    try {
        TCipherManager cipher;
        return QLatin1Char('!') + cipher.EncodeString(value, DecipherStoredKey(StoredKeyText(selector)), true, 2);
    } catch (const std::exception& e) {
        qWarning("A password could not be enciphered and is not stored: %s", e.what());
    }
    if (ok) *ok = false;
    return QString();
}

QString DecodePassword(const QString& value, int selector, bool* ok) {
    if (ok) *ok = true;
    if (!value.startsWith(QLatin1Char('!'))) return value;
    try {
        TCipherManager cipher;
        return cipher.DecodeString(value.mid(1), DecipherStoredKey(StoredKeyText(selector)), true, 2);
    } catch (const std::exception& e) {
        // The enciphered text is no password: handed on, it would be sent to a server as one.
        qWarning("A stored password could not be deciphered and is left empty: %s", e.what());
    }
    if (ok) *ok = false;
    return QString();
}
