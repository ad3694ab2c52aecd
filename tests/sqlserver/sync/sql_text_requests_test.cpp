/*
 * Checks the SQL text that the script manager returns when one model object is asked for directly,
 * outside a full synchronisation run. A rig owns the schema, the options, the alert list and the
 * manager, and its constructor fixes the script mode and hint mode. Each test puts a few
 * hand-built objects in place, calls one of the describing methods and compares the returned text,
 * either by exact value, by fragments or against a golden file. The last test instead reads the
 * text back from the objects after the manager has filled them in.
 */
#include "sqlserver/sync/sql_script_manager.h"

#include "core/model/alert_list.h"
#include "core/model/constraint.h"
#include "core/model/permission.h"
#include "schema/sqlserver/sqlserver_base.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "sqlserver/sync/sql_writer_registry.h"
#include "tests/support/golden.h"
#include "tests/support/qstring_printer.h"
#include "tests/support/sqlserver_model_builder.h"

#include <gtest/gtest.h>

using namespace SqlModel;

namespace {

// Manager is declared last so that it is destroyed first, while the schema, options and alert list
// it received as raw pointers still exist.
struct TTextRig {
    std::unique_ptr<TSQLSvrBaseSchema> Source = NewSchema(sv16);
    std::unique_ptr<TOptions> Options = CompareOptions();
    TAlertList Alerts;
    std::unique_ptr<TSQLScriptManager> Manager;

    // Loaders ask without a target schema.
    explicit TTextRig(TGenScriptMode Mode = gsmCompare, THintMode Hints = hmNone) {
        RegisterSQLServerScriptClasses();
        Manager = std::make_unique<TSQLScriptManager>(Source.get(), nullptr);
        Manager->WriteOptions(Options.get());
        Manager->UseAlertList(&Alerts);
        Manager->GenScriptMode = Mode;
        Manager->ScriptHintMode = Hints;
    }
};

// The int type is set twice, through WriteDataType and as BaseType, and InTable is set by hand to
// point back at the table that holds the column.
TSQLBaseColumn* AddColumn(TSQLTable* Table, const QString& Name) {
    auto* C = NewItem<TSQLBaseColumn>(Table->Columns());
    C->ColName = Name;
    C->WriteDataType(QStringLiteral("int"));
    C->BaseType = QStringLiteral("int");
    C->InTable = Table;
    return C;
}

// The view carries one permission and one extended property so that tests can tell a text with
// hints from a text that is the definition alone.
TSQL2005View* AddView(TSQLSvrBaseSchema& Schema) {
    auto* View = NewItem<TSQL2005View>(Schema.Views());
    View->WriteOwner(QStringLiteral("dbo"));
    View->WriteName(QStringLiteral("V1"));
    View->Definition = QStringLiteral("CREATE VIEW dbo.V1 AS SELECT 1 AS a");
    View->Quoted = true;
    auto* P = NewItem<TSQLPermission>(View->Permissions());
    P->User = QStringLiteral("Sales");
    P->ActionName = QStringLiteral("SELECT");
    P->ProtectType = 205;
    auto* E = NewItem<TExtendedProperty>(View->Properties());
    E->PropName = QStringLiteral("MS_Description");
    E->PropValue = QStringLiteral("A view");
    // These three fields repeat the view's owner, kind and name as plain text, so renaming the
    // view above means changing them here as well.
    E->ParentOwner = QStringLiteral("dbo");
    E->ParentType = QStringLiteral("VIEW");
    E->Parent = QStringLiteral("V1");
    return View;
}

} // namespace

TEST(SqlTextRequests, CompareTextWithoutHintsIsTheDefinitionOnly) {
    TTextRig Rig;
    TSQL2005View* View = AddView(*Rig.Source);
    // The stored definition has no line end, and the returned text gains exactly one \r\n. Exact
    // equality also proves that neither the permission nor the property was written.
    EXPECT_EQ(Rig.Manager->Describe(View), QStringLiteral("CREATE VIEW dbo.V1 AS SELECT 1 AS a\r\n"));
    // The rig takes its hint mode at construction, so the commented case gets a rig and a view of
    // its own.
    TTextRig Commented(gsmCompare, hmAsComment);
    TSQL2005View* Other = AddView(*Commented.Source);
    const QString Text = Commented.Manager->Describe(Other);
    EXPECT_TRUE(Text.contains(QStringLiteral("GRANT SELECT"))) << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("sp_addextendedproperty"))) << Text.toStdString();
}

TEST(SqlTextRequests, DisplayTextsMatchGolden) {
    TTextRig Rig(gsmDisplay, hmAsComment);
    TSQL2005View* View = AddView(*Rig.Source);
    auto* Type = NewItem<TSQLUDT>(Rig.Source->UDTs());
    Type->WriteOwner(QStringLiteral("dbo"));
    Type->WriteName(QStringLiteral("Code"));
    Type->BaseType = QStringLiteral("varchar");
    Type->SetRawSize(20);
    // The marker lines let one golden file hold three requests and show which of them a difference
    // belongs to.
    const QString Text = QStringLiteral("-- ==== view\r\n") + Rig.Manager->Describe(View) +
                         QStringLiteral("-- ==== view text\r\n") + Rig.Manager->DescribeViewText(View) +
                         QStringLiteral("-- ==== type\r\n") + Rig.Manager->DescribeUDTText(Type);
    EXPECT_GOLDEN(QStringLiteral("sqlserver"), QStringLiteral("text_requests_display.sql"), Text);
}

TEST(SqlTextRequests, AFileTableIsDescribedLikeATable) {
    TTextRig Rig;
    auto FileTable = std::make_unique<TSQLFileTable>();
    // The file table belongs to the test and is not put in a list of the schema, so it has to be
    // describable from the pointer alone.
    TSQLFileTable* Files = FileTable.get();
    Files->WriteOwner(QStringLiteral("dbo"));
    Files->WriteName(QStringLiteral("Docs"));
    Files->ObjectType = otFileTable;
    const QString Text = Rig.Manager->Describe(Files);
    // Without this check, two empty texts would satisfy the equality below.
    EXPECT_FALSE(Text.isEmpty());
    EXPECT_EQ(Text, Rig.Manager->DescribeTableText(Files));
}

TEST(SqlTextRequests, AnIndexAskedAsAnObjectIsEmptyItsCompareTextIsNot) {
    TTextRig Rig;
    TSQLTable* Orders = AddTable(*Rig.Source, QStringLiteral("dbo"), QStringLiteral("Orders"));
    AddColumn(Orders, QStringLiteral("Id"));
    TSQLIndex* Index = AddIndex(Orders, QStringLiteral("IX_Orders"), itIndex, {QStringLiteral("Id")});
    // QString treats null and empty as equal, so either result passes here.
    EXPECT_EQ(Rig.Manager->Describe(Index), QString());
    EXPECT_FALSE(Rig.Manager->DescribeIndexCompareInfoText(Index).isEmpty());
}

TEST(SqlTextRequests, ForeignKeyCompareTextIsOneLineWithoutGo) {
    TTextRig Rig(gsmScripter);
    // The existence check is switched on in scripter mode to show that the compare text of a key
    // still stays on one line.
    Rig.Options->ReadScriptOptions()->SetAddNotExistCheck(true);
    TSQLTable* Orders = AddTable(*Rig.Source, QStringLiteral("dbo"), QStringLiteral("Orders"));
    TSQLTable* Customers = AddTable(*Rig.Source, QStringLiteral("dbo"), QStringLiteral("Customers"));
    AddColumn(Orders, QStringLiteral("CustomerId"));
    AddColumn(Customers, QStringLiteral("Id"));
    auto* Key = NewItem<TForeignKey>(Orders->ForeignKeys());
    ASSERT_NE(Key, nullptr);
    Key->KeyName = QStringLiteral("FK_Orders_Customers");
    Key->FKTable = Orders;
    Key->RefTable = Customers;
    NewItem<TConstraintCol>(Key->Columns())->ColName = QStringLiteral("CustomerId");
    NewItem<TConstraintCol>(Key->References())->ColName = QStringLiteral("Id");
    const QString Text = Rig.Manager->Describe(Key, tdFKCompareInfo);
    EXPECT_FALSE(Text.contains(u'\n')) << Text.toStdString();
    // The search is case-sensitive and matches anywhere, so a table or column name containing a
    // capital GO would also fail it.
    EXPECT_FALSE(Text.contains(QStringLiteral("GO"))) << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("FOREIGN KEY ([CustomerId]) REFERENCES [dbo].[Customers] ([Id])")))
        << Text.toStdString();
}

TEST(SqlTextRequests, FillDefinitionsWithoutATargetFillsEveryDefinition) {
    TTextRig Rig;
    TSQL2005View* View = AddView(*Rig.Source);
    auto* Type = NewItem<TSQLUDT>(Rig.Source->UDTs());
    Type->WriteOwner(QStringLiteral("dbo"));
    Type->WriteName(QStringLiteral("Code"));
    Type->BaseType = QStringLiteral("varchar");
    Type->SetRawSize(20);
    Rig.Manager->FillDefinitions(Rig.Source.get(), false);
    // Definitions are rewritten in place. The view already had one and gains only its line end,
    // while the type started with none and receives a complete CREATE TYPE batch closed by GO.
    EXPECT_EQ(View->Definition, QStringLiteral("CREATE VIEW dbo.V1 AS SELECT 1 AS a\r\n"));
    EXPECT_EQ(Type->Definition, QStringLiteral("CREATE TYPE [dbo].[Code] FROM [varchar](20) NOT NULL\r\nGO\r\n"));
}
