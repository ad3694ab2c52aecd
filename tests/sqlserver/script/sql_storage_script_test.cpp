/*
 * Checks the scripts for storage and full-text objects: partition functions and schemes, file
 * tables, file groups, full-text indexes, catalogs, stoplists and search property lists. A test
 * fills model objects in a table rig of a given server level, runs the matching writer and
 * compares its text with a golden file or with text built in the test. Return values are checked
 * apart from the text, since a call may succeed and write nothing. Full-text index changes also
 * have to raise the script manager's stop flag, so those tests pass in a real manager. Where the
 * text may lie outside the current section, the tests read the writer through Sections.
 */
#include "sql_object_fixture.h"

#include <functional>

#include "compare/script_environment.h"
#include "core/model/catalog.h"
#include "core/options/compare_options.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_security.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "sqlserver/script/sql_file_space_script.h"
#include "sqlserver/script/sql_fulltext_script.h"
#include "sqlserver/script/sql_storage_script.h"
#include "sqlserver/sync/sql_script_manager.h"

using namespace SqlObjectFixture;

namespace {

// NewItem places the column in the index's own list, so columns keep the order in which they are
// added. TypeCol names the table column that tells the document type of each row; an empty string
// leaves the column untyped.
TSQLFullTextColumn* AddFTColumn(TFullTextIndex* F, const QString& Name, const QString& TypeCol, bool Semantics) {
    auto* C = NewItem<TSQLFullTextColumn>(F->FullTextColumns());
    C->ColName = Name;
    C->TypeCol = TypeCol;
    C->Semantics = Semantics;
    return C;
}

// dbo.T's full-text index on catalog Cat with a typed and an untyped column.
template <class F> F* AddFullText(TTableRig& Rig, const QString& Catalog) {
    // The template argument selects the index class, and with it the server generation being
    // tested. The new object is handed to the table's list at once, and the returned pointer is
    // for further setup.
    auto* Index = new F;
    Rig.Table->FullTextIndexes()->Add(Index);
    Index->Catalog = Catalog;
    Index->UniqueIndex = QStringLiteral("PK_T");
    Index->Active = true;
    // Tests fetch these columns by position: item 0 is the typed one without semantics, item 1 the
    // untyped one with semantics. Swapping the two calls would change what those tests cover.
    AddFTColumn(Index, QStringLiteral("Doc"), QStringLiteral("Ext"), false);
    AddFTColumn(Index, QStringLiteral("Title"), QString(), true);
    return Index;
}

} // namespace

// ---- partition functions, schemes and file tables

TEST(SqlStorageScripts, PartitionFunctionsAndSchemes) {
    TTableRig Rig(2008);
    TCaseLog Log;
    auto F = Named<TPartitionFunction>(QStringLiteral("pf'Range"));
    auto* P1 = NewItem<TSQLParamColumn>(F->ReadParams());
    P1->WriteDataType(QStringLiteral("int"));
    P1->BaseType = QStringLiteral("int");
    auto* P2 = NewItem<TSQLParamColumn>(F->ReadParams());
    // The second parameter is a sized string type with a collation, so the text has to deal with a
    // length and a collation beside the plain int.
    P2->WriteDataType(QStringLiteral("varchar"));
    P2->BaseType = QStringLiteral("varchar");
    P2->SetRawSize(10);
    P2->Collation = QStringLiteral("Latin1_General_CI_AS");
    F->RangeList = QStringLiteral("1, 100");
    // The same function is written for both boundary sides, with a new writer each time so that
    // the two texts do not run together.
    for (const bool Right : {true, false}) {
        F->RightBoundary = Right;
        auto W = Annotated<TSQLSvrPartitionFunctionScript>(Rig, F.get());
        ASSERT_TRUE(W->Describe());
        Log.Add(Right ? "function right" : "function left", W->ScriptAsText());
    }
    auto S = Named<TPartitionScheme>(QStringLiteral("ps"));
    S->FunctionName = QStringLiteral("pf'Range");
    // An empty list of groups is still a valid scheme for this writer: Describe has to succeed,
    // and the golden file records the resulting text.
    for (const char* Groups : {"FG1,FG2", ""}) {
        S->FileGroups = QLatin1String(Groups);
        auto W = Annotated<TSQLSvrPartitionSchemeScript>(Rig, S.get());
        ASSERT_TRUE(W->Describe());
        Log.Add(*Groups ? "scheme with groups" : "scheme without groups", W->ScriptAsText());
    }
    // The scheme writer is given a partition function on purpose. It must refuse the wrong kind of
    // object by returning false.
    auto Wrong = Rig.Writer<TSQLSvrPartitionSchemeScript>(gsmScripter, F.get());
    EXPECT_FALSE(Wrong->Describe());
    EXPECT_GOLDEN("sqlserver", "storage/partitions.sql", Log.Text);
}

TEST(SqlStorageScripts, FileTableHeadsAndOtherTables) {
    TTableRig Rig(2012);
    auto* FileTable = NewItem<TSQLFileTable>(dynamic_cast<TSQL2012Schema*>(Rig.Source.get())->ReadFileTables());
    FileTable->WriteOwner(QStringLiteral("dbo"));
    FileTable->WriteName(QStringLiteral("Docs"));
    auto W = Rig.Writer<TSQLSvrFileTableScript>(gsmScripter, FileTable);
    // The first argument selects the form of the head: 5 gives nothing for a file table, while 4
    // gives the CREATE TABLE line.
    EXPECT_EQ(W->DescribeName(5, true), QString());
    EXPECT_EQ(W->DescribeName(4, false), QStringLiteral("CREATE TABLE [dbo].[Docs]"));
    EXPECT_TRUE(W->Describe());
    EXPECT_TRUE(W->ScriptAsText().contains(QLatin1String("CREATE TABLE [dbo].[Docs] AS FILETABLE")));
    // An ordinary table is turned down, so this writer does not produce a second script for it.
    EXPECT_FALSE(Rig.Writer<TSQLSvrFileTableScript>(gsmScripter, Rig.Table)->Describe());
}

// ---- file groups the target lacks

namespace {

struct TFileGroupRow {
    const char* Name;
    int Level;
    const char* Code;
    // When true and the group is written, a MODIFY FILEGROUP clause that makes it the default is
    // expected after the others.
    bool IsDefault;
    // The target's default data folder. The word None counts as no folder, and the group is then
    // added without a data file.
    const char* Path;
    // The expected return value of Describe, kept apart from the text: a known code on a level
    // that is too old gives true with no clauses, while an unknown code or an Azure level gives
    // false.
    bool Written;
    // The clauses written, each as its own ALTER DATABASE statement; "file" stands for the data file.
    std::vector<const char*> Clauses;
};

void PrintTo(const TFileGroupRow& R, std::ostream* Os) {
    *Os << R.Name;
}

class SqlStorageScriptsFileGroups : public testing::TestWithParam<TFileGroupRow> {};

} // namespace

TEST_P(SqlStorageScriptsFileGroups, ByCodeLevelAndDefaultPath) {
    const TFileGroupRow& R = GetParam();
    TScriptEnvironment Env;
    // Replaces the random source with a constant, so that the generated file name is predictable:
    // Hot plus _dl_ plus 42 gives Hot_dl_42. It is installed before the writer exists.
    Env.Random = [](int) { return 42; };
    TScriptEnvironmentScope Scope(std::move(Env));
    TTableRig Rig(R.Level);
    Rig.Target->DatabaseName = QStringLiteral("Sales");
    // The folder is set on the target, because the file is to be created in the database that
    // lacks the group.
    Rig.Target->FDefaultFilePath = QLatin1String(R.Path);
    TSQLFileSpace Space;
    Space.WriteName(QStringLiteral("Hot"));
    Space.TypeCode = QLatin1String(R.Code);
    Space.IsDefault = R.IsDefault;
    auto W = Rig.Writer<TSQLFileSpaceScript>(gsmScripter, &Space);
    EXPECT_EQ(W->Describe(&Space), R.Written);
    // Each clause becomes its own ALTER DATABASE batch. The short form "file" stands for the
    // statement with the folder D:\Data\, so the row with a quoted path spells its clause out,
    // with the apostrophe doubled.
    QString Expected;
    for (const char* Clause : R.Clauses)
        Expected += QStringLiteral("ALTER DATABASE [Sales] \r\n   %1\r\nGO\r\n")
                        .arg(QLatin1String(Clause) == u"file"
                                 ? QStringLiteral("ADD FILE (NAME = [Hot_dl_42], FILENAME = "
                                                  "N'D:\\Data\\Hot_dl_42.mdf') TO FILEGROUP [Hot] ")
                                 : QLatin1String(Clause));
    EXPECT_EQ(W->ScriptAsText(), Expected);
}

// Memory-optimized groups need 2014 and FILESTREAM groups need 2008, so each is tried on both
// sides of its limit. Levels 2006 and 2013 stand for Azure, where nothing may be written although
// 2013 is above the 2008 limit, so comparing level numbers is not enough.
INSTANTIATE_TEST_SUITE_P(
    Rows, SqlStorageScriptsFileGroups,
    testing::Values(
        TFileGroupRow{"RowsWithFile", 2008, "FG", false, "D:\\Data\\", true, {"ADD FILEGROUP [Hot]", "file"}},
        TFileGroupRow{"MemoryOn2012WritesNothing", 2012, "FX", false, "D:\\Data\\", true, {}},
        TFileGroupRow{"MemoryOn2014",
                      2014,
                      "FX",
                      false,
                      "D:\\Data\\",
                      true,
                      {"ADD FILEGROUP [Hot] CONTAINS MEMORY_OPTIMIZED_DATA", "file"}},
        TFileGroupRow{"StreamOn2005WritesNothing", 2005, "FD", false, "D:\\Data\\", true, {}},
        TFileGroupRow{
            "StreamOn2008", 2008, "FD", false, "D:\\Data\\", true, {"ADD FILEGROUP [Hot] CONTAINS FILESTREAM", "file"}},
        TFileGroupRow{"PathNoneAndDefault",
                      2008,
                      "FG",
                      true,
                      "None",
                      true,
                      {"ADD FILEGROUP [Hot]", "MODIFY FILEGROUP [Hot] DEFAULT"}},
        TFileGroupRow{"NoPathMemoryOn2012", 2012, "FX", true, "", true, {}},
        TFileGroupRow{"QuotedPath",
                      2008,
                      "FG",
                      false,
                      "D:\\O'Data\\",
                      true,
                      {"ADD FILEGROUP [Hot]",
                       "ADD FILE (NAME = [Hot_dl_42], FILENAME = N'D:\\O''Data\\Hot_dl_42.mdf') TO FILEGROUP [Hot] "}},
        TFileGroupRow{"UnknownCode", 2008, "XX", false, "D:\\Data\\", false, {}},
        TFileGroupRow{"NothingOnAzure", 2006, "FG", true, "D:\\Data\\", false, {}},
        TFileGroupRow{"NothingOnAzure12", 2013, "FG", true, "D:\\Data\\", false, {}}),
    [](const testing::TestParamInfo<TFileGroupRow>& I) { return std::string(I.param.Name); });

// ---- full-text indexes of 2005 and later

TEST(SqlFullTextScripts, IndexTextsByModeStopTheTransactionAndLandAfterIt) {
    TCaseLog Log;
    for (const TGenScriptMode Mode : {gsmDisplay, gsmScripter}) {
        TTableRig Rig(2012);
        Rig.TableOptions()->SetIgnoreFileGroups(false);
        auto* F = AddFullText<TSQL2012FullTextIndex>(Rig, QStringLiteral("Cat"));
        F->WriteFileGroup(QStringLiteral("FTG"));
        F->Stoplist = QStringLiteral("SL");
        F->SearchPropertyList = QStringLiteral("SPL");
        F->TrackChanges = tcAuto;
        // A real manager is needed here, as the writer reports through it that the transaction has
        // to stop. Full-text index statements cannot run in a user transaction.
        TSQLScriptManager Manager(Rig.Source.get(), Rig.Target.get());
        TSQLSvr2005FullTextScript W(Rig.Source.get(), &Manager, nullptr, Rig.Table, Rig.Target.get());
        W.WriteOptions(Rig.Options.get());
        W.GenScriptMode = Mode;
        W.GenScriptAs = 2012;
        W.ShowHints = W.ShowPrint = true;
        ASSERT_TRUE(W.Describe());
        EXPECT_TRUE(Manager.StopTransaction);
        // The writer has to return to the standard section, and that section must be empty: the
        // text went to another one, so code that continues with this writer is not misdirected.
        EXPECT_EQ(W.CurrentSetMode, ttStd);
        EXPECT_TRUE(W.Script().isEmpty());
        Log.Add(Mode == gsmDisplay ? "display" : "scripter", Sections(W));
    }
    EXPECT_GOLDEN("sqlserver", "fulltext/index_modes.sql", Log.Text);
}

TEST(SqlFullTextScripts, IndexWithoutCatalogOrOnLevelsWithoutItWritesNothing) {
    // Each case gives one reason to write nothing: no catalog name, a level without this support,
    // or an option that ignores these indexes. In all three the result is false and every section
    // read by Sections is empty.
    struct TCase {
        const char* Name;
        int Level;
        QString Catalog;
        bool Ignored;
    };
    for (const TCase& C :
         {TCase{"empty catalog", 2012, QString(), false}, TCase{"azure", 2006, QStringLiteral("Cat"), false},
          TCase{"ignored", 2012, QStringLiteral("Cat"), true}}) {
        SCOPED_TRACE(C.Name);
        TTableRig Rig(C.Level);
        AddFullText<TSQL2008FullTextIndex>(Rig, C.Catalog);
        // Set before the writer is created, so that the writer starts out with the case's choice.
        Rig.Options->ReadCompareOptions()->SetIgnoreFullTextIndexes(C.Ignored);
        auto W = Annotated<TSQLSvr2005FullTextScript>(Rig, Rig.Table);
        EXPECT_FALSE(W->Describe());
        EXPECT_EQ(Sections(*W), QString());
    }
}

TEST(SqlFullTextScripts, ColumnAlterDropAndSearchListTexts) {
    TTableRig Rig(2012);
    auto* F = AddFullText<TSQL2012FullTextIndex>(Rig, QStringLiteral("Cat"));
    // Makes the index inactive, unlike the one in the mode test above, so these texts cover the
    // disabled state.
    F->Active = false;
    auto* Typed = dynamic_cast<TSQLFullTextColumn*>(F->FullTextColumns()->Items(0));
    auto* Plain = dynamic_cast<TSQLFullTextColumn*>(F->FullTextColumns()->Items(1));
    TCaseLog Log;
    // Each call gets a new writer over the same model. The logged text therefore belongs to that
    // call alone, and the order of the cases does not affect it.
    auto Case = [&](const char* Name, auto Call) {
        auto W = Annotated<TSQLSvr2005FullTextScript>(Rig, Rig.Table);
        EXPECT_TRUE(Call(*W)) << Name;
        Log.Add(Name, Sections(*W));
    };
    Case("add typed column", [&](auto& W) { return W.DescribeFTColAdd(Typed, Rig.Table); });
    Case("add semantic column", [&](auto& W) { return W.DescribeFTColAdd(Plain, Rig.Table); });
    Case("drop column", [&](auto& W) { return W.DescribeFTColDrop(Typed, Rig.Table); });
    // The argument picks the kind of alteration, and both kinds are recorded for the same index so
    // that their texts can be compared side by side.
    Case("alter mode 1", [&](auto& W) { return W.DescribeAlter(1); });
    Case("alter mode 0", [&](auto& W) { return W.DescribeAlter(0); });
    Case("drop index", [&](auto& W) { return W.DescribeDrop(Rig.Table); });
    Case("stop search list", [&](auto& W) { return W.DescribeStopSearchList(); });
    EXPECT_GOLDEN("sqlserver", "fulltext/index_changes.sql", Log.Text);
    // Search property lists came with SQL Server 2012, so at level 2008 there is nothing to stop
    // and the call returns false.
    TTableRig Old(2008);
    EXPECT_FALSE(Old.Writer<TSQLSvr2005FullTextScript>(gsmScripter, Old.Table)->DescribeStopSearchList());
}

TEST(SqlFullTextScripts, EveryIndexChangeRunsOutsideTheTransaction) {
    using TCall = std::function<bool(TSQLSvr2005FullTextScript&, TSQLFullTextColumn*, TSQLTable*)>;
    // The calls take different arguments, so each is wrapped in a function of one common shape
    // that ignores what it does not need. A new kind of index change belongs in this table too.
    const std::pair<const char*, TCall> Calls[] = {
        {"alter", [](auto& W, auto*, auto*) { return W.DescribeAlter(1); }},
        {"drop", [](auto& W, auto*, auto* T) { return W.DescribeDrop(T); }},
        {"add column", [](auto& W, auto* C, auto* T) { return W.DescribeFTColAdd(C, T); }},
        {"drop column", [](auto& W, auto* C, auto* T) { return W.DescribeFTColDrop(C, T); }},
        {"stop search list", [](auto& W, auto*, auto*) { return W.DescribeStopSearchList(); }}};
    for (const auto& [Name, Call] : Calls) {
        SCOPED_TRACE(Name);
        TTableRig Rig(2012);
        auto* F = AddFullText<TSQL2012FullTextIndex>(Rig, QStringLiteral("Cat"));
        TSQLScriptManager Manager(Rig.Source.get(), Rig.Target.get());
        // Built directly and not through the rig's helper, because the test has to pass in the
        // manager whose flag it reads afterwards.
        TSQLSvr2005FullTextScript W(Rig.Source.get(), &Manager, nullptr, Rig.Table, Rig.Target.get());
        W.WriteOptions(Rig.Options.get());
        W.GenScriptAs = 2012;
        EXPECT_TRUE(Call(W, dynamic_cast<TSQLFullTextColumn*>(F->FullTextColumns()->Items(0)), Rig.Table));
        EXPECT_TRUE(Manager.StopTransaction);
        // Makes sure that the flag was raised for a statement that was really written, and not by
        // a call that produced nothing.
        EXPECT_FALSE(Sections(W).isEmpty());
    }
}

// ---- catalogs, stoplists and search property lists

TEST(SqlFullTextScripts, CatalogsIn2005And2000Forms) {
    TCaseLog Log;
    TTableRig Rig(2008);
    Rig.TableOptions()->SetIgnoreFileGroups(false);
    // The authorization switch belongs to the SQL Server options class and not to the general one,
    // so the cast is asserted before it is used.
    auto* Options = dynamic_cast<TSQLSvrCompareOptions*>(Rig.Options->ReadCompareOptions());
    ASSERT_NE(Options, nullptr);
    // Authorization must not be ignored here, or the catalog's principal would have no part in the
    // text.
    Options->SetIgnoreAuthorization(false);
    auto Cat = Named<TSQLCatalog>(QStringLiteral("Cat"));
    Cat->SetFileGroup(QStringLiteral("FTG"));
    Cat->Path = QStringLiteral("C:\\O'Brien");
    Cat->AccentSensitive = true;
    Cat->Default = true;
    Cat->Principal = QStringLiteral("dbo");
    // The same catalog is scripted twice: AsAlter turns the creation into a rebuild, which suits a
    // catalog that already exists in the target.
    for (const bool Alter : {false, true}) {
        auto W = Annotated<TSQLSvrCatalogScript>(Rig, Cat.get());
        W->AsAlter = Alter;
        ASSERT_TRUE(W->Describe());
        Log.Add(Alter ? "2005 rebuild" : "2005 create", W->ScriptAsText());
    }
    auto Drop = Annotated<TSQLSvrCatalogScript>(Rig, Cat.get());
    ASSERT_TRUE(Drop->DescribeDrop(Cat.get()));
    Log.Add("2005 drop", Drop->ScriptAsText());

    TTableRig Old(2000);
    auto Old2000 = Named<TCatalog>(QStringLiteral("Old'Cat"));
    auto W = Annotated<TSQLSvrCatalogScript>(Old, Old2000.get());
    // Creation at level 2000 returns false, yet its text is still logged. The rebuild and the
    // alteration below return true, so the return value alone does not tell which form ran.
    EXPECT_FALSE(W->Describe());
    Log.Add("2000 create", W->ScriptAsText());
    auto Rebuild = Annotated<TSQLSvrCatalogScript>(Old, Old2000.get());
    ASSERT_TRUE(Rebuild->DescribeRebuild2000());
    Log.Add("2000 rebuild", Rebuild->ScriptAsText());
    // The alteration the manager asks for: the catalog exists, so it is rebuilt, not created again.
    auto Altered = Annotated<TSQLSvrCatalogScript>(Old, Old2000.get());
    Altered->AsAlter = true;
    ASSERT_TRUE(Altered->Describe());
    Log.Add("2000 alter", Altered->ScriptAsText());
    auto OldDrop = Annotated<TSQLSvrCatalogScript>(Old, Old2000.get());
    ASSERT_TRUE(OldDrop->DescribeDrop(Old2000.get()));
    Log.Add("2000 drop", OldDrop->ScriptAsText());
    EXPECT_GOLDEN("sqlserver", "fulltext/catalogs.sql", Log.Text);
}

TEST(SqlFullTextScripts, StoplistsWithWordsAndTheirDrops) {
    TTableRig Rig(2008);
    auto List = Named<TSQLStoplist>(QStringLiteral("SL"));
    List->ObjectType = otStoplist;
    // Starts from the system list, so that the added and the deleted word both have a base to
    // change. The added word holds an apostrophe, which has to survive inside a string literal.
    List->UseSystemList = true;
    auto* Added = NewItem<TSQLStopword>(List->ReadAddedStopwords());
    Added->Word = QStringLiteral("o'clock");
    Added->LanguageID = 1033;
    auto* Deleted = NewItem<TSQLStopword>(List->ReadDeletedStopwords());
    Deleted->Word = QStringLiteral("the");
    Deleted->LanguageID = 1031;
    TCaseLog Log;
    auto W = Annotated<TSQLSvrStopListScript>(Rig, List.get());
    ASSERT_TRUE(W->Describe());
    // Creation ends in the standard section while the drop below ends in ttTranPre, so the
    // writer's section after a call depends on the direction. Both texts are therefore read
    // through Sections.
    EXPECT_EQ(W->CurrentSetMode, ttStd);
    Log.Add("create", Sections(*W));
    Deleted->Dropped = true;
    // A stopword scripted alone has no list around it to ask for a name, so the word itself must
    // carry the name of its stoplist. The Dropped flag marks it as a word to be removed.
    Deleted->OwnerName = QStringLiteral("SL");
    auto One = Annotated<TSQLSvrStopListScript>(Rig, Deleted);
    ASSERT_TRUE(One->Describe());
    Log.Add("one stopword", Sections(*One));
    auto Drop = Annotated<TSQLSvrStopListScript>(Rig, List.get());
    ASSERT_TRUE(Drop->DescribeDrop(List.get()));
    EXPECT_EQ(Drop->CurrentSetMode, ttTranPre);
    Log.Add("drop", Sections(*Drop));
    EXPECT_GOLDEN("sqlserver", "fulltext/stoplists.sql", Log.Text);
}

TEST(SqlFullTextScripts, SearchPropertyListsAndTheirItems) {
    TCaseLog Log;
    auto List = Named<TSearchPropertyList>(QStringLiteral("SPL"), QStringLiteral("dbo"));
    auto* Bare = NewItem<TSearchPropertyItem>(List->ReadSearchProperties());
    Bare->WriteName(QStringLiteral("Title"));
    // The identifier is given with braces here and without them on the second item, so both
    // spellings pass through the writer. This item also has no description, which covers the case
    // where that part is absent.
    Bare->PropertySetGUID = QStringLiteral("{F29F85E0-4FF9-1068-AB91-08002B27B3D9}");
    Bare->PropertyIntID = 2;
    auto* Described = NewItem<TSearchPropertyItem>(List->ReadSearchProperties());
    Described->WriteName(QStringLiteral("Author's"));
    Described->PropertySetGUID = QStringLiteral("F29F85E0-4FF9-1068-AB91-08002B27B3D9");
    Described->PropertyIntID = 4;
    Described->Description = QStringLiteral("Who wrote it, 'quoted'");
    // Describe succeeds at both levels, although these lists came with 2012. The golden file holds
    // the text for each level under its own heading.
    for (const int Level : {2012, 2008}) {
        TTableRig Rig(Level);
        auto W = Annotated<TSQLSvrSearchPropertyListScript>(Rig, List.get());
        ASSERT_TRUE(W->Describe());
        Log.Add(QStringLiteral("create %1").arg(Level), W->ScriptAsText());
    }
    TTableRig Rig(2012);
    auto Drop = Annotated<TSQLSvrSearchPropertyListScript>(Rig, List.get());
    ASSERT_TRUE(Drop->DescribeDrop(List.get()));
    Log.Add("drop", Sections(*Drop));
    EXPECT_GOLDEN("sqlserver", "fulltext/search_property_lists.sql", Log.Text);
}

// ---- full-text indexes of SQL Server 2000

TEST(SqlFullTextScripts, Indexes2000ThroughTheSystemProcedures) {
    TTableRig Rig(2000);
    auto* F = AddFullText<TSQLFullTextIndex>(Rig, QStringLiteral("Cat"));
    auto* Typed = F->FullTextColumns()->Items(0);
    TCaseLog Log;
    // One writer serves the four calls in turn and is not cleared in between. The recorded texts
    // thus also fix what the writer keeps or drops from one call to the next.
    auto W = Annotated<TSQLSvrFullTextScript>(Rig, Rig.Table);
    ASSERT_TRUE(W->Describe());
    Log.Add("create", W->ScriptAsText());
    ASSERT_TRUE(W->DescribeDrop(Rig.Table));
    Log.Add("drop", W->ScriptAsText());
    ASSERT_TRUE(W->DescribeFTColAdd(dynamic_cast<TBasicObject*>(Typed), Rig.Table));
    Log.Add("add column", W->ScriptAsText());
    ASSERT_TRUE(W->DescribeFTColDrop(dynamic_cast<TBasicObject*>(Typed), Rig.Table));
    Log.Add("drop column", W->ScriptAsText());
    EXPECT_GOLDEN("sqlserver", "fulltext/indexes_2000.sql", Log.Text);

    // An index without a catalog counts as handled in this writer: it returns true and writes
    // nothing. The 2005 writer returns false in the same situation, so callers cannot treat the
    // two alike.
    F->Catalog.clear();
    auto NoCatalog = Annotated<TSQLSvrFullTextScript>(Rig, Rig.Table);
    EXPECT_TRUE(NoCatalog->Describe());
    EXPECT_EQ(NoCatalog->ScriptAsText(), QString());
    // A table without a full-text index has nothing to drop, and the call says so by returning
    // false.
    TTableRig Bare(2000);
    EXPECT_FALSE(Annotated<TSQLSvrFullTextScript>(Bare, Bare.Table)->DescribeDrop(Bare.Table));
    // Azure lacks the system procedures this writer relies on, so even an index with a catalog
    // gives false and an empty script.
    TTableRig Azure(2006);
    AddFullText<TSQLFullTextIndex>(Azure, QStringLiteral("Cat"));
    auto OnAzure = Annotated<TSQLSvrFullTextScript>(Azure, Azure.Table);
    EXPECT_FALSE(OnAzure->Describe());
    EXPECT_EQ(OnAzure->ScriptAsText(), QString());
}
