/*
 * Drives the TfSchemaFilter page in two ways. The fixture loads the page with a fresh schema view
 * project and swaps the global control unit command for a counter, so no worker runs and each test
 * plays the answer itself by calling GetSchemaConnectComplete. The tests then compare three things
 * that must agree: the checks in the list, the filter text on the connection and the label that
 * reports the fetch. The last test stands apart from the fixture and lets a control unit and a
 * database server give the answer.
 */
#include "core/project/base_project.h"
#include "core/project/project_factory.h"
#include "core/project/project_list.h"
#include "jobs/control_unit.h"
#include "startup/startup.h"
#include "tests/mysql/mysql_test_db.h"
#include "ui/project_edit/schema_filter.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SchemaFilterPage : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllLibraries(); }
    void SetUp() override {
        Item = List.Add();
        CreateProjectOfType(ptSchemaView, Item->EditProject);
        View = static_cast<TSchemaViewProject*>(Item->EditProject.get());
        View->WriteSourceType("TMySQLConnection");
        Conn = View->ReadSourceConnection();
        Conn->WriteServerName("127.0.0.1");
        Conn->WriteUserName("Zf_User");
        // Comes after the server and user writes, so the flag starts out false whatever those
        // setters did to it.
        Conn->WriteHasConnectChanged(false);
        Page.resize(600, 400);
        Page.Load({Item, View, Conn, nullptr});
        // Counts the requests instead of asking a worker.
        Saved = ControlUnitCommand();
        // Every action is reported as accepted, but only a schema list request carrying exactly
        // one event is counted. It is installed after Page.Load, so a request made while loading
        // would not show in Requests.
        ControlUnitCommand() = [this](TCUAction A, TProjectListItem*, TBaseConnection*, TJobCaller*, TPersistent*,
                                      const QVector<TEventRec>& E) {
            if (A == taLoadSchemaNames && E.size() == 1 && E[0].EventType == etiSchemaList) ++Requests;
            return true;
        };
    }
    // The counter captures this fixture, which ends with its test, so the global must not keep it.
    void TearDown() override { ControlUnitCommand() = Saved; }

    QStringList Checked() const {
        QStringList R;
        for (int i = 0; i < Page.lbSchemaList->count(); ++i)
            if (Page.lbSchemaList->item(i)->checkState() == Qt::Checked) R << Page.lbSchemaList->item(i)->text();
        return R;
    }

    // Declared ahead of Page and so destroyed after it: the page holds raw pointers to the item,
    // project and connection reached through this list.
    TProjectList List;
    TProjectListItem* Item = nullptr;
    TSchemaViewProject* View = nullptr;
    TBaseConnection* Conn = nullptr;
    TfSchemaFilter Page;
    TControlUnitCommand Saved;
    int Requests = 0;
};

TEST_F(SchemaFilterPage, StoredFilterChecksWholeNamesInAnyCase) {
    // Stored in another case and partly quoted. zf_ab begins with ZF_A, so a match by prefix would
    // wrongly check it as well.
    Conn->WriteSchemaToInclude("ZF_A,'zf_b'");
    Page.GetSchemaConnectComplete(Item->ID, "zf_a,zf_ab,zf_b,zf_xb", 0, QString(), csOK, csiSource);
    EXPECT_EQ(Checked(), (QStringList{"zf_a", "zf_b"}));
    // The filter now has the server's spelling, zf_a for the stored ZF_A. Quotes are stripped so
    // that the test does not depend on how names are quoted.
    EXPECT_EQ(Conn->ReadSchemaToInclude().remove(u'\''), u"zf_a,zf_b");
    EXPECT_TRUE(Page.pAction->isHidden());
}

TEST_F(SchemaFilterPage, WithoutAFilterTheUsersSchemaIsChecked) {
    // The user is Zf_User, so this match ignores case too, and the list keeps the server's
    // ZF_USER.
    Page.GetSchemaConnectComplete(Item->ID, "ZF_USER,other", 0, QString(), csOK, csiSource);
    EXPECT_EQ(Checked(), QStringList{"ZF_USER"});
}

TEST_F(SchemaFilterPage, SwitchingOffAndOn) {
    Page.SetFilterChecked(true);
    View->SchemaFilterActive = true;
    Page.GetSchemaConnectComplete(Item->ID, "a,b,c", 0, QString(), csOK, csiSource);
    Page.lbSchemaList->item(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(Conn->ReadSchemaToInclude().remove(u'\''), u"c");
    Page.cbFilter->click();
    EXPECT_FALSE(View->SchemaFilterActive);
    EXPECT_TRUE(Conn->ReadSchemaToInclude().isEmpty());
    EXPECT_EQ(Page.lAction->text(), u"Check Filter Schema for list");
    Page.cbFilter->click();
    EXPECT_TRUE(View->SchemaFilterActive);
    // Switching off emptied the connection's filter, so the choice of c has to come back from
    // somewhere other than the connection.
    EXPECT_EQ(Conn->ReadSchemaToInclude().remove(u'\''), u"c");
    EXPECT_EQ(Requests, 0); // the list was there
}

TEST_F(SchemaFilterPage, FetchRulesAndFailures) {
    Page.SetFilterChecked(true);
    Conn->WriteServerName(QString());
    Page.NowShow();
    EXPECT_EQ(Requests, 0);
    EXPECT_EQ(Page.lAction->text(), u"Server not defined - Cannot load");
    Conn->WriteServerName("127.0.0.1");
    Page.NowShow();
    EXPECT_EQ(Requests, 1);
    EXPECT_EQ(Page.lAction->text(), u"Loading...");
    Page.NowShow(); // the answer is on its way
    EXPECT_EQ(Requests, 1);
    // A failed answer also ends the wait: the next NowShow raises the count from 1 to 2, while the
    // one before the answer left it at 1.
    Page.GetSchemaConnectComplete(Item->ID, QString(), 0, "Cannot connect|Access denied", csError, csiSource);
    EXPECT_EQ(Page.lAction->text(), u"Cannot connect|Access denied");
    EXPECT_EQ(Page.lbSchemaList->count(), 0);
    Page.NowShow();
    EXPECT_EQ(Requests, 2);
    // "Refresh" asks again even while an answer is outstanding.
    Page.bRefresh->click();
    EXPECT_EQ(Requests, 3);
}

// The real path: the control unit, a worker and the test server.
TEST(SchemaFilterServer, FetchesThroughTheWorker) {
    ZELVO_REQUIRE_MARIADB(Server);
    // This test does not use the fixture, so its suite set-up cannot be relied on here.
    RegisterAllLibraries();
    TMySQLTestDb Db(Server);
    TProjectList List;
    TProjectListItem* Item = List.Add();
    CreateProjectOfType(ptSchemaView, Item->EditProject);
    auto* View = static_cast<TSchemaViewProject*>(Item->EditProject.get());
    View->WriteSourceType("TMySQLConnection");
    View->SchemaFilterActive = true;
    auto* Conn = static_cast<TMySQLConnection*>(View->ReadSourceConnection());
    Db.Fill(*Conn);
    TControlUnit Unit(nullptr);
    TfSchemaFilter Page;
    Page.resize(600, 420);
    Page.Load({Item, View, Conn, nullptr});
    Page.SetFilterChecked(true);
    Page.show();
    Page.NowShow();
    QElapsedTimer T;
    T.start();
    // Ends when names arrive, when the label reports something else, or after 20 seconds. qWait
    // keeps the event loop running so that the answer can be delivered.
    while (Page.lbSchemaList->count() == 0 && Page.lAction->text() == u"Loading..." && T.elapsed() < 20000)
        QTest::qWait(20);
    ASSERT_GT(Page.lbSchemaList->count(), 0) << Page.lAction->text().toStdString();
    // The server side names the connection's database.
    EXPECT_EQ(Page.lbSchemaList->item(0)->text(), Db.Name());
    EXPECT_EQ(Page.lCaption->text(), u"Schema List");
    Page.lbSchemaList->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(Conn->ReadSchemaToInclude().remove(u'\''), Db.Name());
    Page.grab().save(QStringLiteral("schema_filter.png"));

    // A failed fetch shows the worker's text.
    Conn->WritePassword("wrong password");
    // The list is still filled from the first fetch; marking the connection as changed gives
    // NowShow a reason to ask again.
    Conn->WriteHasConnectChanged(true);
    Page.NowShow();
    T.restart();
    while (Page.lAction->text() == u"Loading..." && T.elapsed() < 20000)
        QTest::qWait(20);
    EXPECT_NE(Page.lAction->text(), u"Loading...");
    EXPECT_FALSE(Page.pAction->isHidden());
}

} // namespace
