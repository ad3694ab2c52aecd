/*
 * Pins down how the base script writer builds text: lines go into five sections (pre,
 * pre-transaction, main, post-transaction, post), which are later merged or handed to another
 * writer. A test sets up sections, options or a map list on a writer made on the spot, makes a few
 * calls and compares whole string lists, so line order and stray blanks count. Further tests cover
 * owner mapping, the option questions, the transaction count and the fallback when a conversion
 * fails. No database is needed, and most writers are built without a project, options or manager.
 */
#include "compare/base_script.h"

#include "script_fixture.h"

#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "core/settings/map_list.h"
#include "schema/mapper/map_parser.h"

#include <gtest/gtest.h>

namespace {

// A writer with the bracket characters of a dialect that quotes names.
class TBracketScript : public TBaseScript {
public:
    using TBaseScript::TBaseScript;
    // The base writer and this one differ in these characters, which makes it visible in the
    // expected owner names where quoting was applied.
    QString LeftBracket() const override { return QStringLiteral("["); }
    QString RightBracket() const override { return QStringLiteral("]"); }
};

// Before fills the main section, Value and EOC go to AddStr, and After is the whole section
// afterwards. Result is the index of the last line that stood there before the call: -1 for an
// empty section, 0 after one line, 1 after two, however many lines the value adds.
struct TAddStrRow {
    const char* Name;
    QStringList Before;
    QString Value;
    TEOC EOC;
    QStringList After;
    int Result;
};
// GoogleTest finds this function by argument-dependent lookup and prints the row's name on a
// failure, where it would otherwise dump the bytes of the struct.
void PrintTo(const TAddStrRow& Row, std::ostream* Os) {
    *Os << Row.Name;
}

class ScriptWriterBaseAddStr : public testing::TestWithParam<TAddStrRow> {};

TEST_P(ScriptWriterBaseAddStr, EndsTheLineAsAsked) {
    const TAddStrRow& Row = GetParam();
    TBaseScript W;
    W.Script() = Row.Before;
    EXPECT_EQ(W.AddStr(Row.Value, Row.EOC), Row.Result);
    EXPECT_EQ(W.Script(), Row.After);
}

// The row names become test names, so they must be unique and free of blanks and punctuation.
// teSemi looks at the very last character only: "x;" is kept, while "x; " ends in a blank and
// becomes "x; ;". The tePre endings change an earlier line instead of the new one, and tePreSemi
// steps back over the blank line to turn "b" into "b;".
INSTANTIATE_TEST_SUITE_P(
    Endings, ScriptWriterBaseAddStr,
    testing::Values(TAddStrRow{"SemiAdded", {}, "x", teSemi, {"x;"}, -1},
                    TAddStrRow{"SemiKept", {"a"}, "x;", teSemi, {"a", "x;"}, 0},
                    TAddStrRow{"SemiAfterBlankGetsASecond", {}, "x; ", teSemi, {"x; ;"}, -1},
                    TAddStrRow{"SemiGoAndCRLFEndLikeSemi", {}, "x", teSemiCRLF, {"x;"}, -1},
                    TAddStrRow{"PreCommaLeavesOneLineAlone", {"a"}, "b", tePreComma, {"a", "b"}, 0},
                    TAddStrRow{"PreCommaAppendsToTheLastLine", {"a", "b"}, "c", tePreComma, {"a", "b,", "c"}, 1},
                    TAddStrRow{"PreCommaKeepsAComma", {"a", "b , "}, "c", tePreComma, {"a", "b , ", "c"}, 1},
                    TAddStrRow{"PreSemiSkipsBlankLines", {"a", "b", "  "}, "c", tePreSemi, {"a", "b;", "  ", "c"}, 2},
                    TAddStrRow{"LineBreaksSplitTheValue", {"a"}, "b\r\nc\nd\r\n", teNo, {"a", "b", "c", "d"}, 0},
                    TAddStrRow{"EmptyValueAddsNoLine", {"a"}, "", teNone, {"a"}, 0}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(ScriptWriterBase, RawKeepsTheValueAsOneEntryAndTheLinesBefore) {
    TBaseScript W;
    W.Script() = QStringList{"a", "b"};
    EXPECT_EQ(W.AddStr("PRINT 'p'\r\nGO\r\nALTER PROCEDURE p;2", teNo, ttNah, true), 1);
    EXPECT_EQ(W.Script(), (QStringList{"a", "b", "PRINT 'p'\r\nGO\r\nALTER PROCEDURE p;2"}));
    // Index 2 is the raw entry, which goes as a whole although it spans three lines of text. Index
    // 7 lies past the end and must change nothing.
    W.DelStr(2);
    W.DelStr(7);
    EXPECT_EQ(W.Script(), (QStringList{"a", "b"}));
}

TEST(ScriptWriterBase, ForceSetToPicksTheSection) {
    TBaseScript W;
    W.AddStr("pre", teNo, ttPre);
    W.AddStrs({"t1", "t2"}, teGO, ttTranPost);
    // AddStr without a section argument follows CurrentSetMode, so "post" lands in the post
    // section, whereas the two calls before it name their section themselves. The empty list that
    // follows must not leave a blank line behind.
    W.CurrentSetMode = ttPost;
    W.AddStr("post");
    W.AddStrs({});
    EXPECT_EQ(W.PreScript(), QStringList{"pre"});
    EXPECT_EQ(W.PostTransScript(), (QStringList{"t1", "t2"}));
    EXPECT_EQ(W.PostScript(), QStringList{"post"});
    EXPECT_TRUE(W.Script().isEmpty());
}

TEST(ScriptWriterBase, AddRowClosesAStatementWithASemicolon) {
    TBaseScript W;
    // A semicolon appended to a comment line would become part of the comment, so it is expected
    // on a line of its own. The statement with trailing blanks is trimmed first, "SELECT 2;" gets
    // no second semicolon, and a false last argument leaves the text open.
    W.AddRow("-- note", false, false, true);
    W.AddRow("SELECT 1  ", false, false, true);
    W.AddRow("SELECT 2;", false, false, true);
    W.AddRow("SELECT 3", false, false, false);
    EXPECT_EQ(W.Script(), (QStringList{"-- note", ";", "SELECT 1;", "SELECT 2;", "SELECT 3"}));
}

TEST(ScriptWriterBase, FoundGoLooksPastBlankLinesOnly) {
    TBaseScript W;
    EXPECT_FALSE(W.FoundGo());
    // The search runs from the end: two blank lines are skipped and " go " matches despite its
    // case and padding. Once "y" follows, the same GO no longer counts, because it isn't the last
    // thing written.
    W.Script() = QStringList{"x", " go ", "", "  "};
    EXPECT_TRUE(W.FoundGo());
    W.Script() << "y";
    EXPECT_FALSE(W.FoundGo());
    const QStringList Other{"GO"};
    // The writer's own text still ends in "y", so a true answer shows that the list passed in is
    // searched instead.
    EXPECT_TRUE(W.FoundGo(&Other));
}

TEST(ScriptWriterBase, MergeAllStrsFoldsTheSidesAroundTheMainSection) {
    TBaseScript W;
    W.PreTransScript() = QStringList{"tranpre"};
    W.PreScript() = QStringList{"pre"};
    W.Script() = QStringList{"main"};
    W.PostScript() = QStringList{"post"};
    W.PostTransScript() = QStringList{"tranpost"};
    W.MergeAllStrs();
    // The plain pre and post sections belong outside the transaction, so they don't mirror each
    // other here: "pre" comes before "tranpre", but "post" comes before "tranpost".
    EXPECT_EQ(W.Script(), (QStringList{"pre", "tranpre", "main", "post", "tranpost"}));
    EXPECT_TRUE(W.PreTransScript().isEmpty() && W.PreScript().isEmpty() && W.PostScript().isEmpty() &&
                W.PostTransScript().isEmpty());

    TBaseScript X;
    X.PreScript() = QStringList{"pre"};
    X.Script() = QStringList{"main"};
    X.PostTransScript() = QStringList{"tranpost"};
    // The sections named in the argument are left out of the merge, so the main text stays alone
    // and "pre" remains in its own section.
    X.MergeAllStrs({ttPre, ttTranPost});
    EXPECT_EQ(X.Script(), QStringList{"main"});
    EXPECT_EQ(X.PreScript(), QStringList{"pre"});
}

TEST(ScriptWriterBase, AddAllStrsTakesSectionsByGroupOrAllIntoTheMainOne) {
    TBaseScript From;
    From.PreScript() = QStringList{"pre"};
    From.Script() = QStringList{"main"};
    From.PostTransScript() = QStringList{"tranpost"};
    TBaseScript Grouped;
    Grouped.GenScriptMode = gsmScripter;
    // With the second argument false, the side sections arrive in the sections of the same kind,
    // and the receiver's main section stays empty although From holds a line there. With true, as
    // for Flat below, the sections are strung together in script order.
    Grouped.AddAllStrs(&From, false, false);
    EXPECT_EQ(Grouped.PreScript(), QStringList{"pre"});
    EXPECT_TRUE(Grouped.Script().isEmpty());
    EXPECT_EQ(Grouped.PostTransScript(), QStringList{"tranpost"});
    TBaseScript Flat;
    Flat.AddAllStrs(&From, true, false);
    EXPECT_EQ(Flat.Script(), (QStringList{"pre", "main", "tranpost"}));
}

TEST(ScriptWriterBase, ClearAllScriptKeepsTheTextWhileIgnoreClearIsSet) {
    TBaseScript W;
    W.Script() = QStringList{"a"};
    W.PostTransScript() = QStringList{"b"};
    W.IgnoreClear = true;
    W.ClearAllScript();
    // One line in each of two sections makes 2, so this proves that neither was cleared.
    EXPECT_EQ(W.Script().size() + W.PostTransScript().size(), 2);
    W.IgnoreClear = false;
    W.ClearAllScript();
    EXPECT_TRUE(W.Script().isEmpty() && W.PostTransScript().isEmpty());
}

TEST(ScriptWriterBase, KillUnwantedCommaAndClearFirstBlankLines) {
    TBaseScript W;
    // Only the last line that isn't blank loses its comma: "b, " becomes "b " with its blank kept,
    // and the comma after "a" stays because another item follows it.
    W.Script() = QStringList{"a,", "b, ", "  "};
    W.KillUnwantedComma();
    EXPECT_EQ(W.Script(), (QStringList{"a,", "b ", "  "}));
    // Leading blank lines go, the blank line between x and y stays, and the result ends with a
    // line break the input didn't have. Text made of blanks alone comes back empty.
    EXPECT_EQ(TBaseScript::ClearFirstBlankLines(" \r\n\r\nx\r\n\r\ny"), "x\r\n\r\ny\r\n");
    EXPECT_EQ(TBaseScript::ClearFirstBlankLines(" \r\n "), "");
}

TEST(ScriptWriterBase, MapOwnerFormatsTheOwnerInFourWaysThroughTheMapList) {
    TMapList Map;
    Map.WriteActive(true);
    TMapItem* Item = Map.Add();
    Item->WriteSourceName(QStringLiteral("dbo"));
    Item->WriteTargetName(QStringLiteral("sales"));
    TBracketScript W(nullptr, nullptr, nullptr, &Map);
    // "DBO" finds the "dbo" entry, so the lookup ignores case. The second argument adds the
    // brackets and the last one leaves out the dot; an owner without an entry, such as "other",
    // passes through unchanged.
    EXPECT_EQ(W.MapOwner("DBO", true, false, false), "[sales].");
    EXPECT_EQ(W.MapOwner("DBO", true, false, true), "[sales]");
    EXPECT_EQ(W.MapOwner("dbo", false, true, false), "sales.");
    EXPECT_EQ(W.MapOwner("other", false, true, true), "other");
    EXPECT_EQ(W.DisplayOwnerName("dbo", "T"), "[sales].[T]");
    EXPECT_EQ(W.DisplayOwnerName("", "T"), "[T]");
    EXPECT_EQ(TBaseScript().MapOwner("dbo", false, false, false), "dbo.");

    TOptions Options;
    Options.WriteOptionsType(otSSComp);
    Options.ReadCompareOptions()->SetIgnoreOwners(true);
    W.WriteOptions(&Options);
    // Ignoring owners removes the dot together with the name, otherwise DisplayOwnerName would
    // yield ".[T]".
    EXPECT_EQ(W.MapOwner("dbo", true, false, false), "");
    EXPECT_EQ(W.DisplayOwnerName("dbo", "T"), "[T]");
}

TEST(ScriptWriterBase, OptionTestsFollowTheOptionsAndTheLevel) {
    TBaseScript W;
    EXPECT_TRUE(W.Want_ExtProperties());
    EXPECT_TRUE(W.Want_IndexConstraints(false));
    EXPECT_FALSE(W.Want_PK_Only());
    // Extended properties depend on the script level as well as on the options: 2006 refuses them
    // even without options, and 2008 lets them through until the option below switches them off.
    W.GenScriptAs = 2006;
    EXPECT_FALSE(W.Want_ExtProperties());

    TOptions Options;
    Options.WriteOptionsType(otSSComp);
    W.WriteOptions(&Options);
    W.GenScriptAs = 2008;
    EXPECT_TRUE(W.Want_ExtProperties());
    Options.ReadCompareOptions()->SetIgnoreExtendedProperties(true);
    EXPECT_FALSE(W.Want_ExtProperties());
    Options.ReadTableOptions()->SetIgnoreIndexesAndConstraints(true);
    EXPECT_TRUE(W.Want_IndexConstraints(true));
    EXPECT_FALSE(W.Want_IndexConstraints(false));
    EXPECT_TRUE(W.Want_PK_Only());
    Options.ReadTableOptions()->SetIgnoreForeignKeyNames(true);
    EXPECT_FALSE(W.Want_FKNames());
    // The mode outranks the option: foreign key names are wanted again although
    // IgnoreForeignKeyNames is still set.
    W.GenScriptMode = gsmScripter;
    EXPECT_TRUE(W.Want_FKNames());
}

TEST(ScriptWriterBase, GenRecreateTableNameStaysWithinAnIdentifier) {
    const QString Long(130, u'n');
    const QString Name = TBaseScript().GenRecreateTableName(Long);
    EXPECT_EQ(Name.size(), 128);
    // The prefix takes 11 characters, so 117 of the 130 are kept: 11 + 117 = 128, the longest
    // identifier SQL Server accepts.
    EXPECT_EQ(Name, "_zelvo_xxx_" + Long.left(117));
    EXPECT_EQ(TBaseScript().GenRecreateTableName("T"), "_zelvo_xxx_T");
}

TEST(ScriptWriterBase, TheTransactionTextsAreEmptyAndBalanceTheirCount) {
    TBaseScript W;
    EXPECT_TRUE(W.DescribeStartTrans().isEmpty());
    W.DescribeRestartTrans();
    // The start call inside the EXPECT above counts too, so start and restart make 2, and commit
    // and pause take one each. Later a new start raises the count to 1 and the start settings put
    // it back to 0.
    EXPECT_EQ(W.CurrentTransCount(), 2);
    W.DescribeCommit();
    W.DescribePauseTrans();
    EXPECT_EQ(W.CurrentTransCount(), 0);
    W.DescribeStartTrans();
    W.DescribeScriptStartSettings();
    EXPECT_EQ(W.CurrentTransCount(), 0);
    EXPECT_EQ(W.Describe_AlterAuth(), "Int error autler auth");
}

TEST(ScriptWriterBase, TheUnknownClassRaisesOnEveryDescribe) {
    TBaseScript W;
    try {
        W.Describe();
        // Reached only when Describe returns normally; without it a missing exception would let
        // the test pass.
        FAIL();
    } catch (const EScriptError& E) {
        EXPECT_TRUE(E.Message().startsWith("Abstraction Error: Attempting to Describe an object"));
    }
    EXPECT_THROW(W.DescribeDrop(nullptr), EScriptError);
    EXPECT_THROW(W.DescribeAlter(nullptr, 0), EScriptError);
}

TEST(ScriptWriterBase, ConstructionClearsTheManagersStopTransaction) {
    TScriptManager Manager;
    // Set before the writer is built, because it is the constructor that must reset the flag.
    Manager.StopTransaction = true;
    TBaseScript W(nullptr, nullptr, nullptr, nullptr, &Manager);
    EXPECT_FALSE(Manager.StopTransaction);
    EXPECT_EQ(W.ScriptMgr(), &Manager);
}

// A converter that cannot even be made.
class TFailingConvert : public TBaseScript {
protected:
    // Raising here, before any text is parsed, reaches the error path of ConvertDefinition without
    // relying on a definition the mapper can't read.
    std::unique_ptr<TMapParser> NewMapParser() const override { throw EZelvoError(QStringLiteral("no mapper")); }
};

TEST(ScriptWriterBase, ConvertDefinitionReturnsTheInputWhenTheMapperRaises) {
    const QString Text = QStringLiteral("CREATE VIEW v AS SELECT 1");
    EXPECT_EQ(TFailingConvert().ConvertDefinition(ctMySQL, Text, "v", false, nullptr, 0, true), Text);
    const QString Converted = TBaseScript().ConvertDefinition(ctSqlSvr, Text, "v", false, nullptr, 0, true);
    EXPECT_TRUE(Converted.contains("SELECT", Qt::CaseInsensitive)) << Converted.toStdString();
}

TEST(ScriptWriterBase, SetItemsCopiesTheSettings) {
    TOptions Options;
    Options.WriteOptionsType(otSSComp);
    TBaseScript From;
    From.WriteOptions(&Options);
    From.AsAlter = true;
    From.GenScriptAs = 2012;
    From.GenScriptMode = gsmScripter;
    From.CurrentSetMode = ttPost;
    From.TempTableName = QStringLiteral("tmp");
    TBaseScript To;
    To.SetItems(&From);
    // This compares addresses: both writers end up with the same options object, so it has to
    // outlive both of them.
    EXPECT_EQ(To.Options(), &Options);
    EXPECT_TRUE(To.AsAlter);
    EXPECT_EQ(To.GenScriptAs, 2012);
    EXPECT_EQ(To.GenScriptMode, gsmScripter);
    EXPECT_EQ(To.CurrentSetMode, ttPost);
    EXPECT_EQ(To.TempTableName, "tmp");
}

} // namespace
