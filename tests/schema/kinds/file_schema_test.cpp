#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QFile>
#include <QLocale>
#include <QObject>
#include <QTemporaryDir>

#include "core/model/alert_list.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/constraint.h"
#include "core/model/generic_registration.h"
#include "core/model/model_registration.h"
#include "core/persist/pxml_map_list.h"
#include "core/settings/base_connection.h"
#include "core/settings/file_schema.h"
#include "core/settings/settings_registration.h"
#include "schema/mapper/mapper_registration.h"
#include "schema/mysql/mysql_registration.h"
#include "schema/oracle/oracle_registration.h"
#include "schema/oracle/oracle_schema.h"
#include "schema/oracle/oracle_security.h"
#include "schema/sqlserver/sqlserver_registration.h"
#include "tests/support/fuzz_mutations.h"
#include "tests/support/qstring_printer.h"
#include "tests/support/snapshot_round_trip.h"

namespace {

struct TKind {
    const char* Schema;
    const char* Table;
    const char* Column;
    const char* ForeignKey;
    TLoadType Load;
};

void PrintTo(const TKind& R, std::ostream* Os) {
    *Os << R.Schema;
}

template <class T> T* Create(const char* Name) {
    std::unique_ptr<TPersistent> Obj = CreateObjectByName(QString::fromLatin1(Name));
    EXPECT_TRUE(Obj) << Name;
    return dynamic_cast<T*>(Obj.release());
}

TBaseTable* AddTable(TBaseSchema* Schema, const TKind& Kind, int ID, const QString& Name) {
    auto* Table = Create<TBaseTable>(Kind.Table);
    Table->ID = ID;
    Table->WriteName(Name);
    Table->WriteOwner(QStringLiteral("dbo"));
    Schema->Tables()->Add(Table);
    for (const char* ColName : {"Id", "Note"}) {
        auto* Col = Create<TColumn>(Kind.Column);
        Col->ColName = QString::fromLatin1(ColName);
        Table->Columns()->Add(Col);
    }
    return Table;
}

class SnapshotFile : public testing::TestWithParam<TKind> {
protected:
    static void SetUpTestSuite() {
        RegisterModelBaseClasses();
        RegisterGenericKinds();
        RegisterMapperClasses();
        RegisterSQLServerClasses();
        RegisterMySQLClasses();
        RegisterOracleClasses();
        RegisterSettingsClasses();
    }
};

// A snapshot saved from a tab stands in for the database on a project's side.
TEST_P(SnapshotFile, SavedSchemaComesBackAsASide) {
    const TKind& Kind = GetParam();
    std::unique_ptr<TBaseSchema> Schema(Create<TBaseSchema>(Kind.Schema));
    ASSERT_TRUE(Schema);
    Schema->ServerName = QStringLiteral("srv");
    Schema->DatabaseName = QStringLiteral("Sales");
    TBaseTable* Orders = AddTable(Schema.get(), Kind, 1, QStringLiteral("Orders"));
    AddTable(Schema.get(), Kind, 2, QStringLiteral("Customers"));
    auto* Key = Create<TForeignKey>(Kind.ForeignKey);
    Key->KeyName = QStringLiteral("FK_Orders_Customers");
    Key->RefTableID = 2;
    Key->RefTableName = QStringLiteral("Customers"); // Oracle links by owner and name
    Key->RefTableOwner = QStringLiteral("dbo");
    Orders->ForeignKeys()->Add(Key);

    QTemporaryDir Dir;
    const QString FileName = Dir.filePath(QStringLiteral("Snap_srv_Sales.xml"));
    {
        TFileSchema Header;
        Header.ServerName = QStringLiteral("srv");
        Header.DatabaseName = QStringLiteral("Sales");
        Header.LoadType = Kind.Load;
        Header.IsFiltered = true;
        Header.WriteServerVersion(QStringLiteral("v1"));
        Header.WriteSchema(Schema.get()); // lent
        ASSERT_TRUE(Header.Save(FileName)) << Header.ErrorMsg.toStdString();
        Header.WriteSchema(nullptr);
    }
    ASSERT_EQ(Schema->Tables()->Count(), 2); // the lender keeps its schema

    QObject Project;
    TSnapshotConnection Side;
    Side.WriteServerName(QStringLiteral("srv"));
    Side.WriteFilename(FileName);
    Side.WriteOwner(&Project);
    ASSERT_NE(Side.FileSchema(), nullptr);
    ASSERT_TRUE(Side.FileSchema()->Load(FileName)) << Side.FileSchema()->ErrorMsg.toStdString();
    EXPECT_TRUE(Side.Validate(true));
    EXPECT_EQ(Side.LoadType(), Kind.Load);
    EXPECT_TRUE(Side.IsFiltered());
    EXPECT_EQ(Side.FmtDisplayName(), QStringLiteral("Snapshot of Sales on Srv"));
    TFileSchema* Header = Side.FileSchema();
    EXPECT_TRUE(Header->IsLoaded);
    EXPECT_EQ(Header->ReadServerVersion(), QStringLiteral("v1"));
    auto* Loaded = dynamic_cast<TBaseSchema*>(Header->ReadSchema());
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(Loaded->ClassName(), QString::fromLatin1(Kind.Schema));
    ASSERT_EQ(Loaded->Tables()->Count(), 2);
    auto* Table = As<TBaseTable>(Loaded->Tables()->Items(0));
    ASSERT_NE(Table, nullptr);
    EXPECT_EQ(Table->ClassName(), QString::fromLatin1(Kind.Table));
    ASSERT_EQ(Table->Columns()->Count(), 2);
    for (TPersistent* C : *Table->Columns())
        EXPECT_EQ(As<TColumn>(C)->InTable, Table);
    ASSERT_EQ(Table->ForeignKeys()->Count(), 1);
    auto* LoadedKey = As<TForeignKey>(Table->ForeignKeys()->Items(0));
    EXPECT_EQ(LoadedKey->RefTable, Loaded->Tables()->Items(1));

    // The run takes the schema over; the header then goes without it.
    std::unique_ptr<TSchema> Taken(Header->ReadSchema());
    Side.ReleaseSchema();
    EXPECT_EQ(Header->ReadSchema(), nullptr);
    Side.WriteOwner(nullptr); // a new owner frees the old header
    EXPECT_EQ(Taken->ServerName, QStringLiteral("srv"));

    // Loading a damaged file leaves no half model behind.
    QFile F(FileName);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
    F.write("<Snapshot><Schema Class=\"");
    F.close();
    EXPECT_FALSE(Side.FileSchema()->Load(FileName));
    EXPECT_FALSE(Side.FileSchema()->ErrorMsg.isEmpty());
    EXPECT_EQ(Side.FileSchema()->ReadSchema(), nullptr);
}

// Large snapshots are scanned on one thread while others make the tables of the schema: the model, its links and
// what the read says must be what one thread reads, for a whole file and for damaged ones.
TEST_P(SnapshotFile, ReadOnSeveralThreadsGivesWhatOneThreadReads) {
    const TKind& Kind = GetParam();
    std::unique_ptr<TBaseSchema> Schema(Create<TBaseSchema>(Kind.Schema));
    ASSERT_TRUE(Schema);
    Schema->DatabaseName = QStringLiteral("Sales");
    for (int I = 1; I <= 400; ++I) {
        TBaseTable* Table = AddTable(Schema.get(), Kind, I, QStringLiteral("T%1").arg(I));
        if (I == 1) continue;
        auto* Key = Create<TForeignKey>(Kind.ForeignKey);
        Key->KeyName = QStringLiteral("FK_%1").arg(I);
        Key->RefTableID = I - 1;
        Key->RefTableName = QStringLiteral("T%1").arg(I - 1);
        Key->RefTableOwner = QStringLiteral("dbo");
        Table->ForeignKeys()->Add(Key);
    }
    QTemporaryDir Dir;
    const QString FileName = Dir.filePath(QStringLiteral("Snap.xml"));
    QString Error;
    ASSERT_TRUE(WriteSnapshotFile(Schema.get(), FileName, Error)) << Error.toStdString();
    QFile In(FileName);
    ASSERT_TRUE(In.open(QIODevice::ReadOnly));
    const QByteArray Whole = In.readAll();
    In.close();
    // A table of a class nobody knows, left out; and a file cut short.
    QByteArray Unknown = Whole;
    const qsizetype At = Unknown.lastIndexOf("<TablesItem Class=\"") + 19;
    Unknown.insert(At, "TNoSuch");

    struct TRestore {
        ~TRestore() { TPXMLMapList::SetThreadedFrom(TPXMLMapList::kThreadedFrom); }
    } Restore;
    for (const QByteArray& File : {Whole, Unknown, Whole.left(Whole.size() - 300)}) {
        QFile Out(FileName);
        ASSERT_TRUE(Out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Out.write(File);
        Out.close();
        struct TRead {
            bool Ok;
            QString Error;
            std::unique_ptr<TSchema> Schema;
        };
        auto Read = [&](qint64 ThreadedFrom) {
            TPXMLMapList::SetThreadedFrom(ThreadedFrom);
            TFileSchema Header;
            TRead R{Header.Load(FileName), Header.ErrorMsg, nullptr};
            R.Schema.reset(Header.ReadSchema());
            Header.WriteSchema(nullptr); // taken
            return R;
        };
        const TRead One = Read(std::numeric_limits<qint64>::max()), Several = Read(0);
        ASSERT_EQ(One.Ok, Several.Ok);
        EXPECT_EQ(One.Error, Several.Error);
        if (!One.Ok) {
            EXPECT_EQ(Several.Schema, nullptr);
            continue;
        }
        ASSERT_TRUE(One.Schema && Several.Schema);
        EXPECT_EQ(ModelDifference(One.Schema.get(), Several.Schema.get()), QString());
        auto* Tables = dynamic_cast<TBaseSchema*>(Several.Schema.get())->Tables();
        ASSERT_EQ(Tables->Count(), File == Whole ? 400 : 399);
        auto* Last = As<TBaseTable>(Tables->Items(Tables->Count() - 1));
        for (TPersistent* C : *Last->Columns())
            EXPECT_EQ(As<TColumn>(C)->InTable, Last);
        EXPECT_EQ(As<TForeignKey>(Last->ForeignKeys()->Items(0))->RefTable, Tables->Items(Tables->Count() - 2));
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryServerKind, SnapshotFile,
    testing::Values(TKind{"TSQL2016Schema", "TSQL2016Table", "TSQL2016Column", "TForeignKey", ltSQLServer},
                    TKind{"TMySQLSchema", "TMySQLTable", "TMySQLColumn", "TMySQLForeignKey", ltMySQL},
                    TKind{"TOracle12Schema", "TOracleTable", "TOracleColumn", "TOracleForeignKey", ltOracle}),
    [](const testing::TestParamInfo<TKind>& Info) { return std::string(Info.param.Schema); });

class DamagedSnapshot : public SnapshotFile {
protected:
    // A three-table snapshot's bytes.
    QByteArray SaveSample(const QString& FileName) {
        const TKind Kind{"TSQL2016Schema", "TSQL2016Table", "TSQL2016Column", "TForeignKey", ltSQLServer};
        std::unique_ptr<TBaseSchema> Schema(Create<TBaseSchema>(Kind.Schema));
        for (int I = 1; I <= 3; ++I)
            AddTable(Schema.get(), Kind, I, QStringLiteral("T%1").arg(I));
        TFileSchema Header;
        Header.WriteSchema(Schema.get());
        EXPECT_TRUE(Header.Save(FileName)) << Header.ErrorMsg.toStdString();
        Header.WriteSchema(nullptr);
        QFile F(FileName);
        EXPECT_TRUE(F.open(QIODevice::ReadOnly));
        return F.readAll();
    }
    static void Write(const QString& FileName, const QByteArray& Bytes) {
        QFile F(FileName);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
        F.write(Bytes);
    }
    QTemporaryDir Dir;
};

// A snapshot cut anywhere is no schema at all: a compare would show every missing object as dropped.
TEST_F(DamagedSnapshot, EveryCutFails) {
    const QString FileName = Dir.filePath(QStringLiteral("Snap.xml"));
    const QByteArray Whole = SaveSample(FileName);
    const qsizetype End = Whole.lastIndexOf("</Snapshot>") + 11;
    ASSERT_GT(End, 11);
    const QString CutName = Dir.filePath(QStringLiteral("Cut.xml"));
    TFileSchema Header;
    int Tried = 0;
    for (qsizetype Cut = 0; Cut < End; ++Cut) {
        // Every cut at a tag's end, where a lenient reader would see a smaller whole, and a spread of the others.
        if (Cut % 17 != 0 && Whole[Cut - 1] != '>') continue;
        Write(CutName, Whole.left(Cut));
        ++Tried;
        ASSERT_FALSE(Header.Load(CutName)) << Cut;
        EXPECT_FALSE(Header.IsLoaded);
        EXPECT_EQ(Header.ReadSchema(), nullptr);
        EXPECT_TRUE(Header.ErrorMsg.contains(QLatin1String("could not be read"))) << Header.ErrorMsg.toStdString();
    }
    EXPECT_GT(Tried, 100);
    Write(CutName, Whole.left(End));
    ASSERT_TRUE(Header.Load(CutName)) << Header.ErrorMsg.toStdString();
    EXPECT_EQ(dynamic_cast<TBaseSchema*>(Header.ReadSchema())->Tables()->Count(), 3);
}

// Damaged copies either load whole or fail with a message, leaving no schema behind and the file as it was.
TEST_F(DamagedSnapshot, FuzzedCopiesLoadOrFailCleanly) {
    const QString FileName = Dir.filePath(QStringLiteral("Snap.xml"));
    const QByteArray Whole = SaveSample(FileName);
    for (const TDamagedCopy& Copy : DamagedCopies(Whole, FuzzCount(270), FuzzSeed(16))) {
        SCOPED_TRACE(Copy.What.toStdString());
        Write(FileName, Copy.Bytes);
        TFileSchema Header;
        if (Header.Load(FileName)) {
            EXPECT_NE(Header.ReadSchema(), nullptr);
        } else {
            EXPECT_EQ(Header.ReadSchema(), nullptr);
            EXPECT_FALSE(Header.ErrorMsg.isEmpty());
        }
        EXPECT_EQ(FolderState(Dir.path()), (QMap<QString, QByteArray>{{QStringLiteral("Snap.xml"), Copy.Bytes}}));
        if (HasFailure()) return;
    }
}

// Text where a number belongs is a damaged snapshot, not a value to pass over: a compare would call the column
// equal to one at position 0.
TEST_F(DamagedSnapshot, TextInANumericElementFailsNamingIt) {
    const QString FileName = Dir.filePath(QStringLiteral("Snap.xml"));
    QByteArray Bytes = SaveSample(FileName);
    const qsizetype At = Bytes.indexOf("<ColPos>") + 8;
    ASSERT_GT(At, 8);
    Bytes.replace(At, Bytes.indexOf('<', At) - At, "abc");
    Write(FileName, Bytes);
    TFileSchema Header;
    ASSERT_FALSE(Header.Load(FileName));
    EXPECT_EQ(Header.ReadSchema(), nullptr);
    EXPECT_TRUE(Header.ErrorMsg.contains(FileName) &&
                Header.ErrorMsg.contains(QStringLiteral("\"ColPos\" (at byte %1) holds \"abc\"").arg(At)))
        << Header.ErrorMsg.toStdString();
}

// A snapshot's creation date-time has a fraction. Written under any locale it reads back under every other: files
// are the same everywhere, and a point is never the locale's.
TEST_F(DamagedSnapshot, ASnapshotWrittenUnderAnyLocaleOpensUnderEvery) {
    const QLocale Before;
    const QString FileName = Dir.filePath(QStringLiteral("Snap.xml"));
    const char* const Locales[] = {"ar_EG", "fa_IR", "de_DE", "C"};
    for (const char* Writer : Locales) {
        SCOPED_TRACE(Writer);
        QLocale::setDefault(QLocale(QString::fromLatin1(Writer)));
        const QByteArray Bytes = SaveSample(FileName);
        TFileSchema Written;
        ASSERT_TRUE(Written.Load(FileName)) << Written.ErrorMsg.toStdString();
        EXPECT_TRUE(Bytes.contains("<Created>" + QByteArray::number(Written.Created, 'g', 15) + "</Created>"));
        for (const char* Reader : Locales) {
            SCOPED_TRACE(Reader);
            QLocale::setDefault(QLocale(QString::fromLatin1(Reader)));
            TFileSchema Header;
            ASSERT_TRUE(Header.Load(FileName)) << Header.ErrorMsg.toStdString();
            EXPECT_NE(Header.ReadSchema(), nullptr);
            EXPECT_EQ(Header.Created, Written.Created);
            EXPECT_NE(std::floor(Header.Created), Header.Created);
        }
    }
    QLocale::setDefault(Before);
}

// Objects of unknown classes are left out, but the side says so: the compare can refuse it.
TEST_F(DamagedSnapshot, SkippedObjectsAreNamed) {
    const QString FileName = Dir.filePath(QStringLiteral("Snap.xml"));
    QByteArray Bytes = SaveSample(FileName);
    const qsizetype At = Bytes.indexOf("Class=\"SQL2016Table\"");
    ASSERT_GT(At, 0);
    Bytes.replace(At, 20, "Class=\"FutureTable\"");
    Write(FileName, Bytes);
    TFileSchema Header;
    ASSERT_TRUE(Header.Load(FileName)) << Header.ErrorMsg.toStdString();
    auto* Schema = dynamic_cast<TBaseSchema*>(Header.ReadSchema());
    ASSERT_NE(Schema, nullptr);
    EXPECT_EQ(Schema->Tables()->Count(), 2);
    EXPECT_TRUE(Schema->SchemaAlerts()->ErrorStateExists(TErrorStates{esBad}));
    EXPECT_TRUE(Header.ErrorMsg.contains(QLatin1String("Item 1")) &&
                Header.ErrorMsg.contains(QLatin1String("\"FutureTable\"")))
        << Header.ErrorMsg.toStdString();
}

// An Oracle snapshot keeps its roles and the roles granted to them; one written before roles were saved reads
// as it did, without roles.
TEST_F(DamagedSnapshot, OracleRolesAreKeptAndAnOlderFileReadsWithout) {
    const TKind Kind{"TOracle12Schema", "TOracleTable", "TOracleColumn", "TOracleForeignKey", ltOracle};
    std::unique_ptr<TOracleSchema> Schema(Create<TOracleSchema>(Kind.Schema));
    AddTable(Schema.get(), Kind, 1, QStringLiteral("T1"));
    auto* Role = new TOracleRole;
    Role->WriteName(QStringLiteral("CLERK"));
    Schema->Roles()->Add(Role);
    auto* Granted = new TOracleAssignedRole;
    Granted->Role = QStringLiteral("CONNECT");
    Granted->AdminOption = true;
    Role->AssignedRoles()->Add(Granted);
    const QString FileName = Dir.filePath(QStringLiteral("Ora.xml"));
    {
        TFileSchema Header;
        Header.LoadType = ltOracle;
        Header.WriteSchema(Schema.get());
        ASSERT_TRUE(Header.Save(FileName)) << Header.ErrorMsg.toStdString();
        Header.WriteSchema(nullptr);
    }
    auto Read = [&](int Tables, int Roles) {
        TFileSchema Header;
        ASSERT_TRUE(Header.Load(FileName)) << Header.ErrorMsg.toStdString();
        auto* Loaded = dynamic_cast<TOracleSchema*>(Header.ReadSchema());
        ASSERT_NE(Loaded, nullptr);
        EXPECT_EQ(Loaded->Tables()->Count(), Tables);
        ASSERT_EQ(Loaded->Roles()->Count(), Roles);
        if (Roles == 0) return;
        auto* Back = dynamic_cast<TOracleRole*>(Loaded->Roles()->Items(0));
        ASSERT_NE(Back, nullptr);
        EXPECT_EQ(Back->ReadName(), QStringLiteral("CLERK"));
        ASSERT_EQ(Back->AssignedRoles()->Count(), 1);
        auto* A = dynamic_cast<TOracleAssignedRole*>(Back->AssignedRoles()->Items(0));
        ASSERT_NE(A, nullptr);
        EXPECT_EQ(A->Role, QStringLiteral("CONNECT"));
        EXPECT_TRUE(A->AdminOption);
    };
    Read(1, 1);
    QFile F(FileName);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    QByteArray Bytes = F.readAll();
    F.close();
    const qsizetype From = Bytes.indexOf("<Roles");
    const qsizetype To = Bytes.indexOf("</Roles>");
    ASSERT_TRUE(From > 0 && To > From) << Bytes.toStdString();
    Bytes.remove(From, To + 8 - From);
    Write(FileName, Bytes);
    Read(1, 0);
}

} // namespace
