/*
 * Runs the assembly script writer over small rigs holding an assembly called Lib and compares the
 * texts with golden files. A writer is made for the assembly or for one of its files, a Describe
 * call builds the script, and ScriptAsText reads it. TCaseLog gathers the texts of a test under
 * case names, so the order of the cases is part of what the golden file fixes.
 */
#include "sql_object_fixture.h"

#include "schema/sqlserver/sqlserver_code.h"
#include "sqlserver/script/sql_assembly_script.h"

using namespace SqlObjectFixture;

namespace {

// An assembly Lib of id 7 in the rig's source schema, with its main file and any further files.
TAssembly* AddAssembly(TTableRig& Rig, const QStringList& OtherFiles, TSQLSvrBaseSchema* In = nullptr) {
    // With no schema given, the assembly goes into the rig's source; tests pass the target to set
    // up what already exists there.
    auto* A = NewItem<TAssembly>(dynamic_cast<TSQLSvrSchema*>(In ? In : Rig.Source.get())->ReadAssemblies());
    A->WriteName(QStringLiteral("Lib"));
    A->ID = 7;
    A->Access = alExternal;
    A->Visible = true;
    auto Add = [A](const QString& Name, int Id, const QString& Content) {
        auto* F = NewItem<TAssemblyFile>(A->ReadFiles());
        F->WriteName(Name);
        F->ID = Id;
        // Matches the assembly's ID above; a file is tied to its assembly by this number.
        F->ParentID = 7;
        F->Content = Content;
        return F;
    };
    // Added first, so the main file has index 0 and id 1. Further files follow from index 1 and id
    // 2, with contents ABCD0, ABCD1 and so on to tell them apart.
    Add(QStringLiteral("lib.dll"), 1, QStringLiteral("4D5A90"));
    for (int i = 0; i < OtherFiles.size(); ++i)
        Add(OtherFiles.at(i), 2 + i, QStringLiteral("ABCD%1").arg(i));
    return A;
}

} // namespace

TEST(SqlAssemblyScripts, CreateWithFilesVisibilityAndOwner) {
    TCaseLog Log;
    TTableRig Rig(2016);
    TAssembly* A = AddAssembly(Rig, {});
    A->FClr_Name = QStringLiteral("lib, version=1.0.0.0");
    A->Principal = QStringLiteral("dbo");
    auto W = Annotated<TSQLSvrAssemblyScript>(Rig, A);
    ASSERT_TRUE(W->Describe());
    Log.Add("one file external", W->ScriptAsText());
    TTableRig Two(2016);
    // The brackets and the quote in these names exercise escaping in the script.
    TAssembly* B = AddAssembly(Two, {QStringLiteral("[lib.pdb]"), QStringLiteral("it's.xml")});
    B->Access = alUnsafe;
    B->Visible = false;
    auto W2 = Annotated<TSQLSvrAssemblyScript>(Two, B);
    ASSERT_TRUE(W2->Describe());
    Log.Add("three files invisible", W2->ScriptAsText());
    // A new writer on the same assembly, so the logged text is the authorization statement without
    // the create script.
    auto Auth = Annotated<TSQLSvrAssemblyScript>(Rig, A);
    EXPECT_EQ(Auth->Describe_AlterAuth(), QStringLiteral("ALTER AUTHORIZATION ON ASSEMBLY::[Lib] TO [dbo]"));
    Log.Add("authorization", Auth->ScriptAsText());
    // A table is not an assembly, so the writer refuses it.
    EXPECT_FALSE(Annotated<TSQLSvrAssemblyScript>(Rig, Rig.Table)->Describe());
    EXPECT_GOLDEN("sqlserver", "assembly/create.sql", Log.Text);
}

TEST(SqlAssemblyScripts, TrustBlockOnlyForAMissingAssemblyOn2017) {
    // Trusted has an effect only when InTarget is true, as it is set on the target's copy of the
    // assembly.
    struct TCase {
        const char* Name;
        int Level;
        bool InTarget;
        bool Trusted;
        bool Expect;
    };
    TCaseLog Log;
    for (const TCase& C :
         {TCase{"2017 missing", 2017, false, false, true}, TCase{"2017 listed untrusted", 2017, true, false, true},
          TCase{"2017 listed trusted", 2017, true, true, false}, TCase{"2016 missing", 2016, false, false, false}}) {
        SCOPED_TRACE(C.Name);
        TTableRig Rig(C.Level);
        Rig.Options->ReadScriptOptions()->SetForceTrustedAssemblies(true);
        TAssembly* A = AddAssembly(Rig, {});
        // Being in the target is not enough to leave the trust block out: "2017 listed untrusted"
        // still expects it, and the listing flag makes the difference.
        if (C.InTarget) AddAssembly(Rig, {}, Rig.Target.get())->FHasTrustedListing = C.Trusted;
        auto W = Annotated<TSQLSvrAssemblyScript>(Rig, A);
        ASSERT_TRUE(W->Describe());
        EXPECT_EQ(W->ScriptAsText().contains(QLatin1String("sp_add_trusted_assembly")), C.Expect);
        // Of the four cases, "2017 missing" alone goes to the golden file; the others rest on the
        // contains check above.
        if (C.Level == 2017 && !C.InTarget) Log.Add(C.Name, W->ScriptAsText());
    }
    EXPECT_GOLDEN("sqlserver", "assembly/trust.sql", Log.Text);
}

TEST(SqlAssemblyScripts, FileChangesAndDrops) {
    TCaseLog Log;
    TTableRig Rig(2008);
    TAssembly* One = AddAssembly(Rig, {});
    // The writer gets the file, not the assembly, and has to find the assembly through the file's
    // ParentID.
    auto W = Annotated<TSQLSvrAssemblyScript>(
        Rig, One->ReadFiles()->Items(0) ? dynamic_cast<TBasicObject*>(One->ReadFiles()->Items(0)) : nullptr);
    ASSERT_TRUE(W->Describe_AlterFile());
    Log.Add("single file", W->ScriptAsText());

    TTableRig Many(2008);
    TAssembly* A = AddAssembly(Many, {QStringLiteral("[lib.pdb]")});
    A->Visible = false;
    // Index 1 is "[lib.pdb]", as the main file sits at 0.
    auto* Changed = dynamic_cast<TBasicObject*>(A->ReadFiles()->Items(1));
    auto W2 = Annotated<TSQLSvrAssemblyScript>(Many, Changed);
    ASSERT_TRUE(W2->Describe_AlterFile());
    Log.Add("one of several", W2->ScriptAsText());

    // old's.pdb exists just in the target's Lib, which is the state that calls for dropping a
    // file.
    AddAssembly(Many, {QStringLiteral("old's.pdb")}, Many.Target.get());
    auto* TargetAssembly =
        dynamic_cast<TAssembly*>(dynamic_cast<TSQLSvrSchema*>(Many.Target.get())->ReadAssemblies()->Items(0));
    auto W3 =
        Annotated<TSQLSvrAssemblyScript>(Many, dynamic_cast<TBasicObject*>(TargetAssembly->ReadFiles()->Items(1)));
    ASSERT_TRUE(W3->Decribe_DropFile());
    Log.Add("drop file", W3->ScriptAsText());

    auto Orphan = std::make_unique<TAssemblyFile>();
    Orphan->WriteName(QStringLiteral("lost.dll"));
    // No assembly in the rig has id 99, so the lookup fails and the call returns false. The text
    // is logged all the same, so the golden file also fixes what a refused call leaves behind.
    Orphan->ParentID = 99;
    auto W4 = Annotated<TSQLSvrAssemblyScript>(Many, Orphan.get());
    EXPECT_FALSE(W4->Describe_AlterFile());
    Log.Add("assembly not found", W4->ScriptAsText());
    EXPECT_GOLDEN("sqlserver", "assembly/files.sql", Log.Text);
}
