/*
 * Exercises the panels whose connection is a path and not a server: snapshot, backup and source
 * control folder. Snapshot files are really written to a temporary folder, Open loads the source
 * side, and the tests then pick, refresh, locate, validate or swap. After a step the labels, the
 * file name in the connection and the snapshot list in the settings have to tell the same story.
 * ChooseFile takes the place of the file dialog, so nothing waits for a user. The last test takes
 * its snapshot from a live MariaDB database.
 */
#include "core/settings/base_connection.h"
#include "core/settings/file_schema.h"
#include "mysql/mysql_library.h"
#include "tests/mysql/mysql_test_db.h"
#include "tests/ui/connect/connect_fixture.h"
#include "ui/connect/backup_connect.h"
#include "ui/connect/folder_connect.h"
#include "ui/connect/snapshot_connect.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

class FilePanels : public TDataSourceFixture {
protected:
    void SetUp() override {
        // An override replaces the fixture's SetUp, so it is called by hand, and first, because it
        // registers the libraries before a project is made.
        TDataSourceFixture::SetUp();
        ASSERT_TRUE(Dir.isValid());
        // This is the folder that ValidateFolder falls back to when the snapshot list is empty.
        Settings.WriteProjectFolder(Dir.path());
        MakeProject(ptSchemaCompare, QStringLiteral("TSnapshotConnection"));
    }
    // A snapshot file of a bare schema.
    QString WriteSnapshot(const QString& Name, const QString& Server, const QString& Database,
                          const QString& Version = QStringLiteral("v1")) {
        const QString File = Dir.filePath(Name);
        TSchema Schema;
        Schema.ServerName = Server;
        Schema.DatabaseName = Database;
        TFileSchema Header;
        Header.ServerName = Server;
        Header.DatabaseName = Database;
        // Created counts days with the time as the fraction, so .5 is noon, just as .25 is 6 am in
        // the last test.
        Header.Created = 46000.5;
        Header.WriteServerVersion(Version);
        Header.WriteSchema(&Schema);
        EXPECT_TRUE(Header.Save(File)) << Header.ErrorMsg.toStdString();
        // Schema is a local owned by this method, so Header is made to let go of it before either
        // is destroyed.
        Header.WriteSchema(nullptr);
        return File;
    }
    // Gives null when another panel is active. A test that wants entries in the box writes the
    // snapshot list to the settings before calling this.
    TfSnapshotConnect* Open() {
        LoadSide(dsmSource, SettingsTypes::ctSnapshot, Project()->ReadSourceConnection());
        return Panel<TfSnapshotConnect>();
    }
    // The connection the data source is working on, or null once another kind has been chosen.
    TSnapshotConnection* Side() const { return dynamic_cast<TSnapshotConnection*>(DS->DSConnect()); }
    QTemporaryDir Dir;
};

} // namespace

TEST_F(FilePanels, RememberedFilesPickedAndRefreshed) {
    const QString A = WriteSnapshot(QStringLiteral("a.xml"), QStringLiteral("srvA"), QStringLiteral("dbA"));
    const QString B = WriteSnapshot(QStringLiteral("b.xml"), QStringLiteral("srvB"), QStringLiteral("dbB"));
    // The bar separates files and empty pieces are skipped: this text splits into four pieces, of
    // which two are files.
    Settings.WriteSnapshotList(A + QStringLiteral("||") + B + QStringLiteral("|"));
    TfSnapshotConnect* Snap = Open();
    ASSERT_EQ(Snap->cbSnapshot->count(), 2);
    EXPECT_TRUE(Snap->lNone->isVisibleTo(Snap));

    // Picks are made by calling the handler with a zero-based row, so no popup has to be opened.
    Snap->cbSnapshotPicked(0);
    EXPECT_EQ(Snap->lDBType->text(), QStringLiteral("Database Type: v1"));
    Snap->cbSnapshotPicked(1);
    EXPECT_EQ(Side()->ReadFilename(), B);
    EXPECT_EQ(Snap->lSnapServer->text(), QStringLiteral("Server: srvB"));
    EXPECT_EQ(Snap->lSnapDB->text(), QStringLiteral("Database: dbB"));
    EXPECT_TRUE(Snap->lSnapCreated->text().startsWith(QStringLiteral("Created: ")));
    EXPECT_EQ(Side()->ReadServerName(), QStringLiteral("srvB"));

    // The same file again is not read again (it is gone from the disk now); Refresh reads it and fails.
    ASSERT_TRUE(QFile::remove(B));
    // The row is set as well as picked, because Refresh below works on what the box shows.
    Snap->cbSnapshot->setCurrentIndex(1);
    Snap->cbSnapshotPicked(1);
    EXPECT_EQ(Snap->lSnapDB->text(), QStringLiteral("Database: dbB"));
    Snap->lRefreshClick();
    EXPECT_FALSE(NotesShowing().isEmpty());
    EXPECT_EQ(Snap->cbSnapshot->count(), 1); // the failed file left the list
    // A failed read clears the labels and the file name too, so nothing of srvB stays behind for a
    // file that cannot be used.
    EXPECT_EQ(Snap->lSnapDB->text(), QStringLiteral("Database: "));
    EXPECT_TRUE(Side()->ReadFilename().isEmpty());
}

TEST_F(FilePanels, AnUnreadableFileLeavesTheListWithItsNote) {
    const QString Bad = Dir.filePath(QStringLiteral("bad.xml"));
    QFile F(Bad);
    // The file exists and has content, so what fails is reading it as a snapshot and not finding
    // it.
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("not a snapshot");
    F.close();
    Settings.WriteSnapshotList(Bad);
    TfSnapshotConnect* Snap = Open();
    // Filling the box does not read the files; a bad one is found out when it is picked.
    ASSERT_EQ(Snap->cbSnapshot->count(), 1);
    Snap->cbSnapshotPicked(0);
    EXPECT_EQ(Snap->cbSnapshot->count(), 0);
    EXPECT_FALSE(NotesShowing().isEmpty());
    EXPECT_EQ(Snap->lSnapServer->text(), QStringLiteral("Server: "));
}

TEST_F(FilePanels, LocatingStartsInAFolderThatStillExistsWithItsNotes) {
    TfSnapshotConnect* Snap = Open();
    WriteSnapshot(QStringLiteral("kept.xml"), QStringLiteral("s"), QStringLiteral("d"));
    // Nothing typed: the project folder, or the folder of the last snapshot listed.
    EXPECT_EQ(Snap->ValidateFolder(QString()), Dir.path() + "/");
    QTemporaryDir Other;
    // The file elsewhere.xml is never written: it is enough that its folder exists.
    Settings.AddSnapshotFile(Other.filePath(QStringLiteral("elsewhere.xml")));
    EXPECT_EQ(Snap->ValidateFolder(QString()), Other.path() + "/");
    // With the list empty again the default is the project folder, which the cases below rely on.
    Settings.WriteSnapshotList(QString());
    EXPECT_EQ(Snap->ValidateFolder(Dir.filePath(QStringLiteral("kept.xml"))), Dir.filePath(QStringLiteral("kept.xml")));
    // The folder is gone, but a file of the same name lies in the default folder, so the path is
    // rebuilt there. For lost.xml below there is no such file, and the folder alone comes back.
    EXPECT_EQ(Snap->ValidateFolder(QStringLiteral("/gone/folder/kept.xml")), Dir.filePath(QStringLiteral("kept.xml")));
    EXPECT_TRUE(NotesShowing().contains(
        QStringLiteral("Your original folder no longer exist. Using the default folder with file name")));
    EXPECT_EQ(Snap->ValidateFolder(QStringLiteral("/gone/folder/lost.xml")), Dir.path());
    EXPECT_TRUE(NotesShowing().contains(
        QStringLiteral("Your original folder and file no longer exist. Using the default folder")));

    // A located file is read and remembered.
    const QString A = WriteSnapshot(QStringLiteral("a.xml"), QStringLiteral("srvA"), QStringLiteral("dbA"));
    // The lambda holds A by reference, which works because A lives until the end of the test.
    Snap->ChooseFile = [&](const QString&) { return A; };
    Snap->bLocateClick();
    EXPECT_EQ(Snap->lSnapDB->text(), QStringLiteral("Database: dbA"));
    EXPECT_EQ(Snap->pSnapSource->title(), QStringLiteral("Snapshot Details"));
    // The list was emptied above, so the located file is its one entry and there is no bar.
    EXPECT_EQ(Settings.ReadSnapshotList(), A);
}

TEST_F(FilePanels, AMissingFileFailsValidation) {
    TfSnapshotConnect* Snap = Open();
    EXPECT_FALSE(Snap->ValidateDetails()); // empty: no message
    const QString Missing = Dir.filePath(QStringLiteral("missing.xml"));
    // Sets the text without a pick, so the missing file is first noticed by ValidateDetails.
    Snap->cbSnapshot->setEditText(Missing);
    EXPECT_FALSE(Snap->ValidateDetails());
    EXPECT_EQ(Snap->ConnectError(), QStringLiteral("Snapshot file %1 does not exist.").arg(Missing));
}

TEST_F(FilePanels, SwapsExchangeTheNamesOfAllThreeKinds) {
    const QString A = WriteSnapshot(QStringLiteral("a.xml"), QStringLiteral("srvA"), QStringLiteral("dbA"));
    const QString B = WriteSnapshot(QStringLiteral("b.xml"), QStringLiteral("srvB"), QStringLiteral("dbB"));
    // Written before Open, so that the panel reads the file while loading.
    static_cast<TSnapshotConnection*>(Project()->ReadSourceConnection())->WriteFilename(A);
    TfSnapshotConnect* Snap = Open();
    EXPECT_EQ(Snap->lSnapDB->text(), QStringLiteral("Database: dbA"));
    TSnapshotConnection Other;
    Other.WriteFilename(B);
    // Other plays the opposite side. The switch works both ways: Other leaves with a.xml, this
    // side gets b.xml, and the panel reads the new file to renew its labels.
    DS->ActiveSwitch(&Other);
    EXPECT_EQ(Other.ReadFilename(), A);
    EXPECT_EQ(Side()->ReadFilename(), B);
    EXPECT_EQ(Snap->lSnapDB->text(), QStringLiteral("Database: dbB"));

    DS->cbType->setCurrentIndex(DS->cbType->findText(QStringLiteral("Backup")));
    auto* Backup = Panel<TfBackupConnect>();
    // The path goes into the box alone, with no ActiveUpdate after it, so the switch must hand
    // over what the panel shows and not an older value in the connection.
    Backup->cbFilename->setText(QStringLiteral("/x/one.bak"));
    TBackupConnection OtherBackup;
    OtherBackup.WriteFilename(QStringLiteral("/x/two.bak"));
    DS->ActiveSwitch(&OtherBackup);
    EXPECT_EQ(OtherBackup.ReadFilename(), QStringLiteral("/x/one.bak"));
    EXPECT_EQ(static_cast<TBackupConnection*>(DS->DSConnect())->ReadFilename(), QStringLiteral("/x/two.bak"));

    DS->cbType->setCurrentIndex(DS->cbType->findText(QStringLiteral("Source Control")));
    auto* Folder = Panel<TfFolderConnect>();
    Folder->cbFilename->setText(QStringLiteral("/scripts/one"));
    TFoldersConnection OtherFolder;
    OtherFolder.FolderName = QStringLiteral("/scripts/two");
    DS->ActiveSwitch(&OtherFolder);
    EXPECT_EQ(OtherFolder.FolderName, QStringLiteral("/scripts/one"));
    EXPECT_EQ(static_cast<TFoldersConnection*>(DS->DSConnect())->FolderName, QStringLiteral("/scripts/two"));
    // The folder panel must show the swapped name as well, or its old text could be written back
    // over the connection later.
    EXPECT_EQ(Folder->cbFilename->text(), QStringLiteral("/scripts/two"));
}

TEST_F(FilePanels, ASnapshotOfTheTestDatabaseShowsWhereAndWhenItWasTaken) {
    ZELVO_REQUIRE_MARIADB(server);
    RegisterMySQLLibrary();
    // Creates the database that the table, the schema and the expected label below come from.
    TMySQLTestDb Db(server);
    Db.Exec(QStringLiteral("CREATE TABLE t1 (id INT PRIMARY KEY)"));
    QString Alerts;
    std::unique_ptr<TSchema> Schema = Db.LoadSchema(Alerts);
    ASSERT_TRUE(Schema) << Alerts.toStdString();
    const QString File = Dir.filePath(QStringLiteral("src.xml"));
    {
        TFileSchema Header;
        Header.ServerName = Schema->ServerName;
        Header.DatabaseName = Schema->DatabaseName;
        Header.LoadType = ltMySQL;
        Header.Created = 46000.25; // 6 am
        Header.WriteSchema(Schema.get());
        ASSERT_TRUE(Header.Save(File)) << Header.ErrorMsg.toStdString();
        // Schema stays owned by the unique_ptr and is still used below, so Header gives it up
        // before it is destroyed.
        Header.WriteSchema(nullptr);
    }
    TfSnapshotConnect* Snap = Open();
    Snap->resize(420, 260);
    Snap->ChooseFile = [&](const QString&) { return File; };
    Snap->bLocateClick();
    Show();
    EXPECT_EQ(Snap->lSnapServer->text(), QStringLiteral("Server: ") + Schema->ServerName);
    EXPECT_EQ(Snap->lSnapDB->text(), QStringLiteral("Database: ") + Db.Name());
    EXPECT_TRUE(Snap->lSnapCreated->text().startsWith(QStringLiteral("Created: ")));
    // "Created: " is nine characters long, so more than twelve means that a date follows it.
    EXPECT_GT(Snap->lSnapCreated->text().size(), 12);
    Window->grab().save(QStringLiteral("snapshot_connect.png"));
}
