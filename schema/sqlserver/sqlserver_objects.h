/*
 * Models the SQL Server objects outside tables and code: Service Broker, partitioning, full-text
 * lists, plan guides, schemas and diagrams. Each class is mainly a record whose fields are
 * published as properties, with an ObjectType set on construction where one applies. ScriptClass
 * names the matching script class as text, so this header depends on none of them, and
 * Get_ObjectScriptPosition gives a fixed number for ordering. Child lists are owned through
 * unique_ptr and handed out as raw pointers, which callers must not delete.
 */
#pragma once

#include <QStringList>
#include <memory>

#include "core/model/catalog.h"
#include "schema/sqlserver/sqlserver_base.h"

// ---- Service Broker

class TMessageType : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TMessageType)
    Q_PROPERTY(SQLServerTypes::TValidationType Validation MEMBER Validation)
    Q_PROPERTY(QString CollectionName MEMBER CollectionName)
    Q_PROPERTY(QString CollectionOwner MEMBER CollectionOwner)
    ZELVO_MEMBERS(TMessageType, TSQLDefinition, Validation, CollectionName, CollectionOwner)

public:
    TMessageType() { ObjectType = otMessageType; }
    TValidationType Validation = vtNone;
    QString CollectionName;
    QString CollectionOwner;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrMessageTypeScript"); }
    // The broker objects are numbered downwards from here: contract 42, queue 41, event
    // notification 40, service 39, remote binding 38 and route 37. Keep these relations in mind
    // when changing one of them.
    int Get_ObjectScriptPosition() const override { return 43; }
};

// One message type within a contract, stored as an item of TContract::FMessages.
class TContractMessage : public TSQLBaseObject {
    Q_GADGET
    ZELVO_CLASS(TContractMessage)
    Q_PROPERTY(SQLServerTypes::TSentBy SentBy MEMBER SentBy)
    ZELVO_MEMBERS(TContractMessage, TSQLBaseObject, SentBy)

public:
    TContractMessage();
    // Starts as sbInitiator, so an item whose sender is never assigned counts as sent by the
    // initiator.
    TSentBy SentBy = sbInitiator;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrContractMessageScript"); }
};

class TContract : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TContract)
    Q_PROPERTY(TBaseList* Messages READ ReadMessages)

public:
    TContract();
    // Owns the TContractMessage items, which are deleted along with the contract.
    std::unique_ptr<TBaseList> FMessages;
    TBaseList* ReadMessages() const { return FMessages.get(); }
    // Adds Messages to the excluded names, so the list is not compared as an ordinary property.
    QString NoCompareList() const override;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrContractScript"); }
    int Get_ObjectScriptPosition() const override { return 42; }
};

// A broker queue with its activation settings. The file group goes through accessors and is
// therefore not in ZELVO_MEMBERS.
class TQueue : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TQueue)
    Q_PROPERTY(int MaxReaders MEMBER MaxReaders)
    Q_PROPERTY(QString ActivationProcedure MEMBER ActivationProcedure)
    Q_PROPERTY(QString ExecuteAs MEMBER ExecuteAs)
    Q_PROPERTY(bool ActivationEnabled MEMBER ActivationEnabled)
    Q_PROPERTY(bool ReceiveEnabled MEMBER ReceiveEnabled)
    Q_PROPERTY(bool EnqueueEnabled MEMBER EnqueueEnabled)
    Q_PROPERTY(bool RetentionEnabled MEMBER RetentionEnabled)
    Q_PROPERTY(QString FileGroup READ GetFileGroup WRITE WriteFileGroup)
    ZELVO_MEMBERS(TQueue, TSQLDefinition, MaxReaders, ActivationProcedure, ExecuteAs, ActivationEnabled, ReceiveEnabled,
                  EnqueueEnabled, RetentionEnabled)

public:
    TQueue() { ObjectType = otQueue; }
    int MaxReaders = 0;
    QString ActivationProcedure;
    QString ExecuteAs;
    // The four switches start as false, so a queue that has not been filled looks disabled
    // throughout.
    bool ActivationEnabled = false;
    bool ReceiveEnabled = false;
    bool EnqueueEnabled = false;
    bool RetentionEnabled = false;
    QString FFileGroup;
    // Has to be filled for the default to be recognised. While it is empty, GetFileGroup returns
    // the stored name.
    QString FDefaultFileGroup;

    // A queue on the default file group reads as having none. If both names are FG1 the result is
    // empty; if the queue's is FG2 and the default FG1, the result is FG2.
    QString GetFileGroup() const { return FFileGroup == FDefaultFileGroup ? QString() : FFileGroup; }
    void WriteFileGroup(const QString& Value) { FFileGroup = Value; }
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrQueueScript"); }
    int Get_ObjectScriptPosition() const override { return 41; }
};

// Separate type for servers that know poison message handling; the rest, including object type and
// script class, is inherited from TQueue.
class TSQL2008Queue : public TQueue {
    Q_GADGET
    ZELVO_CLASS(TSQL2008Queue)
    Q_PROPERTY(bool PoisonMsgHandling MEMBER PoisonMsgHandling)
    ZELVO_MEMBERS(TSQL2008Queue, TQueue, PoisonMsgHandling)

public:
    bool PoisonMsgHandling = false;
};

// A broker service bound to a queue. Its contracts are kept as a list but published as one text
// property.
class TService : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TService)
    Q_PROPERTY(QString QueueName MEMBER QueueName)
    Q_PROPERTY(QString QueueOwner MEMBER QueueOwner)
    Q_PROPERTY(QString Contracts READ ReadContracts WRITE WriteContracts)
    ZELVO_MEMBERS(TService, TSQLDefinition, QueueName, QueueOwner)

public:
    TService() { ObjectType = otService; }
    QString QueueName;
    QString QueueOwner;
    // Holds bare names without line breaks. It is reached as a property through ReadContracts and
    // WriteContracts, so it is missing from ZELVO_MEMBERS.
    QStringList FContracts;

    // One contract name a line, each ended by a line break.
    QString ReadContracts() const;
    // Replaces the whole list. It accepts Windows, Unix and lone carriage return line breaks, and
    // blank lines inside the text stay as empty names.
    void WriteContracts(const QString& Value);
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrServiceScript"); }
    int Get_ObjectScriptPosition() const override { return 39; }
};

// A broker route. Address is the main network address and MirrorAddress the one for a mirrored
// database's partner.
class TRoute : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TRoute)
    Q_PROPERTY(QString ServiceName MEMBER ServiceName)
    Q_PROPERTY(QString BrokerInstance MEMBER BrokerInstance)
    Q_PROPERTY(double Lifetime MEMBER Lifetime)
    Q_PROPERTY(QString Address MEMBER Address)
    Q_PROPERTY(QString MirrorAddress MEMBER MirrorAddress)
    ZELVO_MEMBERS(TRoute, TSQLDefinition, ServiceName, BrokerInstance, Lifetime, Address, MirrorAddress)

public:
    TRoute() { ObjectType = otRoute; }
    QString ServiceName;
    QString BrokerInstance;
    double Lifetime = 0;
    QString Address;
    QString MirrorAddress;
    // Excludes Lifetime and Definition, so a route whose lifetime alone differs is not meant to
    // count as changed.
    QString NoCompareList() const override;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrRouteScript"); }
    int Get_ObjectScriptPosition() const override { return 37; }
};

// Ties a remote service to the local user whose credentials are used; Anonymous lets the
// conversation run without authenticating that user.
class TRemoteServiceBinding : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TRemoteServiceBinding)
    Q_PROPERTY(QString ServiceName MEMBER ServiceName)
    Q_PROPERTY(QString RemoteUser MEMBER RemoteUser)
    Q_PROPERTY(bool Anonymous MEMBER Anonymous)
    ZELVO_MEMBERS(TRemoteServiceBinding, TSQLDefinition, ServiceName, RemoteUser, Anonymous)

public:
    TRemoteServiceBinding() { ObjectType = otRemoteServiceBinding; }
    QString ServiceName;
    QString RemoteUser;
    bool Anonymous = false;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrRemoteServiceBindingScript"); }
    int Get_ObjectScriptPosition() const override { return 38; }
};

// Gives a priority to conversations matched by contract, local service and remote service.
class TSQLBrokerPriority : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TSQLBrokerPriority)
    Q_PROPERTY(QString ServiceContract MEMBER ServiceContract)
    Q_PROPERTY(QString LocalService MEMBER LocalService)
    Q_PROPERTY(QString RemoteService MEMBER RemoteService)
    Q_PROPERTY(int Priority MEMBER Priority)
    ZELVO_MEMBERS(TSQLBrokerPriority, TSQLDefinition, ServiceContract, LocalService, RemoteService, Priority)

public:
    TSQLBrokerPriority() { ObjectType = otBrokerPriority; }
    QString ServiceContract;
    QString LocalService;
    QString RemoteService;
    // The server accepts levels from 1 to 10, so the initial 0 can't be mistaken for a real
    // setting.
    int Priority = 0;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrBrokerPriorityScript"); }
    int Get_ObjectScriptPosition() const override { return 48; }
};

// Sends an event to a broker service. QueueName and QueueOwner serve a notification on a single
// queue, while DatabaseScope marks one for the whole database.
class TEventNotification : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TEventNotification)
    Q_PROPERTY(bool DatabaseScope MEMBER DatabaseScope)
    Q_PROPERTY(QString QueueName MEMBER QueueName)
    Q_PROPERTY(QString QueueOwner MEMBER QueueOwner)
    Q_PROPERTY(QString ServiceName MEMBER ServiceName)
    Q_PROPERTY(QString BrokerInstance MEMBER BrokerInstance)
    Q_PROPERTY(bool CurrentDatabase MEMBER CurrentDatabase)
    Q_PROPERTY(bool FanIn MEMBER FanIn)
    Q_PROPERTY(QString EventType MEMBER EventType)
    ZELVO_MEMBERS(TEventNotification, TSQLDefinition, DatabaseScope, QueueName, QueueOwner, ServiceName, BrokerInstance,
                  CurrentDatabase, FanIn, EventType)

public:
    TEventNotification();
    bool DatabaseScope = false;
    QString QueueName;
    QString QueueOwner;
    QString ServiceName;
    QString BrokerInstance;
    // T-SQL takes either a broker instance id or the words 'current database' for the target, so
    // this flag stands beside BrokerInstance.
    bool CurrentDatabase = false;
    // Corresponds to the FAN_IN option, with which the server sends one message per event to a
    // service even if several notifications match.
    bool FanIn = false;
    QString EventType;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrEventNotificationScript"); }
    int Get_ObjectScriptPosition() const override { return 40; }
};

// ---- storage, full-text and other objects

class TPartitionFunction : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TPartitionFunction)
    Q_PROPERTY(bool RightBoundary MEMBER RightBoundary)
    Q_PROPERTY(TBaseList* Params READ ReadParams)
    Q_PROPERTY(QString RangeList MEMBER RangeList)
    ZELVO_MEMBERS(TPartitionFunction, TSQLDefinition, RightBoundary, RangeList)

public:
    TPartitionFunction();
    // Says which side a boundary value belongs to. With a boundary of 100, the value 100 falls in
    // the right-hand partition if true and in the left-hand one if false.
    bool RightBoundary = false;
    std::unique_ptr<TBaseList> FParams;
    QString RangeList;
    TBaseList* ReadParams() const { return FParams.get(); }
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrPartitionFunctionScript"); }
    // Lower than the 7 of TPartitionScheme, which refers to a function by name.
    int Get_ObjectScriptPosition() const override { return 6; }
};

// Assigns file groups to the partitions of the function named in FunctionName.
class TPartitionScheme : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TPartitionScheme)
    Q_PROPERTY(QString FunctionName MEMBER FunctionName)
    Q_PROPERTY(QString FileGroups MEMBER FileGroups)
    ZELVO_MEMBERS(TPartitionScheme, TSQLDefinition, FunctionName, FileGroups)

public:
    TPartitionScheme() { ObjectType = otPartitionScheme; }
    QString FunctionName;
    QString FileGroups;
    // Excludes FileGroups, so schemes that place the same function on different file groups are
    // not meant to differ for that reason.
    QString NoCompareList() const override;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrPartitionSchemeScript"); }
    int Get_ObjectScriptPosition() const override { return 7; }
};

// Derives from TSQLBaseObject and not TSQLDefinition. Unlike most classes here it sets neither an
// ObjectType nor a script position of its own.
class TSQLFileSpace : public TSQLBaseObject {
    Q_GADGET
    ZELVO_CLASS(TSQLFileSpace)
    Q_PROPERTY(QString TypeCode MEMBER TypeCode)
    Q_PROPERTY(bool IsDefault MEMBER IsDefault)
    Q_PROPERTY(bool IsSystem MEMBER IsSystem)
    ZELVO_MEMBERS(TSQLFileSpace, TSQLBaseObject, TypeCode, IsDefault, IsSystem)

public:
    // Makes the inherited permission list hold TSQLPermission items.
    TSQLFileSpace();
    QString TypeCode;
    bool IsDefault = false;
    bool IsSystem = false;
    QString ScriptClass() const override { return QStringLiteral("TSQLFileSpaceScript"); }
};

// One word of a stoplist. It shares the object type and script class of TSQLStoplist, and its
// position 19 follows the list's 18.
class TSQLStopword : public TSQLBaseObject {
    Q_GADGET
    ZELVO_CLASS(TSQLStopword)
    Q_PROPERTY(QString Word MEMBER Word)
    Q_PROPERTY(QString Language MEMBER Language)
    Q_PROPERTY(int LanguageID MEMBER LanguageID)
    Q_PROPERTY(bool Dropped MEMBER Dropped)
    Q_PROPERTY(QString OwnerName MEMBER OwnerName)
    ZELVO_MEMBERS(TSQLStopword, TSQLBaseObject, Word, Language, LanguageID, Dropped, OwnerName)

public:
    TSQLStopword() { ObjectType = otStoplist; }
    QString Word;
    QString Language;
    // Leads the key in TSQLStoplist::SortWords, so words are grouped by language before they are
    // ordered by spelling.
    int LanguageID = 0;
    bool Dropped = false;
    QString OwnerName;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrStopListScript"); }
    int Get_ObjectScriptPosition() const override { return 19; }
};

// Keeps added and deleted words in two lists, both owned here and both holding TSQLStopword items.
class TSQLStoplist : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TSQLStoplist)
    Q_PROPERTY(bool UseSystemList MEMBER UseSystemList)
    Q_PROPERTY(TBaseList* AddedStopwords READ ReadAddedStopwords)
    Q_PROPERTY(TBaseList* DeletedStopwords READ ReadDeletedStopwords)
    ZELVO_MEMBERS(TSQLStoplist, TSQLDefinition, UseSystemList)

public:
    TSQLStoplist();
    bool UseSystemList = false;
    std::unique_ptr<TBaseList> FAddedStopwords;
    std::unique_ptr<TBaseList> FDeletedStopwords;
    TBaseList* ReadAddedStopwords() const { return FAddedStopwords.get(); }
    TBaseList* ReadDeletedStopwords() const { return FDeletedStopwords.get(); }
    // Sorts both lists in place, ignoring case. Words added afterwards are not put in order until
    // it is called again.
    void SortWords();
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrStopListScript"); }
    int Get_ObjectScriptPosition() const override { return 18; }
};

// One property of a search property list. The GUID of the property set and the integer id together
// identify it to the server; Description is just text.
class TSearchPropertyItem : public TSQLBaseObject {
    Q_GADGET
    ZELVO_CLASS(TSearchPropertyItem)
    Q_PROPERTY(QString PropertySetGUID MEMBER PropertySetGUID)
    Q_PROPERTY(int PropertyIntID MEMBER PropertyIntID)
    Q_PROPERTY(QString Description MEMBER Description)
    ZELVO_MEMBERS(TSearchPropertyItem, TSQLBaseObject, PropertySetGUID, PropertyIntID, Description)

public:
    QString PropertySetGUID;
    int PropertyIntID = 0;
    QString Description;
    // Same script class and position as the owning TSearchPropertyList, so the two can't be told
    // apart by these values.
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrSearchPropertyListScript"); }
    int Get_ObjectScriptPosition() const override { return 17; }
};

class TSearchPropertyList : public TSQLBaseObject {
    Q_GADGET
    ZELVO_CLASS(TSearchPropertyList)
    Q_PROPERTY(TBaseList* SearchProperties READ ReadSearchProperties)

public:
    TSearchPropertyList();
    // Owns the TSearchPropertyItem entries; they live as long as the list object.
    std::unique_ptr<TBaseList> FSearchProperties;
    TBaseList* ReadSearchProperties() const { return FSearchProperties.get(); }
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrSearchPropertyListScript"); }
    int Get_ObjectScriptPosition() const override { return 17; }
};

// A plan guide attaches query hints to a statement. The text in Query is what the server matches,
// and ScopeType says where the match applies.
class TSQLPlanGuide : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TSQLPlanGuide)
    Q_PROPERTY(bool Disabled MEMBER Disabled)
    Q_PROPERTY(QString Query MEMBER Query)
    Q_PROPERTY(SQLServerTypes::TScopeType ScopeType MEMBER ScopeType)
    Q_PROPERTY(QString ScopeObject MEMBER ScopeObject)
    Q_PROPERTY(QString ScopeBatch MEMBER ScopeBatch)
    Q_PROPERTY(QString Parameters MEMBER Parameters)
    Q_PROPERTY(QString Hints MEMBER Hints)
    ZELVO_MEMBERS(TSQLPlanGuide, TSQLDefinition, Disabled, Query, ScopeType, ScopeObject, ScopeBatch, Parameters, Hints)

public:
    TSQLPlanGuide() { ObjectType = otPlanGuide; }
    bool Disabled = false;
    QString Query;
    // With stObject, the default, ScopeObject names the module that holds the statement.
    // ScopeBatch is for a guide on a statement in a separate batch.
    TScopeType ScopeType = stObject;
    QString ScopeObject;
    QString ScopeBatch;
    QString Parameters;
    QString Hints;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrPlanGuideScript"); }
    int Get_ObjectScriptPosition() const override { return 49; }
};

// A database schema, at position 3 the lowest number among these classes.
class TDBSchema : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TDBSchema)
    Q_PROPERTY(QString SchemaName MEMBER SchemaName)
    ZELVO_MEMBERS(TDBSchema, TSQLDefinition, SchemaName)

public:
    TDBSchema() { ObjectType = otSchema; }
    QString SchemaName;
    // Excludes the inherited Name from comparison; SchemaName is not added to the exclusions.
    QString NoCompareList() const override;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrDBSchemaScript"); }
    int Get_ObjectScriptPosition() const override { return 3; }
};

// A database diagram as data read from the server. The byte fields and data fields are strings, so
// binary content is carried as text.
class TDiagram : public TSQLBaseObject {
    Q_GADGET
    ZELVO_CLASS(TDiagram)
    Q_PROPERTY(QString Version MEMBER Version)
    Q_PROPERTY(QString SchemaGUID MEMBER SchemaGUID)
    Q_PROPERTY(QString DSRefBytes MEMBER DSRefBytes)
    Q_PROPERTY(QString DSRefData MEMBER DSRefData)
    Q_PROPERTY(QString SchemaBytes MEMBER SchemaBytes)
    Q_PROPERTY(QString SchemaData MEMBER SchemaData)
    ZELVO_MEMBERS(TDiagram, TSQLBaseObject, Version, SchemaGUID, DSRefBytes, DSRefData, SchemaBytes, SchemaData)

public:
    TDiagram();
    QString Version;
    QString SchemaGUID;
    QString DSRefBytes;
    // Two hexadecimal digits stand for one byte, so 10 bytes take 20 characters.
    QString DSRefData; // hexadecimal text of the binary value
    QString SchemaBytes;
    QString SchemaData; // hexadecimal text of the binary value
    // Raw byte buffers beside the text fields. They are not declared as properties, so nothing in
    // this class keeps the two forms in step; code that changes one must take care of the other.
    QByteArray FDSRefStream;
    QByteArray FSchemaStream;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrDiagramScript"); }
};

// Adds no state to TDatabaseProperties and differs from it here by its script class name.
class TSQLDatabaseProperties : public TDatabaseProperties {
    Q_GADGET
    ZELVO_CLASS(TSQLDatabaseProperties)

public:
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrDBScript"); }
};
