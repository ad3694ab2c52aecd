#include "tests/jobs/jobs_test_support.h"

#include "core/model/base_list.h"
#include "core/model/data_compare_result.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/project/project_factory.h"
#include "core/project/project_list.h"
#include "core/settings/system_settings.h"
#include "datacompare/data_script.h"
#include "mysql/mysql_library.h"
#include "tests/mysql/mysql_test_db.h"
#include "ui/datacompare/data_cmp_form.h"
#include "ui/datacompare/zoom_data.h"

#include <QApplication>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The grid over a result the real mapper and engine wrote from two MariaDB databases.
class DataCmpMariaDB : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllLibraries(); }
    void SetUp() override {
        RegisterMySQLLibrary();
        Settings.WriteTempfolder(Dir.path());
        Settings.WriteScriptfolder(Dir.path());
        std::unique_ptr<TBaseProject> P;
        ASSERT_EQ(CreateProjectOfType(ptDataCompare, P), psNone);
        Project.reset(dynamic_cast<TDataCompareProject*>(P.release()));
        ASSERT_TRUE(Project);
        Project->WriteFilePath(Dir.path());
        Project->WriteProjectName(QStringLiteral("Rows"));
        Project->WriteSourceType(QStringLiteral("TMySQLConnection"));
        Project->WriteTargetType(QStringLiteral("TMySQLConnection"));
        Project->CreateOptions();
        Project->StoreIdenticalData = true;
        Item.ID = 7;
        Caller.Publish(QStringLiteral("LoadDataProcess"),
                       TDataLoadComplete([this](int, TPersistent* Results, TPersistent* Map, TPersistent* Schema,
                                                TConnectSide, TRunStatus Status, const QString& Msg, TErrorState) {
                           Caller.Calls << TCallRec{
                               QStringLiteral("LoadDataProcess"), -1, csiSource, Status, csUnknown, Msg, esNone, true};
                           // The project takes what the run hands, as the result tab does.
                           Project->SetDataCompareResults(
                               std::unique_ptr<TBaseList>(dynamic_cast<TBaseList*>(Results)));
                           if (auto* M = dynamic_cast<TDC_Tables*>(Map)) Project->SetMap(M);
                           if (auto* S = dynamic_cast<TSchema*>(Schema)) Project->SetTargetDataSchema(S);
                           ResultList = Project->DataCompareResults();
                           MapHanded = Project->MappedTables();
                       }));
    }
    // Compares the fixture's databases, with what Extra adds to them first.
    void Run(const TMariaDbTestServer& Server, const std::function<void()>& Extra = {}) {
        Src = std::make_unique<TMySQLTestDb>(Server);
        Tgt = std::make_unique<TMySQLTestDb>(Server);
        ASSERT_EQ(Src->RunFixture(QStringLiteral("dc_src.sql")), QString());
        ASSERT_EQ(Tgt->RunFixture(QStringLiteral("dc_tgt.sql")), QString());
        if (Extra) Extra();
        Src->Fill(*dynamic_cast<TMySQLConnection*>(Project->ReadSourceConnection()));
        Tgt->Fill(*dynamic_cast<TMySQLConnection*>(Project->ReadTargetConnection()));
        ASSERT_TRUE(CU.Command(taDataRunProject, &Item, Project.get(), &Caller, nullptr,
                               {MakeEventRec(etiLoadProjectData, QStringLiteral("LoadDataProcess"))}));
        ASSERT_TRUE(PumpUntil([&] { return AllEnded(CU); }, 60000));
        ASSERT_EQ(Caller.Calls.size(), 1);
        ASSERT_EQ(Caller.Calls[0].Status, rsOK) << Caller.Calls[0].Msg.toStdString();
        ASSERT_TRUE(ResultList && MapHanded);
    }
    TDC_Result* ResultOf(const QString& Table) const {
        for (int I = 0; ResultList && I < ResultList->Count(); ++I)
            if (auto* R = ResultList->Item<TDC_Result>(I); R && R->SrcName == Table) return R;
        return nullptr;
    }
    void Show(TfDataCmp& Form, TDC_Result* R) {
        Form.Project = Project.get();
        Form.MappedTables = MapHanded;
        Form.CurrentResult = R;
        Form.CurPageIndex = 0;
        Form.StoreIdenticalData = true;
        Form.resize(1100, 420);
        Form.show();
        Form.Load();
        ASSERT_EQ(Form.LoadError(), QString());
    }
    // A data script of the project's stored results as the script request writes it.
    QString Script() {
        TDataScript Work(*Project, Settings);
        EXPECT_TRUE(Work.Load()) << Work.ErrorMsg.toStdString();
        QFile F(Work.ScriptFilename);
        if (!F.open(QIODevice::ReadOnly)) return QString();
        // A MySQL script is UTF-8 without a mark.
        return QString::fromUtf8(F.readAll());
    }
    int Column(TfDataCmp& Form, const QString& Caption, bool Target = false) {
        const auto& H = Form.Model()->HeaderList();
        for (size_t I = 0; I < H.size(); ++I)
            if (H[I].Caption == Caption && H[I].Info.TgtCol == Target) return int(I);
        return -1;
    }
    int RowOfKey(TfDataCmp& Form, const QString& Key) {
        const int K = Form.ViewMode == vmSideBySide ? 2 : 3;
        for (int R = 0; R < Form.Model()->rowCount(); ++R)
            if (Form.Model()->CellText(R, K) == Key) return R;
        return -1;
    }

    QTemporaryDir Dir;
    TSystemSettings Settings;
    std::unique_ptr<TDataCompareProject> Project;
    std::unique_ptr<TMySQLTestDb> Src, Tgt;
    TProjectListItem Item;
    TRecordingCaller Caller;
    TBaseList* ResultList = nullptr;
    TDC_Tables* MapHanded = nullptr;
    TControlUnit CU{nullptr, &Settings};
};

TEST_F(DataCmpMariaDB, TheGridShowsTheStoredResult) {
    ZELVO_REQUIRE_MARIADB(Server);
    Run(Server);
    TDC_Result* People = ResultOf(QStringLiteral("people"));
    ASSERT_TRUE(People);
    TfDataCmp Form;
    int Recalcs = 0;
    Form.OnRecalcTabs = [&](void*, const QString&, const QString&, const QString&, const QString&) { ++Recalcs; };
    // Per table and record tab the rows are the result's counts (a changed row twice in the standard view).
    ASSERT_GE(ResultList->Count(), 4);
    for (int I = 0; I < ResultList->Count(); ++I) {
        TDC_Result* R = ResultList->Item<TDC_Result>(I);
        Show(Form, R);
        const std::pair<int, qint64> Tabs[] = {{0, R->Identical + R->InSource + R->InTarget + 2 * R->Different},
                                               {1, 2 * R->Different},
                                               {2, R->InSource},
                                               {3, R->InTarget}};
        for (auto [Tab, N] : Tabs) {
            Form.RefreshView(Tab);
            EXPECT_EQ(Form.Model()->rowCount(), N) << R->SrcName.toStdString() << " tab " << Tab;
        }
    }
    // Every class selected, as the result tab selects them when it lists the tables.
    People->WriteInSourceSel(true);
    People->WriteDiffSel(true);
    People->WriteInTargetSel(true);
    Show(Form, People);
    TDCRowModel* M = Form.Model();
    // The script before any check takes the changed DECIMAL of row 10.
    const QString Amount10 = QStringLiteral("12345678901234567890.1234567890");
    ASSERT_TRUE(Script().contains(Amount10));
    // Texts as the mariadb client shows them.
    const int Name = Column(Form, "name"), Body = Column(Form, "body"), Note = Column(Form, "note"),
              Amount = Column(Form, "amount");
    ASSERT_GE(Name, 0);
    EXPECT_EQ(M->CellText(RowOfKey(Form, "2"), Name), QString::fromUtf8("smile \xF0\x9F\x98\x80"));
    const int Row17 = RowOfKey(Form, "17");
    ASSERT_GE(Row17, 0);
    EXPECT_TRUE(M->CellText(Row17, Body).contains(QLatin1Char('\n')));
    const int Row19 = RowOfKey(Form, "19");
    ASSERT_GE(Row19, 0);
    const int Row1 = RowOfKey(Form, "1");
    EXPECT_EQ(M->CellText(Row1, Note), QStringLiteral("(Null)"));
    // An empty text is not a NULL.
    EXPECT_EQ(M->CellText(Row19, Note), QString());
    // The DECIMAL change marks that cell only.
    const int Row10 = RowOfKey(Form, "10");
    ASSERT_GE(Row10, 0);
    EXPECT_TRUE(M->data(M->index(Row10, Amount), TDCRowModel::DiffersRole).toBool());
    EXPECT_FALSE(M->data(M->index(Row10, Name), TDCRowModel::DiffersRole).toBool());

    // Side by side: pairs only for columns that differ somewhere.
    Form.ChangeView();
    ASSERT_EQ(Form.ViewMode, vmSideBySide);
    EXPECT_EQ(M->rowCount(), People->Identical + People->InSource + People->InTarget + People->Different);
    for (int C = 2; C < M->columnCount(); ++C) {
        const THeadInfo& Info = M->HeaderList()[size_t(C)].Info;
        if (Info.TgtCol && !Info.IsIndex && !Info.NotCompared) {
            EXPECT_EQ(M->ColumnHidden(C), !InfoBitSet(M->DataHeader().Info, Info.SbsOriginalPos))
                << M->HeaderList()[size_t(C)].Caption.toStdString();
        }
    }
    const int R10 = RowOfKey(Form, "10");
    ASSERT_GE(R10, 0);
    EXPECT_FALSE(M->ColumnHidden(Column(Form, "amount", true)));
    // A deselected row reads back unselected from the file once the indexer is idle, and the host hears of it.
    ASSERT_TRUE(M->setData(M->index(R10, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(Form.Grid()->currentIndex().row(), R10);
    EXPECT_EQ(Recalcs, ResultList->Count() + 2);
    DataCompare::TIndexData Rec;
    qint64 RecNo = -1;
    ASSERT_TRUE(M->BindRow(R10, Rec, &RecNo));
    Form.Grid()->selectRow(R10);
    Form.Highlight(R10, QColor(0x0DF2C5), 60000);
    QApplication::processEvents();
    const QImage Shot = Form.grab().toImage();
    EXPECT_TRUE(Shot.save(QStringLiteral("data_compare_grid.png")));
    // The zoom of the CR LF text.
    Form.ChangeView();
    const int Row16 = RowOfKey(Form, "16");
    ASSERT_GE(Row16, 0);
    TfZoomData* Zoom = Form.ZoomData(Row16, Body);
    ASSERT_TRUE(Zoom);
    EXPECT_TRUE(Zoom->Source.contains(QStringLiteral("\r\n")));
    QApplication::processEvents();
    EXPECT_TRUE(Zoom->grab().save(QStringLiteral("value_zoom.png")));
    Form.Indexer()->Finish();
    EXPECT_EQ(Form.Indexer()->FailedWrites(), 0);
    TDC_Data Second;
    ASSERT_TRUE(Second.Open(People->Filename, true));
    for (qint64 N : {RecNo, RecNo + 1}) {
        ASSERT_TRUE(Second.GetIndex(N, &Rec, true, true));
        EXPECT_FALSE(Rec.Selected) << N;
        EXPECT_EQ(Rec.ManualSelect, 1) << N;
    }
    // The data script written after leaves the row out and keeps the other changed rows.
    const QString After = Script();
    EXPECT_FALSE(After.contains(Amount10));
    EXPECT_TRUE(After.contains(QStringLiteral("UPDATE"))) << After.toStdString();
}

// Doubles one unit of their last place apart compare as equal: in a row that differs elsewhere, the zoom of the
// double shows both values in full and says the compare counted them equal.
TEST_F(DataCmpMariaDB, TheZoomShowsDoublesCountedEqualInFull) {
    ZELVO_REQUIRE_MARIADB(Server);
    Run(Server, [&] {
        for (TMySQLTestDb* Db : {Src.get(), Tgt.get()})
            Db->Exec(QStringLiteral("CREATE TABLE fl (id INT NOT NULL PRIMARY KEY, d DOUBLE, v VARCHAR(5))"));
        Src->Exec(QStringLiteral("INSERT INTO fl VALUES (1, 0.1E0 + 0.2E0, 'a')"));
        Tgt->Exec(QStringLiteral("INSERT INTO fl VALUES (1, 0.3, 'b')"));
    });
    TDC_Result* Fl = ResultOf(QStringLiteral("fl"));
    ASSERT_TRUE(Fl);
    ASSERT_EQ(Fl->Different, 1);
    TfDataCmp Form;
    Show(Form, Fl);
    const int D = Column(Form, QStringLiteral("d"));
    ASSERT_GE(D, 0);
    const int Row = RowOfKey(Form, QStringLiteral("1"));
    ASSERT_GE(Row, 0);
    EXPECT_FALSE(Form.Model()->data(Form.Model()->index(Row, D), TDCRowModel::DiffersRole).toBool());
    TfZoomData* Zoom = Form.ZoomData(Row, D);
    ASSERT_TRUE(Zoom);
    EXPECT_EQ(Zoom->Source, QStringLiteral("0.30000000000000004"));
    EXPECT_EQ(Zoom->Target, QStringLiteral("0.3"));
    EXPECT_TRUE(Zoom->NoteText().startsWith(QLatin1String("The compare counted these values as equal")))
        << Zoom->NoteText().toStdString();
    QApplication::processEvents();
    EXPECT_TRUE(Zoom->grab().save(QStringLiteral("value_zoom_counted_equal.png")));
}

} // namespace
