#pragma once

#include "datacompare/data_script_engine.h"
#include "mysql/mysql_script_manager.h"

class TIndex;
class TMySQLTrigger;

// The text literal of Value as the MySQL data script writes it (its mode has NO_BACKSLASH_ESCAPES).
QString MySQLDataLiteral(const QString& Value);

// The MySQL and MariaDB data script: names in backticks without a database prefix, its own SQL mode, text with
// doubled quotes, binary as hexadecimal, long values built in a variable from pieces.
class TMySQL_Data_MakeScriptEngine : public TData_MakeScriptEngine {
public:
    TMySQL_Data_MakeScriptEngine();

    void SetProject(TBaseProject* Value, bool Switched) override;
    TBaseObject* LocateTgtObject(TDCTable* DR) override;

    // The type class of a column: 1 text, 4 long text, 6 binary, 8 decimal, 9 date and time, 10 bit and tinyint,
    // 0 anything else.
    static int ClassifyColumn(const TDCColumn* Column);
    QString ValueLiteral(const QString& Value, const TDCColumn* Column, bool InQuotes, int CellKind) override;
    // The SQL mode the script runs its data under.
    static QString DataSqlMode();

protected:
    TScriptFileFormat FileFormat() const override { return sffUtf8; }
    void WriteScriptHeader() override;
    void WriteAfterData() override;
    void WriteBeginBlock() override;
    void WriteEndBlock(const QString& TableName) override;
    void BeforeDeletes(TDC_Result* R) override;
    void BeforeInserts(TDC_Result* R) override;
    void BeforeUpdates(TDC_Result* R) override;
    QString InsertPrefix(TDC_Result* R, TDCTable* Table) override;
    QString UpdatePrefix(TDC_Result* R, TDCTable* Table) override;
    QString DeletePrefix(TDC_Result* R, TDCTable* Table) override;
    void WriteLargePieces(TDC_Result* R, TDCTable* Table, const TDCColumn* Column) override;
    QStringList SelfUpdatingColumns(TDC_Result* R) override;
    // MySQL cannot disable a trigger: the table's enabled triggers are dropped before the data and re-created
    // after it.
    void CheckBeforeChanges() override;
    void DisableTable(TDC_Result* R) override;
    void EnableTable(TDC_Result* R) override;
    void WriteTailStart() override;

private:
    bool Transactions() const;
    // The variable the pieces of the current long value are built in.
    QString LargeValueVariable();
    bool ForeignKeysOff() const;
    QString Progress(const QString& Text) const;
    std::vector<TMySQLTrigger*> EnabledTriggers(TDC_Result* R);
    // The target table's indexes the script drops before the data and re-creates after it, each with its create
    // text: never the primary key, a unique index or the index that holds the compare key (every statement finds
    // its row by it), never one whose create text cannot be written, and with foreign-key checks on never one a
    // foreign key of the table needs.
    std::vector<std::pair<TIndex*, QString>> DroppedIndexes(TDC_Result* R);
    void MakeTriggerScripter();
    std::unique_ptr<TMySQLScriptManager> FTriggerScripter;
    QString FLargeVariable;
    int FLargeCount = 0;
};
