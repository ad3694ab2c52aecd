#pragma once

#include "oracle/oracle_script.h"

class TBaseDefinition;
class TOracleMaterializedView;

// A writer of stored code (view, materialized view, procedure, function, trigger, package, package body, type):
// the stored definition after its head, through the dialect mapper in compare mode.
class TOracleCodeScript : public TOracleScript {
    Q_GADGET
    ZELVO_CLASS(TOracleCodeScript)

public:
    using TOracleScript::TOracleScript;

protected:
    struct TCodeKind {
        QString Hint;  // the header comment
        QString Print; // the progress text, %1 the name
        QString Word;  // the kind word in front of the compare text
        bool AddSlash = true;
        bool TakeMapped = true; // write the object's mapped definition in gsmScripter
        int Head = -1;
    };
    // The frame and the statement; False when the script object is not a T.
    template <class T> bool DescribeCode(const TCodeKind& Kind);
    bool WriteCode(TBaseDefinition* Obj, const TCodeKind& Kind, const QString& TableName);
    // The main section as one text.
    QString MainText() const;
};

class TOracleViewScript : public TOracleCodeScript {
    Q_GADGET
    ZELVO_CLASS(TOracleViewScript)

public:
    using TOracleCodeScript::TOracleCodeScript;
    bool Describe() override;
    QString DescribeName(int Style) const override;
};

class TOracleMaterialViewScript : public TOracleCodeScript {
    Q_GADGET
    ZELVO_CLASS(TOracleMaterialViewScript)

public:
    using TOracleCodeScript::TOracleCodeScript;
    using TOracleScript::DescribeAlter;
    bool Describe() override;
    QString DescribeName(int Style) const override;
    // The changed refresh and rewrite settings against the target's view; always False, the text is in the
    // sections.
    bool DescribeAlter(TOracleMaterializedView* TgtView);
};

class TOracleSPScript : public TOracleCodeScript {
    Q_GADGET
    ZELVO_CLASS(TOracleSPScript)

public:
    using TOracleCodeScript::TOracleCodeScript;
    bool Describe() override;
    QString DescribeName(int Style) const override;
};

class TOracleFuncScript : public TOracleCodeScript {
    Q_GADGET
    ZELVO_CLASS(TOracleFuncScript)

public:
    using TOracleCodeScript::TOracleCodeScript;
    bool Describe() override;
    QString DescribeName(int Style) const override;
};

class TOracleTriggerScript : public TOracleCodeScript {
    Q_GADGET
    ZELVO_CLASS(TOracleTriggerScript)

public:
    using TOracleCodeScript::TOracleCodeScript;
    bool Describe() override;
    QString DescribeName(int Style) const override;
    bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
    // ALTER TRIGGER ... DISABLE (Active) or ENABLE.
    bool DescribeDoDisable(bool Active, bool WithClear);
};

class TOraclePackageScript : public TOracleCodeScript {
    Q_GADGET
    ZELVO_CLASS(TOraclePackageScript)

public:
    using TOracleCodeScript::TOracleCodeScript;
    bool Describe() override;
    QString DescribeName(int Style) const override;
};

class TOraclePackageBodyScript : public TOracleCodeScript {
    Q_GADGET
    ZELVO_CLASS(TOraclePackageBodyScript)

public:
    using TOracleCodeScript::TOracleCodeScript;
    bool Describe() override;
    QString DescribeName(int Style) const override;
};

class TOracleUDTScript : public TOracleCodeScript {
    Q_GADGET
    ZELVO_CLASS(TOracleUDTScript)

public:
    using TOracleCodeScript::TOracleCodeScript;
    bool Describe() override;
    // 0 the type, 3 the type body.
    QString DescribeName(int Style) const override;
    bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
};

class TOracleSynonymScript : public TOracleScript {
    Q_GADGET
    ZELVO_CLASS(TOracleSynonymScript)

public:
    using TOracleScript::TOracleScript;
    bool Describe() override;
    QString DescribeName(int Style) const override;
};

class TOracleSequenceScript : public TOracleScript {
    Q_GADGET
    ZELVO_CLASS(TOracleSequenceScript)

public:
    using TOracleScript::TOracleScript;
    bool Describe() override;
    QString DescribeName(int Style) const override;
};

class TOraDBSchemaScript : public TOracleScript {
    Q_GADGET
    ZELVO_CLASS(TOraDBSchemaScript)

public:
    using TOracleScript::TOracleScript;
    bool Describe() override;
    QString DescribeName(int) const override { return QString(); }
};

class TOracleUserScript : public TOracleScript {
    Q_GADGET
    ZELVO_CLASS(TOracleUserScript)

public:
    using TOracleScript::TOracleScript;
    bool Describe() override;
    QString DescribeName(int Style) const override;
    // The roles granted to the user, one GRANT each, then the roles not enabled at log-on; False when it has none.
    bool DescribeGrantedRoles() override;
};

// The role class names no writer of its own; the manager picks this one for it.
class TOracleRoleScript : public TOracleScript {
    Q_GADGET
    ZELVO_CLASS(TOracleRoleScript)

public:
    using TOracleScript::TOracleScript;
    bool Describe() override;
    QString DescribeName(int Style) const override;
    // The roles granted to the role, one GRANT each; False when it has none.
    bool DescribeGrantedRoles() override;
};

class TOracleDBLinkScript : public TOracleScript {
    Q_GADGET
    ZELVO_CLASS(TOracleDBLinkScript)

public:
    using TOracleScript::TOracleScript;
    bool Describe() override;
    QString DescribeName(int Style) const override;
};

class TOracleXMLSchemaCollectionScript : public TOracleScript {
    Q_GADGET
    ZELVO_CLASS(TOracleXMLSchemaCollectionScript)

public:
    using TOracleScript::TOracleScript;
    bool Describe() override;
    QString Describe_AlterAuth() override { return QStringLiteral("Not defined"); }
};

class TOracleCatalogScript : public TOracleScript {
    Q_GADGET
    ZELVO_CLASS(TOracleCatalogScript)

public:
    using TOracleScript::TOracleScript;
    bool Describe() override;
    QString DescribeName(int) const override { return QString(); }
};
