// Whole synchronisation scripts of changed tables: two models compared by the compare engine and scripted by the
// SQL Server engine and manager, checked against golden files; one pair of models also comes from snapshot files.

#include "sqlserver/sync/sync_engine.h"

#include "core/model/alert_list.h"
#include "core/model/column.h"
#include "core/model/compare_results.h"
#include "core/model/constraint.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/project/base_project.h"
#include "core/settings/file_schema.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_security.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "sqlserver/sync/sql_script_manager.h"
#include "startup/startup.h"
#include "tests/sqlserver/sync/compared_script.h"
#include "tests/support/golden.h"
#include "tests/support/qstring_printer.h"
#include "tests/support/sqlserver_model_builder.h"

#include <QMetaEnum>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace {

using namespace SqlModel;

// The model builders write what the 2005+ loaders read for these objects.
struct TModel {
    // Borrowed: the builder adds to the schema and must not outlive it.
    TSQLSvrBaseSchema& Schema;

    TSQLTable* Table(int ID, const QString& Name) {
        // From 2016 the loader reads the temporal and storage fields into the 2016 class.
        TSQLTable* T = nullptr;
        if (Schema.SchemaLevel() >= 2016) {
            T = new TSQL2016Table;
            T->WriteOwner(QStringLiteral("dbo"));
            T->WriteName(Name);
            Schema.Tables()->Add(T);
        } else {
            T = AddTable(Schema, QStringLiteral("dbo"), Name);
        }
        // Foreign keys copy this ID into RefTableID, so the tables of one schema need distinct
        // IDs, set before a key refers to them.
        T->ID = ID;
        return T;
    }
    TSQLColumn* Column(TSQLTable* T, const QString& Name, const QString& Type, int Size, bool Nullable = true) {
        TSQLColumn* C = AddColumn(T, Name, Type, Size, Nullable);
        // The ID repeats the position that AddColumn gave the column.
        C->ID = C->ColPos;
        return C;
    }
    TSQLColumn* Decimal(TSQLTable* T, const QString& Name, int Precision, int Scale) {
        // The byte size is 9 whatever the precision, so two decimals made here differ only by
        // their precision and scale.
        TSQLColumn* C = Column(T, Name, QStringLiteral("decimal"), 9);
        C->Precision = Precision;
        C->Scale = Scale;
        // The size texts follow from precision and scale, as the loader sets them.
        C->SetRawSize(9);
        return C;
    }
    TSQLIndex* PrimaryKey(TSQLTable* T, const QString& Column) {
        // ForeignKey() builds FKIndex by the same "PK_" plus table name rule; changing one without
        // the other would leave keys pointing at an index that does not exist.
        TSQLIndex* I = AddIndex(T, u"PK_"_qs + T->ReadName(), itPrimary, {Column});
        I->IsClustered = true;
        I->IsUnique = true;
        return I;
    }
    // Reads the ID, name and owner of Ref at once, so the referenced table must be complete before
    // this call, and it needs a key made by PrimaryKey().
    TForeignKey* ForeignKey(TSQLTable* T, const QString& Name, const QString& Column, TSQLTable* Ref,
                            const QString& RefColumn) {
        auto* K = NewItem<TForeignKey>(T->ForeignKeys());
        K->KeyName = Name;
        // The loaders link a key to its table; the drop is written against it.
        K->FKTable = T;
        K->RefTableID = Ref->ID;
        K->RefTableName = Ref->ReadName();
        K->RefTableOwner = Ref->ReadOwner();
        K->FKIndex = u"PK_"_qs + Ref->ReadName();
        // Columns and References run in parallel: the first column refers to the first reference.
        // One pair is enough for these models.
        auto* C = NewItem<TConstraintCol>(K->Columns());
        C->ColName = Column;
        auto* R = NewItem<TConstraintCol>(K->References());
        R->ColName = RefColumn;
        return K;
    }
};

// The SQL Server manager, noting the queue as the assembly receives it: what the engine decided, also where a
// writer has no text for a step yet.
class TRecordingManager : public TSQLScriptManager {
public:
    using TSQLScriptManager::TSQLScriptManager;
    QString Steps;
    void GoMakeScripts() override {
        const QMetaEnum E = QMetaEnum::fromType<TDescription>();
        // An object inside a table reads as parent, dot, object. A step on the table itself has
        // the same pointer twice and gives the name once, a missing object falls back to the
        // parent, and two nulls give an empty name.
        auto Name = [](const TBasicObject* O, const TBaseObject* Parent) {
            if (!O) return Parent ? Parent->DisplayName() : QString();
            return Parent && O != Parent ? Parent->DisplayName() + u'.' + O->DisplayName() : O->DisplayName();
        };
        for (TPersistent* P : *DependentList()) {
            // One item can hold a drop and a create and then leaves two lines, the drop first.
            const auto* D = static_cast<const TDependItem*>(P);
            if (D->DropAction != tdNone)
                Steps += QStringLiteral("-- drop %1 %2\r\n")
                             .arg(QLatin1String(E.valueToKey(D->DropAction)), Name(D->TgtDepend, D->TgtTable));
            if (D->CreateAction != tdNone)
                Steps += QStringLiteral("-- create %1 %2\r\n")
                             .arg(QLatin1String(E.valueToKey(D->CreateAction)),
                                  Name(D->CreateSourceItem(), D->CreateSourceTable()));
        }
        // Comes last, so the notes show the queue as it stood before the assembly worked on it.
        TSQLScriptManager::GoMakeScripts();
    }
};

// Name goes into both the golden file name and the test name, while Version selects the schema
// made in SetUp.
struct TLevel {
    const char* Name;
    TSQLServerVersion Version;
};
void PrintTo(const TLevel& L, std::ostream* Os) {
    *Os << L.Name;
}

class TAlterScriptRig : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllLibraries(); }
    // SetUp calls this, not the constructor: during construction a virtual call would not reach
    // the derived fixture.
    virtual TLevel Level() const = 0;
    void SetUp() override {
        Project = std::make_unique<TSchemaCompareProject>();
        // Both sides are typed as connections, although the schemas are built in memory or read
        // from files.
        Project->WriteSourceType("TSQLConnection");
        Project->WriteTargetType("TSQLConnection");
        Project->ReadOptions()->WriteOptionsType(otSSComp);
        // release() ends the smart pointer's ownership; the raw pointer is handed to the project
        // below, and the member is kept for the builders and Script().
        Source = NewSchema(Level().Version, "SRC", "Dev").release();
        Target = NewSchema(Level().Version, "PROD1", "Sales").release();
        Project->SetSourceSchema(Source);
        Project->SetTargetSchema(Target);
    }
    // Script() gives Source and Target to the manager while the comparison reads the project, so
    // both have to change together.
    void UseSides(TSQLSvrBaseSchema* S, TSQLSvrBaseSchema* T) {
        Source = S;
        Target = T;
        Project->SetSourceSchema(S);
        Project->SetTargetSchema(T);
    }
    // The script of every difference, with the alerts after it.
    QString Script() {
        Source->SetFK(nullptr);
        Target->SetFK(nullptr);
        TSQLSvr_MakeScriptEngine Engine;
        auto Recorder = std::make_unique<TRecordingManager>(Source, Target, false);
        // Kept before the move below, because the notes are read after the run. It stays valid as
        // long as Engine, a local of this method, exists.
        TRecordingManager* Manager = Recorder.get();
        // Installed before ScriptDifferences sets up the engine, so the whole run goes through the
        // recorder.
        Engine.WriteScripter(std::move(Recorder));
        // The run also writes the copy expressions into TargetName of the source columns, so the
        // sections below can only be gathered after it.
        QString Text = ScriptDifferences(*Project, Engine, false);
        Text += QStringLiteral("-- steps\r\n") + Manager->Steps;
        // How a re-created table fills each new column.
        for (TPersistent* TP : *Source->Tables())
            if (auto* T = dynamic_cast<TBaseTable*>(TP))
                for (TPersistent* CP : *T->Columns())
                    if (auto* C = dynamic_cast<TColumn*>(CP); C && !C->TargetName.isEmpty())
                        Text +=
                            QStringLiteral("-- copy %1.%2 <- %3\r\n").arg(T->DisplayName(), C->ColName, C->TargetName);
        Text += QStringLiteral("-- alerts\r\n");
        // The alert type is written as its number, so reordering that enumeration changes the
        // golden files.
        for (int I = 0; I < Engine.Alerts()->Count(); ++I) {
            const TAlertListItem* A = Engine.Alerts()->AlertItem(I);
            Text += QStringLiteral("-- %1 | %2 | %3\r\n").arg(int(A->AlertType)).arg(A->Header, A->Msg);
        }
        return Text;
    }
    // Golden("in_place") at level 2008 gives "alter/in_place_2008.sql", so each level has its own
    // file.
    QString Golden(const char* Case) const {
        return QStringLiteral("alter/%1_%2.sql").arg(QLatin1String(Case), QLatin1String(Level().Name));
    }

    // Orders altered in place: Qty added, Note widened, Legacy dropped, the note index takes a second column and
    // the customer key now cascades.
    void AlteredInPlace(TSQLSvrBaseSchema& Schema, bool IsSource) {
        // One builder serves both sides. What does not depend on IsSource is equal in both models,
        // so each difference in the script goes back to one of the IsSource lines.
        TModel M{Schema};
        // Built before Orders, since the foreign key reads this table's ID, name and owner. It is
        // the same on both sides and should cause no step of its own.
        TSQLTable* Customers = M.Table(1, QStringLiteral("Customers"));
        M.Column(Customers, QStringLiteral("Id"), QStringLiteral("int"), 4, false);
        M.Column(Customers, QStringLiteral("Name"), QStringLiteral("nvarchar"), 100);
        M.PrimaryKey(Customers, QStringLiteral("Id"));
        TSQLTable* Orders = M.Table(2, QStringLiteral("Orders"));
        M.Column(Orders, QStringLiteral("Id"), QStringLiteral("int"), 4, false);
        M.Column(Orders, QStringLiteral("CustomerId"), QStringLiteral("int"), 4);
        // The target's 50 grows to the source's 100, so every stored value still fits and the
        // table need not be re-created.
        M.Column(Orders, QStringLiteral("Note"), QStringLiteral("varchar"), IsSource ? 100 : 50);
        if (!IsSource) M.Column(Orders, QStringLiteral("Legacy"), QStringLiteral("char"), 10);
        // Nullable by default, so the column can be added to a table with rows without a value for
        // them.
        if (IsSource) M.Column(Orders, QStringLiteral("Qty"), QStringLiteral("int"), 4);
        M.PrimaryKey(Orders, QStringLiteral("Id"));
        QStringList NoteColumns{QStringLiteral("Note")};
        // The index goes from (Note) to (Note, CustomerId). It also covers the widened column, so
        // two changes meet on one index.
        if (IsSource) NoteColumns << QStringLiteral("CustomerId");
        AddIndex(Orders, QStringLiteral("IX_Orders_Note"), itIndex, NoteColumns);
        TForeignKey* K = M.ForeignKey(Orders, QStringLiteral("FK_Orders_Customers"), QStringLiteral("CustomerId"),
                                      Customers, QStringLiteral("Id"));
        // SQL Server cannot alter the delete action of an existing key, so this one flag calls for
        // a drop and a create.
        if (IsSource) K->DeleteAction = raCascade;
    }

    // Items re-created with its data: Notes shrinks from varchar(max), Name is renamed ItemName, Price loses
    // precision, and the new NOT NULL Created column has no default of its own.
    void RecreatedWithData(TSQLSvrBaseSchema& Schema, bool IsSource) {
        TModel M{Schema};
        TSQLTable* Items = M.Table(3, QStringLiteral("Items"));
        TSQLColumn* Id = M.Column(Items, QStringLiteral("Id"), QStringLiteral("int"), 4, false);
        // The identity is equal on both sides, so it is carried through the re-creation without
        // being a reason for it.
        Id->Identity = true;
        Id->IdentitySettings = QStringLiteral("(1, 1)");
        // Type, size and place are the same on both sides, and only the name differs.
        M.Column(Items, IsSource ? QStringLiteral("ItemName") : QStringLiteral("Name"), QStringLiteral("varchar"), 50);
        // From decimal(10,2) to decimal(8,2) the digits before the point fall from 8 to 6:
        // 1234567.00 fits the old column but not the new one.
        M.Decimal(Items, QStringLiteral("Price"), IsSource ? 8 : 10, 2);
        // Size -1 stands for max, so the target may hold values longer than the source's 200.
        M.Column(Items, QStringLiteral("Notes"), QStringLiteral("varchar"), IsSource ? 200 : -1);
        // The target has no such column and NOT NULL allows no gap, so the copy needs a made-up
        // value. For a datetime that is the current time, and the pinned clock of
        // ScriptDifferences keeps the golden file stable.
        if (IsSource) M.Column(Items, QStringLiteral("Created"), QStringLiteral("datetime"), 8, false);
        M.PrimaryKey(Items, QStringLiteral("Id"));
    }

    std::unique_ptr<TSchemaCompareProject> Project;
    TSQLSvrBaseSchema* Source = nullptr;
    TSQLSvrBaseSchema* Target = nullptr;
};

// The rig itself takes no parameter, so that the fixtures with a fixed level can share it; the
// parameter is mixed in here.
class SqlTableAlterScripts : public TAlterScriptRig, public ::testing::WithParamInterface<TLevel> {
protected:
    TLevel Level() const override { return GetParam(); }
};

TEST_P(SqlTableAlterScripts, TableAlteredInPlace) {
    AlteredInPlace(*Source, true);
    AlteredInPlace(*Target, false);
    EXPECT_GOLDEN("sqlserver", Golden("in_place"), Script());
}

TEST_P(SqlTableAlterScripts, TableRecreatedWithItsData) {
    // The target has no column called ItemName, so pairing it with Name is left to auto mapping,
    // switched on before the run.
    Project->ReadOptions()->ReadScriptOptions()->SetAllowAutoMap(true);
    RecreatedWithData(*Source, true);
    RecreatedWithData(*Target, false);
    EXPECT_GOLDEN("sqlserver", Golden("recreated"), Script());
}

class SqlTableAlterSnapshot : public TAlterScriptRig {
protected:
    TLevel Level() const override { return {"2016", sv16}; }
    // The schema of a snapshot file under the test data, handed over by its header.
    static TSQLSvrBaseSchema* Snapshot(const char* Name) {
        TFileSchema Header;
        // The folder comes from the environment. If the variable is not set, the path has no base
        // and the Load check reports it.
        const QString Path =
            qEnvironmentVariable("ZELVO_TEST_DATA") + QStringLiteral("/sqlserver/alter/") + QLatin1String(Name);
        // The ASSERT macros need a function that returns void, so the failures here are only
        // recorded. The test checks both pointers itself before it uses them.
        EXPECT_TRUE(Header.Load(Path)) << Header.ErrorMsg.toStdString();
        auto* Schema = dynamic_cast<TSQLSvrBaseSchema*>(Header.ReadSchema());
        EXPECT_NE(Schema, nullptr) << Name;
        // Header ends with this function, so it lets go of the schema before the pointer is
        // returned.
        Header.WriteSchema(nullptr);
        return Schema;
    }
};

// The snapshot pair holds both changes; read back, it scripts as the models it was taken from.
TEST_F(SqlTableAlterSnapshot, SnapshotPairScriptsAsItsModels) {
    // Both changes share one schema: the table IDs 1 and 2 of the first and 3 of the second do not
    // collide.
    for (auto [Schema, IsSource] : {std::pair{Source, true}, std::pair{Target, false}}) {
        AlteredInPlace(*Schema, IsSource);
        RecreatedWithData(*Schema, IsSource);
    }
    Project->ReadOptions()->ReadScriptOptions()->SetAllowAutoMap(true);
    // Taken before UseSides replaces the schemas that the builders filled.
    const QString FromModels = Script();
    TSQLSvrBaseSchema* S = Snapshot("snapshot_source_2016.xml");
    TSQLSvrBaseSchema* T = Snapshot("snapshot_target_2016.xml");
    ASSERT_TRUE(S && T);
    // Only the schemas change; the project keeps its options, auto mapping included, so the two
    // scripts can be compared.
    UseSides(S, T);
    const QString FromFiles = Script();
    EXPECT_GOLDEN("sqlserver", "alter/snapshot_2016.sql", FromFiles);
    // The golden file fixes the text, while this comparison shows whether a field got lost between
    // the models and the files.
    EXPECT_EQ(FromFiles, FromModels);
}

class SqlTableAlterPolicy : public TAlterScriptRig {
protected:
    TLevel Level() const override { return {"2016", sv16}; }
};

// A schema-bound policy keeps its table from being dropped, so the re-creation goes between its drop and create.
TEST_F(SqlTableAlterPolicy, PolicyOnARecreatedTableIsDroppedAndCreatedAroundIt) {
    Project->ReadOptions()->ReadScriptOptions()->SetAllowAutoMap(true);
    RecreatedWithData(*Source, true);
    RecreatedWithData(*Target, false);
    // Both sides get an equal policy, so it is no difference in itself. Its drop and create in the
    // script can come only from the re-creation of Items.
    for (TSQLSvrBaseSchema* Schema : {Source, Target}) {
        auto* Policy = new TSQLSecurityPolicy;
        Policy->ID = 40;
        Policy->WriteOwner(QStringLiteral("dbo"));
        Policy->WriteName(QStringLiteral("ItemFilter"));
        Policy->IsEnabled = true;
        auto* Pred = new TSQLSecurityPredicates;
        Pred->PredicateValue = QStringLiteral("dbo.fn_visible([Id])");
        // The predicate names its table by owner and name, which must match the Items table built
        // above for the policy to count as bound to it.
        Pred->BoundOwner = QStringLiteral("dbo");
        Pred->BoundName = QStringLiteral("Items");
        Policy->ReadPredicates()->Add(Pred);
        // The policy list is a member of TSQLSvrSchema and not of the base class, so the pointer
        // is cast down; the fixture's fixed 2016 level provides that class.
        dynamic_cast<TSQLSvrSchema*>(Schema)->ReadSecurityPolicy()->Add(Policy);
    }
    EXPECT_GOLDEN("sqlserver", "alter/recreated_policy_2016.sql", Script());
}

// The two levels take the two branches of TModel::Table: 2008 uses AddTable, 2016 the 2016 table
// class.
INSTANTIATE_TEST_SUITE_P(Levels, SqlTableAlterScripts, ::testing::Values(TLevel{"2008", sv10}, TLevel{"2016", sv16}),
                         [](const ::testing::TestParamInfo<TLevel>& I) { return std::string(I.param.Name); });

} // namespace
