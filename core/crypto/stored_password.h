#pragma once

#include <QString>

// Passwords in files are "!" followed by the 32-character text of their Blowfish cipher text, keyed by the
// RIPEMD-256 digest of the stored-password key. The key is kept enciphered under a pass phrase; both come
// from the installation's settings, with the values every earlier file was written under as defaults.

QString DefaultStoredKeyText();
QString DefaultStoredPassPhrase();
// Installed at start-up from the settings; empty texts restore the defaults. Main thread, before any file work.
void SetStoredPasswordKey(const QString& encipheredKey, const QString& passPhrase);

// Selector 0: the enciphered key text; any other selector: the pass phrase.
QString StoredKeyText(int selector);
// Throws ECipherError when the key cannot be deciphered: a password is never enciphered under a made-up key.
QString DecipherStoredKey(const QString& keyText);

// Never throw. A password that cannot be enciphered is stored as an empty value (never in clear) and *ok is
// set false; a value that cannot be deciphered gives a warning, an empty password and *ok false.
QString EncodePassword(const QString& value, int selector = 0, bool* ok = nullptr);
QString DecodePassword(const QString& value, int selector = 0, bool* ok = nullptr);
