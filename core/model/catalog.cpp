/*
 * Builds the catalog, database properties and sequence objects, each creating its child lists up
 * front with the class of the items they hold.
 */
#include "core/model/catalog.h"

#include "core/model/permission.h"

TCatalog::TCatalog()
    : FPermissions(std::make_unique<TBaseList>(QStringLiteral("Permissions"), TPermission::StaticClass())) {
    ObjectType = otCatalog;
}

TCatalog::~TCatalog() = default;

QString TCatalog::NoCompareList() const {
    // Built once, on the first call, from the base list plus this class's names; the qualified
    // call avoids dispatching back to this override.
    static const QString List = TBaseObject::NoCompareList() + QStringLiteral(" Path, Principal, ");
    return List;
}

TDatabaseProperties::TDatabaseProperties()
    : FProperties(std::make_unique<TBaseList>(QStringLiteral("Properties"), TExtendedProperty::StaticClass())) {
    ObjectType = otDB;
    FName = QStringLiteral("Database Properties");
}

TDatabaseProperties::~TDatabaseProperties() = default;

TBaseSequence::TBaseSequence()
    : FPermissions(std::make_unique<TBaseList>(QStringLiteral("Permissions"), TPermission::StaticClass())),
      FProperties(std::make_unique<TBaseList>(QStringLiteral("Properties"), TExtendedProperty::StaticClass())) {}

TBaseSequence::~TBaseSequence() = default;
