/*
 * Calls single steps of the SQL Server engine on hand-built columns and tables and checks their
 * answers. One part deals with copying data into a re-created table: which types may feed each
 * other, what value a new column gets, and when a copy needs a cast and an alert, with the
 * expression left in the new column's TargetName. The other part runs the scripting of column
 * dependents and of referencing keys, and compares the complete queue in order. SqlAlterRig gives
 * each test a new engine, but steps add up within a test.
 */
#include "tests/sqlserver/sync/alter_rig.h"

#include "compare/script_environment.h"
#include "core/model/permission.h"

#include <ostream>
#include <tuple>

namespace {

using SqlColumnDependents = SqlAlterRig;

// Makes a column that belongs to no table, so the caller owns it and wraps it in a smart pointer.
// Both the data type and BaseType are set, as the engine steps tested here may read either.
TSQL2008Column* Typed(const char* Type, int Size = 0, int Precision = -1, int Scale = -1) {
    auto* C = new TSQL2008Column;
    C->ColName = QStringLiteral("c");
    C->WriteDataType(QString::fromLatin1(Type));
    C->BaseType = QString::fromLatin1(Type);
    C->SetRawSize(Size);
    C->Precision = Precision;
    C->Scale = Scale;
    return C;
}

// Size -1 stands for max, as in nvarchar(max).
struct TCompatCase {
    const char* Name;
    // The old column's type feeds the new one's.
    const char* From;
    int FromSize;
    const char* Into;
    int IntoSize;
    bool Compatible;
};

void PrintTo(const TCompatCase& C, std::ostream* Os) {
    *Os << C.Name;
}

// Adds a parameter to the rig, whose own tests take none.
class SqlColumnDependentsCompat : public SqlColumnDependents, public ::testing::WithParamInterface<TCompatCase> {};

TEST_P(SqlColumnDependentsCompat, CopiesOnlyWhereNoValueIsLost) {
    const TCompatCase& C = GetParam();
    std::unique_ptr<TColumn> Old(Typed(C.From, C.FromSize));
    std::unique_ptr<TColumn> New(Typed(C.Into, C.IntoSize));
    // The new column is the first argument and the old one the second, the reverse of the From and
    // Into order of a row.
    EXPECT_EQ(Engine->ColumnTypesCompatible(New.get(), Old.get()), C.Compatible);
}

// Length alone does not refuse a pair: varchar(50) into nchar(10) is accepted. The direction
// matters, as int feeds decimal but decimal does not feed int, and text needs varchar(max), not
// varchar(100).
const TCompatCase CompatCases[] = {
    {"VarcharIntoNvarcharMax", "varchar", 50, "nvarchar", -1, true},
    {"VarcharIntoNchar", "varchar", 50, "nchar", 10, true},
    {"TextIntoVarchar", "text", 16, "varchar", 100, false},
    {"TextIntoVarcharMax", "text", 16, "varchar", -1, true},
    {"IntIntoDecimal", "int", 4, "decimal", 9, true},
    {"DecimalIntoInt", "decimal", 9, "int", 4, false},
    {"DateIntoInt", "datetime", 8, "int", 4, false},
};

INSTANTIATE_TEST_SUITE_P(Types, SqlColumnDependentsCompat, ::testing::ValuesIn(CompatCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(SqlColumnDependents, GeneratedDefaultsByTypeWithThePinnedClock) {
    TScriptEnvironment Env;
    // The datetime row expects this moment as '2024-03-05T07:08:09'; with the real clock the text
    // would change on each run.
    Env.Now = [] { return QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)); };
    // The scope has to live until the loop is done, since the clock is read while the defaults are
    // generated.
    TScriptEnvironmentScope Scope(Env);
    // Each entry holds the type, the expected TargetName and the expected answer. An empty text
    // goes with false for geometry, while datetimeoffset gives two quotes and true.
    const std::vector<std::tuple<const char*, const char*, bool>> Cases = {{"datetimeoffset", "''", true},
                                                                           {"geometry", "", false},
                                                                           {"uniqueidentifier", "newid()", true},
                                                                           {"datetime", "'2024-03-05T07:08:09'", true},
                                                                           {"int", "0", true},
                                                                           {"varbinary", "0x0", true},
                                                                           {"hierarchyid", "'/'", true}};
    for (const auto& [Type, Text, Answer] : Cases) {
        std::unique_ptr<TColumn> C(Typed(Type));
        // A leftover value shows that the call always rewrites TargetName: for geometry it answers
        // false and must still empty the text.
        C->TargetName = QStringLiteral("stale");
        EXPECT_EQ(Engine->GenerateColumnDefault(C.get()), Answer) << Type;
        EXPECT_EQ(C->TargetName, QString::fromLatin1(Text)) << Type;
    }
    auto Period = std::make_unique<TSQL2016Column>();
    Period->BaseType = QStringLiteral("datetime2");
    Period->GenAlwaysType = 1;
    EXPECT_FALSE(Engine->GenerateColumnDefault(Period.get())) << "the server fills a period column";
    // The list starts and ends with a comma, so a search for ",text," finds text without also
    // hitting ntext. The empty entry after image is part of the expected value.
    EXPECT_EQ(Engine->LargeTypeList(), u",text,ntext,image,,timestamp,"_qs);
}

// Expression is the exact text expected in TargetName, and Alert tells whether one precision
// warning goes with it.
struct TPrecisionCase {
    const char* Name;
    int OldPrecision, OldScale, NewPrecision, NewScale;
    const char* Expression;
    bool Alert;
};

void PrintTo(const TPrecisionCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class SqlColumnDependentsPrecision : public SqlColumnDependents,
                                     public ::testing::WithParamInterface<TPrecisionCase> {};

TEST_P(SqlColumnDependentsPrecision, OnlyANarrowingCopyCastsAndWarns) {
    const TPrecisionCase& C = GetParam();
    std::unique_ptr<TColumn> New(Typed("decimal", 9, C.NewPrecision, C.NewScale));
    std::unique_ptr<TColumn> Old(Typed("decimal", 9, C.OldPrecision, C.OldScale));
    // The new column is called "c", so the expected [amount] proves that the copy reads from the
    // old column.
    Old->ColName = QStringLiteral("amount");
    Engine->ColumnCopyExpression(New.get(), Old.get());
    EXPECT_EQ(New->TargetName, QString::fromLatin1(C.Expression));
    // Only alerts with this phrase are counted, and a narrowing copy must raise exactly one.
    EXPECT_EQ(Alerts().filter(u"Change of precision"_qs).size(), C.Alert ? 1 : 0);
}

// Digits on both sides of the point count. From (10,2) to (12,4) there are still 8 before the
// point, so a plain copy does. From (10,2) to (10,4) they fall from 8 to 6, which needs a cast
// although the precision is equal and the scale grows. From (10,4) to (10,2) two decimals are
// lost.
const TPrecisionCase PrecisionCases[] = {
    {"Wider", 10, 2, 12, 4, "[amount]", false},
    {"Same", 10, 2, 10, 2, "[amount]", false},
    {"FewerDigits", 10, 2, 8, 2, "CAST([amount] AS [decimal] (8,2))", true},
    {"SmallerScale", 10, 4, 10, 2, "CAST([amount] AS [decimal] (10,2))", true},
    {"FewerIntegerDigits", 10, 2, 10, 4, "CAST([amount] AS [decimal] (10,4))", true},
};

INSTANTIATE_TEST_SUITE_P(Decimals, SqlColumnDependentsPrecision, ::testing::ValuesIn(PrecisionCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(SqlColumnDependents, XmlCollectionChangeCastsIntoTheNewCollection) {
    std::unique_ptr<TSQL2008Column> New(Typed("xml"));
    std::unique_ptr<TSQL2008Column> Old(Typed("xml"));
    Old->ColName = QStringLiteral("doc");
    // Only the new column has a collection. The cast takes its owner and name from here, while the
    // value comes from the old column doc.
    New->CollectionOwner = QStringLiteral("dbo");
    New->CollectionName = QStringLiteral("Orders");
    Engine->ColumnCopyExpression(New.get(), Old.get());
    EXPECT_EQ(New->TargetName, u"CAST([doc] AS [xml] (CONTENT [dbo].[Orders]))"_qs);
    EXPECT_EQ(New->NonScriptState, 3);
    EXPECT_EQ(Alerts().filter(u"Change of XML Schema Collection"_qs).size(), 1);
}

TEST_F(SqlColumnDependents, BindingsAreRecreatedOnlyWhereTheSourceSharesThem) {
    auto [S, T] = Tables();
    TSQL2008Column* SInline = AddColumn(S, u"a"_qs, u"int"_qs, 4);
    TSQL2008Column* TInline = AddColumn(T, u"a"_qs, u"int"_qs, 4);
    // Column a has an equal inline default on both sides, b an equal bound default and r an equal
    // bound rule. For o the source binds another rule than the target.
    SInline->DefaultValue = TInline->DefaultValue = QStringLiteral("((0))");
    AddColumn(S, u"b"_qs, u"int"_qs, 4)->DefaultValue = QStringLiteral("[dbo].[zero]");
    TSQL2008Column* TBound = AddColumn(T, u"b"_qs, u"int"_qs, 4);
    TBound->DefaultValue = QStringLiteral("[dbo].[zero]");
    AddColumn(S, u"r"_qs, u"int"_qs, 4)->RuleName = QStringLiteral("[dbo].[positive]");
    TSQL2008Column* TShared = AddColumn(T, u"r"_qs, u"int"_qs, 4);
    TShared->RuleName = QStringLiteral("[dbo].[positive]");
    AddColumn(S, u"o"_qs, u"int"_qs, 4)->RuleName = QStringLiteral("[dbo].[other]");
    TSQL2008Column* TOther = AddColumn(T, u"o"_qs, u"int"_qs, 4);
    TOther->RuleName = QStringLiteral("[dbo].[positive]");
    // The second argument is null for all four columns, so what the source shares can be found
    // only through the table S.
    for (TColumn* C : {static_cast<TColumn*>(TInline), static_cast<TColumn*>(TBound), static_cast<TColumn*>(TShared),
                       static_cast<TColumn*>(TOther)})
        Engine->ScriptColumnDependents(C, nullptr, S, T, false, false, false, false, true, false, false, false);
    // Column o leaves no entry, because its rule is not the source's. The drop differs by form,
    // tdDropDefault for the inline default and tdUnbindDefault for the bound one, while both come
    // back through tdBindDefault.
    EXPECT_EQ(Steps(),
              (QStringList{u"drop:tdDropDefault a"_qs, u"create:tdBindDefault a"_qs, u"drop:tdUnbindDefault b"_qs,
                           u"create:tdBindDefault b"_qs, u"drop:tdDropRule r"_qs, u"create:tdCreateRule r"_qs}));
}

TEST_F(SqlColumnDependents, KeptKeyDropsOnlyTheOtherIndexAndDefinitionIndexesStay) {
    auto [S, T] = Tables();
    // Puts a primary key and a plain index on the same column, so that only their kind can decide
    // which one is dropped.
    auto Keyed = [](TBaseTable* Table) {
        TSQL2008Index* Pk = AddIndex(Table, u"pk_t"_qs, itPrimary);
        TSQL2008Index* Ix = AddIndex(Table, u"ix_id"_qs, itIndex);
        for (TIndex* I : {static_cast<TIndex*>(Pk), static_cast<TIndex*>(Ix)}) {
            auto* Col = new TConstraintCol;
            Col->ColName = QStringLiteral("id");
            I->Columns()->Add(Col);
        }
    };
    // Only the target gets the indexes, as the drops are decided on its side.
    Keyed(T);
    auto* Id = T->Columns()->Item<TColumn>(0);
    // A re-created table: every target column drops its dependents and keeps its key.
    Engine->ScriptColumnDependents(Id, Id, S, T, false, true, false, false, true, true, false, true);
    EXPECT_EQ(Steps(), QStringList{u"drop:tdDropIndex ix_id"_qs});
    // Without this, the ix_id step of the first call would still be listed after the second.
    Engine->Steps()->Clear();
    // The indexes of a memory-optimized table are part of its definition, so neither the key nor
    // ix_id is queued on its own.
    T->IsMemoryOpt = true;
    Engine->ScriptColumnDependents(Id, Id, S, T, false, true, false, false, true, false, false, true);
    EXPECT_TRUE(Steps().isEmpty()) << Steps().join(u" | "_qs).toStdString();
}

TEST_F(SqlColumnDependents, DroppedKeyColumnTakesItsKeyButNotOnAzure) {
    for (bool Azure : {false, true}) {
        // Base class pointers, because the two branches make tables and indexes of different
        // classes.
        TBaseTable* S = nullptr;
        TBaseTable* T = nullptr;
        TIndex* Pk = nullptr;
        if (Azure) {
            // Replaces the 2008 pair from SetUp, so the second pass does not see the steps and
            // alerts of the first.
            MakeProject(new TSQLAzureSchema, new TSQLAzureSchema);
            // The key of the child table refers to 7, which is the target table's ID and not the
            // source's 1, so it is found only through the target.
            std::tie(S, T) = Tables<TSQLAzureTable>(1, 7);
            Pk = AddIndex<TSQLAZIndex>(T, u"pk_t"_qs, itPrimary);
        } else {
            std::tie(S, T) = Tables(1, 7);
            Pk = AddIndex(T, u"pk_t"_qs, itPrimary);
        }
        auto* Col = new TConstraintCol;
        Col->ColName = QStringLiteral("id");
        Pk->Columns()->Add(Col);
        AddReferencingKey(Target->Tables(), 7, u"pk_t"_qs);
        auto* Id = T->Columns()->Item<TColumn>(0);
        // The null second argument stands for a column without a source counterpart, that is, a
        // dropped one.
        Engine->ScriptColumnDependents(Id, nullptr, S, T, false, true, false, false, false, false, false, true);
        // The referencing key goes first, because SQL Server refuses to drop a primary key while a
        // foreign key still refers to it.
        QStringList Expected{u"drop:tdDropRefFK fk_child_t"_qs, u"create:tdCreateRefFK fk_child_t"_qs};
        if (!Azure) Expected << u"drop:tdDropPK pk_t"_qs;
        EXPECT_EQ(Steps(), Expected) << (Azure ? "Azure" : "2008");
        // On Azure the primary key stays and one alert says so; the referencing key is queued
        // there as well.
        EXPECT_EQ(Alerts().filter(u"Cannot Drop PK"_qs).size(), Azure ? 1 : 0);
    }
}

TEST_F(SqlColumnDependents, DroppedColumnDropsOnlyTheKeysOnIt) {
    auto [S, T] = Tables();
    AddColumn(T, u"order_id"_qs, u"int"_qs, 4);
    // Two unique constraints differ only in their column, and each has an extended property.
    // Dropping id must take uq_id and its note and leave uq_order alone.
    for (auto [Name, Column] : {std::pair{"uq_order", "order_id"}, std::pair{"uq_id", "id"}}) {
        auto* K = new TSQL2005Constraint;
        K->ConstraintName = QString::fromLatin1(Name);
        K->ConstraintType = ctUnique;
        K->InTable = T;
        auto* Col = new TConstraintCol;
        Col->ColName = QString::fromLatin1(Column);
        K->Columns()->Add(Col);
        T->Constraints()->Add(K);
        auto* Ext = new TExtendedProperty;
        Ext->PropName = K->ConstraintName + u"_note"_qs;
        // The property is tied to its constraint by this name, which is how it follows the
        // constraint into the queue.
        Ext->OwnerName = K->ConstraintName;
        T->Properties()->Add(Ext);
    }
    auto* Id = T->Columns()->Item<TColumn>(0);
    Engine->ScriptColumnDependents(Id, nullptr, S, T, false, true, false, false, false, false, false, true);
    EXPECT_EQ(Steps(), (QStringList{u"drop:tdDropConstraint uq_id"_qs, u"drop:tdDropProperty uq_id_note"_qs}));
}

TEST_F(SqlColumnDependents, SourceSideKeepsKeysTheTargetNeverHad) {
    auto [S, T] = Tables(7, 7);
    // The child gets ID 8 on both sides, so the keys can be matched between source and target.
    auto AddKey = [](TBaseList* Tables, const QString& Name, int RefID) {
        auto* Child = AddTo<TSQL2008Table>(Tables, u"child"_qs, 8);
        auto* K = new TForeignKey;
        K->KeyName = Name;
        K->RefTableID = RefID;
        K->FKTable = Child;
        Child->ForeignKeys()->Add(K);
        return Child;
    };
    TBaseTable* SourceChild = AddKey(Source->Tables(), u"fk_new"_qs, 7);
    // fk_old is on both sides and fk_new only in the source, which separates a key to re-create
    // from one to create.
    auto* Shared = new TForeignKey;
    Shared->KeyName = QStringLiteral("fk_old");
    Shared->RefTableID = 7;
    Shared->FKTable = SourceChild;
    SourceChild->ForeignKeys()->Add(Shared);
    AddKey(Target->Tables(), u"fk_old"_qs, 7);
    // A key on a table whose ID is not the referenced one is not followed, whatever its name.
    TBaseTable* Elsewhere = AddKey(Source->Tables(), u"fk_elsewhere"_qs, 9);
    // The name and owner match the table t, but RefTableID is 9 and not 7, so the key must not
    // show up in the queue.
    Elsewhere->ForeignKeys()->Item<TForeignKey>(0)->RefTableName = QStringLiteral("t");
    Elsewhere->ForeignKeys()->Item<TForeignKey>(0)->RefTableOwner = QStringLiteral("dbo");
    Engine->ScriptReferencingFKs(Source->Tables(), S, QString(), 0, false);
    // fk_new has no drop, since the target has no key of that name to remove, while fk_old is
    // dropped and created again. The entries follow the order of the keys in the source child.
    EXPECT_EQ(Steps(), (QStringList{u"create:tdCreateRefFK fk_new"_qs, u"drop:tdDropRefFK fk_old"_qs,
                                    u"create:tdCreateRefFK fk_old"_qs}));
}

} // namespace
