#include "core/settings/base_connection.h"
#include "mysql/mysql_library.h"
#include "tests/jobs/jobs_test_support.h"
#include "tests/mysql/mysql_test_db.h"
#include "tests/support/grab_with_drop.h"
#include "tests/widgets/server_list_fixture.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QTreeView>

namespace {

// Feeds the database list from the worker's answer as a connection panel does.
class TListFeeder : public TJobCaller {
public:
    TListFeeder(TDBListInfo* Info, TDropCombo* Box) : TJobCaller(QStringLiteral("fListFeeder")), FInfo(Info) {
        Publish(QStringLiteral("LoadDatabases"),
                TDBEvent([this, Box](TPersistent*, const QString& DBList, TConnectStatus Status) {
                    ++Answers;
                    FInfo->Processing(true);
                    if (Status != csOK) {
                        FInfo->ShowError(QStringLiteral("Database server failed to return list"));
                        return;
                    }
                    Names = DBList.split(QLatin1Char(','), Qt::SkipEmptyParts);
                    if (Names.isEmpty()) {
                        FInfo->ShowError(QStringLiteral("No databases found on server"));
                        return;
                    }
                    FInfo->DoDropDown(Box);
                }));
        FInfo->DatabaseList = &Names;
    }
    void HandleMessage(TMessageRec&) override {}
    QStringList Names;
    int Answers = 0;

private:
    TDBListInfo* FInfo;
};

class ServerListsMariaDB : public TServerListFixture {};

} // namespace

TEST_F(ServerListsMariaDB, TheServersDatabasesArriveInTheDropDownAndOneClickPicksOne) {
    ZELVO_REQUIRE_MARIADB(server);
    RegisterAllLibraries();
    RegisterMySQLLibrary();
    TMySQLTestDb Db(server);
    TControlUnit CU{nullptr};
    TMySQLConnection Connection;
    Db.Fill(Connection);
    Form->resize(420, 300);
    ShowForm();
    TListFeeder Feeder(DBLI, cbDatabase);
    QString Picked;
    DBLI->SelectedDBItem = [&](QObject*) { Picked = cbDatabase->text(); };

    // The box drops with the loading state while the worker asks the server.
    cbDatabase->ShowPanel();
    DBLI->Processing(false);
    ASSERT_TRUE(CU.Command(taLoadDatabases, nullptr, &Connection, &Feeder, nullptr,
                           {MakeEventRec(etiDBList, QStringLiteral("LoadDatabases"))}));
    EXPECT_TRUE(DBLI->lInfo->isVisible());
    EXPECT_EQ(DBLI->lInfo->text(), QStringLiteral("Loading Database List..."));
    EXPECT_TRUE(DBLI->PB->isVisible());
    EXPECT_EQ(DBLI->PB->maximum(), 0);
    ASSERT_TRUE(PumpUntil([&] { return Feeder.Answers > 0; }, 60000));
    ASSERT_TRUE(Feeder.Names.contains(Db.Name())) << Feeder.Names.join(QLatin1Char(',')).toStdString();
    QTreeView* VTd = DBLI->Tree();
    EXPECT_TRUE(VTd->isVisible());
    EXPECT_FALSE(DBLI->lInfo->isVisible());
    EXPECT_EQ(VTd->model()->rowCount(), Feeder.Names.size());
    cbDatabase->HidePanel();

    // Down in a box narrower than the names drops the list, as wide as its longest name, on the row of the box
    // text, trimmed and in any case; one click picks a row.
    cbDatabase->resize(120, cbDatabase->height());
    cbDatabase->setFocus();
    cbDatabase->setText(QLatin1Char(' ') + Db.Name().toUpper() + QLatin1Char(' '));
    QTest::keyClick(cbDatabase, Qt::Key_Down);
    ASSERT_TRUE(cbDatabase->Showing());
    EXPECT_EQ(VTd->currentIndex().data().toString(), Db.Name());
    for (const QString& Name : Feeder.Names)
        EXPECT_GT(cbDatabase->PanelForm()->width(), VTd->fontMetrics().horizontalAdvance(Name)) << Name.toStdString();
    GrabWithDrop(Form.get(), cbDatabase->PanelForm()).save(QStringLiteral("server_list_drop.png"));
    const QModelIndex Row = VTd->currentIndex();
    QTest::mouseClick(VTd->viewport(), Qt::LeftButton, {}, VTd->visualRect(Row).center());
    EXPECT_EQ(Picked, Db.Name());
    EXPECT_EQ(cbDatabase->text(), Db.Name());
    EXPECT_FALSE(cbDatabase->Showing());

    // A wrong password: the drop-down says the server gave no list.
    Connection.WritePassword(QStringLiteral("not-the-password"));
    cbDatabase->ShowPanel();
    DBLI->Processing(false);
    ASSERT_TRUE(CU.Command(taLoadDatabases, nullptr, &Connection, &Feeder, nullptr,
                           {MakeEventRec(etiDBList, QStringLiteral("LoadDatabases"))}));
    ASSERT_TRUE(PumpUntil([&] { return Feeder.Answers > 1; }, 60000));
    EXPECT_TRUE(DBLI->lInfo->isVisible());
    EXPECT_EQ(DBLI->lInfo->text(), QStringLiteral("Database server failed to return list"));
    EXPECT_FALSE(VTd->isVisible());
    ASSERT_TRUE(PumpUntil([&] { return AllEnded(CU); }, 60000));
}
