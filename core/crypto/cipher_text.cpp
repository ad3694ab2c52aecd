#include "core/crypto/cipher_text.h"

#include <array>

#include "core/base/text_rules.h"

namespace {

const char kAlphabet32[] = "abcdefghijklnpqrstuwxyz123456789";
const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const char kUU[] = "`!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_";
const char kXX[] = "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

QString ToHex(const QByteArray& bytes, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    QString out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += QLatin1Char(digits[b >> 4]);
        out += QLatin1Char(digits[b & 15]);
    }
    return out;
}

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

QByteArray FromHex(const QString& text) {
    QByteArray out;
    int high = -1;
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u' ' || c == u'\r' || c == u'\n' || c == u'\t') continue;
        const int v = HexValue(c);
        if (v < 0) throw ECipherError(QStringLiteral("Invalid character in hexadecimal text."));
        if (high < 0) {
            high = v;
        } else {
            out += static_cast<char>((high << 4) | v);
            high = -1;
        }
    }
    if (high >= 0) throw ECipherError(QStringLiteral("Hexadecimal text of odd length."));
    return out;
}

// Three bytes to four characters of a 64-character alphabet, most significant bits first.
QString To64(const QByteArray& bytes, const char* alphabet, bool pad) {
    QString out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; i += 3) {
        const quint32 b0 = p[i];
        const quint32 b1 = i + 1 < n ? p[i + 1] : 0;
        const quint32 b2 = i + 2 < n ? p[i + 2] : 0;
        const quint32 v = (b0 << 16) | (b1 << 8) | b2;
        const int chars = n - i >= 3 ? 4 : static_cast<int>(n - i) + 1;
        for (int k = 0; k < 4; ++k) {
            if (k < chars)
                out += QLatin1Char(alphabet[(v >> (18 - 6 * k)) & 63]);
            else if (pad)
                out += QLatin1Char('=');
        }
    }
    return out;
}

QByteArray From64(const QString& text, const char* alphabet, bool stopAtPad) {
    std::array<int, 128> map;
    map.fill(-1);
    for (int i = 0; i < 64; ++i)
        map[static_cast<unsigned char>(alphabet[i])] = i;
    QByteArray out;
    quint32 acc = 0;
    int bits = 0;
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'\r' || c == u'\n' || c == u'\t' || (c == u' ' && map[' '] < 0)) continue;
        if (stopAtPad && c == u'=') break;
        const int v = c < 128 ? map[c] : -1;
        if (v < 0) throw ECipherError(QStringLiteral("Invalid character in encoded text."));
        acc = (acc << 6) | static_cast<quint32>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    return out;
}

quint32 Crc24(const QByteArray& bytes) {
    quint32 crc = 0xB704CE;
    for (char c : bytes) {
        crc ^= static_cast<quint32>(static_cast<unsigned char>(c)) << 16;
        for (int i = 0; i < 8; ++i) {
            crc <<= 1;
            if (crc & 0x1000000) crc ^= 0x1864CFB;
        }
    }
    return crc & 0xFFFFFF;
}

QString ToPgp(const QByteArray& bytes) {
    const quint32 crc = Crc24(bytes);
    QByteArray crcBytes;
    crcBytes += static_cast<char>((crc >> 16) & 0xFF);
    crcBytes += static_cast<char>((crc >> 8) & 0xFF);
    crcBytes += static_cast<char>(crc & 0xFF);
    return To64(bytes, kBase64, true) + QLatin1Char('=') + To64(crcBytes, kBase64, false);
}

QByteArray FromPgp(const QString& text) {
    // The checksum follows the last '=' that starts a four-character group.
    const qsizetype mark = text.lastIndexOf(QLatin1Char('='));
    if (mark < 0 || text.size() - mark - 1 != 4)
        throw ECipherError(QStringLiteral("Armoured text without its checksum."));
    const QByteArray body = From64(text.left(mark), kBase64, true);
    const QByteArray crc = From64(text.mid(mark + 1), kBase64, false);
    const quint32 want = crc.size() == 3 ? (static_cast<quint32>(static_cast<unsigned char>(crc[0])) << 16) |
                                               (static_cast<quint32>(static_cast<unsigned char>(crc[1])) << 8) |
                                               static_cast<unsigned char>(crc[2])
                                         : 0xFFFFFFFF;
    if (want != Crc24(body)) throw ECipherError(QStringLiteral("Armoured text fails its checksum."));
    return body;
}

} // namespace

QByteArray CipherAnsiBytes(const QString& text) {
    return ToAnsi(text);
}

QString CipherAnsiText(const QByteArray& bytes) {
    return FromAnsi(bytes);
}

QString Encode32Text(const QByteArray& bytes) {
    const qsizetype bitCount = bytes.size() * 8;
    QString out;
    out.reserve((bitCount + 4) / 5);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype bit = 0; bit < bitCount; bit += 5) {
        int v = 0;
        for (int k = 0; k < 5; ++k) {
            const qsizetype b = bit + k;
            if (b < bitCount && (p[b >> 3] >> (b & 7)) & 1) v |= 1 << k;
        }
        out += QLatin1Char(kAlphabet32[v]);
    }
    return out;
}

QByteArray Decode32Text(const QString& text) {
    std::array<int, 128> map;
    map.fill(-1);
    for (int i = 0; i < 32; ++i)
        map[static_cast<unsigned char>(kAlphabet32[i])] = i;
    QByteArray out;
    quint32 acc = 0;
    int bits = 0;
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        const int v = c < 128 ? map[c] : -1;
        if (v < 0) continue;
        acc |= static_cast<quint32>(v) << bits;
        bits += 5;
        if (bits >= 8) {
            out += static_cast<char>(acc & 0xFF);
            acc >>= 8;
            bits -= 8;
        }
    }
    return out;
}

QString CipherBytesToText(const QByteArray& bytes, int format) {
    switch (format) {
    case 0:
        return ToHex(bytes, true);
    case 1:
    case -1:
        return ToHex(bytes, false);
    case 2:
        return Encode32Text(bytes);
    case 3:
        return To64(bytes, kBase64, true);
    case 4:
        return ToPgp(bytes);
    case 5:
        return To64(bytes, kUU, false);
    case 6:
        return To64(bytes, kXX, false);
    case -2:
        return CipherAnsiText(bytes);
    default:
        throw ECipherError(QStringLiteral("Unknown text format %1.").arg(format));
    }
}

QByteArray CipherTextToBytes(const QString& text, int format) {
    switch (format) {
    case 0:
    case 1:
    case -1:
        return FromHex(text);
    case 2:
        return Decode32Text(text);
    case 3:
        return From64(text, kBase64, true);
    case 4:
        return FromPgp(text);
    case 5:
        return From64(text, kUU, false);
    case 6:
        return From64(text, kXX, false);
    case -2:
        return CipherAnsiBytes(text);
    default:
        throw ECipherError(QStringLiteral("Unknown text format %1.").arg(format));
    }
}
