#pragma once

#include "core/model/base_object.h"

// A named object whose state includes its SQL definition text.
class TBaseDefinition : public TBaseObject {
    Q_GADGET
    ZELVO_CLASS(TBaseDefinition)
    Q_PROPERTY(QString Definition MEMBER Definition)
    Q_PROPERTY(bool HasExtDef MEMBER HasExtDef)
    ZELVO_MEMBERS(TBaseDefinition, TBaseObject, Definition, HasExtDef)

public:
    TBaseDefinition() = default;

    QString Definition;
    bool HasExtDef = false;
    QString Title;
    bool Valid = false;

    // The definition converted to the other dialect.
    const QString& MappedDef() const { return FMappedDef; }
    void WriteMappedDef(const QString& Value) { FMappedDef = Value; }
    // The definition with generated parts filled in; plain Definition here.
    virtual QString GetFilledDefinition() const { return Definition; }
    QString FilledDefinition() const { return GetFilledDefinition(); }

private:
    QString FMappedDef;
};

// A definition object that also records how its name is written inside the definition text.
class TDefinition : public TBaseDefinition {
    Q_GADGET
    ZELVO_CLASS(TDefinition)
    Q_PROPERTY(bool QualifiedName READ QualifiedName WRITE SetQualifiedName)
    Q_PROPERTY(bool IncorrectName READ IncorrectName WRITE SetIncorrectName)
    Q_PROPERTY(int OwnerLine READ OwnerLine WRITE SetOwnerLine)
    Q_PROPERTY(int OwnerPos READ OwnerPos WRITE SetOwnerPos)
    Q_PROPERTY(bool BracketName READ BracketName WRITE SetBracketName)
    Q_PROPERTY(bool QuoteName READ QuoteName WRITE SetQuoteName)
    // Its own flag: TBasicObject::NameFixed belongs to the name shortening.
    Q_PROPERTY(bool NameFixed READ DefNameFixed WRITE SetNameFixed)

public:
    TDefinition() = default;

    bool QualifiedName() const { return FQualifiedName; }
    bool IncorrectName() const { return FIncorrectName; }
    int OwnerLine() const { return FOwnerLine; }
    int OwnerPos() const { return FOwnerPos; }
    bool BracketName() const { return FBracketName; }
    bool QuoteName() const { return FQuoteName; }
    bool DefNameFixed() const { return FNameFixed; }
    void SetQualifiedName(bool Value) { FQualifiedName = Value; }
    void SetIncorrectName(bool Value) { FIncorrectName = Value; }
    void SetOwnerLine(int Value) { FOwnerLine = Value; }
    void SetOwnerPos(int Value) { FOwnerPos = Value; }
    void SetBracketName(bool Value) { FBracketName = Value; }
    void SetQuoteName(bool Value) { FQuoteName = Value; }
    void SetNameFixed(bool Value) { FNameFixed = Value; }

    QString NoCompareList() const override;

private:
    int FOwnerLine = 0;
    int FOwnerPos = 0;
    bool FQualifiedName = false;
    bool FIncorrectName = false;
    bool FBracketName = false;
    bool FQuoteName = false;
    bool FNameFixed = false;
};
