#pragma once

// The actions a project performs after a run, their file-name templates and the cursor a run walks them with.

#include "core/meta/base_collection.h"

#include <QObject>
#include <QString>
#include <functional>

namespace CompletionTypes {
Q_NAMESPACE
enum TCompErrorAction { caNotDefined, caContinue, caStopOnError };
Q_ENUM_NS(TCompErrorAction)
enum TCompLogAction { laDiscard, laSaveToDisk, laEmailLog, laEmailLogAsAtt };
Q_ENUM_NS(TCompLogAction)
enum TCompPrintAction { paSchemaSrc, paCompSchema, paCoSchemaDetail, paData, paDataDetail, paScript, paSchemaTgt };
Q_ENUM_NS(TCompPrintAction)
} // namespace CompletionTypes

using CompletionTypes::TCompErrorAction;
using CompletionTypes::TCompLogAction;
using CompletionTypes::TCompPrintAction;
using enum CompletionTypes::TCompErrorAction;
using enum CompletionTypes::TCompLogAction;
using enum CompletionTypes::TCompPrintAction;

class TOnCompletion;

// What the completion list needs of the project that owns it.
class TCompletionParent {
public:
    virtual ~TCompletionParent() = default;
    virtual QString CompletionFilename() const = 0;
    virtual void SetCompletionFilename(const QString& Value) = 0;
    virtual QString CompletionProjectName() const = 0;
    virtual QString CompletionFilePath() const = 0;
    // Server and database of the schema a side holds; false when it holds none (the target only counts for
    // compare projects).
    virtual bool SchemaServerDB(bool Target, QString& Server, QString& Database) const = 0;
    // Server and database of the source connection; false without one.
    virtual bool SourceConnectionServerDB(QString& Server, QString& Database) const = 0;
};

// The folders templates expand to; the system settings install them. Each returns a folder or an empty text.
struct TCompletionFolders {
    std::function<QString()> ProjectFolder;
    std::function<QString()> ReportFolder;
    std::function<QString()> ScriptFolder;
    std::function<QString()> DocumentsFolder; // the user's documents folder when not installed
    // The folder of a run log, given the project's folder and the log's name; the project's folder when not
    // installed.
    std::function<QString(const QString& ProjectFolder, const QString& FileName)> LogFolder;
};
// Read from any thread; installed through EditCompletionFolders by the main thread before workers start.
const TCompletionFolders& CompletionFolders();
TCompletionFolders& EditCompletionFolders();

// The fixed affixes around a user script before its digest is taken. A setting, so that a site can change them;
// the defaults are what stored projects were digested with.
struct TScriptDigestAffixes {
    QString Prefix = QStringLiteral("Zq7#");
    QString Suffix = QStringLiteral("@x9Lk");
};
// Read from any thread; changed through EditScriptDigestAffixes by the main thread before workers start.
const TScriptDigestAffixes& ScriptDigestAffixes();
TScriptDigestAffixes& EditScriptDigestAffixes();

class TCompleteItem : public TCollectionItem {
    Q_GADGET
    ZELVO_CLASS(TCompleteItem)
    Q_PROPERTY(int ActionID MEMBER ActionID)
    Q_PROPERTY(CompletionTypes::TCompPrintAction PrintAction MEMBER PrintAction)
    Q_PROPERTY(QString ItemName MEMBER ItemName)
    Q_PROPERTY(CompletionTypes::TCompErrorAction ErrorAction MEMBER ErrorAction)
    Q_PROPERTY(CompletionTypes::TCompLogAction LogAction MEMBER LogAction)
    Q_PROPERTY(int ErrorThreshold MEMBER ErrorThreshold)
    Q_PROPERTY(bool HideTab MEMBER HideTab)
    Q_PROPERTY(int BulkExportStyle MEMBER BulkExportStyle)
    Q_PROPERTY(int BulkExportMode MEMBER BulkExportMode)
    Q_PROPERTY(QString ExecScript MEMBER ExecScript)
    Q_PROPERTY(QString ExecScriptHash MEMBER ExecScriptHash)
    Q_PROPERTY(int ExecScriptState MEMBER ExecScriptState)
    Q_PROPERTY(bool ExecScriptOnSrc MEMBER ExecScriptOnSrc)
    Q_PROPERTY(int ExecScriptWait MEMBER ExecScriptWait)
    Q_PROPERTY(bool ExecAlways MEMBER ExecAlways)
    Q_PROPERTY(QString EmailTo MEMBER EmailTo)
    Q_PROPERTY(QString EmailCC MEMBER EmailCC)
    Q_PROPERTY(QString EmailBCC MEMBER EmailBCC)
    Q_PROPERTY(QString Subject MEMBER Subject)
    Q_PROPERTY(QString Body MEMBER Body)
    Q_PROPERTY(QString AttachmentList MEMBER AttachmentList)
    Q_PROPERTY(int RunState MEMBER RunState)
    Q_PROPERTY(bool EmailOnDiff MEMBER EmailOnDiff)
    Q_PROPERTY(int OCID MEMBER OCID)

public:
    TCompleteItem();

    int ActionID = -1;
    TCompPrintAction PrintAction = paSchemaSrc;
    QString ItemName;
    TCompErrorAction ErrorAction = caNotDefined;
    TCompLogAction LogAction = laDiscard;
    int ErrorThreshold = 0;
    bool HideTab = false;
    int BulkExportStyle = 0;
    int BulkExportMode = 0;
    QString ExecScript;
    QString ExecScriptHash;
    int ExecScriptState = 0;
    bool ExecScriptOnSrc = false;
    int ExecScriptWait = 60;
    bool ExecAlways = true;
    QString EmailTo, EmailCC, EmailBCC, Subject, Body, AttachmentList;
    int RunState = 0;
    bool EmailOnDiff = false;
    int OCID = 0;

    TCompleteItem* NextOnCom = nullptr;
    bool Done = false;
    QString ActualFileName;
    int ProjectItemID = -1;

    int RandomNum() const { return FRandomNum; }
    void Assign(const TPersistent* Source) override;
    // 99 (close the program) is reported as its position in the editor's list, 20.
    int GetActionID() const;
    TOnCompletion* OnComp() const;
    QString CalcFileName(const QString& Value, TCompleteItem* ACompItem, bool BlankSchemaInfo, bool NoFileStrip) const;
    QString GetSaveName(bool BlankName);
    QString GetFullSaveName(const QString& DefaultExt);
    QString BulkStyle() const;
    QString BulkDetails();
    QString GetHashScript() const;

private:
    int FRandomNum = 0;
};

class TOnCompletion : public TBaseCollection {
    Q_GADGET
    ZELVO_CLASS(TOnCompletion)
    Q_PROPERTY(bool Active MEMBER Active)
    Q_PROPERTY(bool ActiveLog MEMBER ActiveLog)
    Q_PROPERTY(bool AppendLog MEMBER AppendLog)
    Q_PROPERTY(QString LogFileName MEMBER LogFileName)

public:
    explicit TOnCompletion(TCompletionParent* ParentProject = nullptr);

    bool Active = false;
    bool ActiveLog = false;
    bool AppendLog = false;
    QString LogFileName;

    QString SrcServDB, TgtServDB;
    int LastCompFail = 0;
    int LastCompError = 0;
    int LastErrorCount = 0;
    int LastDErrorCount = 0;
    bool WantStop = false;
    QString ActualLogFilename;

    // The errors of the run's scripts, schema and data: what every error gate of the list reads.
    int RunErrorCount() const { return LastErrorCount + LastDErrorCount; }

    TCompletionParent* ParentProject() const { return FParent; }
    void SetParentProject(TCompletionParent* Value) { FParent = Value; }

    TCompleteItem* Add() { return static_cast<TCompleteItem*>(TCollection::Add()); }
    TCompleteItem* GetItem(int Index) const { return Item<TCompleteItem>(Index); }
    void Assign(const TPersistent* Source) override;
    // Expands the macros of a file-name template; may rewrite the parent project's file name (folder part dropped).
    QString CalcFileName(const QString& Value, const TCompleteItem* ACompItem, bool BlankSchemaInfo, bool NoFileStrip);
    QString CheckForFolder(const QString& Value, const QString& DefaultExt) const;
    // Resolved once; later calls return the same name.
    QString GetLogFilename();
    bool HasExecScript() const;
    void ResetDoneList();
    void Sort(const TBaseCollectionSortCompare& Compare);

private:
    TCompletionParent* FParent = nullptr;
    QString FRandomLog;
};

// A run's walk through a completion list: close-tab and close-program actions come after all the others.
class TCompletionCursor {
public:
    // The list becomes current when none is and it is Active.
    bool BeginOnCompletion(TOnCompletion* List);
    TCompleteItem* NextOnCompletion();
    void EndOnCompletion() {}
    int NextOnCompleteID() const;
    TOnCompletion* Current() const { return FCurrent; }

private:
    TOnCompletion* FCurrent = nullptr;
};

void RegisterCompletionClasses();
