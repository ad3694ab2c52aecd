// The data compare tab's bulk export loop (each table shown in the row grid, then exported) over 200 stored
// results of 5,000 rows each, against the stored result reader's own export of the same files.

#include "bench/widget_bench_main.h"
#include "core/model/base_list.h"
#include "core/model/data_compare_result.h"
#include "core/model/schema.h"
#include "core/options/options.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/project/project_list.h"
#include "core/settings/system_settings.h"
#include "datacompare/dc_data.h"
#include "datacompare/dc_result_files.h"
#include "startup/startup.h"
#include "ui/datacompare/data_compare_form.h"
#include "ui/datacompare/dc_row_model.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

namespace {

constexpr int Tables = 200, RowsPerTable = 5000;

struct TStore {
    QTemporaryDir Dir;
    TDataCompareProject Project;
    TSystemSettings Settings;
    TProjectListItem Item;
    std::unique_ptr<TfDataCompare> Form;
};

TStore& Store() {
    static std::unique_ptr<TStore> S;
    if (S) return *S;
    RegisterAllLibraries();
    S = std::make_unique<TStore>();
    S->Project.WriteSourceType(QStringLiteral("TMySQLConnection"));
    S->Project.WriteTargetType(QStringLiteral("TMySQLConnection"));
    S->Project.CreateOptions();
    S->Project.SetTargetDataSchema(new TSchema);
    auto* Map = new TDC_Tables;
    auto Results = std::make_unique<TBaseList>();
    const QByteArray Text("some text of a row");
    for (int T = 0; T < Tables; ++T) {
        auto* Table = static_cast<TDCTable*>(Map->Add());
        for (const char* Name : {"id", "name"}) {
            TDCColumn* C = Table->MappedCols()->Add();
            C->SrcCol = C->TgtCol = QString::fromLatin1(Name);
            C->Selected = true;
            C->IndexPos = QByteArray(Name) == "id" ? 0 : -1;
        }
        auto* R = new TDC_Result;
        R->SrcOwner = R->TgtOwner = QStringLiteral("dbo");
        R->SrcName = R->TgtName = QStringLiteral("t%1").arg(T, 3, 10, QLatin1Char('0'));
        R->MappedTableIndex = T;
        R->Completed = true;
        TDCResultFiles Files;
        Files.TempFolder = S->Dir.path();
        Files.CurrentResult = R;
        Files.StoreIdenticalData = true;
        R->Filename = Files.MakeStreamFileName(R->SrcName);
        qint64 Offset = 0, RowNo = 0;
        for (qint32 K = 0; RowNo < RowsPerTable; ++K) {
            TZelvoData Cells[2];
            Cells[0].ValType = 9;
            Cells[0].ActualSz = 4;
            Cells[0].Value = reinterpret_cast<char*>(&K);
            Cells[1].ValType = 1;
            Cells[1].ActualSz = qint32(Text.size());
            Cells[1].Value = const_cast<char*>(Text.constData());
            TZelvoDataList List{&Cells[0], &Cells[1]};
            if (K % 5 == 0) {
                Files.WriteRow(List, 1, 1, Offset, RowNo);
                ++R->InSource;
            } else {
                Files.WriteRow(List, 0, 1, Offset, RowNo);
                ++R->Identical;
            }
        }
        Files.FinishHeader(11);
        Files.CloseStreams();
        Results->Add(R);
    }
    S->Project.SetMap(Map);
    S->Project.SetDataCompareResults(std::move(Results));
    S->Item.ID = 3;
    S->Form = std::make_unique<TfDataCompare>(&S->Settings);
    S->Form->resize(1200, 800);
    S->Form->SetProject(&S->Project);
    S->Form->SetCurPMItem(&S->Item);
    S->Form->Pending(false);
    S->Form->Load();
    return *S;
}

QString OutFolder(TStore& S, const char* Name) {
    const QString F = S.Dir.filePath(QString::fromLatin1(Name));
    QDir().mkpath(F);
    return F;
}

void BM_TabBulkLoop(benchmark::State& State) {
    TStore& S = Store();
    const QString Out = OutFolder(S, "tab");
    for (auto _ : State) {
        qint64 Rows = 0;
        for (int Row = 0; Row < S.Form->Model->Total(); ++Row) {
            S.Form->DisplayCompare(Row);
            S.Form->ExportData(Row, 0, false, 1, Out);
            Rows += S.Form->LastExportRows;
        }
        benchmark::DoNotOptimize(Rows);
        State.counters["rows"] = double(Rows);
    }
}

void BM_ReaderExport(benchmark::State& State) {
    TStore& S = Store();
    const QString Out = OutFolder(S, "reader");
    const TBaseDataExportOptions* Options = S.Project.ReadOptions()->DataExportOptions();
    for (auto _ : State) {
        qint64 Rows = 0;
        for (int I = 0; I < S.Project.DataCompareResults()->Count(); ++I) {
            auto* R = S.Project.DataCompareResults()->Item<TDC_Result>(I);
            std::vector<TDCHeaderEntry> Header;
            TDCRowModel::StandardHeaderList(*S.Project.MappedTables()->GetItem(R->MappedTableIndex), Header);
            TDC_Data Reader;
            Reader.Open(R->Filename, true);
            QString File = Out + QStringLiteral("/") + R->SrcName + QStringLiteral("_All.csv");
            Rows += Reader.ExportData(File, 0, 1, &Header, Options, false);
        }
        benchmark::DoNotOptimize(Rows);
        State.counters["rows"] = double(Rows);
    }
}

} // namespace

BENCHMARK(BM_TabBulkLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderExport)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
