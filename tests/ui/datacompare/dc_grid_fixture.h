#pragma once

// A stored result written with the engine's result writer: a key, a data column, a column compared through a
// conversion on both sides (two stored cells: converted, then plain), a differing column after it and a column not
// compared; rows of every class.

#include "ui/datacompare/dc_row_model.h"

#include "core/model/data_compare_result.h"
#include "core/project/dc_table.h"
#include "datacompare/dc_result_files.h"
#include "tests/support/qstring_printer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace GridTest {

using DataCompare::TIndexData;

struct TCellSpec {
    int Code;
    QByteArray Bytes;
    bool Changed = false;
};

inline TCellSpec I4(qint32 V) {
    return {9, QByteArray(reinterpret_cast<const char*>(&V), 4)};
}
inline TCellSpec T(const QByteArray& S, bool Changed = false) {
    return {1, S, Changed};
}

struct TRowSpec {
    qint8 Status, Side;
    std::vector<TCellSpec> Cells;
};

inline TDCColumn* AddColumn(TDCTable& Table, const char* Src, const char* Tgt, int Key, bool Selected,
                            bool OC = false) {
    TDCColumn* C = Table.MappedCols()->Add();
    C->SrcCol = QString::fromLatin1(Src);
    C->TgtCol = QString::fromLatin1(Tgt);
    C->WriteSrcType(QStringLiteral("[varchar](20)"));
    C->WriteTgtType(Key >= 0 ? QStringLiteral("[varchar](20)") : QStringLiteral("[nvarchar](20)"));
    C->IndexPos = Key;
    C->Selected = Selected;
    C->SrcOC = C->TgtOC = OC;
    if (OC) {
        C->SrcCvt = QStringLiteral("UPPER(c)");
        C->TgtCvt = QStringLiteral("UPPER(c)");
    }
    return C;
}

// A key, a data column, a column compared through a conversion on both sides (two stored cells: converted, then
// plain), a differing column after it and a column not compared. Rows of every class.
class TGridFixture : public testing::Test {
protected:
    void SetUp() override {
        AddColumn(Table, "id", "ID", 0, true);
        AddColumn(Table, "a", "a", -1, true);
        AddColumn(Table, "c", "c", -1, true, true);
        AddColumn(Table, "b", "b2", -1, true);
        AddColumn(Table, "n", "n", -1, false);
        Result.Identical = 1;
        Result.InSource = 1;
        Result.InTarget = 1;
        Result.Different = 2;
        Files.TempFolder = Dir.path();
        Files.CurrentResult = &Result;
        Files.StoreIdenticalData = true;
        Path = Files.MakeStreamFileName(QStringLiteral("t"));
        ASSERT_FALSE(Path.isEmpty());
        const QByteArray Long(300, 'x');
        Rows = {
            {0, 1, {I4(1), T("same"), T("C1"), T("c1"), T("b"), T(Long)}},
            {1, 1, {I4(2), T("src"), T("C2"), T("c2"), T("b"), T("n")}},
            {3, 1, {I4(3), T("p"), T("C3"), T("c3"), T("old", true), T("n")}},
            {4, 2, {I4(3), T("p"), T("C3"), T("C3"), T("new", true), T("n")}},
            {2, 2, {I4(4), T("tgt"), T("C4"), T("c4"), T("b"), T("n")}},
            {3, 1, {I4(5), T("q"), T("C5"), T("c5"), T("x", true), T("n")}},
            {4, 2, {I4(5), T("q"), T("C5"), T("c5"), T("y", true), T("n")}},
        };
        qint64 Offset = 0, RowNo = 0;
        for (const TRowSpec& R : Rows) {
            std::vector<TZelvoData> Cells(R.Cells.size());
            TZelvoDataList List;
            for (size_t I = 0; I < R.Cells.size(); ++I) {
                Cells[I].ValType = quint8(R.Cells[I].Code);
                Cells[I].Status = quint8(R.Cells[I].Changed ? ZelvoCellChanged : 0);
                Cells[I].ActualSz = qint32(R.Cells[I].Bytes.size());
                Cells[I].Value = const_cast<char*>(R.Cells[I].Bytes.constData());
                List.push_back(&Cells[I]);
            }
            ASSERT_TRUE(Files.WriteRow(List, R.Status, R.Side, Offset, RowNo));
        }
        // Column b (its first stored cell is 4: the converted column takes two) differs.
        SetInfoBit(Files.Header.Info, 4);
        ASSERT_TRUE(Files.FinishHeader(11));
        Files.CloseStreams();
        Model.Table = &Table;
        Model.Result = &Result;
    }

    int ColumnOf(const QString& Caption, bool Target = false) {
        for (int I = 0; I < Model.columnCount(); ++I)
            if (Model.HeaderList()[size_t(I)].Caption == Caption && Model.HeaderList()[size_t(I)].Info.TgtCol == Target)
                return I;
        return -1;
    }

    QTemporaryDir Dir;
    TDCTable Table;
    TDC_Result Result;
    TDCResultFiles Files{0};
    QString Path;
    std::vector<TRowSpec> Rows;
    TDCRowModel Model;
};

} // namespace GridTest
