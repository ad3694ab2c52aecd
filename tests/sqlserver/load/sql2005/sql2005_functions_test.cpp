/*
 * Loads functions and CLR modules from scripted answers and checks their types, texts, parameters
 * and alerts. SQL functions and CLR modules come from two separate fetches that share the function
 * list of the schema, and the CLR fetch fills the procedure list as well. Missing settings or
 * owners do not keep an object out: it is loaded with what is known, and a missing owner adds an
 * alert. The object filter and a failing query are tested for both fetches.
 */
#include "tests/sqlserver/load/sql2005/sql2005_code_support.h"

#include <gtest/gtest.h>

namespace {

// Reads by position in the order of loading, so the indexes used in the tests follow the rows of
// the fixture.
TSQL2005UserFunction* Function(const TCodeScene& X, int Index) {
    return X.Schema()->Functions()->Item<TSQL2005UserFunction>(Index);
}

// Parameters and result columns share one class, so this reads from either list.
TSQLParamColumn* Param(const TBaseList* List, int Index) {
    return List->Item<TSQLParamColumn>(Index);
}

TEST(Sql2005CodeFunctions, TypesEncryptionAndAnOwnerlessFunction) {
    TCodeScene X(sv14);
    X.UseCode("functions_sv14.fixture");
    ASSERT_TRUE(X.Load->FetchFunctions()) << X.Alerts().join(u'\n').toStdString();
    ASSERT_EQ(X.Schema()->Functions()->Count(), 5);
    EXPECT_EQ(Function(X, 0)->ClassName(), "TSQL2008UserFunction");
    EXPECT_EQ(Function(X, 0)->FunctionType, ftInline);
    EXPECT_TRUE(Function(X, 0)->SchemaBound);
    EXPECT_TRUE(Function(X, 0)->HasExtDef);
    EXPECT_EQ(Function(X, 1)->FunctionType, ftScalar);
    EXPECT_TRUE(Function(X, 1)->NullOnNullInput);
    EXPECT_EQ(Function(X, 2)->FunctionType, ftTable);
    EXPECT_EQ(Function(X, 2)->Definition, "CREATE FUNCTION dbo.Tabled() RETURNS @t TABLE (a int) AS BEGIN RETURN END");

    // The text of an encrypted function cannot be read, so a comment line stands in for the
    // definition and the flag tells it apart from a real one.
    TSQL2005UserFunction* Hidden = Function(X, 3);
    EXPECT_EQ(Hidden->Definition, "-- Function is encrypted");
    EXPECT_TRUE(Hidden->Encrypted);
    // NULL settings read as off here.
    EXPECT_FALSE(Hidden->Quoted || Hidden->AnsiNulls || Hidden->SchemaBound);

    // A function without an owner is loaded all the same, with one alert.
    EXPECT_EQ(Function(X, 4)->ReadName(), "Orphan");
    EXPECT_EQ(X.Alerts(), QStringList({"Within:Value Assign - Owner is Null in Orphan"}));
    EXPECT_EQ(X.Progress, QStringList({"Loading Functions 2", "Loading Functions 4", "Functions Loaded 1"}));
}

TEST(Sql2005CodeFunctions, ClrModulesWithParametersAndResultColumns) {
    TCodeScene X(sv14);
    X.UseCode("clr_sv14.fixture");
    ASSERT_TRUE(X.Load->FetchCLRFunctions()) << X.Alerts().join(u'\n').toStdString();
    ASSERT_EQ(X.Schema()->Functions()->Count(), 3);
    // The procedure arrives through the same fetch as the functions but is filed in its own list.
    ASSERT_EQ(X.Schema()->Procedures()->Count(), 1);

    TSQL2005UserFunction* Scalar = Function(X, 0);
    EXPECT_EQ(Scalar->FunctionType, ftCLRScalar);
    EXPECT_EQ(Scalar->Assembly, "Clr");
    EXPECT_EQ(Scalar->AssemblyClass, "Clr.Funcs");
    EXPECT_EQ(Scalar->AssemblyMethod, "Scalar");
    EXPECT_EQ(Scalar->ExecuteAs, "CALLER");
    EXPECT_TRUE(Scalar->NullOnNullInput);
    EXPECT_FALSE(Scalar->HasExtDef);
    // The code of a CLR module lives in its assembly, which the three assembly fields name, so
    // there is no SQL text to keep.
    EXPECT_TRUE(Scalar->Definition.isEmpty());
    // The inputs in order, then the return value.
    TBaseList* Params = Scalar->ReadParams();
    ASSERT_EQ(Params->Count(), 4);
    EXPECT_EQ(Param(Params, 0)->ColName, "@a");
    // Defaults are kept as script text with the equals sign in front. The value a'b becomes =
    // N'a''b', its inner quote doubled so that the literal stays valid, while the number 5 gets no
    // quotes.
    EXPECT_EQ(Param(Params, 0)->DefaultValue, " = N'a''b'");
    EXPECT_TRUE(Param(Params, 0)->IsReadOnly);
    EXPECT_EQ(Param(Params, 1)->DefaultValue, " = 'x'");
    EXPECT_EQ(Param(Params, 2)->DefaultValue, " = 5");
    EXPECT_FALSE(Param(Params, 2)->ReturnParam);
    // The list holds three inputs at 0 to 2, so the return value stands at 3 and is told apart by
    // its flag, not by its place.
    EXPECT_TRUE(Param(Params, 3)->ReturnParam);
    EXPECT_EQ(Param(Params, 3)->DataType(), "int");

    TSQL2005UserFunction* Table = Function(X, 1);
    EXPECT_EQ(Table->FunctionType, ftCLRTable);
    ASSERT_EQ(Table->ReadParams()->Count(), 1);
    TSQLParamColumn* Alias = Param(Table->ReadParams(), 0);
    EXPECT_FALSE(Alias->ReturnParam);
    // For an alias type DataType stays empty; the type is known by its id and owner instead, and
    // BaseType names the system type beneath it.
    EXPECT_EQ(Alias->DataType(), "");
    EXPECT_EQ(Alias->UDTType, 257);
    EXPECT_EQ(Alias->UDTOwner, "dbo");
    EXPECT_EQ(Alias->BaseType, "nvarchar");
    ASSERT_EQ(Table->ReadColumns()->Count(), 2);
    TSQLParamColumn* Id = Param(Table->ReadColumns(), 0);
    EXPECT_EQ(Id->ColName, "Id");
    // The identity flag and its settings go together: the seed and increment are kept as one text,
    // ready for a script.
    EXPECT_TRUE(Id->Identity);
    EXPECT_EQ(Id->IdentitySettings, "(1, 1)");
    TSQLParamColumn* Name = Param(Table->ReadColumns(), 1);
    EXPECT_EQ(Name->Collation, "Latin1_General_CI_AS");
    EXPECT_TRUE(Name->Nullable);

    // The aggregate without an owner is loaded with one alert.
    EXPECT_EQ(Function(X, 2)->FunctionType, ftAggregate);
    EXPECT_EQ(X.Alerts(), QStringList({"Within:Value Assign - Owner is Null in ClrAgg"}));

    auto* Procedure = X.Schema()->Procedures()->Item<TSQL2005StoredProcedure>(0);
    ASSERT_NE(Procedure, nullptr);
    EXPECT_EQ(Procedure->ProcedureType, ptCLR);
    EXPECT_TRUE(Procedure->Definition.isEmpty());
    EXPECT_EQ(Procedure->ExecuteAs, "SELF");
    ASSERT_EQ(Procedure->ReadParams()->Count(), 2);
    EXPECT_FALSE(Param(Procedure->ReadParams(), 0)->ReturnParam);
    // A procedure marks its return parameter in the same way as a scalar function does, again
    // after the input.
    EXPECT_TRUE(Param(Procedure->ReadParams(), 1)->ReturnParam);
    EXPECT_EQ(X.Progress, QStringList({"Loading CLR Functions 2", "Loading CLR Functions 4"}));
}

TEST(Sql2005CodeFunctions, On2005ReadOnlyIsNotRead) {
    // The 2005 level has its own fixture, since its query differs; the flag must then stay at
    // false rather than take a value from another column.
    TCodeScene X(sv9);
    X.UseCode("clr_sv9.fixture");
    ASSERT_TRUE(X.Load->FetchCLRFunctions()) << X.Alerts().join(u'\n').toStdString();
    auto* Procedure = X.Schema()->Procedures()->Item<TSQL2005StoredProcedure>(0);
    ASSERT_NE(Procedure, nullptr);
    ASSERT_EQ(Procedure->ReadParams()->Count(), 1);
    EXPECT_FALSE(Param(Procedure->ReadParams(), 0)->IsReadOnly);
}

TEST(Sql2005CodeFunctions, TheFunctionSwitchTakesClrProceduresTooTheProcedureSwitchDoesNot) {
    {
        // With the function switch set both fetches answer true without sending a query. No
        // fixture is needed, and the empty list of asked statements proves that the lists are
        // empty because of the switch.
        TCodeScene X(sv14);
        X.S.Conn->WriteObjFilter(QStringLiteral("{Function}"));
        EXPECT_TRUE(X.Load->FetchFunctions());
        EXPECT_TRUE(X.Load->FetchCLRFunctions());
        EXPECT_EQ(X.Schema()->Functions()->Count(), 0);
        EXPECT_EQ(X.Schema()->Procedures()->Count(), 0);
        EXPECT_TRUE(X.S.Scripted->Asked().isEmpty());
    }
    TCodeScene X(sv14);
    // A switch for stored procedures does not reach the CLR fetch, so the procedure of the fixture
    // is still loaded.
    X.S.Conn->WriteObjFilter(QStringLiteral("\"{Stored Procedure}\""));
    X.UseCode("clr_sv14.fixture");
    ASSERT_TRUE(X.Load->FetchCLRFunctions()) << X.Alerts().join(u'\n').toStdString();
    EXPECT_EQ(X.Schema()->Procedures()->Count(), 1);
}

TEST(Sql2005CodeFunctions, FailuresEndTheFamiliesWithTheirAlerts) {
    TCodeScene X(sv14);
    EXPECT_FALSE(X.Load->FetchFunctions());
    // The second fetch runs on the same scene after the first has failed, and each files one alert
    // under its own stage name, so the alerts are counted by stage.
    EXPECT_FALSE(X.Load->FetchCLRFunctions());
    EXPECT_EQ(X.AlertsOf(esBad, QStringLiteral("Functions")).size(), 1) << X.Alerts().join(u'\n').toStdString();
    EXPECT_EQ(X.AlertsOf(esBad, QStringLiteral("CLR Functions")).size(), 1);
}

} // namespace
