/*
 * Checks TSchema through its public surface: the properties it publishes, the values a new object
 * starts with, and what it does with the lists handed to it. Each schema test builds its own
 * TSchema, so no object state carries over from one to the next. Dependency lists are handed over
 * with their ownership, whereas alerts are copied into a list the schema already has. The last
 * test stands apart and pins the numeric values of enumerators.
 */
#include "core/model/model_registration.h"
#include "core/model/schema.h"

#include <gtest/gtest.h>

namespace {

TEST(Schema, PublishedProperties) {
    RegisterModelBaseClasses();
    TClassRef C = FindClass(u"TSchema");
    // Stops the test on a mismatch, so a null lookup result is not dereferenced below.
    ASSERT_EQ(C, TSchema::StaticClass());
    QStringList Names;
    for (const TPropInfo& P : C->Props()) {
        Names << P.Name();
        EXPECT_EQ(P.Kind(), TPropKind::Text) << P.Name().toStdString();
        EXPECT_TRUE(P.Stored() && P.Writable());
    }
    // The list comparison is order-sensitive, so moving a published property fails the test just
    // as adding or removing one does.
    EXPECT_EQ(Names, QStringList({"ServerName", "DatabaseName", "DatabaseFilename", "DatabaseCollation", "SchemasList",
                                  "ServerVersion"}));
    TSchema S;
    // Writes by property and reads by accessor, which shows that both reach the same value.
    C->FindProp(u"DatabaseCollation")->SetText(&S, "Latin1_General_CI_AS");
    EXPECT_EQ(S.DatabaseCollation(), "Latin1_General_CI_AS");
}

TEST(Schema, NewSchemaState) {
    TSchema S;
    ASSERT_NE(S.SchemaAlerts(), nullptr);
    EXPECT_EQ(S.SchemaAlerts()->Count(), 0);
    EXPECT_EQ(S.SchemaAlerts()->Owner(), nullptr);
    ASSERT_NE(S.DependencyList(), nullptr);
    EXPECT_EQ(S.DependencyList()->ListName, "Reserved Dependency List");
    EXPECT_EQ(S.DependencyList()->StoreClass(), TBasicObject::StaticClass());
    EXPECT_FALSE(S.DependencyList()->IsVisible);
    // These two lists stay null until a caller supplies one, unlike DependencyList, which exists
    // from construction.
    EXPECT_EQ(S.ComplexDependencyList(), nullptr);
    EXPECT_EQ(S.SchemaDependList(), nullptr);
    // The original level starts at -1 while SchemaLevel() starts at 0, so the two are not
    // interchangeable in a new schema.
    EXPECT_EQ(S.OriginalSchemaLevel, -1);
    EXPECT_EQ(S.MaxPacketSize, 0);
    EXPECT_EQ(S.Created, 0);
    EXPECT_EQ(S.SchemaType(), ltSQLServer);
    EXPECT_EQ(S.SchemaLevel(), 0);
    EXPECT_FALSE(S.ObjectIDPartofSchema(1));
    EXPECT_TRUE(S.GetObjectLists().empty());
    // Matched exactly, including the comma after the last name. FileGroupName below also has a
    // space after its first two commas, which code that splits on commas has to allow for.
    EXPECT_EQ(S.OwnerNameList(),
              "Owner,OwnerOwner,ParentOwner,SchemaName,CollectionOwner,DefaultOwner,RuleOwner,UDTOwner,");
    EXPECT_EQ(S.BrackCalcList(), "DefaultValue,ComputedValue,FilterDefinition,");
    EXPECT_EQ(S.ObjectNameList(), "ColName,Name,Owner,DatabaseName,Column,ActionName,User,DefaultName,RuleName,"
                                  "RuleOwner,DefaultOwner,CollectionName,CollectionOwner,UDTOwner,ConstraintName,"
                                  "IndexName,KeyName,");
    EXPECT_EQ(S.FileGroupName(), "FileGroup, IndexGroup, Tablespace,");
}

TEST(Schema, OwnsTheDependencyListsItIsGiven) {
    auto Schema = std::make_unique<TSchema>();
    auto List = std::make_unique<TBaseList>("Schema Dependencies", TBasicObject::StaticClass());
    // Taken before the move, because List is null afterwards and could no longer identify the
    // stored object.
    TBaseList* Raw = List.get();
    Schema->WriteSchemaDependList(std::move(List));
    EXPECT_EQ(Schema->SchemaDependList(), Raw);
    Schema->WriteComplexDependencyList(std::make_unique<TBaseList>());
    EXPECT_NE(Schema->ComplexDependencyList(), nullptr);
    Schema->DependencyList()->Add(new TBasicObject);
    Schema.reset(); // frees every list it holds
}

TEST(Schema, WriteSchemaAlertsReplacesWithCopies) {
    TSchema S;
    TAlertList* Own = S.SchemaAlerts();
    S.SchemaAlerts()->AddAlert(esWarning, "h", "earlier");
    // A null source leaves the alerts alone, so the earlier entry still counts as 1.
    S.WriteSchemaAlerts(nullptr);
    EXPECT_EQ(S.SchemaAlerts()->Count(), 1);

    TAlertList Two;
    Two.AddAlert(esBad, "h", "one");
    Two.AddAlert(esFatal, "h", "two");
    S.WriteSchemaAlerts(&Two);
    // The schema refills its existing list instead of adopting the caller's. The count goes from 1
    // to 2, not 3, since the earlier alert is dropped.
    EXPECT_EQ(S.SchemaAlerts(), Own);
    ASSERT_EQ(S.SchemaAlerts()->Count(), 2);
    EXPECT_EQ(S.SchemaAlerts()->AlertItem(0)->Msg, "one");
    EXPECT_EQ(S.SchemaAlerts()->AlertItem(1)->AlertType, esFatal);
    // Each list needs alert objects of its own: Two is declared after S and so is destroyed first.
    EXPECT_NE(S.SchemaAlerts()->AlertItem(0), Two.AlertItem(0));
    // Passing the schema its own list must keep both alerts; clearing the target before reading
    // the source would leave 0.
    S.WriteSchemaAlerts(S.SchemaAlerts());
    EXPECT_EQ(S.SchemaAlerts()->Count(), 2);
}

struct TKindRow {
    TObjectType Kind;
    const char* Singular;
    const char* Plural;
};

// Rows follow the ordinal order of TObjectType: otIndex, for example, is the 36th row and has the
// value 35. Empty strings mean that CvtObjectType gives no text for that kind, singular or plural.
const TKindRow KindRows[] = {
    {otTable, "Table", "Tables"},
    {otView, "View", "Views"},
    {otSP, "Procedure", "Procedures"},
    {otTrigger, "Trigger", "Triggers"},
    {otFunction, "Function", "Functions"},
    {otDefault, "Default", "Defaults"},
    {otRule, "Rule", "Rules"},
    {otUDT, "User Defined Type", "User Defined Types"},
    {otUser, "User", "Users"},
    {otRole, "Role", "Roles"},
    {otDB, "Database Property", "Database Properties"},
    {otCatalog, "Catalog", "Catalogs"},
    {otDiagram, "Diagram", "Diagrams"},
    {otSynonym, "Synonym", "Synonyms"},
    {otDDLTrigger, "DDL Trigger", "DDL Triggers"},
    {otAssembly, "", ""},
    {otXMLSchemaCollection, "", ""},
    {otMessageType, "Message Type", "Message Types"},
    {otContract, "Contract", "Contracts"},
    {otQueue, "Queue", "Queues"},
    {otService, "Service", "Services"},
    {otRoute, "Route", "Routes"},
    {otRemoteServiceBinding, "", ""},
    {otSchema, "Schema", "Schemas"},
    {otPartitionFunction, "Partition Function", "Partition Functions"},
    {otPartitionScheme, "Partition Scheme", "Partition Schemes"},
    {otCertificate, "Certificate", "Certificates"},
    {otAsymmetricKey, "", ""},
    {otSymmetricKey, "", ""},
    {otEventNotification, "", ""},
    {otSequence, "Sequence", "Sequences"},
    {otPackage, "Package", "Packages"},
    {otStoplist, "", ""},
    {otPlanGuide, "", ""},
    {otBrokerPriority, "Broker Priority", "Broker Priorities"},
    {otIndex, "Index", "Indexs"},
    {otMaterializedView, "Materialized View", "Materialized Views"},
    {otMaterializedViewLog, "Materialized View Log", "Materialized View Logs"},
    {otUnknown, "Unknown", "Unknowns"},
    {otDatabase, "Database", "Databases"},
    {otHeader, "Header", "Headers"},
    {otLogin, "Login", "Logins"},
    {otUserDefined, "User Defined", "User Defineds"},
    {otSearchPropertyList, "Search Property List", "Search Property Lists"},
    {otFileTable, "", ""},
    {otAssemblyFile, "", ""},
    {otDBLink, "", ""},
    {otJava, "", ""},
    {otPackageBody, "Package Body", "Package Bodies"},
    {otMasterKey, "Master Encryption Key", "Master Encryption Keys"},
    {otColumnKey, "Column Encryption Key", "Column Encryption Keys"},
    {otSecurityPolicy, "Security Policy", "Security Policies"},
};

TEST(Schema, CvtObjectTypeTextsAndPlurals) {
    ASSERT_EQ(std::size(KindRows), size_t(otSecurityPolicy) + 1);
    TSchema S;
    for (const TKindRow& R : KindRows) {
        // The display flag makes no difference to the text, so each row gives four calls but only
        // two expected strings.
        for (bool AsDisplay : {false, true}) {
            EXPECT_EQ(S.CvtObjectType(R.Kind, false, AsDisplay), R.Singular) << int(R.Kind);
            EXPECT_EQ(S.CvtObjectType(R.Kind, true, AsDisplay), R.Plural) << int(R.Kind);
        }
    }
    // A value outside the enumeration gives empty text, not the text of otUnknown.
    EXPECT_EQ(S.CvtObjectType(TObjectType(99), true, false), "");
}

TEST(ModelTypes, EnumerationOrder) {
    // An enumerator inserted ahead of one of these shifts its number and fails here.
    EXPECT_EQ(int(otSecurityPolicy), 51);
    EXPECT_EQ(int(otIndex), 35);
    EXPECT_EQ(int(gdmCheckCons), 9);
    EXPECT_EQ(int(svo19), 8);
    EXPECT_EQ(int(esPassingAlerts), 8);
    EXPECT_EQ(int(ltMySQL), 2);
}

} // namespace
