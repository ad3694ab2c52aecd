#pragma once

#include <QStringList>
#include <memory>

#include "core/model/catalog.h"
#include "schema/sqlserver/sqlserver_base.h"

// ---- Service Broker

class TMessageType : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TMessageType)
    Q_PROPERTY(SQLServerTypes::TValidationType Validation MEMBER FValidation)
    Q_PROPERTY(QString CollectionName MEMBER FCollectionName)
    Q_PROPERTY(QString CollectionOwner MEMBER FCollectionOwner)

public:
    TMessageType() { ObjectType = otMessageType; }
    TValidationType FValidation = vtNone;
    QString FCollectionName;
    QString FCollectionOwner;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrMessageTypeScript"); }
    int Get_ObjectScriptPosition() const override { return 43; }
};

class TContractMessage : public TSQLBaseObject {
    Q_GADGET
    ZELVO_CLASS(TContractMessage)
    Q_PROPERTY(SQLServerTypes::TSentBy SentBy MEMBER FSentBy)

public:
    TContractMessage();
    TSentBy FSentBy = sbInitiator;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrContractMessageScript"); }
};

class TContract : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TContract)
    Q_PROPERTY(TBaseList* Messages READ ReadMessages)

public:
    TContract();
    std::unique_ptr<TBaseList> FMessages;
    TBaseList* ReadMessages() const { return FMessages.get(); }
    QString NoCompareList() const override;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrContractScript"); }
    int Get_ObjectScriptPosition() const override { return 42; }
};

class TQueue : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TQueue)
    Q_PROPERTY(int MaxReaders MEMBER FMaxReaders)
    Q_PROPERTY(QString ActivationProcedure MEMBER FActivationProcedure)
    Q_PROPERTY(QString ExecuteAs MEMBER FExecuteAs)
    Q_PROPERTY(bool ActivationEnabled MEMBER FActivationEnabled)
    Q_PROPERTY(bool ReceiveEnabled MEMBER FReceiveEnabled)
    Q_PROPERTY(bool EnqueueEnabled MEMBER FEnqueueEnabled)
    Q_PROPERTY(bool RetentionEnabled MEMBER FRetentionEnabled)
    Q_PROPERTY(QString FileGroup READ GetFileGroup WRITE WriteFileGroup)

public:
    TQueue() { ObjectType = otQueue; }
    int FMaxReaders = 0;
    QString FActivationProcedure;
    QString FExecuteAs;
    bool FActivationEnabled = false;
    bool FReceiveEnabled = false;
    bool FEnqueueEnabled = false;
    bool FRetentionEnabled = false;
    QString FFileGroup;
    QString FDefaultFileGroup;

    QString GetFileGroup() const { return FFileGroup == FDefaultFileGroup ? QString() : FFileGroup; }
    void WriteFileGroup(const QString& Value) { FFileGroup = Value; }
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrQueueScript"); }
    int Get_ObjectScriptPosition() const override { return 41; }
};

class TSQL2008Queue : public TQueue {
    Q_GADGET
    ZELVO_CLASS(TSQL2008Queue)
    Q_PROPERTY(bool PoisonMsgHandling MEMBER FPoisonMsgHandling)

public:
    bool FPoisonMsgHandling = false;
};

class TService : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TService)
    Q_PROPERTY(QString QueueName MEMBER FQueueName)
    Q_PROPERTY(QString QueueOwner MEMBER FQueueOwner)
    Q_PROPERTY(QString Contracts READ ReadContracts WRITE WriteContracts)

public:
    TService() { ObjectType = otService; }
    QString FQueueName;
    QString FQueueOwner;
    QStringList FContracts;

    // One contract name a line, each ended by a line break.
    QString ReadContracts() const;
    void WriteContracts(const QString& Value);
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrServiceScript"); }
    int Get_ObjectScriptPosition() const override { return 39; }
};

class TRoute : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TRoute)
    Q_PROPERTY(QString ServiceName MEMBER FServiceName)
    Q_PROPERTY(QString BrokerInstance MEMBER FBrokerInstance)
    Q_PROPERTY(double Lifetime MEMBER FLifetime)
    Q_PROPERTY(QString Address MEMBER FAddress)
    Q_PROPERTY(QString MirrorAddress MEMBER FMirrorAddress)

public:
    TRoute() { ObjectType = otRoute; }
    QString FServiceName;
    QString FBrokerInstance;
    double FLifetime = 0;
    QString FAddress;
    QString FMirrorAddress;
    QString NoCompareList() const override;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrRouteScript"); }
    int Get_ObjectScriptPosition() const override { return 37; }
};

class TRemoteServiceBinding : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TRemoteServiceBinding)
    Q_PROPERTY(QString ServiceName MEMBER FServiceName)
    Q_PROPERTY(QString RemoteUser MEMBER FRemoteUser)
    Q_PROPERTY(bool Anonymous MEMBER FAnonymous)

public:
    TRemoteServiceBinding() { ObjectType = otRemoteServiceBinding; }
    QString FServiceName;
    QString FRemoteUser;
    bool FAnonymous = false;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrRemoteServiceBindingScript"); }
    int Get_ObjectScriptPosition() const override { return 38; }
};

class TSQLBrokerPriority : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TSQLBrokerPriority)
    Q_PROPERTY(QString ServiceContract MEMBER FServiceContract)
    Q_PROPERTY(QString LocalService MEMBER FLocalService)
    Q_PROPERTY(QString RemoteService MEMBER FRemoteService)
    Q_PROPERTY(int Priority MEMBER FPriority)

public:
    TSQLBrokerPriority() { ObjectType = otBrokerPriority; }
    QString FServiceContract;
    QString FLocalService;
    QString FRemoteService;
    int FPriority = 0;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrBrokerPriorityScript"); }
    int Get_ObjectScriptPosition() const override { return 48; }
};

class TEventNotification : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TEventNotification)
    Q_PROPERTY(bool DatabaseScope MEMBER FDatabaseScope)
    Q_PROPERTY(QString QueueName MEMBER FQueueName)
    Q_PROPERTY(QString QueueOwner MEMBER FQueueOwner)
    Q_PROPERTY(QString ServiceName MEMBER FServiceName)
    Q_PROPERTY(QString BrokerInstance MEMBER FBrokerInstance)
    Q_PROPERTY(bool CurrentDatabase MEMBER FCurrentDatabase)
    Q_PROPERTY(bool FanIn MEMBER FFanIn)
    Q_PROPERTY(QString EventType MEMBER FEventType)

public:
    TEventNotification();
    bool FDatabaseScope = false;
    QString FQueueName;
    QString FQueueOwner;
    QString FServiceName;
    QString FBrokerInstance;
    bool FCurrentDatabase = false;
    bool FFanIn = false;
    QString FEventType;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrEventNotificationScript"); }
    int Get_ObjectScriptPosition() const override { return 40; }
};

// ---- storage, full-text and other objects

class TPartitionFunction : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TPartitionFunction)
    Q_PROPERTY(bool RightBoundary MEMBER FRightBoundary)
    Q_PROPERTY(TBaseList* Params READ ReadParams)
    Q_PROPERTY(QString RangeList MEMBER FRangeList)

public:
    TPartitionFunction();
    bool FRightBoundary = false;
    std::unique_ptr<TBaseList> FParams;
    QString FRangeList;
    TBaseList* ReadParams() const { return FParams.get(); }
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrPartitionFunctionScript"); }
    int Get_ObjectScriptPosition() const override { return 6; }
};

class TPartitionScheme : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TPartitionScheme)
    Q_PROPERTY(QString FunctionName MEMBER FFunctionName)
    Q_PROPERTY(QString FileGroups MEMBER FFileGroups)

public:
    TPartitionScheme() { ObjectType = otPartitionScheme; }
    QString FFunctionName;
    QString FFileGroups;
    QString NoCompareList() const override;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrPartitionSchemeScript"); }
    int Get_ObjectScriptPosition() const override { return 7; }
};

class TSQLFileSpace : public TSQLBaseObject {
    Q_GADGET
    ZELVO_CLASS(TSQLFileSpace)
    Q_PROPERTY(QString TypeCode MEMBER FTypeCode)
    Q_PROPERTY(bool IsDefault MEMBER FIsDefault)
    Q_PROPERTY(bool IsSystem MEMBER FIsSystem)

public:
    TSQLFileSpace();
    QString FTypeCode;
    bool FIsDefault = false;
    bool FIsSystem = false;
    QString ScriptClass() const override { return QStringLiteral("TSQLFileSpaceScript"); }
};

class TSQLStopword : public TSQLBaseObject {
    Q_GADGET
    ZELVO_CLASS(TSQLStopword)
    Q_PROPERTY(QString Word MEMBER FWord)
    Q_PROPERTY(QString Language MEMBER FLanguage)
    Q_PROPERTY(int LanguageID MEMBER FLanguageID)
    Q_PROPERTY(bool Dropped MEMBER FDropped)
    Q_PROPERTY(QString OwnerName MEMBER FOwnerName)

public:
    TSQLStopword() { ObjectType = otStoplist; }
    QString FWord;
    QString FLanguage;
    int FLanguageID = 0;
    bool FDropped = false;
    QString FOwnerName;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrStopListScript"); }
    int Get_ObjectScriptPosition() const override { return 19; }
};

class TSQLStoplist : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TSQLStoplist)
    Q_PROPERTY(bool UseSystemList MEMBER FUseSystemList)
    Q_PROPERTY(TBaseList* AddedStopwords READ ReadAddedStopwords)
    Q_PROPERTY(TBaseList* DeletedStopwords READ ReadDeletedStopwords)

public:
    TSQLStoplist();
    bool FUseSystemList = false;
    std::unique_ptr<TBaseList> FAddedStopwords;
    std::unique_ptr<TBaseList> FDeletedStopwords;
    TBaseList* ReadAddedStopwords() const { return FAddedStopwords.get(); }
    TBaseList* ReadDeletedStopwords() const { return FDeletedStopwords.get(); }
    void SortWords();
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrStopListScript"); }
    int Get_ObjectScriptPosition() const override { return 18; }
};

class TSearchPropertyItem : public TSQLBaseObject {
    Q_GADGET
    ZELVO_CLASS(TSearchPropertyItem)
    Q_PROPERTY(QString PropertySetGUID MEMBER FPropertySetGUID)
    Q_PROPERTY(int PropertyIntID MEMBER FPropertyIntID)
    Q_PROPERTY(QString Description MEMBER FDescription)

public:
    QString FPropertySetGUID;
    int FPropertyIntID = 0;
    QString FDescription;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrSearchPropertyListScript"); }
    int Get_ObjectScriptPosition() const override { return 17; }
};

class TSearchPropertyList : public TSQLBaseObject {
    Q_GADGET
    ZELVO_CLASS(TSearchPropertyList)
    Q_PROPERTY(TBaseList* SearchProperties READ ReadSearchProperties)

public:
    TSearchPropertyList();
    std::unique_ptr<TBaseList> FSearchProperties;
    TBaseList* ReadSearchProperties() const { return FSearchProperties.get(); }
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrSearchPropertyListScript"); }
    int Get_ObjectScriptPosition() const override { return 17; }
};

class TSQLPlanGuide : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TSQLPlanGuide)
    Q_PROPERTY(bool Disabled MEMBER FDisabled)
    Q_PROPERTY(QString Query MEMBER FQuery)
    Q_PROPERTY(SQLServerTypes::TScopeType ScopeType MEMBER FScopeType)
    Q_PROPERTY(QString ScopeObject MEMBER FScopeObject)
    Q_PROPERTY(QString ScopeBatch MEMBER FScopeBatch)
    Q_PROPERTY(QString Parameters MEMBER FParameters)
    Q_PROPERTY(QString Hints MEMBER FHints)

public:
    TSQLPlanGuide() { ObjectType = otPlanGuide; }
    bool FDisabled = false;
    QString FQuery;
    TScopeType FScopeType = stObject;
    QString FScopeObject;
    QString FScopeBatch;
    QString FParameters;
    QString FHints;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrPlanGuideScript"); }
    int Get_ObjectScriptPosition() const override { return 49; }
};

class TDBSchema : public TSQLDefinition {
    Q_GADGET
    ZELVO_CLASS(TDBSchema)
    Q_PROPERTY(QString SchemaName MEMBER FSchemaName)

public:
    TDBSchema() { ObjectType = otSchema; }
    QString FSchemaName;
    QString NoCompareList() const override;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrDBSchemaScript"); }
    int Get_ObjectScriptPosition() const override { return 3; }
};

class TDiagram : public TSQLBaseObject {
    Q_GADGET
    ZELVO_CLASS(TDiagram)
    Q_PROPERTY(QString Version MEMBER FVersion)
    Q_PROPERTY(QString SchemaGUID MEMBER FSchemaGUID)
    Q_PROPERTY(QString DSRefBytes MEMBER FDSRefBytes)
    Q_PROPERTY(QString DSRefData MEMBER FDSRefData)
    Q_PROPERTY(QString SchemaBytes MEMBER FSchemaBytes)
    Q_PROPERTY(QString SchemaData MEMBER FSchemaData)

public:
    TDiagram();
    QString FVersion;
    QString FSchemaGUID;
    QString FDSRefBytes;
    QString FDSRefData;  // hexadecimal text of the binary value
    QString FSchemaBytes;
    QString FSchemaData;  // hexadecimal text of the binary value
    QByteArray FDSRefStream;
    QByteArray FSchemaStream;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrDiagramScript"); }
};

class TSQLDatabaseProperties : public TDatabaseProperties {
    Q_GADGET
    ZELVO_CLASS(TSQLDatabaseProperties)

public:
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrDBScript"); }
};
