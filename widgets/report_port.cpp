/*
 * Keeps one creator function per load type in a map and calls the matching one on request, so
 * callers reach a builder without knowing its class.
 */
#include "widgets/report_port.h"

#include <QHash>

namespace {
// Built on first use, so a registration made during static initialisation finds the map ready.
QHash<int, TReportBuilderCreator>& Creators() {
    static QHash<int, TReportBuilderCreator> C;
    return C;
}
} // namespace

void RegisterReportBuilder(int LoadType, TReportBuilderCreator Creator) {
    if (Creator)
        Creators().insert(LoadType, std::move(Creator));
    else
        Creators().remove(LoadType);
}

std::unique_ptr<IReportBuilder> CreateReportBuilder(int LoadType) {
    const auto It = Creators().constFind(LoadType);
    return It == Creators().constEnd() ? nullptr : (*It)();
}

QString ReportsUnavailableText() {
    return QStringLiteral("HTML reports are not available in this build");
}
