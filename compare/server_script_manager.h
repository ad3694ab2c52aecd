#pragma once

#include "compare/script_manager.h"

#include <map>
#include <memory>
#include <optional>

class TForeignKey;
class TIndex;

// What the Oracle and MySQL managers share: the making and set-up of a writer for a step's text, the foreign-key
// steps of a whole table, drop-then-create, and the texts one writer of a fixed kind gives (a function's, the
// script's end). The texts of a description and the steps of a script are dispatched here once; a server kind
// names its writer classes, lists its own step actions by the shared form that writes them, and answers, through
// the hooks, the descriptions and steps that are its own.
class TServerScriptManager : public TScriptManager {
    Q_GADGET
    ZELVO_CLASS(TServerScriptManager)

public:
    using TScriptManager::Describe;
    using TScriptManager::DescribeScriptAsCreate;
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
    // A whole object: a table by the table writer, another by its class's writer; a table item on its own.
    void DescribeScriptAsCreate(TBasicObject* SchemaObject, bool AddNewScriptItems) override;
    void DescribeScriptAsDrop(TBasicObject* TargetSchemaObject) override;
    // A column, index or key created on its own; the text is also added to the script.
    virtual QString DescribeCreateTableItem(TBasicObject*) { return QString(); }
    // The column changes of the alter list, in groups through the table writers.
    void DescribeTableItems(TBaseList* Alter, TBaseTable* SourceTable, TBaseTable* TargetTable) override;
    // One changed column: the whole definition where its type changed, then its default, and the kind's own rest.
    void DescribeTableColumnAlter(TColumn* Source, TColumn* Target, TBaseTable* TargetTable, TBaseTable* SourceTable);
    QString Describe_End() override;
    QString DescribeFunctionText(TBasicObject* Function);
    QString DescribeTableText(TBasicObject* Table) override;
    // A foreign key's drop (its own pre section first) and its creation, through the key table's writer.
    QString DescribeFKDrop(TBasicObject* ForeignKey) override;
    QString DescribeFKCreate(TBasicObject* ForeignKey) override;
    // An index's drop, through the writer of IndexWriterKind; the manager's pre section and script after it.
    QString DescribeDropIndexText(TBasicObject* Index);
    // Writers by kind code (0 table, 1 column, 3 procedure, 5 view, 6 function, 7 trigger, 8 by the object's
    // ScriptClass, 9 plain), bound to this manager and set up from it.
    std::unique_ptr<TBaseScript> CreateKindScriptWriter(TBasicObject* Object, int Kind) override;
    // The writer named by an object's class (kind 8); null for what is no TBaseObject, and for a writer class that
    // is not registered where the kind has no writer for those (UnregisteredWriterIsNone).
    std::unique_ptr<TBaseScript> CreateClassWriter(TBasicObject* Object);
    // A manager that fills compare definitions: no extended texts, compare mode, no hints.
    void UseForDefinitions(TOptions* Options);

protected:
    // A writer this manager made, as the kind's writer class (every writer of the kind descends from it).
    template <class T> static std::unique_ptr<T> WriterAs(std::unique_ptr<TBaseScript> W) {
        return std::unique_ptr<T>(static_cast<T*>(W.release()));
    }
    // The class every writer of the kind descends from; a writer named by an object's class must.
    virtual TClassRef WriterBaseClass() const { return TBaseScript::StaticClass(); }
    // The class of a fixed kind code's writer; null for a code the kind has no writer for.
    virtual TClassRef FixedWriterClass(int) const { return nullptr; }
    // A fixed kind code's writer, not yet bound; by FixedWriterClass unless the kind makes it otherwise.
    virtual std::unique_ptr<TBaseScript> NewFixedWriter(TBasicObject* Object, int Kind);
    // The writer of the class so named for Object, not yet bound; raises unless it is one of the kind's writers.
    std::unique_ptr<TBaseScript> NewNamedWriter(TBasicObject* Object, const QString& Name);
    // What is said when a writer cannot be made: of a class by name (Name; kind 8) or of an unknown kind code.
    virtual QString WriterErrorText(int Kind, const TBasicObject* Object, const QString& Name) const;
    // The name of the writer class an object is written by.
    virtual QString WriterClassOf(const TBaseObject* Object) const;
    // True when an object whose writer class is not registered has no writer; otherwise asking for it raises.
    virtual bool UnregisteredWriterIsNone() const { return false; }
    static std::unique_ptr<TBaseScript> NewWriterOf(TClassRef Class);
    // Writes a step by the form the kind gives its action; false where it gives none.
    bool DescribeStepForm(TDependItem* Step, bool IsDrop);
    // A writer with print lines by the hint mode and mapped names, as single drops and keys are written.
    std::unique_ptr<TBaseScript> CreateMappedWriter(TBasicObject* Object, int Kind);
    // One object's text by its writer: hints by the hint mode, existence checks only where a scripter writes them.
    QString ObjectText(TBaseScript* Writer) const;
    // The manager's pre section and script as one text.
    QString SectionsText() const;
    // A table writer's foreign-key steps, and an index's drop by the writer of IndexWriterKind.
    virtual void DescribeForeignKey(TBaseScript*, TForeignKey*) {}
    virtual void DescribeForeignKeyDrop(TBaseScript*, TForeignKey*) {}
    virtual void DescribeIndexDrop(TBaseScript*, TIndex*) {}
    virtual int IndexWriterKind() const { return 0; }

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
    // The shared forms that write a kind's own step actions.
    enum class TStepForm {
        Skip,
        Drop,
        DropTableItem,
        DropObjectItem,
        Create,
        AlterTableItem,
        CreateTableItem,
        AlterObjectItem,
        CreateObjectItem,
        AlterDefinition
    };
    using TStepForms = std::map<TDescription, TStepForm>;
    // The kind's own drop actions (by DropAction) and create actions (by CreateAction) a shared form writes;
    // asked after DescribeKindDropStep and DescribeKindCreateStep, before the shared cases.
    virtual const TStepForms& KindDropForms() const;
    virtual const TStepForms& KindCreateForms() const;
    // A kind's own drop or create step, asked before the shared ones; false where the kind leaves it to them.
    virtual bool DescribeKindDropStep(TDependItem*) { return false; }
    virtual bool DescribeKindCreateStep(TDependItem*) { return false; }
    // The action a table item's drop step writes.
    virtual TDescription DropItemAction(const TDependItem* Step) const { return Step->DropAction; }
    // True when a create step's text is written only where neither the script nor its pre section holds text yet
    // (a kind that merges a text into the pre section also returns it).
    virtual bool StepTextGuardsPre() const { return false; }
    // A module's refresh, by its class's writer.
    virtual void DescribeRefreshModule(TBaseScript*) {}
    // What follows a new table's text: its keys and, for a scripter, its own items' steps; the text goes in.
    virtual void DescribeTableCreateRest(TBaseScript*, TBaseObject*, bool) {}
    // A whole object other than a table, by its class's writer.
    virtual void DescribeObjectCreate(TBaseScript* Writer, TBaseObject*) { Writer->Describe(); }
    // True where a view is dropped by the view writer, not by its class's.
    virtual bool DropsAsView(const TBaseObject*) const { return true; }
    // The drop writer's print lines and sections.
    virtual void PrepareDropWriter(TBaseScript*, const TBaseObject*) const {}
    // A table writer's column steps: new columns, a dropped one, one alteration (a mode of the writer's own
    // numbering, the old name where it renames); and the heading of a table's group of column changes.
    virtual void DescribeColumnsAdd(TBaseScript*, const QList<TBasicObject*>&) {}
    virtual void DescribeColumnDrop(TBaseScript*, TBasicObject*) {}
    virtual void DescribeColumnAlter(TBaseScript*, TColumn*, int, const QString&) {}
    virtual QString AlterTableHeading(TBaseTable*) const { return QString(); }
    // The alteration of a changed column's type; true where it wrote the whole definition.
    virtual bool DescribeColumnTypeAlter(TBaseScript* Writer, TColumn* Source, TColumn* Target);
    // What follows the type and the default: a rename, the nullability, the collation, as the kind writes them.
    virtual void DescribeColumnAlterRest(TBaseScript*, TBaseScript*, TColumn*, TColumn*, unsigned, bool) {}
    // A table re-created with its rows copied from Target through the columns it keeps (CopiesColumn); nothing
    // without a Target.
    void RecreateTable(TBaseObject* Source, TBaseObject* Target);
    virtual bool CopiesColumn(const TColumn*) const { return true; }
    // The table writer's re-creation of its table as Target, the rows copied through Insert.
    virtual void DescribeTableRecreate(TBaseScript*, TBaseList*, TBaseObject*) {}
    virtual void AlterDefinition(TBasicObject*, TBasicObject*) {}
};

// A server kind's manager whose writers are all of the kind's writer class (TKindScript).
template <class TKindScript> class TKindScriptManager : public TServerScriptManager {
public:
    using TServerScriptManager::TServerScriptManager;

    std::unique_ptr<TKindScript> CreateScriptWriter(TBasicObject* Object, int Kind) {
        return WriterAs<TKindScript>(CreateKindScriptWriter(Object, Kind));
    }
    std::unique_ptr<TKindScript> CreateClassScriptWriter(TBasicObject* Object) {
        return WriterAs<TKindScript>(CreateClassWriter(Object));
    }
};
