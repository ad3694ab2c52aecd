/*
 * Checks the scripts for asymmetric and symmetric keys, certificates, column keys and security
 * policies. Plain keys and certificates are written as comment blocks without a CREATE, whereas
 * column keys and policies go through Describe and DescribeDrop like other objects. Most cases
 * take a new annotated writer from a level 2016 rig, so creation and drop texts do not mix. The
 * last test compares the guarded drops with exact strings instead of a golden file.
 */
#include "sql_object_fixture.h"

#include "compare/script_environment.h"
#include "schema/sqlserver/sqlserver_security.h"
#include "sqlserver/script/sql_key_script.h"

using namespace SqlObjectFixture;

namespace {

// A fixed English locale so the dates of the comment blocks read the same everywhere.
TScriptEnvironment FixedEnvironment() {
    TScriptEnvironment E;
    E.Locale = [] { return QLocale(QLocale::English, QLocale::UnitedKingdom); };
    return E;
}

} // namespace

TEST(SqlKeyScripts, CommentBlocksOnlyNeverACreate) {
    TScriptEnvironmentScope Scope(FixedEnvironment());
    // A zone whose daylight saving has begun by the dates below.
    TTimeZoneScope Zone("America/New_York");
    TTableRig Rig(2016);
    TCaseLog Log;
    auto Asym = Named<TAsymmetricKey>(QStringLiteral("AK"));
    Asym->Principal = QStringLiteral("dbo");
    Asym->EncryptionType = etMaster;
    Asym->Thumbprint = QStringLiteral("0x01AB");
    Asym->AlgorithmType = atRSA2048;
    Asym->KeyLength = 2048;
    auto Sym = Named<TSymmetricKey>(QStringLiteral("SK"));
    Sym->Principal = QStringLiteral("dbo");
    Sym->AlgorithmType = atAES256;
    Sym->KeyLength = 256;
    Sym->KeyGUID = QStringLiteral("6A1B2C3D-0000-0000-0000-000000000001");
    Sym->Created = 45000.5;
    Sym->Modified = 45001.25;
    auto Bad = Named<TSymmetricKey>(QStringLiteral("SK2"));
    // A date that is not a number must not make Describe fail: the block is still expected and
    // goes into the golden text.
    Bad->Created = std::nan("");
    auto Cert = Named<TCertificate>(QStringLiteral("Cert"));
    Cert->Principal = QStringLiteral("dbo");
    Cert->EncryptionType = etMaster;
    Cert->Active = true;
    Cert->Issuer = QStringLiteral("CN=Issuer");
    Cert->SerialNumber = QStringLiteral("12 34");
    Cert->Subject = QStringLiteral("CN=Subject");
    Cert->StartDate = 45000;
    Cert->ExpiryDate = 46000;
    Cert->Thumbprint = QStringLiteral("0xFEED");
    // The writer is passed by value, so each one ends with its call. A failed ASSERT_TRUE leaves
    // this lambda but not the test, and the remaining objects are still tried.
    auto Add = [&](const char* Name, auto W) {
        ASSERT_TRUE(W->Describe()) << Name;
        // Searches the whole text, names and properties included, so test data must not contain
        // the word CREATE in capitals.
        EXPECT_FALSE(W->ScriptAsText().contains(QLatin1String("CREATE"))) << Name;
        Log.Add(Name, W->ScriptAsText());
    };
    Add("asymmetric key", Annotated<TSQLSvrAsymmetricKeyScript>(Rig, Asym.get()));
    Add("symmetric key", Annotated<TSQLSvrSymmetricKeyScript>(Rig, Sym.get()));
    Add("symmetric key with a bad date", Annotated<TSQLSvrSymmetricKeyScript>(Rig, Bad.get()));
    Add("certificate", Annotated<TSQLSvrCertificateScript>(Rig, Cert.get()));
    // A symmetric key is the wrong class for the certificate writer, which must refuse it.
    EXPECT_FALSE(Annotated<TSQLSvrCertificateScript>(Rig, Sym.get())->Describe());
    EXPECT_GOLDEN("sqlserver", "key/comment_blocks.sql", Log.Text);
}

TEST(SqlKeyScripts, ColumnKeysPoliciesAndTheirDrops) {
    TTableRig Rig(2016);
    TCaseLog Log;
    auto Master = Named<TColumnMasterKey>(QStringLiteral("CMK"));
    Master->ProviderName = QStringLiteral("MSSQL_CERTIFICATE_STORE");
    Master->KeyPath = QStringLiteral("CurrentUser/My/AB12");
    auto W = Annotated<TSQLSvrMasterKeyScript>(Rig, Master.get());
    ASSERT_TRUE(W->Describe());
    Log.Add("master key", W->ScriptAsText());
    // A second writer for the drop, so that its text does not follow the creation text in the same
    // log entry.
    auto WD = Annotated<TSQLSvrMasterKeyScript>(Rig, Master.get());
    ASSERT_TRUE(WD->DescribeDrop(Master.get()));
    Log.Add("master key drop", WD->ScriptAsText());

    // The key lives in both schemas; a value names its key.
    TColumnEncKey* Keys[2] = {};
    for (int s = 0; s < 2; ++s) {
        auto* In = dynamic_cast<TSQLSvrSchema*>(s == 0 ? Rig.Source.get() : Rig.Target.get());
        Keys[s] = NewItem<TColumnEncKey>(In->ReadColEncKeys());
        Keys[s]->WriteName(QStringLiteral("CEK"));
        for (const char* Hex : {"0x0170AA", "0x0170BB"}) {
            auto* V = NewItem<TColumnEncKeyValues>(Keys[s]->ReadValues());
            // The values are named cek and the key CEK. Finding the key from a value must
            // therefore ignore case.
            V->WriteName(QStringLiteral("cek"));
            V->MasterName = QStringLiteral("CMK");
            V->EncName = QStringLiteral("RSA_OAEP");
            V->EncValue = QLatin1String(Hex);
        }
    }
    // Takes the second value of the source key, so the lookup cannot depend on being given the
    // first.
    auto* Value = dynamic_cast<TBasicObject*>(Keys[0]->ReadValues()->Items(1));
    auto K = Annotated<TSQLSvrColEncKeyScript>(Rig, Value);
    ASSERT_TRUE(K->Describe());
    // The writer was given a value but must end up on the key, and on the one in the source
    // schema, not its namesake in the target.
    EXPECT_EQ(K->ReadScriptObject(), Keys[0]);
    Log.Add("encryption key from a value", K->ScriptAsText());
    auto KD = Annotated<TSQLSvrColEncKeyScript>(Rig, Keys[1]);
    // The writer holds the target key while the argument is a value from the source. The condition
    // only confirms that the target key has values too.
    ASSERT_TRUE(KD->DescribeDrop(Keys[1]->ReadValues()->Items(0) ? Value : nullptr));
    Log.Add("encryption key drop by a value", KD->ScriptAsText());
    // No key has this name, so there is nothing to script and Describe must return false.
    auto Orphan = Named<TColumnEncKeyValues>(QStringLiteral("nokey"));
    EXPECT_FALSE(Annotated<TSQLSvrColEncKeyScript>(Rig, Orphan.get())->Describe());

    auto Policy = Named<TSQLSecurityPolicy>(QStringLiteral("Pol"));
    Policy->WriteOwner(QStringLiteral("sec"));
    // Gives the policy one predicate of each type on the same table. Only the second has an
    // operation other than 0.
    for (const int Type : {0, 1}) {
        auto* P = NewItem<TSQLSecurityPredicates>(Policy->ReadPredicates());
        P->PredicateType = Type;
        P->PredicteOper = Type == 1 ? 1 : 0;
        P->PredicateValue = QStringLiteral("[sec].[fn_rows]([TenantID])");
        P->BoundOwner = QStringLiteral("dbo");
        P->BoundName = QStringLiteral("Orders");
    }
    // The policy object is reused and just its state changes, so the two entries should differ
    // only where that state is written.
    for (const bool Enabled : {true, false}) {
        Policy->IsEnabled = Enabled;
        auto PW = Annotated<TSQLSecurityPolicyScript>(Rig, Policy.get());
        ASSERT_TRUE(PW->Describe());
        Log.Add(Enabled ? "policy enabled" : "policy disabled", PW->ScriptAsText());
    }
    auto PD = Annotated<TSQLSecurityPolicyScript>(Rig, Policy.get());
    ASSERT_TRUE(PD->DescribeDrop(Policy.get()));
    Log.Add("policy drop", PD->ScriptAsText());
    EXPECT_GOLDEN("sqlserver", "key/encryption_and_policies.sql", Log.Text);
}

TEST(SqlKeyScripts, KeyAndCertificateDropsAreGuardedInTheirOwnCatalog) {
    TTableRig Rig(2016);
    auto Asym = Named<TAsymmetricKey>(QStringLiteral("AK"));
    // The quote must be doubled in the literal, N'S''K', but stay single inside the brackets,
    // [S'K].
    auto Sym = Named<TSymmetricKey>(QStringLiteral("S'K"));
    auto Cert = Named<TCertificate>(QStringLiteral("Cert"));
    const std::pair<TBaseObject*, const char*> Cases[] = {
        {Asym.get(), "IF EXISTS ( SELECT 1 FROM sys.asymmetric_keys WHERE name = N'AK' )\r\nDROP ASYMMETRIC KEY [AK]"},
        {Sym.get(), "IF EXISTS ( SELECT 1 FROM sys.symmetric_keys WHERE name = N'S''K' )\r\nDROP SYMMETRIC KEY [S'K]"},
        {Cert.get(), "IF EXISTS ( SELECT 1 FROM sys.certificates WHERE name = N'Cert' )\r\nDROP CERTIFICATE [Cert]"}};
    for (const auto& [Object, Expected] : Cases) {
        // One writer class handles all three objects. The catalog view and the DROP statement must
        // therefore follow from the object passed in, not from the class of the writer.
        auto W = Rig.Writer<TSQLSvrSymmetricKeyScript>(gsmScripter, Object);
        ASSERT_TRUE(W->DescribeDrop(Object));
        EXPECT_EQ(W->ScriptAsText(), QLatin1String(Expected) + QStringLiteral("\r\nGO\r\n"));
    }
}
