#include "core/project/message_ids.h"
#include "core/settings/base_connection.h"
#include "core/settings/map_list.h"
#include "tests/jobs/jobs_test_support.h"
#include "tests/ui/connect/connect_fixture.h"
#include "ui/connect/connect_kinds.h"
#include "ui/connect/mysql_connect.h"
#include "widgets/drop_down.h"
#include "widgets/server_list_info.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

class MySQLPanelLogic : public TDataSourceFixture {
protected:
    void SetUp() override {
        TDataSourceFixture::SetUp();
        MakeProject(ptSchemaCompare, QStringLiteral("TMySQLConnection"));
    }
    TfMySQLConnect* Open(TBaseConnection* Original) {
        LoadSide(dsmSource, SettingsTypes::ctMySQL, Original);
        return Panel<TfMySQLConnect>();
    }
};

void FillAll(TMySQLConnection& C, const QString& Tag, int Port) {
    C.WriteServerName(Tag + QStringLiteral("-host"));
    C.WriteUserName(Tag + QStringLiteral("user"));
    C.WritePassword(Tag + QStringLiteral("-pw"));
    C.WriteSavePassword(true);
    C.WriteDatabase(Tag + QStringLiteral("-db"));
    C.Port = Port;
    C.UseExternDLL = Tag == QLatin1String("a");
    C.UseSSL = Tag == QLatin1String("a");
    C.CA = Tag + QStringLiteral("-ca");
    C.Cert = Tag + QStringLiteral("-cert");
    C.SSLKey = Tag + QStringLiteral("-key");
    C.CipherList = Tag + QStringLiteral("-ciphers");
    C.UseTunnel = Tag == QLatin1String("b");
    C.URL = Tag + QStringLiteral("-url");
    C.PHost = Tag + QStringLiteral("-proxy");
    C.PPort = Port + 1;
    C.PUser = Tag + QStringLiteral("-puser");
    C.PPassword = Tag + QStringLiteral("-ppw");
}

// Every property the panel edits, as one text.
QString Props(const TMySQLConnection& C) {
    return QStringList{C.ReadServerName(),
                       C.ReadUserName(),
                       C.ReadPassword(),
                       QString::number(C.ReadSavePassword()),
                       C.ReadDatabase(),
                       QString::number(C.Port),
                       QString::number(C.UseExternDLL),
                       QString::number(C.UseSSL),
                       C.CA,
                       C.Cert,
                       C.SSLKey,
                       C.CipherList,
                       QString::number(C.UseTunnel),
                       C.URL,
                       C.PHost,
                       QString::number(C.PPort),
                       C.PUser,
                       C.PPassword}
        .join(QLatin1Char('|'));
}

} // namespace

TEST_F(MySQLPanelLogic, SSLAndTheTunnelExcludeEachOtherAndNumbersFallBack) {
    TfMySQLConnect* My = Open(Project()->ReadSourceConnection());
    My->TabChange(1);
    My->cbUseSSL->click();
    EXPECT_TRUE(My->eCAFile->isEnabled());
    My->TabChange(2);
    My->cbUseTunnel->click();
    EXPECT_TRUE(My->cbUseTunnel->isChecked());
    EXPECT_FALSE(My->cbUseSSL->isChecked());
    EXPECT_FALSE(My->eCAFile->isEnabled());
    EXPECT_TRUE(My->eURL->isEnabled());
    My->TabChange(1);
    My->cbUseSSL->click();
    EXPECT_FALSE(My->cbUseTunnel->isChecked());
    EXPECT_FALSE(My->eURL->isEnabled());
    // The cipher list is chosen like the files; a cancelled dialog keeps the text.
    My->ChooseFile = [](const QString& Start) { return Start.isEmpty() ? QStringLiteral("/etc/ciphers") : QString(); };
    My->bCipherList->click();
    EXPECT_EQ(My->eCipherList->text(), QStringLiteral("/etc/ciphers"));
    My->bCipherList->click();
    EXPECT_EQ(My->eCipherList->text(), QStringLiteral("/etc/ciphers"));

    My->ePort->setText(QStringLiteral("abc"));
    My->eProxyPort->setText(QString());
    DS->ActiveUpdate();
    auto* C = static_cast<TMySQLConnection*>(DS->DSConnect());
    EXPECT_EQ(C->Port, 3306);
    EXPECT_EQ(C->PPort, 0);
    EXPECT_EQ(C->CipherList, QStringLiteral("/etc/ciphers"));
}

TEST_F(MySQLPanelLogic, AStoredTunnelKeepsItsValuesWhenShown) {
    auto* Stored = static_cast<TMySQLConnection*>(Project()->ReadSourceConnection());
    FillAll(*Stored, QStringLiteral("b"), 3310);
    TfMySQLConnect* My = Open(Stored);
    EXPECT_TRUE(My->cbUseTunnel->isChecked());
    EXPECT_TRUE(My->eURL->isEnabled());
    EXPECT_EQ(My->eURL->text(), QStringLiteral("b-url"));
    EXPECT_EQ(My->eProxyPort->text(), QStringLiteral("3311"));
    DS->ActiveUpdate();
    EXPECT_EQ(Props(*static_cast<TMySQLConnection*>(DS->DSConnect())), Props(*Stored));
}

TEST_F(MySQLPanelLogic, ASwapExchangesEveryPropertyAndRebuildsTheDefaultMapItem) {
    auto* Source = static_cast<TMySQLConnection*>(Project()->ReadSourceConnection());
    FillAll(*Source, QStringLiteral("a"), 3307);
    TfMySQLConnect* My = Open(Source);
    TMySQLConnection Other;
    FillAll(Other, QStringLiteral("b"), 3309);
    Other.IsTarget = true;
    TMySQLConnection WasMine, WasOther;
    WasMine.Assign(DS->DSConnect());
    WasOther.Assign(&Other);
    Project()->ReadMapList()->WriteActive(true);
    DS->ActiveUpdate();
    DS->ActiveSwitch(&Other);
    EXPECT_EQ(Props(Other), Props(WasMine));
    EXPECT_EQ(Props(*static_cast<TMySQLConnection*>(DS->DSConnect())), Props(WasOther));
    EXPECT_EQ(My->cbServer->text(), QStringLiteral("b-host"));
    // The map list was switched off and rebuilt with the panel's new user as its default item.
    TMapList* Maps = Project()->ReadMapList();
    ASSERT_EQ(Maps->Count(), 1);
    EXPECT_TRUE(Maps->GetItem(0)->IsDefaultItem);
    EXPECT_EQ(Maps->GetItem(0)->ReadSourceName(), QStringLiteral("buser"));
}

TEST_F(MySQLPanelLogic, ARememberedServerKeepsItsPasswordOnlyWhenTheSettingsSaySo) {
    TfMySQLConnect* My = Open(Project()->ReadSourceConnection());
    My->cbServer->setText(QStringLiteral("db1"));
    My->eUser->setText(QStringLiteral("u"));
    My->ePassword->setText(QStringLiteral("pw-1"));
    My->ePort->setText(QStringLiteral("3307"));
    int Saves = 0;
    TMessageLog SaveLog(ZM_SaveProjectList);
    TServerListItem* Item = Servers.Add();
    My->UpdateServerItem(Item);
    Saves = int(SaveLog.Seen.size());
    EXPECT_EQ(Saves, 1);
    EXPECT_EQ(SaveLog.Seen[0].second, -1);
    EXPECT_EQ(Item->ReadServerName(), QStringLiteral("db1"));
    EXPECT_EQ(Item->ReadPort(), 3307);
    EXPECT_TRUE(Item->ReadPassword().isEmpty());
    Settings.WriteSavePassWithServer(true);
    My->UpdateServerItem(Item);
    EXPECT_EQ(Item->ReadPassword(), QStringLiteral("pw-1"));
    // The list file holds it enciphered.
    Item->WriteSavePassword(true);
    QTemporaryDir Dir;
    TProjectList Projects;
    TProjectGroups Groups;
    TXMLProjectList Xml;
    Xml.WriteFilename(Dir.filePath(QStringLiteral("SZSS_ProjectList.xml")));
    ASSERT_TRUE(Xml.Save(&Projects, &Groups, &Servers));
    QFile File(Dir.filePath(QStringLiteral("SZSS_ProjectList.xml")));
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QString Text = QString::fromUtf8(File.readAll());
    EXPECT_FALSE(Text.contains(QStringLiteral("pw-1")));
    EXPECT_TRUE(Text.contains(QStringLiteral(">!"))) << Text.toStdString();

    // Picking the remembered server fills the panel from it.
    My->eUser->clear();
    My->ePassword->clear();
    My->ServerListInfo()->ActiveServerItem = Item;
    My->UpdateServerItemInfo();
    EXPECT_EQ(My->eUser->text(), QStringLiteral("u"));
    EXPECT_EQ(My->ePassword->text(), QStringLiteral("pw-1"));
    EXPECT_EQ(My->ePort->text(), QStringLiteral("3307"));
}

TEST_F(MySQLPanelLogic, TheSSLCheckReportsTheLibrariesOfTheClient) {
    TfMySQLConnect* My = Open(Project()->ReadSourceConnection());
    ASSERT_TRUE(PumpUntil([&] { return My->SSLState() == nullptr; }, 10000));
    EXPECT_FALSE(My->lAssist->isHidden());
    EXPECT_EQ(My->lAssist->text(), QStringLiteral("OpenSSL libraries found"));
    EXPECT_EQ(SSLAssistText(true, false).Text, QStringLiteral("libssl-1_1.dll or libeay32.dll not found"));
    EXPECT_EQ(SSLAssistText(false, true).Text, QStringLiteral("libcrypto-1_1.dll or ssleay32.dll not found"));
    EXPECT_EQ(SSLAssistText(false, false).Text, QStringLiteral("OpenSSL libraries not found"));
}
