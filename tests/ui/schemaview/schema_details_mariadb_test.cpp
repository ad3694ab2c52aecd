#include "compare/script_manager.h"
#include "core/model/base_table.h"
#include "core/model/general_definition.h"
#include "core/options/options.h"
#include "core/project/base_project.h"
#include "core/project/project_list.h"
#include "core/settings/system_layout_cfg.h"
#include "jobs/control_unit.h"
#include "mysql/mysql_library.h"
#include "schema/mysql/mysql_schema.h"
#include "startup/startup.h"
#include "tests/mysql/mysql_test_db.h"
#include "tests/support/qstring_printer.h"
#include "ui/schemaview/schema_details.h"
#include "widgets/editor/zelvo_edit.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTextEdit>
#include <QThread>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

bool Pump(const std::function<bool()>& Done, int Ms = 30000) {
    QElapsedTimer T;
    T.start();
    while (!Done()) {
        if (T.elapsed() > Ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

TBaseObject* Find(TBaseList* List, const QString& Name) {
    for (int I = 0; List && I < List->Count(); ++I)
        if (auto* O = List->Item<TBaseObject>(I); O && O->ReadName() == Name) return O;
    return nullptr;
}

QStringList Column(TfSchemaDetails& F, int Col, int Role = Qt::DisplayRole) {
    QStringList R;
    for (int Row = 0; Row < F.GridModel->rowCount(); ++Row)
        R << F.GridModel->index(Row, Col).data(Role).toString();
    return R;
}

// A live schema view over the fixture database: the real loader, the control unit's worker and the form.
class SchemaDetailsMariaDB : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllLibraries(); }
    void SetUp() override { RegisterMySQLLibrary(); }

    bool Open(const TMariaDbTestServer& Server) {
        Db = std::make_unique<TMySQLTestDb>(Server);
        if (const QString E = Db->RunFixture("schema_view.sql"); !E.isEmpty()) {
            ADD_FAILURE() << E.toStdString();
            return false;
        }
        QString Alerts;
        std::unique_ptr<TSchema> S = Db->LoadSchema(Alerts);
        Schema.reset(dynamic_cast<TMySQLSchema*>(S.release()));
        if (!Schema) {
            ADD_FAILURE() << Alerts.toStdString();
            return false;
        }
        Item.ID = 3;
        Item.ProjectType = ptSchemaView;
        Item.SourceType = SettingsTypes::ctMySQL;
        auto P = std::make_unique<TSchemaViewProject>();
        P->WriteSourceType("TMySQLConnection");
        Db->Fill(*static_cast<TMySQLConnection*>(P->ReadSourceConnection()));
        Item.RunProject = std::move(P);
        Item.SourcePassword = Server.Password;
        Options.WriteOptionsType(otMySQLView);
        Layout.FilterRows = 1000;
        Layout.ActiveRowFilter = true;
        Form = std::make_unique<TfSchemaDetails>();
        Form->CurPMItem = &Item;
        Form->ViewLayout = &Layout;
        Form->resize(1100, 720);
        Form->show();
        Form->SetScriptMgr(Schema.get(), &Options);
        return true;
    }
    void TearDown() override {
        Form.reset();
        Pump([&] { return AllIdle(); }, 10000);
    }
    bool AllIdle() {
        for (int I = 0; I < 50; ++I)
            QApplication::processEvents();
        return true;
    }
    // Selects the Data tab and waits for the data timer's run to end.
    bool LoadData(TBaseObject* Obj) {
        Form->SetObject(Obj);
        Form->SelectTab(dtData);
        return Pump([&] { return !Form->DataList.empty() && !Form->AnyActiveDataRows() && Form->ActiveLoads == 0; });
    }
    TBaseTable* Table(const QString& Name) { return dynamic_cast<TBaseTable*>(Find(Schema->Tables(), Name)); }

    std::unique_ptr<TMySQLTestDb> Db;
    std::unique_ptr<TMySQLSchema> Schema;
    TProjectListItem Item;
    TOptions Options;
    TViewLayout Layout;
    TControlUnit CU{nullptr};
    std::unique_ptr<TfSchemaDetails> Form;
};

} // namespace

TEST_F(SchemaDetailsMariaDB, TextAndGridsAsTheServerHasThem) {
    ZELVO_REQUIRE_MARIADB(server);
    ASSERT_TRUE(Open(server));
    TBaseTable* Customers = Table("customers");
    TBaseTable* Orders = Table("orders");
    ASSERT_TRUE(Customers && Orders);

    Form->SetObject(Customers);
    EXPECT_EQ(Form->SQLText->text(), Form->ScriptManager->Describe(Customers, tdTable));
    EXPECT_TRUE(Form->SQLText->text().contains("CREATE TABLE"));
    Form->SelectTab(dtColumns);
    EXPECT_EQ(Column(*Form, 0), QStringList({"id", "code", "name", "notes"}));
    EXPECT_EQ(Column(*Form, 2, Qt::UserRole), QStringList({"0", "0", "1", "1"}));
    EXPECT_TRUE(Column(*Form, 1)[1].contains("varchar(10)", Qt::CaseInsensitive)) << Column(*Form, 1)[1].toStdString();
    EXPECT_TRUE(Column(*Form, 3)[2].contains("none"));
    EXPECT_EQ(Column(*Form, 4), QStringList({"", "", "the shown name", ""}));
    // The layout passes the event loop would run before the user sees the form.
    QApplication::processEvents();
    Form->grab().save("schema_details_columns.png");

    Form->SelectTab(dtIndexes);
    const QStringList Names = Column(*Form, 0);
    ASSERT_TRUE(Names.contains("PRIMARY") && Names.contains("uq_code")) << Names.join(",").toStdString();
    EXPECT_EQ(Column(*Form, 3)[Names.indexOf("PRIMARY")], "Primary Key");
    EXPECT_EQ(Column(*Form, 2)[Names.indexOf("uq_code")], "Yes");
    Form->SelectTab(dtFullText);
    EXPECT_EQ(Column(*Form, 0), QStringList({"ft_notes"}));

    Form->SetObject(Orders);
    Form->SelectTab(dtForeignKeys);
    ASSERT_EQ(Form->GridModel->rowCount(), 1);
    EXPECT_EQ(Column(*Form, 0), QStringList({"fk_orders_customer"}));
    EXPECT_EQ(Column(*Form, 1), QStringList({"customer_id"}));
    EXPECT_EQ(Column(*Form, 2), QStringList({"customers"}));
    EXPECT_EQ(Column(*Form, 3), QStringList({"id"}));
    Form->SelectTab(dtConstraints);
    EXPECT_EQ(Column(*Form, 0), QStringList({"chk_qty"}));
    EXPECT_EQ(Column(*Form, 1), QStringList({"1"}));
    EXPECT_TRUE(Column(*Form, 3).value(0).contains("qty")) << Column(*Form, 3).join(",").toStdString();
    Form->SelectTab(dtTriggers);
    EXPECT_EQ(Column(*Form, 0), QStringList({"trg_orders"}));
    EXPECT_EQ(Column(*Form, 1), QStringList({"Yes"}));
    EXPECT_EQ(Column(*Form, 2), QStringList({"SQL"}));
    EXPECT_TRUE(Form->seTrigger->text().contains("trg_orders"));

    auto* Proc = dynamic_cast<TBaseObject*>(Find(Schema->Procedures(), "p_total"));
    ASSERT_TRUE(Proc);
    Form->SetObject(Proc);
    EXPECT_EQ(Form->SelectedTabID(), int(dtSQL));
    EXPECT_EQ(Form->SQLText->text(), Form->ScriptManager->Describe(Proc));
}

TEST_F(SchemaDetailsMariaDB, DataTabRunsOnTheWorkerUnderTheLimitAndWithout) {
    ZELVO_REQUIRE_MARIADB(server);
    ASSERT_TRUE(Open(server));
    TBaseTable* Big = Table("big");
    ASSERT_TRUE(Big);
    ASSERT_TRUE(LoadData(Big));
    ASSERT_FALSE(Form->AnyFailedDataRows()) << Form->mMsg->toPlainText().toStdString();
    EXPECT_EQ(Form->DataModel->rowCount(), 1000);
    EXPECT_EQ(Form->DataModel->columnCount(), 2);
    EXPECT_EQ(Form->DataModel->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "txt");
    EXPECT_EQ(Form->DataModel->index(0, 1).data().toString().size(), 512);
    EXPECT_EQ(Form->DataModel->FullValue(0, 1).size(), 600);
    // The layout passes the event loop would run before the user sees the form.
    QApplication::processEvents();
    Form->grab().save("schema_details_data.png");

    // The limiter off: all rows.
    Form->bApplyLimit->click();
    ASSERT_TRUE(Pump([&] { return !Form->AnyActiveDataRows() && Form->ActiveLoads == 0; }));
    EXPECT_EQ(Form->DataModel->rowCount(), 1500);
}

TEST_F(SchemaDetailsMariaDB, AnOddViewNameRunsOnlyItsSelectAndFailuresShowTheServerText) {
    ZELVO_REQUIRE_MARIADB(server);
    ASSERT_TRUE(Open(server));
    TBaseObject* Odd = Find(Schema->Views(), "odd; v");
    ASSERT_TRUE(Odd);
    ASSERT_TRUE(LoadData(Odd));
    EXPECT_FALSE(Form->AnyFailedDataRows()) << Form->mMsg->toPlainText().toStdString();
    ASSERT_TRUE(Form->ActiveDataRows);
    EXPECT_FALSE(Form->ActiveDataRows->HasExecMsg());
    EXPECT_EQ(Form->DataModel->rowCount(), 2);
    EXPECT_EQ(Form->DataModel->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "code");

    TfSchemaDetails Q;
    Q.CurPMItem = &Item;
    Q.ViewLayout = &Layout;
    Q.resize(900, 600);
    Q.show();
    Q.SetScriptMgr(Schema.get(), &Options);
    Q.SetQuery("SELECT * FROM no_such_table", false);
    Q.RunQuery();
    ASSERT_TRUE(Pump([&] { return !Q.AnyActiveDataRows() && Q.ActiveLoads == 0; }));
    EXPECT_TRUE(Q.AnyFailedDataRows());
    EXPECT_TRUE(Q.mMsg->toPlainText().contains("no_such_table")) << Q.mMsg->toPlainText().toStdString();
}
