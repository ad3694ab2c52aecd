// Dependency extraction over 20,000 generated views and procedures (20 to 200 lines each: joins, CTEs, calls,
// nested brackets), beside the tokenizer's plain pass over the same texts; and the complex dependency analysis
// of a generated 20,000-table schema holding them, beside the time to build that schema.
#include "compare/complex_depend_analysis.h"
#include "compare/keyword_depend_extract.h"
#include "compare/token_depend_extract.h"
#include "core/sql/sql_tokenizer.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_table.h"

#include <QBuffer>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Table numbers in the generated texts are taken modulo this count, so a reference dbo.T<n> names
// a table that BuildSchema creates.
constexpr int kTables = 20000;
constexpr int kDefinitions = 20000;

QString Block(int k, int line) {
    const QString a = QString::number(k % kTables), b = QString::number((k + 7) % kTables);
    switch (line % 6) {
    case 0:
        return QStringLiteral("  SELECT t.a, ISNULL(t.b, 0) AS b FROM dbo.T%1 t\n").arg(a);
    case 1:
        return QStringLiteral("  JOIN dbo.T%1 u ON t.id = u.id AND ((u.v + 1) * 2) > 3\n").arg(b);
    case 2:
        return QStringLiteral("  WHERE t.c IN (SELECT x.c FROM dbo.T%1 x WHERE x.d = dbo.fn_%2(t.e));\n").arg(b, a);
    case 3:
        // A single arg call replaces all three %1 markers, so the CTE is declared and read under
        // the same name.
        return QStringLiteral("  WITH c%1 AS (SELECT CAST(v AS dbo.Money) m FROM dbo.T%1) SELECT m FROM c%1;\n").arg(a);
    case 4:
        return QStringLiteral("  EXEC dbo.usp_%1 @p = 1, @q = N'text';\n").arg(a);
    default:
        return QStringLiteral("  UPDATE dbo.T%1 SET a = dbo.fn_%2(b) WHERE c = 1; -- note\n").arg(b, a);
    }
}

QString Definition(int i) {
    // The remainder runs from 0 to 180, so the count is 20 to 200: i = 0 gives 20, i = 5 gives 20
    // + 185 % 181 = 24. As 181 is prime, any 181 definitions in a row have 181 different counts.
    const int lines = 20 + (i * 37) % 181;
    QString text;
    text.reserve(lines * 60);
    if (i % 2 == 0) {
        text += QStringLiteral("CREATE VIEW dbo.V%1 AS\n").arg(i);
        for (int l = 0; l < lines; ++l) {
            const QString a = QString::number((i + l) % kTables);
            // Only the first line starts with a bare SELECT; the rest are joined to it by UNION
            // ALL, which keeps the view a single statement however long it is.
            text += l == 0 ? QStringLiteral("SELECT") : QStringLiteral("UNION ALL SELECT");
            text += QStringLiteral(" t.a, dbo.fn_%1((t.b + 1) * 2) FROM dbo.T%1 t JOIN dbo.T%2 u ON t.id = u.id\n")
                        .arg(a, QString::number((i + l + 3) % kTables));
        }
    } else {
        text += QStringLiteral("CREATE PROCEDURE dbo.P%1 @a int, @b dbo.IdList READONLY AS\nBEGIN\n").arg(i);
        // Three lines are held back for CREATE, BEGIN and END. The text starts with l = 0, so its
        // first statement is a whole SELECT, JOIN and WHERE group.
        for (int l = 0; l < lines - 3; ++l)
            text += Block(i + l, l);
        text += QStringLiteral("END\n");
    }
    return text;
}

const QStringList& Definitions() {
    // Built on the first call and kept for the whole run, so the benchmarks work on the same
    // texts. Callers fetch it before their timed loop to keep the generation out of the
    // measurement.
    static const QStringList defs = [] {
        QStringList r;
        r.reserve(kDefinitions);
        for (int i = 0; i < kDefinitions; ++i)
            r += Definition(i);
        return r;
    }();
    return defs;
}

qint64 TotalBytes() {
    qint64 n = 0;
    // A QString holds UTF-16, two bytes per unit, so the throughput is in bytes of that form and
    // not in characters.
    for (const QString& d : Definitions())
        n += d.size() * 2;
    return n;
}

void BM_PlainTokens(benchmark::State& state) {
    const QStringList& defs = Definitions();
    auto lex = std::make_unique<TSQLTokenizer>();
    for (auto _ : state) {
        qint64 chars = 0;
        for (const QString& d : defs) {
            QBuffer stream;
            // The data is set before the buffer is opened, since QBuffer does not accept new
            // contents while open. The copy it makes of the text is part of the measured time.
            stream.setData(reinterpret_cast<const char*>(d.utf16()), d.size() * 2);
            stream.open(QIODevice::ReadOnly);
            // One tokenizer serves all the texts and is pointed at the new stream here each time.
            lex->Initialize(&stream, tsNormal);
            while (lex->NextToken() != tkEOF)
                chars += lex->TokenChars().size();
        }
        benchmark::DoNotOptimize(chars);
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes());
}

// Extract must be constructible from the server type and offer ProcessObject, FTables and
// FFunctions, which lets both extractors run through the same loop.
template <class Extract> void BM_Extract(benchmark::State& state) {
    const QStringList& defs = Definitions();
    qint64 names = 0;
    for (auto _ : state) {
        for (const QString& d : defs) {
            // A new extractor per text means the counts below belong to that text alone, and its
            // construction is timed as well.
            Extract e(ctSqlSvr);
            e.ProcessObject(true, d);
            names += e.FTables.Count() + e.FFunctions.Count();
        }
    }
    benchmark::DoNotOptimize(names);
    state.SetBytesProcessed(state.iterations() * TotalBytes());
}

std::unique_ptr<TSQL2016Schema> BuildSchema() {
    auto schema = std::make_unique<TSQL2016Schema>();
    for (int i = 0; i < kTables; ++i) {
        auto* t = new TSQL2016Table();
        t->ID = i + 1;
        t->WriteOwner(QStringLiteral("dbo"));
        t->WriteName(QStringLiteral("T%1").arg(i));
        for (const char* name : {"id", "a"}) {
            auto* c = new TSQL2016Column();
            c->ColName = QString::fromLatin1(name);
            t->Columns()->Add(c);
        }
        schema->Tables()->Add(t);
    }
    const QStringList& defs = Definitions();
    // Even numbers are views and odd ones procedures, as in Definition. The parity test has to
    // agree in both, or an object would carry the text of the other kind: i = 2 is V2 with the
    // text of view V2.
    for (int i = 0; i < kDefinitions; ++i) {
        // The casts give both branches of the conditional one common pointer type, which the two
        // classes do not have by themselves.
        TBaseDefinition* d = i % 2 == 0 ? static_cast<TBaseDefinition*>(new TSQL2012View())
                                        : static_cast<TBaseDefinition*>(new TSQL2014StoredProcedure());
        // Tables use the IDs 1 to 20000, so definitions start at 20001 and no two objects share
        // one.
        d->ID = kTables + i + 1;
        d->WriteOwner(QStringLiteral("dbo"));
        d->WriteName((i % 2 == 0 ? QStringLiteral("V%1") : QStringLiteral("P%1")).arg(i));
        d->Definition = defs[i];
        (i % 2 == 0 ? schema->Views() : schema->Procedures())->Add(d);
    }
    return schema;
}

void BM_BuildSchema(benchmark::State& state) {
    // Generates the texts ahead of the loop, so that only the schema is timed. Each schema is
    // dropped at the end of its statement, so taking it down counts too.
    Definitions();
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildSchema());
}

void BM_AnalysisLoad(benchmark::State& state) {
    // The schema is built once, outside the timing, and Load runs on that same object in each
    // iteration.
    auto schema = BuildSchema();
    qint64 entries = 0;
    for (auto _ : state) {
        TComplexDependAnalysis analysis;
        analysis.Load(schema.get(), nullptr, nullptr);
        // The result is read from the schema, not from the analysis object, and a missing list
        // counts as zero entries.
        entries = schema->ComplexDependencyList() ? schema->ComplexDependencyList()->Count() : 0;
    }
    state.counters["entries"] = double(entries);
    state.SetBytesProcessed(state.iterations() * TotalBytes());
}

} // namespace

BENCHMARK(BM_PlainTokens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Extract<TDependencyExtract>)->Name("BM_KeywordDrivenExtract")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Extract<TDependencyExtract2>)->Name("BM_TokenizerBasedExtract")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildSchema)->Unit(benchmark::kMillisecond)->Iterations(1);
// A fixed count of one keeps the library from repeating the loop, so Load is measured on a newly
// built schema.
BENCHMARK(BM_AnalysisLoad)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
