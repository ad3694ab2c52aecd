#pragma once

#include "datacompare/data_reader.h"

#include "platform/dac/db_types.h"

class TDbConnection;

// The MySQL and MariaDB side. Rows stream from the server; character keys are ordered by code point without pad
// (the engine's order), decimals, fine date-times and times come as their exact text, and the session runs in
// UTC so TIMESTAMP values read the same on both sides.
class TMySQLDataReader : public TBaseDataReader {
public:
    quint8 AsSrcLoadType() const override { return 1; }
    quint8 AsTgtLoadType() const override { return 10; }

    QString QuotedName(const QString& Owner, const QString& Name) const override;
    QString BuildSelect(bool TopOne) override;
    QString ColumnExpr(TDCColumn& Column) override;
    void BuildCells() override;
    bool RowEstimate(TDCTable* Table) override;
    bool CheckColumns(TDCTable* Table) override;
    bool ValidateConnection() override;
    bool Open() override;
    void EndReader() override;
    bool KnownStrTypes(int Code) const override;

    // How a result column becomes a cell: its code and NumForm.
    struct TPlan {
        int Code = 0;
        quint8 NumForm[2] = {0, 0};
        // Text cells whose bytes order as the engine's text compare (the key is ordered by its text).
        bool TextOrder = false;
    };
    TPlan PlanFor(const TDbFieldDef& Def) const;
    // Carriage returns before lone line feeds (values compared with SQL Server or Oracle).
    static QByteArray InsertCR(const char* Data, qint64 Size);

protected:
    TZelvoData CellHead(const TDbFieldDef& Def) override;
    bool FillCell(TZelvoData& Cell, int Index, const TDbField& Field, bool EmptyIsNull) override;
    bool TrimFixedChar() const override;
    QString ProbeOpenFailText() const override;
    QString ProbeColumnsFailText() const override;

private:
    QString KeyItem(const TDCColumn& Column, int QueryColumn) const override;
    // The column's value as the compare reads it, given no conversion: a FLOAT with all its digits, a DATE
    // against a date and time as one.
    QString ExactValue(const TDCColumn& Column, const QString& Name) const;

    TDbConnection* FDB = nullptr;
    std::vector<TPlan> FPlans;
};
