#pragma once

#include "schema/sqlserver/sqlserver_schema.h"

// A list only the 2005+ schema classes hold; null on older ones, where nothing is attached to it.
inline TBaseList* SvrList(TSQLSvrBaseSchema* S, TBaseList* (TSQLSvrSchema::*Read)() const) {
    auto* V = dynamic_cast<TSQLSvrSchema*>(S);
    return V ? (V->*Read)() : nullptr;
}

// The securable classes that name one list each, with the class word permissions put before the securable.
struct TSecurableClass {
    int Class;
    const char* OwnerClass;
    bool IncludeOwner;
    TBaseList* (TSQLSvrSchema::*List)() const;
};

inline const TSecurableClass* FindSecurableClass(int Class) {
    static const TSecurableClass Classes[] = {
        {3, "SCHEMA", false, &TSQLSvrSchema::ReadSchemas},
        {5, "ASSEMBLY", false, &TSQLSvrSchema::ReadAssemblies},
        {10, "XML SCHEMA COLLECTION", true, &TSQLSvrSchema::ReadXMLSchemaCollections},
        {15, "MESSAGE TYPE", false, &TSQLSvrSchema::ReadMessageTypes},
        {16, "CONTRACT", false, &TSQLSvrSchema::ReadContracts},
        {17, "SERVICE", false, &TSQLSvrSchema::ReadServices},
        {18, "REMOTE SERVICE BINDING", false, &TSQLSvrSchema::ReadRemoteServiceBindings},
        {19, "ROUTE", false, &TSQLSvrSchema::ReadRoutes},
        {24, "SYMMETRIC KEY", false, &TSQLSvrSchema::ReadSymmetricKeys},
        {25, "CERTIFICATE", false, &TSQLSvrSchema::ReadCertificates},
        {26, "ASYMMETRIC KEY", false, &TSQLSvrSchema::ReadAsymmetricKeys},
    };
    for (const TSecurableClass& C : Classes)
        if (C.Class == Class) return &C;
    return nullptr;
}
