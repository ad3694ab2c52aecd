#include "core/project/base_project.h"
#include "core/project/project_factory.h"
#include "core/project/project_list.h"
#include "startup/startup.h"
#include "ui/projects/project_import.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct TTagCase {
    const char* Name;
    const char* Tag;
    const char* Text;
    bool Whole;
    const char* Value;
    bool Found;
};
void PrintTo(const TTagCase& C, std::ostream* Os) {
    *Os << C.Name;
}
class ProjectImportExportTags : public testing::TestWithParam<TTagCase> {};

TEST_P(ProjectImportExportTags, ScansOneElement) {
    const TTagCase& C = GetParam();
    QString Value;
    int Pos = 0;
    EXPECT_EQ(ExtractTagValue(C.Tag, QString::fromUtf8(C.Text), Value, Pos, C.Whole), C.Found);
    EXPECT_EQ(Value, QString::fromUtf8(C.Value));
}

INSTANTIATE_TEST_SUITE_P(
    ProjectImportExport, ProjectImportExportTags,
    testing::Values(TTagCase{"ClosingTag", "Version", "<a><Version>5.1</Version><b>x</b></a>", false, "5.1", true},
                    TTagCase{"AnyCase", "Version", "<VERSION>3</version>", false, "3", true},
                    TTagCase{"WholeElement", "Data", "<x><Data><t>1</t></Data></x>", true, "Data", true},
                    TTagCase{"WholeMissing", "Data", "<x><Dat>1</Dat></x>", true, "", false},
                    TTagCase{"AttributesNotMatched", "Version", "<Version n=\"1\">5</Version>", false, "", false},
                    TTagCase{"LineBreaksLost", "Version", "<Version>5\r\n.1</Version>", false, "5.1", true},
                    TTagCase{"SlashKept", "ProjectFilename", "<ProjectFilename>sub/a.jvl</ProjectFilename>", false,
                             "sub/a.jvl", true},
                    TTagCase{"Missing", "Version", "<a>5</a>", false, "", false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(ProjectImportExport, ScanContinuesWhereItStopped) {
    const QString Text = "<L><F>one</F><F>two</F></L>";
    QString V;
    int Pos = 0;
    ASSERT_TRUE(ExtractTagValue("F", Text, V, Pos, false));
    EXPECT_EQ(V, u"one");
    ASSERT_TRUE(ExtractTagValue("F", Text, V, Pos, false));
    EXPECT_EQ(V, u"two");
    EXPECT_FALSE(ExtractTagValue("F", Text, V, Pos, false));
}

TEST(ProjectImportExport, OlderFilesDecodeByMarkThenUtf8ThenWindows1252) {
    EXPECT_EQ(DecodeLegacyText(QByteArray("\xEF\xBB\xBF"
                                          "a\xC3\xA9")),
              u"a\u00e9");
    EXPECT_EQ(DecodeLegacyText(QByteArray("\xFF\xFE"
                                          "a\0b\0",
                                          6)),
              u"ab");
    EXPECT_EQ(DecodeLegacyText(QByteArray("caf\xC3\xA9")), u"caf\u00e9");
    EXPECT_EQ(DecodeLegacyText(QByteArray("\x80 caf\xE9")), u"\u20ac caf\u00e9");
}

class ProjectImport : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllLibraries(); }
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Imp.Note = nullptr;
        Imp.Ask = [this](const QString& Name, const QString& Title, const QString& Msg) {
            Questions << Name + u'|' + Title + u'|' + Msg;
            return Answers.isEmpty() ? false : Answers.takeFirst();
        };
        Imp.OpenImportTab = [this](TProjectListItem* I) { Opened << I; };
        Imp.ReportError = [this](const QString& M) { Errors << M; };
        Imp.KeepGoing = [] { return true; };
    }
    QString Write(const QString& Name, const QByteArray& Bytes) {
        const QString Path = Dir.filePath(Name);
        QDir().mkpath(QFileInfo(Path).absolutePath());
        QFile F(Path);
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Bytes);
        return Path;
    }
    // An older project: a version, optionally data, padded past the length check.
    QString OldProject(const QString& Name, bool WithData) {
        QByteArray B = "<Project><Version>5.2</Version><Source>srv</Source>";
        if (WithData) B += "<Data><Table>a</Table></Data>";
        B += "<Pad>" + QByteArray(80, 'x') + "</Pad></Project>";
        return Write(Name, B);
    }
    QString SavedProject(const QString& Name) {
        TSchemaCompareProject P;
        P.WriteFilePath(Dir.path());
        P.WriteProjectName(Name);
        P.CreateOptions();
        EXPECT_TRUE(P.SaveProject()) << P.ProcessError.toStdString();
        return Dir.filePath(Name + ".wkf");
    }

    QTemporaryDir Dir;
    TProjectList List;
    TProjectImport Imp{&List, nullptr};
    QStringList Questions, Errors;
    QList<bool> Answers;
    QList<TProjectListItem*> Opened;
};

TEST_F(ProjectImport, CurrentProjectAddsItsItemAndReopensTheSameOne) {
    const QString File = SavedProject("Alpha");
    Imp.ImportFiles({File, Dir.filePath("x.WKF"), Dir.filePath("y.txt")});
    ASSERT_EQ(List.Count(), 1);
    ASSERT_EQ(Opened.size(), 1);
    EXPECT_EQ(Opened[0]->ProjectName, u"Alpha");
    EXPECT_TRUE(Imp.Notes.isEmpty()) << Imp.Notes.join("|").toStdString();
    EXPECT_TRUE(Imp.ImportProject(File));
    EXPECT_EQ(List.Count(), 1);
    EXPECT_EQ(Opened.value(1), Opened[0]);
    EXPECT_FALSE(Imp.ImportProject(Dir.filePath("gone.wkf")));
    EXPECT_EQ(Imp.Notes, QStringList{"Cannot locate the import file"});
}

TEST_F(ProjectImport, OlderProjectChecksAndKindQuestions) {
    Imp.ImportV5Project(Write("short.jvl", QByteArray(99, 'a')), ptNone);
    Imp.ImportV5Project(Write("nover.jvl", "<P>" + QByteArray(120, 'a') + "</P>"), ptNone);
    EXPECT_EQ(Imp.Notes, (QStringList{"The project file does not appear to be valid or is corrupt. The length of the "
                                      "file is less than expected",
                                      "Cannot find the Version Number - is this a valid SQL Zelvo V5 project?"}));
    EXPECT_EQ(List.Count(), 0);

    Answers = {false, true};
    ASSERT_TRUE(Imp.ImportV5Project(OldProject("both.jvl", true), ptNone));
    ASSERT_EQ(Questions.size(), 2);
    EXPECT_TRUE(Questions[0].endsWith("Import as Schema Compare Project?"));
    EXPECT_TRUE(Questions[1].endsWith("Import as Data Compare Project?"));
    ASSERT_EQ(List.Count(), 1);
    TProjectListItem* I = List.GetItem(0);
    EXPECT_TRUE(I->IsV5Import);
    EXPECT_EQ(I->ProjectType, ptDataCompare);
    EXPECT_EQ(I->ProjectFilename, Dir.filePath("both.jvl"));
    EXPECT_EQ(Opened, QList<TProjectListItem*>{I});

    Questions.clear();
    Answers = {false};
    EXPECT_FALSE(Imp.ImportV5Project(OldProject("schema.hzn", false), ptNone));
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions[0].endsWith("Proceed with the import ?"));
    EXPECT_EQ(List.Count(), 1);
}

TEST_F(ProjectImport, VersionFiveListImportsTheConfirmedFilesOfTheChosenKind) {
    QByteArray L = "<ProjectManager><Projectlist>";
    for (const char* F : {"p1.jvl", "p2.jvl", "p3.jvl", "sub\\p4.jvl", "p5.jvl"}) {
        OldProject(QString::fromLatin1(F).replace(u'\\', u'/'), true);
        L += QByteArray("<Item><ProjectFilename>") + F + "</ProjectFilename></Item>";
    }
    L += "</Projectlist></ProjectManager>";
    // Schema compare, confirm each, then No, Yes, No, Yes, Yes.
    Answers = {true, true, false, true, false, true, true};
    Imp.ImportV5ProjectList(Write("list.xml", L));
    ASSERT_EQ(List.Count(), 3) << Questions.join("\n").toStdString();
    EXPECT_EQ(Questions.size(), 7);
    EXPECT_TRUE(Questions[0].contains("Discovered 5 projects"));
    QStringList Files;
    for (int i = 0; i < List.Count(); ++i) {
        EXPECT_EQ(List.GetItem(i)->ProjectType, ptSchemaCompare);
        Files << QFileInfo(List.GetItem(i)->ProjectFilename).fileName();
    }
    EXPECT_EQ(Files, (QStringList{"p2.jvl", "p4.jvl", "p5.jvl"}));
    EXPECT_TRUE(QFile::exists(List.GetItem(1)->ProjectFilename)) << "a \\ in the list names a folder";

    Answers = {false, false};
    Imp.ImportV5ProjectList(Dir.filePath("list.xml"));
    EXPECT_EQ(Imp.Notes.last(), u"You must select Schema or Data Compare");
    Imp.ImportV5ProjectList(Write("other.xml", "<Other>" + QByteArray(120, 'x') + "</Other>"));
    EXPECT_EQ(Imp.Notes.last(), u"This does not appear to be a SQL Zelvo Version 5 Project List");
}

TEST_F(ProjectImport, ExportCopiesTheProjectAndLeavesTheList) {
    const QString File = SavedProject("Beta");
    TProjectListItem* I = List.Add();
    I->ProjectName = "Beta";
    I->ProjectFilename = File;
    const QString Copy = Dir.filePath("copies/beta_copy.wkf");
    QDir().mkpath(Dir.filePath("copies"));
    Imp.ChooseExportFile = [&] { return Copy; };
    Imp.Export(I);
    EXPECT_EQ(Imp.Notes, QStringList{"Project exported to " + Copy});
    std::unique_ptr<TBaseProject> Back;
    ASSERT_EQ(OpenProjectFile(Copy, ptSchemaCompare, Back), psNone);
    EXPECT_EQ(Back->ReadProjectName(), u"Beta");
    EXPECT_EQ(List.Count(), 1);
    EXPECT_EQ(I->ProjectFilename, File);
    Imp.Export(nullptr);
    EXPECT_EQ(Imp.Notes.last(), u"No selected project or the details are unavailable");
}

} // namespace
