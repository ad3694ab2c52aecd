#pragma once

// Damaged copies of files the suite writes, for the reader fuzz tests: the same copies for the same seed, so a
// failure reproduces. ZELVO_FUZZ_SEED and ZELVO_FUZZ_COUNT override the seed and the number of copies.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QString>
#include <vector>

struct TDamagedCopy {
    QString What; // the damage done, for the failure message
    QByteArray Bytes;
};

inline quint32 FuzzSeed(quint32 Default) {
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("ZELVO_FUZZ_SEED").toUInt(&ok);
    return ok ? seed : Default;
}

inline int FuzzCount(int Default) {
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("ZELVO_FUZZ_COUNT", &ok);
    return ok && count > 0 ? count : Default;
}

namespace fuzz_detail {

// A random position in Bytes right after one of the characters C; -1 when there is none.
inline qsizetype After(const QByteArray& Bytes, char C, QRandomGenerator& Rng) {
    const qsizetype n = Bytes.count(C);
    if (n == 0) return -1;
    qsizetype k = qsizetype(Rng.bounded(quint32(n)));
    for (qsizetype i = 0; i < Bytes.size(); ++i)
        if (Bytes[i] == C && k-- == 0) return i + 1;
    return -1;
}

inline QString Damage(QByteArray& B, int Kind, QRandomGenerator& Rng) {
    auto pos = [&](qsizetype n) { return n > 0 ? qsizetype(Rng.bounded(quint32(n))) : 0; };
    switch (Kind) {
    case 0: {
        const qsizetype at = pos(B.size());
        B.truncate(at);
        return QStringLiteral("cut at %1").arg(at);
    }
    case 1: {
        QString what = QStringLiteral("flipped");
        for (int i = 0, n = 1 + int(Rng.bounded(4)); i < n && !B.isEmpty(); ++i) {
            const qsizetype at = pos(B.size());
            B[at] = char(Rng.bounded(256));
            what += QStringLiteral(" %1").arg(at);
        }
        return what;
    }
    case 2:
    case 3: {
        const char c = Kind == 2 ? '>' : '"';
        const qsizetype at = After(B, c, Rng);
        if (at > 0) B.remove(at - 1, 1);
        return QStringLiteral("no '%1' at %2").arg(QLatin1Char(c)).arg(at - 1);
    }
    case 4: {
        const qsizetype at = qMax<qsizetype>(0, After(B, '>', Rng));
        B.insert(at, QByteArray(200000, Rng.bounded(2) ? '9' : 'x'));
        return QStringLiteral("huge value at %1").arg(at);
    }
    case 5: {
        const qsizetype at = qMax<qsizetype>(0, After(B, '>', Rng));
        const int levels = Rng.bounded(2) ? 300 : 5000;
        B.insert(at, QByteArray("<a>").repeated(levels) + QByteArray("</a>").repeated(levels));
        return QStringLiteral("%1 levels at %2").arg(levels).arg(at);
    }
    case 6: {
        static const char* const kBad[] = {"\xFF", "\xC3\x28", "\xE2\x80", "\xF0\x9F\x98", "\xED\xA0\x80", "\xC0\x80"};
        const int k = int(Rng.bounded(6));
        const qsizetype at = pos(B.size());
        B.insert(at, kBad[k]);
        return QStringLiteral("invalid UTF-8 %1 at %2").arg(k).arg(at);
    }
    default: {
        const QString text = QString::fromUtf8(B.startsWith("\xEF\xBB\xBF") ? B.mid(3) : B);
        QByteArray wide("\xFF\xFE");
        wide.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        const qsizetype at = 1 + 2 * pos(wide.size() / 2);
        B = wide.left(qMin(at, wide.size() - 1));
        return QStringLiteral("UTF-16 of odd length %1").arg(B.size());
    }
    }
}

} // namespace fuzz_detail

// Count damaged copies of Original: cuts, flipped bytes, a missing '>' or '"', a huge value, deep nesting,
// invalid UTF-8, UTF-16 of odd length, and two of these at once.
inline std::vector<TDamagedCopy> DamagedCopies(const QByteArray& Original, int Count, quint32 Seed) {
    QRandomGenerator rng(Seed);
    std::vector<TDamagedCopy> out;
    out.reserve(size_t(Count));
    for (int i = 0; i < Count; ++i) {
        QByteArray bytes = Original;
        const int kind = i % 9;
        QString what = fuzz_detail::Damage(bytes, kind == 8 ? int(rng.bounded(7)) : kind, rng);
        if (kind == 8) what += QStringLiteral(", then ") + fuzz_detail::Damage(bytes, int(rng.bounded(8)), rng);
        out.push_back({QStringLiteral("copy %1 (seed %2): %3").arg(i).arg(Seed).arg(what), bytes});
    }
    return out;
}

// Every file under Folder with its bytes, to show that a load changed none of them.
inline QMap<QString, QByteArray> FolderState(const QString& Folder) {
    QMap<QString, QByteArray> state;
    QDir dir(Folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        QFile f(dir.filePath(name));
        state.insert(name, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
    }
    return state;
}

inline void WriteFuzzFile(const QString& Path, const QByteArray& Bytes) {
    QFile f(Path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(Bytes);
}
