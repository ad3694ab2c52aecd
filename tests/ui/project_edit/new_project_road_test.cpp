#include "core/project/base_project.h"
#include "core/project/message_ids.h"
#include "core/project/project_list.h"
#include "core/settings/project_groups.h"
#include "core/settings/system_settings.h"
#include "jobs/control_unit.h"
#include "startup/startup.h"
#include "tests/mysql/mysql_test_db.h"
#include "tests/shell/tab_test_support.h"
#include "ui/connect/connect_kinds.h"
#include "ui/connect/data_source.h"
#include "ui/connect/mysql_connect.h"
#include "ui/project_edit/connect_page.h"
#include "ui/project_edit/edit_project.h"
#include "ui/project_edit/map_and_filter.h"
#include "ui/project_edit/ui_project_edit_registration.h"
#include "widgets/drop_down.h"
#include "widgets/server_list_info.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Stands in for the project manager: what the editor sends it.
class TManagerStandIn : public TMessageReceiver {
public:
    TManagerStandIn() : TMessageReceiver(QStringLiteral("fProjectManager")) {}
    void HandleMessage(TMessageRec& M) override { Got << qMakePair(int(M.Msg), int(M.LParam)); }
    QList<QPair<int, int>> Got;
};

template <typename Fn> bool WaitFor(Fn&& Done, int Ms = 30000) {
    QElapsedTimer T;
    T.start();
    while (!Done() && T.elapsed() < Ms)
        QTest::qWait(20);
    return Done();
}

// Typed as a user types it.
void Type(QLineEdit* Edit, const QString& Text) {
    Edit->setFocus();
    Edit->selectAll();
    QTest::keyClick(Edit, Qt::Key_Delete);
    QTest::keyClicks(Edit, Text);
}

// One side: MySQL picked in the type list, then server, port, user, password, Save Password and database typed
// into the MySQL panel.
TfMySQLConnect* FillMySQLSide(TDataSourcePage* Side, const TMariaDbTestServer& Server, const QString& Database) {
    auto* Page = dynamic_cast<TfConnectPage*>(Side);
    if (!Page) return nullptr;
    TfDataSource* DS = Page->DataSource;
    const int At = DS->cbType->findData(ItemCodeOfKind(SettingsTypes::ctMySQL));
    if (At < 0) return nullptr;
    DS->cbType->setCurrentIndex(At);
    auto* My = qobject_cast<TfMySQLConnect*>(DS->ActiveConnectForm());
    if (!My) return nullptr;
    Type(My->cbServer, Server.Host);
    Type(My->ePort, QString::number(Server.Port));
    Type(My->eUser, Server.User);
    Type(My->ePassword, Server.Password);
    if (!My->cbSave->isChecked()) My->cbSave->click();
    Type(My->cbDatabase, Database);
    return My;
}

// The project manager as the editor's tab builder asks it: the list's groups and servers.
class TManagerLink : public TFakeProjectManager {
public:
    TProjectGroups* ProjectGroups() override { return &Groups; }
    TServerList* Servers() override { return &ServerList; }
    TProjectGroups Groups;
    TServerList ServerList;
};

// A connection field shows what it holds and takes most of its panel's width.
void ExpectFullWidth(const TfMySQLConnect* My, const char* Side) {
    const int Panel = My->width();
    for (const QLineEdit* Field :
         {static_cast<const QLineEdit*>(My->cbServer), static_cast<const QLineEdit*>(My->eUser),
          static_cast<const QLineEdit*>(My->cbDatabase)}) {
        EXPECT_GT(Field->width(), Panel / 2) << Side << " " << Field->objectName().toStdString();
        EXPECT_LT(Field->fontMetrics().horizontalAdvance(Field->text()) + 30, Field->width())
            << Side << " " << Field->objectName().toStdString() << " cuts " << Field->text().toStdString();
    }
}

// A new user makes a MySQL schema compare project on two databases of the test server, saves it and finds it in
// the project list, through the program's connection panels.
TEST(NewProjectRoad, NewUserCreatesSavesAndFindsTheProject) {
    ZELVO_REQUIRE_MARIADB(Server);
    RegisterAllLibraries();
    RegisterUIProjectEditLibrary();
    TMySQLTestDb SrcDb(Server), TgtDb(Server);
    SrcDb.Exec("CREATE TABLE items (id INT PRIMARY KEY, name VARCHAR(40))");
    TgtDb.Exec("CREATE TABLE items (id INT PRIMARY KEY)");
    QTemporaryDir Dir;
    TTabHarness H;
    H.Settings.WriteProjectFolder(Dir.path());
    TManagerLink Link;
    H.Mgr->SetProjectManagerLink(&Link);
    H.Mgr->SetMasterProjectList(&Link.List);
    TProjectGroups& Groups = Link.Groups;
    TServerList& Servers = Link.ServerList;
    TProjectList& List = Link.List;
    TManagerStandIn Manager;

    // First start, an empty list: "New Project" makes an untitled entry and the tab manager opens it in the editor,
    // built before the window's page stack shows it.
    TProjectListItem* Item = List.Add();
    Item->SetUntitledName();
    Item->IsNew = true;
    H.Host.resize(1400, 860);
    H.Host.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&H.Host));
    H.Mgr->Command(ttProjectEdit, Item);
    TTabItem* Tab = H.Mgr->GetTab(H.Mgr->FindTab(Item, ttProjectEdit));
    ASSERT_TRUE(Tab);
    auto* EditorForm = dynamic_cast<TfEditProject*>(Tab->Form);
    ASSERT_TRUE(EditorForm);
    TfEditProject& Editor = *EditorForm;
    Editor.Note = nullptr;
    // The main window's tab bar shows the selected tab's form this way.
    H.Mgr->UpdateTabDetail(0, Tab->TabID);
    H.Host.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&H.Host));
    QTest::qWait(20);
    EXPECT_EQ(Editor.cbProjectType->currentText(), u"Schema Compare");

    Editor.eProjectName->selectAll();
    QTest::keyClicks(Editor.eProjectName, "Shop sync");
    Editor.eProjectName->clearFocus();
    EXPECT_TRUE(Editor.CheckName());

    // Both sides MySQL, with server, port, user, password, Save Password and database.
    TfMySQLConnect* Src = FillMySQLSide(Editor.Source, Server, SrcDb.Name());
    TfMySQLConnect* Tgt = FillMySQLSide(Editor.Target, Server, TgtDb.Name());
    ASSERT_TRUE(Src && Tgt);
    EXPECT_EQ(Src->ePassword->echoMode(), QLineEdit::Password);
    Editor.TestSide(false);
    Editor.TestSide(true);
    ASSERT_TRUE(WaitFor([&] { return !Editor.RunningTestSrc && !Editor.RunningTestTgt; }, 60000));
    EXPECT_EQ(Src->lError->text(), u"Test connection successful");
    EXPECT_EQ(Tgt->lError->text(), u"Test connection successful");
    EXPECT_EQ(Editor.Project()->ReadSourceConnection()->ConnectType(), SettingsTypes::ctMySQL);
    ExpectFullWidth(Src, "source");
    ExpectFullWidth(Tgt, "target");
    Editor.grab().save(QStringLiteral("edit_project_connection.png"));

    // Each database drop-down lists the server's databases; the user picks the side's own again.
    for (auto [My, Name] : {std::pair(Src, SrcDb.Name()), std::pair(Tgt, TgtDb.Name())}) {
        My->cbDatabase->ShowPanel();
        ASSERT_TRUE(WaitFor([&] { return !My->WaitingForDB(); }, 60000));
        EXPECT_TRUE(My->DatabaseNames().contains(SrcDb.Name()));
        EXPECT_TRUE(My->DatabaseNames().contains(TgtDb.Name()));
        ASSERT_TRUE(My->cbDatabase->Showing());
        QTreeView* VTd = My->DBListInfo()->Tree();
        for (int I = 0; I < VTd->model()->rowCount(); ++I)
            if (VTd->model()->index(I, 0).data().toString() == Name) VTd->setCurrentIndex(VTd->model()->index(I, 0));
        QTest::keyClick(VTd, Qt::Key_Return);
        EXPECT_EQ(My->cbDatabase->text(), Name);
        EXPECT_FALSE(My->cbDatabase->Showing());
    }

    // "&Map && Filter" lists both sides from the server.
    ASSERT_TRUE(Editor.SwitchToTab(QStringLiteral("&Map && Filter")));
    ASSERT_TRUE(Editor.MapAndFilter);
    TfMapping* Mapping = Editor.MapAndFilter->Mapping;
    Mapping->cbActive->click();
    ASSERT_TRUE(WaitFor([&] { return Mapping->Loaded(); }))
        << Mapping->SourceError.toStdString() << " / " << Mapping->TargetError.toStdString();
    ASSERT_EQ(Mapping->SrcList().size(), 1);
    EXPECT_EQ(Mapping->SrcList()[0].Name, SrcDb.Name());
    ASSERT_EQ(Mapping->TargetList().size(), 1);
    EXPECT_EQ(Mapping->TargetList()[0].Name, TgtDb.Name());
    Editor.grab().save(QStringLiteral("edit_project_map.png"));
    Mapping->SourceRowClicked(0);
    Mapping->TargetRowClicked(0);
    EXPECT_EQ(Editor.Project()->ReadMapList()->Count(), 1);

    // Ctrl+S writes the file with the password enciphered only.
    QTest::keyClick(&Editor, Qt::Key_S, Qt::ControlModifier);
    // A button's shortcut clicks it the way a mouse would, a moment later.
    const QString File = QDir(Dir.path()).filePath("Shop sync.wkf");
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(File); }, 5000));
    QFile F(File);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const QString Text = QString::fromUtf8(F.readAll());
    EXPECT_TRUE(Text.contains(QStringLiteral("<Password>!")));
    ASSERT_FALSE(Server.Password.isEmpty());
    EXPECT_FALSE(Text.contains(Server.Password));
    QTest::qWait(10);
    EXPECT_TRUE(Manager.Got.contains(qMakePair(ZM_EditorSaved, Item->ID)));

    // The list shows the project with both display names, also after the list is written and read again.
    EXPECT_EQ(Item->ProjectName, u"Shop sync");
    EXPECT_FALSE(Item->Source.isEmpty());
    EXPECT_TRUE(Item->Source.contains(SrcDb.Name()));
    EXPECT_TRUE(Item->Target.contains(TgtDb.Name()));
    TXMLProjectList Xml;
    Xml.WriteFilename(QDir(Dir.path()).filePath("SZSS_ProjectList.xml"));
    ASSERT_TRUE(Xml.Save(&List, &Groups, &Servers));
    TProjectList Again;
    TXMLProjectList Reader;
    Reader.WriteFilename(Xml.Filename());
    ASSERT_TRUE(Reader.LoadList(&Again));
    const TProjectListItem* Found = Again.FindByName("Shop sync");
    ASSERT_TRUE(Found);
    EXPECT_EQ(Found->Source, Item->Source);
    EXPECT_EQ(Found->Target, Item->Target);
    EXPECT_EQ(Found->SourceType, SettingsTypes::ctMySQL);

    // Ctrl+R asks the manager to run it.
    Manager.Got.clear();
    QTest::keyClick(&Editor, Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([&] { return Manager.Got.contains(qMakePair(11028, Item->ID)); }, 5000));
}

} // namespace
