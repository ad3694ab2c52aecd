#include "core/model/generic_registration.h"

#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/catalog.h"
#include "core/model/column.h"
#include "core/model/compare_results.h"
#include "core/model/constraint.h"
#include "core/model/data_compare_result.h"
#include "core/model/general_definition.h"
#include "core/model/permission.h"

void RegisterGenericKinds() {
    RegisterClasses({TConstraintObject::StaticClass(),
                     TPermission::StaticClass(),
                     TDatabaseProperties::StaticClass(),
                     TCatalog::StaticClass(),
                     TFullTextIndex::StaticClass(),
                     TFullTextColumn::StaticClass(),
                     TGeneralDefinition::StaticClass(),
                     TComplexDefinition::StaticClass(),
                     TBaseColumnObject::StaticClass(),
                     TTrigger::StaticClass(),
                     TBaseTable::StaticClass(),
                     TUDT::StaticClass(),
                     TBaseColumn::StaticClass(),
                     TColumn::StaticClass(),
                     TConstraint::StaticClass(),
                     TConstraintCol::StaticClass(),
                     TIndex::StaticClass(),
                     TForeignKey::StaticClass(),
                     TBaseView::StaticClass(),
                     TStoredProcedure::StaticClass(),
                     TUserFunction::StaticClass(),
                     TBaseUser::StaticClass(),
                     TRole::StaticClass(),
                     TDependency::StaticClass(),
                     TExtendedProperty::StaticClass(),
                     TSynonym::StaticClass(),
                     TBaseXMLSchemaCollection::StaticClass(),
                     TBaseSequence::StaticClass(),
                     TBaseSchema::StaticClass()});
    // Results that project files hold and read back by class name.
    RegisterClasses({TCompareResults::StaticClass(), TCompareResultGroup::StaticClass(), TCompareResult::StaticClass(),
                     TDC_Result::StaticClass()});
}
