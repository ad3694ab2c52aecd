// Tokenizer throughput on a generated script of at least 50 MB (UTF-16) per dialect, beside a plain word-split
// loop over the same bytes read through the same kind of stream in the same buffer size. Goal: the tokenizer at
// 0.8 of the word split's rate or better (compare the bytes_per_second of the two rows of a dialect).
#include "core/sql/sql_tokenizer.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr qsizetype kScriptBytes = 50LL * 1024 * 1024;

QString Statement(TLangType lang, int i) {
    const QString n = QString::number(i);
    switch (lang) {
    case ltOracle:
        return QStringLiteral("CREATE OR REPLACE PROCEDURE \"HR\".\"PROC_%1\" (p_id IN NUMBER, p_name IN VARCHAR2) AS\n"
                              "  v_total NUMBER(12,2) := 0; -- running total\n"
                              "BEGIN\n"
                              "  /* the body */ SELECT SUM(amount) * 1.5e3 INTO v_total FROM orders o\n"
                              "  WHERE o.customer_id = p_id AND o.note <> 'it''s %1' || CHR(10);\n"
                              "  # not a comment in PL/SQL, but read as one\n"
                              "  UPDATE t_%1 SET total = v_total, stamp = SYSDATE WHERE id = :p_id;\n"
                              "END;\n/\n")
            .arg(n);
    case ltMYSQL:
        return QStringLiteral(
                   "CREATE DEFINER=`root`@`%` PROCEDURE `shop`.`proc_%1`(IN p_id INT, IN p_name VARCHAR(100))\n"
                   "BEGIN\n"
                   "  DECLARE v_total DECIMAL(12,2) DEFAULT 0; # running total\n"
                   "  SELECT SUM(amount) * 1.5e3 INTO v_total FROM orders o -- the sum\n"
                   "  WHERE o.customer_id = p_id AND o.note <> 'it\\'s %1\\n' AND o.flag = x'0A';\n"
                   "  UPDATE `t_%1` SET total = v_total, stamp = NOW() WHERE id = @p_id;\n"
                   "END;\n")
            .arg(n);
    default:
        return QStringLiteral("CREATE PROCEDURE [dbo].[Proc_%1] @Id int = 0x1F, @Name nvarchar(100) = N'caf\u00E9'\n"
                              "WITH EXECUTE AS OWNER AS\n"
                              "BEGIN\n"
                              "  SET NOCOUNT ON; -- quiet\n"
                              "  /* outer /* nested */ comment */\n"
                              "  SELECT TOP (10) SUM(o.Amount) * 1.5e3 AS Total, @@ROWCOUNT FROM #Orders o\n"
                              "  WHERE o.CustomerId = @Id AND o.Note <> 'it''s %1' AND o.Price > $12.50;\n"
                              "  UPDATE [t %1] SET Total = 42, Stamp = GETDATE() WHERE Id = @Id;\n"
                              "END\r\nGO\r\n")
            .arg(n);
    }
}

const QByteArray& Script(TLangType lang) {
    static QByteArray scripts[3];
    QByteArray& bytes = scripts[int(lang)];
    if (bytes.isEmpty()) {
        QString text;
        text.reserve(kScriptBytes / 2 + 4096);
        for (int i = 0; text.size() * 2 < kScriptBytes; ++i)
            text += Statement(lang, i);
        bytes = QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }
    return bytes;
}

const char* LangLabel(TLangType lang) {
    return lang == ltSQLSvr ? "SQL Server" : lang == ltOracle ? "Oracle" : "MySQL";
}

void BM_Tokenize(benchmark::State& state) {
    const auto lang = static_cast<TLangType>(state.range(0));
    const QByteArray& bytes = Script(lang);
    auto lex = std::make_unique<TSQLTokenizer>();
    qint64 tokens = 0;
    for (auto _ : state) {
        QBuffer stream;
        stream.setData(bytes);
        stream.open(QIODevice::ReadOnly);
        lex->Initialize(&stream, tsNormal);
        lex->FLanguage = lang;
        // What owners read per token without copying: the kind and the buffered characters.
        qsizetype chars = 0;
        while (lex->NextToken() != tkEOF) {
            chars += lex->TokenChars().size();
            ++tokens;
        }
        benchmark::DoNotOptimize(chars);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["tokens/s"] = benchmark::Counter(double(tokens), benchmark::Counter::kIsRate);
    state.SetLabel(LangLabel(lang));
}

// The reference: runs of letters, digits and underscores are words, everything else is passed over.
inline bool IsWordChar(char16_t c) {
    if (c < 128) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    return QChar::isLetterOrNumber(c);
}

void BM_WordSplit(benchmark::State& state) {
    const auto lang = static_cast<TLangType>(state.range(0));
    const QByteArray& bytes = Script(lang);
    std::vector<char16_t> buffer(TSQLTokenizer::BufferSize);
    qint64 words = 0;
    for (auto _ : state) {
        QBuffer stream;
        stream.setData(bytes);
        stream.open(QIODevice::ReadOnly);
        qsizetype chars = 0;
        qint64 got;
        while ((got = stream.read(reinterpret_cast<char*>(buffer.data()), qint64(buffer.size() * 2))) > 0) {
            const char16_t* p = buffer.data();
            const char16_t* end = p + got / 2;
            while (p < end) {
                if (!IsWordChar(*p)) {
                    ++p;
                    continue;
                }
                const char16_t* word = p;
                while (p < end && IsWordChar(*p))
                    ++p;
                chars += p - word;
                ++words;
            }
        }
        benchmark::DoNotOptimize(chars);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["words/s"] = benchmark::Counter(double(words), benchmark::Counter::kIsRate);
    state.SetLabel(LangLabel(lang));
}

} // namespace

BENCHMARK(BM_Tokenize)->Arg(int(ltSQLSvr))->Arg(int(ltOracle))->Arg(int(ltMYSQL))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordSplit)->Arg(int(ltSQLSvr))->Arg(int(ltOracle))->Arg(int(ltMYSQL))->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
