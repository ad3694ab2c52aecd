#include "connect/load_kinds.h"
#include "core/settings/base_connection.h"
#include "core/settings/map_list.h"
#include "oracle/oracle_physical_connect.h"
#include "platform/dac/scripted_connection.h"
#include "tests/jobs/jobs_test_support.h"
#include "tests/support/oci_double_scope.h"
#include "tests/ui/connect/connect_fixture.h"
#include "ui/connect/oracle_connect.h"
#include "widgets/drop_down.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The Oracle kind over the recorded answers of a level's server.
class TReplayOracleKind {
public:
    TReplayOracleKind() {
        TLoadKind K;
        K.CreatePhysicalConnect = [] {
            return std::make_unique<TOraclePhysicalConnect>([](const TDbConnectParams& P) {
                auto Db = std::make_unique<TScriptedDbConnection>(TDbScriptMode::Lenient, P);
                Db->LoadFixture(qEnvironmentVariable("ZELVO_TEST_DATA") +
                                QStringLiteral("/oracle/load/12/version.fixture"));
                return Db;
            });
        };
        RegisterLoadKind(ltOracle, std::move(K));
    }
    ~TReplayOracleKind() { UnregisterLoadKind(ltOracle); }
};

class OraclePanel : public TDataSourceFixture {
protected:
    TfOracleConnect* Open(TProjectType Kind = ptSchemaCompare, TDSMode Mode = dsmSource) {
        MakeProject(Kind, QStringLiteral("TOracleConnection"));
        auto* C = static_cast<TOracleConnection*>(Project()->ReadSourceConnection());
        C->WriteServerName(QStringLiteral("orahost"));
        C->WriteServiceName(QStringLiteral("ORCL"));
        C->WriteUserName(QStringLiteral("scott"));
        C->WritePassword(QStringLiteral("tiger-pw"));
        C->WriteSavePassword(true);
        C->WriteConnectStyle(octTNS);
        LoadSide(Mode, SettingsTypes::ctOracle, C);
        return Panel<TfOracleConnect>();
    }
};

} // namespace

TEST_F(OraclePanel, WithoutClientHomesOnlyTheDirectConnectionWithItsBasicFields) {
    TfOracleConnect* Ora = Open();
    ASSERT_EQ(Ora->cbConnectType->count(), 1);
    EXPECT_EQ(Ora->cbConnectType->currentText(), QStringLiteral("Direct Connection"));
    EXPECT_FALSE(Ora->pBasic->isHidden());
    EXPECT_TRUE(Ora->pTNS->isHidden());
    EXPECT_EQ(Ora->ePassword->echoMode(), QLineEdit::Password);

    // With client homes the stored TNS style shows only the alias; host and service stay in the connection.
    Ora->ClientHomes = [] { return QStringList{QStringLiteral("/opt/oracle/client")}; };
    Ora->RefreshData();
    EXPECT_EQ(Ora->cbConnectType->currentText(), QStringLiteral("TNS Connect"));
    EXPECT_TRUE(Ora->pBasic->isHidden());
    EXPECT_FALSE(Ora->pTNS->isHidden());
    Ora->eNetAlias->setText(QStringLiteral("PROD"));
    DS->ActiveUpdate();
    auto* C = static_cast<TOracleConnection*>(DS->DSConnect());
    EXPECT_EQ(C->NetworkAlias, QStringLiteral("PROD"));
    EXPECT_EQ(C->ReadServerName(), QStringLiteral("orahost"));
    EXPECT_EQ(C->ReadServiceName(), QStringLiteral("ORCL"));
}

// The list asks the data-access layer which client homes are installed: the client library double named by the
// "Oracle Client Folder" setting is one, an empty folder is none.
TEST_F(OraclePanel, TheConnectTypesFollowTheClientLibraryFound) {
    {
        TOciDoubleScope Scope(OciDoubleFolder());
        TfOracleConnect* Ora = Open();
        Show();
        QStringList Types;
        for (int I = 0; I < Ora->cbConnectType->count(); ++I)
            Types << Ora->cbConnectType->itemText(I);
        EXPECT_EQ(Types, (QStringList{"Direct Connection", "Manual Instant Client", "TNS Connect"}));
        EXPECT_EQ(Ora->cbConnectType->currentText(), QStringLiteral("TNS Connect"));
        EXPECT_FALSE(Ora->pTNS->isHidden());
        Ora->cbConnectType->setCurrentIndex(1);
        EXPECT_FALSE(Ora->pBasic->isHidden());
        Window->grab().save(QStringLiteral("oracle_connect_client.png"));
        Ora->cbConnectType->showPopup();
        ASSERT_TRUE(PumpUntil([&] { return Ora->cbConnectType->view()->isVisible(); }, 5000));
        Ora->cbConnectType->view()->window()->grab().save(QStringLiteral("oracle_connect_types.png"));
        Ora->cbConnectType->hidePopup();
    }
    Window.reset();
    QTemporaryDir Empty;
    TOciDoubleScope Scope(Empty.path());
    if (!OracleClientHomes().isEmpty()) GTEST_SKIP() << "an Oracle client is installed on this machine";
    TfOracleConnect* Ora = Open();
    Show();
    ASSERT_EQ(Ora->cbConnectType->count(), 1);
    EXPECT_EQ(Ora->cbConnectType->currentText(), QStringLiteral("Direct Connection"));
    EXPECT_FALSE(Ora->pBasic->isHidden());
    EXPECT_TRUE(Ora->pTNS->isHidden());
    Window->grab().save(QStringLiteral("oracle_connect_no_client.png"));
}

TEST_F(OraclePanel, SIDPortAndPasswordRules) {
    TfOracleConnect* Ora = Open();
    Ora->cbServeStyle->setCurrentIndex(1);
    Ora->ePort->setText(QStringLiteral("port"));
    DS->ActiveUpdate();
    auto* C = static_cast<TOracleConnection*>(DS->DSConnect());
    EXPECT_TRUE(C->ReadNameAsSID());
    EXPECT_EQ(C->ReadServiceName(), QStringLiteral("ORCL"));
    EXPECT_EQ(C->Port, 1521);
    EXPECT_TRUE(Ora->cbSave->isChecked());
    Ora->ePassword->clear();
    EXPECT_FALSE(Ora->cbSave->isChecked());
    EXPECT_FALSE(Ora->cbSave->isEnabled());
}

TEST_F(OraclePanel, MapCaptionsByProjectAndMapList) {
    TfOracleConnect* Ora = Open();
    // The data source switched the map list on for Oracle.
    EXPECT_TRUE(Project()->ReadMapList()->ReadActive());
    EXPECT_TRUE(Ora->lMap->text().startsWith(QStringLiteral("Map & Filter: ")));
    EXPECT_EQ(Ora->bMap->text(), QStringLiteral("Mapping"));
    Project()->ReadMapList()->WriteActive(false);
    Ora->SetMapping(true, false);
    EXPECT_EQ(Ora->lMap->text(), QStringLiteral("No Schema filter - Load All Schema"));
    EXPECT_EQ(Ora->lMap->palette().color(QPalette::WindowText), QColor(Qt::red));
    Window.reset();
    TfOracleConnect* View = Open(ptSchemaView);
    EXPECT_EQ(View->lMap->text(), QStringLiteral("Schema Filter: No Schema Filter - Click Filter to configure"));
    EXPECT_EQ(View->bMap->text(), QStringLiteral("Filter"));
    TMessageLog Page(11032);
    View->bMap->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(Page.Seen.size(), 1u);
    EXPECT_EQ(Page.Seen[0], std::make_pair(qintptr(1), qintptr(ItemID)));
}

TEST_F(OraclePanel, TheTestAnswersOKOverTheReplayedServer) {
    TReplayOracleKind Kind;
    TControlUnit CU{nullptr};
    TfOracleConnect* Ora = Open();
    Show();
    DS->ActiveUpdate();
    DS->TestConnection();
    ASSERT_TRUE(PumpUntil([&] { return !DS->TestRunning(); }, 30000));
    EXPECT_EQ(Ora->lError->text(), QStringLiteral("Test connection successful")) << Ora->StatusDetail().toStdString();
    ASSERT_TRUE(PumpUntil([&] { return AllEnded(CU); }, 30000));
    Window->grab().save(QStringLiteral("oracle_connect.png"));
}

TEST_F(OraclePanel, ASwapExchangesServiceNameAndSID) {
    TfOracleConnect* Ora = Open();
    TOracleConnection Other;
    Other.WriteServerName(QStringLiteral("otherhost"));
    Other.WriteServiceName(QStringLiteral("XE"));
    Other.WriteNameAsSID(true);
    Other.Port = 1522;
    Other.WriteRole(2);
    Other.WriteUserName(QStringLiteral("hr"));
    DS->ActiveUpdate();
    DS->ActiveSwitch(&Other);
    EXPECT_EQ(Other.ReadServiceName(), QStringLiteral("ORCL"));
    EXPECT_FALSE(Other.ReadNameAsSID());
    EXPECT_EQ(Other.Port, 1521);
    EXPECT_EQ(Other.ReadServerName(), QStringLiteral("orahost"));
    EXPECT_TRUE(Other.IsTarget);
    EXPECT_EQ(Ora->eServiceName->text(), QStringLiteral("XE"));
    EXPECT_EQ(Ora->cbServeStyle->currentText(), QStringLiteral("SID"));
    EXPECT_EQ(Ora->cbRole->currentText(), QStringLiteral("SYSDBA"));
    DS->ActiveUpdate();
    auto* Mine = static_cast<TOracleConnection*>(DS->DSConnect());
    EXPECT_EQ(Mine->ReadServiceName(), QStringLiteral("XE"));
    EXPECT_TRUE(Mine->ReadNameAsSID());
    EXPECT_EQ(Mine->Port, 1522);
}
