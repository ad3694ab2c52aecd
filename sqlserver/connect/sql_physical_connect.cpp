#include "sqlserver/connect/sql_physical_connect.h"

#include "core/base/errors.h"
#include "core/base/sql_literals.h"
#include "core/settings/base_connection.h"
#include "platform/dac/db_connection.h"
#include "platform/dac/db_connection_factory.h"
#include "platform/dac/db_error.h"

#include <QRegularExpression>

namespace {

const QString KNotCreated = QStringLiteral("Internal Error - Database connection not created");
constexpr int KDefaultConnectTimeout = 180;
constexpr int KDefaultCommandTimeout = 600;
// A connect slower than this marks the settings slow.
constexpr qint64 KSlowConnectMs = 3000;

// Connect failures that mean no server answers at that name or address.
bool IsNoServerText(const QString& Msg) {
    return Msg.contains(QLatin1String("target machine actively refused it")) ||
           Msg.contains(QLatin1String("could not open a connection to sql server")) ||
           Msg.contains(QLatin1String("no such host is known"));
}

// The layer reports an unreachable server as a connect error of a link state (08...); a refused login is 28000.
bool IsNoServerError(const EDbError& E) {
    return E.Kind() == TDbErrorKind::Connect && E.SqlState().startsWith(QLatin1String("08"));
}

QString DoubleQuotes(QString S) {
    return S.replace(u'"', QStringLiteral("\"\""));
}

} // namespace

const QString TSQLPhysicalConnect::KDefaultOdbcDriver = QStringLiteral("FreeTDS");

TSQLPhysicalConnect::TSQLPhysicalConnect(TDbConnectionFactory Factory) : FFactory(std::move(Factory)) {
    Trace(1942);
    if (!FFactory) FFactory = CreateDbConnection;
    ExecDelim = QStringLiteral("go");
    TDbConnectParams Params;
    Params.Provider = TDbProvider::SqlServer;
    Params.Options.insert(QStringLiteral("Driver"), OdbcDriver);
    FDB = FFactory(Params);
    if (!FDB) {
        FErrorMsg = KNotCreated;
        throw EZelvoError(KNotCreated);
    }
    FQ = CreateQuery();
    FQFetchRows = FetchRows(nullptr);
}

TSQLPhysicalConnect::~TSQLPhysicalConnect() {
    Trace(1946);
    try {
        if (FDB && DataLoadActive) FDB->Cancel();
    } catch (...) {
        // A destructor never raises: the close below ends the statement either way.
        LogSkipped("cancelling the data load", std::current_exception());
    }
    // The queries go before the connection they run on.
    for (std::unique_ptr<TDbQuery>* Query : {&FQ, &QOpenQry}) {
        CloseQuietly(Query->get());
        Query->reset();
    }
    QExec.reset();
    try {
        if (FDB) FDB->Close();
    } catch (...) {
        // A destructor never raises; the connection goes with the object.
        LogSkipped("closing the connection", std::current_exception());
    }
    FDB.reset();
}

TSQLConnection* TSQLPhysicalConnect::LocalConnectInfo() const {
    return dynamic_cast<TSQLConnection*>(FConnectInfo);
}

QString TSQLPhysicalConnect::GetSQLConnectText() {
    Trace(1941);
    QString Result;
    switch (const TSQLConnection* Settings = LocalConnectInfo(); Settings ? Settings->ReadDriverType() : adtUnknown) {
    case adtUnknown:
        Result = QStringLiteral("Unknown");
        break;
    case adtOLEDB:
        Result = QStringLiteral("Default OLE DB");
        break;
    case adtNative10:
        Result = QStringLiteral("Native Client 10");
        break;
    case adtNative11:
        Result = QStringLiteral("Native Client 11");
        break;
    case adtNative12:
        Result = QStringLiteral("Native Client 12");
        break;
    case adtMSOLEDB:
        Result = QStringLiteral("Microsoft OLE DB");
        break;
    }
    if (FDB) {
        if (const QString Client = FDB->ClientVersion(); !Client.isEmpty()) Result += QStringLiteral(", ") + Client;
    }
    return Result;
}

int TSQLPhysicalConnect::FetchRows(const TDbQuery* AQ) const {
    if (AQ && AQ == FQ.get()) return FQFetchRows;
    if (FConnectInfo && FConnectInfo->IsSlowConnect) return 1;
    return FUseServerSideCursor ? 2 : 25;
}

int TSQLPhysicalConnect::CommandTimeout() const {
    const int Seconds = FDB ? FDB->Params().CommandTimeoutSec : 0;
    return Seconds != 0 ? Seconds : KDefaultCommandTimeout;
}

std::unique_ptr<TDbQuery> TSQLPhysicalConnect::CreateQuery() {
    Trace(1943);
    if (!FDB) {
        FErrorMsg = KNotCreated;
        throw EZelvoError(KNotCreated);
    }
    // The layer's queries are forward-only and read-only and never describe parameters; the fetch size and the
    // command time-out are the connection's (FetchRows, CommandTimeout).
    return FDB->CreateQuery();
}

std::unique_ptr<TDbCommand> TSQLPhysicalConnect::CreateSQL() {
    Trace(1944);
    if (!FDB) {
        FErrorMsg = KNotCreated;
        throw EZelvoError(KNotCreated);
    }
    return std::make_unique<TDbCommand>(*FDB);
}

void TSQLPhysicalConnect::ReConfigSlow(TDbQuery* AQ) {
    if (FConnectInfo && FConnectInfo->IsSlowConnect && AQ && AQ == FQ.get()) FQFetchRows = 1;
}

bool TSQLPhysicalConnect::IsWinAuth(const TBaseConnection* Connect) {
    const auto* Settings = dynamic_cast<const TSQLConnection*>(Connect);
    return Connect && ((Settings && Settings->ReadUseWinAuth()) || Connect->ReadUserName().isEmpty());
}

void TSQLPhysicalConnect::SetNewConnection(TBaseConnection* Connect) {
    FDB->Close();
    TDbConnectParams Params = FDB->Params();
    Params.Provider = TDbProvider::SqlServer;
    Params.Server = Connect->ReadServerName();
    Params.User = Connect->ReadUserName();
    Params.IntegratedLogin = IsWinAuth(Connect);
    Params.Password = Params.IntegratedLogin ? QString() : Connect->ActualPassword();
    Params.Database = Connect->ReadDatabase();
    Params.Encrypt = Connect->ReadEncrypt();
    const auto* Settings = dynamic_cast<const TSQLConnection*>(Connect);
    Params.TrustServerCertificate = Params.Encrypt && Settings && Settings->TrustServerCertificate;
    Params.ApplicationName = QStringLiteral("sqlzelvo");
    Params.Options.insert(QStringLiteral("Driver"), OdbcDriver);
    Params.ConnectTimeoutSec = Connect->ConnectionTimeOut != 0 ? Connect->ConnectionTimeOut : KDefaultConnectTimeout;
    // The layer has one time-out for the queries and commands of a connection. Auto-commit stays on as the layer
    // keeps it: a script run closes the connection at its end, which would roll its changes back otherwise.
    Params.CommandTimeoutSec = Connect->CommandTimeout != 0 ? Connect->CommandTimeout : KDefaultCommandTimeout;
    FDB->SetParams(Params);
}

void TSQLPhysicalConnect::SetConnection(TBaseConnection* Connect) {
    Trace(1966);
    TBasePhysicalConnect::SetConnection(Connect);
    FErrorMsg.clear();
    ActualVersion.clear();
    TSQLConnection* Settings = LocalConnectInfo();
    if (!Settings) {
        FErrorMsg = QStringLiteral("The connection is not a type that is expected. Following an error of this type "
                                   "we recommed either check for updates or reinstall.");
        return;
    }
    if (!FDB) {
        FErrorMsg = KNotCreated;
        return;
    }
    try {
        SetNewConnection(Connect);
        switch (Settings->ReadDriverType()) {
        case adtUnknown:
            break;
        case adtOLEDB:
            FProvider = QStringLiteral("prSQL");
            break;
        case adtNative10:
            FProvider = QStringLiteral("prNativeClient");
            FNativeClientVersion = QStringLiteral("ncAuto");
            break;
        case adtNative11:
            FProvider = QStringLiteral("prNativeClient");
            FNativeClientVersion = QStringLiteral("nc2008");
            break;
        case adtNative12:
            FProvider = QStringLiteral("prNativeClient");
            FNativeClientVersion = QStringLiteral("nc2012");
            break;
        case adtMSOLEDB:
            FProvider = QStringLiteral("prMSOLEDB");
            FNativeClientVersion = QStringLiteral("ncAuto");
            break;
        }
        ReConfigSlow(FQ.get());
    } catch (const EZelvoError& E) {
        // settings that cannot be applied show up when the connection opens
        LogSkipped("applying the connection settings", E);
    }
}

bool TSQLPhysicalConnect::OpenConnection(TBaseConnection* Connect) {
    Trace(1962);
    TBasePhysicalConnect::OpenConnection(Connect);
    SetConnection(Connect);
    if (!FErrorMsg.isEmpty()) return false;
    TSQLConnection* Settings = LocalConnectInfo();
    auto CloseDbQuietly = [this] {
        try {
            FDB->Close();
        } catch (...) {
            // Teardown after a failed open: the open's own error is the one reported.
            LogSkipped("closing after a failed open", std::current_exception());
        }
    };
    const qint64 Start = Clock();
    try {
        FDB->Open();
        if (Clock() - Start > KSlowConnectMs) {
            Settings->IsSlowConnect = true;
            ReConfigSlow(FQ.get());
        }
        return true;
    } catch (const std::exception& E) {
        const auto* DbError = dynamic_cast<const EDbError*>(&E);
        QString Msg = ExceptionText(E);
        if (Msg.contains(QLatin1String("2000"))) {
            // Servers of that age answer the plain OLE DB driver only; the settings keep the choice.
            Settings->WriteDriverType(adtOLEDB);
            SetConnection(Connect);
            try {
                FDB->Open();
                return true;
            } catch (const std::exception& Again) {
                const auto* AgainError = dynamic_cast<const EDbError*>(&Again);
                TranslateConnectError(ExceptionText(Again), AgainError && IsNoServerError(*AgainError));
                CloseDbQuietly();
                return false;
            }
        }
        if (Settings->ReadEncrypt())
            Msg = FormatInvariant(u"%s\r\nEncrypted connection is active - see project options", Msg);
        TranslateConnectError(Msg, DbError && IsNoServerError(*DbError));
        CloseDbQuietly();
        return false;
    }
}

void TSQLPhysicalConnect::TranslateConnectError(const QString& Msg, bool NoServer) {
    Trace(1965);
    if (Msg == QLatin1String("OK")) {
        FErrorMsg.clear();
        return;
    }
    // Drivers may echo the connection string; the password never reaches a message.
    const QString Text = FConnectInfo ? DbHideSecret(Msg, FConnectInfo->ActualPassword()) : Msg;
    QString Target = FConnectInfo ? FConnectInfo->ReadServerName() : QString();
    if (FConnectInfo && !FConnectInfo->ReadDatabase().trimmed().isEmpty())
        Target += u'.' + FConnectInfo->ReadDatabase();
    if (Text.contains(QLatin1String("sql server service has been paused")))
        FErrorMsg = FormatInvariant(u"%s|Error Code: %d", Text, 1);
    else if (NoServer || IsNoServerText(Text))
        FErrorMsg = FormatInvariant(
            u"The Database Server %s was not found. Check your server name or IP address.|Error Message: %s %d", Target,
            Text, 1);
    else
        FErrorMsg = Text;
}

bool TSQLPhysicalConnect::CloseConnection() {
    Trace(1940);
    try {
        if (FQ) FQ->Close();
        if (FDB) FDB->Close();
        return true;
    } catch (const std::exception& E) {
        FErrorMsg = FormatInvariant(u"Failure during Load Close|Error : %s", ExceptionText(E));
        return false;
    }
}

QString TSQLPhysicalConnect::ExecuteFailureText(const std::exception& E) const {
    const auto* DbError = dynamic_cast<const EDbError*>(&E);
    if (DbError && DbError->IsTimeout())
        return QStringLiteral("Cannot complete task possibly due to timeout or server failure with limited disk "
                              "space.\r\nTry edit the project and set a higher Command Timeout. Code 80040E31h");
    return TBasePhysicalConnect::ExecuteFailureText(E);
}

QString TSQLPhysicalConnect::GenerateConnectionString(TSQLConnection* Connect) {
    Trace(1952);
    if (!Connect) return QString();
    if (Connect->ReadDriverType() == adtUnknown) {
        // No driver can be detected on this platform: the type stays unknown.
        Trace(1947);
        Connect->WriteDriverType(adtUnknown);
    }
    QString Provider;
    switch (Connect->ReadDriverType()) {
    case adtUnknown:
        return QString();
    case adtOLEDB:
        Provider = QStringLiteral("SQLOLEDB.1");
        break;
    case adtNative10:
        Provider = QStringLiteral("SQLNCLI.1");
        break;
    case adtNative11:
        Provider = QStringLiteral("SQLNCLI10.1");
        break;
    case adtNative12:
        Provider = QStringLiteral("SQLNCLI11.1");
        break;
    case adtMSOLEDB:
        Provider = QStringLiteral("MSOLEDBSQL");
        break;
    }
    Trace(1949);
    const QString Server = DoubleQuotes(Connect->ReadServerName());
    const QString User = DoubleQuotes(Connect->ReadUserName());
    const QString Password = DoubleQuotes(Connect->ActualPassword());
    const QString Database = DoubleQuotes(Connect->ReadDatabase());
    Trace(1950);
    const bool Integrated = Connect->ReadUseWinAuth() || Connect->ReadUserName().isEmpty();
    QString Format;
    QVariantList Args;
    if (Integrated) {
        Format = QStringLiteral("Provider=%s;Integrated Security=SSPI;Persist Security Info=False;Data Source=\"%s\"");
        Args = {Provider, Server};
    } else if (!Connect->ActualPassword().isEmpty()) {
        Format =
            QStringLiteral("Provider=%s;Persist Security Info=True;User ID=\"%s\";Password=\"%s\";Data Source=\"%s\";");
        Args = {Provider, User, Password, Server};
    } else {
        // The server stands bare here; one that could end the value is quoted like the others.
        const bool Bare = !Connect->ReadServerName().contains(QRegularExpression(QStringLiteral("[;\"=]|^\\s|\\s$")));
        Format = QStringLiteral("Provider=%s;Persist Security Info=True;User ID=\"%s\";%sData Source=%s");
        Args = {Provider, User, QString(), Bare ? Server : u'"' + Server + u'"'};
    }
    if (!Connect->ReadDatabase().isEmpty()) {
        Format += QStringLiteral(";Initial Catalog=\"%s\"");
        Args.append(Database);
    }
    Trace(1951);
    return FormatInvariantList(Format, Args);
}

QString TSQLPhysicalConnect::ServerVerAsTxt(int SvrVer) {
    Trace(1964);
    switch (SvrVer) {
    case sv7:
        return QStringLiteral("SQL Server 7.0");
    case sv8:
        return QStringLiteral("SQL Server 2000");
    case sv9:
        return QStringLiteral("SQL Server 2005");
    case svAZ:
        return QStringLiteral("Windows Azure SQL Database");
    case sv10:
        return QStringLiteral("SQL Server 2008");
    case svAZ12:
        return QStringLiteral("Windows Azure SQL Database V12");
    case sv11:
        return QStringLiteral("SQL Server 2012");
    case sv14:
        return QStringLiteral("SQL Server 2014");
    case sv16:
        return QStringLiteral("SQL Server 2016");
    case sv17:
        return QStringLiteral("SQL Server 2017");
    case sv19:
        return QStringLiteral("SQL Server 2019");
    default:
        return QStringLiteral("Unknown Server");
    }
}
