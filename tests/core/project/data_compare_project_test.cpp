/*
 * Exercises the data compare project: its map of tables, the switches it keeps as characters in a
 * string, its options and the result files it holds. The fixture makes a project through the
 * factory and fills its map with small tables. Most of the weight is on saving, where only
 * selected tables go to the file and the others are remembered as hashes in Unused, while the map
 * in memory stays whole. The last test follows result files through a copy and the end of the
 * project.
 */
#include "core/base/shared_routines.h"
#include "core/model/base_list.h"
#include "core/model/data_compare_result.h"
#include "core/options/options.h"
#include "core/project/data_compare_project.h"
#include "core/project/project_factory.h"
#include "core/settings/settings_registration.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DataCompareProjectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterSettingsClasses();
        RegisterProjectClasses();
    }
    std::unique_ptr<TDataCompareProject> NewProject() {
        std::unique_ptr<TBaseProject> p;
        // An ASSERT would not compile in a function that returns a value, hence the EXPECT.
        EXPECT_EQ(CreateProjectOfType(ptDataCompare, p), psNone);
        // Ownership leaves the base pointer here and is taken up again by the typed one in the
        // return.
        auto* dc = As<TDataCompareProject>(p.release());
        dc->WriteFilePath(Dir.path());
        dc->WriteProjectName(QStringLiteral("Rows"));
        dc->WriteSourceType(QStringLiteral("TSQLConnection"));
        dc->WriteTargetType(QStringLiteral("TSQLConnection"));
        return std::unique_ptr<TDataCompareProject>(dc);
    }
    // Both sides get the same owner, table and column, so a table is mapped to its namesake. The
    // returned pointer still belongs to the project's map and is good only as long as the project
    // keeps it.
    static TDCTable* AddTable(TDataCompareProject& P, const QString& Name, bool Selected) {
        TDCTable* t = P.MappedTables()->Add();
        t->SrcOwner = t->TgtOwner = QStringLiteral("dbo");
        t->SrcTable = t->TgtTable = Name;
        t->WriteSelected(Selected);
        TDCColumn* c = t->MappedCols()->Add();
        c->SrcCol = c->TgtCol = QStringLiteral("ID");
        c->IndexPos = 0;
        return t;
    }
    QTemporaryDir Dir;
};

} // namespace

TEST_F(DataCompareProjectTest, ElementOrder) {
    QStringList names;
    for (const TPropInfo& p : TDataCompareProject::StaticClass()->Props())
        names << p.Name();
    const QStringList own{
        "Undefined",          "MappedTables",     "StoreDiffData", "StoreInSourceData", "StoreInTargetData",
        "StoreIdenticalData", "InitialSelection", "UpdateMode",    "ShownSettings",     "Unused"};
    // Fifteen properties come before the ten of this class, 25 in all. Only the first three are
    // checked by name, but the count would show one added or lost.
    ASSERT_EQ(names.size(), 15 + own.size());
    EXPECT_EQ(names.mid(0, 3), (QStringList{"ProjectName", "ProjectType", "SourceType"}));
    EXPECT_EQ(names.mid(15), own);
}

TEST_F(DataCompareProjectTest, SwitchesAndUpdateMode) {
    auto p = NewProject();
    EXPECT_EQ(p->InitialSelection, QString(16, QLatin1Char(' ')));
    for (int i = 1; i <= 15; ++i)
        EXPECT_FALSE(p->GetSelectionFlag(i));
    p->SetSelectionFlag(TDataCompareProject::AutoNewCols, true);
    // Each switch is one character, X for on and a blank for off. This one is the eighth of the
    // sixteen: seven blanks before it, eight after.
    EXPECT_EQ(p->InitialSelection, QStringLiteral("       X        "));
    // A string shorter than sixteen characters is accepted: switches past its end read as off, and
    // setting one fills the string up to sixteen again.
    p->InitialSelection = QStringLiteral("X");
    EXPECT_TRUE(p->GetSelectionFlag(TDataCompareProject::Selection_CheckAll));
    EXPECT_FALSE(p->GetSelectionFlag(TDataCompareProject::Designtime));
    p->SetSelectionFlag(TDataCompareProject::StoponErr, true);
    EXPECT_EQ(p->InitialSelection.size(), 16);

    for (int s : {TDataCompareProject::AutoReload, TDataCompareProject::AutoNSWCol})
        p->SetSelectionFlag(s, true);
    p->WriteUpdateMode(3);
    EXPECT_TRUE(p->GetSelectionFlag(TDataCompareProject::AutoReload));
    // Mode 3 left AutoReload alone, while mode 2 clears both it and AutoNSWCol. StoponErr does not
    // depend on the mode and must stay on.
    p->WriteUpdateMode(2);
    EXPECT_FALSE(p->GetSelectionFlag(TDataCompareProject::AutoReload));
    EXPECT_FALSE(p->GetSelectionFlag(TDataCompareProject::AutoNSWCol));
    EXPECT_TRUE(p->GetSelectionFlag(TDataCompareProject::StoponErr));
}

TEST_F(DataCompareProjectTest, SavingKeepsOnlySelectedTablesInTheFile) {
    auto p = NewProject();
    AddTable(*p, QStringLiteral("Orders"), true);
    TDCTable* lines = AddTable(*p, QStringLiteral("Lines"), false);
    AddTable(*p, QStringLiteral("Notes"), false);
    p->SetSelectionFlag(TDataCompareProject::AutoReload, true);
    p->StoreIdenticalData = false;
    ASSERT_TRUE(p->SaveProject()) << p->ProcessError.toStdString();
    // The tables left out of the file are still in the live map, three in all, and the two not
    // selected each have a hash in Unused.
    EXPECT_EQ(p->MappedTables()->Count(), 3);
    EXPECT_EQ(p->TotalMapped, 3);
    EXPECT_EQ(p->Unused.size(), 2);
    EXPECT_TRUE(p->IsUnSelectedTable(lines));
    // Saving again adds no hash twice.
    ASSERT_TRUE(p->SaveProject());
    EXPECT_EQ(p->Unused.size(), 2);

    std::unique_ptr<TBaseProject> loaded;
    ASSERT_EQ(OpenProjectFile(p->FullFileName(), ptDataCompare, loaded), psNone);
    auto* l = As<TDataCompareProject>(loaded.get());
    ASSERT_TRUE(l);
    ASSERT_EQ(l->MappedTables()->Count(), 1);
    EXPECT_EQ(l->MappedTables()->GetItem(0)->SrcTable, QStringLiteral("Orders"));
    EXPECT_EQ(l->MappedTables()->GetItem(0)->MappedCols()->Count(), 1);
    EXPECT_EQ(l->MappedTables()->GetItem(0)->MappedCols()->GetItem(0)->IndexPos, 0);
    EXPECT_TRUE(l->GetSelectionFlag(TDataCompareProject::AutoReload));
    EXPECT_FALSE(l->StoreIdenticalData);
    // The excluded tables stay excluded after the project is opened again.
    EXPECT_EQ(l->Unused, p->Unused);
    // The table belongs to the first project, not to the loaded one, so it can only be recognised
    // by its hash and not by its address.
    EXPECT_TRUE(l->IsUnSelectedTable(lines));

    // A selected table that was excluded before loses its hash.
    lines->WriteSelected(true);
    ASSERT_TRUE(p->SaveProject());
    EXPECT_FALSE(p->IsUnSelectedTable(lines));
    // Of the two hashes only the one for Notes is left.
    EXPECT_EQ(p->Unused.size(), 1);
}

TEST_F(DataCompareProjectTest, BackgroundBytesLeaveTheMapWhole) {
    auto p = NewProject();
    AddTable(*p, QStringLiteral("A"), true);
    AddTable(*p, QStringLiteral("B"), false);
    // The pointer is kept to show that the project ends up with the same map object, so pointers
    // held elsewhere stay good after the bytes are made.
    TDC_Tables* map = p->MappedTables();
    QByteArray bytes;
    ASSERT_TRUE(p->SaveProjectToBytes(bytes));
    EXPECT_EQ(p->MappedTables(), map);
    EXPECT_EQ(map->Count(), 2);
    EXPECT_TRUE(bytes.contains("<SrcTable>A</SrcTable>"));
    EXPECT_FALSE(bytes.contains("<SrcTable>B</SrcTable>"));
}

TEST_F(DataCompareProjectTest, OptionKindsByServerPair) {
    auto p = NewProject();
    // Unlike in a schema compare, the names of these kinds do not follow source and target: Oracle
    // to SQL Server gives otSSOraDataComp. Each mixed pair is tried in one direction.
    struct {
        const char *Source, *Target;
        TOptionsType Kind;
    } cases[] = {{"TSQLConnection", "TSQLConnection", otSSDataComp},
                 {"TOracleConnection", "TOracleConnection", otOraDataComp},
                 {"TMySQLConnection", "TMySQLConnection", otMySQLDataComp},
                 {"TOracleConnection", "TSQLConnection", otSSOraDataComp},
                 {"TSQLConnection", "TMySQLConnection", otSSMySQLDataComp},
                 {"TMySQLConnection", "TOracleConnection", otOraMySQLDataComp}};
    for (const auto& c : cases) {
        p->WriteSourceType(QString::fromLatin1(c.Source));
        p->WriteTargetType(QString::fromLatin1(c.Target));
        p->CreateOptions();
        EXPECT_EQ(p->ReadOptions()->OptionsType(), c.Kind) << c.Source << " " << c.Target;
    }
}

TEST_F(DataCompareProjectTest, CopiesAndResultFiles) {
    auto p = NewProject();
    AddTable(*p, QStringLiteral("A"), true);
    p->Unused = {1, 2};
    p->Notes = QStringList{QStringLiteral("note")};
    p->WriteUpdateMode(4);
    auto results = std::make_unique<TBaseList>(QStringLiteral("Results"), TDC_Result::StaticClass());
    // Only the result files this process made go with the project: a name in a result is not trusted, even with
    // the pattern of ours, nor a link that stands where our file was.
    QTemporaryDir temp, elsewhere;
    const QString own = temp.filePath(QStringLiteral("DC_Zelvo_Tmp1_t.dat"));
    const QString ownIndex = temp.filePath(QStringLiteral("DC_Zelvo_Tmp1_t.qmr"));
    const QString foreign = elsewhere.filePath(QStringLiteral("DC_Zelvo_Tmp_user.dat"));
    const QString link = temp.filePath(QStringLiteral("DC_Zelvo_Tmp2_t.dat"));
    // The link is not made here, since QFile::link needs its name to be free. Each file is closed
    // when its QFile goes out of scope.
    for (const QString& f : {own, ownIndex, foreign}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(foreign, link));
    NoteOwnResultFile(own);
    NoteOwnResultFile(ownIndex);
    NoteOwnResultFile(link);
    // The index file is in no result, yet it has to go too: it is found through the .dat file of
    // the same name.
    for (const QString& f : {own, foreign, link}) {
        auto* r = new TDC_Result();
        r->Filename = f;
        results->Add(r);
    }
    p->SetDataCompareResults(std::move(results));

    {
        TDataCompareProject copy;
        copy.Assign(p.get());
        // The copy ends with this block, before the file is checked, so the check shows that a
        // duplicate leaves the files of its source alone. Its own result list starts empty and
        // holds no file names.
        copy.IsDuplicate = true;
        EXPECT_EQ(copy.MappedTables()->Count(), 1);
        EXPECT_EQ(copy.Unused, (QList<qint32>{1, 2}));
        EXPECT_EQ(copy.Notes, QStringList{QStringLiteral("note")});
        EXPECT_EQ(copy.UpdateMode(), 4);
        ASSERT_TRUE(copy.DataCompareResults());
        EXPECT_EQ(copy.DataCompareResults()->ListName, QStringLiteral("TmpStore for DC results"));
        EXPECT_EQ(copy.DataCompareResults()->Count(), 0);
    }
    EXPECT_TRUE(QFile::exists(own));
    p.reset();
    EXPECT_FALSE(QFile::exists(own));
    EXPECT_FALSE(QFile::exists(ownIndex));
    EXPECT_TRUE(QFile::exists(foreign));
    // QFile::exists follows a link and would only speak of the target, so the link itself is asked
    // for.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    QFile::remove(link);
}
