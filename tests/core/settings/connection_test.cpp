/*
 * Exercises the connection classes of the settings tree: creation by class name, validation,
 * display names, copying, password handling and saving to XML. The tests set up objects through
 * their Write methods and public fields, then check what the matching reads give back, which is
 * often a derived value and not the text that went in. Snapshot and backup connections also carry
 * a file schema header, which supplies names the connection itself lacks. Many tests change one
 * object step by step, so a check depends on the writes above it and the order of lines matters.
 */
#include "settings_test_support.h"

#include "core/base/errors.h"
#include "core/persist/password_stash.h"
#include "core/persist/pfxml.h"
#include "core/settings/base_connection.h"
#include "core/settings/file_schema.h"
#include "core/settings/project_groups.h"
#include "core/settings/system_settings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The factory hands back a TPersistent, so ownership is released and taken up again under the
// wanted type. The cast gives null when the created object is not a T.
template <class T> std::unique_ptr<T> Make(const char* Name) {
    std::unique_ptr<TPersistent> Obj = CreateObjectByName(QString::fromLatin1(Name));
    return std::unique_ptr<T>(dynamic_cast<T*>(Obj.release()));
}

class Connections : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so StartSettings runs before every test body
    // and ahead of the connections it creates.
    void SetUp() override { StartSettings(); }
};

TEST_F(Connections, CreatedByNameWithKindAndDefaults) {
    // One row per creatable class with its expected kind, load type and opening identifier quote.
    // The three kinds that are not servers expect ltSQLServer and an empty quote.
    struct TRow {
        const char* Name;
        TConnectType Kind;
        TLoadType Load;
        const char* Left;
    } Rows[] = {
        {"TSQLConnection", TConnectType::ctSQLServer, ltSQLServer, "["},
        {"TOracleConnection", TConnectType::ctOracle, ltOracle, "\""},
        {"TMySQLConnection", TConnectType::ctMySQL, ltMySQL, "`"},
        {"TSnapshotConnection", TConnectType::ctSnapshot, ltSQLServer, ""},
        {"TBackupConnection", TConnectType::ctBackup, ltSQLServer, ""},
        {"TFoldersConnection", TConnectType::ctFolder, ltSQLServer, ""},
    };
    for (const TRow& R : Rows) {
        auto C = Make<TBaseConnection>(R.Name);
        // Stops the test here because the checks below dereference C; the streamed name tells
        // which row failed.
        ASSERT_TRUE(C) << R.Name;
        EXPECT_EQ(C->ConnectType(), R.Kind) << R.Name;
        EXPECT_EQ(C->LoadType(), R.Load) << R.Name;
        EXPECT_EQ(C->LeftBracket(), QString::fromLatin1(R.Left)) << R.Name;
        EXPECT_EQ(C->MaxRecords, -1);
        EXPECT_EQ(C->StartFrom, 1);
        EXPECT_EQ(C->OvrCmdTimeout, 800);
        EXPECT_EQ(C->ActualVersion, QStringLiteral("Not Detected"));
    }
    // Only the server kinds fix their load type.
    TSQLConnection Sql;
    // The write is accepted without an error but has no effect, while the snapshot below starts at
    // ltSQLServer and does take ltOracle.
    Sql.WriteLoadType(ltMySQL);
    EXPECT_EQ(Sql.LoadType(), ltSQLServer);
    TSnapshotConnection Snap;
    Snap.WriteLoadType(ltOracle);
    EXPECT_EQ(Snap.LoadType(), ltOracle);
    EXPECT_EQ(TOracleConnection().Port, 1521);
    EXPECT_EQ(TMySQLConnection().Port, 3306);
    EXPECT_EQ(Sql.ConnectTypeAsStr(), QStringLiteral("SQL Server"));
    // Only some kinds have a text form, so a snapshot throws here. The plain base class has no
    // kind at all and throws already in ConnectType.
    EXPECT_THROW(Snap.ConnectTypeAsStr(), EZelvoError);
    EXPECT_THROW(TBaseConnection().ConnectType(), EZelvoError);
}

TEST_F(Connections, Validation) {
    TSQLConnection Sql;
    EXPECT_FALSE(Sql.Validate(false));
    Sql.WriteServerName(QStringLiteral("srv"));
    EXPECT_TRUE(Sql.Validate(false));
    // Passing true asks for more than passing false: with only a server name set, the database is
    // what is still lacking.
    EXPECT_FALSE(Sql.Validate(true));
    Sql.WriteDatabase(QStringLiteral("db"));
    EXPECT_TRUE(Sql.Validate(true));
    // Server and database are still set, so this failure comes from the user name, which is
    // required once Windows authentication is off. A password is not demanded.
    Sql.WriteUseWinAuth(false);
    EXPECT_FALSE(Sql.Validate(false));
    Sql.WriteUserName(QStringLiteral(" sa "));
    EXPECT_TRUE(Sql.Validate(false));

    TMySQLConnection My;
    My.WriteServerName(QStringLiteral("srv"));
    My.WriteUserName(QStringLiteral("root"));
    EXPECT_TRUE(My.Validate(false));
    EXPECT_FALSE(My.Validate(true));
    // Server and user stay valid, so the zero port alone makes even the looser check fail.
    My.Port = 0;
    EXPECT_FALSE(My.Validate(false));

    TOracleConnection Ora;
    Ora.WriteServerName(QStringLiteral("srv"));
    Ora.WriteUserName(QStringLiteral("scott"));
    Ora.WriteServiceName(QStringLiteral("orcl"));
    EXPECT_FALSE(Ora.Validate(false)); // no password
    Ora.WritePassword(QStringLiteral("tiger"));
    EXPECT_TRUE(Ora.Validate(false));
    // In TNS style the server and service name set above no longer count; the network alias is
    // needed instead.
    Ora.WriteConnectStyle(octTNS);
    EXPECT_FALSE(Ora.Validate(true));
    Ora.NetworkAlias = QStringLiteral("ORCL_TNS");
    EXPECT_TRUE(Ora.Validate(true));

    TSnapshotConnection Snap;
    EXPECT_FALSE(Snap.Validate(false));
    // The looser check accepts any file name, whereas the strict one also fails when the file does
    // not exist.
    Snap.WriteFilename(QStringLiteral("/no/such/file.snp"));
    EXPECT_TRUE(Snap.Validate(false));
    EXPECT_FALSE(Snap.Validate(true));
    TFoldersConnection Folder;
    EXPECT_FALSE(Folder.Validate(false));
    Folder.FolderName = QStringLiteral("/scripts");
    EXPECT_TRUE(Folder.Validate(false));
    // A backup connection passes the strict check with nothing filled in.
    EXPECT_TRUE(TBackupConnection().Validate(true));
}

TEST_F(Connections, NeedsPassword) {
    TSQLConnection Sql;
    EXPECT_FALSE(Sql.NeedsPassword()); // Windows authentication
    Sql.WriteUseWinAuth(false);
    EXPECT_TRUE(Sql.NeedsPassword());
    // The flag alone ends the need to ask: no password has been written to this object.
    Sql.WriteSavePassword(true);
    EXPECT_FALSE(Sql.NeedsPassword());
    TMySQLConnection My;
    EXPECT_TRUE(My.NeedsPassword());
    TOracleConnection Ora;
    EXPECT_TRUE(Ora.NeedsPassword());
    Ora.WriteSavePassword(true);
    EXPECT_FALSE(Ora.NeedsPassword());
    EXPECT_FALSE(TFoldersConnection().NeedsPassword());
    EXPECT_FALSE(TBackupConnection().NeedsPassword());
}

TEST_F(Connections, SchemaToIncludeIsQuotedOnReading) {
    TSQLConnection C;
    EXPECT_EQ(C.SchemaToInclude(), QString());
    // Quotes are stripped on writing and the list is split at commas on reading, each part being
    // quoted as it stands. The space after the comma therefore ends up inside the quotes: dbo,
    // sales becomes 'dbo',' sales'.
    C.WriteSchemaToInclude(QStringLiteral("dbo, 'sales'"));
    EXPECT_EQ(C.CleanSchemaToInclude(), QStringLiteral("dbo, sales"));
    EXPECT_EQ(C.SchemaToInclude(), QStringLiteral("'dbo',' sales'"));
    // What the file holds reads back the same.
    TSQLConnection Again;
    // Feeding the quoted form back in must not double the quotes, since this is the form that gets
    // saved.
    Again.WriteSchemaToInclude(C.SchemaToInclude());
    EXPECT_EQ(Again.SchemaToInclude(), QStringLiteral("'dbo',' sales'"));
    // Blank text counts as no schema, so reading gives an empty string and not a quoted run of
    // spaces.
    C.WriteSchemaToInclude(QStringLiteral("   "));
    EXPECT_EQ(C.SchemaToInclude(), QString());
}

TEST_F(Connections, ChangeTracking) {
    TOracleConnection C;
    C.WriteServerName(QStringLiteral("a"));
    EXPECT_TRUE(C.ReadHasConnectChanged());
    // The flag stays up until it is lowered by hand, so it is reset before each step to tie the
    // next result to one write.
    C.WriteHasConnectChanged(false);
    // Writing an equal server name, setting Encrypt and changing the port must all leave the flag
    // down; the single check after them covers the three.
    C.WriteServerName(QStringLiteral("a"));
    C.WriteEncrypt(true);
    C.Port = 1;
    EXPECT_FALSE(C.ReadHasConnectChanged());
    C.WriteRole(2);
    EXPECT_TRUE(C.ReadHasConnectChanged());
    C.WriteHasConnectChanged(false);
    C.WriteNameAsSID(true);
    EXPECT_TRUE(C.ReadHasConnectChanged());
}

TEST_F(Connections, DisplayNames) {
    TSQLConnection Sql;
    Sql.WriteServerName(QStringLiteral("srv"));
    EXPECT_EQ(Sql.DisplayName(), QStringLiteral("srv"));
    Sql.WriteDatabase(QStringLiteral("db"));
    EXPECT_EQ(Sql.DisplayName(), QStringLiteral("srv:db"));
    EXPECT_EQ(Sql.ShortDisplayName(), QStringLiteral("db"));
    EXPECT_EQ(Sql.FmtDisplayName(), QStringLiteral("srv:db"));

    TOracleConnection Ora;
    Ora.WriteServerName(QStringLiteral("host"));
    Ora.WriteServiceName(QStringLiteral("orcl"));
    EXPECT_EQ(Ora.DisplayName(), QStringLiteral("host:orcl"));
    // The alias replaces host and service in the name although both are still set.
    Ora.WriteConnectStyle(octTNS);
    Ora.NetworkAlias = QStringLiteral("PROD");
    EXPECT_EQ(Ora.DisplayName(), QStringLiteral("PROD:(Network Alias)"));
    // Text in InfoFromOracle takes precedence over the alias and the connect style.
    Ora.InfoFromOracle = QStringLiteral("prod db");
    EXPECT_EQ(Ora.DisplayName(), QStringLiteral("prod db"));

    TSnapshotConnection Snap;
    EXPECT_EQ(Snap.DisplayName(), QStringLiteral("No Snapshot:Check Project"));
    // Each word gets a capital and the rest lower case, so MAIN server shows as Main Server.
    Snap.WriteServerName(QStringLiteral("MAIN server"));
    EXPECT_EQ(Snap.DisplayName(), QStringLiteral("Snapshot Main Server:"));
    Snap.WriteOwner(nullptr); // gives it a header
    ASSERT_NE(Snap.FileSchema(), nullptr);
    // The header exists now but holds no names, which hides even the server name of the
    // connection.
    EXPECT_EQ(Snap.DisplayName(), QStringLiteral("Snapshot: No Details"));
    // The header's server name only switches the wording: x never appears, and the label still
    // uses the connection's own server name.
    Snap.FileSchema()->ServerName = QStringLiteral("x");
    EXPECT_EQ(Snap.DisplayName(), QStringLiteral("Snapshot of Main Server:Lost Details"));
    Snap.FileSchema()->DatabaseName = QStringLiteral("Sales");
    EXPECT_EQ(Snap.DisplayName(), QStringLiteral("Snapshot of Main Server:Sales"));
    EXPECT_EQ(Snap.FmtDisplayName(), QStringLiteral("Snapshot of Sales on Main Server"));
    // The connection's own database wins over Sales from the header.
    Snap.WriteDatabase(QStringLiteral("Own"));
    EXPECT_EQ(Snap.DisplayName(), QStringLiteral("Snapshot of Main Server:Own"));
    EXPECT_EQ(Snap.ShortDisplayName(), QString());

    TBackupConnection Backup;
    Backup.WriteServerName(QStringLiteral("box"));
    EXPECT_EQ(Backup.DisplayName(), QStringLiteral("Backup of:Box"));
    Backup.WriteOwner(nullptr);
    // With a header database, the backup label puts the database before the server.
    Backup.FileSchema()->DatabaseName = QStringLiteral("Db");
    EXPECT_EQ(Backup.DisplayName(), QStringLiteral("Backup of:Db on Box"));
    TFoldersConnection Folder;
    Folder.WriteServerName(QStringLiteral("box"));
    EXPECT_EQ(Folder.DisplayName(), QStringLiteral("Folder of:Box"));
}

TEST_F(Connections, AssignCopiesByClass) {
    TMySQLConnection My;
    My.WriteServerName(QStringLiteral("srv"));
    My.WritePassword(QStringLiteral("pw"));
    My.WriteSchemaToInclude(QStringLiteral("a,b"));
    My.WriteDatabase(QStringLiteral("shop"));
    My.PPassword = QStringLiteral("tunnel");
    // Set to true so that the check on the copy shows this field is left behind by Assign, unlike
    // the port and the tunnel password.
    My.UseEmbedded = true;
    My.Port = 3307;

    TMySQLConnection Copy;
    Copy.Assign(&My);
    EXPECT_EQ(Copy.ReadServerName(), QStringLiteral("srv"));
    EXPECT_EQ(Copy.ReadPassword(), QStringLiteral("pw"));
    EXPECT_EQ(Copy.CleanSchemaToInclude(), QStringLiteral("a,b"));
    EXPECT_EQ(Copy.SchemaToInclude(), QStringLiteral("'a','b'"));
    EXPECT_EQ(Copy.ReadDatabase(), QStringLiteral("shop"));
    EXPECT_EQ(Copy.PPassword, QStringLiteral("tunnel"));
    EXPECT_EQ(Copy.Port, 3307);
    EXPECT_FALSE(Copy.UseEmbedded);

    // Another class: only the base part.
    TSQLConnection Sql;
    Sql.Assign(&My);
    EXPECT_EQ(Sql.ReadServerName(), QStringLiteral("srv"));
    // The database is not in the base part, so shop does not reach a connection of another class.
    EXPECT_EQ(Sql.ReadDatabase(), QString());
    EXPECT_EQ(Sql.LoadType(), ltSQLServer);

    TSnapshotConnection Snap;
    Snap.WriteOwner(nullptr);
    Snap.FileSchema()->DatabaseName = QStringLiteral("SnapDb");
    Snap.WriteFilename(QStringLiteral("/x.snp"));
    Snap.RefreshFileSchema = true;
    TBackupConnection Backup;
    Backup.Assign(&Snap);
    ASSERT_NE(Backup.FileSchema(), nullptr);
    EXPECT_EQ(Backup.ReadFilename(), QStringLiteral("/x.snp"));
    // Snap never had a database written to it, so this name can only have come from its header.
    EXPECT_EQ(Backup.ReadDatabase(), QStringLiteral("SnapDb"));
    EXPECT_FALSE(Backup.RefreshFileSchema);
}

TEST_F(Connections, EveryPasswordIsLeftOutWhenAsked) {
    TOracleConnection Ora;
    Ora.WritePassword(QStringLiteral("p1"));
    Ora.ProxyPassword = QStringLiteral("p2");
    // Emptying the fields and returning their values is one step; the list must go back to the
    // same object through RestorePasswords.
    const QStringList Saved = Ora.TakePasswords();
    EXPECT_TRUE(Ora.ReadPassword().isEmpty() && Ora.ProxyPassword.isEmpty());
    Ora.RestorePasswords(Saved);
    EXPECT_EQ(Ora.ProxyPassword, QStringLiteral("p2"));
    TMySQLConnection My;
    My.PPassword = QStringLiteral("p3");
    const QStringList MySaved = My.TakePasswords();
    EXPECT_TRUE(My.PPassword.isEmpty());
    My.RestorePasswords(MySaved);
    EXPECT_EQ(My.PPassword, QStringLiteral("p3"));
}

TEST_F(Connections, StashTakesEveryPasswordBelowAnObject) {
    TOracleConnection Ora;
    Ora.WritePassword(QStringLiteral("p1"));
    Ora.ProxyPassword = QStringLiteral("p2");
    Ora.WriteUserName(QStringLiteral("scott"));
    TServerList Servers;
    Servers.Add()->WritePassword(QStringLiteral("p3"));
    TSystemSettings Settings;
    Settings.WriteHTTP_Password(QStringLiteral("p4"));
    Settings.WriteEmail_password(QStringLiteral("p5"));
    {
        // The inner block matters: the stash puts the passwords back when it is destroyed, and the
        // objects declared outside outlive it.
        TPasswordStash Stash;
        Stash.Take(&Ora);
        Stash.Take(&Servers);
        Stash.Take(&Settings);
        // Two from the Oracle connection, one from the server inside the list and two from the
        // settings make five.
        EXPECT_EQ(Stash.Count(), 5);
        EXPECT_TRUE(Ora.ReadPassword().isEmpty() && Ora.ProxyPassword.isEmpty());
        EXPECT_TRUE(Servers.GetItem(0)->ReadPassword().isEmpty());
        EXPECT_TRUE(Settings.ReadHTTP_Password().isEmpty() && Settings.ReadEmail_password().isEmpty());
        EXPECT_EQ(Ora.ReadUserName(), QStringLiteral("scott"));
    }
    EXPECT_EQ(Ora.ProxyPassword, QStringLiteral("p2"));
    EXPECT_EQ(Servers.GetItem(0)->ReadPassword(), QStringLiteral("p3"));
    EXPECT_EQ(Settings.ReadEmail_password(), QStringLiteral("p5"));
}

TEST_F(Connections, RoundTripThroughTheProjectFileEngine) {
    QTemporaryDir Dir;
    TMySQLConnection My;
    My.WriteServerName(QStringLiteral("srv"));
    My.WritePassword(QStringLiteral("secret pw"));
    My.PPassword = QStringLiteral("tunnel pw");
    My.WriteSchemaToInclude(QStringLiteral("a,b"));
    My.UseSSL = true;
    const QString FileName = Dir.filePath(QStringLiteral("conn.xml"));
    TPFXML Writer;
    ASSERT_TRUE(Writer.SaveObjectToFile(QStringLiteral("Source"), FileName, &My));
    const QString Text = ReadText(FileName);
    // Neither password may appear as plain text, yet both must come back on loading, so the file
    // holds them in another form.
    EXPECT_FALSE(Text.contains(QStringLiteral("secret pw")));
    EXPECT_FALSE(Text.contains(QStringLiteral("tunnel pw")));
    EXPECT_TRUE(Text.contains(QStringLiteral("'a','b'")));
    // Loading fills an existing object, so a new one is created first and the values checked below
    // must come from the file.
    auto Back = Make<TMySQLConnection>("TMySQLConnection");
    TPFXML Reader;
    ASSERT_TRUE(Reader.LoadObjectFromFile(QStringLiteral("Source"), FileName, Back.get()));
    EXPECT_EQ(Back->ReadPassword(), QStringLiteral("secret pw"));
    EXPECT_EQ(Back->PPassword, QStringLiteral("tunnel pw"));
    EXPECT_EQ(Back->SchemaToInclude(), QStringLiteral("'a','b'"));
    EXPECT_TRUE(Back->UseSSL);
}

TEST_F(Connections, SnapshotHeaderFailures) {
    QTemporaryDir Dir;
    TSnapshotConnection Snap;
    Snap.WriteOwner(nullptr);
    TFileSchema* Header = Snap.FileSchema();
    // An empty path fails quietly, with no message. The later failures each set one on this same
    // header.
    EXPECT_FALSE(Header->Load(QString()));
    EXPECT_TRUE(Header->ErrorMsg.isEmpty());
    const QString Gone = Dir.filePath(QStringLiteral("gone"));
    // The folder is tested before the file, so the message names the folder and not x.snp.
    EXPECT_FALSE(Header->Load(Gone + QStringLiteral("/x.snp")));
    EXPECT_EQ(Header->ErrorMsg, QStringLiteral("The project path %1 no longer exists").arg(Gone));
    EXPECT_FALSE(Header->Save(Gone + QStringLiteral("/x.snp")));
    EXPECT_EQ(Header->ErrorMsg, QStringLiteral("The project path %1 no longer exists").arg(Gone));
    // Here the folder exists and only the file is absent, which gives the other message with the
    // full file name.
    const QString Missing = Dir.filePath(QStringLiteral("x.snp"));
    EXPECT_FALSE(Header->Load(Missing));
    EXPECT_EQ(Header->ErrorMsg, QStringLiteral("The project file %1 no longer exists").arg(Missing));

    const QString Broken = Dir.filePath(QStringLiteral("broken.snp"));
    QFile F(Broken);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    // The text names an unknown schema class and breaks off inside a closing tag, so the test asks
    // only for some message, not for its wording.
    F.write("<Snapshot><Schema Class=\"NoSuchSchema\"><ServerName>x</Serv");
    // Closing flushes the text to disk before Load opens the file by name.
    F.close();
    EXPECT_FALSE(Header->Load(Broken));
    EXPECT_FALSE(Header->ErrorMsg.isEmpty());
    // A failed load leaves no schema behind, and the calls that rely on one must still answer with
    // plain fallbacks.
    EXPECT_FALSE(Header->IsLoaded);
    EXPECT_EQ(Header->ReadSchema(), nullptr);
    EXPECT_EQ(Header->ReadServerVersion(), QStringLiteral("Not available"));
    EXPECT_FALSE(Snap.IsFiltered());
}

} // namespace
