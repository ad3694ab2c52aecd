#include "platform/dac/oracle_client.h"

#include "platform/base/errors.h"
#include "platform/dac/db_error.h"
#include "platform/os/settings_store.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace {

const QString KLibrary = QStringLiteral("libclntsh.so");

const QString KInstallHint = QStringLiteral(
    "Install an Oracle client, free from Oracle: unzip Oracle Instant Client (the Basic or Basic Light package, 11.2 "
    "or later) into a folder and set \"Oracle Client Folder\" in the machine settings to that folder; nothing else "
    "is needed. The client needs the system's asynchronous I/O library: on Debian and Ubuntu install the package "
    "libaio1, or libaio1t64 on Debian 13 and Ubuntu 24.04 and later.");

// The data libraries that carry the client's messages; the client opens them by name when it starts.
const QStringList KDataLibraries = {QStringLiteral("libociei.so"), QStringLiteral("libociicus.so")};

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

// The names a 64-bit shared library needs (its DT_NEEDED entries), read from its dynamic section; none when the
// file is not such a library.
QStringList NeededLibraries(const QString& Library) {
    QFile File(Library);
    if (!File.open(QIODevice::ReadOnly)) return {};
    const qint64 Size = File.size();
    const uchar* Image = File.map(0, Size);
    if (!Image || Size < qint64(sizeof(Elf64_Ehdr))) return {};
    const auto At = [&](quint64 Offset, quint64 Bytes) { return Offset <= quint64(Size) && Bytes <= Size - Offset; };
    Elf64_Ehdr Header;
    std::memcpy(&Header, Image, sizeof Header);
    if (std::memcmp(Header.e_ident, ELFMAG, SELFMAG) != 0 || Header.e_ident[EI_CLASS] != ELFCLASS64 ||
        !At(Header.e_phoff, quint64(Header.e_phnum) * sizeof(Elf64_Phdr)))
        return {};
    std::vector<Elf64_Phdr> Segments(Header.e_phnum);
    std::memcpy(Segments.data(), Image + Header.e_phoff, Segments.size() * sizeof(Elf64_Phdr));
    // the string table is named by its address once loaded: the file offset is the loaded segment's that holds it
    const auto OffsetOf = [&](quint64 Address) -> quint64 {
        for (const Elf64_Phdr& P : Segments)
            if (P.p_type == PT_LOAD && Address >= P.p_vaddr && Address < P.p_vaddr + P.p_filesz)
                return Address - P.p_vaddr + P.p_offset;
        return quint64(Size);
    };
    QStringList Names;
    for (const Elf64_Phdr& P : Segments) {
        if (P.p_type != PT_DYNAMIC || !At(P.p_offset, P.p_filesz)) continue;
        std::vector<Elf64_Dyn> Entries(P.p_filesz / sizeof(Elf64_Dyn));
        std::memcpy(Entries.data(), Image + P.p_offset, Entries.size() * sizeof(Elf64_Dyn));
        quint64 Strings = quint64(Size);
        for (const Elf64_Dyn& E : Entries)
            if (E.d_tag == DT_STRTAB) Strings = OffsetOf(E.d_un.d_ptr);
        for (const Elf64_Dyn& E : Entries) {
            if (E.d_tag == DT_NULL) break;
            if (E.d_tag != DT_NEEDED || !At(Strings, E.d_un.d_val + 1)) continue;
            const auto* Name = reinterpret_cast<const char*>(Image + Strings + E.d_un.d_val);
            Names << QString::fromLocal8Bit(Name, qsizetype(strnlen(Name, size_t(Size - Strings - E.d_un.d_val))));
        }
    }
    return Names;
}

// Opens what Library needs from its own folder, by full path and each after its own needs, so that an unzipped
// client loads with its folder in no search path: the loader then finds each need by its name among the libraries
// open already. Needs outside the folder (the C library, libaio) are left to the system.
void OpenNeedsFromFolder(const QString& Library, std::set<QString>& Done) {
    const QDir Folder = QFileInfo(Library).dir();
    for (const QString& Name : NeededLibraries(Library)) {
        const QString Path = Folder.filePath(Name);
        if (!Done.insert(Name).second || !QFileInfo(Path).isFile()) continue;
        OpenNeedsFromFolder(Path, Done);
        // a need that does not open here is left for the client's own open to name in its error
        dlopen(QFile::encodeName(Path).constData(), RTLD_NOW | RTLD_LOCAL);
    }
}

TOpened OpenLibrary(const QString& Library) {
    TOpened Result;
    void* Handle = nullptr;
    if (QFileInfo(Library).isAbsolute()) {
        std::set<QString> Done;
        OpenNeedsFromFolder(Library, Done);
        Handle = dlopen(QFile::encodeName(Library).constData(), RTLD_NOW | RTLD_LOCAL);
        // the messages' data library is opened by name once the client runs
        for (const QString& Name : KDataLibraries)
            if (const QString Path = QFileInfo(Library).dir().filePath(Name); Handle && QFileInfo(Path).isFile())
                dlopen(QFile::encodeName(Path).constData(), RTLD_NOW | RTLD_LOCAL);
    } else {
        // a client registered with ldconfig, by its name alone
        Handle = dlopen(QFile::encodeName(Library).constData(), RTLD_NOW | RTLD_LOCAL);
    }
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
#define ZELVO_OCI_RESOLVE_OPTIONAL(name, ret, params)                                                                  \
    Result.Api.name = reinterpret_cast<oci::name##Fn>(dlsym(Handle, #name));
    ZELVO_OCI_OPTIONAL_ENTRY_POINTS(ZELVO_OCI_RESOLVE_OPTIONAL)
#undef ZELVO_OCI_RESOLVE_OPTIONAL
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

// The library file of the client registered with ldconfig, opened by name; empty when there is none.
QString RegisteredLibrary() {
    void* Handle = dlopen(QFile::encodeName(KLibrary).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!Handle) return QString();
    link_map* Map = nullptr;
    QString Path;
    if (dlinfo(Handle, RTLD_DI_LINKMAP, &Map) == 0 && Map && Map->l_name)
        Path = QFileInfo(QFile::decodeName(Map->l_name)).absoluteFilePath();
    // kept open: it is the client, and a client library is never unloaded
    return Path;
}

// Every client library found, in search order, the one registered with ldconfig last.
QStringList FoundLibraries(const QList<TOracleClientPlace>& Places) {
    QStringList Libraries;
    for (const TOracleClientPlace& P : Places)
        if (const QString Library = OracleClientLibraryIn(P.Folder); !Library.isEmpty() && !Libraries.contains(Library))
            Libraries << Library;
    if (const QString Registered = RegisteredLibrary(); !Registered.isEmpty() && !Libraries.contains(Registered))
        Libraries << Registered;
    return Libraries;
}

// The library opened once and kept; the lock is held.
const TOpened& OpenedLibrary(const QString& Library) {
    auto It = Opened().find(Library);
    if (It == Opened().end()) It = Opened().emplace(Library, OpenLibrary(Library)).first;
    return It->second;
}

bool PreparedAtStart = false;
QString PreparedHome;

// The variables a client reads from the environment, for the home found, unless the user set them: a full client
// finds its messages through ORACLE_HOME, and aliases come from the home's network/admin. The lock is held.
void PrepareHome(const QString& Library, const QString& Home) {
    if (PreparedHome == Home) return;
    PreparedHome = Home;
    if (!qEnvironmentVariableIsSet("ORACLE_HOME") && Home != QFileInfo(Library).absolutePath())
        qputenv("ORACLE_HOME", QFile::encodeName(Home));
    const QString Admin = Home + QStringLiteral("/network/admin");
    if (!qEnvironmentVariableIsSet("TNS_ADMIN") && QFileInfo(Admin).isDir())
        qputenv("TNS_ADMIN", QFile::encodeName(Admin));
}

} // namespace

void PrepareOracleClientEnvironment() {
    const QList<TOracleClientPlace> Places = OracleClientSearchPlaces();
    std::lock_guard<std::mutex> Guard(Lock());
    PreparedAtStart = true;
    for (const TOracleClientPlace& P : Places)
        if (const QString Library = OracleClientLibraryIn(P.Folder); !Library.isEmpty()) {
            PrepareHome(Library, HomeOf(QFileInfo(Library).absolutePath()));
            return;
        }
}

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
    const QStringList Libraries = FoundLibraries(Places);
    if (Libraries.isEmpty()) throw EDbError(TDbErrorKind::Connect, OracleClientMissingMessage(Places));
    // the first one found serves; its failure is the one to mend
    const QString& Library = Libraries.first();
    const QString Home = HomeOf(QFileInfo(Library).absolutePath());
    std::lock_guard<std::mutex> Guard(Lock());
    // the program set the variables before its first thread; elsewhere (tests, tools) they are set here
    if (!PreparedAtStart) PrepareHome(Library, Home);
    const TOpened& Open = OpenedLibrary(Library);
    if (!Open.Error.isEmpty()) throw EDbError(TDbErrorKind::Connect, Open.Error);
    return TOracleClient{Library, Home, &Open.Api};
}

QStringList OracleClientHomes() {
    QStringList Homes;
    const QStringList Libraries = FoundLibraries(OracleClientSearchPlaces());
    std::lock_guard<std::mutex> Guard(Lock());
    for (const QString& Library : Libraries) {
        // a folder whose library does not load is no home to connect through
        if (!OpenedLibrary(Library).Error.isEmpty()) continue;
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
