#pragma once

#include "core/base/model_types.h"
#include "core/sql/poplist_mgr.h"

#include <QString>

#include <functional>
#include <memory>

class QIODevice;
class TBufferredLex;
class TScriptExec2;

// Comment lines by which a script marks its tail: the first line of the script announces it, the tail's first batch
// starts with the second. A runner that stops early (at the error limit or when asked to) goes on at the tail and
// runs it whole, so that what the script took off comes back.
inline const QString KScriptTailAhead =
    QStringLiteral("-- This script ends with statements that run even when it stops early");
inline const QString KScriptTailStart = QStringLiteral("-- From here on the script runs even when it stopped early");
// A data script batch that declares this table variable records in it the number of each of its one-row statements
// that changed no row (the statement is followed by KUnchangedRowCheck and that number) and ends by selecting them:
// SQL Server counts no rows under NOCOUNT, so the runner reads that answer instead.
inline const QString KUnchangedRowsTable = QStringLiteral("@UnchangedRows");
inline const QString KUnchangedRowCheck = QStringLiteral("IF @@ROWCOUNT = 0 INSERT INTO @UnchangedRows VALUES(");

// Every event is raised with Continue already true; a handler that sets it false ends the run.
// RowsProcessed is the 0-based script line on which the batch (or print) ends.
using TRunScriptEvent = std::function<void(TScriptExec2* Sender, const QString& Script, bool Select, bool& Continue,
                                           int RowsProcessed, QString& ErrMsg)>;
using TPrintEvent = std::function<void(TScriptExec2* Sender, const QString& Statement, bool InIfBlock, bool& Continue,
                                       int RowsProcessed)>;
// RowsProcessed here is the batch's line plus one.
using TScriptErrorEvent = std::function<void(TScriptExec2* Sender, const QString& ErrorMsg, const QString& Statement,
                                             bool& Continue, int RowsProcessed)>;
// Declared for owners that bind it; the runner never raises it.
using TScriptBreakEvent =
    std::function<void(TScriptExec2* Sender, const QString& Script, bool Select, bool& Continue, int RowsProcessed)>;

// Cuts a SQL Server, Oracle or MySQL script into the batches that go to the server one by one and hands each
// batch, print text and error to its owner through the events. One runner serves one thread for one script:
// create, bind the events, SetLang, Load or LoadFromFile, ProcessScript, Finish.
class TScriptExec2 : public TPoplistMgr {
    Q_GADGET
    ZELVO_CLASS(TScriptExec2)
    Q_PROPERTY(QString ExecDelimiter MEMBER ExecDelimiter)
    Q_PROPERTY(ModelTypes::TLoadType Lang MEMBER Lang)
    Q_PROPERTY(int BufferDMLRows MEMBER BufferDMLRows)
    Q_PROPERTY(int MaxDMLBuffer MEMBER MaxDMLBuffer)
    Q_PROPERTY(bool PrintMsgOnBuffer MEMBER PrintMsgOnBuffer)

public:
    TScriptExec2();
    ~TScriptExec2() override;

    void SetLang(TLoadType Value) { Lang = Value; }
    // Prepares a run over a script held in memory.
    void Load(const QString& Script);
    // Prepares a run over a script file (UTF-16 or UTF-8 with a mark, UTF-8 or 8-bit text without one).
    // Throws EZelvoError when the file cannot be read.
    void LoadFromFile(const QString& ScriptFilename);
    // Runs the loaded script to its end or to a stop; false when nothing is loaded or a handler stopped it.
    // Throws EZelvoError without OnRunScript, and passes on a batch's exception when OnScriptError is unset.
    bool ProcessScript();
    // Releases the loaded script; harmless when nothing is loaded.
    void Finish();

    TRunScriptEvent OnRunScript;
    TPrintEvent OnPrint;
    TScriptErrorEvent OnScriptError;
    TScriptBreakEvent OnScriptBreak;

    QString ExecDelimiter = QStringLiteral("go"); // replaced by the dialect's own when a run starts
    TLoadType Lang = ltSQLServer;
    int BufferDMLRows = 500;
    int MaxDMLBuffer = 4194304; // characters
    bool PrintMsgOnBuffer = true;

    // Set when a closing bracket or END finds no opener; informational only.
    bool ParseError = false;
    QString MySQLDelim; // the custom MySQL delimiter in force, empty when none

private:
    enum TStep { stNext, stEnd, stStop };
    enum TObjectKind { okUnknown, okPlain, okRoutine, okOther };
    struct TObjectState;

    void ResetForLoad();
    void StartLexer(std::unique_ptr<QIODevice> Stream, int Encoding);
    TStep MainLoop();
    TStep StatementEnd();
    TStep WordRules();

    // token mechanics
    char16_t ProcessToken();
    bool ReadStep();
    bool ReadEnding();
    void ReadToken(bool CountLine = true);
    void SetCurValue(const QString& Value);
    void AppendToken();
    void AppendText(QStringView Text);
    void ClearBatch();
    void CountTokenLines();
    int TakeTokenLines();
    bool ProcessEnding();
    bool ProcessBlockKeyword(QString& PrevToken);
    void CloseBlock();
    QString ReadLineRest();
    void SkipLineRest();
    void EndStatementLine();
    void SkipWholeLine();
    void ReadAfterBegin();
    bool RestOfLineBlank(bool CommentsToo) const;
    bool IsDelimiter() const;
    bool EndsWithSemicolon() const;
    bool IsSemicolonEnd() const;
    bool IsWord(QStringView Word) const;
    bool IsDefinitionStart() const;
    bool IsBeginTransaction() const;
    bool IsComment() const;
    void Push(const QString& Marker);
    bool CopyTextToken();
    void OpenBracketToken();
    void CloseBracketToken();
    int BatchLine() const;

    // batches
    bool RunBatch(bool Select, int Line = -1);
    bool FlushDMLBuffer(bool Select);
    bool PrintText(QString Text, int Line, bool Literal = false); // Literal: a remark or prompt, quotes kept
    bool PrintBatchMessage(int Count);

    // statement handlers
    bool ProcessObject();
    TStep SQLServerObjectWord(TObjectState& S);
    TStep OracleObjectWord(TObjectState& S);
    TStep MySQLObjectWord(TObjectState& S);
    TStep SharedObjectWord(TObjectState& S);
    void ReadDefinerClause();
    bool ProcessDMLStatements();
    bool ProcessPrintStatement(bool IsRemark, qsizetype Keep, const QString& Start);
    void DropPrintText(qsizetype Keep, const QString& Start);
    bool IsClientCommand() const;
    bool ProcessClientCommand();
    QString ReadCommandRest(bool ToSlashLine);
    bool ReadStatementRest(bool StopAtSemicolon, bool Select);
    void ReadDelimiterLine(QString& NewDelimiter);
    bool ProcessDelimiterSection();

    std::unique_ptr<QIODevice> FProcStream;
    std::unique_ptr<TBufferredLex> FLex; // reads FProcStream, so it goes first
    bool FEOF = false;
    QString FProcessedScript;
    qint32 FRowsRead = 0;
    QString FDMLBuffer;
    char16_t FToken = 0;
    QStringView CurValue; // the lexer's token text, or FCurStore once replaced
    QString FCurStore;

    // per run
    bool FReuse = false;
    QString FPrevToken;
    bool FIsSelect = false;
    bool FAccumMode = false;
    qint32 FAccumCount = 0;
    qint32 FDMLCount = 0;
    bool FSelectMayPrint = false;

    // where the current token stands
    qint32 FTokenLine = 0;
    bool FTokenAtLineStart = true;
    bool FNextAtLineStart = true;
    bool FLinesTaken = false; // the current token's line feeds are counted
    qint32 FLastTextLine = 0; // line on which the batch's last text ends
    QString FStatementStart;  // first word of the statement being built
};
