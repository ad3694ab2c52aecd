#pragma once

#include "core/model/base_list.h"
#include "core/model/base_table.h"
#include "core/model/definition.h"
#include "core/model/generic_types.h"

#include <QStringList>
#include <memory>

class TBaseSchema;

// A definition object with permissions and extended properties.
class TGeneralDefinition : public TBaseDefinition {
    Q_GADGET
    ZELVO_CLASS(TGeneralDefinition)

public:
    TGeneralDefinition();
    ~TGeneralDefinition() override;

    TBaseList* Permissions() const { return FPermissions.get(); }
    TBaseList* Properties() const { return FProperties.get(); }

private:
    std::unique_ptr<TBaseList> FPermissions;
    std::unique_ptr<TBaseList> FProperties;
};

// A definition with the settings it was created under.
class TComplexDefinition : public TGeneralDefinition {
    Q_GADGET
    ZELVO_CLASS(TComplexDefinition)
    Q_PROPERTY(bool Quoted MEMBER Quoted)
    Q_PROPERTY(bool AnsiNulls MEMBER AnsiNulls)
    Q_PROPERTY(bool Encrypted MEMBER Encrypted)
    Q_PROPERTY(bool IsSystem MEMBER IsSystem)
    ZELVO_MEMBERS(TComplexDefinition, TGeneralDefinition, Quoted, AnsiNulls, Encrypted, IsSystem)

public:
    TComplexDefinition() = default;

    // The quoted identifiers setting of the definition.
    bool Quoted = false;
    bool AnsiNulls = true;
    bool Encrypted = false;
    bool IsSystem = false;
};

class TBaseView : public TComplexDefinition {
    Q_GADGET
    ZELVO_CLASS(TBaseView)

public:
    TBaseView();
    ~TBaseView() override;

    bool SchemaBound = false;
    bool ViewMetadata = false;
    bool WithCheck = false;
    bool RebuildAll = false;
    TBaseSchema* ParentSchema = nullptr;

    TBaseList* Indexes() const { return FIndexes.get(); }
    TBaseList* Columns() const { return FColumns.get(); }
    TBaseList* Triggers() const { return FTriggers.get(); }

    virtual TExtendedProperty* GetExtendedProperty(const QString& SubPropName) const;
    virtual TExtPropArray GetExtendedPropertyList(const QString& SubPropName) const;
    // The properties of the view's indexes, index by index.
    virtual TExtPropArray GetExtendedPropertyListForIndexes() const;

    int Get_ObjectScriptPosition() const override { return 30; }
    QString NoCompareList() const override;

private:
    std::unique_ptr<TBaseList> FIndexes;
    std::unique_ptr<TBaseList> FColumns;
    std::unique_ptr<TBaseList> FTriggers;
};

class TStoredProcedure : public TComplexDefinition {
    Q_GADGET
    ZELVO_CLASS(TStoredProcedure)
    Q_PROPERTY(GenericTypes::TProcedureType ProcedureType MEMBER ProcedureType)
    ZELVO_MEMBERS(TStoredProcedure, TComplexDefinition, ProcedureType)

public:
    TStoredProcedure();

    TProcedureType ProcedureType = ptSQL;
    TBaseSchema* ParentSchema = nullptr;

    int Get_ObjectScriptPosition() const override { return 40; }
};

class TUserFunction : public TComplexDefinition {
    Q_GADGET
    ZELVO_CLASS(TUserFunction)
    Q_PROPERTY(bool SchemaBound MEMBER SchemaBound)
    Q_PROPERTY(GenericTypes::TFunctionType FunctionType MEMBER FunctionType)
    ZELVO_MEMBERS(TUserFunction, TComplexDefinition, SchemaBound, FunctionType)

public:
    TUserFunction();

    bool SchemaBound = false;
    TFunctionType FunctionType = ftInline;
    TBaseSchema* ParentSchema = nullptr;

    int Get_ObjectScriptPosition() const override { return 10; }
};

class TTrigger : public TComplexDefinition {
    Q_GADGET
    ZELVO_CLASS(TTrigger)
    Q_PROPERTY(int ParentID MEMBER ParentID)
    Q_PROPERTY(GenericTypes::TTriggerType TriggerType MEMBER TriggerType)
    Q_PROPERTY(GenericTypes::TTriggerOwner TriggerOwner MEMBER TriggerOwner)
    Q_PROPERTY(bool Enabled MEMBER Enabled)
    Q_PROPERTY(QString OwnerOwner MEMBER OwnerOwner)
    Q_PROPERTY(QString OwnerName MEMBER OwnerName)
    Q_PROPERTY(bool OwnerFound MEMBER OwnerFound)
    ZELVO_MEMBERS(TTrigger, TComplexDefinition, ParentID, TriggerType, TriggerOwner, Enabled, OwnerOwner, OwnerName,
                  OwnerFound)

public:
    TTrigger();

    int ParentID = 0;
    TTriggerType TriggerType = ttSQL;
    TTriggerOwner TriggerOwner = toTable;
    bool Enabled = true;
    QString OwnerOwner;
    QString OwnerName;
    bool OwnerFound = true;

    int Get_ObjectScriptPosition() const override { return 55; }
    QString NoCompareList() const override;
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrTriggerScript"); }
};

class TSynonym : public TComplexDefinition {
    Q_GADGET
    ZELVO_CLASS(TSynonym)
    Q_PROPERTY(QString Reference MEMBER Reference)
    Q_PROPERTY(int ReferenceID MEMBER ReferenceID)
    ZELVO_MEMBERS(TSynonym, TComplexDefinition, Reference, ReferenceID)

public:
    TSynonym();

    QString Reference;
    int ReferenceID = 0;

    int Get_ObjectScriptPosition() const override { return 70; }
    QString NoCompareList() const override;
};

// A user-defined type.
class TUDT : public TGeneralDefinition {
    Q_GADGET
    ZELVO_CLASS(TUDT)
    Q_PROPERTY(QString BaseType MEMBER BaseType)
    Q_PROPERTY(QString Size READ Size)
    Q_PROPERTY(int Precision MEMBER Precision)
    Q_PROPERTY(int Scale MEMBER Scale)
    Q_PROPERTY(int RawSize READ RawSize WRITE SetRawSize)
    Q_PROPERTY(bool Nullable MEMBER Nullable)
    Q_PROPERTY(GenericTypes::TUDTType UDTType MEMBER UDTType)
    ZELVO_MEMBERS(TUDT, TGeneralDefinition, BaseType, Precision, Scale, Nullable, UDTType)

public:
    TUDT();

    QString BaseType;
    int Precision = -1;
    int Scale = -1;
    bool Nullable = false;
    TUDTType UDTType = utUserDefined;

    bool AllowDefaultName = true;
    TBaseSchema* ParentSchema = nullptr;
    int DefaultID = 0;
    int RuleID = 0;
    QString RuleName;
    QString RuleOwner;
    QString Assembly;
    QString AssemblyClass;

    const QString& Size() const { return FSize; }
    // Lets a server kind's type print its own size text after SetRawSize stored the raw size.
    void WriteSizeText(const QString& Value) { FSize = Value; }
    int RawSize() const { return FRawSize; }
    virtual void SetRawSize(int Value);
    // Unlike a column's, these read the stored values whatever AllowDefaultName holds.
    QString ReadDefaultName() const { return FDefaultName; }
    QString ReadDefaultOwner() const { return FDefaultOwner; }
    void WriteDefaultName(const QString& Value) { FDefaultName = Value; }
    void WriteDefaultOwner(const QString& Value) { FDefaultOwner = Value; }

    int Get_ObjectScriptPosition() const override { return 5; }
    QString NoCompareList() const override;
    // Refuses CLR and table types into a class that cannot hold them.
    int TransInt(int Value, const QString& PropName, const TPersistent* ObjClass, TDataMapList* AFuncMapList) override;

    Q_INVOKABLE virtual void SetTableView(TPersistent*, TPersistent*) {}

protected:
    QString FSize;
    int FRawSize = 0;

private:
    QString FDefaultName;
    QString FDefaultOwner;
};

class TBaseUser : public TGeneralDefinition {
    Q_GADGET
    ZELVO_CLASS(TBaseUser)

public:
    TBaseUser();

    bool HasDBAccess = false;
    TUserType UserType = utSQL;
    QString Certificate;
    QString AsymmetricKey;
    QString DefaultSchema;

    int Get_ObjectScriptPosition() const override { return 1; }
};

class TRole : public TGeneralDefinition {
    Q_GADGET
    ZELVO_CLASS(TRole)
    Q_PROPERTY(bool AppRole MEMBER AppRole)
    Q_PROPERTY(QStringList Users READ Users WRITE WriteUsers)
    Q_PROPERTY(QString DefaultSchema MEMBER DefaultSchema)
    Q_PROPERTY(QString Password MEMBER Password)
    ZELVO_MEMBERS(TRole, TGeneralDefinition, AppRole, DefaultSchema, Password)

public:
    TRole();

    // An application role, which has a password.
    bool AppRole = false;
    QString DefaultSchema;
    QString Password;

    // Member names, kept sorted ignoring case under the user's locale; duplicates are ignored.
    const QStringList& Users() const { return FUsers; }
    void WriteUsers(const QStringList& Value);
    void AddUser(const QString& Value);

    // Gives a role without a password a new one.
    void GeneratePassword();

    int Get_ObjectScriptPosition() const override { return 1; }
    QString NoCompareList() const override;
    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* AFuncMapList) override;

private:
    QStringList FUsers;
};

class TBaseXMLSchemaCollection : public TGeneralDefinition {
    Q_GADGET
    ZELVO_CLASS(TBaseXMLSchemaCollection)
    Q_PROPERTY(QString Content MEMBER Content)
    Q_PROPERTY(QString XMLDef MEMBER XMLDef)
    ZELVO_MEMBERS(TBaseXMLSchemaCollection, TGeneralDefinition, Content, XMLDef)

public:
    TBaseXMLSchemaCollection();

    QString Content;
    QString XMLDef;

    int Get_ObjectScriptPosition() const override { return 11; }
    QString ScriptClass() const override { return QString(); }
};
