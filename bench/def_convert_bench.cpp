// Definition compares per second, as the schema compare runs them for every routine and view.
#include "core/sql/def_convert.h"

#include <QString>

#include <benchmark/benchmark.h>

namespace {

// The variant only swaps the two options after WITH. The first arg fills both places marked %1,
// the name and the string literal, so the number is the same in the two texts of a pair.
QString Procedure(int i, bool variant) {
    return QStringLiteral("SET ANSI_NULLS ON\r\nSET QUOTED_IDENTIFIER ON\r\n"
                          "CREATE PROCEDURE [dbo].[Proc_%1] @Id int, @Name nvarchar(100)\r\n"
                          "WITH %2 AS\r\nBEGIN\r\n\tSET NOCOUNT ON; -- quiet\r\n"
                          "\tSELECT TOP (10) o.Amount, o.Note FROM dbo.Orders o WHERE o.CustomerId = @Id\r\n"
                          "\t\tAND o.Note <> N'it''s %1';\r\nEND\r\n")
        .arg(i)
        .arg(variant ? QStringLiteral("RECOMPILE, ENCRYPTION") : QStringLiteral("ENCRYPTION, RECOMPILE"));
}

void BM_CompareConvert(benchmark::State& state) {
    TDefConvert c;
    // The two sides differ in option order and, through the replacement below, in tabs against
    // four spaces. These switches cover such differences, so a pair has to be converted and not
    // just compared as it stands.
    c.IgnoreCase = c.IgnoreComments = c.IgnoreCRLF = c.IgnoreTabs = c.IgnoreWhiteSpace = true;
    c.IgnoreWITHOrder = c.IgnoreTopBracket = c.IgnoreSquareBrackets = true;
    QList<QString> sources, targets;
    for (int i = 0; i < 1000; ++i) {
        sources += Procedure(i, false);
        targets += Procedure(i, true).replace(QStringLiteral("\t"), QStringLiteral("    "));
    }
    // Summing the results keeps the compares from being optimized away.
    qint64 differ = 0;
    for (auto _ : state)
        for (int i = 0; i < sources.size(); ++i)
            differ += c.CompareConvert(sources[i], targets[i]);
    benchmark::DoNotOptimize(differ);
    // One item is one pair, 1,000 per iteration.
    state.SetItemsProcessed(state.iterations() * sources.size());
}

} // namespace

BENCHMARK(BM_CompareConvert)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
