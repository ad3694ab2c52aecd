/*
 * Works the MySQL panel as a user would, with keys and clicks, against a live MariaDB server.
 * Typed details go from the panel into the connection, TestConnection starts the test behind a
 * wait overlay, and RunTest keeps the event loop turning until the answer is in. The tests then
 * look at the status line, the remembered servers, the database list and the saved project. Each
 * one ends by pumping until AllEnded reports that the background work is over, so that none of it
 * runs on after the test's own objects are gone.
 */
#include "core/project/message_ids.h"
#include "core/settings/base_connection.h"
#include "core/settings/map_list.h"
#include "mysql/mysql_library.h"
#include "tests/jobs/jobs_test_support.h"
#include "tests/mysql/mysql_test_db.h"
#include "tests/support/grab_with_drop.h"
#include "tests/ui/connect/connect_fixture.h"
#include "ui/connect/connect_kinds.h"
#include "ui/connect/mysql_connect.h"
#include "widgets/dimmer.h"
#include "widgets/drop_down.h"
#include "widgets/msg_dialog.h"
#include "widgets/new_button.h"
#include "widgets/server_list_info.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <functional>

namespace {

// The overlay is registered as a dialog under the host's object name followed by its control tag:
// a host called "body" with tag 12 gives "body12".
QString WaitOverlayName(QWidget* Host) {
    return Host->objectName() + QString::number(ControlTag(Host));
}

class MySQLPanel : public TDataSourceFixture {
protected:
    void SetUp() override {
        TDataSourceFixture::SetUp();
        RegisterMySQLLibrary();
        MakeProject(ptSchemaCompare, QStringLiteral("TMySQLConnection"));
    }
    // Shows the window as well, because typing needs focus and isVisible needs a shown window.
    TfMySQLConnect* Open() {
        LoadSide(dsmSource, SettingsTypes::ctMySQL, Project()->ReadSourceConnection());
        Show();
        return Panel<TfMySQLConnect>();
    }
    // Typed as a user types them.
    static void Type(QLineEdit* Edit, const QString& Text) {
        Edit->setFocus();
        Edit->selectAll();
        // Deleting is a step of its own because Text may be empty: keyClicks would then send
        // nothing and the old text would stay.
        QTest::keyClick(Edit, Qt::Key_Delete);
        QTest::keyClicks(Edit, Text);
    }
    // Typing in the user box empties the database, so a database has to be chosen after this call
    // and not before.
    void TypeServer(TfMySQLConnect* My, const TMariaDbTestServer& S, const QString& Password) {
        Type(My->cbServer, S.Host);
        Type(My->ePort, QString::number(S.Port));
        Type(My->eUser, S.User);
        Type(My->ePassword, Password);
    }
    // True when the overlay covered the body as the test began and the test ended within a minute.
    // It says nothing of whether the connection worked; callers read that from the status line.
    bool RunTest(TControlUnit& CU) {
        // Copies the panel into the connection. Without it the test would try the values from
        // before the typing.
        DS->ActiveUpdate();
        DS->TestConnection();
        // Looked up before the loop is pumped, since the overlay is gone once the test has ended.
        const bool Covered = OpenDialog(WaitOverlayName(DS->pDSBody)) != nullptr;
        // Pumping comes first in the condition, so the test is waited for even when no overlay was
        // found.
        return PumpUntil([&] { return !DS->TestRunning(); }, 60000) && Covered && CU.Count() >= 0;
    }
};

} // namespace

TEST_F(MySQLPanel, ANewUserTestsTheServerAndPicksADatabase) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Db(server);
    TControlUnit CU{nullptr};
    TMessageLog Done(ZM_TestConnectDone);
    TfMySQLConnect* My = Open();
    ASSERT_NE(My, nullptr);

    // A wrong password first: the server's short text in red, the detail in the box, never the password.
    const QString Wrong = QStringLiteral("wrong-pass-9f3");
    TypeServer(My, server, Wrong);
    ASSERT_TRUE(RunTest(CU));
    // One finished test sends one message; the second test below brings the count to two.
    ASSERT_EQ(Done.Seen.size(), 1u);
    EXPECT_EQ(Done.Seen[0], std::make_pair(qintptr(0), qintptr(ItemID)));
    EXPECT_TRUE(My->lError->isVisible());
    EXPECT_EQ(My->lError->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_NE(My->lError->text(), QStringLiteral("Test connection successful"));
    EXPECT_FALSE(My->lError->text().contains(Wrong));
    EXPECT_FALSE(My->StatusDetailForDialog().isEmpty());
    EXPECT_FALSE(My->StatusDetailForDialog().contains(Wrong));
    // A click on the line shows the detail in the "MySQL Connect" box with one OK, then hides the line.
    QString BoxText;
    QStringList Buttons;
    // Queued before the click because lErrorClick does not return until the box is closed. The
    // timer fires inside the box's own event loop, and the captured locals are still alive then.
    QTimer::singleShot(50, [&] {
        if (auto* Box = qobject_cast<TfMsgDialog*>(OpenDialog(QStringLiteral("MySQL Connect")))) {
            BoxText = Box->lMsgDlgInfo->toPlainText();
            // All four buttons are looked at, so a second visible one would make the list differ
            // from the single "&OK" expected below.
            for (TNewButton* B : {Box->bMsgDlgB1, Box->bMsgDlgB2, Box->bMsgDlgB3, Box->bMsgDlgB4})
                if (B->isVisible()) Buttons << B->text();
            // As the user sees it once the fade has run.
            QTest::qWait(300);
            Window->grab().save(QStringLiteral("connection_error.png"));
            Box->bMsgDlgB4->click();
        } else {
            UnregisterDialog(QStringLiteral("MySQL Connect"));
        }
    });
    My->lErrorClick();
    EXPECT_EQ(Buttons, QStringList{QStringLiteral("&OK")});
    EXPECT_FALSE(BoxText.isEmpty());
    EXPECT_FALSE(BoxText.contains(Wrong));
    EXPECT_FALSE(My->lError->isVisible());

    // The right password: the real worker answers through the overlay.
    TypeServer(My, server, server.Password);
    ASSERT_TRUE(RunTest(CU));
    EXPECT_EQ(Done.Seen.size(), 2u);
    EXPECT_EQ(My->lError->text(), QStringLiteral("Test connection successful"));
    EXPECT_EQ(My->lError->palette().color(QPalette::WindowText), StatusOKColour());
    // The overlay must be off the dialog list again, or the panel would stay covered after a
    // success.
    EXPECT_EQ(OpenDialog(WaitOverlayName(DS->pDSBody)), nullptr);
    // The working server is remembered, without its password.
    ASSERT_EQ(Servers.Count(), 1);
    EXPECT_EQ(Servers.GetItem(0)->ReadServerName(), server.Host);
    EXPECT_EQ(Servers.GetItem(0)->ReadServerClass(), scMySQL);
    // The fixture's SetUp turned off saving passwords with servers, which is why this one is
    // empty.
    EXPECT_TRUE(Servers.GetItem(0)->ReadPassword().isEmpty());

    // The database box lists the server's databases.
    My->cbDatabase->ShowPanel();
    ASSERT_TRUE(PumpUntil([&] { return !My->WaitingForDB(); }, 60000));
    ASSERT_TRUE(My->DatabaseNames().contains(Db.Name())) << My->DatabaseNames().join(',').toStdString();
    EXPECT_FALSE(My->DatabaseNames().contains(QStringLiteral("information_schema")));
    ASSERT_TRUE(My->cbDatabase->Showing());
    QTreeView* VTd = My->DBListInfo()->Tree();
    EXPECT_EQ(VTd->model()->rowCount(), My->DatabaseNames().size());
    // The server may hold other databases, so the row is found by its name and not by a fixed
    // position.
    for (int I = 0; I < VTd->model()->rowCount(); ++I)
        if (VTd->model()->index(I, 0).data().toString() == Db.Name()) VTd->setCurrentIndex(VTd->model()->index(I, 0));
    GrabWithDrop(Window.get(), My->cbDatabase->PanelForm()).save(QStringLiteral("mysql_connect.png"));
    // Return in the list takes the current row, puts it in the box and closes the drop-down.
    QTest::keyClick(VTd, Qt::Key_Return);
    EXPECT_EQ(My->cbDatabase->text(), Db.Name());
    EXPECT_FALSE(My->cbDatabase->Showing());
    // The pick is remembered with the server.
    EXPECT_EQ(Servers.GetItem(0)->DatabaseName, Db.Name());

    // The same list again leaves the box closed.
    My->LoadDatabases(nullptr, My->DatabaseNames().join(QLatin1Char(',')), csOK);
    EXPECT_FALSE(My->cbDatabase->Showing());
    // A new password, or none, keeps the chosen database, and a save stores it; the list is asked for again when
    // next opened, with the password then typed.
    Type(My->ePassword, QStringLiteral("changed-pass-2"));
    EXPECT_EQ(My->cbDatabase->text(), Db.Name());
    // The empty list is what makes the next ShowPanel ask the server again, although the chosen
    // name stays in the box.
    EXPECT_TRUE(My->DatabaseNames().isEmpty());
    Type(My->ePassword, QString());
    EXPECT_EQ(My->cbDatabase->text(), Db.Name());
    Window->grab().save(QStringLiteral("mysql_password_keeps_database.png"));
    QTemporaryDir Folder;
    Project()->WriteFilePath(Folder.path() + QStringLiteral("/"));
    Project()->WriteProjectName(QStringLiteral("Kept"));
    // The name takes two steps to the file: from the panel into the data source's connection, then
    // by Assign into the project's own, which is the one SaveProject writes.
    DS->ActiveUpdate();
    Project()->ReadSourceConnection()->Assign(DS->DSConnect());
    ASSERT_TRUE(Project()->SaveProject()) << Project()->ProcessError.toStdString();
    QFile Saved(Project()->FullFileName());
    ASSERT_TRUE(Saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(Saved.readAll()).contains(QStringLiteral("<Database>%1</Database>").arg(Db.Name())));
    // The right password has to be back before the box is opened, because the new request logs in
    // with it.
    Type(My->ePassword, server.Password);
    My->cbDatabase->ShowPanel();
    ASSERT_TRUE(PumpUntil([&] { return !My->WaitingForDB(); }, 60000));
    EXPECT_TRUE(My->DatabaseNames().contains(Db.Name()));
    My->cbDatabase->HidePanel();
    EXPECT_EQ(My->cbDatabase->text(), Db.Name());

    // Typing a user empties the database.
    QTest::keyClicks(My->eUser, QStringLiteral("x"));
    EXPECT_TRUE(My->cbDatabase->text().isEmpty());
    ASSERT_TRUE(PumpUntil([&] { return AllEnded(CU); }, 60000));
}

TEST_F(MySQLPanel, ATunnelTestGivesTheConnectionsText) {
    ZELVO_REQUIRE_MARIADB(server);
    TControlUnit CU{nullptr};
    TfMySQLConnect* My = Open();
    TypeServer(My, server, server.Password);
    // Page 2 holds the tunnel fields and page 1 the SSL ones.
    My->TabChange(2);
    My->cbUseTunnel->click();
    // Names under .invalid never resolve, so no real proxy can answer and the outcome does not
    // depend on the network.
    My->eURL->setText(QStringLiteral("http://proxy.invalid/tunnel.php"));
    ASSERT_TRUE(RunTest(CU));
    EXPECT_EQ(My->lError->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(My->StatusDetail().contains(QStringLiteral("HTTP tunnel is not available")))
        << My->StatusDetail().toStdString();
    ASSERT_TRUE(PumpUntil([&] { return AllEnded(CU); }, 60000));
}

TEST_F(MySQLPanel, SSLWithTheServersAuthorityConnectsAndAnotherAuthorityFails) {
    ZELVO_REQUIRE_MARIADB(server);
    if (server.SslCa.isEmpty()) GTEST_SKIP() << "the test server runs without SSL";
    TControlUnit CU{nullptr};
    TfMySQLConnect* My = Open();
    TypeServer(My, server, server.Password);
    My->TabChange(1);
    My->cbUseSSL->click();
    // The file box can be used only after SSL is switched on, so the order of these steps matters.
    ASSERT_TRUE(My->eCAFile->isEnabled());
    My->ChooseFile = [&](const QString&) { return server.SslCa; };
    My->bCAFile->click();
    EXPECT_EQ(My->eCAFile->text(), server.SslCa);
    ASSERT_TRUE(RunTest(CU));
    EXPECT_EQ(My->lError->text(), QStringLiteral("Test connection successful")) << My->StatusDetail().toStdString();

    // An authority that did not sign the server's certificate.
    QTemporaryDir Dir;
    const QString OtherCA = Dir.filePath(QStringLiteral("other.pem"));
    // Makes a self-signed certificate valid for a day. The options -nodes and -subj keep openssl
    // from asking for a passphrase or a name, and if the program cannot be started the result is
    // not 0 and the test stops here.
    ASSERT_EQ(QProcess::execute(QStringLiteral("openssl"),
                                {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=other",
                                 "-keyout", Dir.filePath("other-key.pem"), "-out", OtherCA}),
              0);
    // The file is the one thing that changes from the successful run, so the failure comes from
    // the authority.
    Type(My->eCAFile, OtherCA);
    ASSERT_TRUE(RunTest(CU));
    EXPECT_EQ(My->lError->palette().color(QPalette::WindowText), QColor(Qt::red));
    ASSERT_TRUE(PumpUntil([&] { return AllEnded(CU); }, 60000));
}

namespace {

// One change a user makes after a test: of a value the test tried, or of one it did not.
struct TChangeRow {
    const char* Name;
    std::function<void(TfMySQLConnect*)> Change;
    // True when the line must vanish after the change, false when it must stay.
    bool Tested = true;
    // File name for a picture of the window after the change; null takes none.
    const char* Picture = nullptr;
};

void PrintTo(const TChangeRow& Row, std::ostream* Os) {
    *Os << Row.Name;
}

// Typed as a user types it, the text kept, one character added.
void TypeOn(QLineEdit* Edit, const QString& Text) {
    Edit->setFocus();
    // Moves to the end and drops any selection, so that the key adds to the text and does not
    // replace it: "db" and "x" give "dbx".
    Edit->end(false);
    QTest::keyClicks(Edit, Text);
}

// The line as a successful test of the details now shown leaves it.
void ShowSuccess(TfMySQLConnect* My) {
    // Goes through the same status rule as a real result but asks no server, so a row can bring
    // the line back halfway through its change.
    My->WriteConnectError(QStringLiteral("OK|Connection to the Server was successful"));
}

// MySQLPanel is already a GoogleTest fixture, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MySQLTestedValue : public MySQLPanel, public testing::WithParamInterface<TChangeRow> {};

// "Test connection successful" speaks of the details it tried: it goes when one of them changes, and stays for a
// change the connection does not use.
TEST_P(MySQLTestedValue, AChangeAfterASuccessfulTest) {
    ZELVO_REQUIRE_MARIADB(server);
    TControlUnit CU{nullptr};
    TfMySQLConnect* My = Open();
    ASSERT_NE(My, nullptr);
    TypeServer(My, server, server.Password);
    ASSERT_TRUE(RunTest(CU));
    // Has to be a real success, since a line that was never shown would pass the check for a
    // vanished one.
    ASSERT_EQ(My->lError->text(), QStringLiteral("Test connection successful")) << My->StatusDetail().toStdString();
    ASSERT_TRUE(My->lError->isVisible());
    GetParam().Change(My);
    EXPECT_EQ(My->lError->isVisible(), !GetParam().Tested);
    // The text goes together with the visibility, so showing the label again cannot bring back an
    // old success.
    EXPECT_EQ(My->lError->text().isEmpty(), GetParam().Tested) << My->lError->text().toStdString();
    if (GetParam().Picture) {
        QTest::qWait(50);
        Window->grab().save(QLatin1String(GetParam().Picture));
    }
    ASSERT_TRUE(PumpUntil([&] { return AllEnded(CU); }, 60000));
}

INSTANTIATE_TEST_SUITE_P(
    MySQLPanel, MySQLTestedValue,
    testing::Values(TChangeRow{"Server", [](TfMySQLConnect* My) { TypeOn(My->cbServer, "x"); }},
                    TChangeRow{"Port", [](TfMySQLConnect* My) { TypeOn(My->ePort, "1"); }, true,
                               "mysql_tested_port_changed.png"},
                    TChangeRow{"User", [](TfMySQLConnect* My) { TypeOn(My->eUser, "x"); }},
                    TChangeRow{"Password", [](TfMySQLConnect* My) { TypeOn(My->ePassword, "x"); }},
                    TChangeRow{"Database", [](TfMySQLConnect* My) { TypeOn(My->cbDatabase, "x"); }},
                    TChangeRow{"ExternalLibrary", [](TfMySQLConnect* My) { My->cbUseExternal->click(); }},
                    TChangeRow{"SSL",
                               [](TfMySQLConnect* My) {
                                   My->TabChange(1);
                                   My->cbUseSSL->click();
                               }},
                    TChangeRow{"SSLCAFile",
                               [](TfMySQLConnect* My) {
                                   My->TabChange(1);
                                   My->cbUseSSL->click();
                                   // Switching SSL on has already hidden the line, as the SSL row
                                   // shows. It is put back so that its vanishing can be laid to
                                   // the file alone.
                                   ShowSuccess(My);
                                   My->ChooseFile = [](const QString&) { return QStringLiteral("/tmp/ca.pem"); };
                                   My->bCAFile->click();
                               }},
                    TChangeRow{"Tunnel",
                               [](TfMySQLConnect* My) {
                                   My->TabChange(2);
                                   My->cbUseTunnel->click();
                               }},
                    TChangeRow{"ProxyPort",
                               [](TfMySQLConnect* My) {
                                   My->TabChange(2);
                                   My->cbUseTunnel->click();
                                   // The tunnel click hid the line as well, so it is restored
                                   // before the port is typed.
                                   ShowSuccess(My);
                                   TypeOn(My->eProxyPort, "8");
                               }},
                    TChangeRow{"SavePassword", [](TfMySQLConnect* My) { My->cbSave->click(); }, false}),
    [](const testing::TestParamInfo<TChangeRow>& Info) { return std::string(Info.param.Name); });

} // namespace
