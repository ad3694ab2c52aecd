/*
 * Builds a small SQL Server container in memory, writes it to an XML file, loads that file into a
 * second, empty container and compares the two. The class registrations come first, then the save,
 * then the load. The checks look at the class of an item as well as its values, since an item that
 * came back as a base class would have lost the fields of its level.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/model/generic_registration.h"
#include "core/model/model_registration.h"
#include "core/persist/pfxml.h"
#include "schema/mapper/mapper_registration.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_registration.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "tests/support/qstring_printer.h"

namespace {

// A container written to a snapshot file comes back with its level, its item classes and their state.
TEST(SQLServerSnapshot, ContainerRoundTripsThroughTheProjectFileEngine) {
    // Registered before saving and loading because the reader has to create tables, columns,
    // indexes and views of the right class from what the file holds.
    RegisterModelBaseClasses();
    RegisterGenericKinds();
    RegisterMapperClasses();
    RegisterSQLServerClasses();

    TSQL2019Schema Source;
    Source.ServerName = QStringLiteral("srv");
    Source.DatabaseName = QStringLiteral("Sales");
    // The items are made with new and handed to their lists by Add; nothing here deletes them
    // afterwards.
    auto* Table = new TSQL2016Table();
    Table->WriteName(QStringLiteral("Orders"));
    Table->WriteOwner(QStringLiteral("dbo"));
    Table->LockEscalation = leAuto;
    Table->TemporalType = 2;
    Source.Tables()->Add(Table);
    auto* Col = new TSQL2016Column();
    Col->ColName = QStringLiteral("Note");
    Col->WriteDataType(QStringLiteral("nvarchar"));
    Col->BaseType = QStringLiteral("nvarchar");
    // -1 is the length without a limit. The 2019 container has to give it back as the size text
    // "-1", not as a number of characters.
    Col->SetRawSize(-1);
    Col->IsMasked = true;
    Table->Columns()->Add(Col);
    auto* Index = new TSQL2014Index();
    Index->WriteIndexName(QStringLiteral("IX_Note"));
    Index->IndexType = itIndex;
    // A list of strings, to cover a value that has several parts in the file.
    Index->Included = {QStringLiteral("A"), QStringLiteral("B")};
    Index->WriteLvl2Grid(glHigh);
    Table->Indexes()->Add(Index);
    auto* View = new TSQL2012View();
    View->WriteName(QStringLiteral("V1"));
    View->Definition = QStringLiteral("CREATE VIEW V1 AS SELECT 1");
    Source.Views()->Add(View);

    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString File = Dir.filePath(QStringLiteral("snapshot.xml"));
    TPFXML Writer;
    // The same object name, "Snapshot", is used for the save and for the load.
    ASSERT_TRUE(Writer.SaveObjectToFile(QStringLiteral("Snapshot"), File, &Source));

    // A fresh container, so the tables, names and views checked below can have come from the file
    // alone.
    TSQL2019Schema Target;
    TPFXML Reader;
    ASSERT_TRUE(Reader.LoadObjectFromFile(QStringLiteral("Snapshot"), File, &Target));
    EXPECT_EQ(Target.SchemaLevel(), 2019);
    EXPECT_EQ(Target.FSchemaVersion, sv19);
    EXPECT_EQ(Target.DatabaseName, QStringLiteral("Sales"));
    ASSERT_EQ(Target.Tables()->Count(), 1);
    // The cast tests the class that the reader created. The null check has to stop the test,
    // because the next lines use the pointer.
    auto* ReadTable = dynamic_cast<TSQL2016Table*>(Target.Tables()->Items(0));
    ASSERT_NE(ReadTable, nullptr);
    // The display name joins owner and name, so this one check covers both fields.
    EXPECT_EQ(ReadTable->DisplayName(), QStringLiteral("dbo.Orders"));
    EXPECT_EQ(ReadTable->LockEscalation, leAuto);
    EXPECT_EQ(ReadTable->TemporalType, 2);
    ASSERT_EQ(ReadTable->Columns()->Count(), 1);
    auto* ReadCol = dynamic_cast<TSQL2016Column*>(ReadTable->Columns()->Items(0));
    ASSERT_NE(ReadCol, nullptr);
    EXPECT_EQ(ReadCol->Size(), QStringLiteral("-1"));
    EXPECT_TRUE(ReadCol->IsMasked);
    ASSERT_EQ(ReadTable->Indexes()->Count(), 1);
    auto* ReadIndex = dynamic_cast<TSQL2014Index*>(ReadTable->Indexes()->Items(0));
    ASSERT_NE(ReadIndex, nullptr);
    EXPECT_EQ(ReadIndex->Included, QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(ReadIndex->FLvl2Grid, glHigh);
    ASSERT_EQ(Target.Views()->Count(), 1);
    // For the view its class is checked, not its definition.
    EXPECT_NE(dynamic_cast<TSQL2012View*>(Target.Views()->Items(0)), nullptr);
}

} // namespace
