#include "reports/reports_registration.h"

#include "core/base/model_types.h"
#include "reports/mysql_print.h"
#include "reports/oracle_print.h"
#include "reports/sqlsvr_print.h"
#include "widgets/report_port.h"

namespace {

template <class TWriter> TReportBuilderCreator Creator() {
    return [] { return std::unique_ptr<IReportBuilder>(std::make_unique<TWriter>()); };
}

} // namespace

void RegisterReportsLibrary() {
    Q_INIT_RESOURCE(report_templates);
    RegisterReportBuilder(int(ModelTypes::ltSQLServer), Creator<TSQLSvrPrint>());
    RegisterReportBuilder(int(ModelTypes::ltOracle), Creator<TOraclePrint>());
    RegisterReportBuilder(int(ModelTypes::ltMySQL), Creator<TMySQLPrint>());
}
