/*
 * Checks against a live MariaDB server that a database list asked of the worker reaches its caller
 * while ShowMsgDlg is still waiting. The command is sent first, then a poll timer running inside
 * the dialog's wait looks for the answer and clicks OK.
 */
#include "mysql/mysql_library.h"
#include "tests/jobs/jobs_test_support.h"
#include "tests/mysql/mysql_test_db.h"
#include "widgets/msg_dialog.h"
#include "widgets/new_button.h"

#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

// The database pick asks the worker for the list, then waits in a dialog: the list arrives while it waits.
TEST(MsgDialogsMariaDB, DatabaseListArrivesWhileTheDialogWaits) {
    ZELVO_REQUIRE_MARIADB(server);
    RegisterAllLibraries();
    RegisterMySQLLibrary();
    TMySQLTestDb Db(server);
    TRecordingCaller Caller;
    Caller.PublishDBEvent(QStringLiteral("LoadDatabases"));
    TControlUnit CU{nullptr};
    TMySQLConnection Connection;
    Db.Fill(Connection);
    QWidget Tab;
    Tab.resize(700, 500);
    Tab.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Tab));

    ASSERT_TRUE(CU.Command(taLoadDatabases, nullptr, &Connection, &Caller, nullptr,
                           {MakeEventRec(etiDBList, QStringLiteral("LoadDatabases"))}));
    bool ArrivedWhileWaiting = false;
    QElapsedTimer Clock;
    Clock.start();
    QTimer Poll;
    QObject::connect(&Poll, &QTimer::timeout, [&] {
        if (Caller.CountOf(QStringLiteral("LoadDatabases")) > 0) {
            // The dialog still being open at this moment proves that the list came during the wait
            // and not after it.
            ArrivedWhileWaiting = OpenDialog(QStringLiteral("ServerConnect")) != nullptr;
            if (auto* D = qobject_cast<TfMsgDialog*>(OpenDialog(QStringLiteral("ServerConnect"))))
                D->bMsgDlgB3->click();
        } else if (Clock.elapsed() > 60000) {
            // Removing the name ends the wait without an answer, so a list that never comes fails
            // the test instead of hanging it.
            UnregisterDialog(QStringLiteral("ServerConnect"));
        }
    });
    Poll.start(20);
    const int Result = ShowMsgDlg(QStringLiteral("ServerConnect"), &Tab, nullptr, QStringLiteral("Connect"),
                                  QStringLiteral("Loading the database list..."), bttOKCancel);
    Poll.stop();
    EXPECT_EQ(Result, 1);
    EXPECT_TRUE(ArrivedWhileWaiting);
    ASSERT_EQ(Caller.CountOf(QStringLiteral("LoadDatabases")), 1);
    EXPECT_EQ(Caller.Calls[0].ConnectStatus, csOK);
    EXPECT_TRUE(Caller.Calls[0].Msg.split(QLatin1Char(',')).contains(Db.Name()));
    // The job uses Connection and Caller, both locals, so it has to end before they go out of
    // scope.
    ASSERT_TRUE(PumpUntil([&] { return AllEnded(CU); }, 60000));
}
