/*
 * Checks the server-independent model classes: what they publish, how they are registered, and how
 * their values change when they are copied from another server's objects. The layout tests look up
 * classes by name, so they register the model first. The other tests mostly build tables, columns
 * and keys directly and call the lookups, sorts and display functions on them. Conversion goes
 * through TransStr, TransInt, TransVariant and SizeConversion while values are copied, and through
 * SetTableView for linking an object to its table. Some conversions also need globally installed
 * hooks, which the test that installs them takes out again.
 */
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/catalog.h"
#include "core/model/column.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "core/model/generic_hooks.h"
#include "core/model/generic_registration.h"
#include "core/model/model_registration.h"
#include "core/model/permission.h"

#include <gtest/gtest.h>

#include <QSet>

// Stand-ins for server kinds' classes: the conversion rules recognise a source by its class name, so these carry
// the names the rules test for.
class TSQL2008UDT : public TUDT {
    Q_GADGET
    ZELVO_CLASS(TSQL2008UDT)
};
class TSQLUDT : public TUDT {
    Q_GADGET
    ZELVO_CLASS(TSQLUDT)
};
// Serves both as source and as receiver, because the rule for DefaultSchema depends on the classes
// of both sides.
class TSQL2005Role : public TRole {
    Q_GADGET
    ZELVO_CLASS(TSQL2005Role)
};
class TOraComment : public TExtendedProperty {
    Q_GADGET
    ZELVO_CLASS(TOraComment)
};
class TOracleColumn : public TColumn {
    Q_GADGET
    ZELVO_CLASS(TOracleColumn)
};
// Used in two roles: as the source of a column default, where it selects ltMySQL, and as the
// receiving column, whose type text takes in the size.
class TMySQLColumnProbe : public TColumn {
    Q_GADGET
    ZELVO_CLASS(TMySQLColumnProbe)
};
// Source for key columns whose names may come quoted, or as an expression in place of a name.
class TOraKeyCol : public TConstraintCol {
    Q_GADGET
    ZELVO_CLASS(TOraKeyCol)
};
class TOraForeignKey : public TForeignKey {
    Q_GADGET
    ZELVO_CLASS(TOraForeignKey)
};
class TMySQLForeignKeyProbe : public TForeignKey {
    Q_GADGET
    ZELVO_CLASS(TMySQLForeignKeyProbe)
};
// Linking a column to a table of this class lengthens the column's skip list, provided that a
// source column is passed too.
class TSQLAzureTable : public TBaseTable {
    Q_GADGET
    ZELVO_CLASS(TSQLAzureTable)
};

namespace {

// Expected layout of one class: its registered name and its published properties in order.
struct TClassRow {
    const char* ClassName;
    QStringList Props;
};

// GoogleTest finds this overload by argument lookup and prints the class name for a failing row
// instead of the raw bytes of the struct.
void PrintTo(const TClassRow& R, std::ostream* Os) {
    *Os << R.ClassName;
}

// Inherited properties come before a class's own, so the rows are put together from the lists of
// the parents. These constants are initialised from top to bottom, so a list must stand below the
// ones it is built from, and ClassRows below them all.
const QStringList BaseObject = {"ID", "Name", "Owner", "ObjectType", "SystemObject", "Principal", "Modified"};
const QStringList BaseDef = BaseObject + QStringList{"Definition", "HasExtDef"};
const QStringList Complex = BaseDef + QStringList{"Quoted", "AnsiNulls", "Encrypted", "IsSystem"};
const QStringList BaseColumn = {"ColName", "ColPos", "ID"};

const TClassRow ClassRows[] = {
    {"TBaseColumnObject", BaseObject + QStringList{"Columns", "Indexes"}},
    {"TBaseTable", BaseObject + QStringList{"Columns", "Indexes"}},
    {"TBaseColumn", BaseColumn},
    {"TColumn", BaseColumn + QStringList{"UDTType", "DataType", "BaseType", "Size", "BaseSize", "Precision", "Scale",
                                         "RawSize", "Collation", "Identity", "IdentitySettings", "Nullable"}},
    {"TConstraintObject", {"Columns"}},
    {"TConstraint", {"Columns", "ConstraintName", "ConstraintType", "IsClustered", "CheckClause", "Disabled"}},
    {"TConstraintCol", BaseColumn + QStringList{"SortDir"}},
    {"TIndex", {"Columns", "IndexName", "IndexType", "IsUnique", "ID"}},
    {"TForeignKey",
     {"Columns", "ID", "KeyName", "RefTableID", "FKIndex", "UpdateAction", "DeleteAction", "NotTrusted",
      "NotReplicatedFK", "Disabled", "ForceTrusted", "References"}},
    {"TFullTextIndex", {"Catalog", "FullTextColumns"}},
    {"TFullTextColumn", {"ColName", "Catalog"}},
    {"TGeneralDefinition", BaseDef},
    {"TComplexDefinition", Complex},
    {"TBaseView", Complex},
    {"TStoredProcedure", Complex + QStringList{"ProcedureType"}},
    {"TUserFunction", Complex + QStringList{"SchemaBound", "FunctionType"}},
    {"TTrigger", Complex + QStringList{"ParentID", "TriggerType", "TriggerOwner", "Enabled", "OwnerOwner", "OwnerName",
                                       "OwnerFound"}},
    {"TSynonym", Complex + QStringList{"Reference", "ReferenceID"}},
    {"TUDT", BaseDef + QStringList{"BaseType", "Size", "Precision", "Scale", "RawSize", "Nullable", "UDTType"}},
    {"TBaseUser", BaseDef},
    {"TRole", BaseDef + QStringList{"AppRole", "Users", "DefaultSchema", "Password"}},
    {"TBaseXMLSchemaCollection", BaseDef + QStringList{"Content", "XMLDef"}},
    {"TBaseSequence", BaseObject},
    {"TCatalog", BaseObject + QStringList{"Path", "Default"}},
    {"TDatabaseProperties", BaseObject + QStringList{"Properties"}},
    {"TPermission", {"User", "ProtectType", "Column", "ID"}},
    {"TExtendedProperty",
     {"Parent", "ParentType", "ParentOwner", "OwnerName", "OwnerType", "TypeDesc", "PropName", "PropValue",
      "ForeignKey", "PropValueDT"}},
    {"TDependency",
     {"ParentID", "DependencyID", "ReferencingID", "ReferencingName", "ReferencedID", "ReferencedName", "DependType",
      "Ignore"}},
    {"TBaseSchema",
     {"ServerName", "DatabaseName", "DatabaseFilename", "DatabaseCollation", "SchemasList", "ServerVersion", "Tables",
      "Views", "Procedures", "Functions"}},
};

class GenericLayout : public testing::TestWithParam<TClassRow> {};

// Each row runs as a test of its own and registers the classes again, so both registration calls
// have to stand being repeated in one process.
TEST_P(GenericLayout, PublishesInDeclaredOrderAndAnswersItsOwnClass) {
    RegisterModelBaseClasses();
    RegisterGenericKinds();
    const TClassRow& Row = GetParam();
    TClassRef C = FindClass(QString::fromLatin1(Row.ClassName));
    // An unknown name gives a null class, which the loop below would dereference.
    ASSERT_NE(C, nullptr);
    QStringList Names;
    for (const TPropInfo& P : C->Props()) {
        Names << P.Name();
        EXPECT_TRUE(P.Stored()) << P.Name().toStdString();
        EXPECT_NE(P.Kind(), TPropKind::Other) << P.Name().toStdString();
    }
    EXPECT_EQ(Names, Row.Props);
    // The set drops duplicates, so equal sizes mean that no name is published twice, for instance
    // by a class and again by its parent.
    EXPECT_EQ(QSet<QString>(Names.begin(), Names.end()).size(), Names.size());
    std::unique_ptr<TPersistent> Obj = C->Create();
    ASSERT_NE(Obj, nullptr);
    // Comparing meta-objects catches a class whose factory creates an object of its parent.
    EXPECT_EQ(Obj->metaObject(), C->Meta());
}

// GoogleTest allows only letters, digits and underscores in the name of a test, which the class
// names satisfy.
INSTANTIATE_TEST_SUITE_P(GenericKinds, GenericLayout, testing::ValuesIn(ClassRows),
                         [](const testing::TestParamInfo<TClassRow>& I) { return std::string(I.param.ClassName); });

TEST(GenericKinds, RegisteredInStartUpOrder) {
    RegisterModelBaseClasses();
    RegisterGenericKinds();
    QStringList Order;
    for (TClassRef C : RegisteredClasses())
        Order << C->ClassName();
    // The registry also holds the classes registered earlier, so the position is looked up rather
    // than assumed. indexOf gives -1 for a missing class, which the check after it stops on.
    const int First = Order.indexOf("TConstraintObject");
    ASSERT_GE(First, 0);
    EXPECT_EQ(Order.mid(First, 4),
              (QStringList{"TConstraintObject", "TPermission", "TDatabaseProperties", "TCatalog"}));
    EXPECT_LT(Order.indexOf("TBaseSequence"), Order.indexOf("TBaseSchema"));
}

// ---- names, positions and skip lists

struct TKindRow {
    const char* ClassName;
    int ScriptPosition;
    const char* NoCompareTail; // what the class appends to the TBasicObject or TBaseObject list
};

TEST(GenericKinds, ScriptPositionsAndSkipLists) {
    RegisterGenericKinds();
    // The lists are compared as whole texts, so blanks and commas count. Base expands to " Active,
    // MappedTablespace,  ID, Modified," with two blanks in the middle, and a class appends its own
    // names after that.
    const QString Basic = " Active, MappedTablespace, ";
    const QString Base = Basic + " ID, Modified,";
    const struct {
        const char* ClassName;
        int Position;
        QString NoCompare;
    } Rows[] = {
        {"TBaseTable", 20, Base},
        {"TBaseColumn", 0, Basic + " ColPos, ID, "},
        {"TConstraintObject", 0, Basic},
        {"TConstraint", 34, Basic + " ConstraintName, ForceTrusted, ID, "},
        {"TIndex", 36, Basic + " IndexName, ID, IndexID, "},
        {"TForeignKey", 37, Basic + " ID, RefTableID, FKIndex, ForceTrusted, "},
        {"TFullTextIndex", 0, Basic},
        {"TFullTextColumn", 0, Basic + " Catalog, "},
        {"TBaseView", 30, Base + " Columns, "},
        {"TStoredProcedure", 40, Base},
        {"TUserFunction", 10, Base},
        {"TTrigger", 55, Base + " ParentID, "},
        {"TSynonym", 70, Base + " ReferenceID, "},
        {"TUDT", 5, Base + " Precision, Scale, RawSize, DefaultID, RuleID,"},
        {"TBaseUser", 1, Base},
        {"TRole", 1, Base + " Password, Definition, "},
        {"TBaseXMLSchemaCollection", 11, Base},
        {"TCatalog", 2, Base + " Path, Principal, "},
        {"TPermission", 0, Basic + " ID,"},
        {"TExtendedProperty", 98, Basic + " TypeDesc, "},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.ClassName);
        // Creates the object through the registry, which is why the kinds are registered at the
        // top. A name that is missing there fails the check on O instead of crashing.
        std::unique_ptr<TPersistent> Obj = CreateObjectByName(QString::fromLatin1(R.ClassName));
        auto* O = As<TBasicObject>(Obj.get());
        ASSERT_NE(O, nullptr);
        EXPECT_EQ(O->Get_ObjectScriptPosition(), R.Position);
        EXPECT_EQ(O->NoCompareList(), R.NoCompare);
    }
}

// Precision and scale are compared only for the exact names of the types that carry them, as items of a comma list.
TEST(GenericKinds, ColumnSkipsPrecisionUnlessItsTypeCarriesIt) {
    // "time,decimal" passes because it is a run of whole items in the list of types. "me,de"
    // appears in the same text but starts and ends inside an item, so it does not match. "Decimal"
    // fails because case counts.
    const struct {
        const char* BaseType;
        bool Compared;
    } Rows[] = {
        {"decimal", true},        {"numeric", true},      {"time", true}, {"datetime2", true},
        {"datetimeoffset", true}, {"time,decimal", true}, {"int", false}, {"Decimal", false},
        {"times", false},         {"datetime", false},    {"", false},    {"me,de", false},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.BaseType);
        TColumn Col;
        Col.BaseType = QString::fromLatin1(R.BaseType);
        const QString List = Col.NoCompareList();
        // The list names what is skipped, so a compared precision shows as the absence of this
        // text, hence the negation.
        EXPECT_EQ(!List.contains(QStringLiteral(" Precision, Scale,")), R.Compared);
        EXPECT_TRUE(List.contains(QStringLiteral(" RawSize, DefaultNameIsSys,")));
    }
}

TEST(GenericKinds, ObjectKindsScriptClassesAndDefaults) {
    TBaseView V;
    TStoredProcedure P;
    TUserFunction F;
    TTrigger T;
    TSynonym S;
    EXPECT_EQ(V.ObjectType, otView);
    EXPECT_EQ(P.ObjectType, otSP);
    EXPECT_EQ(F.ObjectType, otFunction);
    EXPECT_EQ(T.ObjectType, otTrigger);
    EXPECT_EQ(S.ObjectType, otSynonym);
    EXPECT_EQ(TUDT().ObjectType, otUDT);
    EXPECT_EQ(TBaseUser().ObjectType, otUser);
    EXPECT_EQ(TRole().ObjectType, otRole);
    EXPECT_EQ(TCatalog().ObjectType, otCatalog);
    EXPECT_EQ(TBaseXMLSchemaCollection().ObjectType, otXMLSchemaCollection);
    // The name is in place right after construction, without a call to WriteName.
    TDatabaseProperties DB;
    EXPECT_EQ(DB.ObjectType, otDB);
    EXPECT_EQ(DB.ReadName(), "Database Properties");
    EXPECT_TRUE(V.Quoted && V.AnsiNulls && P.Quoted && F.Quoted && T.Quoted);
    // TSynonym shares the Quoted property with the view, procedure, function and trigger above but
    // does not start with it set.
    EXPECT_FALSE(S.Quoted);
    EXPECT_TRUE(T.Enabled && T.OwnerFound);
    EXPECT_EQ(T.ScriptClass(), "TSQLSvrTriggerScript");
    EXPECT_EQ(TCatalog().ScriptClass(), "TSQLSvrCatalogScript");
    EXPECT_EQ(TBaseXMLSchemaCollection().ScriptClass(), "");
    EXPECT_EQ(V.ScriptClass(), "TBaseScript");
    // The column list of a view has a name of its own, unlike the "Columns" list of a table.
    EXPECT_EQ(V.Columns()->ListName, "VColumns");
    EXPECT_EQ(V.Columns()->StoreClass(), TColumn::StaticClass());

    TBaseSequence Seq;
    EXPECT_EQ(Seq.MinValue, "NA");
    EXPECT_EQ(Seq.MaxValue, "NA");
    EXPECT_EQ(Seq.LastNumber, "NA");
    EXPECT_EQ(Seq.Cache, "-999999");
    EXPECT_EQ(Seq.IncValue, "-999999");

    TExtendedProperty E;
    EXPECT_EQ(E.PropValueDT, "nvarchar");
    EXPECT_EQ(E.PropValue.toString(), "");
    E.OwnerName = "Col1";
    E.OwnerType = "Column";
    E.PropName = "MS_Description";
    // Owner name, owner type and property name are joined by blanks, so sorting by this text
    // brings the properties of one owner together.
    EXPECT_EQ(E.Get_SortValue(), "Col1 Column MS_Description");
    EXPECT_EQ(E.DisplayName(), "MS_Description");
}

// ---- tables

// The ids are stored in projects: the hash of a name must never change.
TEST(BaseObject, OracleIdsKeepTheirValues) {
    // The ids are signed, so a negative one is as valid as a positive one. In the last row the
    // literal is split after \xa4, because the b that follows is a hexadecimal digit and would be
    // read as part of the escape. The two bytes are one letter in UTF-8, which is why the texts
    // are read with fromUtf8.
    const struct {
        const char* Owner;
        const char* Name;
        bool UseOraName;
        int Id;
    } cases[] = {
        {"SCOTT", "EMP", true, 275299581},
        {"", "emp", true, 498132611},
        {"scott", "\"Mixed\"", true, 1765537903},
        {"HR", "\"Mixed\"", false, -346508591},
        {"HR",
         "T\xc3\xa4"
         "ble",
         true, 1718511181},
    };
    for (const auto& c : cases) {
        TBaseTable t;
        t.UseOraName = c.UseOraName;
        t.WriteOwner(QString::fromUtf8(c.Owner));
        t.WriteName(QString::fromUtf8(c.Name));
        EXPECT_EQ(t.OraID(), c.Id) << c.Owner << "." << c.Name;
        // With an owner both parts are quoted separately and joined by a dot. Without one the name
        // stands alone, with no leading dot.
        EXPECT_EQ(t.OraQuotedName(), t.ReadOwner().isEmpty()
                                         ? u'"' + t.OraName() + u'"'
                                         : u'"' + t.ReadOwner() + QStringLiteral("\".\"") + t.OraName() + u'"');
    }
}

// The three lists that do not own their objects, CombinedConstraints, ColList and IndexList,
// gather objects that belong to the other lists of the table. If they owned them as well, the same
// object would be deleted twice.
TEST(BaseTable, ListsAreNamedAndTyped) {
    TBaseTable T;
    const struct {
        TBaseList* List;
        const char* Name;
        TClassRef Store;
        bool Owns;
    } Rows[] = {
        {T.Columns(), "Columns", TColumn::StaticClass(), true},
        {T.Indexes(), "Indexes", TIndex::StaticClass(), true},
        {T.Constraints(), "Constraints", TConstraint::StaticClass(), true},
        {T.CheckConstraints(), "CheckConstraints", TConstraint::StaticClass(), true},
        {T.CombinedConstraints(), "Combined Constraints", TConstraint::StaticClass(), false},
        {T.ForeignKeys(), "Foreign Keys", TForeignKey::StaticClass(), true},
        {T.Properties(), "Properties", TExtendedProperty::StaticClass(), true},
        {T.Permissions(), "Permissions", TPermission::StaticClass(), true},
        {T.FullTextIndexes(), "FullText Indexes", TBasicObject::StaticClass(), true},
        {T.ColList(), "ColList", TColumn::StaticClass(), false},
        {T.Triggers(), "Triggers", TTrigger::StaticClass(), true},
        {T.IndexList(), "PK_IndexList", TIndex::StaticClass(), false},
    };
    for (const auto& R : Rows) {
        EXPECT_EQ(R.List->ListName, R.Name);
        EXPECT_EQ(R.List->StoreClass(), R.Store) << R.Name;
        EXPECT_EQ(R.List->OwnsObjects, R.Owns) << R.Name;
    }
    EXPECT_EQ(T.ObjectType, otTable);
}

// The table's Indexes list takes ownership of the new index. The returned pointer is for the
// checks and is valid as long as the table keeps the index.
TIndex* AddIndex(TBaseTable& T, const char* Name, TIndexType Type, bool Clustered = false) {
    auto* I = new TIndex;
    I->WriteIndexName(Name);
    I->IndexType = Type;
    I->IsClustered = Clustered;
    T.Indexes()->Add(I);
    return I;
}

TEST(BaseTable, PrimaryKeyIsAnIndexOfPrimaryType) {
    TBaseTable Clustered;
    // A clustered index is not a primary key by that alone: IndexType decides.
    AddIndex(Clustered, "IX", itIndex, true);
    EXPECT_FALSE(Clustered.HasPK());
    EXPECT_EQ(Clustered.PK(), nullptr);

    TBaseTable Keyed;
    AddIndex(Keyed, "IX", itIndex);
    // The reverse case: the primary key is found although it is not clustered and not the first
    // index.
    TIndex* PK = AddIndex(Keyed, "PK", itPrimary, false);
    EXPECT_TRUE(Keyed.HasPK());
    EXPECT_EQ(Keyed.PK(), PK);
}

TEST(BaseTable, CombinedListsAreRebuiltOnEveryRead) {
    TBaseTable T;
    auto* Unique = new TConstraint;
    Unique->ConstraintType = ctUnique;
    auto* Check = new TConstraint;
    Check->ConstraintType = ctCheck;
    T.Constraints()->Add(Unique);
    T.Constraints()->Add(Check);
    auto* Checked = new TConstraint;
    Checked->ConstraintType = ctCheck;
    T.CheckConstraints()->Add(Checked);
    TIndex* I1 = AddIndex(T, "I1", itIndex);
    TIndex* I2 = AddIndex(T, "I2", itIndex);

    // The check constraint is left out, so the list holds one unique constraint and two indexes.
    // Constraints come first, then the indexes in the order in which they were added.
    TBaseList* Keys = T.ReadIndexList();
    ASSERT_EQ(Keys->Count(), 3);
    EXPECT_EQ(Keys->Items(0), Unique);
    EXPECT_EQ(Keys->Items(1), I1);
    EXPECT_EQ(Keys->Items(2), I2);
    // Reading again must refill the list, not append to it, or the count would be 6.
    EXPECT_EQ(T.ReadIndexList()->Count(), 3);

    // Two entries from Constraints and one from CheckConstraints make 3, with the latter at the
    // end.
    TBaseList* All = T.ReadCombinedConstraints();
    ASSERT_EQ(All->Count(), 3);
    EXPECT_EQ(All->Items(2), Checked);

    auto* C = new TColumn;
    T.Columns()->Add(C);
    EXPECT_EQ(T.ReadColList()->Count(), 1);
    // Columns owns the column, so clearing it deletes the object. A ColList filled before that may
    // still point to it, so after a change to Columns the list has to be fetched through
    // ReadColList again.
    T.Columns()->Clear();
    EXPECT_EQ(T.ReadColList()->Count(), 0);
}

TEST(BaseTable, FileGroupsReadEmptyWhenTheyNameTheDefault) {
    TBaseTable T;
    T.SetFileGroup("PRIMARY");
    T.SetTextFileGroup("PRIMARY");
    // The file group is compared with the default when it is read, not when it is set, so the
    // default can be assigned afterwards.
    T.DefaultFileGroup = "PRIMARY";
    EXPECT_EQ(T.GetFileGroup(), "");
    EXPECT_EQ(T.GetTextFileGroup(), "");
    // The stored name was hidden, not lost: with another default, "PRIMARY" is returned again.
    T.DefaultFileGroup = "DATA";
    EXPECT_EQ(T.GetFileGroup(), "PRIMARY");

    // Indexes, constraints and catalogs follow the same rule, each with its own DefaultFileGroup.
    TIndex I;
    I.SetIndexGroup("DATA");
    I.DefaultFileGroup = "DATA";
    EXPECT_EQ(I.GetIndexGroup(), "");
    TConstraint K;
    K.SetConstraintGroup("IDX");
    K.DefaultFileGroup = "DATA";
    EXPECT_EQ(K.GetConstraintGroup(), "IDX");
    TCatalog Cat;
    Cat.SetFileGroup("PRIMARY");
    Cat.DefaultFileGroup = "PRIMARY";
    EXPECT_EQ(Cat.GetFileGroup(), "");
}

TEST(BaseTable, ColumnAndIndexLookups) {
    TBaseTable T;
    auto* Col = new TColumn;
    Col->ColName = "OrderID";
    T.Columns()->Add(Col);
    EXPECT_EQ(T.GetAColumn("OrderID", false), Col);
    // The second argument asks for a comparison that ignores case. Without it, "orderid" does not
    // find "OrderID".
    EXPECT_EQ(T.GetAColumn("orderid", false), nullptr);
    EXPECT_EQ(T.GetAColumn("ORDERID", true), Col);

    TIndex* I = AddIndex(T, "IX_Order", itIndex);
    auto* KeyCol = new TConstraintCol;
    // Spelled differently from the column on purpose: GetIndexFromColumn still finds the index, so
    // it ignores case without being asked.
    KeyCol->ColName = "ORDERID";
    I->Columns()->Add(KeyCol);
    EXPECT_EQ(T.GetIndexFromColumn(Col), I);
    TColumn Other;
    Other.ColName = "Other";
    EXPECT_EQ(T.GetIndexFromColumn(&Other), nullptr);

    auto* P1 = new TExtendedProperty;
    P1->OwnerName = "OrderID";
    auto* P2 = new TExtendedProperty;
    // Differs from the other two in case alone and is passed over: owner names of properties must
    // match exactly. The single lookup returns the first match, and the list returns the matches
    // in the order in which they were added.
    P2->OwnerName = "orderid";
    auto* P3 = new TExtendedProperty;
    P3->OwnerName = "OrderID";
    T.Properties()->Add(P1);
    T.Properties()->Add(P2);
    T.Properties()->Add(P3);
    EXPECT_EQ(T.GetExtendedProperty("OrderID"), P1);
    EXPECT_EQ(T.GetExtendedPropertyList("OrderID"), (TExtPropArray{P1, P3}));
    EXPECT_TRUE(T.GetExtendedPropertyList("None").empty());
    // The table has no full-text index, and the answer is a null pointer that callers have to
    // expect.
    EXPECT_EQ(T.GetFTI(), nullptr);
}

// ---- columns

TEST(Column, PrecisionAndScaleAreComparedOnlyForTheirTypes) {
    const struct {
        const char* BaseType;
        bool Compared;
    } Rows[] = {{"decimal", true},        {"numeric", true},  {"datetime2", true}, {"time", true},
                {"datetimeoffset", true}, {"varchar", false}, {"Decimal", false},  {"", false}};
    for (const auto& R : Rows) {
        TColumn C;
        C.BaseType = R.BaseType;
        const QString L = C.NoCompareList();
        EXPECT_EQ(L.contains(" Precision,"), !R.Compared) << R.BaseType;
        // Pins the start of the list as one text, because both the order of the names and the
        // double blanks between the joined parts are fixed.
        EXPECT_TRUE(L.startsWith(" Active, MappedTablespace,  ColPos, ID,  UDTType, BaseType, BaseSize, DefaultID, "
                                 "RuleID, Computed, CollectionID,  RawSize, DefaultNameIsSys,"));
    }
}

TEST(Column, RawSizeSetsTheSizeTexts) {
    TColumn C;
    // Setting the raw size also writes the two size texts, so they need not be set separately and
    // stay in step with the number.
    C.SetRawSize(50);
    EXPECT_EQ(C.Size(), "50");
    EXPECT_EQ(C.BaseSize(), "50");
    // The same happens when the property is set by name. -1 is written out as it is, without being
    // turned into a word.
    ASSERT_TRUE(TColumn::StaticClass()->FindProp(u"RawSize")->SetOrd(&C, -1));
    EXPECT_EQ(C.Size(), "-1");
    TUDT U;
    U.SetRawSize(12);
    EXPECT_EQ(U.Size(), "12");
}

TEST(Column, DefaultNameHidesUnlessAllowed) {
    TColumn C;
    C.WriteDefaultName("DF_X");
    C.WriteDefaultOwner("dbo");
    EXPECT_EQ(C.ReadDefaultName(), "DF_X");
    // The flag hides the name and the owner on reading but keeps them stored, and ForceDefaultName
    // still returns the name.
    C.AllowDefaultName = false;
    EXPECT_EQ(C.ReadDefaultName(), "");
    EXPECT_EQ(C.ReadDefaultOwner(), "");
    EXPECT_EQ(C.ForceDefaultName(), "DF_X");
    TUDT U;
    U.WriteDefaultName("DF_U");
    // A user type has the same flag, but its ReadDefaultName does not look at it.
    U.AllowDefaultName = false;
    EXPECT_EQ(U.ReadDefaultName(), "DF_U");
}

TEST(Column, SortsByPositionAndName) {
    TBaseList L("Columns", TColumn::StaticClass());
    // The first element spells out std::pair, which gives the type for the two braced pairs after
    // it.
    for (auto [Name, Pos] : {std::pair{"b", 3}, {"A", 1}, {"c", 2}}) {
        auto* C = new TColumn;
        C->ColName = Name;
        C->ColPos = Pos;
        L.Add(C);
    }
    // Positions 1, 2 and 3 give A, c, b, whereas sorting by name gives A, b, c, so the two orders
    // cannot be mistaken for each other.
    L.Sort(&TColumn::SortColumn);
    EXPECT_EQ(L.Item<TColumn>(0)->ColName, "A");
    EXPECT_EQ(L.Item<TColumn>(2)->ColName, "b");
    L.Sort(&TColumn::SortColumnName);
    EXPECT_EQ(L.Item<TColumn>(0)->ColName, "A");
    EXPECT_EQ(L.Item<TColumn>(1)->ColName, "b");
    TBasicObject NotAColumn;
    // The sort functions also accept objects that are not columns. By name such an object counts
    // as equal, and by position it goes before this column, so the two functions do not agree on
    // it.
    EXPECT_EQ(TColumn::SortColumnName(&NotAColumn, L.Items(0)), 0);
    EXPECT_EQ(TColumn::SortColumn(&NotAColumn, L.Items(0)), -1);
}

// One call of SizeConversion: the value of property Prop, the map rule, what the source column is
// like, and what the receiving column is like before the call. Expected is the returned number and
// ExpectedDataType is the type text that is left afterwards.
struct TSizeCase {
    const char* Name;
    const char* Prop;
    int Value;
    TSizeMapRule Rule;
    // the source column (its class decides whether it is an Oracle source)
    bool OracleSrc;
    const char* SrcDataType;
    int SrcScale;
    const char* SrcSizeType;
    // the receiving column
    bool MySQLTarget;
    const char* BaseType;
    int Precision;
    int Expected;
    const char* ExpectedDataType;
};

void PrintTo(const TSizeCase& R, std::ostream* Os) {
    *Os << R.Name;
}

// Builds a map rule from the fields that a case cares about. With -2 for NewPrec or NewScale the
// rule sets no precision or scale: the case ForeignPrecisionKept passes 40 with the defaults and
// gets 40 back.
TSizeMapRule Rule(int NewPrec = -2, int NewScale = -2, bool WantSize = false, bool HasMaxSz = false, int MaxValue = 0,
                  const char* NewMaxSz = "", const char* NewMaxType = "") {
    TSizeMapRule R;
    R.NewPrec = NewPrec;
    R.NewScale = NewScale;
    R.WantSize = WantSize;
    R.HasMaxSz = HasMaxSz;
    R.MaxValue = MaxValue;
    R.NewMaxSz = NewMaxSz;
    R.NewMaxType = NewMaxType;
    return R;
}

// The Oracle cases depend on the class of the source: precision 40 is capped at 38 for an Oracle
// column and stays 40 for another one. In OverTheLimitTakesTheMaxType, 9000 is above the limit of
// 8000, so size and type are taken from the rule as -1 and varchar. In
// CharSizedOracleTextOverTheLimitCountsBytesOnce, 100 characters count as 400 bytes, which is
// above 300, so the type becomes text.
const TSizeCase SizeCases[] = {
    {"PrecisionFromRow", "Precision", 5, Rule(10), true, "number", 2, "", false, "", -1, 10, "int"},
    {"OracleNumberWithoutPrecisionIsFloat", "Precision", -99, Rule(), true, "NUMBER", -99, "", false, "", -1, 53,
     "float"},
    {"OraclePrecisionCapped", "Precision", 40, Rule(), true, "number", 2, "", false, "", -1, 38, "int"},
    {"ForeignPrecisionKept", "Precision", 40, Rule(), false, "number", 2, "", false, "", -1, 40, "int"},
    {"ScaleFromRow", "Scale", 4, Rule(-2, 2), false, "", 0, "", false, "", -1, 2, "int"},
    {"NegativeScaleBecomesZero", "Scale", -99, Rule(), true, "number", -99, "", false, "", -1, 0, "int"},
    {"CharSizedOracleTextIntoNvarcharIsMax", "RawSize", 2000, Rule(-2, -2, true), true, "varchar2", 0, "CHAR", false,
     "nvarchar", -1, -1, "int"},
    {"ByteSizedOracleTextKeepsItsSize", "RawSize", 2000, Rule(-2, -2, true), true, "varchar2", 0, "BYTE", false,
     "varchar", -1, 2000, "int"},
    {"FixedTargetSize", "RawSize", 30, Rule(-2, -2, false, false, 0, "16"), false, "", 0, "", false, "", -1, 16, "int"},
    {"OverTheLimitTakesTheMaxType", "RawSize", 9000, Rule(-2, -2, true, true, 8000, "-1", "varchar"), false, "", 0, "",
     false, "", -1, -1, "varchar"},
    {"MaxSourceTakesTheMaxType", "RawSize", -1, Rule(-2, -2, true, true, -1, "", "nvarchar2"), false, "", 0, "", false,
     "", -1, 0, "nvarchar2"},
    {"OracleNumberSizeIsEight", "RawSize", 22, Rule(-2, -2, true), true, "number", -99, "", false, "", -1, 8, "int"},
    // The source size is turned into bytes once, not again by the maximum-type rule.
    {"CharSizedOracleTextOverTheLimitCountsBytesOnce", "RawSize", 100, Rule(-2, -2, true, true, 300, "-2", "text"),
     true, "varchar2", 0, "CHAR", false, "varchar", -1, 400, "text"},
    {"MySQLTargetWritesTheSizeIntoTheType", "RawSize", 20, Rule(-2, -2, true), false, "", 0, "", true, "varchar", -1,
     20, "int(20)"},
};

class SizeConversion : public testing::TestWithParam<TSizeCase> {};

TEST_P(SizeConversion, FollowsTheMapRow) {
    const TSizeCase& C = GetParam();
    std::unique_ptr<TColumn> Src(C.OracleSrc ? new TOracleColumn : new TColumn);
    Src->WriteDataType(C.SrcDataType);
    Src->Scale = C.SrcScale;
    Src->SizeType = C.SrcSizeType;
    std::unique_ptr<TColumn> Dst(C.MySQLTarget ? new TMySQLColumnProbe : new TColumn);
    // Starts from a known type, so an expected "int" means that the conversion left the type
    // alone.
    Dst->WriteDataType("int");
    Dst->BaseType = C.BaseType;
    Dst->Precision = C.Precision;
    // This call must come before the check on DataType, because the conversion can rewrite the
    // type text as a side effect besides returning the number.
    EXPECT_EQ(Dst->SizeConversion(C.Value, C.Prop, Src.get(), &C.Rule), C.Expected);
    EXPECT_EQ(Dst->DataType(), C.ExpectedDataType);
    // For RawSize the conversion also stores the result in the column, so the column is asked too.
    // Wrapping Prop in a view compares the characters, where a plain == between the two pointers
    // would compare addresses.
    if (QByteArrayView(C.Prop) == "RawSize") {
        EXPECT_EQ(Dst->RawSize(), C.Expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Column, SizeConversion, testing::ValuesIn(SizeCases),
                         [](const testing::TestParamInfo<TSizeCase>& I) { return std::string(I.param.Name); });

// A row type of the mapper's shape: SizeConversion reads its fields by name.
struct TRowProbe {
    QString SrcName;
    bool WantSize = false;
    bool HasMaxSz = false;
    int MaxValue = 0;
    QString NewMaxSz;
    QString NewMaxType;
    int NewPrec = 12;
    int NewScale = -2;
};

TEST(Column, SizeConversionTakesAMapperRowOrNone) {
    TColumn Dst;
    TRowProbe Row;
    EXPECT_EQ(Dst.SizeConversion(5, "Precision", nullptr, &Row), 12);
    // The cast picks the overload for a typed row that happens to be null, while the next line
    // passes no row type at all. In both cases the value 5 comes back unchanged.
    EXPECT_EQ(Dst.SizeConversion(5, "Precision", nullptr, static_cast<const TRowProbe*>(nullptr)), 5);
    EXPECT_EQ(Dst.SizeConversion(5, "Precision", nullptr, nullptr), 5);
    // Collation is not a size, so the row is not applied even though it is present.
    EXPECT_EQ(Dst.SizeConversion(5, "Collation", nullptr, &Row), 5);
}

TEST(Column, AssignCopiesThePublishedStateAndLeavesTheLinks) {
    TBaseTable Table;
    TColumn Src;
    Src.ColName = "Price";
    Src.WriteDataType("decimal");
    Src.Precision = 10;
    Src.SetRawSize(9);
    Src.Nullable = true;
    // A link to the owning table, set on the source to show that Assign does not carry it over.
    // The receiver has to be linked by its own SetTableView call.
    Src.InTable = &Table;
    TColumn Dst;
    Dst.Assign(&Src);
    EXPECT_EQ(Dst.ColName, "Price");
    EXPECT_EQ(Dst.DataType(), "decimal");
    EXPECT_EQ(Dst.Precision, 10);
    // Size was not set on either column: the text follows from the raw size 9 of the source.
    EXPECT_EQ(Dst.Size(), "9");
    EXPECT_TRUE(Dst.Nullable);
    EXPECT_EQ(Dst.InTable, nullptr);

    TBaseTable Other;
    Table.WriteName("T");
    // The table has one column, yet the assigned table ends up with none: Assign copies the name
    // but not the child objects.
    Table.Columns()->Add(new TColumn);
    Other.Assign(&Table);
    EXPECT_EQ(Other.ReadName(), "T");
    EXPECT_EQ(Other.Columns()->Count(), 0);
}

// ---- column link-up

QString FakeCvtForDefault(TMapParser*, const QString& Script, TLoadType From, TLoadType To) {
    return QStringLiteral("%1>%2:%3").arg(int(From)).arg(int(To)).arg(Script);
}

TEST(Column, SetTableViewLinksTheTableAndConvertsForeignDefaults) {
    TBaseTable Table;
    TColumn FromFile;
    FromFile.DefaultValue = "now()";
    // Calls the method by its published name. The source is null, so the table is linked and the
    // default keeps its text.
    EXPECT_TRUE(CallPublished(&FromFile, "SetTableView", {&Table, nullptr}));
    EXPECT_EQ(FromFile.InTable, &Table);
    EXPECT_EQ(FromFile.DefaultValue, "now()");

    // Without the mapper's hook a default keeps its text.
    TMySQLColumnProbe MySQLSrc;
    TColumn Converted;
    Converted.DefaultValue = "now()";
    Converted.SetTableView(&Table, &MySQLSrc);
    EXPECT_EQ(Converted.DefaultValue, "now()");

    TMapperHooks Mapper;
    // The fake converter does not use a parser, so creating one returns null and freeing it does
    // nothing.
    Mapper.NewMapParser = [] { return static_cast<TMapParser*>(nullptr); };
    Mapper.FreeMapParser = [](TMapParser*) {};
    // The hooks are global to the process, so the current ones are saved before they are replaced.
    const TMapperHooks Saved = MapperHooks();
    InstallMapperHooks(Mapper);
    TGenericModelHooks Hooks;
    Hooks.CvtForDefault = &FakeCvtForDefault;
    InstallGenericModelHooks(Hooks);
    TBaseTable Table2;
    TColumn FromMySQL, FromOracle, NoDefault;
    FromMySQL.DefaultValue = "now()";
    FromOracle.DefaultValue = "sysdate";
    TOracleColumn OracleSrc;
    FromMySQL.SetTableView(&Table2, &MySQLSrc);
    FromOracle.SetTableView(&Table2, &OracleSrc);
    // This column has no default text, so it must not reach the converter: the fake would have
    // returned the two load types, and the check on NoDefault would fail.
    NoDefault.SetTableView(&Table2, &OracleSrc);
    // Both sets of hooks are put back before the checks, so the tests that run later do not see
    // the fakes whatever the outcome here.
    InstallGenericModelHooks({});
    InstallMapperHooks(Saved);
    EXPECT_EQ(FromMySQL.DefaultValue, QString("%1>%2:now()").arg(int(ltMySQL)).arg(int(ltSQLServer)));
    EXPECT_EQ(FromOracle.DefaultValue, QString("%1>%2:sysdate").arg(int(ltOracle)).arg(int(ltSQLServer)));
    EXPECT_EQ(NoDefault.DefaultValue, "");
}

TEST(Column, AzureTablesSkipMoreOfTheirColumns) {
    TSQLAzureTable Azure;
    TColumn Src, C;
    C.SetTableView(&Azure, &Src);
    EXPECT_TRUE(C.NoCompareList().contains(" GUIDCol, IsXMLDocument, DefaultName,"));
    TColumn Plain;
    // Same table but no source column: the list stays short, so the Azure table alone does not
    // lengthen it.
    Plain.SetTableView(&Azure, nullptr);
    EXPECT_FALSE(Plain.NoCompareList().contains(" GUIDCol,"));
}

// ---- keys

TConstraintCol* AddKeyCol(TConstraintObject& K, const char* Name, TSortDirection Dir = sdAsc) {
    auto* C = new TConstraintCol;
    C->ColName = Name;
    C->SortDir = Dir;
    K.Columns()->Add(C);
    return C;
}

TEST(Keys, DisplayColumns) {
    TIndex I;
    AddKeyCol(I, "a");
    AddKeyCol(I, "b", sdDesc);
    AddKeyCol(I, "");
    AddKeyCol(I, "upper(name)");
    // The first flag puts brackets around the names and the second leaves out the sort direction.
    // A name with parentheses is taken as an expression and is not bracketed. The third column
    // adds nothing, not even a separator.
    EXPECT_EQ(I.DisplayColumns(nullptr, true, false), "[a], [b] DESC, upper(name)");
    EXPECT_EQ(I.DisplayColumns(nullptr, false, true), "a, b, upper(name)");
    // The brackets are fields of the key, so another quoting style can be set without touching the
    // columns.
    I.LeftBracket = I.RightBracket = "`";
    EXPECT_EQ(I.DisplayColumns(nullptr, true, true), "`a`, `b`, upper(name)");
    EXPECT_EQ(I.ColsAsText(), "a,b,upper(name)");
    TConstraint Other;
    AddKeyCol(Other, "x");
    // A list passed in replaces the key's own columns, but the brackets still come from the key on
    // which the method is called.
    EXPECT_EQ(I.DisplayColumns(Other.Columns(), true, false), "`x`");
}

TEST(Keys, KindsAnswerTheirNamesAndFlags) {
    TIndex I;
    I.WriteIndexName("IX");
    I.IndexType = itIndex;
    I.IsUnique = true;
    // Disabled has a different effect on the two kinds: it makes the index inactive, while the
    // constraint below is disabled and still answers that it is active.
    I.Disabled = true;
    EXPECT_EQ(I.DisplayName(), "IX");
    EXPECT_EQ(I.CompareName(), "IX");
    EXPECT_FALSE(I.IsPK());
    EXPECT_TRUE(I.IsIdxUnique());
    EXPECT_FALSE(I.IsActive());
    TConstraint C;
    C.ConstraintName = "PK_T";
    C.ConstraintType = ctPrimary;
    C.Disabled = true;
    EXPECT_TRUE(C.IsPK());
    EXPECT_TRUE(C.IsActive());
    EXPECT_FALSE(C.IsIdxUnique());
    EXPECT_EQ(C.CompareName(), "PK_T");
    TForeignKey K;
    K.KeyName = "FK_T";
    EXPECT_EQ(K.DisplayName(), "FK_T");
    EXPECT_EQ(K.CompareName(), "FK_T");
    EXPECT_FALSE(K.IsPK());
    EXPECT_EQ(K.References()->ListName, "Foreign Key References");
    EXPECT_EQ(K.Columns()->ListName, "Constraint Columns");
    EXPECT_EQ(TConstraintObject().CompareName(), "");
}

TEST(Keys, PrimaryKeyPlaceholderTakesTheTableName) {
    TBaseTable Orders;
    Orders.WriteName("Orders");
    // The placeholder is replaced if the name holds it and NeedsNameFixup is set: "PK_%%%%" on
    // table Orders becomes "PK_Orders". If either condition is missing, the name stays as it is.
    const struct {
        const char* Name;
        bool Fixup;
        const char* Expected;
    } Rows[] = {{"PK_%%%%", true, "PK_Orders"}, {"PK_%%%%", false, "PK_%%%%"}, {"PK_Other", true, "PK_Other"}};
    for (const auto& R : Rows) {
        TIndex I;
        I.WriteIndexName(R.Name);
        I.NeedsNameFixup = R.Fixup;
        ASSERT_TRUE(CallPublished(&I, "SetTableView", {&Orders, nullptr}));
        EXPECT_EQ(I.IndexName(), R.Expected);
        EXPECT_EQ(I.InTableView, &Orders);
        // The flag is cleared in the three cases, also where nothing was replaced, so a later
        // link-up does not touch the name again.
        EXPECT_FALSE(I.NeedsNameFixup);
    }
    TIndex Unlinked;
    Unlinked.WriteIndexName("PK_%%%%");
    Unlinked.NeedsNameFixup = true;
    // Without a table there is no name to put in, so the placeholder stays. The flag is cleared
    // all the same, so the name is not completed by linking the index later.
    Unlinked.SetTableView(nullptr, nullptr);
    EXPECT_EQ(Unlinked.IndexName(), "PK_%%%%");
    EXPECT_FALSE(Unlinked.NeedsNameFixup);

    TConstraint C;
    C.SetTableView(&Orders, nullptr);
    EXPECT_EQ(C.InTable, &Orders);
}

TEST(Keys, ForeignKeyLinkUpFromOtherServers) {
    TBaseTable Target, Referenced;
    Referenced.WriteName("DEPT");
    Referenced.WriteOwner("HR");
    TOraForeignKey Ora;
    Ora.RefConstraintName = "PK_DEPT";
    Ora.RefConstraintOwner = "HR";
    // The source points to the referenced table as an object. The link-up reads its name and owner
    // into RefTableName and RefTableOwner, while the constraint name and owner are copied from the
    // fields above.
    Ora.RefTable = &Referenced;
    TForeignKey K;
    ASSERT_TRUE(CallPublished(&K, "SetTableView", {&Target, &Ora}));
    EXPECT_EQ(K.FKTable, &Target);
    EXPECT_EQ(K.RefConstraintName, "PK_DEPT");
    EXPECT_EQ(K.RefConstraintOwner, "HR");
    EXPECT_EQ(K.RefTableName, "DEPT");
    EXPECT_EQ(K.RefTableOwner, "HR");

    TMySQLForeignKeyProbe MySQL;
    TForeignKey M;
    // With a MySQL source, raRestrict becomes raNone and other actions such as raCascade are kept.
    // The last key has no source and keeps raRestrict, so the change depends on where the key
    // comes from.
    M.UpdateAction = raRestrict;
    M.DeleteAction = raCascade;
    M.SetTableView(&Target, &MySQL);
    EXPECT_EQ(M.UpdateAction, raNone);
    EXPECT_EQ(M.DeleteAction, raCascade);
    TForeignKey Plain;
    Plain.UpdateAction = raRestrict;
    Plain.SetTableView(&Target, nullptr);
    EXPECT_EQ(Plain.UpdateAction, raRestrict);
}

TEST(Keys, OracleKeyColumnNamesLoseTheirQuotes) {
    TOraKeyCol Expr, Quoted;
    // An expression that is just a quoted name supplies the column name without its quotes. A real
    // expression such as UPPER("LAST") is not a name and must not be passed off as one.
    Expr.Expression = "\"LAST\"";
    TConstraintCol C;
    EXPECT_EQ(C.TransStr("", "ColName", &Expr, nullptr), "LAST");
    Expr.Expression = "UPPER(\"LAST\")";
    EXPECT_EQ(C.TransStr("", "ColName", &Expr, nullptr), "");
    EXPECT_EQ(C.TransStr("\"ID\"", "ColName", &Quoted, nullptr), "ID");
    // The property name is matched with its case: for "colname" the value passes through with its
    // quotes. The same happens below when the source is not an Oracle key column.
    EXPECT_EQ(C.TransStr("\"ID\"", "colname", &Quoted, nullptr), "\"ID\"");
    TConstraintCol Plain;
    EXPECT_EQ(C.TransStr("\"ID\"", "ColName", &Plain, nullptr), "\"ID\"");
}

TEST(Keys, Sorts) {
    TBaseList L("Indexes", TIndex::StaticClass());
    // The primary key comes first although it is not clustered. Among the ordinary indexes
    // clustering outranks the name, so z stands before a and b.
    const struct {
        const char* Name;
        TIndexType Type;
        bool Clustered, Unique;
    } Rows[] = {{"b", itIndex, false, false},
                {"a", itIndex, false, true},
                {"z", itIndex, true, false},
                {"pk", itPrimary, false, true},
                {"h", itHashIndex, false, false}};
    for (const auto& R : Rows) {
        auto* I = new TIndex;
        I->WriteIndexName(R.Name);
        I->IndexType = R.Type;
        I->IsClustered = R.Clustered;
        I->IsUnique = R.Unique;
        L.Add(I);
    }
    L.Sort(&TIndex::SortIndex);
    QStringList Order;
    for (TPersistent* P : L)
        Order << static_cast<TIndex*>(P)->IndexName();
    // Types of two digits sort by their characters: " 1" before "14".
    EXPECT_EQ(Order, (QStringList{"pk", "z", "a", "b", "h"}));

    TConstraint Check, Unique;
    Check.ConstraintType = ctCheck;
    Check.ConstraintName = "A";
    Unique.ConstraintType = ctUnique;
    Unique.ConstraintName = "Z";
    // The two orders disagree here: by type the unique constraint goes before the check, while by
    // name "A" goes before "Z".
    EXPECT_GT(TConstraint::SortConstraint(&Check, &Unique), 0);
    EXPECT_LT(TConstraint::SortConstraintName(&Check, &Unique), 0);
    TForeignKey K1, K2;
    K1.KeyName = "fk_b";
    K2.KeyName = "FK_A";
    EXPECT_GT(TForeignKey::ForeignKeySort(&K1, &K2), 0);
    // An object that is not a foreign key compares as equal, so a mixed list does not fail here.
    EXPECT_EQ(TForeignKey::ForeignKeySort(&K1, &Check), 0);
}

// ---- definitions, security and properties

TEST(Permissions, TextsAndOrder) {
    TPermission P;
    const std::pair<int, const char*> Actions[] = {{193, "SELECT"}, {224, "EXECUTE"}, {236, "CREATE RULE"}, {0, ""}};
    for (auto [Code, Text] : Actions) {
        P.Action = Code;
        EXPECT_EQ(P.ActionAsString(), Text) << Code;
    }
    const std::pair<int, const char*> Protects[] = {
        {204, "Grant With Grant"}, {205, "Grant"}, {206, "Deny"}, {207, ""}};
    for (auto [Code, Text] : Protects) {
        P.ProtectType = Code;
        EXPECT_EQ(P.ProtectTypeAsString(), Text) << Code;
    }
    P.Column = "Col1";
    EXPECT_EQ(P.DisplayName(), "Col1");

    TBaseList L("Permissions", TPermission::StaticClass());
    // User and action are the same in the three permissions, so the order depends on ProtectType
    // and Column alone. Expected is 205 a, 205 b, 206 b, the reverse of the order in which they
    // were added.
    for (auto [Protect, Column] : {std::pair{206, "b"}, {205, "b"}, {205, "a"}}) {
        auto* Q = new TPermission;
        Q->User = "joe";
        Q->ActionName = "Select";
        Q->ProtectType = Protect;
        Q->Column = Column;
        L.Add(Q);
    }
    L.Sort(&TPermission::SortPermission);
    EXPECT_EQ(L.Item<TPermission>(0)->Column, "a");
    EXPECT_EQ(L.Item<TPermission>(1)->ProtectType, 205);
    EXPECT_EQ(L.Item<TPermission>(2)->ProtectType, 206);
}

TEST(Dependencies, SortByIdsAndByNames) {
    TBaseList L("Dependencies", TDependency::StaticClass());
    for (auto [Referencing, Referenced, Name] : {std::tuple{2, 5, "a"}, {1, 9, "B"}, {2, 3, "b"}}) {
        auto* D = new TDependency;
        D->ReferencingID = Referencing;
        D->ReferencedID = Referenced;
        D->ReferencingName = Name;
        L.Add(D);
    }
    // ReferencingID counts first and ReferencedID breaks ties: the pairs 2-5, 1-9 and 2-3 become
    // 1-9, 2-3 and 2-5.
    SortDependencyIDList(&L);
    EXPECT_EQ(L.Item<TDependency>(0)->ReferencedID, 9);
    EXPECT_EQ(L.Item<TDependency>(1)->ReferencedID, 3);
    EXPECT_EQ(L.Item<TDependency>(2)->ReferencedID, 5);
    // Names are compared by character code, so the capital B (66) goes before the small a (97).
    SortDependencyNameList(&L);
    EXPECT_EQ(L.Item<TDependency>(0)->ReferencingName, "B");
    EXPECT_EQ(L.Item<TDependency>(1)->ReferencingName, "a");
    EXPECT_EQ(L.Item<TDependency>(0)->RefedAsStr(), "9");
    // A null list is accepted and nothing is done.
    SortDependencyIDList(nullptr);
}

TEST(Roles, MembersPasswordAndDefaultSchema) {
    TRole R;
    // Duplicates are found without regard to case and the first spelling stays, so "BOB" is
    // dropped in favour of "bob". The list is also sorted.
    R.WriteUsers({"bob", "Alice", "BOB", "carl"});
    EXPECT_EQ(R.Users(), (QStringList{"Alice", "bob", "carl"}));
    R.AddUser("alice");
    EXPECT_EQ(R.Users().size(), 3);
    // Setting the property by name goes through the same writer, as the sorted result shows.
    ASSERT_TRUE(TRole::StaticClass()->FindProp(u"Users")->Set(&R, QStringList{"z", "y"}));
    EXPECT_EQ(R.Users(), (QStringList{"y", "z"}));

    R.GeneratePassword();
    ASSERT_EQ(R.Password.size(), 10);
    const QString First = R.Password;
    // A role that already has a password keeps it, so the call can be repeated without changing
    // what an earlier one produced.
    R.GeneratePassword();
    EXPECT_EQ(R.Password, First);

    TSQL2005Role Src2005;
    TRole Target;
    // The default schema of a TSQL2005Role is taken over by a role of the same class but not by a
    // plain TRole. From a plain source the value passes unchanged.
    EXPECT_EQ(Target.TransStr("sales", "DefaultSchema", &Src2005, nullptr), "");
    TSQL2005Role Same;
    EXPECT_EQ(Same.TransStr("sales", "DefaultSchema", &Src2005, nullptr), "sales");
    TRole Plain;
    EXPECT_EQ(Target.TransStr("sales", "DefaultSchema", &Plain, nullptr), "sales");
}

TEST(UserTypes, ClrAndTableTypesAreRefusedWhereTheyCannotGo) {
    const struct {
        const char* Case;
        bool SrcIs2008, SrcIsPlain, TargetIsPlain;
        int Value;
        bool Refused;
    } Rows[] = {
        {"table type from 2008", true, false, false, utTableType, true},
        {"plain type from 2008", true, false, false, utUserDefined, false},
        {"clr type from base class into other", false, true, false, utCLRType, true},
        {"clr type between base classes", false, true, true, utCLRType, false},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Case);
        // The cast is needed because the two classes are siblings, and the conditional operator
        // finds no common pointer type for them by itself.
        std::unique_ptr<TUDT> Src(R.SrcIs2008 ? static_cast<TUDT*>(new TSQL2008UDT) : new TSQLUDT);
        std::unique_ptr<TUDT> Dst(R.TargetIsPlain ? static_cast<TUDT*>(new TSQLUDT) : new TUDT);
        // A refusal does not show in the return value, which is the input in each row. The caller
        // has to look at AbortCopy afterwards.
        EXPECT_EQ(Dst->TransInt(R.Value, "UDTType", Src.get(), nullptr), R.Value);
        EXPECT_EQ(Dst->AbortCopy, R.Refused);
    }
    TUDT Dst;
    TSQL2008UDT Src;
    Dst.TransInt(2, "udttype", &Src, nullptr);
    EXPECT_FALSE(Dst.AbortCopy);
}

TEST(ExtendedProperties, OracleCommentsBecomeDescriptions) {
    TOraComment Src;
    // Properties arrive in declaration order, so Parent and OwnerType are in place before PropName.
    TExtendedProperty OnTable;
    OnTable.Parent = "EMP";
    OnTable.ParentType = "TABLE";
    OnTable.OwnerType = "Table";
    // For a comment on a table, the table name moves from Parent to OwnerName, and Parent and
    // ParentType are cleared. This happens while PropName is translated, so the other fields have
    // to be filled by then.
    EXPECT_EQ(OnTable.TransStr("COMMENT", "PropName", &Src, nullptr), "MS_Description");
    EXPECT_EQ(OnTable.OwnerName, "EMP");
    EXPECT_EQ(OnTable.Parent, "");
    EXPECT_EQ(OnTable.ParentType, "");

    TExtendedProperty OnColumn;
    OnColumn.Parent = "EMP";
    OnColumn.OwnerName = "SAL";
    OnColumn.OwnerType = "COLUMN";
    // A comment on a column already has its owner, so Parent and OwnerName stay. The property name
    // is given in lower case here and is still recognised.
    EXPECT_EQ(OnColumn.TransStr("COMMENT", "propname", &Src, nullptr), "MS_Description");
    EXPECT_EQ(OnColumn.Parent, "EMP");
    EXPECT_EQ(OnColumn.OwnerName, "SAL");

    EXPECT_EQ(OnColumn.TransStr("\"HR\"", "ParentOwner", &Src, nullptr), "HR");
    // Text from an Oracle comment loses its double quotes, and a single line feed becomes a
    // carriage return and line feed.
    EXPECT_EQ(OnColumn.TransVariant(QString("say \"hi\"\nbye"), "PropValue", &Src, nullptr).toString(),
              "say hi\r\nbye");
    TExtendedProperty Plain;
    // With a source of another class the quotes stay, so the clean-up belongs to Oracle comments
    // and not to the property itself.
    EXPECT_EQ(OnColumn.TransStr("\"HR\"", "ParentOwner", &Plain, nullptr), "\"HR\"");
}

TEST(Views, ExtendedPropertiesOfTheViewAndItsIndexes) {
    TBaseView V;
    auto* I1 = new TIndex;
    I1->WriteIndexName("IX1");
    auto* I2 = new TIndex;
    I2->WriteIndexName("IX2");
    // The indexes are added in reverse, and the expected list starts with the property of IX2: the
    // result follows the order of the indexes, not that of the properties.
    V.Indexes()->Add(I2);
    V.Indexes()->Add(I1);
    TExtendedProperty* P[3];
    // The middle property has no owner name and so belongs to the view itself. It is left out of
    // the list for the indexes and is found by asking for an empty name.
    const char* Owners[] = {"IX1", "", "IX2"};
    for (int K = 0; K < 3; ++K) {
        P[K] = new TExtendedProperty;
        P[K]->OwnerName = Owners[K];
        V.Properties()->Add(P[K]);
    }
    EXPECT_EQ(V.GetExtendedPropertyListForIndexes(), (TExtPropArray{P[2], P[0]}));
    EXPECT_EQ(V.GetExtendedProperty(""), P[1]);
    EXPECT_EQ(V.GetExtendedPropertyList("IX1"), (TExtPropArray{P[0]}));
}

} // namespace

#include "generic_kinds_test.moc"
