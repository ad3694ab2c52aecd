#include "tests/reports/schema_report_run.h"

#include "compare/script_environment.h"
#include "compare/script_manager.h"
#include "core/model/compare_results.h"
#include "core/model/schema.h"
#include "core/project/base_project.h"
#include "core/project/project_list.h"
#include "core/settings/system_settings.h"
#include "reports/reports_registration.h"

#include <QTemporaryDir>

struct TSchemaReportRun::TData {
    QTemporaryDir Reports;
    TSystemSettings Settings;
    TProjectList List;
    TProjectListItem* Item = nullptr;
    TScriptEnvironmentScope Pin{{[] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)); },
                                 [] { return QLocale::c(); }, [](int) { return 73; }}};
};

TSchemaReportRun::TSchemaReportRun() : D(std::make_unique<TData>()) {
    RegisterReportsLibrary();
    D->Settings.WriteReportfolder(D->Reports.path());
    InstallScriptSettings(&D->Settings);
    D->Item = D->List.Add();
    D->Item->ID = 5;
    D->Item->ProjectName = QStringLiteral("Nightly");
}

TSchemaReportRun::~TSchemaReportRun() {
    InstallScriptSettings(nullptr);
}

bool TSchemaReportRun::IsValid() const {
    return D->Reports.isValid();
}

void TSchemaReportRun::SetRun(TSchema* Source, TSchema* Target, const QString& Group, int Status,
                              TBasicObject* SourceObject, TBasicObject* TargetObject) {
    auto P = std::make_unique<TSchemaCompareProject>();
    P->WriteProjectName(QStringLiteral("Nightly"));
    P->SetSourceSchema(Source);
    P->SetTargetSchema(Target);
    P->SetCompareResults(std::make_unique<TCompareResults>());
    auto* G = new TCompareResultGroup;
    G->ObjectType = Group;
    P->CompareResults()->ResultGroups()->Add(G);
    auto* R = new TCompareResult;
    R->Status = CompareTypes::TObjectStatus(Status);
    R->Source = SourceObject;
    R->Target = TargetObject;
    G->Results()->Add(R);
    D->Item->RunProject = std::move(P);
}

TProjectListItem* TSchemaReportRun::Item() const {
    return D->Item;
}

QString TSchemaReportRun::FileToPrint() const {
    return D->Item->FileToPrint;
}

QString TSchemaReportRun::PrintName() const {
    return D->Item->PrintName;
}

QString TSchemaReportRun::ReportFolder() const {
    return D->Reports.path();
}
