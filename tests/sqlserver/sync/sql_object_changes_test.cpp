/*
 * Checks, one kind of object at a time, which steps the alter engine queues for a modified or
 * dropped object: nothing, an alter in place, or a drop followed by a create. Most tests build a
 * source and a target object by hand, wrap them in a comparison result, call the engine method for
 * that kind and compare the queued steps. Others go through a prepared make list entry and a whole
 * generation run. Steps and alerts pile up in the engine, so tests that call it several times
 * clear the steps or make a new project in between.
 */
#include "tests/sqlserver/sync/alter_rig.h"

#include "core/base/errors.h"
#include "core/model/catalog.h"
#include "core/model/permission.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_security.h"

namespace {

using SqlObjectChanges = SqlAlterRig;

TEST_F(SqlObjectChanges, UsersOf2000QueueNothingAndAPermissionChangeRegrantsOnce) {
    TSQLUser OldS, OldT;
    Engine->ScriptModifiedUser(Result(osModified, &OldS, &OldT));
    EXPECT_TRUE(Steps().isEmpty());
    TSQL2005User S, T;
    S.WriteName(u"ann"_qs);
    T.WriteName(u"ann"_qs);
    TCompareResult* R = Result(osModified, &S, &T);
    auto Perm = std::make_unique<TPermission>();
    // osDeleted with a null target marks a permission that only the source has.
    Group(R, "Permissions")->Results()->Add(Result(osDeleted, Perm.get(), nullptr));
    Engine->ScriptModifiedUser(R);
    EXPECT_EQ(Steps(), QStringList{u"create:tdCreatePerms ann"_qs});
    Engine->Steps()->Clear();
    S.ReadLogin()->WriteName(u"ann"_qs);
    T.ReadLogin()->WriteName(u"ann"_qs);
    // The login names are equal, so the language alone makes the logins differ. The permission row
    // is still in R, which is why its create step appears again beside the drop.
    S.ReadLogin()->Language = QStringLiteral("Deutsch");
    Engine->ScriptModifiedUser(R);
    EXPECT_EQ(Steps(), (QStringList{u"drop:tdDropObject ann"_qs, u"create:tdCreatePerms ann"_qs}))
        << "a login that differs is dropped for its new form";
}

TEST_F(SqlObjectChanges, SequenceStartIsAlteredAnyOtherChangeRecreates) {
    TSequence S, T;
    S.WriteName(u"seq"_qs);
    T.WriteName(u"seq"_qs);
    TCompareResult* R = Result(osModified, &S, &T);
    // Each field name in the list ends with a comma. S and T hold the same values here, so the
    // choice between altering and re-creating rests on this list and not on the fields themselves.
    R->ModFieldsList = QStringLiteral("StartValue,");
    Engine->ScriptModifiedSequence(R);
    EXPECT_EQ(Steps(), QStringList{u"create:tdAlterDefObject seq"_qs});
    Engine->Steps()->Clear();
    R->ModFieldsList = QStringLiteral("Increment,");
    Engine->ScriptModifiedSequence(R);
    EXPECT_EQ(Steps(), (QStringList{u"drop:tdDropSequence seq"_qs, u"create:tdCreateSequence seq"_qs}));
}

TEST_F(SqlObjectChanges, DDLTriggerChangedOnlyInItsStateIsOnlySwitched) {
    TTrigger S, T;
    S.WriteName(u"ddl"_qs);
    T.WriteName(u"ddl"_qs);
    // The source is disabled, so the switch is tdDisableTrigger.
    S.Enabled = false;
    TCompareResult* R = Result(osModified, &S, &T);
    R->ModFieldsList = QStringLiteral("Enabled,");
    Engine->ScriptModifiedDDLTrigger(R);
    EXPECT_EQ(Steps(), QStringList{u"create:tdDisableTrigger ddl"_qs});
    Engine->Steps()->Clear();
    // The field list still names Enabled, but a changed definition outweighs it: the trigger is
    // re-created and no separate disable step is expected.
    R->DefinitionModified = true;
    Engine->ScriptModifiedDDLTrigger(R);
    EXPECT_EQ(Steps(), (QStringList{u"drop:tdDropTrigger ddl"_qs, u"create:tdCreateTrigger ddl"_qs}));
}

TEST_F(SqlObjectChanges, RoleMembersAreExaminedOnlyWhenNothingElseChanged) {
    TSQLRole S, T;
    S.WriteName(u"readers"_qs);
    T.WriteName(u"readers"_qs);
    // The source role has a member the target lacks, and the field list is empty, so the members
    // are compared.
    S.AddUser(u"ann"_qs);
    TCompareResult* R = Result(osModified, &S, &T);
    Engine->ModifiedRole(R);
    EXPECT_EQ(Steps(), QStringList{u"create:tdAlterRoleMember readers"_qs});
    Engine->Steps()->Clear();
    // The members still differ, but with a changed field listed the only step is tdAlterCommon.
    R->ModFieldsList = QStringLiteral("DefaultSchema,");
    S.DefaultSchema = QStringLiteral("sales");
    Engine->ModifiedRole(R);
    EXPECT_EQ(Steps(), QStringList{u"create:tdAlterCommon readers"_qs});
}

TEST_F(SqlObjectChanges, ClrFunctionIsAlwaysRecreatedATsqlOneOnlyForItsHeader) {
    // Steps are cleared first because the lambda runs several times in one test. They are read
    // before it returns, while S and T, which the result refers to, still exist. It gives true
    // when exactly one create step was queued.
    auto Run = [this](TFunctionType Type, const char* Src, const char* Tgt) {
        Engine->Steps()->Clear();
        TSQL2005UserFunction S, T;
        S.WriteName(u"f"_qs);
        T.WriteName(u"f"_qs);
        S.FunctionType = T.FunctionType = Type;
        S.Definition = QString::fromLatin1(Src);
        T.Definition = QString::fromLatin1(Tgt);
        TCompareResult* R = Result(osModified, &S, &T);
        R->DefinitionModified = true;
        Engine->ScriptModifiedFunction(R);
        return Steps().filter(u"tdCreateObject"_qs).size() == 1;
    };
    // The two texts are equal, so the re-creation comes from the CLR type.
    EXPECT_TRUE(Run(ftCLRScalar, "same", "same"));
    // The texts part only after BEGIN, at @a + 1 against @a, so the header is equal and no create
    // is queued.
    EXPECT_FALSE(Run(ftScalar, "CREATE FUNCTION f(@a int) RETURNS int AS BEGIN RETURN @a + 1 END",
                     "CREATE FUNCTION f(@a int) RETURNS int AS BEGIN RETURN @a END"));
    // Here the body is the same and the header differs, bigint against int for both the parameter
    // and the return type.
    EXPECT_TRUE(Run(ftScalar, "CREATE FUNCTION f(@a bigint) RETURNS bigint AS BEGIN RETURN @a END",
                    "CREATE FUNCTION f(@a int) RETURNS int AS BEGIN RETURN @a END"));
    // The header is read with the function's name kept, so a table function named apart is re-created.
    EXPECT_TRUE(Run(ftInline, "CREATE FUNCTION [dbo].[f]() RETURNS TABLE AS RETURN SELECT 1 x",
                    "CREATE FUNCTION dbo.f() RETURNS TABLE AS RETURN SELECT 2 x"));
    EXPECT_FALSE(Run(ftInline, "CREATE FUNCTION dbo.f() RETURNS TABLE AS RETURN SELECT 1 x",
                     "CREATE FUNCTION dbo.f() RETURNS TABLE AS RETURN SELECT 2 x"));
}

TEST_F(SqlObjectChanges, SearchPropertyListIsKeptBelow2012) {
    TSearchPropertyList L;
    L.WriteName(u"spl"_qs);
    // osAdded with a null source marks an object that only the target has, which is the case for a
    // drop.
    Engine->ScriptDropSearchPropertyList(Result(osAdded, nullptr, &L));
    EXPECT_TRUE(Steps().isEmpty());
    MakeProject(new TSQL2012Schema, new TSQL2012Schema);
    Engine->ScriptDropSearchPropertyList(Result(osAdded, nullptr, &L));
    EXPECT_EQ(Steps(), QStringList{u"drop:tdDropObject spl"_qs});
}

TEST_F(SqlObjectChanges, CollectionStillTypingATargetColumnIsReported) {
    auto [S, T] = Tables();
    TXMLSchemaCollection X;
    X.WriteName(u"Orders"_qs);
    X.WriteOwner(u"dbo"_qs);
    EXPECT_FALSE(Engine->ReleaseSchemaCollection(&X, false));
    TSQL2008Column* Doc = AddColumn(T, u"doc"_qs, u"xml"_qs);
    Doc->CollectionName = QStringLiteral("orders");
    Doc->CollectionOwner = QStringLiteral("dbo");
    // The column names its collection orders and the object is called Orders; with case ignored
    // the two count as the same collection.
    Project->ReadOptions()->ReadCompareOptions()->SetIgnoreObjectNameCase(true);
    EXPECT_TRUE(Engine->ReleaseSchemaCollection(&X, false));
}

// A drop taken through the make list, as a generation run takes it.
TEST_F(SqlObjectChanges, CollectionStillTypingATargetColumnIsDroppedLate) {
    for (bool Used : {false, true}) {
        // A new project in each round keeps the first round's columns and steps out of the second.
        MakeProject(new TSQL2008Schema, new TSQL2008Schema);
        auto [S, T] = Tables();
        // SQL Server refuses to drop an XML schema collection while a column is still typed by it,
        // so a used one cannot go with the ordinary drops.
        if (Used) {
            TSQL2008Column* Doc = AddColumn(T, u"doc"_qs, u"xml"_qs);
            Doc->CollectionName = QStringLiteral("Orders");
            Doc->CollectionOwner = QStringLiteral("dbo");
        }
        TXMLSchemaCollection X;
        X.WriteName(u"Orders"_qs);
        X.WriteOwner(u"dbo"_qs);
        PrepareEntry(otXMLSchemaCollection, osAdded, nullptr, &X);
        Engine->CoreGenerateScript(nullptr);
        const QStringList L = Steps();
        // The two checks mirror each other. With Used true the late step is present and the
        // ordinary drop absent, and with Used false it is the other way round, so the collection
        // is never dropped twice.
        EXPECT_EQ(L.contains(u"create:tdDropSchemaCollectionLater dbo.Orders"_qs), Used)
            << L.join(u" | "_qs).toStdString();
        EXPECT_EQ(L.contains(u"drop:tdDropSchemaCollection dbo.Orders"_qs), !Used) << L.join(u" | "_qs).toStdString();
    }
}

TEST_F(SqlObjectChanges, RecreatedTypeTakesItsColumnsDownAndUpWithTheirBindings) {
    auto [S, T] = Tables();
    auto* SU = AddTo<TSQL2008UDT>(Source->UDTs(), u"money_t"_qs);
    auto* TU = AddTo<TSQL2008UDT>(Target->UDTs(), u"money_t"_qs);
    SU->BaseType = QStringLiteral("decimal");
    TU->BaseType = QStringLiteral("int");
    // Both sides get the same price column with the same default. The casts give the two pairs one
    // type, which the braced list needs.
    for (auto [Table, Default] : {std::pair{static_cast<TBaseTable*>(S), "[dbo].[zero]"},
                                  std::pair{static_cast<TBaseTable*>(T), "[dbo].[zero]"}}) {
        TSQL2008Column* C = AddColumn(Table, u"price"_qs, u"money_t"_qs);
        C->UDTType = 0;
        C->UDTOwner = QStringLiteral("dbo");
        C->DefaultValue = QString::fromLatin1(Default);
    }
    Engine->ScriptModifiedUDT(Result(osModified, SU, TU), false);
    const QStringList L = Steps();
    // SQL Server will not drop a type that a column uses, so price must be altered off it and
    // back, with its default unbound and bound again. The steps are looked up one by one, so this
    // test does not fix their order.
    EXPECT_TRUE(L.contains(u"drop:tdDropUDT dbo.money_t"_qs)) << L.join(u" | "_qs).toStdString();
    EXPECT_TRUE(L.contains(u"create:tdCreateUDTObject dbo.money_t"_qs));
    EXPECT_TRUE(L.contains(u"drop:tdUnbindDefault price"_qs));
    EXPECT_TRUE(L.contains(u"drop:tdAlterDownUDT price"_qs));
    EXPECT_TRUE(L.contains(u"create:tdAlterUpUDT price"_qs));
    EXPECT_TRUE(L.contains(u"create:tdBindDefault price"_qs));
    // A side that is no type ends the whole generation.
    PrepareEntry(otUDT, osModified, nullptr, TU);
    // The prepared entry has a null source. ADD_FAILURE is reached only if GenerateScript returns,
    // and catching the error by hand lets its message be compared in full.
    try {
        Engine->GenerateScript();
        ADD_FAILURE() << "the generation went on";
    } catch (const EZelvoError& E) {
        EXPECT_EQ(E.Message(), u"Cannot have null UDTs for alter script"_qs);
    }
}

TEST_F(SqlObjectChanges, EncryptedColumnsAreDroppedOnlyWhenAllowed) {
    auto [S, T] = Tables();
    TColumnEncKey Key;
    Key.WriteName(u"cek"_qs);
    Key.WriteOwner(u"dbo"_qs);
    for (TBaseTable* Table : {static_cast<TBaseTable*>(S), static_cast<TBaseTable*>(T)})
        AddColumn(Table, u"ssn"_qs, u"char"_qs, 11)->ColEncKey = QStringLiteral("cek");
    // The same key serves as both sides, because AlterCEK is called directly and needs no
    // difference to act on.
    TCompareResult* R = Result(osModified, &Key, &Key);
    TableOptions()->SetAllow_Encrypt_Drop(false);
    Engine->AlterCEK(R, false);
    // With dropping not allowed, the key's own steps are still queued but none for the ssn column;
    // an alert naming the target table is raised instead.
    EXPECT_EQ(Steps(), (QStringList{u"drop:tdDropCEK dbo.cek"_qs, u"create:tdCreateCEK dbo.cek"_qs}));
    ASSERT_EQ(Alerts().size(), 1);
    EXPECT_TRUE(Alerts()[0].contains(T->DisplayName())) << Alerts()[0].toStdString();
    EXPECT_EQ(Engine->Alerts()->AlertItem(0)->AlertType, esBad);
    Engine->Steps()->Clear();
    TableOptions()->SetAllow_Encrypt_Drop(true);
    Engine->AlterCEK(R, false);
    EXPECT_TRUE(Steps().contains(u"drop:tdDropComputedColumn ssn"_qs)) << Steps().join(u" | "_qs).toStdString();
    EXPECT_TRUE(Steps().contains(u"create:tdCreateColumn ssn"_qs)) << Steps().join(u" | "_qs).toStdString();
    // The alerts were not cleared along with the steps, so the one from the first call may still
    // be there. The check therefore filters by text and does not count them all.
    EXPECT_EQ(Alerts().filter(u"Drop Columns"_qs).size(), 1);
}

} // namespace

namespace {

TEST_F(SqlObjectChanges, GenericObjectQueuesItsSubObjectsAndItsDefinition) {
    TSQL2005View S, T;
    S.WriteName(u"v"_qs);
    T.WriteName(u"v"_qs);
    TCompareResult* R = Result(osModified, &S, &T);
    R->DefinitionModified = true;
    auto Perm = std::make_unique<TPermission>();
    Group(R, "Permissions")->Results()->Add(Result(osAdded, nullptr, Perm.get()));
    Engine->ScriptModifiedObject(R, false);
    const QStringList L = Steps();
    // Stops the test here when the count is wrong, since the lines below index into the list.
    ASSERT_EQ(L.size(), 2) << L.join(u" | "_qs).toStdString();
    // The permission has no name of its own, so only the kind of step is compared. It exists only
    // in the target, hence a drop.
    EXPECT_TRUE(L[0].startsWith(u"drop:tdDropPerm"_qs));
    EXPECT_EQ(L[1], u"create:tdAlterDefView v"_qs);
}

TEST_F(SqlObjectChanges, OwnerChangeAloneOnlyChangesTheOwner) {
    TSQL2005StoredProcedure S, T;
    S.WriteName(u"p"_qs);
    T.WriteName(u"p"_qs);
    S.Principal = QStringLiteral("ann");
    TCompareResult* R = Result(osModified, &S, &T);
    R->ModFieldsList = QStringLiteral("Principal,");
    Engine->ScriptModifiedObject(R, false);
    EXPECT_EQ(Steps(), QStringList{u"create:tdCreateAuth p"_qs});
    Engine->Steps()->Clear();
    // The owner step stays and an alter of the definition joins it. ExecuteAs is only listed and
    // not set on either object, so the list alone brings the second step.
    R->ModFieldsList = QStringLiteral("Principal,ExecuteAs,");
    Engine->ScriptModifiedObject(R, false);
    EXPECT_EQ(Steps(), (QStringList{u"create:tdCreateAuth p"_qs, u"create:tdAlterDefObject p"_qs}));
}

TEST_F(SqlObjectChanges, NativelyCompiledProcedureIsAlwaysRecreated) {
    TSQL2014StoredProcedure S, T;
    S.WriteName(u"p"_qs);
    T.WriteName(u"p"_qs);
    // The flag is set on the source only, and that is enough. SQL Server 2014 cannot alter a
    // natively compiled procedure, so a changed one has to be dropped and created.
    S.NativeCompile = true;
    TCompareResult* R = Result(osModified, &S, &T);
    R->DefinitionModified = true;
    Engine->ScriptModifiedObject(R, false);
    EXPECT_EQ(Steps(), (QStringList{u"drop:tdDropDependObject p"_qs, u"create:tdCreateObject p"_qs}));
}

} // namespace

namespace {

TEST_F(SqlObjectChanges, DiagramAndCatalogRecreateOnlyWhenTheirContentDiffers) {
    TDiagram S, T;
    S.WriteName(u"d"_qs);
    T.WriteName(u"d"_qs);
    S.DSRefData = QStringLiteral("0A");
    Engine->ScriptModifiedDiagram(Result(osModified, &S, &T));
    // Only the first two steps are compared, so further ones may follow without failing the test.
    EXPECT_EQ(Steps().mid(0, 2), (QStringList{u"drop:tdDropObject d"_qs, u"create:tdCreateObject d"_qs}));
    Engine->Steps()->Clear();
    TCatalog CS, CT;
    CS.WriteName(u"ft"_qs);
    CT.WriteName(u"ft"_qs);
    // The two catalogs differ in nothing yet, and the result is a plain alter. Setting a file
    // group on the source alone turns it into a drop and a create.
    Engine->ScriptModifiedCatalog(Result(osModified, &CS, &CT));
    EXPECT_EQ(Steps(), QStringList{u"create:tdAlterObject ft"_qs});
    Engine->Steps()->Clear();
    CS.SetFileGroup(u"FT_GROUP"_qs);
    Engine->ScriptModifiedCatalog(Result(osModified, &CS, &CT));
    EXPECT_EQ(Steps(), (QStringList{u"drop:tdDropObject ft"_qs, u"create:tdCreateCatalog ft"_qs}));
}

TEST_F(SqlObjectChanges, NeededTableOfAHistoryTableIsItsVersionedTable) {
    auto* History = AddTo<TSQL2008Table>(Target->Tables(), u"t_history"_qs);
    auto* Versioned = AddTo<TSQL2008Table>(Target->Tables(), u"t"_qs);
    Versioned->TemporalType = 2;
    // Written in upper case while the table is t_history, so the link between the two must be
    // found without regard to case.
    Versioned->HistoryTableName = QStringLiteral("T_HISTORY");
    Versioned->HistoryTableOwner = QStringLiteral("dbo");
    // The second argument picks the side, false for the target and true for the source. The
    // history table leads to the table that names it, and a versioned table leads to itself.
    EXPECT_EQ(Engine->GetNeededObject(History, false, 1, 1), Versioned);
    EXPECT_EQ(Engine->GetNeededObject(Versioned, false, 1, 2), Versioned);
    EXPECT_EQ(Engine->GetNeededObject(History, true, 1, 1), nullptr) << "the source has no such table";
    EXPECT_EQ(Engine->GetNeededObject(History, false, 2, 1), nullptr) << "only the table list is defined";
}

} // namespace

namespace {

TEST_F(SqlObjectChanges, CollectionDropUnbindsTheXmlColumnsAndSchemaBoundViewsKeepTheirCreate) {
    auto [S, T] = Tables();
    AddColumn(T, u"doc"_qs, u"xml"_qs);
    TXMLSchemaCollection X;
    X.WriteName(u"Orders"_qs);
    // The column doc is xml but names no collection, and its unbind step is expected all the same.
    Engine->QueueTargetDependents(&X, true);
    EXPECT_EQ(Steps(), QStringList{u"drop:tdUnbindDefault doc"_qs});
    Engine->Steps()->Clear();
    TSQL2005View V;
    V.WriteName(u"v"_qs);
    V.RebuildAll = true;
    // The drop and create are queued first, because the check below works on steps already in the
    // list. It must reset RebuildAll and leave both steps in place.
    Engine->Scripter()->NewScript(&V, nullptr, &V, nullptr, tdDropSchemaBoundView, tdCreateView, false);
    Engine->CheckForSchemaBoundPermDrops();
    EXPECT_FALSE(V.RebuildAll);
    EXPECT_EQ(Steps(), (QStringList{u"drop:tdDropSchemaBoundView v"_qs, u"create:tdCreateView v"_qs}))
        << "a view no make entry changes is re-created by this step";
}

} // namespace
