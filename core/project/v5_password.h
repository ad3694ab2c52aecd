#pragma once

// Passwords in project files of the previous major version. Kept apart from the importer so that the program's
// secrets can install the key without the project kinds.

#include <QByteArray>
#include <QString>

// The key both password forms of those files are enciphered under; a site value replaces the default.
QString DefaultV5PasswordKey();
void SetV5PasswordKey(const QString& Key);
// Throws ECipherError when the text cannot be deciphered.
QString DecodeV5Password(const QString& Value);
// The older form's last step: hexadecimal digit pairs, two pairs a UTF-16 unit, low byte first.
QString V5HexPairsToText(const QByteArray& Pairs);
