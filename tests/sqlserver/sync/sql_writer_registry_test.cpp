/*
 * Checks how writer classes are registered and how the script manager picks one for an object. The
 * first test compares the fixed class list with the registry, by name, order and ancestry. The
 * other two go through a manager, which creates a writer already tied to the object and schema,
 * and the last one also runs that writer and reads its text.
 */
#include "sqlserver/sync/sql_writer_registry.h"

#include "sqlserver/sync/sql_script_manager.h"
#include "tests/support/qstring_printer.h"
#include "tests/support/sqlserver_model_builder.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace SqlModel;

TEST(SqlWriterRegistry, SixtyWritersRegisteredInOrderUnderTheirNames) {
    RegisterSQLServerScriptClasses();
    // The second call is deliberate: registering again must neither duplicate classes nor disturb
    // their order, so the count below stays 60 and not 120.
    RegisterSQLServerScriptClasses();
    const std::vector<TClassRef> Classes = SQLServerScriptClasses();
    // Stops the test here on a wrong count, because front() and back() on an empty vector are
    // undefined.
    ASSERT_EQ(Classes.size(), 60u);
    EXPECT_EQ(Classes.front()->ClassName(), QStringLiteral("TSQLSvrScript"));
    EXPECT_EQ(Classes.back()->ClassName(), QStringLiteral("TSQLSecurityPolicyScript"));
    QSet<QString> Names;
    for (TClassRef Class : Classes) {
        Names.insert(Class->ClassName());
        EXPECT_EQ(FindClass(Class->ClassName()), Class) << Class->ClassName().toStdString();
        EXPECT_TRUE(Class->InheritsFrom(TSQLSvrScript::StaticClass()));
        EXPECT_TRUE(Class->CanCreate());
    }
    // A set drops duplicates, so 60 names mean that no two writers share one and a lookup by name
    // is unambiguous.
    EXPECT_EQ(Names.size(), 60);
    // Registration keeps the table's order.
    std::vector<TClassRef> Registered;
    // Keeps just the writers derived from TSQLSvrScript, since other registered classes would
    // upset the comparison. Vector equality checks the order as well as the content.
    for (TClassRef Class : RegisteredClasses())
        if (Class->InheritsFrom(TSQLSvrScript::StaticClass())) Registered.push_back(Class);
    EXPECT_EQ(Registered, Classes);
    EXPECT_EQ(FindClass(u"TSQLSvrFileSpaceScript"), nullptr);
    // superClass() gives the immediate parent, which is stricter than the InheritsFrom check
    // above, where a more distant ancestor would also pass.
    EXPECT_EQ(TSQLSvr2005UserScript::StaticClass()->Meta()->superClass(), &TSQLSvrScript::staticMetaObject);
    EXPECT_EQ(TSQLSvrFileTableScript::StaticClass()->Meta()->superClass(), &TSQLSvr2008TableScript::staticMetaObject);
}

TEST(SqlWriterRegistry, ObjectsOfSeveralLevelsShareOneWriter) {
    RegisterSQLServerScriptClasses();
    auto Source = NewSchema(sv16);
    TSQLScriptManager Manager(Source.get(), nullptr);
    TSQL2012Table Older;
    TSQL2016Table Newer;
    // Both table classes must lead to the same writer class, so a 2016 table is written by the
    // 2012 writer.
    for (TBasicObject* Table : std::initializer_list<TBasicObject*>{&Older, &Newer}) {
        const auto Writer = Manager.CreateWriterByClass(Table);
        ASSERT_NE(Writer, nullptr);
        EXPECT_EQ(Writer->ClassName(), QStringLiteral("TSQLSvr2012TableScript"));
        EXPECT_EQ(Writer->ReadScriptObject(), Table);
        EXPECT_EQ(Writer->ReadSchema(), Source.get());
    }
}

TEST(SqlWriterRegistry, FileGroupWriterFoundByNameWritesItsObject) {
    RegisterSQLServerScriptClasses();
    auto Source = NewSchema(sv14);
    TSQLScriptManager Manager(Source.get(), Source.get());
    Manager.GenScriptAs = 2014;
    TSQLFileSpace* Space = AddFileSpace(*Source, QStringLiteral("Archive"), QStringLiteral("FG"));
    const auto Writer = Manager.CreateScriptObject(Space, 8);
    ASSERT_EQ(Writer->ClassName(), QStringLiteral("TSQLFileSpaceScript"));
    // Describe() produces the text and reports success; ScriptAsText() then reads what it
    // produced, so the order of the two calls matters.
    EXPECT_TRUE(Writer->Describe());
    EXPECT_EQ(Writer->ScriptAsText(),
              QStringLiteral("ALTER DATABASE [Sales] \r\n   ADD FILEGROUP [Archive]\r\nGO\r\n"));
}
