/*
 * Times the map parser on generated SQL Server text: converting a whole procedure to MySQL,
 * renaming an owner, and converting one short default. Text and parser are built before each timed
 * loop, so only the parser calls are measured.
 */
#include "schema/mapper/map_parser.h"

#include <benchmark/benchmark.h>

namespace {

// A procedure of many statements, as large routines of real schemas come.
QString LargeProcedure(int statements) {
    QString text = QStringLiteral("CREATE PROCEDURE dbo.p @a int, @b nvarchar(50) OUTPUT AS\r\nBEGIN\r\n");
    // Both %1 markers take the same number: i = 7 gives [c7] and [t7], so the names differ from
    // statement to statement.
    for (int i = 0; i < statements; ++i)
        text += QStringLiteral("  SELECT @b = ISNULL([c%1], 'x') + LEN(@b), [d] FROM [dbo].[t%1] WHERE [e] = @a;\r\n")
                    .arg(i);
    text += QStringLiteral("END\r\n");
    return text;
}

void BM_ConvertProcedureToMySql(benchmark::State& state) {
    const QString text = LargeProcedure(int(state.range(0)));
    TMapParser parser;
    for (auto _ : state)
        benchmark::DoNotOptimize(parser.CvtSrcToTgtDef(text, ctSqlSvr, ctMySQL, nullptr, nullptr));
    // QString holds UTF-16, two bytes per code unit, hence the factor 2.
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
// With a hundredfold step in size, similar bytes/s for both means the cost grows linearly.
BENCHMARK(BM_ConvertProcedureToMySql)->Arg(100)->Arg(10000);

void BM_MapOwners(benchmark::State& state) {
    const QString text = LargeProcedure(int(state.range(0)));
    TMapName names;
    TMapNameItem* pair = names.Add();
    // The text names dbo once in the header and once per statement, 10,001 times for 10,000
    // statements.
    pair->SrcName = QStringLiteral("dbo");
    pair->TgtName = QStringLiteral("sales");
    TMapParser parser;
    for (auto _ : state)
        benchmark::DoNotOptimize(parser.ConvertForMap(text, ctSqlSvr, false, &names, nullptr));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_MapOwners)->Arg(10000);

// Column defaults are converted one by one, so the cost of a short run counts.
void BM_ConvertDefault(benchmark::State& state) {
    const QString text = QStringLiteral("(isnull(getdate(), 0))");
    TMapParser parser;
    for (auto _ : state)
        benchmark::DoNotOptimize(parser.CvtForDefault(text, ctSqlSvr, ctMySQL));
}
BENCHMARK(BM_ConvertDefault);

} // namespace

BENCHMARK_MAIN();
