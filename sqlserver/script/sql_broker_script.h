#pragma once

#include "sqlserver/script/sql_script.h"

// Service Broker objects and event notifications.

class TSQLSvrMessageTypeScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrMessageTypeScript)

public:
    using TSQLSvrScript::TSQLSvrScript;
    bool Describe() override;
    QString Describe_AlterAuth() override;
};

class TSQLSvrContractScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrContractScript)

public:
    using TSQLSvrScript::TSQLSvrScript;
    bool Describe() override;
    bool GetDependentItems(QStringList& ADependList, bool IgnoreFK) override;
    QString Describe_AlterAuth() override;
};

class TSQLSvrContractMessageScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrContractMessageScript)

public:
    using TSQLSvrScript::TSQLSvrScript;
    // Contract messages are written inside their contract.
    bool Describe() override;
};

class TSQLSvrQueueScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrQueueScript)

public:
    using TSQLSvrScript::TSQLSvrScript;
    bool Describe() override;
};

class TSQLSvrServiceScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrServiceScript)

public:
    using TSQLSvrScript::TSQLSvrScript;
    bool Describe() override;
    bool GetDependentItems(QStringList& ADependList, bool IgnoreFK) override;
    QString Describe_AlterAuth() override;
    // The service's contract names, one per line of its Contracts text.
    QStringList ContractList() const;
};

class TSQLSvrRouteScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrRouteScript)

public:
    using TSQLSvrScript::TSQLSvrScript;
    bool Describe() override;
    bool GetDependentItems(QStringList& ADependList, bool IgnoreFK) override;
    QString Describe_AlterAuth() override;
};

class TSQLSvrRemoteServiceBindingScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrRemoteServiceBindingScript)

public:
    using TSQLSvrScript::TSQLSvrScript;
    bool Describe() override;
    QString Describe_AlterAuth() override;
};

class TSQLSvrBrokerPriorityScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrBrokerPriorityScript)

public:
    using TSQLSvrScript::TSQLSvrScript;
    bool Describe() override;
};

class TSQLSvrEventNotificationScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrEventNotificationScript)

public:
    using TSQLSvrScript::TSQLSvrScript;
    bool Describe() override;
    // Drops the writer's own object; the argument is not read.
    bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
    bool GetDependentItems(QStringList& ADependList, bool IgnoreFK) override;
};
