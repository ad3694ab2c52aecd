#pragma once

#include "connect/base_physical_connect.h"
#include "platform/dac/db_connection_factory.h"

#include <QList>

#include <functional>

// The base connection on a data-access connection of any provider, as a server kind's connection would be.
class TDacPhysicalConnect : public TBasePhysicalConnect {
public:
    explicit TDacPhysicalConnect(TDbConnection& Db, QString NullCmd = QStringLiteral("ISNULL"))
        : FDb(Db), FNullCmd(std::move(NullCmd)) {}

    std::unique_ptr<TDbQuery> CreateQuery() override { return FDb.CreateQuery(); }
    std::unique_ptr<TDbCommand> CreateSQL() override { return std::make_unique<TDbCommand>(FDb); }
    QString IsNullCmd() const override { return FNullCmd; }

private:
    TDbConnection& FDb;
    QString FNullCmd;
};

// Everything a connection hands its receiver, in order; Answer picks the status given back for each row.
struct TDataEvents {
    struct TRow {
        QStringList Cells;
        int Status = 0;
        int RowsProcessed = 0;
    };
    QList<TRowHeader> Headers;
    QList<TRow> Rows;
    // Event order: 'H' header, 'R' row, 'C' completion.
    QString Order;
    std::function<TDataStatus(const TRow&)> Answer;
    // Called after each row is recorded, for tests that act mid-stream.
    std::function<void(int RowIndex)> AfterRow;

    void Attach(TBasePhysicalConnect& C) {
        C.OnDataHeader = [this](void*, PHeaderData Header, TDataStatus&) {
            Headers.append(*Header);
            Order += u'H';
        };
        C.OnDataLoad = [this](void*, PRowData Data, int RowsProcessed, TDataStatus& Status) {
            TRow Row;
            for (const TColData& Col : Data->ColData)
                Row.Cells << Col.Text;
            Row.Status = Data->Status;
            Row.RowsProcessed = RowsProcessed;
            Rows.append(Row);
            Order += u'R';
            if (Answer) Status = Answer(Row);
            if (AfterRow) AfterRow(int(Rows.size()) - 1);
        };
        C.OnDataComplete = [this](void*, int, TDataStatus&, void*) { Order += u'C'; };
    }
};
