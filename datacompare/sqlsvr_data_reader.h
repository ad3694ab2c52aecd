#pragma once

#include "datacompare/data_reader.h"

// The SQL Server side: reads WITH (NOLOCK), numbers and dates of more precision than a double or the
// millisecond value as their text, character keys ordered by code point (Latin1_General_BIN2 over the Unicode
// text), and columns missing from the probe noted once and left out.
class TSQLSvrDataReader : public TBaseDataReader {
public:
    quint8 AsSrcLoadType() const override { return 0; }
    quint8 AsTgtLoadType() const override { return 0; }

    QString QuotedName(const QString& Owner, const QString& Name) const override;
    QString BuildSelect(bool TopOne) override;
    bool RowEstimate(TDCTable* Table) override;
    bool CheckColumns(TDCTable* Table) override;
    bool ValidateConnection() override;
    bool KnownStrTypes(int Code) const override;

    // A bracketed name, a closing bracket inside doubled.
    static QString Bracketed(const QString& Name);
    // The select expression of one mapped column (it may set the column's conversion text to a cast).
    QString ColumnExpr(TDCColumn& Column) override;

protected:
    TZelvoData CellHead(const TDbFieldDef& Def) override;
    bool FillCell(TZelvoData& Cell, int Index, const TDbField& Field, bool EmptyIsNull) override;

    QString ReadFailureText(const QString& ServerText) override;

private:
    QString KeyItem(const TDCColumn& Column, int QueryColumn) const override;
    // The key of the first row, in key order, whose Column holds a value the target's Kind cannot; empty when
    // there is none or it cannot be found.
    QString FirstKeyOutOfRange(const QString& Column, const QString& Kind);

    // Columns of the current select cast to a target date and time kind of a smaller range, with that kind.
    std::vector<std::pair<QString, QString>> FNarrowed;
};
