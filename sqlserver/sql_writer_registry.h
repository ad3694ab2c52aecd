#pragma once

#include "sqlserver/sql_code_script.h"
#include "sqlserver/sql_file_space_script.h"
#include "sqlserver/sql_permission_script.h"
#include "sqlserver/sql_principal_script.h"
#include "sqlserver/sql_property_script.h"
#include "sqlserver/sql_script.h"
#include "sqlserver/sql_table_script.h"
#include "sqlserver/sql_type_script.h"

// The SQL Server writer classes, created by name from the class registry. Each one writes its object kind once
// its own texts are built; until then it writes what the writer base writes.

class TSQLSvrFileTableScript : public TSQLSvr2008TableScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrFileTableScript)
};

class TSQLSvrFullTextScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrFullTextScript)
};

class TSQLSvr2005FullTextScript : public TSQLSvrFullTextScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2005FullTextScript)
};

class TSQLSvr2008UDTScript : public TSQLSvr2005UDTScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2008UDTScript)
};

class TSQLSvrDBScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrDBScript)
};

class TSQLSvrSynonymScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrSynonymScript)
};

class TSQLSvrCatalogScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrCatalogScript)
};

class TSQLSvrEventNotificationScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrEventNotificationScript)
};

class TSQLSvrAssemblyScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrAssemblyScript)
};

class TSQLSvrAsymmetricKeyScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrAsymmetricKeyScript)
};

class TSQLSvrSymmetricKeyScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrSymmetricKeyScript)
};

class TSQLSvrCertificateScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrCertificateScript)
};

class TSQLSvrXMLSchemaCollectionScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrXMLSchemaCollectionScript)
};

class TSQLSvrMessageTypeScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrMessageTypeScript)
};

class TSQLSvrContractScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrContractScript)
};

class TSQLSvrContractMessageScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrContractMessageScript)
};

class TSQLSvrQueueScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrQueueScript)
};

class TSQLSvrServiceScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrServiceScript)
};

class TSQLSvrRouteScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrRouteScript)
};

class TSQLSvrRemoteServiceBindingScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrRemoteServiceBindingScript)
};

class TSQLSvrPartitionFunctionScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrPartitionFunctionScript)
};

class TSQLSvrPartitionSchemeScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrPartitionSchemeScript)
};

class TSQLSvrStopListScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrStopListScript)
};

class TSQLSvrBrokerPriorityScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrBrokerPriorityScript)
};

class TSQLSvrSearchPropertyListScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrSearchPropertyListScript)
};

class TSQLSvrPlanGuideScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrPlanGuideScript)
};

class TSQLSvrSequenceScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrSequenceScript)
};

class TSQLSvrDiagramScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrDiagramScript)
};

class TSQLSvrMasterKeyScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrMasterKeyScript)
};

class TSQLSvrColEncKeyScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrColEncKeyScript)
};

class TSQLSvrEncKeyValuesScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrEncKeyValuesScript)
};

class TSQLSecurityPolicyScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSecurityPolicyScript)
};

// Enters the 60 writer classes into the class registry, in their fixed order; later calls change nothing.
void RegisterSQLServerScriptClasses();

// The writer classes in the order they are registered.
std::vector<TClassRef> SQLServerScriptClasses();
