#pragma once

#include <QByteArray>
#include <QString>

#include "core/base/errors.h"

// Raised by the cipher and digest managers: a bad key, a text not valid in its format, an unknown mode.
class ECipherError : public EZelvoError {
public:
    using EZelvoError::EZelvoError;
};

// 8-bit form (Windows-1252) of a text for keys, digests and cipher text.
QByteArray CipherAnsiBytes(const QString& text);
QString CipherAnsiText(const QByteArray& bytes);

// The 32-character text form: five bits per character, least significant bit first.
QString Encode32Text(const QByteArray& bytes);
// Characters outside the alphabet (blanks, line breaks) are skipped; left-over bits are dropped.
QByteArray Decode32Text(const QString& text);

// Text format codes of the cipher operations: 0 upper hex, 1/-1 lower hex, 2 the 32-character form, 3 Base64,
// 4 PGP armour, 5 uuencode, 6 xxencode, -2 raw 8-bit text.
QString CipherBytesToText(const QByteArray& bytes, int format);
QByteArray CipherTextToBytes(const QString& text, int format); // throws ECipherError
