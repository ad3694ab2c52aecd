/*
 * Loads small project files of the older XML layout with TXML_V5_Project and checks what the
 * importer holds afterwards and which current project ConvertToV6 builds from it. Apart from the
 * digit-rule test, which calls V5HexPairsToText directly, the tests compose a document from
 * ConnectionRecord and Document, write it to a temporary directory with Write and pass the path to
 * LoadFile. Conversion works on what was loaded last, so a load has to come before it. Several
 * tests load again with the same importer, which also checks that values of the earlier file do
 * not linger.
 */
#include "core/crypto/cipher_manager.h"
#include "core/crypto/cipher_text.h"
#include "core/crypto/hash_manager.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "core/options/table_options.h"
#include "core/project/base_project.h"
#include "core/project/project_factory.h"
#include "core/project/xml_legacy.h"
#include "core/settings/settings_registration.h"
#include "tests/support/warning_capture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Small files of the older layout, written the way its description lays them out.
QString ConnectionRecord(const QString& Server, const QString& User, const QString& Password = QString(),
                         const QString& Extra = QString()) {
    // Both %1 marks take the server, so "s1" also gives the database "db_s1". Side is A in each
    // record, so a second record can become the target only through its position.
    QString R =
        QStringLiteral("<LItem><Side>A</Side><ServerName>%1</ServerName><Database>db_%1</Database>").arg(Server);
    // Null and empty differ here: a default QString leaves the element out, while an empty but
    // non-null one would write an empty User element. The Windows authentication check in
    // KindsAndResultCodes relies on the element being absent.
    if (!User.isNull()) R += QStringLiteral("<User>%1</User>").arg(User);
    // Password is a complete element rather than its text, so that the caller can choose whether
    // it carries the Clear attribute.
    if (!Password.isNull()) R += Password;
    return R + Extra + QStringLiteral("</LItem>");
}

QString Document(const QString& Connections, const QString& Rest = QString(), const QString& Version = QString()) {
    QString D = QStringLiteral("<?xml version=\"1.0\"?>\n<Project>");
    // A null Version writes no element, which the importer takes as version 1.0.
    if (!Version.isNull()) D += QStringLiteral("<Version>%1</Version>").arg(Version);
    return D + QStringLiteral("<Connections>") + Connections + QStringLiteral("</Connections>") + Rest +
           QStringLiteral("</Project>");
}

// The older form's steps run the other way: the text as hexadecimal pairs (low byte first), Blowfish under the
// Base64 text of the key's MD5 digest, Base64.
QString OlderFormOf(const QString& Clear) {
    QByteArray Pairs;
    for (QChar C : Clear) {
        const ushort U = C.unicode();
        // Two digits per byte keep the groups of four aligned: 'T' is 0x0054 and becomes "5400",
        // and an unpadded high byte of 0 would shift what follows. The digits must be upper case,
        // because V5HexPairsToText counts lower-case ones as 0.
        Pairs += QByteArray::number(U & 0xFF, 16).rightJustified(2, '0').toUpper();
        Pairs += QByteArray::number(U >> 8, 16).rightJustified(2, '0').toUpper();
    }
    THashManager Hash;
    Hash.SelectHashClass(THashClass::hcMD5);
    Hash.CalcBytes(CipherAnsiBytes(DefaultV5PasswordKey()));
    TCipherManager Cipher;
    Cipher.SetDefault(0);
    Cipher.SetMode(0);
    return CipherBytesToText(Cipher.Encrypt(Pairs, CipherAnsiBytes(Hash.FormatDigest(5))), 3);
}

// A fresh fixture is built for each test, so each starts with an empty directory and an importer
// that has loaded nothing.
class V5ProjectImport : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterSettingsClasses();
        RegisterProjectClasses();
    }

    // F closes and flushes when it goes out of scope, before the importer opens the returned path.
    // The documents name no encoding, which XML takes as UTF-8, hence toUtf8.
    QString Write(const QString& Name, const QString& Content) {
        const QString Path = Dir.filePath(Name);
        QFile F(Path);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile
        // in a function that returns one.
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Content.toUtf8());
        return Path;
    }

    QTemporaryDir Dir;
    TXML_V5_Project Importer;
};

// Without a version the words become numbers: Semicolon gives 3, " tab" gives 2 despite its
// leading space, the single quote text gives 1 and Unicode gives 1.
TEST_F(V5ProjectImport, MissingVersionReadsWordForms) {
    const QString Options =
        QStringLiteral("<Options><RowDeliminiter>Semicolon</RowDeliminiter><ColumnDeliminiter> tab</ColumnDeliminiter>"
                       "<TextQualifier>single quote {'}</TextQualifier></Options><SaveFormat>Unicode</SaveFormat>");
    ASSERT_TRUE(Importer.LoadFile(Write("a.jvl", Document(ConnectionRecord("s1", "u"), Options))));
    EXPECT_EQ(Importer.FVersion, u"1.0");
    EXPECT_EQ(Importer.LoadPosition, 12);
    const TZelvoOptions* O = Importer.ZelvoOptions();
    EXPECT_EQ(O->RowDeliminiter, 3);
    EXPECT_EQ(O->ColumnDeliminiter, 2);
    EXPECT_EQ(O->TextQualifier, 1);
    EXPECT_EQ(O->SaveFormat, 1);

    // A later version reads the same elements as numbers, and a word there leaves 0.
    const QString Later = QStringLiteral("<Options><RowDeliminiter>4</RowDeliminiter><ColumnDeliminiter>comma"
                                         "</ColumnDeliminiter></Options><SaveFormat>1</SaveFormat>");
    ASSERT_TRUE(Importer.LoadFile(Write("b.jvl", Document(ConnectionRecord("s1", "u"), Later, "2.0"))));
    EXPECT_EQ(Importer.FVersion, u"2.0");
    // The options are asked for again after the second load instead of through O, so the checks do
    // not depend on the importer keeping the same object.
    EXPECT_EQ(Importer.ZelvoOptions()->RowDeliminiter, 4);
    EXPECT_EQ(Importer.ZelvoOptions()->ColumnDeliminiter, 0);
    EXPECT_EQ(Importer.ZelvoOptions()->SaveFormat, 1);
}

// "false", "0" and "False" are all read as false, and the elements take effect in document order
// until "maybe" stops the section. The load itself still succeeds.
TEST_F(V5ProjectImport, OptionsDefaultsAndForgivingValues) {
    const QString Options = QStringLiteral(
        "<Options><CompareTables>false</CompareTables><LoadViews>0</LoadViews><IgnoreCase>False</IgnoreCase>"
        "<IgnoreSETStatements>maybe</IgnoreSETStatements><IgnoreTimestamps>False</IgnoreTimestamps>"
        "<CommandTimeout>45</CommandTimeout></Options>");
    ASSERT_TRUE(Importer.LoadFile(Write("a.jvl", Document(ConnectionRecord("s1", "u"), Options))));
    const TZelvoOptions* O = Importer.ZelvoOptions();
    EXPECT_FALSE(O->ObjectFlag("Tables"));
    EXPECT_FALSE(O->ObjectFlag("Views"));
    // No element mentions procedures, so this is the default, as is the connection timeout of 60
    // below.
    EXPECT_TRUE(O->ObjectFlag("Procedures"));
    EXPECT_FALSE(O->Flag("IgnoreCase"));
    // The unreadable value ended the section: what follows keeps its default.
    EXPECT_TRUE(O->Flag("IgnoreTimestamps"));
    // The 45 stands after the unreadable value and is never reached, which leaves the default of
    // 600.
    EXPECT_EQ(O->CommandTimeout, 600);
    EXPECT_EQ(O->ConnectionTimeout, 60);
}

// The same kind of bad value that only cuts the Options section short makes the whole load fail
// when it stands in Data.
TEST_F(V5ProjectImport, UnreadableValueOutsideOptionsFailsTheLoad) {
    const QString Data = QStringLiteral("<Data><StoreIdentical>sometimes</StoreIdentical></Data>");
    {
        // The caller says only that the file cannot be loaded: the log says why.
        TWarningCapture Warnings;
        EXPECT_FALSE(Importer.LoadFile(Write("a.jvl", Document(ConnectionRecord("s1", "u"), Data))));
        EXPECT_EQ(Warnings.Lines(), QStringList{QStringLiteral("Skipped reading an old project file: 'sometimes' is "
                                                               "not a valid Boolean value for StoreIdentical")});
    }
    // A missing file and a document that breaks off both answer false instead of raising.
    EXPECT_FALSE(Importer.LoadFile(Dir.filePath("absent.jvl")));
    EXPECT_FALSE(Importer.LoadFile(Write("c.jvl", QStringLiteral("<Project><Connections>"))));
    const QString Good = QStringLiteral("<Data><StoreIdentical>0</StoreIdentical></Data>");
    // The importer stays usable after three failed loads. StoreModified is not in the file and so
    // shows its default, true.
    ASSERT_TRUE(Importer.LoadFile(Write("b.jvl", Document(ConnectionRecord("s1", "u"), Good))));
    ASSERT_TRUE(Importer.Data);
    EXPECT_FALSE(Importer.Data->StoreIdentical);
    EXPECT_TRUE(Importer.Data->StoreModified);
}

// One connection cannot fill both sides of a comparison, so the suggested ptDataCompare is
// overruled and the call still answers 0.
TEST_F(V5ProjectImport, OneRecordGivesSchemaViewWhateverIsSuggested) {
    ASSERT_TRUE(Importer.LoadFile(
        Write("Nightly.check.jvl", Document(ConnectionRecord("s1", "sa", "<Password Clear=\"1\">pw</Password>")))));
    std::unique_ptr<TBaseProject> P;
    ASSERT_EQ(Importer.ConvertToV6(P, ptDataCompare), 0);
    ASSERT_TRUE(P);
    EXPECT_EQ(P->ProjectType(), ptSchemaView);
    // The name is cut at the first dot, not the last: "Nightly.check.jvl" gives "Nightly".
    EXPECT_EQ(P->ReadProjectName(), u"Nightly");
    auto* C = dynamic_cast<TSQLConnection*>(P->ReadSourceConnection());
    ASSERT_TRUE(C);
    EXPECT_EQ(C->ReadServerName(), u"s1");
    EXPECT_EQ(C->ReadDatabase(), u"db_s1");
    EXPECT_FALSE(C->ReadUseWinAuth());
    // The record has no element for encryption, so true is what an import gives when the file is
    // silent about it.
    EXPECT_TRUE(C->ReadEncrypt());
    EXPECT_EQ(C->ReadPassword(), u"pw");
    EXPECT_TRUE(C->ReadSavePassword());
}

// Result codes seen here: 0 for a project built, 10 when the file holds no connection, 11 when
// there are two connections but no kind was suggested to choose between the possible projects.
TEST_F(V5ProjectImport, KindsAndResultCodes) {
    const QString Two = ConnectionRecord("s1", "u") + ConnectionRecord("s2", QString());
    std::unique_ptr<TBaseProject> P;
    ASSERT_TRUE(Importer.LoadFile(Write("two.jvl", Document(Two))));
    EXPECT_EQ(Importer.ConvertToV6(P, ptNone), 11);
    EXPECT_EQ(Importer.ConvertToV6(P, ptSchemaView), 0);
    EXPECT_EQ(P->ProjectType(), ptSchemaView);
    // One load serves several conversions, and P is handed in again each time: a successful call
    // replaces the project it held.
    ASSERT_EQ(Importer.ConvertToV6(P, ptSchemaCompare), 0);
    auto* Compare = dynamic_cast<TSchemaCompareProject*>(P.get());
    ASSERT_TRUE(Compare);
    auto* Tgt = dynamic_cast<TSQLConnection*>(Compare->ReadTargetConnection());
    ASSERT_TRUE(Tgt);
    EXPECT_EQ(Tgt->ReadServerName(), u"s2");
    // No user: Windows authentication and nothing saved.
    EXPECT_TRUE(Tgt->ReadUseWinAuth());
    EXPECT_FALSE(Tgt->ReadSavePassword());
    ASSERT_EQ(Importer.ConvertToV6(P, ptDataCompare), 0);
    EXPECT_EQ(P->ProjectType(), ptDataCompare);

    ASSERT_TRUE(Importer.LoadFile(Write("none.jvl", Document(QString()))));
    EXPECT_EQ(Importer.ConvertToV6(P, ptSchemaCompare), 10);
}

// The record's own values must survive the conversion: AuthMode 2 arrives as role 2 and Port 1522
// as a number. Both sides come from the same record, so one loop can check them alike.
TEST_F(V5ProjectImport, OracleFileKeepsOracleConnections) {
    const QString Rec = ConnectionRecord("orahost", "scott", QString(),
                                         "<ServiceName>ORCL</ServiceName><Port>1522</Port><AuthMode>2</AuthMode>");
    ASSERT_TRUE(Importer.LoadFile(Write("ora.HZN", Document(Rec + Rec))));
    std::unique_ptr<TBaseProject> P;
    ASSERT_EQ(Importer.ConvertToV6(P, ptSchemaCompare), 0);
    auto* Compare = dynamic_cast<TSchemaCompareProject*>(P.get());
    ASSERT_TRUE(Compare);
    // The base project gives access to the source only; the target has to be reached through the
    // compare project's own type.
    for (TBaseConnection* C : {P->ReadSourceConnection(), Compare->ReadTargetConnection()}) {
        auto* O = dynamic_cast<TOracleConnection*>(C);
        ASSERT_TRUE(O);
        EXPECT_EQ(O->ReadConnectStyle(), octBasic);
        EXPECT_EQ(O->ReadServiceName(), u"ORCL");
        EXPECT_EQ(O->Port, 1522);
        EXPECT_EQ(O->ReadRole(), 2);
        EXPECT_EQ(O->LoadType(), ltOracle);
    }
    EXPECT_EQ(P->ReadSourceType(), u"TOracleConnection");
}

// The correct spelling wins even when the misspelt element follows it: 90 and 80 give 90. The
// misspelling alone gives 80, and neither gives -1.
TEST_F(V5ProjectImport, CompatibilityLevelFallsBackToTheMisspelling) {
    const QString Both = ConnectionRecord("s1", "u", QString(),
                                          "<CompatibilityLevel>90</CompatibilityLevel>"
                                          "<CompatabilityLevel>80</CompatabilityLevel>");
    const QString Old = ConnectionRecord("s2", "u", QString(), "<CompatabilityLevel>80</CompatabilityLevel>");
    ASSERT_TRUE(Importer.LoadFile(Write("a.jvl", Document(Both + Old + ConnectionRecord("s3", "u")))));
    ASSERT_EQ(Importer.ConnectionItems.size(), 3u);
    EXPECT_EQ(Importer.ConnectionItems[0].CompatibilityLevel, 90);
    EXPECT_EQ(Importer.ConnectionItems[1].CompatibilityLevel, 80);
    EXPECT_EQ(Importer.ConnectionItems[2].CompatibilityLevel, -1);
}

// Three ways of storing a password are told apart by the text itself, and a password that cannot
// be decoded becomes empty without failing the load.
TEST_F(V5ProjectImport, PasswordForms) {
    TCipherManager Cipher;
    Cipher.SetDefault(0);
    Cipher.SetMode(0);
    // A leading '!' marks the current form, which is decoded even in a record that says
    // Clear="yes". The accented letter checks that characters beyond ASCII survive the round trip.
    const QString Current = u'!' + Cipher.EncodeString(QStringLiteral("Sécret1"), DefaultV5PasswordKey(), true, 2);
    const QString Records =
        ConnectionRecord("clear", "u", "<Password Clear=\"yes\">plain!text</Password>") +
        ConnectionRecord("current", "u", QStringLiteral("<Password Clear=\"yes\">%1</Password>").arg(Current)) +
        ConnectionRecord("older", "u", QStringLiteral("<Password>%1</Password>").arg(OlderFormOf("Tiger9"))) +
        ConnectionRecord("broken", "u", "<Password>@@not base64@@</Password>") +
        ConnectionRecord("bang", "u", "<Password>!</Password>");
    ASSERT_TRUE(Importer.LoadFile(Write("p.jvl", Document(Records))));
    ASSERT_EQ(Importer.ConnectionItems.size(), 5u);
    // The '!' inside "plain!text" is not at the front, so the text is taken as it stands.
    EXPECT_EQ(Importer.ConnectionItems[0].Password, u"plain!text");
    EXPECT_TRUE(Importer.ConnectionItems[0].PassIsClear);
    EXPECT_EQ(Importer.ConnectionItems[1].Password, u"Sécret1");
    EXPECT_EQ(Importer.ConnectionItems[2].Password, u"Tiger9");
    EXPECT_FALSE(Importer.ConnectionItems[2].PassIsClear);
    EXPECT_TRUE(Importer.ConnectionItems[3].Password.isEmpty());
    // A lone '!' has nothing to decode after it and gives an empty password, not the mark itself.
    EXPECT_TRUE(Importer.ConnectionItems[4].Password.isEmpty());
}

TEST_F(V5ProjectImport, OlderFormDigitRule) {
    // "0" and lower case count 0: "4a00" is the unit 0x0040, "4100" is "A".
    EXPECT_EQ(V5HexPairsToText("41004200"), u"AB");
    EXPECT_EQ(V5HexPairsToText("4a00"), QString(QChar(0x40)));
    // The byte order and the digit order are both pinned: "F0" as the second pair gives the high
    // byte 0xF0, "0F" gives 0x0F, so swapped digits would show.
    EXPECT_EQ(V5HexPairsToText("4AF0"), QString(QChar(0xF04A)));
    EXPECT_EQ(V5HexPairsToText("4A0F"), QString(QChar(0x0F4A)));
    // Three digits do not fill a group of four, and the result is empty rather than a partial
    // character.
    EXPECT_EQ(V5HexPairsToText("410"), QString());
}

TEST_F(V5ProjectImport, RandomFileNames) {
    const QString Folder = Dir.filePath("out");
    ASSERT_TRUE(QDir().mkpath(Folder));
    const QString Long(256, u'x');
    // The number in RANDOMFILE refers to the CFGRANDOMFILE with that id, which stands later in the
    // document. One entry writes its attributes in upper case and the other in lower case, and
    // both must be found. Passing Folder and Long in one arg call replaces both marks in a single
    // pass, so a % in the folder's path is left alone.
    const QString Rest =
        QStringLiteral("<Structure><Filename><RANDOMFILE>3</RANDOMFILE></Filename>"
                       "<FilenameAlt><RANDOMFILE>3</RANDOMFILE></FilenameAlt>"
                       "<SchemaA><RANDOMFILE>4</RANDOMFILE></SchemaA><SchemaB>fixed.sql</SchemaB></Structure>"
                       "<Config><CFGRANDOMFILE ID=\"3\" DIR=\"%1\">%2</CFGRANDOMFILE>"
                       "<CFGRANDOMFILE id=\"4\" dir=\"%1\">'run'yyyy</CFGRANDOMFILE></Config>")
            .arg(Folder, Long);
    ASSERT_TRUE(Importer.LoadFile(Write("r.jvl", Document(ConnectionRecord("s", "u"), Rest))));
    const XMLLegacy::TStructureComparison& S = Importer.StructureComparison;
    // 256 characters are no format: the default script name in the given folder, cached for the second use.
    EXPECT_EQ(QFileInfo(S.Filename).absolutePath(), QFileInfo(Folder).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(S.Filename).fileName().contains(QRegularExpression("^\\d{12}script\\.sql$")))
        << S.Filename.toStdString();
    EXPECT_EQ(S.FilenameAlt, S.Filename);
    // The quoted 'run' is literal text while yyyy becomes the year, so the name ends in "run" and
    // four digits; the folder stands in front of it.
    EXPECT_TRUE(S.SchemaA.endsWith(QStringLiteral("run") + QString::number(QDate::currentDate().year())))
        << S.SchemaA.toStdString();
    // Text without a RANDOMFILE element is taken as the file name unchanged.
    EXPECT_EQ(S.SchemaB, u"fixed.sql");
}

} // namespace

namespace {

// Two connections are needed here, because with a single one the conversion would give a schema
// view instead of the comparison asked for.
TEST_F(V5ProjectImport, OptionsWithACurrentCounterpartAreCarriedOver) {
    const QString Options = QStringLiteral(
        "<Options><CompareOwners>False</CompareOwners><IgnoreCase>False</IgnoreCase><IgnoreTabs>True</IgnoreTabs>"
        "<IgnoreCollationOrder>True</IgnoreCollationOrder><IgnoreWithNoCheck>True</IgnoreWithNoCheck>"
        "<ComparePermissions>False</ComparePermissions><SortColsBy>257</SortColsBy></Options>");
    ASSERT_TRUE(Importer.LoadFile(
        Write("o.jvl", Document(ConnectionRecord("s1", "u") + ConnectionRecord("s2", "u"), Options))));
    std::unique_ptr<TBaseProject> P;
    ASSERT_EQ(Importer.ConvertToV6(P, ptSchemaCompare), 0);
    TOptions* O = P->ReadOptions();
    // The checks run from left to right, so no options object is asked for its parts before it is
    // known to exist.
    ASSERT_TRUE(O && O->ReadCompareOptions() && O->ReadTableOptions());
    const TBaseCompareOptions* C = O->ReadCompareOptions();
    EXPECT_TRUE(C->IgnoreOwners()); // not CompareOwners
    // One old element sets two current options: IgnoreCase False turns off the case rule for
    // scripts and the one for object names.
    EXPECT_FALSE(C->IgnoreScriptCase());
    EXPECT_FALSE(C->IgnoreObjectNameCase());
    EXPECT_TRUE(C->IgnoreTabs());
    EXPECT_FALSE(C->IgnorePermissions()); // copied as it stands
    const TBaseTableOptions* T = O->ReadTableOptions();
    EXPECT_TRUE(T->IgnoreCollation());
    EXPECT_TRUE(T->IgnoreNotForReplication());
    EXPECT_TRUE(T->IgnoreSTATISTICS__NORECOMPUTE());
    // 257 is 0x0101, and its low byte is 1.
    EXPECT_EQ(int(T->SortColumnsBy()), 1); // the low byte of 257
}

} // namespace
