#include "schema/sqlserver/sqlserver_security.h"

#include "schema/sqlserver/sqlserver_rules.h"

QString TSQLLogin::NoCompareList() const {
    return TBaseObject::NoCompareList() + QStringLiteral(" ObjectType, Permissions, ");
}

QString TSQL2005Login::NoCompareList() const {
    return TSQLLogin::NoCompareList() + QStringLiteral(" Password, ");
}

void TSQL2005Login::GeneratePassword() {
    if (Password.isEmpty()) Password = TempLoginPassword();
}

TSQLUser::TSQLUser() : FLogin(std::make_unique<TSQLLogin>()) {}

TSQLUser::~TSQLUser() = default;

QString TSQLUser::NoCompareList() const {
    return TBaseDefinition::NoCompareList() + QStringLiteral(" Password, Definition, Permissions, ");
}

TSQL2005User::TSQL2005User() : FLogin(std::make_unique<TSQL2005Login>()) {
    HasDBAccess = true;
}

TSQL2005User::~TSQL2005User() = default;

TSQLRole::TSQLRole() {
    Permissions()->ChangeStoreClass(TSQLPermission::StaticClass());
}

TSQLCatalog::TSQLCatalog() {
    Permissions()->ChangeStoreClass(TSQLPermission::StaticClass());
}

QString TSQLCatalog::NoCompareList() const {
    // The principal of a SQL Server catalog is compared.
    QString Result = TCatalog::NoCompareList();
    const int At = Result.indexOf(QLatin1String(" Principal,"));
    if (At >= 0) Result.remove(At, 11);
    return Result;
}

TColumnEncKey::TColumnEncKey()
    : FValues(std::make_unique<TBaseList>(QStringLiteral("EncKeyValues"), TColumnEncKeyValues::StaticClass())) {
    ObjectType = otColumnKey;
}

QString TSQLSecurityPredicates::TypeName() const {
    switch (PredicateType) {
    case 0:
        return QStringLiteral("FILTER");
    case 1:
        return QStringLiteral("BLOCK");
    default:
        return QString();
    }
}

QString TSQLSecurityPredicates::OperName() const {
    switch (PredicteOper) {
    case 1:
        return QStringLiteral("AFTER INSERT");
    case 2:
        return QStringLiteral("AFTER UPDATE");
    case 3:
        return QStringLiteral("BEFORE UPDATE");
    case 4:
        return QStringLiteral("BEFORE DELETE");
    default:
        return QString();
    }
}

TSQLSecurityPolicy::TSQLSecurityPolicy()
    : FPredicates(
          std::make_unique<TBaseList>(QStringLiteral("SecurityPredicates"), TSQLSecurityPredicates::StaticClass())) {
    ObjectType = otSecurityPolicy;
}
