#include "settings_test_support.h"

#include "core/settings/settings_registration.h"

#include <QFile>

void StartSettings() { RegisterSettingsClasses(); }

QString ReadText(const QString& FileName) {
    QFile F(FileName);
    if (!F.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(F.readAll());
}

QString CompareWithGolden(const QString& GoldenName, const QString& Actual) {
    const QString Path = qEnvironmentVariable("ZELVO_TEST_DATA") + QStringLiteral("/core/") + GoldenName;
    if (!qEnvironmentVariableIsEmpty("ZELVO_UPDATE_GOLDEN")) {
        // A rewritten golden proves nothing by itself: the run fails until the diff is reviewed and the run repeated.
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            return QStringLiteral("ZELVO_UPDATE_GOLDEN is refused under CI=true");
        QFile F(Path);
        if (!F.open(QIODevice::WriteOnly) || F.write(Actual.toUtf8()) < 0)
            return QStringLiteral("golden %1 could not be rewritten").arg(Path);
        return QStringLiteral("golden rewritten, review the diff: ") + Path;
    }
    const QString Golden = ReadText(Path);
    if (Golden.isEmpty()) return QStringLiteral("no golden file ") + Path;
    if (Golden == Actual) return QString();
    const QStringList G = Golden.split(QLatin1Char('\n')), A = Actual.split(QLatin1Char('\n'));
    for (qsizetype I = 0; I < std::max(G.size(), A.size()); ++I) {
        const QString GL = I < G.size() ? G[I] : QString(), AL = I < A.size() ? A[I] : QString();
        if (GL != AL) return QStringLiteral("line %1: expected [%2] got [%3]").arg(I + 1).arg(GL, AL);
    }
    return QStringLiteral("differs");
}
