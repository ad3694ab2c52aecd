/*
 * Encodes the text as UTF-8 once, then either writes those bytes to the stored file or compares
 * them with it, as the environment decides. The update branch returns before any comparison, and
 * each of its outcomes is a message. A mismatch is narrowed to the first line that differs.
 */
#include "tests/support/golden.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// A line as the failure message shows it: the line ends visible.
QString Visible(QByteArray Line) {
    Line.replace("\r", "\\r");
    return QString::fromUtf8(Line);
}

} // namespace

QString CompareWithGolden(const QString& Folder, const QString& Name, const QString& Actual) {
    const QString Path = qEnvironmentVariable("ZELVO_TEST_DATA") + u'/' + Folder + u'/' + Name;
    const QByteArray Bytes = Actual.toUtf8();
    if (!qEnvironmentVariableIsEmpty("ZELVO_UPDATE_GOLDEN")) {
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            return QStringLiteral("golden update refused under CI: ") + Path;
        QDir().mkpath(QFileInfo(Path).absolutePath());
        QFile Out(Path);
        if (!Out.open(QIODevice::WriteOnly) || Out.write(Bytes) != Bytes.size())
            return QStringLiteral("cannot write golden file ") + Path;
        return QStringLiteral("golden rewritten, review the diff: ") + Path;
    }
    QFile In(Path);
    if (!In.open(QIODevice::ReadOnly)) return QStringLiteral("no golden file ") + Path;
    const QByteArray Golden = In.readAll();
    if (Golden == Bytes) return QString();
    const QList<QByteArray> G = Golden.split('\n'), A = Bytes.split('\n');
    for (qsizetype I = 0; I < std::max(G.size(), A.size()); ++I) {
        const QByteArray GL = I < G.size() ? G[I] : QByteArray(), AL = I < A.size() ? A[I] : QByteArray();
        if (GL != AL)
            return QStringLiteral("%1 line %2: expected [%3] got [%4]")
                .arg(Name)
                .arg(I + 1)
                .arg(Visible(GL), Visible(AL));
    }
    // Reached when only newlines at the end differ: "a\n" splits into "a" and "", and the line "a"
    // lacks reads as "" too.
    return Name + QStringLiteral(": differs");
}
