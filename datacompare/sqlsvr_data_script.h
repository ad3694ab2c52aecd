#pragma once

#include "datacompare/data_script_engine.h"

class TSQLSvrDataScriptOptions;

// The SQL Server data script: bracketed names, batches closed by "GO", one transaction per class block with a
// guard at the start of every later batch, N'..' text, long max values as a first piece and .WRITE appends,
// IDENTITY_INSERT around the updates and inserts of a table with an identity column.
class TSQLSvr_Data_MakeScriptEngine : public TData_MakeScriptEngine {
public:
    TSQLSvr_Data_MakeScriptEngine();

    void SetProject(TBaseProject* Value, bool Switched) override;
    TBaseObject* LocateTgtObject(TDCTable* DR) override;

    // The type class that decides a value's literal: 0 integers and others, 1 text, 2 Unicode text, 3 sql_variant,
    // 4 long text, 5 long Unicode text, 6 binary, 7 xml, 8 decimal, 9 date and time, 10 bit, 12 CLR as binary.
    int ClassifyColumn(const TDCColumn* Column) const;
    QString ValueLiteral(const QString& Value, const TDCColumn* Column, bool InQuotes, int CellKind) override;

    bool FTargetIsAzure = false;

protected:
    void WriteScriptHeader() override;
    void WriteSessionSettings() override;
    void WriteTailStart() override;
    void WriteBeginBlock() override;
    void WriteEndBlock(const QString& TableName) override;
    void WriteBeforeData() override;
    void WriteAfterData() override;
    void WriteIdentityOn(TDC_Result* R) override;
    void WriteIdentityOff(TDC_Result* R) override;
    void WriteBlockEnd(quint32 Rows) override;
    void BeforeDeletes(TDC_Result* R) override;
    void BeforeInserts(TDC_Result* R) override;
    void BeforeUpdates(TDC_Result* R) override;
    QString InsertPrefix(TDC_Result* R, TDCTable* Table) override;
    QString UpdatePrefix(TDC_Result* R, TDCTable* Table) override;
    QString DeletePrefix(TDC_Result* R, TDCTable* Table) override;
    void WriteLargePieces(TDC_Result* R, TDCTable* Table, const TDCColumn* Column) override;
    // The manager's transaction frame turns XACT_ABORT off; the blocks' guards need it on.
    void AfterQueuedSteps() override;
    // Declares the batch's table variable; records a one-row statement that changed no row in it, for the batch's
    // end to report to the runner.
    void BeforeRow() override;
    void AfterRowStatement() override;

private:
    TSQLSvrDataScriptOptions* SqlOptions() const;
    bool Transactions() const;
    bool KeepBreaks() const;
    // Text of a long value: the first piece is the literal, the rest wait in FLargeData.
    QString StringLiteral(const QString& Value, const QString& TypeName, bool Quoted, bool Unicode);
    QString QuoteText(const QString& Text, bool Quoted, bool Unicode, bool BreaksAllowed);
    static QString VariantLiteral(const QString& Value, int CellKind);
    // Opens every batch after the first of a class block: a failed batch has ended the block's transaction (or
    // left an error), and what follows must not run outside it.
    void WriteBatchGuard();
    QString TableName(TDCTable* Table) const;
    void Before(const QString& What, qint64 Count, const QString& Note, TDC_Result* R);

    bool FIdentityOn = false;
    QStringList FIdentityOff;
    // Row statements of the open batch that are checked for changing no row.
    int FCheckedRows = 0;
    bool FBatchDeclared = false;
};
