/*
 * Exercises TRegDetails against a settings store in a temporary folder: folder lookup, field
 * encryption, version messages, web requests and email. The fixture builds the store and settings
 * first and hands their addresses to the object under test, so what a test writes to the store
 * shows up in that object's later answers. Network tests talk to loopback servers and must pump
 * the event loop, because results come back as messages to a TRecorder. Across those messages
 * WParam is negative for a failure, for example 8 for an answered version check and -8 for a
 * stopped one.
 */
#include "shell/reg_details.h"

#include "core/crypto/hash_manager.h"
#include "core/project/message_bus.h"
#include "core/project/message_ids.h"
#include "core/settings/project_groups.h"
#include "core/settings/system_settings.h"
#include "platform/os/settings_store.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/loopback_servers.h"

#include <QFile>
#include <QTemporaryDir>
#include <cryptopp/aes.h>
#include <cryptopp/modes.h>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

// Sixteen cipher bytes in hex, one AES block: "SQL Zelvo" enciphered under the password "install
// key".
constexpr char kEncryptGolden[] = "2fcaf83231addd5de7da101827727907";

// Keeps a copy of each message in order of arrival, so tests can wait on the count and then look
// at a message by its position.
class TRecorder : public TMessageReceiver {
public:
    TRecorder() : TMessageReceiver(QStringLiteral("fRecorder")) {}
    void HandleMessage(TMessageRec& Message) override { Got.append(Message); }
    QList<TMessageRec> Got;
};

class RegDetails : public testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so no test meets a null Store or Reg.
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Store = std::make_unique<TSettingsStore>(Dir.filePath("store.ini"));
        Settings.WriteLogFolder(Dir.path() + "/");
        Reg = std::make_unique<TRegDetails>(QStringLiteral("SQLQRV_SM"), Store.get(), &Settings);
    }
    // The web service of a loopback HTTPS server.
    void ConfigureService(const TLoopbackHttpsServer& Server) {
        // The scheme has to be https, since a plain http address leaves the service unconfigured.
        Store->WriteString(kProgramKey, kWebServiceUrlValue, "https://" + Server.Site() + "/svc/post");
        // The blanks after the commas are not part of the names: the version check sends the third
        // one as "action=v3".
        Store->WriteString(kProgramKey, kWebServiceActionsValue, "e1, f2, v3");
        Store->WriteString(kProgramKey, kWebServiceIDKeyValue, "id key");
        // The loopback server's certificate comes from the test's own authority, which the client
        // has to be told about for the TLS handshake to succeed.
        Store->WriteString(kProgramKey, kWebCAFileValue, TestCertificates().CAFile);
    }
    // Splits at the first '=' only, so a value may itself contain '='. When a name occurs twice
    // the later value wins, which is why the order and repetition of fields are checked on a plain
    // list instead.
    QMap<QString, QString> FieldMap(const QStringList& Fields) {
        QMap<QString, QString> M;
        for (const QString& F : Fields)
            M.insert(F.section('=', 0, 0), F.section('=', 1));
        return M;
    }

    // Members are destroyed in reverse order: Reg goes before the Settings and Store it points to,
    // and the folder is removed last. Keep this order when adding members.
    QTemporaryDir Dir;
    std::unique_ptr<TSettingsStore> Store;
    TSystemSettings Settings;
    std::unique_ptr<TRegDetails> Reg;
};

// Nothing has been stored yet, so loading still succeeds but sets FNoRegEntry, and every folder
// falls back to a default below the user's or the program's standard folders.
TEST_F(RegDetails, FolderDefaultsWithoutTheKey) {
    ASSERT_TRUE(Reg->LoadFolderDetails());
    EXPECT_TRUE(Reg->FNoRegEntry);
    const QString Docs = DocumentsFolder();
    EXPECT_EQ(Reg->ZelvoAppFolder(), ProgramFilesFolder() + "SQL Zelvo V6/");
    EXPECT_EQ(Reg->ZelvoProjectFolder(), Docs + "SQL QRVSM/");
    EXPECT_EQ(Reg->ZelvoTmpDataFolder(), LocalAppDataFolder() + "SQL QRVSM/Temp/");
    EXPECT_EQ(Reg->ZelvoReportFolder(), Docs + "SQL QRVSM/Reports/");
    EXPECT_EQ(Reg->ZelvoScriptFolder(), Docs + "SQL QRVSM/Script/");
    EXPECT_EQ(Reg->ProjectFolder(), Docs + "SQL QRVSM/");
}

TEST_F(RegDetails, StoredFoldersRoundTrip) {
    // Loading comes first so that StdRegInfo holds a full set of values before two of them are
    // replaced and the whole is saved.
    Reg->LoadFolderDetails();
    Reg->WriteZelvoProjectFolder(Dir.path() + "/Proj");
    Reg->StdRegInfo.AppFolder = Dir.path() + "/App/";
    ASSERT_TRUE(Reg->SaveStdRegInfo());
    // A second object with another name reads the same store, so the values must come from the
    // store and not from the first object's memory or name.
    TRegDetails Other(QStringLiteral("x"), Store.get(), &Settings);
    Other.LoadFolderDetails();
    EXPECT_FALSE(Other.FNoRegEntry);
    // The folder was written without a closing slash and comes back with one; the report folder
    // below is built on it.
    EXPECT_EQ(Other.ZelvoProjectFolder(), Dir.path() + "/Proj/");
    EXPECT_EQ(Other.ZelvoAppFolder(), Dir.path() + "/App/");
    EXPECT_EQ(Other.ZelvoReportFolder(), Dir.path() + "/Proj/Reports/");
    // The folders are only names until this call, which creates them on disk.
    Other.ZelvoSnapSetup();
    EXPECT_TRUE(QDir(Dir.path() + "/Proj/Script").exists());
}

// The machine settings can hold the site's replacements of the built-in secrets and the enciphered proxy password:
// only their owner reads them, whether the file is made now or an older version left it readable to all.
TEST_F(RegDetails, TheMachineSettingsAreTheOwnersAlone) {
    // Qt reports the owner's rights and those of the running user as separate flags, so an exact
    // comparison needs both pairs.
    const QFileDevice::Permissions Mine =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
    ASSERT_TRUE(Store->WriteString(kProgramKey, "Stored Pass Phrase", "phrase"));
    EXPECT_EQ(QFile::permissions(Store->FileName()), Mine);
    // The file is opened up again before each change, so that writing and deleting are each shown
    // to narrow the rights by themselves.
    ASSERT_TRUE(QFile::setPermissions(Store->FileName(), Mine | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_TRUE(Store->WriteString(kProgramKey, "Temp Login Password", "Site#Temp1"));
    EXPECT_EQ(QFile::permissions(Store->FileName()), Mine);
    ASSERT_TRUE(QFile::setPermissions(Store->FileName(), Mine | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_TRUE(Store->DeleteValue(kProgramKey, "Temp Login Password"));
    EXPECT_EQ(QFile::permissions(Store->FileName()), Mine);
    EXPECT_EQ(Store->ReadString(kProgramKey, "Stored Pass Phrase"), "phrase");
    EXPECT_FALSE(Store->ValueExists(kProgramKey, "Temp Login Password"));
}

// A file left readable to all is the owner's alone once the program opens it, also while it only reads it; a file
// of another user is left as it is.
TEST_F(RegDetails, TheMachineSettingsAreTheOwnersAloneFromTheirFirstOpen) {
    const QFileDevice::Permissions Mine = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                          QFileDevice::WriteUser,
                                   ReadableToAll = Mine | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(Store->WriteString(kProgramKey, "Stored Pass Phrase", "phrase"));
    ASSERT_TRUE(QFile::setPermissions(Store->FileName(), ReadableToAll));
    // A fresh store object that only reads: the narrowing checked next cannot come from a write.
    EXPECT_EQ(TSettingsStore(Store->FileName()).ReadString(kProgramKey, "Stored Pass Phrase"), "phrase");
    EXPECT_EQ(QFile::permissions(Store->FileName()), Mine);
    // Another user's file: only root can make one here.
    if (::geteuid() != 0) GTEST_SKIP() << "another user's file needs root";
    constexpr uid_t Nobody = 65534;
    // Changing the owner takes root, hence the skip above. The rights are widened again afterwards
    // because the previous open had narrowed them.
    ASSERT_EQ(::chown(QFile::encodeName(Store->FileName()).constData(), Nobody, Nobody), 0);
    ASSERT_TRUE(QFile::setPermissions(Store->FileName(), ReadableToAll));
    EXPECT_EQ(TSettingsStore(Store->FileName()).ReadString(kProgramKey, "Stored Pass Phrase"), "phrase");
    EXPECT_EQ(QFile::permissions(Store->FileName()), ReadableToAll);
}

// Only the text up to the first colon is dropped, so "ok:Version 6.1 is out: get it" keeps its
// second colon. Blanks at the ends are trimmed, and a page of 1025 characters is refused where
// 1024 still pass.
TEST_F(RegDetails, NewVersionAnswers) {
    struct TRow {
        QString Page;
        QString Msg;
    } Rows[] = {
        {"", ""},
        {"   ", ""},
        {QString(1025, 'a'), ""},
        {QString(1024, 'a'), QString(1024, 'a')},
        {"ok:Version 6.1 is out: get it", "Version 6.1 is out: get it"},
        {"  plain message ", "plain message"},
        {"status:", ""},
    };
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(Row.Page.left(40).toStdString());
        // The old text must be replaced even when the answer is false, so a caller never shows a
        // leftover message.
        QString Msg = "stale";
        EXPECT_EQ(TRegDetails::IsNewVersionAvailable(Row.Page, Msg), !Row.Msg.isEmpty());
        EXPECT_EQ(Msg, Row.Msg);
    }
}

// Independent inverse of the encryption, made directly with Crypto++. The padding is not removed,
// so callers compare against the text plus its zero bytes. The cipher must be a whole number of
// 16-byte blocks.
QByteArray Decrypt(const QByteArray& Cipher, const QString& Password) {
    // The 16-byte digest is turned into 32 hex characters and those characters are the key, which
    // makes it AES-256. The case of the hex digits therefore matters.
    const QByteArray Key = THashManager::DigestOf(THashClass::hcRipeMD128, Password.toLocal8Bit()).toHex();
    QByteArray Out(Cipher.size(), '\0');
    CryptoPP::ECB_Mode<CryptoPP::AES>::Decryption D(reinterpret_cast<const CryptoPP::byte*>(Key.constData()),
                                                    size_t(Key.size()));
    D.ProcessData(reinterpret_cast<CryptoPP::byte*>(Out.data()),
                  reinterpret_cast<const CryptoPP::byte*>(Cipher.constData()), size_t(Cipher.size()));
    return Out;
}

TEST_F(RegDetails, EncryptToHex) {
    // Empty text stays empty and does not become a block of padding.
    EXPECT_EQ(TRegDetails::EncryptToHex("", "key"), "");
    EXPECT_EQ(TRegDetails::EncryptTo64("", "key"), "");
    const QString Sixteen = "0123456789abcdef";
    const QString Hex = TRegDetails::EncryptToHex(Sixteen, "key");
    // Text that already fills a block gets another block of zeros: 16 characters give 32 bytes, so
    // 64 hex digits. The nine characters of "SQL Zelvo" need only seven zeros and stay at one
    // block.
    EXPECT_EQ(Hex.size(), 64);
    EXPECT_EQ(Decrypt(QByteArray::fromHex(Hex.toLatin1()), "key"), Sixteen.toLatin1() + QByteArray(16, '\0'));
    // Golden: a change of key derivation, padding or mode shows here; the decryption above proves the golden.
    const QString Golden = kEncryptGolden;
    EXPECT_EQ(TRegDetails::EncryptToHex("SQL Zelvo", "install key"), Golden);
    EXPECT_EQ(Decrypt(QByteArray::fromHex(Golden.toLatin1()), "install key"),
              QByteArray("SQL Zelvo") + QByteArray(7, '\0'));
    // The base64 form carries the same cipher bytes as the hex form.
    EXPECT_EQ(QByteArray::fromBase64(TRegDetails::EncryptTo64("SQL Zelvo", "install key").toLatin1()).toHex(),
              Golden.toLatin1());
}

TEST_F(RegDetails, FeedbackSendsThePictureOnlyWhenThere) {
    TFeedbackData Data;
    Data.Comment = "c";
    Data.FeedBackType = 3;
    QStringList Fields = Reg->FeedbackFields(Data);
    EXPECT_FALSE(FieldMap(Fields).contains("cap"));
    EXPECT_FALSE(FieldMap(Fields).contains("capsz"));
    Data.ScreenCap = "ffd8ffe0";
    Fields = Reg->FeedbackFields(Data);
    QStringList Names;
    for (const QString& F : Fields)
        Names << F.section('=', 0, 0);
    // The order is part of the check, and "version" is expected twice. The picture's two fields
    // sit before the closing "AC".
    EXPECT_EQ(Names, (QStringList{"ident", "action", "ID", "UserID", "trc", "EM", "version", "comment", "FBT",
                                  "version", "cap", "capsz", "AC"}));
    EXPECT_EQ(FieldMap(Fields).value("cap"), "ffd8ffe0");
    // The expected size is 9 although the picture text has eight characters.
    EXPECT_EQ(FieldMap(Fields).value("capsz"), "9");
    EXPECT_EQ(FieldMap(Fields).value("FBT"), "3");
}

TEST_F(RegDetails, OffWithoutAServiceNothingLeaves) {
    TRecorder Caller;
    EXPECT_FALSE(Reg->WebServiceConfigured());
    // No event loop runs before the count is checked, so the refusal has to be delivered inside
    // the call.
    Reg->CanConnecToSQLZelvo(&Caller);
    ASSERT_EQ(Caller.Got.size(), 1) << "answered at once";
    EXPECT_EQ(Caller.Got[0].Msg, ZM_ServiceReachable);
    EXPECT_EQ(Caller.Got[0].WParam, 0);
    TFeedbackData Data;
    Reg->SendFeedback(Data, nullptr, &Caller);
    ASSERT_EQ(Caller.Got.size(), 2);
    EXPECT_EQ(Caller.Got[1].WParam, -9);
    EXPECT_EQ(Caller.Got[1].Text, "Feedback cannot be sent: no web service is configured");
    EXPECT_FALSE(Reg->SendVersionCheck(&Caller));
    // Captured only to keep the error text out of the test output; what counts is that it reaches
    // the log file read below.
    testing::internal::CaptureStderr();
    Reg->SendError("boom", 5, false, QString());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Reg->CurrentRequest(), nullptr) << "no request was made";
    QFile Log(Reg->ErrorLogFileName());
    ASSERT_TRUE(Log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Log.readAll().contains("boom"));
    // A plain-http address does not count as configured.
    Store->WriteString(kProgramKey, kWebServiceUrlValue, "http://127.0.0.1:9/x");
    // The other values are filled in so that the address alone decides the result.
    Store->WriteString(kProgramKey, kWebServiceActionsValue, "a,b,c");
    Store->WriteString(kProgramKey, kWebServiceIDKeyValue, "k");
    EXPECT_FALSE(Reg->WebServiceConfigured());
}

TEST_F(RegDetails, ConfiguredServiceGetsTheRequests) {
    TLoopbackHttpsServer Server;
    ASSERT_TRUE(Server.Start());
    Server.Answer = "ok:thanks";
    ConfigureService(Server);
    ASSERT_TRUE(Reg->WebServiceConfigured());
    TRecorder Caller;
    Reg->CanConnecToSQLZelvo(&Caller);
    // The answer arrives through the event loop, so the test pumps until it is there or the limit
    // runs out.
    ASSERT_TRUE(PumpUntil([&] { return Caller.Got.size() == 1; }, 20000));
    EXPECT_EQ(Caller.Got[0].Msg, ZM_ServiceReachable);
    EXPECT_EQ(Caller.Got[0].WParam, 1);
    ASSERT_TRUE(Reg->SendVersionCheck(&Caller));
    // The loop has not run since the version check was sent, so that request is certainly still
    // open.
    EXPECT_FALSE(Reg->GenWebAccess()) << "a new request while one runs is not started";
    ASSERT_TRUE(PumpUntil([&] { return Caller.Got.size() == 2; }, 20000));
    EXPECT_EQ(Caller.Got[1].Msg, ZM_WebReturned);
    EXPECT_EQ(Caller.Got[1].WParam, 8);
    EXPECT_EQ(Caller.Got[1].Text, "ok:thanks");
    ASSERT_EQ(Server.Requests.size(), 2);
    const QByteArray Body = Server.Requests[1].Body;
    EXPECT_EQ(Server.Requests[1].Path, "/svc/post");
    EXPECT_TRUE(Body.startsWith("ident=")) << Body.toStdString();
    EXPECT_TRUE(Body.contains("&action=v3&ID=")) << Body.toStdString();
    // The test never stores this identifier; it is there after the requests. The body carries it
    // enciphered with the configured key, not in clear.
    const QString ID = Store->ReadString(kProgramKey, kInstallIDValue);
    EXPECT_EQ(ID.size(), 36) << "a random install identifier";
    EXPECT_TRUE(Body.contains("&ID=" + TRegDetails::EncryptToHex(ID, "id key").toLatin1() + "&UserID="));
}

TEST_F(RegDetails, ForcedStopEndsARequestThatGetsNoAnswer) {
    TLoopbackHttpsServer Server;
    ASSERT_TRUE(Server.Start());
    Server.NeverAnswer = true;
    ConfigureService(Server);
    Settings.WriteCommandTimeout(120);
    TRecorder Caller;
    ASSERT_TRUE(Reg->SendVersionCheck(&Caller));
    // Waits until the server holds the request, so the stop hits one that is truly under way.
    ASSERT_TRUE(PumpUntil([&] { return Server.Requests.size() == 1; }, 20000));
    // With false the call only asks; with true it also ends the request and then reports that none
    // is running. The caller is still told, with -8.
    EXPECT_TRUE(Reg->WebAccessRunning(false));
    EXPECT_FALSE(Reg->WebAccessRunning(true)) << "stopped";
    ASSERT_TRUE(PumpUntil([&] { return Caller.Got.size() == 1; }, 20000));
    EXPECT_EQ(Caller.Got[0].WParam, -8);
}

TEST_F(RegDetails, EmailResultReachesTheCaller) {
    TLoopbackSmtpServer Server(false, true);
    ASSERT_TRUE(Server.Start());
    Store->WriteString(kProgramKey, kWebCAFileValue, TestCertificates().CAFile);
    // The mail settings are passed with each call, separate from the fixture's own Settings.
    TSystemSettings Mail;
    Mail.WriteEmail_Host("127.0.0.1");
    Mail.WriteEmail_Port(Server.serverPort());
    Mail.WriteEmail_User("u");
    Mail.WriteEmail_password("secret-pass");
    Mail.WriteEmail_Sender("s@example.test");
    Mail.WriteEmail_TLS(3);
    TEmail E;
    E.ToList = "to@example.test";
    E.ProjectItemID = 31;
    TRecorder Caller;
    Reg->SendEmail(&Caller, E, Mail);
    ASSERT_TRUE(PumpUntil([&] { return Caller.Got.size() == 1; }, 20000));
    EXPECT_EQ(Caller.Got[0].Msg, ZM_EmailSent);
    EXPECT_EQ(Caller.Got[0].WParam, 11) << Caller.Got[0].Text.toStdString();
    // LParam hands back the email's ProjectItemID, so a caller can match the result to its item.
    EXPECT_EQ(Caller.Got[0].LParam, 31);
    // An empty host makes the send fail with -11 and a text meant for the user.
    Mail.WriteEmail_Host(QString());
    Reg->SendEmail(&Caller, E, Mail);
    ASSERT_TRUE(PumpUntil([&] { return Caller.Got.size() == 2; }, 20000));
    EXPECT_EQ(Caller.Got[1].WParam, -11);
    EXPECT_EQ(Caller.Got[1].Text,
              "Please configure the email settings in System Settings before using the send email function.");
    // A caller that went away gets nothing.
    Reg->SendEmail(&Caller, E, Mail);
    // The result must still be pending at this point: had SendEmail answered directly, the count
    // would already be three. Pumping afterwards gives a late message the chance to show up.
    Reg->ForgetCaller(&Caller);
    PumpFor(300);
    EXPECT_EQ(Caller.Got.size(), 2);
}

} // namespace
