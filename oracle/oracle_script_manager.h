#pragma once

#include "compare/server_script_manager.h"

#include <memory>

class TOracleScript;
class TOracleSchema;

// Whole Oracle scripts: the text of single objects, the steps of a synchronisation script written through the
// Oracle writers, and the script frame (SQL*Plus settings, no transactions). It never talks to a server.
class TOracleScriptManager : public TKindScriptManager<TOracleScript> {
    Q_GADGET
    ZELVO_CLASS(TOracleScriptManager)

public:
    // Raises unless the source is an Oracle schema.
    explicit TOracleScriptManager(TSchema* SourceSchema = nullptr, TSchema* TargetSchema = nullptr,
                                  bool DetectSource = false);
    ~TOracleScriptManager() override;

    using TServerScriptManager::Describe;

    QString DescribeDataTypeText(TBasicObject* Column) override;
    QString DescribeSelectText(TBasicObject* Table) override;
    QString DescribeSelectColumnText(TBasicObject* Column, bool Raw) override;
    QString DescribeCompareInfoText(TBasicObject* Column) override;
    QString DescribeIndexCompareInfoText(TBasicObject* Index) override;
    QString DescribeTriggerText(TBasicObject* TableOrView) override;
    QString DescribeTableTriggers(TBasicObject* TableOrView) override;
    QString DescribeTableIndexes(TBasicObject* TableOrView) override;
    QString DescribeTableAsCreate(TBasicObject* TableOrView) override;
    QString DescribeCheckConstraintsText(TBasicObject* Table) override;
    QString DescribeObjectPermissions(TBasicObject* Object) override;
    bool TestColumnType(TColumn* Source, TColumn* Target) override;
    unsigned TestColumnBindings(TColumn* Source, TColumn* Target) override;
    QString Describe(TBasicObject* SchemaObject) override;
    void DescribeRawTableItemScript(TBasicObject* SourceSchemaObject, TBasicObject* TargetSchemaObject,
                                    TBaseObject* SourceTableObject, TBaseObject* TargetTableObject, TScriptMode Mode,
                                    TDescription Action) override;
    void DescribeObjectItemScript(TBasicObject*, TBasicObject*, TBaseObject*, TBaseObject*, TScriptMode) override {}
    void DescribeRawObjectItemScript(TBasicObject* SourceSchemaObject, TBasicObject* TargetSchemaObject,
                                     TBaseObject* SourceParentObject, TBaseObject* TargetParentObject, TScriptMode Mode,
                                     TDescription Action) override;
    using TServerScriptManager::DescribeScriptAsCreate;
    void DescribeScriptAsCreate(TBasicObject* SchemaObject, TBaseObject* SchemaParent, bool AddNewScriptItems) override;
    QString Describe_CreateAllExtProps(TBasicObject* SchemaObject) override;
    void DescribePermScript(TBasicObject* SchemaObject, TPermission* Permission, TScriptMode Mode) override;
    void DescribePropsScript(TBasicObject* SchemaObject, TExtendedProperty* ExtProperty, TScriptMode Mode) override;
    QString Describe_CreateDB(const QString& Details) override;
    QString Describe_Start() override;
    QString Describe_Start_Trans(bool) override { return QString(); }
    QString Describe_Top_Running_Trans(bool) override { return QString(); }
    QString Describe_Bot_Running_Trans(bool) override { return QString(); }
    QString Describe_End_Trans(bool, bool) override { return QString(); }
    QString Describe_DataAction(TBaseObject* SchemaObject, TDescDataAction DataAction) override;
    bool GetDependentItems(TBasicObject* SchemaObject, QStringList& ADependList, bool IgnoreFK) override;

    QString DescribeStd(TBasicObject* Object);
    QString DescribeDropDefault() { return QStringLiteral("-- ERROR unknown drop default"); }
    QString DescribeIndexScriptText(TBasicObject* Index);
    QString DescribeDropTriggerText(TBasicObject* Trigger);
    QString DescribeDDLTriggerState() { return QString(); }
    QString DescribeDropAllProps() { return QString(); }
    QString DescribeCreateTableItem(TBasicObject* Object) override;

protected:
    TClassRef WriterBaseClass() const override;
    QString WriterClassOf(const TBaseObject* Object) const override;
    TClassRef FixedWriterClass(int Kind) const override;
    std::unique_ptr<TBaseScript> NewFixedWriter(TBasicObject* Object, int Kind) override;
    QString WriterErrorText(int Kind, const TBasicObject* Object, const QString& Name) const override;
    // Kinds without a registered writer (roles; tables until theirs is registered) keep the text they have.
    bool UnregisteredWriterIsNone() const override { return true; }
    // A step's writer has hints only where the factory gave them (the comment options).
    bool StepHintsAsMade() const override { return true; }
    // A kind that merged its text into the pre section also returns it: written once.
    bool StepTextGuardsPre() const override { return true; }
    // A table item dropped on the way to its new form is written as that item's drop.
    TDescription DropItemAction(const TDependItem* Step) const override;
    std::optional<QString> DescribeKindText(TBasicObject* SchemaObject, TDescription Description) override;
    bool DescribeKindDropStep(TDependItem* Step) override;
    bool DescribeKindCreateStep(TDependItem* Step) override;
    const TStepForms& KindDropForms() const override;
    const TStepForms& KindCreateForms() const override;
    void DescribeRefreshModule(TBaseScript* Writer) override;
    void AlterDefinition(TBasicObject* Source, TBasicObject* Target) override;
    void DescribeTableRecreate(TBaseScript* Writer, TBaseList* Insert, TBaseObject* Target) override;
    void DescribeTableCreateRest(TBaseScript* Writer, TBaseObject* Table, bool AddNewScriptItems) override;
    void DescribeObjectCreate(TBaseScript* Writer, TBaseObject* Object) override;
    bool DropsAsView(const TBaseObject* Object) const override;
    void PrepareDropWriter(TBaseScript* Writer, const TBaseObject* Object) const override;
    void DescribeForeignKey(TBaseScript* Writer, TForeignKey* Key) override;
    void DescribeForeignKeyDrop(TBaseScript* Writer, TForeignKey* Key) override;
    void DescribeIndexDrop(TBaseScript* Writer, TIndex* Index) override;
    // Indexes are written by the plain writer.
    int IndexWriterKind() const override { return 9; }
    void DescribeColumnsAdd(TBaseScript* Writer, const QList<TBasicObject*>& Columns) override;
    void DescribeColumnDrop(TBaseScript* Writer, TBasicObject* Column) override;
    void DescribeColumnAlter(TBaseScript* Writer, TColumn* Column, int Mode, const QString& OldName) override;
    QString AlterTableHeading(TBaseTable* Table) const override;
    bool DescribeColumnTypeAlter(TBaseScript* Writer, TColumn* Source, TColumn* Target) override;
    void DescribeColumnAlterRest(TBaseScript* SourceWriter, TBaseScript* TargetWriter, TColumn* Source, TColumn* Target,
                                 unsigned Bits, bool Whole) override;

private:
    void AlterUDTColumn(TDependItem* Step, bool AsCreate);
    std::unique_ptr<TBaseList> FSourceSBList;
    std::unique_ptr<TBaseList> FTargetSBList;
};

// A manager that fills compare definitions: no target, no extended texts, compare mode, no hints. The loader and
// the compare's model conversion use it.
std::unique_ptr<TOracleScriptManager> MakeOracleDefinitionManager(TSchema* Schema, TOptions* Options);
