/*
 * Builds the input that the data report tests share and gives them ways to look at the output.
 * SetUp has to run first, because AddTable works on the project it creates and stores rows under
 * Temp. One AddTable call keeps three things in step: the mapped table, the result with its
 * counts, and the stored files that the result names. A report then starts from Item, and its
 * files are found in Reports through ReportFiles and read by ReadText.
 */
#pragma once

// A data compare run in memory: a project list item whose run project holds mapped tables and their results, each
// result with stored rows written by the engine's result writer into a temporary folder, and a report folder.

#include "compare/script_manager.h"
#include "core/model/base_list.h"
#include "core/model/data_compare_result.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/project/message_bus.h"
#include "core/project/project_list.h"
#include "core/settings/system_settings.h"
#include "datacompare/dc_result_files.h"
#include "reports/reports_registration.h"
#include "tests/support/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace DataReportTest {

// A text that must come out literally wherever it is shown.
inline const QString Nasty = QStringLiteral("x'\"<b>&{%INDEX%}</b>");

// Status 0 is an identical row, 1 a row in the source, 2 a row in the target; 3 and 4 are the two
// halves of one changed row. AddTable passes Side to the row writer unchanged.
struct TRow {
    qint8 Status, Side;
    qint32 Id;
    QByteArray Text;
};

class TMessageLog : public TMessageReceiver {
public:
    TMessageLog() : TMessageReceiver(QStringLiteral("fDataReportLog")) {}
    void HandleMessage(TMessageRec& Message) override { Got.append({Message.Msg, int(Message.LParam)}); }
    QList<QPair<int, int>> Got;
};

// A file that can't be opened reads as an empty string, so a check that some text is absent also
// passes on a missing file; pair it with a check for text that must be there.
inline QString ReadText(const QString& FileName) {
    QFile F(FileName);
    return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QString();
}

class TDataRun : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Reports.isValid());
        ASSERT_TRUE(Temp.isValid());
        RegisterReportsLibrary();
        Settings.WriteReportfolder(Reports.path());
        InstallScriptSettings(&Settings);
        Item = List.Add();
        Item->ID = 9;
        Item->ProjectName = QStringLiteral("Nightly");
        Item->Source = QStringLiteral("srv.shop");
        Item->Target = QStringLiteral("srv.shop_test");
        auto P = std::make_unique<TDataCompareProject>();
        P->WriteProjectName(QStringLiteral("Nightly"));
        P->SetDataCompareResults(std::make_unique<TBaseList>(QStringLiteral("Results"), TDC_Result::StaticClass()));
        // Project is a plain pointer taken before ownership moves to the item. It is valid only
        // while this run project stays in place.
        Project = P.get();
        Item->RunProject = std::move(P);
    }
    // Settings is a member of the fixture, so the installed pointer has to go before the fixture
    // is destroyed.
    void TearDown() override { InstallScriptSettings(nullptr); }

    // A compared table pair (key id, data column val) with its stored rows; counts from the rows.
    TDC_Result* AddTable(const QString& SrcOwner, const QString& SrcName, const QString& TgtOwner,
                         const QString& TgtName, const std::vector<TRow>& Rows) {
        TDCTable* Table = Project->MappedTables()->Add();
        for (int K = 0; K < 2; ++K) {
            TDCColumn* C = Table->MappedCols()->Add();
            C->SrcCol = C->TgtCol = K == 0 ? QStringLiteral("id") : QStringLiteral("val");
            C->WriteSrcType(K == 0 ? QStringLiteral("[int]") : QStringLiteral("[varchar](40)"));
            C->WriteTgtType(C->ReadSrcType());
            // Position 0 makes id the first key column; -1 keeps val out of the key.
            C->IndexPos = K == 0 ? 0 : -1;
            C->Selected = true;
        }
        auto* CR = new TDC_Result;
        CR->SrcOwner = SrcOwner;
        CR->SrcName = SrcName;
        CR->TgtOwner = TgtOwner;
        CR->TgtName = TgtName;
        // The mapped table was added last, so its index is the count less one: 0 for the first
        // call, 1 for the second.
        CR->MappedTableIndex = Project->MappedTables()->Count() - 1;
        // A changed row is stored as two records but counts once: status 3 adds 1 to Different and
        // status 4 adds 0. The five rows of EveryClass therefore give 1 in each of the four
        // counts.
        for (const TRow& R : Rows)
            (R.Status == 0   ? CR->Identical
             : R.Status == 1 ? CR->InSource
             : R.Status == 2 ? CR->InTarget
                             : CR->Different) += R.Status == 4 ? 0 : 1;
        Project->DataCompareResults()->Add(CR);
        TDCResultFiles Files{0};
        Files.TempFolder = Temp.path();
        Files.CurrentResult = CR;
        Files.StoreIdenticalData = true;
        CR->Filename = Files.MakeStreamFileName(SrcName);
        EXPECT_FALSE(CR->Filename.isEmpty());
        qint64 Offset = 0, RowNo = 0;
        for (const TRow& R : Rows) {
            TZelvoData Cells[2];
            Cells[0].ValType = 9;
            Cells[0].ActualSz = 4;
            // The cells point into the caller's row, without a copy, so Rows must stay alive and
            // unchanged while the row is written.
            Cells[0].Value = const_cast<char*>(reinterpret_cast<const char*>(&R.Id));
            Cells[1].ValType = 1;
            Cells[1].Status = quint8(R.Status >= 3 ? ZelvoCellChanged : 0);
            Cells[1].ActualSz = qint32(R.Text.size());
            Cells[1].Value = const_cast<char*>(R.Text.constData());
            TZelvoDataList Cols{&Cells[0], &Cells[1]};
            EXPECT_TRUE(Files.WriteRow(Cols, R.Status, R.Side, Offset, RowNo));
        }
        if (!Rows.empty()) SetInfoBit(Files.Header.Info, 1);
        EXPECT_TRUE(Files.FinishHeader(0)); // SQL Server on both sides, as the column types say
        Files.CloseStreams();
        return CR;
    }

    // One row of every class.
    static std::vector<TRow> EveryClass() {
        // Key 4 comes twice, as the source half "old" and the target half "new" of one changed
        // row.
        return {{0, 1, 1, "same"}, {1, 1, 2, "only src"}, {2, 2, 3, "only tgt"}, {3, 1, 4, "old"}, {4, 2, 4, "new"}};
    }

    QStringList ReportFiles(const QString& Pattern) const {
        return QDir(Reports.path()).entryList({Pattern}, QDir::Files, QDir::Name);
    }

    // Members are destroyed in reverse order, so the list and the projects it holds go before the
    // two folders are removed.
    QTemporaryDir Reports, Temp;
    TSystemSettings Settings;
    TProjectList List;
    TProjectListItem* Item = nullptr;
    TDataCompareProject* Project = nullptr;
};

} // namespace DataReportTest
