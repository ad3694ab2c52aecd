#pragma once

#include "datacompare/data_reader.h"

// The Oracle side: numbers read through TO_CHAR as their exact text, every text, date and time stamp as UTF-16
// text, names in double quotes, and the session sorting by binary value so the key order is the engine's.
class TOracleDataReader : public TBaseDataReader {
public:
    quint8 AsSrcLoadType() const override { return 2; }
    quint8 AsTgtLoadType() const override { return 20; }
    bool IsOracle() const override { return true; }

    QString QuotedName(const QString& Owner, const QString& Name) const override;
    QString BuildSelect(bool TopOne) override;
    bool RowEstimate(TDCTable* Table) override;
    bool CheckColumns(TDCTable* Table) override;
    bool ValidateConnection() override;
    bool Open() override;
    bool KnownStrTypes(int Code) const override;

    // A name in double quotes, a double quote inside doubled.
    static QString Quoted(const QString& Name);
    QString ColumnExpr(TDCColumn& Column) override;

protected:
    TZelvoData CellHead(const TDbFieldDef& Def) override;
    bool FillCell(TZelvoData& Cell, int Index, const TDbField& Field, bool EmptyIsNull) override;
    bool TrimVarChar() const override;
    QString KeyItem(const TDCColumn& Column, int QueryColumn) const override;
};
