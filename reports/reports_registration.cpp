#include "reports/reports_registration.h"

#include "core/base/model_types.h"
#include "reports/mysql_print.h"
#include "ui/common/report_port.h"

void RegisterReportsLibrary() {
    Q_INIT_RESOURCE(report_templates);
    RegisterReportBuilder(int(ModelTypes::ltMySQL),
                          [] { return std::unique_ptr<IReportBuilder>(std::make_unique<TMySQLPrint>()); });
}
