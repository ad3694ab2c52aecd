#pragma once

#include "compare/script_manager.h"

// What the Oracle and MySQL managers share: the set-up of a writer for a step's text, the foreign-key steps of a
// whole table, drop-then-create, and the texts one writer of a fixed kind gives (a function's, the script's end).
// A server kind makes the writers (CreateKindScriptWriter) and answers everything else.
class TServerScriptManager : public TScriptManager {
    Q_GADGET
    ZELVO_CLASS(TServerScriptManager)

public:
    using TScriptManager::TScriptManager;

    bool DropTableFKs(TBasicObject* Table) override;
    QString Describe_CreateAllFks(TBasicObject* SchemaObject) override;
    void DescribeScriptAsDropCreate(TBasicObject* SourceSchemaObject, TBasicObject* TargetSchemaObject) override;
    QString Describe_End() override;
    QString DescribeFunctionText(TBasicObject* Function);

protected:
    // Triggers in tables, mapping on, hints and print lines by the hint mode, quoted names and ";" endings, no
    // existence drops and no not-exists checks.
    void PrepareScriptWriter(TBaseScript* Writer) const;
    // Triggers in tables, mapping on, hints and print lines by the hint mode, quoted names and ";" endings.
    void ByHintMode(TBaseScript* Writer) const;
    // True when a step's writer keeps no hints its factory did not give it (the hint mode only takes them away);
    // otherwise the hint mode alone turns them on.
    virtual bool StepHintsAsMade() const { return false; }
};
