#pragma once

#include "connect/db_command.h"
#include "connect/load_support.h"
#include "core/base/string_list.h"
#include "core/model/row_transport.h"
#include "core/project/closing_flags.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class EDbError;
class QThread;
class TBaseConnection;
class TDbConnection;
class TDbQuery;
class TScriptExec2;
struct TDbConnectParams;

// Makes the data-access connection a physical connection talks through. Tests hand in one that gives a scripted
// connection, recordings one that wraps the real one; nothing here depends on which.
using TDbConnectionFactory = std::function<std::unique_ptr<TDbConnection>(const TDbConnectParams&)>;

// A load filter's entries: a comma-delimited text in which blanks and control characters separate entries too and
// double quotes keep an entry together ("" inside quotes is one quote). Empty entries are dropped: they filter
// nothing.
TStringList SplitFilterText(const QString& Text);

// The abstract connection to one database server: object and column filters with their family switches, stop
// flags, query streaming to the data events and script runs. Subclasses bring the provider through CreateQuery and
// CreateSQL; everything here runs on any of them unchanged.
//
// Used by the one worker thread that owns it (InThread); the stop flags may be set from the controlling thread.
// Events are raised on the worker thread with this connection as Sender. A header or row record lives for the
// duration of its event: a receiver that keeps it moves or copies it out.
class TBasePhysicalConnect {
public:
    TBasePhysicalConnect();
    virtual ~TBasePhysicalConnect();
    TBasePhysicalConnect(const TBasePhysicalConnect&) = delete;
    TBasePhysicalConnect& operator=(const TBasePhysicalConnect&) = delete;

    virtual bool ReadIsSupported() const { return false; }
    // The client driver's description, put into every result header.
    virtual QString GetSQLConnectText();
    virtual std::unique_ptr<TDbQuery> CreateQuery();
    virtual std::unique_ptr<TDbCommand> CreateSQL();
    // Handlers of the script splitter's events; Continue tells it whether to go on.
    virtual void DoRunScript(void* Sender, const QString& Script, bool Select, bool& Continue, int RowsProcessed,
                             QString& ErrMsg);
    virtual void DoPrint(void* Sender, const QString& Statement, bool InIfBlock, bool& Continue, int RowsProcessed);
    virtual void DoScriptError(void* Sender, const QString& AErrorMsg, const QString& Statement, bool& Continue,
                               int RowsProcessed);
    // Comma-separated schema names of the database.
    virtual QString ReadSchemaList() const { return QString(); }
    virtual void SetConnection(TBaseConnection* Connect);
    virtual bool OpenConnection(TBaseConnection* Connect);
    virtual bool CloseConnection();
    // The data-access layer reconnects on next use by itself.
    virtual void LostConnect() {}
    // Keeps the layer's message; Fail is left as it comes, so the error still reaches the caller.
    virtual void ErrConnect(const EDbError& E, bool& Fail);
    virtual bool CheckUserPermissions() { return true; }
    virtual void SetHeader(TDbQuery* RS);
    // Status is the row mode OpenQuery chose: 2 for a quick result, 1 once it turned slow.
    virtual void SetRow(TDbQuery* RS, int Status);
    // Reports a message as a row of two columns (message, icon: 0 information, 1 error, 2 warning); the receiver's
    // answer comes back in Status.
    virtual void SetExecRow(const QString& Msg, int Icon, int RowsProcessed, int& Status);
    // Streams a statement's rows: true at the end of the result or past MaxRecords rows.
    virtual bool OpenQuery(const QString& Query);
    // Runs a statement without rows: true when the caller may go on with the next one.
    virtual bool ExecuteQuery(const QString& Query, int ScriptRowPos);
    // The server's warnings of the command that ran last, taken; ExecuteQuery shows them after its row.
    virtual QStringList TakeExecuteWarnings() { return {}; }
    virtual QString IsNullCmd() const { return QStringLiteral("ISNULL"); }
    virtual QString IsNullTxt() const { return QStringLiteral("''"); }
    // The condition that keeps filtered objects (on ColName) and schemas outside SchemaToInclude (on
    // SchemaIncName) out of a catalog query; the caller joins it with WHERE or AND.
    virtual QString GetObjFilterQuery(const QString& ColName, const QString& SchemaIncName);
    // True when the object filter switches the family off with an entry "{LoadName}".
    virtual bool IsStopLoad(const QString& LoadName);
    virtual void Set_MaxPacket() { MaxPacketSize = -1; }
    virtual QString ServerVerAsTxt(int SvrVer);

    // Sees to the kept files in Folder that restore triggers of this connection's database: one whose triggers
    // are all back goes; for each other, a warning that names the triggers still missing and the file.
    QStringList SeeToKeptFiles(const QString& Folder);
    // Run a script batch by batch in the dialect of the connection settings; both answer true. A failure that
    // ends a run early is left in ErrorMsg; a run that ends is followed by OnDataComplete, and leaves the
    // connection closed.
    bool ProcessScriptBlock(const QString& Script);
    bool ProcessScriptFile(const QString& Filename);
    QString GetColFilterQuery(const QString& ColName);
    QString GetColFilterQuery(const QString& ColName, const QString& SchemaIncName);
    // Two upper-case hexadecimal digits per byte of the first Size bytes.
    static QString BytesToHex(QByteArrayView Data, int Size);
    // "0x" and the value's bytes in hexadecimal; empty for an empty value. A value that is no byte array sets
    // ErrorMsg and DataLoadFailed.
    QString VarBytesToHexLiteral(const QVariant& Value);

    TBaseConnection* ConnectInfo() const { return FConnectInfo; }
    // The schema names the load is restricted to; empty for all.
    const QString& SchemaToInclude() const { return FSchemaToInclude; }
    const QString& ErrorMsg() const { return FErrorMsg; }
    void WriteErrorMsg(const QString& Value) { FErrorMsg = Value; }
    // True when the flag is set or the owning thread has been asked to stop.
    bool StopDataLoad() const;
    void WriteStopDataLoad(bool Value) { FStopDataLoad.store(Value); }
    bool StopLoad() const;
    void WriteStopLoad(bool Value) { FStopLoad.store(Value); }
    bool IsSupported() const { return ReadIsSupported(); }
    QString SchemaList() const { return ReadSchemaList(); }
    const QString& ObjFilter() const { return FObjFilter; }
    // Entries are separated by commas, blanks and control characters; double quotes keep them together.
    void WriteObjFilter(const QString& Value);
    const QString& ColFilter() const { return FColFilter; }
    void WriteColFilter(const QString& Value);

    // Reading a row failed: ends the current query and makes a script run skip its remaining batches.
    bool DataLoadFailed = false;
    std::atomic<bool> DataLoadActive{false};
    QThread* InThread = nullptr;
    QString ActualVersion;
    TDataLoadEvent OnDataLoad;
    TDataHeaderEvent OnDataHeader;
    TDataLoadCompleteEvent OnDataComplete;
    TDataExecuteEvent OnDataExecute;
    TDataPrintEvent OnDataPrint;
    TDataErrorEvent OnDataError;
    QString ExecDelim = QStringLiteral("go");
    // Server packet limit in bytes: -1 not reported, 0 never asked.
    int MaxPacketSize = 0;
    // Most hexadecimal characters shown of a binary value.
    int MaxBlobSize = 102400;
    bool ReturnBlobsValues = true;
    std::unique_ptr<TDbCommand> QExec;
    std::unique_ptr<TDbQuery> QOpenQry;
    TStringList ObjFilterList;
    TStringList ColFilterList;
    mutable TTraceList THLog;
    // The clock of the slow-row rule.
    TTickClock Clock = SteadyTickMs;

protected:
    void Trace(qint32 Code) const noexcept { AddLoadTrace(THLog, Code); }
    // Sets "Cancelled by user" when a stop was asked; answers whether it was.
    bool CheckCancelled();
    // The body of the quoted literal that holds a filter entry: quotes doubled. A dialect whose literals also
    // take backslash escapes (MySQL) doubles those too.
    virtual QString FilterLiteral(const QString& Entry) const;
    // A statement as the run's messages show it: at most 500 characters, a password in it masked.
    QString ShownStatement(const QString& Statement) const;
    // The message ExecuteQuery reports for a failed command; a provider may put its own words to known failures.
    virtual QString ExecuteFailureText(const std::exception& E) const;
    // After a ROLLBACK of the run: whether the server says some changes stayed (tables without transactions).
    virtual bool RollbackLeftChanges() { return false; }
    // The statement a kept file starts with so that it runs in the run's database; empty where none is needed.
    virtual QString UseDatabaseStatement() const { return QString(); }
    // The server as a kept file names the one it is for.
    virtual QString ServerIdentity() const;
    // Of the triggers named (as a script names them), those the run's database has now, in working order, asked on
    // a connection of its own; nullopt when the server cannot be asked.
    virtual std::optional<QStringList> PresentTriggers(const QStringList&) { return std::nullopt; }
    // Of Names, those Sql's first column gives (ignoring case), asked as PresentTriggers asks; What names the
    // question in the log where the server cannot be asked.
    std::optional<QStringList> NamesTheServerGives(const QString& Sql, const QStringList& Names, const char* What);

    // The splitter of the running script; null outside a run.
    std::unique_ptr<TScriptExec2> FScriptExec;

    TBaseConnection* FConnectInfo = nullptr;
    QString FErrorMsg;
    // Rows the last command of ExecuteQuery changed; -1 when unknown.
    qint64 FLastChanged = -1;
    std::atomic<bool> FStopDataLoad{false};
    std::atomic<bool> FStopLoad{false};
    // Whether this load's first stop check is in the trace yet.
    mutable std::atomic<bool> FStopCheckTraced{false};
    // Emptied before a script run and after a failed script query.
    QString FSelects;
    QString FColFilter;
    QString FObjFilter;
    // Quoted, comma-separated schema names to restrict the load to; empty for all.
    QString FSchemaToInclude;

private:
    void RunScript(const std::function<void(TScriptExec2&)>& LoadScript, const QString& ScriptFile = QString());
    // Where a script run stands: a START TRANSACTION block that is open or being skipped after it was rolled back,
    // and the tail that runs even after a stop.
    struct TScriptRunState {
        bool TailAhead = false, SkipToTail = false, InTail = false;
        bool BlockOpen = false, SkipBlock = false, Cancelled = false;
        // Rows the open block's statements changed so far.
        qint64 BlockRows = 0;
        // The session was lost at a statement: nothing after it runs but the tail, on a new session.
        bool SessionLost = false, TailLost = false;
        QString LostAt;
        // The script line of the statement running.
        int Line = 0;
        // The tail's statements that could not run, in their order.
        QStringList TailUnrun;
        // Written before the first trigger is dropped: the tail's statements in KeptFile, the triggers they create,
        // and those created again so far. The file goes once all are back.
        QString KeptFile;
        QStringList Tail, KeptTriggers, Restored;
        // The tail's statements as they came, run or not: the tail when none was kept.
        QStringList SeenTail;
        // The tail of a script whose first batch announces one, as the pass before the run found it.
        std::optional<QStringList> AnnouncedTail;
        std::unique_ptr<TCutRunNote> KeptNote;
        // The tail could not be kept: no trigger was dropped, so none is created again.
        bool NoneDropped = false;
    };
    // Whether a failed statement took the run's session with it (the link, the server, or a time-out that closed it).
    bool SessionGone(const std::exception& E) const;
    void NoteSessionLoss(const std::exception& E, const QString& Statement, int Line);
    // NoteSessionLoss; true when this failure is the one that lost the session, whose note is its counted error.
    bool LostBy(const std::exception& E, const QString& Statement, int Line);
    // The end of a run whose session was lost, or whose tail did not run whole: its failure, and the tail's
    // statements kept for the user.
    void EndLostRun();
    // Keeps the tail in a file before the first trigger is dropped; false when it could not be written.
    bool KeepTail();
    // Each batch of the running script as the runner cuts them, from a pass of its own, until Each returns false.
    void ScanBatches(const std::function<bool(const QString&)>& Each) const;
    // The tail's statements as the runner cuts them, from a pass of its own over the script. With OnlyAnnounced the
    // pass ends at the first batch unless that announces a tail: nullopt then.
    std::optional<QStringList> ScanTail(bool OnlyAnnounced) const;
    // The message that names the triggers not yet back and the file that restores them.
    QString KeptTailMessage() const;
    // Of Triggers (as a script names them), those the run's database lacks now; all of them, Asked false, where the
    // server cannot be asked.
    QStringList MissingTriggers(const QStringList& Triggers, bool& Asked);
    // How the triggers of a kept file come back: "created again" or "switched on again".
    QString RestoreWords() const;
    // A kept file's text: the database, then Statements, each trigger's with the settings it is made under.
    QByteArray KeptText(const QStringList& Statements) const;
    // Writes a new kept file beside the script (or in the connection's kept folder, for a script not read from a
    // file), owner-only, under a name no other file has; false with Error when it cannot.
    bool WriteNewKeptFile(const QByteArray& Bytes, QString& FileName, QString& Error) const;
    // The script being run, to load it again.
    const std::function<void(TScriptExec2&)>* FRunLoad = nullptr;
    // A handler wants the run to stop: false when it goes on instead, skipping to the tail or inside it.
    bool StopsRun();
    // The first error inside a block: the block is rolled back and its statements up to its end are not run.
    void AbandonBlock(int RowsProcessed);
    TScriptRunState FRun;
    // The file the run's script came from; empty for a block.
    QString FRunFile;
    void ReleaseRunComponents() noexcept;
    QString ColFilterClauses(const QString& ColName) const;
    QString SchemaIncClause(const QString& SchemaIncName) const;
};
