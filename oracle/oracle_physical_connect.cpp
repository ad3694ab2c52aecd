/*
 * Connects to an Oracle database and reads from its catalog what the rest of the program asks for:
 * version, schemas, privileges and compile errors. The constructor sets up one connection and one
 * shared query. SetConnection closes both, forgets the cached version and applies the chosen
 * settings before anything is opened again. Catalog reads share that single query through
 * OpenCatalog, so one result must be finished before the next begins. Failures to connect or read
 * mostly end up in FErrorMsg or the log, and the caller sees a false, empty or svoNA result.
 */
#include "oracle/oracle_physical_connect.h"

#include "core/base/errors.h"
#include "core/settings/base_connection.h"
#include "platform/dac/db_connection.h"
#include "platform/dac/db_connection_factory.h"
#include "platform/dac/db_error.h"
#include "platform/dac/db_query.h"
#include "platform/dac/oracle_client.h"
#include "platform/dac/oracle_connection.h"

#include <QRegularExpression>

namespace {

const QString KNotCreated = QStringLiteral("Internal Error - Database connection not created");
const QString KNoQuery =
    QStringLiteral("Unable to create an Oracle Query. This is unexpected and may indicate a problem with the Oracle "
                   "drivers. Try download drivers from Oracle.");
// Shown in place of a null column value, so that it differs from an empty string.
const QString KNull = QStringLiteral("(null)");
constexpr int KMaxText = 102400;

// Holds the settings that don't depend on the chosen connection. ApplySettings later copies the
// connection's current parameters and changes only server, login and mode, so the options here
// survive each switch.
TDbConnectParams CreateParams() {
    TDbConnectParams P;
    P.Provider = TDbProvider::Oracle;
    P.ApplicationName = QStringLiteral("sqlzelvo");
    // Auto-commit stays on: a script run that ends by closing the connection must not roll back its last DML.
    P.Options = {{QStringLiteral("AutoCommit"), QStringLiteral("true")},
                 {QStringLiteral("CharLength"), QStringLiteral("1")},
                 {QStringLiteral("ClientIdentifier"), QStringLiteral("sqlzelvo")},
                 {QStringLiteral("DateFormat"), QStringLiteral("YYYY-MM-DD")},
                 {QStringLiteral("EnableIntegers"), QStringLiteral("true")},
                 {QStringLiteral("EnableLargeInt"), QStringLiteral("true")},
                 {QStringLiteral("OptimizerMode"), QStringLiteral("omDefault")},
                 {QStringLiteral("StatementCache"), QStringLiteral("false")},
                 {QStringLiteral("ThreadSafety"), QStringLiteral("true")},
                 {QStringLiteral("UnicodeEnvironment"), QStringLiteral("true")},
                 {QStringLiteral("UseUnicode"), QStringLiteral("true")},
                 {QStringLiteral("Pooling"), QStringLiteral("false")}};
    return P;
}

} // namespace

// Tells which stored unit a statement compiles, trying CREATE first and then ALTER ... COMPILE.
// For example, create or replace package body hr."Emp" gives owner HR, name Emp and the one type
// PACKAGE BODY. When neither pattern matches it returns false and leaves Unit untouched.
bool OracleStatementUnit(const QString& Statement, TOracleStatementUnit& Unit) {
    // comments may come first; a name is quoted or plain, with its owner or without
    static const QString Lead = QStringLiteral("^(?:\\s|--[^\\n]*\\n|/\\*.*?\\*/)*");
    static const QString Named =
        QStringLiteral("(\"[^\"]+\"|[A-Za-z][\\w$#]*)(?:\\s*\\.\\s*(\"[^\"]+\"|[A-Za-z][\\w$#]*))?");
    // The two-word kinds stand before their one-word forms. Otherwise PACKAGE BODY X would match
    // as a package with the name BODY.
    static const QString Kinds = QStringLiteral(
        "(PACKAGE\\s+BODY|TYPE\\s+BODY|PACKAGE|TYPE|PROCEDURE|FUNCTION|TRIGGER|VIEW|LIBRARY|JAVA\\s+SOURCE)");
    const auto Options = QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;
    // The lookbehind accepts the word NAMED only straight after SOURCE. For the other kinds that
    // word is taken as the unit's own name.
    static const QRegularExpression Create(
        Lead +
            QStringLiteral("CREATE\\s+(?:OR\\s+REPLACE\\s+)?(?:(?:NO\\s*)?FORCE\\s+)?"
                           "(?:EDITIONING\\s+|EDITIONABLE\\s+(?:EDITIONING\\s+)?|NONEDITIONABLE\\s+)?"
                           "(?:AND\\s+(?:COMPILE|RESOLVE)\\s+)?(?:NOFORCE\\s+)?") +
            Kinds + QStringLiteral("(?:(?<=SOURCE)\\s+NAMED)?\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?") + Named,
        Options);
    // The optional last group holds the word after COMPILE and decides further down which parts of
    // a package or type are meant.
    static const QRegularExpression Alter(Lead + QStringLiteral("ALTER\\s+") + Kinds +
                                              QStringLiteral("\\s+(?:IF\\s+EXISTS\\s+)?") + Named +
                                              QStringLiteral("\\s+COMPILE\\b(?:\\s+(PACKAGE|SPECIFICATION|BODY)\\b)?"),
                                          Options);
    QRegularExpressionMatch M = Create.match(Statement);
    const bool Compiled = !M.hasMatch();
    if (Compiled) M = Alter.match(Statement);
    if (!M.hasMatch()) return false;
    // names outside quotes are stored upper case
    const auto Stored = [](const QString& N) { return N.startsWith(u'"') ? N.mid(1, N.size() - 2) : N.toUpper(); };
    // Line breaks or several blanks inside a two-word kind shrink to one blank, because this text
    // is later compared with the type column of all_errors.
    const QString Type = M.captured(1).toUpper().simplified();
    // Without a dot the first name group is the unit's name and the owner stays empty. With a dot
    // the first group is the owner and the second the name.
    Unit.Owner = M.captured(3).isEmpty() ? QString() : Stored(M.captured(2));
    Unit.Name = Stored(M.captured(3).isEmpty() ? M.captured(2) : M.captured(3));
    Unit.Types = QStringList{Type};
    // ALTER PACKAGE P COMPILE recompiles both parts, so Types becomes PACKAGE and PACKAGE BODY.
    // With BODY at the end only PACKAGE BODY is listed, and with SPECIFICATION only PACKAGE.
    if (Compiled && (Type == u"PACKAGE" || Type == u"TYPE")) {
        const QString Part = M.captured(4).toUpper();
        if (Part == u"BODY")
            Unit.Types = QStringList{Type + QStringLiteral(" BODY")};
        else if (Part != u"SPECIFICATION")
            Unit.Types << Type + QStringLiteral(" BODY");
    }
    return true;
}

TOracleVersion OracleVersionOfText(const QString& VersionText) {
    const QString T = VersionText.trimmed();
    if (T.startsWith(u"10")) return svo10i;
    if (T.startsWith(u"11")) {
        const QChar Fourth = T.size() > 3 ? T.at(3) : QChar();
        if (Fourth == u'1') return svo11i;
        if (Fourth == u'2') return svo11_2i;
        return svoNA;
    }
    if (T.startsWith(u"12")) return svo12;
    if (T.startsWith(u"18")) return svo18;
    if (T.startsWith(u"19")) return svo19;
    if (T.startsWith(u'8')) return svo8i;
    if (T.startsWith(u'9')) return svo9i;
    return svoNA;
}

// Turns a comma list into SQL literals, doubling quotes inside a name and dropping empty items:
// SYS, O'NEIL,, becomes 'SYS','O''NEIL'. A list without names gives an empty string, which lets
// GetSchemaList leave out its where clause, as an empty in () is not valid SQL.
QString OracleQuotedList(const QString& CommaList) {
    QStringList Items;
    for (const QString& Item : CommaList.split(u',')) {
        const QString Name = Item.trimmed();
        if (Name.isEmpty()) continue;
        Items << u'\'' + QString(Name).replace(u'\'', QStringLiteral("''")) + u'\'';
    }
    return Items.join(u',');
}

// A driver that fails to load does not make construction fail: the reason goes to FErrorMsg and
// the object lives on with FDB or FQ null. That is why the other methods test these pointers
// before using them.
TOraclePhysicalConnect::TOraclePhysicalConnect(TDbConnectionFactory Factory) {
    ExecDelim = QStringLiteral("/");
    try {
        // A factory passed in takes the place of CreateDbConnection; both receive the same fixed
        // parameters.
        FDB = (Factory ? Factory : TDbConnectionFactory(CreateDbConnection))(CreateParams());
        if (!FDB) {
            FErrorMsg = KNotCreated;
            throw EZelvoError(KNotCreated);
        }
        // Lets a query open the connection by itself, which GetSchemaList counts on when its own
        // reopening fails.
        FDB->SetAutoConnect(true);
        FQ = CreateQuery();
    } catch (const std::exception& E) {
        FErrorMsg =
            QStringLiteral("Driver Load Failed##Error during the Oracle driver initialize %1").arg(ExceptionText(E));
    }
}

TOraclePhysicalConnect::~TOraclePhysicalConnect() {
    try {
        // The queries are closed and released before the connection they were created on.
        if (FQ) FQ->Close();
        FQ.reset();
        QOpenQry.reset();
        QExec.reset();
        if (FDB) FDB->Close();
    } catch (...) {
        // A destructor never raises; the connection goes with the object.
        LogSkipped("closing the connection", std::current_exception());
    }
    // Placed after the handler so that the connection is released even when one of the closing
    // steps has raised.
    FDB.reset();
}

// Gives null when no connection is set or when it is of another kind, so each caller has to test
// the result.
TOracleConnection* TOraclePhysicalConnect::LocalConnectInfo() const {
    return dynamic_cast<TOracleConnection*>(FConnectInfo);
}

// The cast is needed because ServerVersion fills the version cache. On a first call this can
// therefore run a query, and a failed read counts as not supported.
bool TOraclePhysicalConnect::ReadIsSupported() const {
    return const_cast<TOraclePhysicalConnect*>(this)->ServerVersion() != svoNA;
}

// The caller owns the new query. A missing connection raises an error here, so the result need not
// be tested for that case.
std::unique_ptr<TDbQuery> TOraclePhysicalConnect::CreateQuery() {
    if (!FDB) {
        FErrorMsg = KNoQuery;
        throw EZelvoError(KNoQuery);
    }
    auto Query = FDB->CreateQuery();
    // read only and forward only; CHAR values keep their blanks
    Query->SetFetchMode(TDbFetchMode::Stream);
    return Query;
}

bool TOraclePhysicalConnect::ExecuteQuery(const QString& Query, int ScriptRowPos) {
    // Kept before the statement runs, because ExecuteFailureText gets only the exception and needs
    // the text to find the unit that was compiled.
    FRunning = Query;
    return TBasePhysicalConnect::ExecuteQuery(Query, ScriptRowPos);
}

QStringList TOraclePhysicalConnect::TakeExecuteWarnings() {
    return FDB ? FDB->TakeWarnings() : QStringList();
}

QString TOraclePhysicalConnect::ExecuteFailureText(const std::exception& E) const {
    QString Text = TBasePhysicalConnect::ExecuteFailureText(E);
    const auto* Db = dynamic_cast<const EDbError*>(&E);
    TOracleStatementUnit Unit;
    // Only the driver code for a unit compiled with errors, together with a statement that names
    // such a unit, leads to the extra lookup. In all other cases the base text is returned as it
    // is.
    if (!Db || Db->NativeCode() != KCompiledWithErrors || !FDB || !OracleStatementUnit(FRunning, Unit)) return Text;
    // the unit was created invalid: its compile errors say why
    try {
        // A query of its own leaves the shared FQ, and any result open on it, undisturbed.
        auto Q = FDB->CreateQuery();
        Q->SQL() << QStringLiteral("Select type, line, position, text From sys.all_errors")
                 << QStringLiteral("Where owner = NVL(?, SYS_CONTEXT('USERENV', 'CURRENT_SCHEMA')) And name = ? "
                                   "And type In (?, ?)")
                 << QStringLiteral("Order by type, sequence");
        // A null owner makes NVL fall back to the session's current schema. The statement has two
        // places for types, so with a single type First and Last bind the same value twice.
        Q->Params() = {Unit.Owner.isEmpty() ? QVariant() : QVariant(Unit.Owner), Unit.Name, Unit.Types.first(),
                       Unit.Types.last()};
        QStringList Errors;
        for (Q->Open(); !Q->Eof(); Q->Next())
            Errors << QStringLiteral("%1 %2 line %3, column %4: %5")
                          .arg(Q->Field(0).AsString(), Unit.Name, Q->Field(1).AsString(), Q->Field(2).AsString(),
                               Q->Field(3).AsString().trimmed());
        if (!Errors.isEmpty()) Text += QStringLiteral("\r\n") + Errors.join(QStringLiteral("\r\n"));
    } catch (const EDbError& Failure) {
        // Failing to read the details must not hide the first error, so it only adds a line to the
        // text.
        Text += QStringLiteral("\r\nThe compile errors could not be read: ") + Failure.ServerMessage();
    }
    return Text;
}

std::unique_ptr<TDbCommand> TOraclePhysicalConnect::CreateSQL() {
    if (!FDB) {
        FErrorMsg = KNotCreated;
        throw EZelvoError(KNotCreated);
    }
    return std::make_unique<TDbCommand>(*FDB);
}

// Although const, this opens the connection, runs a query and closes the connection again, because
// GetSchemaList does.
QString TOraclePhysicalConnect::ReadSchemaList() const {
    return const_cast<TOraclePhysicalConnect*>(this)->GetSchemaList();
}

void TOraclePhysicalConnect::ApplySettings(const TOracleConnection& Info) {
    TDbConnectParams P = FDB->Params();
    // With AuthType 1 no user or password is sent and the mode is cmNormal, whatever role the
    // settings hold.
    if (Info.AuthType == 1) {
        P.User.clear();
        P.Password.clear();
        P.Options[QStringLiteral("ConnectMode")] = QStringLiteral("cmNormal");
    } else {
        P.User = Info.ReadUserName();
        P.Password = Info.ActualPassword();
        static const char* const KModes[] = {"cmNormal", "cmSysOper", "cmSysDBA"};
        // The range test keeps the index inside the three-entry table. A role outside 0 to 2
        // leaves ConnectMode as it stands.
        if (Info.ReadRole() >= 0 && Info.ReadRole() <= 2)
            P.Options[QStringLiteral("ConnectMode")] = QLatin1String(KModes[Info.ReadRole()]);
    }
    // Both the TNS style and the non-direct mode need an installed Oracle client. Without a client
    // home, each style ends up as a direct connection by host, port and service.
    const bool HasHomes = !OracleClientHomes().isEmpty();
    if (Info.ReadConnectStyle() == octTNS && HasHomes) {
        P.Server = Info.NetworkAlias;
    } else {
        P.Options[QStringLiteral("Direct")] =
            Info.ReadConnectStyle() == octManual && HasHomes ? QStringLiteral("false") : QStringLiteral("true");
        // With host db1, port 1521 and name ORCL this gives db1:1521:ORCL for a SID and
        // db1:1521/ORCL for a service name.
        P.Server = QString::fromLatin1(Info.ReadNameAsSID() ? "%1:%2:%3" : "%1:%2/%3")
                       .arg(Info.ReadServerName())
                       .arg(Info.Port)
                       .arg(Info.ReadServiceName());
    }
    FDB->SetParams(P);
}

void TOraclePhysicalConnect::SetConnection(TBaseConnection* Connect) {
    TBasePhysicalConnect::SetConnection(Connect);
    // The next connection may lead to another server, so the cached version must go; otherwise
    // ServerVersion would keep answering for the old one.
    FVersionText.clear();
    FVersionKnown = false;
    if (!FDB) return;
    // Query and connection are closed before the new parameters are set, so the next open uses
    // them.
    if (FQ) FQ->Close();
    FDB->Close();
    if (const TOracleConnection* Info = LocalConnectInfo()) ApplySettings(*Info);
}

bool TOraclePhysicalConnect::OpenConnection(TBaseConnection* Connect) {
    FErrorMsg.clear();
    try {
        SetConnection(Connect);
        // SetConnection returns quietly without a connection object. Raising here sends that case
        // through the handler, so the caller gets false and a message.
        if (!FDB) throw EZelvoError(KNotCreated);
        FDB->Open();
        return true;
    } catch (const std::exception& E) {
        FErrorMsg = ExceptionText(E);
        return false;
    }
}

// Goes through SetConnection again, which clears the version cache, so the support check that
// follows does not rest on an earlier session's version.
bool TOraclePhysicalConnect::ReOpen() {
    return OpenConnection(FConnectInfo) && IsSupported();
}

// The connection and query objects are kept, so OpenConnection can use them again later.
bool TOraclePhysicalConnect::CloseConnection() {
    try {
        if (FQ) FQ->Close();
        if (FDB) FDB->Close();
        return true;
    } catch (const std::exception& E) {
        FErrorMsg = QStringLiteral("Failure during Load Close|Error : %1").arg(ExceptionText(E));
        return false;
    }
}

bool TOraclePhysicalConnect::IPTest(TBaseConnection* Connect) {
    // Without a connection object there is nothing to test, and true lets the caller go on to the
    // load.
    if (!FDB) return true;
    try {
        // After a successful test the connection stays open with these settings. Only database
        // errors are turned into false; other exceptions reach the caller.
        SetConnection(Connect);
        // the layer has no ping of its own: a connect reaches the listener and the login
        FDB->Open();
        return true;
    } catch (const EDbError& E) {
        // The caller says the server cannot be reached; the driver's reason goes to the log. The client's own failure
        // the load that follows reports in full, so it is not said twice.
        if (!IsOracleClientFailure(E.ServerMessage())) LogSkipped("testing the connection", E);
        return false;
    }
}

// The returned reference is the shared FQ itself. The next call closes it and replaces its text,
// so the caller must have read what it needs by then.
TDbQuery& TOraclePhysicalConnect::OpenCatalog(const QStringList& Lines) {
    if (!FQ) throw EZelvoError(KNoQuery);
    FQ->Close();
    FQ->SQL() = Lines;
    // The query object is reused, and values bound for an earlier statement must not carry over to
    // this one.
    FQ->Params().clear();
    FQ->Open();
    return *FQ;
}

TOracleVersion TOraclePhysicalConnect::ServerVersion() {
    TOracleConnection* Info = LocalConnectInfo();
    if (!Info) return svoNA;
    try {
        // The server is asked once per SetConnection. If the query returns no row, the empty text
        // is cached too and later calls give svoNA without asking again. If it raises, the flag
        // stays false and the next call tries anew.
        if (!FVersionKnown) {
            TDbQuery& Q = OpenCatalog({QStringLiteral("Select version From sys.product_component_version Where "
                                                      "Upper(product) Like 'ORACLE%' Or Upper(product) Like "
                                                      "'PERSONAL ORACLE%'")});
            FVersionText = Q.Eof() ? QString() : Q.Field(0).AsString();
            FVersionKnown = true;
            Q.Close();
        }
        Info->ActualVersion = FVersionText;
        ActualVersion = FVersionText;
        return OracleVersionOfText(FVersionText);
    } catch (const std::exception& E) {
        FErrorMsg = ExceptionText(E);
        return svoNA;
    }
}

// Once a version has been read from the server, its full text wins over the name the base class
// has for SvrVer.
QString TOraclePhysicalConnect::ServerVerAsTxt(int SvrVer) {
    const QString Base = TBasePhysicalConnect::ServerVerAsTxt(SvrVer);
    return FVersionKnown && !FVersionText.isEmpty() ? FVersionText : Base;
}

// Returns the user names in upper case, joined by commas without blanks. The connection is closed
// at the end, after a failure too, so a caller that wants to go on must open it again.
QString TOraclePhysicalConnect::GetSchemaList() {
    QString Result;
    const TOracleConnection* Info = LocalConnectInfo();
    if (!Info) return Result;
    try {
        // the query connects by itself should the open not succeed; a failure shows there
        ReOpen();
        QStringList Lines{QStringLiteral("Select users.username"), QStringLiteral("From sys.all_users users")};
        // the filter comes from the settings file: each item stays one literal
        if (const QString Filter = OracleQuotedList(Info->SystemSchemaFilter); !Filter.isEmpty())
            Lines << QStringLiteral("where not users.username in (") + Filter + QStringLiteral(") ");
        Lines << QStringLiteral("Order by users.username");
        for (TDbQuery& Q = OpenCatalog(Lines); !Q.Eof(); Q.Next()) {
            if (Q.Field(0).IsNull()) continue;
            if (!Result.isEmpty()) Result += u',';
            Result += Q.Field(0).AsString().toUpper();
        }
    } catch (const std::exception& Skipped) {
        // what was collected stands
        LogSkipped("listing the schemas", Skipped);
    }
    CloseConnection();
    return Result;
}

// Fills the privilege flags once and then answers from PermissionsChecked. That flag is set only
// after both queries have been read, so a failure part way leads to a full new check on the next
// call. Flags are only ever switched on here.
bool TOraclePhysicalConnect::CheckUserPermissions() {
    if (PermissionsChecked) return true;
    const TOracleConnection* Info = LocalConnectInfo();
    if (!Info) return false;
    bool Result = false;
    try {
        // an unsupported level still gets its check; the loader's own reopening refuses it
        ReOpen();
        // Pairs a privilege name with the member it switches on. A further privilege needs only
        // its member and one more row in the table.
        struct TPriv {
            const char* Name;
            bool TOraclePhysicalConnect::*Flag;
        };
        static const TPriv KPrivs[] = {{"SELECT ANY TABLE", &TOraclePhysicalConnect::SelectAnyTable},
                                       {"SELECT ANY DICTIONARY", &TOraclePhysicalConnect::SelectAnyDictionary},
                                       {"CREATE ANY TRIGGER", &TOraclePhysicalConnect::CreateAnyTrigger},
                                       {"EXECUTE ANY PROCEDURE", &TOraclePhysicalConnect::ExecuteAnyProcedure},
                                       {"EXECUTE ANY TYPE", &TOraclePhysicalConnect::ExecuteAnyType},
                                       {"CREATE SESSION", &TOraclePhysicalConnect::CreateSession},
                                       {"SELECT ANY SEQUENCE", &TOraclePhysicalConnect::SelectAnySequence}};
        for (TDbQuery& Q = OpenCatalog({QStringLiteral("Select privilege"), QStringLiteral("From sys.user_sys_privs")});
             !Q.Eof(); Q.Next()) {
            if (Q.Field(0).IsNull()) continue;
            const QString Privilege = Q.Field(0).AsString();
            for (const TPriv& P : KPrivs)
                if (Privilege == QLatin1String(P.Name)) this->*P.Flag = true;
        }
        // This reuses the shared query, so the loop over the privileges has to be finished before
        // it starts.
        for (TDbQuery& Q = OpenCatalog({QStringLiteral("Select role"), QStringLiteral("From session_roles"),
                                        QStringLiteral("Where role in ('DBA', 'SELECT_CATALOG_ROLE')")});
             !Q.Eof(); Q.Next()) {
            const QString Role = Q.Field(0).AsString();
            if (Role == u"DBA") DBARole = true;
            if (Role == u"SELECT_CATALOG_ROLE") SelectCatalogRole = true;
        }
        // Role 2 is the one ApplySettings maps to cmSysDBA, so it counts as DBA even when
        // session_roles does not list that role.
        if (Info->ReadRole() == 2) DBARole = true;
        PermissionsChecked = true;
        Result = true;
    } catch (const std::exception& E) {
        LogSkipped("checking the user's permissions", E);
        Result = false;
    }
    CloseConnection();
    return Result;
}

// Copies the current row into text and hands it to OnDataLoad. A null query gives a row without
// columns, which is still delivered.
void TOraclePhysicalConnect::SetRow(TDbQuery* RS, int Status) {
    TRowData Row;
    const int Count = RS ? RS->FieldCount() : 0;
    Row.ColData.resize(Count);
    for (int I = 0; I < Count; ++I) {
        // Cancelling part way drops the whole row, so the handler does not receive a half-filled
        // one.
        if (CheckCancelled()) return;
        QString& Text = Row.ColData[I].Text;
        // Each field has its own handler: a value that cannot be read shows its error text, and
        // the remaining columns still load.
        try {
            const TDbField F = RS->Field(I);
            if (F.IsNull()) {
                Text = KNull;
            } else if (IsDbBinaryKind(F.Kind())) {
                const QByteArray Bytes = F.AsBytes();
                // Binary values become hex at full length; the KMaxText limit applies to the text
                // branch only.
                Text = BytesToHex(Bytes, int(Bytes.size()));
            } else {
                Text = F.AsString().left(KMaxText);
            }
        } catch (const std::exception& E) {
            Text = ExceptionText(E);
        }
    }
    if (!OnDataLoad) return;
    Row.Status = Status;
    TDataStatus Answer = dsRow;
    OnDataLoad(this, &Row, 0, Answer);
}
