/*
 * Checks three helpers used around SQL parsing. TPoplistMgr is a stack of open keywords, each with
 * a mode and a line number, that can be set aside and brought back. TBaseDependencyExtract is
 * tested for the life of its reserved words and result lists. TMemFileStream works out a file's
 * encoding when it is constructed and then reads as if the byte order mark were not there.
 */
#include "core/base/errors.h"
#include "core/base/mem_file_stream.h"
#include "core/sql/base_dependency_extract.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstring>

#include <gtest/gtest.h>

TEST(PoplistMgr, StackOperations) {
    TPoplistMgr pops;
    EXPECT_EQ(pops.FirstPopItem(), QString());
    EXPECT_EQ(pops.CurrentPopMode(), cmNone);
    EXPECT_FALSE(pops.IsLastPop(QStringLiteral("begin")));
    EXPECT_EQ(pops.StackTrace(), QString());
    pops.PopOn(QStringLiteral("BEGIN"), cmNone, 5);
    // Keywords are stored in lower case and found in any case, and the newest entry comes first,
    // so If is reported as if, ahead of begin.
    pops.PopOn(QStringLiteral("If"), cmSelect, 7);
    EXPECT_EQ(pops.FirstPopItem(), QStringLiteral("if"));
    EXPECT_EQ(pops.CurrentPopMode(), cmSelect);
    EXPECT_EQ(pops.PopLineNum(QStringLiteral("begin")), 5);
    EXPECT_EQ(pops.PopLineNum(QStringLiteral("end")), -1);
    EXPECT_EQ(pops.StackTrace(), QStringLiteral(" if (7), begin (5)"));
    // With true only the newest entry is looked at, and that is if; with false the whole list is
    // searched.
    EXPECT_FALSE(pops.InPopList(QStringLiteral("BEGIN"), true));
    EXPECT_TRUE(pops.InPopList(QStringLiteral("BEGIN"), false));
    EXPECT_TRUE(pops.IsInPopList(QStringLiteral("if"), 0));
    // The entry begin lies one below the newest, out of reach for 0 but within reach for 2.
    EXPECT_FALSE(pops.IsInPopList(QStringLiteral("begin"), 0));
    EXPECT_TRUE(pops.IsInPopList(QStringLiteral("begin"), 2));
    EXPECT_TRUE(pops.SetInPopList({QStringLiteral("x"), QStringLiteral("Begin")}));
    EXPECT_FALSE(pops.SetInPopList({QStringLiteral("x")}));

    pops.PopOn(QStringLiteral("if"), cmNone, 9);
    EXPECT_TRUE(pops.PopOff(QStringLiteral("IF")));
    EXPECT_EQ(pops.PopLineNum(QStringLiteral("if")), 7); // only the newest went
    EXPECT_FALSE(pops.PopOff(QStringLiteral("case")));
    pops.PopOffAll(QStringLiteral("if"));
    EXPECT_EQ(pops.PopCount(), 1);
    // An empty keyword clears the whole list.
    pops.PopOffAll(QString());
    EXPECT_EQ(pops.PopCount(), 0);
}

TEST(PoplistMgr, PopOffAllToBeginStopsAtBegin) {
    TPoplistMgr pops;
    for (const char* k : {"if", "begin", "x", "if"})
        pops.PopOn(QString::fromLatin1(k), cmNone, 1); // newest: if
    pops.PopOffAllToBegin(QStringLiteral("if"));
    EXPECT_EQ(pops.StackTrace(), QStringLiteral(" x (1)"));
    TPoplistMgr other;
    // Newest first this list reads if, begin, case; the only if is on top, so the call takes off
    // that one entry.
    for (const char* k : {"case", "begin", "if"})
        other.PopOn(QString::fromLatin1(k), cmNone, 1);
    other.PopOffAllToBegin(QStringLiteral("if"));
    EXPECT_EQ(other.StackTrace(), QStringLiteral(" begin (1), case (1)"));
}

TEST(PoplistMgr, HoldAndRestoreNest) {
    TPoplistMgr pops;
    pops.PopOn(QStringLiteral("begin"), cmNone, 1);
    pops.PopOn(QStringLiteral("select"), cmSelect, 2);
    // Holding sets the current list aside and starts an empty one; holds nest, and the last one
    // held is restored first.
    pops.HoldPopList();
    EXPECT_EQ(pops.PopCount(), 0);
    pops.PopOn(QStringLiteral("insert"), cmInsert, 3);
    pops.HoldPopList();
    pops.RestorePopList();
    EXPECT_EQ(pops.FirstPopItem(), QStringLiteral("insert"));
    // The restored list replaces the current one, so insert is gone. Keywords and their order come
    // back, but the line numbers read 0.
    pops.RestorePopList();
    EXPECT_EQ(pops.StackTrace(), QStringLiteral(" select (0), begin (0)"));
    EXPECT_TRUE(pops.HoldPops().isEmpty());
}

TEST(BaseDependencyExtract, ReservedWordsAndLists) {
    TBaseDependencyExtract extract(2);
    EXPECT_FALSE(extract.FReserved);
    EXPECT_TRUE(extract.LoadReservedWords());
    ASSERT_TRUE(extract.FReserved);
    extract.FReserved->Add(QStringLiteral("select"));
    // False means the list was already there. It is neither rebuilt nor emptied, so the word added
    // above is still its only entry.
    EXPECT_FALSE(extract.LoadReservedWords());
    EXPECT_EQ(extract.FReserved->Count(), 1);
    extract.FTables.Add(QStringLiteral("dbo.t"));
    extract.FIndexes.Add(QStringLiteral("ix"));
    extract.ProcessObject(false, QStringLiteral("select 1"));
    extract.ClearLists();
    EXPECT_EQ(extract.FTables.Count() + extract.FIndexes.Count(), 0);
    extract.ClearReservedWords();
    EXPECT_FALSE(extract.FReserved);
}

namespace {
QString WriteFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // The file is closed when f goes out of scope, so its bytes are written out before a stream
    // opens the path.
    return path;
}
} // namespace

TEST(MemFileStream, DetectsEncodingAndHidesTheMark) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct TRow {
        const char* Name;
        QByteArray Bytes;
        TTextEncoding Encoding;
        bool Single;
        // Position of the first byte after the mark, 0 where the file has none.
        qint64 Start;
    };
    // Explicit lengths are needed because the UTF-16 rows hold zero bytes. The first literal is
    // split, since the hex escape would otherwise take the following a as one more digit. Three
    // bytes without a mark give teNone but still count as single-byte text.
    const TRow rows[] = {
        {"utf16bom",
         QByteArray("\xFF\xFE"
                    "a\0b\0",
                    6),
         TTextEncoding::teUtf16, false, 2},
        {"utf16", QByteArray("a\0b\0", 4), TTextEncoding::teUtf16, false, 0},
        {"utf8", QByteArray("\xEF\xBB\xBFxy", 5), TTextEncoding::teUtf8, true, 3},
        {"ansi", QByteArray("abcd\xE9", 5), TTextEncoding::teAnsi, true, 0},
        {"short", QByteArray("abc", 3), TTextEncoding::teNone, true, 0},
    };
    for (const TRow& row : rows) {
        TMemFileStream s(WriteFile(dir, row.Name, row.Bytes));
        EXPECT_EQ(s.FEncoding, row.Encoding) << row.Name;
        EXPECT_EQ(s.FIsSingle, row.Single) << row.Name;
        EXPECT_EQ(s.pos(), row.Start) << row.Name;
        // The size includes the mark, although reading starts behind it.
        EXPECT_EQ(s.size(), row.Bytes.size()) << row.Name;
        const QByteArray body = row.Bytes.mid(row.Start);
        EXPECT_EQ(s.readAll(), body) << row.Name;
        // Seeking to 0 lands behind the mark too, so a rewind never brings it back into the text.
        ASSERT_TRUE(s.seek(0));
        EXPECT_EQ(s.pos(), row.Start) << row.Name;
        char buf[16];
        // The filler makes it visible that a read past the end sets the rest of the buffer to
        // zero, while the count returned covers only the real bytes.
        std::memset(buf, 'z', sizeof buf);
        EXPECT_EQ(s.read(buf, 16), body.size()) << row.Name;
        EXPECT_EQ(QByteArray(buf, 16), body + QByteArray(16 - body.size(), '\0')) << row.Name;
        // Only position 0 is moved; 1 is taken as it is, even inside a mark.
        ASSERT_TRUE(s.seek(1));
        EXPECT_EQ(s.pos(), 1);
    }
    EXPECT_THROW(TMemFileStream s(dir.filePath(QStringLiteral("missing.txt"))), EZelvoError);
}
