// Splitting generated scripts of 5 and 50 MB per dialect (100,000 INSERTs in the large one, a 1 MB procedure,
// GO, "/" and DELIMITER batches), side by side with a bare token walk over the same text. The split should
// take at most 4 times the walk and grow in proportion to the script.
#include "core/base/bufferred_lex.h"
#include "core/script/script_exec.h"

#include <QBuffer>
#include <QString>

#include <benchmark/benchmark.h>

#include <map>
#include <utility>

namespace {

QString Insert(TLoadType lang, int i) {
    // About 500 characters, so 100,000 of them make 50 MB.
    QString row = QStringLiteral("INSERT INTO orders (id, customer_id, amount, note, stamp) VALUES (%1, %2, 12.50, "
                                 "'it''s order %1 of a long line of text that pads the row to a realistic width "
                                 "for a data script, with some more words after it to reach the length of a "
                                 "typical generated statement of a table with many columns and values', ")
                      .arg(i)
                      .arg(i % 977);
    row += QStringLiteral("'2024-01-01', 'abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz', "
                          "'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 42, 43, 44)");
    if (lang != ltSQLServer) row += u';';
    row += u'\n';
    return row;
}

// A procedure of about 1 MB.
QString Procedure(TLoadType lang) {
    QString body;
    for (int i = 0; body.size() < 1024 * 1024; ++i)
        body += QStringLiteral("  UPDATE orders SET amount = amount * 1.5 WHERE id = %1 AND note <> 'x;y';\n").arg(i);
    switch (lang) {
    case ltSQLServer:
        return QStringLiteral("CREATE PROCEDURE big_proc AS\nBEGIN\n") + body + QStringLiteral("END\nGO\n");
    case ltOracle:
        return QStringLiteral("CREATE OR REPLACE PROCEDURE big_proc IS\nBEGIN\n") + body + QStringLiteral("END;\n/\n");
    case ltMySQL:
        break;
    }
    return QStringLiteral("DELIMITER $$\nCREATE PROCEDURE big_proc()\nBEGIN\n") + body +
           QStringLiteral("END$$\nDELIMITER ;\n");
}

const QString& Script(TLoadType lang, int megabytes) {
    static std::map<std::pair<int, int>, QString> scripts;
    QString& text = scripts[{int(lang), megabytes}];
    if (text.isEmpty()) {
        const qsizetype size = qsizetype(megabytes) * 1024 * 1024;
        text.reserve(size + 4096);
        text += Procedure(lang);
        for (int i = 0; text.size() < size; ++i) {
            text += Insert(lang, i);
            if (i % 1000 == 999) text += lang == ltSQLServer ? QStringLiteral("GO\n") : QStringLiteral("/\n");
        }
    }
    return text;
}

void SetUp(benchmark::State& state, qsizetype chars, qint64 units) {
    state.SetBytesProcessed(qint64(state.iterations()) * chars);
    state.counters["units"] = double(units);
}

void BM_Split(benchmark::State& state) {
    const auto lang = TLoadType(state.range(0));
    const QString& script = Script(lang, int(state.range(1)));
    qint64 batches = 0;
    for (auto _ : state) {
        TScriptExec2 exec;
        qint64 n = 0;
        exec.OnRunScript = [&n](TScriptExec2*, const QString& text, bool, bool&, int, QString&) {
            n += text.size() > 0;
        };
        exec.SetLang(lang);
        exec.Load(script);
        benchmark::DoNotOptimize(exec.ProcessScript());
        exec.Finish();
        batches = n;
    }
    SetUp(state, script.size(), batches);
}

void BM_LexWalk(benchmark::State& state) {
    const auto lang = TLoadType(state.range(0));
    const QString& script = Script(lang, int(state.range(1)));
    qint64 tokens = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(reinterpret_cast<const char*>(script.utf16()), script.size() * qsizetype(sizeof(char16_t)));
        buffer.open(QIODevice::ReadOnly);
        TBufferredLex lex(&buffer, TTextEncoding::teUtf16);
        lex.WriteLanguage(lang);
        lex.Initialize();
        qint64 n = 0;
        qint64 chars = 0;
        while (lex.NextToken() != 0) {
            ++n;
            chars += lex.TokenView().size();
        }
        benchmark::DoNotOptimize(chars);
        tokens = n;
    }
    SetUp(state, script.size(), tokens);
}

void Args(benchmark::internal::Benchmark* b) {
    for (int lang : {int(ltSQLServer), int(ltOracle), int(ltMySQL)})
        for (int mb : {5, 50})
            b->Args({lang, mb});
    b->ArgNames({"lang", "MB"})->Unit(benchmark::kMillisecond)->Iterations(2);
}

BENCHMARK(BM_LexWalk)->Apply(Args);
BENCHMARK(BM_Split)->Apply(Args);

} // namespace

BENCHMARK_MAIN();
