#include "core/project/message_ids.h"
#include "core/settings/base_connection.h"
#include "mysql/mysql_library.h"
#include "tests/jobs/jobs_test_support.h"
#include "tests/mysql/mysql_test_db.h"
#include "tests/ui/connect/connect_fixture.h"
#include "ui/connect/mysql_connect.h"
#include "ui/connect/new_database.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// Stands in for the project manager: counts the requests for the new-database tab.
class TProjectManagerStub : public TMessageReceiver {
public:
    TProjectManagerStub() : TMessageReceiver(QStringLiteral("fProjectManager")) {}
    void HandleMessage(TMessageRec& M) override {
        if (M.Msg == ZM_OpenNewDatabaseTab) Opened.push_back(M.LParam);
    }
    std::vector<qintptr> Opened;
};

class NewDatabase : public TDataSourceFixture {
protected:
    void SetUp() override {
        TDataSourceFixture::SetUp();
        Item.ID = ItemID;
    }
    std::unique_ptr<TfNewDatabase> Dialog(TBaseConnection* C) {
        auto D = std::make_unique<TfNewDatabase>(&Host);
        D->DSConnect = C;
        D->ProjectListItem = &Item;
        D->OnSubsResult = [this](QObject*, int R) { Results.push_back(R); };
        D->Load();
        return D;
    }
    std::vector<int> Results;
    QWidget Host;
};

} // namespace

TEST_F(NewDatabase, SQLServerNamesWithDefaultPathsAndAnAzureServerRefuses) {
    TSQLConnection C;
    TProjectManagerStub PM;
    auto D = Dialog(&C);
    EXPECT_EQ(D->Pages->currentWidget(), D->pSQLSvr);
    EXPECT_EQ(D->cbCollation->count(), 105);
    EXPECT_FALSE(D->bCreate->isEnabled());
    EXPECT_FALSE(D->Validate());
    EXPECT_EQ(D->lFieldNote->text(), QStringLiteral("Please enter a Database Name"));
    D->LoadDefaults(nullptr, QStringLiteral("   \r"), csOK);
    D->eDatabase->setText(QStringLiteral("Sales"));
    EXPECT_TRUE(D->bCreate->isEnabled());
    D->bPreviewClick();
    EXPECT_EQ(C.CreateInfo, QStringLiteral("Sales,NONE,NONE,NONE"));
    EXPECT_EQ(Item.ScriptDisplay, sdAlways);
    EXPECT_EQ(Item.TmpConnect, &C);
    EXPECT_EQ(PM.Opened, std::vector<qintptr>{ItemID});
    EXPECT_EQ(Results, std::vector<int>{1});
    D.release(); // freed when control returns to the loop

    TSQLConnection Azure;
    Azure.CreateInfo = QStringLiteral("kept");
    auto A = Dialog(&Azure);
    A->LoadDefaults(nullptr, QStringLiteral("AZURE\r"), csOK);
    EXPECT_EQ(Results.back(), 2);
    EXPECT_TRUE(NotesShowing().contains(QStringLiteral("Cannot create a new Database on the Azure Platform")));
    EXPECT_EQ(Azure.CreateInfo, QStringLiteral("kept"));
    A.release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(NewDatabase, ACommaIsRefusedUnderItsFieldAndNothingIsWritten) {
    TSQLConnection C;
    TProjectManagerStub PM;
    auto D = Dialog(&C);
    D->eDatabase->setText(QStringLiteral("Sales"));
    D->ePath->setText(QStringLiteral("/data,old"));
    D->bCreateClick();
    EXPECT_TRUE(C.CreateInfo.isEmpty());
    EXPECT_FALSE(D->HaveRun);
    EXPECT_TRUE(PM.Opened.empty());
    EXPECT_TRUE(Results.empty());
    EXPECT_FALSE(D->lFieldNote->isHidden());
    D->ePath->setText(QStringLiteral("/data"));
    D->bCreateClick();
    EXPECT_EQ(C.CreateInfo, QStringLiteral("Sales,/data,NONE,NONE"));
    EXPECT_EQ(Item.SOC, socRun);
    D.release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(NewDatabase, MySQLTakesTheServersCharacterSetsAndCreatesOnce) {
    ZELVO_REQUIRE_MARIADB(server);
    RegisterMySQLLibrary();
    TMySQLTestDb Db(server);
    TControlUnit CU{nullptr};
    TProjectManagerStub PM;
    TMessageLog Show11101(ZM_ShowNewDatabase);
    TMessageLog Started(ZM_NewDatabaseStarted);
    MakeProject(ptSchemaCompare, QStringLiteral("TMySQLConnection"));
    Db.Fill(*static_cast<TMySQLConnection*>(Project()->ReadSourceConnection()));
    LoadSide(dsmSource, SettingsTypes::ctMySQL, Project()->ReadSourceConnection());
    Show();
    auto* My = Panel<TfMySQLConnect>();
    ASSERT_TRUE(My->bCreateDB->isEnabled());
    My->bCreateDB->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(Show11101.Seen.size(), 1u);
    TfNewDatabase* D = DS->NewDatabaseForm;
    ASSERT_NE(D, nullptr);
    EXPECT_EQ(D->lCaption->text(), QStringLiteral("Create New Database on ") + server.Host);
    EXPECT_EQ(D->Pages->currentWidget(), D->pMYSQL);
    ASSERT_TRUE(PumpUntil([&] { return D->cbMyCollation->count() > 1; }, 60000));
    EXPECT_EQ(D->cbMyCharset->itemText(0), QStringLiteral("System Default"));
    int Charset = -1;
    for (int I = 0; I < D->cbMyCharset->count(); ++I)
        if (D->cbMyCharset->itemText(I).section(QLatin1Char('-'), 0, 0).trimmed() == QLatin1String("utf8mb4"))
            Charset = I;
    ASSERT_GE(Charset, 0);
    // The server's list holds each character set's default collation, in the character sets' order.
    const int Collation = Charset;
    const QString CollationName = D->cbMyCollation->itemText(Collation).section(QLatin1Char('-'), 0, 0).trimmed();
    ASSERT_TRUE(CollationName.startsWith(QLatin1String("utf8mb4_"))) << CollationName.toStdString();
    D->eMyDatabase->setText(QStringLiteral("zelvo_new"));
    D->cbMyCharset->setCurrentIndex(Charset);
    D->cbMyCollation->setCurrentIndex(Collation);
    D->resize(480, 280);
    D->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(D));
    // The character sets dropped down over the dialog.
    D->cbMyCharset->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    D->cbMyCharset->setMaxVisibleItems(8);
    D->cbMyCharset->showPopup();
    QWidget* Popup = D->cbMyCharset->view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Popup));
    {
        const QRect PopupRect(Popup->mapToGlobal(QPoint(0, 0)) - D->mapToGlobal(QPoint(0, 0)), Popup->size());
        const QRect All = QRect(QPoint(0, 0), D->size()).united(PopupRect);
        QPixmap Shot(All.size());
        Shot.fill(Qt::white);
        QPainter P(&Shot);
        P.drawPixmap(-All.topLeft(), D->grab());
        P.drawPixmap(PopupRect.topLeft() - All.topLeft(), Popup->grab());
        P.end();
        Shot.save(QStringLiteral("new_database.png"));
    }
    D->cbMyCharset->hidePopup();
    D->bCreate->click();
    EXPECT_EQ(DS->DSConnect()->CreateInfo, QStringLiteral("zelvo_new,NONE,utf8mb4,") + CollationName);
    EXPECT_EQ(PM.Opened, std::vector<qintptr>{ItemID});
    EXPECT_EQ(Started.Seen.size(), 1u);
    D->bCreate->click(); // the request is made once
    EXPECT_EQ(PM.Opened.size(), 1u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(DS->NewDatabaseForm, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return AllEnded(CU); }, 60000));
}
