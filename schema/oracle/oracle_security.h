#pragma once

#include "core/model/catalog.h"
#include "core/model/general_definition.h"
#include "core/model/permission.h"
#include "schema/oracle/oracle_types.h"

#include <memory>

// A role granted to a user or a role.
class TOracleAssignedRole : public TBasicObject {
    Q_GADGET
    ZELVO_CLASS(TOracleAssignedRole)
    Q_PROPERTY(QString Role MEMBER Role)
    Q_PROPERTY(bool AdminOption MEMBER AdminOption)
    Q_PROPERTY(bool Default MEMBER Default)
    ZELVO_MEMBERS(TOracleAssignedRole, TBasicObject, Role, AdminOption, Default)

public:
    TOracleAssignedRole() = default;

    QString Role;
    bool AdminOption = false;
    bool Default = false;

    QString DisplayName() const override { return Role; }
    QString Get_SortValue() const override { return Role; }
};

// A tablespace quota of a user.
class TOracleQuota : public TBasicObject {
    Q_GADGET
    ZELVO_CLASS(TOracleQuota)
    Q_PROPERTY(QString Tablespace MEMBER Tablespace)
    Q_PROPERTY(qint64 MaxSize MEMBER MaxSize)
    ZELVO_MEMBERS(TOracleQuota, TBasicObject, Tablespace, MaxSize)

public:
    TOracleQuota() = default;

    QString Tablespace;
    // Bytes; quotas of 2 GB and more are common.
    qint64 MaxSize = 0;

    QString DisplayName() const override { return Tablespace; }
    QString Get_SortValue() const override { return Tablespace; }
};

class TOracleUser : public TBaseUser {
    Q_GADGET
    ZELVO_CLASS(TOracleUser)
    Q_PROPERTY(QString Password MEMBER Password)
    Q_PROPERTY(QString TempSchema MEMBER TempSchema)
    Q_PROPERTY(QString Profile MEMBER Profile)
    Q_PROPERTY(OracleTypes::TUserStatus Status MEMBER Status)
    Q_PROPERTY(QString ExternalName MEMBER ExternalName)
    Q_PROPERTY(TBaseList* AssignedRoles READ AssignedRoles)
    Q_PROPERTY(TBaseList* Permissions READ Permissions)
    ZELVO_MEMBERS(TOracleUser, TBaseUser, Password, TempSchema, Profile, Status, ExternalName)

public:
    TOracleUser();
    ~TOracleUser() override;

    // As the catalogue gives it; see OraclePlaceholderPassword for a user it gives none for.
    QString Password;
    // The temporary tablespace (the default one is DefaultSchema).
    QString TempSchema;
    QString Profile;
    TUserStatus Status = usOpen;
    // The external name of an externally identified user.
    QString ExternalName;

    TBaseList* AssignedRoles() const { return FAssignedRoles.get(); }
    TBaseList* Quotas() const { return FQuotas.get(); }

    QString NoCompareList() const override;
    QString ScriptClass() const override { return QStringLiteral("TOracleUserScript"); }

private:
    std::unique_ptr<TBaseList> FAssignedRoles;
    std::unique_ptr<TBaseList> FQuotas;
};

// The password the loader gives a user for whom the catalogue shows none, and which the user script writer uses
// for a created user. A setting of the system (OracleUserPlaceholderPassword) may replace the built-in default;
// the value is never logged.
QString OraclePlaceholderPassword();
void SetOraclePlaceholderPassword(const QString& Value);

class TOracleRole : public TRole {
    Q_GADGET
    ZELVO_CLASS(TOracleRole)
    Q_PROPERTY(TBaseList* AssignedRoles READ AssignedRoles)
    Q_PROPERTY(TBaseList* Permissions READ Permissions)

public:
    TOracleRole();
    ~TOracleRole() override;

    TBaseList* AssignedRoles() const { return FAssignedRoles.get(); }
    // A role of another server kind is refused: a converted source holds no roles.
    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* AFuncMapList) override;

private:
    std::unique_ptr<TBaseList> FAssignedRoles;
};

// One data file of a tablespace.
class TOracleDatafile : public TBasicObject {
    Q_GADGET
    ZELVO_CLASS(TOracleDatafile)
    Q_PROPERTY(QString Filename MEMBER Filename)
    Q_PROPERTY(int Bytes MEMBER Bytes)
    Q_PROPERTY(bool AutoExtensible MEMBER AutoExtensible)
    ZELVO_MEMBERS(TOracleDatafile, TBasicObject, Filename, Bytes, AutoExtensible)

public:
    TOracleDatafile() = default;

    QString Filename;
    int Bytes = 0;
    bool AutoExtensible = false;

    QString DisplayName() const override { return Filename; }
    QString Get_SortValue() const override { return Filename; }
};

// One tablespace.
class TOracleCatalog : public TCatalog {
    Q_GADGET
    ZELVO_CLASS(TOracleCatalog)
    Q_PROPERTY(OracleTypes::TCatalogType CatalogType MEMBER CatalogType)
    Q_PROPERTY(bool BigFile MEMBER BigFile)
    Q_PROPERTY(TBaseList* Files READ Files)
    Q_PROPERTY(int BlockSize MEMBER BlockSize)
    Q_PROPERTY(bool Logging MEMBER Logging)
    Q_PROPERTY(bool ForceLogging MEMBER ForceLogging)
    Q_PROPERTY(bool Online MEMBER Online)
    Q_PROPERTY(bool LocalExtentManagement MEMBER LocalExtentManagement)
    Q_PROPERTY(bool UniformAllocationType MEMBER UniformAllocationType)
    Q_PROPERTY(bool AutoSegmentManagement MEMBER AutoSegmentManagement)
    Q_PROPERTY(bool Retention MEMBER Retention)
    Q_PROPERTY(QString TablespaceGroup MEMBER TablespaceGroup)
    ZELVO_MEMBERS(TOracleCatalog, TCatalog, CatalogType, BigFile, BlockSize, Logging, ForceLogging, Online,
                  LocalExtentManagement, UniformAllocationType, AutoSegmentManagement, Retention, TablespaceGroup)

public:
    TOracleCatalog();
    ~TOracleCatalog() override;

    TCatalogType CatalogType = ctPermanent;
    bool BigFile = false;
    int BlockSize = 0;
    bool Logging = false;
    bool ForceLogging = false;
    bool Online = false;
    bool LocalExtentManagement = false;
    bool UniformAllocationType = false;
    bool AutoSegmentManagement = false;
    bool Retention = false;
    QString TablespaceGroup;

    TBaseList* Files() const { return FFiles.get(); }

    int Get_ObjectScriptPosition() const override { return 2; }
    QString ScriptClass() const override { return QStringLiteral("TOracleCatalogScript"); }

private:
    std::unique_ptr<TBaseList> FFiles;
};

// One object or system grant.
class TOraclePermission : public TPermission {
    Q_GADGET
    ZELVO_CLASS(TOraclePermission)
    Q_PROPERTY(QString Grantor MEMBER Grantor)
    Q_PROPERTY(QString Owner MEMBER Owner)
    Q_PROPERTY(QString Name MEMBER Name)
    Q_PROPERTY(bool Hierarchy MEMBER Hierarchy)
    Q_PROPERTY(QString ActionName MEMBER ActionName)
    ZELVO_MEMBERS(TOraclePermission, TPermission, Grantor, Owner, Name, Hierarchy, ActionName)

public:
    TOraclePermission() = default;

    QString Grantor;
    // Owner of the granted object; empty for a system privilege.
    QString Owner;
    // The granted object; for a system privilege the grantee.
    QString Name;
    // WITH HIERARCHY OPTION.
    bool Hierarchy = false;
    // The privilege, such as SELECT or CREATE TABLE; separate from TPermission::ActionName.
    QString ActionName;

    static int SortPermission(const TPersistent* Item1, const TPersistent* Item2);
    static int TempSortPermission(const TPersistent* Item1, const TPersistent* Item2);
    // Attaches the pending grants of Item2 (a TBaseList) to the objects of the list Item1 that they name, taking
    // each attached grant out of Item2. Item3 is not used. False when a list is missing or the walk failed.
    static bool AssignPermissions(TBaseList* Item1, void* Item2, void* Item3);
};

// An Oracle comment on a table, view, column or other object.
class TOracleExtendedProperty : public TExtendedProperty {
    Q_GADGET
    ZELVO_CLASS(TOracleExtendedProperty)

public:
    TOracleExtendedProperty() = default;

    void SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) override;
    QString TransStr(const QString& Value, const QString& APropName, const TPersistent* ObjClass,
                     TDataMapList* AFuncMapList) override;
};
