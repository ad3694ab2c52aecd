#include "platform/dac/oracle_client.h"

#include "platform/base/errors.h"
#include "platform/dac/db_error.h"
#include "platform/os/settings_store.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace {

const QString KLibrary = QStringLiteral("libclntsh.so");

const QString KInstallHint = QStringLiteral(
    "Install an Oracle client, free from Oracle: Oracle Instant Client (the Basic or Basic Light package, 11.2 or "
    "later; it needs the package libaio1), then set \"Oracle Client Folder\" in the machine settings to its folder, "
    "or set ORACLE_HOME or LD_LIBRARY_PATH.");

// What one library file gave when it was opened: its entry points, or why it cannot serve.
struct TOpened {
    oci::TOciApi Api;
    QString Error;
};

std::mutex& Lock() {
    static std::mutex M;
    return M;
}

// Kept for the life of the process: callers hold pointers to the entry points.
std::map<QString, TOpened>& Opened() {
    static std::map<QString, TOpened> M;
    return M;
}

void AddGlob(QList<TOracleClientPlace>& Places, const QString& Parent, const QString& Pattern, const QString& Below,
             const QString& Source) {
    const QDir Dir(Parent);
    const QStringList Names = Dir.entryList({Pattern}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    // newest version first, as the names sort
    for (const QString& Name : Names)
        Places.append({Dir.filePath(Name) + Below, Source});
    if (Names.isEmpty()) Places.append({Parent + u'/' + Pattern + Below, Source});
}

// A full client keeps its library in ORACLE_HOME/lib; an Instant Client is its own home.
QString HomeOf(const QString& Folder) {
    const QFileInfo Info(Folder);
    if (Info.fileName() == u"lib" && QFileInfo::exists(Info.dir().filePath(QStringLiteral("network"))))
        return Info.dir().absolutePath();
    return Info.absoluteFilePath();
}

// Aliases come from the home's network/admin unless the user named a folder already.
void UseHomeForAliases(const QString& Home) {
    if (qEnvironmentVariableIsSet("TNS_ADMIN")) return;
    const QString Admin = Home + QStringLiteral("/network/admin");
    if (QFileInfo(Admin).isDir()) qputenv("TNS_ADMIN", QFile::encodeName(Admin));
}

TOpened OpenLibrary(const QString& Library) {
    TOpened Result;
    void* Handle = dlopen(QFile::encodeName(Library).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!Handle) {
        Result.Error = QStringLiteral("The Oracle client library %1 could not be opened: %2\n\n%3")
                           .arg(Library, QString::fromLocal8Bit(dlerror()), KInstallHint);
        return Result;
    }
    QStringList Missing;
#define ZELVO_OCI_RESOLVE(name, ret, params)                                                                           \
    Result.Api.name = reinterpret_cast<oci::name##Fn>(dlsym(Handle, #name));                                           \
    if (!Result.Api.name) Missing << QStringLiteral(#name);
    ZELVO_OCI_ENTRY_POINTS(ZELVO_OCI_RESOLVE)
#undef ZELVO_OCI_RESOLVE
    if (!Missing.isEmpty()) {
        // nothing of it has run yet, so it may go again
        dlclose(Handle);
        Result.Api = oci::TOciApi();
        Result.Error = QStringLiteral("The Oracle client library %1 lacks the entry point %2, so it is too old or not "
                                      "an Oracle client.\n\n%3")
                           .arg(Library, Missing.join(QStringLiteral(", ")), KInstallHint);
    }
    return Result;
}

} // namespace

QList<TOracleClientPlace> OracleClientSearchPlaces() {
    QList<TOracleClientPlace> Places;
    const QString Setting =
        TSettingsStore().ReadString(QLatin1String(kProgramKey), QLatin1String(kOracleClientFolderValue)).trimmed();
    if (!Setting.isEmpty()) Places.append({Setting, QStringLiteral("the \"Oracle Client Folder\" setting")});
    if (const QString Home = qEnvironmentVariable("ORACLE_HOME"); !Home.isEmpty())
        Places.append({Home + QStringLiteral("/lib"), QStringLiteral("ORACLE_HOME/lib")});
    for (const QString& Folder : qEnvironmentVariable("LD_LIBRARY_PATH").split(u':', Qt::SkipEmptyParts))
        Places.append({Folder, QStringLiteral("LD_LIBRARY_PATH")});
    AddGlob(Places, QStringLiteral("/usr/lib/oracle"), QStringLiteral("*"), QStringLiteral("/client64/lib"),
            QStringLiteral("the Instant Client packages"));
    AddGlob(Places, QStringLiteral("/opt/oracle"), QStringLiteral("instantclient*"), QString(),
            QStringLiteral("the Instant Client archives"));
    return Places;
}

QString OracleClientLibraryIn(const QString& Folder) {
    const QDir Dir(Folder);
    if (Folder.isEmpty() || !Dir.exists()) return QString();
    if (QFileInfo(Dir.filePath(KLibrary)).isFile()) return QFileInfo(Dir.filePath(KLibrary)).absoluteFilePath();
    // archives of older clients carry only the versioned name
    const QStringList Versioned =
        Dir.entryList({KLibrary + QStringLiteral(".*")}, QDir::Files, QDir::Name | QDir::Reversed);
    return Versioned.isEmpty() ? QString() : Dir.absoluteFilePath(Versioned.first());
}

QString OracleClientMissingMessage(const QList<TOracleClientPlace>& Places) {
    QStringList Lines;
    for (const TOracleClientPlace& P : Places)
        Lines << QStringLiteral("  %1 (%2)").arg(P.Folder, P.Source);
    if (Places.isEmpty() || Places.first().Source != u"the \"Oracle Client Folder\" setting")
        Lines.prepend(QStringLiteral("  the \"Oracle Client Folder\" setting (not set)"));
    return QStringLiteral("No Oracle client library (%1) was found, so Oracle databases cannot be reached. Looked "
                          "in:\n%2\n\n%3")
        .arg(KLibrary, Lines.join(u'\n'), KInstallHint);
}

TOracleClient OpenOracleClient() {
    const QList<TOracleClientPlace> Places = OracleClientSearchPlaces();
    for (const TOracleClientPlace& P : Places) {
        const QString Library = OracleClientLibraryIn(P.Folder);
        if (Library.isEmpty()) continue;
        std::lock_guard<std::mutex> Guard(Lock());
        auto It = Opened().find(Library);
        if (It == Opened().end()) It = Opened().emplace(Library, OpenLibrary(Library)).first;
        if (!It->second.Error.isEmpty()) throw EDbError(TDbErrorKind::Connect, It->second.Error);
        TOracleClient Client{Library, HomeOf(QFileInfo(Library).absolutePath()), &It->second.Api};
        UseHomeForAliases(Client.Home);
        return Client;
    }
    throw EDbError(TDbErrorKind::Connect, OracleClientMissingMessage(Places));
}

QStringList OracleClientHomes() {
    QStringList Homes;
    for (const TOracleClientPlace& P : OracleClientSearchPlaces()) {
        const QString Library = OracleClientLibraryIn(P.Folder);
        if (Library.isEmpty()) continue;
        const QString Home = HomeOf(QFileInfo(Library).absolutePath());
        if (!Homes.contains(Home)) Homes << Home;
    }
    return Homes;
}

bool OracleClientAvailable() {
    try {
        OpenOracleClient();
        return true;
    } catch (const EDbError& E) {
        LogSkipped("loading the Oracle client", E);
        return false;
    }
}
