/*
 * Loads certificates, keys, column encryption keys and security policies from scripted answers and
 * checks how codes, dates and missing values are read. A scene takes a server version and a
 * fixture; built without a fixture it makes every statement fail, which the failure tests use.
 * Missing or unknown values do not end a load: a fallback is taken, and where the tests expect it
 * an alert names the object. Families that come from joined rows are folded into one object with a
 * list of details.
 */
#include "sqlserver/load/sql2005_load.h"

#include "schema/sqlserver/sqlserver_security.h"
#include "tests/sqlserver/load/sql2005/sql2005_catalogs_support.h"

#include <gtest/gtest.h>

namespace {

TEST(Sql2005ObjectsKeys, CertificatesCodesDatesAndThumbprints) {
    TCatalogScene Scene(sv16, "certificates.fixture");
    ASSERT_TRUE(Scene.Load->FetchCertificates());
    TBaseList* List = Scene.Schema()->ReadCertificates();
    ASSERT_EQ(List->Count(), 4);
    auto* Audit = List->Item<TCertificate>(0);
    EXPECT_EQ(Audit->ID, 256);
    EXPECT_EQ(Audit->Principal, "dbo");
    EXPECT_EQ(Audit->EncryptionType, etMaster);
    EXPECT_TRUE(Audit->Active);
    EXPECT_EQ(Audit->Issuer, "Audit CA");
    EXPECT_EQ(Audit->SerialNumber, "4d 2a");
    EXPECT_EQ(Audit->Subject, "Audit");
    EXPECT_DOUBLE_EQ(Audit->StartDate, 43831.0);
    EXPECT_DOUBLE_EQ(Audit->ExpiryDate, 47484.0);
    // The thumbprint is kept twice, as raw bytes and as upper-case hex text, so 20 bytes give 40
    // characters.
    EXPECT_EQ(Audit->FThumbprintStream.size(), 20);
    EXPECT_EQ(Audit->Thumbprint, "0102030405060708090A0B0C0D0E0F10A1B2C3D4");
    auto* Broker = List->Item<TCertificate>(1);
    EXPECT_EQ(Broker->EncryptionType, etService);
    // Of the values missing in this certificate only the subject raises an alert; the empty
    // principal, issuer and thumbprint pass without one.
    EXPECT_TRUE(Broker->Principal.isEmpty());
    EXPECT_TRUE(Broker->Issuer.isEmpty());
    EXPECT_DOUBLE_EQ(Broker->StartDate, 43831.0);
    EXPECT_DOUBLE_EQ(Broker->ExpiryDate, 0.0); // a date that does not convert
    EXPECT_TRUE(Broker->Thumbprint.isEmpty());
    EXPECT_TRUE(Broker->FThumbprintStream.isEmpty());
    // A lost code repeats the one before it; an unknown one reads as the service master key, with a warning.
    EXPECT_EQ(List->Item<TCertificate>(2)->EncryptionType, etService);
    EXPECT_EQ(List->Item<TCertificate>(3)->EncryptionType, etService);
    // The whole list is compared, so the order of the alerts and the absence of any other are
    // tested as well.
    EXPECT_EQ(Scene.Alerts(),
              QStringList({"Within:Value Assign - Subject is Null in BrokerCert",
                           "Within:Value Assign - Encryption is Null in Cloud",
                           "Within:Legacy - Encryption code ZZ has no value of its own and reads as the service "
                           "master key"}));
}

TEST(Sql2005ObjectsKeys, AsymmetricKeyAlgorithms) {
    TCatalogScene Scene(sv16, "asymmetric_keys.fixture");
    ASSERT_TRUE(Scene.Load->FetchAsymmetricKeys());
    TBaseList* List = Scene.Schema()->ReadAsymmetricKeys();
    ASSERT_EQ(List->Count(), 3);
    auto* Big = List->Item<TAsymmetricKey>(0);
    // An algorithm code without a value of its own falls back to RSA_2048, but the key length is
    // read separately and stays at 4096, so the two fields need not agree.
    EXPECT_EQ(Big->AlgorithmType, atRSA2048);
    EXPECT_EQ(Big->EncryptionType, etPassword);
    EXPECT_EQ(Big->KeyLength, 4096);
    auto* Rsa = List->Item<TAsymmetricKey>(1);
    EXPECT_EQ(Rsa->AlgorithmType, atRSA2048);
    EXPECT_EQ(Rsa->EncryptionType, etMaster);
    EXPECT_EQ(Rsa->Thumbprint, "ABCDEF");
    // The text is upper case and the bytes are compared through fromHex, which takes either case,
    // so both forms stand for the same three bytes.
    EXPECT_EQ(Rsa->FThumbprintStream, QByteArray::fromHex("abcdef"));
    auto* Small = List->Item<TAsymmetricKey>(2);
    EXPECT_EQ(Small->AlgorithmType, atRSA512);
    EXPECT_EQ(Small->EncryptionType, etNone);
    // Here a missing principal is alerted, while the certificate load lets it pass.
    EXPECT_EQ(Scene.Alerts(),
              QStringList({"Within:BigKey - Algorithm code 5R has no value of its own and reads as RSA_2048",
                           "Within:Value Assign - Principal is Null in SmallKey"}));
}

TEST(Sql2005ObjectsKeys, SymmetricKeyAlgorithms) {
    TCatalogScene Scene(sv16, "symmetric_keys.fixture");
    ASSERT_TRUE(Scene.Load->FetchSymmetricKeys());
    TBaseList* List = Scene.Schema()->ReadSymmetricKeys();
    ASSERT_EQ(List->Count(), 4);
    auto* Aes = List->Item<TSymmetricKey>(0);
    EXPECT_EQ(Aes->AlgorithmType, atAES256);
    EXPECT_EQ(Aes->KeyLength, 256);
    EXPECT_EQ(Aes->KeyGUID, "9A8B7C6D-0000-4000-8000-000000000001");
    EXPECT_DOUBLE_EQ(Aes->Created, 43831.0);
    EXPECT_DOUBLE_EQ(Aes->Modified, 43983.5);
    // The qualified name reads the field of the base class, which a field of the same name in a
    // derived class would hide. Both must hold the same time, or code that works through the base
    // type would see another one.
    EXPECT_DOUBLE_EQ(Aes->TBaseObject::Modified, 43983.5);
    EXPECT_EQ(List->Item<TSymmetricKey>(1)->AlgorithmType, atDES);
    // The lost algorithm repeats the DES of the key before it, but a lost GUID is left empty:
    // repeating it would give two keys one identity. Each of the two raises its own alert.
    auto* Lost = List->Item<TSymmetricKey>(2);
    EXPECT_EQ(Lost->AlgorithmType, atDES);
    EXPECT_TRUE(Lost->KeyGUID.isEmpty());
    // Triple DES with three keys has no value of its own.
    EXPECT_EQ(List->Item<TSymmetricKey>(3)->AlgorithmType, atAES256);
    EXPECT_EQ(Scene.Alerts(),
              QStringList({"Within:Value Assign - Algorithm is Null in LostKey",
                           "Within:Value Assign - Key GUID is Null in LostKey",
                           "Within:TripleKey - Algorithm code DT has no value of its own and reads as AES_256"}));
}

TEST(Sql2005ObjectsKeys, FailuresEndTheLoad) {
    TCatalogScene Scene(sv16); // every statement fails
    EXPECT_FALSE(Scene.Load->FetchCertificates());
    EXPECT_FALSE(Scene.Load->FetchAsymmetricKeys());
    EXPECT_FALSE(Scene.Load->FetchSymmetricKeys());
    // Each failed fetch adds one alert and does not block the next, so the positions below follow
    // the order of the calls.
    ASSERT_EQ(Scene.Alerts().size(), 3);
    EXPECT_TRUE(Scene.Alerts().at(0).startsWith("Within:Certificates - "));
    EXPECT_TRUE(Scene.Alerts().at(1).startsWith("Within:Asymmetric Keys - "));
    EXPECT_TRUE(Scene.Alerts().at(2).startsWith("Within:Symmetric Keys - "));
}

} // namespace

namespace {

// The query for the values returns a key once for each master key it is encrypted under; these
// rows must become one key with several values. CEK_Auto1 has two masters and so two values, while
// the list of keys still counts two.
TEST(Sql2005ObjectsColumnKeys, OneKeyPerNameWithItsValuesByMasterKey) {
    TCatalogScene Scene(sv16, "column_encryption_keys.fixture");
    ASSERT_TRUE(Scene.Load->FetchColumnEncryptionKeys());
    TBaseList* Masters = Scene.Schema()->ReadColMasterKeys();
    ASSERT_EQ(Masters->Count(), 2);
    EXPECT_EQ(Masters->Item<TColumnMasterKey>(1)->ProviderName, "AZURE_KEY_VAULT");
    EXPECT_EQ(Masters->Item<TColumnMasterKey>(1)->KeyPath, "https://vault.example/keys/k2");
    TBaseList* Keys = Scene.Schema()->ReadColEncKeys();
    ASSERT_EQ(Keys->Count(), 2);
    auto* First = Keys->Item<TColumnEncKey>(0);
    EXPECT_EQ(First->ID, 1);
    ASSERT_EQ(First->ReadValues()->Count(), 2);
    const char* MasterNames[] = {"CMK_Auto1", "CMK_Auto2"};
    const char* Values[] = {"0x016E0000", "0x01700000"};
    for (int I = 0; I < 2; ++I) {
        auto* Value = First->ReadValues()->Item<TColumnEncKeyValues>(I);
        // A value carries the id and name of its key, so both entries show id 1 and CEK_Auto1;
        // only the master and the encrypted bytes differ.
        EXPECT_EQ(Value->ID, 1) << I;
        EXPECT_EQ(Value->ReadName(), "CEK_Auto1") << I;
        EXPECT_EQ(Value->MasterName, MasterNames[I]) << I;
        EXPECT_EQ(Value->EncValue, Values[I]) << I;
        EXPECT_EQ(Value->EncName, "RSA_OAEP") << I;
    }
    auto* Second = Keys->Item<TColumnEncKey>(1);
    ASSERT_EQ(Second->ReadValues()->Count(), 1);
    // A missing encrypted value does not remove the entry, which stays with an empty text and
    // raises no alert.
    EXPECT_TRUE(Second->ReadValues()->Item<TColumnEncKeyValues>(0)->EncValue.isEmpty());
    EXPECT_TRUE(Scene.Alerts().isEmpty());
}

TEST(Sql2005ObjectsColumnKeys, TheFamilySwitchSkipsBothQueries) {
    TCatalogScene Scene(sv16, "column_encryption_keys.fixture");
    // The fixture could answer both queries, so the empty lists come from the switch alone; the
    // checks on the asked statements confirm that neither query was sent. A skipped family still
    // answers true.
    Scene.S.Conn->WriteObjFilter(QStringLiteral("\"{Encryption Keys}\""));
    EXPECT_TRUE(Scene.Load->FetchColumnEncryptionKeys());
    EXPECT_FALSE(Scene.Asked(QStringLiteral("Select cmk.")));
    EXPECT_FALSE(Scene.Asked(QStringLiteral("Select cek.")));
    EXPECT_EQ(Scene.Schema()->ReadColMasterKeys()->Count(), 0);
    EXPECT_EQ(Scene.Schema()->ReadColEncKeys()->Count(), 0);
}

TEST(Sql2005ObjectsColumnKeys, AFailingMasterKeyQueryLetsTheKeysLoad) {
    TCatalogScene Scene(sv16, "column_encryption_keys_only.fixture");
    // The answer follows the query for the keys alone: a failure of the master keys is filed as an
    // alert and the load goes on.
    EXPECT_TRUE(Scene.Load->FetchColumnEncryptionKeys());
    EXPECT_EQ(Scene.Schema()->ReadColMasterKeys()->Count(), 0);
    EXPECT_EQ(Scene.Schema()->ReadColEncKeys()->Count(), 1);
    ASSERT_EQ(Scene.Alerts().size(), 1);
    EXPECT_TRUE(Scene.Alerts().at(0).startsWith("Within:Column Master Keys - "));
}

TEST(Sql2005ObjectsColumnKeys, AFailingKeyQueryAnswersFalse) {
    TCatalogScene Scene(sv16); // every statement fails
    // Both queries fail here, and the second is still tried after the first, hence two alerts in
    // that order.
    EXPECT_FALSE(Scene.Load->FetchColumnEncryptionKeys());
    ASSERT_EQ(Scene.Alerts().size(), 2);
    EXPECT_TRUE(Scene.Alerts().at(0).startsWith("Within:Column Master Keys - "));
    EXPECT_TRUE(Scene.Alerts().at(1).startsWith("Within:Column Encryption Keys - "));
}

} // namespace

namespace {

// Rows are grouped into policies by object and not by name, and the predicates of a policy keep
// their order.
TEST(Sql2005ObjectsSecurityPolicies, PredicatesInOrderAndPoliciesByObject) {
    TCatalogScene Scene(sv16, "security_policies.fixture");
    ASSERT_TRUE(Scene.Load->FetchSecurityPolicies());
    TBaseList* List = Scene.Schema()->ReadSecurityPolicy();
    ASSERT_EQ(List->Count(), 4);
    // Without predicates a policy still gets one, with empty texts and zero codes.
    auto* Empty = List->Item<TSQLSecurityPolicy>(0);
    ASSERT_EQ(Empty->ReadPredicates()->Count(), 1);
    auto* None = Empty->ReadPredicates()->Item<TSQLSecurityPredicates>(0);
    EXPECT_TRUE(None->PredicateValue.isEmpty());
    EXPECT_TRUE(None->BoundName.isEmpty());
    EXPECT_EQ(None->PredicateType, 0);
    EXPECT_EQ(None->PredicteOper, 0);
    EXPECT_TRUE(Empty->IsSchemBinding);
    EXPECT_FALSE(Empty->IsEnabled);

    auto* Orders = List->Item<TSQLSecurityPolicy>(1);
    EXPECT_EQ(Orders->ID, 902);
    EXPECT_EQ(Orders->ReadOwner(), "Security");
    EXPECT_EQ(Orders->PolicyType, "SP");
    EXPECT_TRUE(Orders->IsEnabled);
    EXPECT_TRUE(Orders->IsNFR);
    EXPECT_TRUE(Orders->UsesDBCollation);
    ASSERT_EQ(Orders->ReadPredicates()->Count(), 3);
    // The four arrays are read in step, one position for each predicate. The third text keeps its
    // outer parentheses, so predicates are stored as the server gives them.
    const char* Texts[] = {"[Security].[fn_tenant]([TenantId])", "[Security].[fn_tenant]([TenantId])",
                           "([Security].[fn_region]([Region]))"};
    const int Types[] = {0, 1, 1};
    const int Operations[] = {0, 1, 3};
    const char* Targets[] = {"Orders", "Orders", "Lines"};
    for (int I = 0; I < 3; ++I) {
        auto* P = Orders->ReadPredicates()->Item<TSQLSecurityPredicates>(I);
        EXPECT_EQ(P->PredicateValue, Texts[I]) << I;
        EXPECT_EQ(P->PredicateType, Types[I]) << I;
        EXPECT_EQ(P->PredicteOper, Operations[I]) << I;
        EXPECT_EQ(P->BoundName, Targets[I]) << I;
        // The owner is that of the table the predicate is bound to, Sales, and not that of the
        // policy, which is Security.
        EXPECT_EQ(P->BoundOwner, "Sales") << I;
    }

    // Two policies of one name in two schemas stay two, each with its own predicates.
    auto* Hr = List->Item<TSQLSecurityPolicy>(2);
    auto* Sales = List->Item<TSQLSecurityPolicy>(3);
    EXPECT_EQ(Hr->ReadOwner(), "Hr");
    EXPECT_EQ(Sales->ReadOwner(), "Sales");
    // The split of two and one shows that the rows were not merged under the shared name; merging
    // would give one policy with three predicates.
    ASSERT_EQ(Hr->ReadPredicates()->Count(), 2);
    EXPECT_EQ(Hr->ReadPredicates()->Item<TSQLSecurityPredicates>(1)->BoundName, "Pay");
    ASSERT_EQ(Sales->ReadPredicates()->Count(), 1);
    EXPECT_EQ(Sales->ReadPredicates()->Item<TSQLSecurityPredicates>(0)->BoundName, "Orders");
    EXPECT_TRUE(Scene.Alerts().isEmpty());
}

TEST(Sql2005ObjectsSecurityPolicies, AFailureIsAlertedAsSecurityPolicy) {
    TCatalogScene Scene(sv16); // every statement fails
    EXPECT_FALSE(Scene.Load->FetchSecurityPolicies());
    ASSERT_EQ(Scene.Alerts().size(), 1);
    EXPECT_TRUE(Scene.Alerts().at(0).startsWith("Within:Security Policy - "));
}

} // namespace
