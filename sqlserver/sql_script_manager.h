#pragma once

#include "compare/script_manager.h"

#include <memory>

class TSQLSvrBaseSchema;
class TSQLSvrScript;

// A schema-bound view and the objects it depends on.
struct TSchemaBoundItem {
    TBaseObject* View = nullptr;
    // Identifiers of the objects the view depends on, each followed by ",".
    QString ContainsObjects;
    bool DependencyDone = false;
};

// The SQL Server whole-script builder: its writer factory and the frame of a script (header, start settings,
// transactions, end, CREATE DATABASE, missing file groups, identity switches).
class TSQLRepSubs;

class TSQLScriptManager : public TScriptManager {
    Q_GADGET
    ZELVO_CLASS(TSQLScriptManager)
    Q_PROPERTY(bool ShowExtended MEMBER FShowExtended)
    Q_PROPERTY(bool ShowProperties MEMBER FShowProperties)
    Q_PROPERTY(bool IncludeAddionalObjects MEMBER FIncludeAddionalObjects)

public:
    TSQLScriptManager() = default;
    // Throws EScriptError unless the source schema is a SQL Server schema.
    TSQLScriptManager(TSchema* SourceSchema, TSchema* TargetSchema, bool DetectSource = false);
    ~TSQLScriptManager() override;

    TSQLSvrBaseSchema* FSchemaSQL = nullptr;
    TSQLSvrBaseSchema* FTargetSchemaSQL = nullptr;
    bool FShowExtended = true;
    bool FShowProperties = true;
    bool FIncludeAddionalObjects = true;
    bool ShownAllPerms = false;
    std::vector<std::unique_ptr<TSchemaBoundItem>> FSourceSBList;
    std::vector<std::unique_ptr<TSchemaBoundItem>> FTargetSBList;
    bool FirstTimeStopWord = true;

    void WriteOptions(TOptions* Value) override;

    // The writer of one object kind (0 to 10) for the source schema's level, prepared with the manager's settings.
    std::unique_ptr<TSQLSvrScript> CreateScriptObject(TBasicObject* Object, int Kind);
    // The writer the object names; null when it names no registered writer.
    std::unique_ptr<TSQLSvrScript> CreateWriterByClass(TBasicObject* Object);
    void PrepareTextWriter(TSQLSvrScript* Writer) const;
    // A base writer over the manager's schemas with its options.
    std::unique_ptr<TSQLSvrScript> PlainWriter() const;

    QString Describe_Start() override;
    QString Describe_Start_Trans(bool ChangeState) override;
    QString Describe_Top_Running_Trans(bool ChangeState) override;
    QString Describe_Bot_Running_Trans(bool ChangeState) override;
    QString Describe_Pause_Running_Trans(bool ChangeState) override;
    QString Describe_End_Trans(bool TheLast, bool ChangeState) override;
    QString Describe_End() override;
    QString Describe_CreateDB(const QString& Details) override;
    QString Describe_MissingFileSpaces() override;
    QString Describe_DataAction(TBaseObject* SchemaObject, TDescDataAction DataAction) override;
    QString Describe_DataCompare_Identity(const QString& ObjectOwner, const QString& ObjectName, bool IsOn);

    // Replication: scripts that remove a publisher's subscriptions and articles and put them back; each works on
    // the source schema, or the target with UseTarget. The answer is the main script's text.
    QString DescribeDropSubs(bool UseTarget);
    QString DescribeDropArticles(bool UseTarget);
    QString DescribeCreateArticles(bool UseTarget);
    QString DescribeCreateSubs(bool UseTarget);
    QString DescribeCreateAddAgent(TSchema* ASchema, TSQLRepSubs* Subs);
    QString DescribeCreateSPLink(TSchema* ASchema, TSQLRepSubs* Sub);

    // Whether the target has the source's file group; a name of two types raises an alert.
    bool TargetHasFileSpace(const TBasicObject* Source);

private:
    // The transaction texts are off: SQL Server script options without UseTransactions.
    bool TransactionsOff() const;
    // What every writer takes from the manager: options, modes, level, queue and feature.
    void CopyBasics(TSQLSvrScript& Writer) const;
    std::unique_ptr<TSQLSvrScript> NewWriter(const char* ClassName, TBasicObject* Object, TMapList* AMapList) const;
};
