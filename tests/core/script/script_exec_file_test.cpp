/*
 * Checks that TScriptExec2 gives the same batches for a script read from a file as for the same
 * text loaded from memory, whatever encoding the file has. A parameterised test encodes a short
 * and a long script in four ways and compares the two event lists. Single tests cover bytes that
 * are not UTF-8, UTF-16 without a mark and a missing file.
 */
#include "core/script/script_exec.h"

#include "core/base/errors.h"
#include "tests/core/script/script_exec_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace {

struct TEncodingCase {
    const char* Name;
    QStringConverter::Encoding Encoding;
    // Whether the file starts with a byte order mark. Without one the reader has to tell the
    // encoding from the content.
    bool Mark;
};

void PrintTo(const TEncodingCase& c, std::ostream* os) {
    *os << c.Name;
}

QByteArray Encode(const QString& text, const TEncodingCase& c) {
    QStringEncoder encoder(c.Encoding, c.Mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

QString WriteFile(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString name = dir.filePath(QStringLiteral("script.sql"));
    QFile f(name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return name;
}

// A script that outgrows the reader's blocks, with accented and non-Latin text across their boundaries.
QString LargeScript() {
    QString script = QStringLiteral("select 'Zürich ✓ Ωmega'\ngo\n");
    // The growing number changes the length of the lines, so multi-byte characters fall at varying
    // offsets.
    for (int i = 0; script.size() < 70000; ++i)
        script += QStringLiteral("INSERT INTO t VALUES (%1, N'Grüße %1 ✓ Привет')\n").arg(i);
    script += QStringLiteral("GO\nPRINT 'über'\nselect 2");
    return script;
}

class ScriptExecFile : public testing::TestWithParam<TEncodingCase> {};

TEST_P(ScriptExecFile, GivesTheBatchesOfLoad) {
    QTemporaryDir dir;
    for (const QString& script : {QStringLiteral("select 'Zürich ✓'\ngo\nselect 2"), LargeScript()}) {
        const TScriptLog fromText = RunScript(ltSQLServer, script);
        const TScriptLog fromFile = RunScriptFile(ltSQLServer, WriteFile(dir, Encode(script, GetParam())));
        // Guards the comparison below, which two empty logs would also pass.
        ASSERT_GE(fromText.Events.size(), 2);
        EXPECT_EQ(fromFile.Events, fromText.Events);
        EXPECT_TRUE(fromFile.Events.first().contains(QStringLiteral("Zürich ✓")));
    }
}

const TEncodingCase kEncodings[] = {
    {"utf8_mark", QStringConverter::Utf8, true},
    {"utf8_no_mark", QStringConverter::Utf8, false},
    {"utf16_mark", QStringConverter::Utf16LE, true},
    {"utf16_no_mark", QStringConverter::Utf16LE, false},
};

INSTANTIATE_TEST_SUITE_P(Encodings, ScriptExecFile, testing::ValuesIn(kEncodings),
                         [](const testing::TestParamInfo<TEncodingCase>& info) {
                             return std::string(info.param.Name);
                         });

// 0xE9 opens a three-byte sequence in UTF-8, but a quote follows it, so the bytes cannot be UTF-8
// and are read one per character: 0xE9 is é.
TEST(ScriptExecFileText, ReadsTextThatIsNoUtf8AsEightBit) {
    QTemporaryDir dir;
    const TScriptLog log = RunScriptFile(ltSQLServer, WriteFile(dir, QByteArray("select 'caf\xe9'\ngo\n")));
    EXPECT_EQ(log.Events, QStringList{QStringLiteral("Q@1 select 'café'")});
}

TEST(ScriptExecFileText, ReadsUtf16WithoutMarkWhoseStartLooksEightBit) {
    QTemporaryDir dir;
    // In UTF-16LE this starts with the bytes 73 00 16 04: only the first character has a zero high
    // byte.
    const QString script = QStringLiteral("sЖ 'Ω'\ngo\nselect 2");
    const TScriptLog log =
        RunScriptFile(ltSQLServer, WriteFile(dir, Encode(script, {"", QStringConverter::Utf16LE, false})));
    EXPECT_EQ(log.Events, RunScript(ltSQLServer, script).Events);
    EXPECT_EQ(log.Events.size(), 2);
}

TEST(ScriptExecFileText, AMissingFileRaises) {
    TScriptExec2 exec;
    EXPECT_THROW(exec.LoadFromFile(QStringLiteral("/nonexistent/zelvo/script.sql")), EZelvoError);
    // The failed load leaves nothing to run, so the call answers false.
    EXPECT_FALSE(exec.ProcessScript());
}

TEST(ScriptExecFileText, LoadKeepsTextAboveLatin1) {
    // A second character above U+00FF once made the text look like 8-bit.
    EXPECT_EQ(RunScript(ltSQLServer, QStringLiteral("sЖ 'Ω'\ngo")).Events, QStringList{QStringLiteral("B@1 sЖ 'Ω'")});
}

} // namespace
