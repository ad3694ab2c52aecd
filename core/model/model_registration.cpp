#include "core/model/model_registration.h"

#include "core/model/generic_registration.h"

#include "core/meta/base_collection.h"
#include "core/model/alert_list.h"
#include "core/model/definition.h"
#include "core/model/schema.h"

void RegisterModelBaseClasses() {
    RegisterClasses({TBasicObject::StaticClass(), TBaseObject::StaticClass(), TBaseDefinition::StaticClass(),
                     TDefinition::StaticClass(), TSchema::StaticClass(), TAlertListItem::StaticClass(),
                     TAlertList::StaticClass(), TBaseCollection::StaticClass()});
}

void RegisterModelLibrary() {
    RegisterModelBaseClasses();
    RegisterGenericKinds();
}
