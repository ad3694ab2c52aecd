/*
 * Declares the manager that turns a MySQL schema, and its differences from a target, into script
 * text, and a factory for a manager without a target. Public methods return text or leave it in
 * the manager's sections; the protected ones are hooks that answer for MySQL or steer a writer
 * passed to them. Hooks that take a TBaseScript and need a MySQL method cast it without a test, so
 * the writer must come from this class's own kind map.
 */
#pragma once

#include "compare/server_script_manager.h"

#include <memory>

class TMySQLSchema;
class TMySQLScript;
class TMySQLTableScript;

// Whole MySQL scripts: the text of single objects, the steps of a synchronisation script written through the MySQL
// writers, and the script frame. It never talks to a server.
class TMySQLScriptManager : public TKindScriptManager<TMySQLScript> {
    Q_GADGET
    ZELVO_CLASS(TMySQLScriptManager)

public:
    // Raises unless the source is a MySQL schema.
    explicit TMySQLScriptManager(TSchema* SourceSchema = nullptr, TSchema* TargetSchema = nullptr,
                                 bool DetectSource = false);

    using TServerScriptManager::Describe;

    QString DescribeDataTypeText(TBasicObject* Column) override;
    // A column's own COMMENT as the server keeps it.
    QString DescribeCommentText(TBasicObject* Column) override;
    QString DescribeSelectText(TBasicObject* Table) override;
    // Raw gives the name with a space after it, otherwise the name ends the text.
    QString DescribeSelectColumnText(TBasicObject* Column, bool Raw) override;
    // Character set, collation, AUTO_INCREMENT and comment; nullability is left out.
    QString DescribeCompareInfoText(TBasicObject* Column) override;
    QString DescribeIndexCompareInfoText(TBasicObject* Index) override;
    QString DescribeTriggerText(TBasicObject* TableOrView) override;
    // Gives the drops of a table's triggers, where DescribeTriggerText gives their definitions.
    QString DescribeTableTriggers(TBasicObject* TableOrView) override;
    // Gives the drops of the indexes, the primary key excepted.
    QString DescribeTableIndexes(TBasicObject* TableOrView) override;
    // Creates the indexes of a table, not the table, and is empty when there are none.
    QString DescribeTableAsCreate(TBasicObject* TableOrView) override;
    // True when the column has to be restated in full, false when either side is null.
    bool TestColumnType(TColumn* Source, TColumn* Target) override;
    unsigned TestColumnBindings(TColumn* Source, TColumn* Target) override;
    QString Describe(TBasicObject* SchemaObject) override;
    // Empties the sections and leaves the script in them. A drop uses the target item, or the
    // source item when there is no target.
    void DescribeRawTableItemScript(TBasicObject* SourceSchemaObject, TBasicObject* TargetSchemaObject,
                                    TBaseObject* SourceTableObject, TBaseObject* TargetTableObject, TScriptMode Mode,
                                    TDescription Action) override;
    void DescribeRawObjectItemScript(TBasicObject* SourceSchemaObject, TBasicObject* TargetSchemaObject,
                                     TBaseObject* SourceParentObject, TBaseObject* TargetParentObject, TScriptMode Mode,
                                     TDescription Action) override;
    QString Describe_CreateDB(const QString& Details) override;
    QString Describe_Start() override;
    bool GetDependentItems(TBasicObject* SchemaObject, QStringList& ADependList, bool IgnoreFK) override;

    QString DescribeDropFullTextText(TBasicObject* Index);
    QString DescribeDropTriggerText(TBasicObject* Trigger);
    // Returns an empty text for a trigger and for a foreign key; the statement for the key is left
    // in the sections.
    QString DescribeCreateTableItem(TBasicObject* Object) override;

protected:
    TClassRef WriterBaseClass() const override;
    TClassRef FixedWriterClass(int Kind) const override;
    // An empty string means that the kind has no text, nullopt that it is not answered here.
    std::optional<QString> DescribeKindText(TBasicObject* SchemaObject, TDescription Description) override;
    bool DescribeKindDropStep(TDependItem* Step) override;
    const TStepForms& KindDropForms() const override;
    const TStepForms& KindCreateForms() const override;
    void DescribeRefreshModule(TBaseScript* Writer) override;
    // A view becomes an ALTER; another definition is dropped, if a target is given, and created
    // again.
    void AlterDefinition(TBasicObject* Source, TBasicObject* Target) override;
    bool CopiesColumn(const TColumn* Column) const override;
    void DescribeTableRecreate(TBaseScript* Writer, TBaseList* Insert, TBaseObject* Target) override;
    void DescribeTableCreateRest(TBaseScript* Writer, TBaseObject* Table, bool AddNewScriptItems) override;
    void PrepareDropWriter(TBaseScript* Writer, const TBaseObject* Object) const override;
    void DescribeForeignKey(TBaseScript* Writer, TForeignKey* Key) override;
    void DescribeForeignKeyDrop(TBaseScript* Writer, TForeignKey* Key) override;
    void DescribeIndexDrop(TBaseScript* Writer, TIndex* Index) override;
    void DescribeColumnsAdd(TBaseScript* Writer, const QList<TBasicObject*>& Columns) override;
    void DescribeColumnDrop(TBaseScript* Writer, TBasicObject* Column) override;
    void DescribeColumnAlter(TBaseScript* Writer, TColumn* Column, int Mode, const QString& OldName) override;
    QString AlterTableHeading(TBaseTable* Table) const override;
    bool DescribeColumnTypeAlter(TBaseScript* Writer, TColumn* Source, TColumn* Target) override;
    // Writes nothing when Whole is set. A rename goes to the target's writer, a collation change
    // to the source's.
    void DescribeColumnAlterRest(TBaseScript* SourceWriter, TBaseScript* TargetWriter, TColumn* Source, TColumn* Target,
                                 unsigned Bits, bool Whole) override;
};

// A manager that fills compare definitions: no target, no extended texts, compare mode, no hints. The loader and
// the compare's model conversion use it.
std::unique_ptr<TMySQLScriptManager> MakeMySQLDefinitionManager(TSchema* Schema, TOptions* Options);
