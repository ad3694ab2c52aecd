/*
 * Keeps one MySQL connection with a shared query and answers questions about the server: version,
 * SSL state, databases, character sets and packet size. SetConnection copies the settings over,
 * OpenConnection opens with them, and the methods that ask the server open on demand through
 * EnsureOpen. Most catalog reads go through OpenCatalog and its one query, so a result must be
 * finished before the next begins. Failures to reach the server mostly end in FErrorMsg or the log
 * rather than in an exception.
 */
#include "mysql/mysql_physical_connect.h"

#include "core/base/errors.h"
#include "core/settings/base_connection.h"
#include "platform/dac/db_connection.h"
#include "platform/dac/db_connection_factory.h"
#include "platform/dac/db_error.h"
#include "platform/dac/db_query.h"

#include <QRegularExpression>
#include <QThread>

namespace {

const QString KNotCreated = QStringLiteral("Internal Error - Database connection not created");
const QString KNoTunnel =
    QStringLiteral("The HTTP tunnel is not available: the MySQL client library in use cannot connect through an HTTP "
                   "tunnel. Turn the tunnel off to connect directly.");
const QString KNoEmbedded =
    QStringLiteral("The embedded MySQL server is not available: the MySQL client library in use cannot start one. "
                   "Turn the embedded server off to connect to a server.");
// Defaults in seconds, used by the constructor and again by SetConnection when the connection
// gives no timeout of its own.
constexpr int KConnectTimeout = 180;
constexpr int KCommandTimeout = 300;

} // namespace

const QString& MySQLWrongClassMessage() {
    static const QString KText = QStringLiteral("The connection is not a type that is expected. Following an error of "
                                                "this type we recommed either check for updates or reinstall.");
    return KText;
}

// Doubles backslashes and single quotes, so it's a\b becomes it''s a\\b. MySQL reads a backslash
// in a string as an escape by default. The enclosing quotes are left to the caller.
QString MySQLLiteralBody(const QString& Text) {
    QString Result = Text;
    Result.replace(u'\\', QStringLiteral("\\\\"));
    Result.replace(u'\'', QStringLiteral("''"));
    return Result;
}

// Backquotes in the name are doubled, so the name cannot close its own quoting.
QString MySQLBackQuoted(const QString& Name) {
    QString Body = Name;
    Body.replace(u'`', QStringLiteral("``"));
    return u'`' + Body + u'`';
}

TMySQLPhysicalConnect::TMySQLPhysicalConnect() {
    ActualVersion.clear();
    // the script runner then picks the MySQL delimiter
    ExecDelim.clear();
    TDbConnectParams Params;
    Params.Provider = TDbProvider::MySql;
    Params.ConnectTimeoutSec = KConnectTimeout;
    Params.CommandTimeoutSec = KCommandTimeout;
    // The connection has to exist before CreateQuery runs below, as that throws without one.
    FDB = CreateDbConnection(Params);
    FDB->SetAutoConnect(true);
    FQ = CreateQuery();
}

// Tears down in order of dependence: a running load is cancelled, then the queries and the command
// go, and the connection they run on goes last.
TMySQLPhysicalConnect::~TMySQLPhysicalConnect() {
    try {
        if (DataLoadActive.load() && FDB) FDB->Cancel();
    } catch (...) {
        // A destructor never raises: the close below ends the statement either way.
        LogSkipped("cancelling the data load", std::current_exception());
    }
    CloseQuietly(FQ.get());
    FQ.reset();
    // the base's own query and command run on FDB too
    QOpenQry.reset();
    QExec.reset();
    try {
        if (FDB) FDB->Close();
    } catch (...) {
        // A destructor never raises; the connection goes with the object.
        LogSkipped("closing the connection", std::current_exception());
    }
    FDB.reset();
}

TMySQLConnection* TMySQLPhysicalConnect::LocalConnectInfo() const {
    return dynamic_cast<TMySQLConnection*>(FConnectInfo);
}

// Asking for the version stores it and may open the connection, so the const is cast away here.
bool TMySQLPhysicalConnect::ReadIsSupported() const {
    return const_cast<TMySQLPhysicalConnect*>(this)->GetServerVersion() != svMyNA;
}

// Never returns null: a missing connection is noted in FErrorMsg and thrown as well.
std::unique_ptr<TDbQuery> TMySQLPhysicalConnect::CreateQuery() {
    if (!FDB) {
        FErrorMsg = KNotCreated;
        throw EZelvoError(KNotCreated);
    }
    auto Query = FDB->CreateQuery();
    Query->SetFetchMode(TDbFetchMode::Stream);
    return Query;
}

std::unique_ptr<TDbCommand> TMySQLPhysicalConnect::CreateSQL() {
    if (!FDB) {
        FErrorMsg = KNotCreated;
        throw EZelvoError(KNotCreated);
    }
    return std::make_unique<TDbCommand>(*FDB);
}

// Warning 1196: "Some non-transactional changed tables couldn't be rolled back".
bool TMySQLPhysicalConnect::RollbackLeftChanges() {
    bool Left = false;
    try {
        std::unique_ptr<TDbQuery> Q = CreateQuery();
        Q->SetText(QStringLiteral("SHOW WARNINGS"));
        Q->Open();
        // The columns are level, code and message, so field 1 holds the code. The loop stops at
        // the first match.
        for (; !Q->Eof() && !Left; Q->Next())
            Left = Q->FieldCount() > 1 && !Q->Field(1).IsNull() && Q->Field(1).AsInt64() == 1196;
        Q->Close();
    } catch (const std::exception& E) {
        LogSkipped("reading the warnings of a rollback", E);
    }
    return Left;
}

// Gives an empty string, not a bare USE, when the connection names no database, so callers have to
// test for it.
QString TMySQLPhysicalConnect::UseDatabaseStatement() const {
    const QString Db = ReadSchemaList();
    return Db.isEmpty() ? QString() : QStringLiteral("USE ") + MySQLBackQuoted(Db);
}

QString TMySQLPhysicalConnect::ServerIdentity() const {
    const TMySQLConnection* Info = LocalConnectInfo();
    return Info ? QStringLiteral("%1:%2").arg(Info->ReadServerName()).arg(Info->Port)
                : TBasePhysicalConnect::ServerIdentity();
}

// DATABASE() is null while no database is selected. The comparison then matches no row and the
// server names no triggers.
std::optional<QStringList> TMySQLPhysicalConnect::PresentTriggers(const QStringList& Names) {
    return NamesTheServerGives(
        QStringLiteral("SELECT TRIGGER_NAME FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = "
                       "DATABASE()"),
        Names, "asking which triggers are there");
}

QString TMySQLPhysicalConnect::ReadSchemaList() const {
    const TMySQLConnection* Info = LocalConnectInfo();
    return Info ? Info->ReadDatabase() : QString();
}

// Reports a wrong class or a missing connection through FErrorMsg and leaves FConnectInfo as it
// was. Clearing ActualVersion makes the next GetServerVersion ask the new server.
void TMySQLPhysicalConnect::SetConnection(TBaseConnection* Connect) {
    FErrorMsg.clear();
    ActualVersion.clear();
    auto* Info = dynamic_cast<TMySQLConnection*>(Connect);
    if (!Info) {
        FErrorMsg = MySQLWrongClassMessage();
        return;
    }
    if (!FDB) {
        FErrorMsg = KNotCreated;
        return;
    }
    try {
        // the base's schema-include list stays empty: a MySQL side is one database
        FConnectInfo = Connect;
        FDB->Close();
        // Starts from the present parameters, so the provider chosen in the constructor stays set.
        TDbConnectParams Params = FDB->Params();
        Params.Server = Info->ReadServerName();
        Params.User = Info->ReadUserName();
        Params.Password = Info->ReadPassword();
        Params.Database = Info->ReadDatabase();
        Params.Port = Info->Port > 0 ? unsigned(Info->Port) : 0;
        // The two timeouts treat odd values differently: a negative connect timeout falls back to
        // 180, while a negative command timeout is passed on and only 0 becomes 300.
        Params.ConnectTimeoutSec = Info->ConnectionTimeOut > 0 ? Info->ConnectionTimeOut : KConnectTimeout;
        Params.CommandTimeoutSec = Info->CommandTimeout != 0 ? Info->CommandTimeout : KCommandTimeout;
        // the layer checks the server's certificate against CA
        Params.Encrypt = Info->UseSSL;
        // The certificate settings are blanked when SSL is off, so none linger from a connection
        // used before.
        Params.SslCa = Info->UseSSL ? Info->CA : QString();
        Params.SslCert = Info->UseSSL ? Info->Cert : QString();
        Params.SslKey = Info->UseSSL ? Info->SSLKey : QString();
        Params.SslCipher = Info->UseSSL ? Info->CipherList : QString();
        FDB->SetParams(Params);
    } catch (const std::exception& E) {
        // a connection that cannot take the settings fails at the open
        LogSkipped("applying the connection settings", E);
    }
}

// Returns false with the reason in FErrorMsg. The settings are applied first, then the modes that
// cannot be served are refused before the server is contacted.
bool TMySQLPhysicalConnect::OpenConnection(TBaseConnection* Connect) {
    TBasePhysicalConnect::OpenConnection(Connect);
    SetConnection(Connect);
    if (!FErrorMsg.isEmpty()) return false;
    // Cannot be null here: SetConnection leaves an error for a connection of another class, and
    // that has already returned.
    const TMySQLConnection* Info = LocalConnectInfo();
    if (Info->UseTunnel) {
        FErrorMsg = KNoTunnel;
        return false;
    }
    if (Info->UseEmbedded) {
        FErrorMsg = KNoEmbedded;
        return false;
    }
    try {
        FDB->Open();
    } catch (const EDbError& E) {
        // The message may be shown to the user, so it passes through DbHideSecret with the
        // password before it is kept.
        FErrorMsg = DbHideSecret(E.Message(), Info->ReadPassword());
        return false;
    } catch (const std::exception& E) {
        FErrorMsg = DbHideSecret(ExceptionText(E), Info->ReadPassword());
        return false;
    }
    return true;
}

// The query is closed before its connection. True comes back even after a failure, so a caller who
// cares has to look at FErrorMsg.
bool TMySQLPhysicalConnect::CloseConnection() {
    try {
        if (FQ) FQ->Close();
        if (FDB) FDB->Close();
    } catch (const std::exception& E) {
        FErrorMsg = QStringLiteral("Failure during Load Close|Error : %1").arg(ExceptionText(E));
    }
    return true;
}

// Needs FDB to exist and lets a failed open throw; the callers catch it.
void TMySQLPhysicalConnect::EnsureOpen() {
    if (!FDB->Connected()) FDB->Open();
}

// The character after "5." picks the level, so "5.6.40" gives svMy56, and another or missing
// character gives svMy57. MariaDB is settled before that and always counts as svMy57. Empty text,
// or text starting with neither 5 nor 6, returns Previous.
TMySQLVersion TMySQLPhysicalConnect::VersionLevel(const QString& VersionText, TMySQLVersion Previous, bool& IsMariaDB) {
    IsMariaDB = VersionText.contains(QStringLiteral("MariaDB"), Qt::CaseInsensitive);
    if (IsMariaDB) return svMy57;
    if (VersionText.startsWith(u'5')) {
        switch (VersionText.size() > 2 ? VersionText[2].unicode() : 0) {
        case '0':
            return svMy50;
        case '1':
            return svMy51;
        case '5':
            return svMy55;
        case '6':
            return svMy56;
        default:
            return svMy57;
        }
    }
    if (VersionText.startsWith(u'6')) return svMy6;
    return Previous;
}

// Packs the version into one comparable number: "8.0.32" becomes 80032, and "10.4" without a third
// part becomes 100400. Text that does not start with a version gives 0.
int TMySQLPhysicalConnect::VersionNumber(const QString& VersionText) {
    static const QRegularExpression KVersion(QStringLiteral("^(\\d+)\\.(\\d+)(?:\\.(\\d+))?"));
    QString Text = VersionText;
    // MariaDB servers may put "5.5.5-" before their real version. Cutting those six characters
    // turns "5.5.5-10.4.12-MariaDB" into 100412 instead of 50505.
    if (Text.startsWith(u"5.5.5-") && Text.contains(QStringLiteral("MariaDB"), Qt::CaseInsensitive)) Text = Text.mid(6);
    const QRegularExpressionMatch M = KVersion.match(Text);
    if (!M.hasMatch()) return 0;
    return M.captured(1).toInt() * 10000 + M.captured(2).toInt() * 100 + M.captured(3).toInt();
}

// The server is asked only while ActualVersion is empty; the level, the MariaDB flag and the
// number are worked out from the stored text on each call.
TMySQLVersion TMySQLPhysicalConnect::GetServerVersion() {
    if (ActualVersion.isEmpty() && FDB) {
        try {
            EnsureOpen();
            ActualVersion = FDB->ServerVersion();
        } catch (const std::exception& Skipped) {
            // an unreachable server has no version; the level stays as it was
            LogSkipped("reading the server version", Skipped);
        }
    }
    if (FConnectInfo) FConnectInfo->ActualVersion = ActualVersion;
    bool MariaDB = false;
    FServerVersion = VersionLevel(ActualVersion, FServerVersion, MariaDB);
    FIsMariaDB = MariaDB;
    FVersionNumber = VersionNumber(ActualVersion);
    return FServerVersion;
}

QString TMySQLPhysicalConnect::ServerVerAsTxt(int SvrVer) {
    const QString Result = TBasePhysicalConnect::ServerVerAsTxt(SvrVer);
    return ActualVersion.isEmpty() ? Result : ActualVersion;
}

QString TMySQLPhysicalConnect::FilterLiteral(const QString& Entry) const {
    return MySQLLiteralBody(Entry);
}

// Returns the shared query, opened on its first row. The next call closes that result, so a loop
// over it must not call another method that reads through OpenCatalog.
TDbQuery& TMySQLPhysicalConnect::OpenCatalog(const QString& Sql) {
    FQ->Close();
    FQ->SetText(Sql);
    FQ->Params().clear();
    FQ->Open();
    return *FQ;
}

// SHOW STATUS and SHOW VARIABLES give a name and a value, so the value is field 1. False means no
// row or a null; an empty value still counts as found, which is why the SSL check tests for
// emptiness too.
bool TMySQLPhysicalConnect::FirstRowValue(const QString& Sql, QString& Value) {
    Value.clear();
    OpenCatalog(Sql);
    bool Found = false;
    if (!FQ->Eof() && FQ->FieldCount() > 1 && !FQ->Field(1).IsNull()) {
        Value = FQ->Field(1).AsString();
        Found = true;
    }
    FQ->Close();
    return Found;
}

// True needs both a cipher and a protocol version from the server, and both are then stored in the
// connection info. An unencrypted session shows an empty cipher, and only in that case is the
// server asked whether SSL is disabled.
bool TMySQLPhysicalConnect::IsSSLActive() {
    SSLDisabled = false;
    try {
        EnsureOpen();
        QString Cipher;
        QString Version;
        // LIKE patterns escaped: "_" would match any character
        if (FirstRowValue(QStringLiteral("SHOW STATUS LIKE 'Ssl\\_cipher';"), Cipher) && !Cipher.isEmpty()) {
            if (FirstRowValue(QStringLiteral("SHOW STATUS LIKE 'Ssl\\_version';"), Version) && !Version.isEmpty()) {
                if (TMySQLConnection* Info = LocalConnectInfo()) {
                    Info->SSL_Version = Version;
                    Info->SSL_Cipher = Cipher;
                    return true;
                }
            }
            return false;
        }
        SSLDisabled = IsSSLDisabled();
    } catch (const EZelvoError& E) {
        // A server that cannot be asked shows no cipher: the connection runs as it is.
        LogSkipped("reading the SSL cipher", E);
    }
    return false;
}

bool TMySQLPhysicalConnect::IsSSLDisabled() {
    try {
        EnsureOpen();
        QString HaveSSL;
        if (FirstRowValue(QStringLiteral("SHOW GLOBAL VARIABLES LIKE 'have\\_ssl';"), HaveSSL) &&
            HaveSSL.compare(QStringLiteral("DISABLED"), Qt::CaseInsensitive) == 0) {
            SSLDisabled = true;
            return true;
        }
    } catch (const EZelvoError& E) {
        // A server that cannot be asked is not taken to refuse SSL.
        LogSkipped("reading the SSL setting", E);
    }
    return false;
}

// Returns the names joined by commas and closes the connection afterwards, even if it was open
// before the call.
QString TMySQLPhysicalConnect::GetDatabaseList() {
    const TMySQLConnection* Info = LocalConnectInfo();
    if (!Info) return QString();
    FDatabaseList.clear();
    try {
        EnsureOpen();
        for (OpenCatalog(QStringLiteral("SHOW DATABASES")); !FQ->Eof(); FQ->Next()) {
            const QString Name = FQ->Field(0).AsString();
            // Only INFORMATION_SCHEMA is held back, in any case of letters; other system databases
            // such as mysql stay in the list.
            if (!Info->LoadSystemDatabases && Name.toUpper() == u"INFORMATION_SCHEMA") continue;
            if (!FDatabaseList.isEmpty()) FDatabaseList += u',';
            FDatabaseList += Name;
        }
        FQ->Close();
        FDB->Close();
    } catch (const std::exception& E) {
        // A list read halfway is thrown away, so the caller gets either the whole list or an empty
        // one.
        FDatabaseList.clear();
        FErrorMsg = QStringLiteral("Cannot load the list of databases|%1").arg(ExceptionText(E));
        CloseConnection();
    }
    return FDatabaseList;
}

// Fills two lists separated by semicolons that run in step: entry n of CollationList is the
// default collation of entry n of CharSetList. Both carry the description after " - ".
QString TMySQLPhysicalConnect::GetCollationList() {
    TMySQLConnection* Info = LocalConnectInfo();
    if (!Info) return QString();
    Info->CharSetList.clear();
    Info->CollationList.clear();
    try {
        EnsureOpen();
        for (OpenCatalog(QStringLiteral("SHOW CHARACTER SET;")); !FQ->Eof(); FQ->Next()) {
            const QString Description = FQ->Field(1).AsString();
            if (!Info->CharSetList.isEmpty()) {
                Info->CharSetList += u';';
                Info->CollationList += u';';
            }
            Info->CharSetList += FQ->Field(0).AsString() + QStringLiteral(" - ") + Description;
            Info->CollationList += FQ->Field(2).AsString() + QStringLiteral(" - ") + Description;
        }
        FQ->Close();
    } catch (const std::exception&) {
        // The failure comes back as text in place of the list, FErrorMsg is not set, and the lists
        // in the connection info may hold the rows read so far.
        return QStringLiteral("Failed to retrieve data");
    }
    return Info->CharSetList;
}

void TMySQLPhysicalConnect::Set_MaxPacket() {
    TBasePhysicalConnect::Set_MaxPacket();
    if (!LocalConnectInfo()) return;
    try {
        EnsureOpen();
        QString Value;
        if (FirstRowValue(QStringLiteral("SHOW VARIABLES LIKE 'max\\_allowed\\_packet'"), Value)) {
            bool Ok = false;
            const int Size = Value.toInt(&Ok);
            // The base has run first, so a value that is missing or does not fit an int leaves its
            // size in place.
            if (Ok) MaxPacketSize = Size;
        }
    } catch (const EZelvoError& Skipped) {
        // The packet size keeps its default when the server cannot be asked.
        LogSkipped("reading the packet size", Skipped);
    }
    // Closes the connection on success and on failure alike, so whatever runs next has to open it
    // again.
    CloseConnection();
}
