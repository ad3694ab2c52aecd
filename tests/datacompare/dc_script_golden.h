#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

// A SQL Server data script is UTF-16 with its mark and CR LF; a MySQL or Oracle one UTF-8 without a mark and LF.
inline QString ScriptText(const QByteArray& Bytes) {
    if (Bytes.startsWith("\xFF\xFE")) return QStringDecoder(QStringDecoder::Utf16LE).decode(Bytes.mid(2));
    if (Bytes.startsWith("\xEF\xBB\xBF")) return QStringLiteral("<UTF-8 byte-order mark>");
    return QString::fromUtf8(Bytes);
}

// Data script goldens are kept as written and compared byte for byte. An empty answer means they match;
// ZELVO_UPDATE_GOLDEN rewrites the golden (never under CI=true).
inline QString CompareScriptWithGolden(const QString& Name, const QByteArray& Actual) {
    const QString Path = qEnvironmentVariable("ZELVO_TEST_DATA") + QStringLiteral("/datacompare/") + Name;
    if (!qEnvironmentVariableIsEmpty("ZELVO_UPDATE_GOLDEN")) {
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            return QStringLiteral("golden update refused under CI: ") + Path;
        QDir().mkpath(QFileInfo(Path).absolutePath());
        QFile Out(Path);
        if (!Out.open(QIODevice::WriteOnly) || Out.write(Actual) != Actual.size())
            return QStringLiteral("cannot write golden file ") + Path;
        return QStringLiteral("golden rewritten, review the diff: ") + Path;
    }
    QFile In(Path);
    if (!In.open(QIODevice::ReadOnly)) return QStringLiteral("no golden file ") + Path;
    const QByteArray Golden = In.readAll();
    if (Golden == Actual) return QString();
    const auto Lines = [](const QByteArray& B) { return ScriptText(B).split(QStringLiteral("\n")); };
    const QStringList G = Lines(Golden), A = Lines(Actual);
    for (qsizetype I = 0; I < qMax(G.size(), A.size()); ++I) {
        const QString GL = I < G.size() ? G[I] : QString(), AL = I < A.size() ? A[I] : QString();
        if (GL != AL) return QStringLiteral("%1 line %2: expected [%3] got [%4]").arg(Name).arg(I + 1).arg(GL, AL);
    }
    return Name + QStringLiteral(": differs (byte-order mark or line ends)");
}

inline QByteArray ReadScriptBytes(const QString& File) {
    QFile F(File);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}
