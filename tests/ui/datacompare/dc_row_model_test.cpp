#include "tests/ui/datacompare/dc_grid_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

using DataCompare::TIndexData;
using DCRowModel = GridTest::TGridFixture;

// A byte of record N of the result's index flipped: the reader refuses that record.
bool DamageRecord(const QString& Path, qint64 N) {
    QFile F(DCIndexFileName(Path));
    return F.open(QIODevice::ReadWrite) &&
           F.seek(qint64(sizeof(DataCompare::TDataHeader)) + N * qint64(sizeof(TIndexData)) + 8) &&
           F.write("\x5A", 1) == 1;
}

TEST_F(DCRowModel, HeaderListsOfBothModes) {
    struct TWant {
        const char* Caption;
        int Pos, Sbs;
        bool Key, Internal, NotCompared, Tgt;
    };
    std::vector<TDCHeaderEntry> List;
    TDCRowModel::StandardHeaderList(Table, List);
    const std::vector<TWant> Std = {
        {"Inc", 0, 0, false, true, false, false},    {"Side", 1, 1, false, true, false, false},
        {"Status", 2, 2, false, true, false, false}, {"id", 3, 0, true, false, false, false},
        {"a", 4, 1, false, false, false, false},     {"c", 5, 2, false, false, false, false},
        {"b/b2", 6, 4, false, false, false, false},  {"n", 7, 5, false, false, true, false},
    };
    ASSERT_EQ(List.size(), Std.size());
    for (size_t I = 0; I < Std.size(); ++I) {
        SCOPED_TRACE(Std[I].Caption);
        EXPECT_EQ(List[I].Caption, QString::fromLatin1(Std[I].Caption));
        EXPECT_EQ(List[I].Info.OriginalPos, Std[I].Pos);
        EXPECT_EQ(List[I].Info.SbsOriginalPos, Std[I].Sbs);
        EXPECT_EQ(List[I].Info.IsIndex, Std[I].Key);
        EXPECT_EQ(List[I].Info.IsInternalGen, Std[I].Internal);
        EXPECT_EQ(List[I].Info.NotCompared, Std[I].NotCompared);
    }
    EXPECT_EQ(List[1].Info.HintVal, QStringLiteral("A = Source and B = Target row"));
    EXPECT_EQ(List[3].Info.HintVal, QStringLiteral("Data Type: varchar(20)"));
    EXPECT_EQ(List[4].Info.HintVal, QStringLiteral("Data Type Src: varchar(20) Tgt:nvarchar(20)"));
    EXPECT_EQ(List[5].Info.HintVal,
              QStringLiteral("Data Type Src: varchar(20) Tgt:nvarchar(20)\nCompared using \nUPPER(c)\nUPPER(c)"));
    EXPECT_TRUE(List[5].Info.CompDiff);

    TDCRowModel::SideBySideHeaderList(Table, List);
    ASSERT_EQ(List.size(), 12u);
    EXPECT_EQ(List[1].Caption, QStringLiteral("Status"));
    const int SrcPos[] = {2, 4, 6, 8, 10};
    const int Sbs[] = {0, 1, 2, 4, 5};
    for (int C = 0; C < 5; ++C) {
        EXPECT_EQ(List[size_t(2 + C * 2)].Info.OriginalPos, SrcPos[C]);
        EXPECT_EQ(List[size_t(3 + C * 2)].Info.OriginalPos, SrcPos[C] + 1);
        EXPECT_FALSE(List[size_t(2 + C * 2)].Info.TgtCol);
        EXPECT_TRUE(List[size_t(3 + C * 2)].Info.TgtCol);
        EXPECT_EQ(List[size_t(3 + C * 2)].Info.SbsOriginalPos, Sbs[C]);
    }
}

TEST_F(DCRowModel, RowCountsPerStyle) {
    const DataCompare::TDataHeader& H = Files.Header;
    const std::pair<TCalcStyle, qint64> Want[] = {{csAll, 7},        {csSource, 7},     {csDiff, 4},
                                                  {csMissing, 1},    {csAdded, 1},      {csEqual, 1},
                                                  {csSourceOnly, 2}, {csSourceDiff, 4}, {csTargetDiff, 2}};
    for (auto [Style, N] : Want)
        EXPECT_EQ(TDCRowModel::TotalRowsWithFilt(H, Style), N) << Style;
    DataCompare::TDataHeader Big;
    Big.TotalRows[0] = (qint64(1) << 32) + 5;
    EXPECT_EQ(TDCRowModel::TotalRowsWithFilt(Big, csAll), (qint64(1) << 32) + 5);
    EXPECT_EQ(TDCRowModel::WhatStyle(csDiff), 0x18u);
    EXPECT_EQ(TDCRowModel::WhatStyle(csSourceOnly), 0x08u);
    EXPECT_EQ(TDCRowModel::WhatStyle(csTargetDiff), 0u);
}

TEST_F(DCRowModel, StandardViewTextsColoursAndStates) {
    ASSERT_TRUE(Model.Open(Path, 0)) << Model.LoadError().toStdString();
    Model.SetView(vmStandard, csAll);
    ASSERT_EQ(Model.rowCount(), 7);
    const int Id = ColumnOf("id"), A = ColumnOf("a"), C = ColumnOf("c"), B = ColumnOf("b/b2"), N = ColumnOf("n");
    EXPECT_EQ(Model.CellText(1, 1), QStringLiteral("A"));
    EXPECT_EQ(Model.CellText(4, 1), QStringLiteral("B"));
    EXPECT_EQ(Model.CellText(3, 1), QStringLiteral("B"));
    EXPECT_EQ(Model.CellText(0, 1), QString());
    EXPECT_EQ(Model.CellText(0, N).size(), 256);
    // The converted column shows its plain value.
    EXPECT_EQ(Model.CellText(2, C), QStringLiteral("c3"));
    EXPECT_EQ(Model.CellText(2, B), QStringLiteral("old"));
    EXPECT_EQ(Model.CellText(3, B), QStringLiteral("new"));
    // After the two-cell column each column keeps its own mark: b differs, n does not.
    EXPECT_EQ(Model.CellState(2, B), 1);
    EXPECT_EQ(Model.CellState(2, N), 0);
    EXPECT_EQ(Model.CellState(2, A), 0);
    EXPECT_EQ(Model.ColumnColour(Id), QColor(0x0680C1));
    EXPECT_EQ(Model.ColumnColour(N), QColor(0x00B500));
    EXPECT_EQ(Model.ColumnColour(C), QColor(0x547807));
    EXPECT_EQ(Model.ColumnTag(B), 1);
    EXPECT_EQ(Model.ColumnTag(A), 0);
    EXPECT_EQ(Model.data(Model.index(2, B), Qt::BackgroundRole).value<QColor>(), QColor(0xFEE7CB));
    EXPECT_EQ(Model.data(Model.index(1, A), Qt::BackgroundRole).value<QColor>(), QColor(0xE8F7E6));
    EXPECT_EQ(Model.data(Model.index(0, Id), Qt::BackgroundRole).value<QColor>(), QColor(0xFFFFF0));
    EXPECT_EQ(Model.data(Model.index(2, B), Qt::ForegroundRole).value<QColor>(), QColor(Qt::darkGreen));
    EXPECT_EQ(Model.data(Model.index(3, B), Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    // An identical row has no check box in this mode.
    EXPECT_FALSE(Model.data(Model.index(0, 0), Qt::CheckStateRole).isValid());
    EXPECT_TRUE(Model.data(Model.index(1, 0), Qt::CheckStateRole).isValid());
    EXPECT_TRUE(Model.HasDifferences());
}

TEST_F(DCRowModel, SideBySideShowsAChangedRowOnceWithItsPairs) {
    ASSERT_TRUE(Model.Open(Path, 0));
    Model.SetView(vmSideBySide, csAll);
    EXPECT_EQ(Model.DisplayStyle(), csSource);
    ASSERT_EQ(Model.rowCount(), 5);
    const int B = ColumnOf("b/b2"), Bt = ColumnOf("b/b2", true), A = ColumnOf("a"), At = ColumnOf("a", true);
    EXPECT_EQ(Model.ColumnTag(B), 1);
    EXPECT_EQ(Model.ColumnTag(Bt), 2);
    EXPECT_FALSE(Model.ColumnHidden(Bt));
    EXPECT_TRUE(Model.ColumnHidden(At));
    EXPECT_TRUE(Model.ColumnHidden(ColumnOf("id", true)));
    EXPECT_TRUE(Model.ColumnHidden(ColumnOf("n", true)));
    const int Status[] = {0, 1, 3, 2, 3};
    for (int R = 0; R < 5; ++R)
        EXPECT_EQ(Model.data(Model.index(R, 1), TDCRowModel::StatusRole).toInt(), Status[R]) << R;
    EXPECT_EQ(Model.CellText(2, B), QStringLiteral("old"));
    EXPECT_EQ(Model.CellText(2, Bt), QStringLiteral("new"));
    EXPECT_EQ(Model.CellState(2, Bt), 1);
    EXPECT_EQ(Model.data(Model.index(2, Bt), Qt::BackgroundRole).value<QColor>(), QColor(0xA9E0A0));
    // Only in source: the target halves are absent and hatched; only in target the other way round.
    EXPECT_TRUE(Model.IsAbsent(1, Bt));
    EXPECT_EQ(Model.CellText(1, Bt), QString());
    EXPECT_EQ(Model.CellText(1, B), QStringLiteral("b"));
    EXPECT_TRUE(Model.IsAbsent(3, A));
    EXPECT_EQ(Model.CellText(3, At), QStringLiteral("tgt"));
    EXPECT_FALSE(Model.IsAbsent(2, Bt));
    // An identical row has a check box side by side.
    EXPECT_TRUE(Model.data(Model.index(0, 0), Qt::CheckStateRole).isValid());

    Model.SetView(vmSideBySide, csDiff);
    EXPECT_EQ(Model.DisplayStyle(), csSourceDiff);
    EXPECT_EQ(Model.TotalRowsWithFilt(Model.DataHeader(), csSourceDiff), 4);
    ASSERT_EQ(Model.rowCount(), 2);
    EXPECT_EQ(Model.CellText(1, B), QStringLiteral("x"));
    EXPECT_EQ(Model.CellText(1, Bt), QStringLiteral("y"));
}

TEST_F(DCRowModel, ClassViewsBindAlongTheirChains) {
    ASSERT_TRUE(Model.Open(Path, 0));
    const int Id = 3;
    const std::pair<TCalcStyle, std::vector<QString>> Want[] = {
        {csDiff, {"3", "3", "5", "5"}}, {csMissing, {"2"}}, {csAdded, {"4"}}, {csEqual, {"1"}}};
    for (const auto& [Style, Keys] : Want) {
        Model.SetView(vmStandard, Style);
        ASSERT_EQ(Model.rowCount(), int(Keys.size())) << Style;
        // Rows bind in any order.
        for (int R = Model.rowCount() - 1; R >= 0; --R)
            EXPECT_EQ(Model.CellText(R, Id), Keys[size_t(R)]) << Style << " row " << R;
    }
    Model.SetView(vmStandard, csAll);
    EXPECT_EQ(Model.rowCount(), 7);
}

// The sweep a reader of every row takes: the same records and cell texts as binding and loading row by row, in
// every class view and under a filter; the converted column shows its plain cell.
TEST_F(DCRowModel, ReadingRowsInOrderGivesWhatLoadRowGives) {
    ASSERT_TRUE(Model.Open(Path, 0));
    auto Check = [&](const char* What) {
        std::vector<std::pair<TIndexData, QStringList>> Swept;
        ASSERT_TRUE(Model.ReadRowsInOrder([&](const TIndexData& Rec, const TDCRowCells& Row) {
            const std::vector<int> Cells = Model.StoredCellsOfColumns(int(Row.Cells.size()));
            QStringList Texts;
            for (int C = 3; C < Model.columnCount(); ++C)
                Texts << (Cells[size_t(C)] >= 0 ? Model.Data().CellText(Row.Cells[size_t(Cells[size_t(C)])]) : "-");
            Swept.emplace_back(Rec, Texts);
            return true;
        })) << What;
        ASSERT_EQ(int(Swept.size()), Model.rowCount()) << What;
        for (int R = 0; R < Model.rowCount(); ++R) {
            TIndexData Rec;
            TDCTextRow Row;
            ASSERT_TRUE(Model.BindRow(R, Rec) && Model.LoadRow(R, Row)) << What << " row " << R;
            EXPECT_EQ(Swept[size_t(R)].first.ID, Rec.ID) << What << " row " << R;
            QStringList Texts;
            for (int C = 3; C < Model.columnCount(); ++C) {
                const int E = Model.HeaderList()[size_t(C)].Info.OriginalPos;
                Texts << (E < Row.Count() ? Row.Texts[E] : "-");
            }
            EXPECT_EQ(Swept[size_t(R)].second, Texts) << What << " row " << R;
        }
    };
    for (const TCalcStyle Style : {csAll, csDiff, csMissing, csAdded, csEqual}) {
        Model.SetView(vmStandard, Style);
        Check(qPrintable(QString::number(Style)));
    }
    Model.SetView(vmStandard, csAll);
    const int C = ColumnOf("c");
    ASSERT_GE(C, 0);
    EXPECT_EQ(Model.StoredCellsOfColumns(6)[size_t(C)], 3);
    Model.SetFilter(QStringLiteral("C5"), true);
    ASSERT_EQ(Model.rowCount(), 2);
    Check("filtered");
    // Side by side is not swept.
    Model.SetView(vmSideBySide, csAll);
    EXPECT_FALSE(Model.ReadRowsInOrder([](const TIndexData&, const TDCRowCells&) { return true; }));
}

TEST_F(DCRowModel, InitialCheckStateByStatusAndState) {
    TIndexData Rec;
    Rec.Status = 3;
    for (auto [State, Manual, Flag, Want] : std::vector<std::tuple<int, int, bool, bool>>{{0, 2, true, false},
                                                                                          {1, 1, false, true},
                                                                                          {2, 2, false, true},
                                                                                          {2, 1, true, false},
                                                                                          {2, 0, true, true},
                                                                                          {2, 0, false, false}}) {
        TDC_Result R;
        // The class setter sets the state too, so it goes first.
        R.WriteDiffSel(Flag);
        R.DiffSelState = State;
        Rec.ManualSelect = qint8(Manual);
        EXPECT_EQ(TDCRowModel::InitialCheckState(Rec, R), Want) << State << " " << Manual << " " << Flag;
    }
    TDC_Result R;
    R.InSrcSelState = 1;
    Rec.Status = 1;
    EXPECT_TRUE(TDCRowModel::InitialCheckState(Rec, R));
    Rec.Status = 2;
    EXPECT_FALSE(TDCRowModel::InitialCheckState(Rec, R));
    Rec.Status = 0;
    Rec.Selected = true;
    EXPECT_TRUE(TDCRowModel::InitialCheckState(Rec, R));
}

TEST_F(DCRowModel, ServerModeByConnectionKinds) {
    const QString My = "TMySQLConnection", Ora = "TOracleConnection", Sql = "TSQLSvrConnection";
    EXPECT_EQ(TDCRowModel::ServerModeFor(My, Ora), 1);
    EXPECT_EQ(TDCRowModel::ServerModeFor(Ora, My), 1);
    EXPECT_EQ(TDCRowModel::ServerModeFor(Ora, Sql), 2);
    EXPECT_EQ(TDCRowModel::ServerModeFor(Sql, Sql), 0);
}

TEST_F(DCRowModel, OpeningFailuresSayWhy) {
    const QString Index = Path.left(Path.lastIndexOf('.')) + ".qmr";
    ASSERT_TRUE(QFile::exists(Index)) << Index.toStdString();
    QFile::remove(Index);
    EXPECT_FALSE(Model.Open(Path, 0));
    EXPECT_EQ(Model.LoadError(), QStringLiteral("Cannot find the data file."));
    EXPECT_EQ(Model.rowCount(), 0);
    EXPECT_FALSE(Model.Open(Dir.path() + "/gone/t.qmd", 0));
    EXPECT_EQ(Model.LoadError(),
              QStringLiteral("Cannot find the data file or its folder - please ensure Tmp Folder location is still "
                             "valid."));
}

TEST_F(DCRowModel, AnIndexTheReaderRefusesGivesNoRows) {
    const QString Index = Path.left(Path.lastIndexOf('.')) + ".qmr";
    QFile F(Index);
    ASSERT_TRUE(F.open(QIODevice::ReadWrite));
    F.resize(100);
    F.close();
    EXPECT_FALSE(Model.Open(Path, 0));
    // The reader's own words: which file and what is wrong with it.
    EXPECT_TRUE(Model.LoadError().contains(Index)) << Model.LoadError().toStdString();
    EXPECT_TRUE(Model.LoadError().contains(QLatin1String("its length 100"))) << Model.LoadError().toStdString();
    Model.SetView(vmStandard, csAll);
    EXPECT_EQ(Model.rowCount(), 0);
}

// A damaged record is a row of every view that scans by number, and of a filter: it shows the reader's reason,
// and the rows after it still show.
TEST_F(DCRowModel, ADamagedRecordIsARowThatSaysWhy) {
    ASSERT_TRUE(DamageRecord(Path, 1));
    QStringList Errors;
    Model.OnError = [&](const QString& Text) { Errors << Text; };
    ASSERT_TRUE(Model.Open(Path, 0)) << Model.LoadError().toStdString();
    const int Id = 3;
    const std::pair<TCalcStyle, std::vector<QString>> Want[] = {
        {csAll, {"1", "", "3", "3", "4", "5", "5"}}, {csSource, {"1", "", "3", "4", "5"}}, {csEqual, {"1"}}};
    for (const auto& [Style, Keys] : Want) {
        Model.SetView(vmStandard, Style);
        std::vector<QString> Shown;
        for (int R = 0; R < int(Keys.size()); ++R)
            Shown.push_back(Model.CellText(R, Id));
        EXPECT_EQ(Shown, Keys) << Style;
    }
    ASSERT_FALSE(Errors.isEmpty());
    for (const QString& E : Errors)
        EXPECT_TRUE(E.startsWith(QLatin1String("The stored result is damaged: "))) << E.toStdString();
    // The filter cannot read the damaged row, so it keeps it.
    Model.SetView(vmStandard, csAll);
    Model.SetFilter(QStringLiteral("tgt"), false);
    EXPECT_EQ(Model.rowCount(), 2);
}

// A damaged record of another class (the target half of a changed row) in the views that scan by number: it is a
// row of each, beside the rows the header counts, so the view's last row is still reached and shown.
TEST_F(DCRowModel, ADamagedRecordOfAnotherClassPushesNoRowOutOfReach) {
    ASSERT_TRUE(DamageRecord(Path, 3));
    QStringList Errors;
    Model.OnError = [&](const QString& Text) { Errors << Text; };
    ASSERT_TRUE(Model.Open(Path, 0)) << Model.LoadError().toStdString();
    const struct {
        TViewMode Mode;
        TCalcStyle Style;
        std::vector<QString> Keys;
    } Want[] = {{vmSideBySide, csAll, {"1", "2", "", "", "4", "5"}}};
    for (const auto& W : Want) {
        Model.SetView(W.Mode, W.Style);
        const int Id = ColumnOf("id");
        // The walk meets the damage; the view then counts it. Side by side, the changed row whose target half is
        // damaged cannot show either.
        for (int R = 0; R < Model.rowCount(); ++R)
            Model.CellText(R, Id);
        QCoreApplication::processEvents();
        std::vector<QString> Shown;
        for (int R = 0; R < Model.rowCount(); ++R)
            Shown.push_back(Model.CellText(R, Id));
        EXPECT_EQ(Shown, W.Keys) << W.Style;
    }
    ASSERT_FALSE(Errors.isEmpty());
}

TEST_F(DCRowModel, CheckingAChangedRowChecksBothHalvesAndReachesTheFile) {
    TIndexer Indexer;
    Indexer.start();
    Model.Indexer = &Indexer;
    ASSERT_TRUE(Model.Open(Path, 0));
    Model.SetView(vmSideBySide, csAll);
    EXPECT_EQ(Model.data(Model.index(2, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    ASSERT_TRUE(Model.setData(Model.index(2, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(Model.data(Model.index(2, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(Result.DiffSelState, 2);
    EXPECT_EQ(Result.DiffSelTotal, 1);
    Model.IsScripting = [] { return true; };
    EXPECT_FALSE(Model.setData(Model.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    Model.IsScripting = nullptr;
    Indexer.Finish();
    EXPECT_EQ(Indexer.FailedWrites(), 0) << Indexer.LastFailure().toStdString();
    TDC_Data Second;
    ASSERT_TRUE(Second.Open(Path, true));
    TIndexData Rec;
    for (qint64 N : {2, 3}) {
        ASSERT_TRUE(Second.GetIndex(N, &Rec, true, true));
        EXPECT_TRUE(Rec.Selected) << N;
        EXPECT_EQ(Rec.ManualSelect, 2) << N;
    }
    ASSERT_TRUE(Second.GetIndex(5, &Rec, true, true));
    EXPECT_FALSE(Rec.Selected);
}

} // namespace

namespace {

// A result of a few thousand rows of every class in a fixed random order, so that the class views walk past
// several checkpoints.
class DCRowModelLarge : public testing::Test {
protected:
    void SetUp() override {
        GridTest::AddColumn(Table, "id", "id", 0, true);
        GridTest::AddColumn(Table, "v", "v", -1, true);
        Files.TempFolder = Dir.path();
        Files.CurrentResult = &Result;
        Files.StoreIdenticalData = true;
        Path = Files.MakeStreamFileName(QStringLiteral("big"));
        qint64 Offset = 0, RowNo = 0;
        quint32 Seed = 7;
        for (qint32 K = 0; K < 12000; ++K) {
            Seed = Seed * 1103515245u + 12345u;
            const int Class = int((Seed >> 16) % 4);
            TZelvoData Cells[2];
            const QByteArray V = QByteArray::number(K);
            Cells[0].ValType = 9;
            Cells[0].ActualSz = 4;
            Cells[0].Value = reinterpret_cast<char*>(&K);
            Cells[1].ValType = 1;
            Cells[1].ActualSz = qint32(V.size());
            Cells[1].Value = const_cast<char*>(V.constData());
            TZelvoDataList List{&Cells[0], &Cells[1]};
            qint64* Count[] = {&Result.Identical, &Result.InSource, &Result.InTarget, &Result.Different};
            ++*Count[Class];
            if (Class == 3) {
                ASSERT_TRUE(Files.WriteRow(List, 3, 1, Offset, RowNo));
                ASSERT_TRUE(Files.WriteRow(List, 4, 2, Offset, RowNo));
            } else {
                ASSERT_TRUE(Files.WriteRow(List, qint8(Class), Class == 2 ? 2 : 1, Offset, RowNo));
            }
        }
        ASSERT_TRUE(Files.FinishHeader(11));
        Files.CloseStreams();
    }
    // Record numbers of a view's rows, bound in the given order.
    std::vector<qint64> Bind(TViewMode Mode, TCalcStyle Style, bool Backwards) {
        TDCRowModel M;
        M.Table = &Table;
        M.Result = &Result;
        EXPECT_TRUE(M.Open(Path, 0));
        M.SetView(Mode, Style);
        std::vector<qint64> Out(size_t(M.rowCount()), -1);
        for (int I = 0; I < M.rowCount(); ++I) {
            const int R = Backwards ? M.rowCount() - 1 - I : I;
            TIndexData Rec;
            EXPECT_TRUE(M.BindRow(R, Rec, &Out[size_t(R)])) << R;
        }
        return Out;
    }
    // Damages the first record of a missing row past 5,000 and gives the last identical record, which lies after it.
    void DamageAMissingRow(qint64& LastEqual) {
        qint64 Damaged = -1;
        LastEqual = -1;
        {
            TDC_Data Data;
            ASSERT_TRUE(Data.Open(Path, true));
            TIndexData Rec;
            for (qint64 N = 0; N < Data.TotalRows(); ++N) {
                ASSERT_TRUE(Data.GetIndex(N, &Rec, true, true)) << N;
                if (Rec.Status == 1 && Damaged < 0 && N > 5000) Damaged = N;
                if (Rec.Status == 0) LastEqual = N;
            }
        }
        ASSERT_GT(Damaged, 0);
        ASSERT_GT(LastEqual, Damaged);
        ASSERT_TRUE(DamageRecord(Path, Damaged));
    }
    // The turns of the event loop until the count of the view's rows has ended, at most 100.
    static void RunCount(TDCRowModel& M, int Before) {
        for (int Turn = 0; Turn < 100 && M.rowCount() == Before; ++Turn)
            QCoreApplication::processEvents();
    }

    QTemporaryDir Dir;
    TDCTable Table;
    TDC_Result Result;
    TDCResultFiles Files{0};
    QString Path;
};

// A missing row's record damaged among the identical ones: the Equal view counts it as a row once it meets it, and
// its last row is still the last identical record, bound from either end.
TEST_F(DCRowModelLarge, ADamagedRecordOfAnotherClassKeepsTheEqualViewsLastRowReachable) {
    qint64 LastEqual = -1;
    ASSERT_NO_FATAL_FAILURE(DamageAMissingRow(LastEqual));
    for (const bool Backwards : {false, true}) {
        SCOPED_TRACE(Backwards);
        TDCRowModel M;
        M.Table = &Table;
        M.Result = &Result;
        ASSERT_TRUE(M.Open(Path, 0));
        M.SetView(vmStandard, csEqual);
        ASSERT_EQ(M.rowCount(), Result.Identical);
        TIndexData Rec;
        qint64 RecNo = -1;
        for (int R = 0; R < M.rowCount(); ++R)
            M.BindRow(Backwards ? M.rowCount() - 1 - R : R, Rec, &RecNo);
        // One turn of the event loop counts a step of the file, not all of it: the grid answers between turns.
        QCoreApplication::processEvents();
        ASSERT_EQ(M.rowCount(), Result.Identical);
        ASSERT_TRUE(M.BindRow(0, Rec, &RecNo));
        RunCount(M, int(Result.Identical));
        ASSERT_EQ(M.rowCount(), Result.Identical + 1);
        ASSERT_TRUE(M.BindRow(M.rowCount() - 1, Rec, &RecNo));
        EXPECT_EQ(RecNo, LastEqual);
        EXPECT_EQ(Rec.Status, 0);
    }
}

// What the grid does while the count runs: another view, the same view again, a filter set and cleared. The count
// it cut short changes no view, and the Equal view still grows by the damaged row once, its last row reachable.
TEST_F(DCRowModelLarge, ACountCutShortByANewViewOrAFilterChangesNoViewAndRunsAgain) {
    qint64 LastEqual = -1;
    ASSERT_NO_FATAL_FAILURE(DamageAMissingRow(LastEqual));
    const int Identical = int(Result.Identical);
    const int All = int(TDCRowModel::TotalRowsWithFilt(Files.Header, csAll));
    const struct {
        const char* Name;
        std::function<void(TDCRowModel&)> Between;
        // The view's rows once the events have run.
        TCalcStyle Style;
        int Rows;
    } Cases[] = {
        {"another view", [](TDCRowModel& M) { M.SetView(vmStandard, csAll); }, csAll, All},
        {"the same view", [](TDCRowModel& M) { M.SetView(vmStandard, csEqual); }, csEqual, Identical},
        {"a filter",
         [](TDCRowModel& M) {
             M.SetFilter(QStringLiteral("^"), false);
             QCoreApplication::processEvents();
             M.SetFilter(QString(), false);
         },
         csEqual, Identical},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TDCRowModel M;
        M.Table = &Table;
        M.Result = &Result;
        ASSERT_TRUE(M.Open(Path, 0));
        M.SetView(vmStandard, csEqual);
        TIndexData Rec;
        qint64 RecNo = -1;
        for (int R = 0; R < M.rowCount(); ++R)
            M.BindRow(R, Rec, &RecNo);
        QCoreApplication::processEvents();
        ASSERT_EQ(M.rowCount(), Identical) << "the count is still running";
        C.Between(M);
        for (int Turn = 0; Turn < 100; ++Turn)
            QCoreApplication::processEvents();
        ASSERT_EQ(M.rowCount(), C.Rows);
        if (C.Style != csEqual) M.SetView(vmStandard, csEqual);
        for (int R = 0; R < M.rowCount(); ++R)
            M.BindRow(R, Rec, &RecNo);
        RunCount(M, Identical);
        for (int Turn = 0; Turn < 100; ++Turn)
            QCoreApplication::processEvents();
        ASSERT_EQ(M.rowCount(), Identical + 1);
        ASSERT_TRUE(M.BindRow(M.rowCount() - 1, Rec, &RecNo));
        EXPECT_EQ(RecNo, LastEqual);
    }
}

TEST_F(DCRowModelLarge, ClassViewsBindTheSameRowsFromEitherEnd) {
    // Every row of a view is the record a scan of the file in order finds for it, whichever end the grid binds
    // from (the last rows of a class view are reached from its end, the first ones from its start).
    TDC_Data D;
    ASSERT_TRUE(D.Open(Path, true));
    struct TView {
        TViewMode Mode;
        TCalcStyle Style;
        std::function<bool(const TIndexData&)> Takes;
    };
    const TView Views[] = {
        {vmStandard, csDiff, [](const TIndexData& R) { return R.Status == 3 || R.Status == 4; }},
        {vmStandard, csMissing, [](const TIndexData& R) { return R.Status == 1; }},
        {vmStandard, csAdded, [](const TIndexData& R) { return R.Status == 2; }},
        {vmSideBySide, csAll, [](const TIndexData& R) { return R.Status != 4; }},
        {vmSideBySide, csDiff, [](const TIndexData& R) { return R.Status == 3; }},
    };
    for (const TView& V : Views) {
        std::vector<qint64> Want;
        for (qint64 N = 0; N < D.TotalRows(); ++N) {
            TIndexData Rec;
            ASSERT_TRUE(D.GetIndex(N, &Rec, true, true));
            if (V.Takes(Rec)) Want.push_back(N);
        }
        ASSERT_GT(Want.size(), 2048u);
        EXPECT_EQ(Bind(V.Mode, V.Style, false), Want) << int(V.Style);
        EXPECT_EQ(Bind(V.Mode, V.Style, true), Want) << int(V.Style);
    }
}

} // namespace
