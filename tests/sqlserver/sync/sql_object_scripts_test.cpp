/*
 * Drives the script manager over source and target objects whose writer is swapped for one that
 * adds marker lines, then compares what comes out. The object itself names its writer class, so
 * the marker writer is reached through the manager's own lookup, and the manager's decision shows
 * as CREATE, ALTER or DROP. Texts are read through Lines and follow-up work through the rig's
 * queue of steps, two separate stores that a test with several alters has to empty between them.
 */
#include "tests/sqlserver/sync/step_rig.h"

#include "schema/sqlserver/sqlserver_code.h"
#include "startup/startup.h"

using namespace SqlModel;

namespace {

// A writer whose texts are markers, so the manager's choice of create, alter and drop reads off the script.
class TMarkerScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TMarkerScript)

public:
    bool Describe() override {
        // An alter of f with its extra objects reads "ALTER dbo.f +objects"; the suffix shows
        // whether the manager told the writer to include them.
        AddStr(QStringLiteral("%1 %2%3").arg(AsAlter ? QStringLiteral("ALTER") : QStringLiteral("CREATE"),
                                             ReadScriptObject()->DisplayName(),
                                             IncludeAddionalObjects ? QStringLiteral(" +objects") : QString()));
        return true;
    }
    bool DescribeDrop(TBasicObject* Object) override {
        AddStr(QStringLiteral("DROP ") + Object->DisplayName());
        return true;
    }
};

// Derives from the real model class, so checks on the object's type still hold, and changes just
// the name of the writer it asks for.
template <class T> class TMarked : public T {
public:
    QString ScriptClass() const override { return QStringLiteral("TMarkerScript"); }
};

class SqlObjectScriptsMarked : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterAllLibraries();
        // The writer is found by its class name, so the class has to be registered before the
        // first test asks for it.
        RegisterClass(TMarkerScript::StaticClass());
    }
    template <class T> T* Add(TBaseList* List, const char* Name) {
        auto* Obj = new TMarked<T>;
        Obj->WriteOwner("dbo");
        Obj->WriteName(Name);
        List->Add(Obj);
        return Obj;
    }
    QStringList Lines() const {
        QStringList R;
        for (const QString& L : Rig.Manager->Script())
            if (L != "GO") R << L;
        return R;
    }
    TStepRig Rig;
};

TEST_F(SqlObjectScriptsMarked, ClrFunctionIsDroppedAndCreatedAnInlineOneAltered) {
    auto* S = Add<TSQL2008UserFunction>(Rig.Source->Functions(), "f");
    auto* T = Add<TSQL2008UserFunction>(Rig.Target->Functions(), "f");
    S->FunctionType = T->FunctionType = ftCLRScalar;
    Rig.Manager->DescribeAlterObject(S, T);
    EXPECT_EQ(Lines(), (QStringList{"DROP dbo.f", "CREATE dbo.f +objects"}));

    Rig.Manager->ClearAllScripts();
    S->FunctionType = T->FunctionType = ftInline;
    Rig.Manager->DescribeAlterObject(S, T);
    EXPECT_EQ(Lines(), QStringList{"ALTER dbo.f +objects"});
}

TEST_F(SqlObjectScriptsMarked, ViewBecomingSchemaBoundIsCreatedInFullWithItsPropertiesQueued) {
    auto* S = Add<TSQL2008View>(Rig.Source->Views(), "v");
    auto* T = Add<TSQL2008View>(Rig.Target->Views(), "v");
    S->SchemaBound = true;
    auto* Prop = new TExtendedProperty;
    Prop->PropName = "MS_Description";
    S->Properties()->Add(Prop);
    // Extra objects are off on the manager, yet the full create still carries the suffix, while
    // the later ALTER does not.
    Rig.Manager->IncludeAddionalObjects = false;
    Rig.Manager->DescribeAlterObject(S, T);
    EXPECT_EQ(Lines(), QStringList{"CREATE dbo.v +objects"});
    EXPECT_EQ(Rig.Steps(), QStringList{"create:tdCreateExtProp MS_Description"});

    // Both bound: an ALTER keeps the binding.
    Rig.Manager->ClearAllScripts();
    // Clearing the scripts is not relied on to empty the queue; a property step left from the
    // first alter would fail the last check.
    Rig.Queue.Clear();
    T->SchemaBound = true;
    Rig.Manager->DescribeAlterObject(S, T);
    EXPECT_EQ(Lines(), QStringList{"ALTER dbo.v"});
    EXPECT_TRUE(Rig.Steps().isEmpty());
}

TEST_F(SqlObjectScriptsMarked, DropCreateReturnsBothTexts) {
    auto* S = Add<TSQL2005StoredProcedure>(Rig.Source->Procedures(), "p");
    auto* T = Add<TSQL2005StoredProcedure>(Rig.Target->Procedures(), "p");
    Rig.Manager->Script() << "-- earlier";
    Rig.Manager->DescribeScriptAsDropCreate(S, T);
    // The drop is the procedure writer's own text, the create the marker's; the earlier text is cleared.
    EXPECT_EQ(Lines(),
              (QStringList{"PRINT N'Dropping Procedure dbo.p'", "DROP PROCEDURE [dbo].[p]", "CREATE dbo.p +objects"}));
    EXPECT_FALSE(Rig.Manager->OverrideClear);
}

} // namespace

#include "sql_object_scripts_test.moc"
