#include "core/model/alert_list.h"
#include "core/model/schema.h"
#include "core/project/base_project.h"
#include "core/project/data_compare_project.h"
#include "core/project/project_factory.h"
#include "core/project/project_list.h"
#include "core/settings/base_connection.h"
#include "mysql/mysql_library.h"
#include "mysql/mysql_load.h"
#include "mysql/mysql_physical_connect.h"
#include "startup/startup.h"
#include "tests/mysql/mysql_test_db.h"
#include "ui/projects/project_scanner.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

class ProjectScanner : public testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterAllLibraries();
        RegisterMySQLLibrary();
    }
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        S.Ask = [this](const QString& M) {
            Questions << M;
            return Yes;
        };
        S.AskReplace = [this](const QString& M) {
            Questions << M;
            return Replies.isEmpty() ? raCancel : Replies.takeFirst();
        };
        S.SaveList = [this] { ++ListSaves; };
    }
    // A MySQL project file in the folder: a schema compare (or data compare, or schema view) between the servers.
    QString Save(const QString& File, const QString& Name, const QString& SrcServer, const QString& TgtServer,
                 TProjectType Type = ptSchemaCompare, const QString& TgtDb = QStringLiteral("tgt")) {
        std::unique_ptr<TBaseProject> P;
        if (Type == ptSchemaView)
            P = std::make_unique<TSchemaViewProject>();
        else if (Type == ptDataCompare)
            P = std::make_unique<TDataCompareProject>();
        else
            P = std::make_unique<TSchemaCompareProject>();
        P->WriteFilePath(Dir.path());
        P->WriteProjectName(Name);
        P->WriteSourceType("TMySQLConnection");
        if (auto* C = dynamic_cast<TSchemaCompareProject*>(P.get())) C->WriteTargetType("TMySQLConnection");
        P->CreateOptions();
        P->ReadSourceConnection()->WriteServerName(SrcServer);
        P->ReadSourceConnection()->WriteDatabase("src");
        if (auto* C = dynamic_cast<TSchemaCompareProject*>(P.get())) {
            C->ReadTargetConnection()->WriteServerName(TgtServer);
            C->ReadTargetConnection()->WriteDatabase(TgtDb);
        }
        P->WriteFullFileName(Dir.filePath(File));
        EXPECT_TRUE(P->SaveProject()) << P->ProcessError.toStdString();
        // The project names its own file; the scan cases need other spellings and folders.
        if (P->FullFileName() != Dir.filePath(File)) {
            EXPECT_TRUE(QFile::rename(P->FullFileName(), Dir.filePath(File)));
        }
        return Dir.filePath(File);
    }
    TProjectListItem* Listed(const QString& File, const QString& Name, TProjectType Type = ptSchemaCompare) {
        TProjectListItem* I = List.Add();
        I->ProjectName = Name;
        I->ProjectFilename = File;
        I->ProjectType = Type;
        return I;
    }

    QTemporaryDir Dir;
    TProjectList List;
    TProjectScanner S{&List};
    QStringList Questions;
    QList<TReplaceAnswer> Replies;
    bool Yes = true;
    int ListSaves = 0;
};

TEST_F(ProjectScanner, FindsProjectFilesOfTheFolderOnly) {
    Save("a.wkf", "A", "s1", "t1");
    Save("b.WKF", "B", "s2", "t2");
    QDir(Dir.path()).mkdir("x.wkf");
    QDir(Dir.path()).mkpath("sub");
    Save("sub/c.wkf", "C", "s3", "t3");
    EXPECT_EQ(S.ScanForProjectFiles(Dir.path()), 2);
    EXPECT_EQ(S.Discovered, (QStringList{"a.wkf", "b.WKF"}));
    EXPECT_EQ(S.ScanForProjectFiles(Dir.path(), trsaNext), 0);
    EXPECT_EQ(S.ScanForProjectFiles("  "), 0);
}

TEST_F(ProjectScanner, FiltersKeepUnreadableFiles) {
    Save("a.wkf", "A", "alpha.db", "beta.db");
    QFile Bad(Dir.filePath("bad.wkf"));
    ASSERT_TRUE(Bad.open(QIODevice::WriteOnly));
    Bad.write("not a project");
    Bad.close();
    Save("c.wkf", "C", "gamma", "", ptSchemaView);
    Save("d.wkf", "D", "delta", "omega", ptDataCompare, "sales");
    S.ScanForProjectFiles(Dir.path());
    S.ApplyTypeFilter(2);
    EXPECT_EQ(S.Discovered, (QStringList{"bad.wkf", "d.wkf"}));
    S.ApplyTypeFilter(0);
    EXPECT_EQ(S.Discovered.size(), 4);
    S.ApplyTextFilter("BETA", "");
    EXPECT_EQ(S.Discovered, (QStringList{"a.wkf", "bad.wkf", "c.wkf"}));
    S.ApplyTypeFilter(0);
    S.ApplyTextFilter("a", "SAL");
    EXPECT_EQ(S.Discovered, (QStringList{"bad.wkf", "c.wkf", "d.wkf"}));
}

TEST_F(ProjectScanner, AddingKeepsNamesAlreadyListedPending) {
    Save("a.wkf", "A", "s1", "t1");
    Save("b.wkf", "B", "s2", "t2");
    Listed(Dir.filePath("elsewhere.wkf"), "b");
    S.ScanForProjectFiles(Dir.path());
    S.Pending = S.Discovered;
    EXPECT_EQ(S.AddProjectsToList(false), 1);
    EXPECT_EQ(S.Pending, QStringList{"b.wkf"});
    ASSERT_EQ(List.Count(), 2);
    TProjectListItem* A = List.FindByName("A");
    ASSERT_TRUE(A);
    EXPECT_EQ(A->ProjectFilename, Dir.filePath("a.wkf"));
    EXPECT_EQ(A->SourceType, SettingsTypes::ctMySQL);
    EXPECT_TRUE(A->Target.contains("t1")) << A->Target.toStdString();
    EXPECT_EQ(S.NumberProcessed, 1);
}

TEST_F(ProjectScanner, LoadAllAsksAboutMovedAndMissingFiles) {
    QTemporaryDir Std;
    Listed(Save("a.wkf", "A", "s1", "t1"), "A");
    // b.wkf lives in the standard project folder, the list still names its old folder.
    TSchemaCompareProject B;
    B.WriteProjectName("B");
    B.WriteSourceType("TMySQLConnection");
    B.WriteTargetType("TMySQLConnection");
    B.CreateOptions();
    B.WriteFullFileName(Std.filePath("b.wkf"));
    ASSERT_TRUE(B.SaveProject());
    Listed(Dir.filePath("old/b.wkf"), "B");
    Listed(Dir.filePath("gone.wkf"), "Gone");
    S.LoadAllProjects(Std.path());
    ASSERT_EQ(Questions.size(), 2);
    EXPECT_TRUE(Questions[0].startsWith("Found 1 projects in the project manager with an invalid folder path."));
    EXPECT_TRUE(Questions[1].startsWith("Found 1 projects in the project manager without a project file."));
    EXPECT_EQ(List.Count(), 2);
    EXPECT_EQ(List.GetItem(1)->ProjectFilename, Std.filePath("b.wkf"));
    EXPECT_TRUE(List.GetItem(1)->RevertPathToStd);
    EXPECT_EQ(ListSaves, 2);
    EXPECT_EQ(S.SearchProjList.size(), 1u);
}

TEST_F(ProjectScanner, SearchTargetFirstWholeWordAndCase) {
    Listed(Save("a.wkf", "A", "prod", "prod.backup"), "A");
    Listed(Save("b.wkf", "B", "PROD", "test"), "B");
    S.LoadAllProjects(QString());
    int Row = -1, Kind = -1;
    ASSERT_TRUE(S.FindNextMatch({"prod"}, 0, Row, Kind));
    EXPECT_EQ(std::pair(Row, Kind), std::pair(0, 4)) << "the target before the source";
    TScanSearch Whole{"prod"};
    Whole.WholeWords = true;
    ASSERT_TRUE(S.FindNextMatch(Whole, 0, Row, Kind));
    EXPECT_EQ(std::pair(Row, Kind), std::pair(0, 1));
    ASSERT_TRUE(S.FindNextMatch(Whole, 1, Row, Kind));
    EXPECT_EQ(std::pair(Row, Kind), std::pair(1, 1));
    Whole.CaseSensitive = true;
    EXPECT_FALSE(S.FindNextMatch(Whole, 1, Row, Kind));
    TScanSearch SrcOnly{"prod"};
    SrcOnly.SourceOnly = true;
    ASSERT_TRUE(S.FindNextMatch(SrcOnly, 0, Row, Kind));
    EXPECT_EQ(Kind, 1);
}

TEST_F(ProjectScanner, ReplaceFirstOccurrenceOneFieldAPassAndSaveUpdatesTheItem) {
    TProjectListItem* A = Listed(Save("a.wkf", "A", "dbhost", "dbhost-dbhost"), "A");
    TProjectListItem* Other = Listed(Save("Other.wkf", "Other", "elsewhere", "far"), "Other");
    QList<std::pair<int, int>> Loaded, Saved;
    S.LoadProgress = [&](int Done, int Total) { Loaded.append({Done, Total}); };
    S.SaveProgress = [&](int Done, int Total) { Saved.append({Done, Total}); };
    S.LoadAllProjects(QString());
    EXPECT_EQ(Loaded, (QList<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));
    Other->Source = "untouched";
    Replies = {raYesToAll};
    EXPECT_EQ(S.ReplaceAll({"dbhost"}, "new", 0), 1);
    EXPECT_EQ(Questions.last(), u"Replace \"dbhost\" with \"new\" ?");
    auto* P = dynamic_cast<TSchemaCompareProject*>(S.SearchProjList[0].Project.get());
    EXPECT_EQ(P->ReadTargetConnection()->ReadServerName(), u"new-dbhost");
    EXPECT_EQ(P->ReadSourceConnection()->ReadServerName(), u"dbhost") << "one field per project a pass";
    EXPECT_TRUE(S.HasChanged);
    ASSERT_TRUE(S.SaveProjects());
    EXPECT_EQ(Saved, (QList<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));
    EXPECT_EQ(ListSaves, 1) << "the manager is asked to save the whole list";
    EXPECT_TRUE(A->Target.contains("new-dbhost")) << A->Target.toStdString();
    EXPECT_EQ(Other->Source, u"untouched") << "only the item of the saved file changes";
    std::unique_ptr<TBaseProject> Back;
    ASSERT_EQ(OpenProjectFile(Dir.filePath("a.wkf"), ptSchemaCompare, Back), psNone);
    EXPECT_EQ(static_cast<TSchemaCompareProject*>(Back.get())->ReadTargetConnection()->ReadServerName(), u"new-dbhost");
}

// Two saved projects whose target database is tgt_old: replaced by the real target database, saved, and each
// project then loads and its target connects on the test server.
TEST_F(ProjectScanner, ReplacedTargetsConnectOnTheServer) {
    ZELVO_REQUIRE_MARIADB(Server);
    TMySQLTestDb Src(Server), Tgt(Server);
    for (const char* Name : {"one", "two"}) {
        TSchemaCompareProject P;
        P.WriteFilePath(Dir.path());
        P.WriteProjectName(Name);
        P.WriteSourceType("TMySQLConnection");
        P.WriteTargetType("TMySQLConnection");
        P.CreateOptions();
        Src.Fill(*static_cast<TMySQLConnection*>(P.ReadSourceConnection()));
        Tgt.Fill(*static_cast<TMySQLConnection*>(P.ReadTargetConnection()));
        P.ReadTargetConnection()->WriteDatabase("tgt_old");
        P.ReadTargetConnection()->WriteSavePassword(true);
        ASSERT_TRUE(P.SaveProject());
        Listed(Dir.filePath(QString::fromLatin1(Name) + ".wkf"), Name);
    }
    S.LoadAllProjects(QString());
    Replies = {raYes, raYes};
    TScanSearch Find{"tgt_old"};
    Find.TargetOnly = true;
    Find.WholeWords = true;
    EXPECT_EQ(S.ReplaceAll(Find, Tgt.Name(), 0), 2);
    ASSERT_TRUE(S.SaveProjects());
    for (const char* Name : {"one", "two"}) {
        std::unique_ptr<TBaseProject> Back;
        ASSERT_EQ(OpenProjectFile(Dir.filePath(QString::fromLatin1(Name) + ".wkf"), ptSchemaCompare, Back), psNone);
        auto* C = static_cast<TSchemaCompareProject*>(Back.get());
        EXPECT_EQ(C->ReadTargetConnection()->ReadDatabase(), Tgt.Name());
        // The target as the file keeps it connects and loads.
        TMySQLPhysicalConnect Physical;
        Physical.SetConnection(C->ReadTargetConnection());
        TMySQLLoad Load(&Physical);
        QString Alerts;
        const bool Loaded = Load.LoadSchema();
        for (int I = 0; I < Load.SchemaAlerts()->Count(); ++I)
            Alerts += Load.SchemaAlerts()->AlertItem(I)->Msg + u'\n';
        EXPECT_TRUE(Loaded) << Alerts.toStdString();
    }
}

TEST_F(ProjectScanner, AnOracleSideShowsItsServiceNameAsTheDatabase) {
    auto P = std::make_unique<TSchemaCompareProject>();
    P->WriteProjectName("Ora");
    P->WriteSourceType("TOracleConnection");
    P->WriteTargetType("TMySQLConnection");
    P->CreateOptions();
    auto* O = dynamic_cast<TOracleConnection*>(P->ReadSourceConnection());
    ASSERT_TRUE(O);
    O->WriteServerName("orahost");
    O->WriteServiceName("ORCLPDB");
    TScanProject SP;
    SP.Project = std::move(P);
    S.SearchProjList.push_back(std::move(SP));
    EXPECT_TRUE(S.GridText(0, 0).endsWith("Database:ORCLPDB")) << S.GridText(0, 0).toStdString();
}

TEST_F(ProjectScanner, Screenshot) {
    Listed(Save("a.wkf", "Sales nightly", "db01.example", "db02.example"), "Sales nightly");
    Listed(Save("b.wkf", "Stock", "db01.example", "db03.example"), "Stock");
    TfProjectScanner Form(&List);
    Form.Scanner.Ask = S.Ask;
    Form.resize(900, 620);
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    Form.eProject->setText(Dir.path());
    Form.bScan->click();
    EXPECT_EQ(Form.lbPre->count(), 2);
    EXPECT_EQ(Form.lDiscovered->text(), u"Discovered Project Files - 2 Found");
    Form.lbPre->setCurrentRow(0);
    Form.bReview->click();
    EXPECT_TRUE(Form.pReview->isVisible());
    EXPECT_EQ(Form.lProjectType->text(), u"Project Type: Schema Compare");
    EXPECT_EQ(Form.lProjectName->text(), u"Project Name: Sales nightly");
    EXPECT_EQ(Form.lTarget->text(), u"db02.example");
    Form.grab().save(QStringLiteral("project_scanner_find.png"));
    Form.Pages->setCurrentIndex(1);
    Form.bLoadAll->click();
    EXPECT_EQ(Form.pbLoad->value(), 2);
    EXPECT_EQ(Form.pbLoad->maximum(), 2);
    Form.eSearch->setText("db01");
    QTest::qWait(50);
    EXPECT_EQ(Form.vtProList->model()->rowCount(), 2);
    Form.Inform = [](const QString&) {};
    Form.bSearch->click();
    EXPECT_EQ(Form.vtProList->currentIndex().row(), 0);
    QTest::keyClick(Form.vtProList, Qt::Key_F3);
    EXPECT_EQ(Form.vtProList->currentIndex().row(), 1) << "F3 goes on after the last match";
    Form.grab().save(QStringLiteral("project_scanner.png"));
}

} // namespace
