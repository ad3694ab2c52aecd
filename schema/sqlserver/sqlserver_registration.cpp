#include "schema/sqlserver/sqlserver_registration.h"

#include <mutex>

#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_replication.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_security.h"
#include "schema/sqlserver/sqlserver_table.h"

void RegisterSQLServerClasses() {
    static std::once_flag Once;
    std::call_once(Once, [] {
        RegisterClasses({
            TSQLPermission::StaticClass(),
            TSQL2005Permission::StaticClass(),
            TSQLDefinition::StaticClass(),
            TSQLBaseObject::StaticClass(),
            TSQLDatabaseProperties::StaticClass(),
            TSQLFullTextColumn::StaticClass(),
            TSQLFullTextIndex::StaticClass(),
            TSQL2008FullTextIndex::StaticClass(),
            TSQL2012FullTextIndex::StaticClass(),
            TSQLTablePartition::StaticClass(),
            TSQLTable::StaticClass(),
            TSQL2000Table::StaticClass(),
            TSQL2005Table::StaticClass(),
            TSQL2008Table::StaticClass(),
            TSQLAzureTable::StaticClass(),
            TSQLAzure12Table::StaticClass(),
            TSQLAzure12MTable::StaticClass(),
            TSQLFileTable::StaticClass(),
            TSQL2012Table::StaticClass(),
            TSQL2014Table::StaticClass(),
            TSQL2016Table::StaticClass(),
            TUDTTable::StaticClass(),
            TSQLUDT::StaticClass(),
            TSQL2005UDT::StaticClass(),
            TSQL2008UDT::StaticClass(),
            TSQL2000UDT::StaticClass(),
            TSQLAzureUDT::StaticClass(),
            TSQLAzure12UDT::StaticClass(),
            TSQLBaseColumn::StaticClass(),
            TSQLColumn::StaticClass(),
            TSQLParamColumn::StaticClass(),
            TSQL2000Column::StaticClass(),
            TSQL2005Column::StaticClass(),
            TSQL2008Column::StaticClass(),
            TSQL2016Column::StaticClass(),
            TSQLAzureColumn::StaticClass(),
            TSQLAzure12Column::StaticClass(),
            TSQLBaseConstraint::StaticClass(),
            TSQL2000Constraint::StaticClass(),
            TSQL2005Constraint::StaticClass(),
            TSQLView::StaticClass(),
            TSQL2005View::StaticClass(),
            TSQLAzureView::StaticClass(),
            TSQLAzure12View::StaticClass(),
            TSQL2008View::StaticClass(),
            TSQL2012View::StaticClass(),
            TSQLTrigger::StaticClass(),
            TSQLAZTrigger::StaticClass(),
            TSQL2005Trigger::StaticClass(),
            TSQL2014Trigger::StaticClass(),
            TSQLDefault::StaticClass(),
            TSQLRule::StaticClass(),
            TSQLIndex::StaticClass(),
            TSQL2005Index::StaticClass(),
            TSQL2008Index::StaticClass(),
            TSQL2014Index::StaticClass(),
            TSQLAZIndex::StaticClass(),
            TSQL2012Index::StaticClass(),
            TSQLAZ12Index::StaticClass(),
            TSQLStoredProcedure::StaticClass(),
            TSQL2005StoredProcedure::StaticClass(),
            TSQLAzureStoredProcedure::StaticClass(),
            TSQL2014StoredProcedure::StaticClass(),
            TSQLUserFunction::StaticClass(),
            TSQL2005UserFunction::StaticClass(),
            TSQL2008UserFunction::StaticClass(),
            TSQLRole::StaticClass(),
            TSQL2005Role::StaticClass(),
            TSQLCatalog::StaticClass(),
            TSQLSynonym::StaticClass(),
            TEventNotification::StaticClass(),
            TXMLSchemaCollection::StaticClass(),
            TAssemblyFile::StaticClass(),
            TAssembly::StaticClass(),
            TAsymmetricKey::StaticClass(),
            TSymmetricKey::StaticClass(),
            TCertificate::StaticClass(),
            TMessageType::StaticClass(),
            TContract::StaticClass(),
            TContractMessage::StaticClass(),
            TQueue::StaticClass(),
            TSQL2008Queue::StaticClass(),
            TService::StaticClass(),
            TRoute::StaticClass(),
            TRemoteServiceBinding::StaticClass(),
            TDBSchema::StaticClass(),
            TPartitionFunction::StaticClass(),
            TPartitionScheme::StaticClass(),
            TSQLStopword::StaticClass(),
            TSQLStoplist::StaticClass(),
            TSearchPropertyList::StaticClass(),
            TSearchPropertyItem::StaticClass(),
            TSQLBrokerPriority::StaticClass(),
            TSQLPlanGuide::StaticClass(),
            TSQLLogin::StaticClass(),
            TSQL2005Login::StaticClass(),
            TSequence::StaticClass(),
            TSQLUser::StaticClass(),
            TSQL2005User::StaticClass(),
            TDiagram::StaticClass(),
            TSQLXMLPath::StaticClass(),
            TSQLFileSpace::StaticClass(),
            TSQLSvrBaseSchema::StaticClass(),
            TSQL2000Schema::StaticClass(),
            TSQLSvrSchema::StaticClass(),
            TSQL2005Schema::StaticClass(),
            TSQL2008Schema::StaticClass(),
            TSQLAzureSchema::StaticClass(),
            TSQL2012Schema::StaticClass(),
            TSQL2014Schema::StaticClass(),
            TSQL2016Schema::StaticClass(),
            TSQL2017Schema::StaticClass(),
            TSQL2019Schema::StaticClass(),
            TSQL2019Index::StaticClass(),
            TSQLAzure12Schema::StaticClass(),
            TColumnEncKey::StaticClass(),
            TColumnEncKeyValues::StaticClass(),
            TColumnMasterKey::StaticClass(),
            TSQLSecurityPredicates::StaticClass(),
            TSQLSecurityPolicy::StaticClass(),
            TSQLRepPublish::StaticClass(),
            TSQLRepPubs::StaticClass(),
            TSQLRepArticle::StaticClass(),
        });
    });
}

TClassRef SQLServerSchemaClass(TSQLServerVersion Level) {
    switch (Level) {
    case sv7:
    case sv8:
        return TSQL2000Schema::StaticClass();
    case sv9:
        return TSQL2005Schema::StaticClass();
    case svAZ:
        return TSQLAzureSchema::StaticClass();
    case sv10:
        return TSQL2008Schema::StaticClass();
    case svAZ12:
        return TSQLAzure12Schema::StaticClass();
    case sv11:
        return TSQL2012Schema::StaticClass();
    case sv14:
        return TSQL2014Schema::StaticClass();
    case sv16:
        return TSQL2016Schema::StaticClass();
    case sv17:
        return TSQL2017Schema::StaticClass();
    case sv19:
        return TSQL2019Schema::StaticClass();
    case svNA:
        break;
    }
    return nullptr;
}
