/*
 * Hands the Oracle model's class references to the class registry in a single call. The list takes
 * in the item classes that TOracleSchema sets on its lists, such as TOracleTable and
 * TOraclePackage, the child classes that users, roles and tablespaces file, such as TOracleQuota
 * and TOracleDatafile, and the schema containers themselves. The five version containers that
 * OracleSchemaClass can return are among them, so a container picked by version and the objects
 * stored in it are both registered.
 */
#include "schema/oracle/oracle_registration.h"

#include "schema/oracle/oracle_code.h"
#include "schema/oracle/oracle_column.h"
#include "schema/oracle/oracle_keys.h"
#include "schema/oracle/oracle_schema.h"
#include "schema/oracle/oracle_security.h"
#include "schema/oracle/oracle_storage.h"
#include "schema/oracle/oracle_table.h"

void RegisterOracleClasses() {
    // The list is kept by hand: a new model class needs its StaticClass() added here to be
    // registered with the others. Derived classes get entries of their own beside their base, as
    // TOracle8Schema does next to TOracleSchema.
    RegisterClasses({
        TOraclePermission::StaticClass(),
        TOracleDBLink::StaticClass(),
        TOracleCatalog::StaticClass(),
        TOracleCluster::StaticClass(),
        TOracleClusterColumn::StaticClass(),
        TOracleTable::StaticClass(),
        TOracleLob::StaticClass(),
        TOracle8Lob::StaticClass(),
        TOracle11Lob::StaticClass(),
        TOracleVArray::StaticClass(),
        TOracleColumn::StaticClass(),
        TOraclePartition::StaticClass(),
        TOracleSubpartitionTemplate::StaticClass(),
        TOracleLogGroup::StaticClass(),
        TOracleLogColumn::StaticClass(),
        TOracleIndex::StaticClass(),
        TOracle11Index::StaticClass(),
        TOracleConstraint::StaticClass(),
        TOracleConstraintCol::StaticClass(),
        TOracleForeignKey::StaticClass(),
        TOracleView::StaticClass(),
        TOracleTrigger::StaticClass(),
        TOracleStoredProcedure::StaticClass(),
        TOracleUserFunction::StaticClass(),
        TOracleUDT::StaticClass(),
        TOracleUser::StaticClass(),
        TOracleRole::StaticClass(),
        TOracleQueue::StaticClass(),
        TOracleExtendedProperty::StaticClass(),
        TOracleAssignedRole::StaticClass(),
        TOracleDatafile::StaticClass(),
        TOracleMaterializedView::StaticClass(),
        TOracleMaterializedViewLog::StaticClass(),
        TOraclePackage::StaticClass(),
        TOraclePackageBody::StaticClass(),
        TOracleQuota::StaticClass(),
        TOracleSequence::StaticClass(),
        TOracleSynonym::StaticClass(),
        TOraXMLSchemaCollection::StaticClass(),
        TOraDBSchema::StaticClass(),
        TOracleSchema::StaticClass(),
        TOracle8Schema::StaticClass(),
        TOracle9Schema::StaticClass(),
        TOracle10Schema::StaticClass(),
        TOracle11Schema::StaticClass(),
        TOracle12Schema::StaticClass(),
    });
}
