#pragma once

#include "compare/sync_engine_base.h"
#include "core/script/script_file.h"
#include "datacompare/dc_data.h"
#include "jobs/data_work.h"

#include <QSaveFile>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <vector>

class TDataCompareProject;
class TDC_Result;
class TDCColumn;
class TDCTable;
class TIndex;
class TBaseDataScriptOptions;
class TSystemSettings;

// A row or value the writer cannot script exactly; it fails the whole generation, since a script that silently
// skips or shifts a value loses data.
class EDataScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Walks the stored rows of every compared table and writes the statements that make the target equal to the
// source; the dialect engines supply names, literals and block texts.
class TData_MakeScriptEngine : public TMakeScriptEngine {
public:
    TData_MakeScriptEngine();
    ~TData_MakeScriptEngine() override;

    QString FScriptFileName;
    const TSystemSettings* FSysSettings = nullptr;
    TDataProgress FProgress;
    // Set when the generation failed or was stopped: the file is removed and the text says why.
    QString FErrorMsg;
    bool FStopped = false;

    void SetProject(TBaseProject* Value, bool Switched) override;
    void GenerateScript() override;

protected:
    TDataCompareProject* DataProject() const;
    TBaseDataScriptOptions* ScriptOptions() const;
    TDCTable* MappedTable(const TDC_Result* R) const;
    TBaseTable* TargetTable(const TDC_Result* R) const;

    bool CreateScriptStream();
    void WriteAndClearScript();
    // Ends the file whole on the disk; throws with the system's reason when it could not be.
    void CommitStream();
    // Drops what was written of an unfinished file.
    void CloseStream();
    void PrepareActiveResults();
    void OrderByForeignKeys(int Start);
    bool Progress(const QString& Msg, int Item, int Total);

    // The bytes of the script file: UTF-16 for SQL Server, whose tools read it; the other kinds write UTF-8.
    virtual TScriptFileFormat FileFormat() const { return sffUtf16; }
    virtual void WriteScriptHeader();
    virtual void WriteSessionSettings() {}
    virtual void WriteScriptFooter();
    virtual void WriteBeginBlock() {}
    virtual void WriteEndBlock(const QString&) {}
    virtual void WriteBeforeData() {}
    virtual void WriteAfterData() {}
    virtual void WriteIdentityOn(TDC_Result*) {}
    virtual void WriteIdentityOff(TDC_Result*) {}
    virtual void WriteBlockEnd(quint32) {}
    virtual void BeforeDeletes(TDC_Result*) {}
    virtual void BeforeInserts(TDC_Result*) {}
    virtual void BeforeUpdates(TDC_Result*) {}
    virtual QString ExpandCommentMacros(const QString& Text);
    // The literal of a cell's text for Column; never empty: a value that cannot be written throws.
    virtual QString ValueLiteral(const QString& Value, const TDCColumn* Column, bool InQuotes, int CellKind) = 0;
    virtual QString NullLiteral(int, TDC_Result*, TDCTable*) { return QStringLiteral("NULL"); }
    virtual QString InsertPrefix(TDC_Result* R, TDCTable* Table) = 0;
    virtual QString UpdatePrefix(TDC_Result* R, TDCTable* Table) = 0;
    virtual QString DeletePrefix(TDC_Result* R, TDCTable* Table) = 0;
    // Turns FLargeData into AddOnText lines for the column of the current row.
    virtual void WriteLargePieces(TDC_Result*, TDCTable*, const TDCColumn*) { FLargeData.clear(); }
    // Called before a row's statement is added to FScript, and right after a one-row UPDATE or DELETE is (before
    // its add-on lines).
    virtual void BeforeRow() {}
    virtual void AfterRowStatement() {}
    // Steps around the data: queued in the script manager (FScripter) when the dialect made one; dialects
    // without one write them directly.
    // Before anything is written for the tables: throws when the script could not undo what it takes off.
    virtual void CheckBeforeChanges() {}
    virtual void DisableTable(TDC_Result* R);
    virtual void EnableTable(TDC_Result* R);
    // The target table's plain indexes the index option takes off during the data.
    std::vector<TIndex*> PlainIndexes(TDC_Result* R);
    // The manager's text of the queued steps, in dependency and phase order; the queue is emptied.
    void WriteQueuedSteps();
    // After the manager's text, which may have changed session settings the data blocks rely on.
    virtual void AfterQueuedSteps() {}
    // The first statements of the tail, which a run that stopped early goes on at: they leave the block the run
    // stopped in.
    virtual void WriteTailStart() {}

    virtual QString Bracketed(const QString& Name) const;
    QString BuildKeyPredicate(TDC_Result* R, TDCTable* Table, bool InQuotes);
    bool RowChangesIdentity(TDCTable* Table);
    QString BuildSetList(TDC_Result* R, TDCTable* Table);
    // The target columns of R's table that the server sets by itself whenever the row changes (ON UPDATE
    // CURRENT_TIMESTAMP): an UPDATE sets them too, to the source's value where compared, else to their own.
    virtual QStringList SelfUpdatingColumns(TDC_Result*) { return {}; }
    void ScriptDeleteRow(TDC_Result* R, TDCTable* Table);
    void ScriptInsertRow(TDC_Result* R, TDCTable* Table);
    void ScriptUpdateRow(TDC_Result* R, TDCTable* Table);
    // Writes the rows of one class (1 inserts, 2 deletes, 3 updates); false when stopped.
    bool WalkRows(TDC_Result* R, int RowClass, int Position, int Total);
    bool AfterRowScript(quint32& RowDone, TDC_Result* DR, bool Final);

    QString FLeftBracket, FRightBracket;
    QString FIsNull_Stmt = QStringLiteral("IS NULL");
    QString FLineTerm;
    bool FDoAsExec = false;
    std::vector<TDC_Result*> ActiveResultList;
    // Per scripted target table ("owner.name"), its foreign keys.
    std::vector<std::pair<QString, TForeignKey*>> CheckFKList;
    int LastFKID = -1;
    // Keys of other tables that reference a table whose keys are dropped; re-created after the data.
    std::vector<TForeignKey*> FKList;
    bool CloseOptionScript = false;
    std::unique_ptr<TDC_Data> DData;
    QStringList FLargeData;
    QString ScriptTxt;
    QString AddOnText;
    qint64 FInProcScriptSz = 0;
    qint64 FCurStreamSize = 0;
    qint64 FProgressTick = 0;
    QSaveFile FScriptStream;

private:
    const TDC_Result* FSelfUpdatingOf = nullptr;
    QStringList FSelfUpdating;
};
