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

// The system's library folder, where the name the client needs is linked to the asynchronous I/O library.
#if defined(__aarch64__)
#define ZELVO_SYSTEM_LIBRARIES "/usr/lib/aarch64-linux-gnu"
#else
#define ZELVO_SYSTEM_LIBRARIES "/usr/lib/x86_64-linux-gnu"
#endif

const QString KAioLink =
    QStringLiteral("sudo ln -s " ZELVO_SYSTEM_LIBRARIES "/libaio.so.1t64 " ZELVO_SYSTEM_LIBRARIES "/libaio.so.1");

const QString KInstallHint =
    QStringLiteral("Install an Oracle client, free from Oracle: unzip Oracle Instant Client (the Basic or Basic Light "
                   "package, 11.2 or later) into a folder and set \"Oracle Client Folder\" in the machine settings to "
                   "that folder; nothing else is needed. The client needs the system's asynchronous I/O library "
                   "libaio.so.1: on Debian and Ubuntu install the package libaio1. On Debian 13 and Ubuntu 24.04 and "
                   "later that package is libaio1t64, whose library is named libaio.so.1t64, so also link the name "
                   "the client needs in the system's library folder (a link in the client's folder is not found): ") +
    KAioLink;

const QString KAioMissing = QStringLiteral("libaio.so.1: cannot open shared object file");

// Clients registered with ldconfig that carry only their versioned name, newest first.
const int KRegisteredVersions[] = {23, 21, 20, 19, 18, 12, 11};

// The data libraries that carry the client's messages; the client opens them by name when it starts.
const QStringList KDataLibraries = {QStringLiteral("libociei.so"), QStringLiteral("libociicus.so")};

// What one library file gave when it was opened: its entry points, or why it cannot serve.
struct TOpened {
    oci::TOciApi Api;
    QString Error;
    QString Path;        // the file opened
    bool Absent = false; // a name the system's loader finds no file for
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

// Opens what Library needs from the folder of the file it is (a link's target folder, where its libraries lie), by
// full path and each after its own needs, so that an unzipped client loads with its folder in no search path: the
// loader then finds each need by its name among the libraries open already. Needs outside the folder (the C
// library, libaio) are left to the system. Each opens lazily bound, as the loader opens a need; the first that
// fails gives the error, named.
QString OpenNeedsFromFolder(const QString& Library, std::set<QString>& Done) {
    QString Damage;
    const QStringList Needs = OracleNeededLibraries(Library, Damage);
    if (!Damage.isEmpty()) return Damage;
    const QDir Folder = QFileInfo(QFileInfo(Library).canonicalFilePath()).dir();
    for (const QString& Name : Needs) {
        const QString Path = Folder.filePath(Name);
        if (!Done.insert(Name).second || !QFileInfo(Path).isFile()) continue;
        if (QString Failure = OpenNeedsFromFolder(Path, Done); !Failure.isEmpty()) return Failure;
        if (!dlopen(QFile::encodeName(Path).constData(), RTLD_LAZY | RTLD_LOCAL))
            return QStringLiteral("%1, which it needs, could not be opened: %2")
                .arg(Path, QString::fromLocal8Bit(dlerror()));
    }
    return QString();
}

// The client of Library (a full path, or a name the system's loader finds), opened and bound to its entry points.
TOpened OpenLibrary(const QString& Library) {
    TOpened Result;
    void* Handle = nullptr;
    QString Failure;
    if (QFileInfo(Library).isAbsolute()) {
        std::set<QString> Done;
        Failure = OpenNeedsFromFolder(Library, Done);
        if (Failure.isEmpty()) {
            Handle = dlopen(QFile::encodeName(Library).constData(), RTLD_LAZY | RTLD_LOCAL);
            if (!Handle) Failure = QString::fromLocal8Bit(dlerror());
        }
        // the messages' data library is opened by name once the client runs
        const QDir Folder = QFileInfo(QFileInfo(Library).canonicalFilePath()).dir();
        for (const QString& Name : KDataLibraries)
            if (const QString Path = Folder.filePath(Name); Handle && QFileInfo(Path).isFile())
                dlopen(QFile::encodeName(Path).constData(), RTLD_LAZY | RTLD_LOCAL);
        Result.Path = Library;
    } else {
        Handle = dlopen(QFile::encodeName(Library).constData(), RTLD_LAZY | RTLD_LOCAL);
        if (!Handle) Failure = QString::fromLocal8Bit(dlerror());
        Result.Absent = Failure.startsWith(Library + QStringLiteral(": cannot open shared object file"));
        link_map* Map = nullptr;
        if (Handle && dlinfo(Handle, RTLD_DI_LINKMAP, &Map) == 0 && Map && Map->l_name)
            Result.Path = QFileInfo(QFile::decodeName(Map->l_name)).absoluteFilePath();
    }
    if (!Handle) {
        Result.Error = OracleClientOpenFailure(Library, Failure);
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

// The names the system's loader finds a registered client by: the plain one, then the versioned ones.
QStringList RegisteredNames() {
    QStringList Names{KLibrary};
    for (const int Version : KRegisteredVersions)
        Names << QStringLiteral("%1.%2.1").arg(KLibrary).arg(Version);
    return Names;
}

// The library file of the client registered with ldconfig as its cache lists it, read without opening anything;
// empty when none is listed.
QString CachedRegisteredLibrary() {
    QFile Cache(QStringLiteral("/etc/ld.so.cache"));
    if (!Cache.open(QIODevice::ReadOnly)) return QString();
    // the paths of the cache's entries are strings in it, each ended by a zero byte
    const QByteArray Bytes = Cache.readAll();
    std::map<QString, QString> ByName;
    for (const QByteArray& Text : Bytes.split('\0'))
        if (Text.startsWith('/') && Text.contains("/libclntsh.so")) {
            const QString Path = QFile::decodeName(Text);
            ByName.emplace(QFileInfo(Path).fileName(), Path);
        }
    for (const QString& Name : RegisteredNames())
        if (const auto It = ByName.find(Name); It != ByName.end() && QFileInfo(It->second).isFile()) return It->second;
    return QString();
}

// The client library a folder of the search holds, the first in search order; empty when none does.
QString FolderLibrary(const QList<TOracleClientPlace>& Places) {
    for (const TOracleClientPlace& P : Places)
        if (const QString Library = OracleClientLibraryIn(P.Folder); !Library.isEmpty()) return Library;
    return QString();
}

// The library opened once and kept; the lock is held.
const TOpened& OpenedLibrary(const QString& Library) {
    auto It = Opened().find(Library);
    if (It == Opened().end()) It = Opened().emplace(Library, OpenLibrary(Library)).first;
    return It->second;
}

// The client registered with ldconfig, opened by the first of its names the system's loader finds; null when none
// is. The lock is held.
const TOpened* RegisteredClient() {
    for (const QString& Name : RegisteredNames()) {
        if (const TOpened& Open = OpenedLibrary(Name); !Open.Absent) return &Open;
        // a client registered later is found by the next search
        Opened().erase(Name);
    }
    return nullptr;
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
    // the first folder's client serves, its failure the one to mend; the registered one only when no folder has one,
    // so that no other client's libraries are bound in its place
    const QString Library = FolderLibrary(Places);
    std::lock_guard<std::mutex> Guard(Lock());
    const TOpened* Open = nullptr;
    if (!Library.isEmpty()) {
        // the program set the variables before its first thread; elsewhere (tests, tools) they are set here
        if (!PreparedAtStart) PrepareHome(Library, HomeOf(QFileInfo(Library).absolutePath()));
        Open = &OpenedLibrary(Library);
    } else {
        Open = RegisteredClient();
        if (!Open) throw EDbError(TDbErrorKind::Connect, OracleClientMissingMessage(Places));
    }
    if (!Open->Error.isEmpty()) throw EDbError(TDbErrorKind::Connect, Open->Error);
    const QString Home = HomeOf(QFileInfo(Open->Path).absolutePath());
    // a registered client's home is known once it is open
    if (!PreparedAtStart && Library.isEmpty()) PrepareHome(Open->Path, Home);
    return TOracleClient{Open->Path, Home, &Open->Api};
}

QStringList OracleClientHomes() {
    // read from the files alone: only the client that connects is loaded
    QStringList Libraries;
    for (const TOracleClientPlace& P : OracleClientSearchPlaces())
        if (const QString Library = OracleClientLibraryIn(P.Folder); !Library.isEmpty()) Libraries << Library;
    if (const QString Registered = CachedRegisteredLibrary(); !Registered.isEmpty()) Libraries << Registered;
    QStringList Homes;
    for (const QString& Library : Libraries)
        if (const QString Home = HomeOf(QFileInfo(Library).absolutePath()); !Homes.contains(Home)) Homes << Home;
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

QStringList OracleNeededLibraries(const QString& Library, QString& Damage) {
    Damage.clear();
    QFile File(Library);
    if (!File.open(QIODevice::ReadOnly)) return {};
    const quint64 Size = quint64(File.size());
    const uchar* Image = Size ? File.map(0, qint64(Size)) : nullptr;
    if (!Image || Size < sizeof(Elf64_Ehdr)) return {};
    // Bytes bytes at Offset lie inside the mapping
    const auto Inside = [&](quint64 Offset, quint64 Bytes) { return Offset <= Size && Bytes <= Size - Offset; };
    Elf64_Ehdr Header;
    std::memcpy(&Header, Image, sizeof Header);
    if (std::memcmp(Header.e_ident, ELFMAG, SELFMAG) != 0 || Header.e_ident[EI_CLASS] != ELFCLASS64 ||
        !Inside(Header.e_phoff, quint64(Header.e_phnum) * sizeof(Elf64_Phdr)))
        return {};
    std::vector<Elf64_Phdr> Segments(Header.e_phnum);
    std::memcpy(Segments.data(), Image + Header.e_phoff, Segments.size() * sizeof(Elf64_Phdr));
    // the string table is named by its address once loaded: the file offset is the loaded segment's that holds it
    const auto OffsetOf = [&](quint64 Address) -> quint64 {
        for (const Elf64_Phdr& P : Segments)
            if (P.p_type == PT_LOAD && Address >= P.p_vaddr && Address - P.p_vaddr < P.p_filesz)
                return Address - P.p_vaddr + P.p_offset;
        return Size;
    };
    QStringList Names;
    for (const Elf64_Phdr& P : Segments) {
        if (P.p_type != PT_DYNAMIC || !Inside(P.p_offset, P.p_filesz)) continue;
        std::vector<Elf64_Dyn> Entries(P.p_filesz / sizeof(Elf64_Dyn));
        std::memcpy(Entries.data(), Image + P.p_offset, Entries.size() * sizeof(Elf64_Dyn));
        quint64 Strings = Size;
        for (const Elf64_Dyn& E : Entries)
            if (E.d_tag == DT_STRTAB) Strings = OffsetOf(E.d_un.d_ptr);
        for (const Elf64_Dyn& E : Entries) {
            if (E.d_tag == DT_NULL) break;
            if (E.d_tag != DT_NEEDED) continue;
            // the system's loader reads the name where the entry says without a check: one outside the file
            // would take it past its mapping, so the file goes unopened
            if (Strings >= Size || E.d_un.d_val >= Size - Strings) {
                Damage = QStringLiteral("%1 is damaged: a library it needs is named outside the file").arg(Library);
                return {};
            }
            const auto* Name = reinterpret_cast<const char*>(Image + Strings + E.d_un.d_val);
            const size_t Room = size_t(Size - Strings - E.d_un.d_val);
            const size_t Length = strnlen(Name, Room);
            if (Length == Room) {
                Damage = QStringLiteral("%1 is damaged: the name of a library it needs runs to its end").arg(Library);
                return {};
            }
            Names << QString::fromLocal8Bit(Name, qsizetype(Length));
        }
    }
    return Names;
}

QString OracleClientOpenFailure(const QString& Library, const QString& Failure) {
    QString Text = QStringLiteral("The Oracle client library %1 could not be opened: %2").arg(Library, Failure);
    if (Failure.contains(KAioMissing))
        Text +=
            QStringLiteral("\n\nThe client needs libaio.so.1, which the system lacks. Install the package libaio1; "
                           "on Debian 13 and Ubuntu 24.04 and later install libaio1t64 and link the name the client "
                           "needs in the system's library folder:\n  ") +
            KAioLink;
    return Text + QStringLiteral("\n\n") + KInstallHint;
}
