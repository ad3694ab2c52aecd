#pragma once

#include "compare/script_manager.h"

#include <memory>
#include <optional>

// What the Oracle and MySQL managers share: the set-up of a writer for a step's text, the foreign-key steps of a
// whole table, drop-then-create, and the texts one writer of a fixed kind gives (a function's, the script's end).
// The texts of a description and the steps of a script are dispatched here once; a server kind makes the writers
// (CreateKindScriptWriter) and answers, through the hooks, the descriptions and steps that are its own.
class TServerScriptManager : public TScriptManager {
    Q_GADGET
    ZELVO_CLASS(TServerScriptManager)

public:
    using TScriptManager::Describe;
    using TScriptManager::TScriptManager;

    bool FShowExtended = true;
    bool FShowProperties = true;
    bool FIncludeAddionalObjects = true;
    bool ShownAllExtProps = false;
    bool ShownAllPerms = false;

    QString Describe(TBasicObject* SchemaObject, TDescription Description) override;
    void Describe(TDependItem* Step, bool IsDrop) override;

    bool DropTableFKs(TBasicObject* Table) override;
    QString Describe_CreateAllFks(TBasicObject* SchemaObject) override;
    void DescribeScriptAsDropCreate(TBasicObject* SourceSchemaObject, TBasicObject* TargetSchemaObject) override;
    QString Describe_End() override;
    QString DescribeFunctionText(TBasicObject* Function);
    // A manager that fills compare definitions: no extended texts, compare mode, no hints.
    void UseForDefinitions(TOptions* Options);

protected:
    template <class T> static QList<T*> ItemsOf(const TBaseList* List) {
        QList<T*> R;
        if (List)
            for (TPersistent* Item : *List)
                if (auto* X = dynamic_cast<T*>(Item)) R += X;
        return R;
    }
    // A column a recreated table copies its rows through.
    static void AddInsertColumn(TBaseList& Insert, const TColumn* Column);
    // What every writer takes from the manager: options, modes, lists, brackets and the hint mode.
    void SetUpWriter(TBaseScript* Writer) const;
    // Triggers in tables, mapping on, hints and print lines by the hint mode, quoted names and ";" endings, no
    // existence drops and no not-exists checks.
    void PrepareScriptWriter(TBaseScript* Writer) const;
    // Triggers in tables, mapping on, hints and print lines by the hint mode, quoted names and ";" endings.
    void ByHintMode(TBaseScript* Writer) const;
    // True when a step's writer keeps no hints its factory did not give it (the hint mode only takes them away);
    // otherwise the hint mode alone turns them on.
    virtual bool StepHintsAsMade() const { return false; }

    // A kind's own text for a description, asked before the shared ones; no value where the kind leaves it to them.
    virtual std::optional<QString> DescribeKindText(TBasicObject*, TDescription) { return std::nullopt; }
    // A kind's own drop or create step, asked before the shared ones; false where the kind leaves it to them.
    virtual bool DescribeKindDropStep(TDependItem*) { return false; }
    virtual bool DescribeKindCreateStep(TDependItem*) { return false; }
    // The action a table item's drop step writes.
    virtual TDescription DropItemAction(const TDependItem* Step) const { return Step->DropAction; }
    // True when a create step's text is written only where neither the script nor its pre section holds text yet
    // (a kind that merges a text into the pre section also returns it).
    virtual bool StepTextGuardsPre() const { return false; }
    // The writer named by the object's ScriptClass; null where there is none.
    virtual std::unique_ptr<TBaseScript> CreateObjectWriter(TBasicObject*) { return nullptr; }
    virtual void DescribeRefreshModule(TBaseScript*) {}
    virtual void RecreateTable(TBaseObject*, TBaseObject*) {}
    virtual void AlterDefinition(TBasicObject*, TBasicObject*) {}
};
