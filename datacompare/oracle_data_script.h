#pragma once

#include "datacompare/data_script_engine.h"

#include <QMap>

// The Oracle data script, for the command-line client: "SET DEFINE OFF;" and ISO date formats first, statements
// ended by ";", REM progress lines, dates and timestamps through conversion functions with ISO masks, text as
// quoted literals or UNISTR pieces, large-object values over 1,500 characters built in a PL/SQL block around the
// row's statement.
class TOracle_Data_MakeScriptEngine : public TData_MakeScriptEngine {
public:
    TOracle_Data_MakeScriptEngine();

    void SetProject(TBaseProject* Value, bool Switched) override;
    TBaseObject* LocateTgtObject(TDCTable* DR) override;
    QString ValueLiteral(const QString& Value, const TDCColumn* Column, bool InQuotes, int CellKind) override;

protected:
    TScriptFileFormat FileFormat() const override { return sffUtf8; }
    void WriteScriptHeader() override;
    void WriteSessionSettings() override;
    void WriteEndBlock(const QString& TableName) override;
    void BeforeDeletes(TDC_Result* R) override;
    void BeforeInserts(TDC_Result* R) override;
    void BeforeUpdates(TDC_Result* R) override;
    QString InsertPrefix(TDC_Result* R, TDCTable* Table) override;
    QString UpdatePrefix(TDC_Result* R, TDCTable* Table) override;
    QString DeletePrefix(TDC_Result* R, TDCTable* Table) override;
    // A plain upper-case name as it is; any other in double quotes, which an unquoted name would not match.
    QString Bracketed(const QString& Name) const override;

private:
    // The PL/SQL block opening of the current row: its large-object variables and their assignments.
    QString BuildLobBlock(TDCTable* Table);
    QString Name(const QString& Owner, const QString& Table) const;
    QString Rem(const QString& Text) const;
    // Target column -> the variable that holds its value in the current row's block.
    QMap<QString, QString> FLobVariables;
};

// An Oracle literal of Text: quotes doubled, lone line breaks as CHR() joins, with Unicode allowed characters
// above 255 as UNISTR escapes.
QString OracleLiteral(const QString& Text, bool AllowUnicode);
