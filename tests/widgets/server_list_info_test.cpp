#include "widgets/server_list_info.h"

#include "core/base/errors.h"
#include "core/project/message_bus.h"
#include "core/project/message_ids.h"
#include "core/settings/project_groups.h"
#include "tests/widgets/server_list_fixture.h"
#include "widgets/drop_down.h"
#include "widgets/drop_panels_cntr.h"

#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

struct TEntry {
    const char* Server;
    const char* Database;
    int Favourite = 0;
    TServerClass Class = scSQLServer;
};

void Fill(TServerList& List, std::initializer_list<TEntry> Entries) {
    for (const TEntry& E : Entries) {
        TServerListItem* I = List.Add();
        I->WriteServerName(QString::fromUtf8(E.Server));
        I->DatabaseName = QString::fromUtf8(E.Database);
        I->Favourite = E.Favourite;
        I->WriteServerClass(E.Class);
    }
}

// Row texts of the tree: "SRV1[Sales,HR]".
QStringList TreeText(QTreeView* VT) {
    QStringList Out;
    const QAbstractItemModel* M = VT->model();
    for (int I = 0; I < M->rowCount(); ++I) {
        const QModelIndex S = M->index(I, 0);
        QStringList Children;
        for (int J = 0; J < M->rowCount(S); ++J)
            Children << M->index(J, 0, S).data().toString();
        Out << S.data().toString() + QLatin1Char('[') + Children.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    return Out;
}

class TMessageCounter : public TMessageReceiver {
public:
    TMessageCounter() : TMessageReceiver(QStringLiteral("fCounter")) {}
    void HandleMessage(TMessageRec& M) override {
        if (M.Msg == ZM_SaveProjectList && M.LParam == -1) ++Saves;
    }
    int Saves = 0;
};

class ServerLists : public TServerListFixture {};

} // namespace

TEST_F(ServerLists, RunsOfOneServerNameMakeOneServerRowWithItsDatabases) {
    Fill(List, {{"SRV1", "Sales"}, {"SRV1", "HR"}, {"srv1", "Test"}, {"SRV2", ""}, {"ORA1", "", 0, scOracle}});
    SLI->Load(scSQLServer);
    EXPECT_EQ(TreeText(SLI->Tree()), (QStringList{"SRV1[Sales,HR,Test]", "SRV2[]"}));
    // The server row stands for the run's first entry, which is also its first database row.
    const QModelIndex Srv1 = SLI->Tree()->model()->index(0, 0);
    EXPECT_EQ(SLI->EntryOf(Srv1), List.GetItem(0));
    EXPECT_EQ(SLI->EntryOf(SLI->Tree()->model()->index(0, 0, Srv1)), List.GetItem(0));
    SLI->Load(scOracle);
    EXPECT_EQ(TreeText(SLI->Tree()), QStringList{"ORA1[]"});
}

TEST_F(ServerLists, LoadWithoutATreeIsRefused) {
    TServerListInfo Bare(nullptr, nullptr);
    try {
        Bare.Load(scSQLServer);
        FAIL() << "no exception";
    } catch (const EZelvoError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("VT must be assigned to ServerListInfo"));
    }
}

TEST_F(ServerLists, FavouritesComeFirstByRankThenTheRestAlphabetically) {
    Fill(List, {{"delta", ""}, {"Bravo", ""}, {"alpha", ""}, {"Fav2", "", 2}, {"charlie", ""}, {"Fav1", "", 1}});
    SLI->Load(scSQLServer);
    EXPECT_EQ(TreeText(SLI->Tree()), (QStringList{"Fav1[]", "Fav2[]", "alpha[]", "Bravo[]", "charlie[]", "delta[]"}));
}

TEST_F(ServerLists, AFavouriteClickRanksEveryEntryOfTheServerAndASecondClearsIt) {
    Fill(List, {{"A", "", 3}, {"B", "x"}, {"B", "y"}, {"C", ""}});
    SLI->Load(scSQLServer);
    const auto RowOf = [&](const QString& Name) {
        const QAbstractItemModel* M = SLI->Tree()->model();
        for (int I = 0; I < M->rowCount(); ++I)
            if (M->index(I, 0).data().toString() == Name) return M->index(I, TServerListInfo::colFavourite);
        return QModelIndex();
    };
    SLI->ColumnClick(RowOf(QStringLiteral("B")));
    EXPECT_EQ(List.GetItem(1)->Favourite, 4);
    EXPECT_EQ(List.GetItem(2)->Favourite, 4);
    EXPECT_EQ(TreeText(SLI->Tree()), (QStringList{"A[]", "B[x,y]", "C[]"}));
    SLI->ColumnClick(RowOf(QStringLiteral("B")));
    EXPECT_EQ(List.GetItem(1)->Favourite, 0);
    EXPECT_EQ(List.GetItem(2)->Favourite, 0);
}

TEST_F(ServerLists, RemovingRowsRemovesTheirEntriesAndAsksForASaveOncePerRow) {
    Fill(List, {{"SRV1", "Sales"}, {"SRV1", "HR"}, {"srv1", "Test"}, {"SRV2", ""}});
    SLI->Load(scSQLServer);
    TMessageCounter Counter;
    SLI->ActiveServerItem = List.GetItem(1);
    const QModelIndex Srv1 = SLI->Tree()->model()->index(0, TServerListInfo::colDelete);
    SLI->ColumnClick(Srv1);
    EXPECT_EQ(Counter.Saves, 4); // the server row and its three database rows
    ASSERT_EQ(List.Count(), 1);
    EXPECT_EQ(List.GetItem(0)->ReadServerName(), QStringLiteral("SRV2"));
    EXPECT_EQ(SLI->ActiveServerItem, nullptr);
    EXPECT_EQ(TreeText(SLI->Tree()), QStringList{"SRV2[]"});
}

TEST_F(ServerLists, RemovingTheFirstDatabaseRowRebuildsTheServerRowOnTheNextEntry) {
    Fill(List, {{"SRV1", "Sales"}, {"SRV1", "HR"}});
    SLI->Load(scSQLServer);
    TMessageCounter Counter;
    const QModelIndex Srv1 = SLI->Tree()->model()->index(0, 0);
    SLI->ColumnClick(SLI->Tree()->model()->index(0, TServerListInfo::colDelete, Srv1));
    EXPECT_EQ(Counter.Saves, 1);
    ASSERT_EQ(List.Count(), 1);
    EXPECT_EQ(TreeText(SLI->Tree()), QStringList{"SRV1[HR]"});
    // The server row stands for a live entry again.
    EXPECT_EQ(SLI->EntryOf(SLI->Tree()->model()->index(0, 0)), List.GetItem(0));
}

TEST_F(ServerLists, DroppingFocusesTheRowOfTheBoxTextTrimmedAnyCase) {
    Fill(List, {{"SRV1", "Sales"}, {"SRV2", ""}, {"SRV3", ""}});
    ShowForm();
    cbServer->setText(QStringLiteral(" srv2 "));
    cbServer->ShowPanel();
    ASSERT_TRUE(cbServer->Showing());
    EXPECT_EQ(SLI->Tree()->currentIndex().data().toString(), QStringLiteral("SRV2"));
    EXPECT_TRUE(SLI->Tree()->selectionModel()->isSelected(SLI->Tree()->currentIndex()));
    cbServer->HidePanel();
    // No match, or an empty box, focuses the first row.
    cbServer->setText(QStringLiteral("nowhere"));
    cbServer->ShowPanel();
    EXPECT_EQ(SLI->Tree()->currentIndex().data().toString(), QStringLiteral("SRV1"));
}

TEST_F(ServerLists, PickingADatabaseRowOrAServerRowByEnter) {
    Fill(List, {{"SRV1", "Sales"}, {"SRV1", "HR"}, {"SRV2", ""}});
    ShowForm();
    int Picks = 0;
    SLI->SelectedServerItem = [&](QObject* Sender) {
        EXPECT_EQ(Sender, SLI);
        ++Picks;
    };
    cbServer->ShowPanel();
    QTreeView* VT = SLI->Tree();
    const QModelIndex Srv1 = VT->model()->index(0, 0);
    VT->setCurrentIndex(VT->model()->index(1, 0, Srv1));
    QTest::keyClick(VT, Qt::Key_Return);
    EXPECT_EQ(Picks, 1);
    EXPECT_FALSE(cbServer->Showing());
    EXPECT_EQ(cbServer->text(), QStringLiteral("SRV1")); // the server box takes the server name
    EXPECT_EQ(SLI->ActiveServerItem, List.GetItem(1));
    EXPECT_FALSE(SLI->ServerOnly());

    cbServer->ShowPanel();
    VT->setCurrentIndex(VT->model()->index(1, 0));
    QTest::keyClick(VT, Qt::Key_Enter);
    EXPECT_EQ(Picks, 2);
    EXPECT_EQ(cbServer->text(), QStringLiteral("SRV2"));
    EXPECT_EQ(SLI->ActiveServerItem, List.GetItem(2));
    EXPECT_TRUE(SLI->ServerOnly());
}

// The drop-down's width on the screen: at least the box's, the longest entry's, and never past the screen.
int DropWidth(const TDropCombo* Box) {
    return Box->PanelForm() ? Box->PanelForm()->width() : 0;
}

void Click(QTreeView* Tree, const QModelIndex& Index) {
    Tree->scrollTo(Index);
    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, Tree->visualRect(Index).center());
}

TEST_F(ServerLists, OneClickPicksAndTheDropIsAsWideAsItsLongestEntry) {
    const QString LongServer = QStringLiteral("reporting-replica-07.eu-central.databases.example.internal");
    Fill(List, {{"SRV1", "Sales"}, {"reporting-replica-07.eu-central.databases.example.internal", "HR"}});
    QStringList Names{QStringLiteral("rt_sakila_src"), QStringLiteral("rt_sakila_tgt"),
                      QStringLiteral("a_database_with_a_rather_long_name")};
    DBLI->DatabaseList = &Names;
    cbDatabase->resize(90, cbDatabase->height());
    ShowForm();
    int ServerPicks = 0;
    QString Picked;
    SLI->SelectedServerItem = [&](QObject*) { ++ServerPicks; };
    DBLI->SelectedDBItem = [&](QObject*) { Picked = cbDatabase->text(); };

    cbServer->ShowPanel();
    QTreeView* VT = SLI->Tree();
    const int NameWidth = VT->fontMetrics().horizontalAdvance(LongServer);
    EXPECT_GT(DropWidth(cbServer), NameWidth + VT->indentation() + 2 * 30);
    EXPECT_GE(VT->columnWidth(TServerListInfo::colMain), NameWidth + VT->indentation());
    // The picture columns act on their row and keep the list open; a click on a name picks it.
    Click(VT, VT->model()->index(0, TServerListInfo::colFavourite));
    EXPECT_TRUE(cbServer->Showing());
    EXPECT_EQ(ServerPicks, 0);
    const QModelIndex Long = VT->model()->index(VT->model()->index(0, 0).data() == LongServer ? 0 : 1, 0);
    Click(VT, Long);
    EXPECT_EQ(ServerPicks, 1);
    EXPECT_FALSE(cbServer->Showing());
    EXPECT_EQ(cbServer->text(), LongServer);
    EXPECT_TRUE(SLI->ServerOnly());

    cbDatabase->ShowPanel();
    QTreeView* VTd = DBLI->Tree();
    EXPECT_GT(DropWidth(cbDatabase), VTd->fontMetrics().horizontalAdvance(Names[2]));
    Click(VTd, VTd->model()->index(1, 0));
    EXPECT_EQ(Picked, QStringLiteral("rt_sakila_tgt"));
    EXPECT_FALSE(cbDatabase->Showing());

    // An entry wider than the screen: the drop stops at the screen's width.
    Names << QString(400, QLatin1Char('w'));
    cbDatabase->ShowPanel();
    EXPECT_EQ(DropWidth(cbDatabase), cbDatabase->screen()->availableGeometry().width() + 1);
    cbDatabase->HidePanel();
}

TEST_F(ServerLists, DatabaseListStatesAndPick) {
    ShowForm();
    QStringList Names{QStringLiteral("alpha"), QStringLiteral("Beta"), QStringLiteral("gamma")};
    DBLI->DatabaseList = &Names;
    DBLI->Processing(false);
    EXPECT_TRUE(DBLI->lInfo->isVisibleTo(DBLI->FDropPanel));
    EXPECT_EQ(DBLI->lInfo->text(), QStringLiteral("Loading Database List..."));
    EXPECT_TRUE(DBLI->PB->isVisibleTo(DBLI->FDropPanel));
    EXPECT_EQ(DBLI->PB->maximum(), 0); // marquee
    EXPECT_FALSE(DBLI->Tree()->isVisibleTo(DBLI->FDropPanel));

    QString Picked;
    DBLI->SelectedDBItem = [&](QObject*) { Picked = cbDatabase->text(); };
    cbDatabase->setText(QStringLiteral("BETA "));
    cbDatabase->ShowPanel();
    QTreeView* VTd = DBLI->Tree();
    EXPECT_TRUE(VTd->isVisible());
    EXPECT_FALSE(DBLI->lInfo->isVisible());
    EXPECT_FALSE(DBLI->PB->isVisible());
    EXPECT_EQ(VTd->model()->rowCount(), 3);
    EXPECT_EQ(VTd->currentIndex().data().toString(), QStringLiteral("Beta"));
    QTest::keyClick(VTd, Qt::Key_Down);
    QTest::keyClick(VTd, Qt::Key_Return);
    EXPECT_EQ(Picked, QStringLiteral("gamma"));
    EXPECT_FALSE(cbDatabase->Showing());

    // A list that grew since the last load is loaded again on the drop.
    Names << QStringLiteral("delta");
    cbDatabase->ShowPanel();
    EXPECT_EQ(VTd->model()->rowCount(), 4);
    DBLI->ShowError(QStringLiteral("Database server failed to return list"));
    EXPECT_FALSE(VTd->isVisible());
    EXPECT_EQ(DBLI->lInfo->text(), QStringLiteral("Database server failed to return list"));
    EXPECT_FALSE(DBLI->PB->isVisible());
}
