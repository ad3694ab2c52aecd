/*
 * Builds one fixed list of SQL Server script writer classes and enters it into the class registry.
 * The list function has no side effects, while the register function walks its result and then
 * installs the script definitions and the definition manager. The registry is what lets a writer
 * be created by its class name, so a writer that is absent from the list does not get registered
 * here.
 */
#include "sqlserver/sync/sql_writer_registry.h"

#include "sqlserver/sync/sql_definition_manager.h"
#include "sqlserver/sync/sql_script_defs.h"

std::vector<TClassRef> SQLServerScriptClasses() {
    // A new vector is built on each call, so a caller may change its copy without touching the
    // registration order. Where a writer has versioned forms, the plain class stands before them:
    // the table writer comes first, then its 2005, 2008 and 2012 forms.
    return {
        TSQLSvrScript::StaticClass(),
        TSQLSvrColumnScript::StaticClass(),
        TSQLSvr2005ColumnScript::StaticClass(),
        TSQLSvrTableScript::StaticClass(),
        TSQLSvr2005TableScript::StaticClass(),
        TSQLSvr2008TableScript::StaticClass(),
        TSQLSvr2012TableScript::StaticClass(),
        TSQLSvrFileTableScript::StaticClass(),
        TSQLSvrPropertyScript::StaticClass(),
        TSQLFileSpaceScript::StaticClass(),
        TSQLSvrPermissionScript::StaticClass(),
        TSQLSvrFullTextScript::StaticClass(),
        TSQLSvr2005FullTextScript::StaticClass(),
        TSQLSvrUDTScript::StaticClass(),
        TSQLSvr2005UDTScript::StaticClass(),
        TSQLSvr2008UDTScript::StaticClass(),
        TSQLSvrViewScript::StaticClass(),
        TSQLSvr2005ViewScript::StaticClass(),
        TSQLSvrCLRScript::StaticClass(),
        TSQLSvrSPScript::StaticClass(),
        TSQLSvr2005SPScript::StaticClass(),
        TSQLSvrDBScript::StaticClass(),
        TSQLSvrFuncScript::StaticClass(),
        TSQLSvr2005FuncScript::StaticClass(),
        TSQLSvrTriggerScript::StaticClass(),
        TSQLSvrRuleScript::StaticClass(),
        TSQLSvrDefaultScript::StaticClass(),
        TSQLSvrRoleScript::StaticClass(),
        TSQLSvr2005RoleScript::StaticClass(),
        TSQLSvrSynonymScript::StaticClass(),
        TSQLSvrCatalogScript::StaticClass(),
        TSQLSvrEventNotificationScript::StaticClass(),
        TSQLSvrAssemblyScript::StaticClass(),
        TSQLSvrAsymmetricKeyScript::StaticClass(),
        TSQLSvrSymmetricKeyScript::StaticClass(),
        TSQLSvrCertificateScript::StaticClass(),
        TSQLSvrXMLSchemaCollectionScript::StaticClass(),
        TSQLSvrMessageTypeScript::StaticClass(),
        TSQLSvrContractScript::StaticClass(),
        TSQLSvrContractMessageScript::StaticClass(),
        TSQLSvrQueueScript::StaticClass(),
        TSQLSvrServiceScript::StaticClass(),
        TSQLSvrRouteScript::StaticClass(),
        TSQLSvrRemoteServiceBindingScript::StaticClass(),
        TSQLSvrDBSchemaScript::StaticClass(),
        TSQLSvrPartitionFunctionScript::StaticClass(),
        TSQLSvrPartitionSchemeScript::StaticClass(),
        TSQLSvrStopListScript::StaticClass(),
        TSQLSvrBrokerPriorityScript::StaticClass(),
        TSQLSvrSearchPropertyListScript::StaticClass(),
        TSQLSvrPlanGuideScript::StaticClass(),
        TSQLSvrSequenceScript::StaticClass(),
        TSQLSvrLoginScript::StaticClass(),
        TSQLSvrUserScript::StaticClass(),
        TSQLSvr2005UserScript::StaticClass(),
        TSQLSvrDiagramScript::StaticClass(),
        TSQLSvrMasterKeyScript::StaticClass(),
        TSQLSvrColEncKeyScript::StaticClass(),
        TSQLSvrEncKeyValuesScript::StaticClass(),
        TSQLSecurityPolicyScript::StaticClass(),
    };
}

void RegisterSQLServerScriptClasses() {
    // There is no "already done" flag here. That a repeated call changes nothing depends on
    // RegisterClass and the two calls after the loop each tolerating repetition.
    for (TClassRef Class : SQLServerScriptClasses())
        RegisterClass(Class);
    // Runs after the loop, so the writer classes are already registered when the definitions and
    // the manager are set up.
    InstallSQLScriptDefs();
    RegisterSQLServerDefinitionManager();
}
