// The server's and the database's facts, read on the catalog query and cached.

#include "core/base/errors.h"
#include "sqlserver/connect/sql_physical_connect.h"

#include "core/base/sql_literals.h"
#include "core/settings/base_connection.h"
#include "platform/dac/db_connection.h"
#include "platform/dac/db_query.h"
#include "sqlserver/connect/odbc_link.h"

namespace {

// Closes the query on every way out.
class TQueryScope {
public:
    // Throwing here, before anything is sent, turns a missing catalog query into an ordinary error
    // for the caller's catch block. All readers share this one query, and the scope empties it
    // first because they append their statements with <<. Two scopes must not overlap, since the
    // inner one would close the outer one's result. That is why methods that need the server
    // version fetch it before they open their own scope.
    explicit TQueryScope(TDbQuery* Query) : FQuery(Query) {
        if (!FQuery) throw EZelvoError(QStringLiteral("The connection has no catalog query"));
        FQuery->Close();
        FQuery->SQL().clear();
    }
    // Runs during unwinding too, so the query is already closed when the caller's catch block
    // starts.
    ~TQueryScope() { CloseQuietly(FQuery); }
    // A copy would close the query while the first scope is still reading rows from it.
    TQueryScope(const TQueryScope&) = delete;
    TQueryScope& operator=(const TQueryScope&) = delete;

private:
    // Not owned: the connection keeps the query in FQ and it outlives the scope.
    TDbQuery* FQuery;
};

// The number the leading decimal digits of a text form; 0 without any.
int LeadingNumber(const QString& Text) {
    // "15.0.2000.5" gives 15, because the first dot ends the loop. The bound of 100000 is tested
    // before each further digit, so the result stays near a million at most and cannot overflow an
    // int.
    int Result = 0;
    for (const QChar C : Text.trimmed()) {
        if (!C.isDigit() || Result > 100000) break;
        Result = Result * 10 + C.digitValue();
    }
    return Result;
}

// Major versions and compatibility levels (divided by 10) name the same versions.
TSQLServerVersion VersionOfMajor(int Major, TSQLServerVersion Other) {
    // From major 12 on, the enumerator no longer carries the major number: 12 is sv14 and 13 is
    // sv16. Compatibility level 130 arrives as 13 and therefore also gives sv16. The caller
    // chooses the answer for unknown numbers: svNA for a server version, sv16 for a compatibility
    // level.
    switch (Major) {
    case 7:
        return sv7;
    case 8:
        return sv8;
    case 9:
        return sv9;
    case 10:
        return sv10;
    case 11:
        return sv11;
    case 12:
        return sv14;
    case 13:
        return sv16;
    case 14:
        return sv17;
    case 15:
        return sv19;
    default:
        return Other;
    }
}

bool IsFrom2012(TSQLServerVersion V) {
    // Rests on the declaration order of TSQLServerVersion: an enumerator placed between sv11 and
    // sv19 is treated as 2012 or later by all callers.
    return V >= sv11 && V <= sv19;
}

// A folder as the server names it, as a Windows path: a file's folder, or the folder itself, with a trailing
// backslash. The server's paths are not this machine's, so no local file routine may read them.
QString NormalizeServerFolder(const QString& Value) {
    // A dot after the last backslash or colon marks a file name. "D:\Data\master.mdf" becomes
    // "D:\Data\" and "D:\Data" becomes "D:\Data\". Without any separator the search starts at
    // position 0, since lastIndexOf gives -1. An empty text becomes a single backslash.
    const qsizetype Slash = std::max(Value.lastIndexOf(u'\\'), Value.lastIndexOf(u':'));
    const bool IsFile = Value.indexOf(u'.', Slash + 1) >= 0;
    if (IsFile) {
        const qsizetype Cut = Value.lastIndexOf(u'\\');
        return Cut >= 0 ? Value.left(Cut + 1) : QStringLiteral("\\");
    }
    return Value.endsWith(u'\\') ? Value : Value + u'\\';
}

} // namespace

// Needs the settings set by SetConnection; without them the answer is svNA. The server is asked
// only while ActualVersion is empty, and the edition comes with the same row. A recognised version
// is cached, whereas svNA is not, so a failed read is tried again on the next call.
TSQLServerVersion TSQLPhysicalConnect::ReadServerVersion() {
    Trace(1961);
    if (!FConnectInfo) return svNA;
    if (FServerVersion != svNA) return FServerVersion;
    try {
        TQueryScope Scope(FQ.get());
        if (ActualVersion.isEmpty()) {
            FQ->SQL() << QStringLiteral("SELECT SERVERPROPERTY('productversion'), SERVERPROPERTY('edition')");
            FQ->Open();
            if (!FQ->Eof()) {
                if (!FQ->Field(0).IsNull()) ActualVersion = FQ->Field(0).AsString();
                if (FQ->FieldCount() > 1 && !FQ->Field(1).IsNull()) FActualEdition = FQ->Field(1).AsString();
                // The settings object gets a copy, so the version can be read there without this
                // connection.
                FConnectInfo->ActualVersion = ActualVersion;
            }
        }
        TSQLServerVersion Result = svNA;
        if (!ActualVersion.isEmpty()) {
            const int Major = LeadingNumber(ActualVersion);
            // The edition is tested before the number because Azure SQL Database reports major
            // version 12, which would otherwise pass for SQL Server 2014 (sv14).
            if (FActualEdition.toLower().contains(QLatin1String("azure"))) {
                FIsAzure = true;
                Result = Major == 12 ? svAZ12 : svAZ;
            } else {
                Result = VersionOfMajor(Major, svNA);
            }
        }
        FServerVersion = Result;
        return Result;
    } catch (const std::exception& E) {
        // The caller sees the same svNA as for an unknown version; only FErrorMsg tells the two
        // apart.
        FErrorMsg = ExceptionText(E);
        return svNA;
    }
}

bool TSQLPhysicalConnect::ReadIsAzure() {
    // FIsAzure is a by-product of reading the version, so the read has to come first. Once the
    // version is cached this costs no query.
    ReadServerVersion();
    return FIsAzure;
}

// Support means that the version maps to an enumerator. Azure passes with any major number, while
// another server with major 16 gives svNA and is refused, as is one whose version could not be
// read.
bool TSQLPhysicalConnect::ReadIsSupported() const {
    Trace(1958);
    // Reading the version caches it, which the const contract of the base does not foresee.
    return const_cast<TSQLPhysicalConnect*>(this)->ReadServerVersion() != svNA;
}

// Asks the server on every call, so databases created meanwhile appear. Names are wrapped in
// double quotes with inner quotes doubled, which keeps a comma inside a name apart from the
// separators: a,b and c"d give "a,b","c""d".
QString TSQLPhysicalConnect::GetDatabaseList() {
    Trace(1954);
    FDatabaseList.clear();
    QString Result;
    try {
        // Must stay above the scope: the version read uses the same query and would close it and
        // clear its text.
        const TSQLServerVersion Version = ReadServerVersion();
        TQueryScope Scope(FQ.get());
        // The sys.databases view exists from SQL Server 2005 on; 7.0 and 2000 have only the
        // sysdatabases table.
        FQ->SQL() << (Version == sv7 || Version == sv8
                          ? QStringLiteral("Select name From master.dbo.sysdatabases WITH (NOLOCK)")
                          : QStringLiteral("Select name From sys.databases WITH (NOLOCK)"));
        const TSQLConnection* Settings = LocalConnectInfo();
        // Without settings the system databases are left out, as they are when the settings do not
        // ask for them.
        if (!Settings || !Settings->ReadLoadSystemDatabases())
            FQ->SQL() << QStringLiteral("Where Not name in ('master', 'model', 'msdb', 'tempdb')");
        FQ->SQL() << QStringLiteral("Order By name");
        FQ->Open();
        for (; !FQ->Eof(); FQ->Next()) {
            if (!Result.isEmpty()) Result += u',';
            Result +=
                u'"' + FQ->FieldByName(QStringLiteral("Name")).AsString().replace(u'"', QStringLiteral("\"\"")) + u'"';
        }
        FDatabaseList = Result;
        return Result;
    } catch (const std::exception& E) {
        // The empty result alone does not show a failure, since a server without matching
        // databases gives it too; FErrorMsg holds the reason.
        FErrorMsg = FormatInvariant(u"Connection or Query error while attempting to load the list of databases|%s",
                                    ExceptionText(E));
        return QString();
    }
}

// Besides its result, this fills the collation, change tracking, database state and FILESTREAM
// facts from the same row, so their accessors hold defaults until it has run. The cached
// FActualCompLevel is a TSQLServerVersion, not the server's number such as 130, and 0 means not
// read yet.
TSQLServerVersion TSQLPhysicalConnect::ReadDBCompatLevel() {
    Trace(1955);
    if (!FConnectInfo || FConnectInfo->ReadDatabase().isEmpty()) return svNA;
    const TSQLServerVersion Version = ReadServerVersion();
    if (FActualCompLevel != 0) return TSQLServerVersion(FActualCompLevel);
    // The name comes from the project: its quotes are doubled so that it stays one literal.
    const QString Database = EscapeQuotes(FConnectInfo->ReadDatabase(), false);
    QString Statement;
    // The literal 'None' stands in for the collation so that the row has the second column read
    // below.
    if (Version == sv8) {
        Statement = QStringLiteral("SELECT cmptlevel, 'None' as collation_name FROM master.dbo.sysdatabases WHERE "
                                   "name = '") +
                    Database + QStringLiteral("' ");
    } else if (Version == sv9 || Version == sv10 || Version == svAZ12) {
        Statement = QStringLiteral("SELECT db.compatibility_level, db.collation_name, ctd.is_auto_cleanup_on, db.state "
                                   "FROM sys.databases db LEFT JOIN sys.change_tracking_databases ctd ON "
                                   "db.database_id = ctd.database_id WHERE db.name = '") +
                    Database + QStringLiteral("' ");
    } else if (IsFrom2012(Version)) {
        Statement =
            QStringLiteral("SELECT db.compatibility_level, db.collation_name, ctd.is_auto_cleanup_on, db.state, "
                           "dfo.directory_name, dfo.non_transacted_access FROM sys.databases db LEFT JOIN "
                           "sys.change_tracking_databases ctd ON db.database_id = ctd.database_id INNER JOIN "
                           "sys.database_filestream_options dfo ON db.database_id = dfo.database_id WHERE "
                           "db.name = '") +
            Database + u'\'';
    } else {
        // Reached for sv7, svAZ and svNA. Nothing is cached, and the collation stays empty.
        return svNA;
    }
    int Level = 0;
    try {
        TQueryScope Scope(FQ.get());
        FQ->SQL() << Statement;
        FQ->Open();
        if (!FQ->Eof()) {
            // A NULL level counts as 90, which gives sv9. Without a row Level stays 0, which the
            // mapping at the end turns into sv16.
            Level = FQ->Field(0).IsNull() ? 90 : FQ->Field(0).AsInteger();
            FDatabaseCollation = FQ->Field(1).IsNull() ? QStringLiteral("None") : FQ->Field(1).AsString();
            // A separate try block, so that a failure here does not lose the level and collation
            // just read.
            try {
                if (Version == sv9 || Version == sv10 || IsFrom2012(Version)) {
                    // The LEFT JOIN gives NULL when the database has no change tracking row. Any
                    // other value, even 0 for automatic cleanup off, means that tracking is on.
                    FChangeTrackDB = !FQ->Field(2).IsNull();
                    if (!FQ->Field(3).IsNull()) FDatabaseState = FQ->Field(3).AsInteger();
                }
                // Columns 4 and 5 exist only in the statement for 2012 and later; the guard must
                // match the statement chosen above.
                if (IsFrom2012(Version)) {
                    if (!FQ->Field(4).IsNull()) FFSDirectoryName = FQ->Field(4).AsString();
                    if (!FQ->Field(5).IsNull()) FNonTransAccess = FQ->Field(5).AsInteger();
                }
            } catch (const std::exception& Skipped) {
                // the database's optional facts stay as they were
                LogSkipped("reading the database's optional facts", Skipped);
            }
        }
    } catch (const std::exception& E) {
        LogSkipped("reading the compatibility level", E);
        // The server's own version serves as the level and is cached, so a failing query is not
        // repeated on each call.
        FActualCompLevel = Version;
        return Version;
    }
    // On Azure the level read is ignored. Elsewhere 150 / 10 = 15 gives sv19 and 100 / 10 = 10
    // gives sv10.
    const TSQLServerVersion Result = Version == svAZ12 ? svAZ12 : VersionOfMajor(Level / 10, sv16);
    FActualCompLevel = Result;
    return Result;
}

QString TSQLPhysicalConnect::ReadDatabaseCollation() {
    Trace(1953);
    // The collation arrives as a side effect of the level query. It stays empty when no database
    // is set or the query fails.
    if (FDatabaseCollation.isEmpty()) ReadDBCompatLevel();
    return FDatabaseCollation;
}

// The statements go out as one batch because @DF lives only within it. xp_instance_regread
// redirects the key to the one of the connected instance. If the registry has no value, the path
// of master's own file is taken: file 1 is its data file, 2 its log. The result can thus be a file
// instead of a folder, which NormalizeServerFolder evens out.
QString TSQLPhysicalConnect::ReadDefaultFolder(const QString& Value, int FileId) {
    TQueryScope Scope(FQ.get());
    FQ->SQL()
        << QStringLiteral("DECLARE @DF nvarchar(512)")
        << QStringLiteral("EXEC master.dbo.xp_instance_regread N'HKEY_LOCAL_MACHINE',N'Software\\Microsoft\\"
                          "MSSQLServer\\MSSQLServer',N'%1',@DF OUTPUT")
               .arg(Value)
        << QStringLiteral("IF (@DF IS NULL)")
        << QStringLiteral("   select @DF = physical_name from master.sys.database_files where file_id = %1").arg(FileId)
        << QStringLiteral("select @DF as FP");
    FQ->Open();
    return !FQ->Eof() && !FQ->Field(0).IsNull() ? FQ->Field(0).AsString() : QString();
}

// Both paths are read anew on each call and kept for the two accessors below.
QString TSQLPhysicalConnect::DefaultPaths() {
    Trace(1945);
    FDefaultFilePath.clear();
    FDefaultLogPath.clear();
    const QString None = QStringLiteral("None");
    try {
        const TSQLServerVersion Version = ReadServerVersion();
        if (Version == svAZ || Version == svAZ12) {
            FDefaultFilePath = None;
            FDefaultLogPath = None;
            return QStringLiteral("AZURE");
        }
        // The paths stay empty here, so the accessors come back to this method on each call; the
        // cached version keeps that cheap.
        if (Version != sv9 && Version != sv10 && !IsFrom2012(Version)) return QString();
        // A login may lack the rights for the registry procedure. The inner try keeps such a
        // failure from losing the collation, which is still returned.
        try {
            FDefaultFilePath = ReadDefaultFolder(QStringLiteral("DefaultData"), 1);
            FDefaultLogPath = ReadDefaultFolder(QStringLiteral("DefaultLog"), 2);
        } catch (const std::exception& E) {
            LogSkipped("reading the default file paths", E);
            FDefaultFilePath = None;
            FDefaultLogPath = None;
        }
        FDefaultFilePath = NormalizeServerFolder(FDefaultFilePath);
        FDefaultLogPath = NormalizeServerFolder(FDefaultLogPath);
        return FDefaultFilePath + u'\r' + FDefaultLogPath + u'\r' + ReadDatabaseCollation();
    } catch (const std::exception& E) {
        FErrorMsg = FormatInvariant(u"Connection or Query error while attempting to load the default paths|%s",
                                    ExceptionText(E));
        // A non-empty text also stops the accessors from repeating the failed read.
        FDefaultFilePath = None;
        FDefaultLogPath = None;
        return QString();
    }
}

QString TSQLPhysicalConnect::ReadDefaultFilePath() {
    Trace(1956);
    if (FDefaultFilePath.isEmpty()) DefaultPaths();
    return FDefaultFilePath;
}

QString TSQLPhysicalConnect::ReadDefaultLogPath() {
    Trace(1957);
    if (FDefaultLogPath.isEmpty()) DefaultPaths();
    return FDefaultLogPath;
}

QString TSQLPhysicalConnect::UseDatabaseStatement() const {
    const QString Db = FConnectInfo ? FConnectInfo->ReadDatabase().trimmed() : QString();
    // A closing bracket is doubled so that it does not end the name early: a]b becomes USE [a]]b].
    // The replacement works in place, hence the copy of the const name. Without a database there
    // is no statement.
    return Db.isEmpty() ? QString() : QStringLiteral("USE [%1]").arg(QString(Db).replace(u']', QStringLiteral("]]")));
}

// Switched on, for SQL Server: its data script switches triggers off rather than dropping them.
std::optional<QStringList> TSQLPhysicalConnect::PresentTriggers(const QStringList& Names) {
    // Triggers that are already switched off are left out of the answer, so only enabled ones
    // count as present.
    return NamesTheServerGives(QStringLiteral("SELECT name FROM sys.triggers WHERE is_disabled = 0"), Names,
                               "asking which triggers are on");
}

QString TSQLPhysicalConnect::ReadSchemaList() const {
    Trace(1959);
    try {
        TQueryScope Scope(FQ.get());
        // The join to the owner drops schemas owned by database roles, such as db_owner, because
        // their type R is not in the list.
        FQ->SQL() << QStringLiteral("select s.name from sys.schemas as s")
                  << QStringLiteral("inner join [sys].database_principals as dp")
                  << QStringLiteral("on dp.principal_id = s.principal_id")
                  << QStringLiteral("where type in ('A', 'C', 'K','S','U') AND (NOT default_schema_name IS NULL)")
                  << QStringLiteral("order by s.name");
        FQ->Open();
        QStringList Names;
        for (; !FQ->Eof(); FQ->Next())
            if (!FQ->Field(0).IsNull()) Names << FQ->Field(0).AsString();
        return Names.join(u',');
    } catch (const std::exception&) {
        // This text takes the place of the names, so callers must not split it as a list. It also
        // comes back from servers before 2005, which have no sys.schemas.
        return QStringLiteral("Error during list load.");
    }
}

QString TSQLPhysicalConnect::ReadServerList() {
    Trace(1960);
    try {
        // Uses an ODBC handle of its own, so servers can be listed before any connection is open.
        // The two attributes have to be set before the browse call they influence.
        TODBCConnection Odbc(nullptr);
        // The SQL Server driver's browse information and browse cache; other drivers refuse them, which is fine.
        Odbc.SetConnectAttr(KSQLCoptSsBrowseConnect, 1, 0);
        Odbc.SetConnectAttr(KSQLCoptSsBrowseCache, 1, 0);
        // Only the driver is named, so the browse answer asks for what is still needed and lists
        // the servers to choose from. The braces keep a driver name with spaces or special
        // characters together.
        return ServerListOfBrowseAnswer(Odbc.BrowseConnect(nullptr, QStringLiteral("Driver={") + OdbcDriver + u'}'));
    } catch (const EODBCError& E) {
        // No driver manager: the list is empty and the user types the server's name.
        LogSkipped("listing the servers", E);
        return QString();
    }
}
